/* Rule steps that several languages share, with the type numbers of the
 * language's settings record (its `types`). */
#include "text/normalizers/common/rule_steps.h"

#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/language.h"
#include "text/normalizer_helpers.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/strings.h"
#include "text/tokenizer.h"
#include "text/utf8.h"

using namespace sx_norm;

namespace {

/* Whether a one-character string is a letter of the language. */
sx_status_t letter_at(sx_text_language_t language, const char* p, int32_t n, bool* letter) {
  char character[5] = {0, 0, 0, 0, 0};
  memcpy(character, p, (size_t)n);
  int result = 0;
  sx_status_t status = sx_text_is_letter(language, character, &result);
  *letter = result != 0;
  return status;
}

bool is_number_type(const sx_norm_language_t* settings, int32_t type) {
  return type == SX_TEXT_TOKEN_TYPE_CARDINAL || type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL ||
         type == settings->types.decimal_digits;
}

/* Whether a text is two digit runs (each may start with "-") around one
 * "/"; the offset of the "/" in *slash. */
bool is_fraction_text(const char* text, size_t* slash) {
  const char* s = strchr(text, '/');
  if (s == NULL || strchr(s + 1, '/') != NULL) return false;
  const char* left = text[0] == '-' ? text + 1 : text;
  const char* right = s[1] == '-' ? s + 2 : s + 1;
  if (!digits_n(left, (size_t)(s - left)) || !digits(right)) return false;
  *slash = (size_t)(s - text);
  return true;
}

/* The "/" between two numbers read as `word` (a word no rule reads
 * further) or, where `word` is NULL, joined into the number after it and
 * silent with it (needs `list`). */
sx_status_t read_slash_as(sx_text_token_list_t* list, sx_text_token_t* slash, const char* word) {
  if (word == NULL) {
    sx_text_token_t* number = slash->next;
    const int32_t type = number->type;
    char* text = sx_text_strdup(number->text);
    if (text == NULL) return sx_text_report_out_of_memory();
    sx_text_token_t* merged = NULL;
    sx_status_t status = sx_text_token_list_join(list, text, slash, number, &merged);
    free(text);
    if (status != SX_STATUS_SUCCESS) return status;
    number->type = type;
    return SX_STATUS_SUCCESS;
  }
  return sx_norm_number_link(slash, word);
}

/* What `from` holds (its text and reading, type and forms) moves back to
 * `to`, a token before it, and what the tokens from `to` on held moves one
 * token on. */
void carry_back(sx_text_token_t* from, sx_text_token_t* to) {
  const sx_text_token_t held = *from;
  for (sx_text_token_t* t = from; t != to; t = t->prev) {
    t->text = t->prev->text;
    t->reading = t->prev->reading;
    t->type = t->prev->type;
    t->word_index = t->prev->word_index;
    t->gender = t->prev->gender;
    t->short_form = t->prev->short_form;
  }
  to->text = held.text;
  to->reading = held.reading;
  to->type = held.type;
  to->word_index = held.word_index;
  to->gender = held.gender;
  to->short_form = held.short_form;
}

/* The whole part of a decimal number whose digits after the mark are
 * `digits` (the three glued: 4 . 5), or NULL. */
sx_text_token_t* decimal_whole(const sx_text_token_t* digits_after) {
  sx_text_token_t* mark = digits_after->prev;
  if (mark == NULL || mark->space_follows || (!text_is(mark, ".") && !text_is(mark, ","))) return NULL;
  sx_text_token_t* whole = mark->prev;
  if (whole == NULL || whole->space_follows || !digits(whole->text)) return NULL;
  return whole;
}

/* Whether `word` upper-cased is in the NULL-terminated `words`. */
sx_status_t word_listed(const sx_text_token_t* word, const char* const* words, bool* found) {
  *found = false;
  if (word == NULL || words == NULL) return SX_STATUS_SUCCESS;
  char* upper = NULL;
  sx_status_t status = upper_copy(word->text, &upper);
  if (status != SX_STATUS_SUCCESS) return status;
  for (const char* const* w = words; *w != NULL && !*found; ++w) *found = strcmp(*w, upper) == 0;
  free(upper);
  return SX_STATUS_SUCCESS;
}

/* Whether `word` is one character beyond ASCII, as a particle between a
 * word and a number is (評価は4/5). */
bool particle_like(const sx_text_token_t* word) {
  if (word == NULL) return false;
  const unsigned char lead = (unsigned char)word->text[0];
  const size_t n = strlen(word->text);
  return (lead >= 0xE0 && lead < 0xF0 && n == 3) || (lead >= 0xC0 && lead < 0xE0 && n == 2);
}

/* Whether the token opens a phrase for a rating before a word of judging:
 * none (the text's start), a line end, an opening bracket or quote, a list
 * mark or a mark that ends a clause (Great film. 10/10 would recommend). */
bool opens_rating_phrase(const sx_text_token_t* word) {
  if (word == NULL || word->text[0] == '\n' || opens_aside(word) || sx_norm_clause_or_end_mark(word)) return true;
  return text_is(word, ".") || text_is(word, "-") || text_is(word, "*") || text_is(word, "\xE2\x80\xA2") ||
         text_is(word, "'") || text_is(word, "\xE2\x80\x98");
}

/* Whether a whole number over a whole number is a rating: at most the
 * language's grade total over it (15/20), or at most 5, 10, 100 or the
 * language's total of marks (28/30) over them after a word of rating or
 * score (Rated 4/5, It got 92/100; past a label's colon, Note: 8/10, Note :
 * 8/10, a particle, 評価は4/5, or up to two words a rating is given to, I
 * rate it 9/10, I gave it a 9/10) or a verdict and its colon (Overall:
 * 9/10), at most 5 or 10 before stars or points (4/5 stars), and at most
 * 5, 10 or 100 opening a phrase before a word of judging (10/10 would
 * recommend). */
sx_status_t whole_rating(const sx_norm_language_t* settings, const sx_text_token_t* score,
                         const sx_text_token_t* total, bool* rated) {
  const sx_norm_ratings_t& ratings = settings->ratings;
  *rated = false;
  if (ratings.out_of == NULL || !digits(score->text) || !digits(total->text) ||
      total->type != SX_TEXT_TOKEN_TYPE_CARDINAL || small_value(score->text) > small_value(total->text)) {
    return SX_STATUS_SUCCESS;
  }
  if (ratings.any_over > 0 && small_value(total->text) == ratings.any_over) {
    *rated = true;
    return SX_STATUS_SUCCESS;
  }
  const bool marks = ratings.marks_over > 0 && small_value(total->text) == ratings.marks_over;
  const bool hundred = strcmp(total->text, "100") == 0 || marks;
  if (!sx_norm_rating_total(total->text, false) && !hundred) return SX_STATUS_SUCCESS;
  const sx_text_token_t* word = before(settings, score);
  const bool colon = word != NULL && text_is(word, ":");
  if (colon) word = before(settings, word);
  bool object = false;
  sx_status_t status = SX_STATUS_SUCCESS;
  for (int i = 0; i < 2 && status == SX_STATUS_SUCCESS; ++i) {
    bool listed = false;
    status = word_listed(word, ratings.objects, &listed);
    if (!listed) break;
    object = true;
    word = before(settings, word);
  }
  if (status == SX_STATUS_SUCCESS) status = word_listed(word, ratings.words_before, rated);
  if (status == SX_STATUS_SUCCESS && !*rated && colon && !object) status = word_listed(word, ratings.verdicts, rated);
  if (status == SX_STATUS_SUCCESS && !*rated && particle_like(word)) {
    status = word_listed(before(settings, word), ratings.words_before, rated);
  }
  if (status == SX_STATUS_SUCCESS && !*rated && !hundred) {
    status = word_listed(after(settings, total), ratings.words_after, rated);
  }
  if (status == SX_STATUS_SUCCESS && !*rated && !object && !marks && opens_rating_phrase(word)) {
    status = word_listed(after(settings, total), ratings.judging, rated);
  }
  return status;
}

/* Whether two whole numbers of up to nine digits parted by "/" have the
 * larger first (120/80, 6/5), the first no group of a larger number
 * (1.234/5). */
bool larger_first(const sx_text_token_t* first, const sx_text_token_t* second) {
  const int64_t a = small_value(first->text);
  const int64_t b = small_value(second->text);
  return b >= 0 && a > b && decimal_whole(first) == NULL;
}

/* Whether one of the language's words of blood pressure stands up to
 * three words before the first number of a pair in its clause (Blood
 * pressure 120/80, Blutdruck: 120/80, blood pressure of 120/80). */
bool pressure_before(const sx_norm_language_t* settings, const sx_text_token_t* first) {
  const sx_text_token_t* word = before(settings, first);
  for (int i = 0; i < 3 && word != NULL; ++i, word = before(settings, word)) {
    if (text_is(word, ":")) word = before(settings, word);
    if (word == NULL || sx_norm_clause_or_end_mark(word) || word->text[0] == '\n') return false;
    bool listed = false;
    if (word_listed(word, settings->slash_pairs.pressure_words, &listed) != SX_STATUS_SUCCESS) return false;
    if (listed) return true;
  }
  return false;
}

/* Whether a pair parted by "/" is a term of a formula: a sign of one right
 * before or after it (x = 12/8, 12/8 + 1), or a verb of calculating before
 * it (Calculate 12/8). */
bool formula_beside(const sx_norm_language_t* settings, const sx_text_token_t* first, const sx_text_token_t* last) {
  static const char* const kSigns[] = {"=", "+", "*", "\xC3\x97", "\xC3\xB7", "^"};
  const sx_text_token_t* sides[2] = {before(settings, first), after(settings, last)};
  for (const sx_text_token_t* side : sides) {
    if (side == NULL) continue;
    if (sx_norm_comparison_sign(side)) return true;
    for (const char* sign : kSigns) {
      if (text_is(side, sign)) return true;
    }
  }
  bool verb = false;
  return word_listed(sides[0], settings->spaced_dash.calculating_verbs, &verb) == SX_STATUS_SUCCESS && verb;
}

/* A token that is one space between two groups of a telephone number. */
bool one_space(const sx_norm_language_t* settings, const sx_text_token_t* token) {
  return token != NULL && text_is(token, " ") && is_separator(settings, token);
}

/* A group of a telephone number written with spaces: digits only, not yet
 * read as anything but a number or a group after "+". */
bool spaced_phone_group(const sx_norm_classifier_t* classifier, const sx_text_token_t* token) {
  return token != NULL && digits(token->text) &&
         (token->type == classifier->settings->types.phone_group ||
          sx_norm_class_below(classifier, token, 2.0f));
}

const int32_t kLongestSpacedRun = 8;

/* Whether the groups of a run parted by single spaces (first to last, in
 * `groups`) are written as a telephone number is, rather than as numbers
 * side by side or a number with its thousands set apart, and hold a group
 * of four digits or more after the first, which only a telephone number
 * does (groups of two or three digits read as numbers are how such
 * numbers are read aloud: 06 12 34 56 78, 612 345 678): after a "+" and
 * its country code (+49 30 1234567); with an area code that begins with
 * "0" (030 1234567, 02 1234 5678); or three groups and more that end in
 * four digits (555 123 4567, 333 123 4567). */
bool spaced_telephone(const sx_text_token_t* const* groups, int32_t count, bool after_plus) {
  if (count < 2) return false;
  size_t total = 0, longest = 0, shortest = 99;
  for (int32_t i = 0; i < count; ++i) {
    size_t n = strlen(groups[i]->text);
    total += n;
    if (i > 0) longest = n > longest ? n : longest;
    if (i > 0) shortest = n < shortest ? n : shortest;
  }
  if (longest < 4) return false;
  const char* first = groups[0]->text;
  const size_t first_length = strlen(first);
  if (after_plus) return first_length <= 3 && total >= 8 && total <= 15;
  if (first[0] == '0') return first_length >= 2 && first_length <= 5 && total >= 7 && total <= 13 && shortest >= 2;
  return count >= 3 && first_length >= 2 && first_length <= 4 && shortest >= 2 && longest <= 4 &&
         strlen(groups[count - 1]->text) == 4 && total >= 9 && total <= 11;
}

/* A telephone number written in groups parted by single spaces, seen at
 * its last group `token` (no digits follow after one space): every group
 * becomes a telephone group when the run has a telephone's shape. */
void classify_spaced_telephone(const sx_norm_classifier_t* classifier, sx_text_token_t* token) {
  const sx_norm_language_t* settings = classifier->settings;
  if (!spaced_phone_group(classifier, token)) return;
  if (one_space(settings, token->next) && token->next->next != NULL && digits_n(token->next->next->text, 1)) {
    return;
  }
  sx_text_token_t* reversed[kLongestSpacedRun];
  int32_t count = 0;
  for (sx_text_token_t* group = token;;) {
    reversed[count++] = group;
    sx_text_token_t* space = group->prev;
    if (count == kLongestSpacedRun || !one_space(settings, space) || !spaced_phone_group(classifier, space->prev)) {
      break;
    }
    group = space->prev;
  }
  const sx_text_token_t* groups[kLongestSpacedRun];
  for (int32_t i = 0; i < count; ++i) groups[i] = reversed[count - 1 - i];
  const sx_text_token_t* lead = groups[0]->prev;
  const bool after_plus = text_is(lead, "+") && !lead->space_follows;
  /* digits glued before the run (1,5 000) or a ninth group: no telephone */
  if (!after_plus && lead != NULL && !lead->space_follows && digits_n(lead->text, 1)) return;
  if (one_space(settings, lead) && lead->prev != NULL && digits_n(lead->prev->text, 1)) return;
  if (!spaced_telephone(groups, count, after_plus)) return;
  for (int32_t i = 0; i < count; ++i) reversed[i]->type = settings->types.phone_group;
}

}  // namespace

bool sx_norm_dialled_with_zero(const char* text) {
  const char* mark = strpbrk(text, "-/");
  if (mark == NULL || text[0] != '0' || strpbrk(mark + 1, "-/") != NULL) return false;
  const size_t area = (size_t)(mark - text), rest = strlen(mark + 1);
  return area >= 2 && area <= 5 && rest >= 3 && area + rest >= 7 && digits_n(text, area) && digits(mark + 1);
}

namespace {

/* Whether the text is one of the language's service numbers. */
bool service_number(const sx_norm_language_t* settings, const char* text, size_t n) {
  for (const char* const* number = settings->service_numbers; number != NULL && *number != NULL; ++number) {
    if (strlen(*number) == n && strncmp(text, *number, n) == 0) return true;
  }
  return false;
}

/* Whether the token is a service number alone after one of the
 * language's words of calling, with up to two short words between them
 * (Call 911, Ruf die 112 an, ligue para o 112). */
bool dialled_service_number(const sx_norm_language_t* settings, const sx_text_token_t* token) {
  if (settings->dial_words == NULL || !digits(token->text) || !service_number(settings, token->text, strlen(token->text))) {
    return false;
  }
  const sx_text_token_t* p = before(settings, token);
  for (int i = 0; i < 3 && p != NULL; ++i, p = before(settings, p)) {
    for (const char* const* word = settings->dial_words; *word != NULL; ++word) {
      if (same_letters(p->text, *word)) return true;
    }
    for (const char* c = p->text; *c != '\0'; ++c) {
      if (!((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z'))) return false;
    }
    if (strlen(p->text) > 4) return false;
  }
  return false;
}

/* Whether three digits in brackets are an area code: dialled with a
 * leading zero ((031)), or with digits after them, glued or one space on
 * ((555) 123-4567); a number in brackets alone, (222), is a number, but
 * for the language's service numbers ((911)), which are dialled too. */
bool area_code(const sx_norm_language_t* settings, const sx_text_token_t* area) {
  const sx_text_token_t* next = area->next;
  if (one_space(settings, next)) next = next->next;
  if (area->text[1] == '0' || (next != NULL && digits_n(next->text, 1))) return true;
  return service_number(settings, area->text + 1, 3);
}

sx_status_t classify_telephone(const sx_norm_classifier_t* classifier,
                                      sx_text_token_t* token, sx_text_token_list_t* list) {
  const sx_norm_types_t& types = classifier->settings->types;
  const char* text = token->text;
  size_t n = strlen(text);
  if (dialled_service_number(classifier->settings, token)) {
    token->type = types.phone_group;
    return SX_STATUS_SUCCESS;
  }
  if (n == 5 && text[0] == '(' && text[4] == ')' && digits_n(text + 1, 3) && area_code(classifier->settings, token)) {
    token->type = types.phone_area;
    return SX_STATUS_SUCCESS;
  }
  if (token->prev != NULL && text_is(token->prev, "+") && token->prev->word_index != SX_NORM_SIGN_PLUS &&
      digits(text)) {
    token->type = types.phone_group;
    return SX_STATUS_SUCCESS;
  }
  char separator = 0;
  int32_t digit_count = 0, separator_count = 0;
  bool adjacent = false;
  bool scanned = scan_digit_groups(text, ",-./", &separator, &digit_count, &separator_count,
                                   &adjacent);
  if (scanned && digit_count >= 4 && (separator_count >= 2 || sx_norm_dialled_with_zero(text)) &&
      text[0] >= '0' && text[0] <= '9' && !adjacent) {
    return cut_at_separators(classifier, token, list, separator, types.phone_group,
                             types.phone_group, types.phone_separator);
  }
  if (scanned) {
    sx_text_token_t* p = before(classifier->settings, token);
    sx_text_token_t* back2 = token->prev != NULL ? token->prev->prev : NULL;
    sx_text_token_t* back4 = back2 != NULL && back2->prev != NULL ? back2->prev->prev : NULL;
    if ((p != NULL && p->type == types.phone_area) ||
        (back4 != NULL && back4->type == types.phone_area &&
         back2->type == types.phone_group)) {
      for (sx_text_token_t* t = token; t != NULL; t = t->next) {
        if (digits(t->text)) {
          t->type = types.phone_group;
        } else if (text_is(t, "-")) {
          t->type = types.phone_separator;
        } else {
          break;
        }
      }
      return SX_STATUS_SUCCESS;
    }
  }
  classify_spaced_telephone(classifier, token);
  /* 555.123.4567, cut at its full stops by the tokeniser. */
  const sx_text_token_t* b1 = token->prev;
  const sx_text_token_t* b2 = b1 != NULL ? b1->prev : NULL;
  const sx_text_token_t* b3 = b2 != NULL ? b2->prev : NULL;
  const sx_text_token_t* b4 = b3 != NULL ? b3->prev : NULL;
  if (b4 != NULL && text_is(b1, ".") && digits(b2->text) && text_is(b3, ".") &&
      digits(b4->text) && digits(text)) {
    for (sx_text_token_t* t = token; t != NULL; t = t->prev) {
      if (t->type == SX_TEXT_TOKEN_TYPE_CARDINAL || digits(t->text)) {
        t->type = types.phone_group;
      } else if (text_is(t, ".")) {
        t->type = types.phone_separator;
      } else {
        break;
      }
    }
  }
  return SX_STATUS_SUCCESS;
}

}  // namespace

sx_status_t sx_norm_rule_telephone(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                   sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 2.0f)) return SX_STATUS_SUCCESS;
  sx_status_t status = classify_telephone(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("9b4af73");
    SX_PUSH_TAG("00f2533");
  }
  return status;
}


sx_status_t sx_norm_rule_range(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                               sx_text_token_list_t* list) {
  const sx_norm_classify_rule_t number_rule = classifier->settings->classify_rules[SX_NORM_RULE_NUMBER];
  if (!sx_norm_class_below(classifier, token, 1.0f)) return SX_STATUS_SUCCESS;
  const char* text = token->text;
  const char* dash = strpbrk(text, classifier->settings->split_on_tilde ? "-~" : "-");
  if (dash == NULL || dash == text || strpbrk(dash + 1, "-~") != NULL || sx_norm_dialled_with_zero(text)) {
    return SX_STATUS_SUCCESS;
  }
  if (!digits_n(text, (size_t)(dash - text)) || !digits(dash + 1)) return SX_STATUS_SUCCESS;
  sx_status_t status = sx_text_token_split((int32_t)(dash - text), token, list);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("b6de893");
    SX_PUSH_TAG("add9a70");
    return status;
  }
  sx_text_token_t* rest = token->next;
  if (sx_norm_class_below(classifier, token, 1.0f)) {
    status = number_rule(classifier, token, list);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("ef7cf37");
      SX_PUSH_TAG("add9a70");
      return status;
    }
  }
  status = sx_text_token_split_first(rest, list);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("b6de893");
    SX_PUSH_TAG("add9a70");
    return status;
  }
  sx_text_token_t* right = rest->next;
  if (sx_norm_class_below(classifier, right, 1.0f)) {
    status = number_rule(classifier, right, list);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("ef7cf37");
      SX_PUSH_TAG("add9a70");
      return status;
    }
  }
  rest->type = SX_TEXT_TOKEN_TYPE_RANGE_DASH;
  if (answer_after_term(classifier->settings, right)) {
    /* 10-3=7: a calculation, the dash its minus */
    bool minus = false;
    status = read_dash_as_minus(classifier->settings, rest, &minus);
    if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("add9a70");
  }
  return status;
}


sx_status_t sx_norm_letters_and_digits(sx_text_language_t language, const char* text, bool* mixed) {
  *mixed = false;
  bool any_letter = false, any_digit = false;
  for (const char* p = text; *p != '\0';) {
    int32_t length = sx_text_utf8_char_length(p);
    if (length == 0) return SX_STATUS_SUCCESS;
    if (*p >= '0' && *p <= '9') {
      any_digit = true;
    } else {
      bool letter = false;
      sx_status_t status = letter_at(language, p, length, &letter);
      if (status != SX_STATUS_SUCCESS) {
        SX_PUSH_TAG("d09bae9");
        return status;
      }
      if (!letter) return SX_STATUS_SUCCESS;
      any_letter = true;
    }
    p += length;
  }
  *mixed = any_letter && any_digit;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_rule_letters_digits(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                        sx_text_token_list_t* list) {
  const sx_norm_language_t* settings = classifier->settings;
  const char* text = token->text;
  size_t n = strlen(text);
  if (n < 2) return SX_STATUS_SUCCESS;
  if (sx_norm_class_below(classifier, token, 0.5f)) {
    bool mixed = false;
    sx_status_t status = sx_norm_letters_and_digits(settings->language, text, &mixed);
    if (status != SX_STATUS_SUCCESS) return status;
    if (mixed) token->type = settings->types.letters_digits;
  }
  if (token->type != settings->types.letters_digits || n == 2) return SX_STATUS_SUCCESS;
  if (text[n - 1] >= '0' && text[n - 1] <= '9') return SX_STATUS_SUCCESS;
  size_t era = 0;
  if ((text[n - 2] == 'A' || text[n - 2] == 'B') &&
      (text[n - 1] == 'C' || text[n - 1] == 'D' || text[n - 1] == 'E')) {
    era = 2;
  } else if (n >= 4 && strcmp(text + n - 3, "BCE") == 0) {
    era = 3;
  }
  return cut_era(token, list, era, settings->spelled_letter_type);
}


sx_status_t sx_norm_rule_fraction(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                  sx_text_token_list_t* list) {
  const sx_norm_language_t* settings = classifier->settings;
  size_t slash = 0;
  if (!sx_norm_class_below(classifier, token, 2.0f) || !is_fraction_text(token->text, &slash) ||
      sx_norm_dialled_with_zero(token->text)) {
    return SX_STATUS_SUCCESS;
  }
  sx_status_t status = sx_text_token_split((int32_t)slash, token, list);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("b6de893");
    SX_PUSH_TAG("4e0315b");
    return status;
  }
  sx_text_token_t* rest = token->next;
  status = sx_norm_classify_rules(classifier, token, list);
  if (status == SX_STATUS_SUCCESS) {
    status = sx_text_token_split_first(rest, list);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("b6de893");
      SX_PUSH_TAG("4e0315b");
      return status;
    }
    status = sx_norm_classify_rules(classifier, rest->next, list);
  }
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG(settings->tags.rule_loop);
    SX_PUSH_TAG("4e0315b");
    return status;
  }
  if (!is_number_type(settings, token->type) || !is_number_type(settings, rest->next->type)) {
    return SX_STATUS_SUCCESS;
  }
  /* 24/7 and 50/50 are said as two numbers, with the language's word
   * between them (SUR) or nothing. */
  if (text_is(token, "24") && text_is(rest->next, "7")) {
    status = read_slash_as(list, rest, settings->round_the_clock_word);
  } else if (text_is(token, "50") && text_is(rest->next, "50")) {
    status = read_slash_as(list, rest, settings->ratings.even_split);
  } else if (token->type == settings->types.decimal_digits) {
    /* The digits after the decimal mark of a score: 4.5/5, 8,7/10. */
    sx_text_token_t* whole = decimal_whole(token);
    const int64_t total = small_value(rest->next->text);
    const bool grade = settings->ratings.any_over > 0 && total == settings->ratings.any_over;
    /* A unit after the total makes it a measure (2.4/5 GHz). */
    bool measure = false;
    status = counts_amount(classifier, rest->next, NULL, 0, &measure);
    if (status != SX_STATUS_SUCCESS) return status;
    if (whole != NULL && settings->ratings.out_of != NULL && !measure &&
        (sx_norm_rating_total(rest->next->text, true) || grade) && small_value(whole->text) < total) {
      status = sx_norm_read_rating(settings, whole, rest, rest->next);
    } else {
      rest->type = settings->types.fraction_slash;
    }
  } else if (larger_first(token, rest->next) && !formula_beside(settings, token, rest->next)) {
    /* A year and the last two digits of the next, a season (2023/24),
     * reads the two numbers with no word between them. */
    const bool season = strlen(token->text) == 4 && strlen(rest->next->text) == 2;
    status = read_slash_as(list, rest,
                           pressure_before(settings, token) ? settings->slash_pairs.over
                           : season                         ? NULL
                                                            : settings->round_the_clock_word);
  } else {
    bool rated = false;
    status = whole_rating(settings, token, rest->next, &rated);
    if (status == SX_STATUS_SUCCESS && rated) {
      status = sx_norm_read_rating(settings, token, rest, rest->next);
    } else if (status == SX_STATUS_SUCCESS) {
      rest->type = settings->types.fraction_slash;
    }
  }
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("4e0315b");
  return status;
}

sx_status_t sx_norm_read_rating(const sx_norm_language_t* settings, sx_text_token_t* score, sx_text_token_t* slash,
                                sx_text_token_t* total) {
  const sx_norm_ratings_t& ratings = settings->ratings;
  sx_status_t status = read_slash_as(NULL, slash, ratings.out_of);
  if (status != SX_STATUS_SUCCESS || !ratings.total_first) return status;
  /* The total and the word are said first (5 中 4.5). */
  carry_back(total, score);
  carry_back(total, score->next);
  return SX_STATUS_SUCCESS;
}

bool sx_norm_rating_total(const char* text, bool decimal) {
  if (decimal && strcmp(text, "100") == 0) return true;
  return strcmp(text, "5") == 0 || strcmp(text, "10") == 0;
}

sx_status_t sx_norm_speak_initial(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                  sx_text_token_list_t* list) {
  if (token->type == verbalizer->settings->types.initial_dot) silence(token);
  return SX_STATUS_SUCCESS;
}

bool sx_norm_month_has_day(const sx_norm_language_t* settings, const sx_text_token_t* month) {
  const sx_norm_types_t& types = settings->types;
  const sx_text_token_t* p = before(settings, month);
  if (p != NULL && p->type == types.date_separator) p = before(settings, p);
  return p != NULL && p->type == types.date_day;
}

bool sx_norm_numeric_date_context(const sx_norm_language_t* settings, const sx_text_token_t* token,
                                  bool before) {
  const sx_norm_types_t& types = settings->types;
  const sx_text_token_t* t[4];
  const sx_text_token_t* at = token;
  for (int i = 0; i < 4; ++i) {
    at = at != NULL ? (before ? at->prev : at->next) : NULL;
    if (at == NULL) return false;
    t[i] = at;
  }
  if (before) {
    return t[0]->type == types.date_separator && t[1]->type == types.date_month &&
           t[2]->type == types.date_separator && t[3]->type == types.date_year;
  }
  bool day_or_month_1 =
      t[1]->type == types.date_day || t[1]->type == types.date_month;
  bool day_or_month_3 =
      t[3]->type == types.date_day || t[3]->type == types.date_month;
  return t[0]->type == types.date_separator && day_or_month_1 &&
         t[2]->type == types.date_separator && day_or_month_3;
}


namespace {

/* The byte length of the mark in `marks` that begins `text`, or 0. */
size_t mark_at(const char* text, const char* const* marks, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const size_t n = strlen(marks[i]);
    if (strncmp(text, marks[i], n) == 0) return n;
  }
  return 0;
}

/* Whether the tokens glued after `token`, up to a space, a line feed or the
 * end, are marks alone (the tokens may not be cut yet: "”)" one token):
 * closing brackets and quotes, sentence and clause marks; with
 * `closing_first` the first of them a closing mark. At least one. */
bool glued_marks_after(const sx_text_token_t* token, bool closing_first) {
  static const char* const kClosing[] = {")", "]", "\"", "'", "\xE2\x80\x9D", "\xE2\x80\x99", "\xC2\xBB",
                                         "\xE2\x80\x9C", "\xE2\x80\xBA"};
  static const char* const kMarks[] = {".", ",", ";", ":", "!", "?", "\xE2\x80\xA6"};
  const size_t closing_count = sizeof kClosing / sizeof kClosing[0];
  const size_t mark_count = sizeof kMarks / sizeof kMarks[0];
  bool any = false;
  for (const sx_text_token_t* t = token; !t->space_follows && t->next != NULL;) {
    t = t->next;
    if (t->text[0] == ' ' || t->text[0] == '\n') break;
    for (const char* p = t->text; *p != '\0';) {
      size_t n = mark_at(p, kClosing, closing_count);
      if (n == 0 && (any || !closing_first)) n = mark_at(p, kMarks, mark_count);
      if (n == 0) return false;
      any = true;
      p += n;
    }
  }
  return any;
}

}  // namespace

bool sx_norm_closing_marks_follow(const sx_text_token_t* token) { return glued_marks_after(token, true); }

bool sx_norm_marks_end_word(const sx_text_token_t* token) { return glued_marks_after(token, false); }

bool sx_norm_clause_or_end_mark(const sx_text_token_t* token) {
  return text_is(token, ",") || text_is(token, ":") || text_is(token, ";") || text_is(token, "?") ||
         text_is(token, "!");
}

bool sx_norm_web_mark_inside(const sx_text_token_t* token) {
  const sx_text_token_t* prev = token->prev;
  const sx_text_token_t* next = token->next;
  if (prev == NULL || text_is(prev, " ") || prev->space_follows || text_is(prev, ".") || next == NULL ||
      text_is(next, " ") || next->text[0] == '\n' || text_is(next, "\"") || token->space_follows) {
    return false;
  }
  if (text_is(token, ".")) {
    /* A full stop before a clause or end mark ends an abbreviation (etc.,
     * Tue., Ref.: usw.!), as one before closing marks ends a sentence. */
    return !text_is(next, ".") && !text_is(next, "'") && !sx_norm_clause_or_end_mark(next) &&
           !sx_norm_closing_marks_follow(token);
  }
  return text_is(token, ":");
}

sx_status_t sx_norm_rule_negative(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                  sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 1.0f)) return SX_STATUS_SUCCESS;
  if (token->text[0] == '-' && sx_norm::digits(token->text + 1)) {
    token->type = SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL;
  }
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_rule_symbol(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                sx_text_token_list_t* list) {
  const sx_norm_language_t* settings = classifier->settings;
  sx_text_token_t symbol = {};
  symbol.type = settings->types.symbol;
  if (!sx_norm_class_below(classifier, token, sx_norm_type_class(settings, &symbol)) ||
      token->text[0] == '\0') {
    return SX_STATUS_SUCCESS;
  }
  int found = 0;
  int32_t length = 0;
  sx_status_t status = sx_text_match_symbol(settings->language, token->text, &found, &length);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("125460a");
    SX_PUSH_TAG("6546c81");
    return status;
  }
  if (found && (size_t)length == strlen(token->text)) token->type = settings->types.symbol;
  return SX_STATUS_SUCCESS;
}

/* The longest written reference, in bytes. */
static const size_t kLongestReference = 15;

extern "C" sx_status_t sx_norm_read_reference(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                              sx_text_token_list_t* list, bool* read) {
  *read = false;
  const sx_norm_language_t* settings = classifier->settings;
  const sx_norm_reference_t* rows = settings->references;
  sx_text_token_t* word = token->prev;
  if (rows == NULL || !sx_norm_class_below(classifier, token, 5.0f) || !text_is(token, ".") || word == NULL ||
      word->space_follows || word->kind != SX_TEXT_TOKEN_KIND_WORD) {
    return SX_STATUS_SUCCESS;
  }
  /* An article elided before the word (l'art., dell'art.) joins it. */
  sx_text_token_t* first = word;
  while (first->prev != NULL && text_is(first->prev, "'") && !first->prev->space_follows &&
         first->prev->prev != NULL && !first->prev->prev->space_follows &&
         first->prev->prev->kind == SX_TEXT_TOKEN_KIND_WORD) {
    first = first->prev->prev;
  }
  const sx_text_token_t* p = first->prev;
  if (p != NULL && !p->space_follows && !is_separator(settings, p) && strchr(p->text, '\n') == NULL &&
      !opens_aside(p)) {
    return SX_STATUS_SUCCESS;
  }
  const sx_text_token_t* number = after(settings, token);
  if (number == NULL || (!token->space_follows && !is_separator(settings, token->next)) ||
      number->text[0] < '0' || number->text[0] > '9') {
    return SX_STATUS_SUCCESS;
  }
  /* After a number a unit's short form stays the unit (10 sec. 2 more). */
  const sx_text_token_t* counted = before(settings, first);
  const bool after_number = counted != NULL && counted->text[0] >= '0' && counted->text[0] <= '9';
  int32_t unit = -1;
  sx_status_t status = after_number ? unit_row(classifier, word->text, &unit) : SX_STATUS_SUCCESS;
  if (status != SX_STATUS_SUCCESS || unit >= 0) {
    if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("7a21c3e");
    return status;
  }
  char joined[kLongestReference + 1];
  bool fits = false;
  status = join_upper(first, token, joined, kLongestReference, &fits);
  if (status != SX_STATUS_SUCCESS || !fits) {
    if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("7a21c3e");
    return status;
  }
  /* An article elided before it stays glued to it (l'art. 3, dell'art. 5). */
  const char* elided = strrchr(joined, '\'');
  const char* written = elided != NULL ? elided + 1 : joined;
  for (int32_t row = 0; rows[row].written != NULL; ++row) {
    if (strcmp(rows[row].written, written) != 0) continue;
    if (after_number && rows[row].unit_after_number) return SX_STATUS_SUCCESS;
    sx_text_token_t* merged = NULL;
    status = sx_text_token_list_join(list, joined, first, token, &merged);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("7a21c3e");
      return status;
    }
    token->type = settings->types.abbreviation;
    token->word_index = SX_NORM_REFERENCE_ROW - row;
    *read = true;
    return SX_STATUS_SUCCESS;
  }
  return SX_STATUS_SUCCESS;
}
