/* English number rules: cardinals (with comma groups), ranges, ordinals. */
#include <stdlib.h>
#include <string.h>

#include "engine/error.h"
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

static bool group_boundary_before(const sx_text_token_t* token) {
  const sx_text_token_t* prev = token->prev;
  return prev == NULL || prev->space_follows || text_is(prev, "-") || text_is(prev, "/") ||
         text_is(prev, "(") || text_is(prev, "'");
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

sx_status_t sx_norm_en_merge_digit_groups(sx_text_token_t* token, sx_text_token_list_t* list) {
  const sx_text_token_t* p = before(token);
  if (p == NULL || p->space_follows || text_is(p, "-") || text_is(p, "/") || text_is(p, "(") ||
      text_is(p, "'")) {
    return SX_STATUS_SUCCESS;
  }
  /* Walk back over ",", group pairs to the first group (or to a "," that
   * itself starts the number). */
  sx_text_token_t* start = NULL;
  sx_text_token_t* first_group = NULL;
  sx_text_token_t* current = token;
  for (;;) {
    sx_text_token_t* comma = current->prev;
    if (comma == NULL || !text_is(comma, ",")) break;
    if (group_boundary_before(comma)) {
      start = comma;
      break;
    }
    sx_text_token_t* group = comma->prev;
    if (group_boundary_before(group)) {
      if (first_group_fits(group)) {
        start = group;
        first_group = group;
      }
      break;
    }
    if (group->type != SX_TEXT_TOKEN_TYPE_CARDINAL || strlen(group->text) != 3) break;
    current = group;
  }
  if (start == NULL) return SX_STATUS_SUCCESS;

  sx_norm_buffer_t text;
  sx_norm_buffer_init(&text);
  int32_t removed = 0;
  for (sx_text_token_t* t = start;; t = t->next) {
    if (t == token) {
      sx_norm_buffer_append(&text, t->text);
      break;
    }
    if (!text_is(t, ",")) sx_norm_buffer_append(&text, t->text);
    ++removed;
  }
  char* source = sx_text_strdup(token->source_text != NULL ? token->source_text : "");
  sx_status_t status = sx_norm_buffer_status(&text);
  if (status == SX_STATUS_SUCCESS && source == NULL) status = sx_text_report_out_of_memory();
  if (status != SX_STATUS_SUCCESS) {
    sx_norm_buffer_free(&text);
    free(source);
    SX_PUSH_TAG("0805f91");
    return status;
  }
  int32_t type = token->type;
  int32_t word_index = token->word_index;
  int32_t pieces_before = token->pieces_before;
  if (first_group != NULL) {
    int32_t first = first_group->type;
    if (type == SX_NORM_EN_ORDINAL) {
      type = first == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL ? SX_NORM_EN_NEGATIVE_ORDINAL
                                                           : SX_NORM_EN_ORDINAL;
    } else if (type == SX_NORM_EN_MONEY) {
      type = first == SX_TEXT_TOKEN_TYPE_CARDINAL ? SX_NORM_EN_MONEY : SX_NORM_EN_NEGATIVE_MONEY;
    } else {
      type = first;
    }
    word_index = first_group->word_index;
    pieces_before = first_group->pieces_before;
  }
  /* Tokens before the run that were cut from the same source lose the
   * merged tokens from their following-piece counts. */
  for (sx_text_token_t* t = start->prev;
       t != NULL && sx_text_str_equal(t->source_text, token->source_text); t = t->prev) {
    t->pieces_after = t->pieces_after > removed ? t->pieces_after - removed : 0;
  }
  sx_text_token_t* merged = NULL;
  status = sx_text_token_list_merge(list, text.data, source, start, token, &merged);
  sx_norm_buffer_free(&text);
  free(source);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("09b2691");
    return status;
  }
  token->type = type;
  token->word_index = word_index;
  token->pieces_before = pieces_before;
  return SX_STATUS_SUCCESS;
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
