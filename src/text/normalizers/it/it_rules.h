/* Internal to the Italian normaliser: the classifier and verbaliser rules
 * from rule 3 on (rules 0 to 2 and the settings record are in
 * it_settings.cpp), the writers that need a token or the verbaliser
 * context, and the agreement of the word for one. */
#ifndef SX_TEXT_NORMALIZERS_IT_IT_RULES_H
#define SX_TEXT_NORMALIZERS_IT_IT_RULES_H

#include <stdbool.h>

#include "sx_vesk.h"
#include "text/normalizers/engine.h"
#include "text/normalizers/it/it.h"
#include "text/normalizers/it/it_types.h"
#include "text/token.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Classifier rules by number ---- */

/* Rule 3: digits; "1" is type 42 (its form agrees with the noun after it),
 * others 4, and a three-digit number free on the right ends a number
 * written in "." groups (1.000.000). Failure: "73cff54" / "c9a295d". */
sx_status_t sx_norm_it_classify_number(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
/* Rule 4: "-" and digits, type 5; "-1" type 43. */
sx_status_t sx_norm_it_classify_negative(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
/* Rules 6 and 7: digits and "°"/"º" (7, negative 40) or "ª" (8, negative
 * 41), up to fifteen nines. Failure: "0d066c1" / "872ee06". */
sx_status_t sx_norm_it_classify_ordinal(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_it_classify_negative_ordinal(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
/* Rule 9: digits glued after a "," that follows a number: 11 and 12. */
sx_status_t sx_norm_it_classify_decimal(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
/* Rule 10: the shared units step (a "1" counts as a number). */
sx_status_t sx_norm_it_classify_units(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
/* Rule 12: hours (at most 24), ":", two-digit minutes (at most 60). */
sx_status_t sx_norm_it_classify_time(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
/* Rule 13: the shared fraction step; the denominator's 42 / 43 become
 * 4 / 5, the numerator keeps them. */
sx_status_t sx_norm_it_classify_fraction(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
/* Rule 14: web-address dot and colon, keywords, domains after a dot. */
sx_status_t sx_norm_it_classify_web(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
/* Rule 15: amounts with a currency sign or code before or after, cents,
 * negative amounts, a sign alone. */
sx_status_t sx_norm_it_classify_money(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
/* Rule 16: an abbreviation run before a space or the end. */
sx_status_t sx_norm_it_classify_abbreviation(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);
/* Rule 17: the shared telephone step. Rule 18: dates. */
sx_status_t sx_norm_it_classify_date(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);

/* Merges a number written in "." groups into its last group `token`. */
sx_status_t sx_norm_it_merge_digit_groups(sx_text_token_t* token, sx_text_token_list_t* list);
/* The dot-group merge, and the merge of thousands parted by single spaces
 * (10 000) on a cardinal it leaves: the number rule's and the units
 * step's merge. */
sx_status_t sx_norm_it_merge_thousands(sx_text_token_t* token, sx_text_token_list_t* list);

/* Month 0 to 11 of a month name in any letter case, or -1. */
int sx_norm_it_month_index(const char* text);

/* ---- Verbaliser rules by number (rule 3 on) ---- */

sx_status_t sx_norm_it_speak_number(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_it_speak_negative(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_it_speak_range(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_it_speak_ordinal(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_it_speak_negative_ordinal(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_it_speak_symbol(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_it_speak_decimal(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_it_speak_units(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_it_speak_spelled(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_it_speak_time(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_it_speak_fraction(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_it_speak_web(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_it_speak_money(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_it_speak_abbreviation(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_it_speak_telephone(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_it_speak_date(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_it_speak_initial(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);

/* Rule 0 for Italian: the upper-cased word, then the agreement of a
 * waiting one before it. */
sx_status_t sx_norm_it_speak_word(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);

/* The waiting-one step, after every rule ran on `token`: a "1" (42) or
 * "-1" (43) still silent before it reads UNO / MENO UNO, unless the token
 * speaks it (a noun, unit or currency sign it agreed with, or a fraction
 * slash whose denominator reads UN ...). Failure: "db92cd4". */
sx_status_t sx_norm_it_resolve_waiting_one(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);

/* ---- Writers on tokens ---- */

/* The denominator words of a fraction on its denominator `token` (type 4
 * after a silent slash): UN MEZZO, TRE ... QUARTI, UN VENTESIMO. */
sx_status_t sx_norm_it_fraction(sx_text_token_t* token);

/* Money of a type-24 / type-26 token: CINQUE EURO, UN EURO E CINQUANTA
 * CENTESIMI, MENO CINQUE EURO (cents of "00" dropped). */
sx_status_t sx_norm_it_money(const sx_text_verbalizer_context_t* context, sx_text_token_t* token);
sx_status_t sx_norm_it_negative_money(const sx_text_verbalizer_context_t* context,
                                      sx_text_token_t* token);

/* The form of the word for one before `noun`: the upper-cased noun found
 * first in word list 0 (feminine) gives UNA before a consonant and UN'
 * otherwise (*elided set); list 1, list 2 or no list give UNO before Z or
 * S and a consonant, else UN. With `negative`, MENO and a space first.
 * *out is the caller's. Failures: upper-casing "25590ac", "976a5b4"; out
 * of memory 200 ("976a5b4" for the copy). */
sx_status_t sx_norm_it_agree_one(const sx_text_verbalizer_context_t* context, const char* noun,
                                 bool negative, char** out, bool* elided);

/* Puts *s in front of the token's normalised text (a space between unless
 * `no_space`), or makes it the text when there is none. Takes *s (NULL or
 * "" do nothing) and clears it. */
sx_status_t sx_norm_it_append_text(sx_text_token_t* token, char** s, bool no_space);

/* Gives *s to the waiting "1" or "-1" nearest before `token`, if there is
 * one. Takes *s and clears it. */
sx_status_t sx_norm_it_set_prev_text(sx_text_token_t* token, char** s);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_IT_IT_RULES_H */
