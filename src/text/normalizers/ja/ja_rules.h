/* The Japanese rule functions, by rule id (ja_types.h). The settings record
 * (ja_settings.cpp) lists them in its rule tables. */
#ifndef SX_TEXT_NORMALIZERS_JA_JA_RULES_H
#define SX_TEXT_NORMALIZERS_JA_JA_RULES_H

#include "text/normalizers/engine.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Verbaliser rule 0: a word reads as written (its kana reading is the
 * phonemiser's). */
sx_status_t sx_norm_ja_speak_word(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);

/* Verbaliser rule 2: punctuation as the full-width mark it is read as:
 * "！" for "！" and "!", "？" for "？" and "?", "。" for "。" and ".", "、" for
 * "、", "：", "," and ":"; any other punctuation is silent. */
sx_status_t sx_norm_ja_speak_punctuation(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);

/* Classifier rule 3: an all-digit token becomes a cardinal (4); a
 * three-digit one that ends a number goes through the group merge. The end
 * of a number: a space after it, no next token, a Japanese word, "/", a
 * closing bracket or quote, "-" or "~" next, a glued ".", or punctuation
 * that a space, the end, a word or "\n" follows. Failures: the next-token tests "73cff54", the merge
 * "c9a295d", then "ef7cf37". */
sx_status_t sx_norm_ja_classify_number(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                       sx_text_token_list_t* list);

/* Merges a number written in groups of three digits between "," or "、"
 * ("1" "," "234" "," "567") into its last group `token`, which takes the
 * first group's type (an amount ending in its currency keeps the money
 * types) and word index. The walk back stops at a token with a space after
 * it, a Japanese word, a symbol, "-", "~", "/" or "(", and at a group whose
 * mark before it follows no group ("はい、3,000"); the first group is 1
 * to 3 digits, "-" and 1 to 3 digits, or an amount whose sign 1 to 3
 * characters follow (after "-" for a negative one). */
sx_status_t sx_norm_ja_merge_digit_groups(sx_text_token_t* token, sx_text_token_list_t* list);

/* Rule 7: digits after a glued "." (the "." after nothing, a space, a word
 * or a number) are decimal digits (10) and the "." the decimal point (9). */
sx_status_t sx_norm_ja_rule_decimal(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);

/* Rule 9: ASCII letters and digits with at least one letter (8); such a
 * token of digits and an era (AD, BC, BCE, ...) is cut into the number (4)
 * and the era to spell (36). Failures: the cut "b6de893" then "d09bae9". */
sx_status_t sx_norm_ja_rule_alphanumeric(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);

/* Rule 8: the shared units step, after the Japanese pairs: two Latin unit
 * words in a row (or around a web dot) unless the written word holds kana
 * or ideographs, and a unit one or two tokens after a unit. Failures: the
 * step's entries, then "83668b7". */
sx_status_t sx_norm_ja_rule_units(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);

/* Rule 10: clock times "H:MM", "H:MM:SS" (hour 1 to 24, minutes and seconds
 * up to 59), "H am" after a space, "H a.m.", "H:MMam", "Ham", "H:MMa.m.",
 * "Ha.m." (hour up to 12). Failures: the step's entries, then "14d97b9". */
sx_status_t sx_norm_ja_classify_time(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                     sx_text_token_list_t* list);

/* Rule 12: a glued "." (19) or ":" (20) inside a web address, the web words
 * HTTP, HTTPS, WWW, HTML (21), and after a "." one of the Japanese domains
 * (22, its row in sx_norm_ja_domains). Failures: "25590ac", "976a5b4". */
sx_status_t sx_norm_ja_classify_url(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                    sx_text_token_list_t* list);

/* Rule 13: the shared money rule with a decimal point (amount 23, currency
 * alone 24, negative amount 25, row in sx_norm_currency_signs); an amount
 * of three digits at the end of a number written in groups goes through
 * the group merge. Failures: the step's entries, then "4e0315b". */
sx_status_t sx_norm_ja_classify_money(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                      sx_text_token_list_t* list);

/* Rule 14: a "." and the letters, digits and web dots right before it that
 * spell a shared abbreviation ("MR.", "PH.D.") become one token (26, its
 * row in sx_norm_abbreviations). */
sx_status_t sx_norm_ja_rule_abbreviation(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);

/* Rule 5: a "-" the analyser keeps glued before the number after an amount
 * and its currency word (-20 of 10円-20円; 円, 万円, ドル by the settings'
 * currency_word_at) is cut off as the range dash (カラ) where a currency
 * word follows that number too, unless the two amounts make a calculation
 * (sx_norm_amounts_calculation: 10円-3円=7円) or a third amount is joined
 * so to them (a failed cut: "b6de893" then "add9a70"). Then the shared
 * range rule; then a wave dash ("~" after conversion)
 * between two times, days or amounts, each a number or a number and its
 * counter (9時~17時, 1000円~2000円, 3月1日~5日), or between two days of
 * the week (月~金), is the range dash (6, カラ). A "-" between a number
 * and one not larger, with no counter after it, parts a score
 * (SX_NORM_JA_SCORE_MARK), and so does one between a number and a larger
 * where a game is spoken of (試合は1-2で負けた), but for hours before a word
 * of work (9-5で働いています); after a label word or glued to a place name,
 * a kanji name too, and before 号室 it joins the numbers of the label or
 * address (図2-1, 道玄坂2-1, 新宿3-1, 3-1号室, and the three of
 * 六本木6-10-1: SX_NORM_JA_JOIN_MARK). */
sx_status_t sx_norm_ja_classify_range(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                      sx_text_token_list_t* list);

/* Rule 15: the shared telephone rule, after cutting an area code in
 * brackets glued to the groups of the number ("(045)1234-5678", "(03)1234-
 * 5678": three digits, or two to five that begin with "0") off as the area
 * code (28); a number whose bracket the analyser cut off ("(", "03", ")",
 * "1234", "-", "5678"; "03", "(", "1234", ")", "5678") has its groups
 * become telephone groups (27) and the marks its separators (29). Failures: the cut "b6de893" then "9b4af73"; the shared
 * rule's entries. */
sx_status_t sx_norm_ja_classify_phone(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                      sx_text_token_list_t* list);

/* Rule 16: dates. A number before 月 (a month number), 年 (four digits) or
 * 日 (a day number) and the character take the month (32), year (33) or day
 * (31) type, the number its row; a numeric date in one token is cut into
 * its parts; the parts of y/m/d, m/d/y or d/m/y (the same "-", "/" or "."
 * twice) become year, separators (30), month and day, and a y/m/d written
 * with spaces after its separators one written word. */
sx_status_t sx_norm_ja_classify_date(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);

/* Rule 17: an ASCII capital and a "." after it become an initial (34) and
 * its dot (35), unless a spelled character comes before the capital. */
sx_status_t sx_norm_ja_rule_initial(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_JA_JA_RULES_H */
