/* Japanese number readings in katakana: groups of four digits with the
 * scale words チョー, オク and マン, and digit-by-digit readings with ゼロ.
 * The words are joined as they stand, with no sound changes at the joins
 * (300 サンヒャク, 3000 サンセン). */
#ifndef SX_TEXT_NORMALIZERS_JA_JA_NUMBERS_H
#define SX_TEXT_NORMALIZERS_JA_JA_NUMBERS_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "sx_vesk.h"
#include "text/normalizers/buffer.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Appends the reading of the n bytes at `digits`. Digit by digit (ゼロ for
 * 0, no spaces) when `digit_by_digit` is set, when the text begins with
 * "0", when it holds a byte that is no ASCII digit (that byte says
 * nothing) or when the value is above 999999999999999; otherwise the
 * number: 10 ジュー, 101 ヒャクイチ, 10000 イチマン, 10000000 センマン (a 1 is
 * not said before セン, ヒャク and ジュー). No digits: nothing. */
void sx_norm_ja_write_cardinal(sx_norm_buffer_t* out, const char* digits, size_t n,
                               bool digit_by_digit);

/* The two-pass number reader over sx_norm_ja_write_cardinal, with the
 * writers' contract of buffer.h (sx_norm_words_two_pass): `measure` set
 * adds the bytes the reading needs to *length and hands out nothing;
 * `measure` clear allocates *length + 1 bytes and hands the reading out in
 * *out (the caller frees). An empty text reads as the empty text, never as
 * no text. Out of memory: 200, status 1; a *length too small: 111,
 * status 3 (*out stays NULL). */
sx_status_t sx_norm_ja_cardinal(const char* digits, bool digit_by_digit, bool measure,
                                int32_t* length, char** out);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_JA_JA_NUMBERS_H */
