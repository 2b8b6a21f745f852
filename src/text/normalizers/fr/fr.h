/* The French normaliser, and the rule functions that Spanish shares.
 *
 * The front end calls sx_norm_fr_classify and then sx_norm_fr_verbalize on
 * the same token list. Both are the shared rule engine (../engine.h) run
 * with the French settings record sx_norm_fr_settings: twenty rules in the
 * order 0 to 9, 11, 10, 12 to 19, the type numbers of fr_types.h (which
 * Spanish shares), the decimal comma and the thousands dot, numbers that
 * agree in gender with the noun after them (the model's noun-class word
 * lists: 0 feminine, 1 masculine, 2 no gender), clock times with HEURE and
 * day-first dates.
 *
 * The rule functions that Spanish runs too read what differs between the two
 * languages from the language's descriptor (sx_norm_romance_t), which the
 * settings record carries in `language_data`. */
#ifndef SX_TEXT_NORMALIZERS_FR_FR_H
#define SX_TEXT_NORMALIZERS_FR_FR_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "sx_vesk.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/context.h"
#include "text/normalizers/engine.h"
#include "text/token.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A measure among the abbreviations (`written` as its row) that the number
 * before it counts: the row's word is its singular, read alone and after a
 * count below 2; `plural` after 2 and more. The count takes `gender`. */
typedef struct sx_norm_fr_measure_t {
  const char* written;
  const char* plural;
  int32_t gender;
} sx_norm_fr_measure_t;

/* What the French rule functions read that Spanish gives differently. */
typedef struct sx_norm_romance_t {
  /* Month names and short forms (row r is month r mod 12 + 1); compared
   * with the upper-cased text, or with the text as written. */
  const char* const* months;
  int32_t month_count;
  bool months_as_written;
  /* Month words: a noun of this list never marks gender. */
  const char* const* month_words;
  int32_t month_word_count;
  /* Abbreviations (compared case-folded; a row without "." is a whole
   * written word). */
  const char* const* abbreviations;
  int32_t abbreviation_count;
  /* The row read for "n°", "nº" or "n.º" before a number (NUMÉRO). */
  int32_t number_sign_row;
  /* Byte length of the ordinal suffix that ends the upper-cased `text` of
   * `length` bytes (0: none) and the gender it gives. */
  size_t (*ordinal_suffix)(const char* text, size_t length, int32_t* gender);
  /* Whether a three-digit number / amount token ends a number written in
   * dot groups (*end); a failed character test passes its status up. */
  sx_status_t (*number_group_end)(const sx_text_token_t* token, bool* end);
  sx_status_t (*money_group_end)(const sx_text_token_t* token, bool* end);
  /* The group merge of the number, ordinal and money rules, run on the last
   * group of a number (French: dot groups and groups parted by single
   * spaces; Spanish: dot groups). */
  sx_status_t (*merge_digit_groups)(sx_text_token_t* token, sx_text_token_list_t* list);
  /* Texts that rule 2 types as punctuation. */
  const char* const* punctuation;
  int32_t punctuation_count;
  /* Capital letters (beyond ASCII) of a word that rule 0 takes for a name. */
  const char* const* capitals;
  int32_t capital_count;
  /* Byte length of an ordinal whose three digits end a number written in
   * dot groups (the group merge runs on it). */
  size_t ordinal_group_length;
  /* A negative ordinal may hold thousands dots (-1.000E). */
  bool negative_ordinal_dots;
  /* Tags of a failure of the number rule, the clock-time rule and the
   * upper-casing of the web-address rule. */
  const char* number_tag;
  const char* time_tag;
  const char* web_upper_tag;

  /* ---- Verbaliser ---- */
  /* Split-off symbols and their words; flagged rows become punctuation. */
  const char* const* symbols;
  const char* const* symbol_words;
  const bool* symbol_punctuation;
  /* Flagged rows are counted by a number before them, which then takes
   * the short form; NULL: none is. */
  const bool* symbol_counted;
  int32_t symbol_count;
  /* The "." and ":" inside a web address. */
  const char* web_dot_word;
  const char* web_colon_word;
  /* Telephone digits read one by one (n bytes at `digits`). */
  void (*read_digits)(sx_norm_buffer_t* out, const char* digits, size_t n, int32_t gender);
  /* Cardinal words of a digit string (short form: the number counts a
   * noun; a language without short forms ignores it). */
  void (*write_cardinal)(sx_norm_buffer_t* out, const char* digits, size_t n, int32_t gender,
                         bool short_form);
  /* Before a negative number; the range dash; the decimal comma. */
  const char* negative_word;
  const char* range_word;
  const char* decimal_word;
  /* Parallel to `abbreviations`. */
  const char* const* abbreviation_words;
  /* The abbreviations that are counted measures (none: NULL, 0). */
  const sx_norm_fr_measure_t* measures;
  int32_t measure_count;
  /* The units whose word (its first word: YARDA of YARDA CUADRADA) is
   * feminine: a count before them takes that gender whatever the model's
   * noun lists hold, which may give a homonym's (LIVRE, the book). */
  const char* const* feminine_units;
  int32_t feminine_unit_count;
  /* Money: the writers of types 25 and 27, and the major currency words of
   * a sign standing alone (parallel to sx_norm_currency_signs). */
  sx_status_t (*money)(sx_text_token_t* token);
  sx_status_t (*negative_money)(sx_text_token_t* token);
  const char* const* currency_words;
  const char* const* currency_words_plural;
  /* The minor currency words, and the word between amount and cents. */
  const char* const* minor_currency_words;
  const char* const* minor_currency_words_plural;
  const char* cents_word;
  /* The words of AM / PM after an hour (see sx_norm_fr_day_period). */
  sx_status_t (*day_period)(const sx_text_token_t* token, int32_t depth, bool afternoon, char** out);
} sx_norm_romance_t;

extern const sx_norm_romance_t sx_norm_fr_romance;
extern const sx_norm_language_t sx_norm_fr_settings;

/* Classifies every token from position `start` (split: break up tokens no
 * rule typed). */
sx_status_t sx_norm_fr_classify(const sx_text_classifier_context_t* context,
                                sx_text_token_list_t* list, int32_t start, bool split);

/* Runs the twenty French rules on one token. */
sx_status_t sx_norm_fr_classify_rules(const sx_text_classifier_context_t* context,
                                      sx_text_token_t* token, sx_text_token_list_t* list);

/* Writes the normalised text of every token from position `start`. */
sx_status_t sx_norm_fr_verbalize(const sx_text_verbalizer_context_t* context,
                                 sx_text_token_list_t* list, int32_t start);

/* ---- Rule functions that Spanish shares (the descriptor from the
 * classifier's settings) ---- */

/* Gender marking of a noun: the upper-cased `word` is looked up in the
 * model's lists 0, 1, 2; found, the token gets gender 2 (list 0) or 3
 * (list 1) and its noun mark, and the nearest number, ordinal or fraction
 * slash before it (over words, and at most `limit` separators) takes the
 * gender (list 1 also its short form). Out of memory: 200, status 1. */
sx_status_t sx_norm_es_mark_noun_gender(const sx_norm_classifier_t* classifier,
                                        sx_text_token_t* token, const char* word, int32_t limit);

/* The same unless the upper-cased word is a month word. */
sx_status_t sx_norm_fr_mark_gender_unless_month(const sx_norm_classifier_t* classifier,
                                                sx_text_token_t* token, const char* word,
                                                int32_t limit);

/* Row of the descriptor's month table equal to `text` in *row, or -1.
 * Out of memory: 200, status 1; a malformed character: row -1. */
sx_status_t sx_norm_fr_month_index(const sx_norm_romance_t* romance, const char* text,
                                   int32_t* row);

/* Decimal comma against number list, on a token glued after ",": 12,5 is a
 * decimal; in 1,2,3 the first comma is punctuation. */
void sx_norm_fr_mark_number_list(sx_text_token_t* token);

/* Numeric-date context in the French and Spanish numbering. before: the
 * four tokens before are, nearest first, types 32, 34, 32, 35. after: the
 * four tokens after are 32, 33 or 34, 32, 33 or 34. */
bool sx_norm_fr_numeric_date_context(const sx_text_token_t* token, bool before);

/* ---- Writers ---- */

/* Two-pass cardinal of a digit string (gender 2 feminine; invariable: no
 * S on CENT and VINGT, as ordinals are formed): measure adds the bytes the
 * words need to *length; write allocates *length + 1 bytes into *out. */
sx_status_t sx_norm_fr_cardinal(const char* digits, int32_t* length, int32_t gender,
                                bool digit_mode, bool invariable, bool measure, char** out);

/* Two-pass digit reading into a caller buffer: measure stores the byte
 * length in *length; write fills `buffer` (*length + 1 bytes). */
sx_status_t sx_norm_fr_digits(const char* text, bool measure, int32_t* length, int32_t gender,
                              char* buffer);

/* Ordinal words of an ordinal text (digits and a suffix) into *out (caller
 * frees); NULL when the number is not spoken as an ordinal. */
sx_status_t sx_norm_fr_ordinal(const char* text, int32_t gender, char** out);

/* Write the money reading of a type-25, respectively type-27, token; other
 * types are left alone. */
sx_status_t sx_norm_fr_money(sx_text_token_t* token);
sx_status_t sx_norm_fr_negative_money(sx_text_token_t* token);

/* DU MATIN or DE L'APRÈS-MIDI after the hour found from `token` back over
 * at most `depth` tokens, else "AM" / "PM"; *out owned by the caller. */
sx_status_t sx_norm_fr_day_period(const sx_text_token_t* token, int32_t depth, bool afternoon,
                                  char** out);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_FR_FR_H */
