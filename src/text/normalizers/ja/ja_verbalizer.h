/* The Japanese verbaliser rules 3 to 16, by rule id (ja_types.h); rules 0
 * and 2 are in ja_rules.h, rule 1 and the unit and initial rules are the
 * shared ones (engine.h, common/rule_steps.h). Each writes katakana into
 * the normalised text of the types its classifier rule sets. A row of a
 * word table outside the table, and a text too short for its pattern, write
 * nothing. Failures push the rule's tag last (the number writers' tags
 * "443d6e8" and "30f1945" before it when building the words failed). */
#ifndef SX_TEXT_NORMALIZERS_JA_JA_VERBALIZER_H
#define SX_TEXT_NORMALIZERS_JA_JA_VERBALIZER_H

#include "text/normalizers/engine.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Rule 3: a cardinal reads its number, unless it follows a fraction slash
 * that stays silent. Rule 4: マイナス and the number. Rule 5: the range dash
 * reads カラ, タイ between the numbers of a score. */
sx_status_t sx_norm_ja_speak_cardinal(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_ja_speak_negative(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_ja_speak_range(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);

/* Rule 6: a symbol reads its word (whole-text match in the symbol list; a
 * text not in the list says nothing); a symbol read as punctuation becomes
 * type 3. */
sx_status_t sx_norm_ja_speak_symbol(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);

/* Rule 7: the decimal point reads テン, the digits after it one by one. */
sx_status_t sx_norm_ja_speak_decimal(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);

/* Rule 9: a spelled character is upper-cased in place and reads its letter
 * name (its row of the spelling alphabet). Upper-casing failure: "25590ac",
 * then the rule's tag. */
sx_status_t sx_norm_ja_speak_spelled(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);

/* Rule 10: clock times. The hour reads [ゴゼン|ゴゴ] + number + ジ (the
 * marker is the next token, or the third after ":" and the minutes), the
 * minutes + プン and seconds + ビョウ ("00" silent, one leading "0" not
 * read); ":" is silent, and so is a marker its hour reads. */
sx_status_t sx_norm_ja_speak_time(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);

/* Rule 11: a fraction slash before a number reads ワル. */
sx_status_t sx_norm_ja_speak_fraction(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);

/* Rule 12: web addresses: "." ドット (not after a unit), ":" コロン, a domain
 * its domain word. */
sx_status_t sx_norm_ja_speak_web(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);

/* Rule 13: an amount reads [マイナス] + number + currency word, then the
 * cents (unless they are zero) + the minor currency word; a currency sign
 * alone after a token reads its currency word. An amount without digits
 * says nothing. */
sx_status_t sx_norm_ja_speak_money(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);

/* Rule 14: an abbreviation reads its word. */
sx_status_t sx_norm_ja_speak_abbreviation(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);

/* Rule 15: telephone groups digit by digit; the area code "(045)" as
 * "、 ゼロヨンゴ、"; a separator reads "、" and becomes type 3. */
sx_status_t sx_norm_ja_speak_telephone(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);

/* Rule 16: dates. A year + ネン, a month reading + ガツ, a day stem + its
 * ending; before the characters 年, 月 and 日 the number says only its
 * reading and the character (its own reading removed) says ネン, ガツ or the
 * day's ending. Date separators are silent. */
sx_status_t sx_norm_ja_speak_date(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_JA_JA_VERBALIZER_H */
