/* English character tables: valid characters, rule order, unit
 * abbreviations, split-off symbols, letters, word characters, punctuation. */
#include "text/language_tables.h"
#include "text/normalizers/character_runs.h"
#include "text/normalizers/en/en_types.h"

// Gathers constant string lists, mostly from shared run macros plus English extras, and hands them
// to the language-independent text code through the one record sx_text_en_tables. Nothing here
// runs: compile-time counts guard the lists, and the record stores references to these static
// arrays.
const char* const sx_text_en_valid_characters[] = {
    SX_RUN_SENTENCE_MARKS, SX_RUN_LATIN_LOWER, SX_RUN_LATIN_UPPER, "'", "{", "}", "|", " ", "-",
    "/", SX_RUN_DIGITS, "@", "%", "&", "\n", "_", "(", ")", "[", "]", SX_RUN_DEGREES_POWERS,
    SX_RUN_CURRENCY, "+", "=", "#", SX_RUN_DASHES, SX_RUN_ARROWS_SIGNS, ";", "~", SX_RUN_NUMBER_SIGNS};

// Spellings only; the spoken singular and plural words sit in separate tables named by
// sx_norm_en_settings.
const char* const sx_norm_en_unit_abbreviations[] = {
    SX_UNITS_DEGREES, SX_UNITS_LENGTHS, SX_UNITS_MASSES, SX_UNITS_VOLUMES, SX_UNITS_TIMES_DATA,
    SX_UNITS_RATES, SX_UNITS_FREQUENCIES, SX_UNITS_POWERS, "RAD", SX_UNITS_EN_EXTRA, "MS",
    "TSP", "TBSP", "FL", "SQ", "MINS", "YRS", "DL", "N·M", "N·MM"};

const char* const sx_norm_en_symbols[] = {
    SX_SYMBOLS_MARKS, SX_SYMBOLS_DEGREES, SX_SYMBOLS_AREAS, SX_SYMBOLS_RATES,
    SX_SYMBOLS_OPERATORS, "#", "—", ";", "[", "]", "―", SX_SYMBOLS_QUOTES};

static const char* const en_letters[] = {SX_RUN_LATIN_LOWER, SX_RUN_LATIN_UPPER};
static const char* const en_word_characters[] = {SX_RUN_LATIN_LOWER, SX_RUN_LATIN_UPPER, "'"};
static const char* const en_punctuation[] = {SX_PUNCTUATION_BASE};
// Values are rule numbers as in kClassifyRules, positions are running order. 11 stands before 10,
// so letters-and-digits runs ahead of units.
static const uint32_t en_rule_order[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9,
                                         11, 10, 12, 13, 14, 15, 16, 17, 18, 19};

// The counts are taken after the macros expand. A forgotten comma makes C++ join two neighbouring
// strings into one entry, which lowers the count and stops the build; adding an entry means
// raising its number here.
static_assert(sizeof(sx_text_en_valid_characters) / sizeof(char*) == 137, "en valid characters");
static_assert(sizeof(sx_norm_en_unit_abbreviations) / sizeof(char*) == 108, "en units");
static_assert(sizeof(sx_norm_en_symbols) / sizeof(char*) == 60, "en symbols");
static_assert(sizeof(en_letters) / sizeof(char*) == 52, "en letters");
static_assert(sizeof(en_word_characters) / sizeof(char*) == 53, "en word characters");
static_assert(sizeof(en_rule_order) / sizeof(uint32_t) == 20, "en rule order");

// C++ requires these designated initialisers to keep the struct's field order.
const sx_text_language_tables_t sx_text_en_tables = {
    .valid_characters = SX_TEXT_TABLE(sx_text_en_valid_characters),
    .rule_order = en_rule_order,
    .rule_count = (int32_t)(sizeof(en_rule_order) / sizeof(en_rule_order[0])),
    .unit_rule = SX_NORM_EN_RULE_UNIT,
    .unit_abbreviations = SX_TEXT_TABLE(sx_norm_en_unit_abbreviations),
    .symbols = SX_TEXT_TABLE(sx_norm_en_symbols),
    .letters = SX_TEXT_TABLE(en_letters),
    .word_characters = SX_TEXT_TABLE(en_word_characters),
    .punctuation = SX_TEXT_TABLE(en_punctuation),
};
