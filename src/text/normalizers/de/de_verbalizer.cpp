/* The German verbaliser rules: each speaks the types that the classifier
 * rule of the same number sets. */
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/normalizer_helpers.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/common/rule_steps.h"
#include "text/normalizers/de/de_numbers.h"
#include "text/normalizers/de/de_rules.h"
#include "text/normalizers/de/de_tables.h"
#include "text/strings.h"
#include "text/utf8.h"

using namespace sx_norm;

namespace {

// With digit_mode false the digits form one number (12 is ZWÖLF); with true they are read one by
// one (EINS ZWEI).
void cardinal(sx_norm_buffer_t* words, const char* digits, bool digit_mode) {
  sx_norm_de_cardinal_words(words, digits, strlen(digits), digit_mode);
}

/* Whether one of the two nearest non-separator tokens before (`before`) or
 * after `token` has `type`; that token in *found. */
bool near(const sx_text_token_t* token, bool before, int32_t type, sx_text_token_t** found) {
  // Date separators are not skipped by these steps: from the day of 1990-12-24 the first step back
  // gives the dash and the second the month, which is why two steps are taken.
  sx_text_token_t* t = before ? sx_norm_de_before(token) : sx_norm_de_after(token);
  for (int i = 0; i < 2 && t != NULL; ++i) {
    if (t->type == type) {
      // The caller's pointer is written on a match and otherwise left as it was, so callers that
      // pass one set it to NULL first.
      if (found != NULL) *found = t;
      return true;
    }
    t = before ? sx_norm_de_before(t) : sx_norm_de_after(t);
  }
  return false;
}

/* Whether a "1" counts a feminine noun: the unit or currency after it. */
bool counts_feminine(const sx_text_token_t* next) {
  // The same field is a row of the unit table or of the currency table, depending on the type, so
  // the type must be tested before the row is used. A row outside the table counts as not
  // feminine. The token must not be NULL.
  int32_t row = next->word_index;
  if (next->type == SX_NORM_DE_UNIT) {
    return row >= 0 && row < SX_NORM_DE_UNIT_WORD_COUNT && sx_norm_de_unit_feminine[row];
  }
  return next->type == SX_NORM_DE_CURRENCY && row >= 0 && row < SX_NORM_CURRENCY_COUNT &&
         sx_norm_de_currency_feminine[row];
}

/* The scale a token names (Million, Milliarde, Mio., Mrd.), or NULL. */
const sx_norm_money_scale_t* scale_named(const sx_text_token_t* token) {
  if (token == NULL) return NULL;
  char written[16];
  size_t n = strlen(token->text);
  // The dot of an abbreviation is left out of the lookup, so "Mio." is searched as "Mio". A text
  // that is just "." keeps its one character.
  if (token->type == SX_NORM_DE_ABBREVIATION && n > 1 && token->text[n - 1] == '.') --n;
  // The buffer takes 15 bytes and the terminator. A longer text names no scale, so a long ordinary
  // word is turned away here before the copy.
  if (n == 0 || n >= sizeof written) return NULL;
  memcpy(written, token->text, n);
  written[n] = '\0';
  const sx_norm_money_scale_t* scale = money_scale(&sx_norm_de_settings.money, written);
  /* A plain word names a scale in full (Million); Mio names one only as
   * the abbreviation with its ".". */
  if (scale != NULL && scale->one != NULL && token->type != SX_NORM_DE_ABBREVIATION) return NULL;
  // An entry with a `one` word is an abbreviation and an entry without it a full word; the test
  // above relies on this to refuse "Mio" without its dot.
  return scale;
}

/* The scale a "1" counts: the scale word after it (EINE MILLION, EIN
 * TAUSEND), or NULL. */
const sx_norm_money_scale_t* counted_scale(const sx_text_token_t* one) {
  // The text must be exactly "1", so "01" or "21" counts no scale. The token itself must not be
  // NULL; the one after it may be, as scale_named checks for that.
  if (one->type != SX_TEXT_TOKEN_TYPE_CARDINAL || !text_is(one, "1")) return NULL;
  return scale_named(sx_norm_de_after(one));
}

}  // namespace

/* Rule 2: punctuation as written; a lone apostrophe as a double quote. */
static sx_status_t speak_punctuation(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                               sx_text_token_list_t* list) {
  // A token of another type is left untouched and still returns success, here and in the other
  // rules of this table.
  if (token->type == SX_TEXT_TOKEN_TYPE_PUNCTUATION) return speak_copy(token, token->text, "20a7792");
  if (token->type == SX_NORM_DE_APOSTROPHE) return speak_copy(token, "\"", "20a7792");
  return SX_STATUS_SUCCESS;
}

/* Rule 3: cardinals. A "1" that counts the unit, currency or UHR after it
 * reads EIN (EINE for a feminine one). */
static sx_status_t speak_cardinal(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                               sx_text_token_list_t* list) {
  // A number straight after a slash that is_silent_slash accepts gets no words from this rule.
  if (token->type != SX_TEXT_TOKEN_TYPE_CARDINAL || is_silent_slash(&sx_norm_de_settings, token->prev)) {
    return SX_STATUS_SUCCESS;
  }
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  const sx_text_token_t* next = sx_norm_de_after(token);
  int32_t next_type = type_of(next);
  // This is NULL for any text but "1", so larger numbers before a scale word take the plain
  // cardinal branch: 2 Millionen begins with ZWEI.
  const sx_norm_money_scale_t* scale = counted_scale(token);
  if (next_type == SX_NORM_DE_UNIT || next_type == SX_NORM_DE_CURRENCY ||
      next_type == SX_NORM_DE_TIME_UHR) {
    // The amount form differs from the plain cardinal for a 1, which would otherwise read EINS: 1
    // before a unit gives EIN, or EINE when the unit's row is flagged feminine. `next` cannot be
    // NULL here, because its type has just matched.
    sx_norm_de_amount_words(&words, token->text, strlen(token->text), counts_feminine(next));
  } else if (scale != NULL) {
    /* Million, Milliarde and Billion are feminine, Tausend is not. */
    const char* word = scale->one != NULL ? scale->one : scale->written;
    // The comparison is exact, so the scale words in the settings have to be in upper case. 1
    // Tausend gives EIN, while 1 Mio. is compared by its singular word and gives EINE.
    sx_norm_de_amount_words(&words, token->text, strlen(token->text), strcmp(word, "TAUSEND") != 0);
  } else {
    cardinal(&words, token->text, false);
  }
  // The buffer is not touched again after speak, here or in the other rules. A path that leaves
  // before speak has to free it.
  return speak(token, &words, "6f9396a");
}

/* Rule 4: "-" and digits. */
static sx_status_t speak_negative(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                               sx_text_token_list_t* list) {
  if (token->type != SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  sx_norm_buffer_word(&words, "MINUS");
  // The first byte is skipped without a look, so tokens of this type must begin with a one-byte
  // "-": "-12" passes "12" on and reads MINUS ZWÖLF.
  cardinal(&words, token->text + 1, false);
  return speak(token, &words, "a903f78");
}

/* Rule 5: the range dash. */
static sx_status_t speak_range(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                               sx_text_token_list_t* list) {
  if (token->type != SX_TEXT_TOKEN_TYPE_RANGE_DASH) return SX_STATUS_SUCCESS;
  // The numbers on both sides are separate tokens with their own words, so 3-5 reads DREI BIS
  // FÜNF.
  return speak_copy(token, "BIS", "04ff159");
}

/* Ordinal words of a number token of `type` (its ending row from the word
 * before it) into `words`. */
static sx_status_t ordinal(sx_norm_buffer_t* words, const sx_text_token_t* token,
                           const char* digits, int32_t type) {
  char* text = NULL;
  // The token supplies the context for the ending and the digits supply the number. They need not
  // belong together: speak_month passes the day's token with the month's digits.
  sx_status_t status = sx_norm_de_ordinal(token, digits, &text, type);
  if (status != SX_STATUS_SUCCESS) return status;
  sx_norm_buffer_word(words, text);
  // The text is heap memory owned by this function once the call succeeds, and it can go now
  // because the buffer has taken in the word.
  free(text);
  return SX_STATUS_SUCCESS;
}

/* Rule 6: ordinals before a noun; their "." is silent. */
static sx_status_t speak_ordinal(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                               sx_text_token_list_t* list) {
  int32_t type = token->type;
  if (type == SX_NORM_DE_ORDINAL_DOT) {
    silence(token);
    return SX_STATUS_SUCCESS;
  }
  // The six ordinal types must stay consecutive, from 7 to 12, for this range test and for the
  // sign test below.
  if (type < SX_NORM_DE_ORDINAL_LIST0 || type > SX_NORM_DE_NEGATIVE_ORDINAL_LIST2) {
    return SX_STATUS_SUCCESS;
  }
  // Positive and negative types alternate from 7 on: 9 - 7 = 2 is even and positive, 10 - 7 = 3 is
  // odd and negative.
  bool negative = (type - SX_NORM_DE_ORDINAL_LIST0) % 2 == 1;
  const char* digits = token->text;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  if (negative) {
    sx_norm_buffer_word(&words, "MINUS");
    if (digits[0] == '-') ++digits;
  }
  // The article exists in the spoken text alone, with no token of its own. It has to be added
  // before the ordinal so that the result reads, for example, DER ACHTE.
  if (token->word_index == kRegnalOrdinal) sx_norm_buffer_word(&words, "DER");
  sx_status_t status = ordinal(&words, token, digits, type);
  if (status != SX_STATUS_SUCCESS) {
    // speak is not reached on this path, so the buffer that may already hold MINUS or DER is
    // released here.
    sx_norm_buffer_free(&words);
    SX_PUSH_TAG("e7b32c4");
    // This is the tag that speak gets below for the same sign.
    SX_PUSH_TAG(negative ? "911cfdf" : "9a5975e");
    return status;
  }
  return speak(token, &words, negative ? "911cfdf" : "9a5975e");
}

/* Rule 7: whole-token symbols; a punctuation symbol becomes punctuation. */
static sx_status_t speak_symbol(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                               sx_text_token_list_t* list) {
  if (token->type != SX_NORM_DE_SYMBOL) return SX_STATUS_SUCCESS;
  char* upper = NULL;
  sx_status_t status = upper_copy(token->text, &upper);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("88ddee3");
    SX_PUSH_TAG("372ac7a");
    return status;
  }
  int32_t row = sx_norm_table_find(sx_norm_de_symbol_rows, SX_NORM_DE_SYMBOL_WORD_COUNT, upper);
  // The copy is needed for the lookup alone and is freed before the row is tested, which covers
  // both ways out.
  free(upper);
  // A symbol missing from the table is no error; it gets no words here.
  if (row < 0) return SX_STATUS_SUCCESS;
  status = speak_copy(token, sx_norm_de_symbol_words[row], "372ac7a");
  if (status == SX_STATUS_SUCCESS && sx_norm_de_symbol_punctuation[row]) {
    // The type changes after the words are stored, so a token whose copy failed remains a symbol.
    token->type = SX_TEXT_TOKEN_TYPE_PUNCTUATION;
  }
  return status;
}

/* Rule 8: the decimal comma and the digits after it. */
static sx_status_t speak_decimal(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                               sx_text_token_list_t* list) {
  if (token->type == SX_NORM_DE_DECIMAL_COMMA) return speak_copy(token, "KOMMA", "3fa8bdc");
  if (token->type != SX_NORM_DE_DECIMAL_DIGITS) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  // Digits after the comma are read singly, which keeps their zeros: 3,05 ends in the words for 0
  // and 5, not in FÜNF alone.
  cardinal(&words, token->text, true);
  return speak(token, &words, "3fa8bdc");
}

/* Rule 10: spelled letters and digits. */
static sx_status_t speak_spelled(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                               sx_text_token_list_t* list) {
  if (token->type == SX_NORM_DE_SPELLED_LETTER) {
    // A letter is its own spoken form, so putting it in upper case is enough.
    sx_status_t status = sx_text_token_normalize_upper(token);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("e992244");
      SX_PUSH_TAG("d206886");
    }
    return status;
  }
  if (token->type != SX_NORM_DE_SPELLED_DIGIT) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  cardinal(&words, token->text, true);
  sx_status_t status = speak(token, &words, "42bda6e");
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("d206886");
  return status;
}

/* Rule 11: clock times: ZEHN UHR DREISSIG; UHR after a lone hour. */
static sx_status_t speak_time(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                               sx_text_token_list_t* list) {
  const char* text = token->text;
  switch (token->type) {
    case SX_NORM_DE_TIME_COLON:
      // The colon needs no word because the hour before it already brings UHR.
      silence(token);
      return SX_STATUS_SUCCESS;
    case SX_NORM_DE_TIME_HOUR: {
      sx_norm_buffer_t words;
      sx_norm_buffer_init(&words);
      // One leading zero is dropped if something follows it: "09" becomes "9", "00" becomes "0",
      // and a single "0" stays.
      const char* hour = text[0] == '0' && text[1] != '\0' ? text + 1 : text;
      // The amount form is used so that 1:30 begins with EIN UHR and not EINS UHR.
      sx_norm_de_amount_words(&words, hour, strlen(hour), false);
      sx_norm_buffer_word(&words, "UHR");
      return speak(token, &words, "a2c203e");
    }
    case SX_NORM_DE_TIME_MINUTES: {
      const char* minutes = text[0] == '0' && text[1] != '\0' ? text + 1 : text;
      // A full hour says nothing after UHR, so 10:00 is ZEHN UHR. Minutes such as "05" lose their
      // zero and read FÜNF.
      if (strcmp(text, "00") == 0 || minutes[0] == '\0') {
        silence(token);
        return SX_STATUS_SUCCESS;
      }
      sx_norm_buffer_t words;
      sx_norm_buffer_init(&words);
      cardinal(&words, minutes, false);
      return speak(token, &words, "a2c203e");
    }
    case SX_NORM_DE_TIME_UHR: {
      // The raw neighbours are used instead of the helpers that skip separators, because exactly
      // one separator must stand between the hour and UHR.
      const sx_text_token_t* separator = token->prev;
      const sx_text_token_t* hour = separator != NULL ? separator->prev : NULL;
      bool lone_hour = separator != NULL && separator->type == SX_NORM_DE_SEPARATOR &&
                       hour != NULL && hour->type == SX_TEXT_TOKEN_TYPE_CARDINAL &&
                       !sx_text_digits_exceed(hour->text, 24) &&
                       (hour->prev == NULL || hour->prev->type == SX_NORM_DE_SEPARATOR ||
                        opens_aside(hour->prev));
      // In "10 Uhr" the number is a plain cardinal that carries no UHR, so the word is spoken
      // here. The limit of 24 is inclusive, and the number must start the text or follow a
      // separator or a token accepted by opens_aside.
      if (lone_hour) return speak_copy(token, "UHR", "a2c203e");
      // In "10:30 Uhr" the token before the separator is the minutes, and the hour has already
      // said UHR; speaking it again would double the word.
      silence(token);
      return SX_STATUS_SUCCESS;
    }
    default:
      return SX_STATUS_SUCCESS;
  }
}

/* Rule 12: fractions: DREI VIERTEL, EIN HALB, DREI DURCH FÜNFUNDVIERZIG. */
static sx_status_t speak_fraction(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                  sx_text_token_list_t* list) {
  if (token->type == SX_NORM_DE_FRACTION_SLASH) {
    return speak_fraction_slash(token, SX_NORM_DE_DECIMAL_COMMA, "DURCH");
  }
  sx_text_token_t* numerator = NULL;
  // The denominator does the work for the whole fraction: the call gives the row of its word and,
  // through the pointer, the numerator's token. A negative row means that the token is no such
  // denominator.
  int32_t row = fraction_row(verbalizer->settings, token, &numerator);
  if (row < 0) return SX_STATUS_SUCCESS;
  bool one = numerator != NULL && text_is(numerator, "1");
  if (one) {
    // The numerator's words are set from here because a cardinal alone would read EINS: 1/4 has to
    // be EIN VIERTEL.
    sx_status_t status = speak_copy(numerator, "EIN", "e468b56");
    if (status != SX_STATUS_SUCCESS) return status;
  }
  // Without a numerator, or with one other than "1", the plural column is used, so 3/4 takes the
  // same form as 2/4.
  return speak_copy(token, one ? sx_norm_de_fraction_words[row]
                               : sx_norm_de_fraction_words_plural[row],
                    "e468b56");
}

/* Rule 13: web addresses. */
static sx_status_t speak_url(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                               sx_text_token_list_t* list) {
  switch (token->type) {
    case SX_NORM_DE_WEB_DOT:
      // A dot that follows a unit gets no word here, since PUNKT belongs to addresses.
      if (type_of(sx_norm_de_before(token)) == SX_NORM_DE_UNIT) return SX_STATUS_SUCCESS;
      return speak_copy(token, "PUNKT", "bc571b1");
    case SX_NORM_DE_WEB_COLON:
      return speak_copy(token, "DOPPELPUNKT", "d2224f7");
    case SX_NORM_DE_WEB_DOMAIN: {
      sx_status_t status = sx_text_token_normalize_upper(token);
      if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("0ee68e8");
      return status;
    }
    default:
      return SX_STATUS_SUCCESS;
  }
}

sx_status_t sx_norm_de_money(sx_text_token_t* token) {
  // The type is tested here as well as in speak_money because this function has external linkage
  // and can be called with other tokens.
  if (token->type != SX_NORM_DE_MONEY) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  sx_norm_de_money_words(&words, token->text, token->word_index, false);
  return speak(token, &words, "40df085");
}

/* Rule 14: money; a sign or code standing alone reads its major word, in
 * the plural column after an amount other than "1". */
static sx_status_t speak_money(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                               sx_text_token_list_t* list) {
  int32_t row = token->word_index;
  switch (token->type) {
    case SX_NORM_DE_MONEY:
      return sx_norm_de_money(token);
    case SX_NORM_DE_NEGATIVE_MONEY: {
      sx_norm_buffer_t words;
      sx_norm_buffer_init(&words);
      // The last argument asks for the negative reading; the text is handed over as it stands,
      // with no sign removed here.
      sx_norm_de_money_words(&words, token->text, row, true);
      return speak(token, &words, "e81f9a9");
    }
    case SX_NORM_DE_CURRENCY: {
      // The row indexes two arrays directly below, so a sign without a valid row leaves before
      // that.
      if (row < 0 || row >= SX_NORM_CURRENCY_COUNT) return SX_STATUS_SUCCESS;
      const sx_text_token_t* amount = sx_norm_de_before(token);
      int32_t type = type_of(amount);
      // For an amount with decimals the token before the sign holds the digits after the comma, so
      // these count as an amount too.
      bool counted = type == SX_TEXT_TOKEN_TYPE_CARDINAL ||
                     type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL ||
                     type == SX_NORM_DE_DECIMAL_DIGITS;
      // The singular needs a plain cardinal "1". In 0,1 € the token before the sign is also "1",
      // but its type is decimal digits, so the plural column is chosen; -1 takes it as well. A
      // sign with no amount before it reads the singular.
      bool plural = counted && !(type == SX_TEXT_TOKEN_TYPE_CARDINAL && text_is(amount, "1"));
      return speak_copy(token, plural ? sx_norm_de_currency_words_plural[row]
                                      : sx_norm_de_currency_words[row],
                        "d2adee8");
    }
    default:
      return SX_STATUS_SUCCESS;
  }
}

/* Rule 15: abbreviations. */
static sx_status_t speak_abbreviation(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                               sx_text_token_list_t* list) {
  int32_t row = token->word_index;
  if (token->type != SX_NORM_DE_ABBREVIATION || row < 0 || row >= SX_NORM_DE_ABBREVIATION_COUNT) {
    return SX_STATUS_SUCCESS;
  }
  /* A scale abbreviation after a "1" is said in the singular (1 Mio.). */
  const sx_text_token_t* one = sx_norm_de_before(token);
  // counted_scale reads its argument without a NULL test, so an abbreviation at the start of the
  // text is caught here.
  const sx_norm_money_scale_t* scale = one != NULL ? counted_scale(one) : NULL;
  // The scale was found by going forward from the 1, so this confirms that it is this very token.
  // 1 Mio. then takes the scale's singular word, and 2 Mio. falls through to the abbreviation
  // table.
  if (scale != NULL && scale->one != NULL && sx_norm_de_after(one) == token) {
    return speak_copy(token, scale->one, "85fb7ee");
  }
  return speak_copy(token, sx_norm_de_abbreviation_words[row], "85fb7ee");
}

/* Rule 16: telephone numbers, digit by digit. */
static sx_status_t speak_telephone(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                               sx_text_token_list_t* list) {
  switch (token->type) {
    case SX_NORM_DE_PHONE_AREA: {
      sx_norm_buffer_t words;
      sx_norm_buffer_init(&words);
      sx_norm_buffer_word(&words, ",");
      // The text is an opening parenthesis and three digits: from "(555)" the call reads the 3
      // bytes after the first. The commas on both sides set the area code off from the groups.
      sx_norm_de_cardinal_words(&words, token->text + 1, 3, true);
      sx_norm_buffer_word(&words, ",");
      return speak(token, &words, "a3862c4");
    }
    case SX_NORM_DE_PHONE_GROUP: {
      sx_norm_buffer_t words;
      sx_norm_buffer_init(&words);
      // Digit mode keeps leading zeros and stops a group such as 123 from being read as one
      // number.
      cardinal(&words, token->text, true);
      return speak(token, &words, "a3862c4");
    }
    case SX_NORM_DE_PHONE_SEPARATOR: {
      sx_status_t status = speak_copy(token, ",", "a3862c4");
      // The separator now counts as punctuation, like its spoken comma. As in speak_symbol, this
      // waits until the copy has succeeded.
      if (status == SX_STATUS_SUCCESS) token->type = SX_TEXT_TOKEN_TYPE_PUNCTUATION;
      return status;
    }
    default:
      return SX_STATUS_SUCCESS;
  }
}

bool sx_norm_de_numeric_date_context(const sx_text_token_t* token, bool before) {
  return sx_norm_numeric_date_context(&sx_norm_de_settings, token, before);
}

/* The day: its ordinal, with the month before it taken over (the month goes
 * silent) and the year written after it in year-month-day order. */
static sx_status_t speak_day(sx_text_token_t* token) {
  const char* digits = token->text;
  // Text that starts with "-" is not read as a day and gets no words here.
  if (digits[0] == '-') return SX_STATUS_SUCCESS;
  if (digits[0] == '0' && digits[1] != '\0') ++digits;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  // The day is its own context, so the word before it picks the ending: after AM, 24 reads
  // VIERUNDZWANZIGSTEN.
  sx_status_t status = ordinal(&words, token, digits, SX_NORM_DE_DATE_DAY);
  if (status != SX_STATUS_SUCCESS) {
    sx_norm_buffer_free(&words);
    SX_PUSH_TAG("e7b32c4");
    SX_PUSH_TAG("9b3d20e");
    return status;
  }
  sx_text_token_t* month = NULL;
  // A month before the day is taken over unless it already has a day of its own, so that in a row
  // of dates the month of the previous date is not pulled away.
  if (near(token, true, SX_NORM_DE_DATE_MONTH, &month) &&
      !sx_norm_month_has_day(&sx_norm_de_settings, month)) {
    // The month's words must exist by now, so the month has to be spoken before the day. They are
    // copied before silence is called on that token.
    if (month->normalized_text != NULL) sx_norm_buffer_word(&words, month->normalized_text);
    silence(month);
    sx_text_token_t* next = sx_norm_de_after(token);
    sx_text_token_t* after_next = next != NULL ? sx_norm_de_after(next) : NULL;
    if (sx_norm_de_numeric_date_context(token, true)) {
      sx_norm_buffer_word(&words, ",");
      sx_text_token_t* year = sx_norm_de_before(month);
      // The first step back from the month gives the date separator and the second the year:
      // 1990-12-24 goes from 12 over the dash to 1990.
      if (year != NULL) year = sx_norm_de_before(year);
      if (year != NULL) sx_norm_de_year_words(&words, year->text);
    } else if (type_of(next) == SX_NORM_DE_DATE_YEAR ||
               (type_of(after_next) == SX_NORM_DE_DATE_YEAR &&
                type_of(next) != SX_TEXT_TOKEN_TYPE_PUNCTUATION)) {
      // In month-day-year order the year follows in its own token, so only the comma is added. If
      // punctuation already stands between day and year, that serves as the pause and no second
      // comma is written.
      sx_norm_buffer_word(&words, ",");
    }
  }
  return speak(token, &words, "9b3d20e");
}

/* The month: its word; after a day and before a year with a comma. In a
 * date without a year (24.12.) its ordinal, with the ending of the day's
 * (AM VIERUNDZWANZIGSTEN ZWÖLFTEN). */
static sx_status_t speak_month(sx_text_token_t* token) {
  int32_t row = token->word_index;
  // The day is two raw tokens back, with one token between it and the month.
  const sx_text_token_t* day = token->prev != NULL ? token->prev->prev : NULL;
  if (row == SX_NORM_DE_ORDINAL_MONTH && day != NULL) {
    const char* digits = token->text[0] == '0' && token->text[1] != '\0' ? token->text + 1 : token->text;
    sx_norm_buffer_t words;
    sx_norm_buffer_init(&words);
    // Passing the day's token makes the word before the day choose this ending too, so both
    // ordinals of AM 24.12. end in N.
    sx_status_t status = ordinal(&words, day, digits, SX_NORM_DE_DATE_DAY);
    if (status != SX_STATUS_SUCCESS) {
      sx_norm_buffer_free(&words);
      SX_PUSH_TAG("122aa58");
      return status;
    }
    return speak(token, &words, "122aa58");
  }
  // A month without a row was written in digits: "03" has the value 3 and becomes row 2. A value
  // of zero or less gets no words.
  if (row < 0) {
    int64_t value = small_value(token->text);
    if (value <= 0) return SX_STATUS_SUCCESS;
    row = (int32_t)(value - 1);
  }
  if (row >= SX_NORM_DE_MONTH_COUNT) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  sx_norm_buffer_word(&words, sx_norm_de_month_words[row]);
  // Both neighbours are required: 24. Dezember 1990 gets a comma after the month, while Dezember
  // 1990 does not.
  if (near(token, true, SX_NORM_DE_DATE_DAY, NULL) &&
      near(token, false, SX_NORM_DE_DATE_YEAR, NULL)) {
    sx_norm_buffer_word(&words, ",");
  }
  return speak(token, &words, "122aa58");
}

/* A year's words; a decade (1990er, 90er) reads its tens with the ending
 * as written (NEUNZIGER, NEUNZIGERN), a century's its hundreds
 * (NEUNZEHNHUNDERTER). */
static void year_words(sx_norm_buffer_t* words, const sx_text_token_t* year) {
  const char* text = year->text;
  size_t n = 0;
  while (text[n] >= '0' && text[n] <= '9') ++n;
  // Plain digits, and texts with more than four leading digits, go to the year reader whole. What
  // remains is a short number with an ending, such as 1990er.
  if (text[n] == '\0' || n > 4) {
    sx_norm_de_year_words(words, text);
    return;
  }
  // With at most four digits copied, the fifth byte stays zero and ends the string.
  char digits[5] = {0};
  memcpy(digits, text, n);
  sx_norm_buffer_t word;
  sx_norm_buffer_init(&word);
  // 1990er is read by its last two digits, NEUNZIG. 1900er has a zero in third place and takes the
  // year words below, as 2010er does because it does not start with 1; 90er is read as a plain
  // number.
  if (n == 4 && digits[0] == '1' && digits[2] != '0') {
    sx_norm_de_cardinal_words(&word, digits + 2, 2, false);
  } else if (n == 4) {
    sx_norm_de_year_words(&word, digits);
  } else {
    sx_norm_de_cardinal_words(&word, digits, n, false);
  }
  char ending[4] = {0};
  // Up to three letters are raised by their distance from 'a', which holds for a to z: "ern"
  // becomes ERN.
  for (size_t i = 0; i < 3 && text[n + i] != '\0'; ++i) ending[i] = (char)(text[n + i] - 'a' + 'A');
  // Appending adds the ending straight to the word, NEUNZIG and ER to NEUNZIGER, which is why a
  // separate buffer is built before it joins the others.
  sx_norm_buffer_append(&word, ending);
  // The inner buffer is freed below, so its failure has to be carried over or the caller would not
  // learn of it.
  if (word.failed) words->failed = 1;
  sx_norm_buffer_word(words, word.data);
  sx_norm_buffer_free(&word);
}

/* Rule 17: dates. */
static sx_status_t speak_date(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                               sx_text_token_list_t* list) {
  switch (token->type) {
    case SX_NORM_DE_DATE_SEPARATOR:
      silence(token);
      return SX_STATUS_SUCCESS;
    case SX_NORM_DE_DATE_DAY:
      return speak_day(token);
    case SX_NORM_DE_DATE_MONTH:
      return speak_month(token);
    case SX_NORM_DE_DATE_YEAR:
      // The shared year rule decides what to do with the token and calls year_words for the German
      // text.
      return speak_year(&sx_norm_de_settings, token, year_words);
    default:
      return SX_STATUS_SUCCESS;
  }
}

/* Verbaliser rules by number; rule i speaks the types classifier rule i
 * sets. */
extern const sx_norm_verbalize_rule_t sx_norm_de_verbalize_rules[] = {
    sx_norm_speak_word,   /* 0 */
    sx_norm_speak_custom, /* 1 */
    speak_punctuation,    /* 2 */
    speak_cardinal,       /* 3 */
    speak_negative,       /* 4 */
    speak_range,          /* 5 */
    speak_ordinal,        /* 6 */
    speak_symbol,         /* 7 */
    speak_decimal,        /* 8 */
    sx_norm_speak_units,  /* 9 */
    speak_spelled,        /* 10 */
    speak_time,           /* 11 */
    speak_fraction,       /* 12 */
    speak_url,            /* 13 */
    speak_money,          /* 14 */
    speak_abbreviation,   /* 15 */
    speak_telephone,      /* 16 */
    speak_date,           /* 17 */
    sx_norm_speak_initial, /* 18 */
};
// A rule's place in the array is its number, so the order must match the SX_NORM_DE_RULE ids. This
// assert guards the count of 19 but not the order.
static_assert(sizeof(sx_norm_de_verbalize_rules) / sizeof(sx_norm_de_verbalize_rules[0]) == 19,
              "German rules");
