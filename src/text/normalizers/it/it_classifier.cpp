/* Italian classifier rules from rule 3 on: numbers and "." groups, the
 * "1" that agrees, ordinals, decimals, units, clock times, fractions, web
 * addresses, abbreviations and dates. Money is in it_classify_money.cpp. */
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/normalizer_helpers.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/common/rule_steps.h"
#include "text/normalizers/it/it_rules.h"
#include "text/normalizers/it/it_tables.h"
#include "text/strings.h"
#include "text/utf8.h"

using namespace sx_norm;

namespace {

// Gives Italian numbers, ordinals, units, times, dates, web words and abbreviations their token
// types. The entry functions take one token and look at its neighbours in the linked list; a form
// of several tokens is recognised at its last one, which then retypes those before it, as the
// minutes do for the hours. Rules build on types left by other rules: a "1" or "-1" has a type of
// its own and goes back to a plain cardinal before a decimal comma or below a fraction slash.
// Digit groups are likewise merged from the last group, with kDotGroups describing what may be
// joined.
const int64_t kLargest = 999999999999999LL;

// A "1" carries its own type, so a test for the cardinal type alone would miss it; rules that
// accept any positive whole number ask here.
bool is_cardinal_or_one(int32_t type) {
  return type == SX_TEXT_TOKEN_TYPE_CARDINAL || type == SX_NORM_IT_TYPE_ONE;
}

bool is_negative_or_minus_one(int32_t type) {
  return type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL || type == SX_NORM_IT_TYPE_MINUS_ONE;
}

/* A number token glued to what follows ends there: a space after it, the
 * end, "-", "/", "'", a "," glued to more, or a closing mark before a
 * space, the end or a line break. */
bool free_on_right(const sx_text_token_t* token) {
  const sx_text_token_t* next = token->next;
  if (token->space_follows || next == NULL) return true;
  // Only the first byte is compared for "-" and "/", so a following token such as "-5" also ends
  // the number.
  if (next->text[0] == '-' || next->text[0] == '/' || text_is(next, "'")) return true;
  if (ends_before_dash_or_rate(token) || plus_ends_word(next)) return true;
  // A comma with more glued to it ends the whole part of a decimal, as in 123,45. A comma before a
  // space or the end is left to the marks below.
  if (text_is(next, ",") && !next->space_follows && next->next != NULL) return true;
  if (sx_norm_marks_end_word(token)) return true;
  static const char* const kMarks[] = {".", ":", ",", "\"", "?", "!", "\n", ")", "]"};
  for (const char* mark : kMarks) {
    // The mark must itself be followed by a space, the end or a line break. In 345.678 the "."
    // after 345 is glued to more digits, so 345 is not free and the merge waits for 678.
    if (text_is(next, mark)) {
      return next->space_follows || next->next == NULL || text_is(next->next, "\n");
    }
  }
  return false;
}

/* Free on the right for an ordinal: the end, a "'" next, or a space. */
bool ordinal_free_on_right(const sx_text_token_t* token) {
  return token->next == NULL || text_is(token->next, "'") || token->space_follows;
}

bool group_type(int32_t type) { return is_cardinal_or_one(type); }

// The group that opens the number has one to three digits: 12 in 12.345 fits, 1234 does not. A
// negative one may have four bytes because the "-" takes one of them, and money types pass without
// a length test.
bool first_group_fits(const sx_text_token_t* group) {
  size_t n = strlen(group->text);
  if (is_cardinal_or_one(group->type)) return n >= 1 && n <= 3;
  if (is_negative_or_minus_one(group->type)) return n <= 4;
  return group->type == SX_NORM_IT_TYPE_MONEY || group->type == SX_NORM_IT_TYPE_NEGATIVE_MONEY;
}

// The last group tells what the number is and the first group gives its sign. For -1.234º the last
// is an ordinal and the first a negative cardinal, which makes a negative ordinal. For 1.234 the
// first is the lone-one type, but the result is a cardinal, so the merged number no longer agrees
// like a "1".
int32_t merged_group_type(int32_t last, int32_t first) {
  const bool positive = is_cardinal_or_one(first);
  switch (last) {
    case SX_NORM_IT_TYPE_ORDINAL:
      return positive ? SX_NORM_IT_TYPE_ORDINAL : SX_NORM_IT_TYPE_NEGATIVE_ORDINAL;
    case SX_NORM_IT_TYPE_ORDINAL_FEMININE:
      return positive ? SX_NORM_IT_TYPE_ORDINAL_FEMININE : SX_NORM_IT_TYPE_NEGATIVE_ORDINAL_FEMININE;
    case SX_NORM_IT_TYPE_MONEY:
      return positive ? SX_NORM_IT_TYPE_MONEY : SX_NORM_IT_TYPE_NEGATIVE_MONEY;
    case SX_TEXT_TOKEN_TYPE_CARDINAL:
      return positive ? SX_TEXT_TOKEN_TYPE_CARDINAL : SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL;
    default:
      return first;
  }
}

// Used for "." groups and, through merge_spaced_thousands, for groups set apart by spaces, so a
// change to these callbacks affects both spellings.
const digit_groups_t kDotGroups = {
    .separator = ".",
    .is_group = group_type,
    .first_fits = first_group_fits,
    .merged_type = merged_group_type,
    .first_gives_gender = nullptr,
};

/* Digits that end in `sign`, with at least one digit before it: the digit
 * count. */
size_t digits_before_sign(const char* text, const char* sign) {
  // Lengths are in bytes, and the signs used here take two bytes in UTF-8: "12º" has n = 4 and s =
  // 2, which gives 2. What stands before the sign is not checked to be digits; the caller does
  // that. Zero means no sign at the end, or nothing before it.
  size_t n = strlen(text), s = strlen(sign);
  if (n <= s || strcmp(text + n - s, sign) != 0) return 0;
  return n - s;
}

/* Types an ordinal text (`text`, after any "-"): an ordinal sign after up
 * to fifteen nines gives `type`, and a five-byte text free on the right
 * ends a number written in "." groups. */
sx_status_t ordinal_step(sx_text_token_t* token, sx_text_token_list_t* list, const char* text,
                         const char* const* signs, int32_t sign_count, int32_t type, bool* merged) {
  size_t n = strlen(text);
  for (int32_t i = 0; i < sign_count; ++i) {
    size_t d = digits_before_sign(text, signs[i]);
    if (d == 0) continue;
    // The digits need a terminator of their own because the sign follows them in the text. A run
    // of 32 or more does not fit the buffer and leaves the type as it was.
    char digits_copy[32];
    if (digits_n(text, d) && d < sizeof(digits_copy)) {
      memcpy(digits_copy, text, d);
      digits_copy[d] = '\0';
      if (!sx_text_digits_exceed(digits_copy, kLargest)) token->type = type;
    }
    // Five bytes are three digits and a two-byte sign, the only length that can close a grouped
    // number: in 12.345º this token is "345º". The type must be set before the merge, since
    // merged_group_type reads it from the last group.
    if (ordinal_free_on_right(token) && n == 5 && !*merged) {
      *merged = true;
      sx_status_t status = sx_norm_it_merge_digit_groups(token, list);
      if (status != SX_STATUS_SUCCESS) {
        SX_PUSH_TAG("c9a295d");
        return status;
      }
    }
    return SX_STATUS_SUCCESS;
  }
  return SX_STATUS_SUCCESS;
}

const char* const kMasculineSigns[] = {"°", "º"};
const char* const kFeminineSigns[] = {"ª"};

// Tries the masculine signs, then the feminine one, with one merged flag for both so that the
// groups are joined at most once. The token is read again after the first step, so a merge has to
// keep this token as the one that holds the result.
sx_status_t classify_ordinal(sx_text_token_t* token, sx_text_token_list_t* list, bool negative) {
  bool merged = false;
  const int32_t masculine = negative ? SX_NORM_IT_TYPE_NEGATIVE_ORDINAL : SX_NORM_IT_TYPE_ORDINAL;
  const int32_t feminine =
      negative ? SX_NORM_IT_TYPE_NEGATIVE_ORDINAL_FEMININE : SX_NORM_IT_TYPE_ORDINAL_FEMININE;
  // Steps over the "-", so that the digit check and the five-byte test see the same text for both
  // signs of the number.
  size_t skip = negative ? 1 : 0;
  sx_status_t status = ordinal_step(token, list, token->text + skip, kMasculineSigns, 2, masculine,
                                    &merged);
  // The shortest feminine ordinal is one digit and the two-byte "ª", three bytes, or four with a
  // "-".
  if (status != SX_STATUS_SUCCESS || strlen(token->text) < 3 + skip) return status;
  return ordinal_step(token, list, token->text + skip, kFeminineSigns, 1, feminine, &merged);
}

/* Whether `text` is a value from 1 to `largest`, compared as a number. */
bool value_in(const char* text, int64_t largest) {
  int64_t v = small_value(text);
  return v >= 1 && v <= largest;
}

// The first digit may not be 0, so a token such as 0512 does not count as the year of a numeric
// date.
bool is_year(const sx_text_token_t* t) {
  return t != NULL && is_four_digit_year(t->text) && t->text[0] != '0';
}

bool is_slash_or_dash(const sx_text_token_t* t) { return text_is(t, "-") || text_is(t, "/"); }

// A missing token gives -1, the same answer as a word that is no month, so callers can test for >=
// 0 alone.
int month_of(const sx_text_token_t* t) { return t != NULL ? sx_norm_it_month_index(t->text) : -1; }

/* The shape of a date written as one token: up to three groups cut by one
 * kind of "-" or "/", letters only in the middle group. */
bool one_token_date(const char* text, char* separator) {
  *separator = 0;
  // One pass counts digits and letters per group, and each separator moves on to the next group.
  // The byte range of the middle group is kept so that a month word can be looked up afterwards.
  int32_t group = 0, digit_count[3] = {0, 0, 0}, letter_count[3] = {0, 0, 0};
  size_t middle_start = 0, middle_end = 0;
  for (size_t i = 0; text[i] != '\0'; ++i) {
    char c = text[i];
    if (c == '-' || c == '/') {
      if (*separator == 0) *separator = c;
      // The first separator fixes the kind for the whole token: 12-03/2024 is refused, and so is a
      // third separator.
      if (c != *separator || group == 2) return false;
      ++group;
      if (group == 1) middle_start = i + 1;
      if (group == 2) middle_end = i;
    } else if (c >= '0' && c <= '9') {
      ++digit_count[group];
    } else if (group == 1 && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
      ++letter_count[group];
    } else {
      return false;
    }
  }
  if (group != 2) return false;
  const int32_t d1 = digit_count[0], d2 = digit_count[1], d3 = digit_count[2];
  if (letter_count[1] == 0) {
    // Only digit counts are weighed here, not values. A one-digit last group needs a two-digit
    // first group, so 1/2/3 is no date and can still be something else, while 12/3/4 has the shape
    // of one.
    bool day_first = (d1 == 1 || d1 == 2) && (d2 == 1 || d2 == 2) &&
                     (d3 == 2 || d3 == 4 || (d3 == 1 && d1 == 2));
    bool year_first = d1 == 4 && (d2 == 1 || d2 == 2) && (d3 == 1 || d3 == 2);
    return day_first || year_first;
  }
  // With letters in the middle, the group must be letters only and the day must come first: one or
  // two digits before it, a year of two or four after it. A year-first date with a month word is
  // refused here.
  if (d2 != 0 || !((d1 == 1 || d1 == 2) && (d3 == 2 || d3 == 4))) return false;
  char month[16];
  size_t m = middle_end - middle_start;
  if (m >= sizeof(month)) return false;
  memcpy(month, text + middle_start, m);
  month[m] = '\0';
  return sx_norm_it_month_index(month) >= 0;
}

// Tries the readings from the surest to the loosest and stops at the first that fits: a month
// word, a whole date in one token, a date of five tokens ending here, then a day or year that
// leans on a date part already typed. A token that fits none keeps its type.
sx_status_t classify_date(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                          sx_text_token_list_t* list) {
  int month = sx_norm_it_month_index(token->text);
  if (month >= 0) {
    token->type = SX_NORM_IT_TYPE_DATE_MONTH;
    token->word_index = month;
    return SX_STATUS_SUCCESS;
  }
  char separator = 0;
  if (one_token_date(token->text, &separator)) {
    return cut_at_separators(classifier, token, list, separator, SX_TEXT_TOKEN_TYPE_CARDINAL,
                             SX_TEXT_TOKEN_TYPE_NONE, SX_TEXT_TOKEN_TYPE_NONE);
  }
  const char* text = token->text;
  // For 12/03/2024, seen from the year, p1 is the second "/", p2 is 03, p3 the first "/" and p4 is
  // 12.
  sx_text_token_t* p1 = token->prev;
  sx_text_token_t* p2 = p1 != NULL ? p1->prev : NULL;
  sx_text_token_t* p3 = p2 != NULL ? p2->prev : NULL;
  sx_text_token_t* p4 = p3 != NULL ? p3->prev : NULL;
  // A non-null p4 means that p1 to p3 exist too, so this single test covers the reads of all four
  // in the branches below.
  const bool same_separators =
      p4 != NULL && is_slash_or_dash(p1) && strcmp(p1->text, p3->text) == 0;
  /* Day and month (either order) before a year; bounds by numeric value,
   * so "00" is neither. */
  if (is_year(token) && same_separators && value_in(p2->text, 31) && value_in(p4->text, 31)) {
    // Day before month is preferred when both values fit: 03/04/2024 has p2 = 4, so it is 3 April.
    // In 03/25/2024 p2 = 25 cannot be a month, so p4 = 3 becomes the month and 25 the day.
    const bool month_second = value_in(p2->text, 12);
    if (month_second || value_in(p4->text, 12)) {
      token->type = SX_NORM_IT_TYPE_DATE_YEAR;
      p1->type = p3->type = SX_NORM_IT_TYPE_DATE_SEPARATOR;
      p2->type = month_second ? SX_NORM_IT_TYPE_DATE_MONTH : SX_NORM_IT_TYPE_DATE_DAY;
      p4->type = month_second ? SX_NORM_IT_TYPE_DATE_DAY : SX_NORM_IT_TYPE_DATE_MONTH;
      return SX_STATUS_SUCCESS;
    }
  }
  // Year first, as in 2024-03-15, where this token is the day. Here the order is fixed: the middle
  // value must be a month from 1 to 12, with no swap as above.
  if (same_separators && is_year(p4) && value_in(p2->text, 12) && value_in(text, 31)) {
    p4->type = SX_NORM_IT_TYPE_DATE_YEAR;
    p1->type = p3->type = SX_NORM_IT_TYPE_DATE_SEPARATOR;
    p2->type = SX_NORM_IT_TYPE_DATE_MONTH;
    token->type = SX_NORM_IT_TYPE_DATE_DAY;
    return SX_STATUS_SUCCESS;
  }
  // A month word between the separators, as in 12-marzo-2024. The two separators may differ here,
  // since the word already marks the date. The month gets its table row in word_index, which the
  // numeric branches do not set.
  if (is_four_digit_year(text) && p4 != NULL && is_slash_or_dash(p1) && is_slash_or_dash(p3) &&
      month_of(p2) >= 0 && value_in(p4->text, 31)) {
    p4->type = SX_NORM_IT_TYPE_DATE_DAY;
    p1->type = p3->type = SX_NORM_IT_TYPE_DATE_SEPARATOR;
    p2->type = SX_NORM_IT_TYPE_DATE_MONTH;
    p2->word_index = month_of(p2);
    token->type = SX_NORM_IT_TYPE_DATE_YEAR;
    return SX_STATUS_SUCCESS;
  }
  const sx_norm_language_t* settings = classifier->settings;
  const sx_text_token_t* nearest = before(settings, token);
  // A number from 1 to 31 right after a month is its day, as in "marzo 12". This needs the month
  // to be typed already, which holds when tokens are classified from left to right.
  if (value_in(text, 31) && nearest != NULL && nearest->type == SX_NORM_IT_TYPE_DATE_MONTH) {
    token->type = SX_NORM_IT_TYPE_DATE_DAY;
    return SX_STATUS_SUCCESS;
  }
  const sx_text_token_t* second = nearest != NULL ? before(settings, nearest) : NULL;
  // A year may follow a typed day directly or with one token between them. The token three places
  // back in the list must exist and be no date separator, so a year near the start of the list is
  // not typed here.
  if (is_four_digit_year(text) &&
      ((nearest != NULL && nearest->type == SX_NORM_IT_TYPE_DATE_DAY) ||
       (second != NULL && second->type == SX_NORM_IT_TYPE_DATE_DAY)) &&
      p3 != NULL && p3->type != SX_NORM_IT_TYPE_DATE_SEPARATOR) {
    token->type = SX_NORM_IT_TYPE_DATE_YEAR;
  }
  return SX_STATUS_SUCCESS;
}

}  // namespace

// The token passed is the last group; the merge works back from it to the first.
sx_status_t sx_norm_it_merge_digit_groups(sx_text_token_t* token, sx_text_token_list_t* list) {
  return merge_digit_groups(&sx_norm_it_settings, &kDotGroups, token, list);
}

sx_status_t sx_norm_it_merge_thousands(sx_text_token_t* token, sx_text_token_list_t* list) {
  sx_status_t status = sx_norm_it_merge_digit_groups(token, list);
  // Only a plain cardinal goes on to groups set apart by spaces. In -12.345 the merge has already
  // made the token a negative cardinal, so its sign is settled and the spaced step is skipped.
  if (status != SX_STATUS_SUCCESS || token->type != SX_TEXT_TOKEN_TYPE_CARDINAL) return status;
  /* not a telephone number's groups (800 123 456, 348 123 456, 06 ...) */
  if (spaced_mobile_number(&sx_norm_it_settings, token, "038")) return SX_STATUS_SUCCESS;
  return merge_spaced_thousands(&sx_norm_it_settings, &kDotGroups, token, list);
}

// Leaves tokens alone that already have a type class of 1 or more, so a number claimed by another
// reading is not turned back into a cardinal.
sx_status_t sx_norm_it_classify_number(const sx_norm_classifier_t* classifier,
                                       sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 1.0f) || !digits(token->text)) {
    return SX_STATUS_SUCCESS;
  }
  // The exact text "1" is set apart because its reading depends on the noun after it; "01" and
  // "11" are plain cardinals.
  if (text_is(token, "1")) {
    token->type = SX_NORM_IT_TYPE_ONE;
    return SX_STATUS_SUCCESS;
  }
  token->type = SX_TEXT_TOKEN_TYPE_CARDINAL;
  // Only a three-digit token can close a grouped number, and it must be the last group: in
  // 12.345.678 the token 345 is glued to more and waits, and the merge runs once at 678.
  if (strlen(token->text) != 3 || !free_on_right(token)) return SX_STATUS_SUCCESS;
  sx_status_t status = sx_norm_it_merge_thousands(token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("c9a295d");
  return status;
}

// The shared rule types the negative numbers first; only its result for "-1" is then narrowed,
// since that one agrees with its noun just as "1" does.
sx_status_t sx_norm_it_classify_negative(const sx_norm_classifier_t* classifier,
                                         sx_text_token_t* token, sx_text_token_list_t* list) {
  sx_status_t status = sx_norm_rule_negative(classifier, token, list);
  if (token->type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL && text_is(token, "-1")) {
    token->type = SX_NORM_IT_TYPE_MINUS_ONE;
  }
  return status;
}

sx_status_t sx_norm_it_classify_ordinal(const sx_norm_classifier_t* classifier,
                                        sx_text_token_t* token, sx_text_token_list_t* list) {
  // The shortest ordinal, one digit and a two-byte sign, has three bytes.
  if (!sx_norm_class_below(classifier, token, 5.0f) || strlen(token->text) <= 2) {
    return SX_STATUS_SUCCESS;
  }
  sx_status_t status = classify_ordinal(token, list, false);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("0d066c1");
  return status;
}

sx_status_t sx_norm_it_classify_negative_ordinal(const sx_norm_classifier_t* classifier,
                                                 sx_text_token_t* token,
                                                 sx_text_token_list_t* list) {
  // The "-" is tested before text + 1 is measured, so an empty text is never read past its end.
  if (!sx_norm_class_below(classifier, token, 5.0f) || token->text[0] != '-' ||
      strlen(token->text + 1) <= 2) {
    return SX_STATUS_SUCCESS;
  }
  sx_status_t status = classify_ordinal(token, list, true);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("872ee06");
  return status;
}

// Runs on the digits after the comma: for 3,14 the token is 14. The comma must be glued to them,
// which keeps a list such as "3, 14" as two numbers.
sx_status_t sx_norm_it_classify_decimal(const sx_norm_classifier_t* classifier,
                                        sx_text_token_t* token, sx_text_token_list_t* list) {
  sx_text_token_t* comma = token->prev;
  if (!sx_norm_class_below(classifier, token, 4.0f) || !digits(token->text) ||
      !text_is(comma, ",") || comma->space_follows) {
    return SX_STATUS_SUCCESS;
  }
  sx_text_token_t* pp = comma->prev;
  const bool number_before =
      pp != NULL && !pp->space_follows &&
      (is_cardinal_or_one(pp->type) || is_negative_or_minus_one(pp->type));
  // Accepted are a number glued to the comma, a space or nothing before it (",5"), and a separator
  // space. Anything else glued to it, such as a word, keeps the comma as punctuation.
  if (pp != NULL && !(pp->space_follows || number_before ||
                      pp->type == SX_NORM_IT_TYPE_SEPARATOR_SPACE)) {
    return SX_STATUS_SUCCESS;
  }
  token->type = SX_NORM_IT_TYPE_DECIMAL_DIGITS;
  comma->type = SX_NORM_IT_TYPE_DECIMAL_COMMA;
  if (number_before) {
    // In 1,5 the "1" is only the whole part and no longer agrees with a noun, so it becomes a
    // plain cardinal.
    if (pp->type == SX_NORM_IT_TYPE_ONE) pp->type = SX_TEXT_TOKEN_TYPE_CARDINAL;
    if (pp->type == SX_NORM_IT_TYPE_MINUS_ONE) pp->type = SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL;
  }
  return SX_STATUS_SUCCESS;
}

/* Italian counts a "1" and a "-1" as numbers before a unit; the shared
 * step counts the cardinal types, so a unit after them, apart or written
 * together ("1km"), is typed here. */
sx_status_t sx_norm_it_classify_units(const sx_norm_classifier_t* classifier,
                                      sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 4.0f)) return SX_STATUS_SUCCESS;
  int32_t row = -1;
  sx_status_t status = SX_STATUS_SUCCESS;
  const sx_text_token_t* p = before(classifier->settings, token);
  // A unit after a "1" or "-1" is settled here and the shared rule is not run on it. A word that
  // is no unit, with row still -1, goes on to the shared rule.
  if (p != NULL && (p->type == SX_NORM_IT_TYPE_ONE || p->type == SX_NORM_IT_TYPE_MINUS_ONE)) {
    status = unit_row(classifier, token->text, &row);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("52511a1");
      SX_PUSH_TAG("83668b7");
      return status;
    }
    bool word = false;
    if (row >= 0) status = sx_norm_unit_reads_as_word(classifier->settings, token, row, &word);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("83668b7");
      return status;
    }
    if (row >= 0) {
      // An abbreviation that reads as an ordinary word in this place keeps its type, but the rule
      // still ends here, so the shared step cannot type it as a unit after all.
      if (!word) {
        token->type = SX_NORM_IT_TYPE_UNIT;
        token->word_index = row;
      }
      return SX_STATUS_SUCCESS;
    }
  }
  // The length is kept to notice a cut. For "1km" the shared rule can leave "1" in this token and
  // "km" in the next, so the length falls from 3 to 1 and the new token is typed below.
  const size_t length = strlen(token->text);
  status = sx_norm_rule_units(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) return status;
  sx_text_token_t* unit = token->next;
  if (strlen(token->text) < length && unit != NULL && unit->type == SX_TEXT_TOKEN_TYPE_NONE &&
      (token->type == SX_NORM_IT_TYPE_ONE || token->type == SX_NORM_IT_TYPE_MINUS_ONE)) {
    status = unit_row(classifier, unit->text, &row);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("52511a1");
      SX_PUSH_TAG("83668b7");
      return status;
    }
    if (row >= 0) {
      unit->type = SX_NORM_IT_TYPE_UNIT;
      unit->word_index = row;
    }
  }
  return SX_STATUS_SUCCESS;
}

/* Whether the hours of a time written with a dot (14.30) follow a word
 * that asks for a time: "alle", "dalle", "le" or "ore" (alle ore 14.30,
 * sono le 14.30), and its minutes no unit or currency (alle 5.08 kg). */
static sx_status_t hours_asked(const sx_norm_classifier_t* classifier, const sx_text_token_t* hours,
                               const sx_text_token_t* minutes, bool* asked) {
  // The lengths of both word lists are passed as plain numbers below, 10 and 4; a new word needs
  // its number raised too, or it is not searched.
  static const char* const kTimeWords[] = {"ALLE",   "DALLE",  "LE",     "ORE",    "ORARIO",
                                           "ORARI",  "APERTO", "APERTA", "APERTI", "APERTE"};
  static const char* const kAmountWords[] = {"EURO", "CENTESIMI", "DOLLARI", "GRADI"};
  *asked = false;
  /* The second time of a range (9.30-13.00) follows the first's minutes. */
  const sx_text_token_t* dash = hours->prev;
  // In 9.30-13.00 the hours are 13 and the token before the dash is 30, already typed as minutes.
  // Nothing may be spaced around the dash; the word search is then not needed, as the first time
  // has passed it.
  bool time_word = dash != NULL && text_is(dash, "-") && !dash->space_follows && dash->prev != NULL &&
                   !dash->prev->space_follows && dash->prev->type == SX_NORM_IT_TYPE_TIME_MINUTES;
  sx_status_t status = SX_STATUS_SUCCESS;
  if (!time_word) status = follows_word_of(classifier, hours, kTimeWords, 10, &time_word);
  if (status != SX_STATUS_SUCCESS || !time_word) return status;
  bool amount = false;
  status = counts_amount(classifier, minutes, kAmountWords, 4, &amount);
  *asked = !amount;
  return status;
}

sx_status_t sx_norm_it_classify_time(const sx_norm_classifier_t* classifier,
                                     sx_text_token_t* token, sx_text_token_list_t* list) {
  // Runs on the minutes and looks back over the mark to the hours. The minutes need exactly two
  // digits, so 3:5 is no time.
  sx_text_token_t* colon = token->prev;
  const bool dot = text_is(colon, ".") && !colon->space_follows;
  if (!sx_norm_class_below(classifier, token, 3.0f) || strlen(token->text) != 2 ||
      !digits(token->text) || !(text_is(colon, ":") || dot)) {
    return SX_STATUS_SUCCESS;
  }
  sx_text_token_t* hours = colon->prev;
  // The limits themselves pass: 24 for the hours and 60 for the minutes. The dot form lowers the
  // second to 59 further down.
  if (hours == NULL || !is_cardinal_or_one(hours->type) || !digits(hours->text) ||
      sx_text_digits_exceed(hours->text, 24) || sx_text_digits_exceed(token->text, 60)) {
    return SX_STATUS_SUCCESS;
  }
  if (dot) {
    /* With a dot, a time only after a word that asks for one, and below 60
     * minutes. */
    bool asked = false;
    sx_status_t status = hours_asked(classifier, hours, token, &asked);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("97e789f");
      return status;
    }
    // A dot also groups digits, so this form is stricter: the hours have at most two digits and
    // touch the dot. A number that fails keeps its types for the other rules.
    if (!asked || hours->space_follows || strlen(hours->text) > 2 || sx_text_digits_exceed(token->text, 59)) {
      return SX_STATUS_SUCCESS;
    }
  }
  // All three are typed only once every test has passed. The hours also lose the lone-one type
  // here, so 1:30 is not read as a "1" that waits for a noun.
  hours->type = SX_NORM_IT_TYPE_TIME_HOURS;
  colon->type = SX_NORM_IT_TYPE_TIME_COLON;
  token->type = SX_NORM_IT_TYPE_TIME_MINUTES;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_it_classify_fraction(const sx_norm_classifier_t* classifier,
                                         sx_text_token_t* token, sx_text_token_list_t* list) {
  // Taken before the shared rule runs, because that rule may cut the token. If the "/" was inside
  // before and is gone after, this call made the cut, and slash and denominator are the next two
  // tokens.
  const bool written_together = strchr(token->text, '/') != NULL;
  sx_status_t status = sx_norm_rule_fraction(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) return status;
  sx_text_token_t* slash = token->next;
  if (!written_together || strchr(token->text, '/') != NULL || !text_is(slash, "/") ||
      slash->next == NULL) {
    return SX_STATUS_SUCCESS;
  }
  sx_text_token_t* denominator = slash->next;
  /* The shared step counts the cardinal types; a "1" or "-1" counts too. */
  auto is_number = [](int32_t type) {
    return type == SX_TEXT_TOKEN_TYPE_CARDINAL || type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL ||
           type == SX_NORM_IT_TYPE_DECIMAL_DIGITS || type == SX_NORM_IT_TYPE_ONE ||
           type == SX_NORM_IT_TYPE_MINUS_ONE;
  };
  // For 1/2 the shared step can leave the slash untyped, as it does not know the lone-one type;
  // the slash is then typed here.
  if (slash->type == SX_TEXT_TOKEN_TYPE_NONE && is_number(token->type) &&
      is_number(denominator->type)) {
    slash->type = SX_NORM_IT_TYPE_FRACTION_SLASH;
  }
  if (slash->type != SX_NORM_IT_TYPE_FRACTION_SLASH) return SX_STATUS_SUCCESS;
  // Below the slash a "1" does not agree with a following noun, so 3/1 gets a plain cardinal
  // there. The numerator keeps its type.
  if (denominator->type == SX_NORM_IT_TYPE_ONE) denominator->type = SX_TEXT_TOKEN_TYPE_CARDINAL;
  if (denominator->type == SX_NORM_IT_TYPE_MINUS_ONE) {
    denominator->type = SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL;
  }
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_it_classify_web(const sx_norm_classifier_t* classifier,
                                    sx_text_token_t* token, sx_text_token_list_t* list) {
  if (sx_norm_class_below(classifier, token, 1.0f) && sx_norm_web_mark_inside(token)) {
    token->type = text_is(token, ".") ? SX_NORM_IT_TYPE_URL_DOT : SX_NORM_IT_TYPE_URL_COLON;
  }
  // Read after the mark above may have been typed, so it tests the new type and not the one the
  // token came with.
  const bool keyword = sx_norm_class_below(classifier, token, 10.0f);
  const bool domain = token->prev != NULL && token->prev->type == SX_NORM_IT_TYPE_URL_DOT &&
                      !token->prev->space_follows;
  if (!keyword && !domain) return SX_STATUS_SUCCESS;
  char* upper = NULL;
  sx_status_t status = upper_copy(token->text, &upper);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("976a5b4");
    SX_PUSH_TAG("2f19bde");
    return status;
  }
  // The table has two parts: the first SX_NORM_DOMAIN_SEARCH_COUNT rows are endings searched after
  // a dot, the rest are keywords. A new row has to go into the right part, with the counts
  // adjusted.
  if (keyword && sx_norm_table_find(sx_norm_domains + SX_NORM_DOMAIN_SEARCH_COUNT,
                                    SX_NORM_DOMAIN_COUNT - SX_NORM_DOMAIN_SEARCH_COUNT,
                                    upper) >= 0) {
    token->type = SX_NORM_IT_TYPE_URL_KEYWORD;
  }
  // The class is tested again because the keyword step may have changed the type. The search
  // starts at the first row, so the row found can serve as word_index without an offset.
  if (domain && sx_norm_class_below(classifier, token, 11.0f)) {
    int32_t row = sx_norm_table_find(sx_norm_domains, SX_NORM_DOMAIN_SEARCH_COUNT, upper);
    if (row >= 0) {
      token->type = SX_NORM_IT_TYPE_DOMAIN;
      token->word_index = row;
    }
  }
  free(upper);
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_it_classify_abbreviation(const sx_norm_classifier_t* classifier,
                                             sx_text_token_t* token,
                                             sx_text_token_list_t* list) {
  /* An abbreviation ends before a space, the end, or a clause or end mark
   * (ecc., e altro). */
  bool read = false;
  // A reference or a unit with its dot is tried first. If either reads the token, the rule ends,
  // so the abbreviation lookup cannot type it a second time.
  sx_status_t read_status = sx_norm_read_reference(classifier, token, list, &read);
  if (read_status == SX_STATUS_SUCCESS && !read) {
    read_status = sx_norm::take_unit_dot(classifier->settings, list, token, &read);
  }
  if (read_status != SX_STATUS_SUCCESS || read) {
    if (read_status != SX_STATUS_SUCCESS) SX_PUSH_TAG("c8f253d");
    return read_status;
  }
  const sx_text_token_t* next = token->next;
  if (!sx_norm_class_below(classifier, token, 5.0f) ||
      !(next == NULL || text_is(next, " ") || sx_norm_clause_or_end_mark(next))) {
    return SX_STATUS_SUCCESS;
  }
  // Goes back to the start of the written word, up to a space, a line break or the start of the
  // list, because an abbreviation with dots inside may lie in several tokens.
  sx_text_token_t* start = token;
  while (start->prev != NULL && !text_is(start->prev, " ") && !text_is(start->prev, "\n")) {
    start = start->prev;
  }
  // Leading symbols and apostrophes are dropped, since with them the joined text would not match
  // the table. The walk stops at the token itself, so at least one piece is left.
  while (start != token &&
         (start->type == SX_NORM_IT_TYPE_SYMBOL || start->type == SX_NORM_IT_TYPE_APOSTROPHE)) {
    start = start->next;
  }
  sx_norm_buffer_t joined;
  sx_norm_buffer_init(&joined);
  for (sx_text_token_t* t = start;; t = t->next) {
    sx_norm_buffer_append(&joined, t->text);
    if (t == token) break;
  }
  char* upper = NULL;
  sx_status_t status = sx_norm_buffer_take(&joined, &upper);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("9467115");
    SX_PUSH_TAG("c8f253d");
    return status;
  }
  status = sx_text_upper_inplace(upper);
  if (status != SX_STATUS_SUCCESS) {
    free(upper);
    SX_PUSH_TAG("25590ac");
    SX_PUSH_TAG("c8f253d");
    return status;
  }
  int32_t row = sx_norm_table_find(sx_norm_it_abbreviations, SX_NORM_IT_ABBREVIATION_COUNT, upper);
  if (row >= 0) {
    token->type = SX_NORM_IT_TYPE_ABBREVIATION;
    token->word_index = row;
  }
  // With a single piece there is nothing to join, and the type set above is enough.
  if (token->type != SX_NORM_IT_TYPE_ABBREVIATION || start == token) {
    free(upper);
    return SX_STATUS_SUCCESS;
  }
  sx_text_token_t* merged = NULL;
  // Copied before the join, which puts one merged token in place of the pieces; from there on only
  // merged is used. Its text is the upper-case spelling.
  const int32_t type = token->type, word_index = token->word_index;
  status = sx_text_token_list_join(list, upper, start, token, &merged);
  free(upper);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("1f77f01");
    SX_PUSH_TAG("c8f253d");
    return status;
  }
  merged->type = type;
  merged->word_index = word_index;
  return SX_STATUS_SUCCESS;
}

// Returns the row in the month table, or -1. Only ASCII letters pass, which is enough for the
// Italian month names; a digit, a dot, an accent or more than 15 letters gives -1 before the
// search.
int sx_norm_it_month_index(const char* text) {
  char upper[16];
  size_t n = strlen(text);
  if (n == 0 || n >= sizeof(upper)) return -1;
  for (size_t i = 0; i < n; ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') return -1;
    upper[i] = c;
  }
  upper[n] = '\0';
  return sx_norm_table_find(sx_norm_it_month_words, SX_NORM_IT_MONTH_COUNT, upper);
}

/* Roman numerals read as ordinals after a chapter word (agreeing with a
 * feminine one: Parte II SECONDA), next to SECOLO and after a king's or
 * pope's name (Luigi XIV QUATTORDICESIMO); a lone I before SECOLI is the
 * article (I secoli bui). */
static const char* const kRomanCounted[] = {
    "CAPITOLO", "TOMO", "PARTE", "ATTO", "SCENA", "ARTICOLO", "TITOLO", "VOLUME",
    "LIBRO", "FASE",
};
// These words stand in kRomanCounted as well; this list only adds that the ordinal takes the
// feminine form.
static const char* const kRomanFeminineCounted[] = {
    "PARTE", "SCENA", "FASE",
};
static const char* const kRomanPluralAfter[] = {
    "SECOLI",
};
static const char* const kRomanCenturyBefore[] = {
    "SECOLO", "SECOLI",
};
static const char* const kRomanCenturyAfter[] = {
    "SECOLO", "SECOLI", "MILLENNIO",
};
static const char* const kRulers[] = {
    "LUIGI", "CARLO", "ENRICO", "EMANUELE", "UMBERTO", "FILIPPO", "FRANCESCO", "GIOVANNI",
    "PAOLO", "BENEDETTO", "PIO", "LEONE", "GREGORIO", "FEDERICO", "FERDINANDO", "GUGLIELMO",
    "GIORGIO", "EDOARDO", "ALESSANDRO", "PIETRO", "INNOCENZO", "CLEMENTE", "URBANO", "BONIFACIO",
    "NAPOLEONE", "RAMSES", "VITTORIO",
};
// Names that take the feminine ordinal: Elisabetta II is read SECONDA, where a name from kRulers
// gives the masculine.
static const char* const kQueens[] = {
    "ELISABETTA", "CATERINA", "MARIA", "GIOVANNA", "ISABELLA",
};
static const sx_norm::roman_words_t kRomanWords = {
    .counted = SX_TEXT_TABLE(kRomanCounted),
    .century_before = SX_TEXT_TABLE(kRomanCenturyBefore),
    .century_after = SX_TEXT_TABLE(kRomanCenturyAfter),
    .names = SX_TEXT_TABLE(kRulers),
    .feminine_names = SX_TEXT_TABLE(kQueens),
    .lone_i_pronoun = false,
    .feminine_counted = SX_TEXT_TABLE(kRomanFeminineCounted),
    .plural_after = SX_TEXT_TABLE(kRomanPluralAfter),
};
// Filled by position, unlike the record above, so the values must keep the field order of
// roman_reading_t. The two types at the end are those the ordinal rule gives to digits with a
// sign, so both spellings are handled alike afterwards.
static const sx_norm::roman_reading_t kRomanReading = {
    &kRomanWords,
    SX_TEXT_NO_TABLE,
    39, 39, 39,
    {"º", "ª", "º", "ª"},
    SX_NORM_IT_TYPE_ORDINAL, SX_NORM_IT_TYPE_ORDINAL_FEMININE};

sx_status_t sx_norm_it_classify_date(const sx_norm_classifier_t* classifier,
                                     sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 5.0f)) return SX_STATUS_SUCCESS;
  sx_status_t status = SX_STATUS_SUCCESS;
  // Roman numerals are tried only on tokens typed as words. The decade and date steps run on the
  // same token whatever the first one found, and a failure skips the steps after it.
  if (token->type == SX_TEXT_TOKEN_TYPE_WORD) status = read_roman(classifier->settings, token, &kRomanReading);
  if (status == SX_STATUS_SUCCESS) status = read_romance_decade(classifier->settings, token, list);
  if (status == SX_STATUS_SUCCESS) status = classify_date(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("0499259");
  return status;
}
