/*
 * Holds the German words that the normaliser looks up by row number, as constant arrays. Lists
 * kept in .inc files are included once per column: a row macro is defined to keep one argument of
 * each list line, the list is expanded into an array, and the macro is undefined again. Row i of
 * the arrays made from one list therefore comes from the same list line, and a line added to the
 * list shifts them together. The static asserts compare row counts with the constants of the
 * header. That header must be included first, because its extern declarations give these const
 * arrays external linkage in C++.
 */
#include "text/normalizers/de/de_tables.h"

// Needs a real array: for a pointer it would divide the pointer's own size and give a wrong count.
#define SX_ROWS(array) (sizeof(array) / sizeof((array)[0]))

const char* const sx_norm_de_small_numbers[] = {
    "",         "EINS",     "ZWEI",     "DREI",     "VIER",     "FÜNF",     "SECHS",
    "SIEBEN",   "ACHT",     "NEUN",     "ZEHN",     "ELF",      "ZWÖLF",    "DREIZEHN",
    "VIERZEHN", "FÜNFZEHN", "SECHZEHN", "SIEBZEHN", "ACHTZEHN", "NEUNZEHN",
};
// The row is the number itself, so 12 finds ZWÖLF at row 12. The teens are listed whole because
// SECHZEHN and SIEBZEHN shorten their first part and cannot be joined from SECHS and SIEBEN.
static_assert(SX_ROWS(sx_norm_de_small_numbers) == SX_NORM_DE_SMALL_NUMBER_COUNT, "rows");

const char* const sx_norm_de_tens[] = {
    "", "ZWANZIG", "DREISSIG", "VIERZIG", "FÜNFZIG", "SECHZIG", "SIEBZIG", "ACHTZIG", "NEUNZIG",
};
// The row is the tens digit less one: the 4 of 45 gives row 3, VIERZIG. Digit 1 lands on the empty
// row, since 10 to 19 have their own words among the small numbers.
static_assert(SX_ROWS(sx_norm_de_tens) == SX_NORM_DE_TENS_COUNT, "rows");

const char* const sx_norm_de_scale_words[] = {"", "BILLION", "MILLIARDE", "MILLION", "TAUSEND"};
const char* const sx_norm_de_scale_words_plural[] = {"", "BILLIONEN", "MILLIARDEN", "MILLIONEN",
                                                     "TAUSEND"};
static_assert(SX_ROWS(sx_norm_de_scale_words) == SX_NORM_DE_SCALE_COUNT, "rows");
// TAUSEND is repeated unchanged in the plural table so that one index serves both tables.
static_assert(SX_ROWS(sx_norm_de_scale_words_plural) == SX_NORM_DE_SCALE_COUNT, "rows");

#define SX_DE_ORDINAL(stem, second, word) stem,
const char* const sx_norm_de_ordinal_singular_stems[] = {
#include "text/normalizers/de/ordinals.inc"
};
#undef SX_DE_ORDINAL
// A macro cannot take a different body while it is still defined, hence the #undef between two
// passes over a list.
#define SX_DE_ORDINAL(stem, second, word) second,
const char* const sx_norm_de_ordinal_stems[] = {
#include "text/normalizers/de/ordinals.inc"
};
#undef SX_DE_ORDINAL
#define SX_DE_ORDINAL(stem, second, word) word,
const char* const sx_norm_de_ordinal_forms[] = {
#include "text/normalizers/de/ordinals.inc"
};
#undef SX_DE_ORDINAL
static_assert(SX_ROWS(sx_norm_de_ordinal_singular_stems) == SX_NORM_DE_ORDINAL_COUNT, "rows");
static_assert(SX_ROWS(sx_norm_de_ordinal_stems) == SX_NORM_DE_ORDINAL_COUNT, "rows");
static_assert(SX_ROWS(sx_norm_de_ordinal_forms) == SX_NORM_DE_ORDINAL_COUNT, "rows");

/* Masculine, feminine, neuter. The ordinal words end in E already, so
 * DRITTE + R = DRITTER. Rows 1 to 5 are not chosen by any word. */
const char* const sx_norm_de_ordinal_suffixes[][SX_NORM_DE_GENDER_COUNT] = {
    {"R", "", "S"}, /* 0: no article word */
    {"", "", ""},   {"", "", ""}, {"", "", ""}, {"", "", ""}, {"", "", ""},
    {"N", "N", "N"}, /* 6: DEM, AM, IM, UM, ZUM, DES, VOM, BEIM, ZUR */
    {"N", "", ""},   /* 7: DEN */
    {"", "", ""},    /* 8: DER, DIE, DAS */
};
// Rows 1 to 5 hold the places that keep the ending rows at 6, 7 and 8. After DEN (row 7) a
// masculine DRITTE takes N and becomes DRITTEN, while the feminine and neuter columns leave it as
// DRITTE.
static_assert(SX_ROWS(sx_norm_de_ordinal_suffixes) == SX_NORM_DE_ENDING_ROWS, "rows");

#define SX_DE_ARTICLE(word, row) word,
const char* const sx_norm_de_article_words[] = {
#include "text/normalizers/de/articles.inc"
};
#undef SX_DE_ARTICLE
// Each value is a row of sx_norm_de_ordinal_suffixes, so it must stay below
// SX_NORM_DE_ENDING_ROWS.
#define SX_DE_ARTICLE(word, row) row,
const uint8_t sx_norm_de_article_rows[] = {
#include "text/normalizers/de/articles.inc"
};
#undef SX_DE_ARTICLE
static_assert(SX_ROWS(sx_norm_de_article_words) == SX_NORM_DE_ARTICLE_COUNT, "rows");

// The denominator argument is dropped, so the list must keep the order of the shared denominator
// table. The asserts below compare counts and would not notice two swapped lines.
#define SX_DE_FRACTION(denominator, singular, plural) singular,
const char* const sx_norm_de_fraction_words[] = {
#include "text/normalizers/de/fraction_words.inc"
};
#undef SX_DE_FRACTION
#define SX_DE_FRACTION(denominator, singular, plural) plural,
const char* const sx_norm_de_fraction_words_plural[] = {
#include "text/normalizers/de/fraction_words.inc"
};
#undef SX_DE_FRACTION
static_assert(SX_ROWS(sx_norm_de_fraction_words) == SX_NORM_FRACTION_DENOMINATOR_COUNT, "rows");
static_assert(SX_ROWS(sx_norm_de_fraction_words_plural) == SX_NORM_FRACTION_DENOMINATOR_COUNT,
              "rows");

#define SX_DE_MONTH(written, spoken) written,
const char* const sx_norm_de_months[] = {
#include "text/normalizers/de/months.inc"
};
#undef SX_DE_MONTH
// The first twelve rows must run from January to December: speak_month turns a month written in
// digits into its number less one, so 3 reads row 2.
#define SX_DE_MONTH(written, spoken) spoken,
const char* const sx_norm_de_month_words[] = {
#include "text/normalizers/de/months.inc"
};
#undef SX_DE_MONTH
static_assert(SX_ROWS(sx_norm_de_months) == SX_NORM_DE_MONTH_COUNT, "rows");
static_assert(SX_ROWS(sx_norm_de_month_words) == SX_NORM_DE_MONTH_COUNT, "rows");

const char* const sx_norm_de_acronyms[] = {
    "HTTP", "HTTPS", "WWW", "HTML", "CSS", "SSD", "API", "ID",  "KI",  "AR",
    "VR",   "DIN",   "SEO", "IWF",  "EU",  "ICE", "IC",  "EC",  "GPT",
};
static_assert(SX_ROWS(sx_norm_de_acronyms) == SX_NORM_DE_ACRONYM_COUNT, "rows");

#define SX_DE_ABBREVIATION(written, spoken) written,
const char* const sx_norm_de_abbreviations[] = {
#include "text/normalizers/de/abbreviations.inc"
};
#undef SX_DE_ABBREVIATION
#define SX_DE_ABBREVIATION(written, spoken) spoken,
const char* const sx_norm_de_abbreviation_words[] = {
#include "text/normalizers/de/abbreviations.inc"
};
#undef SX_DE_ABBREVIATION
static_assert(SX_ROWS(sx_norm_de_abbreviations) == SX_NORM_DE_ABBREVIATION_COUNT, "rows");
static_assert(SX_ROWS(sx_norm_de_abbreviation_words) == SX_NORM_DE_ABBREVIATION_COUNT, "rows");

#define SX_DE_SYMBOL(symbol, spoken, punctuation) symbol,
const char* const sx_norm_de_symbol_rows[] = {
#include "text/normalizers/de/symbol_words.inc"
};
#undef SX_DE_SYMBOL
#define SX_DE_SYMBOL(symbol, spoken, punctuation) spoken,
const char* const sx_norm_de_symbol_words[] = {
#include "text/normalizers/de/symbol_words.inc"
};
#undef SX_DE_SYMBOL
#define SX_DE_SYMBOL(symbol, spoken, punctuation) punctuation,
const uint8_t sx_norm_de_symbol_punctuation[] = {
#include "text/normalizers/de/symbol_words.inc"
};
#undef SX_DE_SYMBOL
// One assert serves the three symbol arrays, because a list line adds one element to each of them.
static_assert(SX_ROWS(sx_norm_de_symbol_rows) == SX_NORM_DE_SYMBOL_WORD_COUNT, "rows");

#define SX_DE_UNIT(abbreviation, singular, plural, feminine) abbreviation,
const char* const sx_norm_de_unit_abbreviation_rows[] = {
#include "text/normalizers/de/unit_words.inc"
};
#undef SX_DE_UNIT
#define SX_DE_UNIT(abbreviation, singular, plural, feminine) singular,
const char* const sx_norm_de_unit_words[] = {
#include "text/normalizers/de/unit_words.inc"
};
#undef SX_DE_UNIT
#define SX_DE_UNIT(abbreviation, singular, plural, feminine) plural,
const char* const sx_norm_de_unit_words_plural[] = {
#include "text/normalizers/de/unit_words.inc"
};
#undef SX_DE_UNIT
// The flag decides between EIN and EINE when a 1 stands before the unit.
#define SX_DE_UNIT(abbreviation, singular, plural, feminine) feminine,
const uint8_t sx_norm_de_unit_feminine[] = {
#include "text/normalizers/de/unit_words.inc"
};
#undef SX_DE_UNIT
static_assert(SX_ROWS(sx_norm_de_unit_words) == SX_NORM_DE_UNIT_WORD_COUNT, "rows");

// The sign argument is not used in these four passes; the row is the currency's place in
// sx_norm_currency_signs, so both must keep one order.
#define SX_DE_CURRENCY(sign, major, major_plural, minor, feminine) major,
const char* const sx_norm_de_currency_words[] = {
#include "text/normalizers/de/currency_words.inc"
};
#undef SX_DE_CURRENCY
#define SX_DE_CURRENCY(sign, major, major_plural, minor, feminine) major_plural,
const char* const sx_norm_de_currency_words_plural[] = {
#include "text/normalizers/de/currency_words.inc"
};
#undef SX_DE_CURRENCY
#define SX_DE_CURRENCY(sign, major, major_plural, minor, feminine) minor,
const char* const sx_norm_de_minor_currency_words[] = {
#include "text/normalizers/de/currency_words.inc"
};
#undef SX_DE_CURRENCY
#define SX_DE_CURRENCY(sign, major, major_plural, minor, feminine) feminine,
const uint8_t sx_norm_de_currency_feminine[] = {
#include "text/normalizers/de/currency_words.inc"
};
#undef SX_DE_CURRENCY
static_assert(SX_ROWS(sx_norm_de_currency_words) == SX_NORM_CURRENCY_COUNT, "rows");
