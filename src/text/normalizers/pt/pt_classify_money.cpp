/* Portuguese money (rule 13): amounts with a currency sign or code before
 * or after them, decimal cents, negative amounts, and a sign or code
 * standing alone after its amount. */
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/language.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/pt/pt_rules.h"
#include "text/normalizers/pt/pt_tables.h"
#include "text/strings.h"

using namespace sx_norm;

namespace {

bool is_number(int32_t type) {
  return type == SX_TEXT_TOKEN_TYPE_CARDINAL || type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL;
}

int32_t currency_gender(int32_t row) {
  return sx_norm_pt_currency_feminine[row] ? SX_TEXT_GENDER_FEMININE : SX_TEXT_GENDER_MASCULINE;
}

void set_money(sx_text_token_t* token, int32_t type, int32_t row) {
  token->type = type;
  token->word_index = row;
  token->gender = currency_gender(row);
}

/* The first sign or code that begins `text`, or -1; its length in *length. */
int32_t sign_prefix(const char* text, int32_t* length) {
  return sx_norm_table_prefix(sx_norm_pt_currency_signs, SX_NORM_PT_CURRENCY_COUNT, text, length);
}

/* Digits (at least one) and a sign or code that ends the text. */
bool amount_then_sign(const char* text, int32_t* row, size_t* sign) {
  return ends_in_currency(text, row, sign, sx_norm_pt_currency_signs, SX_NORM_PT_CURRENCY_COUNT);
}

bool glued_comma(const sx_text_token_t* token) {
  return text_is(token, ",") && !token->space_follows;
}

sx_status_t classify_money(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                           sx_text_token_list_t* list) {
  bool done = false;
  sx_status_t joined = read_money_shapes(classifier, token, list, sx_norm_pt_currency_signs,
                                         SX_NORM_PT_CURRENCY_COUNT, &done);
  if (joined != SX_STATUS_SUCCESS || done) return joined;
  const char* text = token->text;
  sx_text_token_t* prev = token->prev;
  /* 1: sign first ($5). */
  int32_t length = 0;
  int32_t row = sign_prefix(text, &length);
  if (row >= 0 && digits(text + length)) {
    set_money(token, SX_NORM_PT_TYPE_MONEY, row);
    return SX_STATUS_SUCCESS;
  }
  /* 2: amount first (5€, 1,50€). */
  int32_t end_row = -1;
  size_t sign = 0;
  if (amount_then_sign(text, &end_row, &sign)) {
    size_t amount = strlen(text) - sign;
    /* After a glued "," only two digits are cents: 1,5€ is one and a half
     * euros (not one euro and five cents), read as the decimal number and
     * the currency word, as 1,5 € reads. */
    if (glued_comma(prev) && amount != 2) {
      return cut_currency_off(classifier, token, list, sign);
    }
    set_money(token, SX_NORM_PT_TYPE_MONEY, end_row);
    if (sx_norm_pt_amount_ends(classifier->settings, token, false) && amount == 3) {
      sx_status_t status = sx_norm_pt_merge_digit_groups(token, list);
      if (status != SX_STATUS_SUCCESS) return status;
      token->word_index = end_row;
      token->gender = currency_gender(end_row);
      return SX_STATUS_SUCCESS;
    }
    if (glued_comma(prev) && prev->prev != NULL && !prev->prev->space_follows &&
        is_number(prev->prev->type)) {
      int32_t type = prev->prev->type == SX_TEXT_TOKEN_TYPE_CARDINAL ? SX_NORM_PT_TYPE_MONEY
                                                                     : SX_NORM_PT_TYPE_NEGATIVE_MONEY;
      sx_status_t status = sx_norm_pt_merge_around(list, prev->prev, ",", token);
      if (status != SX_STATUS_SUCCESS) return status;
      set_money(token, type, end_row);
    }
    return SX_STATUS_SUCCESS;
  }
  /* 3: cents after a money token ($1,50). */
  if (digits(text) && glued_comma(prev) && prev->prev != NULL && !prev->prev->space_follows &&
      (prev->prev->type == SX_NORM_PT_TYPE_MONEY || prev->prev->type == SX_NORM_PT_TYPE_NEGATIVE_MONEY)) {
    if (strlen(text) > 2) return SX_STATUS_SUCCESS;
    const sx_text_token_t* money = prev->prev;
    int32_t type = money->type, money_row = money->word_index, gender = money->gender;
    sx_status_t status = sx_norm_pt_merge_around(list, prev->prev, ",", token);
    if (status != SX_STATUS_SUCCESS) return status;
    token->type = type;
    token->word_index = money_row;
    token->gender = gender;
    return SX_STATUS_SUCCESS;
  }
  /* 4: negative amounts (-$5, -5€); an amount needs a digit. */
  if (text[0] == '-') {
    int32_t negative_row = sign_prefix(text + 1, &length);
    if (negative_row >= 0 && digits(text + 1 + length)) {
      set_money(token, SX_NORM_PT_TYPE_NEGATIVE_MONEY, negative_row);
    } else if (amount_then_sign(text + 1, &end_row, &sign)) {
      set_money(token, SX_NORM_PT_TYPE_NEGATIVE_MONEY, end_row);
    }
    return SX_STATUS_SUCCESS;
  }
  /* 5: a sign or code standing alone (5 EUR); it counts the number before
   * it. */
  if (row >= 0 && text[length] == '\0') {
    token->type = SX_NORM_PT_TYPE_CURRENCY;
    token->word_index = row;
    sx_text_token_t* number = before(classifier->settings, token);
    if (number != NULL && (is_number(number->type) || number->type == SX_NORM_PT_TYPE_DECIMAL_DIGITS)) {
      number->gender = is_number(number->type) ? currency_gender(row) : SX_TEXT_GENDER_MASCULINE;
    }
  }
  return SX_STATUS_SUCCESS;
}

}  // namespace

sx_status_t sx_norm_pt_classify_money(const sx_norm_classifier_t* classifier,
                                      sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 5.0f)) return SX_STATUS_SUCCESS;
  return classify_money(classifier, token, list);
}

sx_status_t sx_norm_pt_rule_money(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                  sx_text_token_list_t* list) {
  sx_status_t status = sx_norm_pt_classify_money(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("19a9a48");
  return status;
}
