/* Korean character tables: valid characters (the compatibility jamo stand
 * for every syllable, since Korean text is checked after decomposition),
 * rule order, unit abbreviations, split-off symbols, punctuation, the jamo
 * of syllable decomposition and the mark-composition table. Korean letters
 * and word characters are decided by the all-Hangul test, not by a list. */
#include "text/language_tables.h"
#include "text/normalizers/character_runs.h"
#include "text/normalizers/ko/ko_types.h"

// Constant data for Korean text: the lists that steer the rule engine, and the jamo and accent
// tables for taking syllables apart and putting accented letters together. The record at the end
// gathers the engine's lists, and the two file-local arrays can be reached only through it. The
// jamo and accent tables stay outside the record and are reached by name. The lists depend on each
// other: each of the 51 jamo in the decomposition tables must also stand among the valid
// characters, or a decomposed syllable would hold a character the check does not know.
const char* const sx_text_ko_valid_characters[] = {
    SX_RUN_SENTENCE_MARKS, "(", ")", "\n",
    "ㅎ", "ㅃ", "ㄳ", "ㅈ", "ㅑ", "ㅏ", "ㅛ", "ㅄ", "ㅓ", "ㅆ", "ㅚ", "ㅗ", "ㅟ", "-", "ㅞ", "ㅔ",
    "ㄷ", "ㄱ", "ㄿ", "ㅣ", "ㄲ", "ㅉ", "ㅊ", "ㄻ", "ㅕ", "ㅋ", "ㅙ", "ㅀ", "ㅠ", "ㅐ", "ㅜ", "ㄵ",
    "ㄹ", "ㄴ", "ㅌ", "ㅍ", "ㅡ", "ㅒ", "ㅖ", "ㄸ", "ㄺ", "ㅢ", "ㄼ", "ㅂ", "ㅝ", "ㄽ", "ㅇ", "ㅘ",
    "ㄶ", "ㅅ", "ㄾ", "ㅁ",
    SX_RUN_LATIN_LOWER, SX_RUN_LATIN_UPPER, "'", "{", "}", "|", " ", "/", SX_RUN_DIGITS, "@", "%",
    "&", "_", SX_RUN_DEGREES_POWERS, SX_RUN_CURRENCY, "+", "=", "#", "[", "]", "—", ";", "ㆍ",
    "−", "–", "‒", "―", "~", "〜", "～", "’", "‘", "”", "“", "⁄", "…", SX_RUN_ARROWS_SIGNS, SX_RUN_NUMBER_SIGNS};

const char* const sx_norm_ko_unit_abbreviations[] = {
    SX_UNITS_DEGREES, SX_UNITS_LENGTHS, SX_UNITS_MASSES, SX_UNITS_VOLUMES, SX_UNITS_TIMES_DATA,
    SX_UNITS_RATES, SX_UNITS_FREQUENCIES, SX_UNITS_POWERS, "RAD", "MS", "N·M", "N·MM"};

// No entry may be empty: begins_with_symbol compares prefixes, so "" would match every token and
// no "." would become a URL dot.
const char* const sx_norm_ko_symbols[] = {
    SX_SYMBOLS_MARKS, SX_SYMBOLS_DEGREES, SX_SYMBOLS_AREAS, SX_SYMBOLS_RATES,
    SX_SYMBOLS_OPERATORS, "#", "[", "]", "—", ";", "ㆍ", "―", SX_SYMBOLS_QUOTES};

static const char* const ko_punctuation[] = {SX_PUNCTUATION_BASE, "'"};
// The position is the running order and the value is the rule id. Rule 9 runs before rule 8; the
// others follow their ids.
static const uint32_t ko_rule_order[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 8, 10, 11, 12, 13, 14, 15, 16};

// The three jamo tables keep Unicode order, so a row is an index in syllable arithmetic: code =
// 0xAC00 + (initial * 21 + medial) * 28 + final. 한 (0xD55C) lies 10588 above the base, which gives
// initial 18 ㅎ, medial 0 ㅏ and final 4 ㄴ.
const char* const sx_text_hangul_initials[] = {"ㄱ", "ㄲ", "ㄴ", "ㄷ", "ㄸ", "ㄹ", "ㅁ",
                                               "ㅂ", "ㅃ", "ㅅ", "ㅆ", "ㅇ", "ㅈ", "ㅉ",
                                               "ㅊ", "ㅋ", "ㅌ", "ㅍ", "ㅎ"};
const char* const sx_text_hangul_medials[] = {"ㅏ", "ㅐ", "ㅑ", "ㅒ", "ㅓ", "ㅔ", "ㅕ",
                                              "ㅖ", "ㅗ", "ㅘ", "ㅙ", "ㅚ", "ㅛ", "ㅜ",
                                              "ㅝ", "ㅞ", "ㅟ", "ㅠ", "ㅡ", "ㅢ", "ㅣ"};
// Row 0 is empty for a syllable without a final consonant; dropping it would shift every other
// final by one.
const char* const sx_text_hangul_finals[] = {"",   "ㄱ", "ㄲ", "ㄳ", "ㄴ", "ㄵ", "ㄶ",
                                             "ㄷ", "ㄹ", "ㄺ", "ㄻ", "ㄼ", "ㄽ", "ㄾ",
                                             "ㄿ", "ㅀ", "ㅁ", "ㅂ", "ㅄ", "ㅅ", "ㅆ",
                                             "ㅇ", "ㅈ", "ㅊ", "ㅋ", "ㅌ", "ㅍ", "ㅎ"};

// The key is the base letter shifted left by 16 bits, plus the combining mark: A (0x41) with the
// grave accent (0x0300) gives 0x410300. Keys ascend.
const sx_text_mark_composition_t sx_text_mark_compositions[] = {
    {0x410300u, "À"}, {0x410301u, "Á"}, {0x410302u, "Â"}, {0x410303u, "Ã"},
    {0x410308u, "Ä"}, {0x41030Au, "Å"}, {0x430327u, "Ç"}, {0x450300u, "È"},
    {0x450301u, "É"}, {0x450302u, "Ê"}, {0x450308u, "Ë"}, {0x490300u, "Ì"},
    {0x490301u, "Í"}, {0x490302u, "Î"}, {0x490308u, "Ï"}, {0x4E0303u, "Ñ"},
    {0x4F0300u, "Ò"}, {0x4F0301u, "Ó"}, {0x4F0302u, "Ô"}, {0x4F0303u, "Õ"},
    {0x4F0308u, "Ö"}, {0x550300u, "Ù"}, {0x550301u, "Ú"}, {0x550302u, "Û"},
    {0x550308u, "Ü"}, {0x590301u, "Ý"}, {0x610300u, "à"}, {0x610301u, "á"},
    {0x610302u, "â"}, {0x610303u, "ã"}, {0x610308u, "ä"}, {0x61030Au, "å"},
    {0x630327u, "ç"}, {0x650300u, "è"}, {0x650301u, "é"}, {0x650302u, "ê"},
    {0x650308u, "ë"}, {0x690300u, "ì"}, {0x690301u, "í"}, {0x690302u, "î"},
    {0x690308u, "ï"}, {0x6E0303u, "ñ"}, {0x6F0300u, "ò"}, {0x6F0301u, "ó"},
    {0x6F0302u, "ô"}, {0x6F0303u, "õ"}, {0x6F0308u, "ö"}, {0x750300u, "ù"},
    {0x750301u, "ú"}, {0x750302u, "û"}, {0x750308u, "ü"}, {0x790301u, "ý"},
    {0x790308u, "ÿ"},
};

// The counts also catch a lost comma, which would silently join two neighbouring strings into one
// entry.
static_assert(sizeof(sx_text_ko_valid_characters) / sizeof(char*) == 191, "ko valid characters");
static_assert(sizeof(sx_norm_ko_unit_abbreviations) / sizeof(char*) == 95, "ko units");
static_assert(sizeof(sx_norm_ko_symbols) / sizeof(char*) == 61, "ko symbols");
static_assert(sizeof(ko_rule_order) / sizeof(uint32_t) == 17, "ko rule order");
static_assert(sizeof(sx_text_hangul_initials) / sizeof(char*) == 19, "initial jamo");
static_assert(sizeof(sx_text_hangul_medials) / sizeof(char*) == 21, "medial jamo");
static_assert(sizeof(sx_text_hangul_finals) / sizeof(char*) == 28, "final jamo");
static_assert(sizeof(sx_text_mark_compositions) / sizeof(sx_text_mark_compositions[0]) == 53,
              "mark compositions");

const sx_text_language_tables_t sx_text_ko_tables = {
    .valid_characters = SX_TEXT_TABLE(sx_text_ko_valid_characters),
    .rule_order = ko_rule_order,
    .rule_count = (int32_t)(sizeof(ko_rule_order) / sizeof(ko_rule_order[0])),
    .unit_rule = SX_NORM_KO_RULE_UNIT,
    .unit_abbreviations = SX_TEXT_TABLE(sx_norm_ko_unit_abbreviations),
    .symbols = SX_TEXT_TABLE(sx_norm_ko_symbols),
    .letters = SX_TEXT_NO_TABLE,
    .word_characters = SX_TEXT_NO_TABLE,
    .punctuation = SX_TEXT_TABLE(ko_punctuation),
};
