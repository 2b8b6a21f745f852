/* Spanish number writers: cardinal, digit reading, ordinal and money. */
#include "text/normalizers/es/es_numbers.h"

#include <stdlib.h>
#include <string.h>

#include "text/normalizer_helpers.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/es/es.h"
#include "text/normalizers/es/es_tables.h"

using namespace sx_norm;

namespace {

const int64_t kLargest = 999999999999999LL;
enum { kGroups = 5, kBillionsGroup = 1, kMillionsGroup = 2, kThousandsGroup = 3, kUnitsGroup = 4 };

/* The 1 or 21 that ends a group: a group that a scale word follows reads
 * UN, VEINTIÚN; before a feminine noun UNA, VEINTIUNA; before another noun
 * (short form) UN, VEINTIÚN again. */
const char* final_one(int r, bool scaled, bool short_form, bool feminine) {
  if (scaled) return r == 1 ? "UN" : "VEINTIÚN";
  if (feminine) return r == 1 ? "UNA" : "VEINTIUNA";
  if (short_form) return r == 1 ? "UN" : "VEINTIÚN";
  return sx_norm_es_small_numbers[r];
}

/* A group e (1 to 999) without its scale word. */
void group_words(sx_norm_buffer_t* out, int e, bool scaled, bool short_form, bool feminine,
                 bool feminine_hundreds) {
  int h = e / 100, r = e % 100;
  if (h == 1) sx_norm_buffer_word(out, r == 0 ? "CIEN" : "CIENTO");
  if (h >= 2) {
    sx_norm_buffer_word(out, feminine_hundreds ? sx_norm_es_hundreds_feminine[h - 2]
                                               : sx_norm_es_hundreds[h - 2]);
  }
  if (r == 0) return;
  if (r < SX_NORM_ES_SMALL_NUMBER_COUNT) {
    bool one = r == 1 || r == 21;
    sx_norm_buffer_word(out, one ? final_one(r, scaled, short_form, feminine)
                                 : sx_norm_es_small_numbers[r]);
    return;
  }
  int t = r / 10, u = r % 10;
  sx_norm_buffer_word(out, sx_norm_es_tens[t - 2]);
  if (u == 0) return;
  sx_norm_buffer_word(out, "Y");
  sx_norm_buffer_word(out, u == 1 ? final_one(1, scaled, short_form, feminine)
                                  : sx_norm_es_small_numbers[u]);
}

void digit_by_digit(sx_norm_buffer_t* out, const char* digits, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    int d = digits[i] - '0';
    if (d < 0 || d > 9) continue;
    sx_norm_buffer_word(out, d == 0 ? "CERO" : sx_norm_es_small_numbers[d]);
  }
}

bool is_scale_word(const char* word) {
  return strcmp(word, "MIL") == 0 || strcmp(word, "MILLÓN") == 0 ||
         strcmp(word, "MILLONES") == 0 || strcmp(word, "BILLÓN") == 0 ||
         strcmp(word, "BILLONES") == 0;
}

/* The n digits at `digits` as a C string in `copy` (32 bytes) when they are
 * a readable number: digits only, no leading "0" before more digits, at
 * most fifteen nines. */
bool readable(const char* digits, size_t n, char* copy) {
  if (n == 0 || n >= 32 || !digits_n(digits, n) || (digits[0] == '0' && n > 1)) return false;
  memcpy(copy, digits, n);
  copy[n] = '\0';
  return !sx_text_digits_exceed(copy, kLargest);
}

}  // namespace

bool sx_norm_es_write_cardinal(sx_norm_buffer_t* out, const char* digits, size_t n,
                               int32_t gender, bool digit_mode, bool short_form) {
  if (n == 0) return false;
  char copy[32];
  if (digit_mode || digits[0] == '0' || !readable(digits, n, copy)) {
    digit_by_digit(out, digits, n);
    return false;
  }
  int64_t v = 0;
  for (size_t i = 0; i < n; ++i) v = v * 10 + (digits[i] - '0');
  bool feminine = gender == SX_TEXT_GENDER_FEMININE;
  if (v < SX_NORM_ES_SMALL_NUMBER_COUNT) {
    /* One word; a 1 alone keeps its gender before a noun (UNA HORA). */
    bool one = v == 1 || v == 21;
    const char* word = sx_norm_es_small_numbers[v];
    if (v == 1 && feminine) {
      word = "UNA";
    } else if (one) {
      word = final_one((int)v, false, short_form, feminine);
    }
    sx_norm_buffer_word(out, word);
    return true;
  }
  int groups[kGroups];
  for (int g = kGroups - 1; g >= 0; --g) {
    groups[g] = (int)(v % 1000);
    v /= 1000;
  }
  for (int g = 0; g < kGroups; ++g) {
    int e = groups[g];
    /* After thousands of millions the millions are always plural, and are
     * named even when their own group is zero (DOS MIL MILLONES). */
    bool billions = groups[kBillionsGroup] != 0;
    if (e == 0) {
      if (g == kMillionsGroup && billions) sx_norm_buffer_word(out, "MILLONES");
      continue;
    }
    bool scaled = g != kUnitsGroup;
    /* MIL alone for a thousands or thousands-of-millions group of 1. */
    if (!(e == 1 && (g == kThousandsGroup || g == kBillionsGroup))) {
      bool feminine_hundreds = feminine && (g == kThousandsGroup || g == kUnitsGroup);
      group_words(out, e, scaled, short_form, feminine, feminine_hundreds);
    }
    if (!scaled) continue;
    bool plural = e > 1 || (g == kMillionsGroup && billions);
    sx_norm_buffer_word(out, plural ? sx_norm_es_scale_words_plural[g] : sx_norm_es_scale_words[g]);
  }
  return false;
}

void sx_norm_es_write_digits(sx_norm_buffer_t* out, const char* text, int32_t gender) {
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c >= '0' && *c <= '9') sx_norm_es_write_cardinal(out, c, 1, gender, false, false);
  }
}

bool sx_norm_es_write_ordinal(sx_norm_buffer_t* out, const char* digits, size_t n,
                              int32_t gender) {
  char copy[32];
  if (!readable(digits, n, copy)) return false;
  sx_norm_buffer_t cardinal;
  sx_norm_buffer_init(&cardinal);
  sx_norm_es_write_cardinal(&cardinal, digits, n, SX_TEXT_GENDER_MASCULINE, false, false);
  if (cardinal.failed || cardinal.data == NULL) {
    sx_norm_buffer_free(&cardinal);
    out->failed = 1;
    return true;
  }
  /* Cut the words in place (the writer separates them by single spaces). */
  enum { kMostWords = 48 };
  char* words[kMostWords];
  int count = 0;
  for (char* w = cardinal.data; w != NULL && count < kMostWords;) {
    words[count++] = w;
    w = strchr(w, ' ');
    if (w != NULL) *w++ = '\0';
  }
  int last_scale = 0;
  for (int i = 0; i < count; ++i) {
    if (is_scale_word(words[i])) last_scale = i;
  }
  const char* const* ordinals = gender == SX_TEXT_GENDER_FEMININE ? sx_norm_es_ordinal_words_feminine
                                                                  : sx_norm_es_ordinal_words;
  int32_t rows[kMostWords];
  for (int i = last_scale; i < count; ++i) {
    rows[i] = strcmp(words[i], "Y") == 0 ? -1
                                         : sx_norm_table_find(sx_norm_es_ordinal_keys,
                                                              SX_NORM_ES_ORDINAL_WORD_COUNT, words[i]);
    if (rows[i] < 0 && strcmp(words[i], "Y") != 0) {
      sx_norm_buffer_free(&cardinal);
      return false;
    }
  }
  /* A lone UN before the last scale word is dropped (MILLONÉSIMO). */
  int first = last_scale == 1 && strcmp(words[0], "UN") == 0 ? 1 : 0;
  for (int i = first; i < last_scale; ++i) sx_norm_buffer_word(out, words[i]);
  for (int i = last_scale; i < count; ++i) {
    if (rows[i] >= 0) sx_norm_buffer_word(out, ordinals[rows[i]]);
  }
  sx_norm_buffer_free(&cardinal);
  return true;
}

bool sx_norm_es_write_ordinal_text(sx_norm_buffer_t* out, const char* text, int32_t gender) {
  size_t n = strlen(text);
  if (n == 3 && (text[0] == '1' || text[0] == '3') && (text[1] == 'E' || text[1] == 'e') &&
      (text[2] == 'R' || text[2] == 'r')) {
    sx_norm_buffer_word(out, text[0] == '1' ? "PRIMER" : "TERCER");
    return true;
  }
  /* The suffix: an ordinal indicator (º, ª), or the ASCII letters among
   * the last two characters. */
  if (n >= 3 && (strcmp(text + n - 2, "º") == 0 || strcmp(text + n - 2, "ª") == 0)) n -= 2;
  for (int i = 0; i < 2 && n > 0; ++i) {
    char c = (char)(text[n - 1] & ~0x20);
    if (c < 'A' || c > 'Z') break;
    --n;
  }
  return sx_norm_es_write_ordinal(out, text, n, gender);
}

/* ---- Two-pass and allocating entries ---- */

sx_status_t sx_norm_es_cardinal(const char* digits, int32_t* length, int32_t gender,
                                bool digit_mode, bool measure, bool short_form, char** out) {
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  bool one_word = sx_norm_es_write_cardinal(&words, digits, strlen(digits), gender, digit_mode,
                                            short_form);
  if (one_word && measure && !words.failed) {
    /* One word counts no separator byte. */
    *length += (int32_t)words.length;
    sx_norm_buffer_free(&words);
    return SX_STATUS_SUCCESS;
  }
  return sx_norm_buffer_two_pass(&words, length, measure, out);
}

sx_status_t sx_norm_es_digits(const char* text, bool measure, int32_t* length, int32_t gender,
                              char* buffer) {
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  sx_norm_es_write_digits(&words, text, gender);
  return sx_norm_buffer_into(&words, measure, length, buffer);
}

sx_status_t sx_norm_es_ordinal(const char* text, int32_t gender, char** out) {
  *out = NULL;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  if (!sx_norm_es_write_ordinal_text(&words, text, gender)) return SX_STATUS_SUCCESS;
  return sx_norm_buffer_take(&words, out);
}
