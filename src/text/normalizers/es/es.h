/* The Spanish normaliser.
 *
 * The front end calls sx_norm_es_classify and then sx_norm_es_verbalize on
 * the same token list. Both are the shared rule engine (../engine.h) run
 * with the Spanish settings record sx_norm_es_settings, the twin of the
 * French one: the same twenty rules in the same order, the same type
 * numbers (fr/fr_types.h) and the same class table. The classifier is the
 * French rule functions run with the Spanish descriptor
 * (sx_norm_es_romance: months as written, Spanish ordinal suffixes, ¿ and ¡,
 * narrower group ends, Spanish abbreviations); the verbaliser has its own
 * number, money, clock-time, fraction and date rules and shares the French
 * ones that differ only in their words. */
#ifndef SX_TEXT_NORMALIZERS_ES_ES_H
#define SX_TEXT_NORMALIZERS_ES_ES_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "sx_vesk.h"
#include "text/normalizers/context.h"
#include "text/normalizers/engine.h"
#include "text/normalizers/fr/fr.h"
#include "text/token.h"

#ifdef __cplusplus
extern "C" {
#endif

extern const sx_norm_romance_t sx_norm_es_romance;
extern const sx_norm_language_t sx_norm_es_settings;

/* Whether a stream waits for the token after `token`: a day of the week
 * that a dash and another day make a range. */
bool sx_norm_es_range_reads_on(const sx_text_token_t* token);

/* Classifies every token from position `start` (split: break up tokens no
 * rule typed). */
sx_status_t sx_norm_es_classify(const sx_text_classifier_context_t* context,
                                sx_text_token_list_t* list, int32_t start, bool split);

/* Runs the twenty Spanish rules on one token. */
sx_status_t sx_norm_es_classify_rules(const sx_text_classifier_context_t* context,
                                      sx_text_token_t* token, sx_text_token_list_t* list);

/* Writes the normalised text of every token from position `start`. */
sx_status_t sx_norm_es_verbalize(const sx_text_verbalizer_context_t* context,
                                 sx_text_token_list_t* list, int32_t start);

/* ---- Classifier rules: the French functions with the Spanish descriptor
 * (whatever settings `classifier` names, its context is used with the
 * Spanish settings) ---- */

sx_status_t sx_norm_es_classify_number(const sx_norm_classifier_t* classifier,
                                       sx_text_token_t* token, sx_text_token_list_t* list);
sx_status_t sx_norm_es_classify_money(const sx_norm_classifier_t* classifier,
                                      sx_text_token_t* token, sx_text_token_list_t* list);
sx_status_t sx_norm_es_classify_phone(const sx_norm_classifier_t* classifier,
                                      sx_text_token_t* token, sx_text_token_list_t* list);
sx_status_t sx_norm_es_classify_date(const sx_norm_classifier_t* classifier,
                                     sx_text_token_t* token, sx_text_token_list_t* list);
sx_status_t sx_norm_es_classify_time(const sx_norm_classifier_t* classifier,
                                     sx_text_token_t* token, sx_text_token_list_t* list);

/* Merges a number written in dot groups into its last group `token`. */
sx_status_t sx_norm_es_merge_digit_groups(sx_text_token_t* token, sx_text_token_list_t* list);
/* The French merge of thousands written with dots or parted by single
 * spaces, but not of a mobile number's three groups (612 345 678): the
 * number rule's and the units step's merge. */
sx_status_t sx_norm_es_merge_thousands(sx_text_token_t* token, sx_text_token_list_t* list);

/* Gender marking of a noun unless its upper-cased `word` is a Spanish month
 * word (sx_norm_es_mark_noun_gender otherwise). Out of memory (the copy or
 * the lookup): 200, status 1. */
sx_status_t sx_norm_es_mark_gender_unless_month(const sx_norm_classifier_t* classifier,
                                                sx_text_token_t* token, const char* word,
                                                int32_t limit);

/* Whether the two-letter suffix MO / MA fits the digits before it in the
 * upper-cased `text` of `length` bytes: one digit 7; or, with a tens digit,
 * a last digit 0 or 7, or 11 and 12 (SÉPTIMO, DÉCIMO, UNDÉCIMO, DUODÉCIMO,
 * VIGÉSIMO). */
bool sx_norm_es_ordinal_suffix_ok(const char* text, int32_t length);

/* ---- Writers ---- */

/* Two-pass cardinal of a digit string (gender 2 feminine; short form before
 * a noun): measure adds the bytes the words need to *length (one separator
 * per word, none for a number of one word); write allocates *length + 1
 * bytes into *out. */
sx_status_t sx_norm_es_cardinal(const char* digits, int32_t* length, int32_t gender,
                                bool digit_mode, bool measure, bool short_form, char** out);

/* Two-pass digit reading (each digit a number in the gender: CERO, UNA or
 * UNO, DOS, ...) into a caller buffer: measure stores the byte length in
 * *length; write fills `buffer` (*length + 1 bytes). */
sx_status_t sx_norm_es_digits(const char* text, bool measure, int32_t* length, int32_t gender,
                              char* buffer);

/* Ordinal words of an ordinal text into *out (caller frees); NULL when the
 * number is not spoken as an ordinal. */
sx_status_t sx_norm_es_ordinal(const char* text, int32_t gender, char** out);

/* Write the money reading of a type-25, respectively type-27, token; other
 * types are left alone. */
sx_status_t sx_norm_es_money(sx_text_token_t* token);
sx_status_t sx_norm_es_negative_money(sx_text_token_t* token);

/* DE LA MADRUGADA, DE LA MAÑANA, DE LA TARDE or DE LA NOCHE after the hour
 * found from `token` back over at most `depth` tokens, else "AM" / "PM";
 * *out owned by the caller. */
sx_status_t sx_norm_es_day_period(const sx_text_token_t* token, int32_t depth, bool afternoon,
                                  char** out);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_ES_ES_H */
