/* Italian word tables (UTF-8, upper case). Rows of parallel tables share
 * their index with the key table named in each comment. */
#ifndef SX_TEXT_NORMALIZERS_IT_IT_TABLES_H
#define SX_TEXT_NORMALIZERS_IT_IT_TABLES_H

#include <stdbool.h>
#include <stdint.h>

#include "text/language_tables.h"
#include "text/normalizers/tables.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  SX_NORM_IT_LETTER_COUNT = 65,
  SX_NORM_IT_ABBREVIATION_COUNT = 21,
  SX_NORM_IT_MONTH_COUNT = 12,
  SX_NORM_IT_SMALL_NUMBER_COUNT = 100,
  SX_NORM_IT_SCALE_COUNT = 5,
  SX_NORM_IT_ORDINAL_COUNT = 15,
  SX_NORM_IT_FRACTION_COUNT = 10,
  SX_NORM_IT_VOWEL_COUNT = 22,
  SX_NORM_IT_CONSONANT_COUNT = 42
};

/* Letters: each capital followed by its small letter, A to Z, then the
 * accented vowels, then "'" (the last row, which the letters-and-digits
 * rule leaves out). */
extern const char* const sx_norm_it_letters[SX_NORM_IT_LETTER_COUNT];

/* Abbreviations (upper case with their "."), and the words they expand to. */
extern const char* const sx_norm_it_abbreviations[SX_NORM_IT_ABBREVIATION_COUNT];
extern const char* const sx_norm_it_titles[SX_NORM_IT_ABBREVIATION_COUNT];

/* GENNAIO to DICEMBRE: row m is month m + 1. */
extern const char* const sx_norm_it_month_words[SX_NORM_IT_MONTH_COUNT];

/* Unit words, parallel to sx_norm_it_unit_abbreviations. */
extern const char* const sx_norm_it_unit_words[SX_NORM_IT_UNIT_COUNT];
extern const char* const sx_norm_it_unit_words_plural[SX_NORM_IT_UNIT_COUNT];

/* Words for 0 to 99. The accented table writes the final TRE of 23, 33, ...
 * 93 as TRÉ; the plain one is what stands inside a longer word. */
extern const char* const sx_norm_it_small_numbers[SX_NORM_IT_SMALL_NUMBER_COUNT];
extern const char* const sx_norm_it_small_numbers_accented[SX_NORM_IT_SMALL_NUMBER_COUNT];

/* Scale words by group: row 1 is 10^12, 2 10^9, 3 10^6, 4 10^3 (row 0 empty). */
extern const char* const sx_norm_it_scale_words[SX_NORM_IT_SCALE_COUNT];
extern const char* const sx_norm_it_scale_words_plural[SX_NORM_IT_SCALE_COUNT];

/* Numbers with an ordinal word of their own ("0" to "10", 10^3, 10^6, 10^9,
 * 10^12) and their masculine and feminine words. */
extern const char* const sx_norm_it_ordinal_numbers[SX_NORM_IT_ORDINAL_COUNT];
extern const char* const sx_norm_it_ordinal_words[SX_NORM_IT_ORDINAL_COUNT];
extern const char* const sx_norm_it_ordinal_words_feminine[SX_NORM_IT_ORDINAL_COUNT];

/* Fraction words for the denominators 1 to 10 (row = denominator - 1). */
extern const char* const sx_norm_it_fraction_words[SX_NORM_IT_FRACTION_COUNT];
extern const char* const sx_norm_it_fraction_words_plural[SX_NORM_IT_FRACTION_COUNT];

/* Vowels (plain and accented, both cases) and the one-byte consonants (both
 * cases) that decide the form of the word for one. */
extern const char* const sx_norm_it_vowels[SX_NORM_IT_VOWEL_COUNT];
extern const char sx_norm_it_consonants[SX_NORM_IT_CONSONANT_COUNT + 1];

/* Symbol words, parallel to sx_norm_it_symbols; a flagged row is spoken as
 * a punctuation mark (the token becomes type 3). */
extern const char* const sx_norm_it_symbol_words[SX_NORM_IT_SYMBOL_COUNT];
extern const bool sx_norm_it_symbol_punctuation[SX_NORM_IT_SYMBOL_COUNT];

/* Currency words, parallel to sx_norm_currency_signs (an empty minor word:
 * the currency has none). */
extern const char* const sx_norm_it_currency_words[SX_NORM_CURRENCY_COUNT];
extern const char* const sx_norm_it_currency_words_plural[SX_NORM_CURRENCY_COUNT];
extern const char* const sx_norm_it_minor_currency_words[SX_NORM_CURRENCY_COUNT];
extern const char* const sx_norm_it_minor_currency_words_plural[SX_NORM_CURRENCY_COUNT];

/* Every word table above with its row count, for checks over all of them. */
typedef struct sx_norm_it_word_table_t {
  const char* name;
  const char* const* rows;
  int32_t count;
} sx_norm_it_word_table_t;
enum { SX_NORM_IT_WORD_TABLE_COUNT = 20 };
extern const sx_norm_it_word_table_t sx_norm_it_word_tables[SX_NORM_IT_WORD_TABLE_COUNT];

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_IT_IT_TABLES_H */
