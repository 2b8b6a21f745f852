/* Korean money (rule 13): "$5", "5$", "USD100", "$12" "." "50", "12" "."
 * "50$", "-$5", "-5$", and a currency sign alone after an amount: the
 * shared money rule with a decimal point. */
#include <string.h>

#include "base/error.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/ko/ko.h"
#include "text/normalizers/ko/ko_rules.h"
#include "text/normalizers/ko/ko_tables.h"

using namespace sx_norm;

namespace {

/* A three-digit amount ends a number written in groups when a space or the
 * end follows it, or a glued "." or a "-", or a sentence mark that a space
 * or the end follows. A bad first character of the next token: "73cff54". */
sx_status_t amount_ends_group(const sx_norm_classifier_t* classifier, const sx_text_token_t* token,
                              bool* end) {
  int dash = 0;
  sx_status_t status = sx_text_token_next_starts_with(token, "-", &dash);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("73cff54");
    return status;
  }
  const sx_text_token_t* next = token->next;
  *end = token->space_follows || next == NULL || (text_is(next, ".") && !next->space_follows) || dash ||
         sx_norm_ko_sentence_end_follows(token);
  return SX_STATUS_SUCCESS;
}

const money_rule_t kMoney = {
    .money = SX_NORM_KO_TYPE_MONEY,
    .negative_money = SX_NORM_KO_TYPE_NEGATIVE_MONEY,
    .currency = SX_NORM_KO_TYPE_CURRENCY,
    .group_end = amount_ends_group,
    .merge_digit_groups = sx_norm_ko_merge_digit_groups,
    .group_merge_tag = "c9a295d",
    .alone = nullptr,
};

bool is_amount(const sx_text_token_t* token) {
  return token != NULL && (token->type == SX_NORM_KO_TYPE_MONEY || token->type == SX_NORM_KO_TYPE_NEGATIVE_MONEY);
}

/* Joins `first` .. `token` into `token`, which reads `text` as a token of
 * `type` and table row `row`. */
sx_status_t join_into(sx_text_token_t* first, sx_text_token_t* token, sx_text_token_list_t* list,
                      const char* text, int32_t type, int32_t row) {
  sx_norm_buffer_t copy;
  sx_norm_buffer_init(&copy);
  sx_norm_buffer_append(&copy, text);
  sx_status_t status = sx_norm_buffer_status(&copy);
  if (status == SX_STATUS_SUCCESS) status = join_as_written(first, token, list, copy.data);
  sx_norm_buffer_free(&copy);
  if (status != SX_STATUS_SUCCESS) return status;
  token->type = type;
  token->word_index = row;
  return SX_STATUS_SUCCESS;
}

/* Cuts `token` after its first `n` bytes when more follows them. */
sx_status_t keep_first(sx_text_token_t* token, sx_text_token_list_t* list, size_t n) {
  if (token->text[n] == '\0') return SX_STATUS_SUCCESS;
  sx_status_t status = split_at(token, list, n);
  if (status == SX_STATUS_SUCCESS) {
    token->next->type = SX_TEXT_TOKEN_TYPE_NONE;
    token->next->word_index = -1;
  }
  return status;
}

/* The currency word written again after an amount that says it (₩10,000원,
 * $10달러, $ 10 달러입니다): the word, or the start of a word, that is the
 * last word of the amount's currency reading goes into the amount, so the
 * currency is said once. */
sx_status_t join_said_currency(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                               sx_text_token_list_t* list, bool* done) {
  sx_text_token_t* amount = before(classifier->settings, token);
  if (!is_amount(amount) || amount->word_index < 0 || amount->word_index >= SX_NORM_CURRENCY_COUNT) {
    return SX_STATUS_SUCCESS;
  }
  const char* reading = sx_norm_ko_currency_words[amount->word_index];
  const char* space = strrchr(reading, ' ');
  const char* word = space != NULL ? space + 1 : reading;
  const size_t n = strlen(word);
  if (strncmp(token->text, word, n) != 0) return SX_STATUS_SUCCESS;
  *done = true;
  sx_status_t status = keep_first(token, list, n);
  if (status == SX_STATUS_SUCCESS) {
    status = join_into(amount, token, list, amount->text, amount->type, amount->word_index);
  }
  return status;
}

/* The scale characters a number may be written with (1만, 3천, 2억): at
 * most one of 십, 백 and 천, then at most one of 만, 억 and 조. Their byte
 * length at the start of `text` (0 for none) and the zeros they stand for. */
size_t scale_run(const char* text, size_t* zeros) {
  static const char* const kSmall[] = {"십", "백", "천"};
  static const char* const kLarge[] = {"만", "억", "조"};
  size_t n = 0;
  *zeros = 0;
  for (size_t i = 0; i < 3; ++i) {
    if (strncmp(text, kSmall[i], strlen(kSmall[i])) == 0) {
      n = strlen(kSmall[i]);
      *zeros = i + 1;
      break;
    }
  }
  for (size_t i = 0; i < 3; ++i) {
    if (strncmp(text + n, kLarge[i], strlen(kLarge[i])) == 0) {
      n += strlen(kLarge[i]);
      *zeros += 4 * (i + 1);
      break;
    }
  }
  return n;
}

/* A scale written right after the digits of a number or an amount (1만,
 * 10만원, $2억, 1천만 명) joins them as the number it makes, so that the
 * number reader says it (만, not 일 만; 이억 달러). Not 만큼 (as much as)
 * or 조각 (a piece), words that begin like a scale. */
sx_status_t join_scale(sx_text_token_t* token, sx_text_token_list_t* list, bool* done) {
  sx_text_token_t* number = token->prev;
  if (number == NULL || !(number->type == SX_TEXT_TOKEN_TYPE_CARDINAL ||
                          number->type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL || is_amount(number))) {
    return SX_STATUS_SUCCESS;
  }
  size_t zeros = 0;
  const size_t run = scale_run(token->text, &zeros);
  if (run == 0 || strncmp(token->text + run, "큼", strlen("큼")) == 0 ||
      strncmp(token->text, "조각", strlen("조각")) == 0) {
    return SX_STATUS_SUCCESS;
  }
  /* The digits end the number's text: no cents (1.50), no leading 0. */
  const char* text = number->text;
  size_t start = strlen(text);
  while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') --start;
  const size_t count = strlen(text) - start;
  if (count == 0 || text[start] == '0' || count + zeros > 18 ||
      (start > 0 && text[start - 1] == '.')) {
    return SX_STATUS_SUCCESS;
  }
  *done = true;
  sx_norm_buffer_t joined;
  sx_norm_buffer_init(&joined);
  sx_norm_buffer_append(&joined, text);
  for (size_t i = 0; i < zeros; ++i) sx_norm_buffer_append(&joined, "0");
  sx_status_t status = sx_norm_buffer_status(&joined);
  if (status == SX_STATUS_SUCCESS) status = keep_first(token, list, run);
  if (status == SX_STATUS_SUCCESS) {
    status = join_into(number, token, list, joined.data, number->type, number->word_index);
  }
  sx_norm_buffer_free(&joined);
  return status;
}

}  // namespace

sx_status_t sx_norm_ko_classify_money(const sx_norm_classifier_t* classifier,
                                      sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 5.0f)) return SX_STATUS_SUCCESS;
  bool done = false;
  sx_status_t status = SX_STATUS_SUCCESS;
  if (token->type == SX_TEXT_TOKEN_TYPE_WORD) {
    status = join_scale(token, list, &done);
    if (status == SX_STATUS_SUCCESS && !done) status = join_said_currency(classifier, token, list, &done);
  }
  if (status == SX_STATUS_SUCCESS && !done) status = classify_point_money(classifier, &kMoney, token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("19a9a48");
  return status;
}
