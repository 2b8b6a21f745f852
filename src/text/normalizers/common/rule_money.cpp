/* The money rules: the one German and French share (an amount with a
 * currency sign or code before or after its digits, the cents after a
 * decimal comma joined to the amount, negative amounts and a sign standing
 * alone), and the one Korean and Japanese share (the same with a decimal
 * point). Both read the text as written: a code counts only in capitals. */
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "base/memory.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/common/rule_steps.h"
#include "text/normalizers/tables.h"
#include "text/utf8.h"

namespace sx_norm {

namespace {

/* A number (cardinal or negative) with no space after it. */
bool glued_number(const sx_text_token_t* token) {
  return token != NULL && !token->space_follows &&
         (token->type == SX_TEXT_TOKEN_TYPE_CARDINAL ||
          token->type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL);
}

bool glued_amount(const money_rule_t* rule, const sx_text_token_t* token) {
  return token != NULL && !token->space_follows &&
         (token->type == rule->money || token->type == rule->negative_money);
}

/* A number, or the digits after a decimal mark, not read as anything else
 * yet: digits, or "-" and digits, untyped or of class 1 at most. */
bool number_digits(const sx_norm_classifier_t* classifier, const sx_text_token_t* token) {
  if (token == NULL) return false;
  if (!digits(token->text[0] == '-' ? token->text + 1 : token->text)) return false;
  const sx_norm_language_t* settings = classifier->settings;
  return token->type == settings->types.decimal_digits || sx_norm_type_class(settings, token) <= 1.0f;
}

/* The first digits of an amount after its sign: the word ends there, or
 * goes on with the "," or "." of its groups or cents, or with a mark
 * (€ 5!) other than the ":" of a clock time, with a dash or a "~" before
 * another sign or another number (R$ 250-R$ 350, R$ 10~R$ 20, € 3-5), or
 * with a "+" that ends the word (R$ 10+); not with letters (€ 5km). */
bool amount_starts(const sx_text_token_t* token, const char* const* signs, int32_t count) {
  const sx_text_token_t* next = token->next;
  if (token->space_follows || next == NULL || next->kind == SX_TEXT_TOKEN_KIND_SEPARATOR) return true;
  /* R$ 250-R$ 350, € 3-5: a dash the tokeniser took out before another
   * sign or number */
  int32_t length = 0;
  const bool sign_next = sx_norm_table_prefix(signs, count, next->text, &length) >= 0 &&
                         (next->text[length] == '\0' || (next->text[length] >= '0' && next->text[length] <= '9'));
  if (token->dash_follows && (sign_next || digits(next->text))) return true;
  if (next->type == SX_TEXT_TOKEN_TYPE_RANGE_DASH && !next->space_follows && next->next != NULL &&
      digits(next->next->text)) {
    return true;
  }
  if (plus_ends_word(next)) return true;
  if (text_is(next, ",") || text_is(next, ".")) return true;
  /* R$ 10-ish, R$ 3=R$ 2: the ending and the "=" read after any amount */
  if (token->dash_follows && same_letters(next->text, "ish")) return true;
  if (next->text[0] == '=') return true;
  return next->kind == SX_TEXT_TOKEN_KIND_SYMBOL && !text_is(next, ":");
}

/* A sign written with a minus glued before it (-$ 10): the tokeniser
 * leaves the minus out of the sign's text, not out of its written text. */
bool minus_before(const sx_text_token_t* sign) {
  const char* written = sign->source_text;
  return written != NULL && written[0] == '-' && strcmp(written + 1, sign->text) == 0;
}

bool whole_sign(const sx_text_token_t* token, const char* const* signs, int32_t count) {
  return token->kind != SX_TEXT_TOKEN_KIND_CUSTOM && token->type != SX_TEXT_TOKEN_TYPE_CUSTOM &&
         sx_norm_table_find(signs, count, token->text) >= 0;
}

}  // namespace

size_t trailing_marks(const char* text) {
  static const char* const kMarks[] = {")", "]", "\"", ".", ",", ";", ":", "!", "?",
                                       "\xE2\x80\x9D", "\xE2\x80\x9C", "\xC2\xBB"};
  size_t end = strlen(text);
  for (bool found = true; found;) {
    found = false;
    for (const char* mark : kMarks) {
      const size_t m = strlen(mark);
      if (m < end && strncmp(text + end - m, mark, m) == 0) {
        end -= m;
        found = true;
        break;
      }
    }
  }
  return strlen(text) - end;
}

namespace {

/* The codes that are also common acronyms or words, with the most digits
 * of the version or count that they stand before as words (CAD 3D, PHP 8,
 * the COP 28 talks, TRY 3 times, the ILS 5 team); before a longer or
 * price-like amount they are money (CAD 30). Every other code is only a
 * currency. */
struct word_code_t {
  const char* code;
  size_t digits;
};
const word_code_t kWordCodes[] = {{"CAD", 1}, {"COP", 2}, {"PHP", 1}, {"TRY", 1},
                                  {"ILS", 1}, {"SAR", 1}, {"AED", 1}};

/* The most digits before which `code` may be a word, or 0. */
size_t word_code_digits(const char* code) {
  for (const word_code_t& row : kWordCodes) {
    if (strcmp(row.code, code) == 0) return row.digits;
  }
  return 0;
}

/* A word that asks for a price among the two words before `code` in its
 * sentence, with no number between them (It costs CAD 30, The price is
 * CAD 30, Total: CAD 30). */
bool after_price_word(const sx_norm_language_t* settings, const sx_text_token_t* code) {
  const sx_text_token_t* p = before(settings, code);
  for (int words = 0; p != NULL && words < 2; p = before(settings, p)) {
    /* A sentence's end or another number between them: the word asked
     * for that one (Fee $5 for PHP 8). */
    if (text_is(p, ".") || text_is(p, "!") || text_is(p, "?") || text_is(p, ";") ||
        strpbrk(p->text, "0123456789") != NULL) {
      return false;
    }
    if (p->kind == SX_TEXT_TOKEN_KIND_SYMBOL) continue;
    for (int32_t i = 0; settings->money.price_words != NULL && settings->money.price_words[i] != NULL; ++i) {
      if (same_letters(p->text, settings->money.price_words[i])) return true;
    }
    ++words;
  }
  return false;
}

bool is_money_type(const sx_norm_money_t* money, int32_t type) {
  return type == money->money || type == money->negative_money || type == money->currency;
}

/* Three capitals: a currency code rather than a sign. */
bool is_code(const char* text) {
  if (strlen(text) != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (text[i] < 'A' || text[i] > 'Z') return false;
  }
  return true;
}

/* Digits that may be a version or a count rather than a price: at most
 * `most` digits, alone or with one digit after a point (8, 28, 7.4, 8.2;
 * not 3.50, 1,000 or 1 000). */
bool version_number(const sx_text_token_t* token, size_t most) {
  if (token == NULL || !digits(token->text) || strlen(token->text) > most) return false;
  const sx_text_token_t* mark = token->next;
  if (mark != NULL && (token->space_follows || mark->kind == SX_TEXT_TOKEN_KIND_SEPARATOR)) {
    const sx_text_token_t* group = mark->kind == SX_TEXT_TOKEN_KIND_SEPARATOR ? mark->next : mark;
    return group == NULL || strlen(group->text) != 3 || !digits(group->text);
  }
  if (mark == NULL) return true;
  if (!text_is(mark, ".") && !text_is(mark, ",")) return true;
  if (mark->space_follows || mark->next == NULL) return true;
  const char* tenths = mark->next->text;
  return !(tenths[0] >= '0' && tenths[0] <= '9') ||
         (text_is(mark, ".") && strlen(tenths) == 1 && digits(tenths));
}

/* Digits with no cents or groups after them (8, not 3.50, 1,000 or
 * 1 000); closing marks may be glued after them (20)). */
bool bare_number(const sx_text_token_t* token) {
  if (token == NULL) return false;
  const size_t n = strlen(token->text);
  const size_t marks = trailing_marks(token->text);
  if (marks > 0 && marks < n && digits_n(token->text, n - marks)) return true;
  if (!digits(token->text)) return false;
  const sx_text_token_t* mark = token->next;
  if (mark != NULL && (token->space_follows || mark->kind == SX_TEXT_TOKEN_KIND_SEPARATOR)) {
    const sx_text_token_t* group = mark->kind == SX_TEXT_TOKEN_KIND_SEPARATOR ? mark->next : mark;
    return group == NULL || strlen(group->text) != 3 || !digits(group->text);
  }
  if (token->space_follows || mark == NULL || mark->space_follows) return true;
  if (!text_is(mark, ",") && !text_is(mark, ".")) return true;
  return mark->next == NULL || !(mark->next->text[0] >= '0' && mark->next->text[0] <= '9');
}

/* An opening bracket or quote that a price may be written inside:
 * its byte length at the start of `text`, or 0. */
size_t opening_mark(const char* text) {
  static const char* const kMarks[] = {"(", "[", "\"", "'", "\xE2\x80\x9C", "\xE2\x80\x98",
                                       "\xC2\xAB", "\xE2\x80\x9E", "\xC2\xBF", "\xC2\xA1"};
  for (const char* mark : kMarks) {
    const size_t n = strlen(mark);
    if (strncmp(text, mark, n) == 0) return n;
  }
  return 0;
}

/* Whether `text` is a scale as written or as the words it reads. */
bool said_scale(const sx_norm_money_t* money, const char* text);

}  // namespace

namespace {

/* The dollar signs written with their country's letters (US$, A$, HK$) and
 * the codes of those currencies, which they read as; MX$ is the Mexican
 * peso's. Longer signs first: a sign is found at the start of a text. */
struct country_dollar_t {
  const char* sign;
  const char* code;
};
const country_dollar_t kCountryDollars[] = {{"US$", "USD"}, {"NZ$", "NZD"}, {"HK$", "HKD"}, {"MX$", "MXN"},
                                            {"A$", "AUD"},  {"C$", "CAD"},  {"S$", "SGD"}};

/* The country dollar sign that begins `text` before digits or the text's
 * end (US$1,000, US$ 1.000, 50 A$), or NULL. */
const country_dollar_t* country_dollar_at(const char* text) {
  if (text == NULL) return NULL;
  for (const country_dollar_t& row : kCountryDollars) {
    const size_t n = strlen(row.sign);
    if (strncmp(text, row.sign, n) == 0 && (text[n] == '\0' || (text[n] >= '0' && text[n] <= '9'))) return &row;
  }
  return NULL;
}

/* A country dollar sign that begins the token reads as its currency's
 * code, the groups and decimals after it as after "$" (US$1,000: USD1,000;
 * C$ 20: CAD 20). */
sx_status_t read_country_dollar(sx_text_token_t* token) {
  const country_dollar_t* row = country_dollar_at(token->text);
  if (row == NULL) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t text;
  sx_norm_buffer_init(&text);
  sx_norm_buffer_append(&text, row->code);
  sx_norm_buffer_append(&text, token->text + strlen(row->sign));
  sx_status_t status = sx_norm_buffer_status(&text);
  if (status == SX_STATUS_SUCCESS) status = set_text(token, text.data, strlen(text.data));
  sx_norm_buffer_free(&text);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("1f77f01");
  return status;
}

/* Whether the code was written as its country's dollar sign (C$ 5): money,
 * never the word the code also spells. */
bool written_as_dollar(const sx_text_token_t* code) {
  const char* written = code->source_text != NULL ? code->source_text : code->text;
  return country_dollar_at(written) != NULL || (written[0] == '-' && country_dollar_at(written + 1) != NULL);
}

}  // namespace

size_t country_dollar_length(const char* text) {
  const country_dollar_t* row = country_dollar_at(text);
  return row != NULL ? strlen(row->sign) : 0;
}

bool code_stays_word(const sx_norm_classifier_t* classifier, const sx_text_token_t* code,
                     const sx_text_token_t* amount) {
  const sx_norm_language_t* settings = classifier->settings;
  int32_t length = 0;
  if (!is_code(code->text) || sx_norm_currency_prefix(code->text, &length) < 0 || written_as_dollar(code)) {
    return false;
  }
  const size_t most = word_code_digits(code->text);
  if (most == 0) return false;
  if (amount == NULL) {
    /* The code itself: money after a number, or with no number set
     * apart after it. */
    const sx_text_token_t* p = before(settings, code);
    if (p != NULL && (p->type == SX_TEXT_TOKEN_TYPE_CARDINAL ||
                      p->type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL ||
                      p->type == settings->types.decimal_digits)) {
      return false;
    }
    amount = after(settings, code);
    if (amount == NULL || amount == code->next) return false;
  }
  if (!version_number(amount, most) || after_price_word(settings, code)) return false;
  /* CAD 100 bn is money too. */
  const sx_text_token_t* next = after(settings, amount);
  return next == NULL || next == amount->next || money_scale(&settings->money, next->text) == NULL;
}

/* COP28, PHP8: a word code glued to the digits of its version or count,
 * which end the word, with no price word before it. */
static bool glued_code_stays_word(const sx_norm_classifier_t* classifier, const sx_text_token_t* token) {
  const char* text = token->text;
  if (strlen(text) < 4 || !digits(text + 3)) return false;
  char code[4] = {text[0], text[1], text[2], '\0'};
  if (!is_code(code) || strlen(text + 3) > word_code_digits(code) || written_as_dollar(token)) return false;
  const sx_text_token_t* next = token->next;
  if (next != NULL && !token->space_follows && (text_is(next, ".") || text_is(next, ","))) return false;
  return !after_price_word(classifier->settings, token);
}

sx_text_token_t* spaced_amount_before(const sx_norm_classifier_t* classifier,
                                      const sx_text_token_t* token) {
  sx_text_token_t* p = before(classifier->settings, token);
  return p != NULL && p != token->prev && number_digits(classifier, p) ? p : NULL;
}

sx_status_t join_as_written(sx_text_token_t* first, sx_text_token_t* token,
                            sx_text_token_list_t* list, const char* text) {
  sx_text_token_t* joined = NULL;
  sx_status_t status = sx_text_token_list_join(list, text, first, token, &joined);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("1f77f01");
    return status;
  }
  token->type = SX_TEXT_TOKEN_TYPE_NONE;
  token->word_index = -1;
  return SX_STATUS_SUCCESS;
}

/* Whether `word`, the word before a sign set apart, ends an amount's
 * scale, so that the sign is that amount's: a scale word, with its dot or
 * not (2 Mio. €), after a number with no sign of its own before it. An
 * amount with its sign before it (R$ 2 bilhões R$ 5) has its currency
 * already, whether or not a rule has put the sign after its scale yet. */
static bool sign_after_scale(const sx_norm_classifier_t* classifier, const sx_text_token_t* word,
                             const char* const* signs, int32_t count) {
  const sx_norm_language_t* settings = classifier->settings;
  /* 1,2 millones de €: the joining word the scale reads before its
   * currency stands between them */
  if (settings->money.joiner != NULL && same_letters(word->text, settings->money.joiner)) {
    if (!joiner_after_scale(settings, word)) return false;
    word = before(settings, word);
  }
  char scale[24];
  const size_t n = strlen(word->text);
  if (n == 0 || n >= sizeof scale) return false;
  memcpy(scale, word->text, n + 1);
  if (scale[n - 1] == '.') scale[n - 1] = '\0';
  if (!said_scale(&settings->money, scale)) return false;
  const sx_text_token_t* number = before(settings, word);
  if (!number_digits(classifier, number)) return false;
  /* back to the first digits of 1,5 or 1.500 */
  while (number->prev != NULL && (text_is(number->prev, ",") || text_is(number->prev, ".")) &&
         !number->prev->space_follows && number->prev->prev != NULL && !number->prev->prev->space_follows &&
         digits(number->prev->prev->text)) {
    number = number->prev->prev;
  }
  const sx_text_token_t* sign = before(settings, number);
  if (sign == NULL || !whole_sign(sign, signs, count)) return true;
  /* a sign after an amount of its own (2 mln € 1 mld €) is that amount's */
  const sx_text_token_t* ahead = before(settings, sign);
  if (ahead == NULL) return false;
  const size_t m = strlen(ahead->text);
  if (m == 0 || m >= sizeof scale) return false;
  memcpy(scale, ahead->text, m + 1);
  if (scale[m - 1] == '.') scale[m - 1] = '\0';
  return number_digits(classifier, ahead) || said_scale(&settings->money, scale);
}

sx_status_t join_spaced_currency(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                 sx_text_token_list_t* list, const char* const* signs,
                                 int32_t count) {
  sx_text_token_t* first = NULL;
  const char* minus = "";
  const bool negative = token->text[0] == '-' && digits(token->text + 1);
  if (whole_sign(token, signs, count)) {
    /* 10,50 € -> 10,50€; -5 € -> -5€ */
    first = spaced_amount_before(classifier, token);
  } else if ((digits(token->text) || negative) && amount_starts(token, signs, count)) {
    /* € 10,50 -> €10,50; € -5 -> -€5; a sign after an amount stays that
     * amount's (1,5€ 10) */
    sx_text_token_t* p = before(classifier->settings, token);
    if (p != NULL && p != token->prev && opening_mark(p->text) > 0 &&
        whole_sign(p, signs, count) == false &&
        sx_norm_table_find(signs, count, p->text + opening_mark(p->text)) >= 0) {
      /* ($ 5): the bracket before the sign becomes a word of its own. */
      sx_status_t status = split_at(p, list, opening_mark(p->text));
      if (status != SX_STATUS_SUCCESS) return status;
      p = p->next;
    }
    /* A sign after an amount, or after an amount and its scale (¥2万 1:
     * 2, マン, ¥), is that amount's; a scale word with no number before it
     * (mil R$ 10) keeps no sign. */
    const sx_text_token_t* q = p != NULL ? before(classifier->settings, p) : NULL;
    if (p != NULL && p != token->prev && whole_sign(p, signs, count) && !number_digits(classifier, q) &&
        !(q != NULL && p->type == classifier->settings->money.currency &&
          sign_after_scale(classifier, q, signs, count)) &&
        !code_stays_word(classifier, p, token)) {
      first = p;
      /* -5 after the sign, or a minus before it (-$ 10) */
      if (negative || minus_before(p)) minus = "-";
    } else if (p != NULL && p == token->prev && p->dash_follows && !negative &&
               whole_sign(p, signs, count)) {
      /* $-5: the minus the tokeniser dropped after the sign */
      first = p;
      minus = "-";
    }
  }
  if (first == NULL) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t text;
  sx_norm_buffer_init(&text);
  sx_norm_buffer_append(&text, minus);
  sx_norm_buffer_append(&text, first->text);
  sx_norm_buffer_append(&text, token->text + (minus[0] != '\0' && negative ? 1 : 0));
  sx_status_t status = sx_norm_buffer_status(&text);
  if (status == SX_STATUS_SUCCESS) {
    status = join_as_written(first, token, list, text.data);
  } else {
    SX_PUSH_TAG("1f77f01");
  }
  sx_norm_buffer_free(&text);
  return status;
}


const sx_norm_money_scale_t* money_scale(const sx_norm_money_t* money, const char* text) {
  for (int32_t i = 0; i < money->scale_count; ++i) {
    if (same_letters(money->scales[i].written, text)) return &money->scales[i];
  }
  return NULL;
}

bool round_millions(const char* text, size_t n) {
  return n >= 7 && digits_n(text, n) && strspn(text + n - 6, "0") == 6 && text[0] != '0';
}

void write_joined_currency(const sx_norm_money_t* money, sx_norm_buffer_t* out, bool join,
                           const char* word) {
  if (!join || money->joiner == NULL) {
    sx_norm_buffer_word(out, word);
    return;
  }
  /* D'EUROS: a vowel, plain or with an accent (É È Ê). */
  const bool vowel = (word[0] != '\0' && strchr("AEIOU", word[0]) != NULL) ||
                     ((unsigned char)word[0] == 0xC3 && word[1] != '\0' &&
                      strchr("\x89\x88\x8A", word[1]) != NULL);
  if (money->joiner_elided != NULL && vowel) {
    sx_norm_buffer_word(out, money->joiner_elided);
    sx_norm_buffer_append(out, word);
    return;
  }
  sx_norm_buffer_word(out, money->joiner);
  sx_norm_buffer_word(out, word);
}

bool joins_currency(const sx_norm_language_t* settings, const sx_text_token_t* currency) {
  const sx_text_token_t* p = before(settings, currency);
  if (p == NULL || settings->money.joiner == NULL) return false;
  if (p->type == SX_TEXT_TOKEN_TYPE_CARDINAL) return round_millions(p->text, strlen(p->text));
  const sx_norm_money_scale_t* scale = money_scale(&settings->money, p->text);
  return scale != NULL && scale->joins;
}

bool joiner_after_scale(const sx_norm_language_t* settings, const sx_text_token_t* word) {
  if (word == NULL || settings->money.joiner == NULL || !same_letters(word->text, settings->money.joiner)) {
    return false;
  }
  const sx_text_token_t* p = before(settings, word);
  const sx_norm_money_scale_t* scale = p != NULL ? money_scale(&settings->money, p->text) : NULL;
  return scale != NULL && scale->joins;
}

namespace {

size_t digit_run(const char* text) {
  size_t n = 0;
  while (text[n] >= '0' && text[n] <= '9') ++n;
  return n;
}

/* Letters glued after digits (300K, 5M, 2bn) that name a scale by its
 * abbreviation: the scale, else NULL. */
const sx_norm_money_scale_t* glued_scale(const sx_norm_money_t* money, const char* letters) {
  if (letters[0] == '\0') return NULL;
  const sx_norm_money_scale_t* scale = money_scale(money, letters);
  return scale != NULL && scale->one != NULL ? scale : NULL;
}

/* An abbreviation with its "." glued after it that the abbreviation rule
 * reads (Mio.). */
bool dotted(const sx_norm_money_scale_t* scale, const sx_text_token_t* token) {
  return scale->dotted && !token->space_follows && text_is(token->next, ".");
}

/* Whether `text` begins with a mark glued after an amount that ends it,
 * the mark and what follows it read on their own: a "+" ($440.9bn+), a
 * dash or "~" ($10 million-ish, £625.9bn—£688.4bn), or a "/" and a word or
 * a number ($2.5M/mo, $10 million/month, $10 million/3). */
bool amount_end_mark(const char* text) {
  if (text[0] == '+' || text[0] == '-' || text[0] == '~' || strncmp(text, "\xE2\x80\x93", 3) == 0 ||
      strncmp(text, "\xE2\x80\x94", 3) == 0) {
    return true;
  }
  if (text[0] != '/') return false;
  const unsigned char c = (unsigned char)text[1];
  return (((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || (c >= '0' && c <= '9') || c >= 0x80);
}

/* The scale that `text` begins with when a mark that ends the amount
 * follows it glued (amount_end_mark: "bn+", "million/month"), the bytes
 * from that mark on in *rest; a scale abbreviation only where
 * `abbreviations_only`. Else NULL. */
const sx_norm_money_scale_t* scale_before_end_mark(const sx_norm_money_t* money, const char* text,
                                                   bool abbreviations_only, size_t* rest) {
  *rest = 0;
  const size_t n = strlen(text);
  size_t at = 1;
  while (at < n && !amount_end_mark(text + at)) ++at;
  char word[24];
  if (at >= n || at >= sizeof word) return NULL;
  memcpy(word, text, at);
  word[at] = '\0';
  const sx_norm_money_scale_t* scale = abbreviations_only ? glued_scale(money, word) : money_scale(money, word);
  if (scale != NULL) *rest = n - at;
  return scale;
}

/* A scale glued after digits, perhaps with closing marks glued after it
 * ("M)" of "$1.5M)"; their length in *marks) or a mark that ends the
 * amount and what follows it ("bn+", "M/mo"; their length in *rest), else
 * NULL. */
const sx_norm_money_scale_t* glued_scale_before_marks(const sx_norm_money_t* money, const char* letters,
                                                      size_t* marks, size_t* rest) {
  *marks = 0;
  *rest = 0;
  const sx_norm_money_scale_t* scale = glued_scale(money, letters);
  if (scale != NULL) return scale;
  scale = scale_before_end_mark(money, letters, true, rest);
  if (scale != NULL) return scale;
  const size_t n = strlen(letters);
  const size_t cut = trailing_marks(letters);
  char word[24];
  if (cut == 0 || n >= sizeof word) return NULL;
  memcpy(word, letters, n - cut);
  word[n - cut] = '\0';
  scale = glued_scale(money, word);
  if (scale != NULL) *marks = cut;
  return scale;
}

/* Whether `text` is one capital letter. */
bool upper_letter(const char* text) { return text[0] >= 'A' && text[0] <= 'Z' && text[1] == '\0'; }

/* A scale word or abbreviation set apart after `last`, or NULL; a lone
 * small letter (5 m) is no scale there. A word glued to closing marks
 * counts without them (their length in *marks), and so does a word glued
 * to a mark that ends the amount and what follows it ("million+",
 * "million/month": their length in *rest). */
sx_text_token_t* spaced_scale(const sx_norm_language_t* settings, sx_text_token_t* last,
                              const sx_norm_money_scale_t** scale, size_t* marks, size_t* rest) {
  *scale = NULL;
  *marks = 0;
  *rest = 0;
  const bool apart = last->space_follows || (last->next != NULL && is_separator(settings, last->next));
  sx_text_token_t* next = apart ? after(settings, last) : NULL;
  if (next == NULL) return NULL;
  char word[24];
  const size_t n = strlen(next->text);
  const size_t cut = n < sizeof word ? trailing_marks(next->text) : 0;
  if (n >= sizeof word) return NULL;
  memcpy(word, next->text, n - cut);
  word[n - cut] = '\0';
  const sx_norm_money_scale_t* found = money_scale(&settings->money, word);
  size_t ends = 0;
  if (found == NULL) {
    found = scale_before_end_mark(&settings->money, next->text, false, &ends);
    memcpy(word, next->text, n - ends);
    word[n - ends] = '\0';
  }
  /* A lone small letter may be a unit; a lone capital after an amount with
   * its sign is the scale ($1.5 M). */
  if (found == NULL || (found->one != NULL && strlen(found->written) < 2 && !upper_letter(word))) {
    return NULL;
  }
  *scale = found;
  *marks = ends == 0 ? cut : 0;
  *rest = ends;
  /* MIL MILLONES: a scale word set apart after a scale word. */
  const sx_norm_money_scale_t* more = NULL;
  size_t more_marks = 0, more_rest = 0;
  sx_text_token_t* further = found->one == NULL && cut == 0 && ends == 0
                                 ? spaced_scale(settings, next, &more, &more_marks, &more_rest)
                                 : NULL;
  if (further != NULL && more->one == NULL) {
    *scale = more;
    *marks = more_marks;
    *rest = more_rest;
    return further;
  }
  return next;
}

/* Puts `sign` (a sign or code of `row`) after `last` as a token of its own,
 * cut from last's written word and typed as a currency read after its
 * amount. */
sx_status_t put_sign_after(const sx_norm_money_t* money, sx_text_token_t* last,
                           sx_text_token_list_t* list, const char* sign, int32_t row) {
  const size_t n = strlen(last->text);
  sx_norm_buffer_t text;
  sx_norm_buffer_init(&text);
  sx_norm_buffer_append(&text, last->text);
  sx_norm_buffer_append(&text, sign);
  sx_status_t status = sx_norm_buffer_status(&text);
  if (status == SX_STATUS_SUCCESS) status = set_text(last, text.data, strlen(text.data));
  sx_norm_buffer_free(&text);
  if (status == SX_STATUS_SUCCESS) status = split_at(last, list, n);
  if (status != SX_STATUS_SUCCESS) return status;
  last->next->type = money->currency;
  last->next->word_index = row;
  return SX_STATUS_SUCCESS;
}

/* The shape of an amount with its sign before it that reads better as
 * the number, its scale and then the currency. */
struct scaled_amount_t {
  size_t minus;        /* 1 when the text starts with "-" */
  int32_t row;         /* the sign's row */
  size_t sign_length;
  size_t whole_length; /* the whole digits after the sign */
  sx_text_token_t* decimals;          /* the digits after the decimal mark, or NULL */
  sx_text_token_t* other_mark;        /* a decimal mark that is the language's group mark, or NULL */
  size_t decimal_length;
  size_t decimal_rest;                /* a mark that ends the amount glued after them, and what follows */
  size_t decimal_marks;               /* closing marks glued after them */
  const sx_norm_money_scale_t* scale; /* or NULL */
  sx_text_token_t* scale_token;       /* the scale set apart, or NULL (glued) */
  size_t scale_marks;                 /* closing marks glued after it */
  size_t scale_rest;                  /* a mark that ends the amount glued after it, and what follows */
};

/* Whether `text` is closing marks alone: those trailing_marks counts, or
 * the corner and full-width brackets Japanese closes with (」 』 ） 】). */
bool closing_marks_only(const char* text) {
  static const char* const kCorners[] = {"\xE3\x80\x8D", "\xE3\x80\x8F", "\xEF\xBC\x89", "\xE3\x80\x91"};
  size_t end = strlen(text);
  while (end > 0) {
    size_t cut = 0;
    for (const char* mark : kCorners) {
      const size_t m = strlen(mark);
      if (m <= end && strncmp(text + end - m, mark, m) == 0) cut = m;
    }
    if (cut == 0) {
      /* trailing_marks keeps a first character: a digit stands in for
       * the amount before the marks. */
      char marks[16] = "0";
      if (end > sizeof marks - 2) return false;
      memcpy(marks + 1, text, end);
      marks[end + 1] = '\0';
      cut = trailing_marks(marks);
      if (cut == 0) return false;
    }
    end -= cut;
  }
  return true;
}

/* Whether one group of three digits after the decimal mark that follows
 * `sign` and the whole digits `whole` is decimals, not thousands: after a
 * whole part of 0 ($0.002, €0,015), after a sign whose writers use the
 * mark as their decimal mark ($3.459 where the language writes a point),
 * and after any sign where the language says so (point_after_any_sign:
 * €1.500 in English). */
bool sign_group_is_decimals(const sx_norm_money_t* money, const char* sign, size_t sign_length, const char* whole,
                            size_t whole_length) {
  if (whole_length == 1 && whole[0] == '0') return true;
  if (money->point_after_any_sign && strcmp(money->decimal_mark, ".") == 0) return true;
  static const char* const kCommaSigns[] = {
      "\xE2\x82\xAC", "\xE2\x82\xBA", "\xE2\x82\xBD", "\xE2\x82\xB4", "R$",  "EUR", "SEK",
      "NOK",          "DKK",          "TRY",          "RUB",          "BRL", "ZAR", "PLN",
      "IDR",          "CZK",          "HUF",          "ARS",          "CLP", "COP", "VES"};
  bool comma = false;
  for (const char* row : kCommaSigns) {
    comma = comma || (strlen(row) == sign_length && strncmp(row, sign, sign_length) == 0);
  }
  return comma == (strcmp(money->decimal_mark, ",") == 0);
}

/* Whether `token` starts such an amount: a sign or code and digits, with
 * a scale glued, set apart or after one decimal digit or more, or with
 * exactly one decimal digit (tenths, not cents) or three or more that are
 * no group of thousands (sign_group_is_decimals), perhaps with closing
 * marks or a mark that ends the amount glued after them (($1.5),
 * $1.5/month, ₩1.5/월, $1.5+). */
bool find_scaled_amount(const sx_norm_language_t* settings, const sx_text_token_t* token,
                        const char* const* signs, int32_t count, scaled_amount_t* shape) {
  const sx_norm_money_t* money = &settings->money;
  const char* text = token->text;
  *shape = scaled_amount_t{};
  shape->minus = text[0] == '-' ? 1 : 0;
  int32_t sign_length = 0;
  shape->row = sx_norm_table_prefix(signs, count, text + shape->minus, &sign_length);
  if (shape->row < 0) return false;
  shape->sign_length = (size_t)sign_length;
  const char* whole = text + shape->minus + sign_length;
  shape->whole_length = digit_run(whole);
  if (shape->whole_length == 0) return false;
  const char* rest = whole + shape->whole_length;
  if (rest[0] != '\0') {
    shape->scale = glued_scale_before_marks(money, rest, &shape->scale_marks, &shape->scale_rest);
    return shape->scale != NULL;
  }
  sx_text_token_t* last = const_cast<sx_text_token_t*>(token);
  sx_text_token_t* mark = token->next;
  /* After a whole part of 0 the other mark is a decimal mark too, before
   * three digits or more ($0.002 where the language writes a comma). */
  const bool zero = shape->whole_length == 1 && whole[0] == '0';
  const char* other = strcmp(money->decimal_mark, ",") == 0 ? "." : ",";
  if (zero && text_is(mark, other) && mark->next != NULL && digit_run(mark->next->text) >= 3) {
    shape->other_mark = mark;
  }
  if (!token->space_follows && (text_is(mark, money->decimal_mark) || shape->other_mark != NULL) &&
      !mark->space_follows && mark->next != NULL) {
    sx_text_token_t* decimals = mark->next;
    const size_t d = digit_run(decimals->text);
    if (d == 0) return false;
    const char* after_digits = decimals->text + d;
    if (after_digits[0] != '\0') {
      shape->scale = glued_scale_before_marks(money, after_digits, &shape->scale_marks, &shape->scale_rest);
      /* Else closing marks (($1.5)), a mark that ends the amount
       * ($1.5/month, ₩1.5/월, $1.5+), or a "/" that ends the token: the
       * Japanese tokeniser cuts the word after it (月 of ¥1.5/月) into a
       * token of its own. */
      const size_t n = strlen(after_digits);
      if (shape->scale == NULL && closing_marks_only(after_digits)) {
        shape->decimal_marks = n;
      } else if (shape->scale == NULL) {
        if (!amount_end_mark(after_digits) && strcmp(after_digits, "/") != 0 &&
            !(money->amount_ending != NULL && money->amount_ending(after_digits))) {
          return false;
        }
        shape->decimal_rest = n;
      }
    }
    shape->decimals = decimals;
    shape->decimal_length = d;
    last = decimals;
  }
  if (shape->scale == NULL && shape->decimal_rest == 0 && shape->decimal_marks == 0) {
    shape->scale_token = spaced_scale(settings, last, &shape->scale, &shape->scale_marks, &shape->scale_rest);
  }
  if (shape->scale != NULL || shape->decimal_length == 1) return true;
  if (shape->decimal_length < 3) return false;
  /* Three decimals or more are a decimal number too ($3.459, $0.0001),
   * but for a group of thousands ($1,000 in Spanish, $1.500.000). */
  const sx_text_token_t* decimals = shape->decimals;
  if (shape->decimal_length > 3) return true;
  /* A further mark and digits make groups ($1.500.000), but not after a
   * mark that ended the amount: the "." of $0.196—$0.441 is the next
   * amount's. */
  if (shape->decimal_rest == 0 && !decimals->space_follows && text_is(decimals->next, money->decimal_mark)) {
    return false;
  }
  return sign_group_is_decimals(money, text + shape->minus, shape->sign_length, whole, shape->whole_length);
}

bool sign_then_digit(const char* text, const char* const* signs, int32_t count);

/* Cuts the last `rest_length` bytes of `last` (billion+, M/mo, 5/month:
 * a mark that ends the amount and what follows it) into a word of their
 * own, which reads as it reads after any amount. */
sx_status_t cut_end_mark(sx_text_token_t* last, sx_text_token_list_t* list, size_t rest_length,
                         const char* const* signs, int32_t count) {
  sx_status_t status = split_at(last, list, strlen(last->text) - rest_length);
  if (status != SX_STATUS_SUCCESS) return status;
  sx_text_token_t* rest = last->next;
  rest->type = SX_TEXT_TOKEN_TYPE_NONE;
  rest->word_index = -1;
  /* $10 million-$20 million, $1M-2M, ₩1.5~₩2: a dash or a "~" before
   * an amount or a number joins a range, as between amounts written
   * without a scale or tenths; it is no minus of the number after it, nor
   * the "about" of a "~" that opens an amount. */
  const size_t dash = rest->text[0] == '-' || rest->text[0] == '~'       ? 1
                      : strncmp(rest->text, "\xE2\x80\x93", 3) == 0 ? 3
                                                                      : 0;
  const char* end = rest->text + dash;
  if (dash > 0 && (sign_then_digit(end, signs, count) || (end[0] >= '0' && end[0] <= '9'))) {
    status = split_at(rest, list, dash);
    if (status == SX_STATUS_SUCCESS) rest->type = SX_TEXT_TOKEN_TYPE_RANGE_DASH;
  }
  return status;
}

}  // namespace

/* The amount `amount` with its sign of `sign_length` bytes written first
 * reads as its number alone: the sign is cut from its text and the rules
 * read it again. Failure: the text copy's. */
static sx_status_t read_without_sign(const sx_norm_classifier_t* classifier, sx_text_token_t* amount,
                                     sx_text_token_list_t* list, size_t sign_length) {
  sx_status_t status = set_text(amount, amount->text + sign_length, strlen(amount->text + sign_length));
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("1f77f01");
    return status;
  }
  amount->type = SX_TEXT_TOKEN_TYPE_NONE;
  amount->word_index = -1;
  return sx_norm_classify_rules(classifier, amount, list);
}

/* The language's word of a range of amounts set apart by spaces just
 * before `token` (to of $1.5 to $2 million), or NULL. */
static sx_text_token_t* range_word_before(const sx_norm_language_t* settings, const sx_text_token_t* token) {
  const char* const* words = settings->money.range_words;
  if (words == NULL || token->prev == NULL || !is_separator(settings, token->prev)) return NULL;
  sx_text_token_t* word = before(settings, token);
  if (word == NULL || word->prev == NULL || !is_separator(settings, word->prev)) return NULL;
  for (; *words != NULL; ++words) {
    if (same_letters(word->text, *words)) return word;
  }
  return NULL;
}

/* The first end of a range of amounts whose second end `token` has a
 * scale word ($2.5-$3 million, $5-$10 million, $1.5 to $2 million), where
 * it shares that scale and currency: a first end with its sign, no scale of
 * its own and at most three whole digits (not $1,000-$2 million); else
 * NULL. `*sign_length` is the length of the sign before its digits, 0 where
 * the sign is read after the tenths ($2.5). */
static sx_text_token_t* end_sharing_scale(const sx_norm_classifier_t* classifier, const sx_text_token_t* token,
                                          const char* const* signs, int32_t count, size_t* sign_length) {
  *sign_length = 0;
  const sx_norm_money_t* money = &classifier->settings->money;
  /* the ends parted by a dash or by the language's word for "to" */
  sx_text_token_t* word = range_word_before(classifier->settings, token);
  sx_text_token_t* dash = word != NULL ? word : token->prev;
  if (dash == NULL || (word == NULL && dash->type != SX_TEXT_TOKEN_TYPE_RANGE_DASH)) return NULL;
  /* the dash may stand apart between spaces ($1.5 - $2 million) */
  sx_text_token_t* first = dash->prev;
  while (first != NULL && is_separator(classifier->settings, first)) first = first->prev;
  if (first == NULL || (word == NULL && first->space_follows && first == dash->prev)) return NULL;
  if (first->type == money->currency) {
    /* $2.5: the sign read after the tenths, right after them */
    const sx_text_token_t* number = first->prev;
    const sx_text_token_t* whole = number != NULL && number->prev != NULL ? number->prev->prev : NULL;
    if (number == NULL || number->space_follows || !digits(number->text) || whole == NULL ||
        !digits(whole->text) || strlen(whole->text) > 3) {
      return NULL;
    }
    return first;
  }
  int32_t length = 0;
  if (first->type != money->money || sx_norm_table_prefix(signs, count, first->text, &length) < 0 ||
      !digits(first->text + length) || strlen(first->text + length) > 3 || (first->prev != NULL && !first->prev->space_follows &&
                                        !is_separator(classifier->settings, first->prev) &&
                                        !opens_aside(first->prev))) {
    return NULL;
  }
  *sign_length = (size_t)length;
  return first;
}

/* The first end of a range that shares the scale of its second end
 * `token` (end_sharing_scale) reads as its number alone (TWO POINT FIVE TO
 * THREE MILLION DOLLARS): its currency read after it says nothing, and an
 * amount with its sign before whole digits becomes the number. */
static sx_status_t share_scale(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                               sx_text_token_list_t* list,
                               const char* const* signs, int32_t count) {
  size_t length = 0;
  sx_text_token_t* first = end_sharing_scale(classifier, token, signs, count, &length);
  if (first == NULL) return SX_STATUS_SUCCESS;
  if (first->type == classifier->settings->money.currency) {
    first->word_index = -1;
    return SX_STATUS_SUCCESS;
  }
  /* $5 (not the cents or groups of a longer amount): the number alone */
  return read_without_sign(classifier, first, list, length);
}

namespace {

/* Words of length that a capital M glued after a number is the metre
 * before (a 100M sprint, 5M long), upper case. */
const char* const kLengthWords[] = {"LONG", "HIGH", "WIDE", "DEEP", "TALL", "AWAY", "SPRINT", "DASH", "HURDLES",
                                    "RELAY", "FREESTYLE", "LANG", "HOCH", "BREIT", "TIEF", "WEIT"};

/* The whole numbers that name a screen or a race with a capital K (4K,
 * 8K, a 5K run, the 10K). */
const char* const kLetterNumbers[] = {"2", "4", "5", "6", "8", "10", "12", "16"};

/* Whether the n digits at `text` are a number that a capital K after it
 * names a screen or a race with (4K, the 10K). */
bool letter_number(const char* text, size_t n) {
  for (const char* number : kLetterNumbers) {
    if (strlen(number) == n && strncmp(text, number, n) == 0) return true;
  }
  return false;
}

/* Whether the number with its K glued is an end of a range glued by a dash
 * (10K-20K) whose other end is thousands: a number with a K that names no
 * screen or race after the dash, or a K read as thousands before it. Both
 * ends of 4K-8K keep their letters. */
bool range_of_thousands(const sx_text_token_t* token) {
  const sx_text_token_t* next = token->next;
  /* the range's mark kept as a token of its own, where the pieces of a
   * written word stand apart (10K~20K in Korean) */
  if (!token->dash_follows && next != NULL && (text_is(next, "~") || text_is(next, "-"))) {
    next = next->next;
  } else if (!token->dash_follows) {
    next = NULL;
  }
  if (next != NULL) {
    const size_t m = digit_run(next->text);
    return m > 0 && strcmp(next->text + m, "K") == 0 && !letter_number(next->text, m);
  }
  const sx_text_token_t* dash = token->prev;
  if (dash == NULL || dash->type != SX_TEXT_TOKEN_TYPE_RANGE_DASH || dash->prev == NULL) return false;
  const sx_text_token_t* scale = dash->prev;
  return scale->type == SX_TEXT_TOKEN_TYPE_WORD && scale->prev != NULL && digit_run(scale->prev->text) > 0;
}

/* Whether the token set apart after or before `token` is a currency sign
 * or code, which the money rules read with the scale. */
bool currency_beside(const sx_norm_language_t* settings, const sx_text_token_t* token) {
  const sx_text_token_t* next = after(settings, token);
  const sx_text_token_t* prev = before(settings, token);
  return (next != NULL && sx_norm_table_find(sx_norm_currency_signs, SX_NORM_CURRENCY_COUNT, next->text) >= 0) ||
         (prev != NULL && sx_norm_table_find(sx_norm_currency_signs, SX_NORM_CURRENCY_COUNT, prev->text) >= 0);
}

/* Whether the token's text begins with a letter (of any script), or with
 * a Latin capital. */
bool letter_first(const sx_text_token_t* token) {
  const unsigned char c = (unsigned char)token->text[0];
  return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c >= 0x80;
}
bool capital_first(const sx_text_token_t* token) { return token->text[0] >= 'A' && token->text[0] <= 'Z'; }

/* Whether `text` begins with a mark: an ASCII character that is neither
 * a digit, a letter nor an apostrophe (which goes on the word: 50k's), or
 * a dash, wave dash, closing quote or bracket of another script. */
bool mark_first(const char* text) {
  static const char* const kMarks[] = {"\xE2\x80\x93", "\xE2\x80\x94", "\xE3\x80\x9C", "\xEF\xBD\x9E",
                                       "\xE2\x80\x9D", "\xC2\xBB",     "\xE3\x80\x8D", "\xE3\x80\x8F",
                                       "\xEF\xBC\x89", "\xE2\x80\xA6"};
  const unsigned char c = (unsigned char)text[0];
  if (c >= 0x80) {
    for (const char* mark : kMarks) {
      if (strncmp(text, mark, strlen(mark)) == 0) return true;
    }
    return false;
  }
  return c != '\0' && !(c >= '0' && c <= '9') && !((c | 0x20) >= 'a' && (c | 0x20) <= 'z') && c != '\'';
}

/* Whether the token ends its written word: a space, a mark, a dash or the
 * end after it. The marks a written word was cut into ((50k), 50k+,
 * 50k/month, 50k~60k) are read after their number, so they have no type
 * yet: their first character tells. */
bool ends_written_word(const sx_text_token_t* token) {
  const sx_text_token_t* next = token->next;
  return next == NULL || token->space_follows || token->dash_follows || next->kind == SX_TEXT_TOKEN_KIND_SYMBOL ||
         next->type == SX_TEXT_TOKEN_TYPE_PUNCTUATION || mark_first(next->text);
}

}  // namespace

bool scale_letters(const char* text, size_t n) {
  static const char* const kWritten[] = {"k", "K", "M", "B", "bn", "mn", "BN", "MN"};
  for (const char* w : kWritten) {
    if (strlen(w) == n && strncmp(text, w, n) == 0) return true;
  }
  return false;
}

bool scale_letters_end(const char* text, const char* end) {
  for (size_t n = 1; n <= 2 && (size_t)(end - text) > n; ++n) {
    if (scale_letters(end - n, n) && end[-1 - (ptrdiff_t)n] >= '0' && end[-1 - (ptrdiff_t)n] <= '9') return true;
  }
  return false;
}

const sx_norm_money_scale_t* plain_glued_scale(const sx_norm_language_t* settings, const sx_text_token_t* token,
                                               size_t* digits, bool* letter) {
  *letter = false;
  /* A minus glued before the digits stays on them (-10M). */
  const size_t lead = token->text[0] == '-' ? 1 : 0;
  const char* text = token->text + lead;
  const size_t n = digit_run(text);
  *digits = lead + n;
  if (n == 0 || text[0] == '0') return NULL;
  const char* letters = text + n;
  const bool decimals = text_is(token->prev, ".") || text_is(token->prev, ",");
  if (!ends_written_word(token)) return NULL;
  /* A capital G after one digit is a network's generation (4G, 5G); grams
   * are written g. */
  if (n == 1 && !decimals && strcmp(letters, "G") == 0) {
    *letter = true;
    return NULL;
  }
  if (!scale_letters(letters, strlen(letters))) return NULL;
  const sx_norm_money_scale_t* scale = glued_scale(&settings->money, letters);
  if (scale == NULL || currency_beside(settings, token)) return NULL;
  const sx_text_token_t* word = after(settings, token);
  const bool word_after = word != NULL && token->space_follows;
  if (strcmp(letters, "K") == 0 && !decimals && letter_number(text, n) && !range_of_thousands(token)) {
    *letter = true;
    return NULL;
  }
  /* 5M/s is a speed in metres per second. */
  const sx_text_token_t* slash = token->next;
  if (strcmp(letters, "M") == 0 && slash != NULL &&
      (text_is(slash, "/s") || (text_is(slash, "/") && !slash->space_follows && text_is(slash->next, "s")))) {
    return NULL;
  }
  if (strcmp(letters, "M") == 0 && word_after) {
    char upper[16];
    const bool read = upper_word(word, upper, sizeof(upper) - 1);
    /* the word before the marks that close it ((5M long)) */
    if (read) upper[strlen(upper) - trailing_marks(upper)] = '\0';
    if (read &&
        sx_norm_table_find(kLengthWords, (int32_t)(sizeof(kLengthWords) / sizeof(kLengthWords[0])), upper) >= 0) {
      return NULL;
    }
  }
  /* A capital B is a scale only before a word that it counts (2B
   * parameters, 2B Parameter sind): not at the end (Seat 12B), after a
   * capitalised label (Gate 4B is open, The 7B model), nor before a name
   * of two capitalised words (221B Baker Street). */
  if (strcmp(letters, "B") == 0) {
    const sx_text_token_t* label = before(settings, token);
    if (!word_after || !letter_first(word) || (label != NULL && capital_first(label))) return NULL;
    const sx_text_token_t* second = after(settings, word);
    if (capital_first(word) && second != NULL && word->space_follows && capital_first(second)) return NULL;
  }
  return scale;
}

sx_status_t read_scaled_amount(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                               sx_text_token_list_t* list, const char* const* signs,
                               int32_t count, bool* done) {
  *done = false;
  const sx_norm_language_t* settings = classifier->settings;
  const sx_norm_money_t* money = &settings->money;
  scaled_amount_t shape;
  if (money->decimal_mark == NULL || !find_scaled_amount(settings, token, signs, count, &shape)) {
    return SX_STATUS_SUCCESS;
  }
  const char* whole = token->text + shape.minus + shape.sign_length;
  const bool one = shape.whole_length == 1 && whole[0] == '1' &&
                   (shape.decimals == NULL || money->below_two_is_one);
  /* Whole thousands with their letter glued, where the language reads
   * them as the number they make ($50k as $50000): the letters' token
   * becomes the sign read after that number. Not where a first end of a
   * range shares the scale ($5-$80k), which would lose it. */
  size_t shared_sign = 0;
  const bool thousands = money->thousands_join && shape.scale != NULL && shape.scale_token == NULL &&
                         shape.decimals == NULL && shape.sign_length > 0 && whole[0] != '0' &&
                         strcmp(shape.scale->written, "K") == 0 &&
                         end_sharing_scale(classifier, token, signs, count, &shared_sign) == NULL;
  /* The amount's new text (minus and digits) and its sign, kept before
   * the cuts below change the token. */
  sx_norm_buffer_t amount, sign;
  sx_norm_buffer_init(&amount);
  sx_norm_buffer_init(&sign);
  sx_norm_buffer_append_n(&amount, token->text, shape.minus);
  sx_norm_buffer_append_n(&amount, whole, shape.whole_length);
  if (thousands) sx_norm_buffer_append(&amount, "000");
  sx_norm_buffer_append_n(&sign, token->text + shape.minus, shape.sign_length);
  sx_status_t status = sx_norm_buffer_status(&amount);
  if (status == SX_STATUS_SUCCESS) status = sx_norm_buffer_status(&sign);
  sx_text_token_t* last = shape.decimals != NULL ? shape.decimals : token;
  if (status == SX_STATUS_SUCCESS && shape.scale != NULL && shape.scale_token == NULL) {
    /* The glued scale becomes a word of its own. */
    const size_t at = last == token ? shape.minus + shape.sign_length + shape.whole_length
                                    : shape.decimal_length;
    status = split_at(last, list, at);
    if (status == SX_STATUS_SUCCESS) {
      shape.scale_token = last->next;
      shape.scale_token->type = SX_TEXT_TOKEN_TYPE_NONE;
    }
  }
  if (status == SX_STATUS_SUCCESS && shape.scale_marks > 0) {
    /* billion): the marks follow as symbols of their own. */
    status = split_marks(shape.scale_token, list, shape.scale_marks);
  }
  if (status == SX_STATUS_SUCCESS && shape.scale_rest > 0) {
    status = cut_end_mark(shape.scale_token, list, shape.scale_rest, signs, count);
  }
  if (status == SX_STATUS_SUCCESS && shape.decimal_rest > 0) {
    status = cut_end_mark(shape.decimals, list, shape.decimal_rest, signs, count);
  }
  if (status == SX_STATUS_SUCCESS && shape.decimal_marks > 0) {
    status = split_marks(shape.decimals, list, shape.decimal_marks);
  }
  if (status == SX_STATUS_SUCCESS && thousands) {
    status = set_text(shape.scale_token, sign.data, strlen(sign.data));
    if (status == SX_STATUS_SUCCESS) {
      shape.scale_token->type = money->currency;
      shape.scale_token->word_index = shape.row;
    }
  } else if (status == SX_STATUS_SUCCESS && shape.scale_token != NULL) {
    last = shape.scale_token;
    const char* word = one ? shape.scale->one : shape.scale->many;
    if (word != NULL && dotted(shape.scale, last)) {
      /* Mio.: the abbreviation rule reads it with its "." */
      last = last->next;
    } else if (word != NULL) {
      status = set_text(shape.scale_token, word, strlen(word));
    }
  }
  if (status == SX_STATUS_SUCCESS && shape.other_mark != NULL) {
    /* $0.002 where the language writes a decimal comma: its own mark, so
     * that the number reads as a decimal, never as groups. */
    status = set_text(shape.other_mark, money->decimal_mark, 1);
  }
  if (status == SX_STATUS_SUCCESS && !thousands) status = put_sign_after(money, last, list, sign.data, shape.row);
  if (status == SX_STATUS_SUCCESS) status = set_text(token, amount.data, strlen(amount.data));
  sx_norm_buffer_free(&amount);
  sx_norm_buffer_free(&sign);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("1f77f01");
    return status;
  }
  /* The amount reads as the number it now is. */
  token->type = SX_TEXT_TOKEN_TYPE_NONE;
  token->word_index = -1;
  *done = true;
  status = shape.scale != NULL && !thousands ? share_scale(classifier, token, list, signs, count) : SX_STATUS_SUCCESS;
  if (status != SX_STATUS_SUCCESS) return status;
  return sx_norm_classify_rules(classifier, token, list);
}

namespace {

/* Whether `token` is a cardinal, the language's own "1" among them. */
bool is_cardinal(const sx_norm_language_t* settings, const sx_text_token_t* token) {
  return token->type == SX_TEXT_TOKEN_TYPE_CARDINAL ||
         (settings->money.one != SX_TEXT_TOKEN_TYPE_NONE && token->type == settings->money.one);
}

/* Whether `token` is a number: a cardinal, a negative one or the digits
 * after a decimal mark. */
bool is_number(const sx_norm_language_t* settings, const sx_text_token_t* token) {
  return token != NULL && (is_cardinal(settings, token) ||
                           token->type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL ||
                           token->type == settings->types.decimal_digits);
}

/* Whether `text` is a scale as written or as the words it reads. */
bool said_scale(const sx_norm_money_t* money, const char* text) {
  /* Mio.: a scale written with its "." as one token */
  char undotted[16] = {0};
  const size_t n = strlen(text);
  if (n > 1 && n <= sizeof(undotted) && text[n - 1] == '.') memcpy(undotted, text, n - 1);
  for (int32_t i = 0; i < money->scale_count; ++i) {
    const sx_norm_money_scale_t* scale = &money->scales[i];
    if (same_letters(scale->written, text) || (scale->one != NULL && strcmp(scale->one, text) == 0) ||
        (scale->many != NULL && strcmp(scale->many, text) == 0) ||
        (scale->dotted && undotted[0] != '\0' && same_letters(scale->written, undotted))) {
      return true;
    }
  }
  return false;
}

/* Whether the number that ends at `last` reads as one before a scale: the
 * cardinal "1", or (where the language says so) one and some tenths. */
bool number_is_one(const sx_norm_language_t* settings, const sx_text_token_t* last) {
  if (is_cardinal(settings, last)) return text_is(last, "1");
  if (last->type != settings->types.decimal_digits || !settings->money.below_two_is_one) return false;
  const sx_text_token_t* mark = last->prev;
  return mark != NULL && text_is(mark->prev, "1");
}

/* Digits with a capital scale letter glued after them and a sign or code
 * set apart after that (3B USD, 2M €): the digits, then the scale's word,
 * which the currency after it follows as after a scale word. */
sx_status_t read_glued_scale_letter(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                    sx_text_token_list_t* list, const char* const* signs,
                                    int32_t count, bool* done) {
  const sx_norm_language_t* settings = classifier->settings;
  const size_t n = digit_run(token->text);
  if (n == 0 || !upper_letter(token->text + n)) return SX_STATUS_SUCCESS;
  const sx_norm_money_scale_t* scale = glued_scale(&settings->money, token->text + n);
  const sx_text_token_t* sign = after(settings, token);
  if (scale == NULL || sign == NULL || sign == token->next || sx_norm_table_find(signs, count, sign->text) < 0) {
    return SX_STATUS_SUCCESS;
  }
  const char* word = n == 1 && token->text[0] == '1' ? scale->one : scale->many;
  sx_status_t status = split_at(token, list, n);
  if (status == SX_STATUS_SUCCESS) status = set_text(token->next, word, strlen(word));
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("1f77f01");
    return status;
  }
  token->next->type = SX_TEXT_TOKEN_TYPE_WORD;
  token->type = SX_TEXT_TOKEN_TYPE_NONE;
  token->word_index = -1;
  *done = true;
  return sx_norm_classify_rules(classifier, token, list);
}

/* Whether the scale is written with the currency it says (万円: another
 * scale of the language, 万, and the currency's one ideograph after it;
 * not BN after B). */
bool says_own_currency(const sx_norm_money_t* money, const sx_norm_money_scale_t* scale) {
  const size_t n = strlen(scale->written);
  for (int32_t i = 0; i < money->scale_count; ++i) {
    const size_t m = strlen(money->scales[i].written);
    const unsigned char rest = (unsigned char)scale->written[m < n ? m : 0];
    if (m + 3 == n && strncmp(money->scales[i].written, scale->written, m) == 0 && (rest & 0xF0) == 0xE0) {
      return true;
    }
  }
  return false;
}

/* A scale abbreviation set apart after a number and before a sign or code
 * (5 mln €): its word; with a sign glued after it (45 k€, 3 M€), the word
 * and then the sign cut off as the currency read after it. */
sx_status_t read_scale_after_number(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                    sx_text_token_list_t* list, const char* const* signs,
                                    int32_t count, bool* done) {
  const sx_norm_language_t* settings = classifier->settings;
  const sx_text_token_t* p = before(settings, token);
  if (!is_number(settings, p) || p == token->prev) return SX_STATUS_SUCCESS;
  const sx_norm_money_scale_t* scale = money_scale(&settings->money, token->text);
  size_t letters = strlen(token->text);
  int32_t row = -1;
  if (scale == NULL) {
    /* k€: the letters, then a whole sign. */
    size_t sign = 0;
    for (size_t at = 1; at < letters && row < 0; ++at) {
      /* A capital word that spells a scale and a code (BAUD, MARS) is
       * a word: only a sign is glued after a scale. */
      if (sx_norm_table_find(signs, count, token->text + at) < 0 || is_code(token->text + at)) continue;
      char head[8];
      if (at >= sizeof head) break;
      memcpy(head, token->text, at);
      head[at] = '\0';
      scale = glued_scale(&settings->money, head);
      if (scale == NULL) continue;
      row = sx_norm_table_find(signs, count, token->text + at);
      sign = at;
    }
    if (row < 0) return SX_STATUS_SUCCESS;
    letters = sign;
  } else if (scale->one == NULL || dotted(scale, token) ||
             (strlen(scale->written) < 2 && !upper_letter(token->text))) {
    /* A lone small letter is a unit (5 m $ is metres); a capital before a
     * sign is the scale (12,3 M $). */
    return SX_STATUS_SUCCESS;
  } else {
    /* Only before a sign or code, closing marks glued after it or not
     * ("(5 Mio €)"): without one, 25 mi may be miles; a scale that says
     * its currency takes no other (2万円\nUSD 10). */
    const sx_text_token_t* sign = after(settings, token);
    char bare[16] = {0};
    const size_t n = sign != NULL ? strlen(sign->text) - trailing_marks(sign->text) : 0;
    if (n > 0 && n < sizeof bare) memcpy(bare, sign->text, n);
    if (sign == NULL || sign == token->next || sx_norm_table_find(signs, count, bare) < 0 ||
        says_own_currency(&settings->money, scale)) {
      return SX_STATUS_SUCCESS;
    }
  }
  sx_status_t status = SX_STATUS_SUCCESS;
  if (row >= 0) {
    status = split_at(token, list, letters);
    if (status == SX_STATUS_SUCCESS) {
      token->next->type = settings->money.currency;
      token->next->word_index = row;
    }
  }
  const char* word = number_is_one(settings, p) ? scale->one : scale->many;
  if (status == SX_STATUS_SUCCESS) status = set_text(token, word, strlen(word));
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("1f77f01");
    return status;
  }
  token->type = SX_TEXT_TOKEN_TYPE_WORD;
  *done = true;
  return SX_STATUS_SUCCESS;
}


/* A sign or code alone, or glued to the closing marks after it ("€)",
 * "$”."), the tokens not cut yet. */
bool sign_before_marks(const sx_text_token_t* token, const char* const* signs, int32_t count) {
  if (whole_sign(token, signs, count)) return true;
  const size_t n = strlen(token->text);
  const size_t marks = trailing_marks(token->text);
  char sign[32];
  if (marks == 0 || n >= sizeof sign || token->kind == SX_TEXT_TOKEN_KIND_CUSTOM) return false;
  memcpy(sign, token->text, n - marks);
  sign[n - marks] = '\0';
  return sx_norm_table_find(signs, count, sign) >= 0;
}

/* The last token of the scale word `token` (its "." where it is written
 * with one: Mio.), or NULL where `token` is no scale word. */
const sx_text_token_t* scale_end(const sx_norm_language_t* settings, const sx_text_token_t* token) {
  if (token == NULL || !said_scale(&settings->money, token->text)) return NULL;
  const sx_norm_money_scale_t* scale = money_scale(&settings->money, token->text);
  return scale != NULL && dotted(scale, token) ? token->next : token;
}

/* Whether the number that begins at `token` is a price: its sign or code
 * follows it, glued (20€, 20,50€) or set apart (20 €, 2 000 €, 20,50 EUR),
 * past the marks and groups of the number. */
bool sign_follows(const sx_norm_language_t* settings, const sx_text_token_t* token,
                  const char* const* signs, int32_t count) {
  const sx_text_token_t* last = token;
  const sx_text_token_t* next = after(settings, last);
  while (next != NULL) {
    /* the groups and cents, the last perhaps with its sign (1.874€) */
    if (!last->space_follows && next == last->next && (text_is(next, ",") || text_is(next, ".")) &&
        !next->space_follows && next->next != NULL && digits_n(next->next->text, 1)) {
      last = next->next;
    } else if (next != last->next && digits_n(next->text, 3) && !(next->text[3] >= '0' && next->text[3] <= '9')) {
      last = next;
    } else {
      break;
    }
    next = after(settings, last);
  }
  int32_t row = -1;
  size_t sign = 0;
  /* 2 Mio. €: the scale word set apart between the number and its sign */
  const sx_text_token_t* scale = scale_end(settings, next);
  if (scale != NULL) next = after(settings, scale);
  return ends_in_currency(last->text, &row, &sign, signs, count) ||
         (next != NULL && sign_before_marks(next, signs, count));
}

sx_status_t minus_before_answer(const sx_norm_language_t* settings, sx_text_token_t* dash, const char* const* signs,
                                int32_t count);

/* Whether the number set apart after the sign `sign` begins with digits
 * (R$ 2.200 after a dash: the first group). */
bool spaced_first_digits(const sx_norm_language_t* settings, const sx_text_token_t* sign) {
  const sx_text_token_t* number = after(settings, sign);
  return number != NULL && number != sign->next && digits_n(number->text, 1);
}

/* A sign or amount that follows an amount and a dash (10 €-20 €, $10-$20,
 * 10 € – 20 €): the dash, which the tokeniser dropped, comes back as the
 * range dash before it, cut from its written word. A dash set apart by
 * spaces is a range only between two prices, each with its sign (10 € –
 * 20 €, $10 – $20); before anything else it stays the pause it is in
 * prose. */
sx_status_t put_range_dash(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                           sx_text_token_list_t* list, const char* const* signs, int32_t count,
                           bool* done) {
  const sx_norm_language_t* settings = classifier->settings;
  /* The amount before, past the spaces and, among a stream's pending
   * tokens, the dash standing alone between them. */
  const sx_text_token_t* p = token->prev;
  bool spaced = false;
  while (p != NULL && (is_separator(settings, p) ||
                       (sx_text_token_is_dash(p) && p->type != SX_TEXT_TOKEN_TYPE_RANGE_DASH))) {
    spaced = spaced || p->dash_follows || sx_text_token_is_dash(p);
    p = p->prev;
  }
  /* Only an amount opens a range: after a sign with no number or amount
   * before it the dash is a minus (€-5). */
  if (p == NULL || !is_money_type(&settings->money, p->type)) return SX_STATUS_SUCCESS;
  const sx_text_token_t* amount = p->type == settings->money.currency ? before(settings, p) : p;
  if (amount != p && text_is(amount, "\n")) amount = before(settings, amount); /* 10\n€ – 20 € */
  /* $50k-$80k: the scale read before the sign of the first amount */
  if (amount != NULL && amount != p && said_scale(&settings->money, amount->text)) {
    amount = before(settings, amount);
  }
  if (amount == NULL || !(amount == p || digits(amount->text) || number_digits(classifier, amount) ||
                          is_money_type(&settings->money, amount->type))) {
    return SX_STATUS_SUCCESS;
  }
  /* 1,5 €-2 €: cutting the sign from the dash leaves the dash's mark on
   * the decimals before the sign. */
  const bool dash = p->dash_follows || (amount != p && amount->dash_follows && !text_is(amount, "\n"));
  if (!dash && !spaced) return SX_STATUS_SUCCESS;
  int32_t length = 0;
  const bool sign = sx_norm_table_prefix(signs, count, token->text, &length) >= 0;
  const bool digit = token->text[0] >= '0' && token->text[0] <= '9';
  if (!digit && !(sign && token->text[length] >= '0' && token->text[length] <= '9') &&
      !(sign && token->text[length] == '\0' && (bare_number(after(settings, token)) || ((dash || spaced) && spaced_first_digits(settings, token))))) {
    return SX_STATUS_SUCCESS;
  }
  if (!dash && digit && !sign_follows(settings, token, signs, count)) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t text;
  sx_norm_buffer_init(&text);
  sx_norm_buffer_append(&text, "-");
  sx_norm_buffer_append(&text, token->text);
  sx_status_t status = sx_norm_buffer_status(&text);
  if (status == SX_STATUS_SUCCESS) status = set_text(token, text.data, strlen(text.data));
  sx_norm_buffer_free(&text);
  if (status == SX_STATUS_SUCCESS) status = split_at(token, list, 1);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("1f77f01");
    return status;
  }
  token->type = SX_TEXT_TOKEN_TYPE_RANGE_DASH;
  token->next->type = SX_TEXT_TOKEN_TYPE_NONE;
  token->next->word_index = -1;
  *done = true;
  return minus_before_answer(settings, token, signs, count);
}

/* A unit or time word after a range whose first end has its sign and
 * whose second is a bare number, and a "/" written together ($10-15/hour,
 * $20–30/month): the price per unit is the whole range's, which reads as
 * its numbers, then the currency (TEN TO FIFTEEN DOLLARS PER HOUR); the
 * "/" is then read as after any amount. */
sx_status_t read_range_per_unit(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                sx_text_token_list_t* list, const char* const* signs, int32_t count) {
  const sx_norm_language_t* settings = classifier->settings;
  sx_text_token_t* slash = token->prev;
  if (settings->units.per_word == NULL || !text_is(slash, "/") || slash->space_follows) return SX_STATUS_SUCCESS;
  const unsigned char c = (unsigned char)token->text[0];
  if (c < 0x80 && !((c | 0x20) >= 'a' && (c | 0x20) <= 'z')) return SX_STATUS_SUCCESS;
  sx_text_token_t* second = slash->prev;
  sx_text_token_t* dash = second != NULL ? second->prev : NULL;
  sx_text_token_t* first = dash != NULL ? dash->prev : NULL;
  int32_t length = 0;
  if (first == NULL || second->space_follows || dash->space_follows || first->space_follows ||
      dash->type != SX_TEXT_TOKEN_TYPE_RANGE_DASH || second->type != SX_TEXT_TOKEN_TYPE_CARDINAL ||
      !digits(second->text) || first->type != settings->money.money) {
    return SX_STATUS_SUCCESS;
  }
  const int32_t row = sx_norm_table_prefix(signs, count, first->text, &length);
  if (row < 0 || !digits(first->text + length) || first->word_index < 0) return SX_STATUS_SUCCESS;
  char sign[16];
  if ((size_t)length >= sizeof sign) return SX_STATUS_SUCCESS;
  memcpy(sign, first->text, (size_t)length);
  sign[length] = '\0';
  const int32_t currency = first->word_index;
  sx_status_t status = put_sign_after(&settings->money, second, list, sign, currency);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("1f77f01");
    return status;
  }
  return read_without_sign(classifier, first, list, (size_t)length);
}

/* A scale word `token` set apart after the bare number that ends a range
 * whose first end has its sign ($2.5-3 million, $5–10 million): the second
 * end takes the first end's sign and reads as an amount with its scale,
 * which the first end then shares (share_scale). */
/* The value of whole digits and the digits after their decimal mark (or
 * NULL), for comparing the ends of a range. */
static double written_value(const char* whole, const char* decimals) {
  double value = (double)strtoull(whole, NULL, 10);
  double place = 0.1;
  for (const char* d = decimals; d != NULL && *d >= '0' && *d <= '9'; ++d, place /= 10) value += (*d - '0') * place;
  return value;
}

sx_status_t sign_bare_scaled_end(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                 sx_text_token_list_t* list, const char* const* signs, int32_t count,
                                 bool* done) {
  const sx_norm_language_t* settings = classifier->settings;
  const sx_norm_money_t* money = &settings->money;
  if (money_scale(money, token->text) == NULL) return SX_STATUS_SUCCESS;
  /* the second end's own sign, already read after its scale ($3 million) */
  const sx_text_token_t* own = after(settings, token);
  /* past the "." of a scale written with it (2 Mio. €) */
  if (own != NULL && own == token->next && text_is(own, ".")) own = after(settings, own);
  if (own != NULL && (own->type == money->currency || whole_sign(own, signs, count))) return SX_STATUS_SUCCESS;
  sx_text_token_t* second = token->prev;
  while (second != NULL && is_separator(settings, second)) second = second->prev;
  if (second == NULL || second == token->prev || !digits(second->text)) return SX_STATUS_SUCCESS;
  /* 367.6 million: the end begins at the whole digits before its decimals */
  sx_text_token_t* mark = second->prev;
  const bool decimals = text_is(mark, money->decimal_mark) && !mark->space_follows && mark->prev != NULL &&
                        !mark->prev->space_follows && digits(mark->prev->text);
  if (decimals) second = mark->prev;
  if (!decimals && second->type != SX_TEXT_TOKEN_TYPE_CARDINAL) return SX_STATUS_SUCCESS;
  /* the ends parted by a dash, glued or set apart ($5 - 10 million), or
   * by the language's word for "to" ($5 to 10 million) */
  sx_text_token_t* word = range_word_before(settings, second);
  sx_text_token_t* dash = word != NULL ? word : before(settings, second);
  sx_text_token_t* first = dash != NULL ? before(settings, dash) : NULL;
  if (first == NULL || (word == NULL && dash->type != SX_TEXT_TOKEN_TYPE_RANGE_DASH)) return SX_STATUS_SUCCESS;
  /* the sign: written before the first end's digits ($5), or already read
   * after its decimals ($2.5 as 2 . 5 $) */
  int32_t length = 0;
  const char* sign = NULL;
  const char* whole = NULL;
  const char* first_tenths = NULL;
  if (first->type == money->money && sx_norm_table_prefix(signs, count, first->text, &length) >= 0 &&
      digits(first->text + length)) {
    sign = first->text;
    whole = first->text + length;
  } else if (first->type == money->currency && sx_norm_table_find(signs, count, first->text) >= 0) {
    sign = first->text;
    length = (int32_t)strlen(first->text);
    const sx_text_token_t* w = first->prev != NULL && first->prev->prev != NULL ? first->prev->prev->prev : NULL;
    whole = w != NULL && digits(w->text) ? w->text : NULL;
    first_tenths = whole != NULL && digits(first->prev->text) ? first->prev->text : NULL;
  } else {
    return SX_STATUS_SUCCESS;
  }
  /* A range that shares the scale rises: a number no larger after a first
   * end that would share it counts something else ($5 to 2 million
   * families). */
  if (whole != NULL && strlen(whole) <= 3 &&
      written_value(second->text, decimals ? mark->next->text : NULL) <= written_value(whole, first_tenths)) {
    return SX_STATUS_SUCCESS;
  }
  sx_norm_buffer_t text;
  sx_norm_buffer_init(&text);
  sx_norm_buffer_append_n(&text, sign, (size_t)length);
  sx_norm_buffer_append(&text, second->text);
  sx_status_t status = sx_norm_buffer_status(&text);
  if (status == SX_STATUS_SUCCESS) status = set_text(second, text.data, strlen(text.data));
  sx_norm_buffer_free(&text);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("1f77f01");
    return status;
  }
  second->type = SX_TEXT_TOKEN_TYPE_NONE;
  second->word_index = -1;
  *done = true;
  return sx_norm_classify_rules(classifier, second, list);
}

/* A unit or time word after an amount or a number and a "/" written
 * together ($5/month, 3,50 €/kg, 1,500/day): the "/" reads as the
 * language's word for "per". */
void read_per_unit(const sx_norm_language_t* settings, sx_text_token_t* token) {
  sx_text_token_t* slash = token->prev;
  if (settings->units.per_word == NULL || !text_is(slash, "/") || slash->space_follows) return;
  const sx_text_token_t* amount = slash->prev;
  if (amount == NULL || amount->space_follows) return;
  /* a number, or a scale word after one (10.5 billion/month) */
  const sx_text_token_t* scaled = money_scale(&settings->money, amount->text) != NULL ? before(settings, amount) : NULL;
  if (scaled != NULL) amount = scaled;
  const bool number = amount->type == SX_TEXT_TOKEN_TYPE_CARDINAL ||
                      amount->type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL ||
                      amount->type == settings->types.decimal_digits;
  if (!number && !is_money_type(&settings->money, amount->type)) return;
  const unsigned char c = (unsigned char)token->text[0];
  if (c < 0x80 && !((c | 0x20) >= 'a' && (c | 0x20) <= 'z')) return;
  slash->type = settings->types.unit_slash;
}

}  // namespace

namespace {

/* Bytes of the marks glued after an amount that end `text`: closing
 * brackets and quotes after digits ("1.000)" ends in "000)"), and after
 * digits and a sign or code also a mark that ends a clause ("2.500€."
 * ends in "500€."); 0 for none or any other text. */
size_t closing_marks(const char* text, const char* const* signs, int32_t count) {
  static const char* const kClosing[] = {")", "]", "\"", "\xE2\x80\x9D", "\xC2\xBB"};
  const size_t n = strlen(text);
  const size_t d = digit_run(text);
  if (d == 0) return 0;
  size_t end = n;
  for (bool found = true; found && end > d;) {
    found = false;
    for (const char* mark : kClosing) {
      const size_t m = strlen(mark);
      if (m <= end - d && strncmp(text + end - m, mark, m) == 0) {
        end -= m;
        found = true;
      }
    }
  }
  if (end == d) return n - end;
  if (strchr(".,;:!?", text[end - 1]) != NULL) --end;
  char amount[64];
  if (end == n || end >= sizeof amount) return 0;
  memcpy(amount, text, end);
  amount[end] = '\0';
  int32_t row = -1;
  size_t sign = 0;
  return ends_in_currency(amount, &row, &sign, signs, count) && digits_n(amount, end - sign) ? n - end : 0;
}

/* Digits glued to "/" and a word (10/mês): the digits are cut off, so an
 * amount and its sign set apart before them can join. The length of the
 * digits, or 0. */
size_t digits_before_slash(const char* text) {
  const size_t d = digit_run(text);
  if (d == 0 || text[d] != '/' || text[d + 1] == '\0') return 0;
  for (const char* p = text + d + 1; *p != '\0'; ++p) {
    if ((*p >= '0' && *p <= '9') || *p == '/') return 0;
  }
  return d;
}

}  // namespace

namespace {

/* The byte length of the range mark that begins `text`, or 0. */
size_t range_mark_at(const char* text) {
  static const char* const kMarks[] = {"~", "-", "\xE2\x80\x93", "\xE3\x80\x9C", "\xEF\xBD\x9E"};
  for (const char* mark : kMarks) {
    if (strncmp(text, mark, strlen(mark)) == 0) return strlen(mark);
  }
  return 0;
}

}  // namespace

const char* amount_digits(const char* text, bool* sign) {
  int32_t length = 0;
  *sign = sx_norm_currency_prefix(text, &length) >= 0;
  const char* p = *sign ? text + length : text;
  if (!(*p >= '0' && *p <= '9')) return NULL;
  while ((*p >= '0' && *p <= '9') || ((*p == ',' || *p == '.') && p[1] >= '0' && p[1] <= '9')) ++p;
  return p;
}

sx_status_t cut_amount_range(const char* text, bool (*is_range)(const char* left, const char* right),
                             char** cut) {
  *cut = NULL;
  size_t at = 0, mark = 0;
  for (size_t p = 0; text[p] != '\0'; ++p) {
    const size_t n = range_mark_at(text + p);
    if (n == 0) continue;
    if (mark != 0) return SX_STATUS_SUCCESS;
    at = p;
    mark = n;
  }
  char left[64];
  if (mark == 0 || at == 0 || at >= sizeof left) return SX_STATUS_SUCCESS;
  memcpy(left, text, at);
  left[at] = '\0';
  if (!is_range(left, text + at + mark)) return SX_STATUS_SUCCESS;
  const size_t length = strlen(text);
  char* out = (char*)sx_vesk_malloc(length + 4);
  if (out == NULL) return sx_text_report_out_of_memory();
  memcpy(out, text, at);
  memcpy(out + at, " ~ ", 3);
  memcpy(out + at + 3, text + at + mark, length - at - mark + 1);
  *cut = out;
  return SX_STATUS_SUCCESS;
}

namespace {

/* The length of the ASCII letters that begin `text`. */
size_t letter_run(const char* text) {
  size_t n = 0;
  while ((text[n] | 0x20) >= 'a' && (text[n] | 0x20) <= 'z') ++n;
  return n;
}

/* Whether a range's first end is a whole number of up to three digits and
 * its second end a whole number with its scale letters (10-20k, 5~10M),
 * the word it counts glued after them in a script of its own (3-5k명). */
bool shared_scale_range(const char* left, const char* right) {
  const size_t n = strspn(left, "0123456789");
  const size_t m = strspn(right, "0123456789");
  const size_t letters = letter_run(right + m);
  const unsigned char after = (unsigned char)right[m + letters];
  return n > 0 && n <= 3 && left[0] != '0' && left[n] == '\0' && m > 0 && scale_letters(right + m, letters) &&
         (after == '\0' || after >= 0x80);
}

}  // namespace

sx_status_t cut_shared_scale_range(const char* text, char** cut) {
  *cut = NULL;
  char* range = NULL;
  sx_status_t status = cut_amount_range(text, shared_scale_range, &range);
  if (status != SX_STATUS_SUCCESS || range == NULL) return status;
  const size_t first = strspn(range, "0123456789");
  const size_t length = strlen(range);
  /* the scale letters of the second end, after the " ~ " and its digits */
  const char* second = range + first + 3;
  const char* scale = second + strspn(second, "0123456789");
  const size_t letters = letter_run(scale);
  *cut = (char*)sx_vesk_malloc(length + letters + 1);
  if (*cut == NULL) {
    free(range);
    return sx_text_report_out_of_memory();
  }
  memcpy(*cut, range, first);
  memcpy(*cut + first, scale, letters);
  memcpy(*cut + first + letters, range + first, length - first + 1);
  free(range);
  return SX_STATUS_SUCCESS;
}

sx_status_t cut_open_range_mark(const char* text, char** cut) {
  *cut = NULL;
  bool sign = false;
  const char* end = amount_digits(text, &sign);
  if (end == NULL || sign) return SX_STATUS_SUCCESS;
  end += letter_run(end);
  static const char* const kMarks[] = {"~", "\xE3\x80\x9C", "\xEF\xBD\x9E"};
  bool mark = false;
  for (const char* m : kMarks) mark = mark || strcmp(end, m) == 0;
  if (!mark) return SX_STATUS_SUCCESS;
  const size_t at = (size_t)(end - text);
  const size_t length = strlen(text);
  *cut = (char*)sx_vesk_malloc(length + 2);
  if (*cut == NULL) return sx_text_report_out_of_memory();
  memcpy(*cut, text, at);
  (*cut)[at] = ' ';
  memcpy(*cut + at + 1, end, length - at + 1);
  return SX_STATUS_SUCCESS;
}

namespace {

/* Whether the number whose last group is `token` ends there as written:
 * nothing, a space, a dash, a "+", a price per unit or a mark that ends a
 * clause or closes a bracket after it ($1,000, $1,000. $1,000–$2,000,
 * $1,000/Monat); not digits going on after a mark ($1,000,50). */
bool amount_written_whole(const sx_text_token_t* token) {
  static const char* const kMarks[] = {".", ",", ";", ":", "!", "?", ")", "]", "\"", "\xE2\x80\x9D", "\xC2\xBB"};
  const sx_text_token_t* next = token->next;
  if (token->space_follows || next == NULL || next->kind == SX_TEXT_TOKEN_KIND_SEPARATOR) return true;
  if (ends_before_dash_or_rate(token) || plus_ends_word(next) || sx_norm_marks_end_word(token)) return true;
  for (const char* mark : kMarks) {
    if (text_is(next, mark)) {
      return next->space_follows || next->next == NULL || next->next->kind == SX_TEXT_TOKEN_KIND_SEPARATOR ||
             text_is(next->next, "\n") || !digits_n(next->next->text, 1);
    }
  }
  return false;
}

/* An amount with its sign written before it and the language's decimal
 * mark then groups of exactly three digits ($1,000 where the decimal mark
 * is a comma, $1.500.000 where it is a point): the groups are thousands,
 * as where the amount is written another language's way inside a reply;
 * but one group that sign_group_is_decimals calls decimals ($0.002,
 * $3.459 where the language writes a point) is left to the decimal
 * reading. The run merges into `token`, its last group. */
sx_status_t merge_sign_thousands(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                 sx_text_token_list_t* list, const char* const* signs, int32_t count,
                                 bool* done) {
  const sx_norm_language_t* settings = classifier->settings;
  const char* mark = settings->money.decimal_mark;
  if (!digits_n(token->text, 3) || token->text[3] != '\0' || !amount_written_whole(token)) {
    return SX_STATUS_SUCCESS;
  }
  sx_text_token_t* first = token;
  for (;;) {
    sx_text_token_t* comma = first->prev;
    if (!text_is(comma, mark) || comma->space_follows || comma->prev == NULL || comma->prev->space_follows) {
      return SX_STATUS_SUCCESS;
    }
    first = comma->prev;
    if (!digits_n(first->text, 3) || first->text[3] != '\0') break;
  }
  int32_t length = 0;
  const int32_t row = sx_norm_table_prefix(signs, count, first->text, &length);
  const size_t whole = strlen(first->text) - (size_t)length;
  if (row < 0 || first->type != settings->money.money || whole == 0 || whole > 3 || !digits(first->text + length)) {
    return SX_STATUS_SUCCESS;
  }
  if (first->next->next == token &&
      sign_group_is_decimals(&settings->money, first->text, (size_t)length, first->text + length, whole)) {
    return SX_STATUS_SUCCESS;
  }
  sx_norm_buffer_t text;
  sx_norm_buffer_init(&text);
  for (const sx_text_token_t* t = first;; t = t->next) {
    if (!text_is(t, mark)) sx_norm_buffer_append(&text, t->text);
    if (t == token) break;
  }
  const int32_t gender = first->gender;
  sx_status_t status = sx_norm_buffer_status(&text);
  if (status == SX_STATUS_SUCCESS) status = join_amount(first, token, list, text.data, settings->money.money, row);
  sx_norm_buffer_free(&text);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("1f77f01");
    return status;
  }
  token->gender = gender;
  *done = true;
  return SX_STATUS_SUCCESS;
}

/* Whether `text` begins with a sign or code and a digit ($50k, €2.5). */
bool sign_then_digit(const char* text, const char* const* signs, int32_t count) {
  int32_t length = 0;
  return sx_norm_table_prefix(signs, count, text, &length) >= 0 && text[length] >= '0' && text[length] <= '9';
}

/* Where a range dash stands in `text` between a first part and an amount
 * with its sign ("$50k-$80k", "5M–$2M", "9-R$" of R$ 5,9-R$ 8): its offset
 * and length in *at and *mark (0: none). */
void signed_range_dash(const char* text, const char* const* signs, int32_t count, size_t* at, size_t* mark) {
  static const char* const kDashes[] = {"-", "\xE2\x80\x93"};
  *at = *mark = 0;
  for (const char* dash : kDashes) {
    const char* found = strstr(text, dash);
    if (found == NULL || found == text) continue;
    const char* right = found + strlen(dash);
    /* the second sign may stand apart from its digits (R$ 5,9-R$ 8) */
    if (!(sign_then_digit(right, signs, count) || sx_norm_table_find(signs, count, right) >= 0) ||
        strchr(right, '-') != NULL) {
      return;
    }
    *at = (size_t)(found - text);
    *mark = strlen(dash);
    return;
  }
}

/* The range dash `dash` before an amount reads as the minus where the
 * answer of a calculation follows that amount, its cents or decimals
 * aside ($10-$3=$7, $10-$3.50=$6.50). Failure: the text copy's. */
sx_status_t minus_before_answer(const sx_norm_language_t* settings, sx_text_token_t* dash, const char* const* signs,
                                int32_t count) {
  const sx_text_token_t* last = dash->next;
  /* R$ 200: the sign set apart before the digits */
  const sx_text_token_t* number = last != NULL ? after(settings, last) : NULL;
  if (number != NULL && number != last->next && whole_sign(last, signs, count) &&
      digits_n(number->text, 1)) {
    last = number;
  }
  while (last != NULL && !last->space_follows && last->next != NULL &&
         (text_is(last->next, ".") || text_is(last->next, ",")) && !last->next->space_follows &&
         last->next->next != NULL && digits_n(last->next->next->text, 1)) {
    last = last->next->next;
  }
  /* 2 Mio. € = 8 Mio. €: the scale word and the sign set apart after the
   * digits */
  const sx_text_token_t* scale = last != NULL ? scale_end(settings, after(settings, last)) : NULL;
  if (scale != NULL) {
    last = scale;
    const sx_text_token_t* sign = after(settings, last);
    if (sign != NULL && whole_sign(sign, signs, count)) last = sign;
  }
  /* 3,50 € = 7 €, 3,50 €=7 €: the sign set apart after the digits, the
   * "=" standing after it or glued to it */
  const sx_text_token_t* sign = last != NULL && scale == NULL ? after(settings, last) : NULL;
  int32_t sign_length = 0;
  bool glued_answer = false;
  if (sign != NULL && sign != last->next && sx_norm_table_prefix(signs, count, sign->text, &sign_length) >= 0) {
    const char* rest = sign->text + sign_length;
    if (rest[0] == '\0') last = sign;
    glued_answer = rest[0] == '=' && rest[1] != '>';
  }
  /* $10 - $3 is $7: a word of result and a number after an amount */
  if (last == NULL ||
      !(glued_answer || answer_after_term(settings, last) || sx_norm_result_follows(settings, last))) {
    return SX_STATUS_SUCCESS;
  }
  bool minus = false;
  const sx_status_t status = read_dash_as_minus(settings, dash, &minus);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("1f77f01");
  return status;
}

/* Cuts `token` at the range dash (signed_range_dash) into the part before
 * it, the dash typed as a range's and the amount after it, untyped. */
sx_status_t cut_at_range_dash(sx_text_token_t* token, sx_text_token_list_t* list, size_t at, size_t mark) {
  sx_status_t status = split_at(token, list, at);
  if (status == SX_STATUS_SUCCESS) status = split_at(token->next, list, mark);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("1f77f01");
    return status;
  }
  token->type = SX_TEXT_TOKEN_TYPE_NONE;
  token->word_index = -1;
  token->next->type = SX_TEXT_TOKEN_TYPE_RANGE_DASH;
  token->next->next->type = SX_TEXT_TOKEN_TYPE_NONE;
  token->next->next->word_index = -1;
  return SX_STATUS_SUCCESS;
}

/* Two amounts that each have their sign written as one word with a dash
 * between them ($50k-$80k, $2.5–$3, €1.5M-€2M): the first amount, the
 * range dash and the second amount, each read as it reads alone. The
 * decimals of the first may already stand cut from it ("$2" "." "5-$3"):
 * they are cut from the dash before the first amount is read. */
sx_status_t cut_signed_range(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                             sx_text_token_list_t* list, const char* const* signs, int32_t count, bool* done) {
  const char* text = token->text;
  if (!sign_then_digit(text, signs, count)) return SX_STATUS_SUCCESS;
  size_t at = 0, mark = 0;
  signed_range_dash(text, signs, count, &at, &mark);
  if (mark != 0) {
    sx_status_t status = cut_at_range_dash(token, list, at, mark);
    if (status != SX_STATUS_SUCCESS) return status;
    *done = true;
    status = minus_before_answer(classifier->settings, token->next, signs, count);
    if (status != SX_STATUS_SUCCESS) return status;
    return sx_norm_classify_rules(classifier, token, list);
  }
  const sx_text_token_t* point = token->next;
  const char* decimal_mark = classifier->settings->money.decimal_mark;
  if (token->space_follows || point == NULL || !text_is(point, decimal_mark) || point->space_follows ||
      point->next == NULL || !digits_n(point->next->text, 1)) {
    return SX_STATUS_SUCCESS;
  }
  signed_range_dash(point->next->text, signs, count, &at, &mark);
  if (mark == 0) return SX_STATUS_SUCCESS;
  sx_status_t status = cut_at_range_dash(point->next, list, at, mark);
  if (status != SX_STATUS_SUCCESS) return status;
  /* $10.50-$3.50=$7: the answer after the second amount makes it a minus */
  return minus_before_answer(classifier->settings, point->next->next, signs, count);
}

/* An amount whose groups merged into one word with its sign before it,
 * a minus before that or not ($1,500 as "$1500", -$1,500 as "-$1500"),
 * and then tenths or a scale word ($1,500.5, $1,500 million): when
 * `token` is the tenths or the scale word, the amount reads as one
 * without groups does ($15.5, $15 million), the number and its scale
 * first and the currency after them. */
sx_status_t read_grouped_scaled_amount(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                       sx_text_token_list_t* list, const char* const* signs, int32_t count,
                                       bool* done) {
  const sx_norm_language_t* settings = classifier->settings;
  sx_text_token_t* amount = NULL;
  const sx_text_token_t* mark = token->prev;
  if (digits_n(token->text, 1) && text_is(mark, settings->money.decimal_mark) && !mark->space_follows &&
      mark->prev != NULL && !mark->prev->space_follows) {
    amount = mark->prev;
  } else if (!digits_n(token->text, 1)) {
    amount = before(settings, token);
    if (amount == token->prev) amount = NULL;
  }
  if (amount == NULL || (amount->type != settings->money.money && amount->type != settings->money.negative_money)) {
    return SX_STATUS_SUCCESS;
  }
  const char* signed_text = amount->text + (amount->text[0] == '-' ? 1 : 0);
  int32_t length = 0;
  if (sx_norm_table_prefix(signs, count, signed_text, &length) < 0 || strlen(signed_text + length) <= 3 ||
      !digits(signed_text + length)) {
    return SX_STATUS_SUCCESS;
  }
  if (amount == mark->prev) {
    /* $1,500.5-$2,000: the tenths are cut from the dash of the range
     * first, as after an amount without groups. */
    size_t at = 0, dash = 0;
    signed_range_dash(token->text, signs, count, &at, &dash);
    sx_status_t status = dash != 0 ? cut_at_range_dash(token, list, at, dash) : SX_STATUS_SUCCESS;
    if (status != SX_STATUS_SUCCESS) return status;
  }
  /* Only where `token` is what makes the amount read so. */
  scaled_amount_t shape;
  if (!find_scaled_amount(settings, amount, signs, count, &shape) ||
      (shape.decimals != token && shape.scale_token != token)) {
    return SX_STATUS_SUCCESS;
  }
  sx_text_token_t* point = shape.decimals == token ? token->prev : NULL;
  sx_status_t status = read_scaled_amount(classifier, amount, list, signs, count, done);
  /* The mark read as a dot after the amount and the word at hand read
   * again after the number they now follow. */
  sx_text_token_t* const again[] = {point, token};
  for (sx_text_token_t* t : again) {
    if (status != SX_STATUS_SUCCESS || t == NULL) continue;
    t->type = SX_TEXT_TOKEN_TYPE_NONE;
    t->word_index = -1;
    status = sx_norm_classify_rules(classifier, t, list);
  }
  return status;
}

}  // namespace

sx_status_t read_money_shapes(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                              sx_text_token_list_t* list, const char* const* signs, int32_t count,
                              bool* done) {
  *done = false;
  const sx_norm_language_t* settings = classifier->settings;
  sx_status_t country = read_country_dollar(token);
  if (country != SX_STATUS_SUCCESS) return country;
  if (settings->money.decimal_mark == NULL) return join_spaced_currency(classifier, token, list, signs, count);
  sx_status_t merged = merge_sign_thousands(classifier, token, list, signs, count, done);
  if (merged == SX_STATUS_SUCCESS && !*done) merged = cut_signed_range(classifier, token, list, signs, count, done);
  if (merged == SX_STATUS_SUCCESS && !*done) {
    merged = read_grouped_scaled_amount(classifier, token, list, signs, count, done);
  }
  if (merged != SX_STATUS_SUCCESS || *done) return merged;
  const size_t n = strlen(token->text);
  /* Digits alone are cut from their marks only after a thousands dot
   * ((1.000)) or a sign set apart (($ 5), R$ 10/mês); the language's own
   * number rules read the rest. */
  const sx_text_token_t* p = before(settings, token);
  const bool after_sign = p != NULL && p != token->prev && sx_norm_table_find(signs, count, p->text) >= 0;
  const bool after_mark = text_is(token->prev, ".") && !token->prev->space_follows &&
                          strcmp(settings->money.decimal_mark, ",") == 0;
  size_t cut = closing_marks(token->text, signs, count);
  if (cut > 0 && digits_n(token->text, n - cut) && !after_sign && !after_mark) cut = 0;
  const bool marks = cut > 0;
  if (!marks && after_sign && digits_before_slash(token->text) > 0) cut = n - digits_before_slash(token->text);
  if (cut > 0) {
    /* The amount reads apart from the marks after it, which follow it as
     * tokens of their own (symbols, as the split step would cut them). */
    sx_status_t status = SX_STATUS_SUCCESS;
    if (marks) {
      status = split_marks(token, list, cut);
    } else {
      /* 10/mês: the "/" is a symbol of its own before the word. */
      status = split_at(token, list, n - cut);
      if (status == SX_STATUS_SUCCESS) status = split_at(token->next, list, 1);
      if (status == SX_STATUS_SUCCESS) {
        token->next->kind = SX_TEXT_TOKEN_KIND_SYMBOL;
        token->next->type = SX_TEXT_TOKEN_TYPE_NONE;
        token->next->word_index = -1;
      }
    }
    if (status != SX_STATUS_SUCCESS) return status;
    token->type = SX_TEXT_TOKEN_TYPE_NONE;
    token->word_index = -1;
    *done = true;
    return sx_norm_classify_rules(classifier, token, list);
  }
  /* 12€50, as French menus write 12,50 €: the amount and its sign, then
   * the cents read as a number (DOUZE EUROS CINQUANTE). */
  const size_t whole = digit_run(token->text);
  int32_t sign_length = 0;
  if (whole > 0 && sx_norm_table_prefix(signs, count, token->text + whole, &sign_length) >= 0 &&
      strlen(token->text + whole + sign_length) == 2 && digits(token->text + whole + sign_length)) {
    sx_status_t status = split_at(token, list, whole + (size_t)sign_length);
    if (status != SX_STATUS_SUCCESS) return status;
    token->next->type = SX_TEXT_TOKEN_TYPE_NONE;
    token->type = SX_TEXT_TOKEN_TYPE_NONE;
    *done = true;
    return sx_norm_classify_rules(classifier, token, list);
  }
  sx_status_t range = read_range_per_unit(classifier, token, list, signs, count);
  if (range == SX_STATUS_SUCCESS) range = sign_bare_scaled_end(classifier, token, list, signs, count, done);
  if (range != SX_STATUS_SUCCESS || *done) return range;
  read_per_unit(settings, token);
  if (code_stays_word(classifier, token, NULL)) {
    *done = true;
    return SX_STATUS_SUCCESS;
  }
  if (glued_code_stays_word(classifier, token)) {
    /* COP28 reads as COP 28. */
    sx_status_t status = split_at(token, list, 3);
    if (status != SX_STATUS_SUCCESS) return status;
    token->type = SX_TEXT_TOKEN_TYPE_NONE;
    token->next->type = SX_TEXT_TOKEN_TYPE_NONE;
    token->next->word_index = -1;
    *done = true;
    return SX_STATUS_SUCCESS;
  }
  sx_status_t status = put_range_dash(classifier, token, list, signs, count, done);
  if (status != SX_STATUS_SUCCESS || *done) return status;
  status = read_glued_scale_letter(classifier, token, list, signs, count, done);
  if (status != SX_STATUS_SUCCESS || *done) return status;
  const bool bare = digits(token->text);
  status = join_spaced_currency(classifier, token, list, signs, count);
  /* R$ 5,9-R$ 8: the amount joined to its sign set apart may have its
   * decimals, then a range dash, after it. */
  if (status == SX_STATUS_SUCCESS && bare && sign_then_digit(token->text, signs, count)) {
    status = cut_signed_range(classifier, token, list, signs, count, done);
    if (status != SX_STATUS_SUCCESS || *done) return status;
  }
  if (status == SX_STATUS_SUCCESS) status = read_scaled_amount(classifier, token, list, signs, count, done);
  if (status != SX_STATUS_SUCCESS || *done) return status;
  return read_scale_after_number(classifier, token, list, signs, count, done);
}

sx_status_t classify_money(const sx_norm_classifier_t* classifier, const money_rule_t* rule,
                           sx_text_token_t* token, sx_text_token_list_t* list) {
  bool done = false;
  sx_status_t joined = read_money_shapes(classifier, token, list, sx_norm_currency_signs,
                                         SX_NORM_CURRENCY_COUNT, &done);
  if (joined != SX_STATUS_SUCCESS || done) return joined;
  const char* text = token->text;
  size_t n = strlen(text);
  sx_text_token_t* prev = token->prev;
  bool after_comma = text_is(prev, ",") && !prev->space_follows;
  int32_t length = 0;
  int32_t row = sx_norm_currency_prefix(text, &length);
  int32_t end_row = -1;
  size_t sign = 0;

  if (row >= 0 && digits(text + length)) {
    /* €5 */
    token->type = rule->money;
    token->word_index = row;
    return SX_STATUS_SUCCESS;
  }
  if (ends_in_currency(text, &end_row, &sign)) {
    /* 5€; 000€ of 1.000€; 50€ of 12,50€; after a "," and a space an
     * amount of its own */
    if (after_comma && n - sign != 2) return cut_currency_off(classifier, token, list, sign);
    token->type = rule->money;
    token->word_index = end_row;
    bool end = false;
    if (n - sign == 3) {
      sx_status_t status = rule->group_end(classifier, token, &end);
      if (status != SX_STATUS_SUCCESS) return status;
    }
    if (end) {
      sx_status_t status = rule->merge_digit_groups(token, list);
      if (status != SX_STATUS_SUCCESS) {
        if (rule->group_merge_tag != NULL) SX_PUSH_TAG(rule->group_merge_tag);
        return status;
      }
      token->word_index = end_row;
    } else if (after_comma && glued_number(prev->prev)) {
      int32_t type = prev->prev->type == SX_TEXT_TOKEN_TYPE_CARDINAL ? rule->money
                                                                     : rule->negative_money;
      return merge_amount(prev->prev, token, list, type, end_row);
    }
    return SX_STATUS_SUCCESS;
  }
  if (digits(text) && after_comma && glued_amount(rule, prev->prev)) {
    /* the cents after an amount (€12,50) */
    if (n != 2) return SX_STATUS_SUCCESS;
    return merge_amount(prev->prev, token, list, prev->prev->type, prev->prev->word_index);
  }
  if (text[0] == '-') {
    /* -€5, -5€ */
    int32_t sign_row = sx_norm_currency_prefix(text + 1, &length);
    if ((sign_row >= 0 && digits(text + 1 + length)) ||
        ends_in_currency(text + 1, &sign_row, &sign)) {
      token->type = rule->negative_money;
      token->word_index = sign_row;
    }
    return SX_STATUS_SUCCESS;
  }
  if (row >= 0 && (size_t)length == n) {
    /* 5 €, 5 EUR, € 5 */
    token->type = rule->currency;
    token->word_index = row;
    if (rule->alone != NULL) rule->alone(classifier, token);
  }
  return SX_STATUS_SUCCESS;
}

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

/* Digits followed by a currency sign or code that ends the text: walks the
 * characters after the first; at each non-digit, the first key that begins
 * there must end the text (an earlier end refuses the text); characters
 * where no key begins are passed over, but a range mark ("~", "-") refuses
 * the text. The key's row in *row (-1: none). A
 * byte that begins no character: 111, "0805f91", status 3. */
sx_status_t currency_after_digits(const char* text, int32_t* row) {
  *row = -1;
  bool refused = false;
  const size_t n = strlen(text);
  for (const char* p = text; *p != '\0';) {
    const int32_t length = sx_text_utf8_char_length(p);
    if (length == 0) {
      SX_PUSH(SX_ERR_OUT_OF_RANGE);
      SX_PUSH_TAG("0805f91");
      return SX_STATUS_INVALID_ARGUMENT;
    }
    if (!is_digit(*p)) {
      /* 5~10$ is a range, no amount. */
      if (*p == '~' || *p == '-') refused = true;
      int32_t key_length = 0;
      const int32_t key = sx_norm_currency_prefix(p, &key_length);
      if (key >= 0) {
        if ((size_t)(p - text) + (size_t)key_length == n) {
          *row = key;
        } else {
          refused = true;
        }
      }
    }
    p += length;
  }
  if (refused) *row = -1;
  return SX_STATUS_SUCCESS;
}

/* The "." right before `token` with no space after it, and the token before
 * that one when it has no space after it either; NULL otherwise. */
sx_text_token_t* amount_before_point(sx_text_token_t* token) {
  sx_text_token_t* point = token->prev;
  if (!text_is(point, ".") || point->space_follows) return NULL;
  sx_text_token_t* amount = point->prev;
  return amount != NULL && !amount->space_follows ? amount : NULL;
}

void set_money(sx_text_token_t* token, int32_t type, int32_t row) {
  token->type = type;
  token->word_index = row;
}

/* Digits then a sign or code of `row` at the end of the text. */
sx_status_t classify_trailing(const sx_norm_classifier_t* classifier, const money_rule_t* rule,
                              sx_text_token_t* token, sx_text_token_list_t* list, int32_t row) {
  const char* text = token->text;
  const size_t n = strlen(text);
  const size_t key_length = strlen(sx_norm_currency_signs[row]);
  if (text_is(token->prev, ".") && !token->prev->space_follows && n - key_length != 2) {
    if (!digits_n(text, n - key_length)) return SX_STATUS_SUCCESS;
    return cut_currency_off(classifier, token, list, key_length);
  }
  set_money(token, rule->money, row);
  bool group_end = false;
  sx_status_t status = rule->group_end(classifier, token, &group_end);
  if (status != SX_STATUS_SUCCESS) return status;
  /* The text without its last character (the sign, or the code's last
   * letter) is three bytes: the amount may end a "1,234$" group run. */
  const char* last = text;
  for (const char* p = text; *p != '\0';) {
    const int32_t length = sx_text_utf8_char_length(p);
    if (length == 0) break;
    last = p;
    p += length;
  }
  if (group_end && last - text == 3) {
    status = rule->merge_digit_groups(token, list);
    if (status != SX_STATUS_SUCCESS) {
      if (rule->group_merge_tag != NULL) SX_PUSH_TAG(rule->group_merge_tag);
      return status;
    }
    token->word_index = row;
    return SX_STATUS_SUCCESS;
  }
  sx_text_token_t* amount = amount_before_point(token);
  if (amount != NULL && (amount->type == SX_TEXT_TOKEN_TYPE_CARDINAL ||
                         amount->type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL)) {
    const int32_t type =
        amount->type == SX_TEXT_TOKEN_TYPE_CARDINAL ? rule->money : rule->negative_money;
    return merge_amount(amount, token, list, type, row);
  }
  return SX_STATUS_SUCCESS;
}

}  // namespace

/* The byte length of the currency sign or code that ends `text` after a
 * number without a sign and its scale letters (the "$" of 50k$, the "€"
 * of 1.5M€), or 0. */
static size_t sign_after_scale(const char* text) {
  bool before = false;
  const char* letters = amount_digits(text[0] == '-' ? text + 1 : text, &before);
  if (letters == NULL || before) return 0;
  const size_t n = letter_run(letters);
  int32_t length = 0;
  if (n == 0 || !scale_letters(letters, n) || sx_norm_currency_prefix(letters + n, &length) < 0) return 0;
  return letters[n + (size_t)length] == '\0' ? (size_t)length : 0;
}

sx_status_t classify_point_money(const sx_norm_classifier_t* classifier, const money_rule_t* rule,
                                 sx_text_token_t* token, sx_text_token_list_t* list) {
  bool done = false;
  sx_status_t joined = read_money_shapes(classifier, token, list, sx_norm_currency_signs,
                                         SX_NORM_CURRENCY_COUNT, &done);
  if (joined != SX_STATUS_SUCCESS || done) return joined;
  const char* text = token->text;
  /* 1. A leading currency followed by digits. */
  int32_t key_length = 0;
  const int32_t leading = sx_norm_currency_prefix(text, &key_length);
  if (leading >= 0 && digits(text + key_length)) {
    set_money(token, rule->money, leading);
    return SX_STATUS_SUCCESS;
  }
  /* 2. A number, its scale letters and a trailing currency (50k$, 1.5M€,
   * -50k$) read as with the sign before them ($50k, -$50k): the sign goes
   * first, after a minus, and the rules read the token again. */
  const size_t sign = sign_after_scale(text);
  if (sign > 0) {
    const size_t n = strlen(text);
    const size_t minus = text[0] == '-' ? 1 : 0;
    sx_norm_buffer_t moved;
    sx_norm_buffer_init(&moved);
    sx_norm_buffer_append_n(&moved, text, minus);
    sx_norm_buffer_append(&moved, text + n - sign);
    sx_norm_buffer_append_n(&moved, text + minus, n - sign - minus);
    sx_status_t status = sx_norm_buffer_status(&moved);
    if (status == SX_STATUS_SUCCESS) status = set_text(token, moved.data, n);
    sx_norm_buffer_free(&moved);
    if (status != SX_STATUS_SUCCESS) return status;
    token->type = SX_TEXT_TOKEN_TYPE_NONE;
    token->word_index = -1;
    return sx_norm_classify_rules(classifier, token, list);
  }
  /* 3. Digits then a trailing currency. */
  if (is_digit(text[0])) {
    int32_t row = -1;
    sx_status_t status = currency_after_digits(text, &row);
    if (status != SX_STATUS_SUCCESS) return status;
    if (row >= 0) return classify_trailing(classifier, rule, token, list, row);
  }
  /* 4. Two-digit cents after an amount and its ".". */
  sx_text_token_t* amount = amount_before_point(token);
  if (digits(text) && amount != NULL &&
      (amount->type == rule->money || amount->type == rule->negative_money)) {
    if (strlen(text) != 2) return SX_STATUS_SUCCESS;
    return merge_amount(amount, token, list, amount->type, amount->word_index);
  }
  /* 5. A negative amount: "-$5", "-5$" (a sign alone after "-" is none). */
  if (text[0] == '-') {
    const int32_t key = sx_norm_currency_prefix(text + 1, &key_length);
    if (key >= 0 && digits(text + 1 + key_length)) {
      set_money(token, rule->negative_money, key);
      return SX_STATUS_SUCCESS;
    }
    if (is_digit(text[1])) {
      int32_t row = -1;
      sx_status_t status = currency_after_digits(text + 1, &row);
      if (status != SX_STATUS_SUCCESS) return status;
      if (row >= 0) {
        set_money(token, rule->negative_money, row);
        return SX_STATUS_SUCCESS;
      }
    }
  }
  /* 6. A currency alone after an amount, or after an amount and its
   * scale word (5 万 €). */
  const int32_t alone = sx_norm_table_find(sx_norm_currency_signs, SX_NORM_CURRENCY_COUNT, text);
  const sx_norm_language_t* settings = classifier->settings;
  const sx_text_token_t* p = before(settings, token);
  if (p != NULL && p->type == SX_TEXT_TOKEN_TYPE_WORD && said_scale(&settings->money, p->text)) {
    /* a scale that says its currency (2万円) takes no other */
    const sx_norm_money_scale_t* scale = money_scale(&settings->money, p->text);
    p = scale != NULL && says_own_currency(&settings->money, scale) ? NULL : before(settings, p);
  }
  if (alone >= 0 && is_number(settings, p)) set_money(token, rule->currency, alone);
  return SX_STATUS_SUCCESS;
}

}  // namespace sx_norm
