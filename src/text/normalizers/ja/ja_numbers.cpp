#include "text/normalizers/ja/ja_numbers.h"

#include <string.h>

#include "text/normalizers/ja/ja_words.h"

namespace {

const size_t kLongestNumber = 15; /* digits read as one number */

bool is_digit(char c) { return c >= '0' && c <= '9'; }

void write_digit_by_digit(sx_norm_buffer_t* out, const char* digits, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (!is_digit(digits[i])) continue;
    sx_norm_buffer_append(out, digits[i] == '0' ? "ゼロ" : sx_norm_ja_digit_words[digits[i] - '0']);
  }
}

/* One place of a group: nothing for 0, the place word alone for 1, else
 * the digit word and the place word. */
void write_place(sx_norm_buffer_t* out, int64_t digit, const char* place) {
  if (digit == 0) return;
  if (digit > 1) sx_norm_buffer_append(out, sx_norm_ja_digit_words[digit]);
  sx_norm_buffer_append(out, place);
}

/* A group of 1 to 9999: thousands, hundreds, tens and units. */
void write_group(sx_norm_buffer_t* out, int64_t group) {
  write_place(out, group / 1000, "セン");
  write_place(out, group / 100 % 10, "ヒャク");
  write_place(out, group / 10 % 10, "ジュー");
  sx_norm_buffer_append(out, sx_norm_ja_digit_words[group % 10]);
}

}  // namespace

void sx_norm_ja_write_cardinal(sx_norm_buffer_t* out, const char* digits, size_t n,
                               bool digit_by_digit) {
  bool all_digits = true;
  for (size_t i = 0; i < n && all_digits; ++i) all_digits = is_digit(digits[i]);
  if (n == 0) return;
  if (digit_by_digit || !all_digits || digits[0] == '0' || n > kLongestNumber) {
    write_digit_by_digit(out, digits, n);
    return;
  }
  int64_t value = 0;
  for (size_t i = 0; i < n; ++i) value = value * 10 + (digits[i] - '0');
  /* Groups of four digits from 10^12 down; a group of 0 says nothing. */
  int64_t divisor = 1000000000000LL;
  for (int32_t s = 0; s < SX_NORM_JA_SCALE_COUNT; ++s, divisor /= 10000) {
    const int64_t group = value / divisor;
    value %= divisor;
    if (group == 0) continue;
    write_group(out, group);
    sx_norm_buffer_append(out, sx_norm_ja_scale_words[s]);
  }
  if (value > 0) write_group(out, value);
}

sx_status_t sx_norm_ja_cardinal(const char* digits, bool digit_by_digit, bool measure,
                                int32_t* length, char** out) {
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  sx_norm_ja_write_cardinal(&words, digits, strlen(digits), digit_by_digit);
  return sx_norm_buffer_two_pass(&words, length, measure ? 1 : 0, out);
}
