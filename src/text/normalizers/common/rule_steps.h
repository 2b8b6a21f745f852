/* Classifier rule steps that several languages share. Each reads the type
 * numbers it sets from the language's settings record (`types`, the special
 * types and the tags), so a language lists the step in its rule table
 * instead of writing it again. The steps push the same step tags in every
 * language. */
#ifndef SX_TEXT_NORMALIZERS_COMMON_RULE_STEPS_H
#define SX_TEXT_NORMALIZERS_COMMON_RULE_STEPS_H

#include <stdbool.h>

#include "sx_vesk.h"
#include "text/normalizers/engine.h"
#include "text/token.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Range (class below 1): two digit runs joined by one "-" ("3-5"), or by
 * one "~" in a language that splits on "~" (split_on_tilde), are cut into
 * number, dash, number; each number goes through the language's own number
 * rule (rule 3) and the dash becomes type 6; a number dialled with a
 * leading zero is not a range. Failures: the cut 310
 * "b6de893" then "add9a70"; the number rule "ef7cf37" then "add9a70". */
sx_status_t sx_norm_rule_range(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                               sx_text_token_list_t* list);

/* Negative number (class below 1): "-" and at least one digit becomes
 * type 5. */
sx_status_t sx_norm_rule_negative(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                  sx_text_token_list_t* list);

/* Whole-token symbol: the whole text is one of the language's split-off
 * symbols; it becomes types.symbol. The rule acts while the token is less
 * settled than a symbol (class below the symbol type's class). Failures:
 * "125460a" then "6546c81". */
sx_status_t sx_norm_rule_symbol(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                sx_text_token_list_t* list);

/* Letters and digits (class below 0.5): a token of at least two characters,
 * all letters of the language or digits with at least one of each, becomes
 * types.letters_digits. Such a token that ends in an era (AD, BC, CE, AE,
 * BD, BE or BCE) after digits only is cut: the digits become a cardinal and
 * the era the spelled-letter type. Failures: the letter test "d09bae9"; the
 * cut "b6de893" then "d09bae9". */
sx_status_t sx_norm_rule_letters_digits(const sx_norm_classifier_t* classifier,
                                        sx_text_token_t* token, sx_text_token_list_t* list);

/* Whether a text is all letters of the language and digits, with at least
 * one of each (*mixed). A malformed character: false. Failure of the
 * letter test: "d09bae9". */
sx_status_t sx_norm_letters_and_digits(sx_text_language_t language, const char* text, bool* mixed);

/* Fraction (class below 2): two digit runs (each may begin with "-") around
 * one "/", not a number dialled with a leading zero, are cut into three
 * tokens and both numbers go through the language's rules; when both come
 * out a number (types 4, 5 or types.decimal_digits) the "/" becomes
 * types.fraction_slash, unless the two are a rating (the settings'
 * `ratings`: 4.5/5, Rated 4/5, 15/20 in French), read with the rating's
 * word, or 24/7 or 50/50, said as two numbers with the language's word
 * between them or none, or a larger number over a smaller (the settings'
 * `slash_pairs`: 120/80 after a word of blood pressure, read with its
 * word; elsewhere as 24/7; beside a formula a fraction). Failures: the
 * cut "b6de893" then "4e0315b"; the rules the settings' rule-loop tag then
 * "4e0315b". */
sx_status_t sx_norm_rule_fraction(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                  sx_text_token_list_t* list);

/* Telephone numbers (class below 2): "(ddd)" becomes types.phone_area
 * where it begins with "0" or digits follow it (glued or one space on);
 * digits after a "+" that the rule engine did not read as a number's sign
 * a group; digit groups with at least two equal
 * separators ",", "-", "." or "/" (none side by side, at least four digits),
 * or a number dialled with a leading zero (sx_norm_dialled_with_zero), are
 * cut into groups and separators; groups after an area code, three groups
 * cut at full stops by the tokeniser, and digit groups parted by single
 * spaces in a telephone number's shape (after "+" and a country code, an
 * area code that begins with "0", or three groups and more ending in four
 * digits: +49 30 1234567, 030 1234567, 555 123 4567) are typed in place.
 * Failures: the cut's entries, then "9b4af73" and "00f2533". */
sx_status_t sx_norm_rule_telephone(const sx_norm_classifier_t* classifier,
                                   sx_text_token_t* token, sx_text_token_list_t* list);

/* A rating's "/" (settings' `ratings`) reads as the language's word between
 * the score and the total, the total first where the language says it so. */
sx_status_t sx_norm_read_rating(const sx_norm_language_t* settings, sx_text_token_t* score, sx_text_token_t* slash,
                                sx_text_token_t* total);

/* Whether a number is a total that a rating is given over: 5 or 10, and
 * 100 after a score with a decimal (4.5/5, 87.5/100). */
bool sx_norm_rating_total(const char* text, bool decimal);

/* A number dialled with a leading zero and one "-" or "/" after its area
 * code (030-1234567, 030/1234567): two to five digits that begin with "0",
 * the mark, then three digits or more, seven digits at least in all. The
 * range and fraction steps leave it to the telephone step. */
bool sx_norm_dialled_with_zero(const char* text);

/* Whether the token is a "." or ":" inside a web address: glued on both
 * sides (no space after the previous token or after this one), the previous
 * token neither " " nor ".", the next neither " " nor "\"" and not
 * beginning with a line feed (a tokeniser may keep "\n-" whole); a "." also
 * not followed by ".", "'" or a clause or end mark
 * (sx_norm_clause_or_end_mark), nor by closing marks alone
 * (sx_norm_closing_marks_follow). */
bool sx_norm_web_mark_inside(const sx_text_token_t* token);

/* Whether the token is a clause or end mark: ",", ":", ";", "?" or "!". */
bool sx_norm_clause_or_end_mark(const sx_text_token_t* token);

/* Whether the tokens glued after the token, up to a space, a line feed or
 * the end, are closing brackets and quotes (at least one), perhaps followed
 * by more sentence and clause marks: a sentence that ends inside brackets
 * or quotes ("optional.)", "hello.”"), no web address. */
bool sx_norm_closing_marks_follow(const sx_text_token_t* token);

/* Whether the tokens glued after the token, up to a space, a line feed or
 * the end, are closing brackets, quotes, sentence and clause marks alone
 * (at least one): a number or an amount ends there as before a space
 * ("000)", "000”.", "5€)"). */
bool sx_norm_marks_end_word(const sx_text_token_t* token);

/* Units (class below 4), with types.unit, types.unit_slash and the
 * language's unit trie and words (settings->units): a unit after a number;
 * two units after a word or around a web dot; a unit after a unit; a number
 * and unit written together ("5KM", cut, the number part through the rules
 * and the language's group merge); units per unit written together
 * ("KM/H", "5KM/H": the piece before the "/" is the unit); a "/" between
 * two unit texts. Failures: the step's entries then
 * "83668b7". */
sx_status_t sx_norm_rule_units(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                               sx_text_token_list_t* list);

/* Whether a unit of `row` after a number reads as the ordinary word it
 * also is: its abbreviation is one of units.also_words and the next token
 * past the separators begins with a letter of the language (*word). The
 * letter test's failure passes its status up. */
sx_status_t sx_norm_unit_reads_as_word(const sx_norm_language_t* settings, const sx_text_token_t* token,
                                       int32_t row, bool* word);

/* What the units rule with unit pairs (Korean, Japanese) asks: the type of
 * a Latin word that may be a unit, whether a token's written word holds the
 * language's own script (a failure passes its status up), and the tag a
 * failed unit lookup pushes (or NULL). */
typedef struct sx_norm_unit_pairs_t {
  int32_t latin_type;
  sx_status_t (*native_script)(const sx_text_token_t* token, bool* native);
  const char* lookup_tag;
} sx_norm_unit_pairs_t;

/* Units (class below 4) with pairs first: after anything but a number, a
 * unit text after a Latin word (or a web dot after one) that is a unit too
 * makes both units, unless the token's written word holds the language's
 * own script; a unit text one or two tokens after a unit is a unit. Then
 * the units step above. Failures: the steps' entries, then "83668b7". */
sx_status_t sx_norm_rule_unit_pairs(const sx_norm_classifier_t* classifier, const sx_norm_unit_pairs_t* pairs,
                                    sx_text_token_t* token, sx_text_token_list_t* list);

/* Whether the upper-cased texts of both tokens are unit abbreviations or
 * unit words of the language (settings->units): the test of a "/" between
 * two units. Upper-casing failure: "25590ac". */
sx_status_t sx_norm_unit_texts(const sx_norm_language_t* settings, const sx_text_token_t* left,
                               const sx_text_token_t* right, bool* both);

/* Verbaliser rule of the units step: a unit reads its singular word after
 * "1" or the unit slash (nearest non-separator token), else its plural; a
 * unit right after another unit (or after a web dot after one) turns that
 * one's words into its singular; the slash reads units.per_word. Failures:
 * "656128c". */
sx_status_t sx_norm_speak_units(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                sx_text_token_list_t* list);

/* Initial (class below 2): a "." after a one-byte capital letter: the
 * letter becomes types.initial and the "." types.initial_dot. Failures: the
 * capital test, then "6f9fddc" and "97ef05a". */
sx_status_t sx_norm_rule_initial(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                 sx_text_token_list_t* list);

/* Verbaliser rule of the initial: the "." after it (types.initial_dot) is
 * silent. */
sx_status_t sx_norm_speak_initial(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                  sx_text_token_list_t* list);

/* Numbered reference (class below 5): the "." `token` glued after one of
 * the settings' `references` (Nr. 12, p. 45, Art. 5), written after a
 * space, a line end, an opening mark or nothing, with a space and a number
 * after the "." and, after a number, no unit's short form (10 sec. 2):
 * the word and its "." are joined into `token`, of types.abbreviation with
 * the row's word_index (SX_NORM_REFERENCE_ROW - row), and *read is set. An
 * article elided before the word stays glued to it (l'art. 3), and is
 * said before the row's words (L'ARTICLE).
 * A language's abbreviation rule asks it before its own table. Failures:
 * upper-casing, the join, then "7a21c3e". */
sx_status_t sx_norm_read_reference(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                   sx_text_token_list_t* list, bool* read);

/* Whether a day stands right before `month`, next to it or across one date
 * separator ("5 Januar", "5.1.2020"): that month is its day's, and a day
 * after it does not say it again. */
bool sx_norm_month_has_day(const sx_norm_language_t* settings, const sx_text_token_t* month);

/* Numeric-date context. before: the four tokens before are, nearest first,
 * a date separator, a month, a separator and a year. after: the four tokens
 * after are a separator, a day or month, a separator, a day or month. A
 * missing token: false. */
bool sx_norm_numeric_date_context(const sx_norm_language_t* settings, const sx_text_token_t* token,
                                  bool before);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_COMMON_RULE_STEPS_H */
