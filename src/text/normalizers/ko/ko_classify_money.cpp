/* Korean money (rule 13): "$5", "5$", "USD100", "$12" "." "50", "12" "."
 * "50$", "-$5", "-5$", and a currency sign alone after an amount: the
 * shared money rule with a decimal point. */
#include "base/error.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/ko/ko_rules.h"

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

}  // namespace

sx_status_t sx_norm_ko_classify_money(const sx_norm_classifier_t* classifier,
                                      sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 5.0f)) return SX_STATUS_SUCCESS;
  sx_status_t status = classify_point_money(classifier, &kMoney, token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("19a9a48");
  return status;
}
