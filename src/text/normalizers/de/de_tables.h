/* German word tables. Rows are parallel to the tables named in each comment;
 * every table has a row-count check where it is defined (de_tables.cpp). */
#ifndef SX_TEXT_NORMALIZERS_DE_DE_TABLES_H
#define SX_TEXT_NORMALIZERS_DE_DE_TABLES_H

#include <stdint.h>

#include "text/normalizers/tables.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  SX_NORM_DE_SMALL_NUMBER_COUNT = 20,
  SX_NORM_DE_TENS_COUNT = 9,
  SX_NORM_DE_SCALE_COUNT = 5,
  SX_NORM_DE_ORDINAL_COUNT = 33,
  SX_NORM_DE_MONTH_COUNT = 24,
  SX_NORM_DE_ACRONYM_COUNT = 19,
  SX_NORM_DE_ABBREVIATION_COUNT = 78,
  SX_NORM_DE_SYMBOL_WORD_COUNT = 59,
  SX_NORM_DE_UNIT_WORD_COUNT = 96,
  SX_NORM_DE_ARTICLE_COUNT = 65
};

/* Gender columns of the ordinal endings. */
typedef enum sx_norm_de_gender_t {
  SX_NORM_DE_MASCULINE = 0,
  SX_NORM_DE_FEMININE = 1,
  SX_NORM_DE_NEUTER = 2,
  SX_NORM_DE_GENDER_COUNT = 3
} sx_norm_de_gender_t;

/* Rows of the ordinal endings, chosen by the word before the number. */
enum {
  SX_NORM_DE_ENDINGS_NONE = 0,       /* no article word: R, -, S */
  SX_NORM_DE_ENDINGS_DATIVE = 6,     /* DEM, AM, IM, ...: N, N, N */
  SX_NORM_DE_ENDINGS_ACCUSATIVE = 7, /* DEN: N, -, - */
  SX_NORM_DE_ENDINGS_DEFINITE = 8,   /* DER, DIE, DAS: -, -, - */
  SX_NORM_DE_ENDING_ROWS = 9
};

/* Row 0 empty, then EINS to NEUNZEHN. */
extern const char* const sx_norm_de_small_numbers[SX_NORM_DE_SMALL_NUMBER_COUNT];
/* Row 0 empty, then ZWANZIG to NEUNZIG (row k-1 for the tens digit k). */
extern const char* const sx_norm_de_tens[SX_NORM_DE_TENS_COUNT];
/* Row 0 empty, then BILLION, MILLIARDE, MILLION, TAUSEND (group 1 = 10^12
 * to group 4 = 10^3); the plural table is parallel. */
extern const char* const sx_norm_de_scale_words[SX_NORM_DE_SCALE_COUNT];
extern const char* const sx_norm_de_scale_words_plural[SX_NORM_DE_SCALE_COUNT];
/* Ordinal conversion: stem, second (plural) stem, ordinal word. */
extern const char* const sx_norm_de_ordinal_singular_stems[SX_NORM_DE_ORDINAL_COUNT];
extern const char* const sx_norm_de_ordinal_stems[SX_NORM_DE_ORDINAL_COUNT];
extern const char* const sx_norm_de_ordinal_forms[SX_NORM_DE_ORDINAL_COUNT];
/* Ordinal endings by ending row and gender column. */
extern const char* const sx_norm_de_ordinal_suffixes[SX_NORM_DE_ENDING_ROWS][SX_NORM_DE_GENDER_COUNT];
/* Article words (upper case) and the ending row each chooses. */
extern const char* const sx_norm_de_article_words[SX_NORM_DE_ARTICLE_COUNT];
extern const uint8_t sx_norm_de_article_rows[SX_NORM_DE_ARTICLE_COUNT];
/* Parallel to sx_norm_fraction_denominators. */
extern const char* const sx_norm_de_fraction_words[SX_NORM_FRACTION_DENOMINATOR_COUNT];
extern const char* const sx_norm_de_fraction_words_plural[SX_NORM_FRACTION_DENOMINATOR_COUNT];
/* Month names as written (compared unchanged) and their spoken words. */
extern const char* const sx_norm_de_months[SX_NORM_DE_MONTH_COUNT];
extern const char* const sx_norm_de_month_words[SX_NORM_DE_MONTH_COUNT];
/* Acronyms spelled letter by letter (upper case). */
extern const char* const sx_norm_de_acronyms[SX_NORM_DE_ACRONYM_COUNT];
/* Abbreviations (upper case) and their spoken words. */
extern const char* const sx_norm_de_abbreviations[SX_NORM_DE_ABBREVIATION_COUNT];
extern const char* const sx_norm_de_abbreviation_words[SX_NORM_DE_ABBREVIATION_COUNT];
/* The split-off symbols in the language's order, their words, and the flag
 * that makes a symbol punctuation. */
extern const char* const sx_norm_de_symbol_rows[SX_NORM_DE_SYMBOL_WORD_COUNT];
extern const char* const sx_norm_de_symbol_words[SX_NORM_DE_SYMBOL_WORD_COUNT];
extern const uint8_t sx_norm_de_symbol_punctuation[SX_NORM_DE_SYMBOL_WORD_COUNT];
/* Parallel to the German unit abbreviations: singular, plural, and 1 for a
 * feminine unit. */
extern const char* const sx_norm_de_unit_abbreviation_rows[SX_NORM_DE_UNIT_WORD_COUNT];
extern const char* const sx_norm_de_unit_words[SX_NORM_DE_UNIT_WORD_COUNT];
extern const char* const sx_norm_de_unit_words_plural[SX_NORM_DE_UNIT_WORD_COUNT];
extern const uint8_t sx_norm_de_unit_feminine[SX_NORM_DE_UNIT_WORD_COUNT];
/* Parallel to sx_norm_currency_signs: the major word after "1", after any
 * other amount, the minor word, and 1 for a feminine currency. */
extern const char* const sx_norm_de_currency_words[SX_NORM_CURRENCY_COUNT];
extern const char* const sx_norm_de_currency_words_plural[SX_NORM_CURRENCY_COUNT];
extern const char* const sx_norm_de_minor_currency_words[SX_NORM_CURRENCY_COUNT];
extern const uint8_t sx_norm_de_currency_feminine[SX_NORM_CURRENCY_COUNT];

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_DE_DE_TABLES_H */
