/* Italian money rule (classifier rule 15): a currency sign or code before
 * or after the amount, the cents merged across the decimal comma, negative
 * amounts, a sign alone. */
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/common/rule_steps.h"
#include "text/normalizers/it/it_rules.h"
#include "text/normalizers/tables.h"
#include "text/utf8.h"

using namespace sx_norm;

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

/* The sign-last test from `from` on: a sign search at every character that
 * is not a digit; every sign found must end the text. The last such sign's
 * row in *row (-1: not an amount with its sign last). */
sx_status_t sign_last(const char* text, size_t from, int32_t* row, size_t* sign_start) {
  *row = -1;
  size_t n = strlen(text);
  bool all_at_end = true;
  for (size_t i = from; i < n;) {
    int32_t step = sx_text_utf8_char_length(text + i);
    if (step == 0) {
      SX_PUSH(SX_ERR_OUT_OF_RANGE);
      SX_PUSH_TAG("0805f91");
      return SX_STATUS_INVALID_ARGUMENT;
    }
    if (!is_digit(text[i])) {
      int32_t length = 0;
      int32_t found = sx_norm_currency_prefix(text + i, &length);
      if (found >= 0) {
        if (i + (size_t)length == n) {
          *row = found;
          *sign_start = i;
        } else {
          all_at_end = false;
        }
      }
    }
    i += (size_t)step;
  }
  if (!all_at_end) *row = -1;
  return SX_STATUS_SUCCESS;
}

/* The cents or whole part after a glued ",": merges PP "," token into one
 * token that covers their written text. */
sx_status_t merge_over_comma(sx_text_token_list_t* list, sx_text_token_t* token, int32_t type,
                             int32_t row) {
  sx_text_token_t* pp = token->prev->prev;
  sx_norm_buffer_t text;
  sx_norm_buffer_init(&text);
  sx_norm_buffer_append(&text, pp->text);
  sx_norm_buffer_append(&text, ",");
  sx_norm_buffer_append(&text, token->text);
  sx_status_t status = sx_norm_buffer_status(&text);
  sx_text_token_t* merged = NULL;
  if (status == SX_STATUS_SUCCESS) {
    status = sx_text_token_list_join(list, text.data, pp, token, &merged);
  }
  sx_norm_buffer_free(&text);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("1f77f01");
    return status;
  }
  merged->type = type;
  merged->word_index = row;
  return SX_STATUS_SUCCESS;
}

bool glued_comma_before(const sx_text_token_t* token) {
  const sx_text_token_t* comma = token->prev;
  return text_is(comma, ",") && !comma->space_follows && comma->prev != NULL &&
         !comma->prev->space_follows;
}

/* Whether the amount runs on into the next token (no space, and the next
 * token neither "'", "-", a "," glued to more, nor a closing mark). */
bool runs_on(const sx_text_token_t* token) {
  const sx_text_token_t* next = token->next;
  if (token->space_follows || next == NULL) return false;
  if (text_is(next, "'") || next->text[0] == '-' || ends_before_dash_or_rate(token) || plus_ends_word(next)) {
    return false;
  }
  if (text_is(next, ",") && !next->space_follows && next->next != NULL) return false;
  if (sx_norm_marks_end_word(token)) return false;
  static const char* const kMarks[] = {".", ":", ",", "\"", "?", "!", "\n"};
  for (const char* mark : kMarks) {
    if (text_is(next, mark) &&
        (next->space_follows || next->next == NULL || text_is(next->next, "\n"))) {
      return false;
    }
  }
  return true;
}

/* The word "euro" written out after an amount (10,50 euro) stands for the
 * sign: the amount and the word are joined as "10,50€" is written, so the
 * price reads as the one with the sign. */
sx_status_t join_written_euro(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                              sx_text_token_list_t* list) {
  sx_text_token_t* amount = spaced_amount_before(classifier, token);
  if (amount == NULL || strlen(token->text) != 4) return SX_STATUS_SUCCESS;
  char* upper = NULL;
  sx_status_t status = upper_copy(token->text, &upper);
  if (status != SX_STATUS_SUCCESS) return status;
  const bool euro = strcmp(upper, "EURO") == 0;
  free(upper);
  if (!euro) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t text;
  sx_norm_buffer_init(&text);
  sx_norm_buffer_append(&text, amount->text);
  sx_norm_buffer_append(&text, "€");
  status = sx_norm_buffer_status(&text);
  if (status == SX_STATUS_SUCCESS) status = join_as_written(amount, token, list, text.data);
  sx_norm_buffer_free(&text);
  return status;
}

sx_status_t classify_money(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                           sx_text_token_list_t* list) {
  bool done = false;
  sx_status_t joined = join_written_euro(classifier, token, list);
  if (joined == SX_STATUS_SUCCESS) {
    joined = read_money_shapes(classifier, token, list, sx_norm_currency_signs, SX_NORM_CURRENCY_COUNT, &done);
  }
  if (joined != SX_STATUS_SUCCESS || done) return joined;
  const char* text = token->text;
  const size_t n = strlen(text);
  int32_t length = 0;
  int32_t row = sx_norm_currency_prefix(text, &length);
  if (row >= 0 && (size_t)length < n && digits(text + length)) {
    token->type = SX_NORM_IT_TYPE_MONEY;
    token->word_index = row;
    return SX_STATUS_SUCCESS;
  }
  if (is_digit(text[0])) {
    size_t sign_start = 0;
    sx_status_t status = sign_last(text, 0, &row, &sign_start);
    if (status != SX_STATUS_SUCCESS) return status;
    if (row >= 0) {
      token->type = SX_NORM_IT_TYPE_MONEY;
      token->word_index = row;
      /* After a "," only two digits are cents; other digits are an amount
       * of their own (not merged, but still read). */
      if (text_is(token->prev, ",") && sign_start != 2) return SX_STATUS_SUCCESS;
      /* A three-digit amount ending a number written in "." groups. */
      const char* sign = sx_norm_currency_signs[row];
      const bool one_character_sign = (size_t)sx_text_utf8_char_length(sign) == strlen(sign);
      if (!runs_on(token) && sign_start == 3 && one_character_sign) {
        status = sx_norm_it_merge_digit_groups(token, list);
        if (status != SX_STATUS_SUCCESS) {
          SX_PUSH_TAG("c9a295d");
          return status;
        }
        token->word_index = row;
        return SX_STATUS_SUCCESS;
      }
      sx_text_token_t* pp = glued_comma_before(token) ? token->prev->prev : NULL;
      if (pp != NULL && (pp->type == SX_TEXT_TOKEN_TYPE_CARDINAL || pp->type == SX_NORM_IT_TYPE_ONE ||
                         pp->type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL ||
                         pp->type == SX_NORM_IT_TYPE_MINUS_ONE)) {
        const bool positive = pp->type == SX_TEXT_TOKEN_TYPE_CARDINAL || pp->type == SX_NORM_IT_TYPE_ONE;
        return merge_over_comma(list, token, positive ? SX_NORM_IT_TYPE_MONEY : SX_NORM_IT_TYPE_NEGATIVE_MONEY,
                                row);
      }
      return SX_STATUS_SUCCESS;
    }
    if (digits(text)) {
      /* Cents after an amount: "€5" "," "50". */
      sx_text_token_t* pp = glued_comma_before(token) ? token->prev->prev : NULL;
      if (pp == NULL || (pp->type != SX_NORM_IT_TYPE_MONEY && pp->type != SX_NORM_IT_TYPE_NEGATIVE_MONEY)) {
        return SX_STATUS_SUCCESS;
      }
      if (n != 2) return SX_STATUS_SUCCESS;
      return merge_over_comma(list, token, pp->type, pp->word_index);
    }
  }
  if (text[0] == '-') {
    row = sx_norm_currency_prefix(text + 1, &length);
    if (row >= 0 && (text[1 + length] == '\0' || digits(text + 1 + length))) {
      token->type = SX_NORM_IT_TYPE_NEGATIVE_MONEY;
      token->word_index = row;
      return SX_STATUS_SUCCESS;
    }
    if (is_digit(text[1]) && n >= 2) {
      size_t sign_start = 0;
      sx_status_t status = sign_last(text, 1, &row, &sign_start);
      if (status != SX_STATUS_SUCCESS) return status;
      if (row >= 0) {
        token->type = SX_NORM_IT_TYPE_NEGATIVE_MONEY;
        token->word_index = row;
      }
      return SX_STATUS_SUCCESS;
    }
  }
  row = sx_norm_table_find(sx_norm_currency_signs, SX_NORM_CURRENCY_COUNT, text);
  if (row >= 0) {
    token->type = SX_NORM_IT_TYPE_CURRENCY;
    token->word_index = row;
  }
  return SX_STATUS_SUCCESS;
}

}  // namespace

sx_status_t sx_norm_it_classify_money(const sx_norm_classifier_t* classifier,
                                      sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 5.0f)) return SX_STATUS_SUCCESS;
  sx_status_t status = classify_money(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("19a9a48");
  return status;
}
