/* Token tests and edits that every language's rules share. The separator
 * tests read the language's separator type from its settings record. */
#ifndef SX_TEXT_NORMALIZERS_COMMON_RULE_HELPERS_H
#define SX_TEXT_NORMALIZERS_COMMON_RULE_HELPERS_H

#include <stddef.h>
#include <stdint.h>

#include "text/language_tables.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/engine.h"
#include "text/normalizers/tables.h"

namespace sx_norm {

/* At least one byte, all ASCII digits. */
bool digits(const char* s);
bool digits_n(const char* s, size_t n);
/* Value of a digit string of at most 9 digits, else -1. */
int64_t small_value(const char* s);
/* The token exists and its whole text is `text`. */
bool text_is(const sx_text_token_t* token, const char* text);
/* Letters alike but for case: ASCII, and the two-byte Latin letters
 * (U+00C0 to U+00FF) whose capital and small forms differ by 0x20. */
bool same_letters(const char* a, const char* b);
/* A separator: of kind SEPARATOR or of the language's separator type. */
bool is_separator(const sx_norm_language_t* settings, const sx_text_token_t* token);
/* Nearest token before / after that is not a separator. */
sx_text_token_t* before(const sx_norm_language_t* settings, const sx_text_token_t* token);
sx_text_token_t* after(const sx_norm_language_t* settings, const sx_text_token_t* token);
/* Upper-cased copy of `text` (caller frees); failure pushes its error. */
sx_status_t upper_copy(const char* text, char** out);
/* Row in the context's unit trie of `text`, or -1 (no trie: -1). A unit
 * that takes the micro prefix written after "µ" (µg, µm, µs, µl, µV) has
 * the unit's row; the verbaliser says the prefix. */
sx_status_t unit_row(const sx_norm_classifier_t* classifier, const char* text, int32_t* row);
/* Whether the text is "µ" and more: a unit with the micro prefix. */
bool micro_unit(const char* text);
/* Whether the word before `token`, past the space after it and a colon
 * glued to the word, is one of `words` upper-cased (UM of "um 14.30",
 * ORARIO of "Orario: 9.30"). Upper-casing failures pass their status up. */
sx_status_t follows_word_of(const sx_norm_classifier_t* classifier, const sx_text_token_t* token,
                            const char* const* words, int32_t count, bool* found);
/* Whether the token after `number` (past separators) makes it an amount:
 * a currency sign or code as written, or, upper-cased, a unit of the
 * context's unit trie or one of `words` (EURO). Upper-casing failures
 * pass their status up. */
sx_status_t counts_amount(const sx_norm_classifier_t* classifier, const sx_text_token_t* number,
                          const char* const* words, int32_t count, bool* amount);
/* Replaces a token's text by a copy of the n bytes at `text`. */
sx_status_t set_text(sx_text_token_t* token, const char* text, size_t n);
/* Cuts the token after its first `offset` bytes (the rest follows it as a
 * token of its own). Failure: "b6de893". */
sx_status_t split_at(sx_text_token_t* token, sx_text_token_list_t* list, size_t offset);
/* Whether the token is a mark that opens a quote or an aside ("(", "[",
 * "«", a double quote, "¿", "¡"): what is glued after it starts a word as
 * after a space. */
bool opens_aside(const sx_text_token_t* token);
/* Whether the token is a number of digits that may have a single quote
 * glued before it ("'700", "‘700", "‚700"), after opening brackets and
 * quotes too ("['682", "(“'288"): a stream types the text no phrase has
 * taken with such marks glued, where one-shot synthesis cuts them off, and
 * a number of a run reads alike either way. */
bool quoted_digits(const sx_text_token_t* token);
/* Whether two numbers joined by a hyphen are written as a score or a
 * ratio, which reports the larger side first or a draw (2-1, 1-1, 150-120):
 * each one to three digits with no leading zero ("0" itself aside) and the
 * first not smaller than the second. A range goes from low to high, and
 * longer numbers are telephone numbers or years (2018-19). */
bool score_pair(const char* first, const char* second);

/* Cuts the last `marks` bytes of the token's text off as marks glued after
 * it: one symbol token per character ("”)" are two pauses), linked after
 * the token. Failures as split_at. */
sx_status_t split_marks(sx_text_token_t* token, sx_text_token_list_t* list, size_t marks);
/* A token of digits ending in an era `era` bytes long (0: no era) is cut
 * before the era: the digits become a cardinal and the era `era_type`; any
 * other token stays as it is. Failures: "b6de893" then "d09bae9". */
sx_status_t cut_era(sx_text_token_t* token, sx_text_token_list_t* list, size_t era, int32_t era_type);

/* Digits and at most one kind of separator from `allowed` throughout `text`:
 * the separator in *separator (0 when there is none), the digit and
 * separator counts, and whether two separators stand side by side. False
 * for any other byte or no digit. */
bool scan_digit_groups(const char* text, const char* allowed, char* separator,
                       int32_t* digit_count, int32_t* separator_count, bool* adjacent);

/* Cuts `token` at every `separator` (kept as pieces of their own): the token
 * keeps the first piece with type `first_type`, and the other pieces are
 * linked after it with its source text and their piece positions, typed
 * `separator_type` (a lone separator) or `digit_type`. A failure leaves the
 * list as it was. */
sx_status_t cut_at_separators(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                              sx_text_token_list_t* list, char separator, int32_t first_type,
                              int32_t digit_type, int32_t separator_type);

/* ---- Dates ---- */

/* Value of a day or month token (1 or more), or -1. */
int64_t positive_value(const sx_text_token_t* token);
/* Four digits. */
bool is_four_digit_year(const char* text);
/* One of the two nearest tokens before `token` that are no separators is
 * a day: of the settings' day type, or a number from 1 to 31 (5 May, the
 * ordinal of 3. Mai). */
bool day_before(const sx_norm_language_t* settings, const sx_text_token_t* token);
/* A token "-", "/" or ".". */
bool is_date_separator(const sx_text_token_t* token);
/* The numeric date that ends at `token`, five tokens A s B s Y with equal
 * separators "-", "/" or "." and Y four digits not starting with "0": day
 * first when B is a month (1 to 12) and A a day, else month first when A
 * is 1 to 12 and B 13 to 31; or Y s M s D with the year first (starting with
 * "0" only when `year_first_any_lead`). Types from the settings (the month's
 * word index -1); false when it is no such date. */
bool classify_numeric_date(const sx_norm_language_t* settings, sx_text_token_t* token,
                           bool year_first_any_lead);


/* ---- Years in prose ---- */

/* The words around a four-digit number that decide whether it is a year
 * (in 1998, seit 1985, the war of 1812) or a count (grew by 1234, a budget
 * of 1999), all upper-cased. A row of a table marked "phrases" may hold up
 * to three words parted by single spaces (IS WHEN, A MONTH). */
struct year_words_t {
  /* Words a year follows (IN, SINCE, SEIT). */
  sx_text_string_table_t before;
  /* Words after which it is a year whatever word follows (YEAR, JAHR,
   * JAHRGANG, the seasons). */
  sx_text_string_table_t always;
  /* Words that may come right after a year where a counted noun would
   * otherwise keep it a count. */
  sx_text_string_table_t follows;
  /* Of `before`, the ones that also lead to amounts (BY, FROM, VON, UM):
   * after them the number is a count where a word of `amounts` stands
   * shortly before them in the clause (grew by 1234, stieg von 1234). */
  sx_text_string_table_t loose;
  /* Words of change or measure, nouns whose numbers count or name an item
   * and words before a telephone number (GREW, BUDGET, LENGTH, PAGE, ROOMS,
   * CALL; STIEG, KOSTET, PREIS, ZIMMER, TEL): among the four words before
   * the number they keep it a count. */
  sx_text_string_table_t amounts;
  /* Words between the two ends of a range (TO; BIS); a dash is one too. */
  sx_text_string_table_t spans;
  /* Words before the first of two numbers joined by AND / UND, which are
   * both years or both counts (BETWEEN; ZWISCHEN); the joining words (AND,
   * OR; UND, ODER), which join two numbers alike elsewhere too where the
   * first has the shape of a year. */
  sx_text_string_table_t pairs;
  sx_text_string_table_t pair_joins;
  /* Nouns of an event, a document or a season: right before the year
   * (die Olympischen Spiele 1972), before `event_links` and the year (the
   * war of 1812), or, after one of `determiners`, one of the two words
   * after the year (the 1969 moon landing). */
  sx_text_string_table_t events;
  sx_text_string_table_t event_links;
  sx_text_string_table_t determiners;
  /* Words before `event_links` that name a point or a part of a stretch of
   * time, and AS (the end of 1999, the turn of 1900, as of 1990): after
   * them the number is a year as after `before`, so that a counted noun
   * after it still makes it a count (at the end of 1200 steps). A month
   * before the link names one too (March of 1990). */
  sx_text_string_table_t points;
  /* Verbs of happening: right before the year (fiel 1989); phrases right
   * after a year that opens its sentence (1914 begann, 1776 IS WHEN). */
  sx_text_string_table_t verbs_before;
  sx_text_string_table_t verbs_after;
  /* Reflexive pronouns a verb of `verbs_before` may take before the year,
   * which reads as after the plain verb (gründete sich 1962). */
  sx_text_string_table_t reflexives;
  /* Participles of happening, right before the year (gegründet 1998) or
   * shortly after it in the clause when one of `auxiliaries` stands right
   * before it (wurde 1749 in Frankfurt geboren). */
  sx_text_string_table_t participles;
  sx_text_string_table_t auxiliaries;
  /* The shapes of the participles `participles` does not list, after an
   * auxiliary: a row "GE*T" is a word in lower case that ends in T and
   * holds GE with two letters or more between them (fertiggestellt), a
   * row "*IERT" a word with that ending (renoviert). Such a participle
   * closes the auxiliary's clause without naming a year. */
  sx_text_string_table_t participle_shapes;
  /* Phrases right after the number that make it a count (PER, A MONTH,
   * OUT OF; PRO, IM MONAT). */
  sx_text_string_table_t counted_after;
  /* Words between the two numbers of a score (ZU): the first is a count
   * (endete 1100 zu 1999). */
  sx_text_string_table_t scores;
  /* Words of an approximate amount among `before` (AROUND, CIRCA): after
   * them a noun that follows the number is what it counts (around 1500
   * people came). */
  sx_text_string_table_t approximations;
  /* Words that show the noun after a year to be the sentence's subject,
   * not what the number counts, when they follow that noun (in 1969
   * astronauts LANDED, by 1900 cities HAD): verbs and adverbs, a row that
   * starts with "-" an ending (-ED, -LY). Without the table a noun after
   * the number always makes it a count. */
  sx_text_string_table_t subject_verbs;
  /* Words and signs of a calculation (TIMES, EQUALS, =; MAL, GLEICH):
   * among the four words before the number they keep it a count (12 times
   * 144 is 1728, x = 1250). */
  sx_text_string_table_t calculations;
  /* Verbs of change before BETWEEN (a reflexive pronoun passed over):
   * the two numbers it joins name a period, whatever word of amount stands
   * before the verb (Prices doubled between 1970 and 1980; Die Preise
   * verdoppelten sich zwischen 1970 und 1980). */
  sx_text_string_table_t period_verbs;
  /* Plural nouns that end in no letter of `plural_endings` (PEOPLE,
   * CHILDREN): a number counts them. */
  sx_text_string_table_t plurals;
  /* Articles before a number and a singular noun of `measures` that make
   * the two a measure (a 1200 calorie diet, a 1500 word essay): a count;
   * before another singular noun the number is a year (a 1985 study). */
  sx_text_string_table_t measure_articles;
  sx_text_string_table_t measures;
  /* Words right before the number that make it an amount (OVER, UNDER,
   * ABOUT: Over 1350 signed) where no word of `before` stands among the
   * six words before them in its clause (in about 1850 is a year). */
  sx_text_string_table_t rough_amounts;
  /* A counted noun is written with a capital (German), else in lower case. */
  bool nouns_capitalised;
  /* The last letters of the plural nouns a number counts (ENRSL:
   * Menschen, Tage, Bücher, Autos, Äpfel; S: meals); a noun with another
   * last letter is a name or a singular one (1492 Amerika, bis 1865
   * Präsident, the 1929 stock market crash), which leaves a year; where
   * nouns are written in lower case, a singular word before a plural one
   * is its adjective (1500 different places counts). NULL: any noun
   * counts. */
  const char* plural_endings;
};

/* Whether `token`, four digits from 1100 to 2099 written without group
 * marks, reads as a year (*year). From 1100 to 1999 it is a year unless
 * something around it makes it a count: a unit, a currency sign or code, a
 * rate, OF or a counted noun right after it (1500 meters, 1848 copies,
 * 1234 of the runs), a word of `amounts` among the four words before it
 * (a budget of 1500, Rooms 1101-1120; six words before a number after
 * TO: up from 1200 in March to 1400), a link word before it that no
 * point of time or event noun precedes (a sample of 1200), an acronym
 * right before it (ICE 1234), a word of `loose` after such a word (grew
 * by 1234). A noun after a year that the words before it name (a time
 * preposition but an approximate one, a point of time before a link word,
 * a verb of happening) is the subject where a word of `subject_verbs`
 * follows it (in 1969 astronauts landed). A number that
 * opens its sentence is a year only before a verb of happening or a comma.
 * From 2000 to 2099 it is a year only where the words around it name one
 * (the tables above; a period with a dash in brackets, opening a sentence
 * or after an event noun or verb; opening a sentence before a comma).
 * The two ends of a range read alike, as the words around the first end
 * and after the second decide (Lincoln was president 1861-1865; the years
 * 1989 and 1990; from 1200 to 1500 people, It weighs 1200-1500 kg are
 * counts). Failures of the unit lookup pass their status up. */
sx_status_t year_in_prose(const sx_norm_classifier_t* classifier, const sx_text_token_t* token,
                          const year_words_t* words, bool* year);

/* Whether what follows `token` makes it a count whatever stands before
 * it: a unit, a currency sign or code, or a phrase of `counted_after` (Mai
 * 1500 km). Failures of the unit lookup pass their status up. */
sx_status_t year_counted_after(const sx_norm_classifier_t* classifier, const sx_text_token_t* token,
                               const year_words_t* words, bool* counted);

/* Whether a token after the last one of `token`'s list may still change
 * how year_in_prose reads it: the tokens after the number that the rule
 * reads, as the words before it tell, are not all there yet. After words
 * that make it a year (a time preposition with no word of amount before
 * it, a year or event word, a verb of happening) only the token right
 * after it, which may be a unit, a sign or a counted noun (or the words of
 * a phrase of `counted_after` it begins); after an article the two words
 * an event noun may take; after an auxiliary the clause up to four words,
 * where a participle may end it (wurde 1749 in Frankfurt geboren); opening
 * a sentence the phrase of `verbs_after` or the comma; before a range's
 * dash or joining word its second end and the token after that. After
 * words that leave it a count, none. A mark that ends the clause settles
 * it. The stream asks it with the tokens in view before it hands the
 * number on. */
bool year_reads_ahead(const sx_norm_language_t* settings, const sx_text_token_t* token,
                      const year_words_t* words);

/* A decade after the Romance word for years (années 1990, años 1990,
 * anni '90, anos 90): the number keeps its tens alone, so that it reads
 * QUATRE-VINGT-DIX, NOVENTA, NOVANTA; an apostrophe glued before two
 * digits joins them and says nothing. Failures: the join's or the text
 * copy's, then "0499259" from the date rule that calls it. */
sx_status_t read_romance_decade(const sx_norm_language_t* settings, sx_text_token_t* token,
                                sx_text_token_list_t* list);

/* ---- Roman numerals ---- */

/* The value of a Roman numeral from I to XXXIX written in capitals in its
 * usual form (XIV, not XIIII), followed by nothing or by one of the
 * `suffixes` (the French IIe, Ier; *suffix its length); else -1. */
int32_t roman_value(const char* text, const sx_text_string_table_t* suffixes, size_t* suffix);

/* Where a Roman numeral stands. */
enum roman_place_t {
  ROMAN_NONE,    /* no numeral, or none that the words around it name */
  ROMAN_COUNTED, /* after a chapter or war word: chapter III, World War II */
  ROMAN_CENTURY, /* next to the century word: siglo XXI, XXI secolo */
  ROMAN_REGNAL,  /* after a ruler's name: Louis XIV, Felipe VI */
};

/* The words that name a Roman numeral, upper-cased: `counted` stand
 * before it (CHAPTER), `feminine_counted` those of them that are feminine
 * nouns (PARTE, FASE), `century_before` / `century_after` on either side
 * of it (SIGLO XXI, XXI SECOLO), `names` the rulers' names before it and
 * `feminine_names` those of queens. `lone_i_pronoun`: a lone I after a
 * name is the pronoun (English), not the first. `plural_after`: the
 * plural words of `century_after`, before which a lone I is an article
 * (I secoli), never one century. */
struct roman_words_t {
  sx_text_string_table_t counted;
  sx_text_string_table_t century_before;
  sx_text_string_table_t century_after;
  sx_text_string_table_t names;
  sx_text_string_table_t feminine_names;
  bool lone_i_pronoun;
  sx_text_string_table_t feminine_counted;
  sx_text_string_table_t plural_after;
};

/* Where the Roman numeral `token` (value in *value, suffix length in
 * *suffix) stands, with *feminine set after a queen's name or a feminine
 * counted noun. A numeral with a suffix stands as an ordinal wherever it
 * is (ROMAN_CENTURY). */
roman_place_t roman_place(const sx_norm_language_t* settings, const sx_text_token_t* token,
                          const roman_words_t* words, const sx_text_string_table_t* suffixes, int32_t* value,
                          bool* feminine);

/* An ordinal read from a ruler's Roman number carries this word index: it
 * says the language's article first (HENRY THE EIGHTH, HEINRICH DER ACHTE). */
constexpr int32_t kRegnalOrdinal = 1;

/* The Roman numeral's token becomes the number `value` written in digits,
 * followed by `suffix` (an ordinal's sign or letters), of type `type`.
 * Failure: the text copy's. */
sx_status_t write_roman_as(sx_text_token_t* token, int32_t value, const char* suffix, int32_t type);

/* How a language reads a Roman numeral by its place: as an ordinal up to
 * the place's bound (0: never, 39: always), else as a number. An ordinal
 * is written as its digits and a mark the language's ordinal rule reads
 * (`marks`: masculine, feminine, and the same for the first), typed
 * `ordinal_type` / `ordinal_feminine_type`, with the gender set. */
struct roman_reading_t {
  const roman_words_t* words;
  sx_text_string_table_t suffixes;
  int32_t counted_up_to;
  int32_t century_up_to;
  int32_t ruler_up_to;
  const char* marks[4];
  int32_t ordinal_type;
  int32_t ordinal_feminine_type;
};

/* The Roman numeral `token` read by its place (roman_place) as `reading`
 * says; a numeral no word names is left alone. A numeral with a suffix
 * ending in "re" (Ire, Ière) is feminine. Failure: the text copy's. */
sx_status_t read_roman(const sx_norm_language_t* settings, sx_text_token_t* token,
                       const roman_reading_t* reading);

/* Bytes of the closing brackets, quotes and clause marks glued at the end
 * of a word ("billion)", "Million,"), leaving at least one byte. */
size_t trailing_marks(const char* text);

/* ---- Ordinals written with their sign after the digits ---- */

/* Nouns that an ordinal written with "°" often stands before (LUGAR,
 * VEZ), upper-cased, by gender. */
struct ordinal_nouns_t {
  sx_text_string_table_t masculine;
  sx_text_string_table_t feminine;
};

/* The gender of the noun `noun` by `nouns` or the model's noun lists (0
 * feminine, 1 masculine), or SX_TEXT_GENDER_NONE for no such noun;
 * closing marks glued after it aside (lugar)). */
int32_t ordinal_noun_gender(const sx_norm_classifier_t* classifier, const ordinal_nouns_t* nouns,
                            const sx_text_token_t* noun);

/* An ordinal written with its sign apart from the digits, ending at
 * `token`: "º" or "ª" after a glued "." after glued digits (5.º, 1.ª: the
 * sign's gender), or digits and "°" as one word before a noun of `nouns`
 * or of the model's noun lists (1° lugar: the noun's gender; after a
 * measure, 20° hoy, it stays a degree). The sign ends its word (a space,
 * the end or marks alone after it: 5.º., 1.º, (2.º)). Then the
 * run becomes `token` alone, the digits and "º" or "ª" by the gender,
 * with the gender set, and *joined is true; the caller types it. Failure:
 * the join's or the text copy's. */
sx_status_t join_ordinal_sign(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                              sx_text_token_list_t* list, const ordinal_nouns_t* nouns, bool* joined);

/* The word `token` upper-cased into `upper` (room for `size` bytes and the
 * terminator); false when it is longer or not well formed. */
bool upper_word(const sx_text_token_t* token, char* upper, size_t size);

/* Whether `next` is a "+" that ends its written word (10,000+ users,
 * 1.000+., (10+)): the number before it is written whole. */
bool plus_ends_word(const sx_text_token_t* next);

/* Whether the answer of a calculation follows `term`, the last token of
 * the second of two numbers or amounts joined by a dash: an "=" after it,
 * glued or set apart (10-3=7, $10-$3 = $7), or the language's answer
 * words (sx_norm_answer_follows): the dash is the minus. */
bool answer_after_term(const sx_norm_language_t* settings, const sx_text_token_t* term);

/* The dash token `dash` reads as the language's minus word, where it has
 * one (*read false where not). Failure: the text copy's. */
sx_status_t read_dash_as_minus(const sx_norm_language_t* settings, sx_text_token_t* dash, bool* read);

/* Whether the number written whole ends at `token` though a word follows it
 * glued: a dash stood after it, taken out by the tokeniser or not
 * (1,000–$2,000, 1.000-ish, $1,000—$2,000), a "~" does (1.000€~2.000€), a
 * percent sign does (1.200%, 1.097.632%.), or a "/" and a word of letters do (1,200/month, 1.200€/Monat, $1,200/h, a
 * price per unit). */
bool ends_before_dash_or_rate(const sx_text_token_t* token);

/* ---- Abbreviations ---- */

/* The texts first..last joined and upper-cased into `joined` (room for
 * `longest` bytes and the terminator); *fits false when they are longer.
 * A failed upper-casing pushes "9467115". */
sx_status_t join_upper(const sx_text_token_t* first, const sx_text_token_t* last, char* joined,
                       size_t longest, bool* fits);
/* Whether the upper-cased `joined` is the abbreviation row `row`: equal, or
 * equal once the spaces after its dots are left out, when the row holds no
 * space (U. A. reads as U.A.). */
bool same_abbreviation(const char* row, const char* joined);
/* The first token cut from the same written word as `token`, when `token`
 * is that word's last piece; else NULL. */
sx_text_token_t* whole_word_start(sx_text_token_t* token);

/* ---- Clock times ---- */

/* The token `n` places before `token`, or NULL; the count of tokens before
 * it, counted up to `most` at the most (a rule asks only about the few
 * nearest, and a walk to the start for every token would grow with the
 * square of the text). */
sx_text_token_t* back(sx_text_token_t* token, int n);
int32_t tokens_before(const sx_text_token_t* token, int32_t most);
/* "a", "A", "p" or "P": the letter of a dotted a.m. / p.m. */
bool is_am_pm_letter(char c);
/* Merges the run first..token (the letter, ".", "m", ".") into `token` as
 * "AM" or "PM" (after `letter`) of `type`; its source text is the written
 * text the run covers (sx_text_token_list_join). */
sx_status_t merge_am_pm(sx_text_token_t* first, sx_text_token_t* token, sx_text_token_list_t* list,
                        char letter, int32_t type);

/* ---- Ranges of clock times and of days of the week ---- */

/* A day of the week as written, upper-cased (a full name, or a short form
 * without its dot: MON, MO, LUN), and the name it reads as. */
typedef struct weekday_t {
  const char* written;
  const char* name;
} weekday_t;

/* What makes the two sides of a dash a range that reads the language's
 * range word: a clock time that shows it is one on the left (ending in
 * am/pm, h, 시) and one on the right (beginning with its hour or its am/pm
 * word), or two days of the week. A language tests the ends of its clock
 * times itself (`time_end`, `time_start`), or lists the counters glued
 * after the number that end one (시, 분) and the words that open one
 * before its hour (오전, 오후); the lists are NULL-terminated, anything
 * may be NULL. */
typedef struct range_ends_t {
  bool (*time_end)(const sx_text_token_t* token);
  bool (*time_start)(const sx_text_token_t* token);
  const weekday_t* days;
  int32_t day_count;
  const char* const* time_counters;
  const char* const* time_openers;
} range_ends_t;

/* The ends of a language's ranges of days of the week alone, its clock
 * times read by other rules. */
template <size_t N>
constexpr range_ends_t day_ranges(const weekday_t (&days)[N]) {
  return range_ends_t{.time_end = NULL,
                      .time_start = NULL,
                      .days = days,
                      .day_count = (int32_t)N,
                      .time_counters = NULL,
                      .time_openers = NULL};
}

/* The ends of a clock time written with a glued "h" (9h, 18h, 9h30),
 * for the languages that write their hours so: `h_time_end` tells the "h"
 * of an hour or the minutes after it, `h_time_start` an hour before its
 * "h". */
bool h_time_end(const sx_text_token_t* token);
bool h_time_start(const sx_text_token_t* token);

/* The ends of a language's ranges of days of the week and of clock times
 * written with "h" (9h-18h). */
template <size_t N>
constexpr range_ends_t day_and_h_ranges(const weekday_t (&days)[N]) {
  range_ends_t ends = day_ranges(days);
  ends.time_end = h_time_end;
  ends.time_start = h_time_start;
  return ends;
}

/* Whether a stream waits for the token after `token` before it reads it:
 * a day of the week (its dot glued after it or not) or a word that opens
 * a clock time, which the dash and the end after them make a range. */
bool range_reads_on(const range_ends_t* ends, const sx_text_token_t* token);
/* Whether a stream's phrase goes on after `token`, the end of a clock time
 * that a dash set apart by spaces or a word that opens a clock time
 * follows (9시 ~ 오후 6시): the range is read whole. */
bool range_goes_on(const sx_norm_language_t* settings, const range_ends_t* ends, const sx_text_token_t* token);

/* A dash between two such ends, glued to both ("9am-5pm", "Mon–Fri") or
 * set apart by spaces ("9 am - 5 pm", "Monday - Friday"), becomes a
 * range's dash; the days of such a range read as their full names, a
 * short form's dot with it ("lun.–ven."; the last dot stays where the
 * text or its line ends there). Runs over the tokens from the `start`-th
 * on, once the rules have typed them. Out of memory: 200, status 1. */
sx_status_t read_ranges(const sx_norm_language_t* settings, sx_text_token_list_t* list, int32_t start,
                        const range_ends_t* ends);
/* A version of two parts or more written with dots after a version word
 * (버전 2.1.3, バージョン2.1.3, ver.2.1.3, v2.1), which the telephone step
 * typed as digit groups or the rules as a decimal or letters and digits,
 * reads each part as a number and `point` between them. `version_word` tells the word before the
 * first part (past the separators and a dot glued after a short form,
 * ver.). Runs over the tokens from the `start`-th on. Out of memory: 200,
 * status 1. */
sx_status_t read_dotted_versions(const sx_norm_language_t* settings, sx_text_token_list_t* list, int32_t start,
                                 bool (*version_word)(const sx_text_token_t* word), const char* point);

/* The language's classify entry: sx_norm_classify, then read_ranges. */
sx_status_t classify_reading_ranges(const sx_norm_language_t* settings, const range_ends_t* ends,
                                    const sx_text_classifier_context_t* context, sx_text_token_list_t* list,
                                    int32_t start, bool split);

/* ---- Numbers written in digit groups ---- */

/* What a language's group merge asks of the groups of a number. */
typedef struct digit_groups_t {
  const char* separator;                       /* between the groups: "," or "." */
  bool (*is_group)(int32_t type);              /* a group after the first (three digits) */
  bool (*first_fits)(const sx_text_token_t*);  /* the first group */
  int32_t (*merged_type)(int32_t last, int32_t first); /* the merged token's type */
  /* Whether a first group of this type gives the merged token its gender
   * (NULL: the last group's gender stays). */
  bool (*first_gives_gender)(int32_t first);
} digit_groups_t;

/* The group merge started on the last group `token` of a number written in
 * groups: nothing unless the nearest non-separator token before exists, has
 * no space after it and is not "-", "~", "/", "(" or "'". Walking back
 * over separator, group pairs to the first group (after a boundary: no
 * token, a space, "-", "~", "/", "(", "'"), the run is merged into
 * `token`, which takes the merged type and the first group's word index
 * and the written text the run covers (sx_text_token_list_join). Failures:
 * the text "0805f91"; the merge "09b2691". */
sx_status_t merge_digit_groups(const sx_norm_language_t* settings, const digit_groups_t* groups,
                               sx_text_token_t* token, sx_text_token_list_t* list);

/* A number written with its thousands parted by single spaces (10 000,
 * 1 234 567), merged from its last group `token` (three digits, one space
 * before it): walking back over a space and a group of three digits
 * (groups->is_group) to a first group of one to three digits that begins
 * with no "0" (groups->first_fits; "-" before it or not), the run is merged
 * as merge_group_run does. Nothing when other digits follow one space after
 * `token` or stand one space before the first group (a telephone number's
 * groups, numbers side by side), or when the first group is glued to what
 * precedes it other than a mark that opens a quote or an aside, a range
 * dash (1 000-2 000), an em dash (10 000—20 000) or a comparison sign
 * (>1 000). Failures:
 * those of merge_group_run. */
sx_status_t merge_spaced_thousands(const sx_norm_language_t* settings, const digit_groups_t* groups,
                                   sx_text_token_t* token, sx_text_token_list_t* list);

/* Whether the token is a sign the rule engine read before a number glued
 * to it: "+" as its sign, "±", "~" or "≈" as ABOUT (+1,200, ±1,500,
 * ≈1,000), after which the number begins as after a space. */
bool number_sign(const sx_text_token_t* token);

/* Whether a word that asks for a telephone number (call, Tel., llama al,
 * chiama il, ligue para, numero verde) stands before the group `first`,
 * right before it or before one short word. */
bool after_telephone_word(const sx_norm_language_t* settings, const sx_text_token_t* first);

/* Whether the groups first .. last, one token apart, are three or more of
 * three digits whose first three step by the same amount: numbers side by
 * side (rooms 101 102 103, 100 200 300 pieces), no thousands. The numbers
 * after them belong to the row whatever they are (101 102 103 105 is five
 * rooms): the first three settle it, and a number of the row reads the
 * same whatever comes after it. */
bool stepped_groups(const sx_text_token_t* first, const sx_text_token_t* last);

/* Whether `last` ends a mobile telephone number of three groups of three
 * digits parted by single spaces (612 345 678), the first beginning with
 * one of the digits of `leading`, and no other digits one space before it:
 * a shape the spaced thousands of a quantity leave alone. */
bool spaced_mobile_number(const sx_norm_language_t* settings, const sx_text_token_t* last, const char* leading);

/* The merge of a run that a language's own walk found: start..token (the
 * first group `first_group`, or NULL when the run starts at a mark) merged
 * into `token` as above, the texts of the `is_mark` tokens left out.
 * is_group_separator is the mark test of merge_digit_groups. */
bool is_group_separator(const digit_groups_t* groups, const sx_text_token_t* token);
sx_status_t merge_group_run(const digit_groups_t* groups,
                            bool (*is_mark)(const digit_groups_t*, const sx_text_token_t*),
                            sx_text_token_t* start, sx_text_token_t* first_group,
                            sx_text_token_t* token, sx_text_token_list_t* list);

/* ---- Verbaliser helpers ---- */

/* Hands the words to the token as its normalised text; a failed buffer
 * pushes the writers' tags "443d6e8", "30f1945", then `tag`. */
sx_status_t speak(sx_text_token_t* token, sx_norm_buffer_t* words, const char* tag);
/* Sets the normalised text to a copy of `text`; failure pushes `tag`. */
sx_status_t speak_copy(sx_text_token_t* token, const char* text, const char* tag);
/* Clears the normalised text: the token is silent. */
void silence(sx_text_token_t* token);
/* The token's type, or -1 for no token. */
int32_t type_of(const sx_text_token_t* token);
/* A year: silent when it opens a year-first numeric date (the day reads
 * it), else the words `write` gives for it. Failure: "9b3d20e". */
sx_status_t speak_year(const sx_norm_language_t* settings, sx_text_token_t* token,
                       void (*write)(sx_norm_buffer_t* words, const sx_text_token_t* token));
/* A fraction slash spoken as nothing (its text set to " "). */
bool is_silent_slash(const sx_norm_language_t* settings, const sx_text_token_t* token);

/* The fraction slash (settings' fraction type) before a number: silent,
 * its text set to " ", when the number is a denominator of the shared table
 * (`any_denominator`: any cardinal, which then reads itself) and no
 * `decimal_mark_type` follows it; else `over_word`. Failures: "5c704f7". */
sx_status_t speak_fraction_slash(sx_text_token_t* slash, int32_t decimal_mark_type,
                                 const char* over_word, bool any_denominator = false);
/* A cardinal after a silent fraction slash: its row of the shared
 * denominator table (or -1), and the numerator before the slash. */
int32_t fraction_row(const sx_norm_language_t* settings, const sx_text_token_t* token,
                     sx_text_token_t** numerator);

/* ---- Money ---- */

/* Merges the run `first` .. `token` (an amount, its "." and its cents)
 * into `token`: the run's texts joined, the written text the run covers as
 * source text (sx_text_token_list_join), and `type` and `row`. Failures:
 * "1f77f01". */
sx_status_t merge_amount(sx_text_token_t* first, sx_text_token_t* token,
                         sx_text_token_list_t* list, int32_t type, int32_t row);

/* Joins the run `first` .. `token` into `token`, which then reads `text`
 * (copied first: it may be a text of the run) as a token of `type` and
 * table row `row`, with the written text the run covers as source text.
 * Failures: "1f77f01". */
sx_status_t join_amount(sx_text_token_t* first, sx_text_token_t* token, sx_text_token_list_t* list,
                        const char* text, int32_t type, int32_t row);

/* An amount glued to a decimal mark that is no two-digit cents ("5€" of
 * "1,5€", "505$" of "1.505$"): the sign or code, the last `sign` bytes, is
 * cut off and the digits run through the rules again, so they read as the
 * digits after the decimal mark, and the sign, classified when the walk
 * reaches it, as the currency word after the number, as "1,5 €" reads.
 * Failures: "b6de893", or the rules'. */
sx_status_t cut_currency_off(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                             sx_text_token_list_t* list, size_t sign);

/* Row and byte length of a currency sign or code that ends `text`, found by
 * trying every start position after the first byte; a sign that ends
 * earlier makes the text no amount (*row -1). */
void currency_at_end(const char* text, int32_t* row, size_t* length,
                     const char* const* signs = sx_norm_currency_signs,
                     int32_t count = SX_NORM_CURRENCY_COUNT);
/* Digits (at least one) followed by a currency sign or code that ends the
 * text: its row and byte length. A language with its own sign table passes
 * it. */
bool ends_in_currency(const char* text, int32_t* row, size_t* sign,
                      const char* const* signs = sx_norm_currency_signs,
                      int32_t count = SX_NORM_CURRENCY_COUNT);

/* The cents of an amount: the digit run after the decimal `mark` that
 * begins `after_amount`, with one leading "0" dropped (05 -> 5). False when
 * there are none to read: no mark, no digit, or only zeros. */
bool cents_to_read(const char* after_amount, const char** cents, size_t* length, char mark = ',');

/* The digits of an amount that begin `text`, after a currency sign or
 * code there (*sign says whether), with the "," and "." of their groups
 * and cents: where the text goes on after them, or NULL for no digits. */
const char* amount_digits(const char* text, bool* sign);

/* A range of amounts written as one word ($10~$20, ₩10,000–₩20,000): the
 * text has one range mark ("~", "-", "–", "〜" or "～") with text before
 * it, and `is_range` (the language's test of the two sides, the left one
 * copied out) takes the sides. Then *cut is the text to split, with the
 * mark kept as a word of its own ("$10 ~ $20"), to be freed by the caller;
 * else NULL. A failed allocation: status OUT_OF_MEMORY. */
sx_status_t cut_amount_range(const char* text, bool (*is_range)(const char* left, const char* right),
                             char** cut);
/* A range written as one word whose first end, a whole number of up to
 * three digits, shares the scale letters of its second end (10-20k,
 * 5~10M): *cut is the text to split with the mark kept as a word of its
 * own and the letters given to the first end too ("10k ~ 20k"), to be freed
 * by the caller; else NULL. A failed allocation: status OUT_OF_MEMORY. */
sx_status_t cut_shared_scale_range(const char* text, char** cut);
/* A number, with the letters of its scale or unit if any, that ends in a
 * wave dash or "~" (the "10k〜" of 10k〜 20k): *cut is the text with the
 * mark set apart as a word of its own ("10k 〜"), which the range rules
 * read as the range word before a number and leave silent elsewhere, to
 * be freed by the caller; else NULL. A failed allocation: status
 * OUT_OF_MEMORY. */
sx_status_t cut_open_range_mark(const char* text, char** cut);

/* An amount and its currency set apart by spaces, as most prices are
 * written ("10,50 €", "€ 10,50", "-5 €", "USD 10.50"), read as the glued
 * amount reads: when `token` is a whole sign or code of `signs` and the
 * nearest token before it, past one or more separators, is the amount's
 * last digits, or when `token` is the first digits of an amount (ending
 * the word or going on with "," "." or a mark other than ":") and that
 * nearest token is a whole sign or code that follows no number itself,
 * the run is joined into
 * `token`, written as the glued form ("50€", "€10"), with the written text
 * it covers as its source. The digits are digits, or "-" and digits, not
 * read as anything but a number yet (untyped, class 1 at most, or the
 * digits after a decimal mark). The money rules call it first and then read
 * `token`'s new text. Failures: "1f77f01". */
sx_status_t join_spaced_currency(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                 sx_text_token_list_t* list,
                                 const char* const* signs = sx_norm_currency_signs,
                                 int32_t count = SX_NORM_CURRENCY_COUNT);
/* The byte length of the dollar sign written with its country's letters
 * (US$, A$, HK$) that begins `text` before digits or the text's end, or 0. */
size_t country_dollar_length(const char* text);
/* The amount's last digits before `token`, past one or more separators (as
 * join_spaced_currency asks them), or NULL. */
sx_text_token_t* spaced_amount_before(const sx_norm_classifier_t* classifier,
                                      const sx_text_token_t* token);
/* Joins `first` .. `token` into `token` with `text` as its text, type none;
 * the written text the run covers is its source. Failures: "1f77f01". */
sx_status_t join_as_written(sx_text_token_t* first, sx_text_token_t* token,
                            sx_text_token_list_t* list, const char* text);

/* The shapes of prices that every money rule reads first, in this order
 * (the language's facts in settings->money; a language without a decimal
 * mark there only joins spaced signs):
 * - a "/" written between an amount and a word becomes the unit slash, so
 *   it reads the language's word for "per" ($5/month);
 * - a code that is also an acronym stays a word before a version or count
 *   (code_stays_word; glued too: COP28);
 * - an amount after an amount and a dropped dash gets the range dash back
 *   before it ($10-$20);
 * - digits with a capital scale letter glued and a sign set apart after
 *   them read the scale's word (3B USD);
 * - join_spaced_currency, also past an opening bracket before the sign
 *   (($ 5)) and with the minus after a sign ($-5, € -5) or before it
 *   (-$ 5);
 * - read_scaled_amount;
 * - a scale abbreviation between a number and a sign or code reads as its
 *   word (5 mln €), and a sign glued after it is cut off as the currency
 *   after it (45 k€).
 * *done: the token is read (the rule has nothing more to do with it).
 * Failures: "1f77f01", "b6de893", or the rules'. */
sx_status_t read_money_shapes(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                              sx_text_token_list_t* list, const char* const* signs, int32_t count,
                              bool* done);
/* An amount with its sign or code before it and a scale (glued: $300K,
 * $1.5M; set apart: $2 million, € 1,5 Mio.), or with one decimal digit
 * ($1.5): the sign is cut off and put after the amount and its scale as
 * the currency read after an amount, the scale reads as its word, and the
 * digits run through the rules again as a number. *done when it did. */
sx_status_t read_scaled_amount(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                               sx_text_token_list_t* list, const char* const* signs,
                               int32_t count, bool* done);
/* A code set apart before a number (`amount`; NULL: the number after the
 * code, and no number before it) that is no money there: a code that is
 * also a common acronym (CAD, PHP, COP, TRY) before the short number of a
 * version or count (PHP 8, PHP 7.4, COP 28, CAD 3), with no word that asks
 * for a price just before it (It costs CAD 3) and no scale after the
 * number. A code that is only a currency is always money. */
bool code_stays_word(const sx_norm_classifier_t* classifier, const sx_text_token_t* code,
                     const sx_text_token_t* amount);
/* Whether the n bytes at `text` are the letters of a scale written glued
 * after a number (k, K, M, B, bn, mn; 50k, 1.5M, 1.2bn). */
bool scale_letters(const char* text, size_t n);
/* Whether the text before `end` (inside `text`) ends in scale letters
 * glued after a digit (the 10k of 10k~20k). */
bool scale_letters_end(const char* text, const char* end);
/* A scale letter glued after the digits that begin `token` and end its
 * written word (50k users, 1.5M downloads, 2B parameters, 1.2bn people),
 * where no unit or price claims it: its scale, with the byte length of
 * the digits in *digits; NULL where it is no scale there (a currency sign
 * or code beside the number, a capital M before a word of length, a
 * capital B before no word or before a name, Gate 4B, 221B Baker Street). *letter is set
 * where the capital letter names a thing with the number and keeps its
 * letter: a K after a number that names a screen or a race (4K, 8K, the
 * 10K), a G after one digit, a network's generation (4G, 5G): NULL then,
 * and the letter is spelled. */
const sx_norm_money_scale_t* plain_glued_scale(const sx_norm_language_t* settings, const sx_text_token_t* token,
                                               size_t* digits, bool* letter);
/* The language's scale whose written form is `text` (case aside), or NULL. */
const sx_norm_money_scale_t* money_scale(const sx_norm_money_t* money, const char* text);
/* n digits that are a whole number of millions (1000000, 25000000). */
bool round_millions(const char* text, size_t n);
/* The currency word `word`, after the language's joining word when `join`
 * (DE EUROS, D'EUROS, DI EURO). */
void write_joined_currency(const sx_norm_money_t* money, sx_norm_buffer_t* out, bool join,
                           const char* word);
/* Whether a currency read after its amount takes the joining word: after a
 * scale word that asks for it or a whole number of millions. */
bool joins_currency(const sx_norm_language_t* settings, const sx_text_token_t* currency);
/* Whether `word`, the word before a currency, is the language's joining
 * word written after a scale that asks for it (milhões de €): the
 * currency counts the scale's many, whatever the number. */
bool joiner_after_scale(const sx_norm_language_t* settings, const sx_text_token_t* word);

/* What a language's money rule sets and asks (common/rule_money.cpp). */
typedef struct money_rule_t {
  int32_t money;          /* amount with a sign or code */
  int32_t negative_money; /* negative amount */
  int32_t currency;       /* sign or code standing alone */
  /* Whether a three-digit amount ends a number written in groups; a failed
   * test passes its status up. */
  sx_status_t (*group_end)(const sx_norm_classifier_t* classifier, const sx_text_token_t* token,
                           bool* end);
  sx_status_t (*merge_digit_groups)(sx_text_token_t* token, sx_text_token_list_t* list);
  const char* group_merge_tag; /* pushed when the group merge fails, or NULL */
  /* Extra work on a sign standing alone, or NULL. */
  void (*alone)(const sx_norm_classifier_t* classifier, sx_text_token_t* token);
} money_rule_t;

/* The money rule on the text as written (a code only in capitals, as
 * sx_norm_currency_signs writes it): a sign or code then digits (at
 * least one) is `money`; digits then a sign at the end is `money` (after a
 * glued "," only with two digits: the cents), merging the digit groups of
 * an amount at a group end or joining number "," cents into one amount;
 * the two cents digits after an amount and its "," join it; "-" before
 * either form is `negative_money`; a whole sign or code is `currency`. */
sx_status_t classify_money(const sx_norm_classifier_t* classifier, const money_rule_t* rule,
                           sx_text_token_t* token, sx_text_token_list_t* list);

/* The money rule with a decimal point, on the text as written (Korean,
 * Japanese): a sign or code then digits (at least one) is `money`; digits
 * then a sign or code ending the text is `money` (after a glued "." only
 * with two digits: the cents), merging the digit groups of an amount whose
 * digits are three at a group end (rule->group_end) or joining number "."
 * amount into one; the two cents digits after an amount and its "." join
 * it; "-" before either form is `negative_money`; a whole sign or code after
 * a number (nearest non-separator token: cardinal, negative or the decimal
 * digits) is `currency`. A byte that begins no character in an amount: 111
 * "0805f91", status 3. */
sx_status_t classify_point_money(const sx_norm_classifier_t* classifier, const money_rule_t* rule,
                                 sx_text_token_t* token, sx_text_token_list_t* list);

/* Whether the first word of `text` (up to its first space: YARDA of YARDA
 * CUADRADA) is one of the `count` words. */
bool first_word_listed(const char* const* words, size_t count, const char* text);

/* The "." glued after a unit written in small letters after a number
 * (5 min.), before one space and a word that begins with a small letter and
 * is no unit, only shortens the unit (5 min. y luego): the unit takes it in
 * and keeps its reading, so that it ends no sentence. *taken tells whether
 * it did. A capital after it (5 min. Luego) leaves the dot the sentence's
 * end, and so does a unit after it (5 kg. l), which the dot keeps apart.
 * Out of memory: as sx_text_token_list_join. */
sx_status_t take_unit_dot(const sx_norm_language_t* settings, sx_text_token_list_t* list, sx_text_token_t* dot,
                          bool* taken);

}  // namespace sx_norm

#endif /* SX_TEXT_NORMALIZERS_COMMON_RULE_HELPERS_H */
