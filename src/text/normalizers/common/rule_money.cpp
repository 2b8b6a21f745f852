/* The money rules: the one German and French share (an amount with a
 * currency sign or code before or after its digits, the cents after a
 * decimal comma joined to the amount, negative amounts and a sign standing
 * alone), and the one Korean and Japanese share (the same with a decimal
 * point). Both read the text as written: a code counts only in capitals. */
#include <string.h>

#include "base/error.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/tables.h"
#include "text/utf8.h"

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

/* A number, or the digits after a decimal mark, not read as anything else
 * yet: digits, or "-" and digits, untyped or of class 1 at most. */
bool number_digits(const sx_norm_classifier_t* classifier, const sx_text_token_t* token) {
  if (token == NULL) return false;
  if (!digits(token->text[0] == '-' ? token->text + 1 : token->text)) return false;
  const sx_norm_language_t* settings = classifier->settings;
  return token->type == settings->types.decimal_digits || sx_norm_type_class(settings, token) <= 1.0f;
}

/* The first digits of an amount after its sign: the word ends there, or
 * goes on with the "," or "." of its groups or cents, or with a mark
 * (€ 5!) other than the ":" of a clock time; not with letters or a range
 * dash (€ 5km, € 3-5). */
bool amount_starts(const sx_text_token_t* token) {
  const sx_text_token_t* next = token->next;
  if (token->space_follows || next == NULL || next->kind == SX_TEXT_TOKEN_KIND_SEPARATOR) return true;
  if (text_is(next, ",") || text_is(next, ".")) return true;
  return next->kind == SX_TEXT_TOKEN_KIND_SYMBOL && !text_is(next, ":");
}

bool whole_sign(const sx_text_token_t* token, const char* const* signs, int32_t count) {
  return token->kind != SX_TEXT_TOKEN_KIND_CUSTOM && token->type != SX_TEXT_TOKEN_TYPE_CUSTOM &&
         sx_norm_table_find(signs, count, token->text) >= 0;
}

}  // namespace

sx_text_token_t* spaced_amount_before(const sx_norm_classifier_t* classifier,
                                      const sx_text_token_t* token) {
  sx_text_token_t* p = before(classifier->settings, token);
  return p != NULL && p != token->prev && number_digits(classifier, p) ? p : NULL;
}

sx_status_t join_as_written(sx_text_token_t* first, sx_text_token_t* token,
                            sx_text_token_list_t* list, const char* text) {
  sx_text_token_t* joined = NULL;
  sx_status_t status = sx_text_token_list_join(list, text, first, token, &joined);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("1f77f01");
    return status;
  }
  token->type = SX_TEXT_TOKEN_TYPE_NONE;
  token->word_index = -1;
  return SX_STATUS_SUCCESS;
}

sx_status_t join_spaced_currency(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                 sx_text_token_list_t* list, const char* const* signs,
                                 int32_t count) {
  sx_text_token_t* first = NULL;
  if (whole_sign(token, signs, count)) {
    /* 10,50 € -> 10,50€; -5 € -> -5€ */
    first = spaced_amount_before(classifier, token);
  } else if (digits(token->text) && amount_starts(token)) {
    /* € 10,50 -> €10,50; a sign after an amount stays that amount's
     * (1,5€ 10) */
    sx_text_token_t* p = before(classifier->settings, token);
    if (p != NULL && p != token->prev && whole_sign(p, signs, count) &&
        !number_digits(classifier, before(classifier->settings, p))) {
      first = p;
    }
  }
  if (first == NULL) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t text;
  sx_norm_buffer_init(&text);
  sx_norm_buffer_append(&text, first->text);
  sx_norm_buffer_append(&text, token->text);
  sx_status_t status = sx_norm_buffer_status(&text);
  if (status == SX_STATUS_SUCCESS) {
    status = join_as_written(first, token, list, text.data);
  } else {
    SX_PUSH_TAG("1f77f01");
  }
  sx_norm_buffer_free(&text);
  return status;
}

sx_status_t classify_money(const sx_norm_classifier_t* classifier, const money_rule_t* rule,
                           sx_text_token_t* token, sx_text_token_list_t* list) {
  sx_status_t joined = join_spaced_currency(classifier, token, list);
  if (joined != SX_STATUS_SUCCESS) return joined;
  const char* text = token->text;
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
    /* 5€; 000€ of 1.000€; 50€ of 12,50€; after a "," and a space an
     * amount of its own */
    if (after_comma && n - sign != 2) return cut_currency_off(classifier, token, list, sign);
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
      return merge_amount(prev->prev, token, list, type, end_row);
    }
    return SX_STATUS_SUCCESS;
  }
  if (digits(text) && after_comma && glued_amount(rule, prev->prev)) {
    /* the cents after an amount (€12,50) */
    if (n != 2) return SX_STATUS_SUCCESS;
    return merge_amount(prev->prev, token, list, prev->prev->type, prev->prev->word_index);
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

/* Digits then a sign or code of `row` at the end of the text. */
sx_status_t classify_trailing(const sx_norm_classifier_t* classifier, const money_rule_t* rule,
                              sx_text_token_t* token, sx_text_token_list_t* list, int32_t row) {
  const char* text = token->text;
  const size_t n = strlen(text);
  const size_t key_length = strlen(sx_norm_currency_signs[row]);
  if (text_is(token->prev, ".") && !token->prev->space_follows && n - key_length != 2) {
    if (!digits_n(text, n - key_length)) return SX_STATUS_SUCCESS;
    return cut_currency_off(classifier, token, list, key_length);
  }
  set_money(token, rule->money, row);
  bool group_end = false;
  sx_status_t status = rule->group_end(classifier, token, &group_end);
  if (status != SX_STATUS_SUCCESS) return status;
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
    status = rule->merge_digit_groups(token, list);
    if (status != SX_STATUS_SUCCESS) {
      if (rule->group_merge_tag != NULL) SX_PUSH_TAG(rule->group_merge_tag);
      return status;
    }
    token->word_index = row;
    return SX_STATUS_SUCCESS;
  }
  sx_text_token_t* amount = amount_before_point(token);
  if (amount != NULL && (amount->type == SX_TEXT_TOKEN_TYPE_CARDINAL ||
                         amount->type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL)) {
    const int32_t type =
        amount->type == SX_TEXT_TOKEN_TYPE_CARDINAL ? rule->money : rule->negative_money;
    return merge_amount(amount, token, list, type, row);
  }
  return SX_STATUS_SUCCESS;
}

}  // namespace

sx_status_t classify_point_money(const sx_norm_classifier_t* classifier, const money_rule_t* rule,
                                 sx_text_token_t* token, sx_text_token_list_t* list) {
  sx_status_t joined = join_spaced_currency(classifier, token, list);
  if (joined != SX_STATUS_SUCCESS) return joined;
  const char* text = token->text;
  /* 1. A leading currency followed by digits. */
  int32_t key_length = 0;
  const int32_t leading = sx_norm_currency_prefix(text, &key_length);
  if (leading >= 0 && digits(text + key_length)) {
    set_money(token, rule->money, leading);
    return SX_STATUS_SUCCESS;
  }
  /* 2. Digits then a trailing currency. */
  if (is_digit(text[0])) {
    int32_t row = -1;
    sx_status_t status = currency_after_digits(text, &row);
    if (status != SX_STATUS_SUCCESS) return status;
    if (row >= 0) return classify_trailing(classifier, rule, token, list, row);
  }
  /* 3. Two-digit cents after an amount and its ".". */
  sx_text_token_t* amount = amount_before_point(token);
  if (digits(text) && amount != NULL &&
      (amount->type == rule->money || amount->type == rule->negative_money)) {
    if (strlen(text) != 2) return SX_STATUS_SUCCESS;
    return merge_amount(amount, token, list, amount->type, amount->word_index);
  }
  /* 4. A negative amount: "-$5", "-5$" (a sign alone after "-" is none). */
  if (text[0] == '-') {
    const int32_t key = sx_norm_currency_prefix(text + 1, &key_length);
    if (key >= 0 && digits(text + 1 + key_length)) {
      set_money(token, rule->negative_money, key);
      return SX_STATUS_SUCCESS;
    }
    if (is_digit(text[1])) {
      int32_t row = -1;
      sx_status_t status = currency_after_digits(text + 1, &row);
      if (status != SX_STATUS_SUCCESS) return status;
      if (row >= 0) {
        set_money(token, rule->negative_money, row);
        return SX_STATUS_SUCCESS;
      }
    }
  }
  /* 5. A currency alone after an amount. */
  const int32_t alone = sx_norm_table_find(sx_norm_currency_signs, SX_NORM_CURRENCY_COUNT, text);
  const sx_text_token_t* p = before(classifier->settings, token);
  if (alone >= 0 && p != NULL &&
      (p->type == SX_TEXT_TOKEN_TYPE_CARDINAL || p->type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL ||
       p->type == classifier->settings->types.decimal_digits)) {
    set_money(token, rule->currency, alone);
  }
  return SX_STATUS_SUCCESS;
}

}  // namespace sx_norm
