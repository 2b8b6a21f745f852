/* Portuguese character tables: valid characters, rule order, unit
 * abbreviations, split-off symbols, letters, word characters, punctuation. */
#include "text/language_tables.h"
#include "text/normalizers/character_runs.h"
#include "text/normalizers/pt/pt_types.h"

// Builds the constant string tables for Portuguese and gathers them in one record. The letters are
// a bare macro list, so one edit here reaches the valid characters, the letters and the word
// characters together, and shifts all three asserted counts.
#define PT_LETTERS                                                                               \
  SX_RUN_LATIN_PAIRS, "À", "à", "Á", "á", "Â", "â", "Ã", "ã", "Ç", "ç", "È", "è", "É", "é", "Ê", \
      "ê", "Í", "í", "Ó", "ó", "Ô", "ô", "Õ", "õ", "Ú", "ú"

const char* const sx_text_pt_valid_characters[] = {
    SX_RUN_SENTENCE_MARKS, "(", ")", "\n", PT_LETTERS, "'", "-", "{", "}", "|", " ", "/",
    SX_RUN_DIGITS, "@", "%", "&", "_", SX_RUN_DEGREES_POWERS, SX_RUN_CURRENCY, "+", "=", "ª",
    "#", "[", "]", SX_RUN_DASHES, SX_RUN_ARROWS_SIGNS, ";", "~", SX_RUN_NUMBER_SIGNS};

const char* const sx_norm_pt_unit_abbreviations[] = {
    "°", "°C", "°F", SX_UNITS_LENGTHS, SX_UNITS_MASSES, SX_UNITS_VOLUMES, "SEG",
    SX_UNITS_TIMES_DATA, SX_UNITS_RATES, SX_UNITS_FREQUENCIES, "W", SX_UNITS_POWERS, "RAD",
    "mAh", "MS", "N·M", "N·MM"};

const char* const sx_norm_pt_symbols[] = {
    SX_SYMBOLS_MARKS, "°C", "°F", "°", SX_SYMBOLS_AREAS, SX_SYMBOLS_RATES, "²", "³",
    SX_SYMBOLS_OPERATORS, "º", "ª", "nº", "#", "[", "]", "—", ";", "―", SX_SYMBOLS_QUOTES};

static const char* const pt_letters[] = {PT_LETTERS};
// The letters plus the apostrophe, hence 79 entries against 78.
static const char* const pt_word_characters[] = {PT_LETTERS, "'"};
static const char* const pt_punctuation[] = {SX_PUNCTUATION_BASE};
// Holds 0 to 19 once each, ascending; the record takes its rule_count from this array's length.
static const uint32_t pt_rule_order[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                         10, 11, 12, 13, 14, 15, 16, 17, 18, 19};

// The counts catch a lost comma: C++ silently joins adjacent string literals, so "ª" "#" would
// become one entry and leave 163 here instead of 164.
static_assert(sizeof(sx_text_pt_valid_characters) / sizeof(char*) == 164, "pt valid characters");
static_assert(sizeof(sx_norm_pt_unit_abbreviations) / sizeof(char*) == 95, "pt units");
static_assert(sizeof(sx_norm_pt_symbols) / sizeof(char*) == 62, "pt symbols");
static_assert(sizeof(pt_letters) / sizeof(char*) == 78, "pt letters");
static_assert(sizeof(pt_word_characters) / sizeof(char*) == 79, "pt word characters");
static_assert(sizeof(pt_rule_order) / sizeof(uint32_t) == 20, "pt rule order");

// C++ requires designated initializers in the order the struct declares its fields, so keep this
// sequence in step with sx_text_language_tables_t.
const sx_text_language_tables_t sx_text_pt_tables = {
    .valid_characters = SX_TEXT_TABLE(sx_text_pt_valid_characters),
    .rule_order = pt_rule_order,
    .rule_count = (int32_t)(sizeof(pt_rule_order) / sizeof(pt_rule_order[0])),
    .unit_rule = SX_NORM_PT_RULE_UNIT,
    .unit_abbreviations = SX_TEXT_TABLE(sx_norm_pt_unit_abbreviations),
    .symbols = SX_TEXT_TABLE(sx_norm_pt_symbols),
    .letters = SX_TEXT_TABLE(pt_letters),
    .word_characters = SX_TEXT_TABLE(pt_word_characters),
    .punctuation = SX_TEXT_TABLE(pt_punctuation),
};
