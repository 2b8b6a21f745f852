/* Internal to the Portuguese normaliser: the classifier rules from rule 3
 * on (rules 0 to 2 and the entries are in the Portuguese settings record),
 * the functions the rules call, and the verbaliser rules. Every rule has
 * the engine's rule signature (../engine.h). */
#ifndef SX_TEXT_NORMALIZERS_PT_PT_RULES_H
#define SX_TEXT_NORMALIZERS_PT_PT_RULES_H

#include "text/normalizers/engine.h"
#include "text/normalizers/pt/pt_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Classifier rules by number ---- */

/* 3: all digits become a cardinal (masculine until something counted says
 * otherwise; the last group of a number written in "." groups merges the
 * groups); a noun of the model's word lists gives its gender to the number
 * before it (list 0 feminine, 1 and 2 masculine), and to the first number
 * of a range before it. */
sx_status_t sx_norm_pt_classify_number(const sx_norm_classifier_t* classifier,
                                       sx_text_token_t* token, sx_text_token_list_t* list);
/* 4: the shared negative number, masculine. */
sx_status_t sx_norm_pt_rule_negative(const sx_norm_classifier_t* classifier,
                                     sx_text_token_t* token, sx_text_token_list_t* list);
/* 6: the digits after a glued "," after a number: decimal comma and digits. */
sx_status_t sx_norm_pt_rule_decimal(const sx_norm_classifier_t* classifier,
                                    sx_text_token_t* token, sx_text_token_list_t* list);
/* 7: ASCII letters mixed with digits (spelled by the entry). */
sx_status_t sx_norm_pt_rule_alphanumeric(const sx_norm_classifier_t* classifier,
                                         sx_text_token_t* token, sx_text_token_list_t* list);
/* 9: the shared units step; a feminine unit makes its number feminine. */
sx_status_t sx_norm_pt_rule_units(const sx_norm_classifier_t* classifier,
                                  sx_text_token_t* token, sx_text_token_list_t* list);
/* 10: clock times "10:30" (three tokens) and "10h30": the hour feminine,
 * the minutes masculine. */
sx_status_t sx_norm_pt_rule_time(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                 sx_text_token_list_t* list);
/* 12: web-address dots and colons, web words, domains (ASCII words,
 * compared upper-cased; nothing here can fail). */
sx_status_t sx_norm_pt_rule_web(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                sx_text_token_list_t* list);
/* 13: money (sx_norm_pt_classify_money). */
sx_status_t sx_norm_pt_rule_money(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                  sx_text_token_list_t* list);
/* 14: abbreviations ending in "." ("Sr.", "S.A."), merged into one token. */
sx_status_t sx_norm_pt_rule_abbreviation(const sx_norm_classifier_t* classifier,
                                         sx_text_token_t* token, sx_text_token_list_t* list);
/* 16: dates (sx_norm_pt_classify_date). */
sx_status_t sx_norm_pt_rule_date(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                 sx_text_token_list_t* list);
/* 18: ordinals "1º", "1ª", and "1.o" / "1.a" merged. */
sx_status_t sx_norm_pt_rule_ordinal(const sx_norm_classifier_t* classifier,
                                    sx_text_token_t* token, sx_text_token_list_t* list);
/* 19: negative ordinals "-2º". */
sx_status_t sx_norm_pt_rule_negative_ordinal(const sx_norm_classifier_t* classifier,
                                             sx_text_token_t* token, sx_text_token_list_t* list);

/* ---- What the rules call ---- */

/* Merges a number written in "." groups into its last group `token`
 * ("1.000.000" -> "1000000"); a first group of money gives its type,
 * index and gender. */
sx_status_t sx_norm_pt_merge_digit_groups(sx_text_token_t* token, sx_text_token_list_t* list);
/* The dot-group merge, and the merge of thousands parted by single spaces
 * (10 000) on a cardinal it leaves, but not a mobile number's three groups
 * (912 345 678): the number rule's and the units step's merge. */
sx_status_t sx_norm_pt_merge_thousands(sx_text_token_t* token, sx_text_token_list_t* list);

/* Whether a number or amount ends with `token` (so a three-digit token is
 * the last group of a number written in "." groups): a space after it, the
 * end, a glued ",", ")", "'", "-", punctuation that ends a phrase, and with
 * `slash_ends` a "/". */
bool sx_norm_pt_amount_ends(const sx_norm_language_t* settings, const sx_text_token_t* token,
                            bool slash_ends);

/* Merges `first`, the mark between them and `last` (three tokens in a
 * row) into `last`, with the text first + `mark` + last and `last`'s own
 * source text ("1,50€", "1.o"). Failures: 200, status 1; the merge's
 * entries then "1f77f01". */
sx_status_t sx_norm_pt_merge_around(sx_text_token_list_t* list, sx_text_token_t* first,
                                    const char* mark, sx_text_token_t* last);

/* Amounts with currency signs or codes (types 24, 25, 26; the currency row
 * in word_index and the currency's gender on the amount). */
sx_status_t sx_norm_pt_classify_money(const sx_norm_classifier_t* classifier,
                                      sx_text_token_t* token, sx_text_token_list_t* list);

/* Month names, dates in one token (cut at their separators) and dates of
 * separate tokens in day-month-year, month-day-year and year-month-day
 * order (types 31 to 34). */
sx_status_t sx_norm_pt_classify_date(const sx_norm_classifier_t* classifier,
                                     sx_text_token_t* token, sx_text_token_list_t* list);

/* Row of `text` in sx_norm_pt_months, compared as written, or -1. */
int32_t sx_norm_pt_month_index(const char* text);

/* ---- Verbaliser rules by number (each speaks the types the classifier
 * rule of the same number sets) ---- */

#define SX_NORM_PT_SPEAK(name)                                                                   \
  sx_status_t name(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,               \
                   sx_text_token_list_t* list)
SX_NORM_PT_SPEAK(sx_norm_pt_speak_cardinal);         /* 3 */
SX_NORM_PT_SPEAK(sx_norm_pt_speak_negative);         /* 4 */
SX_NORM_PT_SPEAK(sx_norm_pt_speak_range);            /* 5 */
SX_NORM_PT_SPEAK(sx_norm_pt_speak_decimal);          /* 6 */
SX_NORM_PT_SPEAK(sx_norm_pt_speak_spelled);          /* 7 */
SX_NORM_PT_SPEAK(sx_norm_pt_speak_fraction);         /* 8 */
/* 9: sx_norm_speak_units (common/rule_steps.h) */
SX_NORM_PT_SPEAK(sx_norm_pt_speak_time);             /* 10 */
SX_NORM_PT_SPEAK(sx_norm_pt_speak_symbol);           /* 11 */
SX_NORM_PT_SPEAK(sx_norm_pt_speak_web);              /* 12 */
SX_NORM_PT_SPEAK(sx_norm_pt_speak_money);            /* 13 */
SX_NORM_PT_SPEAK(sx_norm_pt_speak_abbreviation);     /* 14 */
SX_NORM_PT_SPEAK(sx_norm_pt_speak_telephone);        /* 15 */
SX_NORM_PT_SPEAK(sx_norm_pt_speak_date);             /* 16 */
SX_NORM_PT_SPEAK(sx_norm_pt_speak_initial);          /* 17 */
SX_NORM_PT_SPEAK(sx_norm_pt_speak_ordinal);          /* 18 */
SX_NORM_PT_SPEAK(sx_norm_pt_speak_negative_ordinal); /* 19 */
#undef SX_NORM_PT_SPEAK

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_PT_PT_RULES_H */
