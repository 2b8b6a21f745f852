/* Helpers that the classifiers and verbalisers of every language share:
 * the word-type test, the capitalisation test, the digit-string bound test
 * and the kind passes that recompute each token's kind from its type. */
#ifndef SX_TEXT_NORMALIZER_HELPERS_H
#define SX_TEXT_NORMALIZER_HELPERS_H

#include <stdint.h>

#include "engine/langinf.h"
#include "sx_vesk.h"
#include "text/token.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Sets the token's type to SX_TEXT_TOKEN_TYPE_WORD when every character of
 * its text is a word character of the record's language (an empty text
 * too); otherwise leaves it. A byte that begins no character ends the test
 * without marking (status 0). Failures: the language lookup 310 "6312067";
 * the word-character test 310 "fcefb1b". */
sx_status_t sx_text_token_mark_word(const sx_vesk_langinf_t* langinf, sx_text_token_t* token);

/* Flag set when `text` is not empty, all its characters are word characters
 * of the language, the first is a letter, and upper-casing the first leaves
 * it unchanged. Failures: a byte that begins no character 310 "88ddee3"
 * then 310 "9af8ee9"; the language lookup 310 "6312067"; the word-character
 * test 310 "fcefb1b" then 310 "9af8ee9"; the letter test 310 "bed92ac"
 * (Japanese has no letters: status 3); upper-casing 310 "64a7d86". */
sx_status_t sx_text_is_capitalized(const sx_vesk_langinf_t* langinf, const char* text,
                                   int* out_capitalized);

/* Whether the decimal digit string, read as a number, is greater than
 * `bound`: longer than the bound written in decimal, or as long and larger
 * at the first differing digit. Leading zeros count as digits. */
int sx_text_digits_exceed(const char* digits, int64_t bound);

/* Kind passes from `first` to the end of its list. With S the separator
 * type, Q the symbol type and P the spelling type (P <= 0: none), the first
 * matching row decides: type S -> SEPARATOR; Q -> SYMBOL; 3 -> SYMBOL (SPELL
 * when P is 3); 2 -> CUSTOM (SPELL when P is 2); P -> SPELL; anything else
 * -> WORD, except that without a spelling type a SPELL token stays SPELL.
 *   set_kinds:        S given, Q 44 (Italian)
 *   set_kinds_en_pt:  S 40, Q 39   (English, Portuguese)
 *   set_kinds_fr_es:  S 41, Q 40   (French, Spanish) */
void sx_text_token_list_set_kinds(sx_text_token_t* first, int32_t separator_type,
                                  int32_t spelling_type);
void sx_text_token_list_set_kinds_en_pt(sx_text_token_t* first, int32_t spelling_type);
void sx_text_token_list_set_kinds_fr_es(sx_text_token_t* first, int32_t spelling_type);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZER_HELPERS_H */
