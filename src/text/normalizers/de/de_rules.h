/* Internal to the German normaliser: the classifier and verbaliser rule
 * functions by number, and the small tests they share. */
#ifndef SX_TEXT_NORMALIZERS_DE_DE_RULES_H
#define SX_TEXT_NORMALIZERS_DE_DE_RULES_H

#include <stddef.h>
#include <stdint.h>

#include "text/normalizers/de/de.h"
#include "text/normalizers/de/de_types.h"

/* Classifier rules by number (rules 0 and 1 are the engine's). */
sx_status_t sx_norm_de_rule_punctuation(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_de_classify_number(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_de_classify_date_words(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_de_rule_decimal(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_de_classify_time(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_de_classify_url(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_de_classify_money(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_de_rule_abbreviation(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_de_classify_date(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);

/* Verbaliser rules by number. */
extern const sx_norm_verbalize_rule_t sx_norm_de_verbalize_rules[];

/* Merges a number written in dot groups ("1", ".", "234", ".", "567") into
 * its last group `token`. */
sx_status_t sx_norm_de_merge_digit_groups(sx_text_token_t* token, sx_text_token_list_t* list);
/* The dot-group merge, and the merge of thousands parted by single spaces
 * (10 000) on a cardinal it leaves: the number rule's and the units
 * step's merge. */
sx_status_t sx_norm_de_merge_thousands(sx_text_token_t* token, sx_text_token_list_t* list);

/* The word_index of a month written as a number in a date without a year
 * (24.12.), which reads as an ordinal with the day's ending (ZWÖLFTEN). */
enum { SX_NORM_DE_ORDINAL_MONTH = -2 };

/* The first end of a range of days written with dots before the day
 * `second` (1.–3. August, 1.–5.6.): a day glued before it with its "." and
 * a dash, which take `day_type`, `dot_type` and the range dash's type;
 * false when no such end stands there. */
bool sx_norm_de_first_day(sx_text_token_t* second, int32_t day_type, int32_t dot_type);
/* The dash glued before the second day of such a range, which the
 * tokeniser keeps with it as a minus ("-3" of 1.–3.), cut off; *day then
 * the day after it. Failure: the cut. */
sx_status_t sx_norm_de_cut_range_day(sx_text_token_t** day, sx_text_token_list_t* list);

/* Whether a token is a single-space separator. */
bool sx_norm_de_is_separator(const sx_text_token_t* token);

/* Nearest token before / after that is not a separator, or NULL. */
sx_text_token_t* sx_norm_de_before(const sx_text_token_t* token);
sx_text_token_t* sx_norm_de_after(const sx_text_token_t* token);

/* Whether a three-digit token ends a group of a number written with dots. */
bool sx_norm_de_at_group_end(const sx_text_token_t* token);

#endif /* SX_TEXT_NORMALIZERS_DE_DE_RULES_H */
