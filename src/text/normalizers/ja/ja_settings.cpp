/* The Japanese settings record of the rule engine and the Japanese entries.
 *
 * A rule is one row of each rule table, at its rule id (ja_types.h). */
#include <string.h>

#include "base/error.h"
#include "text/language_tables.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/common/rule_steps.h"
#include "text/normalizers/ja/ja.h"
#include "text/normalizers/ja/ja_keys.h"
#include "text/normalizers/ja/ja_rules.h"
#include "text/normalizers/ja/ja_types.h"
#include "text/normalizers/ja/ja_verbalizer.h"
#include "text/normalizers/ja/ja_words.h"
#include "text/utf8.h"

/* Whether two sides make a range of amounts with a sign ($10~$20,
 * ¥1,000-¥2,000, 5€~10€, 5~10€): an amount alone on the left, with its
 * sign before or after it, and one on the right. */
static bool amount_range(const char* left, const char* right) {
  bool left_sign = false, right_sign = false;
  int32_t row = -1;
  size_t sign = 0;
  const char* rest = sx_norm::amount_digits(left, &left_sign);
  const bool sign_after = sx_norm::ends_in_currency(left, &row, &sign);
  const bool right_after = sx_norm::ends_in_currency(right, &row, &sign);
  return rest != NULL && (rest[0] == '\0' || sign_after) && sx_norm::amount_digits(right, &right_sign) != NULL &&
         (left_sign || sign_after || right_sign || right_after);
}

/* The byte length of the currency word Japanese writes after an amount
 * (円, ドル, ユーロ; with a scale before it, 万円, 億ドル) that the text
 * begins with, or 0. */
static size_t ja_currency_word_at(const char* text) {
  static const char* const kScales[] = {"万", "億", "兆"};
  size_t scale = 0;
  for (const char* s : kScales) {
    if (strncmp(text, s, strlen(s)) == 0) scale = strlen(s);
  }
  const char* word = text + scale;
  if (strncmp(word, "円", strlen("円")) == 0) return scale + strlen("円");
  size_t longest = 0;
  for (int32_t row = 0; row < SX_NORM_CURRENCY_COUNT; ++row) {
    const size_t n = strlen(sx_norm_ja_currency_words[row]);
    if (n > longest && strncmp(word, sx_norm_ja_currency_words[row], n) == 0) longest = n;
  }
  return longest > 0 ? scale + longest : 0;
}

/* Whether `text` is a number with a scale letter glued after it (10k,
 * 4K, 1.5M). */
static bool scaled_number(const char* text) {
  bool sign = false;
  const char* letters = sx_norm::amount_digits(text, &sign);
  return letters != NULL && !sign && sx_norm::scale_letters(letters, strlen(letters));
}

/* Whether both ends of a range are numbers with their scale letters
 * (10k~20k, 10K-20K, 4K-8K). */
static bool scaled_range(const char* left, const char* right) { return scaled_number(left) && scaled_number(right); }

/* Whether `text` is a number without a sign and, where `unit` asks, a
 * unit's letters glued after it (3, 3kg, 3.5kg, 20km, 5G). */
static bool number_and_unit(const char* text, bool unit) {
  bool sign = false;
  const char* letters = sx_norm::amount_digits(text, &sign);
  if (letters == NULL || sign) return false;
  if (letters[0] == '\0') return !unit;
  char upper[16];
  const size_t n = strlen(letters);
  if (n >= sizeof upper) return false;
  for (size_t i = 0; i <= n; ++i) {
    const char c = letters[i];
    upper[i] = c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c;
  }
  return sx_norm_table_find(sx_norm_ja_unit_abbreviations, SX_NORM_JA_UNIT_COUNT, upper) >= 0;
}

/* Whether two sides make a range of measures: a number with its unit on
 * the right, and a number alone or with a unit on the left (3kg-5kg,
 * 10-20km, 500g〜1kg, 4G-5G). */
static bool unit_range(const char* left, const char* right) {
  return number_and_unit(left, false) && number_and_unit(right, true);
}

/* The Japanese split choice: a range of amounts, of numbers with their
 * scale letters or of measures keeps its mark, as a word of its own that
 * the range rule reads; else the common one. */
static sx_status_t ja_split_choice(const sx_norm_classifier_t* classifier, const sx_text_token_t* token,
                                   char* separator, int* split_symbols, char** text_to_cut) {
  sx_status_t status = sx_norm::cut_amount_range(token->text, amount_range, text_to_cut);
  if (status == SX_STATUS_SUCCESS && *text_to_cut == NULL) {
    status = sx_norm::cut_amount_range(token->text, scaled_range, text_to_cut);
  }
  if (status == SX_STATUS_SUCCESS && *text_to_cut == NULL) {
    status = sx_norm::cut_shared_scale_range(token->text, text_to_cut);
  }
  /* not the rest of a postal code or of a number after its area code
   * (〒123-4567, (03)1234-5678) with a measure glued after it */
  const sx_text_token_t* code = token->prev;
  const size_t code_length = code != NULL ? strlen(code->text) : 0;
  const bool after_code = code_length > 0 && !code->space_follows &&
                          (strcmp(code->text, "〒") == 0 || code->text[code_length - 1] == ')');
  if (status == SX_STATUS_SUCCESS && *text_to_cut == NULL && !after_code) {
    status = sx_norm::cut_amount_range(token->text, unit_range, text_to_cut);
  }
  if (status == SX_STATUS_SUCCESS && *text_to_cut == NULL) {
    status = sx_norm::cut_open_range_mark(token->text, text_to_cut);
  }
  if (status != SX_STATUS_SUCCESS) return status;
  if (*text_to_cut != NULL) {
    *separator = ' ';
    return SX_STATUS_SUCCESS;
  }
  return sx_norm_split_scan(classifier, token, separator, split_symbols);
}

/* A spelled piece is read by its letter name: upper-cased, and its row in
 * the spelling alphabet ("A" 0 to "Z" 25, "0" 26 to "9" 35; -1 for any other
 * character) becomes its word-table index. */
static sx_status_t ja_spelled_piece(sx_text_token_t* piece) {
  sx_status_t status = sx_text_upper_inplace(piece->text);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("25590ac");
    return status;
  }
  piece->word_index = sx_norm_table_find(sx_norm_ja_spell_alphabet, SX_NORM_JA_LETTER_COUNT, piece->text);
  return SX_STATUS_SUCCESS;
}

/* Classifier rules by rule id. */
static const sx_norm_classify_rule_t kClassifyRules[] = {
    sx_norm_rule_word,             /*  0 word */
    sx_norm_rule_custom,           /*  1 custom */
    sx_norm_rule_punctuation,      /*  2 punctuation */
    sx_norm_ja_classify_number,    /*  3 number */
    sx_norm_rule_negative,         /*  4 negative */
    sx_norm_ja_classify_range,     /*  5 range */
    sx_norm_rule_symbol,           /*  6 symbol */
    sx_norm_ja_rule_decimal,       /*  7 decimal */
    sx_norm_ja_rule_units,         /*  8 unit */
    sx_norm_ja_rule_alphanumeric,  /*  9 alphanumeric */
    sx_norm_ja_classify_time,      /* 10 time */
    sx_norm_rule_fraction,         /* 11 fraction */
    sx_norm_ja_classify_url,       /* 12 web */
    sx_norm_ja_classify_money,     /* 13 money */
    sx_norm_ja_rule_abbreviation,  /* 14 abbreviation */
    sx_norm_ja_classify_phone,     /* 15 telephone */
    sx_norm_ja_classify_date,      /* 16 date */
    sx_norm_ja_rule_initial,       /* 17 initial */
};
static_assert(sizeof(kClassifyRules) / sizeof(kClassifyRules[0]) == SX_NORM_JA_RULE_COUNT, "Japanese rules");

/* Verbaliser rules by rule id; rule i speaks the types classifier rule i
 * sets. */
static const sx_norm_verbalize_rule_t kVerbalizeRules[] = {
    sx_norm_ja_speak_word,         /*  0 word */
    sx_norm_speak_custom,          /*  1 custom */
    sx_norm_ja_speak_punctuation,  /*  2 punctuation */
    sx_norm_ja_speak_cardinal,     /*  3 number */
    sx_norm_ja_speak_negative,     /*  4 negative */
    sx_norm_ja_speak_range,        /*  5 range */
    sx_norm_ja_speak_symbol,       /*  6 symbol */
    sx_norm_ja_speak_decimal,      /*  7 decimal */
    sx_norm_speak_units,           /*  8 unit */
    sx_norm_ja_speak_spelled,      /*  9 alphanumeric */
    sx_norm_ja_speak_time,         /* 10 time */
    sx_norm_ja_speak_fraction,     /* 11 fraction */
    sx_norm_ja_speak_web,          /* 12 web */
    sx_norm_ja_speak_money,        /* 13 money */
    sx_norm_ja_speak_abbreviation, /* 14 abbreviation */
    sx_norm_ja_speak_telephone,    /* 15 telephone */
    sx_norm_ja_speak_date,         /* 16 date */
    sx_norm_speak_initial,         /* 17 initial */
};
static_assert(sizeof(kVerbalizeRules) / sizeof(kVerbalizeRules[0]) == SX_NORM_JA_RULE_COUNT, "Japanese rules");

/* Class of each Japanese type: a rule acts on a token while the class of its
 * type is below the rule's threshold. */
static const float kTypeClasses[] = {
    0.0f,   /*  0 none */
    1.0f,   /*  1 word */
    100.0f, /*  2 custom pronunciation */
    0.5f,   /*  3 punctuation */
    1.0f,   /*  4 cardinal */
    1.0f,   /*  5 negative cardinal */
    1.0f,   /*  6 range dash */
    1.0f,   /*  7 symbol */
    0.5f,   /*  8 alphanumeric */
    2.0f,   /*  9 decimal point */
    4.0f,   /* 10 decimal digits */
    4.0f,   /* 11 unit */
    2.0f,   /* 12 unit per */
    3.0f,   /* 13 time colon */
    3.0f,   /* 14 time seconds */
    3.0f,   /* 15 time minutes */
    3.0f,   /* 16 time hour */
    3.0f,   /* 17 am pm */
    2.0f,   /* 18 fraction slash */
    1.0f,   /* 19 url dot */
    1.0f,   /* 20 url colon */
    10.0f,  /* 21 web word */
    11.0f,  /* 22 domain */
    5.0f,   /* 23 money */
    5.0f,   /* 24 currency */
    5.0f,   /* 25 negative money */
    5.0f,   /* 26 abbreviation */
    2.0f,   /* 27 phone digits */
    2.0f,   /* 28 phone area code */
    2.0f,   /* 29 phone separator */
    5.0f,   /* 30 date separator */
    5.0f,   /* 31 date day */
    5.0f,   /* 32 date month */
    5.0f,   /* 33 date year */
    2.0f,   /* 34 initial */
    2.0f,   /* 35 initial dot */
    2.0f,   /* 36 spell */
    0.5f,   /* 37 separator space */
};
static_assert(sizeof(kTypeClasses) / sizeof(kTypeClasses[0]) == SX_NORM_JA_TYPE_COUNT, "one class per Japanese type");

/* Types the spelling pass cuts into one token per character. */
static const int32_t kSpelledTypes[] = {SX_NORM_JA_TYPE_ALPHANUMERIC, SX_NORM_JA_TYPE_WEB_WORD, SX_NORM_JA_TYPE_INITIAL,
                                        SX_NORM_JA_TYPE_SPELL};


/* Scale words and letters written after an amount with a sign or code
 * ($2億, ¥5万, $1.5M, $5 million): said after the number and before the
 * currency (ニ オク ドル); a scale written with 円 after a yen amount
 * (¥1万円) says the currency once. */
static const sx_norm_money_scale_t kMoneyScales[] = {
    {"万円", "マン", "マン", false, false},        {"億円", "オク", "オク", false, false},
    {"万", "マン", "マン", false, false},          {"億", "オク", "オク", false, false},
    {"兆", "チョー", "チョー", false, false},      {"THOUSAND", "セン", "セン", false, false},
    {"MILLION", "ヒャクマン", "ヒャクマン", false, false}, {"BILLION", "ジューオク", "ジューオク", false, false},
    {"TRILLION", "イッチョー", "イッチョー", false, false}, {"K", "セン", "セン", false, false},
    {"M", "ヒャクマン", "ヒャクマン", false, false}, {"MN", "ヒャクマン", "ヒャクマン", false, false},
    {"B", "ジューオク", "ジューオク", false, false}, {"BN", "ジューオク", "ジューオク", false, false},
    {"TN", "イッチョー", "イッチョー", false, false},
};

/* Words before a rating written with "/" (Rated 4/5), and after it (4/5
 * stars). */
/* The words of a score, a vote, a game or a ratio that make a colon pair
 * above 24 a score, and the words before it that keep minutes and seconds. */
static const char* const kColonScoreStems[] = {"試合", "勝", "負", "敗", "引き分", "対戦", "決勝", "得点", "スコア", "優勝", "票", "比率", NULL};
static const char* const kRatingWordsBefore[] = {"評価", "評価は", "点数", "点数は", "採点", "スコア", "スコアは", NULL};
static const char* const kRatingWordsAfter[] = {"点", NULL};
/* The words of blood pressure before its reading (120/80). */
static const char* const kPressureWords[] = {"血圧", "血圧は", NULL};

/* The particles that link a calculation to its answer after its last term
 * (12 - 4は8です, 5,000円 - 1,200円で3,800円です). */
static const char* const kAnswerLinks[] = {"は", "で", NULL};

/* The books of the Bible whose chapter and verse follow their names
 * (ヨハネ3:16, 創世記1:1), as the Latin-script languages list them, in
 * their usual names and short names. */
static const char* const kVerseBooks[] = {
    "創世記", "出エジプト記", "レビ記", "民数記", "申命記", "ヨシュア記", "士師記", "ルツ記", "サムエル記",
    "列王記", "歴代誌", "エズラ記", "ネヘミヤ記", "エステル記", "ヨブ記", "詩編", "詩篇", "箴言", "伝道者の書",
    "伝道の書", "コヘレトの言葉", "イザヤ書", "エレミヤ書", "哀歌", "エゼキエル書", "ダニエル書", "ホセア書",
    "ヨエル書", "アモス書", "オバデヤ書", "ヨナ書", "ミカ書", "ナホム書", "ハバクク書", "ゼパニヤ書",
    "ゼファニヤ書", "ハガイ書", "ゼカリヤ書", "マラキ書", "マタイ", "マタイ伝", "マタイの福音書",
    "マタイによる福音書", "マルコ", "マルコ伝", "マルコの福音書", "マルコによる福音書", "ルカ", "ルカ伝",
    "ルカの福音書", "ルカによる福音書", "ヨハネ", "ヨハネ伝", "ヨハネの福音書", "ヨハネによる福音書",
    "使徒言行録", "使徒行伝", "使徒の働き", "ローマ", "ローマ書", "ローマ人への手紙", "コリント",
    "ガラテヤ", "エフェソ", "エペソ", "フィリピ", "ピリピ", "コロサイ", "テサロニケ", "テモテ", "テトス",
    "フィレモン", "ピレモン", "ヘブライ", "ヘブル", "ヤコブ", "ペトロ", "ペテロ", "ユダ", "黙示録",
    "ヨハネの黙示録", NULL};

const sx_norm_language_t sx_norm_ja_settings = {
    .language = SX_TEXT_LANGUAGE_JA,
    .rule_count = SX_NORM_JA_RULE_COUNT,
    .classify_rules = kClassifyRules,
    .verbalize_rules = kVerbalizeRules,
    .type_count = SX_NORM_JA_TYPE_COUNT,
    .type_classes = kTypeClasses,
    .apostrophe_type = -1,
    .separator_type = SX_NORM_JA_TYPE_SEPARATOR_SPACE,
    .spelled_letter_type = SX_NORM_JA_TYPE_SPELL,
    .spelled_digit_type = SX_NORM_JA_TYPE_SPELL,
    .join_after_apostrophe_type = -1,
    .types =
        {
            .symbol = SX_NORM_JA_TYPE_SYMBOL,
            .letters_digits = SX_NORM_JA_TYPE_ALPHANUMERIC,
            .decimal_digits = SX_NORM_JA_TYPE_DECIMAL_DIGITS,
            .fraction_slash = SX_NORM_JA_TYPE_FRACTION_SLASH,
            .phone_group = SX_NORM_JA_TYPE_PHONE_DIGITS,
            .phone_area = SX_NORM_JA_TYPE_PHONE_AREA_CODE,
            .phone_separator = SX_NORM_JA_TYPE_PHONE_SEPARATOR,
            .date_separator = SX_NORM_JA_TYPE_DATE_SEPARATOR,
            .date_day = SX_NORM_JA_TYPE_DATE_DAY,
            .date_month = SX_NORM_JA_TYPE_DATE_MONTH,
            .date_year = SX_NORM_JA_TYPE_DATE_YEAR,
            .unit = SX_NORM_JA_TYPE_UNIT,
            .unit_slash = SX_NORM_JA_TYPE_UNIT_PER,
            .web_dot = SX_NORM_JA_TYPE_URL_DOT,
            .initial = SX_NORM_JA_TYPE_INITIAL,
            .initial_dot = SX_NORM_JA_TYPE_INITIAL_DOT,
            .abbreviation = SX_NORM_JA_TYPE_ABBREVIATION,
        },
    .units =
        {
            .count = SX_NORM_JA_UNIT_COUNT,
            .abbreviations = sx_norm_ja_unit_abbreviations,
            .singular = sx_norm_ja_unit_words,
            .plural = sx_norm_ja_unit_words,
            .per_word = "マイ",
            .merge_digit_groups = sx_norm_ja_merge_digit_groups,
            .number_may_be_phone_group = false,
            .pair_needs_whole_word = false,
            .units_two_back = false,
            .also_words = NULL,
            .also_words_unit_before = NULL,
        },
    .symbol_scan = SX_NORM_SYMBOL_SCAN_CHARACTER,
    .split_on_tilde = true,
    .pieces_take_dash_follows = false,
    .spelled_type_count = (int32_t)(sizeof(kSpelledTypes) / sizeof(kSpelledTypes[0])),
    .spelled_types = kSpelledTypes,
    .domain_type = -1,
    .domain_spell_first = 0,
    .domain_spell_last = -1,
    .kind_spelling_type = -1,
    .verbalizer_spells_nothing = false,
    .tags = {.rule_loop = "72d68f7", .split = "efe4703", .join = NULL, .passes = "0bfd076"},
    .split_choice = ja_split_choice,
    .spelled_piece = ja_spelled_piece,
    .no_apostrophe_join = true,
    .pieces_space_follows = false,
    .ascii_letters_only = true,
    .domain_spelled = NULL,
    .domain_spelled_count = 0,
    .language_data = NULL,
    .money =
        {
            .money = SX_NORM_JA_TYPE_MONEY,
            .negative_money = SX_NORM_JA_TYPE_NEGATIVE_MONEY,
            .currency = SX_NORM_JA_TYPE_CURRENCY,
            .decimal_mark = ".",
            .scales = kMoneyScales,
            .scale_count = (int32_t)(sizeof(kMoneyScales) / sizeof(kMoneyScales[0])),
            .below_two_is_one = false,
            .thousands_join = true,
            .joiner = NULL,
            .joiner_elided = NULL,
            .price_words = NULL,
            .one = SX_TEXT_TOKEN_TYPE_NONE,
            .own_signs = NULL,
            .point_after_any_sign = false,
            .amount_ending = NULL,
            .range_words = NULL,
        },
    .multiplier_word = "バイ",
    .size_word = "カケル",
    .x_writes_scores = false,
    .round_the_clock_word = NULL,
    /* An opening sign reads its own words (ダイナリ). */
    .opening_comparison =
        {
            .more = NULL,
            .less = NULL,
            .more_percent = NULL,
            .less_percent = NULL,
            .elidable = NULL,
            .elided = NULL,
            .elides_before = NULL,
        },
    .minus_word = "マイナス",
    .spaced_dash =
        {
            .one_letter_words = NULL,
            .calculating_verbs = NULL,
            .questions = NULL,
            .results = NULL,
            .which_is = NULL,
            .falling_pair_scores = false,
            .range_nouns = NULL,
            .range_words_before = NULL,
            .answer_links = kAnswerLinks,
        },
    .h_writes_clock_times = false,
    .score_word = "タイ",
    .verse_books = kVerseBooks,
    .service_numbers = NULL,
    .dial_words = NULL,
    .colon_scores =
        {
            .words = NULL,
            .stems = kColonScoreStems,
            .times_before = NULL,
        },
    .written_without_spaces = true,
    .currency_word_at = ja_currency_word_at,
    .ratings =
        {
            .out_of = "チュウ",
            .total_first = true,
            .words_before = kRatingWordsBefore,
            .words_after = kRatingWordsAfter,
            .any_over = 0,
            .objects = NULL,
            .judging = NULL,
            .even_split = "タイ",
            .verdicts = NULL,
            .marks_over = 0,
        },
    .slash_pairs = {.pressure_words = kPressureWords, .over = "ノ"},
    .sign_words = {.about = "ヤク",
                   .plus_minus = "プラスマイナス",
                   .fractions = {"ニブンノイチ", "ヨンブンノイチ", "ヨンブンノサン"},
                   .mixed = {"ト ニブンノイチ", "ト ヨンブンノイチ", "ト ヨンブンノサン"},
                   .mixed_after_vowel = {NULL, NULL, NULL},
                   .one = NULL,
                   .one_before_mixed = NULL,
                   .mixed_glued = false,
                   .micro = "マイクロ",
                   .micro_doubles = false,
                   .plus = "プラス",
                   .divided_by = "ワル",
                   .approximately_equals = "ニアリーイコール",
                   .not_equal = "ノットイコール",
                   .times = "カケル",
                   .pi = "パイ",
                   .squared = "ノ ニジョー",
                   .cubed = "ノ サンジョー",
                   .power_before = "ノ",
                   .power_after = "ジョー"},
    .references = NULL,
};

/* A clock time ends in the counter of its hours or minutes after a number
 * (9時〜午後6時), and the other end of a range begins with the word for
 * the morning or the afternoon before its hour, which the range of bare
 * hours does not read. */
static const char* const kCounters[] = {"時", "分", NULL};
static const char* const kHalves[] = {"午前", "午後", NULL};

static const sx_norm::range_ends_t kRangeEnds = {
    .time_end = NULL,
    .time_start = NULL,
    .days = NULL,
    .day_count = 0,
    .time_counters = kCounters,
    .time_openers = kHalves,
};

bool sx_norm_ja_range_reads_on(const sx_text_token_t* token) { return sx_norm::range_reads_on(&kRangeEnds, token); }

bool sx_norm_ja_range_goes_on(const sx_text_token_t* token) {
  return sx_norm::range_goes_on(&sx_norm_ja_settings, &kRangeEnds, token);
}

/* The word before a version's parts: バージョン, or its Latin short forms
 * (v, ver). */
static bool version_word(const sx_text_token_t* word) {
  static const char* const kWords[] = {"V", "VER", "VERSION", "バージョン"};
  char upper[16];
  return sx_norm::upper_word(word, upper, sizeof(upper) - 1) && sx_norm_table_find(kWords, 4, upper) >= 0;
}

sx_status_t sx_norm_ja_classify(const sx_text_classifier_context_t* context,
                                sx_text_token_list_t* list, int32_t start, bool split) {
  sx_status_t status =
      sx_norm::classify_reading_ranges(&sx_norm_ja_settings, &kRangeEnds, context, list, start, split);
  if (status == SX_STATUS_SUCCESS) status = sx_norm::read_dotted_versions(&sx_norm_ja_settings, list, start, version_word, "テン");
  return status;
}

sx_status_t sx_norm_ja_classify_rules(const sx_text_classifier_context_t* context,
                                      sx_text_token_t* token, sx_text_token_list_t* list) {
  const sx_norm_classifier_t classifier = {.settings = &sx_norm_ja_settings, .context = context};
  return sx_norm_classify_rules(&classifier, token, list);
}

sx_status_t sx_norm_ja_verbalize(const sx_text_verbalizer_context_t* context,
                                 sx_text_token_list_t* list, int32_t start) {
  return sx_norm_verbalize(&sx_norm_ja_settings, context, list, start);
}
