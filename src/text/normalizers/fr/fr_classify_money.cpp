/* French money (12,50€, €5, -5€, 5 EUR) and dates (12 mars, 12/05/2020,
 * 2020-05-12). */
#include <stdlib.h>
#include <string.h>

#include "engine/error.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/fr/fr_rules.h"
#include "text/normalizers/fr/fr_tables.h"

using namespace sx_norm;

namespace {

bool glued_number(const sx_text_token_t* token) {
  return token != NULL && !token->space_follows &&
         (token->type == SX_TEXT_TOKEN_TYPE_CARDINAL ||
          token->type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL);
}

bool glued_amount(const sx_text_token_t* token) {
  return token != NULL && !token->space_follows &&
         (token->type == SX_NORM_FR_MONEY || token->type == SX_NORM_FR_NEGATIVE_MONEY);
}

sx_status_t classify_money(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                           sx_text_token_list_t* list) {
  char* upper = NULL;
  sx_status_t status = upper_copy(token->text, &upper);
  if (status != SX_STATUS_SUCCESS) return status;
  const char* text = upper;
  size_t n = strlen(text);
  sx_text_token_t* prev = token->prev;
  bool after_comma = text_is(prev, ",") && !prev->space_follows;
  int32_t length = 0;
  int32_t row = sx_norm_currency_prefix(text, &length);
  int32_t end_row = -1;
  size_t sign = 0;

  if (row >= 0 && digits(text + length)) {
    /* €5 */
    token->type = SX_NORM_FR_MONEY;
    token->word_index = row;
  } else if (ends_in_currency(text, &end_row, &sign)) {
    /* 5€; 000€ of 1.000€; 50€ of 12,50€ */
    if (!text_is(prev, ",") || n - sign == 2) {
      token->type = SX_NORM_FR_MONEY;
      token->word_index = end_row;
      if (n - sign == 3 && sx_norm_fr_romance_of(classifier)->money_group_end(token)) {
        status = sx_norm_fr_merge_digit_groups(token, list);
        token->word_index = end_row;
      } else if (after_comma && glued_number(prev->prev)) {
        int32_t type = prev->prev->type == SX_TEXT_TOKEN_TYPE_CARDINAL ? SX_NORM_FR_MONEY
                                                                       : SX_NORM_FR_NEGATIVE_MONEY;
        status = merge_amount(prev->prev, token, list, type, end_row);
      }
    }
  } else if (digits(text) && after_comma && glued_amount(prev->prev)) {
    /* the cents after an amount (€12,50) */
    if (n == 2) status = merge_amount(prev->prev, token, list, prev->prev->type, prev->prev->word_index);
  } else if (text[0] == '-') {
    /* -€5, -5€ */
    int32_t sign_row = sx_norm_currency_prefix(text + 1, &length);
    if (sign_row >= 0 && digits(text + 1 + length)) {
      token->type = SX_NORM_FR_NEGATIVE_MONEY;
      token->word_index = sign_row;
    } else if (ends_in_currency(text + 1, &sign_row, &sign)) {
      token->type = SX_NORM_FR_NEGATIVE_MONEY;
      token->word_index = sign_row;
    }
  } else if (row >= 0 && (size_t)length == n) {
    /* 5 €, 5 EUR, € 5; after "12,00" the zero cents and their comma go
     * silent */
    token->type = SX_NORM_FR_CURRENCY;
    token->word_index = row;
    sx_text_token_t* p = before(classifier->settings, token);
    if (p != NULL && p->type == SX_NORM_FR_DECIMAL_DIGITS && text_is(p, "00")) {
      p->type = SX_TEXT_TOKEN_TYPE_NONE;
      if (p->prev != NULL) p->prev->type = SX_TEXT_TOKEN_TYPE_NONE;
    }
  }
  free(upper);
  return status;
}

/* ---- Dates ---- */

void set_date(sx_text_token_t* day, sx_text_token_t* month, sx_text_token_t* year,
              sx_text_token_t* s1, sx_text_token_t* s2) {
  day->type = SX_NORM_FR_DATE_DAY;
  month->type = SX_NORM_FR_DATE_MONTH;
  month->word_index = -1;
  year->type = SX_NORM_FR_DATE_YEAR;
  s1->type = SX_NORM_FR_DATE_SEPARATOR;
  s2->type = SX_NORM_FR_DATE_SEPARATOR;
}

bool day_number(const sx_text_token_t* token) {
  if (token == NULL || token->type != SX_TEXT_TOKEN_TYPE_CARDINAL) return false;
  int64_t v = positive_value(token);
  return v > 0 && v <= 31;
}

bool year_text(const char* text) { return is_four_digit_year(text) && text[0] != '0'; }

sx_status_t classify_date(const sx_norm_classifier_t* classifier, sx_text_token_t* token) {
  const sx_norm_language_t* settings = classifier->settings;
  const char* text = token->text;
  sx_text_token_t* p = before(settings, token);
  int32_t row = -1;
  sx_status_t status = sx_norm_fr_month_index(sx_norm_fr_romance_of(classifier), text, &row);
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
  /* Five tokens ending here: A s B s Y (day or month first), or Y s M s D. */
  sx_text_token_t* s2 = token->prev;
  sx_text_token_t* b = s2 != NULL ? s2->prev : NULL;
  sx_text_token_t* s1 = b != NULL ? b->prev : NULL;
  sx_text_token_t* a = s1 != NULL ? s1->prev : NULL;
  bool five = a != NULL && is_date_separator(s1) && is_date_separator(s2) &&
              strcmp(s1->text, s2->text) == 0 && digits(a->text) && digits(b->text);
  if (five && year_text(text)) {
    int64_t av = positive_value(a), bv = positive_value(b);
    if (av > 0 && bv > 0 && bv <= 12 && av <= 31) {
      set_date(a, b, token, s1, s2);
      return SX_STATUS_SUCCESS;
    }
    if (av > 0 && av <= 12 && bv > 12 && bv <= 31) {
      set_date(b, a, token, s1, s2);
      return SX_STATUS_SUCCESS;
    }
  }
  if (five && year_text(a->text) && digits(text)) {
    int64_t mv = positive_value(b), dv = positive_value(token);
    if (mv > 0 && mv <= 12 && dv > 0 && dv <= 31) {
      set_date(token, b, a, s1, s2);
      return SX_STATUS_SUCCESS;
    }
  }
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
  sx_status_t status = classify_money(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("19a9a48");
  return status;
}

/* Rule 18: dates. */
sx_status_t sx_norm_fr_classify_date(const sx_norm_classifier_t* classifier,
                                     sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 5.0f)) return SX_STATUS_SUCCESS;
  sx_status_t status = classify_date(classifier, token);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("0499259");
  return status;
}
