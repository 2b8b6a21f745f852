/* French word tables (UTF-8, upper case). Rows of parallel tables share
 * their index with the key table named in each comment. */
#ifndef SX_TEXT_NORMALIZERS_FR_FR_TABLES_H
#define SX_TEXT_NORMALIZERS_FR_FR_TABLES_H

#include <stdbool.h>
#include <stdint.h>

#include "text/language_tables.h"
#include "text/normalizers/tables.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  SX_NORM_FR_MONTH_COUNT = 24,
  SX_NORM_FR_LETTER_COUNT = 88,
  SX_NORM_FR_ABBREVIATION_COUNT = 53,
  SX_NORM_FR_SMALL_NUMBER_COUNT = 20,
  SX_NORM_FR_TENS_COUNT = 9,
  SX_NORM_FR_SCALE_COUNT = 5,
  SX_NORM_FR_ORDINAL_WORD_COUNT = 33
};

/* Month names and short forms: row r is month r mod 12 + 1. */
extern const char* const sx_norm_fr_months[SX_NORM_FR_MONTH_COUNT];
/* The twelve full month names, twice. */
extern const char* const sx_norm_fr_month_words[SX_NORM_FR_MONTH_COUNT];
/* Letters (upper then lower case, accented ones after A to Z), "'" and "-". */
extern const char* const sx_norm_fr_letters[SX_NORM_FR_LETTER_COUNT];
/* Abbreviations and their words. */
extern const char* const sx_norm_fr_abbreviations[SX_NORM_FR_ABBREVIATION_COUNT];
extern const char* const sx_norm_fr_abbreviation_words[SX_NORM_FR_ABBREVIATION_COUNT];

/* Number words: 0 to 19 (row 0 empty), the tens by tens digit (rows 2 to 9),
 * the scales by group (10^12, 10^9, 10^6, 10^3, units: empty). */
extern const char* const sx_norm_fr_small_numbers[SX_NORM_FR_SMALL_NUMBER_COUNT];
extern const char* const sx_norm_fr_tens[SX_NORM_FR_TENS_COUNT + 1];
extern const char* const sx_norm_fr_scale_words[SX_NORM_FR_SCALE_COUNT];
extern const char* const sx_norm_fr_scale_words_plural[SX_NORM_FR_SCALE_COUNT];

/* Cardinal word -> ordinal word. */
extern const char* const sx_norm_fr_ordinal_keys[SX_NORM_FR_ORDINAL_WORD_COUNT];
extern const char* const sx_norm_fr_ordinal_words[SX_NORM_FR_ORDINAL_WORD_COUNT];

/* Fraction words, parallel to sx_norm_fraction_denominators. */
extern const char* const sx_norm_fr_fraction_words[SX_NORM_FRACTION_DENOMINATOR_COUNT];
extern const char* const sx_norm_fr_fraction_words_plural[SX_NORM_FRACTION_DENOMINATOR_COUNT];

/* Symbol words, parallel to sx_norm_fr_symbols; flagged rows are punctuation. */
extern const char* const sx_norm_fr_symbol_words[SX_NORM_FR_SYMBOL_COUNT];
extern const bool sx_norm_fr_symbol_punctuation[SX_NORM_FR_SYMBOL_COUNT];

/* Unit words, parallel to sx_norm_fr_unit_abbreviations. */
extern const char* const sx_norm_fr_unit_words[SX_NORM_FR_UNIT_COUNT];
extern const char* const sx_norm_fr_unit_words_plural[SX_NORM_FR_UNIT_COUNT];

/* Currency words, parallel to sx_norm_currency_signs. */
extern const char* const sx_norm_fr_currency_words[SX_NORM_CURRENCY_COUNT];
extern const char* const sx_norm_fr_currency_words_plural[SX_NORM_CURRENCY_COUNT];

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_FR_FR_TABLES_H */
