/* The Portuguese settings record of the rule engine and the Portuguese entries.
 *
 * A rule is one row of each rule table, at its rule id (pt_types.h): the
 * shared steps where Portuguese reads as the other languages do, and the
 * Portuguese rules of pt_rules.h. */
#include <stddef.h>

#include "base/error.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/common/rule_steps.h"
#include "text/normalizers/pt/pt.h"
#include "text/normalizers/pt/pt_rules.h"
#include "text/normalizers/pt/pt_tables.h"
#include "text/normalizers/pt/pt_types.h"

/* Classifier rules by rule id. */
static const sx_norm_classify_rule_t kClassifyRules[] = {
    sx_norm_rule_word,             /*  0 word */
    sx_norm_rule_custom,           /*  1 custom */
    sx_norm_rule_punctuation,      /*  2 punctuation */
    sx_norm_pt_classify_number,    /*  3 number */
    sx_norm_pt_rule_negative,      /*  4 negative */
    sx_norm_rule_range,            /*  5 range */
    sx_norm_pt_rule_decimal,       /*  6 decimal */
    sx_norm_pt_rule_alphanumeric,  /*  7 alphanumeric */
    sx_norm_rule_fraction,         /*  8 fraction */
    sx_norm_pt_rule_units,         /*  9 unit */
    sx_norm_pt_rule_time,          /* 10 time */
    sx_norm_rule_symbol,           /* 11 symbol */
    sx_norm_pt_rule_web,           /* 12 web */
    sx_norm_pt_rule_money,         /* 13 money */
    sx_norm_pt_rule_abbreviation,  /* 14 abbreviation */
    sx_norm_rule_telephone,        /* 15 telephone */
    sx_norm_pt_rule_date,          /* 16 date */
    sx_norm_rule_initial,          /* 17 initial */
    sx_norm_pt_rule_ordinal,       /* 18 ordinal */
    sx_norm_pt_rule_negative_ordinal, /* 19 negative ordinal */
};
static_assert(sizeof(kClassifyRules) / sizeof(kClassifyRules[0]) == SX_NORM_PT_RULE_COUNT, "Portuguese rules");

/* Verbaliser rules by rule id; rule i speaks the types classifier rule i
 * sets. */
static const sx_norm_verbalize_rule_t kVerbalizeRules[] = {
    sx_norm_speak_word,            /*  0 word */
    sx_norm_speak_custom,          /*  1 custom */
    sx_norm_speak_punctuation,     /*  2 punctuation */
    sx_norm_pt_speak_cardinal,     /*  3 number */
    sx_norm_pt_speak_negative,     /*  4 negative */
    sx_norm_pt_speak_range,        /*  5 range */
    sx_norm_pt_speak_decimal,      /*  6 decimal */
    sx_norm_pt_speak_spelled,      /*  7 alphanumeric */
    sx_norm_pt_speak_fraction,     /*  8 fraction */
    sx_norm_speak_units,           /*  9 unit */
    sx_norm_pt_speak_time,         /* 10 time */
    sx_norm_pt_speak_symbol,       /* 11 symbol */
    sx_norm_pt_speak_web,          /* 12 web */
    sx_norm_pt_speak_money,        /* 13 money */
    sx_norm_pt_speak_abbreviation, /* 14 abbreviation */
    sx_norm_pt_speak_telephone,    /* 15 telephone */
    sx_norm_pt_speak_date,         /* 16 date */
    sx_norm_pt_speak_initial,      /* 17 initial */
    sx_norm_pt_speak_ordinal,      /* 18 ordinal */
    sx_norm_pt_speak_negative_ordinal, /* 19 negative ordinal */
};
static_assert(sizeof(kVerbalizeRules) / sizeof(kVerbalizeRules[0]) == SX_NORM_PT_RULE_COUNT, "Portuguese rules");

/* Class of each Portuguese type: a rule acts on a token while the class of its
 * type is below the rule's threshold. */
static const float kTypeClasses[] = {
    0.0f,   /*  0 none */
    1.0f,   /*  1 word */
    100.0f, /*  2 custom pronunciation */
    0.5f,   /*  3 punctuation */
    1.0f,   /*  4 cardinal */
    1.0f,   /*  5 negative cardinal */
    1.0f,   /*  6 range dash */
    2.0f,   /*  7 decimal comma */
    4.0f,   /*  8 decimal digits */
    0.5f,   /*  9 alphanumeric */
    2.0f,   /* 10 spell */
    2.0f,   /* 11 spell digit */
    2.0f,   /* 12 fraction slash */
    4.0f,   /* 13 unit */
    2.0f,   /* 14 unit per */
    3.0f,   /* 15 time colon */
    3.0f,   /* 16 time h */
    3.0f,   /* 17 time minutes */
    3.0f,   /* 18 time hour */
    1.0f,   /* 19 symbol */
    1.0f,   /* 20 url dot */
    1.0f,   /* 21 url colon */
    10.0f,  /* 22 web word */
    11.0f,  /* 23 domain */
    5.0f,   /* 24 money */
    5.0f,   /* 25 currency */
    5.0f,   /* 26 negative money */
    5.0f,   /* 27 abbreviation */
    2.0f,   /* 28 phone digits */
    2.0f,   /* 29 phone area code */
    2.0f,   /* 30 phone separator */
    5.0f,   /* 31 date separator */
    5.0f,   /* 32 date day */
    5.0f,   /* 33 date month */
    5.0f,   /* 34 date year */
    2.0f,   /* 35 initial */
    2.0f,   /* 36 initial dot */
    1.0f,   /* 37 ordinal */
    1.0f,   /* 38 negative ordinal */
    2.0f,   /* 39 apostrophe */
    0.5f,   /* 40 separator space */
};
static_assert(sizeof(kTypeClasses) / sizeof(kTypeClasses[0]) == SX_NORM_PT_TYPE_COUNT, "one class per Portuguese type");

/* Types the spelling pass cuts into one token per character. */
static const int32_t kSpelledTypes[] = {SX_NORM_PT_TYPE_ALPHANUMERIC, SX_NORM_PT_TYPE_SPELL, SX_NORM_PT_TYPE_WEB_WORD,
                                        SX_NORM_PT_TYPE_INITIAL};

/* Scale words after an amount (UM MILHÃO DE REAIS; MIL takes no DE), and
 * the abbreviations of Brazilian news (R$ 5 mi, R$ 2 bi). */
static const sx_norm_money_scale_t kMoneyScales[] = {
    {"MIL", NULL, NULL, false, false},
    {"MILHÃO", NULL, NULL, true, false},
    {"MILHÕES", NULL, NULL, true, false},
    {"BILHÃO", NULL, NULL, true, false},
    {"BILHÕES", NULL, NULL, true, false},
    {"TRILHÃO", NULL, NULL, true, false},
    {"TRILHÕES", NULL, NULL, true, false},
    {"K", "MIL", "MIL", false, false},
    {"MI", "MILHÃO", "MILHÕES", true, false},
    {"BI", "BILHÃO", "BILHÕES", true, false},
    {"TRI", "TRILHÃO", "TRILHÕES", true, false},
    {"M", "MILHÃO", "MILHÕES", true, false},
    {"MN", "MILHÃO", "MILHÕES", true, false},
    {"B", "BILHÃO", "BILHÕES", true, false},
    {"BN", "BILHÃO", "BILHÕES", true, false},
};

/* The words that ask for a price after them. */
static const char* const kPriceWords[] = {
    "custa", "custam", "custou", "preço", "preços", "pagar", "pagou", "pago", "taxa",
    "tarifa", "valor", "total", NULL};

/* The Brazilian real's sign, which no other language's amounts begin with. */
static const char* const kOwnCurrencySigns[] = {"R$", NULL};

/* The emergency number, dialled digit by digit in brackets ((112)) and
 * after a word of calling (ligue para o 112). */
static const char* const kServiceNumbers[] = {"112", NULL};
static const char* const kDialWords[] = {"LIGUE", "LIGUEM", "LIGA", "LIGAR", "DISQUE", "DISCAR", "MARQUE", NULL};
/* Words before a rating written with "/" (Rated 4/5), and after it (4/5
 * stars). */
/* Books of the Bible, whose chapter and verse follow their names. */
static const char* const kVerseBooks[] = {"GÊNESIS", "GÉNESIS", "ÊXODO", "JÓ", "SALMO", "SALMOS", "PROVÉRBIOS", "ISAÍAS", "JEREMIAS", "DANIEL", "MATEUS", "MARCOS", "LUCAS", "JOÃO", "ATOS", "ROMANOS", "CORÍNTIOS", "GÁLATAS", "EFÉSIOS", "FILIPENSES", "HEBREUS", "TIAGO", "APOCALIPSE", NULL};
/* The words of a score, a vote, a game or a ratio that make a colon pair
 * above 24 a score, and the words before it that keep minutes and seconds. */
static const char* const kColonScoreWords[] = {"GANHOU", "GANHARAM", "VENCEU", "VENCERAM", "PERDEU", "PERDERAM", "VITÓRIA", "DERROTA", "VOTOS", "JOGO", "PARTIDA", "PLACAR", "RESULTADO", "PROPORÇÃO", NULL};
static const char* const kColonTimesBefore[] = {"EM", "AOS", "APÓS", NULL};
static const char* const kRatingWordsBefore[] = {"NOTA", "AVALIAÇÃO", "AVALIADO", "AVALIADA", "PONTUAÇÃO", "TIREI", "TIROU", "DOU", "DAR", "DEI", "DEU", "DÁ", NULL};
static const char* const kRatingWordsAfter[] = {"ESTRELAS", "ESTRELA", "PONTOS", NULL};
/* The words a rating is given to after its verb (dou-lhe um 9/10), the verdicts
 * that make one before their colon (Veredito: 9/10), and the words of blood
 * pressure before its reading (pressão arterial 120/80). */
static const char* const kRatingObjects[] = {"LHE", "UM", "UMA", NULL};
static const char* const kRatingVerdicts[] = {"VEREDITO", "VEREDICTO", "GERAL", "CONCLUSÃO", NULL};
static const char* const kPressureWords[] = {"PRESSÃO", "ARTERIAL", NULL};

/* The words that tell what a dash set apart by spaces between two terms is
 * (sx_norm_spaced_dash_t). */
static const char* const kOneLetterWords[] = {"a", "e", "o", NULL};
static const char* const kCalculatingVerbs[] = {"CALCULE", "CALCULA", "CALCULEM", "CALCULAR", "SUBTRAIA", "SUBTRAI", "RESOLVA", NULL};
static const char* const kCalculationQuestions[] = {"QUANTO É", "QUANTO DÁ", "QUANTO SÃO", "QUANTO FAZ", NULL};
static const char* const kResultWords[] = {"É", "DÁ", "SÃO", "IGUAL A", "FAZ", NULL};
static const char* const kWhichIs[] = {"OU SEJA", "ISTO É", "LOGO", "QUE DÁ", NULL};

/* Abbreviations that stand before a number (art. 5, n. 3, aprox. 5 km). */
static const sx_norm_reference_t kReferences[] = {
    {"ART.", "ARTIGO", NULL, false},
    {"N.", "NÚMERO", NULL, false},
    {"APROX.", "APROXIMADAMENTE", NULL, false},
    {NULL, NULL, NULL, false},
};

/* The words between the two ends of a range of amounts. */
static const char* const kMoneyRangeWords[] = {"a", NULL};

const sx_norm_language_t sx_norm_pt_settings = {
    .language = SX_TEXT_LANGUAGE_PT,
    .rule_count = SX_NORM_PT_RULE_COUNT,
    .classify_rules = kClassifyRules,
    .verbalize_rules = kVerbalizeRules,
    .type_count = SX_NORM_PT_TYPE_COUNT,
    .type_classes = kTypeClasses,
    .apostrophe_type = SX_NORM_PT_TYPE_APOSTROPHE,
    .separator_type = SX_NORM_PT_TYPE_SEPARATOR_SPACE,
    .spelled_letter_type = SX_NORM_PT_TYPE_SPELL,
    .spelled_digit_type = SX_NORM_PT_TYPE_SPELL_DIGIT,
    .join_after_apostrophe_type = SX_NORM_PT_TYPE_DATE_MONTH,
    .types =
        {
            .symbol = SX_NORM_PT_TYPE_SYMBOL,
            .letters_digits = SX_NORM_PT_TYPE_ALPHANUMERIC,
            .decimal_digits = SX_NORM_PT_TYPE_DECIMAL_DIGITS,
            .fraction_slash = SX_NORM_PT_TYPE_FRACTION_SLASH,
            .phone_group = SX_NORM_PT_TYPE_PHONE_DIGITS,
            .phone_area = SX_NORM_PT_TYPE_PHONE_AREA_CODE,
            .phone_separator = SX_NORM_PT_TYPE_PHONE_SEPARATOR,
            .date_separator = SX_NORM_PT_TYPE_DATE_SEPARATOR,
            .date_day = SX_NORM_PT_TYPE_DATE_DAY,
            .date_month = SX_NORM_PT_TYPE_DATE_MONTH,
            .date_year = SX_NORM_PT_TYPE_DATE_YEAR,
            .unit = SX_NORM_PT_TYPE_UNIT,
            .unit_slash = SX_NORM_PT_TYPE_UNIT_PER,
            .web_dot = SX_NORM_PT_TYPE_URL_DOT,
            .initial = SX_NORM_PT_TYPE_INITIAL,
            .initial_dot = SX_NORM_PT_TYPE_INITIAL_DOT,
            .abbreviation = SX_NORM_PT_TYPE_ABBREVIATION,
        },
    .units =
        {
            .count = SX_NORM_PT_UNIT_COUNT,
            .abbreviations = sx_norm_pt_unit_abbreviations,
            .singular = sx_norm_pt_unit_words,
            .plural = sx_norm_pt_unit_words_plural,
            .per_word = "POR",
            .merge_digit_groups = sx_norm_pt_merge_thousands,
            .number_may_be_phone_group = true,
            .pair_needs_whole_word = false,
            .units_two_back = true,
            .also_words = NULL,
            .also_words_unit_before = NULL,
        },
    .symbol_scan = SX_NORM_SYMBOL_SCAN_CHARACTER,
    .split_on_tilde = false,
    .pieces_take_dash_follows = true,
    .spelled_type_count = (int32_t)(sizeof(kSpelledTypes) / sizeof(kSpelledTypes[0])),
    .spelled_types = kSpelledTypes,
    .domain_type = SX_NORM_PT_TYPE_DOMAIN,
    .domain_spell_first = 8,
    .domain_spell_last = 75,
    .kind_spelling_type = SX_NORM_PT_TYPE_SPELL,
    .verbalizer_spells_nothing = false,
    .tags = {.rule_loop = "e06b799", .split = "efe4703", .join = "ea5e0a1", .passes = "32a9ff1"},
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
            .money = SX_NORM_PT_TYPE_MONEY,
            .negative_money = SX_NORM_PT_TYPE_NEGATIVE_MONEY,
            .currency = SX_NORM_PT_TYPE_CURRENCY,
            .decimal_mark = ",",
            .scales = kMoneyScales,
            .scale_count = (int32_t)(sizeof(kMoneyScales) / sizeof(kMoneyScales[0])),
            .below_two_is_one = true,
            .thousands_join = false,
            .joiner = "DE",
            .joiner_elided = NULL,
            .price_words = kPriceWords,
            .one = SX_TEXT_TOKEN_TYPE_NONE,
            .own_signs = kOwnCurrencySigns,
            .point_after_any_sign = false,
            .amount_ending = NULL,
            .range_words = kMoneyRangeWords,
        },
    .multiplier_word = "VEZES",
    .size_word = "POR",
    .x_writes_scores = true,
    .round_the_clock_word = NULL,
    .opening_comparison =
        {
            .more = "MAIS DE",
            .less = "MENOS DE",
            .more_percent = NULL,
            .less_percent = NULL,
            .elidable = NULL,
            .elided = NULL,
            .elides_before = NULL,
        },
    .minus_word = "MENOS",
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
    .score_word = "A",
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
            .out_of = "DE",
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
    .slash_pairs = {.pressure_words = kPressureWords, .over = "POR"},
    .sign_words = {.about = "CERCA DE",
                   .plus_minus = "MAIS OU MENOS",
                   .fractions = {"UM MEIO", "UM QUARTO", "TRÊS QUARTOS"},
                   .mixed = {"E MEIO", "E UM QUARTO", "E TRÊS QUARTOS"},
                   .mixed_after_vowel = {NULL, NULL, NULL},
                   .one = NULL,
                   .one_before_mixed = NULL,
                   .mixed_glued = false,
                   .micro = "MICRO",
                   .micro_doubles = true,
                   .plus = "MAIS",
                   .divided_by = "DIVIDIDO POR",
                   .approximately_equals = "APROXIMADAMENTE IGUAL A",
                   .not_equal = "DIFERENTE DE",
                   .times = "VEZES",
                   .pi = "PI",
                   .squared = "AO QUADRADO",
                   .cubed = "AO CUBO",
                   .power_before = "ELEVADO A",
                   .power_after = NULL},
    .references = kReferences,
};

/* The days of the week, and their short forms, in a range (seg.–sex.). */
static const sx_norm::weekday_t kWeekdays[] = {
    {"SEGUNDA", "SEGUNDA"},
    {"TERÇA", "TERÇA"},
    {"TERCA", "TERÇA"},
    {"QUARTA", "QUARTA"},
    {"QUINTA", "QUINTA"},
    {"SEXTA", "SEXTA"},
    {"SÁBADO", "SÁBADO"},
    {"SABADO", "SÁBADO"},
    {"DOMINGO", "DOMINGO"},
    {"SEG", "SEGUNDA"},
    {"TER", "TERÇA"},
    {"QUA", "QUARTA"},
    {"QUI", "QUINTA"},
    {"SEX", "SEXTA"},
    {"SÁB", "SÁBADO"},
    {"SAB", "SÁBADO"},
    {"DOM", "DOMINGO"}};

static const sx_norm::range_ends_t kRangeEnds = sx_norm::day_and_h_ranges(kWeekdays);

bool sx_norm_pt_range_reads_on(const sx_text_token_t* token) { return sx_norm::range_reads_on(&kRangeEnds, token); }

sx_status_t sx_norm_pt_classify(const sx_text_classifier_context_t* context,
                                sx_text_token_list_t* list, int32_t start, bool split) {
  return sx_norm::classify_reading_ranges(&sx_norm_pt_settings, &kRangeEnds, context, list, start, split);
}

sx_status_t sx_norm_pt_classify_rules(const sx_text_classifier_context_t* context,
                                      sx_text_token_t* token, sx_text_token_list_t* list) {
  const sx_norm_classifier_t classifier = {.settings = &sx_norm_pt_settings, .context = context};
  return sx_norm_classify_rules(&classifier, token, list);
}

sx_status_t sx_norm_pt_verbalize(const sx_text_verbalizer_context_t* context,
                                 sx_text_token_list_t* list, int32_t start) {
  return sx_norm_verbalize(&sx_norm_pt_settings, context, list, start);
}
