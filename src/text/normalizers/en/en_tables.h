/* English word tables. Rows are parallel to the tables named in each
 * comment; every table has a row-count check where it is defined. */
#ifndef SX_TEXT_NORMALIZERS_EN_EN_TABLES_H
#define SX_TEXT_NORMALIZERS_EN_EN_TABLES_H

#include <stdint.h>

#include "text/normalizers/tables.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  SX_NORM_EN_SMALL_NUMBER_COUNT = 20,
  SX_NORM_EN_TENS_COUNT = 9,
  SX_NORM_EN_SCALE_COUNT = 5,
  SX_NORM_EN_ORDINAL_COUNT = 33,
  SX_NORM_EN_MONTH_COUNT = 24,
  SX_NORM_EN_SYMBOL_WORD_COUNT = 60,
  SX_NORM_EN_UNIT_WORD_COUNT = 108
};

/* Row 0 empty, then ONE to NINETEEN. */
extern const char* const sx_norm_en_small_numbers[SX_NORM_EN_SMALL_NUMBER_COUNT];
/* Row 0 empty, then TWENTY to NINETY (row k-1 for the tens digit k). */
extern const char* const sx_norm_en_tens[SX_NORM_EN_TENS_COUNT];
/* Row 0 empty, then TRILLION, BILLION, MILLION, THOUSAND. */
extern const char* const sx_norm_en_scale_words[SX_NORM_EN_SCALE_COUNT];
/* Cardinal word to ordinal word, parallel rows. */
extern const char* const sx_norm_en_ordinal_conversion_from[SX_NORM_EN_ORDINAL_COUNT];
extern const char* const sx_norm_en_ordinal_conversion_to[SX_NORM_EN_ORDINAL_COUNT];
/* Parallel to sx_norm_fraction_denominators. */
extern const char* const sx_norm_en_fraction_words[SX_NORM_FRACTION_DENOMINATOR_COUNT];
extern const char* const sx_norm_en_fraction_words_plural[SX_NORM_FRACTION_DENOMINATOR_COUNT];
/* Month names as written (case-sensitive) and their spoken words. */
extern const char* const sx_norm_en_months[SX_NORM_EN_MONTH_COUNT];
extern const char* const sx_norm_en_month_words[SX_NORM_EN_MONTH_COUNT];
/* Spoken words of the abbreviations (sx_norm_abbreviations, tables.h). */
extern const char* const sx_norm_en_abbreviation_words[SX_NORM_ABBREVIATION_COUNT];
/* The split-off symbols in the language's order, their words, and the flag
 * that makes a symbol punctuation. */
extern const char* const sx_norm_en_symbol_rows[SX_NORM_EN_SYMBOL_WORD_COUNT];
extern const char* const sx_norm_en_symbol_words[SX_NORM_EN_SYMBOL_WORD_COUNT];
extern const uint8_t sx_norm_en_symbol_punctuation[SX_NORM_EN_SYMBOL_WORD_COUNT];
/* Parallel to the English unit abbreviations. */
extern const char* const sx_norm_en_unit_abbreviation_rows[SX_NORM_EN_UNIT_WORD_COUNT];
extern const char* const sx_norm_en_unit_words[SX_NORM_EN_UNIT_WORD_COUNT];
extern const char* const sx_norm_en_unit_words_plural[SX_NORM_EN_UNIT_WORD_COUNT];
/* Major-currency words parallel to sx_norm_currency_signs (the minor words
 * are in tables.h). */
extern const char* const sx_norm_en_currency_words[SX_NORM_CURRENCY_COUNT];
extern const char* const sx_norm_en_currency_words_plural[SX_NORM_CURRENCY_COUNT];

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_EN_EN_TABLES_H */
