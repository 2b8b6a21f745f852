/* French money (12,50€, €5, -5€, 5 EUR) and dates (12 mars, 12/05/2020,
 * 2020-05-12). */
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/common/rule_steps.h"
#include "text/normalizers/fr/fr_rules.h"
#include "text/normalizers/fr/fr_tables.h"

using namespace sx_norm;

namespace {

/* After "12,00" a sign standing alone makes the zero cents and their comma
 * silent (12,00 € reads twelve euros). */
void zero_cents_go_silent(const sx_norm_classifier_t* classifier, sx_text_token_t* token) {
  sx_text_token_t* p = before(classifier->settings, token);
  if (p != NULL && p->type == SX_NORM_FR_DECIMAL_DIGITS && text_is(p, "00")) {
    p->type = SX_TEXT_TOKEN_TYPE_NONE;
    if (p->prev != NULL) p->prev->type = SX_TEXT_TOKEN_TYPE_NONE;
  }
}

sx_status_t money_group_end(const sx_norm_classifier_t* classifier, const sx_text_token_t* token,
                            bool* end) {
  return sx_norm_fr_romance_of(classifier)->money_group_end(token, end);
}

const money_rule_t kMoney = {
    .money = SX_NORM_FR_MONEY,
    .negative_money = SX_NORM_FR_NEGATIVE_MONEY,
    .currency = SX_NORM_FR_CURRENCY,
    .group_end = money_group_end,
    .merge_digit_groups = sx_norm_fr_merge_digit_groups,
    .group_merge_tag = "5c3a6ab",
    .alone = zero_cents_go_silent,
};

/* ---- Dates ---- */

bool day_number(const sx_text_token_t* token) {
  if (token == NULL || token->type != SX_TEXT_TOKEN_TYPE_CARDINAL) return false;
  int64_t v = positive_value(token);
  return v > 0 && v <= 31;
}

/* Value of the n digits at `text` (at most two), or -1. */
int64_t run_value(const char* text, size_t n) {
  if (n == 0 || n > 2 || !digits_n(text, n)) return -1;
  return n == 1 ? text[0] - '0' : (text[0] - '0') * 10 + (text[1] - '0');
}

/* One token holding a numeric date: three runs cut by two equal separators
 * "-", "." or "/", digits but for a middle run that may be a month name.
 * *separator is the separator, or 0 when the text is no such date. With
 * `values`, the runs must also read as a day, a month and a year (in one of
 * the orders the date rule takes). */
sx_status_t numeric_date_token(const sx_norm_romance_t* romance, const char* text, bool values,
                               char* separator) {
  *separator = 0;
  size_t d = 0;
  while (text[d] >= '0' && text[d] <= '9') ++d;
  char s = text[d];
  if (d == 0 || (s != '-' && s != '.' && s != '/')) return SX_STATUS_SUCCESS;
  const char* middle = text + d + 1;
  const char* second = strchr(middle, s);
  if (second == NULL || second == middle) return SX_STATUS_SUCCESS;
  size_t m = (size_t)(second - middle);
  const char* last = second + 1;
  size_t y = strlen(last);
  if (!digits(last)) return SX_STATUS_SUCCESS;
  bool middle_digits = digits_n(middle, m);
  bool ok = false;
  if (middle_digits) {
    bool short_middle = m == 1 || m == 2;
    ok = short_middle && (((d == 1 || d == 2) && (y == 2 || y == 4)) ||
                          (d == 2 && (y == 1 || y == 2)) || (d == 4 && (y == 1 || y == 2)));
    if (ok && values) {
      int64_t a = run_value(text, d), b = run_value(middle, m), c = run_value(last, y);
      ok = d == 4 ? (b >= 1 && b <= 12 && c >= 1 && c <= 31)
                  : (a >= 1 && b >= 1 && ((a <= 31 && b <= 12) || (a <= 12 && b <= 31)));
    }
  } else if ((d == 1 || d == 2) && (y == 2 || y == 4) && m < 16) {
    char name[16];
    memcpy(name, middle, m);
    name[m] = '\0';
    int32_t row = -1;
    sx_status_t status = sx_norm_fr_month_index(romance, name, &row);
    if (status != SX_STATUS_SUCCESS) return status;
    ok = row >= 0 && (!values || (run_value(text, d) >= 1 && run_value(text, d) <= 31));
  }
  if (ok) *separator = s;
  return SX_STATUS_SUCCESS;
}

sx_status_t classify_date(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                          sx_text_token_list_t* list) {
  const sx_norm_language_t* settings = classifier->settings;
  const sx_norm_romance_t* romance = sx_norm_fr_romance_of(classifier);
  const char* text = token->text;
  sx_text_token_t* p = before(settings, token);
  int32_t row = -1;
  sx_status_t status = sx_norm_fr_month_index(romance, text, &row);
  if (status != SX_STATUS_SUCCESS) return status;
  if (row >= 0) {
    /* 12 mars */
    sx_text_token_t* day = NULL;
    if (day_number(p)) {
      day = p;
    } else if (p != NULL && p->type != SX_TEXT_TOKEN_TYPE_WORD && day_number(before(settings, p))) {
      day = before(settings, p);
    }
    if (day != NULL) {
      token->type = SX_NORM_FR_DATE_MONTH;
      token->word_index = row;
      day->type = SX_NORM_FR_DATE_DAY;
    }
    return SX_STATUS_SUCCESS;
  }
  /* 12/05/2020 in one token: cut at the separator, the pieces are typed as
   * the walk reaches them. */
  char separator = 0;
  status = numeric_date_token(romance, text, false, &separator);
  if (status != SX_STATUS_SUCCESS) return status;
  if (separator != 0) {
    /* (a failed re-tokenising pushes "9b4af73") */
    return cut_at_separators(classifier, token, list, separator, SX_TEXT_TOKEN_TYPE_CARDINAL,
                             SX_TEXT_TOKEN_TYPE_NONE, SX_TEXT_TOKEN_TYPE_NONE);
  }
  /* A s B s Y (day or month first), or Y s M s D. */
  if (classify_numeric_date(settings, token, false)) return SX_STATUS_SUCCESS;
  if (is_four_digit_year(text) && p != NULL && p->type == SX_NORM_FR_DATE_MONTH) {
    token->type = SX_NORM_FR_DATE_YEAR;
  }
  return SX_STATUS_SUCCESS;
}

}  // namespace

/* Rule 15: money. */
sx_status_t sx_norm_fr_classify_money(const sx_norm_classifier_t* classifier,
                                      sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 5.0f)) return SX_STATUS_SUCCESS;
  /* The language's own group merge (French also parts thousands with
   * spaces). */
  money_rule_t rule = kMoney;
  rule.merge_digit_groups = sx_norm_fr_romance_of(classifier)->merge_digit_groups;
  sx_status_t status = classify_money(classifier, &rule, token, list);
  /* An abbreviation read as its scale word (1 M€: MILLÓN) counts the
   * number before it as the word does. */
  if (status == SX_STATUS_SUCCESS && token->type == SX_TEXT_TOKEN_TYPE_WORD &&
      money_scale(&classifier->settings->money, token->text) != NULL) {
    status = sx_norm_fr_mark_gender_unless_month(classifier, token, token->text, 1);
  }
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("19a9a48");
  return status;
}

/* Rule 18: dates. */
/* Roman numerals: an ordinal with its suffix anywhere (XXIe, Ier) and
 * before SIÈCLE; a number after a chapter word or a king's name (Louis
 * XIV), the first read PREMIER. */
static const char* const kRomanCounted[] = {
    "CHAPITRE", "TOME", "ACTE", "SCÈNE", "PARTIE", "ARTICLE", "TITRE", "VOLUME",
    "LIVRE", "PHASE",
};
static const char* const kRomanCenturyAfter[] = {
    "SIÈCLE", "SIÈCLES", "MILLÉNAIRE",
};
static const char* const kRulers[] = {
    "LOUIS", "HENRI", "CHARLES", "FRANÇOIS", "NAPOLÉON", "PHILIPPE", "JEAN", "BENOÎT",
    "PAUL", "PIE", "LÉON", "GRÉGOIRE", "GUILLAUME", "RICHARD", "ÉDOUARD", "EDOUARD",
    "GEORGES", "JACQUES", "FRÉDÉRIC", "NICOLAS", "ALEXANDRE", "PIERRE", "INNOCENT", "CLÉMENT",
    "URBAIN", "BONIFACE", "RAMSÈS", "ALBERT", "BAUDOUIN", "HENRY",
};
static const char* const kQueens[] = {
    "ÉLISABETH", "ELISABETH", "CATHERINE", "MARIE", "VICTORIA", "ANNE",
};
static const char* const kRomanSuffixes[] = {
    "e", "ème", "eme", "er", "re", "ère",
};
static const sx_norm::roman_words_t kRomanWords = {
    .counted = SX_TEXT_TABLE(kRomanCounted),
    .century_before = SX_TEXT_NO_TABLE,
    .century_after = SX_TEXT_TABLE(kRomanCenturyAfter),
    .names = SX_TEXT_TABLE(kRulers),
    .feminine_names = SX_TEXT_TABLE(kQueens),
    .lone_i_pronoun = false,
    .feminine_counted = SX_TEXT_NO_TABLE,
    .plural_after = SX_TEXT_NO_TABLE,
};
static const sx_norm::roman_reading_t kRomanReading = {
    &kRomanWords,
    SX_TEXT_TABLE(kRomanSuffixes),
    1, 39, 1,
    {"e", "e", "er", "re"},
    SX_NORM_FR_ORDINAL, SX_NORM_FR_ORDINAL};

/* Rule 18 of French: Roman numerals, then the dates. */
sx_status_t sx_norm_fr_rule_date(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                 sx_text_token_list_t* list) {
  if (token->type == SX_TEXT_TOKEN_TYPE_WORD) {
    sx_status_t status = read_roman(classifier->settings, token, &kRomanReading);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("0499259");
      return status;
    }
  }
  return sx_norm_fr_classify_date(classifier, token, list);
}

sx_status_t sx_norm_fr_classify_date(const sx_norm_classifier_t* classifier,
                                     sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 5.0f)) return SX_STATUS_SUCCESS;
  sx_status_t status = read_romance_decade(classifier->settings, token, list);
  if (status == SX_STATUS_SUCCESS) status = classify_date(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("0499259");
  return status;
}

/* Rule 17: telephone numbers; a numeric date written as one token is left
 * to the date rule, which cuts it. */
sx_status_t sx_norm_fr_rule_telephone(const sx_norm_classifier_t* classifier,
                                      sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 2.0f)) return SX_STATUS_SUCCESS;
  char separator = 0;
  sx_status_t status =
      numeric_date_token(sx_norm_fr_romance_of(classifier), token->text, true, &separator);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("00f2533");
    return status;
  }
  if (separator != 0) return SX_STATUS_SUCCESS;
  return sx_norm_rule_telephone(classifier, token, list);
}
