/* Internal to the English normaliser: the classifier and verbaliser rule
 * functions and the English token tests (the language-neutral ones are in
 * ../common/rule_helpers.h). */
#ifndef SX_TEXT_NORMALIZERS_EN_EN_RULES_H
#define SX_TEXT_NORMALIZERS_EN_EN_RULES_H

#include <stddef.h>
#include <stdint.h>

#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/common/rule_steps.h"
#include "text/normalizers/en/en.h"
#include "text/normalizers/en/en_types.h"

/* Classifier rules by number (rules 0 and 1 are the engine's). */
sx_status_t sx_norm_en_classify_number(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_rule_ordinal(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_rule_negative_ordinal(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_rule_decimal(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_classify_time(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_classify_url(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_classify_money(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_rule_abbreviation(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_classify_date(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);

/* Merges a number written in comma groups ("1", ",", "234", ",", "567")
 * into its last group `token`. */
sx_status_t sx_norm_en_merge_digit_groups(sx_text_token_t* token, sx_text_token_list_t* list);

/* Verbaliser rules by number. */
sx_status_t sx_norm_en_speak_cardinal(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_speak_negative(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_speak_range(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_speak_ordinal(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_speak_negative_ordinal(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_speak_symbol(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_speak_decimal(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_speak_units(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_speak_spelled(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_speak_time(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_speak_fraction(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_speak_url(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_speak_money(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_speak_abbreviation(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_speak_telephone(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_speak_date(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_en_speak_initial(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);

namespace sx_en {

using sx_norm::cut_at_separators;
using sx_norm::digits;
using sx_norm::digits_n;
using sx_norm::is_am_pm_letter;
using sx_norm::plus_ends_word;
using sx_norm::merge_am_pm;
using sx_norm::scan_digit_groups;
using sx_norm::set_text;
using sx_norm::small_value;
using sx_norm::text_is;
using sx_norm::unit_row;
using sx_norm::upper_copy;

/* The separator tests with the English separator type. */
inline bool is_separator(const sx_text_token_t* token) {
  return sx_norm::is_separator(&sx_norm_en_settings, token);
}
inline sx_text_token_t* before(const sx_text_token_t* token) {
  return sx_norm::before(&sx_norm_en_settings, token);
}
inline sx_text_token_t* after(const sx_text_token_t* token) {
  return sx_norm::after(&sx_norm_en_settings, token);
}

/* Suffix test of an ordinal: ST/ND/RD/TH fits the digits before it. */
bool ordinal_suffix_fits(const char* digits, size_t n, const char* suffix);
/* Whether an upper-cased text is at most fifteen digits and a fitting
 * suffix (`negative`: "-" first). */
bool is_ordinal_text(const char* upper, bool negative);
/* Whether the token ends a group of a number written with commas. */
bool at_group_end(const sx_text_token_t* token);

}  // namespace sx_en

#endif /* SX_TEXT_NORMALIZERS_EN_EN_RULES_H */
