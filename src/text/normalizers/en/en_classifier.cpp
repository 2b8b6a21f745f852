/* The English classifier: the settings record, the entries, the shared
 * token tests and the short rules (punctuation, negative number, symbol,
 * decimal, letters and digits with eras, abbreviation, initial). */
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/char_trie.h"
#include "text/language.h"
#include "text/normalizer_helpers.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/common/rule_steps.h"
#include "text/normalizers/en/en_rules.h"
#include "text/normalizers/en/en_tables.h"
#include "text/strings.h"
#include "text/tokenizer.h"
#include "text/utf8.h"

namespace sx_en {

bool ordinal_suffix_fits(const char* digits, size_t n, const char* suffix) {
  char last = digits[n - 1];
  bool teen = n >= 2 && digits[n - 2] == '1';
  if (strcmp(suffix, "ST") == 0) return last == '1' && !teen;
  if (strcmp(suffix, "ND") == 0) return last == '2' && !teen;
  if (strcmp(suffix, "RD") == 0) return last == '3' && !teen;
  if (strcmp(suffix, "TH") == 0) return teen || (last != '1' && last != '2' && last != '3');
  return false;
}

bool is_ordinal_text(const char* upper, bool negative) {
  size_t n = strlen(upper);
  size_t start = negative ? 1 : 0;
  if (n < start + 3) return false;
  if (negative && upper[0] != '-') return false;
  size_t count = n - 2 - start;
  if (!digits_n(upper + start, count) || count > 15) return false;
  return ordinal_suffix_fits(upper + start, count, upper + n - 2);
}

bool at_group_end(const sx_text_token_t* token) {
  const sx_text_token_t* next = token->next;
  if (token->space_follows || next == NULL) return true;
  if (text_is(next, ")") || text_is(next, "'") || plus_ends_word(next)) return true;
  if (sx_norm::ends_before_dash_or_rate(token)) return true;
  if (text_is(next, ".") && !next->space_follows) return true;
  bool punctuation = next->kind == SX_TEXT_TOKEN_KIND_SYMBOL ||
                     next->type == SX_TEXT_TOKEN_TYPE_PUNCTUATION;
  if (punctuation && (next->space_follows || next->next == NULL)) return true;
  return next->text[0] == '-' || sx_norm_marks_end_word(token);
}



}  // namespace sx_en

using namespace sx_en;

/* Rule 9: digits after a decimal point. */
sx_status_t sx_norm_en_rule_decimal(const sx_norm_classifier_t* classifier,
                                    sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 4.0f)) return SX_STATUS_SUCCESS;
  sx_text_token_t* point = token->prev;
  if (point == NULL || !text_is(point, ".") || point->space_follows) return SX_STATUS_SUCCESS;
  sx_text_token_t* whole = point->prev;
  bool opens = whole == NULL || whole->space_follows ||
               whole->type == SX_TEXT_TOKEN_TYPE_CARDINAL ||
               whole->type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL ||
               whole->type == SX_NORM_EN_SEPARATOR;
  if (opens && digits(token->text)) {
    token->type = SX_NORM_EN_DECIMAL_DIGITS;
    point->type = SX_NORM_EN_DECIMAL_POINT;
  }
  return SX_STATUS_SUCCESS;
}

/* Rule 16: an abbreviation ending in this "." (DR., E.G.). */
sx_status_t sx_norm_en_rule_abbreviation(const sx_norm_classifier_t* classifier,
                                         sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 5.0f) || !text_is(token, ".")) {
    return SX_STATUS_SUCCESS;
  }
  bool read = false;
  sx_status_t read_status = sx_norm_read_reference(classifier, token, list, &read);
  if (read_status != SX_STATUS_SUCCESS || read) {
    if (read_status != SX_STATUS_SUCCESS) SX_PUSH_TAG("c8f253d");
    return read_status;
  }
  /* Walk back to the word's start; no row is longer than 16 bytes, so a
   * longer run ends the search early. */
  sx_text_token_t* first = token;
  size_t walked = 1;
  while (first->prev != NULL && !text_is(first->prev, " ") && !text_is(first->prev, "\n")) {
    first = first->prev;
    walked += strlen(first->text);
    if (walked > 64) return SX_STATUS_SUCCESS;
  }
  while (first != token &&
         (first->type == SX_NORM_EN_SYMBOL || first->type == SX_NORM_EN_APOSTROPHE)) {
    first = first->next;
  }
  if (first == token) return SX_STATUS_SUCCESS; /* a lone "." is no abbreviation */
  /* Milliseconds after a number (It takes 10 ms.) end their sentence there:
   * the full stop is no title's (Ms. Smith). */
  if (first->next == token && first->type == SX_NORM_EN_UNIT && strcmp(first->text, "ms") == 0) {
    return SX_STATUS_SUCCESS;
  }
  size_t total = 0;
  for (sx_text_token_t* t = first;; t = t->next) {
    total += strlen(t->text);
    if (t == token) break;
  }
  if (total > 16) return SX_STATUS_SUCCESS; /* longer than any row */
  char joined[17] = {0};
  size_t at = 0;
  for (sx_text_token_t* t = first;; t = t->next) {
    size_t n = strlen(t->text);
    memcpy(joined + at, t->text, n);
    at += n;
    if (t == token) break;
  }
  sx_status_t status = sx_text_upper_inplace(joined);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("9467115");
    SX_PUSH_TAG("c8f253d");
    return status;
  }
  int32_t row = sx_norm_table_find(sx_norm_abbreviations, SX_NORM_ABBREVIATION_COUNT, joined);
  if (row < 0) return SX_STATUS_SUCCESS;
  sx_text_token_t* merged = NULL;
  status = sx_text_token_list_join(list, joined, first, token, &merged);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("c8f253d");
    return status;
  }
  token->type = SX_NORM_EN_ABBREVIATION;
  token->word_index = row;
  return SX_STATUS_SUCCESS;
}

/* Classifier rules by number. */
static const sx_norm_classify_rule_t kClassifyRules[] = {
    sx_norm_rule_word,                  /* 0 */
    sx_norm_rule_custom,                /* 1 */
    sx_norm_rule_punctuation,           /* 2 */
    sx_norm_en_classify_number,         /* 3 */
    sx_norm_rule_negative,              /* 4 */
    sx_norm_rule_range,                 /* 5 */
    sx_norm_en_rule_ordinal,            /* 6 */
    sx_norm_en_rule_negative_ordinal,   /* 7 */
    sx_norm_rule_symbol,                /* 8 */
    sx_norm_en_rule_decimal,            /* 9 */
    sx_norm_rule_units,                 /* 10 */
    sx_norm_rule_letters_digits,        /* 11 */
    sx_norm_en_classify_time,           /* 12 */
    sx_norm_rule_fraction,              /* 13 */
    sx_norm_en_classify_url,            /* 14 */
    sx_norm_en_classify_money,          /* 15 */
    sx_norm_en_rule_abbreviation,       /* 16 */
    sx_norm_rule_telephone,             /* 17 */
    sx_norm_en_classify_date,           /* 18 */
    sx_norm_rule_initial,               /* 19 */
};

/* Verbaliser rules by number; rule i speaks the types classifier rule i
 * sets. */
static const sx_norm_verbalize_rule_t kVerbalizeRules[] = {
    sx_norm_speak_word,                    /* 0 */
    sx_norm_speak_custom,                  /* 1 */
    sx_norm_speak_punctuation,             /* 2 */
    sx_norm_en_speak_cardinal,             /* 3 */
    sx_norm_en_speak_negative,             /* 4 */
    sx_norm_en_speak_range,                /* 5 */
    sx_norm_en_speak_ordinal,              /* 6 */
    sx_norm_en_speak_negative_ordinal,     /* 7 */
    sx_norm_en_speak_symbol,               /* 8 */
    sx_norm_en_speak_decimal,              /* 9 */
    sx_norm_en_speak_units,                /* 10 */
    sx_norm_en_speak_spelled,              /* 11 */
    sx_norm_en_speak_time,                 /* 12 */
    sx_norm_en_speak_fraction,             /* 13 */
    sx_norm_en_speak_url,                  /* 14 */
    sx_norm_en_speak_money,                /* 15 */
    sx_norm_en_speak_abbreviation,         /* 16 */
    sx_norm_en_speak_telephone,            /* 17 */
    sx_norm_en_speak_date,                 /* 18 */
    sx_norm_en_speak_initial,              /* 19 */
};
static_assert(sizeof(kClassifyRules) / sizeof(kClassifyRules[0]) == SX_NORM_EN_RULE_COUNT, "English rules");
static_assert(sizeof(kVerbalizeRules) / sizeof(kVerbalizeRules[0]) == SX_NORM_EN_RULE_COUNT, "English rules");

/* Class of each English type: how settled a token of that type is. */
static const float kTypeClasses[] = {
    0.0f,                         /* 0 none */
    1.0f,                         /* 1 word */
    100.0f,                       /* 2 custom pronunciation */
    0.5f,                         /* 3 punctuation */
    1.0f, 1.0f, 1.0f,             /* 4-6 cardinal, negative, range dash */
    1.0f, 1.0f,                   /* 7-8 ordinals */
    1.0f,                         /* 9 whole-token symbol */
    0.5f,                         /* 10 letters and digits */
    2.0f, 4.0f,                   /* 11-12 decimal point and digits */
    4.0f, 2.0f,                   /* 13-14 unit, unit slash */
    3.0f, 3.0f, 3.0f, 3.0f,       /* 15-18 clock time */
    2.0f,                         /* 19 fraction slash */
    1.0f, 1.0f, 10.0f, 11.0f,     /* 20-23 web address */
    5.0f, 5.0f, 5.0f,             /* 24-26 money */
    5.0f,                         /* 27 abbreviation */
    2.0f, 2.0f, 2.0f,             /* 28-30 telephone */
    5.0f, 5.0f, 5.0f, 5.0f,       /* 31-34 numeric date */
    2.0f, 2.0f,                   /* 35-36 initial and its "." */
    2.0f, 2.0f,                   /* 37-38 spelled letter, digit */
    2.0f,                         /* 39 lone apostrophe */
    0.5f,                         /* 40 separator */
};
static_assert(sizeof(kTypeClasses) / sizeof(kTypeClasses[0]) == SX_NORM_EN_TYPE_COUNT,
              "one class per English type");

static const int32_t kSpelledTypes[] = {SX_NORM_EN_LETTERS_DIGITS, SX_NORM_EN_WEB_WORD,
                                        SX_NORM_EN_INITIAL, SX_NORM_EN_SPELLED_LETTER};

/* Scale words after an amount, and the letters that news writes for them
 * ($300K, $1.5M, $2bn). */
static const sx_norm_money_scale_t kMoneyScales[] = {
    {"THOUSAND", NULL, NULL, false, false}, {"MILLION", NULL, NULL, false, false},
    {"BILLION", NULL, NULL, false, false},  {"TRILLION", NULL, NULL, false, false},
    {"K", "THOUSAND", "THOUSAND", false, false}, {"M", "MILLION", "MILLION", false, false},
    {"MN", "MILLION", "MILLION", false, false},  {"B", "BILLION", "BILLION", false, false},
    {"BN", "BILLION", "BILLION", false, false},  {"TN", "TRILLION", "TRILLION", false, false},
};

/* The words that ask for a price after them. */
static const char* const kPriceWords[] = {
    "cost", "costs", "costing", "price", "prices", "priced", "pay", "pays", "paid", "paying",
    "fee", "fees", "fare", "charge", "charges", "total", NULL};

/* Words before a rating written with "/" (Rated 4/5), and after it (4/5
 * stars). */
/* Books of the Bible, whose chapter and verse follow their names. */
/* Counted nouns after the second of two numbers a spaced dash parts that
 * keep them a range (6 - 3 months, Calculate 3 - 6 months). */
static const char* const kRangeNouns[] = {"SECONDS", "MINUTES", "HOURS", "DAYS", "WEEKS", "MONTHS", "YEARS", "DOLLARS", "EUROS", "POUNDS", "PERCENT", NULL};
static const char* const kVerseBooks[] = {"GENESIS", "GEN", "EXODUS", "EXOD", "LEVITICUS", "LEV", "NUMBERS", "DEUTERONOMY", "DEUT", "JOSHUA", "JUDGES", "RUTH", "SAMUEL", "KINGS", "CHRONICLES", "EZRA", "NEHEMIAH", "ESTHER", "JOB", "PSALM", "PSALMS", "PS", "PROVERBS", "PROV", "ECCLESIASTES", "ECCL", "ISAIAH", "ISA", "JEREMIAH", "JER", "LAMENTATIONS", "EZEKIEL", "DANIEL", "HOSEA", "JOEL", "AMOS", "OBADIAH", "JONAH", "MICAH", "NAHUM", "HABAKKUK", "ZEPHANIAH", "HAGGAI", "ZECHARIAH", "MALACHI", "MATTHEW", "MATT", "MARK", "LUKE", "JOHN", "ACTS", "ROMANS", "ROM", "CORINTHIANS", "COR", "GALATIANS", "GAL", "EPHESIANS", "EPH", "PHILIPPIANS", "PHIL", "COLOSSIANS", "THESSALONIANS", "TIMOTHY", "TITUS", "PHILEMON", "HEBREWS", "HEB", "JAMES", "PETER", "JUDE", "REVELATION", "REV", NULL};
/* The emergency and information numbers dialled in North America and
 * Europe, read digit by digit in brackets ((911)) and after a word of
 * calling (Call 911 now). */
static const char* const kServiceNumbers[] = {"911", "999", "112", "211", "311", "411", "511", "611", "711", "811", NULL};
static const char* const kDialWords[] = {"CALL", "DIAL", "TEXT", NULL};
/* The words of a score, a vote, a game or a ratio that make a colon pair
 * above 24 a score, and the words before it that keep minutes and seconds. */
static const char* const kColonScoreWords[] = {"WON", "WIN", "WINS", "BEAT", "BEATS", "LOST", "LOSE", "LOSES", "DEFEATED", "ENDED", "TIED", "DRAW", "LEAD", "LEADS", "TRAILED", "VOTED", "VOTE", "VOTES", "GAME", "MATCH", "SCORE", "RESULT", "RATIO", NULL};
static const char* const kColonTimesBefore[] = {"IN", "AT", "AFTER", NULL};
static const char* const kRatingWordsBefore[] = {"RATE", "RATES", "RATED", "RATING", "RATINGS", "SCORE", "SCORED", "SCORES", "GRADE", "GRADED", "MARK", "MARKS", "GOT", "GET", "GAVE", "GIVE", "GIVES", "REVIEW", "VERDICT", "GIVING", "GIVEN", NULL};
static const char* const kRatingWordsAfter[] = {"STARS", "STAR", "POINTS", "PTS", NULL};
/* The verdicts that make a rating before their colon (Overall: 9/10), and
 * the words of blood pressure before its reading (120/80). */
static const char* const kRatingVerdicts[] = {"OVERALL", "NOTE", "SUMMARY", NULL};
static const char* const kPressureWords[] = {"PRESSURE", "BP", NULL};
/* The words a rating is given to after the verb, with their article (I
 * rate it 9/10, I gave it a 9/10), and the
 * words of judging a rating that opens a phrase comes before (10/10 would
 * recommend). */
static const char* const kRatingObjects[] = {"IT", "THIS", "THAT", "THEM", "HIM", "HER", "A", "AN", NULL};
static const char* const kRatingJudging[] = {"WOULD", "RECOMMEND", "RECOMMENDED", "HIGHLY", "DEFINITELY", "MUST",
                                             "GREAT", "AMAZING", "EXCELLENT", "PERFECT", "BRILLIANT", "FANTASTIC",
                                             "AWESOME", "SOLID", "LOVED", "WORTH", NULL};

/* The words that tell what a dash set apart by spaces between two terms is
 * (sx_norm_spaced_dash_t). */
static const char* const kOneLetterWords[] = {"a", "i", NULL};
static const char* const kCalculatingVerbs[] = {"SUBTRACT", "CALCULATE", "COMPUTE", "EVALUATE", "SIMPLIFY", NULL};
static const char* const kCalculationQuestions[] = {"WHAT IS", "WHAT'S", "HOW MUCH IS", NULL};
static const char* const kResultWords[] = {"IS", "EQUALS", "MAKES", "GIVES", NULL};
static const char* const kWhichIs[] = {"WHICH IS", "THAT IS", "WHICH GIVES", "WHICH MAKES", NULL};

/* Abbreviations that stand before a number (No. 12, p. 45, Sec. 2). */
static const sx_norm_reference_t kReferences[] = {
    {"NO.", "NUMBER", NULL, false},
    {"P.", "PAGE", "PAGES", false},
    {"SEC.", "SECTION", "SECTIONS", true},
    {"EQ.", "EQUATION", NULL, false},
    {"ART.", "ARTICLE", NULL, false},
    {NULL, NULL, NULL, false},
};

/* The words between the two ends of a range of amounts. */
static const char* const kMoneyRangeWords[] = {"to", NULL};

const sx_norm_language_t sx_norm_en_settings = {
    .language = SX_TEXT_LANGUAGE_EN,
    .rule_count = SX_NORM_EN_RULE_COUNT,
    .classify_rules = kClassifyRules,
    .verbalize_rules = kVerbalizeRules,
    .type_count = SX_NORM_EN_TYPE_COUNT,
    .type_classes = kTypeClasses,
    .apostrophe_type = SX_NORM_EN_APOSTROPHE,
    .separator_type = SX_NORM_EN_SEPARATOR,
    .spelled_letter_type = SX_NORM_EN_SPELLED_LETTER,
    .spelled_digit_type = SX_NORM_EN_SPELLED_DIGIT,
    .join_after_apostrophe_type = -1, /* nothing else joins after an apostrophe */
    .types =
        {
            .symbol = SX_NORM_EN_SYMBOL,
            .letters_digits = SX_NORM_EN_LETTERS_DIGITS,
            .decimal_digits = SX_NORM_EN_DECIMAL_DIGITS,
            .fraction_slash = SX_NORM_EN_FRACTION_SLASH,
            .phone_group = SX_NORM_EN_PHONE_GROUP,
            .phone_area = SX_NORM_EN_PHONE_AREA,
            .phone_separator = SX_NORM_EN_PHONE_SEPARATOR,
            .date_separator = SX_NORM_EN_DATE_SEPARATOR,
            .date_day = SX_NORM_EN_DATE_DAY,
            .date_month = SX_NORM_EN_DATE_MONTH,
            .date_year = SX_NORM_EN_DATE_YEAR,
            .unit = SX_NORM_EN_UNIT,
            .unit_slash = SX_NORM_EN_UNIT_SLASH,
            .web_dot = SX_NORM_EN_WEB_DOT,
            .initial = SX_NORM_EN_INITIAL,
            .initial_dot = SX_NORM_EN_INITIAL_DOT,
            .abbreviation = SX_NORM_EN_ABBREVIATION,
        },
    .units =
        {
            .count = SX_NORM_EN_UNIT_WORD_COUNT,
            .abbreviations = sx_norm_en_unit_abbreviation_rows,
            .singular = sx_norm_en_unit_words,
            .plural = sx_norm_en_unit_words_plural,
            .per_word = "PER",
            .merge_digit_groups = sx_norm_en_merge_digit_groups,
            .number_may_be_phone_group = false,
            .pair_needs_whole_word = false,
            .units_two_back = false,
            .also_words = NULL,
            .also_words_unit_before = NULL,
        },
    .symbol_scan = SX_NORM_SYMBOL_SCAN_AT_POSITION,
    .split_on_tilde = false,
    .pieces_take_dash_follows = true,
    .spelled_type_count = (int32_t)(sizeof(kSpelledTypes) / sizeof(kSpelledTypes[0])),
    .spelled_types = kSpelledTypes,
    .domain_type = SX_NORM_EN_WEB_DOMAIN,
    .domain_spell_first = 20, /* country codes "CA" to "XXX" are spelled */
    .domain_spell_last = 75,
    .kind_spelling_type = SX_NORM_EN_SPELLED_LETTER,
    .verbalizer_spells_nothing = false,
    .tags = {.rule_loop = "43e5014", .split = "efe4703", .join = "ec76302", .passes = "4168116"},
    .split_choice = NULL, /* the common split scan */
    .spelled_piece = NULL,
    .no_apostrophe_join = false,
    .pieces_space_follows = false,
    .ascii_letters_only = false,
    .domain_spelled = NULL,
    .domain_spelled_count = 0,
    .language_data = NULL,
    .money =
        {
            .money = SX_NORM_EN_MONEY,
            .negative_money = SX_NORM_EN_NEGATIVE_MONEY,
            .currency = SX_NORM_EN_CURRENCY_AFTER,
            .decimal_mark = ".",
            .scales = kMoneyScales,
            .scale_count = (int32_t)(sizeof(kMoneyScales) / sizeof(kMoneyScales[0])),
            .below_two_is_one = false,
            .thousands_join = false,
            .joiner = NULL,
            .joiner_elided = NULL,
            .price_words = kPriceWords,
            .one = SX_TEXT_TOKEN_TYPE_NONE,
            .own_signs = NULL,
            .point_after_any_sign = true,
            .amount_ending = NULL,
            .range_words = kMoneyRangeWords,
        },
    .multiplier_word = "TIMES",
    .size_word = "BY",
    .x_writes_scores = false,
    .round_the_clock_word = NULL,
    .opening_comparison =
        {
            .more = "MORE THAN",
            .less = "LESS THAN",
            .more_percent = NULL,
            .less_percent = NULL,
            .elidable = NULL,
            .elided = NULL,
            .elides_before = NULL,
        },
    .minus_word = "MINUS",
    .spaced_dash =
        {
            .one_letter_words = kOneLetterWords,
            .calculating_verbs = kCalculatingVerbs,
            .questions = kCalculationQuestions,
            .results = kResultWords,
            .which_is = kWhichIs,
            .falling_pair_scores = true,
            .range_nouns = kRangeNouns,
            .range_words_before = NULL,
            .answer_links = NULL,
        },
    .h_writes_clock_times = false,
    .score_word = "TO",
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
            .out_of = "OUT OF",
            .total_first = false,
            .words_before = kRatingWordsBefore,
            .words_after = kRatingWordsAfter,
            .any_over = 0,
            .objects = kRatingObjects,
            .judging = kRatingJudging,
            .even_split = NULL,
            .verdicts = kRatingVerdicts,
            .marks_over = 0,
        },
    .slash_pairs = {.pressure_words = kPressureWords, .over = "OVER"},
    .sign_words = {.about = "ABOUT",
                   .plus_minus = "PLUS OR MINUS",
                   .fractions = {"ONE HALF", "ONE QUARTER", "THREE QUARTERS"},
                   .mixed = {"AND A HALF", "AND A QUARTER", "AND THREE QUARTERS"},
                   .mixed_after_vowel = {NULL, NULL, NULL},
                   .one = NULL,
                   .one_before_mixed = NULL,
                   .mixed_glued = false,
                   .micro = "MICRO",
                   .micro_doubles = false,
                   .plus = "PLUS",
                   .divided_by = "DIVIDED BY",
                   .approximately_equals = "APPROXIMATELY EQUALS",
                   .not_equal = "IS NOT EQUAL TO",
                   .times = "TIMES",
                   .pi = "PI",
                   .squared = "SQUARED",
                   .cubed = "CUBED",
                   .power_before = "TO THE POWER OF",
                   .power_after = NULL},
    .references = kReferences,
};

/* The days of the week, and their short forms, in a range (Mon–Fri). */
static const sx_norm::weekday_t kWeekdays[] = {
    {"MONDAY", "MONDAY"}, {"TUESDAY", "TUESDAY"}, {"WEDNESDAY", "WEDNESDAY"}, {"THURSDAY", "THURSDAY"},
    {"FRIDAY", "FRIDAY"}, {"SATURDAY", "SATURDAY"}, {"SUNDAY", "SUNDAY"},     {"MON", "MONDAY"},
    {"TUE", "TUESDAY"},   {"TUES", "TUESDAY"},     {"WED", "WEDNESDAY"},      {"THU", "THURSDAY"},
    {"THUR", "THURSDAY"}, {"THURS", "THURSDAY"},   {"FRI", "FRIDAY"},         {"SAT", "SATURDAY"},
    {"SUN", "SUNDAY"}};

/* A clock time ends in its am or pm (9am, 9:30 a.m.), and one begins with
 * its hour (5pm, 5:30pm, 5 pm). */
static bool time_ends(const sx_text_token_t* token) { return token->type == SX_NORM_EN_TIME_AM_PM; }
static bool time_begins(const sx_text_token_t* token) {
  if (token->type == SX_NORM_EN_TIME_HOUR) return true;
  if (token->type != SX_TEXT_TOKEN_TYPE_CARDINAL) return false;
  const sx_text_token_t* next = after(token);
  return next != NULL && next->type == SX_NORM_EN_TIME_AM_PM;
}

static const sx_norm::range_ends_t kRangeEnds = {
    .time_end = time_ends,
    .time_start = time_begins,
    .days = kWeekdays,
    .day_count = (int32_t)(sizeof(kWeekdays) / sizeof(kWeekdays[0])),
    .time_counters = NULL,
    .time_openers = NULL,
};

bool sx_norm_en_range_reads_on(const sx_text_token_t* token) { return sx_norm::range_reads_on(&kRangeEnds, token); }

sx_status_t sx_norm_en_classify(const sx_text_classifier_context_t* context,
                                sx_text_token_list_t* list, int32_t start, bool split) {
  return sx_norm::classify_reading_ranges(&sx_norm_en_settings, &kRangeEnds, context, list, start, split);
}

sx_status_t sx_norm_en_classify_rules(const sx_text_classifier_context_t* context,
                                      sx_text_token_t* token, sx_text_token_list_t* list) {
  const sx_norm_classifier_t classifier = {&sx_norm_en_settings, context};
  return sx_norm_classify_rules(&classifier, token, list);
}

sx_status_t sx_norm_en_verbalize(const sx_text_verbalizer_context_t* context,
                                 sx_text_token_list_t* list, int32_t start) {
  return sx_norm_verbalize(&sx_norm_en_settings, context, list, start);
}
