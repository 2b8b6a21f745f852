/* The units step shared by the languages (5 KM, 5KM, KM/H, KM / H), its
 * verbaliser rule, and the initial step. */
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/normalizer_helpers.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/language.h"
#include "text/normalizers/common/rule_steps.h"
#include "text/utf8.h"

using namespace sx_norm;

namespace {

bool is_number_type(const sx_norm_language_t* settings, int32_t type) {
  return type == SX_TEXT_TOKEN_TYPE_CARDINAL || type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL ||
         type == settings->types.decimal_digits;
}

/* Whether an upper-cased text is a unit abbreviation or a unit word. */
bool is_unit_text(const sx_norm_units_t* units, const char* upper) {
  for (int32_t i = 0; i < units->count; ++i) {
    if (strcmp(upper, units->abbreviations[i]) == 0 || strcmp(upper, units->singular[i]) == 0 ||
        strcmp(upper, units->plural[i]) == 0) {
      return true;
    }
  }
  return false;
}

sx_status_t unit_text_of(const sx_norm_units_t* units, const sx_text_token_t* token, bool* unit) {
  char* upper = NULL;
  sx_status_t status = upper_copy(token->text, &upper);
  if (status != SX_STATUS_SUCCESS) return status;
  *unit = is_unit_text(units, upper);
  free(upper);
  return SX_STATUS_SUCCESS;
}

}  // namespace

sx_status_t sx_norm_unit_texts(const sx_norm_language_t* settings, const sx_text_token_t* left,
                               const sx_text_token_t* right, bool* both) {
  bool left_unit = false, right_unit = false;
  sx_status_t status = unit_text_of(&settings->units, left, &left_unit);
  if (status == SX_STATUS_SUCCESS) status = unit_text_of(&settings->units, right, &right_unit);
  *both = status == SX_STATUS_SUCCESS && left_unit && right_unit;
  return status;
}

sx_status_t sx_norm_unit_reads_as_word(const sx_norm_language_t* settings, const sx_text_token_t* token,
                                       int32_t row, bool* word) {
  *word = false;
  const sx_norm_units_t* units = &settings->units;
  if (units->also_words == NULL || row < 0 || row >= units->count) return SX_STATUS_SUCCESS;
  bool listed = false;
  for (const char* const* w = units->also_words; *w != NULL && !listed; ++w) {
    listed = strcmp(*w, units->abbreviations[row]) == 0;
  }
  const sx_text_token_t* next = after(settings, token);
  if (!listed || next == NULL) return SX_STATUS_SUCCESS;
  /* Written in capitals (5 MI) or after a decimal number (26,2 mi): the
   * unit. */
  const sx_text_token_t* number = before(settings, token);
  if (strcmp(token->text, units->abbreviations[row]) == 0 ||
      (number != NULL && number->type == settings->types.decimal_digits)) {
    return SX_STATUS_SUCCESS;
  }
  char character[5] = {0, 0, 0, 0, 0};
  const int32_t n = sx_text_utf8_char_length(next->text);
  if (n == 0) return SX_STATUS_SUCCESS;
  memcpy(character, next->text, (size_t)n);
  int letter = 0;
  sx_status_t status = sx_text_is_letter(settings->language, character, &letter);
  if (status != SX_STATUS_SUCCESS || letter == 0 || units->also_words_unit_before == NULL) {
    *word = status == SX_STATUS_SUCCESS && letter != 0;
    return status;
  }
  /* The next word, up to an apostrophe (dall'hotel), upper-cased. */
  char* upper = NULL;
  status = upper_copy(next->text, &upper);
  if (status != SX_STATUS_SUCCESS) return status;
  static const char* const kApostrophes[] = {"'", "’"};
  for (const char* apostrophe : kApostrophes) {
    char* at = strstr(upper, apostrophe);
    if (at != NULL) *at = '\0';
  }
  bool unit_follows = false;
  for (const char* const* w = units->also_words_unit_before; *w != NULL && !unit_follows; ++w) {
    unit_follows = strcmp(*w, upper) == 0;
  }
  free(upper);
  *word = !unit_follows;
  return SX_STATUS_SUCCESS;
}

namespace {

/* Whether the unit of `row` is one only right after a number and not
 * written as a title: ms (10 ms, 10ms), where Ms is a title (Ms. Smith)
 * and no unit pairs with the word or unit before it (Mi Ms, To Ms). */
bool number_only_unit(const sx_norm_units_t* units, int32_t row) {
  return row >= 0 && row < units->count && strcmp(units->abbreviations[row], "MS") == 0;
}

void set_unit(const sx_norm_language_t* settings, sx_text_token_t* token, int32_t row) {
  token->type = settings->types.unit;
  token->word_index = row;
}

/* Splits "<first>/<unit>" after its first part: the "/" becomes the unit
 * slash and the rest a unit of `row`. */
sx_status_t split_per_unit(const sx_norm_language_t* settings, sx_text_token_t* slash,
                           sx_text_token_list_t* list, int32_t row) {
  sx_status_t status = sx_text_token_split_first(slash, list);
  if (status != SX_STATUS_SUCCESS) return status;
  slash->type = settings->types.unit_slash;
  set_unit(settings, slash->next, row);
  return SX_STATUS_SUCCESS;
}

/* The number part of a number and unit written together, after the rules
 * ran on it: a three-digit cardinal ends a grouped number. */
sx_status_t settle_number_part(const sx_norm_language_t* settings, sx_text_token_t* token,
                               sx_text_token_list_t* list) {
  const sx_norm_units_t* units = &settings->units;
  bool phone_group = units->number_may_be_phone_group &&
                     token->type == settings->types.phone_group;
  if ((token->type == SX_TEXT_TOKEN_TYPE_CARDINAL || phone_group) && strlen(token->text) == 3 &&
      units->merge_digit_groups != NULL) {
    sx_status_t status = units->merge_digit_groups(token, list);
    if (status != SX_STATUS_SUCCESS) return status;
  }
  if (phone_group && token->type == settings->types.phone_group) {
    token->type = SX_TEXT_TOKEN_TYPE_CARDINAL;
  }
  return SX_STATUS_SUCCESS;
}

/* Whether the token is glued after a token that ends in a digit (the G of
 * 4G). */
bool glued_after_digits(const sx_text_token_t* token) {
  const sx_text_token_t* number = token->prev;
  if (number == NULL || number->space_follows || number->text[0] == '\0') return false;
  const char last = number->text[strlen(number->text) - 1];
  return last >= '0' && last <= '9';
}

/* The row of the unit abbreviation `abbreviation`, or -1. */
int32_t row_of(const sx_norm_units_t* units, const char* abbreviation) {
  for (int32_t i = 0; i < units->count; ++i) {
    if (strcmp(units->abbreviations[i], abbreviation) == 0) return i;
  }
  return -1;
}

/* Whether an amount of hours stands right before the token (1h 30m). */
bool hours_before(const sx_norm_language_t* settings, const sx_text_token_t* token) {
  const sx_text_token_t* p = before(settings, token);
  return p != NULL && p->type == settings->types.unit && p->word_index == row_of(&settings->units, "H");
}

/* Whole digits and a thousands letter glued after them (50k) in a
 * language that reads them as the number they make: the token becomes
 * that number (50000), and the rules read it. */
sx_status_t read_thousands_joined(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                  sx_text_token_list_t* list, size_t digits) {
  sx_norm_buffer_t joined;
  sx_norm_buffer_init(&joined);
  sx_norm_buffer_append_n(&joined, token->text, digits);
  sx_norm_buffer_append(&joined, "000");
  sx_status_t status = sx_norm_buffer_status(&joined);
  if (status == SX_STATUS_SUCCESS) status = set_text(token, joined.data, strlen(joined.data));
  sx_norm_buffer_free(&joined);
  if (status != SX_STATUS_SUCCESS) return status;
  token->type = SX_TEXT_TOKEN_TYPE_NONE;
  token->word_index = -1;
  status = sx_norm_classify_rules(classifier, token, list);
  if (status == SX_STATUS_SUCCESS) status = settle_number_part(classifier->settings, token, list);
  return status;
}

/* Whether `text` is hours and minutes glued (1h30, 12h05): one or two
 * digits of hours, "h", two digits of minutes below 60 and nothing after;
 * `count` is the count of digits it begins with. */
bool glued_hours_minutes(const char* text, size_t count) {
  if (count == 0 || count > 2 || text[count] != 'h') return false;
  const char* minutes = text + count + 1;
  return minutes[0] >= '0' && minutes[0] <= '5' && minutes[1] >= '0' && minutes[1] <= '9' && minutes[2] == '\0';
}

/* Hours and minutes glued (glued_hours_minutes) read as the amount they
 * are: the hours with their unit, then the minutes with theirs (1h30 ONE
 * HOUR THIRTY MINUTES). The minutes' token is written as minutes with
 * their unit, which the rules read after the hours. */
sx_status_t read_hours_minutes(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                               sx_text_token_list_t* list, size_t count) {
  const sx_norm_language_t* settings = classifier->settings;
  const int32_t hours = row_of(&settings->units, "H");
  if (hours < 0 || row_of(&settings->units, "MIN") < 0) return SX_STATUS_SUCCESS;
  sx_status_t status = sx_text_token_split((int32_t)count, token, list);
  if (status == SX_STATUS_SUCCESS) status = sx_text_token_split(1, token->next, list);
  if (status != SX_STATUS_SUCCESS) return status;
  sx_text_token_t* minutes = token->next->next;
  /* A leading zero of the minutes is not said (1h05 FIVE MINUTES). */
  char written[8] = {0};
  const char* digits = minutes->text[0] == '0' ? minutes->text + 1 : minutes->text;
  const size_t n = strlen(digits);
  memcpy(written, digits, n);
  memcpy(written + n, "min", 4);
  status = set_text(minutes, written, strlen(written));
  if (status == SX_STATUS_SUCCESS) status = sx_norm_classify_rules(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) return status;
  if (is_number_type(settings, token->type)) set_unit(settings, token->next, hours);
  return SX_STATUS_SUCCESS;
}

/* The token becomes `word` and, cut after it, the dash of a range glued
 * after the token (5k-10k, 4K-8K), which no longer follows the word.
 * `word` may be the token's own text. */
sx_status_t word_and_range_dash(sx_text_token_t* token, sx_text_token_list_t* list, const char* word) {
  const size_t n = strlen(word);
  sx_norm_buffer_t text;
  sx_norm_buffer_init(&text);
  sx_norm_buffer_append(&text, word);
  sx_norm_buffer_append(&text, "-");
  sx_status_t status = sx_norm_buffer_status(&text);
  if (status == SX_STATUS_SUCCESS) status = set_text(token, text.data, strlen(text.data));
  sx_norm_buffer_free(&text);
  if (status == SX_STATUS_SUCCESS) status = sx_text_token_split((int32_t)n, token, list);
  if (status != SX_STATUS_SUCCESS) return status;
  token->dash_follows = 0;
  token->next->type = SX_TEXT_TOKEN_TYPE_RANGE_DASH;
  return SX_STATUS_SUCCESS;
}

/* Whether `token` is digits with the same letters glued after them as
 * `letters` (the 8K after 4K-). */
bool same_lettered_number(const sx_text_token_t* token, const sx_text_token_t* letters) {
  if (token == NULL) return false;
  size_t n = 0;
  while (token->text[n] >= '0' && token->text[n] <= '9') ++n;
  return n > 0 && strcmp(token->text + n, letters->text) == 0;
}

/* A letter kept after its number (4K, 5G) that a dash or "~" joins to
 * another number with the same letter (4K-8K, 4G~5G): the mark is their
 * range, read with the range word between the two. The dash is the
 * letter's flag where the pieces of a written word take it, else the mark
 * is a token of its own after the letter. */
sx_status_t letter_range_dash(sx_text_token_t* letters, sx_text_token_list_t* list) {
  sx_text_token_t* next = letters->next;
  if (!letters->dash_follows) {
    if (next != NULL && (text_is(next, "-") || text_is(next, "~")) && same_lettered_number(next->next, letters)) {
      next->type = SX_TEXT_TOKEN_TYPE_RANGE_DASH;
    }
    return SX_STATUS_SUCCESS;
  }
  if (!same_lettered_number(next, letters)) return SX_STATUS_SUCCESS;
  return word_and_range_dash(letters, list, letters->text);
}

/* Digits and a scale letter glued after them (plain_glued_scale): the
 * digits are cut off and read by the rules; after a number the letters
 * read as the scale's word (50k FIFTY THOUSAND), or are spelled where no
 * scale is given (the 10K). */
sx_status_t read_glued_scale(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                             sx_text_token_list_t* list, size_t digits, const sx_norm_money_scale_t* scale) {
  const sx_norm_language_t* settings = classifier->settings;
  const char* letters_text = token->text + digits;
  const bool decimals = text_is(token->prev, ".") || text_is(token->prev, ",");
  if (scale != NULL && settings->money.thousands_join && !decimals &&
      (strcmp(letters_text, "k") == 0 || strcmp(letters_text, "K") == 0)) {
    return read_thousands_joined(classifier, token, list, digits);
  }
  sx_status_t status = sx_text_token_split((int32_t)digits, token, list);
  if (status != SX_STATUS_SUCCESS) return status;
  token->type = SX_TEXT_TOKEN_TYPE_NONE;
  token->word_index = -1;
  sx_text_token_t* letters = token->next;
  letters->type = SX_TEXT_TOKEN_TYPE_NONE;
  letters->word_index = -1;
  /* The dash the split kept on the digits follows the letters. */
  letters->dash_follows = token->dash_follows;
  token->dash_follows = 0;
  status = sx_norm_classify_rules(classifier, token, list);
  if (status == SX_STATUS_SUCCESS) status = settle_number_part(settings, token, list);
  const bool own_one = settings->money.one != SX_TEXT_TOKEN_TYPE_NONE && token->type == settings->money.one;
  if (status != SX_STATUS_SUCCESS || !(own_one || is_number_type(settings, token->type))) return status;
  /* A number glued before it by a dash is the first end of their range,
   * read without a scale or letter of its own (10-20k TEN TO TWENTY
   * THOUSAND, 4-8K FOUR TO EIGHT K). */
  sx_text_token_t* first = token->prev;
  if (first != NULL && first->dash_follows && is_number_type(settings, first->type)) {
    status = word_and_range_dash(first, list, first->text);
    if (status != SX_STATUS_SUCCESS) return status;
  }
  if (scale == NULL) {
    letters->type = settings->spelled_letter_type;
    return letter_range_dash(letters, list);
  }
  /* One of the scale: a number of one, or below two where the language
   * says so (1,5 million). */
  bool one = own_one || (token->type == SX_TEXT_TOKEN_TYPE_CARDINAL && text_is(token, "1"));
  if (token->type == settings->types.decimal_digits && settings->money.below_two_is_one) {
    const sx_text_token_t* whole = token->prev != NULL ? token->prev->prev : NULL;
    one = whole != NULL && (text_is(whole, "1") || text_is(whole, "0"));
  }
  const char* word = one ? scale->one : scale->many;
  /* A dash glued between two such numbers is their range (5k-10k). */
  const sx_text_token_t* next = letters->next;
  const bool range = letters->dash_follows && next != NULL && next->text[0] >= '0' && next->text[0] <= '9';
  status = range ? word_and_range_dash(letters, list, word) : set_text(letters, word, strlen(word));
  if (status != SX_STATUS_SUCCESS) return status;
  letters->type = SX_TEXT_TOKEN_TYPE_WORD;
  return SX_STATUS_SUCCESS;
}

sx_status_t classify_units(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                           sx_text_token_list_t* list) {
  const sx_norm_language_t* settings = classifier->settings;
  /* A letter kept after its number (4G, the 10K) is no unit. */
  if (token->type == settings->spelled_letter_type && glued_after_digits(token)) return SX_STATUS_SUCCESS;
  const int32_t unit_type = settings->types.unit;
  const int32_t web_dot = settings->types.web_dot;
  const char* text = token->text;
  size_t n = strlen(text);
  sx_text_token_t* p = before(settings, token);
  int32_t row = -1;
  sx_status_t status = unit_row(classifier, text, &row);
  if (status != SX_STATUS_SUCCESS) return status;

  /* A letter elided before an apostrophe (3 l'an, 10 l'anno) is a word. */
  const sx_text_token_t* next = token->next;
  if (!token->space_follows && next != NULL && !sx_norm_quote_mark(next) &&
      (next->text[0] == '\'' || strncmp(next->text, "\xE2\x80\x99", 3) == 0)) {
    return SX_STATUS_SUCCESS;
  }
  if (number_only_unit(&settings->units, row) && strcmp(text, "Ms") == 0) return SX_STATUS_SUCCESS;
  /* 1: a unit after a number, unless it is a word here. */
  if (p != NULL && is_number_type(settings, p->type) && row >= 0) {
    bool word = false;
    status = sx_norm_unit_reads_as_word(settings, token, row, &word);
    if (status != SX_STATUS_SUCCESS) return status;
    if (!word) set_unit(settings, token, row);
    return SX_STATUS_SUCCESS;
  }
  if (number_only_unit(&settings->units, row)) return SX_STATUS_SUCCESS;
  /* 2: two units in a row after a word (KM H), or around a web dot. */
  if (p != NULL && row >= 0) {
    sx_text_token_t* other = NULL;
    bool whole_word = !settings->units.pair_needs_whole_word ||
                      (token->source_text != NULL && strcmp(text, token->source_text) == 0);
    if (p->type == SX_TEXT_TOKEN_TYPE_WORD && whole_word) {
      other = p;
    } else if (p->type == web_dot) {
      sx_text_token_t* q = before(settings, p);
      if (q != NULL && q->type == SX_TEXT_TOKEN_TYPE_WORD) other = q;
    }
    if (other != NULL) {
      int32_t other_row = -1;
      status = unit_row(classifier, other->text, &other_row);
      if (status != SX_STATUS_SUCCESS) return status;
      if (other_row >= 0 && !number_only_unit(&settings->units, other_row)) {
        set_unit(settings, token, row);
        set_unit(settings, other, other_row);
        return SX_STATUS_SUCCESS;
      }
    }
  }
  /* 3: a unit after a unit. */
  if (p != NULL && row >= 0) {
    const bool two_back = p->type == web_dot || settings->units.units_two_back;
    sx_text_token_t* q = two_back ? before(settings, p) : NULL;
    if (p->type == unit_type || (q != NULL && q->type == unit_type)) {
      set_unit(settings, token, row);
      return SX_STATUS_SUCCESS;
    }
  }
  /* 4: a number with its unit written together (5KM, -5KM), or with a
   * scale letter that no unit reading claims (50k, 1.5M). */
  size_t lead = text[0] == '-' ? 1 : 0;
  size_t count = 0;
  while (text[lead + count] >= '0' && text[lead + count] <= '9') ++count;
  if (lead == 0 && !settings->h_writes_clock_times && glued_hours_minutes(text, count)) {
    return read_hours_minutes(classifier, token, list, count);
  }
  if (count > 0) {
    size_t digits = 0;
    bool letter = false;
    const sx_norm_money_scale_t* scale = plain_glued_scale(settings, token, &digits, &letter);
    if (scale != NULL || letter) return read_glued_scale(classifier, token, list, digits, scale);
  }
  if (n >= 2 && count > 0 && lead + count < n) {
    int32_t unit = -1;
    status = unit_row(classifier, text + lead + count, &unit);
    if (status != SX_STATUS_SUCCESS) return status;
    /* Minutes after an amount of hours (1h 30m). */
    if (unit >= 0 && strcmp(text + lead + count, "m") == 0 && hours_before(settings, token)) {
      unit = row_of(&settings->units, "MIN");
    }
    if (unit >= 0) {
      status = sx_text_token_split((int32_t)(lead + count), token, list);
      if (status != SX_STATUS_SUCCESS) return status;
      status = sx_norm_classify_rules(classifier, token, list);
      if (status == SX_STATUS_SUCCESS) status = settle_number_part(settings, token, list);
      if (status != SX_STATUS_SUCCESS) return status;
      if (is_number_type(settings, token->type)) set_unit(settings, token->next, unit);
      return SX_STATUS_SUCCESS;
    }
  }
  /* 5: units per unit written together (KM/H). */
  const char* slash = n >= 3 ? strchr(text + 1, '/') : NULL;
  if (slash != NULL && slash[1] != '\0') {
    int32_t unit = -1;
    status = unit_row(classifier, slash + 1, &unit);
    if (status != SX_STATUS_SUCCESS) return status;
    if (unit >= 0) {
      status = sx_text_token_split((int32_t)(slash - text), token, list);
      if (status != SX_STATUS_SUCCESS) return status;
      sx_text_token_t* rest = token->next;
      status = sx_norm_classify_rules(classifier, token, list);
      if (status != SX_STATUS_SUCCESS) return status;
      /* The piece before the "/": the first part, or its last piece when
       * the rules cut it (5KM/H: 5, KM). */
      sx_text_token_t* head = rest->prev;
      if (head->type == unit_type) return split_per_unit(settings, rest, list, unit);
      int32_t first = -1;
      status = unit_row(classifier, head->text, &first);
      if (status != SX_STATUS_SUCCESS) return status;
      if (first >= 0) {
        set_unit(settings, head, first);
        return split_per_unit(settings, rest, list, unit);
      }
      return SX_STATUS_SUCCESS;
    }
  }
  /* 6: a "/" between two units (KM/H written apart). */
  const bool apart = settings->units.units_two_back;
  sx_text_token_t* left = apart ? before(settings, token) : token->prev;
  sx_text_token_t* right = apart ? after(settings, token) : token->next;
  if (sx_norm_class_below(classifier, token, 2.0f) && strcmp(text, "/") == 0 && left != NULL &&
      right != NULL) {
    bool units = false;
    status = sx_norm_unit_texts(settings, left, right, &units);
    if (status != SX_STATUS_SUCCESS) return status;
    if (units) token->type = settings->types.unit_slash;
  }
  return SX_STATUS_SUCCESS;
}

}  // namespace

sx_status_t sx_norm_rule_units(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                               sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 4.0f)) return SX_STATUS_SUCCESS;
  sx_status_t status = classify_units(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("83668b7");
  return status;
}

namespace {

/* Unit row of the token's text, or -1; a failed lookup pushes the pairs'
 * lookup tag. */
sx_status_t pair_row(const sx_norm_classifier_t* classifier, const sx_norm_unit_pairs_t* pairs,
                     const sx_text_token_t* token, int32_t* row) {
  sx_status_t status = unit_row(classifier, token->text, row);
  if (status != SX_STATUS_SUCCESS && pairs->lookup_tag != NULL) SX_PUSH_TAG(pairs->lookup_tag);
  return status;
}

sx_status_t classify_unit_pairs(const sx_norm_classifier_t* classifier, const sx_norm_unit_pairs_t* pairs,
                                sx_text_token_t* token, bool* done) {
  const sx_norm_language_t* settings = classifier->settings;
  *done = false;
  sx_text_token_t* p = before(settings, token);
  sx_text_token_t* q = p != NULL ? before(settings, p) : NULL;
  if (p == NULL || is_number_type(settings, p->type)) return SX_STATUS_SUCCESS;
  int32_t row = -1;
  sx_status_t status = pair_row(classifier, pairs, token, &row);
  if (status != SX_STATUS_SUCCESS || row < 0) return status;
  bool native = false;
  status = pairs->native_script(token, &native);
  if (status != SX_STATUS_SUCCESS) return status;
  if (!native) {
    sx_text_token_t* other = NULL;
    if (p->type == pairs->latin_type) {
      other = p;
    } else if (p->type == settings->types.web_dot && q != NULL && q->type == pairs->latin_type) {
      other = q;
    }
    if (other != NULL) {
      int32_t other_row = -1;
      status = pair_row(classifier, pairs, other, &other_row);
      if (status != SX_STATUS_SUCCESS) return status;
      if (other_row >= 0) {
        set_unit(settings, token, row);
        set_unit(settings, other, other_row);
        *done = true;
        return SX_STATUS_SUCCESS;
      }
    }
  }
  if (p->type == settings->types.unit || (q != NULL && q->type == settings->types.unit)) {
    set_unit(settings, token, row);
    *done = true;
  }
  return SX_STATUS_SUCCESS;
}

}  // namespace

sx_status_t sx_norm_rule_unit_pairs(const sx_norm_classifier_t* classifier, const sx_norm_unit_pairs_t* pairs,
                                    sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 4.0f)) return SX_STATUS_SUCCESS;
  bool done = false;
  sx_status_t status = classify_unit_pairs(classifier, pairs, token, &done);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("83668b7");
    return status;
  }
  if (done) return SX_STATUS_SUCCESS;
  return sx_norm_rule_units(classifier, token, list);
}

sx_status_t sx_norm_rule_initial(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                 sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 2.0f) || !text_is(token, ".")) {
    return SX_STATUS_SUCCESS;
  }
  sx_text_token_t* letter = token->prev;
  if (letter == NULL || strlen(letter->text) != 1) return SX_STATUS_SUCCESS;
  /* A letter glued after a number (It runs 5G.) is no initial. */
  if (glued_after_digits(letter)) return SX_STATUS_SUCCESS;
  int capitalized = 0;
  sx_status_t status = sx_text_is_capitalized(classifier->context->langinf, letter->text,
                                              &capitalized);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("6f9fddc");
    SX_PUSH_TAG("97ef05a");
    return status;
  }
  if (capitalized) {
    letter->type = classifier->settings->types.initial;
    token->type = classifier->settings->types.initial_dot;
  }
  return SX_STATUS_SUCCESS;
}

/* The unit word of `row`, or NULL for a row outside the table. */
static const char* unit_word(const sx_norm_units_t* units, int32_t row, bool singular) {
  if (row < 0 || row >= units->count) return NULL;
  return singular ? units->singular[row] : units->plural[row];
}

sx_status_t sx_norm_speak_units(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                sx_text_token_list_t* list) {
  const sx_norm_language_t* settings = verbalizer->settings;
  const sx_norm_units_t* units = &settings->units;
  if (token->type == settings->types.unit_slash) return speak_copy(token, units->per_word, "656128c");
  if (token->type != settings->types.unit) return SX_STATUS_SUCCESS;
  sx_text_token_t* p = before(settings, token);
  /* A unit after a word that only qualifies it (FL OZ, SQ FT: one word for
   * one and many) counts the number before that word. */
  const sx_text_token_t* counted = p;
  if (p != NULL && p->type == settings->types.unit && p->word_index >= 0 && p->word_index < units->count &&
      strcmp(units->singular[p->word_index], units->plural[p->word_index]) == 0) {
    counted = before(settings, p);
  }
  bool singular = p != NULL && ((counted != NULL && counted->type == SX_TEXT_TOKEN_TYPE_CARDINAL &&
                                 text_is(counted, "1")) ||
                                p->type == settings->types.unit_slash);
  const char* word = unit_word(units, token->word_index, singular);
  if (word == NULL) return SX_STATUS_SUCCESS;
  sx_status_t status = speak_copy(token, word, "656128c");
  if (status != SX_STATUS_SUCCESS) return status;
  sx_text_token_t* unit = NULL;
  if (p != NULL && p->type == settings->types.unit) {
    unit = p;
  } else if (p != NULL && p->type == settings->types.web_dot) {
    sx_text_token_t* q = before(settings, p);
    if (q != NULL && q->type == settings->types.unit) unit = q;
  }
  const char* single = unit != NULL ? unit_word(units, unit->word_index, true) : NULL;
  if (single == NULL) return SX_STATUS_SUCCESS;
  /* The unit before takes its singular word, with its micro prefix again
   * (µg/l). */
  status = speak_copy(unit, single, "656128c");
  return status == SX_STATUS_SUCCESS ? sx_norm_speak_micro(settings, unit) : status;
}

namespace {

/* The word after `dot` and one space whose first letter is a small one,
 * or NULL. */
const sx_text_token_t* small_letter_word_after(const sx_text_token_t* dot) {
  const sx_text_token_t* word = dot->next;
  if (word != NULL && text_is(word, " ")) {
    word = word->next;
  } else if (!dot->space_follows) {
    return NULL;
  }
  if (word == NULL || word->kind != SX_TEXT_TOKEN_KIND_WORD) return NULL;
  const unsigned char c = (unsigned char)word->text[0];
  if (c >= 'a' && c <= 'z') return word;
  if (c < 0xC0) return NULL;
  /* One accented letter: small when upper-casing changes it (é, ñ). */
  const size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
  char letter[8] = {0};
  char upper[16] = {0};
  if (strlen(word->text) < n) return NULL;
  memcpy(letter, word->text, n);
  return sx_text_upper_copy(letter, upper) == SX_STATUS_SUCCESS && strcmp(letter, upper) != 0 ? word : NULL;
}

/* Whether the word, upper-cased, is one of the language's units. */
bool unit_word(const sx_norm_language_t* settings, const char* text) {
  char upper[32] = {0};
  return strlen(text) < sizeof(upper) / 2 && sx_text_upper_copy(text, upper) == SX_STATUS_SUCCESS &&
         row_of(&settings->units, upper) >= 0;
}

}  // namespace

sx_status_t sx_norm::take_unit_dot(const sx_norm_language_t* settings, sx_text_token_list_t* list,
                                   sx_text_token_t* dot, bool* taken) {
  *taken = false;
  sx_text_token_t* unit = dot->prev;
  if (!text_is(dot, ".") || unit == NULL || unit->type != settings->types.unit || unit->space_follows ||
      !(unit->text[0] >= 'a' && unit->text[0] <= 'z')) {
    return SX_STATUS_SUCCESS;
  }
  const sx_text_token_t* count = before(settings, unit);
  const size_t length = count != NULL ? strlen(count->text) : 0;
  if (length == 0 || count->text[length - 1] < '0' || count->text[length - 1] > '9') return SX_STATUS_SUCCESS;
  const sx_text_token_t* word = small_letter_word_after(dot);
  if (word == NULL || unit_word(settings, word->text)) return SX_STATUS_SUCCESS;
  const sx_text_token_t kept = *unit;
  sx_text_token_t* joined = NULL;
  sx_status_t status = sx_text_token_list_join(list, kept.text, unit, dot, &joined);
  if (status != SX_STATUS_SUCCESS) return status;
  joined->type = kept.type;
  joined->kind = kept.kind;
  joined->word_index = kept.word_index;
  joined->gender = kept.gender;
  joined->noun_mark = kept.noun_mark;
  *taken = true;
  return SX_STATUS_SUCCESS;
}
