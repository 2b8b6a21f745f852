/* Japanese classifier rules 3, 7, 8, 9, 12, 13, 14 and 17, and the group
 * merge. The rules the languages share (negative number, range, symbol,
 * fraction, telephone) are listed in the Japanese rule table as they are. */
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/language.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/common/rule_steps.h"
#include "text/normalizers/ja/ja.h"
#include "text/normalizers/ja/ja_keys.h"
#include "text/normalizers/ja/ja_rules.h"
#include "text/normalizers/ja/ja_tokenizer.h"
#include "text/normalizers/ja/ja_types.h"
#include "text/normalizers/tables.h"
#include "text/strings.h"
#include "text/utf8.h"

using namespace sx_norm;

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

/* ---- the end of a number ---- */

/* Whether the token is punctuation of the language; a bad character in it:
 * its status. */
sx_status_t punctuation(const sx_text_token_t* token, bool* out) {
  int flag = 0;
  sx_status_t status = sx_text_is_punctuation(SX_TEXT_LANGUAGE_JA, token->text, &flag);
  *out = flag != 0;
  return status;
}

/* Closing brackets and quotes (full-width "）" and "］" read as ")" and "]"
 * by then). */
const char* const kClosingBrackets[] = {")", "]", "\xE3\x80\x8D" /* 」 */, "\xE3\x80\x8F" /* 』 */,
                                        "\xE3\x80\x91" /* 】 */, "\xE3\x80\x95" /* 〕 */,
                                        "\xE3\x80\x89" /* 〉 */, "\xE3\x80\x8B" /* 》 */};

bool closes_bracket(const sx_text_token_t* token) {
  for (const char* bracket : kClosingBrackets) {
    if (text_is(token, bracket)) return true;
  }
  return false;
}

/* Whether a number (or an amount, `amount` set) ends at the token: a space
 * after it, no next token, a Japanese word next, a closing bracket or
 * quote, a line feed, a "-" (a number also "/" and "~"), a glued ".",
 * punctuation that a space, the end or a word (a number also a line
 * feed, alone or glued to the list mark after it: "\n-") follows, or a
 * "、" that lists another number. Failures: "73cff54". */
sx_status_t number_ends(const sx_text_token_t* token, bool amount, bool* end) {
  const sx_text_token_t* next = token->next;
  *end = true;
  if (token->space_follows || next == NULL || next->type == SX_TEXT_TOKEN_TYPE_WORD || closes_bracket(next) ||
      next->text[0] == '\n' || (text_is(next, ".") && !next->space_follows)) {
    return SX_STATUS_SUCCESS;
  }
  /* "+", closing quotes or a price per unit after the number (1,000+,
   * "1,000", ¥1,000/月) */
  if (plus_ends_word(next) || sx_norm_marks_end_word(token) || ends_before_dash_or_rate(token)) {
    return SX_STATUS_SUCCESS;
  }
  int dash = 0, slash = 0, tilde = 0;
  sx_status_t status = sx_text_token_next_starts_with(token, "-", &dash);
  if (status == SX_STATUS_SUCCESS && !amount) status = sx_text_token_next_starts_with(token, "/", &slash);
  if (status == SX_STATUS_SUCCESS && !amount) status = sx_text_token_next_starts_with(token, "~", &tilde);
  bool mark = false;
  if (status == SX_STATUS_SUCCESS) status = punctuation(next, &mark);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("73cff54");
    return status;
  }
  /* An ellipsis ends a sentence as "." does, though it is no punctuation
   * token of the language: "¥1,500…". */
  if (text_is(next, "\xE2\x80\xA6")) mark = true;
  if (dash || slash || tilde) return SX_STATUS_SUCCESS;
  const sx_text_token_t* after_mark = next->next;
  /* "、" lists numbers (1,000、2,000円, 100、200、300円) unless it parts
   * the groups of one (1、234): before what is no group of three digits,
   * or after a first group of three. */
  const bool group_after = after_mark != NULL && digits_n(after_mark->text, 3) && after_mark->text[3] == '\0';
  const bool first_of_three = strlen(token->text) == 3 && !(token->prev != NULL && text_is(token->prev, "、"));
  const bool listed = text_is(next, "、") && after_mark != NULL && is_digit(after_mark->text[0]) &&
                      (!group_after || first_of_three);
  *end = listed || (mark && (next->space_follows || after_mark == NULL || after_mark->type == SX_TEXT_TOKEN_TYPE_WORD ||
                             (!amount && after_mark->text[0] == '\n')));
  return SX_STATUS_SUCCESS;
}

/* ---- the group merge ---- */

bool is_group_mark(const digit_groups_t* groups, const sx_text_token_t* token) {
  return text_is(token, ",") || text_is(token, "、");
}

/* What the merged text leaves out: the marks and separator-kind tokens. */
bool left_out(const digit_groups_t* groups, const sx_text_token_t* token) {
  return is_group_mark(groups, token) || token->kind == SX_TEXT_TOKEN_KIND_SEPARATOR;
}

bool group_follows(int32_t type) { return type == SX_TEXT_TOKEN_TYPE_CARDINAL; }

/* Characters of a text (a bad lead byte counts as many). */
size_t characters(const char* text) {
  size_t count = 0;
  for (const char* p = text; *p != '\0'; ++count) {
    const int32_t n = sx_text_utf8_char_length(p);
    if (n == 0) return SIZE_MAX;
    p += n;
  }
  return count;
}

bool first_group_fits(const sx_text_token_t* group) {
  const char* text = group->text;
  const size_t n = strlen(text);
  switch (group->type) {
    case SX_TEXT_TOKEN_TYPE_CARDINAL:
      return n >= 1 && n <= 3;
    case SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL:
      return n >= 2 && n <= 4;
    case SX_NORM_JA_TYPE_MONEY:
      return n >= 1 && characters(text + sx_text_utf8_char_length(text)) <= 3;
    case SX_NORM_JA_TYPE_NEGATIVE_MONEY:
      return n >= 2 && characters(text + 1 + sx_text_utf8_char_length(text + 1)) <= 3;
    default:
      return false;
  }
}

/* An amount that ends in its currency keeps the money types: positive when
 * the number began as a plain cardinal. */
int32_t merged_group_type(int32_t last, int32_t first) {
  if (last == SX_NORM_JA_TYPE_MONEY) {
    return first == SX_TEXT_TOKEN_TYPE_CARDINAL ? SX_NORM_JA_TYPE_MONEY : SX_NORM_JA_TYPE_NEGATIVE_MONEY;
  }
  return first;
}

const digit_groups_t kGroups = {
    .separator = ",",
    .is_group = group_follows,
    .first_fits = first_group_fits,
    .merged_type = merged_group_type,
    .first_gives_gender = nullptr,
};

/* A token that ends the walk back over a number's groups. */
bool breaks_run(const sx_text_token_t* t) {
  return t->space_follows || t->type == SX_TEXT_TOKEN_TYPE_WORD || t->type == SX_NORM_JA_TYPE_SYMBOL ||
         text_is(t, "-") || text_is(t, "~") || text_is(t, "/") || text_is(t, "(");
}

/* Whether the token before a "," or "、" makes it a mark between words
 * rather than between groups: no token, a word or a mark. */
bool ends_words(const sx_text_token_t* t) {
  return t == NULL || t->type == SX_TEXT_TOKEN_TYPE_WORD || t->type == SX_TEXT_TOKEN_TYPE_PUNCTUATION ||
         t->type == SX_NORM_JA_TYPE_SYMBOL || is_group_mark(&kGroups, t);
}

/* The token before `t`, separator-kind tokens passed over. */
sx_text_token_t* previous(sx_text_token_t* t) {
  sx_text_token_t* p = t->prev;
  while (p != NULL && p->kind == SX_TEXT_TOKEN_KIND_SEPARATOR) p = p->prev;
  return p;
}

/* ---- rule 8 ---- */

/* Whether the token's source text holds kana or an ideograph. */
sx_status_t written_in_japanese(const sx_text_token_t* token, bool* japanese) {
  const char* source = token->source_text != NULL ? token->source_text : token->text;
  int kana = 0, ideograph = 0;
  sx_status_t status = sx_text_scan_japanese(source, (int32_t)strlen(source), &kana, &ideograph);
  *japanese = kana != 0 || ideograph != 0;
  return status;
}

const sx_norm_unit_pairs_t kUnitPairs = {
    .latin_type = SX_NORM_JA_TYPE_ALPHANUMERIC,
    .native_script = written_in_japanese,
    .lookup_tag = nullptr,
};

/* ---- rule 9 ---- */

/* Byte length of an era suffix ending the text (AD, BC, AE, BE, ... or
 * BCC, BCD, BCE), or 0. */
size_t era_length(const char* text, size_t n) {
  if (n < 3 || is_digit(text[n - 1]) || is_digit(text[n - 2])) return 0;
  const char last = text[n - 1];
  if (last != 'C' && last != 'D' && last != 'E') return 0;
  if (text[n - 2] == 'A' || text[n - 2] == 'B') return 2;
  if (text[n - 2] == 'C' && text[n - 3] == 'B' && n > 3) return 3;
  return 0;
}

/* ---- rule 12 ---- */

sx_status_t classify_url(const sx_norm_classifier_t* classifier, sx_text_token_t* token) {
  const sx_text_token_t* prev = token->prev;
  const sx_text_token_t* next = token->next;
  if (sx_norm_class_below(classifier, token, 1.0f) && sx_norm_web_mark_inside(token) &&
      prev->type != SX_TEXT_TOKEN_TYPE_WORD && next->type != SX_TEXT_TOKEN_TYPE_WORD) {
    token->type = text_is(token, ".") ? SX_NORM_JA_TYPE_URL_DOT : SX_NORM_JA_TYPE_URL_COLON;
  }
  const bool web_word_open = sx_norm_class_below(classifier, token, 10.0f);
  const bool domain_open = sx_norm_class_below(classifier, token, 11.0f) && prev != NULL && !prev->space_follows &&
                           (prev->type == SX_NORM_JA_TYPE_URL_DOT || text_is(prev, "."));
  if (!web_word_open && !domain_open) return SX_STATUS_SUCCESS;
  char* upper = NULL;
  sx_status_t status = upper_copy(token->text, &upper);
  if (status != SX_STATUS_SUCCESS) return status;
  if (web_word_open && sx_norm_table_find(sx_norm_domains + SX_NORM_DOMAIN_SEARCH_COUNT,
                                          SX_NORM_DOMAIN_COUNT - SX_NORM_DOMAIN_SEARCH_COUNT, upper) >= 0) {
    token->type = SX_NORM_JA_TYPE_WEB_WORD;
  }
  if (domain_open && sx_norm_class_below(classifier, token, 11.0f)) {
    const int32_t row = sx_norm_table_find(sx_norm_ja_domains, SX_NORM_JA_DOMAIN_COUNT, upper);
    if (row >= 0) {
      token->type = SX_NORM_JA_TYPE_DOMAIN;
      token->word_index = row;
      token->prev->type = SX_NORM_JA_TYPE_URL_DOT;
    }
  }
  free(upper);
  return SX_STATUS_SUCCESS;
}

/* ---- rule 13 ---- */

sx_status_t amount_ends(const sx_norm_classifier_t* classifier, const sx_text_token_t* token, bool* end) {
  return number_ends(token, true, end);
}

const money_rule_t kMoney = {
    .money = SX_NORM_JA_TYPE_MONEY,
    .negative_money = SX_NORM_JA_TYPE_NEGATIVE_MONEY,
    .currency = SX_NORM_JA_TYPE_CURRENCY,
    .group_end = amount_ends,
    .merge_digit_groups = sx_norm_ja_merge_digit_groups,
    .group_merge_tag = "c9a295d",
    .alone = nullptr,
};

/* ---- rule 15 ---- */

/* Whether a text is digit runs joined by single "-", at least two. */
bool dashed_digit_runs(const char* text) {
  size_t run = 0, dashes = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (is_digit(*p)) {
      ++run;
    } else if (*p == '-' && run > 0) {
      run = 0;
      ++dashes;
    } else {
      return false;
    }
  }
  return run > 0 && dashes > 0;
}

/* ---- rule 14 ---- */

/* The longest shared abbreviation ("APPROX.") with room to spare. */
constexpr size_t kLongestAbbreviation = 16;

sx_status_t classify_abbreviation(sx_text_token_t* token, sx_text_token_list_t* list) {
  sx_text_token_t* first = token;
  while (first->prev != NULL && (first->prev->type == SX_NORM_JA_TYPE_ALPHANUMERIC ||
                                 first->prev->type == SX_NORM_JA_TYPE_URL_DOT)) {
    first = first->prev;
  }
  if (first == token) return SX_STATUS_SUCCESS;
  char joined[kLongestAbbreviation + 1];
  bool fits = false;
  sx_status_t status = join_upper(first, token, joined, kLongestAbbreviation, &fits);
  if (status != SX_STATUS_SUCCESS || !fits) return status;
  const int32_t row = sx_norm_table_find(sx_norm_abbreviations, SX_NORM_ABBREVIATION_COUNT, joined);
  if (row < 0) return SX_STATUS_SUCCESS;
  sx_text_token_t* merged = NULL;
  status = sx_text_token_list_join(list, joined, first, token, &merged);
  if (status != SX_STATUS_SUCCESS) return status;
  token->type = SX_NORM_JA_TYPE_ABBREVIATION;
  token->word_index = row;
  return SX_STATUS_SUCCESS;
}

}  // namespace

/* Whether `mark` parts the groups of one number: a group mark of the same
 * kind as the run's last one (`last_mark`); "、" parts them only after a
 * first group of one or two digits (1、234), else it lists numbers
 * (100、200、300円; 1,000、2,000円). `before` is the group before the mark. */
static bool parts_groups(const sx_text_token_t* mark, sx_text_token_t* before, const sx_text_token_t* last_mark) {
  if (!is_group_mark(&kGroups, mark) || strcmp(mark->text, last_mark->text) != 0) return false;
  if (!text_is(mark, "、")) return true;
  sx_text_token_t* first = before;
  for (sx_text_token_t* mark_before = first != NULL ? previous(first) : NULL;
       text_is(mark_before, "、") && previous(mark_before) != NULL; mark_before = previous(first)) {
    first = previous(mark_before);
  }
  return first != NULL && strlen(first->text) < 3;
}

sx_status_t sx_norm_ja_merge_digit_groups(sx_text_token_t* token, sx_text_token_list_t* list) {
  /* Walk back over mark, group pairs to the first group. */
  sx_text_token_t* current = token;
  const sx_text_token_t* last_mark = previous(token);
  for (;;) {
    sx_text_token_t* mark = previous(current);
    sx_text_token_t* group = mark != NULL ? previous(mark) : NULL;
    if (mark == NULL || breaks_run(mark) || !parts_groups(mark, group, last_mark)) return SX_STATUS_SUCCESS;
    if (group == NULL || breaks_run(group)) return SX_STATUS_SUCCESS;
    /* A mark before the group that follows a word, a mark or nothing
     * ("はい、3,000", "、3,000") parts no groups: the group is the first. */
    sx_text_token_t* before_group = previous(group);
    const bool run_goes_on = before_group != NULL && !breaks_run(before_group) &&
                             parts_groups(before_group, previous(before_group), last_mark) &&
                             !ends_words(previous(before_group));
    if (!run_goes_on) {
      if (!first_group_fits(group)) return SX_STATUS_SUCCESS;
      return merge_group_run(&kGroups, left_out, group, group, token, list);
    }
    if (!group_follows(group->type) || strlen(group->text) != 3) return SX_STATUS_SUCCESS;
    current = group;
  }
}

sx_status_t sx_norm_ja_classify_number(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                       sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 1.0f) || !digits(token->text)) return SX_STATUS_SUCCESS;
  token->type = SX_TEXT_TOKEN_TYPE_CARDINAL;
  bool end = false;
  sx_status_t status = number_ends(token, false, &end);
  if (status == SX_STATUS_SUCCESS && end && strlen(token->text) == 3) {
    status = sx_norm_ja_merge_digit_groups(token, list);
    if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("c9a295d");
  }
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("ef7cf37");
  return status;
}

sx_status_t sx_norm_ja_rule_decimal(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                    sx_text_token_list_t* list) {
  sx_text_token_t* point = token->prev;
  if (!sx_norm_class_below(classifier, token, 4.0f) || !text_is(point, ".") || point->space_follows ||
      !digits(token->text)) {
    return SX_STATUS_SUCCESS;
  }
  const sx_text_token_t* whole = point->prev;
  if (whole != NULL && !whole->space_follows && whole->type != SX_TEXT_TOKEN_TYPE_WORD &&
      whole->type != SX_TEXT_TOKEN_TYPE_CARDINAL && whole->type != SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL &&
      whole->type != SX_NORM_JA_TYPE_SEPARATOR_SPACE) {
    return SX_STATUS_SUCCESS;
  }
  point->type = SX_NORM_JA_TYPE_DECIMAL_POINT;
  token->type = SX_NORM_JA_TYPE_DECIMAL_DIGITS;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_ja_rule_alphanumeric(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                         sx_text_token_list_t* list) {
  const char* text = token->text;
  const size_t n = strlen(text);
  if (n == 0) return SX_STATUS_SUCCESS;
  if (token->type == SX_TEXT_TOKEN_TYPE_NONE) {
    bool letter = false, other = false;
    for (size_t i = 0; i < n; ++i) {
      if (is_ascii_letter(text[i])) {
        letter = true;
      } else if (!is_digit(text[i])) {
        other = true;
      }
    }
    if (letter && !other) token->type = SX_NORM_JA_TYPE_ALPHANUMERIC;
  }
  if (token->type != SX_NORM_JA_TYPE_ALPHANUMERIC) return SX_STATUS_SUCCESS;
  return cut_era(token, list, era_length(text, n), SX_NORM_JA_TYPE_SPELL);
}

sx_status_t sx_norm_ja_rule_units(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                  sx_text_token_list_t* list) {
  return sx_norm_rule_unit_pairs(classifier, &kUnitPairs, token, list);
}

sx_status_t sx_norm_ja_classify_url(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                    sx_text_token_list_t* list) {
  sx_status_t status = classify_url(classifier, token);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("976a5b4");
  return status;
}

/* Whether `word` writes the currency that `reading` says: the reading
 * ends with it (ドル of アメリカドル), or it is 円 and the reading ends
 * with エン. */
static bool says_currency(const char* reading, const char* word) {
  const char* said = strcmp(word, "円") == 0 ? "エン" : word;
  const size_t n = strlen(reading), m = strlen(said);
  return m > 0 && m <= n && strcmp(reading + n - m, said) == 0;
}

/* The currency written again after an amount that says it (¥1,000円,
 * $10ドル): the word goes into the amount, so the currency is said once. */
static sx_status_t join_said_currency(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                      sx_text_token_list_t* list, bool* done) {
  sx_text_token_t* amount = before(classifier->settings, token);
  if (amount == NULL || (amount->type != SX_NORM_JA_TYPE_MONEY && amount->type != SX_NORM_JA_TYPE_CURRENCY) ||
      amount->word_index < 0 || amount->word_index >= SX_NORM_CURRENCY_COUNT ||
      !says_currency(sx_norm_ja_currency_words[amount->word_index], token->text)) {
    return SX_STATUS_SUCCESS;
  }
  *done = true;
  return join_amount(amount, token, list, amount->text, amount->type, amount->word_index);
}

sx_status_t sx_norm_ja_classify_money(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                      sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 5.0f)) return SX_STATUS_SUCCESS;
  bool done = false;
  sx_status_t status = SX_STATUS_SUCCESS;
  if (token->type == SX_TEXT_TOKEN_TYPE_WORD) status = join_said_currency(classifier, token, list, &done);
  if (status == SX_STATUS_SUCCESS && !done) status = classify_point_money(classifier, &kMoney, token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("4e0315b");
  return status;
}

sx_status_t sx_norm_ja_rule_abbreviation(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                         sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 5.0f) || !text_is(token, ".")) return SX_STATUS_SUCCESS;
  return classify_abbreviation(token, list);
}

sx_status_t sx_norm_ja_rule_initial(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                    sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 2.0f) || !text_is(token, ".")) return SX_STATUS_SUCCESS;
  sx_text_token_t* letter = token->prev;
  if (letter == NULL || strlen(letter->text) != 1 || letter->text[0] < 'A' || letter->text[0] > 'Z') {
    return SX_STATUS_SUCCESS;
  }
  if (letter->prev != NULL && letter->prev->type == SX_NORM_JA_TYPE_SPELL) return SX_STATUS_SUCCESS;
  letter->type = SX_NORM_JA_TYPE_INITIAL;
  token->type = SX_NORM_JA_TYPE_INITIAL_DOT;
  return SX_STATUS_SUCCESS;
}

/* The length of an area code in brackets that begins `text` ("(045)",
 * "(03)": three digits, or two to five that begin with "0"), or 0. */
static size_t bracketed_area_code(const char* text) {
  if (text[0] != '(') return 0;
  size_t n = 0;
  while (n < 5 && is_digit(text[1 + n])) ++n;
  if (text[1 + n] != ')' || n < 2 || (n != 3 && text[1] != '0')) return 0;
  return n + 2;
}

/* A telephone number with a bracket the analyser cut off as a token of
 * its own, ending at `token` (the analyser's word boundaries between the
 * pieces passed over): its area code in brackets, "(", "03", ")", "1234",
 * "-", "5678", or its local part in brackets, "03", "(", "1234", ")",
 * "5678". The groups become telephone groups, the brackets and the dash
 * its separators. */
static bool bracketed_number(const sx_norm_classifier_t* classifier, sx_text_token_t* token) {
  sx_text_token_t* t[6] = {token, NULL, NULL, NULL, NULL, NULL};
  for (int i = 1; i < 6 && t[i - 1] != NULL; ++i) t[i] = before(classifier->settings, t[i - 1]);
  if (t[4] == NULL || !digits(token->text) || strlen(token->text) < 3 ||
      !sx_norm_class_below(classifier, token, 2.0f)) {
    return false;
  }
  /* (03)1234-5678: t[5] "(", t[4] area, t[3] ")", t[2] local, t[1] "-" */
  const bool area_first = t[5] != NULL && text_is(t[5], "(") && text_is(t[3], ")") && text_is(t[1], "-") &&
                          digits(t[2]->text) && digits(t[4]->text);
  /* 03(1234)5678: t[4] area, t[3] "(", t[2] local, t[1] ")" */
  const bool local_first = text_is(t[3], "(") && text_is(t[1], ")") && digits(t[2]->text) && digits(t[4]->text);
  const char* area = t[4]->text;
  const size_t area_length = strlen(area);
  if (!(area_first || local_first) || area_length < 2 || area_length > 5 || (area_length != 3 && area[0] != '0') ||
      strlen(t[2]->text) < 2) {
    return false;
  }
  const sx_norm_types_t& types = classifier->settings->types;
  for (int i = 0; i < 5; ++i) t[i]->type = i % 2 == 0 ? types.phone_group : types.phone_separator;
  if (area_first) t[5]->type = types.phone_separator;
  return true;
}

/* Whether a token is a number, a number and what is glued to it, or the
 * counter or unit right after a number (9時, 1000円, 1日, 9:00). */
static bool amount_or_counted(const sx_norm_classifier_t* classifier, const sx_text_token_t* token) {
  if (token == NULL || token->text[0] == '\0') return false;
  /* the sign read after an amount and its scale (€5万〜10€: 5, マン, €) */
  if (token->type == SX_NORM_JA_TYPE_CURRENCY) return true;
  if (is_digit(token->text[0]) || is_digit(token->text[strlen(token->text) - 1])) return true;
  const sx_text_token_t* number = before(classifier->settings, token);
  return number != NULL && number->text[0] != '\0' && is_digit(number->text[strlen(number->text) - 1]);
}

/* A day of the week written as its one character (月 of 月~金). */
static bool weekday(const sx_text_token_t* token) {
  static const char* const kDays[] = {"月", "火", "水", "木", "金", "土", "日"};
  return token != NULL && sx_norm_table_find(kDays, 7, token->text) >= 0;
}

/* A postal code after the postal mark (〒100-0005): three digits, "-",
 * four digits. */
static bool postal_code(const sx_norm_classifier_t* classifier, const sx_text_token_t* token) {
  const sx_text_token_t* mark = before(classifier->settings, token);
  const char* text = token->text;
  return mark != NULL && strcmp(mark->text, "〒") == 0 &&
         digits_n(text, 3) && text[3] == '-' && digits_n(text + 4, 4) && text[8] == '\0';
}

/* Whether the text starts with a hiragana character (U+3041 to U+309F):
 * a particle or an ending (で, が, の, だ), not a counter (号, 人, 組). */
static bool starts_with_hiragana(const char* text) {
  const unsigned char* p = (const unsigned char*)text;
  return p[0] == 0xE3 && ((p[1] == 0x81 && p[2] >= 0x81) || (p[1] == 0x82 && p[2] >= 0x80 && p[2] <= 0x9F));
}

/* Whether the text begins with one of `words`. */
static bool begins_with_any(const char* text, const char* const* words, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (strncmp(text, words[i], strlen(words[i])) == 0) return true;
  }
  return false;
}

/* Whether the text ends with one of `words`. */
static bool ends_with_any(const char* text, const char* const* words, size_t count) {
  const size_t n = strlen(text);
  for (size_t i = 0; i < count; ++i) {
    const size_t m = strlen(words[i]);
    if (n >= m && strcmp(text + n - m, words[i]) == 0) return true;
  }
  return false;
}

/* Whether the first number of a pair names a part of a text after its
 * label word (図2-1, 表 3-1), or a lot of an address after a place name
 * (道玄坂2-1, 3丁目2-1). */
static bool label_or_address(const sx_norm_language_t* settings, const sx_text_token_t* first) {
  static const char* const kLabels[] = {"図", "表", "式", "例", "問", "問題", "写真", "付録", "図表", "資料"};
  static const char* const kPlaces[] = {"坂", "町", "丁目", "区", "市", "村", "台", "丘", "条", "通り"};
  const sx_text_token_t* word = before(settings, first);
  if (word == NULL) return false;
  if (sx_norm_table_find(kLabels, (int32_t)(sizeof kLabels / sizeof kLabels[0]), word->text) >= 0) return true;
  return ends_with_any(word->text, kPlaces, sizeof kPlaces / sizeof kPlaces[0]);
}

/* Whether the text is a name written in two kanji or more (新宿, 六本木,
 * 代々木, 霞ヶ関): CJK ideographs, with the repeat mark and the small ケ. */
static bool kanji_name(const char* text) {
  size_t count = 0;
  for (const unsigned char* p = (const unsigned char*)text; *p != '\0'; p += 3, ++count) {
    if (sx_text_utf8_char_length((const char*)p) != 3) return false;
    const uint32_t c = ((uint32_t)(p[0] & 0x0F) << 12) | ((uint32_t)(p[1] & 0x3F) << 6) | (uint32_t)(p[2] & 0x3F);
    if (!(c >= 0x4E00 && c <= 0x9FFF) && c != 0x3005 && c != 0x30F6) return false;
  }
  return count >= 2;
}

/* Whether a kanji name stands right before the first number of a pair, a
 * place whose block and lot numbers follow it (新宿3-1, 銀座4-2): not a word
 * of a game, a ratio, an amount or a count (試合, 比率, 料金, 毎日). */
static bool place_name_before(const sx_norm_language_t* settings, const sx_text_token_t* first) {
  static const char* const kNotPlaces[] = {"試合", "得点", "点数", "比率", "割合", "結果", "合計", "料金", "価格", "値段",
                                           "予算", "金額", "時間", "期間", "温度", "気温", "年齢", "人数", "回数", "毎日",
                                           "毎週", "毎月", "最大", "最小", "最低", "最高", "範囲"};
  const sx_text_token_t* word = before(settings, first);
  return word != NULL && kanji_name(word->text) &&
         sx_norm_table_find(kNotPlaces, (int32_t)(sizeof kNotPlaces / sizeof kNotPlaces[0]), word->text) < 0;
}

/* The word after the second number of a pair, past one particle (9-5で働
 * いています: 働), or NULL. */
static const sx_text_token_t* word_after_pair(const sx_norm_language_t* settings, const sx_text_token_t* second) {
  const sx_text_token_t* word = after(settings, second);
  if (word != NULL && starts_with_hiragana(word->text)) word = after(settings, word);
  return word;
}

/* Whether a pair of numbers up to 24 stands before a word of work or
 * opening hours (9-5で働いています, 10-6営業): hours of the day. */
static bool work_hours(const sx_norm_language_t* settings, const sx_text_token_t* first,
                       const sx_text_token_t* second) {
  static const char* const kWork[] = {"働", "勤", "営業", "仕事", "出勤", "就業", "業務", "受付", "診療"};
  if (!digits(first->text) || !digits(second->text) || strlen(first->text) > 2 || strlen(second->text) > 2 ||
      atoi(first->text) > 24 || atoi(second->text) > 24) {
    return false;
  }
  const sx_text_token_t* word = word_after_pair(settings, second);
  return word != NULL && begins_with_any(word->text, kWork, sizeof kWork / sizeof kWork[0]);
}

/* Whether a game or its result is spoken of near a pair: in its sentence
 * before it (up to six words back) or right after its particle (1-2で負け
 * た). */
static bool game_near(const sx_norm_language_t* settings, const sx_text_token_t* first,
                      const sx_text_token_t* second) {
  static const char* const kGame[] = {"試合", "勝", "負", "敗", "引き分", "対戦", "決勝", "得点", "スコア", "優勝"};
  const size_t count = sizeof kGame / sizeof kGame[0];
  const sx_text_token_t* word = word_after_pair(settings, second);
  if (word != NULL && begins_with_any(word->text, kGame, count)) return true;
  static const char* const kEnds[] = {"。", "！", "？", "!", "?", "\n"};
  int seen = 0;
  for (const sx_text_token_t* t = before(settings, first); t != NULL && seen < 6; t = before(settings, t), ++seen) {
    if (sx_norm_table_find(kEnds, (int32_t)(sizeof kEnds / sizeof kEnds[0]), t->text) >= 0) break;
    if (begins_with_any(t->text, kGame, count)) return true;
  }
  return false;
}

/* The word index of the range dash between two numbers: a label's or an
 * address's numbers are joined (図2-1, 道玄坂2-1, 3-1号室), and so are those
 * after a kanji place name, a block of one or two digits and a lot of up
 * to three with no counter after them where no game is spoken of
 * (新宿3-1に; not 料金1,000-5); a score or a ratio
 * (2-1で勝った, 試合は5-3。) has the first not smaller than the second, or
 * a game spoken of near it (試合は1-2で負けた), and no counter after the
 * second (10-5人 keeps the range word), nor a word of work after
 * hours (9-5で働いています); else the range (-1). */
static int32_t pair_mark(const sx_norm_language_t* settings, const sx_text_token_t* dash) {
  const sx_text_token_t* first = dash->prev;
  const sx_text_token_t* second = dash->next;
  if (!text_is(dash, "-") || first == NULL || second == NULL || first->type != SX_TEXT_TOKEN_TYPE_CARDINAL ||
      !digits(second->text)) {
    return -1;
  }
  if (label_or_address(settings, first)) return SX_NORM_JA_JOIN_MARK;
  const sx_text_token_t* after = second->next;
  while (after != NULL && after->kind == SX_TEXT_TOKEN_KIND_SEPARATOR) after = after->next;
  static const char* const kClosing[] = {")", "）", "]", "」", "』", "\"", "”", "'", "’", "\n"};
  const bool no_counter = after == NULL || after->kind == SX_TEXT_TOKEN_KIND_SYMBOL ||
                          sx_norm_table_find(kClosing, (int32_t)(sizeof kClosing / sizeof kClosing[0]), after->text) >= 0 ||
                          starts_with_hiragana(after->text);
  if (after != NULL && strncmp(after->text, "号室", strlen("号室")) == 0) return SX_NORM_JA_JOIN_MARK;
  /* a block number of one or two digits and a lot of up to three */
  const bool block_and_lot = strlen(first->text) <= 2 && strlen(second->text) <= 3;
  if (no_counter && block_and_lot && place_name_before(settings, first) && !game_near(settings, first, second)) {
    return SX_NORM_JA_JOIN_MARK;
  }
  if (!no_counter || work_hours(settings, first, second)) return -1;
  if (score_pair(first->text, second->text)) return SX_NORM_JA_SCORE_MARK;
  return score_pair(second->text, first->text) && game_near(settings, first, second) ? SX_NORM_JA_SCORE_MARK : -1;
}

/* Whether the token is the currency word written after an amount, as a
 * word of its own (円 of 10円, 万円, ドル). */
static bool currency_word(const sx_norm_language_t* settings, const sx_text_token_t* token) {
  return token != NULL && token->text[0] != '\0' &&
         settings->currency_word_at(token->text) == strlen(token->text);
}

/* Whether the token is a group or decimal mark with digits after it. */
static bool mark_before_digits(const sx_norm_language_t* settings, const sx_text_token_t* mark) {
  const sx_text_token_t* next = mark != NULL ? after(settings, mark) : NULL;
  return (text_is(mark, ".") || text_is(mark, ",")) && next != NULL && digits(next->text);
}

/* The currency word after the number that begins at `number`, past its
 * groups and decimals (20 円, 2,000 円, 2.5 万円), or NULL. */
static const sx_text_token_t* currency_after(const sx_norm_language_t* settings, const sx_text_token_t* number) {
  const sx_text_token_t* last = after(settings, number);
  while (mark_before_digits(settings, last)) last = after(settings, after(settings, last));
  return currency_word(settings, last) ? last : NULL;
}

/* Whether the token ends a price: a currency word after its number (980
 * 円, 2,000 円), or an amount with its sign (¥3,000). */
static bool price_before(const sx_norm_language_t* settings, const sx_text_token_t* token) {
  if (token == NULL) return false;
  if (token->type == SX_NORM_JA_TYPE_MONEY || token->type == SX_NORM_JA_TYPE_CURRENCY) return true;
  const sx_text_token_t* number = before(settings, token);
  return currency_word(settings, token) && number != NULL && number->text[0] != '\0' &&
         is_digit(number->text[strlen(number->text) - 1]);
}

/* Whether the token is a "/" written between a price (¥80,000, 980円,
 * ¥1.5万) and a word of time or count that the price is per (月, 年, 日,
 * 週, 時間, 回, 人, 泊), which the analyser parts from it. */
static bool per_time_slash(const sx_norm_language_t* settings, const sx_text_token_t* token) {
  static const char* const kWords[] = {"月", "年", "日", "週", "時間", "回", "人", "泊"};
  if (!text_is(token, "/")) return false;
  const sx_text_token_t* word = after(settings, token);
  const sx_text_token_t* price = before(settings, token);
  if (word == NULL || price == NULL || sx_norm_table_find(kWords, 8, word->text) < 0) return false;
  /* ¥1.5万: the sign read after the amount and its scale */
  if (price->type == SX_NORM_JA_TYPE_CURRENCY || price->type == SX_NORM_JA_TYPE_MONEY) return true;
  return price_before(settings, price);
}

/* Whether the em dash at `dash` in the token's text parts two amounts or
 * numbers: a digit, or a scale letter glued after one (10k—20k), before it
 * in the token (000—¥2) or a number or price right before the token (10
 * 円, —20), and a digit or a sign and a digit after it. */
static bool em_dash_between_amounts(const sx_norm_classifier_t* classifier, const sx_text_token_t* token,
                                    const char* dash) {
  bool sign = false;
  if (sx_norm::amount_digits(dash + 3, &sign) == NULL) return false;
  if (dash > token->text) return is_digit(dash[-1]) || sx_norm::scale_letters_end(token->text, dash);
  return amount_or_counted(classifier, before(classifier->settings, token));
}

/* Whether the hyphen that the analyser keeps glued before a number (-20 of
 * 10円-20円) joins two amounts written with their currency words after
 * them: the range's dash, where the two make no calculation (10円-3円=7円,
 * and over a chain of such hyphens, 10円-2円-3円=5円, keep the minus) and
 * no third amount is joined so before or after them. */
static sx_status_t amounts_range_dash(const sx_norm_classifier_t* classifier, const sx_text_token_t* token,
                                      bool* range) {
  const sx_norm_language_t* settings = classifier->settings;
  *range = false;
  if (token->type != SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL || token->text[0] != '-') return SX_STATUS_SUCCESS;
  const sx_text_token_t* left = before(settings, token);
  const sx_text_token_t* number = left != NULL ? before(settings, left) : NULL;
  if (!currency_word(settings, left) || number == NULL || number->text[0] == '\0' ||
      !is_digit(number->text[strlen(number->text) - 1])) {
    return SX_STATUS_SUCCESS;
  }
  const sx_text_token_t* last = currency_after(settings, token);
  if (last == NULL) return SX_STATUS_SUCCESS;
  /* the end of the chain of amounts glued hyphens join after the second */
  const sx_text_token_t* end = last;
  for (int links = 0; links < 4; ++links) {
    const sx_text_token_t* next = after(settings, end);
    const sx_text_token_t* word = next != NULL && next->text[0] == '-' && is_digit(next->text[1])
                                      ? currency_after(settings, next)
                                      : NULL;
    if (word == NULL) break;
    end = word;
  }
  bool calculation = false;
  const sx_status_t status = sx_norm_amounts_calculation(settings, number, end, &calculation);
  /* the first amount's first group, and what stands before it */
  const sx_text_token_t* first = number;
  for (const sx_text_token_t* mark = before(settings, first);
       mark != NULL && mark_before_digits(settings, mark) && before(settings, mark) != NULL &&
       digits(before(settings, mark)->text);
       mark = before(settings, first)) {
    first = before(settings, mark);
  }
  const sx_text_token_t* ahead = before(settings, first);
  const bool third = end != last || first->text[0] == '-' ||
                     (ahead != NULL && ahead->type == SX_TEXT_TOKEN_TYPE_RANGE_DASH);
  *range = status == SX_STATUS_SUCCESS && !calculation && !third;
  return status;
}

/* Whether the token is a scale word after an amount, as written or as
 * already read (億 of ¥2億, オク once the amount before it is read). */
static bool scale_word(const sx_text_token_t* token) {
  static const char* const kScales[] = {"万", "億", "兆", "マン", "オク", "チョウ"};
  return token != NULL && sx_norm_table_find(kScales, 6, token->text) >= 0;
}

/* Whether `text` is an amount with its sign before it and nothing after
 * its digits (¥3, ¥1.5). */
static bool signed_amount(const char* text) {
  bool sign = false;
  const char* rest = sx_norm::amount_digits(text, &sign);
  return rest != NULL && rest[0] == '\0' && sign;
}

/* Whether the hyphen glued before a signed amount joins two amounts with
 * their signs and scale words (¥2億-¥3億; the first already read as its
 * number, scale and sign): the range's dash, where the two make no
 * calculation (¥2億-¥1億=¥1億, ¥2億-¥1億は1億円 keep the minus) and no third amount is
 * joined so before or after them. */
static sx_status_t scaled_amounts_range_dash(const sx_norm_classifier_t* classifier, const sx_text_token_t* token,
                                             bool* range) {
  const sx_norm_language_t* settings = classifier->settings;
  *range = false;
  if (token->text[0] != '-' || !signed_amount(token->text + 1)) return SX_STATUS_SUCCESS;
  const sx_text_token_t* sign = before(settings, token);
  const sx_text_token_t* scale = sign != NULL ? before(settings, sign) : NULL;
  const sx_text_token_t* number = scale != NULL ? before(settings, scale) : NULL;
  const sx_text_token_t* last = after(settings, token);
  if (sign == NULL || sign->type != SX_NORM_JA_TYPE_CURRENCY || !scale_word(scale) || number == NULL ||
      !digits(number->text) || !scale_word(last)) {
    return SX_STATUS_SUCCESS;
  }
  const sx_text_token_t* ahead = before(settings, number);
  const sx_text_token_t* next = after(settings, last);
  if ((ahead != NULL && ahead->type == SX_TEXT_TOKEN_TYPE_RANGE_DASH) ||
      (next != NULL && next->text[0] == '-' && signed_amount(next->text + 1))) {
    return SX_STATUS_SUCCESS;
  }
  bool calculation = false;
  const sx_status_t status = sx_norm_amounts_calculation(settings, number, last, &calculation);
  *range = status == SX_STATUS_SUCCESS && !calculation;
  return status;
}

/* Whether the token is three numbers of up to three digits joined by "-",
 * none with a leading zero (6-10-1; not 03-1234-5678): the block, lot and
 * building of an address. */
static bool address_chain(const char* text) {
  int groups = 0;
  for (const char* p = text;; ++p) {
    const size_t n = strspn(p, "0123456789");
    if (n == 0 || n > 3 || p[0] == '0') return false;
    ++groups;
    p += n;
    if (*p == '\0') return groups == 3;
    if (*p != '-') return false;
  }
}

sx_status_t sx_norm_ja_classify_range(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                      sx_text_token_list_t* list) {
  if (postal_code(classifier, token)) return SX_STATUS_SUCCESS;
  if (token->type == SX_TEXT_TOKEN_TYPE_RANGE_DASH && token->word_index == SX_NORM_JA_JOIN_MARK) {
    return SX_STATUS_SUCCESS;
  }
  /* The numbers of an address after a place name (六本木6-10-1, 道玄坂1-2-3)
   * read one after the other, joined as the two of a lot are. */
  if (sx_norm_class_below(classifier, token, 1.0f) && address_chain(token->text) &&
      (label_or_address(classifier->settings, token) || place_name_before(classifier->settings, token))) {
    sx_status_t status = cut_at_separators(classifier, token, list, '-', SX_TEXT_TOKEN_TYPE_CARDINAL,
                                           SX_TEXT_TOKEN_TYPE_CARDINAL, SX_TEXT_TOKEN_TYPE_RANGE_DASH);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("add9a70");
      return status;
    }
    /* the pieces: number, "-", number, "-", number */
    sx_text_token_t* t = token->next;
    for (int i = 0; i < 4 && t != NULL; ++i, t = t->next) {
      if (t->type == SX_TEXT_TOKEN_TYPE_RANGE_DASH) t->word_index = SX_NORM_JA_JOIN_MARK;
    }
    return SX_STATUS_SUCCESS;
  }
  if (per_time_slash(classifier->settings, token)) {
    /* ¥80,000/月: the price per month, マイ before the word */
    token->type = SX_NORM_JA_TYPE_UNIT_PER;
    return SX_STATUS_SUCCESS;
  }
  const char* em_dash = strstr(token->text, "\xE2\x80\x94");
  if (em_dash != NULL && sx_norm_class_below(classifier, token, 1.0f) && strstr(em_dash + 3, "\xE2\x80\x94") == NULL &&
      em_dash_between_amounts(classifier, token, em_dash)) {
    /* ¥1,000—¥2,000, 10円—20円, 10—20人: the em dash between two
     * amounts or numbers reads as the hyphen written there would; after
     * anything but a currency word (¥0.1429—¥1,180: the decimals), as the
     * range's dash, the amount after it read as written */
    if (em_dash == token->text && !currency_word(classifier->settings, before(classifier->settings, token))) {
      sx_status_t status = split_at(token, list, 3);
      if (status != SX_STATUS_SUCCESS) {
        SX_PUSH_TAG("add9a70");
        return status;
      }
      token->type = SX_TEXT_TOKEN_TYPE_RANGE_DASH;
      token->next->type = SX_TEXT_TOKEN_TYPE_NONE;
      token->next->word_index = -1;
      return SX_STATUS_SUCCESS;
    }
    sx_norm_buffer_t text;
    sx_norm_buffer_init(&text);
    sx_norm_buffer_append_n(&text, token->text, (size_t)(em_dash - token->text));
    sx_norm_buffer_append(&text, "-");
    sx_norm_buffer_append(&text, em_dash + 3);
    sx_status_t status = sx_norm_buffer_status(&text);
    if (status == SX_STATUS_SUCCESS) status = set_text(token, text.data, strlen(text.data));
    sx_norm_buffer_free(&text);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("add9a70");
      return status;
    }
    token->type = SX_TEXT_TOKEN_TYPE_NONE;
    token->word_index = -1;
    return sx_norm_classify_rules(classifier, token, list);
  }
  const size_t tilde = strlen(token->text) > 1 ? strlen(token->text) - 1 : 0;
  bool signed_amount = false;
  const char* amount_end = tilde > 0 && token->text[tilde] == '~' ? amount_digits(token->text, &signed_amount) : NULL;
  const bool group = token->prev != NULL && !token->prev->space_follows &&
                     (text_is(token->prev, ",") || text_is(token->prev, "."));
  if (amount_end == token->text + tilde && (signed_amount || group) && sx_norm_class_below(classifier, token, 1.0f)) {
    /* ¥3,000〜, ¥10〜: the wave dash after an amount with its sign, or
     * after its last group, is a word of its own, read after the amount */
    const sx_status_t status = split_at(token, list, tilde);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("add9a70");
      return status;
    }
    token->next->type = SX_TEXT_TOKEN_TYPE_NONE;
    token->next->word_index = -1;
    token->type = SX_TEXT_TOKEN_TYPE_NONE;
    return sx_norm_classify_rules(classifier, token, list);
  }
  bool amounts = false;
  sx_status_t status = amounts_range_dash(classifier, token, &amounts);
  if (status == SX_STATUS_SUCCESS && !amounts && sx_norm_class_below(classifier, token, 1.0f)) {
    status = scaled_amounts_range_dash(classifier, token, &amounts);
  }
  if (status == SX_STATUS_SUCCESS && amounts) {
    status = split_at(token, list, 1);
    if (status == SX_STATUS_SUCCESS) {
      /* the number after the dash goes through the rules as written */
      token->type = SX_TEXT_TOKEN_TYPE_RANGE_DASH;
      token->next->type = SX_TEXT_TOKEN_TYPE_NONE;
      token->next->word_index = -1;
    }
  }
  if (status != SX_STATUS_SUCCESS || amounts) {
    if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("add9a70");
    return status;
  }
  status = sx_norm_rule_range(classifier, token, list);
  if (status == SX_STATUS_SUCCESS && token->type == SX_TEXT_TOKEN_TYPE_RANGE_DASH) {
    const int32_t mark = pair_mark(classifier->settings, token);
    if (mark >= 0) token->word_index = mark;
  }
  if (status != SX_STATUS_SUCCESS || token->text[0] != '~' || !sx_norm_class_below(classifier, token, 1.0f)) {
    return status;
  }
  const sx_text_token_t* left = before(classifier->settings, token);
  int32_t row = -1;
  size_t sign_length = 0;
  if ((digits(token->text + 1) || ends_in_currency(token->text + 1, &row, &sign_length)) &&
      amount_or_counted(classifier, left)) {
    /* the analyser keeps the dash with the number after it (9時, 〜17, 時;
     * 〜10€) */
    status = split_at(token, list, 1);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("add9a70");
      return status;
    }
    token->type = SX_TEXT_TOKEN_TYPE_RANGE_DASH;
    return SX_STATUS_SUCCESS;
  }
  const sx_text_token_t* right = after(classifier->settings, token);
  bool sign = false;
  const bool second = right != NULL && (is_digit(right->text[0]) || amount_digits(right->text, &sign) != NULL);
  if (text_is(token, "~") && ((amount_or_counted(classifier, left) && second) || (weekday(left) && weekday(right)) ||
                              (!second && price_before(classifier->settings, left)))) {
    /* a range, or a price "from" (1,000円〜です: セン 円 カラ です) */
    token->type = SX_TEXT_TOKEN_TYPE_RANGE_DASH;
  }
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_ja_classify_phone(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                      sx_text_token_list_t* list) {
  /* An area code in brackets glued to the rest of the number,
   * "(045)1234-5678": the area code is cut off, and the rest is read as the
   * groups after an area code. */
  const char* text = token->text;
  if (bracketed_number(classifier, token)) return SX_STATUS_SUCCESS;
  if (sx_norm_class_below(classifier, token, 2.0f) && postal_code(classifier, token)) {
    /* read digit by digit, as a telephone number's groups */
    const sx_norm_types_t& types = classifier->settings->types;
    return cut_at_separators(classifier, token, list, '-', types.phone_group, types.phone_group,
                             types.phone_separator);
  }
  const size_t area = sx_norm_class_below(classifier, token, 2.0f) ? bracketed_area_code(text) : 0;
  if (area != 0 && dashed_digit_runs(text + area)) {
    sx_status_t status = sx_text_token_split((int32_t)area, token, list);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("b6de893");
      SX_PUSH_TAG("9b4af73");
      return status;
    }
    token->type = SX_NORM_JA_TYPE_PHONE_AREA_CODE;
    return SX_STATUS_SUCCESS;
  }
  sx_status_t status = sx_norm_rule_telephone(classifier, token, list);
  /* The colon after a label before a telephone number (TEL:03-1234-5678)
   * is a pause, no web address's colon. */
  sx_text_token_t* colon = before(classifier->settings, token);
  if (status == SX_STATUS_SUCCESS && token->type == SX_NORM_JA_TYPE_PHONE_DIGITS &&
      colon != NULL && colon->type == SX_NORM_JA_TYPE_URL_COLON) {
    colon->type = SX_TEXT_TOKEN_TYPE_PUNCTUATION;
  }
  return status;
}
