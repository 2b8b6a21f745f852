/* Portuguese number writers: cardinal, ordinal, digits and money. */
#include "text/normalizers/pt/pt_numbers.h"

#include <string.h>

#include "text/normalizer_helpers.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/pt/pt.h"
#include "text/normalizers/pt/pt_tables.h"
#include "text/normalizers/pt/pt_types.h"

using namespace sx_norm;

namespace {

const int64_t kLargest = 999999999999999LL;
/* Groups of three digits by scale: 10^12, 10^9, 10^6, 10^3, units. */
enum { kGroups = 5, kBillions = 1, kMillions = 2, kThousands = 3 };

bool feminine(int32_t gender) { return gender == SX_TEXT_GENDER_FEMININE; }

/* The value of the n digits, or -1 when they are no number to read as one:
 * empty, not all digits, a leading "0" before more digits, above fifteen
 * nines. */
int64_t number_value(const char* digits, size_t n) {
  if (n == 0 || n > 15 || !digits_n(digits, n) || (digits[0] == '0' && n > 1)) return -1;
  int64_t v = 0;
  for (size_t i = 0; i < n; ++i) v = v * 10 + (digits[i] - '0');
  return v <= kLargest ? v : -1;
}

void split_groups(int64_t v, int groups[kGroups]) {
  for (int s = kGroups - 1; s >= 0; --s) {
    groups[s] = (int)(v % 1000);
    v /= 1000;
  }
}

/* UM / DOIS / UMA / DUAS, or the small number. */
void unit_word(sx_norm_buffer_t* out, int u, int32_t gender) {
  if (u == 1 || u == 2) {
    sx_norm_buffer_word(out, feminine(gender) ? sx_norm_pt_one_two_feminine[u] : sx_norm_pt_one_two[u]);
  } else {
    sx_norm_buffer_word(out, sx_norm_pt_small_numbers[u]);
  }
}

void each_digit(sx_norm_buffer_t* out, const char* digits, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (digits[i] >= '0' && digits[i] <= '9') sx_norm_buffer_word(out, sx_norm_pt_small_numbers[digits[i] - '0']);
  }
}

/* One group g (1 to 999) of the cardinal at scale s. */
void cardinal_group(sx_norm_buffer_t* out, int g, int s, int32_t gender) {
  int h = g / 100, r = g % 100;
  if (h == 1) {
    sx_norm_buffer_word(out, r == 0 ? "CEM" : "CENTO");
  } else if (h >= 2) {
    sx_norm_buffer_word(out, feminine(gender) ? sx_norm_pt_hundreds_feminine[h] : sx_norm_pt_hundreds[h]);
  }
  if (h >= 1 && r != 0) sx_norm_buffer_word(out, "E");
  /* MIL, MIL MILHÕES: a lone 1 before MIL is not read. */
  if (g == 1 && (s == kBillions || s == kThousands)) return;
  if (r == 0) return;
  if (r < 20) {
    unit_word(out, r, gender);
    return;
  }
  sx_norm_buffer_word(out, sx_norm_pt_tens[r / 10]);
  if (r % 10 != 0) {
    sx_norm_buffer_word(out, "E");
    unit_word(out, r % 10, gender);
  }
}

/* One group g (1 to 999) of the ordinal at scale s. */
void ordinal_group(sx_norm_buffer_t* out, int g, int s, int32_t gender) {
  const bool f = feminine(gender);
  const char* const* units = f ? sx_norm_pt_ordinal_units_feminine : sx_norm_pt_ordinal_units;
  const char* const* tens = f ? sx_norm_pt_ordinal_tens_feminine : sx_norm_pt_ordinal_tens;
  const char* const* hundreds = f ? sx_norm_pt_ordinal_hundreds_feminine : sx_norm_pt_ordinal_hundreds;
  /* MILÉSIMO, MILIONÉSIMO, BILIONÉSIMO: a lone 1 before a scale word is
   * not read. */
  if (g == 1 && s < kGroups - 1) return;
  int r = g % 100;
  if (g >= 100) sx_norm_buffer_word(out, hundreds[g / 100]);
  if (r == 0) return;
  if (r < 10) {
    sx_norm_buffer_word(out, units[r]);
    return;
  }
  sx_norm_buffer_word(out, tens[r / 10]);
  if (r % 10 != 0) sx_norm_buffer_word(out, units[r % 10]);
}

}  // namespace

void sx_norm_pt_write_cardinal(sx_norm_buffer_t* out, const char* digits, size_t n,
                               int32_t gender, bool digit_mode) {
  int64_t v = digit_mode ? -1 : number_value(digits, n);
  if (v < 0) {
    each_digit(out, digits, n);
    return;
  }
  if (v < 20) {
    unit_word(out, (int)v, gender);
    return;
  }
  int groups[kGroups];
  split_groups(v, groups);
  bool scale_written = false;
  for (int s = 0; s < kGroups; ++s) {
    int g = groups[s];
    if (g == 0) continue;
    if (scale_written && (g < 100 || g % 100 == 0)) sx_norm_buffer_word(out, "E");
    /* Millions and above count a masculine noun: DOIS MILHÕES. */
    cardinal_group(out, g, s, s >= kThousands ? gender : SX_TEXT_GENDER_MASCULINE);
    if (s == kGroups - 1) break;
    sx_norm_buffer_word(out, g == 1 ? sx_norm_pt_scale_words[s] : sx_norm_pt_scale_words_plural[s]);
    /* MIL MILHÕES: the millions' word follows the 10^9 group even when the
     * millions group is zero. */
    if (s == kBillions && groups[kMillions] == 0) sx_norm_buffer_word(out, sx_norm_pt_scale_words_plural[kMillions]);
    scale_written = true;
  }
}

void sx_norm_pt_write_ordinal(sx_norm_buffer_t* out, const char* digits, size_t n,
                              int32_t gender) {
  /* Leading zeros do not change an ordinal (01º is PRIMEIRO). */
  while (n > 1 && digits[0] == '0') {
    ++digits;
    --n;
  }
  int64_t v = number_value(digits, n);
  if (v < 0) {
    each_digit(out, digits, n);
    return;
  }
  const bool f = feminine(gender);
  if (v < 10) {
    sx_norm_buffer_word(out, (f ? sx_norm_pt_ordinal_units_feminine : sx_norm_pt_ordinal_units)[v]);
    return;
  }
  const char* const* scale = f ? sx_norm_pt_ordinal_scale_feminine : sx_norm_pt_ordinal_scale;
  int groups[kGroups];
  split_groups(v, groups);
  for (int s = 0; s < kGroups; ++s) {
    int g = groups[s];
    if (g == 0) continue;
    ordinal_group(out, g, s, gender);
    if (s == kGroups - 1) break;
    sx_norm_buffer_word(out, scale[s]);
    /* MILÉSIMO MILIONÉSIMO, as the cardinal says MIL MILHÕES. */
    if (s == kBillions && groups[kMillions] == 0) sx_norm_buffer_word(out, scale[kMillions]);
  }
}

void sx_norm_pt_write_money(sx_norm_buffer_t* out, const char* text, int32_t row,
                            int32_t gender) {
  if (row < 0 || row >= SX_NORM_PT_CURRENCY_COUNT) return;
  const char* amount = text;
  while (*amount != '\0' && (*amount < '0' || *amount > '9')) ++amount;
  size_t n = 0;
  while (amount[n] >= '0' && amount[n] <= '9') ++n;
  if (n == 0) return;
  if (text[0] == '-') sx_norm_buffer_word(out, "MENOS");
  /* Cents of only zeros ("00", "0") are not read. */
  const char* cents = NULL;
  size_t c = 0;
  const bool any_cents = cents_to_read(amount + n, &cents, &c);
  /* No whole amount: the cents alone (0,99 € reads its cents). */
  const bool whole = !(n == 1 && amount[0] == '0' && any_cents);
  if (whole) {
    sx_norm_pt_write_cardinal(out, amount, n, gender, false);
    bool one = n == 1 && amount[0] == '1';
    /* UM MILHÃO DE REAIS */
    write_joined_currency(&sx_norm_pt_settings.money, out, round_millions(amount, n),
                          one ? sx_norm_pt_currency_words[row] : sx_norm_pt_currency_words_plural[row]);
  }
  if (!any_cents) return;
  if (whole) sx_norm_buffer_word(out, "E");
  sx_norm_pt_write_cardinal(out, cents, c, gender, false);
  bool one_cent = c == 1 && cents[0] == '1';
  sx_norm_buffer_word(out, one_cent ? sx_norm_pt_minor_currency_words[row]
                                    : sx_norm_pt_minor_currency_words_plural[row]);
}

/* ---- Two-pass entries ---- */

sx_status_t sx_norm_pt_cardinal(const char* digits, const int32_t* gender, int32_t* length,
                                bool digit_mode, bool measure, char** out) {
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  sx_norm_pt_write_cardinal(&words, digits, strlen(digits),
                            gender != NULL ? *gender : SX_TEXT_GENDER_MASCULINE, digit_mode);
  return sx_norm_buffer_two_pass(&words, length, measure, out);
}

sx_status_t sx_norm_pt_ordinal(const char* digits, const int32_t* gender, int32_t* length,
                               bool measure, char** out) {
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  sx_norm_pt_write_ordinal(&words, digits, strlen(digits),
                           gender != NULL ? *gender : SX_TEXT_GENDER_MASCULINE);
  return sx_norm_buffer_two_pass(&words, length, measure, out);
}

sx_status_t sx_norm_pt_digits(const char* text, bool measure, int32_t* length, char* buffer) {
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  each_digit(&words, text, strlen(text));
  return sx_norm_buffer_into(&words, measure, length, buffer);
}

static sx_status_t speak_money(sx_text_token_t* token, int32_t type, const char* tag) {
  if (token->type != type) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  sx_norm_pt_write_money(&words, token->text, token->word_index, token->gender);
  return speak(token, &words, tag);
}

sx_status_t sx_norm_pt_money(sx_text_token_t* token) {
  return speak_money(token, SX_NORM_PT_TYPE_MONEY, "40df085");
}

sx_status_t sx_norm_pt_negative_money(sx_text_token_t* token) {
  return speak_money(token, SX_NORM_PT_TYPE_NEGATIVE_MONEY, "e81f9a9");
}
