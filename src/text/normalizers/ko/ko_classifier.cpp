/* Korean classifier rules 3, 7, 8, 9, 12 and 15, and the group merge. The
 * rules the languages share (negative number, range, symbol, fraction,
 * telephone, initial) are listed in the Korean rule table as they are. */
#include <stdlib.h>
#include <string.h>

#include <initializer_list>

#include "base/error.h"
#include "text/language_tables.h"
#include "text/normalizer_helpers.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/common/rule_steps.h"
#include "text/normalizers/ko/ko.h"
#include "text/normalizers/ko/ko_hangul.h"
#include "text/normalizers/ko/ko_rules.h"
#include "text/normalizers/ko/ko_tables.h"
#include "text/normalizers/tables.h"
#include "text/strings.h"
#include "text/utf8.h"


using namespace sx_norm;

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

/* ---- group merge ---- */

bool group_follows(int32_t type) { return type == SX_TEXT_TOKEN_TYPE_CARDINAL; }

bool first_group_fits(const sx_text_token_t* group) {
  const size_t n = strlen(group->text);
  switch (group->type) {
    case SX_TEXT_TOKEN_TYPE_CARDINAL:
      return n >= 1 && n <= 3;
    case SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL:
      return n <= 4;
    case SX_NORM_KO_TYPE_MONEY:
    case SX_NORM_KO_TYPE_NEGATIVE_MONEY:
      return true;
    default:
      return false;
  }
}

/* An amount that ends in its currency keeps the money types: positive when
 * the number began as a plain cardinal. */
int32_t merged_group_type(int32_t last, int32_t first) {
  if (last == SX_NORM_KO_TYPE_MONEY) {
    return first == SX_TEXT_TOKEN_TYPE_CARDINAL ? SX_NORM_KO_TYPE_MONEY
                                                : SX_NORM_KO_TYPE_NEGATIVE_MONEY;
  }
  return first;
}

const digit_groups_t kGroups = {
    .separator = ",",
    .is_group = group_follows,
    .first_fits = first_group_fits,
    .merged_type = merged_group_type,
    .first_gives_gender = nullptr,
};

/* ---- rule 8 ---- */

/* Whether any character of the token's source text is Hangul. A byte that
 * begins no character: 101 "text", "6fc9fcf", status 3. */
sx_status_t source_has_hangul(const sx_text_token_t* token, bool* hangul) {
  *hangul = false;
  const char* source = token->source_text != NULL ? token->source_text : token->text;
  for (const char* p = source; *p != '\0';) {
    const int32_t n = sx_text_utf8_char_length(p);
    if (n == 0) {
      SX_PUSH(SX_ERR_ARG_INVALID, "text");
      SX_PUSH_TAG("6fc9fcf");
      return SX_STATUS_INVALID_ARGUMENT;
    }
    char character[5] = {0, 0, 0, 0, 0};
    memcpy(character, p, (size_t)n);
    int all = 0;
    const sx_status_t status = sx_norm_ko_test_all_hangul(character, &all);
    if (status != SX_STATUS_SUCCESS) return status;
    if (all) {
      *hangul = true;
      return SX_STATUS_SUCCESS;
    }
    p += n;
  }
  return SX_STATUS_SUCCESS;
}

const sx_norm_unit_pairs_t kUnitPairs = {
    .latin_type = SX_NORM_KO_TYPE_SPELL,
    .native_script = source_has_hangul,
    .lookup_tag = "52511a1",
};

/* ---- rule 12 ---- */

bool begins_with_symbol(const sx_text_token_t* token) {
  for (int32_t i = 0; i < SX_NORM_KO_SYMBOL_COUNT; ++i) {
    const char* symbol = sx_norm_ko_symbols[i];
    if (strncmp(token->text, symbol, strlen(symbol)) == 0) return true;
  }
  return false;
}

bool is_sentence_mark(const sx_text_token_t* token) {
  return sx_norm_table_find(sx_norm_ko_sentence_marks, SX_NORM_KO_SENTENCE_MARK_COUNT, token->text) >= 0;
}

/* A "." or ":" glued to a neighbour on each side; a line feed after it
 * ends the line, it glues nothing (답:\n네.). */
bool glued_between(const sx_text_token_t* token) {
  const sx_text_token_t* prev = token->prev;
  const sx_text_token_t* next = token->next;
  return prev != NULL && !text_is(prev, " ") && !prev->space_follows && next != NULL &&
         !text_is(next, " ") && next->text[0] != '\n' && !token->space_follows;
}

sx_status_t classify_web(const sx_norm_classifier_t* classifier, sx_text_token_t* token) {
  if (sx_norm_class_below(classifier, token, 1.0f) && glued_between(token)) {
    const sx_text_token_t* prev = token->prev;
    const sx_text_token_t* next = token->next;
    if (text_is(token, ".")) {
      /* A "." next to another is a dot of an ellipsis ("정말요...?"), a
       * pause like the sentence marks around it. */
      if (!begins_with_symbol(prev) && !begins_with_symbol(next) && !is_sentence_mark(prev) &&
          !is_sentence_mark(next)) {
        token->type = SX_NORM_KO_TYPE_URL_DOT;
      }
    } else if (text_is(token, ":")) {
      token->type = SX_NORM_KO_TYPE_URL_COLON;
    }
  }
  const bool web_word_open = sx_norm_class_below(classifier, token, 10.0f);
  const bool domain_open = sx_norm_class_below(classifier, token, 11.0f) && token->prev != NULL &&
                           token->prev->type == SX_NORM_KO_TYPE_URL_DOT &&
                           !token->prev->space_follows;
  if (!web_word_open && !domain_open) return SX_STATUS_SUCCESS;
  char* upper = NULL;
  sx_status_t status = upper_copy(token->text, &upper);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("976a5b4");
    return status;
  }
  if (web_word_open) {
    for (int32_t i = SX_NORM_DOMAIN_SEARCH_COUNT; i < SX_NORM_DOMAIN_COUNT; ++i) {
      if (strcmp(upper, sx_norm_domains[i]) == 0) token->type = SX_NORM_KO_TYPE_WEB_WORD;
    }
  }
  if (domain_open && sx_norm_class_below(classifier, token, 11.0f)) {
    const int32_t row = sx_norm_table_find(sx_norm_domains, SX_NORM_DOMAIN_SEARCH_COUNT, upper);
    if (row >= 0) {
      token->type = SX_NORM_KO_TYPE_DOMAIN;
      token->word_index = row;
    }
  }
  free(upper);
  return SX_STATUS_SUCCESS;
}

/* ---- rule 5 ---- */

/* Whether a word speaks of a game or its result. */
bool game_word(const sx_text_token_t* token) {
  if (token == NULL || token->kind == SX_TEXT_TOKEN_KIND_SEPARATOR) return false;
  const char* text = token->text;
  for (const char* stem : sx_norm_ko_game_stems) {
    if (strncmp(text, stem, strlen(stem)) == 0) return true;
  }
  for (const char* word : sx_norm_ko_game_words) {
    const size_t n = strlen(word);
    if (strncmp(text, word, n) == 0 && sx_norm_ko_amount_ending(text + n)) return true;
  }
  return false;
}

bool ends_sentence(const sx_text_token_t* token) {
  return is_sentence_mark(token) || strchr(token->text, '\n') != NULL;
}

/* The words before the first number looked at for a game (a stream keeps
 * as many before the phrase it reads). */
const int kScoreWordsBefore = 6;

/* Whether two numbers joined by "-" before a particle, the first smaller
 * than the second, are a score all the same: a word of a game or its result
 * in their sentence before them (up to kScoreWordsBefore tokens back) or
 * right after their particle (1-2로 졌다). */
bool game_near(const sx_text_token_t* first, const sx_text_token_t* second) {
  /* The particle may still be glued to the second number (25로). */
  const sx_text_token_t* particle = second;
  if (digits(second->text) && !second->space_follows && second->next != NULL &&
      second->next->kind != SX_TEXT_TOKEN_KIND_SEPARATOR) {
    particle = second->next;
  }
  const sx_text_token_t* word = particle->next;
  while (word != NULL && (word->kind == SX_TEXT_TOKEN_KIND_SEPARATOR || text_is(word, " "))) word = word->next;
  if (game_word(word)) return true;
  int seen = 0;
  for (const sx_text_token_t* t = first->prev; t != NULL && seen < kScoreWordsBefore; t = t->prev) {
    if (t->kind == SX_TEXT_TOKEN_KIND_SEPARATOR || text_is(t, " ")) continue;
    ++seen;
    if (ends_sentence(t)) break;
    if (game_word(t)) return true;
  }
  return false;
}

/* The word before `token`, past separators; NULL at the start. */
const sx_text_token_t* word_before(const sx_text_token_t* token) {
  const sx_text_token_t* t = token->prev;
  while (t != NULL && (t->kind == SX_TEXT_TOKEN_KIND_SEPARATOR || text_is(t, " "))) t = t->prev;
  return t;
}

bool ends_with_any(const char* text, std::initializer_list<const char*> endings) {
  const size_t n = strlen(text);
  for (const char* ending : endings) {
    const size_t m = strlen(ending);
    if (n > m && strcmp(text + n - m, ending) == 0) return true;
  }
  return false;
}

/* The number of syllables of a text of Hangul syllables (three bytes
 * each), or 0 where anything else stands in it. */
size_t hangul_syllables(const char* text) {
  size_t n = 0;
  for (const unsigned char* p = (const unsigned char*)text; *p != '\0'; p += 3, ++n) {
    if (sx_text_utf8_char_length((const char*)p) != 3 || !(p[0] >= 0xEA && p[0] <= 0xED)) return 0;
  }
  return n;
}

bool starts_with_hangul(const char* text) {
  const unsigned char lead = (unsigned char)text[0];
  return sx_text_utf8_char_length(text) == 3 && lead >= 0xEA && lead <= 0xED;
}

/* Whether the number stands after the place names of an address, whose
 * lot numbers a hyphen joins (강남구 역삼동 737-32): a quarter or village
 * after a district or city, or a quarter of three syllables or more alone
 * (역삼동 123-45; not 운동, 활동). */
bool after_address(const sx_text_token_t* number) {
  const sx_text_token_t* place = word_before(number);
  const sx_text_token_t* district = place != NULL ? word_before(place) : NULL;
  if (place != NULL && ends_with_any(place->text, {"동"}) && hangul_syllables(place->text) >= 3) return true;
  return district != NULL && ends_with_any(place->text, {"동", "리", "가"}) &&
         ends_with_any(district->text, {"구", "군", "시", "읍", "면"});
}

/* Whether the number stands right after the name of a road, whose building
 * numbers a hyphen joins (세종대로 110-1, 판교역로 235-1): a word of
 * three syllables or more that ends in 로 or 길, four or more for 대로 (not
 * 그대로), never a word with the particle 으로. */
bool after_road(const sx_text_token_t* number) {
  const sx_text_token_t* road = word_before(number);
  if (road == NULL || ends_with_any(road->text, {"으로"})) return false;
  const size_t syllables = hangul_syllables(road->text);
  if (ends_with_any(road->text, {"대로"})) return syllables >= 4;
  return syllables >= 3 && ends_with_any(road->text, {"로", "길"});
}

/* Whether the number stands right after a word that names a numbered part
 * of a text (표 3-1, 그림 2-1). */
bool after_label(const sx_text_token_t* number) {
  const sx_text_token_t* label = word_before(number);
  return label != NULL && sx_norm_table_find(sx_norm_ko_label_words, SX_NORM_KO_LABEL_WORD_COUNT, label->text) >= 0;
}

/* Whether `rest`, what is glued after the second number of a pair, is a
 * word of a label or an address, alone or with its particle (반, 호에). */
bool label_counter(const char* rest) {
  for (const char* word : sx_norm_ko_label_counters) {
    const size_t n = strlen(word);
    if (strncmp(rest, word, n) == 0 && sx_norm_ko_amount_ending(rest + n)) return true;
  }
  return false;
}

/* Whether a word of work or opening hours follows the second number, its
 * particle glued or not (9-6 근무입니다, 9-6으로 근무합니다): the two are hours
 * of the day. */
bool work_hours(const sx_text_token_t* first, const char* second_number, const sx_text_token_t* second) {
  if (sx_norm_ko_above(first->text, 24) || sx_norm_ko_above(second_number, 24)) return false;
  const sx_text_token_t* word = second->next;
  while (word != NULL && (word->kind == SX_TEXT_TOKEN_KIND_SEPARATOR || text_is(word, " "))) word = word->next;
  if (word == NULL) return false;
  for (const char* stem : sx_norm_ko_work_stems) {
    if (strncmp(word->text, stem, strlen(stem)) == 0) return true;
  }
  return false;
}

/* The word index of the "-" between two numbers: the numbers of a label, an
 * address or a building on a road (표 3-1, 역삼동 123-45, 세종대로 110-1; not
 * where a game is spoken of) are joined; they are a score where the
 * first is not smaller than the second (2-1, 1-1; not hours of work, 9-6
 * 근무), or where a particle follows the second and a game is spoken of
 * near them (1-2로 졌다); else a range (-1). */
int32_t pair_mark(const sx_text_token_t* first, const sx_text_token_t* second, bool particle) {
  if (after_label(first) || after_address(first)) return SX_NORM_KO_JOIN_MARK;
  if (after_road(first) && !game_near(first, second)) return SX_NORM_KO_JOIN_MARK;
  /* The particle may still be glued to the second number (1로). */
  char number[5] = {0, 0, 0, 0, 0};
  for (size_t i = 0; i + 1 < sizeof number && is_digit(second->text[i]); ++i) number[i] = second->text[i];
  if (score_pair(first->text, number) && !work_hours(first, number, second)) return SX_NORM_KO_SCORE_MARK;
  return particle && game_near(first, second) ? SX_NORM_KO_SCORE_MARK : -1;
}

/* ---- rule 15 ---- */

/* A one-token date: two equal separators ("-", "." or "/") with 4 digits
 * before the first and 1 or 2 after each; other bytes are not counted. */
bool one_token_date(const char* text, char* separator) {
  int32_t counts[3] = {0, 0, 0};
  int32_t separators = 0;
  *separator = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (is_digit(*p)) {
      if (separators <= 2) ++counts[separators];
    } else if (*p == '-' || *p == '.' || *p == '/') {
      if (*separator != 0 && *p != *separator) return false;
      *separator = *p;
      ++separators;
    }
  }
  return separators == 2 && counts[0] == 4 && counts[1] >= 1 && counts[1] <= 2 &&
         counts[2] >= 1 && counts[2] <= 2;
}

bool value_between(const sx_text_token_t* token, int64_t low, int64_t high) {
  return digits(token->text) && sx_norm_ko_above(token->text, low - 1) &&
         !sx_norm_ko_above(token->text, high);
}

sx_status_t classify_date(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                          sx_text_token_list_t* list) {
  char separator = 0;
  /* A date behind an opening bracket or quote waits for the split step to
   * cut the mark off ("(2024-05-01)"). */
  static const char* const kOpening[] = {"(", "[", "\"", "'", "\xE2\x80\x9C", "\xE2\x80\x98", "\xC2\xAB"};
  for (const char* mark : kOpening) {
    if (strncmp(token->text, mark, strlen(mark)) == 0 && token->text[strlen(mark)] != '\0') return SX_STATUS_SUCCESS;
  }
  if (one_token_date(token->text, &separator)) {
    return cut_at_separators(classifier, token, list, separator, SX_TEXT_TOKEN_TYPE_CARDINAL,
                             SX_TEXT_TOKEN_TYPE_NONE, SX_TEXT_TOKEN_TYPE_NONE);
  }
  const sx_norm_language_t* settings = classifier->settings;
  sx_text_token_t* s2 = before(settings, token);
  sx_text_token_t* month = s2 != NULL ? before(settings, s2) : NULL;
  sx_text_token_t* s1 = month != NULL ? before(settings, month) : NULL;
  sx_text_token_t* year = s1 != NULL ? before(settings, s1) : NULL;
  if (year == NULL || !value_between(token, 1, 31) || !value_between(month, 1, 12) ||
      !is_four_digit_year(year->text) || year->text[0] == '0' || !is_date_separator(s2) ||
      strcmp(s1->text, s2->text) != 0 || s1->space_follows != s2->space_follows) {
    return SX_STATUS_SUCCESS;
  }
  year->type = SX_NORM_KO_TYPE_DATE_YEAR;
  s1->type = SX_NORM_KO_TYPE_DATE_SEPARATOR;
  month->type = SX_NORM_KO_TYPE_DATE_MONTH;
  s2->type = SX_NORM_KO_TYPE_DATE_SEPARATOR;
  token->type = SX_NORM_KO_TYPE_DATE_DAY;
  if (s1->space_follows) return sx_text_token_list_share_span(year, token);
  return SX_STATUS_SUCCESS;
}

}  // namespace

bool sx_norm_ko_sentence_end_follows(const sx_text_token_t* token) {
  const sx_text_token_t* next = token->next;
  return (next != NULL && (next->space_follows || next->next == NULL) &&
          (text_is(next, ".") || text_is(next, "\xE2\x80\xA6") || text_is(next, "!") ||
           text_is(next, "?"))) ||
         sx_norm_marks_end_word(token);
}

bool sx_norm_ko_above(const char* digits_text, int64_t bound) {
  if (!digits(digits_text)) return true;
  while (digits_text[0] == '0' && digits_text[1] != '\0') ++digits_text;
  return sx_text_digits_exceed(digits_text, bound) != 0;
}

sx_status_t sx_norm_ko_merge_digit_groups(sx_text_token_t* token, sx_text_token_list_t* list) {
  return merge_digit_groups(&sx_norm_ko_settings, &kGroups, token, list);
}

sx_status_t sx_norm_ko_classify_number(const sx_norm_classifier_t* classifier,
                                       sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 1.0f) || !digits(token->text)) {
    return SX_STATUS_SUCCESS;
  }
  token->type = SX_TEXT_TOKEN_TYPE_CARDINAL;
  int dash = 0, tilde = 0;
  sx_status_t status = sx_text_token_next_starts_with(token, "-", &dash);
  if (status == SX_STATUS_SUCCESS) status = sx_text_token_next_starts_with(token, "~", &tilde);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("73cff54");
    SX_PUSH_TAG("ef7cf37");
    return status;
  }
  const sx_text_token_t* next = token->next;
  const bool decimal_follows = text_is(next, ".") && !next->space_follows;
  /* 3,000/kg: the "/" of a price per unit ends the groups. */
  const bool per_follows = next != NULL && next->text[0] == '/' &&
                           (next->text[1] != '\0' ? !is_digit(next->text[1])
                                                   : next->next != NULL && !is_digit(next->next->text[0]));
  /* - 가격: ₩12,000\n- 기간: a line feed ends the number. */
  if (!token->space_follows && next != NULL && !decimal_follows && !sx_norm_ko_sentence_end_follows(token) &&
      !dash && !tilde && !per_follows && next->text[0] != '\n') {
    return SX_STATUS_SUCCESS;
  }
  if (strlen(token->text) != 3) return SX_STATUS_SUCCESS;
  status = sx_norm_ko_merge_digit_groups(token, list);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("c9a295d");
    SX_PUSH_TAG("ef7cf37");
  }
  return status;
}

sx_status_t sx_norm_ko_rule_range(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                  sx_text_token_list_t* list) {
  /* 1588-1234 is a telephone number (rule 14), no range */
  if (sx_norm_ko_service_number(token->text)) return SX_STATUS_SUCCESS;
  sx_status_t status = sx_norm_rule_range(classifier, token, list);
  if (status != SX_STATUS_SUCCESS || token->pieces_before == 0) return status;
  /* The "-" between two numbers: the one the range rule cut out of a word
   * of its own (5-3), or the one the split kept before a particle (2-1로,
   * 20-25로 유지하세요), read 대 where they are a score. */
  if (text_is(token, "-") && token->prev != NULL && token->prev->type == SX_TEXT_TOKEN_TYPE_CARDINAL &&
      token->next != NULL && is_digit(token->next->text[0])) {
    const bool kept = sx_norm_class_below(classifier, token, 1.0f);
    if (kept) token->type = SX_TEXT_TOKEN_TYPE_RANGE_DASH;
    if (token->type == SX_TEXT_TOKEN_TYPE_RANGE_DASH) {
      const int32_t mark = pair_mark(token->prev, token->next, kept);
      if (mark >= 0) token->word_index = mark;
    }
    return SX_STATUS_SUCCESS;
  }
  if (!sx_norm_class_below(classifier, token, 1.0f)) return SX_STATUS_SUCCESS;
  if (!text_is(token, "~")) return SX_STATUS_SUCCESS;
  /* The mark the split kept between two amounts: the one before it is
   * read by now, the one after it starts with its digits or its sign. */
  const sx_text_token_t* prev = token->prev;
  const sx_text_token_t* next = token->next;
  int32_t type = prev != NULL ? prev->type : SX_TEXT_TOKEN_TYPE_NONE;
  /* The decimals of a number end it as its digits do (1.5~2, 1,500.5원~). */
  const int32_t decimals = classifier->settings->types.decimal_digits;
  if (type == decimals) type = SX_TEXT_TOKEN_TYPE_CARDINAL;
  /* 9시~18시, 5kg~6kg, $1.5~$2: the counter, unit or sign written after
   * the number before the mark; a currency word set apart after it (1억
   * 원~2억 원) */
  const sx_text_token_t* number = prev != NULL ? prev->prev : NULL;
  if (number != NULL && is_separator(classifier->settings, number) && type == SX_TEXT_TOKEN_TYPE_WORD &&
      sx_norm_ko_currency_word_at(prev->text) == strlen(prev->text)) {
    number = before(classifier->settings, prev);
  }
  if ((type == SX_TEXT_TOKEN_TYPE_WORD || type == SX_NORM_KO_TYPE_UNIT ||
       type == classifier->settings->money.currency) &&
      number != NULL && (number->type == SX_TEXT_TOKEN_TYPE_CARDINAL || number->type == decimals)) {
    type = SX_TEXT_TOKEN_TYPE_CARDINAL;
  }
  int32_t length = 0;
  if ((type == SX_TEXT_TOKEN_TYPE_CARDINAL || type == SX_NORM_KO_TYPE_MONEY) && next != NULL &&
      (is_digit(next->text[0]) || sx_norm_currency_prefix(next->text, &length) >= 0)) {
    token->type = SX_TEXT_TOKEN_TYPE_RANGE_DASH;
    const char* written = token->source_text;
    if (written != NULL && strchr(written, '-') != NULL && strchr(written, '~') == NULL) {
      /* 10,000원-3,000원=7,000원: the answer after the second amount (its
       * groups passed) makes the dash the minus */
      const sx_text_token_t* last = next;
      while (digits(last->text) && !last->space_follows && last->next != NULL && text_is(last->next, ",") &&
             !last->next->space_follows && last->next->next != NULL && is_digit(last->next->next->text[0])) {
        last = last->next->next;
      }
      if (answer_after_term(classifier->settings, last)) {
        bool minus = false;
        status = read_dash_as_minus(classifier->settings, token, &minus);
        if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("e51c0a7");
        return status;
      }
    }
    /* A "-" the split wrote so between two numbers with a word glued after
     * the second: a word of a label or an address joins the numbers
     * wherever they stand (3-2반, 101-1502호에, 123-45번지); any other counter
     * makes them a range, after a label word or a place name too (3-1번,
     * 사진 1-3장, 역삼동 2-3분); a mark (123-45”) joins them after a label
     * word or a place name. */
    const char* source = token->source_text;
    if (prev->type == SX_TEXT_TOKEN_TYPE_CARDINAL && source != NULL && strchr(source, '-') != NULL &&
        strchr(source, '~') == NULL) {
      const char* rest = next->text + strspn(next->text, "0123456789");
      if (label_counter(rest) || (!starts_with_hangul(rest) && (after_label(prev) || after_address(prev)))) {
        token->word_index = SX_NORM_KO_JOIN_MARK;
      }
    }
  }
  return SX_STATUS_SUCCESS;
}

bool sx_norm_ko_service_number(const char* text) {
  if (!digits_n(text, 4) || text[4] != '-' || !digits_n(text + 5, 4) || text[9] != '\0' || text[0] != '1' ||
      (text[1] != '5' && text[1] != '6' && text[1] != '8')) {
    return false;
  }
  return !(text[5] == text[0] && text[6] == text[1]);
}

sx_status_t sx_norm_ko_rule_telephone(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                      sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 2.0f) || !sx_norm_ko_service_number(token->text)) {
    return sx_norm_rule_telephone(classifier, token, list);
  }
  /* read digit by digit, as the groups of a telephone number */
  const sx_norm_types_t& types = classifier->settings->types;
  sx_status_t status = cut_at_separators(classifier, token, list, '-', types.phone_group, types.phone_group,
                                         types.phone_separator);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("00f2533");
  return status;
}

sx_status_t sx_norm_ko_rule_decimal(const sx_norm_classifier_t* classifier,
                                    sx_text_token_t* token, sx_text_token_list_t* list) {
  sx_text_token_t* point = token->prev;
  if (!sx_norm_class_below(classifier, token, 4.0f) || !text_is(point, ".") ||
      point->space_follows || !digits(token->text)) {
    return SX_STATUS_SUCCESS;
  }
  const sx_text_token_t* whole = point->prev;
  if (whole != NULL && !whole->space_follows && whole->type != SX_NORM_KO_TYPE_SEPARATOR_SPACE &&
      whole->type != SX_TEXT_TOKEN_TYPE_CARDINAL &&
      whole->type != SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL) {
    return SX_STATUS_SUCCESS;
  }
  point->type = SX_NORM_KO_TYPE_DECIMAL_POINT;
  token->type = SX_NORM_KO_TYPE_DECIMAL_DIGITS;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_ko_rule_latin(const sx_norm_classifier_t* classifier,
                                  sx_text_token_t* token, sx_text_token_list_t* list) {
  if (token->type != SX_TEXT_TOKEN_TYPE_NONE || token->text[0] == '\0') return SX_STATUS_SUCCESS;
  bool letters = false, numbers = false;
  for (const unsigned char* p = (const unsigned char*)token->text; *p != '\0'; ++p) {
    if (*p < 0x80) {
      if (is_digit((char)*p)) {
        numbers = true;
      } else if (is_ascii_letter((char)*p)) {
        letters = true;
      } else {
        return SX_STATUS_SUCCESS;
      }
    } else if (*p >= 0xC0 && *p < 0xF8) {
      return SX_STATUS_SUCCESS; /* a character outside ASCII */
    } else {
      break;
    }
  }
  if (letters) token->type = numbers ? SX_NORM_KO_TYPE_ALPHANUMERIC : SX_NORM_KO_TYPE_SPELL;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_ko_rule_units(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                  sx_text_token_list_t* list) {
  return sx_norm_rule_unit_pairs(classifier, &kUnitPairs, token, list);
}

sx_status_t sx_norm_ko_rule_web(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                sx_text_token_list_t* list) {
  sx_status_t status = classify_web(classifier, token);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("2f19bde");
  return status;
}

/* Whether the token is a month and a day parted by "/" before the
 * particle or copula glued after it (12/25는, 12/5에, 3/15입니다): a month up
 * to 12 and a day up to 31 that no fraction reads, the day above 12 or
 * below the month (1/2는 stays a half), and no word of a score before it
 * (점수 12/20입니다). */
static bool month_day_before_particle(const sx_norm_language_t* settings, const sx_text_token_t* token) {
  const sx_text_token_t* word = word_before(token);
  for (const char* const* w = settings->ratings.words_before; word != NULL && w != NULL && *w != NULL; ++w) {
    if (strcmp(word->text, *w) == 0) return false;
  }
  const char* text = token->text;
  const size_t month_digits = strspn(text, "0123456789");
  if (month_digits == 0 || month_digits > 2 || text[month_digits] != '/') return false;
  const char* day_text = text + month_digits + 1;
  const size_t day_digits = strspn(day_text, "0123456789");
  if (day_digits == 0 || day_digits > 2 || day_text[day_digits] != '\0') return false;
  const int month = atoi(text);
  const int day = atoi(day_text);
  const sx_text_token_t* next = token->next;
  return month >= 1 && month <= 12 && day >= 1 && day <= 31 && (day > 12 || day < month) && token->pieces_after > 0 &&
         next != NULL && next->text[0] != '\0' && sx_norm_ko_amount_ending(next->text);
}

sx_status_t sx_norm_ko_rule_fraction(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                     sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 2.0f) || !month_day_before_particle(classifier->settings, token)) {
    return sx_norm_rule_fraction(classifier, token, list);
  }
  const sx_status_t status = cut_at_separators(classifier, token, list, '/', SX_NORM_KO_TYPE_DATE_MONTH,
                                               SX_NORM_KO_TYPE_DATE_DAY, SX_NORM_KO_TYPE_DATE_SEPARATOR);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("5045ecb");
  return status;
}

sx_status_t sx_norm_ko_rule_date(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                 sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 5.0f)) return SX_STATUS_SUCCESS;
  sx_status_t status = classify_date(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("0499259");
  return status;
}
