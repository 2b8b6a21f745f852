/* The rule engine shared by every language's normaliser.
 *
 * A classifier gives each token of a list a language-specific type; a
 * verbaliser writes the spoken words of each typed token. Both run the
 * language's numbered rules in the language's rule order: classifier rule i
 * recognises a construct and sets its types, verbaliser rule i speaks the
 * types that classifier rule i sets.
 *
 * What differs between languages is data: a settings record
 * (sx_norm_language_t) holds the rule functions, the type-class table, the
 * special types, the types of the shared rule steps, the split, join and
 * spelling choices and the propagation tags. A language plugs in by defining
 * one settings record in its folder (src/text/normalizers/<lang>/) and
 * naming it in its profile; HACKING.md ("Adding a language") lists the
 * files. */
#ifndef SX_TEXT_NORMALIZERS_ENGINE_H
#define SX_TEXT_NORMALIZERS_ENGINE_H

#include <stddef.h>
#include <stdbool.h>
#include <stdint.h>

#include "sx_vesk.h"
#include "text/language.h"
#include "text/normalizers/context.h"
#include "text/token.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct sx_norm_language_t sx_norm_language_t;

/* Rule ids every language shares; a language numbers its own from 6 on
 * (<lang>/<lang>_types.h). */
enum {
  SX_NORM_RULE_WORD = 0,
  SX_NORM_RULE_CUSTOM = 1,
  SX_NORM_RULE_PUNCTUATION = 2,
  SX_NORM_RULE_NUMBER = 3,
  SX_NORM_RULE_NEGATIVE = 4,
  SX_NORM_RULE_RANGE = 5
};

/* What a classifier rule sees: the language's settings and the front end's
 * classifier context. */
typedef struct sx_norm_classifier_t {
  const sx_norm_language_t* settings;
  const sx_text_classifier_context_t* context;
} sx_norm_classifier_t;

/* A classifier rule: tests its pattern on `token` and may set types (of the
 * token and of neighbours), split, merge or re-classify pieces. A rule keeps
 * `token` alive: merges always end in the token under the rule, and splits
 * keep the token as the first piece. */
typedef sx_status_t (*sx_norm_classify_rule_t)(const sx_norm_classifier_t* classifier,
                                               sx_text_token_t* token,
                                               sx_text_token_list_t* list);

/* What a verbaliser rule sees: the language's settings and the front end's
 * verbaliser context (the noun classes that agreement rules read). */
typedef struct sx_norm_verbalizer_t {
  const sx_norm_language_t* settings;
  const sx_text_verbalizer_context_t* context;
} sx_norm_verbalizer_t;

/* A verbaliser rule: writes (or clears) the normalised text of `token` when
 * its type is one that the classifier rule of the same number sets. */
typedef sx_status_t (*sx_norm_verbalize_rule_t)(const sx_norm_verbalizer_t* verbalizer,
                                                sx_text_token_t* token, sx_text_token_list_t* list);

/* How the split step looks for split-off symbols in an unclassified token. */
typedef enum sx_norm_symbol_scan_t {
  SX_NORM_SYMBOL_SCAN_AT_POSITION = 0, /* the text from each character on: long symbols count */
  SX_NORM_SYMBOL_SCAN_CHARACTER = 1    /* each character alone: one-character symbols only */
} sx_norm_symbol_scan_t;

/* A language's own choice of how to cut an unclassified token (the split
 * step): sets *separator (0: do not cut) and *split_symbols, and may hand a
 * changed copy of the text to cut in *text_to_cut (the caller frees it;
 * NULL: cut the token's own text). */
typedef sx_status_t (*sx_norm_split_choice_t)(const sx_norm_classifier_t* classifier,
                                              const sx_text_token_t* token, char* separator,
                                              int* split_symbols, char** text_to_cut);

/* A language's extra work on each spelled piece after it got its type; a
 * failure pushes its own entries and tags. */
typedef sx_status_t (*sx_norm_spelled_piece_t)(sx_text_token_t* piece);

/* Propagation tags of the classifier entry's steps. */
typedef struct sx_norm_entry_tags_t {
  const char* rule_loop; /* a rule failed */
  const char* split;     /* any failure of the split step */
  const char* join;      /* the apostrophe join, then `passes` */
  const char* passes;    /* the join or the spelling pass failed */
} sx_norm_entry_tags_t;

/* The types the shared rule steps (common/rule_steps.h) set and read, in
 * the language's numbering. */
typedef struct sx_norm_types_t {
  int32_t symbol;          /* whole-token split-off symbol */
  int32_t letters_digits;  /* letters mixed with digits */
  int32_t decimal_digits;  /* digits after the decimal mark */
  int32_t fraction_slash;  /* the "/" of a fraction */
  int32_t phone_group;     /* digit group of a telephone number */
  int32_t phone_area;      /* "(ddd)" area code */
  int32_t phone_separator; /* separator inside a telephone number */
  int32_t date_separator;  /* separator of a numeric date */
  int32_t date_day;
  int32_t date_month;
  int32_t date_year;
  int32_t unit;            /* unit (word_index = row of the unit tables) */
  int32_t unit_slash;      /* "/" between units */
  int32_t web_dot;         /* "." inside a web address */
  int32_t initial;         /* capital letter of an initial */
  int32_t initial_dot;     /* the "." after an initial */
  int32_t abbreviation;    /* abbreviation, a numbered reference too (Nr. 12) */
} sx_norm_types_t;

/* An abbreviation that stands before a number (Nr. 12, p. 45), written
 * upper case with its ".", the words it reads there, those it reads before
 * a range (S. 45–50 SEITEN; NULL: the same), and whether a number before
 * it makes it the short form of a unit instead (10 sec. 2 SECONDS). */
typedef struct sx_norm_reference_t {
  const char* written;
  const char* spoken;
  const char* before_range;
  bool unit_after_number;
} sx_norm_reference_t;

/* The word_index of a numbered reference of row r of the settings'
 * `references` is SX_NORM_REFERENCE_ROW - r. */
enum { SX_NORM_REFERENCE_ROW = -100 };

/* The unit words the units step reads for its "/"-between-units test, and
 * the language's own group merge that it runs on a three-digit number part. */
typedef struct sx_norm_units_t {
  int32_t count;                       /* rows, parallel to the unit abbreviations */
  const char* const* abbreviations;
  const char* const* singular;
  const char* const* plural;
  const char* per_word;                /* spoken for the "/" between units */
  sx_status_t (*merge_digit_groups)(sx_text_token_t* token, sx_text_token_list_t* list);
  /* A number part that the telephone rule typed counts as a cardinal. */
  bool number_may_be_phone_group;
  /* Two units after a word (KM H) count only when the second is a whole
   * written word. */
  bool pair_needs_whole_word;
  /* A unit after a unit counts the unit two tokens back whatever stands
   * between (KM/H/S, KM / H), and a lone "/" finds its units past the
   * spaces around it; else the unit two back counts only across a
   * web-address dot, and the "/" needs its units right beside it. */
  bool units_two_back;
  /* Abbreviations (rows of `abbreviations`, NULL-terminated; NULL: none)
   * that are also ordinary words of the language: after a number and
   * before a word they read as the word (A LAS TRES MI MADRE); at the end
   * of a phrase, before a mark, after a decimal number, written in
   * capitals, and before one of `also_words_unit_before`, as the unit. */
  const char* const* also_words;
  /* Upper-case words (NULL-terminated; NULL: none) before which one of
   * also_words still reads as the unit: the prepositions, conjunctions,
   * articles and adverbs of time and place that the word never precedes
   * (5 MI DE DISTANCIA, 10 MI AYER). A word written with an apostrophe
   * (dall'hotel) is looked up by its part before the apostrophe. */
  const char* const* also_words_unit_before;
} sx_norm_units_t;

/* A word or abbreviation that scales an amount (2 million, 1,5 Mio., $300K),
 * upper case; a written abbreviation reads as its word, in the singular
 * for an amount of one (`one`) and else in the plural (`many`); a
 * written word (both NULL) reads as written. */
typedef struct sx_norm_money_scale_t {
  const char* written;
  const char* one;
  const char* many;
  bool joins; /* the language's joining word comes before the currency
                 (UN MILLÓN DE EUROS; not after MIL) */
  bool dotted; /* written with a "." that the abbreviation rule reads (Mio.) */
} sx_norm_money_scale_t;

/* What the shared money steps (common/rule_money.cpp) ask of a language. */
typedef struct sx_norm_money_t {
  int32_t money;          /* amount with a sign or code */
  int32_t negative_money; /* negative amount with a sign or code */
  int32_t currency;       /* sign or code read after its amount */
  const char* decimal_mark; /* "." or "," */
  const sx_norm_money_scale_t* scales;
  int32_t scale_count;
  /* An amount below two takes the singular scale word (French and
   * Portuguese 1,5 million); else only an amount of exactly one does. */
  bool below_two_is_one;
  /* A whole number with a thousands letter glued after it (50k, 10K) reads
   * as the number of thousands it makes, where the language's numbers
   * group by ten thousands and have no phrase for "fifty thousand"
   * (Japanese 50k ゴマン, as 50000). */
  bool thousands_join;
  /* Said between a scale word (or a whole number of millions) and the
   * currency (DE, DI), or NULL; `joiner_elided` before a currency word
   * that starts with a vowel (D'), or NULL. */
  const char* joiner;
  const char* joiner_elided;
  /* Words (NULL-terminated, lower case) that ask for a price after them
   * (costs, price, fee): a code that is also a common acronym (CAD, PHP)
   * reads as money after one of them before any amount. */
  const char* const* price_words;
  /* The language's own type for the cardinal "1", read as a number like
   * any cardinal (Italian UN), or SX_TEXT_TOKEN_TYPE_NONE where it has none. */
  int32_t one;
  /* Currency signs of the language's own that an amount begins with,
   * beside the signs every language reads ($, €, £, ...): NULL-terminated
   * (Portuguese R$), or NULL for none. A comparison sign or a "~" glued
   * before such an amount reads as before any other. */
  const char* const* own_signs;
  /* A point after any sign or code is a decimal point ($3.459, €1.500:
   * THREE POINT FOUR FIVE NINE), as English writes it; else only after
   * the signs of currencies whose writers use the language's decimal
   * mark too (decimal_sign). */
  bool point_after_any_sign;
  /* Whether `rest` is an ending the language glues after an amount (the
   * Korean particles: ₩1.5에서), which reads after the amount as a word of
   * its own; NULL where the language has none. */
  bool (*amount_ending)(const char* rest);
  /* The words written between the two ends of a range of amounts, set
   * apart by spaces (to, bis, à), lower case and NULL-terminated, or NULL:
   * such a word shares a scale written once after the second end as a
   * range's dash does ($1.5 to $2 million). */
  const char* const* range_words;
} sx_norm_money_t;

/* The words of a comparison sign that opens a phrase before a number
 * (>90% of the cases, - <5 ms, Node (>= 18)) where the language says them
 * otherwise than between two terms: MORE THAN, not GREATER THAN. A NULL
 * word keeps the sign's own words (AT LEAST, 초과). */
typedef struct sx_norm_opening_comparison_t {
  const char* more;         /* ">" */
  const char* less;         /* "<" */
  const char* more_percent; /* ">" before a percentage (PIÙ DEL), or NULL: `more` */
  const char* less_percent; /* "<" before a percentage, or NULL: `less` */
  /* The last word of those words that the language elides before the
   * number (DEL, DE), or NULL; written `elided`, glued to the number's
   * first word (DELL'UNO, D'UNE), where that word begins with one of the
   * NULL-terminated `elides_before` (the vowels; UN, which UNE begins with). */
  const char* elidable;
  const char* elided;
  const char* const* elides_before;
} sx_norm_opening_comparison_t;

/* The words of the signs every language reads beside numbers and units:
 * "~" before a number (ABOUT), "±", the fractions "½", "¼" and "¾" alone
 * and glued after a number (ONE HALF, 1½: ONE AND A HALF), and the prefix
 * a unit takes after "µ" (MICRO, glued to the unit's word). */
typedef struct sx_norm_sign_words_t {
  const char* about;
  const char* plus_minus;
  const char* fractions[3]; /* ½ ¼ ¾ alone */
  const char* mixed[3];     /* ½ ¼ ¾ after a number */
  /* The words a mixed fraction takes after a number whose last spoken
   * syllable ends in a vowel (Korean 와 for 과), or NULL: `mixed`. */
  const char* mixed_after_vowel[3];
  /* The spoken number one that becomes `one_before_mixed` before a mixed
   * fraction (EINS: EIN EINHALB), or NULL. */
  const char* one;
  const char* one_before_mixed;
  /* The first word of `mixed` is said glued to the number (Korean 일과). */
  bool mixed_glued;
  const char* micro;
  /* An S or R that begins the unit's word is doubled after the prefix
   * (Portuguese MICROSSEGUNDOS), as the spelling that keeps its sound. */
  bool micro_doubles;
  /* "+" glued before a number that no term stands before (+12%, (+3.2%)):
   * the number's sign, not the sum of a formula (PLUS, MÁS, 플러스). */
  const char* plus;
  /* The signs of calculations: "÷", "≈" between two terms (before a number
   * with no term before it "≈" reads `about`), "≠", "·" between two
   * numbers, "π". */
  const char* divided_by;
  const char* approximately_equals;
  const char* not_equal;
  const char* times;
  const char* pi;
  /* "^" between two terms: an exponent of 2 or 3 reads `squared` or
   * `cubed` in its place, any other `power_before`, the exponent and
   * `power_after` (NULL for nothing): TO THE POWER OF TEN; 의 십 제곱. */
  const char* squared;
  const char* cubed;
  const char* power_before;
  const char* power_after;
} sx_norm_sign_words_t;

/* The word_index the engine gives a comparison sign that opens a phrase
 * before a number, and before a percentage: the verbaliser entry reads it
 * with the words of `opening_comparison`. */
enum {
  SX_NORM_OPENING_COMPARISON = -2,
  SX_NORM_OPENING_COMPARISON_PERCENT = -3
};

/* The word_index of a word that parts two numbers, the score word or a
 * rating's word (TO, OUT OF, A, SU): no number before it agrees with it as
 * with a noun (Italian 1:1 UNO A UNO, not UN A). */
enum { SX_NORM_NUMBER_LINK = -4 };

/* The word_index the stream gives, in the tokens it shows a rule that reads
 * ahead, a token that a piece may still continue: only its first character
 * is final (a letter shows it is no number, whatever word it becomes). */
enum { SX_NORM_STILL_TYPED = -9 };

/* The word_index of a verse number after its chapter, the ":" between
 * them joined into it (John 3:16): a language that says the words for
 * chapter and verse reads the two numbers with them. */
enum { SX_NORM_VERSE_NUMBER = -10 };

/* Whether the word before the number `first` names a book of the
 * settings' `verse_books` (its chapter, before the verse). */
bool sx_norm_verse_book_before(const sx_norm_language_t* settings, const sx_text_token_t* first);

/* Ratings written with a "/": a number with a decimal over 5, 10 or 100
 * (4.5/5, 8.7/10), a whole number over 5, 10 or 100 after one of
 * `words_before` (Rated 4/5, It got 92/100; past up to two of `objects`,
 * I gave it a 9/10) or after one of `verdicts` and its colon (Overall:
 * 9/10), or over 5 or 10 before one of `words_after` (4/5 stars), over 5,
 * 10 or 100 opening a phrase before one of `judging`, any number up to
 * `any_over` over it (15/20, 12,5/20 in French), and up to `marks_over`
 * over it where a word of `words_before` or `verdicts` stands before it as
 * before 5, 10 and 100 (Italian 28/30); the "/" reads `out_of`. 50/50
 * reads `even_split` between its numbers (nothing where NULL). */
typedef struct sx_norm_ratings_t {
  const char* out_of;                /* OUT OF, VON, SUR; NULL: no ratings */
  bool total_first;                  /* the total is said first: 5 中 4.5 */
  const char* const* words_before;   /* upper case, NULL-terminated, or NULL */
  const char* const* words_after;    /* upper case, NULL-terminated, or NULL */
  int32_t any_over;                  /* 0 for none; a decimal too (12,5/20) */
  /* The words a rating is given to, between a word of `words_before` and
   * the score (I rate it 9/10), upper case, NULL-terminated, or NULL. */
  const char* const* objects;
  /* Words of judging that a rating opening a phrase comes before (10/10
   * would recommend), upper case, NULL-terminated, or NULL. */
  const char* const* judging;
  const char* even_split;            /* said between the numbers of 50/50 */
  /* The words of a verdict, which make a rating before their colon only
   * (Overall: 9/10), upper case, NULL-terminated, or NULL. */
  const char* const* verdicts;
  int32_t marks_over;                /* 0 for none: the total of marks (30) */
} sx_norm_ratings_t;

/* Two whole numbers parted by "/" whose first is the larger are no
 * fraction: after one of `pressure_words` (a few words back in the clause,
 * Blood pressure 120/80) the "/" reads `over`; elsewhere the two read as
 * 24/7 does, `round_the_clock_word` between them (a season, 2023/24, with
 * no word), but for a "/" beside a
 * sign of a formula or after a verb of calculating, which stays a
 * fraction's. */
typedef struct sx_norm_slash_pairs_t {
  const char* const* pressure_words; /* upper case, NULL-terminated, or NULL */
  const char* over;                  /* OVER, ZU, 에 */
} sx_norm_slash_pairs_t;

/* The word_index the engine gives a sign of sx_norm_sign_words_t that it
 * cut off (typed types.symbol); the verbaliser entry reads its words. */
enum {
  SX_NORM_SIGN_ABOUT = -5,
  SX_NORM_SIGN_PLUS_MINUS = -6,
  SX_NORM_SIGN_FRACTION = -7,
  SX_NORM_SIGN_MIXED_FRACTION = -8,
  /* -9 is SX_NORM_STILL_TYPED */
  SX_NORM_SIGN_PLUS = -10,
  SX_NORM_SIGN_DIVIDED_BY = -11,
  SX_NORM_SIGN_APPROXIMATELY = -12,
  SX_NORM_SIGN_NOT_EQUAL = -13,
  SX_NORM_SIGN_TIMES = -14,
  SX_NORM_SIGN_PI = -15,
  SX_NORM_SIGN_POWER = -16
};

/* The words that tell what a dash set apart by spaces between two terms is
 * (minus_word). Every list is upper case and NULL-terminated, or NULL for
 * none; a row of several words matches them one after the other across
 * the spaces between them (WHICH IS). */
typedef struct sx_norm_spaced_dash_t {
  /* The letters that are words of the language, lower case (a, I; y, o, e,
   * u): such a letter with a word after it is a word (x = 5 - a safe
   * default). Any other letter is a term, whatever follows it (y = 3 - x
   * here). */
  const char* const* one_letter_words;
  /* A verb of calculating right before the first number (Subtract 5 - 2,
   * Rechne 10 - 3): the dash between two numbers is a minus. */
  const char* const* calculating_verbs;
  /* A question right before the first number that the second closes with
   * "?" (What is 15 - 7?). */
  const char* const* questions;
  /* A word of result after the second number and a number after it (15 -
   * 7 is 8, equals 8). */
  const char* const* results;
  /* After the second number, a comma, one of these and a number (12 - 4,
   * which is 8; also 8; soit 8). */
  const char* const* which_is;
  /* Two bare numbers parted by a dash that falls or ties (3 - 2, 2-1, 2-2)
   * and make no calculation read as a score, with `score_word` between
   * them; a rising pair stays a range. */
  bool falling_pair_scores;
  /* The words after the second number that keep such a pair a range, as a
   * unit does (3 - 2 Uhr, 20 - 10 Grad), or NULL. */
  const char* const* range_nouns;
  /* The words right before the first number that keep such a pair a
   * range, spans of the clock (Nachtschicht 22 - 6), or NULL. */
  const char* const* range_words_before;
  /* The words that link a calculation to its answer (12 - 4는 8입니다,
   * 12 - 4は8です), glued after the digits of the last term or standing
   * after it, or NULL for none: with a number after them they make a dash
   * set apart by spaces between two terms before them the minus
   * (sx_norm_answer_follows). */
  const char* const* answer_links;
} sx_norm_spaced_dash_t;

/* The words of a score, a vote, a game or a ratio in the clause of a ":"
 * glued between a number above 24 and two digits below 60 (gewannen 28:25,
 * 35:34 Stimmen, 35:34로 이겼습니다): the ":" reads `score_word`, not as
 * minutes and seconds (42:15). Lists are NULL-terminated, or NULL. */
typedef struct sx_norm_colon_scores_t {
  /* Whole words, upper case, among the six words before the first number
   * or the two after the second in its clause. */
  const char* const* words;
  /* The beginnings of such words, as written (이겼, 勝), for languages
   * whose words take endings or particles glued after them. */
  const char* const* stems;
  /* Words right before the first number that keep minutes and seconds
   * whatever the clause holds (won the race IN 42:15), upper case. */
  const char* const* times_before;
} sx_norm_colon_scores_t;

struct sx_norm_language_t {
  sx_text_language_t language;

  /* Rules, indexed by rule id (not by position in the order). */
  int32_t rule_count;
  const sx_norm_classify_rule_t* classify_rules;
  const sx_norm_verbalize_rule_t* verbalize_rules;

  /* Class of each type: a rule acts on a token only while the class of the
   * token's type is below the rule's threshold. */
  int32_t type_count;
  const float* type_classes;

  /* Special types of the numbering. */
  int32_t apostrophe_type;      /* lone "'" (a SYMBOL in the kind pass), or -1 */
  int32_t separator_type;       /* single-space token */
  int32_t spelled_letter_type;  /* one spelled character */
  int32_t spelled_digit_type;   /* one spelled digit */
  int32_t join_after_apostrophe_type; /* also joined after an apostrophe, or -1 */

  /* Types of the shared rule steps. */
  sx_norm_types_t types;
  sx_norm_units_t units;

  /* Split step. */
  sx_norm_symbol_scan_t symbol_scan;
  bool split_on_tilde;          /* a "~" also re-tokenises (after symbols and "-") */
  bool pieces_take_dash_follows;

  /* Spelling pass: these types are cut into one token per character, and so
   * is a domain token whose row lies in [domain_spell_first, domain_spell_last]
   * (or, with a `domain_spelled` table below, whose row the table marks). */
  int32_t spelled_type_count;
  const int32_t* spelled_types;
  int32_t domain_type;
  int32_t domain_spell_first;
  int32_t domain_spell_last;

  /* Kind pass at the end of classification and verbalisation
   * (sx_norm_set_kinds): the type that becomes SPELL, or -1 for none. */
  int32_t kind_spelling_type;
  /* The verbaliser's kind pass has no spelling type (a token keeps the
   * kind SPELL the classifier gave it). */
  bool verbalizer_spells_nothing;

  sx_norm_entry_tags_t tags;

  /* Optional language hooks (NULL: the common behaviour above). */
  sx_norm_split_choice_t split_choice;   /* replaces the symbol / "-" / "~" scan */
  sx_norm_spelled_piece_t spelled_piece; /* runs on every spelled piece */
  bool no_apostrophe_join;               /* the language joins no apostrophes */
  bool pieces_space_follows;             /* every split piece but the last takes
                                            space follows (else the tokeniser's flag) */
  bool ascii_letters_only;               /* the language has no letters of its own
                                            (its letter test answers nothing): the
                                            entry counts ASCII letters only */
  /* Per domain row (0 to domain_spelled_count - 1): whether a domain token of
   * that row is spelled. NULL: the range above decides. A row outside the
   * table is never spelled. */
  const bool* domain_spelled;
  int32_t domain_spelled_count;

  /* What the language's own rule functions read beyond this record (French
   * and Spanish: sx_norm_romance_t), or NULL. */
  const void* language_data;

  /* The facts of the shared money steps. */
  sx_norm_money_t money;

  /* The word of an "x" glued after a number that ends its word (10x, 2,5x:
   * TIMES, MAL), or NULL: the "x" is cut off and read as this word. */
  const char* multiplier_word;
  /* The word of an "x" or "×" between the two numbers of a size or a
   * resolution (1920x1080, 4x4, 10 cm x 20 cm: BY, MAL, PAR), or NULL: the
   * sign keeps its reading there. */
  const char* size_word;
  /* A glued "x" between two numbers of up to two digits that fall (2x1,
   * 1x0) writes a score, as Brazilian match results do: it reads
   * `score_word` there, not `size_word`. */
  bool x_writes_scores;
  /* The word between the numbers of "24/7" (SUR), or NULL for none. */
  const char* round_the_clock_word;
  /* The words of a comparison sign that opens a phrase before a number. */
  sx_norm_opening_comparison_t opening_comparison;
  /* The word of a dash set apart by spaces that is the minus of a formula
   * (3x - 5 = 10: MINUS, MOINS), or NULL: such a dash stays silent. */
  const char* minus_word;
  /* The words that tell a minus, a range, a score or a pause apart there. */
  sx_norm_spaced_dash_t spaced_dash;
  /* Hours and minutes glued with "h" (14h30) write a clock time here,
   * which the language's rules read; where false they are an amount of
   * hours and minutes (1h30 ONE HOUR THIRTY MINUTES). */
  bool h_writes_clock_times;
  /* The word between the two numbers of a score or ratio (2:1 TO, ZU, À,
   * 대, タイ), for any mark that parts them, or NULL: a ":" glued between
   * two numbers that no clock reads stays the mark it is. */
  const char* score_word;
  /* The names of books whose chapter and verse follow them (Genesis 1:1),
   * upper case, NULL-terminated, or NULL: the ":" between the two numbers
   * is silent. */
  const char* const* verse_books;
  /* The three-digit numbers of public services (911, 112), NULL-terminated,
   * or NULL for none: in brackets alone, (911), such a number is dialled
   * and reads digit by digit as an area code does, where any other three
   * digits there read as a number ((500)). */
  const char* const* service_numbers;
  /* The words of calling after which a service number stands alone and is
   * dialled too (Call 911, Ruf die 112 an, llama al 112), up to two short
   * words between them, NULL-terminated, or NULL for none: elsewhere it
   * reads as a number (911 people, Porsche 911). */
  const char* const* dial_words;
  /* The words that make a ":" between a number above 24 and two digits
   * below 60 the score word, not the silent mark of minutes and seconds. */
  sx_norm_colon_scores_t colon_scores;
  /* Text is written without spaces (Japanese): words stand apart only by
   * the tokeniser's own separators, so the word before a token, not a
   * separator, tells whether a sign opens a word (~5), and a clock time may
   * be glued to the number after it (12:3010km): a ":" after a number up
   * to 24 is no score's where three digits or more follow it. */
  bool written_without_spaces;
  /* The byte length of the currency word the language writes glued after
   * an amount's digits (원 of 25,000원) that a text begins with, or 0; NULL
   * for none: the first end of a range set apart by a dash then ends in a
   * digit (10 - 20, $10 - $20), and with such a word too in a language
   * that has one (25,000원 - 40,000원). */
  size_t (*currency_word_at)(const char* text);
  /* How a rating reads ("4.5/5" FOUR POINT FIVE OUT OF FIVE). */
  sx_norm_ratings_t ratings;
  /* How a "/" between a number and a smaller one reads (120/80). */
  sx_norm_slash_pairs_t slash_pairs;
  /* The words of "~", "±", "½", "¼", "¾" and "µ". */
  sx_norm_sign_words_t sign_words;
  /* The abbreviations that stand before a number (NR., ABS., P., NO.),
   * ended by a row of NULLs, or NULL for none: glued before a "." with a
   * space and a number after it and no number before it, such a word reads
   * as the row says whatever the abbreviation table says (S. 12 SEITE), and
   * its "." ends no sentence; anywhere else it is what the other rules make
   * of it (I said No.; 10 sec.). */
  const sx_norm_reference_t* references;
};

/* Class of a token's current type; types outside the table count as
 * settled (a class no rule threshold reaches). */
float sx_norm_type_class(const sx_norm_language_t* settings, const sx_text_token_t* token);

/* Elides the last of the opening words of each comparison sign that opens
 * a phrase from token `start` on before its number's first word, as
 * `opening_comparison` says (PIÙ DELL'UNO). sx_norm_verbalize runs it; a
 * language that writes a number's words after that runs it again. */
sx_status_t sx_norm_elide_opening_comparisons(const sx_norm_language_t* settings, sx_text_token_list_t* list,
                                              int32_t start);

/* The token becomes `word`, a word that parts two numbers (the score word,
 * a rating's word) with the word_index SX_NORM_NUMBER_LINK; out of memory:
 * 200, status 1, the token unchanged. */
sx_status_t sx_norm_number_link(sx_text_token_t* token, const char* word);

/* The dash set apart by spaces after the space token `space` (its flag,
 * or a dash token of its own after it) becomes a token of its own typed
 * as a range's dash, which the language reads as its range word; `*dash`
 * is that token. Out of memory: 200, status 1, the tokens unchanged. */
sx_status_t sx_norm_spaced_range_dash(sx_text_token_list_t* list, sx_text_token_t* space, sx_text_token_t** dash);

/* What the words around two bare numbers parted by a dash set apart by
 * spaces (`left`, `right`) make of the dash, by the settings'
 * `spaced_dash`: a calculation (a minus: Calculate 10 - 3, What is 15 -
 * 7?, 15 - 7 is 8, 12 - 4, which is 8), none, or not known yet: the text
 * ends, or reaches `whole_end` (a token that may still grow; NULL: every
 * token is whole), while the words so far may still make one. */
typedef enum {
  SX_NORM_CALCULATION_NO,
  SX_NORM_CALCULATION_YES,
  SX_NORM_CALCULATION_PENDING
} sx_norm_calculation_t;
sx_norm_calculation_t sx_norm_spaced_calculation(const sx_norm_language_t* settings, const sx_text_token_t* left,
                                                 const sx_text_token_t* right, const sx_text_token_t* whole_end);

/* Whether the token is a comparison sign (> < >= <= ≥ ≤), which a number
 * may follow glued (>1,000, <1 000); false for NULL. */
bool sx_norm_comparison_sign(const sx_text_token_t* token);

/* Whether `text` is one of the settings' answer_links (letters compared
 * whatever their case). */
bool sx_norm_answer_link(const sx_norm_language_t* settings, const char* text);

/* Whether the answer of a calculation follows the term: one of the
 * settings' answer_links glued after its digits (4는) or the word after it
 * (4 は), and a number after that (12 - 4는 8입니다, 12 - 4は8です). */
bool sx_norm_answer_follows(const sx_norm_language_t* settings, const sx_text_token_t* term);

/* Whether a word of result (the settings' spaced_dash results: IS, EQUALS)
 * and a number or amount follow the term, or the currency sign set apart
 * after it ($10 - $3 is $7, 10 € - 3 € ist 7 €). */
bool sx_norm_result_follows(const sx_norm_language_t* settings, const sx_text_token_t* term);

/* Whether the amount from `first` to `term` (a sign before its digits,
 * glued after them or set apart after them) has after it the start of what
 * sx_norm_result_follows looks for, but the text ends, or reaches
 * `whole_end` (a token that may still grow), before it tells ("$10 - $3
 * is" and no number yet). */
bool sx_norm_result_pending(const sx_norm_language_t* settings, const sx_text_token_t* first,
                            const sx_text_token_t* term, const sx_text_token_t* whole_end);

/* Whether two amounts that a dash parts make a calculation, the dash its
 * minus: right after `last`, the last token of the second (its currency
 * word), a sign of a formula (10円-3円=7円) or one of the settings'
 * answer_links and a number (100円-50円は50円です); or a sign of a formula
 * between two terms in the clause before `first`, the first's number. A
 * bad character in the clause: its status. */
sx_status_t sx_norm_amounts_calculation(const sx_norm_language_t* settings, const sx_text_token_t* first,
                                        const sx_text_token_t* last, bool* calculation);

/* Whether the token is open to a rule with this threshold. */
bool sx_norm_class_below(const sx_norm_classifier_t* classifier, const sx_text_token_t* token,
                         float threshold);

/* Runs every rule of the language, in the context's rule order, on one
 * token. A type-0 token first takes a type from its kind (separator,
 * punctuation, custom). A rule id outside the language's rules: status 3. */
sx_status_t sx_norm_classify_rules(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                   sx_text_token_list_t* list);

/* The classifier entry: the rule loop on every token from position `start`
 * on, the split step (when `split` is set) for tokens no rule typed, then
 * the apostrophe join, the spelling pass and the kind pass. */
sx_status_t sx_norm_classify(const sx_norm_language_t* settings,
                             const sx_text_classifier_context_t* context,
                             sx_text_token_list_t* list, int32_t start, bool split);

/* The verbaliser entry: every verbaliser rule, in the rule order, on every
 * token from position `start` on, then the kind pass. */
sx_status_t sx_norm_verbalize(const sx_norm_language_t* settings,
                              const sx_text_verbalizer_context_t* context,
                              sx_text_token_list_t* list, int32_t start);

/* The common split choice of the split step: a split-off symbol found
 * (`symbol_scan`) cuts with separator " " and the symbols split off; else a
 * "-" cuts at "-"; else, with `split_on_tilde`, a "~" cuts at "~"; else
 * *separator stays 0. A bad UTF-8 lead byte: 101 "text", status 3. A
 * language's `split_choice` may start from this and add its own cut. */
sx_status_t sx_norm_split_scan(const sx_norm_classifier_t* classifier, const sx_text_token_t* token,
                               char* separator, int* split_symbols);

/* A rule row whose rule is not written yet: does nothing. */
sx_status_t sx_norm_rule_nothing(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                 sx_text_token_list_t* list);
sx_status_t sx_norm_speak_nothing(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                  sx_text_token_list_t* list);

/* Rules 0 and 1, the same in every language: a word of word characters
 * (class below 1) becomes type 1; a token with a custom pronunciation
 * (class below 100) becomes type 2. */
sx_status_t sx_norm_rule_word(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                              sx_text_token_list_t* list);
sx_status_t sx_norm_rule_custom(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                sx_text_token_list_t* list);

/* Rule 2 of most languages: an unclassified token (class below 0.5) that is
 * the language's punctuation becomes type 3; a "'" of class below 2 becomes
 * the settings' apostrophe type (when the language has one). */
sx_status_t sx_norm_rule_punctuation(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                     sx_text_token_list_t* list);

/* Verbaliser rules 0 and 1: the upper-cased text of a word; "{" + custom
 * pronunciation + "}" of a custom token. */
sx_status_t sx_norm_speak_word(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                               sx_text_token_list_t* list);
sx_status_t sx_norm_speak_custom(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                 sx_text_token_list_t* list);

/* Whether the token is a single quote the tokeniser cut off as a mark (a
 * curly quote that quotes: "'" of kind symbol), never a part of the word
 * beside it. */
bool sx_norm_quote_mark(const sx_text_token_t* token);

/* Verbaliser rule 2 that matches sx_norm_rule_punctuation: punctuation as
 * written, the lone apostrophe as a double quote. */
sx_status_t sx_norm_speak_punctuation(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                      sx_text_token_list_t* list);

/* The kind pass, from `first` to the end of its list. With S the separator
 * type, Q the apostrophe type and P the kind spelling type of the settings
 * (P <= 0: none), the first matching row decides: type S -> SEPARATOR;
 * Q -> SYMBOL; 3 -> SYMBOL (SPELL when P is 3); 2 -> CUSTOM (SPELL when P is
 * 2); P -> SPELL; anything else -> WORD, except that without a spelling type
 * a SPELL token stays SPELL. */
void sx_norm_set_kinds(const sx_norm_language_t* settings, sx_text_token_t* first);

/* A unit written after "µ" (types.unit, µg) whose spoken words do not
 * begin with the language's micro prefix gets it glued before them
 * (MICROGRAMS). Allocation: 200, status 1. */
sx_status_t sx_norm_speak_micro(const sx_norm_language_t* settings, sx_text_token_t* token);

/* Replaces the token's normalised text (NULL: silent). Takes ownership. */
void sx_norm_set_spoken(sx_text_token_t* token, char* text);

/* Sets the normalised text to a copy of `text` (200, status 1). */
sx_status_t sx_norm_set_spoken_copy(sx_text_token_t* token, const char* text);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_ENGINE_H */
