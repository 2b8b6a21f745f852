/* Portuguese dates (rule 16): month names, dates written in one token (cut
 * at their separators), and dates of separate tokens in day-month-year,
 * month-day-year and year-month-day order. Bounds compare values, so "00"
 * is 0 and never a day or a month. */
#include <string.h>

#include "base/error.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/pt/pt_rules.h"
#include "text/normalizers/pt/pt_tables.h"

using namespace sx_norm;

int32_t sx_norm_pt_month_index(const char* text) {
  return sx_norm_table_find(sx_norm_pt_months, SX_NORM_PT_MONTH_COUNT, text);
}

namespace {

/* Value of a digit token between 1 and `most`, else -1. */
int64_t value_up_to(const sx_text_token_t* token, int64_t most) {
  int64_t v = positive_value(token);
  return v >= 1 && v <= most ? v : -1;
}

/* A year: four digits, not starting with "0". */
bool is_year(const sx_text_token_t* token) {
  return is_four_digit_year(token->text) && token->text[0] != '0';
}

/* The three fields of a date in one token: digits, then digits or letters,
 * then digits, separated by one repeated "-", "." or "/". */
bool one_token_date(const char* text, char* separator) {
  size_t field[3] = {0, 0, 0};
  bool letters = false, middle_digits = false;
  int f = 0;
  *separator = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '-' || *c == '.' || *c == '/') {
      if (*separator != 0 && *c != *separator) return false;
      *separator = *c;
      if (++f > 2) return false;
    } else if (*c >= '0' && *c <= '9') {
      if (f == 1) middle_digits = true;
      ++field[f];
    } else if (f == 1) {
      letters = true;
      ++field[f];
    } else {
      return false;
    }
  }
  if (f != 2 || field[0] == 0 || field[1] == 0 || field[2] == 0) return false;
  const size_t a = field[0], b = field[1], c = field[2];
  if (letters) {
    if (middle_digits) return false;
    const char* first_sep = strchr(text, *separator);
    const char* second_sep = strchr(first_sep + 1, *separator);
    char month[32];
    size_t n = (size_t)(second_sep - first_sep - 1);
    if (n >= sizeof(month)) return false;
    memcpy(month, first_sep + 1, n);
    month[n] = '\0';
    return sx_norm_pt_month_index(month) >= 0 && a <= 2 && (c == 2 || c == 4);
  }
  return (a <= 2 && b <= 2 && (c == 2 || c == 4)) || (a == 2 && b <= 2 && c <= 2) ||
         (a == 4 && b <= 2 && c <= 2);
}

/* The nearest token past the separators on one side of `token`, past one
 * "de" too (5 de Mar, Dez de 2020). */
const sx_text_token_t* neighbour_past_de(const sx_norm_language_t* settings, const sx_text_token_t* token,
                                         bool forward) {
  const sx_text_token_t* t = forward ? after(settings, token) : before(settings, token);
  if (t != NULL && strcmp(t->text, "de") == 0) t = forward ? after(settings, t) : before(settings, t);
  return t;
}

/* Whether a month name stands in a date: a day number before it or a year
 * after it, also past a "." or "/" written right after the name (Dez. 2020,
 * Dez. de 2020, Dez/2020). */
bool month_in_date(const sx_norm_language_t* settings, const sx_text_token_t* month) {
  const sx_text_token_t* day = neighbour_past_de(settings, month, false);
  if (day != NULL && (day->type == SX_TEXT_TOKEN_TYPE_CARDINAL || day->type == SX_NORM_PT_TYPE_DATE_DAY) &&
      value_up_to(day, 31) > 0) {
    return true;
  }
  const sx_text_token_t* mark = month->next;
  if (!month->space_follows && text_is(mark, ".")) {
    month = mark;
  } else if (!month->space_follows && text_is(mark, "/") && !mark->space_follows) {
    return mark->next != NULL && is_year(mark->next);
  }
  const sx_text_token_t* year = neighbour_past_de(settings, month, true);
  return year != NULL && is_year(year);
}

bool is_month_name(const sx_text_token_t* token) {
  return token != NULL && sx_norm_pt_month_index(token->text) >= 0;
}

/* Whether another month name or short form stands beside a month name,
 * joined to it by "/", a dash, "a", "e" or "," (Set/Out, Jan–Mar, de Set a
 * Dez, Out, Nov e Dez). */
bool month_in_span(const sx_norm_language_t* settings, const sx_text_token_t* month) {
  /* Written together: a dash (kept as the flag of the token before it) or
   * "/". */
  const sx_text_token_t* next = month->next;
  const sx_text_token_t* prev = month->prev;
  if (!month->space_follows && (month->dash_follows ? is_month_name(next)
                                                    : text_is(next, "/") && !next->space_follows &&
                                                          is_month_name(next->next))) {
    return true;
  }
  if (prev != NULL && !prev->space_follows &&
      (prev->dash_follows ? is_month_name(prev)
                          : text_is(prev, "/") && prev->prev != NULL && !prev->prev->space_follows &&
                                is_month_name(prev->prev))) {
    return true;
  }
  static const char* const kJoiners[] = {"a", "e", ","};
  for (int forward = 0; forward < 2; ++forward) {
    const sx_text_token_t* joiner = forward ? after(settings, month) : before(settings, month);
    if (joiner == NULL || sx_norm_table_find(kJoiners, 3, joiner->text) < 0) continue;
    if (is_month_name(forward ? after(settings, joiner) : before(settings, joiner))) return true;
  }
  return false;
}

void type_date(sx_text_token_t* day, sx_text_token_t* month, sx_text_token_t* year,
               sx_text_token_t* separator_1, sx_text_token_t* separator_2) {
  day->type = SX_NORM_PT_TYPE_DATE_DAY;
  month->type = SX_NORM_PT_TYPE_DATE_MONTH;
  year->type = SX_NORM_PT_TYPE_DATE_YEAR;
  separator_1->type = SX_NORM_PT_TYPE_DATE_SEPARATOR;
  separator_2->type = SX_NORM_PT_TYPE_DATE_SEPARATOR;
}

sx_status_t classify_date(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                          sx_text_token_list_t* list) {
  const sx_norm_language_t* settings = classifier->settings;
  /* 1: a month name; a day number before it. A short form that is also a
   * word (Dez, Mar) is a month only in a date or beside another month. */
  int32_t month = sx_norm_pt_month_index(token->text);
  if (month >= 0 && (!sx_norm_pt_month_is_word[month] || month_in_date(settings, token) ||
                     month_in_span(settings, token))) {
    token->type = SX_NORM_PT_TYPE_DATE_MONTH;
    token->word_index = month;
    sx_text_token_t* day = before(settings, token);
    if (day != NULL && day->type == SX_TEXT_TOKEN_TYPE_CARDINAL && value_up_to(day, 31) > 0) {
      day->type = SX_NORM_PT_TYPE_DATE_DAY;
    }
    return SX_STATUS_SUCCESS;
  }
  /* 2: a date in one token, cut at its separators; the rules type the
   * pieces when they reach them. */
  char separator = 0;
  if (one_token_date(token->text, &separator)) {
    return cut_at_separators(classifier, token, list, separator, SX_TEXT_TOKEN_TYPE_CARDINAL,
                             SX_TEXT_TOKEN_TYPE_NONE, SX_TEXT_TOKEN_TYPE_NONE);
  }
  sx_text_token_t* t1 = token->prev;
  sx_text_token_t* t2 = t1 != NULL ? t1->prev : NULL;
  sx_text_token_t* t3 = t2 != NULL ? t2->prev : NULL;
  sx_text_token_t* t4 = t3 != NULL ? t3->prev : NULL;
  bool separators = t4 != NULL && is_date_separator(t1) && text_is(t3, t1->text);
  /* 3: day-month-year and month-day-year, the year last. */
  if (separators && is_year(token)) {
    const int32_t month_name = sx_norm_pt_month_index(t2->text);
    if ((month_name >= 0 || value_up_to(t2, 12) > 0) && value_up_to(t4, 31) > 0) {
      type_date(t4, t2, token, t1, t3);
      /* A name that rule 1 left as a word (10-Dez-2020) names its month. */
      if (month_name >= 0) t2->word_index = month_name;
      return SX_STATUS_SUCCESS;
    }
    if (value_up_to(t2, 31) > 12 && value_up_to(t4, 12) > 0) {
      type_date(t2, t4, token, t1, t3);
      return SX_STATUS_SUCCESS;
    }
  }
  /* 4: year first. */
  if (separators && is_year(t4) && value_up_to(t2, 12) > 0 && value_up_to(token, 31) > 0) {
    type_date(token, t2, t4, t1, t3);
    return SX_STATUS_SUCCESS;
  }
  /* 5: a year after a month. */
  sx_text_token_t* p = before(settings, token);
  if (is_four_digit_year(token->text) && p != NULL && p->type == SX_NORM_PT_TYPE_DATE_MONTH) {
    token->type = SX_NORM_PT_TYPE_DATE_YEAR;
  }
  return SX_STATUS_SUCCESS;
}

}  // namespace

sx_status_t sx_norm_pt_classify_date(const sx_norm_classifier_t* classifier,
                                     sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 5.0f)) return SX_STATUS_SUCCESS;
  return classify_date(classifier, token, list);
}

/* Roman numerals: after SÉCULO and a king's name an ordinal up to ten
 * (D. Pedro II SEGUNDO), a number above (século XXI VINTE E UM); a number
 * after a chapter word. */
static const char* const kRomanCounted[] = {
    "CAPÍTULO", "TOMO", "PARTE", "ATO", "CENA", "ARTIGO", "TÍTULO", "VOLUME",
    "LIVRO", "FASE",
};
static const char* const kRomanCenturyBefore[] = {
    "SÉCULO", "SÉCULOS",
};
static const char* const kRulers[] = {
    "PEDRO", "JOÃO", "AFONSO", "MANUEL", "SEBASTIÃO", "JOSÉ", "CARLOS", "LUÍS",
    "FILIPE", "BENTO", "PAULO", "PIO", "LEÃO", "GREGÓRIO", "FRANCISCO", "HENRIQUE",
    "JORGE", "EDUARDO", "DINIS", "FERNANDO", "DUARTE", "GUILHERME", "NAPOLEÃO", "RAMSÉS",
};
static const char* const kQueens[] = {
    "MARIA", "ISABEL", "ELIZABETH", "ELISABETE", "CATARINA", "LEOPOLDINA",
};
static const sx_norm::roman_words_t kRomanWords = {
    .counted = SX_TEXT_TABLE(kRomanCounted),
    .century_before = SX_TEXT_TABLE(kRomanCenturyBefore),
    .century_after = SX_TEXT_NO_TABLE,
    .names = SX_TEXT_TABLE(kRulers),
    .feminine_names = SX_TEXT_TABLE(kQueens),
    .lone_i_pronoun = false,
    .feminine_counted = SX_TEXT_NO_TABLE,
    .plural_after = SX_TEXT_NO_TABLE,
};
static const sx_norm::roman_reading_t kRomanReading = {
    &kRomanWords,
    SX_TEXT_NO_TABLE,
    0, 10, 10,
    {"º", "ª", "º", "ª"},
    SX_NORM_PT_TYPE_ORDINAL, SX_NORM_PT_TYPE_ORDINAL};

sx_status_t sx_norm_pt_rule_date(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                 sx_text_token_list_t* list) {
  sx_status_t status = SX_STATUS_SUCCESS;
  if (token->type == SX_TEXT_TOKEN_TYPE_WORD && sx_norm_class_below(classifier, token, 5.0f)) {
    status = read_roman(classifier->settings, token, &kRomanReading);
  }
  if (status == SX_STATUS_SUCCESS) status = read_romance_decade(classifier->settings, token, list);
  if (status == SX_STATUS_SUCCESS) status = sx_norm_pt_classify_date(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("0499259");
  return status;
}
