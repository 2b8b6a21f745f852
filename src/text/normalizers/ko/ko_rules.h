/* The Korean rule functions, by rule id (ko_types.h). The settings record
 * (ko_settings.cpp) lists them in its rule tables; the rules the languages
 * share (negative number, range, symbol, fraction, telephone, initial:
 * common/rule_steps.h) are listed there as they are. */
#ifndef SX_TEXT_NORMALIZERS_KO_KO_RULES_H
#define SX_TEXT_NORMALIZERS_KO_KO_RULES_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "text/normalizers/engine.h"
#include "text/normalizers/ko/ko_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The marks rule 2 types as punctuation: ".", ":", ",", the double quote,
 * "?", "!", newline, "'". */
enum { SX_NORM_KO_SENTENCE_MARK_COUNT = 8 };
extern const char* const sx_norm_ko_sentence_marks[SX_NORM_KO_SENTENCE_MARK_COUNT];

/* Classifier rule 2: an unclassified token that is one of the sentence marks
 * becomes type 3. */
sx_status_t sx_norm_ko_rule_punctuation(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);

/* Verbaliser rule 2: punctuation as written, except ":", the double quote
 * and "'", which are silent. */
sx_status_t sx_norm_ko_speak_punctuation(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);

/* Rule 3: an all-digit token becomes a cardinal (4); a three-digit one that
 * may end a number written in "," groups goes through the group merge.
 * Failures: the next-token test "73cff54", the merge "c9a295d", then
 * "ef7cf37". */
sx_status_t sx_norm_ko_classify_number(const sx_norm_classifier_t* classifier,
                                       sx_text_token_t* token, sx_text_token_list_t* list);

/* Merges a number written in "," groups of three ("1" "," "234" "," "567")
 * into its last group `token`, which takes the first group's type (a money
 * amount keeps the money types) and word index. The first group is 1 to 3
 * digits, a money amount with a leading currency, or a negative number of
 * at most 4 bytes. */
sx_status_t sx_norm_ko_merge_digit_groups(sx_text_token_t* token, sx_text_token_list_t* list);

/* Rule 7 (decimals), rule 8 (units, the pairing of two Latin unit words
 * skipped when the token's source text holds Hangul), rule 9 (Latin letters,
 * alone or with digits), rule 12 (web addresses), rule 15 (numeric dates). */
sx_status_t sx_norm_ko_rule_decimal(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_ko_rule_units(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_ko_rule_latin(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_ko_rule_web(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_ko_rule_date(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);

/* Rule 11: fractions and ratings as the languages read them, but for a
 * month and a day parted by "/" before a particle or the copula (12/25는
 * 십이월 이십오일). */
sx_status_t sx_norm_ko_rule_fraction(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);

/* Rule 10: clock times, patterns "H:MM", "H am" (after a space), "H a.m.",
 * "H:MMam", "Ham", "H:MMa.m.", "Ha.m.". Failures: the step's entries, then
 * "4382a6f". */
sx_status_t sx_norm_ko_classify_time(const sx_norm_classifier_t* classifier,
                                     sx_text_token_t* token, sx_text_token_list_t* list);

/* Rule 13: money with a leading or trailing currency sign or code, its
 * cents, a negative amount, a currency alone after an amount. Failures: the
 * step's entries, then "19a9a48". */
sx_status_t sx_norm_ko_classify_money(const sx_norm_classifier_t* classifier,
                                      sx_text_token_t* token, sx_text_token_list_t* list);

/* The scale characters a number may be written with (1만, 3천, 2억): at
 * most one of 십, 백 and 천, then at most one of 만, 억 and 조. Their byte
 * length at the start of `text` (0 for none), the zeros they stand for in
 * *zeros. */
size_t sx_norm_ko_scale_run(const char* text, size_t* zeros);

/* The byte length of the currency word (원, 달러, 유로 …) that `text`
 * starts with, or 0. */
size_t sx_norm_ko_currency_word_at(const char* text);

/* Whether `rest`, what a word goes on with after an amount, a unit or a
 * currency or count word, is nothing or a particle or ending that follows
 * them (입니다, 짜리, 를); not the rest of another word (원래). */
bool sx_norm_ko_amount_ending(const char* rest);

/* The Korean word of a time or count word a price is given per, written
 * in English (the first `n` bytes of `text`, case aside: month 월, year
 * 년, hour 시간), or NULL. */
const char* sx_norm_ko_english_per_word(const char* text, size_t n);

/* A service number of two groups of four digits (1588-1234, 1644-0000):
 * the first begins with 15, 16 or 18; two groups with the same first two
 * digits are a range of years (1592-1598). */
bool sx_norm_ko_service_number(const char* text);

/* Rule 14: telephone numbers, service numbers (1588-1234) among them. */
sx_status_t sx_norm_ko_rule_telephone(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                      sx_text_token_list_t* list);

/* The word index of a range dash that parts the two numbers of a score
 * (2-0으로): read 대, not the range word; or the numbers of a label or an
 * address (표 3-1, 역삼동 123-45): read 다시. */
enum { SX_NORM_KO_SCORE_MARK = 1, SX_NORM_KO_JOIN_MARK = 2 };

/* Rule 5: a range written as one token (10~20), the range mark that the
 * split cut from between two amounts (₩10,000~₩20,000, 1만~2만 원), and
 * the "-" it kept between two numbers before a particle (2-0으로); a "-"
 * between two numbers whose first is not smaller is a score's (5-3, 2-1로),
 * and so is a rising pair's before a particle where a game is spoken of. */
sx_status_t sx_norm_ko_rule_range(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                  sx_text_token_list_t* list);

/* Whether the numeric value of a digit string is above `bound` (leading
 * zeros do not count: "00" is not above 0). A text that is not all digits
 * counts as above. */
bool sx_norm_ko_above(const char* digits, int64_t bound);

/* Whether the token after `token` is a sentence mark (".", "…", "!" or
 * "?") that a space or the end of the text follows, or only closing and
 * clause marks follow it up to a space or the end: a number written in ","
 * groups ends there ("1,234,567. 안녕", "\"1,500\""). */
bool sx_norm_ko_sentence_end_follows(const sx_text_token_t* token);

/* Verbaliser rules 3 to 16 by number (rules 0 to 2 are the frame's). */
sx_status_t sx_norm_ko_speak_cardinal(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_ko_speak_negative(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_ko_speak_range(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_ko_speak_symbol(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_ko_speak_decimal(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_ko_speak_units(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_ko_speak_spelled(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_ko_speak_time(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_ko_speak_fraction(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_ko_speak_web(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_ko_speak_money(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_ko_speak_telephone(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_ko_speak_date(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_ko_speak_initial(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);

/* The fraction composer (verbaliser rule 11): on the token that ends a
 * fraction, the whole fraction read denominator first (사분의 삼), the
 * tokens it used silent. A numerator or denominator whose decimal number
 * lacks its integer part composes nothing. Failures: 200, "e468b56". */
sx_status_t sx_norm_ko_fraction(sx_text_token_t* token);

/* The unit composer (verbaliser rule 8): unit per unit (시간당 오킬로미터)
 * and two-part units (섭씨 이십오도) joined into the unit token, else the
 * unit word. Failures: "7b72db5" (join) or "124c6ec" (the word cut), then
 * "656128c". */
sx_status_t sx_norm_ko_unit_ratio(sx_text_token_list_t* list, sx_text_token_t* token);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_KO_KO_RULES_H */
