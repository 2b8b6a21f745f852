/* The Italian normaliser: the settings record of the rule engine and the
 * entries the front end calls.
 *
 * The front end calls sx_norm_it_classify and then sx_norm_it_verbalize on
 * the same token list. Both are the shared rule engine (../engine.h) run
 * with sx_norm_it_settings (it_settings.cpp): the rule functions by rule id
 * (one row per rule; the rule ids and token types are in it_types.h), the
 * type classes, and the split, join, spelling and kind choices of Italian. */
#ifndef SX_TEXT_NORMALIZERS_IT_IT_H
#define SX_TEXT_NORMALIZERS_IT_IT_H

#include <stdbool.h>
#include <stdint.h>

#include "sx_vesk.h"
#include "text/normalizers/context.h"
#include "text/normalizers/engine.h"
#include "text/token.h"

#ifdef __cplusplus
extern "C" {
#endif

extern const sx_norm_language_t sx_norm_it_settings;

/* Whether a stream waits for the token after `token`: a day of the week
 * that a dash and another day make a range. */
bool sx_norm_it_range_reads_on(const sx_text_token_t* token);

/* Classifies every token from position `start` (split: cut up tokens no rule
 * typed), then runs the word-join, spelling and kind passes over the whole
 * list. A failure pushes the failing step's tags, innermost first; the list
 * keeps what was done so far. */
sx_status_t sx_norm_it_classify(const sx_text_classifier_context_t* context,
                                sx_text_token_list_t* list, int32_t start, bool split);

/* Runs every rule of the rule order on one token. A rule id above the
 * highest Italian rule: status 3, nothing pushed. */
sx_status_t sx_norm_it_classify_rules(const sx_text_classifier_context_t* context,
                                      sx_text_token_t* token, sx_text_token_list_t* list);

/* Writes the normalised text of every token from position `start`, then
 * runs the kind pass; a "1" that waits for the noun after it reads UNO
 * when nothing after it speaks it. */
sx_status_t sx_norm_it_verbalize(const sx_text_verbalizer_context_t* context,
                                 sx_text_token_list_t* list, int32_t start);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_IT_IT_H */
