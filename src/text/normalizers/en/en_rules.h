/* Internal to the English normaliser: the classifier rule functions and the
 * small token tests they share. */
#ifndef SX_TEXT_NORMALIZERS_EN_EN_RULES_H
#define SX_TEXT_NORMALIZERS_EN_EN_RULES_H

#include <stddef.h>
#include <stdint.h>

#include "text/normalizers/en/en.h"
#include "text/normalizers/en/en_types.h"

/* Classifier rules by number (rules 0 and 1 are the engine's). */
sx_status_t sx_norm_en_rule_punctuation(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_classify_number(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_rule_negative(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_rule_range(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_rule_ordinal(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_rule_negative_ordinal(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_rule_symbol(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_rule_decimal(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_rule_units(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_rule_letters_digits(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_classify_time(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_rule_fraction(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_classify_url(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_classify_money(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_rule_abbreviation(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_rule_telephone(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_classify_date(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_rule_initial(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);

/* Merges a number written in comma groups ("1", ",", "234", ",", "567")
 * into its last group `token`. */
sx_status_t sx_norm_en_merge_digit_groups(sx_text_token_t* token, sx_text_token_list_t* list);

/* Verbaliser rules by number. */
sx_status_t sx_norm_en_speak_punctuation(sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_speak_cardinal(sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_speak_negative(sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_speak_range(sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_speak_ordinal(sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_speak_negative_ordinal(sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_speak_symbol(sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_speak_decimal(sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_speak_units(sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_speak_spelled(sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_speak_time(sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_speak_fraction(sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_speak_url(sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_speak_money(sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_speak_abbreviation(sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_speak_telephone(sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_speak_date(sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_speak_initial(sx_text_token_t*, sx_text_token_list_t*);

namespace sx_en {

/* At least one byte, all ASCII digits. */
bool digits(const char* s);
bool digits_n(const char* s, size_t n);
/* Value of a digit string of at most 9 digits, else -1. */
int64_t small_value(const char* s);
bool text_is(const sx_text_token_t* token, const char* text);
bool is_separator(const sx_text_token_t* token);
/* Nearest token before / after that is not a separator. */
sx_text_token_t* before(const sx_text_token_t* token);
sx_text_token_t* after(const sx_text_token_t* token);
/* Upper-cased copy of `text` (caller frees); failure pushes its error. */
sx_status_t upper_copy(const char* text, char** out);
/* Suffix test of an ordinal: ST/ND/RD/TH fits the digits before it. */
bool ordinal_suffix_fits(const char* digits, size_t n, const char* suffix);
/* Whether an upper-cased text is at most fifteen digits and a fitting
 * suffix (`negative`: "-" first). */
bool is_ordinal_text(const char* upper, bool negative);
/* Whether the token ends a group of a number written with commas. */
bool at_group_end(const sx_text_token_t* token);
/* Row in the unit trie of the token's text, or -1. */
sx_status_t unit_row(const sx_norm_classifier_t* classifier, const char* text, int32_t* row);
/* Replaces a token's text by a copy of `text`. */
sx_status_t set_text(sx_text_token_t* token, const char* text, size_t n);

}  // namespace sx_en

#endif /* SX_TEXT_NORMALIZERS_EN_EN_RULES_H */
