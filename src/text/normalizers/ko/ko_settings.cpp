/* The Korean settings record of the rule engine and the Korean entries.
 *
 * A rule is one row of each rule table, at its rule id (ko_types.h). */
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "base/memory.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/common/rule_steps.h"
#include "text/normalizers/ko/ko.h"
#include "text/normalizers/ko/ko_hangul.h"
#include "text/normalizers/ko/ko_rules.h"
#include "text/normalizers/ko/ko_tables.h"
#include "text/normalizers/ko/ko_types.h"
#include "text/utf8.h"

/* Domain rows that are spelled letter by letter; rows 0 and 2 are read as
 * words. */
static const bool kDomainSpelled[] = {
    false, true,  false, true, true, true, true, true, true, true, true, true, true, true, true, true,
    true,  true,  true,  true, true, true, true, true, true, true, true, true, true, true, true, true,
    true,  true,  true,  true, true, true, true, true, true, true, true, true, true, true, true, true,
    true,  true,  true,  true, true, true, true, true, true, true, true, true, true, true, true, true,
    true,  true,  true,  true, true, true, true, true, true, true, true, true,
};
static_assert(sizeof(kDomainSpelled) / sizeof(kDomainSpelled[0]) == 76, "one row per domain");

/* Byte offset of the first script boundary in `text` (*boundary 0 for
 * none): a character of more than one byte after an ASCII letter or digit; a
 * one-byte character after Hangul; an ASCII digit after a letter; an ASCII
 * letter after another letter. */
static sx_status_t script_boundary(const char* text, size_t* out_boundary) {
  bool letter = false;
  bool digit = false;
  bool hangul = false;
  size_t boundary = 0;
  for (size_t p = 0; text[p] != '\0';) {
    const int32_t n = sx_text_utf8_char_length(text + p);
    if (n == 0) break;
    if (n > 1) {
      if ((letter || digit) && boundary == 0) boundary = p;
      char character[5] = {0, 0, 0, 0, 0};
      memcpy(character, text + p, (size_t)n);
      int all = 0;
      const sx_status_t status = sx_norm_ko_test_all_hangul(character, &all);
      if (status != SX_STATUS_SUCCESS) return status;
      if (all) hangul = true;
    } else {
      const char c = text[p];
      if (hangul && boundary == 0) boundary = p;
      if (c >= '0' && c <= '9') {
        digit = true;
        if (letter && boundary == 0) boundary = p;
      } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
        if (letter && boundary == 0) boundary = p;
        letter = true;
      }
    }
    p += (size_t)n;
  }
  *out_boundary = boundary;
  return SX_STATUS_SUCCESS;
}

/* Byte offset right after the first currency sign or code that a Hangul
 * character follows (₩입니다, 500₩입니다), or 0: the word after a price is
 * cut off there, so that the amount keeps its sign and the word is read. */
static sx_status_t hangul_after_currency(const char* text, size_t* out_boundary) {
  *out_boundary = 0;
  for (size_t p = 0; text[p] != '\0';) {
    const int32_t n = sx_text_utf8_char_length(text + p);
    if (n == 0) break;
    int32_t length = 0;
    if (sx_norm_currency_prefix(text + p, &length) >= 0) {
      const char* after = text + p + length;
      const int32_t m = sx_text_utf8_char_length(after);
      if (m > 1) {
        char character[5] = {0, 0, 0, 0, 0};
        memcpy(character, after, (size_t)m);
        int all = 0;
        const sx_status_t status = sx_norm_ko_test_all_hangul(character, &all);
        if (status != SX_STATUS_SUCCESS) return status;
        if (all) {
          *out_boundary = p + (size_t)length;
          return SX_STATUS_SUCCESS;
        }
      }
    }
    p += (size_t)n;
  }
  return SX_STATUS_SUCCESS;
}

/* A telephone number or another run of digit groups parted by "-" glued
 * to the Hangul after it (010-1234-5678로): the offset of the script
 * boundary in *boundary, so that the number is cut off whole before the
 * dashes would cut it into pieces; else 0. */
static sx_status_t dashed_number_before_hangul(const char* text, size_t* boundary) {
  *boundary = 0;
  size_t end = 0;
  while (text[end] == '-' || (text[end] >= '0' && text[end] <= '9')) ++end;
  if (end == 0 || text[end] == '\0' || text[end - 1] == '-') return SX_STATUS_SUCCESS;
  char number[32];
  if (end >= sizeof(number)) return SX_STATUS_SUCCESS;
  memcpy(number, text, end);
  number[end] = '\0';
  char mark = 0;
  int32_t digit_count = 0, mark_count = 0;
  bool adjacent = false;
  if (!sx_norm::scan_digit_groups(number, "-", &mark, &digit_count, &mark_count, &adjacent) || adjacent ||
      digit_count < 7 ||
      (mark_count < 2 && !sx_norm_dialled_with_zero(number) && !sx_norm_ko_service_number(number))) {
    return SX_STATUS_SUCCESS;
  }
  size_t cut = 0;
  sx_status_t status = script_boundary(text, &cut);
  if (status == SX_STATUS_SUCCESS && cut == end) *boundary = end;
  return status;
}

/* One side of a range of amounts: an amount (a sign or code, digits)
 * then a scale (만) and whatever the word goes on with. *scale says
 * whether the scale was there, *rest where the rest begins. */
static bool amount_side(const char* text, bool* sign, bool* scale, const char** rest) {
  const char* p = sx_norm::amount_digits(text, sign);
  if (p == NULL) return false;
  size_t zeros = 0;
  const size_t run = sx_norm_ko_scale_run(p, &zeros);
  *scale = run > 0;
  *rest = p + run;
  return true;
}

/* Whether two sides make a range of amounts (₩10,000~₩20,000, $10-$20,
 * 5$~10$, 1만~2만 원, 10~20원): the left an amount alone (its sign before
 * or after it) or the currency word set apart after one (원 of 1억
 * 원~2억 원, the right with a scale or a currency word), the right one that a
 * word may follow. An amount needs a sign, a scale or a currency word
 * after it; a range of plain numbers is left to the other rules. */
static bool amount_range(const char* left, const char* right) {
  bool left_sign = false, left_scale = false, right_sign = false, right_scale = false;
  const char* left_rest = NULL;
  const char* right_rest = NULL;
  int32_t row = -1;
  size_t sign = 0;
  const bool sign_after = sx_norm::ends_in_currency(left, &row, &sign);
  /* 1억 원~2억 원: the currency word set apart after the left's number */
  const size_t said = sx_norm_ko_currency_word_at(left);
  if (said > 0 && left[said] == '\0') {
    return amount_side(right, &right_sign, &right_scale, &right_rest) &&
           (right_scale || sx_norm_ko_currency_word_at(right_rest) > 0);
  }
  if (!amount_side(left, &left_sign, &left_scale, &left_rest)) return false;
  /* 25,000원-40,000원: the currency word written after the left's digits. */
  const size_t word = sx_norm_ko_currency_word_at(left_rest);
  const bool left_word = !left_scale && word > 0 && left_rest[word] == '\0';
  if ((left_rest[0] != '\0' && !sign_after && !left_word) ||
      !amount_side(right, &right_sign, &right_scale, &right_rest)) {
    return false;
  }
  left_sign = left_sign || sign_after;
  return left_sign || left_word || right_sign || left_scale || right_scale ||
         sx_norm_ko_currency_word_at(right_rest) > 0 || sx_norm::ends_in_currency(right, &row, &sign);
}

/* A range of numbers with a counter or unit after them (3~5일, 9시~18시,
 * 2~3개, 5~6kg): each side digits, the right one with a word of Hangul or
 * Latin letters after them, the left one alone or with one too; the mark
 * then stays a word of its own, the range word. */
static bool counted_range(const char* left, const char* right) {
  const char* ends[2] = {left, right};
  for (const char*& p : ends) {
    if (!(*p >= '0' && *p <= '9')) return false;
    while (*p >= '0' && *p <= '9') ++p;
    for (const char* q = p; *q != '\0';) {
      const int32_t n = sx_text_utf8_char_length(q);
      if (n == 0 || (n == 1 && !((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z'))) return false;
      q += n;
    }
  }
  return ends[1][0] != '\0';
}

/* Whether `rest`, Hangul glued after a number, is a particle or an ending
 * (로, 입니다, 이었다, 라는), not a counter (번, 반, 호) or a word. */
static bool particle_after_number(const char* rest) {
  if (sx_norm_ko_amount_ending(rest)) return true;
  static const char* const kExact[] = {"인", "에서", "보다", "처럼", "만큼"};
  for (const char* ending : kExact) {
    if (strcmp(rest, ending) == 0) return true;
  }
  /* the copula's forms: 이었다, 였습니다, 이라는, 라고, 인데, 이지만 */
  static const char* const kStems[] = {"이었", "였", "이라", "라는", "라고", "인데", "이지만", "이네", "이죠"};
  for (const char* stem : kStems) {
    if (strncmp(rest, stem, strlen(stem)) == 0) return true;
  }
  return false;
}

/* A score or a range before a particle: two numbers of one to three digits
 * joined by "-", the second glued to a particle or ending and no counter
 * (2-0으로, 3-1로, 5-3이었다, 20-25로); the "-" then stays a word of its
 * own, which the range rule reads as a score mark or the range word. A
 * range before a counter or unit (2-3일, 5-6kg, 3-1번) is cut by
 * counted_range. */
static sx_status_t cut_score(const char* text, char** cut) {
  *cut = NULL;
  size_t left = 0;
  while (text[left] >= '0' && text[left] <= '9') ++left;
  if (left == 0 || left > 3 || text[left] != '-') return SX_STATUS_SUCCESS;
  size_t right = left + 1;
  while (text[right] >= '0' && text[right] <= '9') ++right;
  if (right == left + 1 || right - left - 1 > 3 || text[right] == '\0' || !particle_after_number(text + right)) {
    return SX_STATUS_SUCCESS;
  }
  const size_t length = strlen(text);
  char* out = (char*)sx_vesk_malloc(length + 3);
  if (out == NULL) return sx_text_report_out_of_memory();
  memcpy(out, text, left);
  memcpy(out + left, " - ", 3);
  memcpy(out + left + 3, text + left + 1, length - left);
  *cut = out;
  return SX_STATUS_SUCCESS;
}

/* Whether the Hangul after a fraction (`rest`) is a recipe's cup or spoon
 * (1/2컵, 3/4큰술), alone or with a particle or ending after it. */
static bool measure_after_fraction(const char* rest) {
  static const char* const kMeasures[] = {"컵", "큰술", "작은술", "티스푼", "스푼"};
  for (const char* measure : kMeasures) {
    const size_t n = strlen(measure);
    if (strncmp(rest, measure, n) == 0 && (rest[n] == '\0' || particle_after_number(rest + n))) return true;
  }
  return false;
}

/* Where the Hangul begins after two numbers parted by "/", the first with
 * its decimals (4.5/5입니다, 8/10점을, 50/50입니다), when a particle or
 * ending follows them, or 점 and one, or a measure after a fraction below
 * one (1/2컵): the rating or fraction then reads whole, as alone; else 0. */
static void slash_pair_before_hangul(const char* text, size_t* boundary) {
  *boundary = 0;
  size_t p = 0;
  while (text[p] >= '0' && text[p] <= '9') ++p;
  if (p == 0) return;
  if (text[p] == '.' && text[p + 1] >= '0' && text[p + 1] <= '9') {
    p += 1;
    while (text[p] >= '0' && text[p] <= '9') ++p;
  }
  if (text[p] != '/') return;
  const size_t second = ++p;
  while (text[p] >= '0' && text[p] <= '9') ++p;
  if (p == second || text[p] == '\0') return;
  const char* rest = text + p;
  static const char kPoints[] = "점";
  const size_t n = sizeof kPoints - 1;
  const bool below_one = p - second <= 2 && atoi(text) < atoi(text + second);
  if (particle_after_number(rest) || (below_one && measure_after_fraction(rest)) ||
      (strncmp(rest, kPoints, n) == 0 && (rest[n] == '\0' || particle_after_number(rest + n)))) {
    *boundary = p;
  }
}

/* Where the Hangul begins after an ASCII head that reads whole: digits and
 * a unit, squared or cubed too (60kg입니다, 5km를, 84m²입니다), or after a
 * "/" an English word a price is given per ($5/month입니다), when a
 * particle or ending follows; else 0. */
static sx_status_t whole_head_before_hangul(const sx_norm_classifier_t* classifier, const sx_text_token_t* token,
                                            size_t* boundary) {
  *boundary = 0;
  const char* text = token->text;
  size_t head = 0;
  while (text[head] != '\0' && (unsigned char)text[head] < 0x80) ++head;
  /* A power sign ends a unit's head: ² and ³ are the two bytes C2 B2 and
   * C2 B3. */
  if (head > 0 && (unsigned char)text[head] == 0xC2 &&
      ((unsigned char)text[head + 1] == 0xB2 || (unsigned char)text[head + 1] == 0xB3)) {
    head += 2;
  }
  if (head == 0 || text[head] == '\0' || !sx_norm_ko_amount_ending(text + head)) return SX_STATUS_SUCCESS;
  size_t digits = 0;
  while (text[digits] >= '0' && text[digits] <= '9') ++digits;
  if (digits == 0) {
    if (sx_norm::text_is(token->prev, "/") && sx_norm_ko_english_per_word(text, head) != NULL) *boundary = head;
    return SX_STATUS_SUCCESS;
  }
  if (digits == head) return SX_STATUS_SUCCESS;
  char unit[16];
  if (head - digits >= sizeof unit) return SX_STATUS_SUCCESS;
  memcpy(unit, text + digits, head - digits);
  unit[head - digits] = '\0';
  int32_t row = -1;
  const sx_status_t status = sx_norm::unit_row(classifier, unit, &row);
  if (status == SX_STATUS_SUCCESS && row >= 0) *boundary = head;
  return status;
}

/* The Korean split choice: a telephone number glued to Hangul is cut off
 * first; then the common one (symbols, "-", "~"); failing
 * that, a currency sign before Hangul or a script boundary cuts the token at a "-" put in at the boundary. */
static sx_status_t ko_split_choice(const sx_norm_classifier_t* classifier, const sx_text_token_t* token,
                                   char* separator, int* split_symbols, char** text_to_cut) {
  /* A range of amounts keeps its mark, as a word of its own. */
  sx_status_t status = sx_norm::cut_amount_range(token->text, amount_range, text_to_cut);
  if (status == SX_STATUS_SUCCESS && *text_to_cut == NULL) status = cut_score(token->text, text_to_cut);
  size_t boundary = 0;
  if (status == SX_STATUS_SUCCESS && *text_to_cut == NULL) status = dashed_number_before_hangul(token->text, &boundary);
  /* 10-20k: the first end takes the second's scale letters */
  if (status == SX_STATUS_SUCCESS && *text_to_cut == NULL && boundary == 0) {
    status = sx_norm::cut_shared_scale_range(token->text, text_to_cut);
  }
  if (status == SX_STATUS_SUCCESS && *text_to_cut == NULL && boundary == 0) {
    status = sx_norm::cut_amount_range(token->text, counted_range, text_to_cut);
  }
  if (status != SX_STATUS_SUCCESS || *text_to_cut != NULL) {
    *separator = *text_to_cut != NULL ? ' ' : 0;
    return status;
  }
  if (status == SX_STATUS_SUCCESS && *text_to_cut == NULL && boundary == 0) {
    slash_pair_before_hangul(token->text, &boundary);
  }
  /* the number keeps its dashes and its "/": the cut is a space put in at
   * the boundary */
  const char mark = boundary != 0 ? ' ' : '-';
  if (status == SX_STATUS_SUCCESS && boundary == 0) {
    status = sx_norm_split_scan(classifier, token, separator, split_symbols);
    if (status != SX_STATUS_SUCCESS || *separator != 0) return status;
    status = hangul_after_currency(token->text, &boundary);
    if (status == SX_STATUS_SUCCESS && boundary == 0) status = whole_head_before_hangul(classifier, token, &boundary);
    if (status == SX_STATUS_SUCCESS && boundary == 0) status = script_boundary(token->text, &boundary);
  }
  if (status != SX_STATUS_SUCCESS || boundary == 0) return status;
  const size_t length = strlen(token->text);
  char* cut = (char*)sx_vesk_malloc(length + 2);
  if (cut == NULL) return sx_text_report_out_of_memory();
  memcpy(cut, token->text, boundary);
  cut[boundary] = mark;
  memcpy(cut + boundary + 1, token->text + boundary, length - boundary + 1);
  *separator = mark;
  *text_to_cut = cut;
  return SX_STATUS_SUCCESS;
}

/* Classifier rules by rule id. */
static const sx_norm_classify_rule_t kClassifyRules[] = {
    sx_norm_rule_word,             /*  0 word */
    sx_norm_rule_custom,           /*  1 custom */
    sx_norm_ko_rule_punctuation,   /*  2 punctuation */
    sx_norm_ko_classify_number,    /*  3 number */
    sx_norm_rule_negative,         /*  4 negative */
    sx_norm_ko_rule_range,         /*  5 range */
    sx_norm_rule_symbol,           /*  6 symbol */
    sx_norm_ko_rule_decimal,       /*  7 decimal */
    sx_norm_ko_rule_units,         /*  8 unit */
    sx_norm_ko_rule_latin,         /*  9 alphanumeric */
    sx_norm_ko_classify_time,      /* 10 time */
    sx_norm_ko_rule_fraction,      /* 11 fraction */
    sx_norm_ko_rule_web,           /* 12 web */
    sx_norm_ko_classify_money,     /* 13 money */
    sx_norm_ko_rule_telephone,     /* 14 telephone */
    sx_norm_ko_rule_date,          /* 15 date */
    sx_norm_rule_initial,          /* 16 initial */
};
static_assert(sizeof(kClassifyRules) / sizeof(kClassifyRules[0]) == SX_NORM_KO_RULE_COUNT, "Korean rules");

/* Verbaliser rules by rule id; rule i speaks the types classifier rule i
 * sets. */
static const sx_norm_verbalize_rule_t kVerbalizeRules[] = {
    sx_norm_speak_word,            /*  0 word */
    sx_norm_speak_custom,          /*  1 custom */
    sx_norm_ko_speak_punctuation,  /*  2 punctuation */
    sx_norm_ko_speak_cardinal,     /*  3 number */
    sx_norm_ko_speak_negative,     /*  4 negative */
    sx_norm_ko_speak_range,        /*  5 range */
    sx_norm_ko_speak_symbol,       /*  6 symbol */
    sx_norm_ko_speak_decimal,      /*  7 decimal */
    sx_norm_ko_speak_units,        /*  8 unit */
    sx_norm_ko_speak_spelled,      /*  9 alphanumeric */
    sx_norm_ko_speak_time,         /* 10 time */
    sx_norm_ko_speak_fraction,     /* 11 fraction */
    sx_norm_ko_speak_web,          /* 12 web */
    sx_norm_ko_speak_money,        /* 13 money */
    sx_norm_ko_speak_telephone,    /* 14 telephone */
    sx_norm_ko_speak_date,         /* 15 date */
    sx_norm_ko_speak_initial,      /* 16 initial */
};
static_assert(sizeof(kVerbalizeRules) / sizeof(kVerbalizeRules[0]) == SX_NORM_KO_RULE_COUNT, "Korean rules");

/* Class of each Korean type: a rule acts on a token while the class of its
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
    3.0f,   /* 14 time minutes */
    3.0f,   /* 15 time hour */
    3.0f,   /* 16 am pm */
    2.0f,   /* 17 fraction slash */
    1.0f,   /* 18 url dot */
    1.0f,   /* 19 url colon */
    10.0f,  /* 20 web word */
    11.0f,  /* 21 domain */
    5.0f,   /* 22 money */
    5.0f,   /* 23 currency */
    5.0f,   /* 24 negative money */
    5.0f,   /* 25 unassigned 25 */
    2.0f,   /* 26 phone digits */
    2.0f,   /* 27 phone area code */
    2.0f,   /* 28 phone separator */
    5.0f,   /* 29 date separator */
    5.0f,   /* 30 date day */
    5.0f,   /* 31 date month */
    5.0f,   /* 32 date year */
    2.0f,   /* 33 initial */
    2.0f,   /* 34 initial dot */
    0.5f,   /* 35 spell */
    0.5f,   /* 36 spell digit */
    0.5f,   /* 37 separator space */
};
static_assert(sizeof(kTypeClasses) / sizeof(kTypeClasses[0]) == SX_NORM_KO_TYPE_COUNT, "one class per Korean type");

/* Types the spelling pass cuts into one token per character. */
static const int32_t kSpelledTypes[] = {SX_NORM_KO_TYPE_ALPHANUMERIC, SX_NORM_KO_TYPE_WEB_WORD, SX_NORM_KO_TYPE_INITIAL,
                                        SX_NORM_KO_TYPE_SPELL};

/* Scale words and letters written after an amount with a sign or code
 * ($1.5M, $5 million): read in Korean words, before the currency. The
 * Korean scales (만, 억, 조) then join the number (ko_classify_money):
 * $2억 reads 이억 달러. */
static const sx_norm_money_scale_t kMoneyScales[] = {
    {"만", "만", "만", false, false},       {"억", "억", "억", false, false},
    {"조", "조", "조", false, false},
    {"THOUSAND", "천", "천", false, false}, {"MILLION", "백만", "백만", false, false},
    {"BILLION", "십억", "십억", false, false}, {"TRILLION", "조", "조", false, false},
    {"K", "천", "천", false, false},        {"M", "백만", "백만", false, false},
    {"MN", "백만", "백만", false, false},    {"B", "십억", "십억", false, false},
    {"BN", "십억", "십억", false, false},    {"TN", "조", "조", false, false},
};

/* Words before a rating written with "/" (Rated 4/5), and after it (4/5
 * stars). */
/* The words of a score, a vote, a game or a ratio that make a colon pair
 * above 24 a score, and the words before it that keep minutes and seconds. */
static const char* const kColonScoreStems[] = {"이겼", "이기고", "이긴", "이깁", "졌", "비겼", "비긴", "승리", "패배", "패했", "무승부", "스코어", "역전승", "경기", "결승", "투표", "표결", "찬성", "비율", NULL};
static const char* const kRatingWordsBefore[] = {"평점", "평점은", "별점", "별점은", "점수", "점수는", "평가", "평가는", NULL};
static const char* const kRatingWordsAfter[] = {"점", "점을", "점이", "점은", "점으로", "점입니다", "점이에요", "점이다", NULL};
/* The words of blood pressure before its reading (120/80). */
static const char* const kPressureWords[] = {"혈압", "혈압은", "혈압이", NULL};

/* The particles that link a calculation to its answer, glued after its
 * last term (12 - 4는 8입니다). */
static const char* const kAnswerLinks[] = {"는", "은", NULL};

/* The books of the Bible whose chapter and verse follow their names
 * (요한복음 3:16), as the Latin-script languages list them. */
static const char* const kVerseBooks[] = {
    "창세기",     "출애굽기",   "레위기",     "민수기",     "신명기",     "여호수아",     "사사기",     "룻기",
    "사무엘상",   "사무엘하",   "열왕기상",   "열왕기하",   "역대상",     "역대하",       "에스라",     "느헤미야",
    "에스더",     "욥기",       "시편",       "잠언",       "전도서",     "이사야",       "예레미야",   "예레미야애가",
    "에스겔",     "다니엘",     "호세아",     "요엘",       "아모스",     "오바댜",       "요나",       "미가",
    "나훔",       "하박국",     "스바냐",     "학개",       "스가랴",     "말라기",       "마태복음",   "마가복음",
    "누가복음",   "요한복음",   "사도행전",   "로마서",     "고린도전서", "고린도후서",   "갈라디아서", "에베소서",
    "빌립보서",   "골로새서",   "데살로니가전서", "데살로니가후서", "디모데전서", "디모데후서", "디도서", "빌레몬서",
    "히브리서",   "야고보서",   "베드로전서", "베드로후서",   "요한일서",   "요한이서",     "요한삼서",   "유다서",
    "요한계시록", NULL};

const sx_norm_language_t sx_norm_ko_settings = {
    .language = SX_TEXT_LANGUAGE_KO,
    .rule_count = SX_NORM_KO_RULE_COUNT,
    .classify_rules = kClassifyRules,
    .verbalize_rules = kVerbalizeRules,
    .type_count = SX_NORM_KO_TYPE_COUNT,
    .type_classes = kTypeClasses,
    .apostrophe_type = -1,
    .separator_type = SX_NORM_KO_TYPE_SEPARATOR_SPACE,
    .spelled_letter_type = SX_NORM_KO_TYPE_SPELL,
    .spelled_digit_type = SX_NORM_KO_TYPE_SPELL_DIGIT,
    .join_after_apostrophe_type = -1,
    .types =
        {
            .symbol = SX_NORM_KO_TYPE_SYMBOL,
            .letters_digits = SX_NORM_KO_TYPE_ALPHANUMERIC,
            .decimal_digits = SX_NORM_KO_TYPE_DECIMAL_DIGITS,
            .fraction_slash = SX_NORM_KO_TYPE_FRACTION_SLASH,
            .phone_group = SX_NORM_KO_TYPE_PHONE_DIGITS,
            .phone_area = SX_NORM_KO_TYPE_PHONE_AREA_CODE,
            .phone_separator = SX_NORM_KO_TYPE_PHONE_SEPARATOR,
            .date_separator = SX_NORM_KO_TYPE_DATE_SEPARATOR,
            .date_day = SX_NORM_KO_TYPE_DATE_DAY,
            .date_month = SX_NORM_KO_TYPE_DATE_MONTH,
            .date_year = SX_NORM_KO_TYPE_DATE_YEAR,
            .unit = SX_NORM_KO_TYPE_UNIT,
            .unit_slash = SX_NORM_KO_TYPE_UNIT_PER,
            .web_dot = SX_NORM_KO_TYPE_URL_DOT,
            .initial = SX_NORM_KO_TYPE_INITIAL,
            .initial_dot = SX_NORM_KO_TYPE_INITIAL_DOT,
            .abbreviation = -1,
        },
    .units =
        {
            .count = SX_NORM_KO_UNIT_COUNT,
            .abbreviations = sx_norm_ko_unit_abbreviations,
            .singular = sx_norm_ko_unit_words,
            .plural = sx_norm_ko_unit_words,
            .per_word = NULL,
            .merge_digit_groups = sx_norm_ko_merge_digit_groups,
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
    .domain_type = SX_NORM_KO_TYPE_DOMAIN,
    .domain_spell_first = 0,
    .domain_spell_last = -1,
    .kind_spelling_type = -1,
    .verbalizer_spells_nothing = false,
    .tags = {.rule_loop = "21289e2", .split = "36d29d1", .join = NULL, .passes = "da79b43"},
    .split_choice = ko_split_choice,
    .spelled_piece = NULL,
    .no_apostrophe_join = true,
    .pieces_space_follows = true,
    .ascii_letters_only = false,
    .domain_spelled = kDomainSpelled,
    .domain_spelled_count = (int32_t)(sizeof(kDomainSpelled) / sizeof(kDomainSpelled[0])),
    .language_data = NULL,
    .money =
        {
            .money = SX_NORM_KO_TYPE_MONEY,
            .negative_money = SX_NORM_KO_TYPE_NEGATIVE_MONEY,
            .currency = SX_NORM_KO_TYPE_CURRENCY,
            .decimal_mark = ".",
            .scales = kMoneyScales,
            .scale_count = (int32_t)(sizeof(kMoneyScales) / sizeof(kMoneyScales[0])),
            .below_two_is_one = false,
            .thousands_join = false,
            .joiner = NULL,
            .joiner_elided = NULL,
            .price_words = NULL,
            .one = SX_TEXT_TOKEN_TYPE_NONE,
            .own_signs = NULL,
            .point_after_any_sign = false,
            .amount_ending = sx_norm_ko_amount_ending,
            .range_words = NULL,
        },
    .multiplier_word = "배",
    .size_word = "곱하기",
    .x_writes_scores = false,
    .round_the_clock_word = NULL,
    /* An opening sign reads its own words (초과 구십 퍼센트). */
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
    .minus_word = "빼기",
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
    .score_word = "대",
    .verse_books = kVerseBooks,
    .service_numbers = NULL,
    .dial_words = NULL,
    .colon_scores =
        {
            .words = NULL,
            .stems = kColonScoreStems,
            .times_before = NULL,
        },
    .written_without_spaces = false,
    .currency_word_at = sx_norm_ko_currency_word_at,
    .ratings =
        {
            .out_of = "점 만점에",
            .total_first = true,
            .words_before = kRatingWordsBefore,
            .words_after = kRatingWordsAfter,
            .any_over = 0,
            .objects = NULL,
            .judging = NULL,
            .even_split = "대",
            .verdicts = NULL,
            .marks_over = 0,
        },
    .slash_pairs = {.pressure_words = kPressureWords, .over = "에"},
    .sign_words = {.about = "약",
                   .plus_minus = "플러스 마이너스",
                   .fractions = {"이분의 일", "사분의 일", "사분의 삼"},
                   .mixed = {"과 이분의 일", "과 사분의 일", "과 사분의 삼"},
                   .mixed_after_vowel = {"와 이분의 일", "와 사분의 일", "와 사분의 삼"},
                   .one = NULL,
                   .one_before_mixed = NULL,
                   .mixed_glued = true,
                   .micro = "마이크로",
                   .micro_doubles = false,
                   .plus = "플러스",
                   .divided_by = "나누기",
                   .approximately_equals = "근사적으로 같다",
                   .not_equal = "같지 않다",
                   .times = "곱하기",
                   .pi = "파이",
                   .squared = "제곱",
                   .cubed = "세제곱",
                   .power_before = "의",
                   .power_after = "제곱"},
    .references = NULL,
};

/* A clock time ends in the counter of its hours or minutes after a number
 * (9시~오후 6시), and the other end of a range begins with the word for
 * the morning or the afternoon before its hour, which the range of bare
 * hours does not read. */
static const char* const kCounters[] = {"시", "분", NULL};
static const char* const kHalves[] = {"오전", "오후", NULL};

static const sx_norm::range_ends_t kRangeEnds = {
    .time_end = NULL,
    .time_start = NULL,
    .days = NULL,
    .day_count = 0,
    .time_counters = kCounters,
    .time_openers = kHalves,
};

bool sx_norm_ko_range_reads_on(const sx_text_token_t* token) { return sx_norm::range_reads_on(&kRangeEnds, token); }

bool sx_norm_ko_range_goes_on(const sx_text_token_t* token) {
  return sx_norm::range_goes_on(&sx_norm_ko_settings, &kRangeEnds, token);
}

/* The word before a version's parts: 버전 with a particle or not, or its
 * Latin short forms (v, ver). */
static bool version_word(const sx_text_token_t* word) {
  static const char* const kShort[] = {"V", "VER", "VERSION"};
  char upper[8];
  if (sx_norm::upper_word(word, upper, sizeof(upper) - 1) && sx_norm_table_find(kShort, 3, upper) >= 0) return true;
  const size_t n = strlen(sx_norm_ko_version_word);
  return strncmp(word->text, sx_norm_ko_version_word, n) == 0 && sx_norm_ko_amount_ending(word->text + n);
}

sx_status_t sx_norm_ko_classify(const sx_text_classifier_context_t* context,
                                sx_text_token_list_t* list, int32_t start, bool split) {
  sx_status_t status =
      sx_norm::classify_reading_ranges(&sx_norm_ko_settings, &kRangeEnds, context, list, start, split);
  if (status == SX_STATUS_SUCCESS) status = sx_norm::read_dotted_versions(&sx_norm_ko_settings, list, start, version_word, "점");
  return status;
}

sx_status_t sx_norm_ko_classify_rules(const sx_text_classifier_context_t* context,
                                      sx_text_token_t* token, sx_text_token_list_t* list) {
  const sx_norm_classifier_t classifier = {.settings = &sx_norm_ko_settings, .context = context};
  return sx_norm_classify_rules(&classifier, token, list);
}

sx_status_t sx_norm_ko_verbalize(const sx_text_verbalizer_context_t* context,
                                 sx_text_token_list_t* list, int32_t start) {
  return sx_norm_verbalize(&sx_norm_ko_settings, context, list, start);
}
