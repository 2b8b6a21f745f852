/* German character tables: valid characters, rule order, unit
 * abbreviations, split-off symbols, letters, word characters, punctuation. */
#include "text/language_tables.h"
#include "text/normalizers/character_runs.h"
#include "text/normalizers/de/de_types.h"

// Shared by the valid, letter and word-character tables, so a change here moves all three counts
// asserted below. Entries are strings because a letter such as "ä" takes two bytes in UTF-8.
#define DE_LETTERS SX_RUN_LATIN_PAIRS, "Ä", "ä", "Ö", "ö", "Ü", "ü", "ß"

// The capital "ẞ" is listed separately because DE_LETTERS holds only "ß"; it is valid input but
// stays out of the letter and word tables.
const char* const sx_text_de_valid_characters[] = {
    SX_RUN_SENTENCE_MARKS, DE_LETTERS, "'", "{", "}", "|", " ", "-", "/", SX_RUN_DIGITS, "@",
    "%", "&", "\n", "_", "(", ")", "[", "]", SX_RUN_DEGREES_POWERS, SX_RUN_CURRENCY, "+", "=",
    SX_RUN_DASHES, "ẞ", SX_RUN_ARROWS_SIGNS, ";", "~", SX_RUN_NUMBER_SIGNS};

const char* const sx_norm_de_unit_abbreviations[] = {
    SX_UNITS_DEGREES, SX_UNITS_LENGTHS, SX_UNITS_MASSES, SX_UNITS_VOLUMES, SX_UNITS_TIMES_DATA,
    SX_UNITS_RATES, SX_UNITS_FREQUENCIES, SX_UNITS_POWERS, "EL", "TL", "MS", "N·M", "N·MM"};

const char* const sx_norm_de_symbols[] = {
    SX_SYMBOLS_MARKS, SX_SYMBOLS_DEGREES, SX_SYMBOLS_AREAS, SX_SYMBOLS_RATES,
    SX_SYMBOLS_OPERATORS, "—", ";", "[", "]", "―", SX_SYMBOLS_QUOTES};

static const char* const de_letters[] = {DE_LETTERS};
// The apostrophe may stand within a word without being a letter, hence 60 entries against 59.
static const char* const de_word_characters[] = {DE_LETTERS, "'"};
static const char* const de_punctuation[] = {SX_PUNCTUATION_BASE};
// Each id is a position in kClassifyRules, so 15 runs the abbreviation rule. Order matters: rule 2
// marks punctuation only while the token's class is below 0.5, so an earlier rule that settles it
// prevents that.
static const uint32_t de_rule_order[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9,
                                         10, 11, 12, 13, 14, 15, 16, 17, 18};

// These counts catch a lost comma, which would silently fuse neighbouring literals: "EL" "TL"
// becomes "ELTL" and 96 units become 95.
static_assert(sizeof(sx_text_de_valid_characters) / sizeof(char*) == 144, "de valid characters");
static_assert(sizeof(sx_norm_de_unit_abbreviations) / sizeof(char*) == 96, "de units");
static_assert(sizeof(sx_norm_de_symbols) / sizeof(char*) == 59, "de symbols");
static_assert(sizeof(de_letters) / sizeof(char*) == 59, "de letters");
static_assert(sizeof(de_word_characters) / sizeof(char*) == 60, "de word characters");
static_assert(sizeof(de_rule_order) / sizeof(uint32_t) == 19, "de rule order");

const sx_text_language_tables_t sx_text_de_tables = {
    .valid_characters = SX_TEXT_TABLE(sx_text_de_valid_characters),
    .rule_order = de_rule_order,
    .rule_count = (int32_t)(sizeof(de_rule_order) / sizeof(de_rule_order[0])),
    .unit_rule = SX_NORM_DE_RULE_UNIT,
    .unit_abbreviations = SX_TEXT_TABLE(sx_norm_de_unit_abbreviations),
    .symbols = SX_TEXT_TABLE(sx_norm_de_symbols),
    .letters = SX_TEXT_TABLE(de_letters),
    .word_characters = SX_TEXT_TABLE(de_word_characters),
    .punctuation = SX_TEXT_TABLE(de_punctuation),
};
