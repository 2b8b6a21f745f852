/* The French classifier: the settings record, the entries, and the rules
 * that are short (word with gender marking, punctuation, number, ordinals,
 * symbol, decimal comma, units, fraction, web address, abbreviation). */
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/language.h"
#include "text/lexicon.h"
#include "text/normalizer_helpers.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/common/rule_steps.h"
#include "text/normalizers/fr/fr_rules.h"
#include "text/normalizers/fr/fr_tables.h"
#include "text/strings.h"
#include "text/utf8.h"

using namespace sx_norm;

const sx_norm_romance_t* sx_norm_fr_romance_of(const sx_norm_classifier_t* classifier) {
  return (const sx_norm_romance_t*)classifier->settings->language_data;
}

bool sx_norm_fr_is_count(int32_t type) {
  return type == SX_TEXT_TOKEN_TYPE_CARDINAL || type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL ||
         type == SX_NORM_FR_DECIMAL_DIGITS;
}

/* ---- Gender marking ---- */

static bool marks_gender(int32_t type) {
  return type == SX_TEXT_TOKEN_TYPE_CARDINAL || type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL ||
         type == SX_NORM_FR_ORDINAL || type == SX_NORM_FR_NEGATIVE_ORDINAL ||
         type == SX_NORM_FR_FRACTION_SLASH;
}

static void give_gender(sx_text_token_t* token, int32_t list_number) {
  if (list_number == 0) token->gender = SX_TEXT_GENDER_FEMININE;
  if (list_number == 1) token->gender = SX_TEXT_GENDER_MASCULINE;
}

/* Gives the number before the noun `token` (at most `limit` separators
 * back) the gender of noun-class list `list_number` (none below 0). */
static void mark_count_gender(sx_text_token_t* token, int32_t list_number, int32_t limit);

sx_status_t sx_norm_es_mark_noun_gender(const sx_norm_classifier_t* classifier,
                                        sx_text_token_t* token, const char* word, int32_t limit) {
  char* upper = NULL;
  sx_status_t status = upper_copy(word, &upper);
  if (status != SX_STATUS_SUCCESS) return status;
  int32_t list_number = sx_text_word_lists_find(classifier->context->word_lists, upper);
  free(upper);
  if (list_number < 0) {
    /* The scale words (MIL, MILLÓN, MILLONES) count as masculine nouns
     * whatever the lexicon holds: UN MILLÓN, VEINTIÚN MIL. */
    const sx_norm_money_scale_t* scale = sx_norm::money_scale(&classifier->settings->money, word);
    if (scale != NULL && scale->one == NULL) list_number = 1;
  }
  mark_count_gender(token, list_number, limit);
  return SX_STATUS_SUCCESS;
}

static void mark_count_gender(sx_text_token_t* token, int32_t list_number, int32_t limit) {
  if (list_number < 0) return;
  give_gender(token, list_number);
  token->noun_mark = 1;
  int32_t separators = 0;
  for (sx_text_token_t* t = token->prev; t != NULL && !t->noun_mark; t = t->prev) {
    if (t->type == SX_TEXT_TOKEN_TYPE_WORD) continue;
    if (t->type == SX_NORM_FR_SEPARATOR) {
      if (++separators > limit) break;
      continue;
    }
    if (!marks_gender(t->type)) break;
    give_gender(t, list_number);
    if (list_number == 1) t->short_form = 1;
    sx_text_token_t* link = t->prev;
    if (link != NULL && link->prev != NULL &&
        (link->type == SX_NORM_FR_FRACTION_SLASH ||
         link->type == SX_TEXT_TOKEN_TYPE_RANGE_DASH)) {
      give_gender(link->prev, list_number);
    }
    break;
  }
}

sx_status_t sx_norm_fr_mark_gender_unless_month(const sx_norm_classifier_t* classifier,
                                                sx_text_token_t* token, const char* word,
                                                int32_t limit) {
  const sx_norm_romance_t* romance = sx_norm_fr_romance_of(classifier);
  size_t n = strlen(word);
  char* upper = (char*)sx_text_calloc(n + 1, 1);
  if (upper == NULL) return sx_text_report_out_of_memory();
  /* A word the month test cannot upper-case skips it: the noun lookup
   * reports the malformed character. */
  bool month = sx_text_upper_copy(word, upper) == SX_STATUS_SUCCESS &&
               sx_norm_table_find(romance->month_words, romance->month_word_count, upper) >= 0;
  free(upper);
  if (month) return SX_STATUS_SUCCESS;
  return sx_norm_es_mark_noun_gender(classifier, token, word, limit);
}

sx_status_t sx_norm_fr_month_index(const sx_norm_romance_t* romance, const char* text,
                                   int32_t* row) {
  *row = -1;
  if (romance->months_as_written) {
    *row = sx_norm_table_find(romance->months, romance->month_count, text);
    return SX_STATUS_SUCCESS;
  }
  size_t n = strlen(text);
  char* upper = (char*)sx_text_calloc(n + 1, 1);
  if (upper == NULL) return sx_text_report_out_of_memory();
  /* A malformed character names no month. */
  if (sx_text_upper_copy(text, upper) == SX_STATUS_SUCCESS) {
    *row = sx_norm_table_find(romance->months, romance->month_count, upper);
  }
  free(upper);
  return SX_STATUS_SUCCESS;
}

/* Whether a word of `text` after another token is taken for a name: its
 * first byte an ASCII capital or its first character one of the
 * descriptor's capitals. */
static bool capitalised(const sx_norm_romance_t* romance, const char* text) {
  if (text[0] >= 'A' && text[0] <= 'Z') return true;
  for (int32_t i = 0; i < romance->capital_count; ++i) {
    size_t n = strlen(romance->capitals[i]);
    if (strncmp(text, romance->capitals[i], n) == 0) return true;
  }
  return false;
}

/* A content failure of a step of rule 0 is noted and the rule loop goes
 * on; running out of memory stops it. */
static sx_status_t content_failure_passes(sx_status_t status, const char* tag) {
  if (status == SX_STATUS_SUCCESS) return status;
  SX_PUSH_TAG(tag);
  return status == SX_STATUS_OUT_OF_MEMORY ? status : SX_STATUS_SUCCESS;
}

/* Rule 0: a word; a word that is no name marks the gender of the number
 * before it. */
sx_status_t sx_norm_fr_rule_word(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                 sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 1.0f)) return SX_STATUS_SUCCESS;
  sx_status_t status = sx_text_token_mark_word(classifier->context->langinf, token);
  if (status != SX_STATUS_SUCCESS) return content_failure_passes(status, "c06f16a");
  if (token->type != SX_TEXT_TOKEN_TYPE_WORD) return SX_STATUS_SUCCESS;
  if (token->prev != NULL && capitalised(sx_norm_fr_romance_of(classifier), token->text)) {
    return SX_STATUS_SUCCESS;
  }
  status = sx_norm_fr_mark_gender_unless_month(classifier, token, token->text, 2);
  return content_failure_passes(status, "4be4d7d");
}

/* Rule 2: punctuation; a settled "'" is a lone apostrophe. */
sx_status_t sx_norm_fr_rule_punctuation(const sx_norm_classifier_t* classifier,
                                        sx_text_token_t* token, sx_text_token_list_t* list) {
  const sx_norm_romance_t* romance = sx_norm_fr_romance_of(classifier);
  if (sx_norm_class_below(classifier, token, 0.5f)) {
    if (sx_norm_table_find(romance->punctuation, romance->punctuation_count, token->text) >= 0) {
      token->type = SX_TEXT_TOKEN_TYPE_PUNCTUATION;
    }
    return SX_STATUS_SUCCESS;
  }
  if (sx_norm_class_below(classifier, token, 2.0f) && text_is(token, "'")) {
    token->type = SX_NORM_FR_APOSTROPHE;
  }
  return SX_STATUS_SUCCESS;
}

/* ---- Numbers ---- */

/* The byte length of the split-off symbol that begins at `text`, 0 when
 * none does. */
static sx_status_t symbol_at(const char* text, int32_t* length) {
  int found = 0;
  *length = 0;
  sx_status_t status = sx_text_match_symbol(SX_TEXT_LANGUAGE_FR, text, &found, length);
  if (status != SX_STATUS_SUCCESS || !found) *length = 0;
  return status;
}

/* The group end of the number and money rules: a space or nothing after
 * the token, "'", a glued split-off symbol standing alone (")", "/", "]",
 * ";", "…", "%"), a glued ",", punctuation followed by a space, "\n" or
 * nothing, or a next token that begins with "-". A failed punctuation or
 * symbol test pushes "3cc8da0", a failed next-token test "73cff54"; the
 * status passes up. */
static sx_status_t group_end(const sx_text_token_t* token, bool* end) {
  *end = true;
  const sx_text_token_t* next = token->next;
  if (token->space_follows || next == NULL) return SX_STATUS_SUCCESS;
  if (text_is(next, "'") || (text_is(next, ",") && !next->space_follows)) return SX_STATUS_SUCCESS;
  if (sx_norm_marks_end_word(token) || sx_norm::ends_before_dash_or_rate(token)) return SX_STATUS_SUCCESS;
  int32_t symbol = 0;
  sx_status_t status = symbol_at(next->text, &symbol);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("3cc8da0");
    return status;
  }
  if (symbol > 0 && (size_t)symbol == strlen(next->text)) return SX_STATUS_SUCCESS;
  int punctuation = 0;
  status = sx_text_is_punctuation(SX_TEXT_LANGUAGE_FR, next->text, &punctuation);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("3cc8da0");
    return status;
  }
  if (punctuation && (next->space_follows || next->next == NULL || text_is(next->next, "\n"))) {
    return SX_STATUS_SUCCESS;
  }
  int dash = 0;
  status = sx_text_token_next_starts_with(token, "-", &dash);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("73cff54");
    return status;
  }
  *end = dash != 0;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_fr_number_group_end(const sx_text_token_t* token, bool* end) {
  return group_end(token, end);
}

sx_status_t sx_norm_fr_money_group_end(const sx_text_token_t* token, bool* end) {
  return group_end(token, end);
}

static bool is_group(int32_t type) {
  return type == SX_TEXT_TOKEN_TYPE_CARDINAL || type == SX_NORM_FR_PHONE_GROUP;
}

static bool first_group_fits(const sx_text_token_t* group) {
  size_t n = strlen(group->text);
  if (is_group(group->type)) return n >= 1 && n <= 3;
  if (group->type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL) return n <= 4;
  return group->type == SX_NORM_FR_MONEY || group->type == SX_NORM_FR_NEGATIVE_MONEY;
}

static int32_t merged_type(int32_t last, int32_t first) {
  bool positive = first == SX_TEXT_TOKEN_TYPE_CARDINAL;
  if (last == SX_NORM_FR_ORDINAL) return positive ? SX_NORM_FR_ORDINAL : SX_NORM_FR_NEGATIVE_ORDINAL;
  if (last == SX_NORM_FR_MONEY) return positive ? SX_NORM_FR_MONEY : SX_NORM_FR_NEGATIVE_MONEY;
  return first;
}

static const digit_groups_t kDigitGroups = {
    .separator = ".", .is_group = is_group, .first_fits = first_group_fits, .merged_type = merged_type,
    .first_gives_gender = nullptr};

/* Whether a token is the one space between two groups of a number (the
 * rules may not have typed it yet). */
static bool is_group_space(const digit_groups_t*, const sx_text_token_t* token) {
  return token != NULL && text_is(token, " ") &&
         (token->type == SX_NORM_FR_SEPARATOR || token->kind == SX_TEXT_TOKEN_KIND_SEPARATOR);
}

/* A group of three digits of a number written with spaces (`middle`), or
 * its first group: a cardinal of one to three digits, or a negative one,
 * that begins with no "0". */
static bool spaced_group(const sx_text_token_t* token, bool middle) {
  if (token == NULL || !(token->type == SX_TEXT_TOKEN_TYPE_CARDINAL ||
                         (!middle && token->type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL))) {
    return false;
  }
  const char* text = token->text + (token->text[0] == '-' && !middle ? 1 : 0);
  const size_t n = strlen(text);
  return digits(text) && (middle ? n == 3 : n >= 1 && n <= 3 && text[0] != '0');
}

/* The first group of a price written with its sign or code before spaced
 * thousands (€1 234, € 12 345, -€1 234): an amount the money rule has read,
 * its sign or code then one to three digits that begin with no "0". */
static bool amount_first_group(const sx_text_token_t* token) {
  if (token == NULL || !(token->type == SX_NORM_FR_MONEY || token->type == SX_NORM_FR_NEGATIVE_MONEY)) {
    return false;
  }
  const char* text = token->text + (token->text[0] == '-' ? 1 : 0);
  int32_t length = 0;
  if (sx_norm_currency_prefix(text, &length) < 0) return false;
  const char* amount = text + length;
  const size_t n = strlen(amount);
  return digits(amount) && n >= 1 && n <= 3 && amount[0] != '0';
}

/* Whether a group of three digits follows after one space. The token
 * there may still hold what the classifier cuts off it later: a split-off
 * symbol (567), 567/mois), a price's sign or code (567€), or both
 * (567€/mois), or a unit (567km); its group then ends the number when it
 * comes. Four digits or more after one space count too: they end a
 * telephone number's groups (555 123 4567), which are no thousands. A
 * failed symbol test pushes "3cc8da0". */
static sx_status_t group_follows(const sx_text_token_t* space, bool* follows) {
  *follows = false;
  if (!is_group_space(&kDigitGroups, space) || space->next == NULL) return SX_STATUS_SUCCESS;
  const char* text = space->next->text;
  if (digits_n(text, 4)) {
    *follows = true;
    return SX_STATUS_SUCCESS;
  }
  if (!digits_n(text, 3) || digits_n(text + 3, 1)) return SX_STATUS_SUCCESS;
  const char* rest = text + 3;
  int32_t sign = 0;
  if (sx_norm_currency_prefix(rest, &sign) >= 0) rest += sign;
  if (*rest == '\0' || (rest == text + 3 && ((*rest >= 'a' && *rest <= 'z') || (*rest >= 'A' && *rest <= 'Z')))) {
    *follows = true;
    return SX_STATUS_SUCCESS;
  }
  /* A dash or "~" glued after the group, with the range's other end after
   * it (567-2 345 678, 567 €–2 €, a spaced range joined as 567-2): the
   * group ends the number at the dash. */
  if (*rest == '-' || *rest == '~' || strncmp(rest, "\xE2\x80\x93", 3) == 0 ||
      strncmp(rest, "\xE2\x80\x94", 3) == 0) {
    *follows = true;
    return SX_STATUS_SUCCESS;
  }
  int32_t symbol = 0;
  sx_status_t status = symbol_at(rest, &symbol);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("3cc8da0");
  *follows = symbol > 0;
  return status;
}

/* A mark that opens a quote or an aside, glued to the number it opens. */
static bool opening_mark(const sx_text_token_t* token) {
  return text_is(token, "(") || text_is(token, "[") || text_is(token, "«") || text_is(token, "\"") ||
         text_is(token, "“");
}

/* A number written with its thousands parted by single spaces (1 000,
 * 12 345 678), merged from its last group `token`: walking back over a
 * space and a group of three digits while they come, to a first group of
 * one to three digits, or to a price whose sign or code stands before
 * them (€1 234 567 merges as the money €1234567; such a price ends only
 * where an amount may end). Nothing while another group of three digits
 * follows `token` after one space (the number ends there), nor when other
 * digits stand one space before the first group (06 123 456) or the first
 * group is glued to what stands before it (1,5 000) other than a mark that
 * opens ((1 000), [1 000]), a comparison sign (>1 000), a "~" (~1 000), a
 * range dash (1 000-2 000) or an em dash (10 000—20 000). */
static sx_status_t merge_spaced_groups(sx_text_token_t* token, sx_text_token_list_t* list) {
  bool follows = false;
  sx_status_t status = group_follows(token->next, &follows);
  if (status != SX_STATUS_SUCCESS || follows) return status;
  sx_text_token_t* first = NULL;
  for (sx_text_token_t* space = token->prev; is_group_space(&kDigitGroups, space); space = first->prev) {
    sx_text_token_t* group = space->prev;
    if (spaced_group(group, true)) {
      first = group;
      continue;
    }
    if (spaced_group(group, false) || amount_first_group(group)) first = group;
    break;
  }
  if (first == NULL || stepped_groups(first, token) || after_telephone_word(&sx_norm_fr_settings, first)) {
    return SX_STATUS_SUCCESS;
  }
  if (!spaced_group(first, false)) {
    if (!amount_first_group(first)) return SX_STATUS_SUCCESS;
    /* not in €1 234km */
    bool end = false;
    status = group_end(token, &end);
    if (status != SX_STATUS_SUCCESS || !end) return status;
  }
  const sx_text_token_t* before_first = first->prev;
  if (is_group_space(&kDigitGroups, before_first) ? quoted_digits(before_first->prev)
                                                  : before_first != NULL && !before_first->space_follows &&
                                                        !opening_mark(before_first) &&
                                                        !sx_norm_comparison_sign(before_first) &&
                                                        !text_is(before_first, "~") && !number_sign(before_first) &&
                                                        !text_is(before_first, "\xE2\x80\x94") &&
                                                        before_first->type != SX_TEXT_TOKEN_TYPE_RANGE_DASH) {
    return SX_STATUS_SUCCESS;
  }
  return merge_group_run(&kDigitGroups, is_group_space, first, first, token, list);
}

sx_status_t sx_norm_fr_merge_digit_groups(sx_text_token_t* token, sx_text_token_list_t* list) {
  return merge_digit_groups(&sx_norm_fr_settings, &kDigitGroups, token, list);
}

sx_status_t sx_norm_fr_merge_thousands(sx_text_token_t* token, sx_text_token_list_t* list) {
  if (is_group_space(&kDigitGroups, token->prev)) return merge_spaced_groups(token, list);
  return sx_norm_fr_merge_digit_groups(token, list);
}

/* Rule 3: all digits; the last group of a number written with dots merges
 * the groups. */
sx_status_t sx_norm_fr_classify_number(const sx_norm_classifier_t* classifier,
                                       sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 1.0f) || !digits(token->text)) {
    return SX_STATUS_SUCCESS;
  }
  token->type = SX_TEXT_TOKEN_TYPE_CARDINAL;
  if (strlen(token->text) != 3) return SX_STATUS_SUCCESS;
  bool end = false;
  sx_status_t status = sx_norm_fr_romance_of(classifier)->number_group_end(token, &end);
  if (status != SX_STATUS_SUCCESS || !end) return status;
  status = sx_norm_fr_romance_of(classifier)->merge_digit_groups(token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG(sx_norm_fr_romance_of(classifier)->number_tag);
  return status;
}

static const int64_t kOrdinalBound = 999999999999999LL;

/* Ordinal test on the upper-cased text from `start`: the digits (dots too
 * when `dots`) before a suffix, at least one digit, within the bound. */
static bool ordinal_shape(const sx_norm_romance_t* romance, const char* upper, bool dots,
                          int32_t* gender) {
  size_t n = strlen(upper);
  size_t suffix = romance->ordinal_suffix(upper, n, gender);
  if (suffix == 0 || suffix >= n) return false;
  char number[32];
  size_t count = 0;
  for (size_t i = 0; i < n - suffix; ++i) {
    char c = upper[i];
    if (c == '.' && dots) continue;
    if (c < '0' || c > '9' || count + 1 >= sizeof(number)) return false;
    number[count++] = c;
  }
  number[count] = '\0';
  return count > 0 && !sx_text_digits_exceed(number, kOrdinalBound);
}

sx_status_t sx_norm_fr_classify_ordinal(const sx_norm_classifier_t* classifier,
                                        sx_text_token_t* token, sx_text_token_list_t* list) {
  if (strlen(token->text) < 2) return SX_STATUS_SUCCESS;
  char* upper = NULL;
  sx_status_t status = upper_copy(token->text, &upper);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("976a5b4");
    return status;
  }
  const sx_norm_romance_t* romance = sx_norm_fr_romance_of(classifier);
  int32_t gender = 0;
  bool ordinal = ordinal_shape(romance, upper, false, &gender);
  size_t n = strlen(upper);
  free(upper);
  if (!ordinal) return SX_STATUS_SUCCESS;
  token->type = SX_NORM_FR_ORDINAL;
  token->gender = gender;
  if (n == romance->ordinal_group_length && (token->next == NULL || text_is(token->next, "'") || token->space_follows)) {
    status = romance->merge_digit_groups(token, list);
    if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("5c3a6ab");
  }
  return status;
}

/* Rule 6: ordinals (1ER, 2E, 3ÈME). */
sx_status_t sx_norm_fr_rule_ordinal(const sx_norm_classifier_t* classifier,
                                    sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 1.0f)) return SX_STATUS_SUCCESS;
  sx_status_t status = sx_norm_fr_classify_ordinal(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("0d066c1");
  return status;
}

/* Rule 7: negative ordinals (-2E); the digits may hold thousands dots. */
sx_status_t sx_norm_fr_rule_negative_ordinal(const sx_norm_classifier_t* classifier,
                                             sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 1.0f) || token->text[0] != '-' ||
      strlen(token->text) < 3) {
    return SX_STATUS_SUCCESS;
  }
  char* upper = NULL;
  sx_status_t status = upper_copy(token->text + 1, &upper);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("872ee06");
    return status;
  }
  int32_t gender = 0;
  const sx_norm_romance_t* romance = sx_norm_fr_romance_of(classifier);
  if (ordinal_shape(romance, upper, romance->negative_ordinal_dots, &gender)) {
    token->type = SX_NORM_FR_NEGATIVE_ORDINAL;
    token->gender = gender;
  }
  free(upper);
  return SX_STATUS_SUCCESS;
}

/* Rule 8: a whole-token symbol; the number before it counts it when the
 * symbol's word is a noun (21 %), and reads as alone before a mark or an
 * operator (21+, 21/mes). */
sx_status_t sx_norm_fr_rule_symbol(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                   sx_text_token_list_t* list) {
  sx_status_t status = sx_norm_rule_symbol(classifier, token, list);
  if (status != SX_STATUS_SUCCESS || token->type != SX_NORM_FR_SYMBOL) return status;
  sx_text_token_t* p = before(classifier->settings, token);
  if (p != NULL && sx_norm_fr_is_count(p->type)) {
    const sx_norm_romance_t* romance = sx_norm_fr_romance_of(classifier);
    const int32_t row = sx_norm_table_find(romance->symbols, romance->symbol_count, token->text);
    p->short_form = romance->symbol_counted != NULL && row >= 0 && romance->symbol_counted[row] ? 1 : 0;
  }
  return SX_STATUS_SUCCESS;
}

void sx_norm_fr_mark_number_list(sx_text_token_t* token) {
  sx_text_token_t* comma = token->prev;
  if (comma == NULL || !text_is(comma, ",") || comma->space_follows) return;
  sx_text_token_t* s = comma->prev;
  sx_text_token_t* r = s != NULL ? s->prev : NULL;
  bool decimal = false, number_list = false;
  if (s == NULL || s->space_follows) {
    decimal = true;
  } else if (s->type == SX_TEXT_TOKEN_TYPE_CARDINAL ||
             s->type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL) {
    number_list = text_is(r, ",");
    decimal = !number_list;
  } else if (text_is(r, ",") && s->type != SX_NORM_FR_SEPARATOR) {
    number_list = true;
  } else {
    decimal = s->type == SX_NORM_FR_SEPARATOR;
  }
  if (decimal && digits(token->text)) {
    token->type = SX_NORM_FR_DECIMAL_DIGITS;
    comma->type = SX_NORM_FR_DECIMAL_COMMA;
  } else if (number_list) {
    r->type = SX_TEXT_TOKEN_TYPE_PUNCTUATION;
    if (r->prev != NULL) {
      r->prev->type = r->prev->text[0] == '-' ? SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL
                                              : SX_TEXT_TOKEN_TYPE_CARDINAL;
    }
  }
}

/* Rule 9: decimal comma or number list. */
sx_status_t sx_norm_fr_rule_decimal(const sx_norm_classifier_t* classifier,
                                    sx_text_token_t* token, sx_text_token_list_t* list) {
  if (sx_norm_class_below(classifier, token, 4.0f)) sx_norm_fr_mark_number_list(token);
  return SX_STATUS_SUCCESS;
}

/* Rule 10: units; a unit counted by a number marks the number's gender with
 * its singular word. */
sx_status_t sx_norm_fr_rule_units(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                  sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 4.0f)) return SX_STATUS_SUCCESS;
  /* An ordinal's indicator is no unit (1º). */
  if (token->type == SX_NORM_FR_ORDINAL || token->type == SX_NORM_FR_NEGATIVE_ORDINAL) return SX_STATUS_SUCCESS;
  int32_t count = list->count;
  sx_status_t status = sx_norm_rule_units(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) return status;
  const sx_norm_language_t* settings = classifier->settings;
  sx_text_token_t* unit = token;
  if (token->type != SX_NORM_FR_UNIT && list->count > count && token->next != NULL &&
      token->next->type == SX_NORM_FR_UNIT) {
    unit = token->next; /* a number and its unit written together */
  }
  if (unit->type != SX_NORM_FR_UNIT || unit->word_index < 0 ||
      unit->word_index >= settings->units.count) {
    return SX_STATUS_SUCCESS;
  }
  sx_text_token_t* p = before(settings, unit);
  if (p == NULL || !sx_norm_fr_is_count(p->type)) return SX_STATUS_SUCCESS;
  p->short_form = 1;
  const char* word = settings->units.singular[unit->word_index];
  const sx_norm_romance_t* romance = sx_norm_fr_romance_of(classifier);
  if (sx_norm::first_word_listed(romance->feminine_units, (size_t)romance->feminine_unit_count, word)) {
    mark_count_gender(unit, 0, 1);
    return SX_STATUS_SUCCESS;
  }
  status = sx_norm_fr_mark_gender_unless_month(classifier, unit, word, 1);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("4be4d7d");
    SX_PUSH_TAG("83668b7");
  }
  return status;
}

/* Rule 13: fractions; the numerator counts the fraction. */
sx_status_t sx_norm_fr_rule_fraction(const sx_norm_classifier_t* classifier,
                                     sx_text_token_t* token, sx_text_token_list_t* list) {
  sx_status_t status = sx_norm_rule_fraction(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) return status;
  sx_text_token_t* slash = token->next;
  if (slash != NULL && slash->type == SX_NORM_FR_FRACTION_SLASH && slash->next != NULL &&
      slash->next->type == SX_TEXT_TOKEN_TYPE_CARDINAL) {
    token->short_form = 1;
  }
  return SX_STATUS_SUCCESS;
}

/* ---- Web addresses ---- */

static const char* const kWebWords[] = {"HTTP", "HTTPS", "WWW", "HTML"};

static sx_status_t classify_web(const sx_norm_classifier_t* classifier, sx_text_token_t* token) {
  if (sx_norm_class_below(classifier, token, 1.0f) && sx_norm_web_mark_inside(token)) {
    token->type = text_is(token, ".") ? SX_NORM_FR_WEB_DOT : SX_NORM_FR_WEB_COLON;
    return SX_STATUS_SUCCESS;
  }
  char* upper = NULL;
  sx_status_t status = upper_copy(token->text, &upper);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG(sx_norm_fr_romance_of(classifier)->web_upper_tag);
    return status;
  }
  if (sx_norm_class_below(classifier, token, 10.0f) && sx_norm_table_find(kWebWords, 4, upper) >= 0) {
    token->type = SX_NORM_FR_WEB_WORD;
  }
  const sx_text_token_t* prev = token->prev;
  if (token->type != SX_TEXT_TOKEN_TYPE_CUSTOM && token->type != SX_NORM_FR_WEB_DOMAIN &&
      prev != NULL && !prev->space_follows && prev->type == SX_NORM_FR_WEB_DOT) {
    int32_t row = sx_norm_table_find(sx_norm_domains, SX_NORM_DOMAIN_SEARCH_COUNT, upper);
    if (row >= 0) {
      token->type = SX_NORM_FR_WEB_DOMAIN;
      token->word_index = row;
    }
  }
  free(upper);
  return SX_STATUS_SUCCESS;
}

/* Rule 14: web addresses. */
sx_status_t sx_norm_fr_rule_web(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                sx_text_token_list_t* list) {
  sx_status_t status = classify_web(classifier, token);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("2f19bde");
  return status;
}

/* ---- Abbreviations ---- */

/* No abbreviation row is longer than this many bytes. */
static const size_t kLongestAbbreviation = 16;

/* Row of `joined` among the rows that end in "." or "/" (`dotted`) or end
 * in neither, whole written words (not `dotted`), compared case-folded. */
static sx_status_t abbreviation_row(const sx_norm_romance_t* romance, const char* joined,
                                    bool dotted, int32_t* row) {
  *row = -1;
  char folded[kLongestAbbreviation + 1];
  for (int32_t i = 0; i < romance->abbreviation_count; ++i) {
    const char* entry = romance->abbreviations[i];
    size_t n = strlen(entry);
    bool ends_dotted = n > 0 && (entry[n - 1] == '.' || entry[n - 1] == '/');
    if (ends_dotted != dotted || n > kLongestAbbreviation) continue;
    strcpy(folded, entry);
    sx_status_t status = sx_text_upper_inplace(folded);
    if (status != SX_STATUS_SUCCESS) return status;
    if (same_abbreviation(folded, joined)) {
      *row = i;
      return SX_STATUS_SUCCESS;
    }
  }
  return SX_STATUS_SUCCESS;
}

static sx_status_t merge_abbreviation(sx_text_token_list_t* list, sx_text_token_t* first,
                                      sx_text_token_t* last, const char* joined, int32_t row) {
  if (first != last) {
    sx_text_token_t* merged = NULL;
    sx_status_t status = sx_text_token_list_join(list, joined, first, last, &merged);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("1f77f01");
      return status;
    }
  } else {
    sx_status_t status = set_text(last, joined, strlen(joined));
    if (status != SX_STATUS_SUCCESS) return status;
  }
  last->type = SX_NORM_FR_ABBREVIATION;
  last->word_index = row;
  return SX_STATUS_SUCCESS;
}

/* Whether a word run reaches back over `t`: no separator and no space
 * between it and the run. */
static bool run_goes_on(const sx_text_token_t* t) {
  return t != NULL && !text_is(t, " ") && !text_is(t, "\n") && !t->space_follows &&
         t->kind != SX_TEXT_TOKEN_KIND_SEPARATOR;
}

/* First token of the written run that ends at `last`, past leading symbols
 * and apostrophes; NULL when nothing is left before `stop`. */
static sx_text_token_t* run_start(sx_text_token_t* last, const sx_text_token_t* stop) {
  sx_text_token_t* first = last;
  while (run_goes_on(first->prev)) first = first->prev;
  while (first != stop && (first->type == SX_NORM_FR_SYMBOL || first->type == SX_NORM_FR_APOSTROPHE)) {
    first = first->next;
  }
  return first == stop ? NULL : first;
}

/* The first token of the word run that ends one separator before `first`
 * (the "ET" of ET AL.), its last in *last; NULL when none does. */
static sx_text_token_t* run_before(sx_text_token_t* first, sx_text_token_t** last) {
  sx_text_token_t* end = first->prev;
  if (end == NULL) return NULL;
  if (end->kind == SX_TEXT_TOKEN_KIND_SEPARATOR || text_is(end, " ")) {
    end = end->prev;
    if (end == NULL) return NULL;
  } else if (!end->space_follows) {
    return NULL;
  }
  if (end->kind == SX_TEXT_TOKEN_KIND_SEPARATOR || text_is(end, "\n")) return NULL;
  *last = end;
  return run_start(end, end->next);
}

/* A row with spaces (ET AL., C. À S.): the dotted run `first`..`token` that
 * no row matched, with the one or two word runs before it, each over one
 * separator, joined by single spaces. */
static sx_status_t classify_spaced_abbreviation(const sx_norm_romance_t* romance,
                                                sx_text_token_t* first, sx_text_token_t* token,
                                                const char* joined, sx_text_token_list_t* list) {
  char spaced[kLongestAbbreviation + 1];
  strcpy(spaced, joined);
  sx_text_token_t* start = first;
  for (int runs = 0; runs < 2; ++runs) {
    sx_text_token_t* end = NULL;
    start = run_before(start, &end);
    if (start == NULL) return SX_STATUS_SUCCESS;
    char head[kLongestAbbreviation + 1];
    bool fits = false;
    sx_status_t status = join_upper(start, end, head, kLongestAbbreviation, &fits);
    if (status != SX_STATUS_SUCCESS || !fits || strlen(head) + 1 + strlen(spaced) > kLongestAbbreviation) {
      return status;
    }
    const size_t n = strlen(head);
    memmove(spaced + n + 1, spaced, strlen(spaced) + 1);
    memcpy(spaced, head, n);
    spaced[n] = ' ';
    int32_t row = -1;
    status = abbreviation_row(romance, spaced, true, &row);
    if (status != SX_STATUS_SUCCESS) return status;
    if (row >= 0) return merge_abbreviation(list, start, token, spaced, row);
  }
  return SX_STATUS_SUCCESS;
}

const sx_norm_fr_measure_t* sx_norm_fr_measure(const sx_norm_romance_t* romance, const sx_text_token_t* token) {
  if (token == NULL || token->type != SX_NORM_FR_ABBREVIATION || token->word_index < 0 ||
      token->word_index >= romance->abbreviation_count) {
    return NULL;
  }
  for (int32_t i = 0; i < romance->measure_count; ++i) {
    if (strcmp(romance->measures[i].written, romance->abbreviations[token->word_index]) == 0) return &romance->measures[i];
  }
  return NULL;
}

static sx_status_t classify_abbreviation(const sx_norm_classifier_t* classifier,
                                         sx_text_token_t* token, sx_text_token_list_t* list) {
  const sx_norm_romance_t* romance = sx_norm_fr_romance_of(classifier);
  char joined[kLongestAbbreviation + 1];
  bool fits = false;
  int32_t row = -1;
  sx_text_token_t* first = token;
  bool dotted = text_is(token, ".") || text_is(token, "/");
  if (dotted) {
    first = run_start(token, token);
    /* A unit written in small letters after a number (5 m.) ends its
     * sentence there; a capital stays a title (20 M. Dupont). */
    if (first == NULL) return SX_STATUS_SUCCESS;
    const bool capital = first->text[0] >= 'A' && first->text[0] <= 'Z';
    if (first->next == token && first->type == SX_NORM_FR_UNIT && !capital) {
      /* Unless a word in small letters follows: then the dot only shortens
       * the unit (5 min. y luego) and goes silent with it. */
      bool taken = false;
      return sx_norm::take_unit_dot(classifier->settings, list, token, &taken);
    }
  } else {
    /* A row without "." is a whole written word (Mme), however it was cut. */
    first = whole_word_start(token);
    if (first == NULL) return SX_STATUS_SUCCESS;
  }
  sx_status_t status = join_upper(first, token, joined, kLongestAbbreviation, &fits);
  if (status != SX_STATUS_SUCCESS || !fits) return status;
  if (dotted) {
    /* A row written with a space, or in two dotted parts (p. ej.), before a
     * row that the last part alone is (ej.). */
    status = classify_spaced_abbreviation(romance, first, token, joined, list);
    if (status != SX_STATUS_SUCCESS || token->type == SX_NORM_FR_ABBREVIATION) return status;
  }
  status = abbreviation_row(romance, joined, dotted, &row);
  if (status != SX_STATUS_SUCCESS || row < 0) return status;
  return merge_abbreviation(list, first, token, joined, row);
}

/* "n°", "nº", "Nº" or "n.º" glued together and before a number: the
 * language's word for number. */
static sx_status_t classify_number_sign(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                        sx_text_token_list_t* list, bool* done) {
  *done = false;
  if (!text_is(token, "°") && !text_is(token, "º")) return SX_STATUS_SUCCESS;
  sx_text_token_t* first = token->prev;
  if (first != NULL && text_is(first, ".") && !first->space_follows) first = first->prev;
  /* "n." may already be read as an abbreviation of its own. */
  const bool n = text_is(first, "n") || text_is(first, "N") || text_is(first, "n.") || text_is(first, "N.");
  if (first == NULL || first->space_follows || !n) return SX_STATUS_SUCCESS;
  const sx_text_token_t* p = first->prev;
  if (p != NULL && !p->space_follows && p->text[0] != '\0') {
    const char last = p->text[strlen(p->text) - 1];
    if ((last | 0x20) >= 'a' && (last | 0x20) <= 'z') return SX_STATUS_SUCCESS; /* the end of a longer word */
  }
  const sx_text_token_t* number = token->next;
  if (number != NULL && (text_is(number, " ") || number->kind == SX_TEXT_TOKEN_KIND_SEPARATOR)) number = number->next;
  if (number == NULL || number->text[0] < '0' || number->text[0] > '9') return SX_STATUS_SUCCESS;
  const sx_norm_romance_t* romance = sx_norm_fr_romance_of(classifier);
  *done = true;
  char joined[kLongestAbbreviation + 1];
  bool fits = false;
  sx_status_t status = join_upper(first, token, joined, kLongestAbbreviation, &fits);
  if (status != SX_STATUS_SUCCESS || !fits) return status;
  return merge_abbreviation(list, first, token, joined, romance->number_sign_row);
}

/* Rule 16: abbreviations (M., etc., Mme, No., n°). */
sx_status_t sx_norm_fr_rule_abbreviation(const sx_norm_classifier_t* classifier,
                                         sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 5.0f)) return SX_STATUS_SUCCESS;
  bool done = false;
  sx_status_t status = sx_norm_read_reference(classifier, token, list, &done);
  if (status == SX_STATUS_SUCCESS && !done) status = classify_number_sign(classifier, token, list, &done);
  if (status == SX_STATUS_SUCCESS && !done) status = classify_abbreviation(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("c8f253d");
  return status;
}
