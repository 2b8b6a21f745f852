/* Japanese verbaliser rules 3 to 16: numbers, symbols, decimals, spelled
 * letters, clock times, fractions, web addresses, money, abbreviations,
 * telephone numbers and dates, read in katakana. */
#include "text/normalizers/ja/ja_verbalizer.h"

#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/language_tables.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/ja/ja_numbers.h"
#include "text/normalizers/ja/ja_types.h"
#include "text/normalizers/ja/ja_words.h"
#include "text/utf8.h"

using namespace sx_norm;

namespace {

/* The word of `row` in a table of `count` rows, or NULL for a row outside
 * it (an index a rule did not set, or a damaged one). */
const char* word_at(const char* const* table, int32_t count, int32_t row) {
  return row >= 0 && row < count ? table[row] : NULL;
}

void write_number(sx_norm_buffer_t* out, const char* digits) {
  sx_norm_ja_write_cardinal(out, digits, strlen(digits), false);
}

void write_digits(sx_norm_buffer_t* out, const char* digits, size_t n) {
  sx_norm_ja_write_cardinal(out, digits, n, true);
}

/* A number and a counter that begins with s or sh (章 ショー, 節 セツ): a
 * last イチ, ハチ or ジュー closes on ッ before it (イッショー, ハッセツ,
 * ジュッセツ). */
void write_counted(sx_norm_buffer_t* out, const char* digits, const char* counter) {
  write_number(out, digits);
  static const char* const kClosing[] = {"イチ", "ハチ", "ジュー"};
  for (const char* ending : kClosing) {
    const size_t n = strlen(ending);
    if (out->data != NULL && out->length >= n && memcmp(out->data + out->length - n, ending, n) == 0) {
      out->length -= 3; /* the last kana */
      out->data[out->length] = '\0';
      sx_norm_buffer_append(out, "ッ");
      break;
    }
  }
  sx_norm_buffer_append(out, counter);
}

/* The text without one leading "0" ("05" reads 5). */
const char* without_one_zero(const char* text) {
  return text[0] == '0' && text[1] != '\0' ? text + 1 : text;
}

/* The text after its first byte (the "-" of a negative number). */
const char* after_sign(const char* text) { return text[0] != '\0' ? text + 1 : text; }

/* Whether a token's type is `type`; no token is of no type. */
bool is_type(const sx_text_token_t* token, int32_t type) { return type_of(token) == type; }

/* "ゴゼン" for a marker whose text begins with "A" or "a", else "ゴゴ". */
const char* am_pm_word(const sx_text_token_t* marker) {
  return marker->text[0] == 'A' || marker->text[0] == 'a' ? "ゴゼン" : "ゴゴ";
}

/* The marker an hour reads: the next non-separator token when it is a
 * marker, or the third after ":" and the minutes. */
const sx_text_token_t* marker_of_hour(const sx_norm_language_t* settings, const sx_text_token_t* hour) {
  const sx_text_token_t* n1 = after(settings, hour);
  if (is_type(n1, SX_NORM_JA_TYPE_AM_PM)) return n1;
  if (!is_type(n1, SX_NORM_JA_TYPE_TIME_COLON)) return NULL;
  const sx_text_token_t* n2 = after(settings, n1);
  if (!is_type(n2, SX_NORM_JA_TYPE_TIME_MINUTES)) return NULL;
  const sx_text_token_t* n3 = after(settings, n2);
  return is_type(n3, SX_NORM_JA_TYPE_AM_PM) ? n3 : NULL;
}

/* Whether a marker is read by the hour before it: right after the hour, or
 * after the hour, ":" and the minutes. */
bool marker_has_hour(const sx_norm_language_t* settings, const sx_text_token_t* marker) {
  const sx_text_token_t* p1 = before(settings, marker);
  if (is_type(p1, SX_NORM_JA_TYPE_TIME_HOUR)) return true;
  if (!is_type(p1, SX_NORM_JA_TYPE_TIME_MINUTES)) return false;
  const sx_text_token_t* p2 = before(settings, p1);
  if (!is_type(p2, SX_NORM_JA_TYPE_TIME_COLON)) return false;
  return is_type(before(settings, p2), SX_NORM_JA_TYPE_TIME_HOUR);
}

/* Minutes or seconds: "00" is silent; otherwise the number (one leading
 * "0" not read) and `unit`. */
sx_status_t speak_minutes(sx_text_token_t* token, const char* unit) {
  if (strncmp(token->text, "00", 2) == 0) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  write_number(&words, without_one_zero(token->text));
  sx_norm_buffer_append(&words, unit);
  return speak(token, &words, "a2c203e");
}

/* An amount: the first digit run of `text` and the currency word of the
 * token's row, then the cents after a "." and their minor word. */
sx_status_t speak_amount(sx_text_token_t* token, const char* text, bool negative, const char* tag) {
  const char* currency = word_at(sx_norm_ja_currency_words, SX_NORM_CURRENCY_COUNT, token->word_index);
  if (currency == NULL) return SX_STATUS_SUCCESS;
  while (*text != '\0' && !(*text >= '0' && *text <= '9')) ++text;
  size_t amount = 0;
  while (text[amount] >= '0' && text[amount] <= '9') ++amount;
  if (amount == 0) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  if (negative) sx_norm_buffer_append(&words, "マイナス");
  const char* cents = NULL;
  size_t n = 0;
  const bool with_cents = cents_to_read(text + amount, &cents, &n, '.');
  /* Cents alone ($0.99) read as cents only. */
  const char* minor = sx_norm_ja_minor_currency_words[token->word_index];
  if (!with_cents || strspn(text, "0") < amount || minor[0] == '\0') {
    sx_norm_ja_write_cardinal(&words, text, amount, false);
    sx_norm_buffer_append(&words, currency);
  }
  if (with_cents) {
    sx_norm_ja_write_cardinal(&words, cents, n, false);
    sx_norm_buffer_append(&words, minor);
  }
  return speak(token, &words, tag);
}

/* The number of a date: its words, then `suffix` unless the next token is
 * of the same type (the character 年, 月 or 日, which says the suffix). */
sx_status_t speak_date_number(const sx_norm_language_t* settings, sx_text_token_t* token, const char* reading,
                              bool reading_is_digits, const char* suffix) {
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  if (reading_is_digits) {
    write_number(&words, reading);
  } else {
    sx_norm_buffer_append(&words, reading);
  }
  if (!is_type(after(settings, token), token->type)) sx_norm_buffer_append(&words, suffix);
  return speak(token, &words, "9b3d20e");
}

/* The character after a date number: it says `suffix` in place of its own
 * reading. */
sx_status_t speak_date_character(sx_text_token_t* token, const char* suffix) {
  sx_status_t status = speak_copy(token, suffix, "9b3d20e");
  if (status != SX_STATUS_SUCCESS) return status;
  free(token->reading);
  token->reading = NULL;
  return SX_STATUS_SUCCESS;
}

/* Whether the day number `day` ("1" of 1日3回) counts days rather than
 * names one: no month before it, and a number right after its 日. Only
 * the first day reads otherwise as a count (イチニチ, not ツイタチ). */
bool counts_one_day(const sx_norm_language_t* settings, const sx_text_token_t* day) {
  if (strcmp(day->text, "1") != 0 || is_type(before(settings, day), SX_NORM_JA_TYPE_DATE_MONTH)) return false;
  const sx_text_token_t* character = after(settings, day);
  const sx_text_token_t* count = character != NULL ? after(settings, character) : NULL;
  return is_type(character, SX_NORM_JA_TYPE_DATE_DAY) && count != NULL && count->text[0] >= '0' &&
         count->text[0] <= '9';
}

}  // namespace

sx_status_t sx_norm_ja_speak_cardinal(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                      sx_text_token_list_t* list) {
  if (token->type != SX_TEXT_TOKEN_TYPE_CARDINAL) return SX_STATUS_SUCCESS;
  const sx_text_token_t* prev = token->prev;
  if (is_type(prev, SX_NORM_JA_TYPE_FRACTION_SLASH) && prev->normalized_text == NULL) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  /* Chapter and verse after a book's name (ヨハネ3:16): サンショー
   * ジューロクセツ; the verse may have been cut from a mark glued after
   * it. */
  const sx_norm_language_t* settings = verbalizer->settings;
  const sx_text_token_t* next = after(settings, token);
  const sx_text_token_t* chapter = before(settings, token);
  if (token->word_index == SX_NORM_VERSE_NUMBER ||
      (is_type(chapter, SX_TEXT_TOKEN_TYPE_CARDINAL) && sx_norm_verse_book_before(settings, chapter))) {
    write_counted(&words, token->text, "セツ");
  } else if (is_type(next, SX_TEXT_TOKEN_TYPE_CARDINAL) &&
             (next->word_index == SX_NORM_VERSE_NUMBER || sx_norm_verse_book_before(settings, token))) {
    write_counted(&words, token->text, "ショー");
  } else {
    write_number(&words, token->text);
  }
  return speak(token, &words, "6f9396a");
}

sx_status_t sx_norm_ja_speak_negative(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                      sx_text_token_list_t* list) {
  if (token->type != SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  sx_norm_buffer_append(&words, "マイナス");
  write_number(&words, after_sign(token->text));
  return speak(token, &words, "a903f78");
}

sx_status_t sx_norm_ja_speak_range(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                   sx_text_token_list_t* list) {
  if (token->type != SX_TEXT_TOKEN_TYPE_RANGE_DASH) return SX_STATUS_SUCCESS;
  const char* word = token->word_index == SX_NORM_JA_SCORE_MARK  ? "タイ"
                     : token->word_index == SX_NORM_JA_JOIN_MARK ? "ノ"
                                                                 : "カラ";
  return speak_copy(token, word, "04ff159");
}

sx_status_t sx_norm_ja_speak_symbol(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                    sx_text_token_list_t* list) {
  if (token->type != SX_NORM_JA_TYPE_SYMBOL) return SX_STATUS_SUCCESS;
  const int32_t row = sx_norm_table_find(sx_norm_ja_symbols, SX_NORM_JA_SYMBOL_COUNT, token->text);
  if (row < 0) return SX_STATUS_SUCCESS;
  const sx_status_t status = speak_copy(token, sx_norm_ja_symbol_words[row], "372ac7a");
  if (status == SX_STATUS_SUCCESS && sx_norm_ja_symbol_punctuation[row]) {
    token->type = SX_TEXT_TOKEN_TYPE_PUNCTUATION;
  }
  return status;
}

sx_status_t sx_norm_ja_speak_decimal(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                     sx_text_token_list_t* list) {
  if (token->type == SX_NORM_JA_TYPE_DECIMAL_POINT) return speak_copy(token, "テン", "3fa8bdc");
  if (token->type != SX_NORM_JA_TYPE_DECIMAL_DIGITS) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  write_digits(&words, token->text, strlen(token->text));
  return speak(token, &words, "3fa8bdc");
}

sx_status_t sx_norm_ja_speak_spelled(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                     sx_text_token_list_t* list) {
  if (token->type != SX_NORM_JA_TYPE_SPELL) return SX_STATUS_SUCCESS;
  const sx_status_t status = sx_text_upper_inplace(token->text);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("25590ac");
    SX_PUSH_TAG("d206886");
    return status;
  }
  const char* name = word_at(sx_norm_ja_letter_names, SX_NORM_JA_LETTER_COUNT, token->word_index);
  if (name == NULL || name[0] == '\0') return SX_STATUS_SUCCESS;
  return speak_copy(token, name, "d206886");
}

sx_status_t sx_norm_ja_speak_time(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                  sx_text_token_list_t* list) {
  const sx_norm_language_t* settings = verbalizer->settings;
  switch (token->type) {
    case SX_NORM_JA_TYPE_TIME_COLON:
      silence(token);
      return SX_STATUS_SUCCESS;
    case SX_NORM_JA_TYPE_TIME_SECONDS:
      return speak_minutes(token, "ビョウ");
    case SX_NORM_JA_TYPE_TIME_MINUTES:
      return speak_minutes(token, "プン");
    case SX_NORM_JA_TYPE_TIME_HOUR: {
      sx_norm_buffer_t words;
      sx_norm_buffer_init(&words);
      const sx_text_token_t* marker = marker_of_hour(settings, token);
      if (marker != NULL) sx_norm_buffer_append(&words, am_pm_word(marker));
      write_number(&words, without_one_zero(token->text));
      sx_norm_buffer_append(&words, "ジ");
      return speak(token, &words, "a2c203e");
    }
    case SX_NORM_JA_TYPE_AM_PM:
      if (marker_has_hour(settings, token)) return SX_STATUS_SUCCESS;
      return speak_copy(token, am_pm_word(token), "a2c203e");
    default:
      return SX_STATUS_SUCCESS;
  }
}

sx_status_t sx_norm_ja_speak_fraction(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                      sx_text_token_list_t* list) {
  if (token->type != SX_NORM_JA_TYPE_FRACTION_SLASH) return SX_STATUS_SUCCESS;
  if (!is_type(token->next, SX_TEXT_TOKEN_TYPE_CARDINAL) &&
      !is_type(token->next, SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL)) {
    return SX_STATUS_SUCCESS;
  }
  return speak_copy(token, "ワル", "5c704f7");
}

sx_status_t sx_norm_ja_speak_web(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                 sx_text_token_list_t* list) {
  switch (token->type) {
    case SX_NORM_JA_TYPE_URL_DOT:
      if (is_type(before(verbalizer->settings, token), SX_NORM_JA_TYPE_UNIT)) return SX_STATUS_SUCCESS;
      return speak_copy(token, "ドット", "bc571b1");
    case SX_NORM_JA_TYPE_URL_COLON:
      return speak_copy(token, "コロン", "d2224f7");
    case SX_NORM_JA_TYPE_DOMAIN: {
      const char* word = word_at(sx_norm_ja_domain_words, SX_NORM_JA_DOMAIN_COUNT, token->word_index);
      return word != NULL ? speak_copy(token, word, "0ee68e8") : SX_STATUS_SUCCESS;
    }
    default:
      return SX_STATUS_SUCCESS;
  }
}

sx_status_t sx_norm_ja_speak_money(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                   sx_text_token_list_t* list) {
  switch (token->type) {
    case SX_NORM_JA_TYPE_MONEY:
      return speak_amount(token, token->text, false, "40df085");
    case SX_NORM_JA_TYPE_NEGATIVE_MONEY:
      return speak_amount(token, after_sign(token->text), true, "e81f9a9");
    case SX_NORM_JA_TYPE_CURRENCY: {
      const char* word = word_at(sx_norm_ja_currency_words, SX_NORM_CURRENCY_COUNT, token->word_index);
      if (word == NULL || before(verbalizer->settings, token) == NULL) return SX_STATUS_SUCCESS;
      return speak_copy(token, word, "d2adee8");
    }
    default:
      return SX_STATUS_SUCCESS;
  }
}

sx_status_t sx_norm_ja_speak_abbreviation(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                          sx_text_token_list_t* list) {
  if (token->type != SX_NORM_JA_TYPE_ABBREVIATION) return SX_STATUS_SUCCESS;
  const char* word = word_at(sx_norm_ja_abbreviation_words, SX_NORM_ABBREVIATION_COUNT, token->word_index);
  return word != NULL ? speak_copy(token, word, "85fb7ee") : SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_ja_speak_telephone(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                       sx_text_token_list_t* list) {
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  switch (token->type) {
    case SX_NORM_JA_TYPE_PHONE_DIGITS:
      write_digits(&words, token->text, strlen(token->text));
      return speak(token, &words, "a3862c4");
    case SX_NORM_JA_TYPE_PHONE_AREA_CODE: {
      /* The digits inside the parentheses. */
      const size_t n = strlen(token->text);
      if (n < 2) return SX_STATUS_SUCCESS;
      sx_norm_buffer_append(&words, "、 ");
      write_digits(&words, token->text + 1, n - 2);
      sx_norm_buffer_append(&words, "、");
      return speak(token, &words, "a3862c4");
    }
    case SX_NORM_JA_TYPE_PHONE_SEPARATOR: {
      const sx_status_t status = speak_copy(token, "、", "a3862c4");
      if (status == SX_STATUS_SUCCESS) token->type = SX_TEXT_TOKEN_TYPE_PUNCTUATION;
      return status;
    }
    default:
      return SX_STATUS_SUCCESS;
  }
}

sx_status_t sx_norm_ja_speak_date(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                  sx_text_token_list_t* list) {
  const sx_norm_language_t* settings = verbalizer->settings;
  const int32_t row = token->word_index;
  switch (token->type) {
    case SX_NORM_JA_TYPE_DATE_SEPARATOR:
      silence(token);
      return SX_STATUS_SUCCESS;
    case SX_NORM_JA_TYPE_DATE_DAY: {
      if (row >= 0) {
        if (counts_one_day(settings, token)) return speak_date_number(settings, token, "イチ", false, "ニチ");
        const char* stem = word_at(sx_norm_ja_day_stems, SX_NORM_JA_DAY_COUNT, row);
        if (stem == NULL) return SX_STATUS_SUCCESS;
        return speak_date_number(settings, token, stem, false, sx_norm_ja_day_suffixes[row]);
      }
      /* The character 日 after a day says the day's ending. */
      const sx_text_token_t* day = before(settings, token);
      if (day != NULL && counts_one_day(settings, day)) return speak_date_character(token, "ニチ");
      const char* suffix = day != NULL ? word_at(sx_norm_ja_day_suffixes, SX_NORM_JA_DAY_COUNT, day->word_index) : NULL;
      return suffix != NULL ? speak_date_character(token, suffix) : SX_STATUS_SUCCESS;
    }
    case SX_NORM_JA_TYPE_DATE_MONTH: {
      if (row >= 0) {
        const char* reading = word_at(sx_norm_ja_month_readings, SX_NORM_JA_MONTH_COUNT, row);
        if (reading == NULL) return SX_STATUS_SUCCESS;
        return speak_date_number(settings, token, reading, false, "ガツ");
      }
      const sx_text_token_t* month = before(settings, token);
      return month != NULL && month->word_index >= 0 ? speak_date_character(token, "ガツ") : SX_STATUS_SUCCESS;
    }
    case SX_NORM_JA_TYPE_DATE_YEAR:
      if (digits(token->text)) return speak_date_number(settings, token, token->text, true, "ネン");
      return is_type(before(settings, token), SX_NORM_JA_TYPE_DATE_YEAR) ? speak_date_character(token, "ネン")
                                                                        : SX_STATUS_SUCCESS;
    default:
      return SX_STATUS_SUCCESS;
  }
}
