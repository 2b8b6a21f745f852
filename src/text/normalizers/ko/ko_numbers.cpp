/*
 * Turns runs of ASCII digits into Korean number words, appended to an sx_norm_buffer_t.
 * sx_norm_ko_write_cardinal chooses between the digit-by-digit, native and Sino-Korean readings,
 * and the two functions that return a status run it over a local buffer and look for a failure
 * once, after the words are written. sx_norm_ko_cardinal is meant to be called twice with the same
 * text and flags: first to measure, then to write with the length that was found.
 */
#include "text/normalizers/ko/ko_numbers.h"

#include <string.h>

#include "base/error.h"
#include "text/normalizers/ko/ko_tables.h"
#include "text/strings.h"
#include "text/token.h"

namespace {

// Eighteen nines stay below the int64_t maximum of about 9.22e18; a nineteenth digit could
// overflow the sum in sx_norm_ko_write_cardinal.
const size_t kLongestNumber = 18; /* digits read as one number */

bool is_digit(char c) { return c >= '0' && c <= '9'; }

void write_digit_by_digit(sx_norm_buffer_t* out, const char* digits, size_t n) {
  bool first = true;
  for (size_t i = 0; i < n; ++i) {
    // Skipped before `first` is looked at, so a dropped byte leaves no extra space: "1-2" gives "일
    // 이".
    if (!is_digit(digits[i])) continue;
    if (!first) sx_norm_buffer_append(out, " ");
    first = false;
    const int d = digits[i] - '0';
    sx_norm_buffer_append(out, d == 0 ? "영" : sx_norm_ko_sino_units[d]);
  }
}

/* A group of 1 to 9999 before 만, 억, 조 or 경: thousands, hundreds and
 * tens with their words (no 일 before them), then the units digit. */
void write_group(sx_norm_buffer_t* out, int64_t group) {
  static const char* const kPlaces[] = {"천", "백", "십"};
  static const int64_t kDivisors[] = {1000, 100, 10};
  for (int i = 0; i < 3; ++i) {
    // Picks out one decimal place: 2345 gives 2, 3 and 4 in turn, and the 5 is left for the units.
    const int64_t d = group / kDivisors[i] % 10;
    if (d == 0) continue;
    if (d > 1) sx_norm_buffer_append(out, sx_norm_ko_sino_units[d]);
    sx_norm_buffer_append(out, kPlaces[i]);
  }
  sx_norm_buffer_append(out, sx_norm_ko_sino_units[group % 10]);
}

// Expects v of at least 1: its caller sends a text that begins with "0" to the digit-by-digit
// reading.
void write_sino(sx_norm_buffer_t* out, int64_t v) {
  if (v < 10) {
    sx_norm_buffer_append(out, sx_norm_ko_sino_units[v]);
    return;
  }
  // Each pass hands its remainder to the next, so the divisors must run from largest to smallest.
  // 12345 gives d = 1 at 만, written without 일, and leaves 2345.
  for (int s = 0; s < SX_NORM_KO_SCALE_COUNT; ++s) {
    const int64_t divisor = sx_norm_ko_scale_divisors[s];
    const int64_t d = v / divisor;
    v %= divisor;
    if (d == 0) continue;
    /* 일 is said before 억 and the larger scales only. */
    const bool one_said = divisor >= 100000000LL;
    // The count before a large scale can have several digits: 120000 gives 12 at 만, written 십이 and
    // then 만.
    if (d >= 10) {
      write_group(out, d);
    } else if (d > 1 || one_said) {
      sx_norm_buffer_append(out, sx_norm_ko_sino_units[d]);
    }
    sx_norm_buffer_append(out, sx_norm_ko_scale_words[s]);
  }
  sx_norm_buffer_append(out, sx_norm_ko_sino_units[v]);
}

}  // namespace

void sx_norm_ko_write_cardinal(sx_norm_buffer_t* out, const char* digits, size_t n,
                               bool digit_mode, sx_norm_ko_number_form_t form) {
  // Starts false for an empty text, so the test below stops before it reads digits[0].
  bool all_digits = n > 0;
  for (size_t i = 0; i < n && all_digits; ++i) all_digits = is_digit(digits[i]);
  if (digit_mode || !all_digits || digits[0] == '0' || n > kLongestNumber) {
    write_digit_by_digit(out, digits, n);
    return;
  }
  int64_t v = 0;
  for (size_t i = 0; i < n; ++i) v = v * 10 + (digits[i] - '0');
  // Must come before the general native branch, which would build 20 from the tens table.
  if (form == SX_NORM_KO_NATIVE_BEFORE_NOUN && v == 20) {
    sx_norm_buffer_append(out, sx_norm_ko_native_twenty_before_noun);
    return;
  }
  // The bound keeps both table indexes within 0 to 9; from 100 on, a native form falls through to
  // Sino-Korean.
  if (form != SX_NORM_KO_SINO && v <= 99) {
    sx_norm_buffer_append(out, sx_norm_ko_native_tens[v / 10]);
    sx_norm_buffer_append(out, sx_norm_ko_native_units[v % 10]);
    return;
  }
  write_sino(out, v);
}

void sx_norm_ko_write_fraction_digits(sx_norm_buffer_t* out, const char* digits, size_t n) {
  // Zeros are kept wherever they stand: "50" gives 오영.
  for (size_t i = 0; i < n; ++i) {
    if (!is_digit(digits[i])) continue;
    const int d = digits[i] - '0';
    sx_norm_buffer_append(out, d == 0 ? "영" : sx_norm_ko_sino_units[d]);
  }
}

sx_status_t sx_norm_ko_cardinal(const char* text, int32_t* length, bool digit_mode,
                                bool measure, bool native, char** out) {
  if (!measure) *out = NULL;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  sx_norm_ko_write_cardinal(&words, text, strlen(text), digit_mode,
                            native ? SX_NORM_KO_NATIVE_BEFORE_NOUN : SX_NORM_KO_SINO);
  sx_status_t status = sx_norm_buffer_status(&words);
  if (status != SX_STATUS_SUCCESS) return status;
  if (measure) {
    *length += (int32_t)words.length;
    sx_norm_buffer_free(&words);
    return SX_STATUS_SUCCESS;
  }
  if (words.length > (size_t)*length) {
    sx_norm_buffer_free(&words);
    SX_PUSH(SX_ERR_OUT_OF_RANGE);
    return SX_STATUS_INVALID_ARGUMENT;
  }
  // Sized by the caller's *length, not by the words, so shorter words are followed by zero bytes
  // and the text is always terminated.
  char* text_out = (char*)sx_text_calloc((size_t)*length + 1, 1);
  if (text_out == NULL) {
    sx_norm_buffer_free(&words);
    return sx_text_report_out_of_memory();
  }
  if (words.length > 0) memcpy(text_out, words.data, words.length);
  sx_norm_buffer_free(&words);
  *out = text_out;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_ko_digits(const char* text, bool measure, int32_t* length, char* buffer) {
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  for (const char* p = text; *p != '\0'; ++p) {
    // A single "0" still reads 영, because a leading zero selects the digit-by-digit reading even
    // with digit mode off.
    if (is_digit(*p)) sx_norm_ko_write_cardinal(&words, p, 1, false, SX_NORM_KO_SINO);
    if (p[1] != '\0') sx_norm_buffer_append(&words, " ");
  }
  sx_status_t status = sx_norm_buffer_into(&words, measure ? 1 : 0, length, buffer);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("443d6e8");
    SX_PUSH_TAG("30f1945");
  }
  return status;
}
