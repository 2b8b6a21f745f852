/* English number rules: cardinals (with comma groups), ranges, ordinals. */
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/en/en_rules.h"
#include "text/strings.h"

using namespace sx_en;

/* Rule 3: all digits. A three-digit group at the end of a number written
 * with commas merges the groups. */
sx_status_t sx_norm_en_classify_number(const sx_norm_classifier_t* classifier,
                                       sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 1.0f) || !digits(token->text)) {
    return SX_STATUS_SUCCESS;
  }
  token->type = SX_TEXT_TOKEN_TYPE_CARDINAL;
  if (strlen(token->text) == 3 && at_group_end(token)) {
    sx_status_t status = sx_norm_en_merge_digit_groups(token, list);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("73cff54");
      return status;
    }
  }
  return SX_STATUS_SUCCESS;
}

static bool first_group_fits(const sx_text_token_t* group) {
  size_t n = strlen(group->text);
  switch (group->type) {
    case SX_TEXT_TOKEN_TYPE_CARDINAL:
      return n >= 1 && n <= 3;
    case SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL:
      return n <= 4;
    case SX_NORM_EN_MONEY:
    case SX_NORM_EN_NEGATIVE_MONEY:
      return true;
    default:
      return false;
  }
}

static bool is_group(int32_t type) { return type == SX_TEXT_TOKEN_TYPE_CARDINAL; }

static int32_t merged_type(int32_t last, int32_t first) {
  if (last == SX_NORM_EN_ORDINAL) {
    return first == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL ? SX_NORM_EN_NEGATIVE_ORDINAL
                                                         : SX_NORM_EN_ORDINAL;
  }
  if (last == SX_NORM_EN_MONEY) {
    return first == SX_TEXT_TOKEN_TYPE_CARDINAL ? SX_NORM_EN_MONEY : SX_NORM_EN_NEGATIVE_MONEY;
  }
  return first;
}

/* Comma groups: "1", ",", "234", ",", "567". */
static const sx_norm::digit_groups_t kDigitGroups = {
    .separator = ",", .is_group = is_group, .first_fits = first_group_fits, .merged_type = merged_type,
    .first_gives_gender = nullptr};

sx_status_t sx_norm_en_merge_digit_groups(sx_text_token_t* token, sx_text_token_list_t* list) {
  return sx_norm::merge_digit_groups(&sx_norm_en_settings, &kDigitGroups, token, list);
}

static sx_status_t classify_ordinal(const sx_norm_classifier_t* classifier,
                                    sx_text_token_t* token, sx_text_token_list_t* list,
                                    bool negative) {
  if (!sx_norm_class_below(classifier, token, 1.0f)) return SX_STATUS_SUCCESS;
  char* upper = NULL;
  sx_status_t status = upper_copy(token->text, &upper);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("976a5b4");
    SX_PUSH_TAG(negative ? "872ee06" : "0d066c1");
    return status;
  }
  bool ordinal = is_ordinal_text(upper, negative);
  free(upper);
  if (!ordinal) return SX_STATUS_SUCCESS;
  token->type = negative ? SX_NORM_EN_NEGATIVE_ORDINAL : SX_NORM_EN_ORDINAL;
  if (!negative && strlen(token->text) == 5 &&
      (token->space_follows || token->next == NULL || text_is(token->next, "'"))) {
    status = sx_norm_en_merge_digit_groups(token, list);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("c9a295d");
      SX_PUSH_TAG("0d066c1");
      return status;
    }
  }
  return SX_STATUS_SUCCESS;
}

/* Rule 6: digits and a fitting suffix (21ST, 12TH). */
sx_status_t sx_norm_en_rule_ordinal(const sx_norm_classifier_t* classifier,
                                    sx_text_token_t* token, sx_text_token_list_t* list) {
  return classify_ordinal(classifier, token, list, false);
}

/* Rule 7: the same after "-". */
sx_status_t sx_norm_en_rule_negative_ordinal(const sx_norm_classifier_t* classifier,
                                             sx_text_token_t* token, sx_text_token_list_t* list) {
  return classify_ordinal(classifier, token, list, true);
}
