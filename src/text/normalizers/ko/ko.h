/* The Korean normaliser: the settings record of the rule engine and the
 * entries the front end calls.
 *
 * The front end calls sx_norm_ko_classify and then sx_norm_ko_verbalize on
 * the same token list. Both are the shared rule engine (../engine.h) run
 * with sx_norm_ko_settings (ko_settings.cpp): the rule functions by rule id
 * (one row per rule; the rule ids and token types are in ko_types.h), the
 * type classes, and the split, join, spelling and kind choices of Korean. */
#ifndef SX_TEXT_NORMALIZERS_KO_KO_H
#define SX_TEXT_NORMALIZERS_KO_KO_H

#include <stdbool.h>
#include <stdint.h>

#include "sx_vesk.h"
#include "text/normalizers/context.h"
#include "text/normalizers/engine.h"
#include "text/token.h"

#ifdef __cplusplus
extern "C" {
#endif

extern const sx_norm_language_t sx_norm_ko_settings;

/* Classifies every token from position `start` (split: cut up tokens no rule
 * typed), then runs the spelling and kind passes over the whole
 * list. A failure pushes the failing step's tags, innermost first; the list
 * keeps what was done so far. */
sx_status_t sx_norm_ko_classify(const sx_text_classifier_context_t* context,
                                sx_text_token_list_t* list, int32_t start, bool split);

/* Runs every rule of the rule order on one token. A rule id above the
 * highest Korean rule: status 3, nothing pushed. */
sx_status_t sx_norm_ko_classify_rules(const sx_text_classifier_context_t* context,
                                      sx_text_token_t* token, sx_text_token_list_t* list);

/* Writes the normalised text of every token from position `start`, then
 * runs the kind pass. */
sx_status_t sx_norm_ko_verbalize(const sx_text_verbalizer_context_t* context,
                                 sx_text_token_list_t* list, int32_t start);

/* Whether a stream waits for the token after this one: a day of the week
 * or a word that opens a clock time, which a dash and another end may make
 * a range of. */
bool sx_norm_ko_range_reads_on(const sx_text_token_t* token);
/* Whether a stream's phrase goes on after the end of a clock time that a
 * range's dash or a word that opens the other end follows. */
bool sx_norm_ko_range_goes_on(const sx_text_token_t* token);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_KO_KO_H */
