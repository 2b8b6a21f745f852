/* The English normaliser: classifier and verbaliser entries, and what other
 * languages use of it.
 *
 * The front end calls sx_norm_en_classify and then sx_norm_en_verbalize on
 * the same token list. Both are the shared rule engine (../engine.h) run
 * with the English settings record sx_norm_en_settings. */
#ifndef SX_TEXT_NORMALIZERS_EN_EN_H
#define SX_TEXT_NORMALIZERS_EN_EN_H

#include <stdbool.h>
#include <stdint.h>

#include "sx_vesk.h"
#include "text/normalizers/context.h"
#include "text/normalizers/engine.h"
#include "text/normalizers/tables.h"
#include "text/token.h"

#ifdef __cplusplus
extern "C" {
#endif

extern const sx_norm_language_t sx_norm_en_settings;

/* Classifies every token from position `start` (split: break up tokens no
 * rule typed). Failure pushes the failing step's tags; the list may be
 * partly classified. */
sx_status_t sx_norm_en_classify(const sx_text_classifier_context_t* context,
                                sx_text_token_list_t* list, int32_t start, bool split);

/* Runs the twenty English rules on one token. */
sx_status_t sx_norm_en_classify_rules(const sx_text_classifier_context_t* context,
                                      sx_text_token_t* token, sx_text_token_list_t* list);

/* Writes the normalised text of every token from position `start`. */
sx_status_t sx_norm_en_verbalize(const sx_text_verbalizer_context_t* context,
                                 sx_text_token_list_t* list, int32_t start);

/* Writes the money reading of a type-24 token; other types are left alone. */
sx_status_t sx_norm_en_money(sx_text_token_t* token);

/* Whether the words after a four-digit number, beyond the next one, may
 * still make it a year or a count (the stream's reads_on). */
bool sx_norm_en_year_reads_on(const sx_text_token_t* token);

/* The tables other languages read are declared in ../tables.h; the rule
 * steps other languages share are in ../common/rule_steps.h. */

/* Whether a stream waits for the token after this one: a day of the week
 * or a word that opens a clock time, which a dash and another end may make
 * a range of. */
bool sx_norm_en_range_reads_on(const sx_text_token_t* token);

/* Whether a stream waits for the token after this one: 10s, 100s or 1000s,
 * which OF makes a count, and the OF after 10s, which the word after it
 * makes one. */
bool sx_norm_en_plural_reads_on(const sx_text_token_t* token);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_EN_EN_H */
