/* Spanish word tables (UTF-8, upper case unless said otherwise). Rows of
 * parallel tables share their index with the key table named in each
 * comment. */
#ifndef SX_TEXT_NORMALIZERS_ES_ES_TABLES_H
#define SX_TEXT_NORMALIZERS_ES_ES_TABLES_H

#include <stdbool.h>
#include <stdint.h>

#include "text/language_tables.h"
#include "text/normalizers/tables.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  SX_NORM_ES_MONTH_COUNT = 24,
  SX_NORM_ES_LETTER_COUNT = 67,
  SX_NORM_ES_ABBREVIATION_COUNT = 55,
  SX_NORM_ES_SMALL_NUMBER_COUNT = 30,
  SX_NORM_ES_TENS_COUNT = 8,
  SX_NORM_ES_HUNDREDS_COUNT = 8,
  SX_NORM_ES_SCALE_COUNT = 4,
  SX_NORM_ES_ORDINAL_WORD_COUNT = 52,
  SX_NORM_ES_FRACTION_COUNT = 22
};

/* Month names and short forms as written ("Enero", "Ene"): row r is month
 * r mod 12 + 1. */
extern const char* const sx_norm_es_months[SX_NORM_ES_MONTH_COUNT];
/* The twelve month words ENERO to DICIEMBRE, twice. */
extern const char* const sx_norm_es_month_words[SX_NORM_ES_MONTH_COUNT];
/* Letters as written: A to Z in both cases, the accented ones, Ñ ñ, "'". */
extern const char* const sx_norm_es_letters[SX_NORM_ES_LETTER_COUNT];
/* Abbreviations (compared case-folded, the first equal row wins) and their
 * words. */
extern const char* const sx_norm_es_abbreviations[SX_NORM_ES_ABBREVIATION_COUNT];
extern const char* const sx_norm_es_abbreviation_words[SX_NORM_ES_ABBREVIATION_COUNT];

/* Number words: 0 to 29 (row 0 empty); the tens 20 to 90; the hundreds 200
 * to 900, masculine and feminine; the scales by group (10^12, 10^9, 10^6,
 * 10^3). */
extern const char* const sx_norm_es_small_numbers[SX_NORM_ES_SMALL_NUMBER_COUNT];
extern const char* const sx_norm_es_tens[SX_NORM_ES_TENS_COUNT];
extern const char* const sx_norm_es_hundreds[SX_NORM_ES_HUNDREDS_COUNT];
extern const char* const sx_norm_es_hundreds_feminine[SX_NORM_ES_HUNDREDS_COUNT];
extern const char* const sx_norm_es_scale_words[SX_NORM_ES_SCALE_COUNT];
extern const char* const sx_norm_es_scale_words_plural[SX_NORM_ES_SCALE_COUNT];

/* Cardinal word -> masculine and feminine ordinal word. */
extern const char* const sx_norm_es_ordinal_keys[SX_NORM_ES_ORDINAL_WORD_COUNT];
extern const char* const sx_norm_es_ordinal_words[SX_NORM_ES_ORDINAL_WORD_COUNT];
extern const char* const sx_norm_es_ordinal_words_feminine[SX_NORM_ES_ORDINAL_WORD_COUNT];

/* Fraction denominators (compared as written with the whole token text) and
 * their masculine and feminine words. */
extern const char* const sx_norm_es_fraction_denominators[SX_NORM_ES_FRACTION_COUNT];
extern const char* const sx_norm_es_fraction_words[SX_NORM_ES_FRACTION_COUNT];
extern const char* const sx_norm_es_fraction_words_feminine[SX_NORM_ES_FRACTION_COUNT];

/* Symbol words, parallel to sx_norm_es_symbols (text/language_tables.h);
 * flagged rows become punctuation once spoken. */
extern const char* const sx_norm_es_symbol_words[SX_NORM_ES_SYMBOL_COUNT];
extern const bool sx_norm_es_symbol_punctuation[SX_NORM_ES_SYMBOL_COUNT];
/* Flagged rows are nouns that a number before them counts (short form). */
extern const bool sx_norm_es_symbol_counted[SX_NORM_ES_SYMBOL_COUNT];

/* Unit words, parallel to sx_norm_es_unit_abbreviations
 * (text/language_tables.h). */
extern const char* const sx_norm_es_unit_words[SX_NORM_ES_UNIT_COUNT];
extern const char* const sx_norm_es_unit_words_plural[SX_NORM_ES_UNIT_COUNT];

/* Currency words, major and minor, singular and plural, parallel to
 * sx_norm_currency_signs. */
extern const char* const sx_norm_es_currency_words[SX_NORM_CURRENCY_COUNT];
extern const char* const sx_norm_es_currency_words_plural[SX_NORM_CURRENCY_COUNT];
extern const char* const sx_norm_es_minor_currency_words[SX_NORM_CURRENCY_COUNT];
extern const char* const sx_norm_es_minor_currency_words_plural[SX_NORM_CURRENCY_COUNT];

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_ES_ES_TABLES_H */
