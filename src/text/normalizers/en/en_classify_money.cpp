/* English web-address and money rules. */
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/en/en_rules.h"
#include "text/normalizers/tables.h"
#include "text/strings.h"

using namespace sx_en;
using sx_norm::currency_at_end;
using sx_norm::cut_currency_off;
using sx_norm::merge_amount;
using sx_norm::ends_in_currency;

static sx_status_t classify_url(const sx_norm_classifier_t* classifier, sx_text_token_t* token) {
  if (sx_norm_class_below(classifier, token, 1.0f) && sx_norm_web_mark_inside(token)) {
    token->type = text_is(token, ".") ? SX_NORM_EN_WEB_DOT : SX_NORM_EN_WEB_COLON;
    return SX_STATUS_SUCCESS;
  }
  bool web_word_open = sx_norm_class_below(classifier, token, 10.0f);
  bool domain_open = sx_norm_class_below(classifier, token, 11.0f);
  // Leaves before the upper-case copy is allocated when neither reading is open.
  if (!web_word_open && !domain_open) return SX_STATUS_SUCCESS;
  char* upper = NULL;
  sx_status_t status = upper_copy(token->text, &upper);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("976a5b4");
    return status;
  }
  if (web_word_open && (strcmp(upper, "HTTP") == 0 || strcmp(upper, "HTTPS") == 0 ||
                        strcmp(upper, "WWW") == 0 || strcmp(upper, "HTML") == 0)) {
    token->type = SX_NORM_EN_WEB_WORD;
  } else if (domain_open && token->prev != NULL && !token->prev->space_follows &&
             (token->prev->type == SX_NORM_EN_WEB_DOT || text_is(token->prev, "."))) {
    int32_t row = sx_norm_table_find(sx_norm_domains, SX_NORM_DOMAIN_SEARCH_COUNT, upper);
    if (row >= 0) {
      token->type = SX_NORM_EN_WEB_DOMAIN;
      token->word_index = row;
      // Finding the domain proves that the dot belongs to an address, so it is retyped backwards.
      token->prev->type = SX_NORM_EN_WEB_DOT;
    }
  }
  free(upper);
  return SX_STATUS_SUCCESS;
}

/* Rule 14: web addresses (www.example.com). */
sx_status_t sx_norm_en_classify_url(const sx_norm_classifier_t* classifier,
                                    sx_text_token_t* token, sx_text_token_list_t* list) {
  sx_status_t status = classify_url(classifier, token);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("2f19bde");
  return status;
}

// Includes negative amounts so that cents can join them as well.
static bool money_type(int32_t type) {
  return type == SX_NORM_EN_MONEY || type == SX_NORM_EN_NEGATIVE_MONEY;
}

// The branches form one chain, and their order matters: a sign with digits attached is tried
// before cents, and a sign standing alone comes last. Types and currency rows are set on the token
// itself or on the merged amount.
static sx_status_t classify_money(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                  sx_text_token_list_t* list) {
  bool done = false;
  // The shared shapes go first. When done is set the token has been dealt with, and the rules
  // below must not touch it again.
  sx_status_t status = sx_norm::read_money_shapes(classifier, token, list, sx_norm_currency_signs,
                                                  SX_NORM_CURRENCY_COUNT, &done);
  if (status != SX_STATUS_SUCCESS || done) return status;
  const char* text = token->text;
  size_t n = strlen(text);
  sx_text_token_t* prev = token->prev;
  int32_t length = 0;
  int32_t row = sx_norm_currency_prefix(text, &length);
  int32_t end_row = -1;
  size_t sign = 0;

  if (row >= 0 && digits(text + length)) {
    /* A sign or code, then the amount ($5, USD5). */
    token->type = SX_NORM_EN_MONEY;
    token->word_index = row;
  } else if (ends_in_currency(text, &end_row, &sign)) {
    /* The amount, then a sign or code (5$, 000$ of 1,000$, 50$ of 5.50$). */
    row = end_row;
    {
      bool after_point = prev != NULL && text_is(prev, ".") && !prev->space_follows;
      // n - sign is the length of the number without its currency sign. In 5.50$ the token is 50$,
      // with 3 - 1 = 2 digits, so these are cents. In 1.5$ one digit is left, and the sign is cut
      // off instead.
      if (after_point && n - sign != 2) {
        /* 1.5$: no cents; the digits read after the point, then the sign. */
        status = cut_currency_off(classifier, token, list, sign);
      } else {
        // The type has to be set before the groups are merged, because merged_type derives the
        // result from the last group: money after a negative cardinal gives negative money, as in
        // -1,000$.
        token->type = SX_NORM_EN_MONEY;
        token->word_index = row;
        sx_text_token_t* whole = after_point ? prev->prev : NULL;
        if (at_group_end(token) && n - sign == 3) {
          status = sx_norm_en_merge_digit_groups(token, list);
          // Sets the currency row again after the merge, so that the joined token carries it.
          token->word_index = row;
        } else if (after_point && !prev->space_follows && whole != NULL &&
                   !whole->space_follows &&
                   (whole->type == SX_TEXT_TOKEN_TYPE_CARDINAL ||
                    whole->type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL)) {
          // The sign of the whole part decides the type: -5.50$ becomes one negative amount.
          // Without a fitting whole part the token stays money on its own.
          int32_t type = whole->type == SX_TEXT_TOKEN_TYPE_CARDINAL ? SX_NORM_EN_MONEY
                                                                    : SX_NORM_EN_NEGATIVE_MONEY;
          status = merge_amount(whole, token, list, type, row);
        }
      }
    }
  } else if (n == 2 && digits(text) && prev != NULL && text_is(prev, ".") &&
             !prev->space_follows && prev->prev != NULL && money_type(prev->prev->type) &&
             !prev->prev->space_follows) {
    /* The cents after an amount ($3 . 50). */
    status = merge_amount(prev->prev, token, list, prev->prev->type, prev->prev->word_index);
  } else if (text[0] == '-') {
    /* A negative amount: -$5 or -5$. */
    int32_t sign_row = sx_norm_currency_prefix(text + 1, &length);
    if (sign_row >= 0 && digits(text + 1 + length)) {
      token->type = SX_NORM_EN_NEGATIVE_MONEY;
      token->word_index = sign_row;
    } else if (text[1] >= '0' && text[1] <= '9') {
      currency_at_end(text + 1, &sign_row, &sign);
      // For -5$ the length is 3, and taking off the minus and the one-byte sign leaves one digit
      // to check.
      if (sign_row >= 0 && digits_n(text + 1, n - 1 - sign)) {
        token->type = SX_NORM_EN_NEGATIVE_MONEY;
        token->word_index = sign_row;
      }
    }
  } else if (row >= 0 && (size_t)length == n) {
    /* A sign or code after an amount (5 USD), or after its scale word
     * (5 million USD). */
    sx_text_token_t* p = before(token);
    // Steps back over a scale word to reach the number itself.
    if (p != NULL && p != token->prev && p->type != SX_NORM_EN_UNIT &&
        sx_norm::money_scale(&sx_norm_en_settings.money, p->text) != NULL) {
      p = before(p);
    }
    // The amount keeps its own type, and only the currency token is marked. Without a number
    // before it, the sign or code is left unchanged.
    if (p != NULL && (p->type == SX_TEXT_TOKEN_TYPE_CARDINAL ||
                      p->type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL ||
                      p->type == SX_NORM_EN_DECIMAL_DIGITS)) {
      token->type = SX_NORM_EN_CURRENCY_AFTER;
      token->word_index = row;
    }
  }
  return status;
}

/* Rule 15: money. */
sx_status_t sx_norm_en_classify_money(const sx_norm_classifier_t* classifier,
                                      sx_text_token_t* token, sx_text_token_list_t* list) {
  // Tokens that fail the class check pass through unchanged as success, as in the date rule.
  if (!sx_norm_class_below(classifier, token, 5.0f)) return SX_STATUS_SUCCESS;
  sx_status_t status = classify_money(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("19a9a48");
  return status;
}
