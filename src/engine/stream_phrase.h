/* Phrase boundaries of a stream.
 *
 * A stream receives text in arbitrary pieces. After each piece has been
 * tokenised and classified, the search below decides how much of the pending
 * tokens can be spoken now without a later piece changing how they are read:
 * it marks every token after which the text can safely be cut (phrase_end)
 * and hands back a copy of the tokens from the first unhanded token through
 * the last marked one. Each language decides for one token in its profile's
 * phrase_end (src/text/normalizers/<lang>/); the decision only looks
 * backwards from a token (some languages also ask whether a next token
 * exists). */
#ifndef SX_ENGINE_STREAM_PHRASE_H
#define SX_ENGINE_STREAM_PHRASE_H

#include <stdint.h>

#include "sx_vesk.h"
#include "text/normalizers/common/phrase_end.h"
#include "text/token.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Marks the phrase ends among the tokens of `pending` that follow its last
 * marked token and copies the newly completed phrases.
 *   pending:    the stream's pending tokens; only phrase_end is written.
 *   rule_order: the language's rule ids (rule_count of them); exemptions tied
 *               to a rule apply only when its id is listed.
 *   language:   sx_text_language_t index of a registered language.
 *   out_list:   [out] NULL when nothing new ends a phrase, else a new list
 *               owned by the caller (sx_text_token_list_free).
 * Returns SUCCESS; INVALID_ARGUMENT (111, 310 "bd98568") for an index no
 * language has (or a language without a phrase-end decision), marking
 * nothing; the copy's status (310 "3cb09f8") when copying
 * fails, with the marks left set. */
sx_status_t sx_vesk_phrase_end_search(sx_text_token_list_t* pending, const uint32_t* rule_order,
                                      int32_t rule_count, int32_t language,
                                      sx_text_token_list_t** out_list);

#ifdef __cplusplus
}
#endif

#endif /* SX_ENGINE_STREAM_PHRASE_H */
