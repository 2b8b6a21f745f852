/* Korean rule 2 on both sides: punctuation (rules 0 and 1 are the
 * engine's shared ones). */
#include "text/normalizers/ko/ko_rules.h"

#include <string.h>

#include "base/error.h"

// listed hands each entry to strcmp, so the count in ko_rules.h must not exceed the marks here:
// missing entries would be null pointers.
const char* const sx_norm_ko_sentence_marks[SX_NORM_KO_SENTENCE_MARK_COUNT] = {
    ".", ":", ",", "\"", "?", "!", "\n", "'",
};

/* Punctuation that is read as nothing. */
static const char* const kSilentMarks[] = {":", "\"", "'"};

// Compares whole texts, so a token of two marks such as "?!" does not match.
static bool listed(const char* text, const char* const* list, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (strcmp(text, list[i]) == 0) return true;
  }
  return false;
}

sx_status_t sx_norm_ko_rule_punctuation(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                        sx_text_token_list_t* list) {
  // A type set earlier is kept; passing over a token counts as success.
  if (token->type != SX_TEXT_TOKEN_TYPE_NONE) return SX_STATUS_SUCCESS;
  if (listed(token->text, sx_norm_ko_sentence_marks, SX_NORM_KO_SENTENCE_MARK_COUNT)) {
    token->type = SX_TEXT_TOKEN_TYPE_PUNCTUATION;
  }
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_ko_speak_punctuation(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                         sx_text_token_list_t* list) {
  if (token->type != SX_TEXT_TOKEN_TYPE_PUNCTUATION) return SX_STATUS_SUCCESS;
  if (listed(token->text, kSilentMarks, sizeof(kSilentMarks) / sizeof(kSilentMarks[0]))) {
    // The token stays in the list as punctuation, with no spoken text.
    sx_norm_set_spoken(token, NULL);
    return SX_STATUS_SUCCESS;
  }
  // Reached by every other punctuation token, whether or not its text is among the sentence marks.
  const sx_status_t status = sx_norm_set_spoken_copy(token, token->text);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("20a7792");
  return status;
}
