/* Korean money (rule 13): "$5", "5$", "USD100", "$12" "." "50", "12" "."
 * "50$", "-$5", "-5$", and a currency sign alone after an amount. */
#include <stdlib.h>
#include <string.h>

#include "engine/error.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/ko/ko_rules.h"
#include "text/normalizers/tables.h"
#include "text/normalizer_helpers.h"
#include "text/strings.h"
#include "text/utf8.h"

using namespace sx_norm;

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

/* Digits followed by a currency sign or code that ends the text: walks the
 * characters after the first; at each non-digit, the first key that begins
 * there must end the text (an earlier end refuses the text); characters
 * where no key begins are passed over. The key's row in *row (-1: none). A
 * byte that begins no character: 111, "0805f91", status 3. */
sx_status_t currency_after_digits(const char* text, int32_t* row) {
  *row = -1;
  bool refused = false;
  const size_t n = strlen(text);
  for (const char* p = text; *p != '\0';) {
    const int32_t length = sx_text_utf8_char_length(p);
    if (length == 0) {
      SX_PUSH(SX_ERR_OUT_OF_RANGE);
      SX_PUSH_TAG("0805f91");
      return SX_STATUS_INVALID_ARGUMENT;
    }
    if (!is_digit(*p)) {
      int32_t key_length = 0;
      const int32_t key = sx_norm_currency_prefix(p, &key_length);
      if (key >= 0) {
        if ((size_t)(p - text) + (size_t)key_length == n) {
          *row = key;
        } else {
          refused = true;
        }
      }
    }
    p += length;
  }
  if (refused) *row = -1;
  return SX_STATUS_SUCCESS;
}

/* The "." right before `token` with no space after it, and the token before
 * that one when it has no space after it either; NULL otherwise. */
sx_text_token_t* amount_before_point(sx_text_token_t* token) {
  sx_text_token_t* point = token->prev;
  if (!text_is(point, ".") || point->space_follows) return NULL;
  sx_text_token_t* amount = point->prev;
  return amount != NULL && !amount->space_follows ? amount : NULL;
}

void set_money(sx_text_token_t* token, int32_t type, int32_t row) {
  token->type = type;
  token->word_index = row;
}

sx_status_t classify_trailing(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                              sx_text_token_list_t* list, int32_t row, bool* done) {
  const char* text = token->text;
  const size_t n = strlen(text);
  const size_t key_length = strlen(sx_norm_currency_signs[row]);
  *done = true;
  if (text_is(token->prev, ".") && n - key_length != 2) return SX_STATUS_SUCCESS;
  set_money(token, SX_NORM_KO_TYPE_MONEY, row);
  int dash = 0;
  sx_status_t status = sx_text_token_next_starts_with(token, "-", &dash);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("73cff54");
    return status;
  }
  const sx_text_token_t* next = token->next;
  const bool group_end = token->space_follows || next == NULL ||
                         (text_is(next, ".") && !next->space_follows) || dash;
  /* The text without its last character (the sign, or the code's last
   * letter) is three bytes: the amount may end a "1,234$" group run. */
  const char* last = text;
  for (const char* p = text; *p != '\0';) {
    const int32_t length = sx_text_utf8_char_length(p);
    if (length == 0) break;
    last = p;
    p += length;
  }
  if (group_end && last - text == 3) {
    status = sx_norm_ko_merge_digit_groups(token, list);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("c9a295d");
      return status;
    }
    token->word_index = row;
    return SX_STATUS_SUCCESS;
  }
  sx_text_token_t* amount = amount_before_point(token);
  if (amount != NULL && (amount->type == SX_TEXT_TOKEN_TYPE_CARDINAL ||
                         amount->type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL)) {
    const int32_t type = amount->type == SX_TEXT_TOKEN_TYPE_CARDINAL
                             ? SX_NORM_KO_TYPE_MONEY
                             : SX_NORM_KO_TYPE_NEGATIVE_MONEY;
    return merge_amount(amount, token, list, type, row);
  }
  return SX_STATUS_SUCCESS;
}

sx_status_t classify_money(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                           sx_text_token_list_t* list) {
  const char* text = token->text;
  /* 1. A leading currency followed by digits. */
  int32_t key_length = 0;
  const int32_t leading = sx_norm_currency_prefix(text, &key_length);
  if (leading >= 0 && digits(text + key_length)) {
    set_money(token, SX_NORM_KO_TYPE_MONEY, leading);
    return SX_STATUS_SUCCESS;
  }
  /* 2. Digits then a trailing currency. */
  if (is_digit(text[0])) {
    int32_t row = -1;
    sx_status_t status = currency_after_digits(text, &row);
    if (status != SX_STATUS_SUCCESS) return status;
    if (row >= 0) {
      bool done = false;
      status = classify_trailing(classifier, token, list, row, &done);
      if (status != SX_STATUS_SUCCESS || done) return status;
    }
  }
  /* 3. Two-digit cents after an amount and its ".". */
  sx_text_token_t* amount = amount_before_point(token);
  if (digits(text) && amount != NULL && (amount->type == SX_NORM_KO_TYPE_MONEY ||
                                         amount->type == SX_NORM_KO_TYPE_NEGATIVE_MONEY)) {
    if (strlen(text) != 2) return SX_STATUS_SUCCESS;
    return merge_amount(amount, token, list, amount->type, amount->word_index);
  }
  /* 4. A negative amount: "-$5", "-5$". */
  if (text[0] == '-') {
    const int32_t key = sx_norm_currency_prefix(text + 1, &key_length);
    if (key >= 0 && digits(text + 1 + key_length)) {
      set_money(token, SX_NORM_KO_TYPE_NEGATIVE_MONEY, key);
      return SX_STATUS_SUCCESS;
    }
    if (is_digit(text[1])) {
      int32_t row = -1;
      sx_status_t status = currency_after_digits(text + 1, &row);
      if (status != SX_STATUS_SUCCESS) return status;
      if (row >= 0) {
        set_money(token, SX_NORM_KO_TYPE_NEGATIVE_MONEY, row);
        return SX_STATUS_SUCCESS;
      }
    }
  }
  /* 5. A currency alone after an amount. */
  const int32_t alone = sx_norm_table_find(sx_norm_currency_signs, SX_NORM_CURRENCY_COUNT, text);
  const sx_text_token_t* p = before(classifier->settings, token);
  if (alone >= 0 && p != NULL &&
      (p->type == SX_TEXT_TOKEN_TYPE_CARDINAL || p->type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL ||
       p->type == SX_NORM_KO_TYPE_DECIMAL_DIGITS)) {
    set_money(token, SX_NORM_KO_TYPE_CURRENCY, alone);
  }
  return SX_STATUS_SUCCESS;
}

}  // namespace

sx_status_t sx_norm_ko_classify_money(const sx_norm_classifier_t* classifier,
                                      sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 5.0f)) return SX_STATUS_SUCCESS;
  sx_status_t status = classify_money(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("19a9a48");
  return status;
}
