/* Internal to the French (and Spanish) normaliser: the rule functions by
 * number and the small tests they share. */
#ifndef SX_TEXT_NORMALIZERS_FR_FR_RULES_H
#define SX_TEXT_NORMALIZERS_FR_FR_RULES_H

#include "text/normalizers/fr/fr.h"
#include "text/normalizers/fr/fr_types.h"

/* The descriptor of the language whose rules run. */
const sx_norm_romance_t* sx_norm_fr_romance_of(const sx_norm_classifier_t* classifier);

/* Classifier rules by number (rules 0 to 2 and the shared steps included). */
sx_status_t sx_norm_fr_rule_word(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_fr_rule_punctuation(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_fr_classify_number(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_fr_rule_ordinal(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_fr_rule_negative_ordinal(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_fr_rule_symbol(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_fr_rule_decimal(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_fr_rule_units(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_fr_classify_time(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_fr_rule_fraction(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_fr_rule_web(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_fr_classify_money(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_fr_rule_abbreviation(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_fr_rule_telephone(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_fr_classify_date(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);

/* Ordinal (rule 6 on the token): digits and one of the descriptor's
 * suffixes. */
sx_status_t sx_norm_fr_classify_ordinal(const sx_norm_classifier_t* classifier,
                                        sx_text_token_t* token, sx_text_token_list_t* list);

/* Merges a number written in dot groups into its last group `token`. */
sx_status_t sx_norm_fr_merge_digit_groups(sx_text_token_t* token, sx_text_token_list_t* list);

/* Group-end tests of the French number and money rules. */
sx_status_t sx_norm_fr_number_group_end(const sx_text_token_t* token, bool* end);
sx_status_t sx_norm_fr_money_group_end(const sx_text_token_t* token, bool* end);

/* Whether the type is a number a unit, symbol or noun counts: 4, 5 or 12. */
bool sx_norm_fr_is_count(int32_t type);

/* Verbaliser rules by number. */
extern const sx_norm_verbalize_rule_t sx_norm_fr_verbalize_rules[];

#endif /* SX_TEXT_NORMALIZERS_FR_FR_RULES_H */
