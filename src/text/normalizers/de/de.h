/* The German normaliser: classifier and verbaliser entries.
 *
 * The front end calls sx_norm_de_classify and then sx_norm_de_verbalize on
 * the same token list. Both are the shared rule engine (../engine.h) run
 * with the German settings record sx_norm_de_settings: nineteen rules in the
 * order 0 to 18, German type numbers (de_types.h), the decimal comma and the
 * thousands dot, ordinals recognised from the noun that follows them (the
 * model's noun-class word lists), clock times with UHR and day-first dates. */
#ifndef SX_TEXT_NORMALIZERS_DE_DE_H
#define SX_TEXT_NORMALIZERS_DE_DE_H

#include <stdbool.h>
#include <stdint.h>

#include "sx_vesk.h"
#include "text/normalizers/context.h"
#include "text/normalizers/engine.h"
#include "text/token.h"

#ifdef __cplusplus
extern "C" {
#endif

extern const sx_norm_language_t sx_norm_de_settings;

/* Classifies every token from position `start` (split: break up tokens no
 * rule typed). Failure pushes the failing step's tags; the list may be
 * partly classified. */
sx_status_t sx_norm_de_classify(const sx_text_classifier_context_t* context,
                                sx_text_token_list_t* list, int32_t start, bool split);

/* Runs the nineteen German rules on one token. */
sx_status_t sx_norm_de_classify_rules(const sx_text_classifier_context_t* context,
                                      sx_text_token_t* token, sx_text_token_list_t* list);

/* Writes the normalised text of every token from position `start`. */
sx_status_t sx_norm_de_verbalize(const sx_text_verbalizer_context_t* context,
                                 sx_text_token_list_t* list, int32_t start);

/* Writes the money reading of a type-28 token; other types are left alone. */
sx_status_t sx_norm_de_money(sx_text_token_t* token);

/* Whether the words after a four-digit number, beyond the next one, may
 * still make it a year or a count (the stream's reads_on). */
bool sx_norm_de_year_reads_on(const sx_text_token_t* token);

/* Numeric-date context in the German numbering. before: the four tokens
 * before are, nearest first, types 35, 37, 35, 38. after: the four tokens
 * after are 35, 36 or 37, 35, 36 or 37. A missing token: false. */
bool sx_norm_de_numeric_date_context(const sx_text_token_t* token, bool before);

/* Whether a stream waits for the token after this one: a day of the week
 * or a word that opens a clock time, which a dash and another end may make
 * a range of. */
bool sx_norm_de_range_reads_on(const sx_text_token_t* token);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_DE_DE_H */
