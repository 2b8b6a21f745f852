/*
 * Turns digit strings into upper-case English words appended to a buffer. The cardinal writer is
 * the core: it cuts a value into groups of three digits, and the ordinal, year and money writers
 * call it for their parts and add or change words around it. Text it can't read as a number is
 * spoken digit by digit instead. The entry points at the end set up a fresh buffer, run one writer
 * and hand the words to the caller with a status.
 */
#include "text/normalizers/en/en_numbers.h"

#include <string.h>

#include "base/error.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/en/en_tables.h"

namespace {

const char* const kDigitWords[10] = {"ZERO", "ONE", "TWO",   "THREE", "FOUR",
                                     "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// True for n == 0, so callers that need at least one digit test for that themselves.
bool all_digits(const char* s, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (!is_digit(s[i])) return false;
  }
  return true;
}

// Bytes that are not digits are passed over silently, so "1-2" reads ONE TWO.
void digit_by_digit(sx_norm_buffer_t* out, const char* digits, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (is_digit(digits[i])) sx_norm_buffer_word(out, kDigitWords[digits[i] - '0']);
  }
}

/* Words of 1..999 (nothing for 0). */
void group_words(sx_norm_buffer_t* out, unsigned group) {
  if (group >= 100) {
    sx_norm_buffer_word(out, sx_norm_en_small_numbers[group / 100]);
    sx_norm_buffer_word(out, "HUNDRED");
  }
  unsigned rest = group % 100;
  if (rest == 0) return;
  if (rest < 20) {
    sx_norm_buffer_word(out, sx_norm_en_small_numbers[rest]);
    return;
  }
  // The tens table starts at ten, hence the -1. For 342 the rest is 42, which takes tens entry 3
  // and then small number 2; anything below 20 has already returned.
  sx_norm_buffer_word(out, sx_norm_en_tens[rest / 10 - 1]);
  if (rest % 10 != 0) sx_norm_buffer_word(out, sx_norm_en_small_numbers[rest % 10]);
}

/* Replaces the last word of the buffer by its ordinal form. */
void make_last_word_ordinal(sx_norm_buffer_t* out) {
  // A buffer that has failed or is empty has no last word to work on.
  if (out->failed || out->length == 0) return;
  size_t start = out->length;
  while (start > 0 && out->data[start - 1] != ' ') --start;
  for (int32_t i = 0; i < SX_NORM_EN_ORDINAL_COUNT; ++i) {
    if (strcmp(out->data + start, sx_norm_en_ordinal_conversion_from[i]) == 0) {
      // Cuts the buffer back to the start of the word and appends there, so the space before it is
      // reused. For 21 only ONE is replaced and TWENTY stays. A word not in the table is left as
      // it is.
      out->length = start;
      out->data[start] = '\0';
      sx_norm_buffer_append(out, sx_norm_en_ordinal_conversion_to[i]);
      return;
    }
  }
}

}  // namespace

bool sx_norm_digits_above_fifteen_nines(const char* digits, size_t n) {
  return n > 15;
}

void sx_norm_en_cardinal_words(sx_norm_buffer_t* out, const char* digits, size_t n,
                               bool digit_mode) {
  // A lone "0" also goes this way and reads ZERO, so the number path below never sees the value 0,
  // for which it would have to write a word. "007" reads ZERO ZERO SEVEN.
  if (digit_mode || n == 0 || digits[0] == '0' || !all_digits(digits, n) ||
      sx_norm_digits_above_fifteen_nines(digits, n)) {
    digit_by_digit(out, digits, n);
    return;
  }
  uint64_t value = 0;
  for (size_t i = 0; i < n; ++i) value = value * 10 + (uint64_t)(digits[i] - '0');
  if (value < 20) {
    sx_norm_buffer_word(out, sx_norm_en_small_numbers[value]);
    return;
  }
  // Five groups of three digits cover exactly the fifteen digits let through above, and such a
  // value fits easily in 64 bits.
  static const uint64_t kScales[5] = {1000000000000ull, 1000000000ull, 1000000ull, 1000ull, 1ull};
  for (int g = 0; g < 5; ++g) {
    unsigned group = (unsigned)((value / kScales[g]) % 1000);
    // An empty group drops its scale word too. 1000005 gives groups 0, 0, 1, 0, 5, so only the 1
    // with its scale word and the final 5 are spoken.
    if (group == 0) continue;
    group_words(out, group);
    if (g < 4) sx_norm_buffer_word(out, sx_norm_en_scale_words[g + 1]);
  }
}

void sx_norm_en_ordinal_words(sx_norm_buffer_t* out, const char* text) {
  size_t n = strlen(text);
  size_t digits = n;
  // Removes at most two trailing characters: "21ST" leaves 2 digits. With a longer suffix a letter
  // remains, the digit test fails and nothing is written.
  for (int k = 0; k < 2 && digits > 0 && !is_digit(text[digits - 1]); ++k) --digits;
  if (digits == 0 || !all_digits(text, digits)) return;
  // A single "0" is let through to the normal path; "007TH" reads ZERO ZERO SEVEN T H.
  if ((text[0] == '0' && digits > 1) || sx_norm_digits_above_fifteen_nines(text, digits)) {
    /* Not readable as a number: the digits one by one, then the suffix
     * letters, so that the token never goes silent. */
    digit_by_digit(out, text, digits);
    for (size_t i = digits; i < n; ++i) {
      char letter[2] = {text[i], '\0'};
      if (letter[0] >= 'a' && letter[0] <= 'z') letter[0] = (char)(letter[0] - 'a' + 'A');
      sx_norm_buffer_word(out, letter);
    }
    return;
  }
  sx_norm_en_cardinal_words(out, text, digits, false);
  make_last_word_ordinal(out);
}

void sx_norm_en_year_words(sx_norm_buffer_t* out, const char* text) {
  size_t n = strlen(text);
  if (n == 0 || text[0] == '-') return;
  // Only four digits can be read in pairs; other lengths are spoken as a cardinal.
  if (n != 4 || !all_digits(text, n)) {
    sx_norm_en_cardinal_words(out, text, n, false);
    return;
  }
  unsigned value = (unsigned)((text[0] - '0') * 1000 + (text[1] - '0') * 100 +
                              (text[2] - '0') * 10 + (text[3] - '0'));
  // 1111 and below, and 2000 to 2009, are read whole, while 1112 is the first year read in pairs.
  // A value such as 0999 also comes here, and its leading zero makes the cardinal writer read it
  // digit by digit.
  if (value < 1112 || (value >= 2000 && value <= 2009)) {
    sx_norm_en_cardinal_words(out, text, n, false);
    return;
  }
  // The first pair is at least 11 here, so it never starts with a zero and is read as a number:
  // 1984 gives NINETEEN, then EIGHTY FOUR.
  sx_norm_en_cardinal_words(out, text, 2, false);
  if (text[2] == '0' && text[3] == '0') {
    sx_norm_buffer_word(out, "HUNDRED");
  } else if (text[2] == '0') {
    sx_norm_buffer_word(out, "OH");
    sx_norm_buffer_word(out, kDigitWords[text[3] - '0']);
  } else {
    // The third digit is not zero in this branch, so the pair can't fall into digit reading.
    sx_norm_en_cardinal_words(out, text + 2, 2, false);
  }
}

void sx_norm_en_money_words(sx_norm_buffer_t* out, const char* text, int32_t row, bool negative) {
  // Skips any sign or currency mark in front. A "-" in the text is not spoken by itself; only the
  // negative argument adds the word.
  const char* p = text;
  while (*p != '\0' && !is_digit(*p)) ++p;
  size_t whole = 0;
  while (is_digit(p[whole])) ++whole;
  bool known = row >= 0 && row < SX_NORM_CURRENCY_COUNT;
  if (negative) sx_norm_buffer_word(out, "NEGATIVE");
  /* A first "0" is skipped ("05" reads FIVE); no cents, or only zeros,
   * leaves the whole amount alone. */
  const char* cents = NULL;
  size_t count = 0;
  const bool any_cents = sx_norm::cents_to_read(p + whole, &cents, &count, '.');
  /* No whole amount: the cents alone ($0.99 reads NINETY NINE CENTS). */
  const bool amount = !(whole == 1 && p[0] == '0' && any_cents);
  if (amount) {
    sx_norm_en_cardinal_words(out, p, whole, false);
    if (known) {
      // Judged by the digits as written: exactly "1" takes the singular, everything else, zero
      // included, the plural.
      bool one = whole == 1 && p[0] == '1';
      sx_norm_buffer_word(out, one ? sx_norm_en_currency_words[row]
                                   : sx_norm_en_currency_words_plural[row]);
    }
  }
  if (!any_cents) return;
  if (amount) sx_norm_buffer_word(out, "AND");
  sx_norm_en_cardinal_words(out, cents, count, false);
  if (known) {
    // Since a first "0" is skipped, "$3.01" arrives here as "1" and takes the singular minor word.
    bool one = count == 1 && cents[0] == '1';
    sx_norm_buffer_word(out, one ? sx_norm_minor_currency_words[row]
                                 : sx_norm_minor_currency_words_plural[row]);
  }
}

sx_status_t sx_norm_en_cardinal(const char* digits, int32_t* length, bool digit_mode, bool measure,
                                char** out) {
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  // The words are built in full on both passes, so the same digits and mode must be given each
  // time for the measured length to fit the written text.
  sx_norm_en_cardinal_words(&words, digits, strlen(digits), digit_mode);
  sx_status_t status = sx_norm_buffer_two_pass(&words, length, measure, out);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("443d6e8");
  return status;
}

sx_status_t sx_norm_en_digits(const char* text, bool measure, int32_t* length, char* buffer) {
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  digit_by_digit(&words, text, strlen(text));
  sx_status_t status = sx_norm_buffer_into(&words, measure, length, buffer);
  // Only running out of memory is tagged here; any other status is returned without a tag.
  if (status == SX_STATUS_OUT_OF_MEMORY) SX_PUSH_TAG("443d6e8");
  return status;
}

// Shared ending of the allocating writers: moves the words to *out and tags any failure.
static sx_status_t take_words(sx_norm_buffer_t* words, char** out) {
  sx_status_t status = sx_norm_buffer_take(words, out);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("443d6e8");
  return status;
}

sx_status_t sx_norm_en_ordinal(const char* text, char** out) {
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  sx_norm_en_ordinal_words(&words, text);
  return take_words(&words, out);
}

sx_status_t sx_norm_en_year(const char* text, char** out) {
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  sx_norm_en_year_words(&words, text);
  return take_words(&words, out);
}
