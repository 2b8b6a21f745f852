/* The Italian settings record of the rule engine and the Italian entries.
 *
 * A rule is one row of each rule table, at its rule id (it_types.h); the
 * Italian rules from rule 3 on are in it_classifier.cpp,
 * it_classify_money.cpp and it_verbalizer.cpp (it_rules.h). */
#include <stddef.h>

#include "base/error.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/common/rule_steps.h"
#include "text/normalizers/it/it.h"
#include "text/normalizers/it/it_rules.h"
#include "text/normalizers/it/it_tables.h"
#include "text/normalizers/it/it_types.h"

/* Classifier rules by rule id. */
static const sx_norm_classify_rule_t kClassifyRules[] = {
    sx_norm_rule_word,                    /*  0 word */
    sx_norm_rule_custom,                  /*  1 custom */
    sx_norm_rule_punctuation,             /*  2 punctuation */
    sx_norm_it_classify_number,           /*  3 number */
    sx_norm_it_classify_negative,         /*  4 negative */
    sx_norm_rule_range,                   /*  5 range */
    sx_norm_it_classify_ordinal,          /*  6 ordinal */
    sx_norm_it_classify_negative_ordinal, /*  7 negative ordinal */
    sx_norm_rule_symbol,                  /*  8 symbol */
    sx_norm_it_classify_decimal,          /*  9 decimal */
    sx_norm_it_classify_units,            /* 10 unit */
    sx_norm_rule_letters_digits,          /* 11 alphanumeric */
    sx_norm_it_classify_time,             /* 12 time */
    sx_norm_it_classify_fraction,         /* 13 fraction */
    sx_norm_it_classify_web,              /* 14 web */
    sx_norm_it_classify_money,            /* 15 money */
    sx_norm_it_classify_abbreviation,     /* 16 abbreviation */
    sx_norm_rule_telephone,               /* 17 telephone */
    sx_norm_it_classify_date,             /* 18 date */
    sx_norm_rule_initial,                 /* 19 initial */
};
static_assert(sizeof(kClassifyRules) / sizeof(kClassifyRules[0]) == SX_NORM_IT_RULE_COUNT, "Italian rules");

/* Verbaliser rules by rule id; rule i speaks the types classifier rule i
 * sets. */
static const sx_norm_verbalize_rule_t kVerbalizeRules[] = {
    sx_norm_it_speak_word,                /*  0 word, and the one before it */
    sx_norm_speak_custom,                 /*  1 custom */
    sx_norm_speak_punctuation,            /*  2 punctuation */
    sx_norm_it_speak_number,              /*  3 number */
    sx_norm_it_speak_negative,            /*  4 negative */
    sx_norm_it_speak_range,               /*  5 range */
    sx_norm_it_speak_ordinal,             /*  6 ordinal */
    sx_norm_it_speak_negative_ordinal,    /*  7 negative ordinal */
    sx_norm_it_speak_symbol,              /*  8 symbol */
    sx_norm_it_speak_decimal,             /*  9 decimal */
    sx_norm_it_speak_units,               /* 10 unit */
    sx_norm_it_speak_spelled,             /* 11 alphanumeric */
    sx_norm_it_speak_time,                /* 12 time */
    sx_norm_it_speak_fraction,            /* 13 fraction */
    sx_norm_it_speak_web,                 /* 14 web */
    sx_norm_it_speak_money,               /* 15 money */
    sx_norm_it_speak_abbreviation,        /* 16 abbreviation */
    sx_norm_it_speak_telephone,           /* 17 telephone */
    sx_norm_it_speak_date,                /* 18 date */
    sx_norm_it_speak_initial,             /* 19 initial */
};
static_assert(sizeof(kVerbalizeRules) / sizeof(kVerbalizeRules[0]) == SX_NORM_IT_RULE_COUNT, "Italian rules");

/* Class of each Italian type: a rule acts on a token while the class of its
 * type is below the rule's threshold. */
static const float kTypeClasses[] = {
    0.0f,   /*  0 none */
    1.0f,   /*  1 word */
    100.0f, /*  2 custom pronunciation */
    0.5f,   /*  3 punctuation */
    1.0f,   /*  4 cardinal */
    1.0f,   /*  5 negative cardinal */
    1.0f,   /*  6 range dash */
    5.0f,   /*  7 ordinal */
    5.0f,   /*  8 ordinal feminine */
    1.0f,   /*  9 symbol */
    0.5f,   /* 10 alphanumeric */
    2.0f,   /* 11 decimal comma */
    4.0f,   /* 12 decimal digits */
    4.0f,   /* 13 unit */
    2.0f,   /* 14 unit per */
    3.0f,   /* 15 time colon */
    3.0f,   /* 16 time minutes */
    3.0f,   /* 17 time hours */
    3.0f,   /* 18 unassigned 18 */
    2.0f,   /* 19 fraction slash */
    1.0f,   /* 20 url dot */
    1.0f,   /* 21 url colon */
    10.0f,  /* 22 url keyword */
    11.0f,  /* 23 domain */
    5.0f,   /* 24 money */
    5.0f,   /* 25 currency */
    5.0f,   /* 26 negative money */
    5.0f,   /* 27 abbreviation */
    2.0f,   /* 28 phone digits */
    2.0f,   /* 29 phone area */
    2.0f,   /* 30 phone separator */
    5.0f,   /* 31 date separator */
    5.0f,   /* 32 date day */
    5.0f,   /* 33 date month */
    5.0f,   /* 34 date year */
    2.0f,   /* 35 initial */
    2.0f,   /* 36 initial period */
    2.0f,   /* 37 spell letter */
    2.0f,   /* 38 spell digit */
    0.5f,   /* 39 separator space */
    5.0f,   /* 40 negative ordinal */
    5.0f,   /* 41 negative ordinal feminine */
    1.0f,   /* 42 one */
    1.0f,   /* 43 minus one */
    2.0f,   /* 44 apostrophe */
};
static_assert(sizeof(kTypeClasses) / sizeof(kTypeClasses[0]) == SX_NORM_IT_TYPE_COUNT, "one class per Italian type");

/* Types the spelling pass cuts into one token per character. */
static const int32_t kSpelledTypes[] = {SX_NORM_IT_TYPE_ALPHANUMERIC, SX_NORM_IT_TYPE_URL_KEYWORD, SX_NORM_IT_TYPE_INITIAL,
                                        SX_NORM_IT_TYPE_SPELL_LETTER};

/* "mi" is a pronoun far more often than miles (alle 7 mi alzo). */
static const char* const kUnitsAlsoWords[] = {"MI", NULL};
/* The words the pronoun never stands before: after a number, "mi" before
 * them is miles (10 mi ieri, 5 mi da qui). Not "dai", "ci", "si", "ne": the
 * pronoun goes before them (mi dai, mi ci porta). */
static const char* const kUnitsAlsoWordsUnitBefore[] = {
    "DI",     "DA",     "IN",     "PER",    "A",      "E",      "O",      "CON",    "SU",
    "TRA",    "FRA",    "FINO",   "VERSO",  "SENZA",  "ENTRO",  "OLTRE",  "AL",     "ALLO",
    "ALLA",   "AGLI",   "ALLE",   "ALL",    "DAL",    "DALLO",  "DALLA",  "DAGLI",  "DALLE",
    "DALL",   "DEL",    "DELLO",  "DELLA",  "DEGLI",  "DELLE",  "DELL",   "NEL",    "NELLO",
    "NELLA",  "NEI",    "NEGLI",  "NELLE",  "NELL",   "SUL",    "SULLO",  "SULLA",  "SUI",
    "SUGLI",  "SULLE",  "SULL",   "IL",     "LO",     "LA",     "I",      "GLI",    "LE",
    "UN",     "UNO",    "UNA",    "L",      "IERI",   "OGGI",   "DOMANI", "ORA",    "ADESSO",
    "POI",    "PRIMA",  "DOPO",   "SEMPRE", "GIÀ",    "QUI",    "QUA",    "LÌ",     "LÀ",
    "VICINO", "LONTANO", "DENTRO", "FUORI", "SOPRA",  "SOTTO",  NULL};

/* Scale words after an amount (UN MILIONE DI EURO; MILA takes no DI), and
 * the abbreviations of news (mln, mld) and of 45 k€ and 3 M€. */
static const sx_norm_money_scale_t kMoneyScales[] = {
    {"MILA", NULL, NULL, false, false},     {"MILIONE", NULL, NULL, true, false},
    {"MILIONI", NULL, NULL, true, false},   {"MILIARDO", NULL, NULL, true, false},
    {"MILIARDI", NULL, NULL, true, false},  {"K", "MILA", "MILA", false, false},
    {"M", "MILIONE", "MILIONI", true, false}, {"MLN", "MILIONE", "MILIONI", true, false},
    {"MLD", "MILIARDO", "MILIARDI", true, false}, {"MN", "MILIONE", "MILIONI", true, false},
    {"B", "MILIARDO", "MILIARDI", true, false},   {"BN", "MILIARDO", "MILIARDI", true, false},
};

/* The words that ask for a price after them. */
static const char* const kPriceWords[] = {
    "costa", "costano", "costava", "prezzo", "prezzi", "pagare", "pagato", "paga", "tariffa",
    "quota", "importo", "totale", NULL};

/* DEL of PIÙ DEL elides before a vowel (DELL'UNO, DELL'OTTO, DELL'UNDICI). */
static const char* const kElidesBeforeVowel[] = {"A", "E", "I", "O", "U", NULL};

/* Words before a rating written with "/" (Rated 4/5), and after it (4/5
 * stars). */
/* Books of the Bible, whose chapter and verse follow their names. */
static const char* const kVerseBooks[] = {"GENESI", "ESODO", "GIOBBE", "SALMO", "SALMI", "PROVERBI", "ISAIA", "GEREMIA", "DANIELE", "MATTEO", "MARCO", "LUCA", "GIOVANNI", "ATTI", "ROMANI", "CORINZI", "GALATI", "EFESINI", "FILIPPESI", "EBREI", "GIACOMO", "APOCALISSE", NULL};
/* The words of a score, a vote, a game or a ratio that make a colon pair
 * above 24 a score, and the words before it that keep minutes and seconds. */
static const char* const kColonScoreWords[] = {"VINTO", "VINCE", "VINSE", "PERSO", "BATTUTO", "VITTORIA", "SCONFITTA", "VOTI", "PARTITA", "RISULTATO", "PROPORZIONE", "RAPPORTO", NULL};
static const char* const kColonTimesBefore[] = {"IN", "A", "DOPO", NULL};
static const char* const kRatingWordsBefore[] = {"VOTO", "VALUTAZIONE", "VALUTATO", "VALUTATA", "PUNTEGGIO", "GIUDIZIO", "PRESO", "DO", "DÒ", "DARE", "DAREI", "DIAMO", "DATO", "VOTI", "PRENDERE", NULL};
static const char* const kRatingWordsAfter[] = {"STELLE", "STELLA", "PUNTI", NULL};
/* The words a rating is given to after its verb (gli do un 8/10), the verdicts
 * that make one before their colon (Verdetto: 8/10), and the words of blood
 * pressure before its reading (pressione 120/80). */
static const char* const kRatingObjects[] = {"GLI", "LE", "UN", NULL};
static const char* const kRatingVerdicts[] = {"VERDETTO", "GLOBALE", NULL};
static const char* const kPressureWords[] = {"PRESSIONE", "ARTERIOSA", NULL};

/* The words that tell what a dash set apart by spaces between two terms is
 * (sx_norm_spaced_dash_t). */
static const char* const kOneLetterWords[] = {"e", "a", "o", "i", NULL};
static const char* const kCalculatingVerbs[] = {"CALCOLA", "CALCOLATE", "CALCOLARE", "SOTTRAI", "SOTTRAETE", "RISOLVI", NULL};
static const char* const kCalculationQuestions[] = {"QUANTO FA", "QUANTO FANNO", "QUANTO È", "QUANT'È", "CHE COSA FA", NULL};
static const char* const kResultWords[] = {"FA", "FANNO", "È", "UGUALE A", "DÀ", NULL};
static const char* const kWhichIs[] = {"CIOÈ", "OSSIA", "OVVERO", "QUINDI", NULL};

/* Abbreviations that stand before a number (pag. 12, art. 3, ca. 5 km). */
static const sx_norm_reference_t kReferences[] = {
    {"PAG.", "PAGINA", "PAGINE", false},
    {"ART.", "ARTICOLO", NULL, false},
    {"CA.", "CIRCA", NULL, false},
    {NULL, NULL, NULL, false},
};

/* The words between the two ends of a range of amounts. */
static const char* const kMoneyRangeWords[] = {"a", NULL};

const sx_norm_language_t sx_norm_it_settings = {
    .language = SX_TEXT_LANGUAGE_IT,
    .rule_count = SX_NORM_IT_RULE_COUNT,
    .classify_rules = kClassifyRules,
    .verbalize_rules = kVerbalizeRules,
    .type_count = SX_NORM_IT_TYPE_COUNT,
    .type_classes = kTypeClasses,
    .apostrophe_type = SX_NORM_IT_TYPE_APOSTROPHE,
    .separator_type = SX_NORM_IT_TYPE_SEPARATOR_SPACE,
    .spelled_letter_type = SX_NORM_IT_TYPE_SPELL_LETTER,
    .spelled_digit_type = SX_NORM_IT_TYPE_SPELL_DIGIT,
    .join_after_apostrophe_type = SX_NORM_IT_TYPE_DATE_MONTH,
    .types =
        {
            .symbol = SX_NORM_IT_TYPE_SYMBOL,
            .letters_digits = SX_NORM_IT_TYPE_ALPHANUMERIC,
            .decimal_digits = SX_NORM_IT_TYPE_DECIMAL_DIGITS,
            .fraction_slash = SX_NORM_IT_TYPE_FRACTION_SLASH,
            .phone_group = SX_NORM_IT_TYPE_PHONE_DIGITS,
            .phone_area = SX_NORM_IT_TYPE_PHONE_AREA,
            .phone_separator = SX_NORM_IT_TYPE_PHONE_SEPARATOR,
            .date_separator = SX_NORM_IT_TYPE_DATE_SEPARATOR,
            .date_day = SX_NORM_IT_TYPE_DATE_DAY,
            .date_month = SX_NORM_IT_TYPE_DATE_MONTH,
            .date_year = SX_NORM_IT_TYPE_DATE_YEAR,
            .unit = SX_NORM_IT_TYPE_UNIT,
            .unit_slash = SX_NORM_IT_TYPE_UNIT_PER,
            .web_dot = SX_NORM_IT_TYPE_URL_DOT,
            .initial = SX_NORM_IT_TYPE_INITIAL,
            .initial_dot = SX_NORM_IT_TYPE_INITIAL_PERIOD,
            .abbreviation = SX_NORM_IT_TYPE_ABBREVIATION,
        },
    .units =
        {
            .count = SX_NORM_IT_UNIT_COUNT,
            .abbreviations = sx_norm_it_unit_abbreviations,
            .singular = sx_norm_it_unit_words,
            .plural = sx_norm_it_unit_words_plural,
            .per_word = "PER",
            .merge_digit_groups = sx_norm_it_merge_thousands,
            .number_may_be_phone_group = false,
            .pair_needs_whole_word = false,
            .units_two_back = true,
            .also_words = kUnitsAlsoWords,
            .also_words_unit_before = kUnitsAlsoWordsUnitBefore,
        },
    .symbol_scan = SX_NORM_SYMBOL_SCAN_CHARACTER,
    .split_on_tilde = false,
    .pieces_take_dash_follows = true,
    .spelled_type_count = (int32_t)(sizeof(kSpelledTypes) / sizeof(kSpelledTypes[0])),
    .spelled_types = kSpelledTypes,
    .domain_type = SX_NORM_IT_TYPE_DOMAIN,
    .domain_spell_first = 20,
    .domain_spell_last = 75,
    .kind_spelling_type = SX_NORM_IT_TYPE_SPELL_LETTER,
    .verbalizer_spells_nothing = false,
    .tags = {.rule_loop = "1fa32a9", .split = "041d6ce", .join = "c192af4", .passes = "371de13"},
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
            .money = SX_NORM_IT_TYPE_MONEY,
            .negative_money = SX_NORM_IT_TYPE_NEGATIVE_MONEY,
            .currency = SX_NORM_IT_TYPE_CURRENCY,
            .decimal_mark = ",",
            .scales = kMoneyScales,
            .scale_count = (int32_t)(sizeof(kMoneyScales) / sizeof(kMoneyScales[0])),
            .below_two_is_one = false,
            .thousands_join = false,
            .joiner = "DI",
            .joiner_elided = NULL,
            .price_words = kPriceWords,
            .one = SX_NORM_IT_TYPE_ONE,
            .own_signs = NULL,
            .point_after_any_sign = false,
            .amount_ending = NULL,
            .range_words = kMoneyRangeWords,
        },
    .multiplier_word = "VOLTE",
    .size_word = "PER",
    .x_writes_scores = false,
    .round_the_clock_word = "SU",
    .opening_comparison =
        {
            .more = "PIÙ DI",
            .less = "MENO DI",
            .more_percent = "PIÙ DEL",
            .less_percent = "MENO DEL",
            .elidable = "DEL",
            .elided = "DELL'",
            .elides_before = kElidesBeforeVowel,
        },
    .minus_word = "MENO",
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
    .h_writes_clock_times = false,
    .score_word = "A",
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
            .out_of = "SU",
            .total_first = false,
            .words_before = kRatingWordsBefore,
            .words_after = kRatingWordsAfter,
            .any_over = 0,
            .objects = kRatingObjects,
            .judging = NULL,
            .even_split = NULL,
            .verdicts = kRatingVerdicts,
            .marks_over = 30,
        },
    .slash_pairs = {.pressure_words = kPressureWords, .over = "SU"},
    .sign_words = {.about = "CIRCA",
                   .plus_minus = "PIÙ O MENO",
                   .fractions = {"UN MEZZO", "UN QUARTO", "TRE QUARTI"},
                   .mixed = {"E MEZZO", "E UN QUARTO", "E TRE QUARTI"},
                   .mixed_after_vowel = {NULL, NULL, NULL},
                   .one = NULL,
                   .one_before_mixed = NULL,
                   .mixed_glued = false,
                   .micro = "MICRO",
                   .micro_doubles = false,
                   .plus = "PIÙ",
                   .divided_by = "DIVISO",
                   .approximately_equals = "CIRCA UGUALE A",
                   .not_equal = "DIVERSO DA",
                   .times = "PER",
                   .pi = "PI GRECO",
                   .squared = "AL QUADRATO",
                   .cubed = "AL CUBO",
                   .power_before = "ELEVATO A",
                   .power_after = NULL},
    .references = kReferences,
};

/* The days of the week, and their short forms, in a range (lun–ven). */
static const sx_norm::weekday_t kWeekdays[] = {
    {"LUNEDÌ", "LUNEDÌ"},
    {"LUNEDI", "LUNEDÌ"},
    {"MARTEDÌ", "MARTEDÌ"},
    {"MARTEDI", "MARTEDÌ"},
    {"MERCOLEDÌ", "MERCOLEDÌ"},
    {"MERCOLEDI", "MERCOLEDÌ"},
    {"GIOVEDÌ", "GIOVEDÌ"},
    {"GIOVEDI", "GIOVEDÌ"},
    {"VENERDÌ", "VENERDÌ"},
    {"VENERDI", "VENERDÌ"},
    {"SABATO", "SABATO"},
    {"DOMENICA", "DOMENICA"},
    {"LUN", "LUNEDÌ"},
    {"MAR", "MARTEDÌ"},
    {"MER", "MERCOLEDÌ"},
    {"GIO", "GIOVEDÌ"},
    {"VEN", "VENERDÌ"},
    {"SAB", "SABATO"},
    {"DOM", "DOMENICA"}};

static const sx_norm::range_ends_t kRangeEnds = sx_norm::day_and_h_ranges(kWeekdays);

bool sx_norm_it_range_reads_on(const sx_text_token_t* token) { return sx_norm::range_reads_on(&kRangeEnds, token); }

sx_status_t sx_norm_it_classify(const sx_text_classifier_context_t* context,
                                sx_text_token_list_t* list, int32_t start, bool split) {
  return sx_norm::classify_reading_ranges(&sx_norm_it_settings, &kRangeEnds, context, list, start, split);
}

sx_status_t sx_norm_it_classify_rules(const sx_text_classifier_context_t* context,
                                      sx_text_token_t* token, sx_text_token_list_t* list) {
  const sx_norm_classifier_t classifier = {.settings = &sx_norm_it_settings, .context = context};
  return sx_norm_classify_rules(&classifier, token, list);
}

/* The rules, then the waiting ones: a "1" still silent reads UNO unless
 * the token after it speaks it. Every text is written by then, so the
 * decision is the one the token's own rules left. */
/* A 1 before a token that neither writes nor agrees (1 5€) reads UNO, not silence: no number is dropped. */
sx_status_t sx_norm_it_verbalize(const sx_text_verbalizer_context_t* context,
                                 sx_text_token_list_t* list, int32_t start) {
  sx_status_t status = sx_norm_verbalize(&sx_norm_it_settings, context, list, start);
  if (status != SX_STATUS_SUCCESS) return status;
  const sx_norm_verbalizer_t verbalizer = {.settings = &sx_norm_it_settings, .context = context};
  int32_t position = 0;
  for (sx_text_token_t* token = list->head; token != NULL; token = token->next, ++position) {
    if (position < start) continue;
    status = sx_norm_it_resolve_waiting_one(&verbalizer, token, list);
    if (status != SX_STATUS_SUCCESS) return status;
  }
  /* PIÙ DELL'UNO PER CENTO: the one is written only now. */
  return sx_norm_elide_opening_comparisons(&sx_norm_it_settings, list, start);
}
