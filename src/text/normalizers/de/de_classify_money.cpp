/* German web-address and money rules. */
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/common/rule_steps.h"
#include "text/normalizers/de/de_rules.h"
#include "text/normalizers/de/de_tables.h"
#include "text/normalizers/tables.h"
#include "text/strings.h"

using namespace sx_norm;

// Types the parts of web addresses, acronyms and amounts of money by rewriting tokens in place.
// Both rules return success and change nothing when the token's class is not below their bound, so
// a success status does not mean a match. The web rule reads the token before the current one and
// may retype it, while the money rule hands a table of German types and callbacks to the shared
// classify_money.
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
  /* A dash between the dot and the word parts them: no part of an address
   * begins with one (Mo.–Fr. is a range of days, not a domain). */
  sx_text_token_t* dot = token->prev;
  // Checked after the acronyms, so a word found in both tables ends up as a domain. In
  // "beispiel.de" the token "de" is looked up as "DE".
  if (dot != NULL && !dot->space_follows && !dot->dash_follows &&
      (dot->type == SX_NORM_DE_WEB_DOT || text_is(dot, "."))) {
    int32_t row = sx_norm_table_find(sx_norm_domains, SX_NORM_DOMAIN_SEARCH_COUNT, upper);
    if (row >= 0) {
      token->type = SX_NORM_DE_WEB_DOMAIN;
      // The row is an index into sx_norm_domains, the table just searched.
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

static sx_status_t group_end(const sx_norm_classifier_t* classifier, const sx_text_token_t* token,
                             bool* end) {
  *end = sx_norm_de_at_group_end(token);
  return SX_STATUS_SUCCESS;
}

// The merge callback is shared with the number rule and settles the sign: for "-1.234" with its
// last group typed as money, the first group "-1" is no plain cardinal, so the merged type is
// negative money.
static const money_rule_t kMoney = {
    .money = SX_NORM_DE_MONEY,
    .negative_money = SX_NORM_DE_NEGATIVE_MONEY,
    .currency = SX_NORM_DE_CURRENCY,
    .group_end = group_end,
    .merge_digit_groups = sx_norm_de_merge_digit_groups,
    .group_merge_tag = NULL,
    .alone = NULL,
};

/* Rule 14: money. */
sx_status_t sx_norm_de_classify_money(const sx_norm_classifier_t* classifier,
                                      sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 5.0f)) return SX_STATUS_SUCCESS;
  sx_status_t status = classify_money(classifier, &kMoney, token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("19a9a48");
  return status;
}
