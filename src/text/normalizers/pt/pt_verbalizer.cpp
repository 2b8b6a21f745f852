/* The Portuguese verbaliser rules from rule 3 on: each speaks the types that
 * the classifier rule of the same number sets, numbers in the gender the
 * classifier gave them. */
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/common/rule_steps.h"
#include "text/normalizers/pt/pt.h"
#include "text/normalizers/pt/pt_numbers.h"
#include "text/normalizers/pt/pt_rules.h"
#include "text/normalizers/pt/pt_tables.h"

using namespace sx_norm;

namespace {

const sx_norm_language_t* const kSettings = &sx_norm_pt_settings;

void cardinal(sx_norm_buffer_t* words, const char* digits, int32_t gender) {
  sx_norm_pt_write_cardinal(words, digits, strlen(digits), gender, false);
}

void digit_by_digit(sx_norm_buffer_t* words, const char* digits, size_t n) {
  sx_norm_pt_write_cardinal(words, digits, n, SX_TEXT_GENDER_MASCULINE, true);
}

/* The text without one leading "0" (05 -> 5; 0 stays). */
const char* without_leading_zero(const char* text) {
  return text[0] == '0' && text[1] != '\0' ? text + 1 : text;
}

sx_status_t speak_cardinal_of(sx_text_token_t* token, const char* digits, int32_t gender,
                              const char* tag) {
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  cardinal(&words, digits, gender);
  return speak(token, &words, tag);
}

}  // namespace

/* Rule 3: a cardinal, unless it is the denominator of a plain fraction. */
sx_status_t sx_norm_pt_speak_cardinal(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                      sx_text_token_list_t* list) {
  if (token->type != SX_TEXT_TOKEN_TYPE_CARDINAL || is_silent_slash(kSettings, token->prev)) {
    return SX_STATUS_SUCCESS;
  }
  return speak_cardinal_of(token, token->text, token->gender, "9a5975e");
}

/* Rule 4: MENOS and the number. */
sx_status_t sx_norm_pt_speak_negative(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                      sx_text_token_list_t* list) {
  if (token->type != SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  sx_norm_buffer_word(&words, "MENOS");
  cardinal(&words, token->text + 1, token->gender);
  return speak(token, &words, "a903f78");
}

/* Rule 5: the range dash. */
sx_status_t sx_norm_pt_speak_range(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                   sx_text_token_list_t* list) {
  if (token->type != SX_TEXT_TOKEN_TYPE_RANGE_DASH) return SX_STATUS_SUCCESS;
  return speak_copy(token, "A", "04ff159");
}

/* Rule 6: the decimal comma, and the digits after it one by one. */
sx_status_t sx_norm_pt_speak_decimal(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                     sx_text_token_list_t* list) {
  if (token->type == SX_NORM_PT_TYPE_DECIMAL_COMMA) return speak_copy(token, "VÍRGULA", "3fa8bdc");
  if (token->type != SX_NORM_PT_TYPE_DECIMAL_DIGITS) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  digit_by_digit(&words, token->text, strlen(token->text));
  return speak(token, &words, "3fa8bdc");
}

/* Rule 7: spelled letters as written (upper case), spelled digits as
 * words. */
sx_status_t sx_norm_pt_speak_spelled(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                     sx_text_token_list_t* list) {
  if (token->type == SX_NORM_PT_TYPE_SPELL) {
    sx_status_t status = sx_text_token_normalize_upper(token);
    if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("d206886");
    return status;
  }
  if (token->type != SX_NORM_PT_TYPE_SPELL_DIGIT) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  digit_by_digit(&words, token->text, strlen(token->text));
  sx_status_t status = speak(token, &words, "e992244");
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("d206886");
  return status;
}

/* Rule 8: fractions: UM MEIO, TRÊS QUARTOS, UM ONZE AVOS, UM SOBRE MENOS
 * DOIS. */
sx_status_t sx_norm_pt_speak_fraction(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                      sx_text_token_list_t* list) {
  if (token->type == SX_NORM_PT_TYPE_FRACTION_SLASH) {
    return speak_fraction_slash(token, SX_NORM_PT_TYPE_DECIMAL_COMMA, "SOBRE", true);
  }
  sx_text_token_t* numerator = NULL;
  if (token->type != SX_TEXT_TOKEN_TYPE_CARDINAL || !is_silent_slash(kSettings, token->prev)) {
    return SX_STATUS_SUCCESS;
  }
  int32_t row = fraction_row(kSettings, token, &numerator);
  const char* word = row >= 0 ? sx_norm_pt_fraction_words[row] : NULL;
  if (word != NULL && type_of(token->next) != SX_NORM_PT_TYPE_DECIMAL_COMMA) {
    bool singular = numerator != NULL && text_is(numerator, "1");
    return speak_copy(token, singular ? word : sx_norm_pt_fraction_words_plural[row], "e468b56");
  }
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  cardinal(&words, token->text, SX_TEXT_GENDER_MASCULINE);
  sx_norm_buffer_word(&words, "AVOS");
  return speak(token, &words, "e468b56");
}

/* Rule 10: clock times: the hour (UMA, DEZ), then E and the minutes, or
 * HORA / HORAS for whole hours unless the text says HORAS itself. */
static sx_status_t speak_minutes(sx_text_token_t* token) {
  const char* text = token->text;
  if (strlen(text) >= 2 && strncmp(text, "00", 2) == 0) {
    const sx_text_token_t* next = after(kSettings, token);
    if (next != NULL) {
      char* upper = NULL;
      sx_status_t status = upper_copy(next->text, &upper);
      if (status != SX_STATUS_SUCCESS) {
        SX_PUSH_TAG("976a5b4");
        SX_PUSH_TAG("a2c203e");
        return status;
      }
      bool said = strcmp(upper, "HORAS") == 0 || strcmp(upper, "HORA") == 0;
      free(upper);
      if (said) {
        silence(token);
        return SX_STATUS_SUCCESS;
      }
    }
    const sx_text_token_t* hour = token->prev != NULL ? token->prev->prev : NULL;
    /* 1:00 and 01:00 both name one o'clock. */
    bool one = hour != NULL && small_value(hour->text) == 1;
    return speak_copy(token, one ? "HORA" : "HORAS", "a2c203e");
  }
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  sx_norm_buffer_word(&words, "E");
  cardinal(&words, without_leading_zero(text), token->gender);
  return speak(token, &words, "a2c203e");
}

sx_status_t sx_norm_pt_speak_time(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                  sx_text_token_list_t* list) {
  switch (token->type) {
    case SX_NORM_PT_TYPE_TIME_COLON:
    case SX_NORM_PT_TYPE_TIME_H:
      silence(token);
      return SX_STATUS_SUCCESS;
    case SX_NORM_PT_TYPE_TIME_HOUR:
      return speak_cardinal_of(token, without_leading_zero(token->text), token->gender, "a2c203e");
    case SX_NORM_PT_TYPE_TIME_MINUTES:
      return speak_minutes(token);
    default:
      return SX_STATUS_SUCCESS;
  }
}

/* Rule 11: a whole-token symbol; a punctuation row becomes punctuation. */
sx_status_t sx_norm_pt_speak_symbol(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                    sx_text_token_list_t* list) {
  if (token->type != SX_NORM_PT_TYPE_SYMBOL) return SX_STATUS_SUCCESS;
  int32_t row = sx_norm_table_find(sx_norm_pt_symbols, SX_NORM_PT_SYMBOL_COUNT, token->text);
  if (row < 0) return SX_STATUS_SUCCESS;
  sx_status_t status = speak_copy(token, sx_norm_pt_symbol_words[row], "372ac7a");
  if (status == SX_STATUS_SUCCESS && sx_norm_pt_symbol_punctuation[row]) {
    token->type = SX_TEXT_TOKEN_TYPE_PUNCTUATION;
  }
  return status;
}

/* Rule 12: web addresses (web words and spelled domains were cut into
 * letters by the classifier). */
sx_status_t sx_norm_pt_speak_web(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                 sx_text_token_list_t* list) {
  switch (token->type) {
    case SX_NORM_PT_TYPE_URL_DOT:
      if (type_of(before(kSettings, token)) == SX_NORM_PT_TYPE_UNIT) return SX_STATUS_SUCCESS;
      return speak_copy(token, "PONTO", "bc571b1");
    case SX_NORM_PT_TYPE_URL_COLON:
      return speak_copy(token, "DOIS PONTOS", "d2224f7");
    case SX_NORM_PT_TYPE_DOMAIN: {
      sx_status_t status = sx_text_token_normalize_upper(token);
      if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("0ee68e8");
      return status;
    }
    default:
      return SX_STATUS_SUCCESS;
  }
}

/* Rule 13: money; a sign or code standing alone reads its currency word,
 * plural after an amount other than "1". */
sx_status_t sx_norm_pt_speak_money(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                   sx_text_token_list_t* list) {
  sx_status_t status = sx_norm_pt_money(token);
  if (status == SX_STATUS_SUCCESS) status = sx_norm_pt_negative_money(token);
  int32_t row = token->word_index;
  if (status != SX_STATUS_SUCCESS || token->type != SX_NORM_PT_TYPE_CURRENCY || row < 0 ||
      row >= SX_NORM_PT_CURRENCY_COUNT) {
    return status;
  }
  const sx_text_token_t* amount = before(kSettings, token);
  /* Digits after a decimal comma are no count of one: 5,1 € reads EUROS. */
  const bool scale = amount != NULL && (money_scale(&kSettings->money, amount->text) != NULL ||
                                        joiner_after_scale(kSettings, amount));
  bool singular = amount == NULL ||
                  (text_is(amount, "1") && amount->type != SX_NORM_PT_TYPE_DECIMAL_DIGITS) ||
                  (!scale && strspn(amount->text, "0123456789-") != strlen(amount->text));
  /* DOIS MILHÕES DE REAIS */
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  write_joined_currency(&kSettings->money, &words, joins_currency(kSettings, token),
                        singular ? sx_norm_pt_currency_words[row] : sx_norm_pt_currency_words_plural[row]);
  return speak(token, &words, "d2adee8");
}

/* Whether the word before `token`, one space apart, is "por" in any case. */
static bool after_por(const sx_text_token_t* token) {
  const sx_text_token_t* word = token->prev;
  if (text_is(word, " ")) {
    word = word->prev;
  } else if (word == NULL || !word->space_follows) {
    return false;
  }
  return word != NULL && same_letters(word->text, "por");
}

/* Rule 14: abbreviations. */
sx_status_t sx_norm_pt_speak_abbreviation(const sx_norm_verbalizer_t* verbalizer,
                                          sx_text_token_t* token, sx_text_token_list_t* list) {
  int32_t row = token->word_index;
  if (token->type != SX_NORM_PT_TYPE_ABBREVIATION || row < 0 || row >= SX_NORM_PT_ABBREVIATION_COUNT) {
    return SX_STATUS_SUCCESS;
  }
  const char* words = sx_norm_pt_abbreviation_words[row];
  /* After a written "por" (por ex.) the reading's own POR is that word:
   * EXEMPLO alone, so "por" reads POR whether or not it came in an
   * earlier piece of a stream. */
  if (strncmp(words, "POR ", 4) == 0 && after_por(token)) words += 4;
  return speak_copy(token, words, "85fb7ee");
}

/* Rule 15: telephone numbers digit by digit; "(021)" as ", ZERO DOIS UM ,";
 * a separator becomes a comma. */
sx_status_t sx_norm_pt_speak_telephone(const sx_norm_verbalizer_t* verbalizer,
                                       sx_text_token_t* token, sx_text_token_list_t* list) {
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  switch (token->type) {
    case SX_NORM_PT_TYPE_PHONE_AREA_CODE:
      sx_norm_buffer_word(&words, ",");
      digit_by_digit(&words, token->text + 1, strlen(token->text) - 2);
      sx_norm_buffer_word(&words, ",");
      return speak(token, &words, "a3862c4");
    case SX_NORM_PT_TYPE_PHONE_DIGITS:
      digit_by_digit(&words, token->text, strlen(token->text));
      return speak(token, &words, "a3862c4");
    case SX_NORM_PT_TYPE_PHONE_SEPARATOR: {
      sx_status_t status = speak_copy(token, ",", "a3862c4");
      if (status == SX_STATUS_SUCCESS) token->type = SX_TEXT_TOKEN_TYPE_PUNCTUATION;
      return status;
    }
    default:
      return SX_STATUS_SUCCESS;
  }
}

/* ---- Rule 16: dates ---- */

/* Row of the month word of a month token: its word index, or the number it
 * holds minus 1 (kept as its index); -1 when it names no month. */
static int32_t month_row(sx_text_token_t* month) {
  if (month->word_index < 0) {
    int64_t value = small_value(month->text);
    if (value <= 0 || value > 12) return -1;
    month->word_index = (int32_t)(value - 1);
  }
  return month->word_index < SX_NORM_PT_MONTH_COUNT ? month->word_index : -1;
}

/* The day says DOZE DE; with its month before it (05/25/2020, 2020-05-12)
 * also the month, and in a year-first date the year. */
static sx_status_t speak_day(sx_text_token_t* token) {
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  cardinal(&words, without_leading_zero(token->text), SX_TEXT_GENDER_MASCULINE);
  sx_norm_buffer_word(&words, "DE");
  /* Its month stands right before it (Jan 3), unless the day opens a
   * numeric date of its own (fevereiro 12/2/2016), or across a date
   * separator (05/25), never across a word or a number. */
  sx_text_token_t* p = before(kSettings, token);
  sx_text_token_t* month = NULL;
  if (type_of(p) == SX_NORM_PT_TYPE_DATE_MONTH) {
    if (type_of(after(kSettings, token)) != SX_NORM_PT_TYPE_DATE_SEPARATOR) month = p;
  } else if (type_of(p) == SX_NORM_PT_TYPE_DATE_SEPARATOR &&
             type_of(before(kSettings, p)) == SX_NORM_PT_TYPE_DATE_MONTH) {
    month = before(kSettings, p);
  }
  if (month != NULL && sx_norm_month_has_day(kSettings, month)) month = NULL;
  if (month != NULL) {
    int32_t row = month_row(month);
    if (row < 0) {
      sx_norm_buffer_free(&words);
      silence(token);
      return SX_STATUS_SUCCESS;
    }
    sx_text_token_t* separator = before(kSettings, month);
    sx_text_token_t* year = separator != NULL ? before(kSettings, separator) : NULL;
    bool year_first = sx_norm_numeric_date_context(kSettings, token, true) &&
                      type_of(year) == SX_NORM_PT_TYPE_DATE_YEAR;
    sx_text_token_t* n1 = after(kSettings, token);
    bool year_after = type_of(n1) == SX_NORM_PT_TYPE_DATE_YEAR ||
                      (n1 != NULL && type_of(after(kSettings, n1)) == SX_NORM_PT_TYPE_DATE_YEAR);
    if (!year_first && !year_after) {
      sx_norm_buffer_free(&words);
      silence(token);
      return SX_STATUS_SUCCESS;
    }
    sx_norm_buffer_word(&words, sx_norm_pt_month_words[row]);
    sx_norm_buffer_word(&words, "DE");
    if (year_first) cardinal(&words, year->text, SX_TEXT_GENDER_MASCULINE);
  }
  return speak(token, &words, "e7b32c4");
}

sx_status_t sx_norm_pt_speak_date(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                  sx_text_token_list_t* list) {
  sx_status_t status = SX_STATUS_SUCCESS;
  switch (token->type) {
    case SX_NORM_PT_TYPE_DATE_SEPARATOR:
      silence(token);
      return SX_STATUS_SUCCESS;
    case SX_NORM_PT_TYPE_DATE_DAY:
      status = speak_day(token);
      break;
    case SX_NORM_PT_TYPE_DATE_MONTH: {
      /* A day after it speaks the month. */
      sx_text_token_t* n1 = after(kSettings, token);
      sx_text_token_t* n2 = n1 != NULL ? after(kSettings, n1) : NULL;
      int32_t row = month_row(token);
      if (row < 0 || (type_of(n1) == SX_NORM_PT_TYPE_DATE_SEPARATOR &&
                      type_of(n2) == SX_NORM_PT_TYPE_DATE_DAY &&
                      !sx_norm_month_has_day(kSettings, token))) {
        silence(token);
        return SX_STATUS_SUCCESS;
      }
      sx_norm_buffer_t words;
      sx_norm_buffer_init(&words);
      sx_norm_buffer_word(&words, sx_norm_pt_month_words[row]);
      if (type_of(n1) == SX_NORM_PT_TYPE_DATE_MONTH) {
        /* the first month of a range (Jan–Mar 2020; the dash is dropped)
         * or of a list */
        if (!token->space_follows) sx_norm_buffer_word(&words, "A");
      } else if (type_of(n1) == SX_NORM_PT_TYPE_DATE_YEAR || type_of(n2) == SX_NORM_PT_TYPE_DATE_YEAR) {
        sx_norm_buffer_word(&words, "DE");
      }
      status = speak(token, &words, "9b3d20e");
      return status;
    }
    case SX_NORM_PT_TYPE_DATE_YEAR:
      /* A year-first date is spoken by its day. */
      if (sx_norm_numeric_date_context(kSettings, token, false)) {
        silence(token);
        return SX_STATUS_SUCCESS;
      }
      status = speak_cardinal_of(token, token->text, SX_TEXT_GENDER_MASCULINE, "122aa58");
      break;
    default:
      return SX_STATUS_SUCCESS;
  }
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("9b3d20e");
  return status;
}

/* Rule 17: the "." of an initial is silent (the letter is spelled). */
sx_status_t sx_norm_pt_speak_initial(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                     sx_text_token_list_t* list) {
  if (token->type == SX_NORM_PT_TYPE_INITIAL_DOT) silence(token);
  return SX_STATUS_SUCCESS;
}

/* Rules 18 and 19: ordinals, the indicator ("º", "ª", ".o", ".a": the last
 * two bytes) dropped. */
static sx_status_t speak_ordinal_words(sx_text_token_t* token, bool negative, const char* tag) {
  const char* text = token->text + (negative ? 1 : 0);
  size_t n = strlen(text);
  n = n >= 2 ? n - 2 : 0;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  if (negative) sx_norm_buffer_word(&words, "MENOS");
  sx_norm_pt_write_ordinal(&words, text, n, token->gender);
  return speak(token, &words, tag);
}

sx_status_t sx_norm_pt_speak_ordinal(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                     sx_text_token_list_t* list) {
  if (token->type != SX_NORM_PT_TYPE_ORDINAL) return SX_STATUS_SUCCESS;
  return speak_ordinal_words(token, false, "9a5975e");
}

sx_status_t sx_norm_pt_speak_negative_ordinal(const sx_norm_verbalizer_t* verbalizer,
                                              sx_text_token_t* token, sx_text_token_list_t* list) {
  if (token->type != SX_NORM_PT_TYPE_NEGATIVE_ORDINAL) return SX_STATUS_SUCCESS;
  sx_status_t status = speak_ordinal_words(token, true, "ccc2a90");
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("911cfdf");
  return status;
}
