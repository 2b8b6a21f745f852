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

/* How a number is said: Sino-Korean, or native right before the noun it
 * counts (20 스무 명) or apart from it (the first end of a range, 20~30명
 * 스물 에서 서른 명). */
typedef enum {
  SX_NORM_KO_SINO = 0,
  SX_NORM_KO_NATIVE_BEFORE_NOUN = 1,
  SX_NORM_KO_NATIVE_APART = 2
} sx_norm_ko_number_form_t;

/* Appends the words of the n bytes at `digits` (ASCII digits; any other
 * byte says nothing). Digit by digit ("영 영 칠", one space between digits)
 * when `digit_mode` is set, the text begins with "0" or it is longer than
 * eighteen digits; otherwise native words in a native `form` when the
 * value is at most 99 (스물한; 20 is 스무 right before its noun, 스물
 * apart), else the Sino-Korean number (만이천삼백사십오; 일 is said only
 * before 억, 조 and 경). No digits: nothing. */
void sx_norm_ko_write_cardinal(sx_norm_buffer_t* out, const char* digits, size_t n,
                               bool digit_mode, sx_norm_ko_number_form_t form);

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
