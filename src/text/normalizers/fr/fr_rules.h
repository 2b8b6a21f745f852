/* Internal to the French (and Spanish) normaliser: the rule functions by
 * number and the small tests they share. */
#ifndef SX_TEXT_NORMALIZERS_FR_FR_RULES_H
#define SX_TEXT_NORMALIZERS_FR_FR_RULES_H

#include "text/normalizers/fr/fr.h"
#include "text/normalizers/fr/fr_types.h"

/* What the French and Spanish settings records share: the class of each
 * type, the spelled types (cut into one token per character) and the types
 * of the shared rule steps. */
extern const float sx_norm_fr_type_classes[SX_NORM_FR_TYPE_COUNT];
enum { SX_NORM_FR_SPELLED_TYPE_COUNT = 4 };
extern const int32_t sx_norm_fr_spelled_types[SX_NORM_FR_SPELLED_TYPE_COUNT];
#define SX_NORM_FR_STEP_TYPES                                                                    \
  {                                                                                              \
    .symbol = SX_NORM_FR_SYMBOL, .letters_digits = SX_NORM_FR_LETTERS_DIGITS,                    \
    .decimal_digits = SX_NORM_FR_DECIMAL_DIGITS, .fraction_slash = SX_NORM_FR_FRACTION_SLASH,    \
    .phone_group = SX_NORM_FR_PHONE_GROUP, .phone_area = SX_NORM_FR_PHONE_AREA,                  \
    .phone_separator = SX_NORM_FR_PHONE_SEPARATOR, .date_separator = SX_NORM_FR_DATE_SEPARATOR,  \
    .date_day = SX_NORM_FR_DATE_DAY, .date_month = SX_NORM_FR_DATE_MONTH,                        \
    .date_year = SX_NORM_FR_DATE_YEAR, .unit = SX_NORM_FR_UNIT,                                  \
    .unit_slash = SX_NORM_FR_UNIT_SLASH, .web_dot = SX_NORM_FR_WEB_DOT,                          \
    .initial = SX_NORM_FR_INITIAL, .initial_dot = SX_NORM_FR_INITIAL_DOT,                        \
    .abbreviation = SX_NORM_FR_ABBREVIATION                                                      \
  }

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
/* French rule 18: Roman numerals (XXIe, Louis XIV), then the dates. */
sx_status_t sx_norm_fr_rule_date(const sx_norm_classifier_t*, sx_text_token_t*, sx_text_token_list_t*);

/* Ordinal (rule 6 on the token): digits and one of the descriptor's
 * suffixes. */
sx_status_t sx_norm_fr_classify_ordinal(const sx_norm_classifier_t* classifier,
                                        sx_text_token_t* token, sx_text_token_list_t* list);

/* Merges a number written in dot groups into its last group `token`. */
sx_status_t sx_norm_fr_merge_digit_groups(sx_text_token_t* token, sx_text_token_list_t* list);

/* The French group merge: dot groups, or thousands parted by single spaces
 * (1 000, 12 345 678) when a space stands before `token`. */
sx_status_t sx_norm_fr_merge_thousands(sx_text_token_t* token, sx_text_token_list_t* list);

/* Group-end tests of the French number and money rules. */
sx_status_t sx_norm_fr_number_group_end(const sx_text_token_t* token, bool* end);
sx_status_t sx_norm_fr_money_group_end(const sx_text_token_t* token, bool* end);

/* Whether the type is a number a unit, symbol or noun counts: 4, 5 or 12. */
bool sx_norm_fr_is_count(int32_t type);
/* The measure that an abbreviation token reads, or NULL. */
const sx_norm_fr_measure_t* sx_norm_fr_measure(const sx_norm_romance_t* romance, const sx_text_token_t* token);

/* Verbaliser rules by number. */
extern const sx_norm_verbalize_rule_t sx_norm_fr_verbalize_rules[];

/* Row of the month word of a month token (a table of `count` rows): its
 * word index, or the number it holds minus 1 (then stored as its word
 * index); -1 when it names no month. */
int32_t sx_norm_fr_month_row(sx_text_token_t* month, int32_t count);

/* Writes the money reading (sx_norm_fr_write_money) of a token of `type`
 * in `romance`'s words (with the language's `settings`); failure pushes
 * the writers' tags and `tag`. */
sx_status_t sx_norm_fr_speak_amount(const sx_norm_romance_t* romance, const sx_norm_language_t* settings,
                                    sx_text_token_t* token, int32_t type, int32_t gender, const char* tag);

/* The descriptor of the language whose words are written. */
const sx_norm_romance_t* sx_norm_fr_spoken_romance(const sx_norm_verbalizer_t* verbalizer);

/* Verbaliser rules that Spanish shares, with the descriptor's words and
 * writers: cardinals (3), negative numbers (4), the range dash (5),
 * symbols (8), the decimal comma (9), web addresses (14), money (15),
 * abbreviations (16), telephone numbers (17); and the AM / PM letters of a
 * clock time (in rule 12). */
sx_status_t sx_norm_fr_speak_cardinal(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_fr_speak_negative(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_fr_speak_range(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_fr_speak_decimal(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_fr_speak_money(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_fr_speak_abbreviation(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_fr_speak_am_pm(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token);
sx_status_t sx_norm_fr_speak_symbol(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_fr_speak_web(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);
sx_status_t sx_norm_fr_speak_telephone(const sx_norm_verbalizer_t*, sx_text_token_t*, sx_text_token_list_t*);

#endif /* SX_TEXT_NORMALIZERS_FR_FR_RULES_H */
