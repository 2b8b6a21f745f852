/* The Korean rule functions, by rule id (ko_types.h). The settings record
 * (ko_settings.cpp) lists them in its rule tables. */
#ifndef SX_TEXT_NORMALIZERS_KO_KO_RULES_H
#define SX_TEXT_NORMALIZERS_KO_KO_RULES_H

#include "text/normalizers/engine.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The marks rule 2 types as punctuation: ".", ":", ",", the double quote,
 * "?", "!", newline, "'". */
enum { SX_NORM_KO_SENTENCE_MARK_COUNT = 8 };
extern const char* const sx_norm_ko_sentence_marks[SX_NORM_KO_SENTENCE_MARK_COUNT];

/* Classifier rule 2: an unclassified token that is one of the sentence marks
 * becomes type 3. */
sx_status_t sx_norm_ko_rule_punctuation(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);

/* Verbaliser rule 2: punctuation as written, except ":", the double quote
 * and "'", which are silent. */
sx_status_t sx_norm_ko_speak_punctuation(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_KO_KO_RULES_H */
