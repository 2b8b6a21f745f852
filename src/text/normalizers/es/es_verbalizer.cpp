/* The Spanish verbaliser rules: each speaks the types that the classifier
 * rule of the same number sets. Punctuation, units and initials are the
 * common rules; cardinals, negative numbers, the range dash, symbols, the
 * decimal comma, web addresses, money, abbreviations, telephone numbers and
 * the AM / PM letters are the French rules with the Spanish words and
 * writers (sx_norm_es_romance); ordinals, clock times, fractions and
 * dates are Spanish. */
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/normalizer_helpers.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/common/rule_steps.h"
#include "text/normalizers/es/es.h"
#include "text/normalizers/es/es_numbers.h"
#include "text/normalizers/es/es_tables.h"
#include "text/normalizers/fr/fr_rules.h"

using namespace sx_norm;

namespace {

const sx_norm_language_t* const kSettings = &sx_norm_es_settings;

void cardinal(sx_norm_buffer_t* words, const char* digits, int32_t gender, bool short_form) {
  sx_norm_es_write_cardinal(words, digits, strlen(digits), gender, false, short_form);
}

/* Ordinal words of "digits + suffix"; a number the writer cannot read as an
 * ordinal (a leading "0", above the bound) reads its digits one by one and
 * then its suffix letters as written (CERO UNO RO). */
void ordinal(sx_norm_buffer_t* words, const char* text, int32_t gender) {
  if (sx_norm_es_write_ordinal_text(words, text, gender)) return;
  size_t n = 0;
  while (text[n] >= '0' && text[n] <= '9') ++n;
  sx_norm_es_write_cardinal(words, text, n, gender, true, false);
  char suffix[8];
  size_t length = strlen(text + n);
  if (length == 0 || length >= sizeof(suffix)) return;
  for (size_t i = 0; i <= length; ++i) {
    char c = text[n + i];
    suffix[i] = c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c;
  }
  sx_norm_buffer_word(words, suffix);
}

/* A "1" that counts: the text is exactly "1". */
bool is_one(const sx_text_token_t* token) { return text_is(token, "1"); }

}  // namespace

/* Whether the words end in `word` (a whole word). */
static bool ends_in_word(const sx_norm_buffer_t* words, const char* word) {
  const size_t n = strlen(word);
  return words->data != NULL && words->length >= n && strcmp(words->data + words->length - n, word) == 0 &&
         (words->length == n || words->data[words->length - n - 1] == ' ');
}

/* Rules 6 and 7: ordinals, PRIMER and TERCER before a masculine noun
 * (short form); a negative one followed by NEGATIVO or NEGATIVA. */
static sx_status_t speak_ordinal(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                 sx_text_token_list_t* list) {
  bool negative = token->type == SX_NORM_FR_NEGATIVE_ORDINAL;
  if (token->type != SX_NORM_FR_ORDINAL && !negative) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  ordinal(&words, token->text + (negative ? 1 : 0), token->gender);
  if (token->short_form != 0 && !negative && !words.failed &&
      (ends_in_word(&words, "PRIMERO") || ends_in_word(&words, "TERCERO"))) {
    words.data[--words.length] = '\0';
  }
  if (negative) {
    sx_norm_buffer_word(&words, token->gender == SX_TEXT_GENDER_FEMININE ? "NEGATIVA" : "NEGATIVO");
  }
  return speak(token, &words, negative ? "911cfdf" : "9a5975e");
}

/* Rule 11: spelled letters upper-cased; spelled digits each read as a
 * number in the token's gender. */
static sx_status_t speak_spelled(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                 sx_text_token_list_t* list) {
  if (token->type == SX_NORM_FR_SPELLED_LETTER) {
    sx_status_t status = sx_text_token_normalize_upper(token);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("25590ac");
      SX_PUSH_TAG("d206886");
    }
    return status;
  }
  if (token->type != SX_NORM_FR_SPELLED_DIGIT) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  sx_norm_es_write_digits(&words, token->text, token->gender);
  sx_status_t status = speak(token, &words, "e992244");
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("42bda6e");
    SX_PUSH_TAG("d206886");
  }
  return status;
}

sx_status_t sx_norm_es_day_period(const sx_text_token_t* token, int32_t depth, bool afternoon,
                                  char** out) {
  *out = NULL;
  const char* period = afternoon ? "PM" : "AM";
  const sx_text_token_t* t = token;
  for (int32_t i = 0; i < depth && t != NULL; ++i, t = t->prev) {
    if (t->type != SX_NORM_FR_TIME_HOUR && t->type != SX_TEXT_TOKEN_TYPE_CARDINAL) continue;
    int64_t h = small_value(t->text);
    if (h >= 0 && h <= 24) {
      /* An hour above 12 wins over the letters. */
      bool later = afternoon || h > 12;
      if (h > 12) h -= 12;
      if (later) {
        period = (h >= 1 && h <= 6) || h == 12 ? "DE LA TARDE" : "DE LA NOCHE";
      } else {
        period = h >= 1 && h <= 5 ? "DE LA MADRUGADA" : h >= 6 && h <= 11 ? "DE LA MAÑANA" : "DE LA NOCHE";
      }
    }
    break;
  }
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  sx_norm_buffer_append(&words, period);
  return sx_norm_buffer_take(&words, out);
}

/* The minutes of a clock time: Y and their number; after a "0" digit by
 * digit (Y CINCO, Y UN MINUTO); "00" silent. */
static void minutes(sx_norm_buffer_t* words, const sx_text_token_t* token) {
  const char* text = token->text;
  size_t n = 0;
  while (text[n] >= '0' && text[n] <= '9') ++n;
  if (n == 0) return;
  if (text[0] != '0') {
    sx_norm_buffer_word(words, "Y");
    sx_norm_es_write_cardinal(words, text, n, token->gender, false, false);
    return;
  }
  for (size_t i = 0; i < n; ++i) {
    int d = text[i] - '0';
    sx_norm_buffer_word(words, d == 0 ? "Y" : d == 1 ? "UN MINUTO" : sx_norm_es_small_numbers[d]);
  }
}

/* Rule 12: clock times: CATORCE Y TREINTA, UNA Y UN MINUTO, CINCO DE LA
 * TARDE. */
static sx_status_t speak_time(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                              sx_text_token_list_t* list) {
  const char* text = token->text;
  switch (token->type) {
    case SX_NORM_FR_TIME_COLON:
    case SX_NORM_FR_TIME_H:
      silence(token);
      return SX_STATUS_SUCCESS;
    case SX_NORM_FR_TIME_HOUR: {
      const char* hour = text[0] == '0' && text[1] != '\0' ? text + 1 : text;
      sx_norm_buffer_t words;
      sx_norm_buffer_init(&words);
      cardinal(&words, hour, token->gender, false);
      return speak(token, &words, "a2c203e");
    }
    case SX_NORM_FR_TIME_MINUTES: {
      if (strncmp(text, "00", 2) == 0) {
        silence(token);
        return SX_STATUS_SUCCESS;
      }
      sx_norm_buffer_t words;
      sx_norm_buffer_init(&words);
      minutes(&words, token);
      return speak(token, &words, "a2c203e");
    }
    case SX_NORM_FR_TIME_AM_PM:
      return sx_norm_fr_speak_am_pm(verbalizer, token);
    default:
      return SX_STATUS_SUCCESS;
  }
}

/* Rule 13: fractions: UN MEDIO, TRES CUARTOS, CINCO TRECEAVOS (the cardinal
 * with AVO, a final VEINTIÚN without its accent), TRES SOBRE NEGATIVO
 * CUATRO. */
static sx_status_t speak_fraction(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                  sx_text_token_list_t* list) {
  if (token->type == SX_NORM_FR_FRACTION_SLASH) {
    return speak_fraction_slash(token, SX_NORM_FR_DECIMAL_COMMA, "SOBRE", true);
  }
  if (token->type != SX_TEXT_TOKEN_TYPE_CARDINAL || !is_silent_slash(kSettings, token->prev)) {
    return SX_STATUS_SUCCESS;
  }
  const sx_text_token_t* numerator = token->prev->prev;
  const char* ending = numerator != NULL && is_one(numerator) ? "" : "S";
  bool feminine = token->gender == SX_TEXT_GENDER_FEMININE;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  int32_t row = sx_norm_table_find(sx_norm_es_fraction_denominators, SX_NORM_ES_FRACTION_COUNT,
                                   token->text);
  if (row >= 0) {
    sx_norm_buffer_append(&words, feminine ? sx_norm_es_fraction_words_feminine[row]
                                           : sx_norm_es_fraction_words[row]);
  } else {
    cardinal(&words, token->text, SX_TEXT_GENDER_MASCULINE, true);
    static const char kAccented[] = "ÚN";
    size_t n = sizeof(kAccented) - 1;
    if (words.length >= n && strcmp(words.data + words.length - n, kAccented) == 0) {
      words.length -= n;
      words.data[words.length] = '\0';
      sx_norm_buffer_append(&words, "UN");
    }
    sx_norm_buffer_append(&words, feminine ? "AVA" : "AVO");
  }
  sx_norm_buffer_append(&words, ending);
  return speak(token, &words, "e468b56");
}

/* The gender an amount of the currency of `row` reads in: feminine for
 * the pounds, lire, rupees, crowns, hryvnias and nairas (UNA LIBRA,
 * VEINTIUNA LIBRAS), else the token's own. */
static int32_t currency_gender(const sx_text_token_t* token) {
  static const char* const kFeminine[] = {"LIBRA", "LIRA", "GRIVNA", "RUPIA", "CORONA", "NAIRA"};
  const int32_t row = token->word_index;
  if (row < 0 || row >= SX_NORM_CURRENCY_COUNT) return token->gender;
  for (const char* word : kFeminine) {
    if (strncmp(sx_norm_es_currency_words[row], word, strlen(word)) == 0) return SX_TEXT_GENDER_FEMININE;
  }
  return token->gender;
}

/* A Spanish amount reads with the short form in the currency's gender:
 * VEINTIÚN EUROS, VEINTIUNA LIBRAS. */
sx_status_t sx_norm_es_money(sx_text_token_t* token) {
  return sx_norm_fr_speak_amount(&sx_norm_es_romance, kSettings, token, SX_NORM_FR_MONEY, currency_gender(token),
                                 "40df085");
}

sx_status_t sx_norm_es_negative_money(sx_text_token_t* token) {
  return sx_norm_fr_speak_amount(&sx_norm_es_romance, kSettings, token, SX_NORM_FR_NEGATIVE_MONEY,
                                 currency_gender(token), "e81f9a9");
}

/* The day: PRIMERO or its number, then DE; after its month also the month
 * word, and in a year-first date DE and the year. */
static sx_status_t speak_day(sx_text_token_t* token) {
  const char* digits = token->text[0] == '0' && token->text[1] != '\0' ? token->text + 1 : token->text;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  if (strcmp(digits, "1") == 0) {
    sx_norm_buffer_word(&words, "PRIMERO");
  } else {
    cardinal(&words, digits, token->gender, false);
  }
  sx_norm_buffer_word(&words, "DE");
  sx_text_token_t* p1 = before(kSettings, token);
  sx_text_token_t* p2 = p1 != NULL ? before(kSettings, p1) : NULL;
  sx_text_token_t* month = type_of(p1) == SX_NORM_FR_DATE_MONTH   ? p1
                           : type_of(p2) == SX_NORM_FR_DATE_MONTH ? p2
                                                                  : NULL;
  if (month != NULL && sx_norm_month_has_day(kSettings, month)) month = NULL;
  if (month != NULL) {
    int32_t row = sx_norm_fr_month_row(month, SX_NORM_ES_MONTH_COUNT);
    if (row < 0) {
      sx_norm_buffer_free(&words);
      return SX_STATUS_SUCCESS;
    }
    sx_norm_buffer_word(&words, sx_norm_es_month_words[row]);
    const sx_text_token_t* n1 = after(kSettings, token);
    const sx_text_token_t* n2 = n1 != NULL ? after(kSettings, n1) : NULL;
    if (sx_norm_fr_numeric_date_context(token, true)) {
      sx_text_token_t* year = before(kSettings, before(kSettings, month));
      sx_norm_buffer_word(&words, "DE");
      if (year != NULL) cardinal(&words, year->text, token->gender, false);
    } else if (type_of(n1) == SX_NORM_FR_DATE_YEAR || type_of(n2) == SX_NORM_FR_DATE_YEAR) {
      sx_norm_buffer_word(&words, "DE");
    }
  }
  return speak(token, &words, "9b3d20e");
}

static void year_words(sx_norm_buffer_t* words, const sx_text_token_t* year) {
  cardinal(words, year->text, year->gender, false);
}

/* Rule 18: dates joined by DE: DOCE DE, MAYO DE, DOS MIL VEINTE. */
static sx_status_t speak_date(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                              sx_text_token_list_t* list) {
  switch (token->type) {
    case SX_NORM_FR_DATE_SEPARATOR:
      silence(token);
      return SX_STATUS_SUCCESS;
    case SX_NORM_FR_DATE_DAY:
      return speak_day(token);
    case SX_NORM_FR_DATE_MONTH: {
      /* A day after it (12/05 written month first) speaks the month. */
      const sx_text_token_t* n1 = after(kSettings, token);
      const sx_text_token_t* n2 = n1 != NULL ? after(kSettings, n1) : NULL;
      int32_t row = sx_norm_fr_month_row(token, SX_NORM_ES_MONTH_COUNT);
      if ((type_of(n1) == SX_NORM_FR_DATE_SEPARATOR && type_of(n2) == SX_NORM_FR_DATE_DAY &&
           !sx_norm_month_has_day(kSettings, token)) ||
          row < 0) {
        silence(token);
        return SX_STATUS_SUCCESS;
      }
      sx_norm_buffer_t words;
      sx_norm_buffer_init(&words);
      sx_norm_buffer_word(&words, sx_norm_es_month_words[row]);
      if (type_of(n1) == SX_NORM_FR_DATE_YEAR || type_of(n2) == SX_NORM_FR_DATE_YEAR) {
        sx_norm_buffer_word(&words, "DE");
      }
      return speak(token, &words, "9b3d20e");
    }
    case SX_NORM_FR_DATE_YEAR:
      return speak_year(kSettings, token, year_words);
    default:
      return SX_STATUS_SUCCESS;
  }
}

/* Verbaliser rules by number; rule i speaks the types classifier rule i
 * sets. */
extern const sx_norm_verbalize_rule_t sx_norm_es_verbalize_rules[] = {
    sx_norm_speak_word,           /* 0 */
    sx_norm_speak_custom,         /* 1 */
    sx_norm_speak_punctuation,    /* 2 */
    sx_norm_fr_speak_cardinal,    /* 3 */
    sx_norm_fr_speak_negative,    /* 4 */
    sx_norm_fr_speak_range,       /* 5 */
    speak_ordinal,                /* 6 */
    speak_ordinal,                /* 7 */
    sx_norm_fr_speak_symbol,      /* 8 */
    sx_norm_fr_speak_decimal,     /* 9 */
    sx_norm_speak_units,          /* 10 */
    speak_spelled,                /* 11 */
    speak_time,                   /* 12 */
    speak_fraction,               /* 13 */
    sx_norm_fr_speak_web,         /* 14 */
    sx_norm_fr_speak_money,       /* 15 */
    sx_norm_fr_speak_abbreviation, /* 16 */
    sx_norm_fr_speak_telephone,   /* 17 */
    speak_date,                   /* 18 */
    sx_norm_speak_initial,        /* 19 */
};
static_assert(sizeof(sx_norm_es_verbalize_rules) / sizeof(sx_norm_es_verbalize_rules[0]) ==
                  SX_NORM_FR_RULE_COUNT,
              "Spanish rules");
