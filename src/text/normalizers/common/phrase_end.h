/* What the languages' phrase-end decisions share: the named tests of a
 * punctuation token's exemptions and the whole-token symbol test. Each
 * language's decision (its profile's phrase_end) is written from these in
 * its own folder, with its own type and rule names. */
#ifndef SX_TEXT_NORMALIZERS_COMMON_PHRASE_END_H
#define SX_TEXT_NORMALIZERS_COMMON_PHRASE_END_H

#include <stdint.h>

#include "text/language_profile.h"
#include "text/normalizers/engine.h"
#include "text/token.h"

#ifdef __cplusplus
extern "C" {
#endif

/* True when `text` is exactly "." and `prev` is absent or not exactly ".",
 * or exactly ":" and `prev` is absent or not of type 3 (punctuation). */
int sx_text_is_number_separator(const char* text, const sx_text_token_t* prev);

/* True when the token is exactly ",", its prev is a number (type 4 or 5) and
 * the token before that number is absent or not exactly "-". */
int sx_text_is_comma_after_number(const sx_text_token_t* token);

#ifdef __cplusplus
}

#include <initializer_list>

namespace sx_phrase {

using token_t = sx_text_token_t;

/* Whether the rule id stands in the rule order; any: one of them does. */
bool listed(const sx_norm_rule_set_t* rules, uint32_t id);
bool any(const sx_norm_rule_set_t* rules, std::initializer_list<uint32_t> ids);

/* The token's whole text is `text` (false for no token). */
bool is(const token_t* t, const char* text);
bool is_any(const token_t* t, std::initializer_list<const char*> texts);
bool type_in(const token_t* t, std::initializer_list<int32_t> types);

/* A number: type 4 or 5 (the same in every language). */
bool is_number(const token_t* t);
/* A cardinal whose text is not greater than 24. */
bool is_small_cardinal(const token_t* t);
/* The first byte of the text is an ASCII digit. */
bool is_digit_initial(const token_t* t);

/* The nearest token at or before `t` that is not a separator; the nearest
 * before `t`. */
const token_t* non_separator_at_or_before(const token_t* t);
const token_t* non_separator_before(const token_t* t);

/* The token before `number` is absent or not exactly "-". */
bool not_after_minus(const token_t* number);

/* The named exemption tests of a punctuation token `t` with its prev:
 *   t24:  ":" after a small cardinal (a clock time);
 *   am_pm: "." after a/A/p/P when prev itself or the nearest non-separator
 *          before it is a small cardinal, of a type in `types`, or of type
 *          `short_type` with a text shorter than 4 bytes;
 *   comma_after_number / dot_after_number: "," / "." after a number. */
bool t24(const token_t* t, const token_t* prev);
bool am_pm(const token_t* t, const token_t* prev, std::initializer_list<int32_t> types,
           int32_t short_type);
bool comma_after_number(const token_t* t, const token_t* prev);
bool dot_after_number(const token_t* t, const token_t* prev);

/* The whole-token symbol test: a symbol ends a phrase unless it is the "("
 * of a telephone number (`paren_rule` listed) or the "/" of a fraction
 * (`slash_rule` listed). */
bool symbol_ends(const token_t* t, const sx_norm_rule_set_t* rules, uint32_t paren_rule,
                 uint32_t slash_rule);

/* Whether the word, upper-cased, is the first word of a row of
 * `abbreviations` written with a space, right after the word (ET AL.) or
 * after its full stop (Z. B.), or the first part of a row in dotted parts
 * (U.A.) when its full stop follows it (u. a.): a rule reads it with the
 * words after it. */
bool starts_spaced_abbreviation(const char* const* abbreviations, int32_t count, const token_t* word);

/* Whether the word, upper-cased, is a middle word of a row of
 * `abbreviations` written with spaces, after the row's first words (the À
 * of "c. à" before S.): a rule reads it with the words after it. */
bool continues_spaced_abbreviation(const char* const* abbreviations, int32_t count, const token_t* word);

/* Whether the word, upper-cased, is one of the settings' references
 * without its "." (the NR of Nr. 12) and its "." follows it: the number
 * that may follow makes it the reference, so a rule reads it with the words
 * after it. */
bool starts_reference(const sx_norm_language_t* settings, const token_t* word);

/* Whether the word is a Roman numeral from I to XXXIX (`lone_i`: I too):
 * the century word after it may name it (XXI secolo, XIX. Jahrhundert), so
 * a rule reads it with the words after it. */
bool roman_numeral(const token_t* word, bool lone_i);

}  // namespace sx_phrase

#endif /* __cplusplus */

#endif /* SX_TEXT_NORMALIZERS_COMMON_PHRASE_END_H */
