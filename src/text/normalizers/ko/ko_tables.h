/* Korean word tables (UTF-8, Hangul). Rows of parallel tables share their
 * index with the key table named in each comment. */
#ifndef SX_TEXT_NORMALIZERS_KO_KO_TABLES_H
#define SX_TEXT_NORMALIZERS_KO_KO_TABLES_H

#include <stdbool.h>
#include <stdint.h>

#include "text/language_tables.h"
#include "text/normalizers/tables.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  SX_NORM_KO_DIGIT_WORD_COUNT = 10,
  SX_NORM_KO_SCALE_COUNT = 7,
  SX_NORM_KO_COUNTER_COUNT = 12,
  SX_NORM_KO_LETTER_COUNT = 26,
  SX_NORM_KO_MONTH_COUNT = 12,
  SX_NORM_KO_GAME_STEM_COUNT = 20,
  SX_NORM_KO_GAME_WORD_COUNT = 5,
  SX_NORM_KO_LABEL_WORD_COUNT = 9,
  SX_NORM_KO_LABEL_COUNTER_COUNT = 3,
  SX_NORM_KO_WORK_STEM_COUNT = 12
};

/* Number words by digit: Sino-Korean (일, 이, ...), native units (한, 두,
 * ...) and native tens by tens digit (열, 스물, ...); row 0 is empty. */
extern const char* const sx_norm_ko_sino_units[SX_NORM_KO_DIGIT_WORD_COUNT];
extern const char* const sx_norm_ko_native_units[SX_NORM_KO_DIGIT_WORD_COUNT];
extern const char* const sx_norm_ko_native_tens[SX_NORM_KO_DIGIT_WORD_COUNT];

/* The native forms that differ before a noun: 스무 for twenty (스무 명,
 * 스무 번째) and 첫 for the first of an ordinal (첫 번째). */
extern const char* const sx_norm_ko_native_twenty_before_noun;
extern const char* const sx_norm_ko_ordinal_first;

/* The word before a version number, whose parts after the point read as
 * numbers (버전 2.10 이 점 십), not digit by digit as a decimal's. */
extern const char* const sx_norm_ko_version_word;

/* The word after a number that makes it an ordinal (두 번째); a bare 번
 * keeps the Sino-Korean number (삼 번 출구). */
extern const char* const sx_norm_ko_ordinal_word;

/* Scale words with their divisors, largest first (경 10^16 to 십 10). */
extern const char* const sx_norm_ko_scale_words[SX_NORM_KO_SCALE_COUNT];
extern const int64_t sx_norm_ko_scale_divisors[SX_NORM_KO_SCALE_COUNT];

/* Counter words that take native numbers, compared as byte prefixes of the
 * following word in this order; a word beginning with 개월 never counts. */
extern const char* const sx_norm_ko_counters[SX_NORM_KO_COUNTER_COUNT];

/* The words of a game or its result, which make two numbers joined by
 * "-", the first smaller, a score (1-2로 졌다) rather than a range (20-25로
 * 유지): stems
 * that begin a word whatever follows them (이겼다, 무승부로, 스코어는), and
 * words that are one only alone or with a particle or ending (경기가, 골을,
 * 3승; not 골목, 승객, 패턴). */
extern const char* const sx_norm_ko_game_stems[SX_NORM_KO_GAME_STEM_COUNT];
extern const char* const sx_norm_ko_game_words[SX_NORM_KO_GAME_WORD_COUNT];

/* The words that name a numbered part of a text (표 3-1, 그림 2-1): two
 * numbers joined by "-" after them are the part's label, joined by 다시. */
extern const char* const sx_norm_ko_label_words[SX_NORM_KO_LABEL_WORD_COUNT];

/* The words after two numbers joined by "-" that make them a label or an
 * address wherever they stand (3-2반, 101-1502호, 123-45번지): joined by
 * 다시, where any other counter makes the two a range. */
extern const char* const sx_norm_ko_label_counters[SX_NORM_KO_LABEL_COUNTER_COUNT];

/* The stems of words of work or opening hours (근무, 영업합니다, 일해요):
 * two numbers joined by "-" before them are a range of hours (9-6 근무),
 * whichever end is larger. */
extern const char* const sx_norm_ko_work_stems[SX_NORM_KO_WORK_STEM_COUNT];

/* "A" to "Z" and their spoken names. */
extern const char* const sx_norm_ko_letters[SX_NORM_KO_LETTER_COUNT];
extern const char* const sx_norm_ko_letter_names[SX_NORM_KO_LETTER_COUNT];

/* Month readings 1 to 12 (row 0 is January): 유월 and 시월 are the forms
 * speakers use for 6 and 10. */
extern const char* const sx_norm_ko_month_words[SX_NORM_KO_MONTH_COUNT];

/* Unit words and the two-part marks (the word wraps the number: 섭씨 ...도),
 * parallel to sx_norm_ko_unit_abbreviations. */
extern const char* const sx_norm_ko_unit_words[SX_NORM_KO_UNIT_COUNT];
extern const bool sx_norm_ko_two_part_units[SX_NORM_KO_UNIT_COUNT];

/* Symbol words (NULL: none) and punctuation marks, parallel to
 * sx_norm_ko_symbols. */
extern const char* const sx_norm_ko_symbol_words[SX_NORM_KO_SYMBOL_COUNT];
extern const bool sx_norm_ko_symbol_punctuation[SX_NORM_KO_SYMBOL_COUNT];

/* Domain words, parallel to the searched rows of sx_norm_domains: only COM
 * and NET are spoken; the others are spelled. */
extern const char* const sx_norm_ko_domain_words[SX_NORM_DOMAIN_SEARCH_COUNT];

/* Currency and minor-currency words, parallel to sx_norm_currency_signs
 * ("" where a currency has no minor unit). */
extern const char* const sx_norm_ko_currency_words[SX_NORM_CURRENCY_COUNT];
extern const char* const sx_norm_ko_minor_currency_words[SX_NORM_CURRENCY_COUNT];

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_KO_KO_TABLES_H */
