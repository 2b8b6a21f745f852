/* German date rule: 5. Mai, 12.12.2020, 2020-12-25, Mai 2020. Numeric dates
 * prefer the day first. */
#include <string.h>

#include "engine/error.h"
#include "text/normalizers/de/de_rules.h"
#include "text/normalizers/de/de_tables.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/common/rule_steps.h"

using namespace sx_norm;

static int32_t month_row(const char* text) {
  return sx_norm_table_find(sx_norm_de_months, SX_NORM_DE_MONTH_COUNT, text);
}


static void set_date(sx_text_token_t* day, sx_text_token_t* month, sx_text_token_t* year,
                     sx_text_token_t* s1, sx_text_token_t* s2) {
  day->type = SX_NORM_DE_DATE_DAY;
  month->type = SX_NORM_DE_DATE_MONTH;
  month->word_index = -1;
  year->type = SX_NORM_DE_DATE_YEAR;
  s1->type = SX_NORM_DE_DATE_SEPARATOR;
  s2->type = SX_NORM_DE_DATE_SEPARATOR;
}

static sx_status_t classify_date(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                 sx_text_token_list_t* list) {
  const char* text = token->text;
  sx_text_token_t* p = sx_norm_de_before(token);

  int32_t row = month_row(text);
  if (row >= 0) {
    token->type = SX_NORM_DE_DATE_MONTH;
    token->word_index = row;
    if (p != NULL && p->type == SX_TEXT_TOKEN_TYPE_CARDINAL) {
      int64_t v = positive_value(p);
      if (v > 0 && v <= 31) p->type = SX_NORM_DE_DATE_DAY;
    }
    return SX_STATUS_SUCCESS;
  }

  /* Five tokens ending here: A s B s Y (day first), or Y s M s D. */
  sx_text_token_t* s2 = token->prev;
  sx_text_token_t* b = s2 != NULL ? s2->prev : NULL;
  sx_text_token_t* s1 = b != NULL ? b->prev : NULL;
  sx_text_token_t* a = s1 != NULL ? s1->prev : NULL;
  bool five = a != NULL && is_date_separator(s1) && is_date_separator(s2) &&
              strcmp(s1->text, s2->text) == 0;
  if (five && is_four_digit_year(text) && text[0] != '0') {
    int64_t av = positive_value(a);
    int64_t bv = positive_value(b);
    if (av > 0 && bv > 0 && bv <= 12 && av <= 31) {
      set_date(a, b, token, s1, s2);
      return SX_STATUS_SUCCESS;
    }
    if (av > 0 && av <= 12 && bv >= 13 && bv <= 31) {
      set_date(b, a, token, s1, s2);
      return SX_STATUS_SUCCESS;
    }
  }
  if (five && is_four_digit_year(a->text)) {
    int64_t mv = positive_value(b);
    int64_t dv = positive_value(token);
    if (mv > 0 && mv <= 12 && dv > 0 && dv <= 31) {
      set_date(token, b, a, s1, s2);
      return SX_STATUS_SUCCESS;
    }
  }
  if (is_four_digit_year(text) && p != NULL && p->type == SX_NORM_DE_DATE_MONTH) {
    token->type = SX_NORM_DE_DATE_YEAR;
  }
  return SX_STATUS_SUCCESS;
}

/* Rule 17: dates. */
sx_status_t sx_norm_de_classify_date(const sx_norm_classifier_t* classifier,
                                     sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 5.0f)) return SX_STATUS_SUCCESS;
  sx_status_t status = classify_date(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("0499259");
  return status;
}
