/* Token tests and edits that every language's rules share. The separator
 * tests read the language's separator type from its settings record. */
#ifndef SX_TEXT_NORMALIZERS_COMMON_RULE_HELPERS_H
#define SX_TEXT_NORMALIZERS_COMMON_RULE_HELPERS_H

#include <stddef.h>
#include <stdint.h>

#include "text/normalizers/engine.h"

namespace sx_norm {

/* At least one byte, all ASCII digits. */
bool digits(const char* s);
bool digits_n(const char* s, size_t n);
/* Value of a digit string of at most 9 digits, else -1. */
int64_t small_value(const char* s);
/* The token exists and its whole text is `text`. */
bool text_is(const sx_text_token_t* token, const char* text);
/* A separator: of kind SEPARATOR or of the language's separator type. */
bool is_separator(const sx_norm_language_t* settings, const sx_text_token_t* token);
/* Nearest token before / after that is not a separator. */
sx_text_token_t* before(const sx_norm_language_t* settings, const sx_text_token_t* token);
sx_text_token_t* after(const sx_norm_language_t* settings, const sx_text_token_t* token);
/* Upper-cased copy of `text` (caller frees); failure pushes its error. */
sx_status_t upper_copy(const char* text, char** out);
/* Row in the context's unit trie of `text`, or -1 (no trie: -1). */
sx_status_t unit_row(const sx_norm_classifier_t* classifier, const char* text, int32_t* row);
/* Replaces a token's text by a copy of the n bytes at `text`. */
sx_status_t set_text(sx_text_token_t* token, const char* text, size_t n);

/* Digits and at most one kind of separator from `allowed` throughout `text`:
 * the separator in *separator (0 when there is none), the digit and
 * separator counts, and whether two separators stand side by side. False
 * for any other byte or no digit. */
bool scan_digit_groups(const char* text, const char* allowed, char* separator,
                       int32_t* digit_count, int32_t* separator_count, bool* adjacent);

/* Cuts `token` at every `separator` (kept as pieces of their own): the token
 * keeps the first piece with type `first_type`, and the other pieces are
 * linked after it with its source text and their piece positions, typed
 * `separator_type` (a lone separator) or `digit_type`. A failure leaves the
 * list as it was. */
sx_status_t cut_at_separators(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                              sx_text_token_list_t* list, char separator, int32_t first_type,
                              int32_t digit_type, int32_t separator_type);

}  // namespace sx_norm

#endif /* SX_TEXT_NORMALIZERS_COMMON_RULE_HELPERS_H */
