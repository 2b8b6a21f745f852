/* What several languages' normalisers share: the currency, domain and
 * fraction-denominator tables (each language's own word tables are parallel
 * to them), the abbreviation rows and the minor-currency words that other
 * languages read. The abbreviation rows and minor-currency words are
 * defined with the English word tables (en/en_tables.cpp), whose rows they
 * are. */
#ifndef SX_TEXT_NORMALIZERS_TABLES_H
#define SX_TEXT_NORMALIZERS_TABLES_H

#include <stdbool.h>
#include <stdint.h>

#include "text/token.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Currency signs and codes; a row is the currency index of every language's
 * currency-word tables. Matched by prefix in row order, as written: a code
 * is a code only in capitals, so words that share its letters ("ils",
 * "Zar", "try") stay words. */
enum { SX_NORM_CURRENCY_COUNT = 53 };
extern const char* const sx_norm_currency_signs[SX_NORM_CURRENCY_COUNT];

/* Domain words (rows 0 to 75) and the web words HTTP, HTTPS, WWW, HTML
 * (rows 76 to 79). Rows 34/37 (IR) and 35/58 (CZ) repeat; a search of rows
 * 0 to 75 finds the first. */
enum { SX_NORM_DOMAIN_COUNT = 80, SX_NORM_DOMAIN_SEARCH_COUNT = 76 };
extern const char* const sx_norm_domains[SX_NORM_DOMAIN_COUNT];

/* Fraction denominators "2" to "20", the tens "30" to "90", and "100",
 * "1000", 10^6, 10^9, 10^12; the languages' fraction-word tables follow
 * these rows. */
enum { SX_NORM_FRACTION_DENOMINATOR_COUNT = 31 };
extern const char* const sx_norm_fraction_denominators[SX_NORM_FRACTION_DENOMINATOR_COUNT];

/* The shared abbreviations ("E.G." to "D.SC.", upper case with their "."),
 * the English rows; other languages' abbreviation readings follow these
 * rows. */
enum { SX_NORM_ABBREVIATION_COUNT = 53 };
extern const char* const sx_norm_abbreviations[SX_NORM_ABBREVIATION_COUNT];

/* Minor-currency words (CENT, PENNY, ...), singular and plural, parallel to
 * sx_norm_currency_signs: the English words, which the French money rule
 * also reads. */
extern const char* const sx_norm_minor_currency_words[SX_NORM_CURRENCY_COUNT];
extern const char* const sx_norm_minor_currency_words_plural[SX_NORM_CURRENCY_COUNT];

/* Row of `text` in `table` (rows 0 to count-1, first equal row), or -1. */
int32_t sx_norm_table_find(const char* const* table, int32_t count, const char* text);

/* Row of the first entry of `table` (rows 0 to count-1) that begins `text`,
 * or -1; its byte length in *length. */
int32_t sx_norm_table_prefix(const char* const* table, int32_t count, const char* text,
                             int32_t* length);

/* Row of the first currency sign or code that begins `text`, or -1; its byte
 * length in *length. */
int32_t sx_norm_currency_prefix(const char* text, int32_t* length);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_TABLES_H */
