/* The Spanish settings record of the rule engine, the Spanish descriptor of
 * the French rule functions, and the entries. */
#include <string.h>

#include "base/error.h"
#include "text/language.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/common/rule_steps.h"
#include "text/normalizers/es/es.h"
#include "text/normalizers/es/es_numbers.h"
#include "text/normalizers/es/es_tables.h"
#include "text/normalizers/es/es_types.h"
#include "text/normalizers/fr/fr_rules.h"

using namespace sx_norm;

extern const sx_norm_verbalize_rule_t sx_norm_es_verbalize_rules[];

static bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool sx_norm_es_ordinal_suffix_ok(const char* text, int32_t length) {
  if (length < 3 || !is_digit(text[length - 3])) return false;
  int d = text[length - 3] - '0';
  if (length < 4 || !is_digit(text[length - 4])) return d == 7;
  int t = text[length - 4] - '0';
  return d == 0 || d == 7 || (t == 1 && (d == 1 || d == 2));
}

/* The suffix (two letters, O masculine, A feminine) fits the last digit D
 * and the tens digit T: RO 1 or 3 (not 11); DO 2 (not 12); TO 4 to 6; VO 8;
 * NO 9; MO as sx_norm_es_ordinal_suffix_ok. Also 1ER and 3ER alone. */
static size_t es_ordinal_suffix(const char* text, size_t length, int32_t* gender) {
  if (length == 3 && (text[0] == '1' || text[0] == '3') && strcmp(text + 1, "ER") == 0) {
    *gender = SX_TEXT_GENDER_MASCULINE;
    return 2;
  }
  if (length < 3 || !is_digit(text[length - 3])) return 0;
  /* The ordinal indicators: º masculine, ª feminine. */
  if (strcmp(text + length - 2, "º") == 0 || strcmp(text + length - 2, "ª") == 0) {
    *gender = text[length - 1] == '\xAA' ? SX_TEXT_GENDER_FEMININE : SX_TEXT_GENDER_MASCULINE;
    return 2;
  }
  char letter = text[length - 2], ending = text[length - 1];
  if (ending != 'O' && ending != 'A') return 0;
  int d = text[length - 3] - '0';
  bool tens = length >= 4 && is_digit(text[length - 4]);
  int t = tens ? text[length - 4] - '0' : -1;
  bool fits = false;
  switch (letter) {
    case 'R': fits = (d == 1 || d == 3) && !(t == 1 && d == 1); break;
    case 'D': fits = d == 2 && t != 1; break;
    case 'T': fits = d >= 4 && d <= 6; break;
    case 'V': fits = d == 8; break;
    case 'N': fits = d == 9; break;
    case 'M': fits = sx_norm_es_ordinal_suffix_ok(text, (int32_t)length); break;
    default: break;
  }
  if (!fits) return 0;
  *gender = ending == 'A' ? SX_TEXT_GENDER_FEMININE : SX_TEXT_GENDER_MASCULINE;
  return 2;
}

static const char* const kPunctuation[] = {".", ":", ",", "¿", "?", "¡", "!", "\n", "\""};
static const char* const kCapitals[] = {"Á", "É", "Í", "Ó", "Ú", "Ü", "Ñ"};

/* A next token of rule 2's punctuation with a space after it or last. */
static bool punctuation_end(const sx_text_token_t* next) {
  int32_t n = (int32_t)(sizeof(kPunctuation) / sizeof(kPunctuation[0]));
  return sx_norm_table_find(kPunctuation, n, next->text) >= 0 &&
         (next->space_follows || next->next == NULL);
}

/* Group ends: a space after, the last token, "'", a glued "," or a "-"
 * next, or a closing bracket that ends the run ((1.000)); numbers and
 * amounts also before punctuation that ends a run (2.500€.). "/" and a
 * bracket inside a word are no group ends in Spanish. */
static bool amount_ends(const sx_text_token_t* token) {
  const sx_text_token_t* next = token->next;
  if (token->space_follows || next == NULL) return true;
  if (text_is(next, "'") || (text_is(next, ",") && !next->space_follows)) return true;
  if (sx_norm::ends_before_dash_or_rate(token)) return true;
  if ((text_is(next, ")") || text_is(next, "]")) && (next->space_follows || next->next == NULL)) return true;
  return next->text[0] == '-' || sx_norm_marks_end_word(token);
}

static sx_status_t money_group_end(const sx_text_token_t* token, bool* end) {
  *end = amount_ends(token) || punctuation_end(token->next) || plus_ends_word(token->next);
  return SX_STATUS_SUCCESS;
}

static sx_status_t number_group_end(const sx_text_token_t* token, bool* end) {
  *end = amount_ends(token) || punctuation_end(token->next) || plus_ends_word(token->next);
  return SX_STATUS_SUCCESS;
}

/* Telephone digits: CERO, UNO (whatever the gender), DOS, ... */
static void read_digits(sx_norm_buffer_t* out, const char* digits, size_t n, int32_t gender) {
  sx_norm_es_write_cardinal(out, digits, n, gender, true, false);
}

static void write_cardinal(sx_norm_buffer_t* out, const char* digits, size_t n, int32_t gender,
                           bool short_form) {
  sx_norm_es_write_cardinal(out, digits, n, gender, false, short_form);
}

static const char* const kFeminineUnits[] = {"YARDA", "MILLA",       "ONZA",       "LIBRA",      "PINTA",
                                             "HORA",  "KILOCALORÍA", "REVOLUCIÓN", "CUCHARADA", "CUCHARADITA"};

const sx_norm_romance_t sx_norm_es_romance = {
    .months = sx_norm_es_months,
    .month_count = SX_NORM_ES_MONTH_COUNT,
    .months_as_written = true,
    .month_words = sx_norm_es_month_words,
    .month_word_count = SX_NORM_ES_MONTH_COUNT,
    .abbreviations = sx_norm_es_abbreviations,
    .abbreviation_count = SX_NORM_ES_ABBREVIATION_COUNT,
    .number_sign_row = 48, /* N. */
    .ordinal_suffix = es_ordinal_suffix,
    .number_group_end = number_group_end,
    .money_group_end = money_group_end,
    .merge_digit_groups = sx_norm_es_merge_digit_groups,
    .punctuation = kPunctuation,
    .punctuation_count = (int32_t)(sizeof(kPunctuation) / sizeof(kPunctuation[0])),
    .capitals = kCapitals,
    .capital_count = (int32_t)(sizeof(kCapitals) / sizeof(kCapitals[0])),
    .ordinal_group_length = 5,
    .negative_ordinal_dots = false,
    .number_tag = "ef7cf37",
    .time_tag = "65f4b20",
    .web_upper_tag = "976a5b4",
    .symbols = sx_norm_es_symbols,
    .symbol_words = sx_norm_es_symbol_words,
    .symbol_punctuation = sx_norm_es_symbol_punctuation,
    .symbol_counted = sx_norm_es_symbol_counted,
    .symbol_count = SX_NORM_ES_SYMBOL_COUNT,
    .web_dot_word = "PUNTO",
    .web_colon_word = "DOS PUNTOS",
    .read_digits = read_digits,
    .write_cardinal = write_cardinal,
    .negative_word = "NEGATIVO",
    .range_word = "A",
    .decimal_word = "COMA",
    .abbreviation_words = sx_norm_es_abbreviation_words,
    .measures = NULL,
    .measure_count = 0,
    .feminine_units = kFeminineUnits,
    .feminine_unit_count = sizeof(kFeminineUnits) / sizeof(kFeminineUnits[0]),
    .money = sx_norm_es_money,
    .negative_money = sx_norm_es_negative_money,
    .currency_words = sx_norm_es_currency_words,
    .currency_words_plural = sx_norm_es_currency_words_plural,
    .minor_currency_words = sx_norm_es_minor_currency_words,
    .minor_currency_words_plural = sx_norm_es_minor_currency_words_plural,
    .cents_word = "CON",
    .day_period = sx_norm_es_day_period,
};

/* Nouns an ordinal written with "°" stands before (1° lugar PRIMER LUGAR,
 * la 3° edición TERCERA); their gender also gives PRIMER and TERCER
 * before a masculine one. */
static const char* const kOrdinalNounsMasculine[] = {
    "LUGAR", "PUESTO", "PISO", "DÍA", "AÑO", "ANIVERSARIO", "CAPÍTULO", "PREMIO", "CURSO",
    "SEMESTRE", "TRIMESTRE", "NIVEL", "CONGRESO", "CENTENARIO", "MES", "TIEMPO", "PASO",
};
static const char* const kOrdinalNounsFeminine[] = {
    "VEZ", "EDICIÓN", "PLANTA", "POSICIÓN", "FILA", "PARTE", "TEMPORADA", "SEMANA", "CLASE",
    "ETAPA", "JORNADA", "VUELTA", "RONDA", "GUERRA", "DIVISIÓN", "GENERACIÓN", "CATEGORÍA",
};
static const sx_norm::ordinal_nouns_t kOrdinalNouns = {
    .masculine = SX_TEXT_TABLE(kOrdinalNounsMasculine),
    .feminine = SX_TEXT_TABLE(kOrdinalNounsFeminine),
};

/* Rule 6: the French ordinal rule with the Spanish suffixes, and an
 * ordinal written with its sign apart from the digits (5.º, 1.ª, 1°
 * lugar), joined into one ordinal. A masculine noun after an ordinal asks
 * for the short form (PRIMER LUGAR). */
static sx_status_t es_rule_ordinal(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                   sx_text_token_list_t* list) {
  sx_status_t status = sx_norm_fr_rule_ordinal(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) return status;
  if (token->type != SX_NORM_FR_ORDINAL) {
    if (!sx_norm_class_below(classifier, token, 1.0f)) return SX_STATUS_SUCCESS;
    bool joined = false;
    status = sx_norm::join_ordinal_sign(classifier, token, list, &kOrdinalNouns, &joined);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("0d066c1");
      return status;
    }
    if (!joined) return SX_STATUS_SUCCESS;
    token->type = SX_NORM_FR_ORDINAL;
  }
  if (token->gender != SX_TEXT_GENDER_FEMININE &&
      sx_norm::ordinal_noun_gender(classifier, &kOrdinalNouns, sx_norm::after(classifier->settings, token)) ==
          SX_TEXT_GENDER_MASCULINE) {
    token->short_form = 1;
  }
  return SX_STATUS_SUCCESS;
}

/* Classifier rules by number: the French rules, read with the Spanish
 * descriptor. */
static const sx_norm_classify_rule_t kClassifyRules[] = {
    sx_norm_fr_rule_word,             /* 0 */
    sx_norm_rule_custom,              /* 1 */
    sx_norm_fr_rule_punctuation,      /* 2 */
    sx_norm_es_classify_number,       /* 3 */
    sx_norm_rule_negative,            /* 4 */
    sx_norm_rule_range,               /* 5 */
    es_rule_ordinal,                  /* 6 */
    sx_norm_fr_rule_negative_ordinal, /* 7 */
    sx_norm_fr_rule_symbol,           /* 8 */
    sx_norm_fr_rule_decimal,          /* 9 */
    sx_norm_fr_rule_units,            /* 10 */
    sx_norm_rule_letters_digits,      /* 11 */
    sx_norm_es_classify_time,         /* 12 */
    sx_norm_fr_rule_fraction,         /* 13 */
    sx_norm_fr_rule_web,              /* 14 */
    sx_norm_es_classify_money,        /* 15 */
    sx_norm_fr_rule_abbreviation,     /* 16 */
    sx_norm_es_classify_phone,        /* 17 */
    sx_norm_es_classify_date,         /* 18 */
    sx_norm_rule_initial,             /* 19 */
};
static_assert(sizeof(kClassifyRules) / sizeof(kClassifyRules[0]) == SX_NORM_FR_RULE_COUNT,
              "Spanish rules");

/* "mi" is a possessive far more often than miles (a las 3 mi madre). */
static const char* const kUnitsAlsoWords[] = {"MI", NULL};
/* The words a possessive never stands before: after a number, "mi" before
 * them is miles (5 mi de distancia, 10 mi ayer). "Más" and "menos" are not
 * here: the possessive goes before them (mi más sentido pésame). */
static const char* const kUnitsAlsoWordsUnitBefore[] = {
    "DE",     "DEL",    "POR",    "PARA",    "EN",     "A",       "AL",     "Y",     "E",
    "O",      "U",      "NI",     "CON",     "SIN",    "HASTA",   "DESDE",  "HACIA", "ENTRE",
    "SOBRE",  "TRAS",   "CONTRA", "SEGÚN",   "DURANTE", "EL",     "LA",     "LOS",   "LAS",
    "LO",     "UN",     "UNA",    "UNOS",    "UNAS",   "AYER",    "HOY",    "MAÑANA", "ANOCHE",
    "AHORA",  "ANTES",  "DESPUÉS", "LUEGO",  "SIEMPRE", "YA",     "AQUÍ",   "ALLÍ",  "ALLÁ",
    "AHÍ",    "ACÁ",    "CERCA",  "LEJOS",   "DENTRO", "FUERA",   "ARRIBA", "ABAJO", NULL};

/* Scale words after an amount (UN MILLÓN DE EUROS; MIL takes no DE), and
 * the letters of 45 k€ and 3 M€. */
static const sx_norm_money_scale_t kMoneyScales[] = {
    {"MIL", NULL, NULL, false, false},
    {"MILLÓN", NULL, NULL, true, false},
    {"MILLONES", NULL, NULL, true, false},
    {"BILLÓN", NULL, NULL, true, false},
    {"BILLONES", NULL, NULL, true, false},
    {"K", "MIL", "MIL", false, false},
    {"M", "MILLÓN", "MILLONES", true, false},
    {"MN", "MILLÓN", "MILLONES", true, false},
    {"B", "MIL MILLONES", "MIL MILLONES", true, false},
    {"BN", "MIL MILLONES", "MIL MILLONES", true, false},
};

/* The words that ask for a price after them. */
static const char* const kPriceWords[] = {
    "cuesta", "cuestan", "costó", "precio", "precios", "pagar", "pagó", "pago", "tarifa",
    "cuota", "importe", "total", NULL};

/* The emergency number, dialled digit by digit in brackets ((112)) and
 * after a word of calling (llama al 112). */
static const char* const kServiceNumbers[] = {"112", NULL};
static const char* const kDialWords[] = {"LLAMA", "LLAME", "LLAMEN", "LLAMAR", "MARCA", "MARQUE", "MARCAR", NULL};
/* Words before a rating written with "/" (Rated 4/5), and after it (4/5
 * stars). */
/* Books of the Bible, whose chapter and verse follow their names. */
static const char* const kVerseBooks[] = {"GÉNESIS", "ÉXODO", "JOB", "SALMO", "SALMOS", "PROVERBIOS", "ISAÍAS", "JEREMÍAS", "DANIEL", "MATEO", "MARCOS", "LUCAS", "JUAN", "HECHOS", "ROMANOS", "CORINTIOS", "GÁLATAS", "EFESIOS", "FILIPENSES", "HEBREOS", "SANTIAGO", "APOCALIPSIS", NULL};
/* The words of a score, a vote, a game or a ratio that make a colon pair
 * above 24 a score, and the words before it that keep minutes and seconds. */
static const char* const kColonScoreWords[] = {"GANÓ", "GANARON", "GANA", "PERDIÓ", "PERDIERON", "VENCIÓ", "VENCIERON", "VICTORIA", "DERROTA", "VOTOS", "PARTIDO", "RESULTADO", "MARCADOR", "PROPORCIÓN", NULL};
static const char* const kColonTimesBefore[] = {"EN", "A", "TRAS", NULL};
static const char* const kRatingWordsBefore[] = {"VALORACIÓN", "VALORADO", "VALORADA", "NOTA", "PUNTUACIÓN", "CALIFICACIÓN", "SAQUÉ", "SACÓ", "VEREDICTO", "DOY", "DAR", "DA", "DI", "DIO", "PONGO", "PUSE", NULL};
static const char* const kRatingWordsAfter[] = {"ESTRELLAS", "ESTRELLA", "PUNTOS", NULL};
/* The words a rating is given to after its verb (le doy un 9/10), the verdicts
 * that make one before their colon (Global: 9/10), and the words of blood
 * pressure before its reading (presión arterial 120/80). */
static const char* const kRatingObjects[] = {"LE", "LES", "UN", "UNA", NULL};
static const char* const kRatingVerdicts[] = {"GLOBAL", "CONCLUSIÓN", NULL};
static const char* const kPressureWords[] = {"PRESIÓN", "ARTERIAL", "TENSIÓN", NULL};

/* The words that tell what a dash set apart by spaces between two terms is
 * (sx_norm_spaced_dash_t). */
static const char* const kOneLetterWords[] = {"y", "o", "a", "e", "u", NULL};
static const char* const kCalculatingVerbs[] = {"CALCULA", "CALCULE", "CALCULAD", "CALCULAR", "RESTA", "RESTE", "RESUELVE", NULL};
static const char* const kCalculationQuestions[] = {"CUÁNTO ES", "CUÁNTO SON", "CUÁNTO DA", "CUANTO ES", "CUANTO SON", "QUÉ ES", NULL};
static const char* const kResultWords[] = {"ES", "SON", "DA", "IGUAL A", "ES IGUAL A", NULL};
static const char* const kWhichIs[] = {"O SEA", "ES DECIR", "LO QUE DA", "QUE ES", NULL};

/* Abbreviations that stand before a number (pág. 12, núm. 5, aprox. 5 km). */
static const sx_norm_reference_t kReferences[] = {
    {"PÁG.", "PÁGINA", "PÁGINAS", false},
    {"NÚM.", "NÚMERO", NULL, false},
    {"ART.", "ARTÍCULO", NULL, false},
    {"APROX.", "APROXIMADAMENTE", NULL, false},
    {NULL, NULL, NULL, false},
};

/* The words between the two ends of a range of amounts. */
static const char* const kMoneyRangeWords[] = {"a", NULL};

const sx_norm_language_t sx_norm_es_settings = {
    .language = SX_TEXT_LANGUAGE_ES,
    .rule_count = SX_NORM_FR_RULE_COUNT,
    .classify_rules = kClassifyRules,
    .verbalize_rules = sx_norm_es_verbalize_rules,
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
            .count = SX_NORM_ES_UNIT_COUNT,
            .abbreviations = sx_norm_es_unit_abbreviations,
            .singular = sx_norm_es_unit_words,
            .plural = sx_norm_es_unit_words_plural,
            .per_word = "POR",
            .merge_digit_groups = sx_norm_es_merge_thousands,
            .number_may_be_phone_group = true,
            .pair_needs_whole_word = false,
            .units_two_back = false,
            .also_words = kUnitsAlsoWords,
            .also_words_unit_before = kUnitsAlsoWordsUnitBefore,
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
    .verbalizer_spells_nothing = true,
    .tags = {.rule_loop = "7b64d19", .split = "40b2f5e", .join = "d66243f", .passes = "66c2c46"},
    .split_choice = NULL,
    .spelled_piece = NULL,
    .no_apostrophe_join = false,
    .pieces_space_follows = false,
    .ascii_letters_only = false,
    .domain_spelled = NULL,
    .domain_spelled_count = 0,
    .language_data = &sx_norm_es_romance,
    .money =
        {
            .money = SX_NORM_FR_MONEY,
            .negative_money = SX_NORM_FR_NEGATIVE_MONEY,
            .currency = SX_NORM_FR_CURRENCY,
            .decimal_mark = ",",
            .scales = kMoneyScales,
            .scale_count = (int32_t)(sizeof(kMoneyScales) / sizeof(kMoneyScales[0])),
            .below_two_is_one = false,
            .thousands_join = false,
            .joiner = "DE",
            .joiner_elided = NULL,
            .price_words = kPriceWords,
            .one = SX_TEXT_TOKEN_TYPE_NONE,
            .own_signs = NULL,
            .point_after_any_sign = false,
            .amount_ending = NULL,
            .range_words = kMoneyRangeWords,
        },
    .multiplier_word = "VECES",
    .size_word = "POR",
    .x_writes_scores = false,
    .round_the_clock_word = NULL,
    .opening_comparison =
        {
            .more = "MÁS DE",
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
    .slash_pairs = {.pressure_words = kPressureWords, .over = "SOBRE"},
    .sign_words = {.about = "UNOS",
                   .plus_minus = "MÁS MENOS",
                   .fractions = {"UN MEDIO", "UN CUARTO", "TRES CUARTOS"},
                   .mixed = {"Y MEDIO", "Y CUARTO", "Y TRES CUARTOS"},
                   .mixed_after_vowel = {NULL, NULL, NULL},
                   .one = "UN",
                   .one_before_mixed = "UNO",
                   .mixed_glued = false,
                   .micro = "MICRO",
                   .micro_doubles = false,
                   .plus = "MÁS",
                   .divided_by = "DIVIDIDO ENTRE",
                   .approximately_equals = "APROXIMADAMENTE IGUAL A",
                   .not_equal = "DISTINTO DE",
                   .times = "POR",
                   .pi = "PI",
                   .squared = "AL CUADRADO",
                   .cubed = "AL CUBO",
                   .power_before = "ELEVADO A",
                   .power_after = NULL},
    .references = kReferences,
};

/* ---- Entries ---- */

/* The days of the week, and their short forms, in a range (lun.–vie.). */
static const sx_norm::weekday_t kWeekdays[] = {
    {"LUNES", "LUNES"},
    {"MARTES", "MARTES"},
    {"MIÉRCOLES", "MIÉRCOLES"},
    {"MIERCOLES", "MIÉRCOLES"},
    {"JUEVES", "JUEVES"},
    {"VIERNES", "VIERNES"},
    {"SÁBADO", "SÁBADO"},
    {"SABADO", "SÁBADO"},
    {"DOMINGO", "DOMINGO"},
    {"LUN", "LUNES"},
    {"MAR", "MARTES"},
    {"MIÉ", "MIÉRCOLES"},
    {"MIE", "MIÉRCOLES"},
    {"JUE", "JUEVES"},
    {"VIE", "VIERNES"},
    {"SÁB", "SÁBADO"},
    {"SAB", "SÁBADO"},
    {"DOM", "DOMINGO"}};

static const sx_norm::range_ends_t kRangeEnds = sx_norm::day_and_h_ranges(kWeekdays);

bool sx_norm_es_range_reads_on(const sx_text_token_t* token) { return sx_norm::range_reads_on(&kRangeEnds, token); }

sx_status_t sx_norm_es_classify(const sx_text_classifier_context_t* context,
                                sx_text_token_list_t* list, int32_t start, bool split) {
  return sx_norm::classify_reading_ranges(&sx_norm_es_settings, &kRangeEnds, context, list, start, split);
}

sx_status_t sx_norm_es_classify_rules(const sx_text_classifier_context_t* context,
                                      sx_text_token_t* token, sx_text_token_list_t* list) {
  const sx_norm_classifier_t classifier = {.settings = &sx_norm_es_settings, .context = context};
  return sx_norm_classify_rules(&classifier, token, list);
}

sx_status_t sx_norm_es_verbalize(const sx_text_verbalizer_context_t* context,
                                 sx_text_token_list_t* list, int32_t start) {
  return sx_norm_verbalize(&sx_norm_es_settings, context, list, start);
}

/* The classifier with the Spanish settings. */
static sx_norm_classifier_t spanish(const sx_norm_classifier_t* classifier) {
  return sx_norm_classifier_t{.settings = &sx_norm_es_settings, .context = classifier->context};
}

/* Rule 3 as French reads numbers, with the thousands written with dots or
 * parted by single spaces (10 000, as the academy writes them); a mobile
 * number's three groups (612 345 678) stay apart. */
sx_status_t sx_norm_es_classify_number(const sx_norm_classifier_t* classifier,
                                       sx_text_token_t* token, sx_text_token_list_t* list) {
  const sx_norm_classifier_t es = spanish(classifier);
  sx_status_t status = sx_norm_fr_classify_number(&es, token, list);
  if (status != SX_STATUS_SUCCESS || token->type != SX_TEXT_TOKEN_TYPE_CARDINAL || strlen(token->text) != 3) {
    return status;
  }
  bool end = false;
  number_group_end(token, &end);
  if (!end) return SX_STATUS_SUCCESS;
  status = sx_norm_es_merge_thousands(token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG(sx_norm_es_romance.number_tag);
  return status;
}

sx_status_t sx_norm_es_classify_money(const sx_norm_classifier_t* classifier,
                                      sx_text_token_t* token, sx_text_token_list_t* list) {
  const sx_norm_classifier_t es = spanish(classifier);
  return sx_norm_fr_classify_money(&es, token, list);
}

sx_status_t sx_norm_es_classify_phone(const sx_norm_classifier_t* classifier,
                                      sx_text_token_t* token, sx_text_token_list_t* list) {
  const sx_norm_classifier_t es = spanish(classifier);
  return sx_norm_fr_rule_telephone(&es, token, list);
}

/* Roman numerals: after SIGLO and a king's name an ordinal up to ten
 * (Felipe VI SEXTO), a number above (siglo XXI VEINTIUNO); a number after
 * a chapter word. */
static const char* const kRomanCounted[] = {
    "CAPÍTULO", "TOMO", "PARTE", "ACTO", "ESCENA", "ARTÍCULO", "TÍTULO", "VOLUMEN",
    "LIBRO", "FASE",
};
static const char* const kRomanCenturyBefore[] = {
    "SIGLO", "SIGLOS",
};
static const char* const kRulers[] = {
    "FELIPE", "CARLOS", "JUAN", "ALFONSO", "FERNANDO", "ENRIQUE", "PEDRO", "LUIS",
    "JAIME", "SANCHO", "BENEDICTO", "PABLO", "PÍO", "LEÓN", "GREGORIO", "FRANCISCO",
    "GUILLERMO", "JORGE", "EDUARDO", "ALEJANDRO", "NICOLÁS", "RAMIRO", "RAMSÉS", "NAPOLEÓN",
};
static const char* const kQueens[] = {
    "ISABEL", "JUANA", "CATALINA", "MARÍA", "URRACA",
};
static const sx_norm::roman_words_t kRomanWords = {
    .counted = SX_TEXT_TABLE(kRomanCounted),
    .century_before = SX_TEXT_TABLE(kRomanCenturyBefore),
    .century_after = SX_TEXT_NO_TABLE,
    .names = SX_TEXT_TABLE(kRulers),
    .feminine_names = SX_TEXT_TABLE(kQueens),
    .lone_i_pronoun = false,
    .feminine_counted = SX_TEXT_NO_TABLE,
    .plural_after = SX_TEXT_NO_TABLE,
};
static const sx_norm::roman_reading_t kRomanReading = {
    &kRomanWords,
    SX_TEXT_NO_TABLE,
    0, 10, 10,
    {"o", "a", "o", "a"},
    SX_NORM_FR_ORDINAL, SX_NORM_FR_ORDINAL};

sx_status_t sx_norm_es_classify_date(const sx_norm_classifier_t* classifier,
                                     sx_text_token_t* token, sx_text_token_list_t* list) {
  const sx_norm_classifier_t es = spanish(classifier);
  if (token->type == SX_TEXT_TOKEN_TYPE_WORD) {
    sx_status_t status = sx_norm::read_roman(es.settings, token, &kRomanReading);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("0499259");
      return status;
    }
  }
  return sx_norm_fr_classify_date(&es, token, list);
}

sx_status_t sx_norm_es_classify_time(const sx_norm_classifier_t* classifier,
                                     sx_text_token_t* token, sx_text_token_list_t* list) {
  const sx_norm_classifier_t es = spanish(classifier);
  return sx_norm_fr_classify_time(&es, token, list);
}

sx_status_t sx_norm_es_merge_digit_groups(sx_text_token_t* token, sx_text_token_list_t* list) {
  return sx_norm_fr_merge_digit_groups(token, list);
}

/* A landline number's 2-3-2-2 groups (91 123 45 67), from its group of
 * three digits. */
static bool spaced_landline_number(const sx_text_token_t* group) {
  auto spaced_pair = [](const sx_text_token_t* space, const sx_text_token_t* pair) {
    return text_is(space, " ") && pair != NULL && digits_n(pair->text, 2) && pair->text[2] == '\0';
  };
  const sx_text_token_t* area = group->prev != NULL ? group->prev->prev : NULL;
  const sx_text_token_t* pair = group->next != NULL ? group->next->next : NULL;
  return spaced_pair(group->prev, area) && spaced_pair(group->next, pair) && pair->next != NULL &&
         spaced_pair(pair->next, pair->next->next);
}

sx_status_t sx_norm_es_merge_thousands(sx_text_token_t* token, sx_text_token_list_t* list) {
  if (spaced_mobile_number(&sx_norm_es_settings, token, "6789") || spaced_landline_number(token)) {
    return SX_STATUS_SUCCESS;
  }
  return sx_norm_fr_merge_thousands(token, list);
}

sx_status_t sx_norm_es_mark_gender_unless_month(const sx_norm_classifier_t* classifier,
                                                sx_text_token_t* token, const char* word,
                                                int32_t limit) {
  const sx_norm_classifier_t es = spanish(classifier);
  return sx_norm_fr_mark_gender_unless_month(&es, token, word, limit);
}
