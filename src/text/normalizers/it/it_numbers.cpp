/* Italian number writers: cardinal, digit reading and ordinals. */
#include "text/normalizers/it/it_numbers.h"

#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/normalizer_helpers.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/it/it_tables.h"

using namespace sx_norm;

namespace {

// Fifteen nines fill the five groups exactly; a larger value would lose its top digits in the
// split, so raising this limit also needs more groups and more scale rows.
const int64_t kLargest = 999999999999999LL;
/* Groups of three digits from 10^12 down to the units; the row of the scale
 * tables is the group's position + 1. */
enum { kGroups = 5, kThousandsGroup = 3, kUnitsGroup = 4 };

// Each byte indexes the word table directly, so the caller must have checked that all n bytes are
// digits.
void digit_by_digit(sx_norm_buffer_t* out, const char* digits, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (i > 0) sx_norm_buffer_append(out, " ");
    sx_norm_buffer_append(out, sx_norm_it_small_numbers[digits[i] - '0']);
  }
}

/* The word of r (1 to 99) inside a group: after a hundreds word a leading
 * "O" is dropped (CENTOTTO) and TRE is written TRÉ where the accent falls
 * on it (CENTOTRÉ). */
void group_rest(sx_norm_buffer_t* out, int r, bool after_hundreds, bool accented,
                bool one_short) {
  const char* word = accented ? sx_norm_it_small_numbers_accented[r] : sx_norm_it_small_numbers[r];
  if (after_hundreds && word[0] == 'O') ++word;
  // Only the scales above the thousands ask for the short form: 1000000 gives UN MILIONE, but
  // 101000 gives CENTOUNOMILA.
  if (r == 1 && one_short) word = "UN";
  if (r == 3 && after_hundreds && accented) word = "TRÉ";
  sx_norm_buffer_append(out, word);
}

bool has_sign(const char* text, size_t n, const char* sign, size_t* digits) {
  size_t s = strlen(sign);
  // The sign takes two bytes in UTF-8, so more than two bytes means something stands before it:
  // "5°" is three bytes and leaves one digit.
  if (n <= 2 || n < s || strcmp(text + n - s, sign) != 0) return false;
  *digits = n - s;
  return true;
}

sx_status_t ordinal_entry(const char* text, bool feminine, char** out) {
  *out = NULL;
  size_t n = strlen(text);
  size_t d = 0;
  bool signed_ok = feminine ? has_sign(text, n, "ª", &d)
                            : has_sign(text, n, "°", &d) || has_sign(text, n, "º", &d);
  /* A text without its sign gets no words; nothing is pushed, as the call
   * succeeds. */
  if (!signed_ok) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  // False means the digits cannot be read as an ordinal, which counts as success with no text. A
  // buffer failure returns true instead and goes on to the take below.
  if (!sx_norm_it_write_ordinal(&words, text, d, feminine)) {
    sx_norm_buffer_free(&words);
    return SX_STATUS_SUCCESS;
  }
  return sx_norm_buffer_take(&words, out);
}

}  // namespace

void sx_norm_it_write_cardinal(sx_norm_buffer_t* out, const char* digits, size_t n,
                               bool digit_mode) {
  if (n == 0) return;
  char copy[32];
  // A lone "0" also fails this test and is read by the digit path, as ZERO. The length limit
  // leaves room for the terminator in the copy.
  bool number = !digit_mode && digits[0] != '0' && n < sizeof(copy) && digits_n(digits, n);
  if (number) {
    memcpy(copy, digits, n);
    copy[n] = '\0';
    // The limit is tested on the text, before the conversion below, so v cannot overflow.
    number = !sx_text_digits_exceed(copy, kLargest);
  }
  if (!number) {
    // Text with a non-digit in it appends nothing at all.
    if (digits_n(digits, n)) digit_by_digit(out, digits, n);
    return;
  }
  int64_t v = 0;
  for (size_t i = 0; i < n; ++i) v = v * 10 + (digits[i] - '0');
  if (v < 100) {
    sx_norm_buffer_append(out, sx_norm_it_small_numbers_accented[v]);
    return;
  }
  int groups[kGroups];
  // Filled from the units upwards: 1234567 becomes 0, 0, 1, 234, 567.
  for (int g = kGroups - 1; g >= 0; --g) {
    groups[g] = (int)(v % 1000);
    v /= 1000;
  }
  // Marks where this number begins, so that the trim at the end never removes a space the caller
  // had already written.
  size_t start = out->length;
  for (int g = 0; g < kGroups; ++g) {
    const int e = groups[g], h = e / 100, r = e % 100;
    if (e == 0) continue;
    // One thousand is MILLE alone; any other count takes the plural scale word, as in DUEMILA.
    if (g == kThousandsGroup && e == 1) {
      sx_norm_buffer_append(out, "MILLE");
      continue;
    }
    if (h >= 2) sx_norm_buffer_append(out, sx_norm_it_small_numbers[h]);
    if (h >= 1) sx_norm_buffer_append(out, "CENTO");
    if (g == kUnitsGroup) {
      if (r != 0) group_rest(out, r, h >= 1, true, false);
    } else if (g == kThousandsGroup) {
      // The accent is left off because the scale word is joined directly behind: 103000 gives
      // CENTOTREMILA, while 103 gives CENTOTRÉ.
      if (r != 0) group_rest(out, r, h >= 1, false, false);
      sx_norm_buffer_append(out, sx_norm_it_scale_words_plural[g + 1]);
    } else {
      if (r != 0) group_rest(out, r, h >= 1, true, true);
      sx_norm_buffer_append(out, " ");
      sx_norm_buffer_append(out, e == 1 ? sx_norm_it_scale_words[g + 1]
                                        : sx_norm_it_scale_words_plural[g + 1]);
      sx_norm_buffer_append(out, " ");
    }
  }
  /* The scale words of the larger groups leave a space behind them. */
  if (!out->failed && out->length > start && out->data[out->length - 1] == ' ') {
    out->data[--out->length] = '\0';
  }
}

bool sx_norm_it_write_ordinal(sx_norm_buffer_t* out, const char* digits, size_t n,
                              bool feminine) {
  char copy[32];
  // All refusals come before the first append, so out is unchanged when false is returned. A
  // single "0" passes.
  if (n == 0 || n >= sizeof(copy) || !digits_n(digits, n) || (digits[0] == '0' && n > 1)) {
    return false;
  }
  memcpy(copy, digits, n);
  copy[n] = '\0';
  if (sx_text_digits_exceed(copy, kLargest)) return false;
  int32_t row = sx_norm_table_find(sx_norm_it_ordinal_numbers, SX_NORM_IT_ORDINAL_COUNT, copy);
  if (row >= 0) {
    sx_norm_buffer_append(out, feminine ? sx_norm_it_ordinal_words_feminine[row]
                                        : sx_norm_it_ordinal_words[row]);
    return true;
  }
  // The cardinal goes to a buffer of its own because its ending must be cut before anything
  // reaches out.
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  sx_norm_it_write_cardinal(&words, digits, n, false);
  if (words.failed || words.data == NULL) {
    sx_norm_buffer_free(&words);
    // The failure is passed on in the caller's buffer; false is kept for digits that have no
    // ordinal.
    out->failed = 1;
    return true;
  }
  size_t keep = words.length;
  const char* w = words.data;
  // "É" is two bytes, so TRÉ is four: VENTITRÉ is cut to VENTITR, then E and ESIMO give
  // VENTITREESIMO.
  if (keep >= 4 && strcmp(w + keep - 4, "TRÉ") == 0) {
    keep -= 2; /* "É" becomes "E", which stays */
    sx_norm_buffer_append_n(out, w, keep);
    sx_norm_buffer_append(out, "E");
  } else {
    if (!(keep >= 3 && strcmp(w + keep - 3, "SEI") == 0)) {
      // At most one vowel is removed: 2000 goes from DUEMILA to DUEMIL and becomes DUEMILESIMO.
      for (const char* vowel : sx_norm_it_vowels) {
        size_t vn = strlen(vowel);
        if (keep >= vn && strcmp(w + keep - vn, vowel) == 0) {
          keep -= vn;
          break;
        }
      }
    }
    sx_norm_buffer_append_n(out, w, keep);
  }
  sx_norm_buffer_append(out, feminine ? "ESIMA" : "ESIMO");
  sx_norm_buffer_free(&words);
  return true;
}

sx_status_t sx_norm_it_cardinal(const char* digits, int32_t* length, bool digit_mode, bool measure,
                                char** out) {
  // Only the writing pass frees the old text, so *out must then be NULL or a heap block the caller
  // owns.
  if (!measure && out != NULL) {
    free(*out);
    *out = NULL;
  }
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  sx_norm_it_write_cardinal(&words, digits, strlen(digits), digit_mode);
  return sx_norm_buffer_two_pass(&words, length, measure, out);
}

sx_status_t sx_norm_it_cardinal_alloc(const char* digits, bool digit_mode, char** out) {
  *out = NULL;
  // The measuring pass adds to this length, so it must start at zero; the second pass takes the
  // sum as its size.
  int32_t length = 0;
  sx_status_t status = sx_norm_it_cardinal(digits, &length, digit_mode, true, out);
  if (status == SX_STATUS_SUCCESS) status = sx_norm_it_cardinal(digits, &length, digit_mode, false, out);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("443d6e8");
  return status;
}

sx_status_t sx_norm_it_digits(const char* text, bool measure, int32_t* length, char* buffer) {
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c >= '0' && *c <= '9') sx_norm_buffer_append(&words, sx_norm_it_small_numbers[*c - '0']);
    // The space does not depend on a word having been written: "1.2" gives UNO and DUE with two
    // spaces between them.
    if (c[1] != '\0') sx_norm_buffer_append(&words, " ");
  }
  return sx_norm_buffer_into(&words, measure, length, buffer);
}

sx_status_t sx_norm_it_ordinal(const char* text, char** out) {
  return ordinal_entry(text, false, out);
}

// Only "ª" is accepted here, so "21°" gives success and a NULL *out.
sx_status_t sx_norm_it_ordinal_feminine(const char* text, char** out) {
  return ordinal_entry(text, true, out);
}
