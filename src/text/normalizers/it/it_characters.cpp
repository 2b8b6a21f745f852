/* Italian character tables: valid characters, rule order, unit
 * abbreviations, split-off symbols, letters, word characters, punctuation. */
#include "text/language_tables.h"
#include "text/normalizers/character_runs.h"
#include "text/normalizers/it/it_tables.h"
#include "text/normalizers/it/it_types.h"

// Holds the Italian character data as string arrays and gathers them, with the rule order, into
// the one record sx_text_it_tables. The accented letters stand once in this macro, so the valid
// characters, the letters and the word characters take the same set and change together.
#define IT_LETTERS SX_RUN_LATIN_PAIRS, "À", "à", "È", "è", "É", "é", "Ì", "ì", "Ò", "ò", "Ù", "ù"

const char* const sx_text_it_valid_characters[] = {
    SX_RUN_SENTENCE_MARKS, "(", ")", "[", "]", "\n", IT_LETTERS, "'", "-", "{", "}", "|", " ", "/",
    SX_RUN_DIGITS, "@", "%", "&", "_", SX_RUN_DEGREES_POWERS, SX_RUN_CURRENCY, "+", "=", "ª",
    "#", "ʒ", "ʣ", "ʃ", "ʧ", "ŋ", "ɔ", "ɛ", "ɲ", "ʎ", SX_RUN_DASHES, SX_RUN_ARROWS_SIGNS, ";", "~", SX_RUN_NUMBER_SIGNS};

const char* const sx_norm_it_unit_abbreviations[] = {
    SX_UNITS_DEGREES, SX_UNITS_LENGTHS, SX_UNITS_MASSES, SX_UNITS_VOLUMES, SX_UNITS_TIMES_DATA,
    SX_UNITS_RATES, SX_UNITS_FREQUENCIES, SX_UNITS_POWERS, "RAD", "MS", "N·M", "N·MM"};

const char* const sx_norm_it_symbols[] = {
    "°C", "ºC", "°F", "ºF", SX_SYMBOLS_AREAS, SX_SYMBOLS_RATES, SX_SYMBOLS_OPERATORS, "ª", "#",
    SX_SYMBOLS_MARKS, "°", "º", "—", ";", "[", "]", "―", SX_SYMBOLS_QUOTES};

static const char* const it_letters[] = {IT_LETTERS};
// The letters plus the apostrophe: it belongs inside a word but is no letter, so it is missing
// from it_letters.
const char* const sx_norm_it_letters[] = {IT_LETTERS, "'"};
static const char* const it_punctuation[] = {SX_PUNCTUATION_BASE};
// Rules read types that other rules have set, so moving an id here can change what a later rule
// finds.
static const uint32_t it_rule_order[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                         10, 11, 12, 13, 14, 15, 16, 17, 18, 19};

// The pinned lengths catch a slip the compiler accepts silently: without the comma between two
// literals they fuse into one entry, and the count drops by one. Change the number together with
// the table.
static_assert(sizeof(sx_text_it_valid_characters) / sizeof(char*) == 159, "it valid characters");
static_assert(sizeof(sx_norm_it_unit_abbreviations) / sizeof(char*) == 95, "it units");
static_assert(sizeof(sx_norm_it_symbols) / sizeof(char*) == 61, "it symbols");
static_assert(sizeof(it_letters) / sizeof(char*) == 64, "it letters");
static_assert(sizeof(sx_norm_it_letters) / sizeof(char*) == 65, "it letters and apostrophe");
static_assert(sizeof(it_rule_order) / sizeof(uint32_t) == 20, "it rule order");

const sx_text_language_tables_t sx_text_it_tables = {
    .valid_characters = SX_TEXT_TABLE(sx_text_it_valid_characters),
    .rule_order = it_rule_order,
    .rule_count = (int32_t)(sizeof(it_rule_order) / sizeof(it_rule_order[0])),
    .unit_rule = SX_NORM_IT_RULE_UNIT,
    .unit_abbreviations = SX_TEXT_TABLE(sx_norm_it_unit_abbreviations),
    .symbols = SX_TEXT_TABLE(sx_norm_it_symbols),
    .letters = SX_TEXT_TABLE(it_letters),
    .word_characters = SX_TEXT_TABLE(sx_norm_it_letters),
    .punctuation = SX_TEXT_TABLE(it_punctuation),
};
