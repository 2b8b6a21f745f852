/* Helpers that the classifiers and verbalisers of every language share:
 * the word-type test, the capitalisation test and the digit-string bound
 * test. (The kind pass is the rule engine's sx_norm_set_kinds.) */
#ifndef SX_TEXT_NORMALIZER_HELPERS_H
#define SX_TEXT_NORMALIZER_HELPERS_H

#include <stdint.h>

#include "model/langinf.h"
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

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZER_HELPERS_H */
