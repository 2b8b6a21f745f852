/* German web-address and money rules. */
#include <stdlib.h>
#include <string.h>

#include "engine/error.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/de/de_rules.h"
#include "text/normalizers/de/de_tables.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/common/rule_steps.h"
#include "text/normalizers/tables.h"
#include "text/strings.h"

using namespace sx_norm;

static sx_status_t classify_url(const sx_norm_classifier_t* classifier, sx_text_token_t* token) {
  if (sx_norm_class_below(classifier, token, 1.0f) && sx_norm_web_mark_inside(token)) {
    token->type = text_is(token, ".") ? SX_NORM_DE_WEB_DOT : SX_NORM_DE_WEB_COLON;
    return SX_STATUS_SUCCESS;
  }
  if (!sx_norm_class_below(classifier, token, 11.0f)) return SX_STATUS_SUCCESS;
  char* upper = NULL;
  sx_status_t status = upper_copy(token->text, &upper);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("976a5b4");
    return status;
  }
  if (sx_norm_class_below(classifier, token, 3.9f) &&
      sx_norm_table_find(sx_norm_de_acronyms, SX_NORM_DE_ACRONYM_COUNT, upper) >= 0) {
    token->type = SX_NORM_DE_WEB_ACRONYM;
  }
  sx_text_token_t* dot = token->prev;
  if (dot != NULL && !dot->space_follows &&
      (dot->type == SX_NORM_DE_WEB_DOT || text_is(dot, "."))) {
    int32_t row = sx_norm_table_find(sx_norm_domains, SX_NORM_DOMAIN_SEARCH_COUNT, upper);
    if (row >= 0) {
      token->type = SX_NORM_DE_WEB_DOMAIN;
      token->word_index = row;
      dot->type = SX_NORM_DE_WEB_DOT;
    }
  }
  free(upper);
  return SX_STATUS_SUCCESS;
}

/* Rule 13: web addresses (www.beispiel.de) and acronyms (HTTPS, KI). */
sx_status_t sx_norm_de_classify_url(const sx_norm_classifier_t* classifier,
                                    sx_text_token_t* token, sx_text_token_list_t* list) {
  sx_status_t status = classify_url(classifier, token);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("2f19bde");
  return status;
}

/* Joins amount "," cents into `token`, whose source text becomes the joined
 * text. */
static sx_status_t join_amount(sx_text_token_t* first, sx_text_token_t* token,
                               sx_text_token_list_t* list, int32_t type, int32_t row) {
  sx_norm_buffer_t text;
  sx_norm_buffer_init(&text);
  for (sx_text_token_t* t = first;; t = t->next) {
    sx_norm_buffer_append(&text, t->text);
    if (t == token) break;
  }
  char* joined = NULL;
  sx_status_t status = sx_norm_buffer_take(&text, &joined);
  sx_text_token_t* merged = NULL;
  if (status == SX_STATUS_SUCCESS) {
    status = sx_text_token_list_join(list, joined, first, token, &merged);
  }
  if (status != SX_STATUS_SUCCESS) {
    free(joined);
    return status;
  }
  free(token->source_text);
  token->source_text = joined;
  token->type = type;
  token->word_index = row;
  return SX_STATUS_SUCCESS;
}

static bool whole_amount(const sx_text_token_t* token) {
  return token != NULL && !token->space_follows &&
         (token->type == SX_TEXT_TOKEN_TYPE_CARDINAL ||
          token->type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL);
}

static sx_status_t classify_money(sx_text_token_t* token, sx_text_token_list_t* list) {
  char* upper = NULL;
  sx_status_t status = upper_copy(token->text, &upper);
  if (status != SX_STATUS_SUCCESS) return status;
  const char* text = upper;
  size_t n = strlen(text);
  sx_text_token_t* prev = token->prev;
  bool after_comma = prev != NULL && text_is(prev, ",") && !prev->space_follows;
  int32_t length = 0;
  int32_t row = sx_norm_currency_prefix(text, &length);
  int32_t end_row = -1;
  size_t sign = 0;

  if (row >= 0 && digits(text + length)) {
    /* A sign or code, then the amount (€5, EUR5). */
    token->type = SX_NORM_DE_MONEY;
    token->word_index = row;
  } else if (ends_in_currency(text, &end_row, &sign)) {
    /* The amount, then a sign or code (5€, 000€ of 1.000€, 50€ of 5,50€). */
    bool after_point = prev != NULL && text_is(prev, ",");
    if (!after_point || n - sign == 2) {
      token->type = SX_NORM_DE_MONEY;
      token->word_index = end_row;
      if (!after_point && sx_norm_de_at_group_end(token) && n - sign == 3) {
        status = sx_norm_de_merge_digit_groups(token, list);
        token->word_index = end_row;
      } else if (after_comma && whole_amount(prev->prev)) {
        int32_t type = prev->prev->type == SX_TEXT_TOKEN_TYPE_CARDINAL ? SX_NORM_DE_MONEY
                                                                       : SX_NORM_DE_NEGATIVE_MONEY;
        status = join_amount(prev->prev, token, list, type, end_row);
      }
    }
  } else if (n == 2 && digits(text) && after_comma && prev->prev != NULL &&
             !prev->prev->space_follows &&
             (prev->prev->type == SX_NORM_DE_MONEY ||
              prev->prev->type == SX_NORM_DE_NEGATIVE_MONEY)) {
    /* The cents after an amount (€3 , 50). */
    status = join_amount(prev->prev, token, list, prev->prev->type, prev->prev->word_index);
  } else if (text[0] == '-') {
    /* A negative amount: -€5 or -5€. */
    int32_t sign_row = sx_norm_currency_prefix(text + 1, &length);
    if (sign_row >= 0 && digits(text + 1 + length)) {
      token->type = SX_NORM_DE_NEGATIVE_MONEY;
      token->word_index = sign_row;
    } else if (ends_in_currency(text + 1, &sign_row, &sign)) {
      token->type = SX_NORM_DE_NEGATIVE_MONEY;
      token->word_index = sign_row;
    }
  } else if (row >= 0 && (size_t)length == n) {
    /* A sign or code standing alone (5 €, € 5). */
    token->type = SX_NORM_DE_CURRENCY;
    token->word_index = row;
  }
  free(upper);
  return status;
}

/* Rule 14: money. */
sx_status_t sx_norm_de_classify_money(const sx_norm_classifier_t* classifier,
                                      sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 5.0f)) return SX_STATUS_SUCCESS;
  sx_status_t status = classify_money(token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("19a9a48");
  return status;
}
