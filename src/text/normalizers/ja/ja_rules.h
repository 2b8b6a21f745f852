/* The Japanese rule functions, by rule id (ja_types.h). The settings record
 * (ja_settings.cpp) lists them in its rule tables. */
#ifndef SX_TEXT_NORMALIZERS_JA_JA_RULES_H
#define SX_TEXT_NORMALIZERS_JA_JA_RULES_H

#include "text/normalizers/engine.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Verbaliser rule 0: a word reads as written (its kana reading is the
 * phonemiser's). */
sx_status_t sx_norm_ja_speak_word(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);

/* Verbaliser rule 2: punctuation as the full-width mark it is read as:
 * "！" for "！" and "!", "？" for "？" and "?", "。" for "。" and ".", "、" for
 * "、", "：", "," and ":"; any other punctuation is silent. */
sx_status_t sx_norm_ja_speak_punctuation(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_JA_JA_RULES_H */
