/* Korean money (rule 13): "$5", "5$", "USD100", "$12" "." "50", "12" "."
 * "50$", "-$5", "-5$", and a currency sign alone after an amount: the
 * shared money rule with a decimal point. */
#include <string.h>

#include "base/error.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/ko/ko.h"
#include "text/normalizers/ko/ko_rules.h"
#include "text/normalizers/ko/ko_tables.h"

using namespace sx_norm;

namespace {

/* A three-digit amount ends a number written in groups when a space or the
 * end follows it, or a glued "." or a "-", a line feed, or a sentence mark
 * that a space or the end follows. A bad first character of the next
 * token: "73cff54". */
sx_status_t amount_ends_group(const sx_norm_classifier_t* classifier, const sx_text_token_t* token,
                              bool* end) {
  int dash = 0;
  sx_status_t status = sx_text_token_next_starts_with(token, "-", &dash);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("73cff54");
    return status;
  }
  const sx_text_token_t* next = token->next;
  *end = token->space_follows || next == NULL || (text_is(next, ".") && !next->space_follows) || dash ||
         next->text[0] == '\n' || sx_norm_ko_sentence_end_follows(token);
  return SX_STATUS_SUCCESS;
}

const money_rule_t kMoney = {
    .money = SX_NORM_KO_TYPE_MONEY,
    .negative_money = SX_NORM_KO_TYPE_NEGATIVE_MONEY,
    .currency = SX_NORM_KO_TYPE_CURRENCY,
    .group_end = amount_ends_group,
    .merge_digit_groups = sx_norm_ko_merge_digit_groups,
    .group_merge_tag = "c9a295d",
    .alone = nullptr,
};

/* The last word of a currency's reading (원 of 한국 원). */
const char* currency_last_word(int32_t row) {
  const char* reading = sx_norm_ko_currency_words[row];
  const char* space = strrchr(reading, ' ');
  return space != NULL ? space + 1 : reading;
}

bool is_amount(const sx_text_token_t* token) {
  return token != NULL && (token->type == SX_NORM_KO_TYPE_MONEY || token->type == SX_NORM_KO_TYPE_NEGATIVE_MONEY);
}

/* Cuts `token` after its first `n` bytes when more follows them. */
sx_status_t keep_first(sx_text_token_t* token, sx_text_token_list_t* list, size_t n) {
  if (token->text[n] == '\0') return SX_STATUS_SUCCESS;
  sx_status_t status = split_at(token, list, n);
  if (status == SX_STATUS_SUCCESS) {
    token->next->type = SX_TEXT_TOKEN_TYPE_NONE;
    token->next->word_index = -1;
  }
  return status;
}

/* The currency word written again after an amount that says it (₩10,000원,
 * $10달러, $ 10 달러입니다, $2억 달러): the word that is the last word of
 * the amount's currency reading, alone or before an ending, goes into the
 * amount, so the currency is said once. */
sx_status_t join_said_currency(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                               sx_text_token_list_t* list, bool* done) {
  sx_text_token_t* amount = before(classifier->settings, token);
  /* The amount, or the sign read after its amount and scale ($2억 달러). */
  if (amount == NULL || !(is_amount(amount) || amount->type == SX_NORM_KO_TYPE_CURRENCY) ||
      amount->word_index < 0 || amount->word_index >= SX_NORM_CURRENCY_COUNT) {
    return SX_STATUS_SUCCESS;
  }
  const char* word = currency_last_word(amount->word_index);
  const size_t n = strlen(word);
  if (strncmp(token->text, word, n) != 0 || !sx_norm_ko_amount_ending(token->text + n)) return SX_STATUS_SUCCESS;
  *done = true;
  sx_status_t status = keep_first(token, list, n);
  if (status == SX_STATUS_SUCCESS) {
    status = join_amount(amount, token, list, amount->text, amount->type, amount->word_index);
  }
  return status;
}

/* A scale written right after the digits of a number or an amount (1만,
 * 10만원, $2억, 1천만 명) joins them as the number it makes, so that the
 * number reader says it (만, not 일 만; 이억 달러). Not 만큼 (as much as)
 * or 조각 (a piece), words that begin like a scale. */
sx_status_t join_scale(sx_text_token_t* token, sx_text_token_list_t* list, bool* done) {
  sx_text_token_t* number = token->prev;
  if (number == NULL || !(number->type == SX_TEXT_TOKEN_TYPE_CARDINAL ||
                          number->type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL || is_amount(number))) {
    return SX_STATUS_SUCCESS;
  }
  size_t zeros = 0;
  const size_t run = sx_norm_ko_scale_run(token->text, &zeros);
  if (run == 0 || strncmp(token->text + run, "큼", strlen("큼")) == 0 ||
      strncmp(token->text, "조각", strlen("조각")) == 0) {
    return SX_STATUS_SUCCESS;
  }
  /* The digits end the number's text: no decimals (1.50, $1 . 5), no
   * leading 0. */
  const char* text = number->text;
  size_t start = strlen(text);
  while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') --start;
  const size_t count = strlen(text) - start;
  const sx_text_token_t* mark = number->prev;
  const bool decimals = (start > 0 && text[start - 1] == '.') ||
                        (start == 0 && text_is(mark, ".") && !mark->space_follows);
  if (count == 0 || text[start] == '0' || count + zeros > 18 || decimals) {
    return SX_STATUS_SUCCESS;
  }
  *done = true;
  sx_norm_buffer_t joined;
  sx_norm_buffer_init(&joined);
  sx_norm_buffer_append(&joined, text);
  for (size_t i = 0; i < zeros; ++i) sx_norm_buffer_append(&joined, "0");
  sx_status_t status = sx_norm_buffer_status(&joined);
  if (status == SX_STATUS_SUCCESS) status = keep_first(token, list, run);
  if (status == SX_STATUS_SUCCESS) {
    status = join_amount(number, token, list, joined.data, number->type, number->word_index);
  }
  sx_norm_buffer_free(&joined);
  return status;
}

/* The currency row whose whole reading is `text` (원: ₩), or -1. */
int32_t currency_read_as(const char* text) {
  for (int32_t row = 0; row < SX_NORM_CURRENCY_COUNT; ++row) {
    if (strcmp(sx_norm_ko_currency_words[row], text) == 0) return row;
  }
  return -1;
}

/* The time and count words a price is given per (월, 시간, 개, 명): the
 * byte length of the one `text` starts with, when the word ends there or
 * an ending follows it (월입니다); else 0. */
size_t per_word_at(const char* text) {
  static const char* const kWords[] = {"시간", "개월", "인분", "월", "년", "주", "일", "개", "명", "인", "회", "박", "건"};
  for (const char* word : kWords) {
    const size_t n = strlen(word);
    if (strncmp(text, word, n) == 0) return sx_norm_ko_amount_ending(text + n) ? n : 0;
  }
  return 0;
}

/* Whether `word` is a currency word, or a scale glued to one (원, 달러,
 * 만원), glued after the decimal part of a number (1.5원, 2.9만원): the
 * amount reads as that number and the word as written; or the sign of an
 * amount written before its decimal part, read after it (₩1.5, $1,500.5). */
bool currency_after_decimals(const sx_text_token_t* word) {
  size_t zeros = 0;
  if (word->type == SX_TEXT_TOKEN_TYPE_WORD) {
    if (currency_read_as(word->text + sx_norm_ko_scale_run(word->text, &zeros)) < 0) return false;
  } else if (word->type != SX_NORM_KO_TYPE_CURRENCY || word->word_index < 0 ||
             word->word_index >= SX_NORM_CURRENCY_COUNT) {
    return false;
  }
  const sx_text_token_t* decimals = word->prev;
  const sx_text_token_t* point = decimals != NULL ? decimals->prev : NULL;
  const sx_text_token_t* whole = point != NULL ? point->prev : NULL;
  return whole != NULL && decimals->type == SX_NORM_KO_TYPE_DECIMAL_DIGITS &&
         point->type == SX_NORM_KO_TYPE_DECIMAL_POINT &&
         (whole->type == SX_TEXT_TOKEN_TYPE_CARDINAL || whole->type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL) &&
         !whole->space_follows && !point->space_follows;
}

/* A price per unit written with a "/" (₩10,000/월, $5/kg, 3,000원/kg):
 * the "/" becomes the unit slash and the word after it the unit, which the
 * verbaliser reads first with 당 (월당 만 원). An amount read as a number
 * and a currency word (3,000원) becomes one amount first; one with a
 * decimal part (1.5원, ₩1.5) keeps its number and word or sign. */
sx_status_t read_per_unit(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                          sx_text_token_list_t* list, bool* done) {
  sx_text_token_t* slash = token->prev;
  if (!text_is(slash, "/") || slash->prev == NULL || is_separator(classifier->settings, slash->prev)) {
    return SX_STATUS_SUCCESS;
  }
  sx_text_token_t* amount = slash->prev;
  const int32_t said = amount->type == SX_TEXT_TOKEN_TYPE_WORD ? currency_read_as(amount->text) : -1;
  /* the number, right before the currency word or set apart (1억 원/월) */
  sx_text_token_t* number = before(classifier->settings, amount);
  const bool whole_said = said >= 0 && number != NULL && number->type == SX_TEXT_TOKEN_TYPE_CARDINAL;
  if (!is_amount(amount) && !whole_said && !currency_after_decimals(amount)) return SX_STATUS_SUCCESS;
  int32_t row = -1;
  sx_status_t status = unit_row(classifier, token->text, &row);
  const char* english = row < 0 ? sx_norm_ko_english_per_word(token->text, strlen(token->text)) : NULL;
  if (status == SX_STATUS_SUCCESS && english != NULL) status = set_text(token, english, strlen(english));
  const size_t word = row < 0 ? per_word_at(token->text) : 0;
  if (status != SX_STATUS_SUCCESS || (row < 0 && word == 0)) return status;
  /* 월입니다: the word the price is per, then what the sentence goes on
   * with. */
  if (word > 0) status = keep_first(token, list, word);
  if (status != SX_STATUS_SUCCESS) return status;
  if (whole_said) {
    sx_norm_buffer_t text;
    sx_norm_buffer_init(&text);
    sx_norm_buffer_append(&text, sx_norm_currency_signs[said]);
    sx_norm_buffer_append(&text, number->text);
    status = sx_norm_buffer_status(&text);
    if (status == SX_STATUS_SUCCESS) {
      status = join_amount(number, amount, list, text.data, SX_NORM_KO_TYPE_MONEY, said);
    }
    sx_norm_buffer_free(&text);
    if (status != SX_STATUS_SUCCESS) return status;
  }
  slash->type = SX_NORM_KO_TYPE_UNIT_PER;
  token->type = SX_NORM_KO_TYPE_UNIT;
  token->word_index = row;
  *done = true;
  return SX_STATUS_SUCCESS;
}

/* A "/" and a word glued after an amount with a scale or a currency word
 * set apart, as the scale or the word leaves them (₩1억/월: "/월" after
 * the number and its sign read after it; 1억 원/월: "원/월"): the "/"
 * becomes a symbol of its own before the word, which then reads as the
 * unit the price is per, as after ₩10,000. */
sx_status_t cut_unit_slash(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                           sx_text_token_list_t* list, bool* done) {
  sx_text_token_t* prev = token->prev;
  const char* slash = strchr(token->text, '/');
  if (prev == NULL || slash == NULL || slash[1] == '\0' || strchr(slash + 1, '/') != NULL) return SX_STATUS_SUCCESS;
  const size_t word = (size_t)(slash - token->text);
  /* only before a word the price may be per (월, kg), read by read_per_unit */
  int32_t row = -1;
  sx_status_t found = unit_row(classifier, slash + 1, &row);
  if (found != SX_STATUS_SUCCESS) return found;
  if (row < 0 && per_word_at(slash + 1) == 0 &&
      sx_norm_ko_english_per_word(slash + 1, strlen(slash + 1)) == NULL) {
    return SX_STATUS_SUCCESS;
  }
  if (word > 0) {
    /* 원/월: the currency word said after the number set apart before it */
    const sx_text_token_t* number = before(classifier->settings, token);
    char said[16];
    if (number == NULL || number == prev || number->type != SX_TEXT_TOKEN_TYPE_CARDINAL || word >= sizeof said) {
      return SX_STATUS_SUCCESS;
    }
    memcpy(said, token->text, word);
    said[word] = '\0';
    if (currency_read_as(said) < 0) return SX_STATUS_SUCCESS;
  } else if (prev->space_follows || !(is_amount(prev) || prev->type == SX_NORM_KO_TYPE_CURRENCY)) {
    return SX_STATUS_SUCCESS;
  }
  if (word == 0 && prev->type == SX_NORM_KO_TYPE_CURRENCY) {
    /* ₩1억/월, read as 100000000 ₩ (the scale joined to the digits): the
     * number and the sign become the one amount they say (₩100000000) */
    sx_text_token_t* number = prev->prev;
    if (number == NULL || number->space_follows || prev->word_index < 0 || prev->word_index >= SX_NORM_CURRENCY_COUNT ||
        number->type != SX_TEXT_TOKEN_TYPE_CARDINAL || !digits(number->text)) {
      return SX_STATUS_SUCCESS;
    }
    sx_norm_buffer_t joined;
    sx_norm_buffer_init(&joined);
    sx_norm_buffer_append(&joined, sx_norm_currency_signs[prev->word_index]);
    sx_norm_buffer_append(&joined, number->text);
    sx_status_t status = sx_norm_buffer_status(&joined);
    const int32_t currency = prev->word_index;
    if (status == SX_STATUS_SUCCESS) {
      status = join_amount(number, prev, list, joined.data, SX_NORM_KO_TYPE_MONEY, currency);
    }
    sx_norm_buffer_free(&joined);
    if (status != SX_STATUS_SUCCESS) return status;
  }
  *done = true;
  sx_status_t status = word > 0 ? split_at(token, list, word) : SX_STATUS_SUCCESS;
  sx_text_token_t* mark = word > 0 ? token->next : token;
  if (status == SX_STATUS_SUCCESS) status = split_at(mark, list, 1);
  if (status != SX_STATUS_SUCCESS) return status;
  mark->kind = SX_TEXT_TOKEN_KIND_SYMBOL;
  mark->type = SX_TEXT_TOKEN_TYPE_NONE;
  mark->word_index = -1;
  mark->next->type = SX_TEXT_TOKEN_TYPE_NONE;
  mark->next->word_index = -1;
  if (word == 0) return SX_STATUS_SUCCESS;
  token->type = SX_TEXT_TOKEN_TYPE_NONE;
  return sx_norm_classify_rules(classifier, token, list);
}

}  // namespace

bool sx_norm_ko_amount_ending(const char* rest) {
  static const char* const kEndings[] = {"입니다", "이에요", "예요", "이며", "이고", "이다", "부터", "까지", "짜리",
                                         "어치", "정도", "으로", "로", "에서", "에", "요", "을", "를", "이", "가",
                                         "은", "는", "의", "도", "씩"};
  if (rest[0] == '\0') return true;
  for (const char* ending : kEndings) {
    if (strcmp(rest, ending) == 0) return true;
  }
  return false;
}

const char* sx_norm_ko_english_per_word(const char* text, size_t n) {
  static const char* const kWords[][2] = {{"month", "월"}, {"mo", "월"},   {"year", "년"},   {"yr", "년"},
                                          {"week", "주"},  {"day", "일"},  {"hour", "시간"}, {"hr", "시간"},
                                          {"night", "박"}, {"person", "인"}};
  for (const auto& word : kWords) {
    size_t i = 0;
    while (i < n && word[0][i] != '\0' && (text[i] | 0x20) == word[0][i]) ++i;
    if (i == n && word[0][i] == '\0') return word[1];
  }
  return NULL;
}

size_t sx_norm_ko_scale_run(const char* text, size_t* zeros) {
  static const char* const kSmall[] = {"십", "백", "천"};
  static const char* const kLarge[] = {"만", "억", "조"};
  size_t n = 0;
  *zeros = 0;
  for (size_t i = 0; i < 3; ++i) {
    if (strncmp(text, kSmall[i], strlen(kSmall[i])) == 0) {
      n = strlen(kSmall[i]);
      *zeros = i + 1;
      break;
    }
  }
  for (size_t i = 0; i < 3; ++i) {
    if (strncmp(text + n, kLarge[i], strlen(kLarge[i])) == 0) {
      n += strlen(kLarge[i]);
      *zeros += 4 * (i + 1);
      break;
    }
  }
  /* 천천히 (slowly) is a word, no scale. */
  size_t more = 0;
  for (const char* scale : kSmall) more += strncmp(text + n, scale, strlen(scale)) == 0 ? 1 : 0;
  for (const char* scale : kLarge) more += strncmp(text + n, scale, strlen(scale)) == 0 ? 1 : 0;
  return more > 0 ? 0 : n;
}

size_t sx_norm_ko_currency_word_at(const char* text) {
  for (int32_t row = 0; row < SX_NORM_CURRENCY_COUNT; ++row) {
    const char* word = currency_last_word(row);
    if (word[0] != '\0' && strncmp(text, word, strlen(word)) == 0) return strlen(word);
  }
  return 0;
}

sx_status_t sx_norm_ko_classify_money(const sx_norm_classifier_t* classifier,
                                      sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 5.0f)) return SX_STATUS_SUCCESS;
  bool done = false;
  sx_status_t status = cut_unit_slash(classifier, token, list, &done);
  if (status != SX_STATUS_SUCCESS || done) return status;
  status = read_per_unit(classifier, token, list, &done);
  if (status == SX_STATUS_SUCCESS && !done && token->type == SX_TEXT_TOKEN_TYPE_WORD) {
    status = join_scale(token, list, &done);
    if (status == SX_STATUS_SUCCESS && !done) status = join_said_currency(classifier, token, list, &done);
  }
  if (status == SX_STATUS_SUCCESS && !done) status = classify_point_money(classifier, &kMoney, token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("19a9a48");
  return status;
}
