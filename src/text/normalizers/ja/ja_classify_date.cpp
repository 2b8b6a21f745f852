/* Japanese dates (rule 16): a number before 月, 年 or 日, a numeric date
 * written as one token (cut into its parts), and the numeric dates
 * month/day/year or day/month/year and year/month/day. Bounds compare the
 * numbers' values ("00" is no day, "13" no month). */
#include <string.h>

#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/ja/ja_keys.h"
#include "text/normalizers/ja/ja_rules.h"
#include "text/normalizers/ja/ja_types.h"
#include "text/normalizers/tables.h"

using namespace sx_norm;

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

const char* source_of(const sx_text_token_t* token) {
  return token->source_text != NULL ? token->source_text : token->text;
}

/* A number of the value range low..high. */
bool value_in(const sx_text_token_t* token, int64_t low, int64_t high) {
  const int64_t v = small_value(token->text);
  return v >= low && v <= high;
}

int32_t month_row(const sx_text_token_t* token) {
  return sx_norm_table_find(sx_norm_ja_month_numbers, SX_NORM_JA_MONTH_COUNT, token->text);
}

int32_t day_row(const sx_text_token_t* token) {
  return sx_norm_table_find(sx_norm_ja_hour_numbers, SX_NORM_JA_DAY_COUNT, token->text);
}

bool is_year(const sx_text_token_t* token) { return is_four_digit_year(token->text) && token->text[0] != '0'; }

/* The number before a 月, 年 or 日 token and the token itself take `type`
 * (the number the row of `key`) when the number fits. */
void mark_with_character(const sx_norm_language_t* settings, sx_text_token_t* token, int32_t type) {
  sx_text_token_t* number = before(settings, token);
  if (number == NULL || number->type != SX_TEXT_TOKEN_TYPE_CARDINAL) return;
  int32_t row = -1;
  if (type == SX_NORM_JA_TYPE_DATE_MONTH) {
    row = month_row(number);
  } else if (type == SX_NORM_JA_TYPE_DATE_DAY) {
    row = day_row(number);
  } else if (is_year(number)) {
    row = 0;
  }
  if (row < 0) return;
  number->type = type;
  number->word_index = type == SX_NORM_JA_TYPE_DATE_YEAR ? -1 : row;
  token->type = type;
}

/* A numeric date written as one token: three digit runs joined by the same
 * "-", "." or "/" twice, of 1-2, 1-2 and 2 or 4 digits, or 2 or 4, 1-2 and
 * 1-2; the joining character in *separator. */
bool one_token_date(const char* text, char* separator) {
  size_t runs[3] = {0, 0, 0};
  int32_t run = 0;
  *separator = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (is_digit(*p)) {
      ++runs[run];
    } else if ((*p == '-' || *p == '.' || *p == '/') && run < 2 && runs[run] > 0 &&
               (*separator == 0 || *p == *separator)) {
      *separator = *p;
      ++run;
    } else {
      return false;
    }
  }
  auto short_run = [](size_t n) { return n == 1 || n == 2; };
  auto end_run = [](size_t n) { return n == 2 || n == 4; };
  return run == 2 && ((short_run(runs[0]) && short_run(runs[1]) && end_run(runs[2])) ||
                      (end_run(runs[0]) && short_run(runs[1]) && short_run(runs[2])));
}

void set_date(sx_text_token_t* year, sx_text_token_t* s1, sx_text_token_t* s2, sx_text_token_t* month,
              sx_text_token_t* day) {
  year->type = SX_NORM_JA_TYPE_DATE_YEAR;
  s1->type = SX_NORM_JA_TYPE_DATE_SEPARATOR;
  s2->type = SX_NORM_JA_TYPE_DATE_SEPARATOR;
  month->type = SX_NORM_JA_TYPE_DATE_MONTH;
  month->word_index = month_row(month);
  day->type = SX_NORM_JA_TYPE_DATE_DAY;
  day->word_index = day_row(day);
}

/* A month and day written m/d ending at `day` (12/16に, 3/4(月)): one or
 * two digits each, a month and a day of a month, written together, no
 * number before them, and に, まで, から, a bracket or a range mark after
 * them, which a fraction in running text is not followed by, or the range
 * dash after another such date before them. They take the month,
 * separator and day types. */
bool month_day(const sx_norm_language_t* settings, sx_text_token_t* day) {
  static const char* const kAfterDate[] = {"に", "まで", "から", "(", "~"};
  sx_text_token_t* slash = day->prev;
  sx_text_token_t* month = slash != NULL ? slash->prev : NULL;
  if (month == NULL || !text_is(slash, "/") || slash->space_follows || month->space_follows ||
      strlen(month->text) > 2 || strlen(day->text) > 2 || month_row(month) < 0 || !value_in(day, 1, 31) ||
      day_row(day) < 0) {
    return false;
  }
  const sx_text_token_t* lead = before(settings, month);
  if (lead != NULL && (is_digit(lead->text[strlen(lead->text) - 1]) || is_date_separator(lead))) return false;
  /* the second date of a range of dates (12/31~1/3) needs nothing after it */
  const sx_text_token_t* range_start = lead != NULL && lead->type == SX_TEXT_TOKEN_TYPE_RANGE_DASH ? before(settings, lead) : NULL;
  const sx_text_token_t* next = after(settings, day);
  if ((range_start == NULL || range_start->type != SX_NORM_JA_TYPE_DATE_DAY) &&
      (next == NULL || sx_norm_table_find(kAfterDate, 5, next->text) < 0)) {
    return false;
  }
  month->type = SX_NORM_JA_TYPE_DATE_MONTH;
  month->word_index = month_row(month);
  slash->type = SX_NORM_JA_TYPE_DATE_SEPARATOR;
  day->type = SX_NORM_JA_TYPE_DATE_DAY;
  day->word_index = day_row(day);
  return true;
}

sx_status_t classify_date(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                          sx_text_token_list_t* list) {
  const sx_norm_language_t* settings = classifier->settings;
  if (digits(token->text) && month_day(settings, token)) return SX_STATUS_SUCCESS;
  const char* source = source_of(token);
  if (strcmp(source, "月") == 0) {
    mark_with_character(settings, token, SX_NORM_JA_TYPE_DATE_MONTH);
    return SX_STATUS_SUCCESS;
  }
  char separator = 0;
  if (one_token_date(token->text, &separator)) {
    return cut_at_separators(classifier, token, list, separator, SX_TEXT_TOKEN_TYPE_CARDINAL,
                             SX_TEXT_TOKEN_TYPE_NONE, SX_TEXT_TOKEN_TYPE_NONE);
  }
  sx_text_token_t* s2 = before(settings, token);
  sx_text_token_t* b = s2 != NULL ? before(settings, s2) : NULL;
  sx_text_token_t* s1 = b != NULL ? before(settings, b) : NULL;
  sx_text_token_t* a = s1 != NULL ? before(settings, s1) : NULL;
  if (a != NULL && is_date_separator(s2) && strcmp(s1->text, s2->text) == 0) {
    /* Month/day/year, or day/month/year when the first number is no month. */
    if (is_year(token) && value_in(a, 1, 31) && value_in(b, 1, 31)) {
      if (value_in(a, 13, 31) && month_row(b) >= 0) {
        set_date(token, s1, s2, b, a);
      } else if (month_row(a) >= 0) {
        set_date(token, s1, s2, a, b);
      }
      return SX_STATUS_SUCCESS;
    }
    /* Year/month/day. */
    if (is_year(a) && month_row(b) >= 0 && value_in(token, 1, 31) && s1->space_follows == s2->space_follows) {
      set_date(a, s1, s2, b, token);
      if (s1->space_follows) return sx_text_token_list_share_span(a, token);
      return SX_STATUS_SUCCESS;
    }
  }
  if (strcmp(source, "年") == 0) {
    mark_with_character(settings, token, SX_NORM_JA_TYPE_DATE_YEAR);
  } else if (strcmp(source, "日") == 0) {
    mark_with_character(settings, token, SX_NORM_JA_TYPE_DATE_DAY);
  }
  return SX_STATUS_SUCCESS;
}

}  // namespace

sx_status_t sx_norm_ja_classify_date(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                     sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 5.0f)) return SX_STATUS_SUCCESS;
  return classify_date(classifier, token, list);
}
