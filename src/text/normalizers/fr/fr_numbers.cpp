/* French number writers: cardinal, digit reading, ordinal and money. */
#include "text/normalizers/fr/fr_numbers.h"

#include <stdlib.h>
#include <string.h>

#include "text/normalizer_helpers.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/fr/fr.h"
#include "text/normalizers/fr/fr_tables.h"

using namespace sx_norm;

namespace {

// Writes digit strings as French words into a word buffer: cardinals, single digits, ordinals and
// money amounts. The cardinal writer is the base: the ordinal writer has it compose the number and
// then replaces the last word, while the money writer goes through the writer held in the romance
// table. Digits that are no plain number are read one by one by the cardinal writer but refused by
// the ordinal writer. The entries at the end compose into a local buffer and hand it to a helper
// that measures or delivers the text.
const int64_t kLargest = 999999999999999LL;
// Groups of three digits, highest first, so 1234567 becomes {0, 0, 1, 234, 567}. Five groups hold
// exactly the 15 digits of kLargest; raising one means raising the other.
enum { kGroups = 5, kThousandsGroup = 3, kUnitsGroup = 4 };

/* One word made of parts joined by "-" (SOIXANTE-DOUZE), or a run of words. */
void joined(sx_norm_buffer_t* out, const char* a, const char* b) {
  char word[64];
  size_t na = strlen(a), nb = strlen(b);
  // The 2 covers the hyphen and the terminator. A pair that does not fit writes nothing.
  if (na + nb + 2 > sizeof(word)) return;
  memcpy(word, a, na);
  word[na] = '-';
  memcpy(word + na + 1, b, nb + 1);
  sx_norm_buffer_word(out, word);
}

const char* one(int32_t gender) { return gender == SX_TEXT_GENDER_FEMININE ? "UNE" : "UN"; }

/* The last two digits r (1 to 99) of a group. `plural_vingt`: a bare 80 takes
 * its S. */
void below_hundred(sx_norm_buffer_t* out, int r, int32_t gender, bool plural_vingt) {
  if (r == 1) {
    sx_norm_buffer_word(out, one(gender));
    return;
  }
  if (r < 20) {
    sx_norm_buffer_word(out, sx_norm_fr_small_numbers[r]);
    return;
  }
  int t = r / 10, u = r % 10;
  // 71 to 76 and 91 to 96 count on from the ten below with 11 to 16: 72 gives t = 7, u = 2, so the
  // word for 60 and the word for 12. 77 to 79 and 97 to 99 use the table's own word for 70 or 90,
  // then the unit.
  if ((t == 7 || t == 9) && u >= 1 && u <= 6) {
    /* SOIXANTE ET ONZE, SOIXANTE-DOUZE, QUATRE-VINGT-ONZE */
    const char* base = sx_norm_fr_tens[t - 1];
    // Only 71 takes ET; 91 is joined with a hyphen like the others.
    if (t == 7 && u == 1) {
      sx_norm_buffer_word(out, base);
      sx_norm_buffer_word(out, "ET");
      sx_norm_buffer_word(out, sx_norm_fr_small_numbers[11]);
    } else {
      joined(out, base, sx_norm_fr_small_numbers[10 + u]);
    }
    return;
  }
  if (u == 0) {
    if (t == 8 && plural_vingt) {
      sx_norm_buffer_word(out, "QUATRE-VINGTS");
    } else {
      sx_norm_buffer_word(out, sx_norm_fr_tens[t]);
    }
    return;
  }
  // 81 takes a hyphen and no ET, unlike 21, so it must be caught before the general case below.
  if (t == 8 && u == 1) {
    joined(out, sx_norm_fr_tens[8], one(gender));
    return;
  }
  sx_norm_buffer_word(out, sx_norm_fr_tens[t]);
  if (u == 1) {
    sx_norm_buffer_word(out, "ET");
    sx_norm_buffer_word(out, one(gender));
  } else {
    sx_norm_buffer_word(out, sx_norm_fr_small_numbers[u]);
  }
}

void digit_by_digit(sx_norm_buffer_t* out, const char* digits, size_t n, int32_t gender) {
  for (size_t i = 0; i < n; ++i) {
    int d = digits[i] - '0';
    // Characters that are not digits are skipped, so "1-2" reads as 1 then 2.
    if (d < 0 || d > 9) continue;
    sx_norm_buffer_word(out, d == 0 ? "ZÉRO" : d == 1 ? one(gender) : sx_norm_fr_small_numbers[d]);
  }
}

}  // namespace

void sx_norm_fr_write_cardinal(sx_norm_buffer_t* out, const char* digits, size_t n,
                               int32_t gender, bool digit_mode, bool invariable) {
  if (n == 0) return;
  char copy[32];
  // A leading zero forces digit reading: "007" gives ZÉRO ZÉRO SEPT, and "0" itself also gets its
  // ZÉRO this way.
  bool number = !digit_mode && digits[0] != '0' && n < sizeof(copy) && digits_n(digits, n);
  if (number) {
    memcpy(copy, digits, n);
    copy[n] = '\0';
    // Numbers past kLargest are read digit by digit too, which keeps the sum below within 64 bits.
    number = !sx_text_digits_exceed(copy, kLargest);
  }
  if (!number) {
    digit_by_digit(out, digits, n, gender);
    return;
  }
  int64_t v = 0;
  for (size_t i = 0; i < n; ++i) v = v * 10 + (digits[i] - '0');
  if (v < 20) {
    sx_norm_buffer_word(out, v == 1 ? one(gender) : sx_norm_fr_small_numbers[v]);
    return;
  }
  int groups[kGroups];
  for (int g = kGroups - 1; g >= 0; --g) {
    groups[g] = (int)(v % 1000);
    v /= 1000;
  }
  for (int g = 0; g < kGroups; ++g) {
    int e = groups[g];
    // An empty group writes neither number nor scale word, so 1000005 goes straight from the
    // million to CINQ.
    if (e == 0) continue;
    /* Millions and above count a masculine noun; the lower groups agree. */
    int32_t group_gender = g >= kThousandsGroup ? gender : SX_TEXT_GENDER_MASCULINE;
    /* CENT and QUATRE-VINGT take S when nothing follows them in the number,
     * or a plural scale word does. */
    bool may_take_s = !invariable && g != kThousandsGroup;
    // 1000 is MILLE without UN, whereas 1000000 keeps its UN.
    if (g == kThousandsGroup && e == 1) {
      sx_norm_buffer_word(out, sx_norm_fr_scale_words[g]);
      continue;
    }
    int h = e / 100, r = e % 100;
    if (h >= 2) sx_norm_buffer_word(out, sx_norm_fr_small_numbers[h]);
    // 200 gives DEUX CENTS, but 201 and 200000 keep CENT, the first because digits follow, the
    // second because MILLE does. A single hundred has no number before it.
    if (h >= 1) sx_norm_buffer_word(out, h >= 2 && r == 0 && may_take_s ? "CENTS" : "CENT");
    if (r > 0) below_hundred(out, r, group_gender, may_take_s);
    // `invariable` holds the scale word in the singular too, the form the ordinal writer builds
    // on.
    sx_norm_buffer_word(out, e > 1 && !invariable ? sx_norm_fr_scale_words_plural[g] : sx_norm_fr_scale_words[g]);
  }
}

bool sx_norm_fr_write_ordinal(sx_norm_buffer_t* out, const char* digits, size_t n,
                              int32_t gender) {
  char copy[32];
  // False means that nothing was written to `out`. "0" is accepted, but "03" is not.
  if (n == 0 || n >= sizeof(copy) || !digits_n(digits, n) || (digits[0] == '0' && n > 1)) {
    return false;
  }
  memcpy(copy, digits, n);
  copy[n] = '\0';
  if (sx_text_digits_exceed(copy, kLargest)) return false;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  // Always masculine, so that a final one is the UN tested below; the requested gender matters
  // only for PREMIER and PREMIÈRE.
  sx_norm_fr_write_cardinal(&words, digits, n, SX_TEXT_GENDER_MASCULINE, false, true);
  if (words.failed || words.data == NULL) {
    sx_norm_buffer_free(&words);
    // The digits were valid, so the result is still true; the failure travels in the buffer's
    // flag.
    out->failed = 1;
    return true;
  }
  const char* text = words.data;
  /* A lone UN before the last word: MILLIONIÈME, not UN MILLIONIÈME. */
  const char* space = strrchr(text, ' ');
  // Holds only when the first space is also the last: UN MILLION loses its UN, but UN MILLION DEUX
  // keeps it.
  if (space != NULL && strncmp(text, "UN ", 3) == 0 && space == text + 2) text += 3;
  const char* cut = text;
  // Only what follows the last space or hyphen changes: SOIXANTE-DOUZE keeps SOIXANTE- and
  // replaces DOUZE.
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == ' ' || *c == '-') cut = c + 1;
  }
  const char* last = cut;
  const char* ordinal = NULL;
  if (strcmp(last, "UN") == 0) {
    // UN standing alone is PREMIER; at the end of a longer number, as in VINGT ET UN, it is
    // UNIÈME.
    ordinal = cut == text ? (gender == SX_TEXT_GENDER_FEMININE ? "PREMIÈRE" : "PREMIER") : "UNIÈME";
  } else {
    int32_t row = sx_norm_table_find(sx_norm_fr_ordinal_keys, SX_NORM_FR_ORDINAL_WORD_COUNT, last);
    // A last word without a row in the table is kept as it is.
    ordinal = row >= 0 ? sx_norm_fr_ordinal_words[row] : last;
  }
  if (out->length > 0) sx_norm_buffer_append(out, " ");
  sx_norm_buffer_append_n(out, text, (size_t)(cut - text));
  sx_norm_buffer_append(out, ordinal);
  sx_norm_buffer_free(&words);
  return true;
}

void sx_norm_fr_write_money(const sx_norm_romance_t* romance, const sx_norm_money_t* money,
                            sx_norm_buffer_t* out, const char* text, int32_t row, int32_t gender) {
  if (row < 0 || row >= SX_NORM_CURRENCY_COUNT) return;
  if (text[0] == '-') sx_norm_buffer_word(out, romance->negative_word);
  const char* amount = text;
  while (*amount != '\0' && (*amount < '0' || *amount > '9')) ++amount;
  size_t n = 0;
  while (amount[n] >= '0' && amount[n] <= '9') ++n;
  // Without any digit, only the currency word is written, in the singular.
  if (n == 0) {
    sx_norm_buffer_word(out, romance->currency_words[row]);
    return;
  }
  const char* cents = NULL;
  size_t c = 0;
  const bool any_cents = cents_to_read(amount + n, &cents, &c);
  /* No whole amount: the cents alone (0,99 € reads its cents). */
  const bool whole = !(n == 1 && amount[0] == '0' && any_cents);
  // "0,99" skips this part, while a plain "0" still reads its zero and currency.
  if (whole) {
    /* The short form (VEINTIÚN EUROS) before a masculine currency; a
     * feminine one agrees (VEINTIUNA LIBRAS, DOSCIENTAS LIBRAS). */
    romance->write_cardinal(out, amount, n, gender, gender != SX_TEXT_GENDER_FEMININE);
    // Only the whole digits decide, so "1,50" takes the singular currency.
    bool single = n == 1 && amount[0] == '1';
    write_joined_currency(money, out, sx_norm::round_millions(amount, n),
                          single ? romance->currency_words[row] : romance->currency_words_plural[row]);
  }
  if (!any_cents) return;
  // The linking word makes sense only after a whole amount.
  if (whole) sx_norm_buffer_word(out, romance->cents_word);
  romance->write_cardinal(out, cents, c, gender, true);
  bool one_cent = c == 1 && cents[0] == '1';
  sx_norm_buffer_word(out, one_cent ? romance->minor_currency_words[row]
                                    : romance->minor_currency_words_plural[row]);
}

/* ---- Two-pass and allocating entries ---- */

sx_status_t sx_norm_fr_cardinal(const char* digits, int32_t* length, int32_t gender,
                                bool digit_mode, bool invariable, bool measure, char** out) {
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  sx_norm_fr_write_cardinal(&words, digits, strlen(digits), gender, digit_mode, invariable);
  return sx_norm_buffer_two_pass(&words, length, measure, out);
}

sx_status_t sx_norm_fr_digits(const char* text, bool measure, int32_t* length, int32_t gender,
                              char* buffer) {
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  // Each digit is written alone in digit mode, so every 1 takes the gender: "21" in the feminine
  // gives DEUX UNE.
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c >= '0' && *c <= '9') sx_norm_fr_write_cardinal(&words, c, 1, gender, true, false);
  }
  return sx_norm_buffer_into(&words, measure, length, buffer);
}

sx_status_t sx_norm_fr_ordinal(const char* text, int32_t gender, char** out) {
  *out = NULL;
  // Only leading digits count, so "3e" is read as 3.
  size_t n = 0;
  while (text[n] >= '0' && text[n] <= '9') ++n;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  // Success with *out still NULL means the text has no ordinal reading, so callers must test the
  // pointer as well as the status.
  if (!sx_norm_fr_write_ordinal(&words, text, n, gender)) return SX_STATUS_SUCCESS;
  return sx_norm_buffer_take(&words, out);
}
