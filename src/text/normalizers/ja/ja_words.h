/* Japanese verbaliser word tables (UTF-8, katakana; a few words are
 * hiragana as the readings have them). A token's word-table index is its
 * row; each parallel table names the key table it follows. */
#ifndef SX_TEXT_NORMALIZERS_JA_JA_WORDS_H
#define SX_TEXT_NORMALIZERS_JA_JA_WORDS_H

#include <stdbool.h>

#include "text/language_tables.h"
#include "text/normalizers/tables.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  SX_NORM_JA_DIGIT_WORD_COUNT = 10,
  SX_NORM_JA_SCALE_COUNT = 3,
  /* Rows of the month keys "1" to "12", "01" to "09". */
  SX_NORM_JA_MONTH_COUNT = 21,
  /* Rows of the day keys "1" to "31", "01" to "09". */
  SX_NORM_JA_DAY_COUNT = 40,
  /* Rows of the spelling alphabet "A" to "Z", "0" to "9". */
  SX_NORM_JA_LETTER_COUNT = 36,
  /* Rows of the Japanese domain keys ("COM" to "CAT"). */
  SX_NORM_JA_DOMAIN_COUNT = 20
};

/* Digit words by value ("" for 0: a zero inside a number says nothing). */
extern const char* const sx_norm_ja_digit_words[SX_NORM_JA_DIGIT_WORD_COUNT];

/* Scale words of the groups of four digits, largest first: チョー (10^12),
 * オク (10^8), マン (10^4). */
extern const char* const sx_norm_ja_scale_words[SX_NORM_JA_SCALE_COUNT];

/* Month readings (said before ガツ), by month row. */
extern const char* const sx_norm_ja_month_readings[SX_NORM_JA_MONTH_COUNT];

/* Day stems and their endings (ツイ + タチ, ハツ + カ, ジューゴ + ニチ), by day
 * row; the stem alone is said before the character 日, which then says the
 * ending. */
extern const char* const sx_norm_ja_day_stems[SX_NORM_JA_DAY_COUNT];
extern const char* const sx_norm_ja_day_suffixes[SX_NORM_JA_DAY_COUNT];

/* Letter and digit names, by row of the spelling alphabet. */
extern const char* const sx_norm_ja_letter_names[SX_NORM_JA_LETTER_COUNT];

/* Domain words, by row of the Japanese domain keys. */
extern const char* const sx_norm_ja_domain_words[SX_NORM_JA_DOMAIN_COUNT];

/* Symbol words and whether the symbol is read as punctuation (the token
 * becomes punctuation), parallel to sx_norm_ja_symbols. */
extern const char* const sx_norm_ja_symbol_words[SX_NORM_JA_SYMBOL_COUNT];
extern const bool sx_norm_ja_symbol_punctuation[SX_NORM_JA_SYMBOL_COUNT];

/* Unit words, parallel to sx_norm_ja_unit_abbreviations. */
extern const char* const sx_norm_ja_unit_words[SX_NORM_JA_UNIT_COUNT];

/* Currency words and the words of their hundredths ("" where a currency
 * has none), parallel to sx_norm_currency_signs. */
extern const char* const sx_norm_ja_currency_words[SX_NORM_CURRENCY_COUNT];
extern const char* const sx_norm_ja_minor_currency_words[SX_NORM_CURRENCY_COUNT];

/* Abbreviation words, parallel to sx_norm_abbreviations. */
extern const char* const sx_norm_ja_abbreviation_words[SX_NORM_ABBREVIATION_COUNT];

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_JA_JA_WORDS_H */
