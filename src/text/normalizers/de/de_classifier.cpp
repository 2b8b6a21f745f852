/* The German classifier: the settings record, the entries and the short
 * rules (punctuation, symbol, abbreviation). */
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/language.h"
#include "text/normalizer_helpers.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/common/rule_steps.h"
#include "text/normalizers/de/de_rules.h"
#include "text/normalizers/de/de_tables.h"
#include "text/utf8.h"

using namespace sx_norm;

bool sx_norm_de_is_separator(const sx_text_token_t* token) {
  return is_separator(&sx_norm_de_settings, token);
}

sx_text_token_t* sx_norm_de_before(const sx_text_token_t* token) {
  return before(&sx_norm_de_settings, token);
}

sx_text_token_t* sx_norm_de_after(const sx_text_token_t* token) {
  return after(&sx_norm_de_settings, token);
}

/* Rule 2: punctuation; a settled "'" is a lone apostrophe. */
sx_status_t sx_norm_de_rule_punctuation(const sx_norm_classifier_t* classifier,
                                        sx_text_token_t* token, sx_text_token_list_t* list) {
  if (sx_norm_class_below(classifier, token, 0.5f)) {
    int punctuation = 0;
    sx_status_t status = sx_text_is_punctuation(SX_TEXT_LANGUAGE_DE, token->text, &punctuation);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("3cc8da0");
      SX_PUSH_TAG("b463f07");
      return status;
    }
    if (punctuation) token->type = SX_TEXT_TOKEN_TYPE_PUNCTUATION;
    return SX_STATUS_SUCCESS;
  }
  if (sx_norm_class_below(classifier, token, 2.0f) && text_is(token, "'")) {
    token->type = SX_NORM_DE_APOSTROPHE;
  }
  return SX_STATUS_SUCCESS;
}


/* No abbreviation row is longer than this many bytes. */
static const size_t kLongestAbbreviation = 16;

/* First token of the word run that ends at `last` (the run stops after a
 * " " or "\n" token), leading symbols and apostrophes skipped; NULL when the
 * run is longer than any abbreviation. */
static sx_text_token_t* run_start(sx_text_token_t* last) {
  sx_text_token_t* first = last;
  size_t walked = strlen(last->text);
  while (first->prev != NULL && !text_is(first->prev, " ") && !text_is(first->prev, "\n")) {
    first = first->prev;
    walked += strlen(first->text);
    if (walked > 4 * kLongestAbbreviation) return NULL;
  }
  while (first != last &&
         (first->type == SX_NORM_DE_SYMBOL || first->type == SX_NORM_DE_APOSTROPHE)) {
    first = first->next;
  }
  return first;
}

/* Row of the upper-cased texts first..last joined, among the rows that
 * (`dotted`) end in "." or (not `dotted`) hold no "."; -1 when none. */
static sx_status_t abbreviation_row(const sx_text_token_t* first, const sx_text_token_t* last,
                                    bool dotted, int32_t* row, char* joined) {
  *row = -1;
  bool fits = false;
  sx_status_t status = join_upper(first, last, joined, kLongestAbbreviation, &fits);
  if (status != SX_STATUS_SUCCESS || !fits) return status;
  for (int32_t i = 0; i < SX_NORM_DE_ABBREVIATION_COUNT; ++i) {
    bool has_dot = strchr(sx_norm_de_abbreviations[i], '.') != NULL;
    if (has_dot == dotted && same_abbreviation(sx_norm_de_abbreviations[i], joined)) {
      *row = i;
      break;
    }
  }
  return SX_STATUS_SUCCESS;
}

/* Joins first..last into `last` as one abbreviation token of `row`. */
static sx_status_t join_abbreviation(sx_text_token_list_t* list, sx_text_token_t* first,
                                     sx_text_token_t* last, const char* joined, int32_t row) {
  if (first != last) {
    sx_text_token_t* merged = NULL;
    sx_status_t status = sx_text_token_list_join(list, joined, first, last, &merged);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("7b72db5");
      return status;
    }
  }
  last->type = SX_NORM_DE_ABBREVIATION;
  last->word_index = row;
  return SX_STATUS_SUCCESS;
}

static sx_status_t classify_abbreviation(sx_text_token_t* token, sx_text_token_list_t* list) {
  char joined[kLongestAbbreviation + 1];
  int32_t row = -1;
  if (!text_is(token, ".")) {
    /* A row without "." is a whole written word (Pkw, PLZ), however the
     * tokeniser cut it. */
    sx_text_token_t* first = whole_word_start(token);
    if (first == NULL) return SX_STATUS_SUCCESS;
    sx_status_t status = abbreviation_row(first, token, false, &row, joined);
    if (status != SX_STATUS_SUCCESS || row < 0) return status;
    return join_abbreviation(list, first, token, joined, row);
  }
  sx_text_token_t* first = token->prev != NULL ? run_start(token) : NULL;
  if (first == NULL || first == token) return SX_STATUS_SUCCESS; /* a lone "." */
  sx_status_t status = abbreviation_row(first, token, true, &row, joined);
  if (status != SX_STATUS_SUCCESS) return status;
  if (row < 0 && token->type != SX_NORM_DE_ABBREVIATION) {
    /* A two-part abbreviation (z. B.): the word before ends in "." too. */
    sx_text_token_t* p = sx_norm_de_before(first);
    if (p == NULL || !text_is(p, ".") || p->prev == NULL) return SX_STATUS_SUCCESS;
    first = run_start(p);
    if (first == NULL || first == p) return SX_STATUS_SUCCESS;
    status = abbreviation_row(first, token, true, &row, joined);
    if (status != SX_STATUS_SUCCESS) return status;
  }
  if (row < 0) return SX_STATUS_SUCCESS;
  return join_abbreviation(list, first, token, joined, row);
}

/* Rule 15: abbreviations (usw., z. B., Pkw). */
sx_status_t sx_norm_de_rule_abbreviation(const sx_norm_classifier_t* classifier,
                                         sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 5.0f)) return SX_STATUS_SUCCESS;
  bool read = false;
  sx_status_t status = sx_norm_read_reference(classifier, token, list, &read);
  if (status == SX_STATUS_SUCCESS && !read) status = classify_abbreviation(token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("c8f253d");
  return status;
}

/* Classifier rules by number. */
static const sx_norm_classify_rule_t kClassifyRules[] = {
    sx_norm_rule_word,               /* 0 */
    sx_norm_rule_custom,             /* 1 */
    sx_norm_de_rule_punctuation,     /* 2 */
    sx_norm_de_classify_number,      /* 3 */
    sx_norm_rule_negative,           /* 4 */
    sx_norm_rule_range,              /* 5 */
    sx_norm_de_classify_date_words,  /* 6 */
    sx_norm_rule_symbol,             /* 7 */
    sx_norm_de_rule_decimal,         /* 8 */
    sx_norm_rule_units,              /* 9 */
    sx_norm_rule_letters_digits,     /* 10 */
    sx_norm_de_classify_time,        /* 11 */
    sx_norm_rule_fraction,           /* 12 */
    sx_norm_de_classify_url,         /* 13 */
    sx_norm_de_classify_money,       /* 14 */
    sx_norm_de_rule_abbreviation,    /* 15 */
    sx_norm_rule_telephone,          /* 16 */
    sx_norm_de_classify_date,        /* 17 */
    sx_norm_rule_initial,            /* 18 */
};
static_assert(sizeof(kClassifyRules) / sizeof(kClassifyRules[0]) == SX_NORM_DE_RULE_COUNT,
              "German rules");

/* Class of each German type: how settled a token of that type is. */
static const float kTypeClasses[] = {
    0.0f,                               /* 0 none */
    1.0f,                               /* 1 word */
    100.0f,                             /* 2 custom pronunciation */
    0.5f,                               /* 3 punctuation */
    1.0f, 1.0f, 1.0f,                   /* 4-6 cardinal, negative, range dash */
    2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f, /* 7-12 ordinals before a noun */
    1.5f,                               /* 13 whole-token symbol */
    0.5f,                               /* 14 letters and digits */
    2.0f, 4.0f,                         /* 15-16 decimal comma and digits */
    4.0f, 2.0f,                         /* 17-18 unit, unit slash */
    3.0f, 3.0f, 3.0f, 3.0f,             /* 19-22 clock time */
    2.0f,                               /* 23 fraction slash */
    1.0f, 1.0f,                         /* 24-25 web dot and colon */
    3.9f,                               /* 26 acronym */
    11.0f,                              /* 27 domain */
    5.0f, 5.0f, 5.0f,                   /* 28-30 money */
    5.0f,                               /* 31 abbreviation */
    2.0f, 2.0f, 2.0f,                   /* 32-34 telephone */
    5.0f, 5.0f, 5.0f, 5.0f,             /* 35-38 numeric date */
    2.0f, 2.0f,                         /* 39-40 initial and its "." */
    2.0f, 2.0f,                         /* 41-42 spelled letter, digit */
    1.0f,                               /* 43 the "." of an ordinal */
    2.0f,                               /* 44 lone apostrophe */
    0.5f,                               /* 45 separator */
};
static_assert(sizeof(kTypeClasses) / sizeof(kTypeClasses[0]) == SX_NORM_DE_TYPE_COUNT,
              "one class per German type");

static const int32_t kSpelledTypes[] = {SX_NORM_DE_LETTERS_DIGITS, SX_NORM_DE_WEB_ACRONYM,
                                        SX_NORM_DE_INITIAL, SX_NORM_DE_SPELLED_LETTER};

/* Scale words after an amount (Mio. and Mrd. with their "." are
 * abbreviations of the abbreviation rule). */
static const sx_norm_money_scale_t kMoneyScales[] = {
    {"TAUSEND", NULL, NULL, false, false},    {"MILLION", NULL, NULL, false, false},
    {"MILLIONEN", NULL, NULL, false, false},  {"MILLIARDE", NULL, NULL, false, false},
    {"MILLIARDEN", NULL, NULL, false, false}, {"BILLION", NULL, NULL, false, false},
    {"BILLIONEN", NULL, NULL, false, false},  {"MIO", "MILLION", "MILLIONEN", false, true},
    {"MRD", "MILLIARDE", "MILLIARDEN", false, true}, {"TSD", "TAUSEND", "TAUSEND", false, true},
    {"K", "TAUSEND", "TAUSEND", false, false},        {"M", "MILLION", "MILLIONEN", false, false},
    {"MN", "MILLION", "MILLIONEN", false, false},     {"B", "MILLIARDE", "MILLIARDEN", false, false},
    {"BN", "MILLIARDE", "MILLIARDEN", false, false},
};

/* The words that ask for a price after them. */
static const char* const kPriceWords[] = {
    "kostet", "kosten", "kostete", "preis", "preise", "zahlen", "zahlt", "bezahlt",
    "bezahlen", "gebühr", "gebühren", "gesamt", "insgesamt", "summe", "betrag", NULL};

/* The emergency numbers, dialled digit by digit in brackets ((112)) and
 * after a word of calling (Ruf die 110 an). */
static const char* const kServiceNumbers[] = {"110", "112", NULL};
static const char* const kDialWords[] = {"RUF", "RUFT", "RUFEN", "WÄHLE", "WÄHLT", "WÄHLEN", "NOTRUF", NULL};
/* Words before a rating written with "/" (Rated 4/5), and after it (4/5
 * stars). */
/* Books of the Bible, whose chapter and verse follow their names. */
static const char* const kVerseBooks[] = {"GENESIS", "EXODUS", "MOSE", "HIOB", "PSALM", "PSALMEN", "SPRÜCHE", "JESAJA", "JEREMIA", "HESEKIEL", "DANIEL", "MATTHÄUS", "MARKUS", "LUKAS", "JOHANNES", "APOSTELGESCHICHTE", "RÖMER", "KORINTHER", "GALATER", "EPHESER", "PHILIPPER", "HEBRÄER", "JAKOBUS", "PETRUS", "OFFENBARUNG", NULL};
/* The words of a score, a vote, a game or a ratio that make a colon pair
 * above 24 a score, and the words before it that keep minutes and seconds. */
static const char* const kColonScoreWords[] = {"GEWANN", "GEWANNEN", "GEWINNT", "GEWINNEN", "SIEGTE", "SIEGTEN", "SIEG", "VERLOR", "VERLOREN", "SCHLUG", "SCHLUGEN", "BESIEGTE", "BESIEGTEN", "STAND", "ENDETE", "STIMMEN", "STIMMTE", "STIMMTEN", "SPIEL", "ENDSTAND", "ENDERGEBNIS", "SPIELSTAND", "UNENTSCHIEDEN", "VERHÄLTNIS", "MISCHVERHÄLTNIS", NULL};
static const char* const kColonTimesBefore[] = {"IN", "NACH", "BEI", NULL};
static const char* const kRatingWordsBefore[] = {"BEWERTUNG", "BEWERTET", "BEWERTUNGEN", "WERTUNG", "NOTE", "GESAMTNOTE", "PUNKTZAHL", "SCORE", "RATING", "FAZIT", "ERGEBNIS", "GEBE", "GEBEN", "GIBT", "GAB", "GABEN", "VERGEBE", "VERGEBEN", NULL};
static const char* const kRatingWordsAfter[] = {"STERNE", "STERNEN", "STERN", "PUNKTE", "PUNKTEN", NULL};
/* The words a rating is given to after its verb (ich gebe ihm 8/10), the verdicts
 * that make one before their colon (Gesamturteil: 8/10), and the words of blood
 * pressure before its reading (Blutdruck 120/80). */
static const char* const kRatingObjects[] = {"IHM", "IHR", "EINE", NULL};
static const char* const kRatingVerdicts[] = {"GESAMT", "GESAMTURTEIL", "GESAMTEINDRUCK", "URTEIL", NULL};
static const char* const kPressureWords[] = {"BLUTDRUCK", "BLUTDRUCKWERT", "BLUTDRUCKWERTE", NULL};

/* The words that tell what a dash set apart by spaces between two terms is
 * (sx_norm_spaced_dash_t). */
static const char* const kCalculatingVerbs[] = {"RECHNE", "RECHNET", "RECHNEN", "BERECHNE", "BERECHNET", "BERECHNEN", "SUBTRAHIERE", "SUBTRAHIERT", "SUBTRAHIEREN", NULL};
static const char* const kCalculationQuestions[] = {"WAS IST", "WAS ERGIBT", "WIE VIEL IST", "WIEVIEL IST", "WIE VIEL SIND", "WIEVIEL SIND", NULL};
static const char* const kResultWords[] = {"IST", "ERGIBT", "GLEICH", "MACHT", "SIND", NULL};
static const char* const kRangeNouns[] = {"UHR", "STD", "STUNDE", "STUNDEN", "MIN", "MINUTE", "MINUTEN", "SEK", "SEKUNDEN", "TAGE", "TAGEN", "WOCHEN", "MONATE", "MONATEN", "JAHRE", "JAHREN", "GRAD", "PROZENT", "EURO", "CENT", "DOLLAR", "FRANKEN", NULL};
static const char* const kRangeWordsBefore[] = {"SCHICHT", "NACHTSCHICHT", "FRÜHSCHICHT", "SPÄTSCHICHT", "DIENST", "NACHTDIENST", "GEÖFFNET", "ÖFFNUNGSZEITEN", "SPRECHZEITEN", NULL};
static const char* const kWhichIs[] = {"ALSO", "DAS IST", "DAS SIND", "DAS ERGIBT", "ALSO GENAU", NULL};

/* Abbreviations that stand before a number (Nr. 12, Abs. 3, S. 12). */
static const sx_norm_reference_t kReferences[] = {
    {"NR.", "NUMMER", NULL, false},
    {"ABS.", "ABSATZ", NULL, false},
    {"ART.", "ARTIKEL", NULL, false},
    {"S.", "SEITE", "SEITEN", false},
    {NULL, NULL, NULL, false},
};

/* The words between the two ends of a range of amounts. */
static const char* const kMoneyRangeWords[] = {"bis", NULL};

const sx_norm_language_t sx_norm_de_settings = {
    .language = SX_TEXT_LANGUAGE_DE,
    .rule_count = SX_NORM_DE_RULE_COUNT,
    .classify_rules = kClassifyRules,
    .verbalize_rules = sx_norm_de_verbalize_rules,
    .type_count = SX_NORM_DE_TYPE_COUNT,
    .type_classes = kTypeClasses,
    .apostrophe_type = SX_NORM_DE_APOSTROPHE,
    .separator_type = SX_NORM_DE_SEPARATOR,
    .spelled_letter_type = SX_NORM_DE_SPELLED_LETTER,
    .spelled_digit_type = SX_NORM_DE_SPELLED_DIGIT,
    .join_after_apostrophe_type = SX_NORM_DE_DATE_MONTH,
    .types =
        {
            .symbol = SX_NORM_DE_SYMBOL,
            .letters_digits = SX_NORM_DE_LETTERS_DIGITS,
            .decimal_digits = SX_NORM_DE_DECIMAL_DIGITS,
            .fraction_slash = SX_NORM_DE_FRACTION_SLASH,
            .phone_group = SX_NORM_DE_PHONE_GROUP,
            .phone_area = SX_NORM_DE_PHONE_AREA,
            .phone_separator = SX_NORM_DE_PHONE_SEPARATOR,
            .date_separator = SX_NORM_DE_DATE_SEPARATOR,
            .date_day = SX_NORM_DE_DATE_DAY,
            .date_month = SX_NORM_DE_DATE_MONTH,
            .date_year = SX_NORM_DE_DATE_YEAR,
            .unit = SX_NORM_DE_UNIT,
            .unit_slash = SX_NORM_DE_UNIT_SLASH,
            .web_dot = SX_NORM_DE_WEB_DOT,
            .initial = SX_NORM_DE_INITIAL,
            .initial_dot = SX_NORM_DE_INITIAL_DOT,
            .abbreviation = SX_NORM_DE_ABBREVIATION,
        },
    .units =
        {
            .count = SX_NORM_DE_UNIT_WORD_COUNT,
            .abbreviations = sx_norm_de_unit_abbreviation_rows,
            .singular = sx_norm_de_unit_words,
            .plural = sx_norm_de_unit_words_plural,
            .per_word = "PRO",
            .merge_digit_groups = sx_norm_de_merge_thousands,
            .number_may_be_phone_group = true,
            .pair_needs_whole_word = false,
            .units_two_back = false,
            .also_words = NULL,
            .also_words_unit_before = NULL,
        },
    .symbol_scan = SX_NORM_SYMBOL_SCAN_CHARACTER,
    .split_on_tilde = false,
    .pieces_take_dash_follows = true,
    .spelled_type_count = (int32_t)(sizeof(kSpelledTypes) / sizeof(kSpelledTypes[0])),
    .spelled_types = kSpelledTypes,
    .domain_type = SX_NORM_DE_WEB_DOMAIN,
    .domain_spell_first = 19, /* "CAT" and the country codes are spelled */
    .domain_spell_last = 75,
    .kind_spelling_type = -1, /* spelled pieces keep kind WORD */
    .verbalizer_spells_nothing = false,
    .tags = {.rule_loop = "d8f90c6", .split = "f68c73a", .join = "d8ecaee", .passes = "7454aa9"},
    .split_choice = NULL,
    .spelled_piece = NULL,
    .no_apostrophe_join = false,
    .pieces_space_follows = false,
    .ascii_letters_only = false,
    .domain_spelled = NULL,
    .domain_spelled_count = 0,
    .language_data = NULL,
    .money =
        {
            .money = SX_NORM_DE_MONEY,
            .negative_money = SX_NORM_DE_NEGATIVE_MONEY,
            .currency = SX_NORM_DE_CURRENCY,
            .decimal_mark = ",",
            .scales = kMoneyScales,
            .scale_count = (int32_t)(sizeof(kMoneyScales) / sizeof(kMoneyScales[0])),
            .below_two_is_one = false,
            .thousands_join = false,
            .joiner = NULL,
            .joiner_elided = NULL,
            .price_words = kPriceWords,
            .one = SX_TEXT_TOKEN_TYPE_NONE,
            .own_signs = NULL,
            .point_after_any_sign = false,
            .amount_ending = NULL,
            .range_words = kMoneyRangeWords,
        },
    .multiplier_word = "MAL",
    .size_word = "MAL",
    .x_writes_scores = false,
    .round_the_clock_word = NULL,
    .opening_comparison =
        {
            .more = "MEHR ALS",
            .less = "WENIGER ALS",
            .more_percent = NULL,
            .less_percent = NULL,
            .elidable = NULL,
            .elided = NULL,
            .elides_before = NULL,
        },
    .minus_word = "MINUS",
    .spaced_dash =
        {
            .one_letter_words = NULL,
            .calculating_verbs = kCalculatingVerbs,
            .questions = kCalculationQuestions,
            .results = kResultWords,
            .which_is = kWhichIs,
            .falling_pair_scores = true,
            .range_nouns = kRangeNouns,
            .range_words_before = kRangeWordsBefore,
            .answer_links = NULL,
        },
    .h_writes_clock_times = false,
    .score_word = "ZU",
    .verse_books = kVerseBooks,
    .service_numbers = kServiceNumbers,
    .dial_words = kDialWords,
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
            .out_of = "VON",
            .total_first = false,
            .words_before = kRatingWordsBefore,
            .words_after = kRatingWordsAfter,
            .any_over = 0,
            .objects = kRatingObjects,
            .judging = NULL,
            .even_split = NULL,
            .verdicts = kRatingVerdicts,
            .marks_over = 0,
        },
    .slash_pairs = {.pressure_words = kPressureWords, .over = "ZU"},
    .sign_words = {.about = "ETWA",
                   .plus_minus = "PLUS MINUS",
                   .fractions = {"EIN HALB", "EIN VIERTEL", "DREI VIERTEL"},
                   .mixed = {"EINHALB", "EINVIERTEL", "DREIVIERTEL"},
                   .mixed_after_vowel = {NULL, NULL, NULL},
                   .one = "EINS",
                   .one_before_mixed = "EIN",
                   .mixed_glued = false,
                   .micro = "MIKRO",
                   .micro_doubles = false,
                   .plus = "PLUS",
                   .divided_by = "GETEILT DURCH",
                   .approximately_equals = "UNGEFÄHR GLEICH",
                   .not_equal = "UNGLEICH",
                   .times = "MAL",
                   .pi = "PI",
                   .squared = "HOCH ZWEI",
                   .cubed = "HOCH DREI",
                   .power_before = "HOCH",
                   .power_after = NULL},
    .references = kReferences,
};

/* The days of the week, and their short forms, in a range (Mo–Fr). */
static const weekday_t kWeekdays[] = {
    {"MONTAG", "MONTAG"},   {"DIENSTAG", "DIENSTAG"}, {"MITTWOCH", "MITTWOCH"}, {"DONNERSTAG", "DONNERSTAG"},
    {"FREITAG", "FREITAG"}, {"SAMSTAG", "SAMSTAG"},   {"SONNABEND", "SONNABEND"}, {"SONNTAG", "SONNTAG"},
    {"MO", "MONTAG"},       {"DI", "DIENSTAG"},       {"MI", "MITTWOCH"},       {"DO", "DONNERSTAG"},
    {"FR", "FREITAG"},      {"SA", "SAMSTAG"},        {"SO", "SONNTAG"}};

static const range_ends_t kRangeEnds = day_ranges(kWeekdays);

bool sx_norm_de_range_reads_on(const sx_text_token_t* token) { return range_reads_on(&kRangeEnds, token); }

sx_status_t sx_norm_de_classify(const sx_text_classifier_context_t* context,
                                sx_text_token_list_t* list, int32_t start, bool split) {
  return classify_reading_ranges(&sx_norm_de_settings, &kRangeEnds, context, list, start, split);
}

sx_status_t sx_norm_de_classify_rules(const sx_text_classifier_context_t* context,
                                      sx_text_token_t* token, sx_text_token_list_t* list) {
  const sx_norm_classifier_t classifier = {.settings = &sx_norm_de_settings, .context = context};
  return sx_norm_classify_rules(&classifier, token, list);
}

sx_status_t sx_norm_de_verbalize(const sx_text_verbalizer_context_t* context,
                                 sx_text_token_list_t* list, int32_t start) {
  return sx_norm_verbalize(&sx_norm_de_settings, context, list, start);
}
