/*
 * Marks phrase ends among a stream's pending tokens and copies the newly finished phrases, the
 * phrase_end marks themselves recording between calls where the next search resumes.
 */
#include "engine/stream_phrase.h"

#include "base/error.h"
#include "text/language_profile.h"

extern "C" {

sx_status_t sx_vesk_phrase_end_search(sx_text_token_list_t* pending, const uint32_t* rule_order,
                                      int32_t rule_count, int32_t language,
                                      sx_text_token_list_t** out_list) {
  *out_list = nullptr;
  if (pending == nullptr || pending->tail == nullptr) return SX_STATUS_SUCCESS;
  if (pending->tail->phrase_end) return SX_STATUS_SUCCESS;  // everything was handed on

  sx_text_token_t* start = pending->head;
  // The tail is known to be unmarked here, so a marked token found on the way back has a successor
  // and start is never null.
  for (sx_text_token_t* t = pending->tail; t != nullptr; t = t->prev) {
    if (t->phrase_end) {
      start = t->next;
      break;
    }
  }
  const sx_text_language_profile_t* profile = sx_text_language_profile(language);
  if (profile == nullptr || profile->phrase_end == nullptr) {
    SX_PUSH(SX_ERR_OUT_OF_RANGE);
    SX_PUSH_TAG("bd98568");
    return SX_STATUS_INVALID_ARGUMENT;
  }

  const sx_norm_rule_set_t rules{rule_order, rule_order != nullptr ? rule_count : 0};
  sx_text_token_t* last_end = nullptr;
  for (sx_text_token_t* t = start; t != nullptr; t = t->next) {
    if (profile->phrase_end(t, &rules)) {
      t->phrase_end = 1;
      last_end = t;
    }
  }
  if (last_end == nullptr) return SX_STATUS_SUCCESS;
  // The end is exclusive: with C, D and E not yet handed on and D the last end, C and D are
  // copied, while E stays unmarked and is judged again by the next search.
  const sx_status_t status = sx_text_token_list_copy_range(start, last_end->next, out_list);
  if (status != SX_STATUS_SUCCESS) {
    *out_list = nullptr;
    SX_PUSH_TAG("3cb09f8");
  }
  return status;
}

}  // extern "C"
