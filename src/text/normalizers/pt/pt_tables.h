/* Portuguese word tables (UTF-8, upper case unless noted). Rows of parallel
 * tables share their index with the key table named in each comment; every
 * table has a row-count check where it is defined (pt_tables.cpp). Every
 * word uses only characters valid for Portuguese, so the spoken text passes
 * the input check when it is tokenised again. */
#ifndef SX_TEXT_NORMALIZERS_PT_PT_TABLES_H
#define SX_TEXT_NORMALIZERS_PT_PT_TABLES_H

#include <stdint.h>

#include "text/language_tables.h"
#include "text/normalizers/tables.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  SX_NORM_PT_CURRENCY_COUNT = 53,
  SX_NORM_PT_DOMAIN_COUNT = 76,
  SX_NORM_PT_DOMAIN_SPOKEN_COUNT = 8, /* rows 0 to 7 are read as words */
  SX_NORM_PT_ABBREVIATION_COUNT = 43,
  SX_NORM_PT_MONTH_COUNT = 24,
  SX_NORM_PT_WEB_WORD_COUNT = 4,
  SX_NORM_PT_SMALL_NUMBER_COUNT = 20,
  SX_NORM_PT_DIGIT_ROWS = 10,         /* rows 0 to 9 of the tens, hundreds, ordinal tables */
  SX_NORM_PT_SCALE_COUNT = 5          /* 10^12, 10^9, 10^6, 10^3, units */
};

/* ---- Classifier ---- */

/* 1 where the unit (row of sx_norm_pt_unit_abbreviations) is a feminine
 * noun: the number before it reads feminine. */
extern const uint8_t sx_norm_pt_unit_feminine[SX_NORM_PT_UNIT_COUNT];
/* Domain words after a web-address dot; rows 0 to 7 are spoken as words,
 * the others spelled. IR and CZ repeat; a search finds the first. */
extern const char* const sx_norm_pt_domains[SX_NORM_PT_DOMAIN_COUNT];
/* HTTP, HTTPS, WWW, HTML. */
extern const char* const sx_norm_pt_web_words[SX_NORM_PT_WEB_WORD_COUNT];
/* Abbreviations with their final "." (upper case) and their words. */
extern const char* const sx_norm_pt_abbreviations[SX_NORM_PT_ABBREVIATION_COUNT];
extern const char* const sx_norm_pt_abbreviation_words[SX_NORM_PT_ABBREVIATION_COUNT];
/* Ordinal indicators "º" and "ª", and 1 for the feminine one. */
extern const char* const sx_norm_pt_ordinal_indicators[2];
extern const uint8_t sx_norm_pt_ordinal_indicator_feminine[2];
/* Month names as written (compared case-sensitively): the full names in
 * lower case, then the capitalised short forms; row mod 12 is the month. */
extern const char* const sx_norm_pt_months[SX_NORM_PT_MONTH_COUNT];
/* The spoken month of each row of sx_norm_pt_months. */
extern const char* const sx_norm_pt_month_words[SX_NORM_PT_MONTH_COUNT];
/* 1 for a row that is also an ordinary word (Mar, Set, Dez): it reads as
 * a month only next to a day or a year. */
extern const uint8_t sx_norm_pt_month_is_word[SX_NORM_PT_MONTH_COUNT];
/* Currency signs and codes, matched by prefix in row order; the row is the
 * index of the currency word tables and of the feminine flags. */
extern const char* const sx_norm_pt_currency_signs[SX_NORM_PT_CURRENCY_COUNT];
extern const uint8_t sx_norm_pt_currency_feminine[SX_NORM_PT_CURRENCY_COUNT];

/* ---- Verbaliser ---- */

/* 0 to 19; the tens, hundreds (both genders) by their digit (rows 0 and 1
 * empty); one and two in both genders (row 0 empty). */
extern const char* const sx_norm_pt_small_numbers[SX_NORM_PT_SMALL_NUMBER_COUNT];
extern const char* const sx_norm_pt_tens[SX_NORM_PT_DIGIT_ROWS];
extern const char* const sx_norm_pt_hundreds[SX_NORM_PT_DIGIT_ROWS];
extern const char* const sx_norm_pt_hundreds_feminine[SX_NORM_PT_DIGIT_ROWS];
extern const char* const sx_norm_pt_one_two[3];
extern const char* const sx_norm_pt_one_two_feminine[3];
/* The word after a group, by the group's scale (10^12, 10^9, 10^6, 10^3,
 * units: empty): 10^9 is MIL, then MILHÕES. */
extern const char* const sx_norm_pt_scale_words[SX_NORM_PT_SCALE_COUNT];
extern const char* const sx_norm_pt_scale_words_plural[SX_NORM_PT_SCALE_COUNT];
/* Ordinal words by digit (units 0 to 9; tens and hundreds 1 to 9, row 0
 * empty) and by scale, masculine and feminine. */
extern const char* const sx_norm_pt_ordinal_units[SX_NORM_PT_DIGIT_ROWS];
extern const char* const sx_norm_pt_ordinal_units_feminine[SX_NORM_PT_DIGIT_ROWS];
extern const char* const sx_norm_pt_ordinal_tens[SX_NORM_PT_DIGIT_ROWS];
extern const char* const sx_norm_pt_ordinal_tens_feminine[SX_NORM_PT_DIGIT_ROWS];
extern const char* const sx_norm_pt_ordinal_hundreds[SX_NORM_PT_DIGIT_ROWS];
extern const char* const sx_norm_pt_ordinal_hundreds_feminine[SX_NORM_PT_DIGIT_ROWS];
extern const char* const sx_norm_pt_ordinal_scale[SX_NORM_PT_SCALE_COUNT];
extern const char* const sx_norm_pt_ordinal_scale_feminine[SX_NORM_PT_SCALE_COUNT];

/* Fraction words, parallel to the shared sx_norm_fraction_denominators.
 * Portuguese names 22 of those denominators (2 to 10, the tens, 100, 1000,
 * 10^6, 10^9, 10^12); the rows 11 to 19 are NULL and read N AVOS. */
extern const char* const sx_norm_pt_fraction_words[SX_NORM_FRACTION_DENOMINATOR_COUNT];
extern const char* const sx_norm_pt_fraction_words_plural[SX_NORM_FRACTION_DENOMINATOR_COUNT];

/* Symbol words, parallel to sx_norm_pt_symbols; flagged rows turn the token
 * into punctuation. */
extern const char* const sx_norm_pt_symbol_words[SX_NORM_PT_SYMBOL_COUNT];
extern const uint8_t sx_norm_pt_symbol_punctuation[SX_NORM_PT_SYMBOL_COUNT];

/* Unit words, parallel to sx_norm_pt_unit_abbreviations. */
extern const char* const sx_norm_pt_unit_words[SX_NORM_PT_UNIT_COUNT];
extern const char* const sx_norm_pt_unit_words_plural[SX_NORM_PT_UNIT_COUNT];

/* Currency words, parallel to sx_norm_pt_currency_signs: the currency and
 * its minor unit, singular and plural (the minor words of "¢" are empty). */
extern const char* const sx_norm_pt_currency_words[SX_NORM_PT_CURRENCY_COUNT];
extern const char* const sx_norm_pt_currency_words_plural[SX_NORM_PT_CURRENCY_COUNT];
extern const char* const sx_norm_pt_minor_currency_words[SX_NORM_PT_CURRENCY_COUNT];
extern const char* const sx_norm_pt_minor_currency_words_plural[SX_NORM_PT_CURRENCY_COUNT];

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_PT_PT_TABLES_H */
