/* Japanese character tables: valid characters (kana, ideographs and the CJK
 * punctuation block are accepted besides this list), rule order, unit
 * abbreviations, split-off symbols and punctuation. Japanese has no letter
 * list; its word characters are decided by code-point range. The valid list
 * holds "’", "（" and "）" twice each, as the model's list does. */
#include "text/language_tables.h"
#include "text/normalizers/character_runs.h"
#include "text/normalizers/ja/ja_types.h"

// Holds the Japanese word lists and rule sequence as constant arrays and gathers them into one
// table set, sx_text_ja_tables. The SX_ macros mix shared runs with the entries written here, so
// an array can be longer than it looks. Compile-time counts pin four of the arrays, and nothing
// here runs or changes at run time.
const char* const sx_text_ja_valid_characters[] = {
    SX_RUN_SENTENCE_MARKS, SX_RUN_LATIN_LOWER, SX_RUN_LATIN_UPPER, "'", "{", "}", "|", " ", "-",
    "/", "~", SX_RUN_DIGITS, "@", "%", "&", "\n", "_", "(", ")", "[", "]", "（", "）", "［", "］",
    SX_RUN_DEGREES_POWERS, SX_RUN_CURRENCY, "+", "=", "#", "．", "：", "，", "？", "！",
    "ａ", "ｂ", "ｃ", "ｄ", "ｅ", "ｆ", "ｇ", "ｈ", "ｉ", "ｊ", "ｋ", "ｌ", "ｍ", "ｎ", "ｏ", "ｐ",
    "ｑ", "ｒ", "ｓ", "ｔ", "ｕ", "ｖ", "ｗ", "ｘ", "ｙ", "ｚ",
    "Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ", "Ｆ", "Ｇ", "Ｈ", "Ｉ", "Ｊ", "Ｋ", "Ｌ", "Ｍ", "Ｎ", "Ｏ", "Ｐ",
    "Ｑ", "Ｒ", "Ｓ", "Ｔ", "Ｕ", "Ｖ", "Ｗ", "Ｘ", "Ｙ", "Ｚ",
    "’", "｛", "｝", "｜", "　", "､", "－", "／", "～",
    "１", "２", "３", "４", "５", "６", "７", "８", "９", "０",
    "＠", "％", "＆", "＿", "（", "）", "＋", "＝", "＃", "･", SX_RUN_DASHES, "→", "⇒", ">", "<", "≥", "≤", "×", ";", "；", SX_RUN_NUMBER_SIGNS};

const char* const sx_norm_ja_unit_abbreviations[] = {
    SX_UNITS_DEGREES, SX_UNITS_LENGTHS, SX_UNITS_MASSES, SX_UNITS_VOLUMES, SX_UNITS_TIMES_DATA,
    SX_UNITS_RATES, SX_UNITS_FREQUENCIES, SX_UNITS_POWERS, "RAD", SX_UNITS_EN_EXTRA, "CC", "MS", "N·M", "N·MM"};

// Brackets and marks become tokens of their own: postal_code compares the whole token before
// 100-0005 with "〒".
const char* const sx_norm_ja_symbols[] = {
    "'", "%", "&", "\n", "(", ")", "（", "）", "【", "】", "[", "]", "［", "］", "〈", "〉",
    "《", "》", "「", "」", "『", "』", "〒", "＃", "_", "@", "→", "⇒", "->", "=>", ";", SX_SYMBOLS_COMPARISONS, "×", "+", "=", "/", "〃", "〄", "々",
    "〆", "〓", "\"", "〔", "〕", "〖", "〗", "〘", "〙", "〚", "〛", "〝", "〞", "〟",
    SX_SYMBOLS_DEGREES, SX_SYMBOLS_AREAS, SX_SYMBOLS_RATES, "〇", SX_SYMBOLS_QUOTES};

// "…" is absent, so number_ends tests for it separately to end the amount in "¥1,500…".
static const char* const ja_punctuation[] = {"!", "?", ".", ",", ":", "。", "、"};
// Rule 9 runs before rule 8 because it types Latin runs such as "10km" as alphanumeric, the
// latin_type that rule 8's unit pairs are set up with.
static const uint32_t ja_rule_order[] = {0,  1,  2,  3,  4,  5,  6,  7,  9,
                                         8, 10, 11, 12, 13, 14, 15, 16, 17};

// Adjacent string literals join in C++, so a lost comma would silently turn two entries into one;
// the count then fails the build. Update it with any deliberate change, including one to a shared
// run.
static_assert(sizeof(sx_text_ja_valid_characters) / sizeof(char*) == 227, "ja valid characters");
static_assert(sizeof(sx_norm_ja_unit_abbreviations) / sizeof(char*) == 102, "ja units");
static_assert(sizeof(sx_norm_ja_symbols) / sizeof(char*) == 90, "ja symbols");
// This checks the length only: a repeated rule number in place of another would still give 18.
static_assert(sizeof(ja_rule_order) / sizeof(uint32_t) == 18, "ja rule order");

// Designated initializers must follow the struct's field order in C++.
const sx_text_language_tables_t sx_text_ja_tables = {
    .valid_characters = SX_TEXT_TABLE(sx_text_ja_valid_characters),
    .rule_order = ja_rule_order,
    .rule_count = (int32_t)(sizeof(ja_rule_order) / sizeof(ja_rule_order[0])),
    .unit_rule = SX_NORM_JA_RULE_UNIT,
    .unit_abbreviations = SX_TEXT_TABLE(sx_norm_ja_unit_abbreviations),
    .symbols = SX_TEXT_TABLE(sx_norm_ja_symbols),
    .letters = SX_TEXT_NO_TABLE,
    .word_characters = SX_TEXT_NO_TABLE,
    .punctuation = SX_TEXT_TABLE(ja_punctuation),
};
