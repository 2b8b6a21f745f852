/* Japanese verbaliser rules 0 and 2 (classifier rules 0 to 2 are the
 * engine's shared ones). */
#include "text/normalizers/ja/ja_rules.h"

#include <string.h>

#include "base/error.h"

namespace {

/* Punctuation and the mark it is read as. */
struct ReadAs {
  const char* text;
  const char* mark;
};
// Matched against the whole token, so a token of several marks such as "?!" finds no row.
// Half-width and full-width forms lead to the same mark.
const ReadAs kPunctuation[] = {
    {"！", "！"}, {"!", "！"}, {"？", "？"}, {"?", "？"}, {"。", "。"},
    {".", "。"}, {"、", "、"}, {"：", "、"}, {",", "、"}, {":", "、"},
};
static_assert(sizeof(kPunctuation) / sizeof(kPunctuation[0]) == 10, "ten marks with a reading");

}  // namespace

sx_status_t sx_norm_ja_speak_word(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                  sx_text_token_list_t* list) {
  // Tokens of other types pass through untouched and count as success, so the rule can be run on
  // any token.
  if (token->type != SX_TEXT_TOKEN_TYPE_WORD) return SX_STATUS_SUCCESS;
  const sx_status_t status = sx_norm_set_spoken_copy(token, token->text);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("3edb217");
  return status;
}

sx_status_t sx_norm_ja_speak_punctuation(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                         sx_text_token_list_t* list) {
  // A colon inside a clock time has its own type by now and leaves here, so it is not read as the
  // pause "、".
  if (token->type != SX_TEXT_TOKEN_TYPE_PUNCTUATION) return SX_STATUS_SUCCESS;
  for (const ReadAs& row : kPunctuation) {
    if (strcmp(token->text, row.text) != 0) continue;
    const sx_status_t status = sx_norm_set_spoken_copy(token, row.mark);
    if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("20a7792");
    return status;
  }
  // No row matched: the spoken text is set to NULL, which makes the mark silent and is not an
  // error.
  sx_norm_set_spoken(token, NULL);
  return SX_STATUS_SUCCESS;
}
