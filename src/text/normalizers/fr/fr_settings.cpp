/* The French settings record of the rule engine, the French descriptor of
 * the rule functions that Spanish shares, and the entries. */
#include <string.h>

#include "text/language.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/common/rule_steps.h"
#include "text/normalizers/fr/fr_numbers.h"
#include "text/normalizers/fr/fr_phrase_end.h"
#include "text/normalizers/fr/fr_rules.h"
#include "text/normalizers/fr/fr_tables.h"

/* Ordinal suffixes, tried in this order: ÈME (five bytes or more in all),
 * ERE (feminine), ER, E. */
static size_t fr_ordinal_suffix(const char* text, size_t length, int32_t* gender) {
  // shortest is the least length in bytes of the whole token, suffix included. In each row it is
  // one more than the suffix itself, so at least one byte is left for the number: "ÈME" takes four
  // bytes in UTF-8 (È is two) and asks for five.
  struct suffix_t {
    const char* text;
    size_t shortest;
    int32_t gender;
  };
  // Order matters where one suffix ends another. "1ÈRE" must meet "ÈRE" before "RE" and "E", or
  // only part of the suffix would be cut off and the gender could come out wrong. A new suffix
  // goes above every shorter one that it ends in.
  static const suffix_t kSuffixes[] = {
      {"ÈME", 5, SX_TEXT_GENDER_MASCULINE},
      {"ÈRE", 5, SX_TEXT_GENDER_FEMININE},
      {"ERE", 4, SX_TEXT_GENDER_FEMININE},
      {"ER", 3, SX_TEXT_GENDER_MASCULINE},
      {"RE", 3, SX_TEXT_GENDER_FEMININE},
      {"E", 2, SX_TEXT_GENDER_MASCULINE},
  };
  // The first match wins. "1RE" is three bytes long, too short for the first three rows; its last
  // two bytes are not "ER", so it stops at "RE", feminine, and returns 2, which leaves "1" as the
  // number.
  for (const suffix_t& s : kSuffixes) {
    size_t n = strlen(s.text);
    // The length test comes first because it keeps text + length - n inside the token. The strcmp
    // runs to the terminating NUL, so length must be the full length of text, not that of a
    // prefix. The comparison is exact, so the text must already be in capitals.
    if (length >= s.shortest && strcmp(text + length - n, s.text) == 0) {
      *gender = s.gender;
      // Bytes, not letters: 4 for "ÈME", although it shows three letters. The caller can subtract
      // it from length to get the end of the digits.
      return n;
    }
  }
  // No suffix found. gender keeps whatever the caller had in it, so it may be read only after a
  // result other than 0.
  return 0;
}

/* Telephone digits: ZÉRO, UN (UNE), DEUX, ... */
static void fr_read_digits(sx_norm_buffer_t* out, const char* digits, size_t n, int32_t gender) {
  // The true asks for digit mode, so "12" is read UN DEUX and not DOUZE. The gender still matters,
  // since it chooses between UN and UNE for each 1.
  sx_norm_fr_write_cardinal(out, digits, n, gender, true, false);
}

/* Cardinals agree in gender; French has no short form. */
static void fr_write_cardinal(sx_norm_buffer_t* out, const char* digits, size_t n, int32_t gender,
                              bool short_form) {
  // short_form is there only to fit the descriptor's callback and has no effect here. With digit
  // mode off, "21" becomes VINGT ET UN, or VINGT ET UNE for the feminine; a number with a leading
  // "0" or above fifteen nines is still read digit by digit by the writer.
  sx_norm_fr_write_cardinal(out, digits, n, gender, false, false);
}

// The descriptor takes its count from the array's size, so a mark can be added here without
// touching a number elsewhere. The same holds for the capitals below.
static const char* const kPunctuation[] = {".", ":", ",", "?", "!", "\n", "\""};
static const char* const kCapitals[] = {"Á", "É", "Í", "Ó", "Ú", "Ü"};
/* Spoon measures: feminine (CUILLÈRE); cuil. before the spoon's kind
 * (cuil. à soupe) reads the spoon alone. */
static const sx_norm_fr_measure_t kMeasures[] = {
    {"C. À S.", "CUILLÈRES À SOUPE", SX_TEXT_GENDER_FEMININE},
    {"C. À C.", "CUILLÈRES À CAFÉ", SX_TEXT_GENDER_FEMININE},
    {"CUIL.", "CUILLÈRES", SX_TEXT_GENDER_FEMININE}};
// Unit words whose noun is feminine, held in capitals and in the singular. Gender is what makes
// the cardinal writer say UNE HEURE but UN for a masculine unit, so a new feminine unit word needs
// an entry here as well as in the unit tables.
static const char* const kFeminineUnits[] = {"ONCE",        "LIVRE",      "PINTE",       "SECONDE",     "MINUTE",
                                             "HEURE",       "KILOCALORIE", "RÉVOLUTION", "MILLISECONDE"};

// The shared rule functions get their French words, tables and callbacks from this record, which
// they reach through the language_data field of sx_norm_fr_settings. A NULL field marks something
// French does not have, as with symbol_counted. number_sign_row is a bare row number, so inserting
// or moving rows above "No." in its table means changing it here. merge_digit_groups names the
// same function as the units part of the settings, which keeps "12 345" one number in front of a
// unit as well; change both together.
const sx_norm_romance_t sx_norm_fr_romance = {
    .months = sx_norm_fr_months,
    .month_count = SX_NORM_FR_MONTH_COUNT,
    .months_as_written = false,
    .month_words = sx_norm_fr_month_words,
    .month_word_count = SX_NORM_FR_MONTH_COUNT,
    .abbreviations = sx_norm_fr_abbreviations,
    .abbreviation_count = SX_NORM_FR_ABBREVIATION_COUNT,
    .number_sign_row = 47, /* No. */
    .ordinal_suffix = fr_ordinal_suffix,
    .number_group_end = sx_norm_fr_number_group_end,
    .money_group_end = sx_norm_fr_money_group_end,
    .merge_digit_groups = sx_norm_fr_merge_thousands,
    .punctuation = kPunctuation,
    .punctuation_count = (int32_t)(sizeof(kPunctuation) / sizeof(kPunctuation[0])),
    .capitals = kCapitals,
    .capital_count = (int32_t)(sizeof(kCapitals) / sizeof(kCapitals[0])),
    .ordinal_group_length = 4,
    .negative_ordinal_dots = true,
    .number_tag = "5c3a6ab",
    .time_tag = "97e789f",
    .web_upper_tag = "25590ac",
    .symbols = sx_norm_fr_symbols,
    .symbol_words = sx_norm_fr_symbol_words,
    .symbol_punctuation = sx_norm_fr_symbol_punctuation,
    .symbol_counted = NULL, /* French has no short form */
    .symbol_count = SX_NORM_FR_SYMBOL_COUNT,
    .web_dot_word = "POINT",
    .web_colon_word = "DEUX-POINTS",
    .read_digits = fr_read_digits,
    .write_cardinal = fr_write_cardinal,
    .negative_word = "MOINS",
    .range_word = "À",
    .decimal_word = "VIRGULE",
    .abbreviation_words = sx_norm_fr_abbreviation_words,
    .measures = kMeasures,
    .measure_count = sizeof(kMeasures) / sizeof(kMeasures[0]),
    .feminine_units = kFeminineUnits,
    .feminine_unit_count = sizeof(kFeminineUnits) / sizeof(kFeminineUnits[0]),
    .money = sx_norm_fr_money,
    .negative_money = sx_norm_fr_negative_money,
    .currency_words = sx_norm_fr_currency_words,
    .currency_words_plural = sx_norm_fr_currency_words_plural,
    .minor_currency_words = sx_norm_minor_currency_words,
    .minor_currency_words_plural = sx_norm_minor_currency_words_plural,
    .cents_word = "AVEC",
    .day_period = sx_norm_fr_day_period,
};

/* Classifier rules by number. */
static const sx_norm_classify_rule_t kClassifyRules[] = {
    sx_norm_fr_rule_word,             /* 0 */
    sx_norm_rule_custom,              /* 1 */
    sx_norm_fr_rule_punctuation,      /* 2 */
    sx_norm_fr_classify_number,       /* 3 */
    sx_norm_rule_negative,            /* 4 */
    sx_norm_rule_range,               /* 5 */
    sx_norm_fr_rule_ordinal,          /* 6 */
    sx_norm_fr_rule_negative_ordinal, /* 7 */
    sx_norm_fr_rule_symbol,           /* 8 */
    sx_norm_fr_rule_decimal,          /* 9 */
    sx_norm_fr_rule_units,            /* 10 */
    sx_norm_rule_letters_digits,      /* 11 */
    sx_norm_fr_classify_time,         /* 12 */
    sx_norm_fr_rule_fraction,         /* 13 */
    sx_norm_fr_rule_web,              /* 14 */
    sx_norm_fr_classify_money,        /* 15 */
    sx_norm_fr_rule_abbreviation,     /* 16 */
    sx_norm_fr_rule_telephone,        /* 17 */
    sx_norm_fr_rule_date,             /* 18 */
    sx_norm_rule_initial,             /* 19 */
};
// A rule's number is its index in the table. This check catches a missing or extra entry but not
// two that have changed places, so the order has to be kept by hand. The verbaliser table is
// numbered the same way and must follow any change made here.
static_assert(sizeof(kClassifyRules) / sizeof(kClassifyRules[0]) == SX_NORM_FR_RULE_COUNT,
              "French rules");

/* Class of each type, shared by French and Spanish. */
extern const float sx_norm_fr_type_classes[] = {
    0.0f,                                       /* 0 none */
    1.0f,                                       /* 1 word */
    100.0f,                                     /* 2 custom pronunciation */
    0.5f,                                       /* 3 punctuation */
    1.0f, 1.0f, 1.0f,                           /* 4-6 cardinal, negative, range dash */
    1.0f, 1.0f,                                 /* 7-8 ordinals */
    1.0f,                                       /* 9 whole-token symbol */
    0.5f,                                       /* 10 letters and digits */
    2.0f, 4.0f,                                 /* 11-12 decimal comma and digits */
    4.0f, 2.0f,                                 /* 13-14 unit, unit slash */
    3.0f, 3.0f, 3.0f, 3.0f, 2.0f,               /* 15-19 clock time */
    2.0f,                                       /* 20 fraction slash */
    1.0f, 1.0f,                                 /* 21-22 web dot and colon */
    10.0f,                                      /* 23 web word */
    11.0f,                                      /* 24 domain */
    5.0f, 5.0f, 5.0f,                           /* 25-27 money */
    5.0f,                                       /* 28 abbreviation */
    2.0f, 2.0f, 2.0f,                           /* 29-31 telephone */
    5.0f, 5.0f, 5.0f, 5.0f,                     /* 32-35 date */
    2.0f, 2.0f,                                 /* 36-37 initial and its "." */
    2.0f, 2.0f,                                 /* 38-39 spelled letter, digit */
    2.0f,                                       /* 40 lone apostrophe */
    0.5f,                                       /* 41 separator */
};
// The array is indexed by type number: types 0 to 41 make 42 entries, several of them on one line.
// As above, only the count is checked. A type inserted in the middle shifts the class of every
// later one, in Spanish as well as in French.
static_assert(sizeof(sx_norm_fr_type_classes) / sizeof(sx_norm_fr_type_classes[0]) == SX_NORM_FR_TYPE_COUNT,
              "one class per French type");

// The header fixes the size at four. With an entry taken out but the constant left alone, C++
// would fill the gap with 0, the number of the type "none", and still compile; an entry too many
// fails to compile. The extern gives the constant external linkage, which the Spanish settings
// need in order to share it.
extern const int32_t sx_norm_fr_spelled_types[SX_NORM_FR_SPELLED_TYPE_COUNT] = {
    SX_NORM_FR_LETTERS_DIGITS, SX_NORM_FR_WEB_WORD, SX_NORM_FR_INITIAL, SX_NORM_FR_SPELLED_LETTER};

/* Scale words after an amount (UN MILLION D'EUROS), and the letters of
 * 45 k€ and 3 M€. */
static const sx_norm_money_scale_t kMoneyScales[] = {
    {"MILLION", NULL, NULL, true, false},  {"MILLIONS", NULL, NULL, true, false},
    {"MILLIARD", NULL, NULL, true, false}, {"MILLIARDS", NULL, NULL, true, false},
    {"K", "MILLE", "MILLE", false, false}, {"M", "MILLION", "MILLIONS", true, false},
    {"MD", "MILLIARD", "MILLIARDS", true, false}, {"MDS", "MILLIARD", "MILLIARDS", true, false},
    {"MN", "MILLION", "MILLIONS", true, false},   {"B", "MILLIARD", "MILLIARDS", true, false},
    {"BN", "MILLIARD", "MILLIARDS", true, false},
};

/* The words that ask for a price after them. */
static const char* const kPriceWords[] = {
    "coûte", "coûtent", "coûtait", "prix", "payer", "payé", "paye", "paie", "frais", "tarif",
    "montant", "total", NULL};

/* DE of PLUS DE elides before UN and UNE only: ONZE and HUIT keep it (plus
 * de onze, plus de huit). */
static const char* const kElidesBeforeOne[] = {"UN", NULL};

/* Words before a rating written with "/" (Rated 4/5), and after it (4/5
 * stars). */
/* Books of the Bible, whose chapter and verse follow their names. */
static const char* const kVerseBooks[] = {"GENÈSE", "EXODE", "JOB", "PSAUME", "PSAUMES", "PROVERBES", "ÉSAÏE", "ISAÏE", "JÉRÉMIE", "DANIEL", "MATTHIEU", "MARC", "LUC", "JEAN", "ACTES", "ROMAINS", "CORINTHIENS", "GALATES", "ÉPHÉSIENS", "PHILIPPIENS", "HÉBREUX", "JACQUES", "PIERRE", "APOCALYPSE", NULL};
/* The words of a score, a vote, a game or a ratio that make a colon pair
 * above 24 a score, and the words before it that keep minutes and seconds. */
static const char* const kColonScoreWords[] = {"GAGNÉ", "GAGNE", "GAGNENT", "GAGNÉE", "PERDU", "PERD", "BATTU", "BAT", "VICTOIRE", "DÉFAITE", "VOIX", "VOTES", "MATCH", "SCORE", "RAPPORT", "RATIO", NULL};
// In "battu en 45:30" the word BATTU would speak for a score, but EN before the pair keeps it a
// time in minutes and seconds. Like the other word lists here that are passed without a count,
// this one ends only at its NULL, so new words go before it.
static const char* const kColonTimesBefore[] = {"EN", "À", "APRÈS", NULL};
// Inflected forms are separate entries (NOTÉ, NOTÉE, NOTÉS, NOTÉES), and accents are part of the
// spelling, so a new verb or adjective needs each of its forms written out. EU serves phrases such
// as "j'ai eu 8/10".
static const char* const kRatingWordsBefore[] = {"NOTE", "NOTÉ", "NOTÉE", "NOTÉS", "NOTÉES", "ÉVALUATION", "SCORE", "VERDICT", "EU", "DONNE", "DONNER", "DONNÉ", "METS", "METTRE", NULL};
// For ratings that are named only afterwards, as in "4/5 étoiles". Singular and plural are both
// listed.
static const char* const kRatingWordsAfter[] = {"ÉTOILES", "ÉTOILE", "POINTS", NULL};
/* The words a rating is given to after its verb (je lui donne 8/10), the verdicts
 * that make one before their colon (Bilan : 8/10), and the words of blood
 * pressure before its reading (tension 120/80). */
static const char* const kRatingObjects[] = {"LUI", "LEUR", "UN", "UNE", NULL};
// These words stand before a colon, unlike those of kRatingWordsBefore, and are passed in a field
// of their own.
static const char* const kRatingVerdicts[] = {"BILAN", "AVIS", "GLOBALEMENT", NULL};
// Without such a word "120/80" has nothing that tells it from another pair with a slash. The
// settings give the pair the same linking word as a rating, SUR, so "tension 120/80" has SUR
// between its two numbers.
static const char* const kPressureWords[] = {"TENSION", "PRESSION", "ARTÉRIELLE", NULL};

/* The words that tell what a dash set apart by spaces between two terms is
 * (sx_norm_spaced_dash_t). */
static const char* const kOneLetterWords[] = {"a", "y", "à", NULL};
// Instructions such as "calculez 12 - 5", where the dash is a subtraction and not a range or a
// pause. The imperative and infinitive forms are listed one by one.
static const char* const kCalculatingVerbs[] = {"CALCULEZ", "CALCULE", "CALCULER", "SOUSTRAYEZ", "SOUSTRAIS", "EFFECTUEZ", "EFFECTUE", NULL};
// Entries here are whole phrases of two or three words, with single spaces between them, unlike
// the one-word lists around them: "combien font 12 - 5".
static const char* const kCalculationQuestions[] = {"COMBIEN FONT", "COMBIEN FAIT", "QUE FONT", "QUE FAIT", "COMBIEN ÇA FAIT", NULL};
// Words that lead from a calculation to its result, as in "12 - 5 font 7". DONNE is also in
// kRatingWordsBefore, where it serves a pair with a slash; the two lists are independent.
static const char* const kResultWords[] = {"FONT", "FAIT", "ÉGALE", "DONNE", NULL};
// Links that restate a result, as in "12 - 5, soit 7". "C'EST" is written with the plain ASCII
// apostrophe.
static const char* const kWhichIs[] = {"SOIT", "DONC", "C'EST", NULL};

/* Abbreviations that stand before a number (p. 12, vol. 3, env. 5 km). */
static const sx_norm_reference_t kReferences[] = {
    {"P.", "PAGE", "PAGES", false},
    {"VOL.", "VOLUME", NULL, false},
    {"ART.", "ARTICLE", NULL, false},
    {"CHAP.", "CHAPITRE", NULL, false},
    {"ENV.", "ENVIRON", NULL, false},
    {NULL, NULL, NULL, false},
};

/* The words between the two ends of a range of amounts. */
static const char* const kMoneyRangeWords[] = {"\xC3\xA0", NULL};

// The one record that every entry at the end of this file passes to the engine, either directly or
// inside a classifier. The designated initialisers must stay in the order in which the struct
// declares its fields, as C++ requires. Lists given with a count, such as the money scales, have
// no closing NULL, while those given as a bare pointer need one; keep each list in its own form
// when adding to it. The "DE" and "D'" pairs cover elision: UN MILLION D'EUROS for money, and PLUS
// D'UN beside PLUS DE ONZE for a comparison.
const sx_norm_language_t sx_norm_fr_settings = {
    .language = SX_TEXT_LANGUAGE_FR,
    .rule_count = SX_NORM_FR_RULE_COUNT,
    .classify_rules = kClassifyRules,
    .verbalize_rules = sx_norm_fr_verbalize_rules,
    .type_count = SX_NORM_FR_TYPE_COUNT,
    .type_classes = sx_norm_fr_type_classes,
    .apostrophe_type = SX_NORM_FR_APOSTROPHE,
    .separator_type = SX_NORM_FR_SEPARATOR,
    .spelled_letter_type = SX_NORM_FR_SPELLED_LETTER,
    .spelled_digit_type = SX_NORM_FR_SPELLED_DIGIT,
    .join_after_apostrophe_type = SX_NORM_FR_DATE_MONTH,
    .types = SX_NORM_FR_STEP_TYPES,
    .units =
        {
            .count = SX_NORM_FR_UNIT_COUNT,
            .abbreviations = sx_norm_fr_unit_abbreviations,
            .singular = sx_norm_fr_unit_words,
            .plural = sx_norm_fr_unit_words_plural,
            .per_word = "PAR",
            .merge_digit_groups = sx_norm_fr_merge_thousands,
            .number_may_be_phone_group = true,
            .pair_needs_whole_word = true,
            .units_two_back = false,
            .also_words = NULL,
            .also_words_unit_before = NULL,
        },
    .symbol_scan = SX_NORM_SYMBOL_SCAN_AT_POSITION,
    .split_on_tilde = false,
    .pieces_take_dash_follows = true,
    .spelled_type_count = SX_NORM_FR_SPELLED_TYPE_COUNT,
    .spelled_types = sx_norm_fr_spelled_types,
    .domain_type = SX_NORM_FR_WEB_DOMAIN,
    .domain_spell_first = 20,
    .domain_spell_last = 75,
    .kind_spelling_type = SX_NORM_FR_SPELLED_LETTER,
    .verbalizer_spells_nothing = false,
    .tags = {.rule_loop = "2f9b6a6", .split = "93cc85c", .join = "6af9f13", .passes = "19c0617"},
    .split_choice = NULL,
    .spelled_piece = NULL,
    .no_apostrophe_join = false,
    .pieces_space_follows = false,
    .ascii_letters_only = false,
    .domain_spelled = NULL,
    .domain_spelled_count = 0,
    .language_data = &sx_norm_fr_romance,
    .money =
        {
            .money = SX_NORM_FR_MONEY,
            .negative_money = SX_NORM_FR_NEGATIVE_MONEY,
            .currency = SX_NORM_FR_CURRENCY,
            .decimal_mark = ",",
            .scales = kMoneyScales,
            .scale_count = (int32_t)(sizeof(kMoneyScales) / sizeof(kMoneyScales[0])),
            .below_two_is_one = true,
            .thousands_join = false,
            .joiner = "DE",
            .joiner_elided = "D'",
            .price_words = kPriceWords,
            .one = SX_TEXT_TOKEN_TYPE_NONE,
            .own_signs = NULL,
            .point_after_any_sign = false,
            .amount_ending = NULL,
            .range_words = kMoneyRangeWords,
        },
    .multiplier_word = "FOIS",
    .size_word = "PAR",
    .x_writes_scores = false,
    .round_the_clock_word = "SUR",
    .opening_comparison =
        {
            .more = "PLUS DE",
            .less = "MOINS DE",
            .more_percent = NULL,
            .less_percent = NULL,
            .elidable = "DE",
            .elided = "D'",
            .elides_before = kElidesBeforeOne,
        },
    .minus_word = "MOINS",
    .spaced_dash =
        {
            .one_letter_words = kOneLetterWords,
            .calculating_verbs = kCalculatingVerbs,
            .questions = kCalculationQuestions,
            .results = kResultWords,
            .which_is = kWhichIs,
            .falling_pair_scores = true,
            .range_nouns = NULL,
            .range_words_before = NULL,
            .answer_links = NULL,
        },
    .h_writes_clock_times = true,
    .score_word = "À",
    .verse_books = kVerseBooks,
    .service_numbers = NULL,
    .dial_words = NULL,
    .colon_scores =
        {
            .words = kColonScoreWords,
            .stems = NULL,
            .times_before = kColonTimesBefore,
        },
    .written_without_spaces = false,
    .currency_word_at = NULL,
    .ratings =
        {
            .out_of = "SUR",
            .total_first = false,
            .words_before = kRatingWordsBefore,
            .words_after = kRatingWordsAfter,
            .any_over = 20,
            .objects = kRatingObjects,
            .judging = NULL,
            .even_split = NULL,
            .verdicts = kRatingVerdicts,
            .marks_over = 0,
        },
    .slash_pairs = {.pressure_words = kPressureWords, .over = "SUR"},
    .sign_words = {.about = "ENVIRON",
                   .plus_minus = "PLUS OU MOINS",
                   .fractions = {"UN DEMI", "UN QUART", "TROIS QUARTS"},
                   .mixed = {"ET DEMI", "ET QUART", "ET TROIS QUARTS"},
                   .mixed_after_vowel = {NULL, NULL, NULL},
                   .one = NULL,
                   .one_before_mixed = NULL,
                   .mixed_glued = false,
                   .micro = "MICRO",
                   .micro_doubles = false,
                   .plus = "PLUS",
                   .divided_by = "DIVISÉ PAR",
                   .approximately_equals = "ENVIRON ÉGAL À",
                   .not_equal = "DIFFÉRENT DE",
                   .times = "FOIS",
                   .pi = "PI",
                   .squared = "AU CARRÉ",
                   .cubed = "AU CUBE",
                   .power_before = "PUISSANCE",
                   .power_after = NULL},
    .references = kReferences,
};

/* The days of the week, and their short forms, in a range (lun.–ven.). */
static const sx_norm::weekday_t kWeekdays[] = {
    {"LUNDI", "LUNDI"}, {"MARDI", "MARDI"},       {"MERCREDI", "MERCREDI"}, {"JEUDI", "JEUDI"},
    {"VENDREDI", "VENDREDI"}, {"SAMEDI", "SAMEDI"}, {"DIMANCHE", "DIMANCHE"}, {"LUN", "LUNDI"},
    {"MAR", "MARDI"},   {"MER", "MERCREDI"},      {"JEU", "JEUDI"},         {"VEN", "VENDREDI"},
    {"SAM", "SAMEDI"},  {"DIM", "DIMANCHE"}};

/* A clock time ends in its "h" (9h), its minutes (9h30) or its am or pm,
 * and one begins with its hour (18h). */
static bool hour_h(const sx_text_token_t* number, const sx_text_token_t* h) {
  // Either argument may be NULL, so callers can pass prev and next unchecked. The two tokens must
  // be neighbours with no space between: "9h" passes, "9 h" does not. Two typings are accepted
  // because the same text may have been classified as a clock time (hour, then its h) or as a
  // cardinal with the unit "h". In the second case the text is compared as well, since the unit
  // type covers every other unit too, and a capital "H" is refused.
  return number != NULL && h != NULL && h == number->next && !number->space_follows &&
         ((number->type == SX_NORM_FR_TIME_HOUR && h->type == SX_NORM_FR_TIME_H) ||
          (number->type == SX_TEXT_TOKEN_TYPE_CARDINAL && h->type == SX_NORM_FR_UNIT && strcmp(h->text, "h") == 0));
}
// token is the last one of the supposed time and must not be NULL, as its type is read at once.
// The tests look only backwards, so the "h" of "9h30" answers true just as the "30" does.
static bool time_ends(const sx_text_token_t* token) {
  // Covers two endings: am or pm, accepted by type alone, and the "h" of "9h", where the token
  // before it is the 9.
  if (token->type == SX_NORM_FR_TIME_AM_PM || hour_h(token->prev, token)) return true;
  // For "9h30" the token is 30, h is the token before it, and h->prev is the 9. The NULL test has
  // to precede the call because h->prev is evaluated before hour_h can check anything. Minutes
  // that follow anything but such an hour and its h are refused.
  const sx_text_token_t* h = token->prev;
  return token->type == SX_NORM_FR_TIME_MINUTES && h != NULL && hour_h(h->prev, h);
}
// Asked of the hour itself: for "18h" the token is 18 and the next one its h. A bare "18", or one
// at the end of the list, gives false.
static bool time_begins(const sx_text_token_t* token) { return hour_h(token, token->next); }

// Tells the range code what may stand at either end of a dash. Each weekday row pairs a written
// form with the full name to say, so "lun.–ven." leads to LUNDI and VENDREDI, and full names map
// to themselves. Classifying and the streaming test below share this record, so a stream waits for
// the same ends that are later read as a range.
static const sx_norm::range_ends_t kRangeEnds = {
    .time_end = time_ends,
    .time_start = time_begins,
    .days = kWeekdays,
    .day_count = (int32_t)(sizeof(kWeekdays) / sizeof(kWeekdays[0])),
    .time_counters = NULL,
    .time_openers = NULL,
};

// Reached from sx_norm_fr_reads_on, and so from the profile's reads_on hook. It passes kRangeEnds
// on unchanged; a new day or clock form belongs in that record and not here.
bool sx_norm_fr_range_reads_on(const sx_text_token_t* token) { return sx_norm::range_reads_on(&kRangeEnds, token); }

// The classify entry of the French profile. It differs from sx_norm_fr_classify_rules in handing
// over kRangeEnds and a whole list from start on, so that ranges of days and clock times can be
// read; the status comes back unchanged.
sx_status_t sx_norm_fr_classify(const sx_text_classifier_context_t* context,
                                sx_text_token_list_t* list, int32_t start, bool split) {
  return sx_norm::classify_reading_ranges(&sx_norm_fr_settings, &kRangeEnds, context, list, start, split);
}

// Runs the rules for a single token, without the range data that sx_norm_fr_classify supplies. A
// weekday or clock range therefore gets no help from kRangeEnds on this path.
sx_status_t sx_norm_fr_classify_rules(const sx_text_classifier_context_t* context,
                                      sx_text_token_t* token, sx_text_token_list_t* list) {
  // The classifier lives on the stack and only borrows the settings and the context, so its
  // address is good for this one call and must not be kept by a rule.
  const sx_norm_classifier_t classifier = {.settings = &sx_norm_fr_settings, .context = context};
  return sx_norm_classify_rules(&classifier, token, list);
}

// Runs after classifying, on the types it has set: the settings hold both rule tables, so the
// words are chosen under the same numbering. No range data is passed here.
sx_status_t sx_norm_fr_verbalize(const sx_text_verbalizer_context_t* context,
                                 sx_text_token_list_t* list, int32_t start) {
  return sx_norm_verbalize(&sx_norm_fr_settings, context, list, start);
}
