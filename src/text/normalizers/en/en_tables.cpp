/*
 * Defines the English word tables that the verbaliser rules index. A table with several columns is
 * written as one list of rows, either a macro or an .inc file, and expanded once per column, so an
 * entry has the same row number in its parallel arrays. A caller finds or is given a row and reads
 * the word at that row from the column it needs. The static_asserts compare row counts with the
 * header's enums at compile time. The arrays need the header's extern declarations before them,
 * since a const array at namespace scope otherwise has internal linkage in C++.
 */
#include "text/normalizers/en/en_tables.h"

// Works on a true array only; on a pointer it would divide the pointer's size by the element's
// size and give a wrong count.
#define SX_ROWS(array) (sizeof(array) / sizeof((array)[0]))

// The empty row 0 keeps the index equal to the value, so 13 is read at [13] with no offset.
const char* const sx_norm_en_small_numbers[] = {
    "",        "ONE",     "TWO",       "THREE",    "FOUR",     "FIVE",    "SIX",
    "SEVEN",   "EIGHT",   "NINE",      "TEN",      "ELEVEN",   "TWELVE",  "THIRTEEN",
    "FOURTEEN", "FIFTEEN", "SIXTEEN",  "SEVENTEEN", "EIGHTEEN", "NINETEEN",
};
// The check catches a lost or extra row, not two swapped rows, so the order has to be kept by
// hand.
static_assert(SX_ROWS(sx_norm_en_small_numbers) == SX_NORM_EN_SMALL_NUMBER_COUNT, "rows");

// 40 has the tens digit 4 and reads row 3, FORTY. Row 0 stands for the tens digit 1, whose numbers
// have whole words in sx_norm_en_small_numbers. A tens digit of 0 has no row and must not be
// looked up.
const char* const sx_norm_en_tens[] = {
    "", "TWENTY", "THIRTY", "FORTY", "FIFTY", "SIXTY", "SEVENTY", "EIGHTY", "NINETY",
};
static_assert(SX_ROWS(sx_norm_en_tens) == SX_NORM_EN_TENS_COUNT, "rows");

// Scales fall as the row rises: row r stands for 10^(3 * (5 - r)), so row 1 is 10^12 and row 4 is
// 10^3.
const char* const sx_norm_en_scale_words[] = {"", "TRILLION", "BILLION", "MILLION", "THOUSAND"};
static_assert(SX_ROWS(sx_norm_en_scale_words) == SX_NORM_EN_SCALE_COUNT, "rows");

// Keys are single words. A compound such as TWENTY ONE has no row, but its last word has one (ONE
// to FIRST).
#define SX_EN_ORDINAL_ROWS(X)                                                             \
  X("ZERO", "ZEROTH") X("ONE", "FIRST") X("TWO", "SECOND") X("THREE", "THIRD")              \
  X("FOUR", "FOURTH") X("FIVE", "FIFTH") X("SIX", "SIXTH") X("SEVEN", "SEVENTH")            \
  X("EIGHT", "EIGHTH") X("NINE", "NINTH") X("TEN", "TENTH") X("ELEVEN", "ELEVENTH")         \
  X("TWELVE", "TWELFTH") X("THIRTEEN", "THIRTEENTH") X("FOURTEEN", "FOURTEENTH")            \
  X("FIFTEEN", "FIFTEENTH") X("SIXTEEN", "SIXTEENTH") X("SEVENTEEN", "SEVENTEENTH")         \
  X("EIGHTEEN", "EIGHTEENTH") X("NINETEEN", "NINETEENTH") X("TWENTY", "TWENTIETH")          \
  X("THIRTY", "THIRTIETH") X("FORTY", "FORTIETH") X("FIFTY", "FIFTIETH")                    \
  X("SIXTY", "SIXTIETH") X("SEVENTY", "SEVENTIETH") X("EIGHTY", "EIGHTIETH")                \
  X("NINETY", "NINETIETH") X("HUNDRED", "HUNDREDTH") X("THOUSAND", "THOUSANDTH")            \
  X("MILLION", "MILLIONTH") X("BILLION", "BILLIONTH") X("TRILLION", "TRILLIONTH")

// The comma belongs to the macro, so a row list expands straight into an initialiser; the comma
// after the last row is allowed there.
#define SX_FIRST(a, b) a,
#define SX_SECOND(a, b) b,
// Both columns come from one list, so FIVE and FIFTH both stand in row 5.
const char* const sx_norm_en_ordinal_conversion_from[] = {SX_EN_ORDINAL_ROWS(SX_FIRST)};
const char* const sx_norm_en_ordinal_conversion_to[] = {SX_EN_ORDINAL_ROWS(SX_SECOND)};
static_assert(SX_ROWS(sx_norm_en_ordinal_conversion_from) == SX_NORM_EN_ORDINAL_COUNT, "rows");
static_assert(SX_ROWS(sx_norm_en_ordinal_conversion_to) == SX_NORM_EN_ORDINAL_COUNT, "rows");

/* Rows of sx_norm_fraction_denominators: "2" to "20", "30" to "90", "100",
 * "1000", 10^6, 10^9, 10^12. */
#define SX_EN_FRACTION_ROWS(X)                                                              \
  X("HALF", "HALVES") X("THIRD", "THIRDS") X("QUARTER", "QUARTERS") X("FIFTH", "FIFTHS")     \
  X("SIXTH", "SIXTHS") X("SEVENTH", "SEVENTHS") X("EIGHTH", "EIGHTHS") X("NINTH", "NINTHS")  \
  X("TENTH", "TENTHS") X("ELEVENTH", "ELEVENTHS") X("TWELFTH", "TWELFTHS")                   \
  X("THIRTEENTH", "THIRTEENTHS") X("FOURTEENTH", "FOURTEENTHS")                              \
  X("FIFTEENTH", "FIFTEENTHS") X("SIXTEENTH", "SIXTEENTHS")                                  \
  X("SEVENTEENTH", "SEVENTEENTHS") X("EIGHTEENTH", "EIGHTEENTHS")                            \
  X("NINETEENTH", "NINETEENTHS") X("TWENTIETH", "TWENTIETHS") X("THIRTIETH", "THIRTIETHS")   \
  X("FORTIETH", "FORTIETHS") X("FIFTIETH", "FIFTIETHS") X("SIXTIETH", "SIXTIETHS")          \
  X("SEVENTIETH", "SEVENTIETHS") X("EIGHTIETH", "EIGHTIETHS") X("NINETIETH", "NINETIETHS")  \
  X("HUNDREDTH", "HUNDREDTHS") X("THOUSANDTH", "THOUSANDTHS") X("MILLIONTH", "MILLIONTHS")   \
  X("BILLIONTH", "BILLIONTHS") X("TRILLIONTH", "TRILLIONTHS")

// Row 0 is the denominator 2, so a denominator d up to 20 is in row d - 2 (8 in row 6, EIGHTH),
// and 30 follows in row 19.
const char* const sx_norm_en_fraction_words[] = {SX_EN_FRACTION_ROWS(SX_FIRST)};
// Whole plurals are stored because HALVES is not HALF with an S.
const char* const sx_norm_en_fraction_words_plural[] = {SX_EN_FRACTION_ROWS(SX_SECOND)};
// The count is shared with the denominators table, but the order of the two is not checked here: a
// row added to one needs its partner at the same place in the other.
static_assert(SX_ROWS(sx_norm_en_fraction_words) == SX_NORM_FRACTION_DENOMINATOR_COUNT, "rows");
static_assert(SX_ROWS(sx_norm_en_fraction_words_plural) == SX_NORM_FRACTION_DENOMINATOR_COUNT,
              "rows");

// The row file is included once per column, so it must not have an include guard, and the macro is
// undefined in between because its next definition has another body.
#define SX_EN_MONTH(written, spoken) written,
const char* const sx_norm_en_months[] = {
#include "text/normalizers/en/months.inc"
};
#undef SX_EN_MONTH
#define SX_EN_MONTH(written, spoken) spoken,
// The date rule reads a month written as the number n from row n - 1, so the first twelve rows
// must stay in calendar order.
const char* const sx_norm_en_month_words[] = {
#include "text/normalizers/en/months.inc"
};
#undef SX_EN_MONTH
static_assert(SX_ROWS(sx_norm_en_months) == SX_NORM_EN_MONTH_COUNT, "rows");

#define SX_EN_ABBREVIATION(written, spoken) written,
const char* const sx_norm_abbreviations[] = {
#include "text/normalizers/en/abbreviations.inc"
};
#undef SX_EN_ABBREVIATION
#define SX_EN_ABBREVIATION(written, spoken) spoken,
// An abbreviation token carries its row in word_index, so the order must match
// sx_norm_abbreviations; sharing the row file ensures that.
const char* const sx_norm_en_abbreviation_words[] = {
#include "text/normalizers/en/abbreviations.inc"
};
#undef SX_EN_ABBREVIATION
static_assert(SX_ROWS(sx_norm_abbreviations) == SX_NORM_ABBREVIATION_COUNT, "rows");

#define SX_EN_SYMBOL(symbol, spoken, punctuation) symbol,
const char* const sx_norm_en_symbol_rows[] = {
#include "text/normalizers/en/symbol_words.inc"
};
#undef SX_EN_SYMBOL
#define SX_EN_SYMBOL(symbol, spoken, punctuation) spoken,
const char* const sx_norm_en_symbol_words[] = {
#include "text/normalizers/en/symbol_words.inc"
};
#undef SX_EN_SYMBOL
// A nonzero flag makes sx_norm_en_speak_symbol retype the token as punctuation after it has been
// given its words.
#define SX_EN_SYMBOL(symbol, spoken, punctuation) punctuation,
const uint8_t sx_norm_en_symbol_punctuation[] = {
#include "text/normalizers/en/symbol_words.inc"
};
#undef SX_EN_SYMBOL
static_assert(SX_ROWS(sx_norm_en_symbol_rows) == SX_NORM_EN_SYMBOL_WORD_COUNT, "rows");

#define SX_EN_UNIT(abbreviation, singular, plural) abbreviation,
const char* const sx_norm_en_unit_abbreviation_rows[] = {
#include "text/normalizers/en/unit_words.inc"
};
#undef SX_EN_UNIT
#define SX_EN_UNIT(abbreviation, singular, plural) singular,
const char* const sx_norm_en_unit_words[] = {
#include "text/normalizers/en/unit_words.inc"
};
#undef SX_EN_UNIT
#define SX_EN_UNIT(abbreviation, singular, plural) plural,
const char* const sx_norm_en_unit_words_plural[] = {
#include "text/normalizers/en/unit_words.inc"
};
#undef SX_EN_UNIT
static_assert(SX_ROWS(sx_norm_en_unit_words) == SX_NORM_EN_UNIT_WORD_COUNT, "rows");

// The sign column is not expanded here. The rows still have to follow the order of
// sx_norm_currency_signs, because a token's currency row indexes these word arrays directly.
#define SX_EN_CURRENCY(sign, major, major_plural, minor, minor_plural) major,
const char* const sx_norm_en_currency_words[] = {
#include "text/normalizers/en/currency_words.inc"
};
#undef SX_EN_CURRENCY
#define SX_EN_CURRENCY(sign, major, major_plural, minor, minor_plural) major_plural,
const char* const sx_norm_en_currency_words_plural[] = {
#include "text/normalizers/en/currency_words.inc"
};
#undef SX_EN_CURRENCY
#define SX_EN_CURRENCY(sign, major, major_plural, minor, minor_plural) minor,
const char* const sx_norm_minor_currency_words[] = {
#include "text/normalizers/en/currency_words.inc"
};
#undef SX_EN_CURRENCY
#define SX_EN_CURRENCY(sign, major, major_plural, minor, minor_plural) minor_plural,
const char* const sx_norm_minor_currency_words_plural[] = {
#include "text/normalizers/en/currency_words.inc"
};
#undef SX_EN_CURRENCY
static_assert(SX_ROWS(sx_norm_en_currency_words) == SX_NORM_CURRENCY_COUNT, "rows");
