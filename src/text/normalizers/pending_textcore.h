/* TEMPORARY: declarations of text-core services that are being written in
 * parallel; replaced by their real headers on merge. */
#ifndef SX_TEXT_NORMALIZERS_PENDING_TEXTCORE_H
#define SX_TEXT_NORMALIZERS_PENDING_TEXTCORE_H

#include <stdint.h>

#include "sx_vesk.h"
#include "text/language.h"
#include "text/normalizers/context.h"
#include "text/token.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Declares C-linkage functions on tokens, text and tries; those returning sx_status_t report
   failure through it, and three of them hand their result back through a trailing out pointer. */
sx_status_t sx_text_token_mark_word(const sx_vesk_langinf_t* langinf, sx_text_token_t* token);
sx_status_t sx_text_is_capitalized(const sx_vesk_langinf_t* langinf, const char* text, int* out);
/* The Portuguese ordinal rules step over a leading "-" before calling this, and take a nonzero
   answer for 999999999999999 as too large to be read as an ordinal. */
int sx_text_digits_exceed(const char* digits, int64_t bound);
void sx_text_token_list_set_kinds_en_pt(sx_text_token_t* first, int32_t spelling_type);
sx_status_t sx_text_tokenizer_tokenize(sx_text_tokenizer_t* tokenizer, const char* text,
                                       char separator, int keep_separators, int lenient,
                                       int split_symbols, int quotes,
                                       sx_text_token_list_t** out_list);
sx_status_t sx_text_char_trie_find(const sx_text_char_trie_t* trie, const char* word,
                                   int32_t* out_value);

#ifdef __cplusplus
}
#endif

#endif
