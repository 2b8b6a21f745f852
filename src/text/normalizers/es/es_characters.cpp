/* Spanish character tables: valid characters, rule order, unit
 * abbreviations, split-off symbols, letters, word characters, punctuation. */
#include "text/language_tables.h"
#include "text/normalizers/character_runs.h"
#include "text/normalizers/es/es_tables.h"
#include "text/normalizers/es/es_types.h"

// Lists the Spanish text pieces as string arrays and gathers them in sx_text_es_tables, which the
// Spanish profile points to. The letters are written once, in ES_LETTERS, and feed the valid
// characters, the letters and the word characters alike. The unit and symbol arrays are also read
// directly by the Spanish settings.
#define ES_LETTERS \
  SX_RUN_LATIN_PAIRS, "Á", "á", "É", "é", "Í", "í", "Ó", "ó", "Ú", "ú", "Ü", "ü", "Ñ", "ñ"

const char* const sx_text_es_valid_characters[] = {
    ".", ":", ",", "\"", "¿", "?", "¡", "!", "(", ")", "\n", ES_LETTERS, "'", "-", "{", "}", "|",
    " ", "/", SX_RUN_DIGITS, "@", "%", "&", "_", SX_RUN_DEGREES_POWERS, SX_RUN_CURRENCY, "+",
    "=", "ð", "ŋ", "ɣ", "ɱ", "ɲ", "ɾ", "ʎ", "ʝ", "ʧ", "β", "θ", "#", "[", "]", ";",
    SX_RUN_DASHES, SX_RUN_ARROWS_SIGNS, "ª", "~", SX_RUN_NUMBER_SIGNS};

// Order matters: the settings pair this array with the singular and plural unit words under one
// count, so a new row needs its partner at the same index in both.
const char* const sx_norm_es_unit_abbreviations[] = {
    SX_UNITS_DEGREES, SX_UNITS_LENGTHS, SX_UNITS_MASSES, "DL", SX_UNITS_VOLUMES,
    SX_UNITS_TIMES_DATA, SX_UNITS_RATES, SX_UNITS_FREQUENCIES, SX_UNITS_POWERS, "RAD", "MS",
    "CDA", "CDAS", "CDTA", "CDTAS", "N·M", "N·MM"};

// Runs parallel to the symbol words, punctuation and counted arrays named in sx_norm_es_romance.
const char* const sx_norm_es_symbols[] = {
    SX_SYMBOLS_MARKS, SX_SYMBOLS_DEGREES, SX_SYMBOLS_AREAS, SX_SYMBOLS_RATES,
    SX_SYMBOLS_OPERATORS, "#", "[", "]", "—", ";", "―", SX_SYMBOLS_QUOTES};

// Lacks the "'" of the word characters, hence 66 entries against 67.
static const char* const es_letters[] = {ES_LETTERS};
/* The word characters: the letters and "'" (the letters-and-digits rule's
 * letters too). */
const char* const sx_norm_es_letters[] = {ES_LETTERS, "'"};
static const char* const es_punctuation[] = {SX_PUNCTUATION_BASE, "¿", "¡"};
// Rule 11, letters and digits, comes before rule 10, units.
static const uint32_t es_rule_order[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9,
                                         11, 10, 12, 13, 14, 15, 16, 17, 18, 19};

// The counts catch a lost comma, which would silently join two neighbouring strings into one
// entry, but not two swapped rows.
static_assert(sizeof(sx_text_es_valid_characters) / sizeof(char*) == 165, "es valid characters");
static_assert(sizeof(sx_norm_es_unit_abbreviations) / sizeof(char*) == 100, "es units");
static_assert(sizeof(sx_norm_es_symbols) / sizeof(char*) == 60, "es symbols");
static_assert(sizeof(es_letters) / sizeof(char*) == 66, "es letters");
static_assert(sizeof(sx_norm_es_letters) / sizeof(char*) == 67, "es word characters");
static_assert(sizeof(es_rule_order) / sizeof(uint32_t) == 20, "es rule order");

const sx_text_language_tables_t sx_text_es_tables = {
    .valid_characters = SX_TEXT_TABLE(sx_text_es_valid_characters),
    .rule_order = es_rule_order,
    .rule_count = (int32_t)(sizeof(es_rule_order) / sizeof(es_rule_order[0])),
    .unit_rule = SX_NORM_FR_RULE_UNIT,
    .unit_abbreviations = SX_TEXT_TABLE(sx_norm_es_unit_abbreviations),
    .symbols = SX_TEXT_TABLE(sx_norm_es_symbols),
    .letters = SX_TEXT_TABLE(es_letters),
    .word_characters = SX_TEXT_TABLE(sx_norm_es_letters),
    .punctuation = SX_TEXT_TABLE(es_punctuation),
};
