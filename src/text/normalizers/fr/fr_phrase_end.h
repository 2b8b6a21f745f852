/* The phrase-end decision of the French type numbering, which the Spanish
 * profile shares (es/es_types.h is the same numbering value for value). */
#ifndef SX_TEXT_NORMALIZERS_FR_FR_PHRASE_END_H
#define SX_TEXT_NORMALIZERS_FR_FR_PHRASE_END_H

#include "text/language_profile.h"

#ifdef __cplusplus
extern "C" {
#endif

bool sx_norm_fr_phrase_end(const sx_text_token_t* token, const sx_norm_rule_set_t* rules);

bool sx_norm_fr_reads_on(const sx_text_token_t* token);

/* Whether a stream waits for the token after this one: a day of the week
 * or a word that opens a clock time, which a dash and another end may make
 * a range of. */
bool sx_norm_fr_range_reads_on(const sx_text_token_t* token);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_FR_FR_PHRASE_END_H */
