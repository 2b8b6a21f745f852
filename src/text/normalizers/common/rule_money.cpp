/* The money rule that German and French share: an amount with a currency
 * sign or code before or after its digits, the cents after a decimal comma
 * joined to the amount, negative amounts and a sign standing alone. */
#include <stdlib.h>
#include <string.h>

#include "engine/error.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/tables.h"

namespace sx_norm {

namespace {

/* A number (cardinal or negative) with no space after it. */
bool glued_number(const sx_text_token_t* token) {
  return token != NULL && !token->space_follows &&
         (token->type == SX_TEXT_TOKEN_TYPE_CARDINAL ||
          token->type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL);
}

bool glued_amount(const money_rule_t* rule, const sx_text_token_t* token) {
  return token != NULL && !token->space_follows &&
         (token->type == rule->money || token->type == rule->negative_money);
}

/* Joins amount "," cents into `token`: the texts concatenated; the source
 * text the token's own, or the joined text. */
sx_status_t join_amount(const money_rule_t* rule, sx_text_token_t* first, sx_text_token_t* token,
                        sx_text_token_list_t* list, int32_t type, int32_t row) {
  sx_norm_buffer_t text;
  sx_norm_buffer_init(&text);
  for (sx_text_token_t* t = first;; t = t->next) {
    sx_norm_buffer_append(&text, t->text);
    if (t == token) break;
  }
  char* joined = NULL;
  sx_status_t status = sx_norm_buffer_take(&text, &joined);
  if (status != SX_STATUS_SUCCESS) return status;
  sx_text_token_t* merged = NULL;
  if (rule->source_is_token) {
    status = sx_text_token_list_merge(list, joined,
                                      token->source_text != NULL ? token->source_text : token->text,
                                      first, token, &merged);
    free(joined);
    if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("1f77f01");
  } else {
    status = sx_text_token_list_join(list, joined, first, token, &merged);
    if (status == SX_STATUS_SUCCESS) {
      free(token->source_text);
      token->source_text = joined;
    } else {
      free(joined);
    }
  }
  if (status != SX_STATUS_SUCCESS) return status;
  token->type = type;
  token->word_index = row;
  return SX_STATUS_SUCCESS;
}

sx_status_t classify_upper(const sx_norm_classifier_t* classifier, const money_rule_t* rule,
                           const char* text, sx_text_token_t* token, sx_text_token_list_t* list) {
  size_t n = strlen(text);
  sx_text_token_t* prev = token->prev;
  bool after_comma = text_is(prev, ",") && !prev->space_follows;
  int32_t length = 0;
  int32_t row = sx_norm_currency_prefix(text, &length);
  int32_t end_row = -1;
  size_t sign = 0;

  if (row >= 0 && digits(text + length)) {
    /* €5 */
    token->type = rule->money;
    token->word_index = row;
    return SX_STATUS_SUCCESS;
  }
  if (ends_in_currency(text, &end_row, &sign)) {
    /* 5€; 000€ of 1.000€; 50€ of 12,50€ */
    if (text_is(prev, ",") && n - sign != 2) return SX_STATUS_SUCCESS;
    token->type = rule->money;
    token->word_index = end_row;
    bool end = false;
    if (n - sign == 3) {
      sx_status_t status = rule->group_end(classifier, token, &end);
      if (status != SX_STATUS_SUCCESS) return status;
    }
    if (end) {
      sx_status_t status = rule->merge_digit_groups(token, list);
      if (status != SX_STATUS_SUCCESS) {
        if (rule->group_merge_tag != NULL) SX_PUSH_TAG(rule->group_merge_tag);
        return status;
      }
      token->word_index = end_row;
    } else if (after_comma && glued_number(prev->prev)) {
      int32_t type = prev->prev->type == SX_TEXT_TOKEN_TYPE_CARDINAL ? rule->money
                                                                     : rule->negative_money;
      return join_amount(rule, prev->prev, token, list, type, end_row);
    }
    return SX_STATUS_SUCCESS;
  }
  if (digits(text) && after_comma && glued_amount(rule, prev->prev)) {
    /* the cents after an amount (€12,50) */
    if (n != 2) return SX_STATUS_SUCCESS;
    return join_amount(rule, prev->prev, token, list, prev->prev->type, prev->prev->word_index);
  }
  if (text[0] == '-') {
    /* -€5, -5€ */
    int32_t sign_row = sx_norm_currency_prefix(text + 1, &length);
    if ((sign_row >= 0 && digits(text + 1 + length)) ||
        ends_in_currency(text + 1, &sign_row, &sign)) {
      token->type = rule->negative_money;
      token->word_index = sign_row;
    }
    return SX_STATUS_SUCCESS;
  }
  if (row >= 0 && (size_t)length == n) {
    /* 5 €, 5 EUR, € 5 */
    token->type = rule->currency;
    token->word_index = row;
    if (rule->alone != NULL) rule->alone(classifier, token);
  }
  return SX_STATUS_SUCCESS;
}

}  // namespace

sx_status_t classify_money(const sx_norm_classifier_t* classifier, const money_rule_t* rule,
                           sx_text_token_t* token, sx_text_token_list_t* list) {
  char* upper = NULL;
  sx_status_t status = upper_copy(token->text, &upper);
  if (status != SX_STATUS_SUCCESS) return status;
  status = classify_upper(classifier, rule, upper, token, list);
  free(upper);
  return status;
}

}  // namespace sx_norm
