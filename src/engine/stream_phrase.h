/* Phrase boundaries of a stream.
 *
 * A stream receives text in arbitrary pieces. After each piece has been
 * tokenised and classified, the search below decides how much of the pending
 * tokens can be spoken now without a later piece changing how they are read:
 * it marks every token after which the text can safely be cut (phrase_end)
 * and hands back a copy of the tokens from the first unhanded token through
 * the last marked one. It only looks backwards from a token (Italian and
 * Korean also ask whether a next token exists). */
#ifndef SX_ENGINE_STREAM_PHRASE_H
#define SX_ENGINE_STREAM_PHRASE_H

#include <stdint.h>

#include "sx_vesk.h"
#include "text/token.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Marks the phrase ends among the tokens of `pending` that follow its last
 * marked token and copies the newly completed phrases.
 *   pending:    the stream's pending tokens; only phrase_end is written.
 *   rule_order: the language's rule ids (rule_count of them); exemptions tied
 *               to a rule apply only when its id is listed.
 *   language:   sx_text_language_t index, 0..7.
 *   out_list:   [out] NULL when nothing new ends a phrase, else a new list
 *               owned by the caller (sx_text_token_list_free).
 * Returns SUCCESS; INVALID_ARGUMENT (111, 310 "bd98568") for a language
 * above 7, marking nothing; the copy's status (310 "3cb09f8") when copying
 * fails, with the marks left set. */
sx_status_t sx_vesk_phrase_end_search(sx_text_token_list_t* pending, const uint32_t* rule_order,
                                      int32_t rule_count, int32_t language,
                                      sx_text_token_list_t** out_list);

/* True when `text` is exactly "." and `prev` is absent or not exactly ".",
 * or exactly ":" and `prev` is absent or not of type 3 (punctuation). */
int sx_text_is_number_separator(const char* text, const sx_text_token_t* prev);

/* True when the token is exactly ",", its prev is a number (type 4 or 5) and
 * the token before that number is absent or not exactly "-". */
int sx_text_is_comma_after_number(const sx_text_token_t* token);

#ifdef __cplusplus
}
#endif

#endif /* SX_ENGINE_STREAM_PHRASE_H */
