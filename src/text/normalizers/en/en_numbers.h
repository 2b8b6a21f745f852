/* English number writers: cardinal, digit reading, ordinal, year and money.
 *
 * The *_words functions append their words to a buffer (separated by single
 * spaces) and are what the verbaliser rules use; the sx_norm_en_cardinal and
 * sx_norm_en_digits entry points keep the two-pass contract of the number
 * writers (measure into a counter, then write). A writer with nothing to say
 * produces an empty text. */
#ifndef SX_TEXT_NORMALIZERS_EN_EN_NUMBERS_H
#define SX_TEXT_NORMALIZERS_EN_EN_NUMBERS_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "sx_vesk.h"
#include "text/normalizers/buffer.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Whether the n digits at `digits` read as a number above
 * 999999999999999 (leading zeros count as digits). */
bool sx_norm_digits_above_fifteen_nines(const char* digits, size_t n);

/* Cardinal of the n bytes at `digits`: as a number when not in digit mode,
 * not starting with "0", made only of digits and not above fifteen nines;
 * otherwise digit by digit (ZERO to NINE; other bytes are skipped). */
void sx_norm_en_cardinal_words(sx_norm_buffer_t* out, const char* digits, size_t n, bool digit_mode);

/* Ordinal of a digit string with an optional letter suffix ("21ST"). A
 * number with a leading zero, or above fifteen nines, is read digit by digit
 * followed by its suffix letters. No digits: nothing. */
void sx_norm_en_ordinal_words(sx_norm_buffer_t* out, const char* text);

/* Year reading of a digit string: NINETEEN EIGHTY FOUR, NINETEEN OH FIVE,
 * NINETEEN HUNDRED, TWO THOUSAND FIVE, TWENTY TEN. A text starting with "-"
 * says nothing. */
void sx_norm_en_year_words(sx_norm_buffer_t* out, const char* text);

/* Money reading of an amount text such as "$3.50", "3.50$" or "-$5.05" with
 * the currency row `row` (major words, then AND, the cents and the minor
 * word). `negative` prefixes NEGATIVE. A row outside the currency table
 * speaks the numbers only. */
void sx_norm_en_money_words(sx_norm_buffer_t* out, const char* text, int32_t row, bool negative);

/* Two-pass cardinal: measure adds the needed bytes to *length; write
 * allocates *length + 1 bytes into *out (owned by the caller). */
sx_status_t sx_norm_en_cardinal(const char* digits, int32_t* length, bool digit_mode, bool measure,
                                char** out);

/* Two-pass digit reading into a caller buffer: measure stores the byte
 * length of the words in *length; write fills `buffer` (which holds
 * *length + 1 bytes) and its terminator. */
sx_status_t sx_norm_en_digits(const char* text, bool measure, int32_t* length, char* buffer);

/* Allocating ordinal and year writers (owned by the caller, free()). */
sx_status_t sx_norm_en_ordinal(const char* text, char** out);
sx_status_t sx_norm_en_year(const char* text, char** out);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_EN_EN_NUMBERS_H */
