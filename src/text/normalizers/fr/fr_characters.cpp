/* French character tables: valid characters, rule order, unit
 * abbreviations, split-off symbols, letters, word characters, punctuation. */
#include "text/language_tables.h"
#include "text/normalizers/character_runs.h"
#include "text/normalizers/fr/fr_types.h"

// Builds the French character tables and gathers them in one constant record, sx_text_fr_tables.
// The letter list is a macro because three arrays expand it, so a letter added here reaches the
// valid, letter and word-character tables together. Shared runs from the included headers fill the
// rest, and compile-time counts guard the array sizes.
#define FR_LETTERS                                                                               \
  SX_RUN_LATIN_PAIRS, "À", "à", "Â", "â", "Ä", "ä", "Ç", "ç", "É", "é", "È", "è", "Ê", "ê", "Ë", \
      "ë", "Î", "î", "Ï", "ï", "Ô", "ô", "Ö", "ö", "Ù", "ù", "Û", "û", "Ü", "ü", "Ÿ", "ÿ", "Œ",  \
      "œ"

const char* const sx_text_fr_valid_characters[] = {
    SX_RUN_SENTENCE_MARKS, "(", ")", "«", "»", "\n", FR_LETTERS, "'", "-", "{", "}", "|", " ",
    "/", SX_RUN_DIGITS, "@", "%", "&", "_", SX_RUN_DEGREES_POWERS, SX_RUN_CURRENCY, "+", "=",
    "#", "[", "]", ";", SX_RUN_DASHES, SX_RUN_ARROWS_SIGNS, "~", SX_RUN_NUMBER_SIGNS};

const char* const sx_norm_fr_unit_abbreviations[] = {
    SX_UNITS_DEGREES, SX_UNITS_LENGTHS, SX_UNITS_MASSES, SX_UNITS_VOLUMES, SX_UNITS_TIMES_DATA,
    "KO", "MO", "GO", "TO", "PO", "EO", "ZO", "YO", SX_UNITS_RATES, "KOPS", "MOPS",
    SX_UNITS_FREQUENCIES, SX_UNITS_POWERS, "RAD", "MS", "N·M", "N·MM"};

// The two long dashes, "—" and "―", are different characters despite looking alike, so neither row
// duplicates the other.
const char* const sx_norm_fr_symbols[] = {
    SX_SYMBOLS_MARKS, "«", "»", SX_SYMBOLS_DEGREES, SX_SYMBOLS_AREAS, SX_SYMBOLS_RATES,
    SX_SYMBOLS_OPERATORS, "#", "[", "]", "—", ";", "―", SX_SYMBOLS_QUOTES};

static const char* const fr_letters[] = {FR_LETTERS};
// Apostrophe and hyphen count inside words but not as letters: "peut-être" consists wholly of
// these characters, though "-" is missing from fr_letters.
static const char* const fr_word_characters[] = {FR_LETTERS, "'", "-"};
static const char* const fr_punctuation[] = {SX_PUNCTUATION_BASE};
// Values are rule numbers and positions give the running order, so 11 comes before 10 without
// either being renumbered.
static const uint32_t fr_rule_order[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9,
                                         11, 10, 12, 13, 14, 15, 16, 17, 18, 19};

// A forgotten comma would silently join two neighbouring literals into one string; the lower count
// then stops the build. Letters, for example, are 52 from the Latin pairs plus 34 listed, making
// 86.
static_assert(sizeof(sx_text_fr_valid_characters) / sizeof(char*) == 173, "fr valid characters");
static_assert(sizeof(sx_norm_fr_unit_abbreviations) / sizeof(char*) == 105, "fr units");
static_assert(sizeof(sx_norm_fr_symbols) / sizeof(char*) == 62, "fr symbols");
static_assert(sizeof(fr_letters) / sizeof(char*) == 86, "fr letters");
static_assert(sizeof(fr_word_characters) / sizeof(char*) == 88, "fr word characters");
static_assert(sizeof(fr_rule_order) / sizeof(uint32_t) == 20, "fr rule order");

const sx_text_language_tables_t sx_text_fr_tables = {
    .valid_characters = SX_TEXT_TABLE(sx_text_fr_valid_characters),
    .rule_order = fr_rule_order,
    .rule_count = (int32_t)(sizeof(fr_rule_order) / sizeof(fr_rule_order[0])),
    .unit_rule = SX_NORM_FR_RULE_UNIT,
    .unit_abbreviations = SX_TEXT_TABLE(sx_norm_fr_unit_abbreviations),
    .symbols = SX_TEXT_TABLE(sx_norm_fr_symbols),
    .letters = SX_TEXT_TABLE(fr_letters),
    .word_characters = SX_TEXT_TABLE(fr_word_characters),
    .punctuation = SX_TEXT_TABLE(fr_punctuation),
};
