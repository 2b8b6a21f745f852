/* Korean number words: Sino-Korean numbers with the scale words 십 백 천 만
 * 억 조 경, native numbers up to 99 (before counters and for clock hours)
 * and digit-by-digit readings with 영. */
#ifndef SX_TEXT_NORMALIZERS_KO_KO_NUMBERS_H
#define SX_TEXT_NORMALIZERS_KO_KO_NUMBERS_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "sx_vesk.h"
#include "text/normalizers/buffer.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Appends the words of the n bytes at `digits` (ASCII digits; any other
 * byte says nothing). Digit by digit ("영 영 칠", one space between digits)
 * when `digit_mode` is set, the text begins with "0" or it is longer than
 * eighteen digits; otherwise native words when `native` is set and the
 * value is at most 99 (스물한; 20 is 스무, the form before the noun a
 * native number always counts), else the Sino-Korean number (만이천삼백사십오;
 * 일 is said only before 억, 조 and 경). No digits: nothing. */
void sx_norm_ko_write_cardinal(sx_norm_buffer_t* out, const char* digits, size_t n,
                               bool digit_mode, bool native);

/* Appends the digits after a decimal point, each on its own as its
 * Sino-Korean digit word and written together (14 일사, 05 영오); bytes
 * that are no ASCII digits say nothing. */
void sx_norm_ko_write_fraction_digits(sx_norm_buffer_t* out, const char* digits, size_t n);

/* The two-pass number writer over sx_norm_ko_write_cardinal. `measure` set:
 * adds the byte length of the words to *length and hands out nothing.
 * `measure` clear: allocates *length + 1 zero-filled bytes, writes the words
 * and hands them out in *out (the caller frees). A *length smaller than the
 * words: 111, status 3; out of memory: 200, status 1 (*out stays NULL). */
sx_status_t sx_norm_ko_cardinal(const char* text, int32_t* length, bool digit_mode,
                                bool measure, bool native, char** out);

/* Every character of `text`, digits as their number words, one space after
 * each character but the last. `measure` set: *length becomes the byte
 * length; clear: writes into `buffer`, which holds *length + 1 bytes. */
sx_status_t sx_norm_ko_digits(const char* text, bool measure, int32_t* length, char* buffer);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_KO_KO_NUMBERS_H */
