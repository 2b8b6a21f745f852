/* The French verbaliser rules: each speaks the types that the classifier
 * rule of the same number sets. */
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/normalizer_helpers.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/common/rule_steps.h"
#include "text/normalizers/fr/fr_numbers.h"
#include "text/normalizers/fr/fr_rules.h"
#include "text/normalizers/fr/fr_tables.h"
#include "text/utf8.h"

using namespace sx_norm;

namespace {

// Turns classified French tokens into the words to be spoken. A rule is given one token, returns
// success without touching it when the type belongs to another rule, and otherwise builds words in
// a buffer and stores them on the token. Some rules take words and number writers from the romance
// record in the language settings, so they can serve a second language; others use kSettings and
// the French tables directly. Dates, fractions, money and measures look at neighbouring tokens, so
// types must be set before these rules run. A few rules also write to tokens: gender, month row or
// a change to punctuation.
const sx_norm_language_t* const kSettings = &sx_norm_fr_settings;

// Reads the digits as one whole number. The first flag, false here, is what the spelled readings
// set to true to get the digits one by one.
void cardinal(sx_norm_buffer_t* words, const char* digits, int32_t gender) {
  sx_norm_fr_write_cardinal(words, digits, strlen(digits), gender, false, false);
}

/* Ordinal words of "digits + suffix" (the suffix upper-cased for the
 * reading); a number the writer cannot read as an ordinal reads its digits
 * one by one, then the letters of its suffix. */
void ordinal(sx_norm_buffer_t* words, const char* text, int32_t gender) {
  // Dots are thousands marks and are skipped, so "1.000E" collects "1000"; the first other
  // character ends the number. At most 31 digits are kept, leaving room for the terminator.
  char digits[32];
  size_t n = 0;
  for (const char* c = text; *c != '\0' && n + 1 < sizeof(digits); ++c) {
    if (*c >= '0' && *c <= '9') {
      digits[n++] = *c;
    } else if (*c != '.') {
      break;
    }
  }
  digits[n] = '\0';
  // The writer's false result selects the fallback, which goes into the same buffer.
  if (sx_norm_fr_write_ordinal(words, digits, n, gender)) return;
  sx_norm_fr_write_cardinal(words, digits, n, SX_TEXT_GENDER_NONE, true, false);
  // Scans from the start of the text again, because the loop above may stop early on a full buffer
  // and its position is not kept.
  const char* suffix = text;
  while ((*suffix >= '0' && *suffix <= '9') || *suffix == '.') ++suffix;
  char upper[16];
  size_t length = strlen(suffix);
  // With no suffix, or one of 16 bytes and more, the digits alone are the reading.
  if (length == 0 || length >= sizeof(upper)) return;
  // The extra byte copies the terminator, which upper-casing and the loop below rely on.
  memcpy(upper, suffix, length + 1);
  // A failed upper-casing is not reported: the digits are already in the buffer and stand without
  // the suffix.
  if (sx_text_upper_inplace(upper) != SX_STATUS_SUCCESS) return;
  for (const char* c = upper; *c != '\0';) {
    // Letters are UTF-8, so one may span several bytes. Continuation bytes have the top bits 10,
    // hence the 0xC0 mask; the terminator does not match and ends the scan. "ÈME" gives È (two
    // bytes), M and E, each added as its own word.
    size_t bytes = 1;
    while ((c[bytes] & 0xC0) == 0x80) ++bytes;
    char letter[8];
    memcpy(letter, c, bytes);
    letter[bytes] = '\0';
    sx_norm_buffer_word(words, letter);
    c += bytes;
  }
}

}  // namespace

// language_data is untyped, so the cast holds only if the settings of a language using these rules
// point at a sx_norm_romance_t.
const sx_norm_romance_t* sx_norm_fr_spoken_romance(const sx_norm_verbalizer_t* verbalizer) {
  return (const sx_norm_romance_t*)verbalizer->settings->language_data;
}

namespace {

/* A "1" that counts: the text is exactly "1". */
bool is_one(const sx_text_token_t* token) { return text_is(token, "1"); }

/* A count of 2 and more: a whole number, or the whole part of a decimal
 * whose digits after the comma are `token`. */
bool at_least_two(const sx_text_token_t* token) {
  // Steps back from the decimals to the whole part: in "2,5" the token is "5", one step reaches
  // the comma and a second the cardinal "2". The limit of three steps allows one more token
  // between them and keeps the search from running into earlier text.
  if (token != NULL && token->type == SX_NORM_FR_DECIMAL_DIGITS) {
    for (int steps = 0; steps < 3 && token != NULL && token->type != SX_TEXT_TOKEN_TYPE_CARDINAL; ++steps) {
      token = token->prev;
    }
  }
  // Also ends the case where the walk found no whole part. A negative cardinal has another type
  // and does not count as two or more.
  if (token == NULL || token->type != SX_TEXT_TOKEN_TYPE_CARDINAL) return false;
  // Leading zeros and spaces say nothing about size: "02" is judged by its "2", and "0" leaves
  // nothing and counts as less than two.
  const char* digits = token->text;
  while (*digits == '0' || *digits == ' ') ++digits;
  size_t n = 0;
  // Counts digits and passes over other characters, so "1 000" has four.
  for (const char* c = digits; *c != '\0'; ++c) n += *c >= '0' && *c <= '9';
  // Two digits or more without a leading zero mean at least 10; a single one must be 2 or higher.
  // So "1" is false, while "2" and "10" are true.
  return n > 1 || (n == 1 && *digits >= '2');
}

}  // namespace

/* Rule 3: cardinals, with the gender (and short form) of the noun they
 * count; a denominator is the fraction rule's. */
sx_status_t sx_norm_fr_speak_cardinal(const sx_norm_verbalizer_t* verbalizer,
                                      sx_text_token_t* token, sx_text_token_list_t* list) {
  // A cardinal after a silent slash is a denominator and belongs to speak_fraction, which tests
  // the opposite condition. The two tests must stay in step, or such a number would be spoken by
  // both rules or by neither.
  if (token->type != SX_TEXT_TOKEN_TYPE_CARDINAL ||
      is_silent_slash(verbalizer->settings, token->prev)) {
    return SX_STATUS_SUCCESS;
  }
  const sx_norm_romance_t* romance = sx_norm_fr_spoken_romance(verbalizer);
  /* A count of a measure takes its gender (UNE CUILLÈRE). */
  const sx_norm_fr_measure_t* measure = sx_norm_fr_measure(romance, after(verbalizer->settings, token));
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  // The gender of a following measure wins over the one stored on the token.
  romance->write_cardinal(&words, token->text, strlen(token->text), measure != NULL ? measure->gender : token->gender,
                          token->short_form != 0);
  return speak(token, &words, "6f9396a");
}

/* Rule 4: the negative word and the digits, in the short form the noun
 * they count asks for as without the sign (NEGATIVO VEINTIÚN KILÓMETROS). */
sx_status_t sx_norm_fr_speak_negative(const sx_norm_verbalizer_t* verbalizer,
                                      sx_text_token_t* token, sx_text_token_list_t* list) {
  if (token->type != SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL) return SX_STATUS_SUCCESS;
  const sx_norm_romance_t* romance = sx_norm_fr_spoken_romance(verbalizer);
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  sx_norm_buffer_word(&words, romance->negative_word);
  // Skips one byte for the sign, so the text must start with a one-byte minus.
  romance->write_cardinal(&words, token->text + 1, strlen(token->text + 1), token->gender, token->short_form != 0);
  return speak(token, &words, "a903f78");
}

/* Rule 5: the range dash. */
sx_status_t sx_norm_fr_speak_range(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                   sx_text_token_list_t* list) {
  if (token->type != SX_TEXT_TOKEN_TYPE_RANGE_DASH) return SX_STATUS_SUCCESS;
  return speak_copy(token, sx_norm_fr_spoken_romance(verbalizer)->range_word, "04ff159");
}

/* Rules 6 and 7: ordinals; a negative one after MOINS, its dots dropped. */
static sx_status_t speak_ordinal(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                 sx_text_token_list_t* list) {
  // One function stands in both rule slots, 6 and 7, so the token type and not the slot decides
  // whether MOINS is said.
  bool negative = token->type == SX_NORM_FR_NEGATIVE_ORDINAL;
  if (token->type != SX_NORM_FR_ORDINAL && !negative) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  if (negative) sx_norm_buffer_word(&words, "MOINS");
  // Steps over the one-byte sign, because ordinal() expects digits first and would otherwise
  // collect none.
  ordinal(&words, token->text + (negative ? 1 : 0), token->gender);
  return speak(token, &words, negative ? "911cfdf" : "9a5975e");
}

/* Rule 8: whole-token symbols; a punctuation symbol becomes punctuation. */
sx_status_t sx_norm_fr_speak_symbol(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                    sx_text_token_list_t* list) {
  if (token->type != SX_NORM_FR_SYMBOL) return SX_STATUS_SUCCESS;
  const sx_norm_romance_t* romance = sx_norm_fr_spoken_romance(verbalizer);
  // The row is looked up again from the token's text, not taken from word_index. A symbol missing
  // from the table is left as it is, with success.
  int32_t row = sx_norm_table_find(romance->symbols, romance->symbol_count, token->text);
  if (row < 0) return SX_STATUS_SUCCESS;
  sx_status_t status = speak_copy(token, romance->symbol_words[row], "372ac7a");
  // The type changes only once the word is stored, so a failed copy leaves the token a symbol.
  // From then on, code that checks for punctuation sees this token as such.
  if (status == SX_STATUS_SUCCESS && romance->symbol_punctuation[row]) {
    token->type = SX_TEXT_TOKEN_TYPE_PUNCTUATION;
  }
  return status;
}

/* Rule 9: the decimal comma and the digits after it. */
sx_status_t sx_norm_fr_speak_decimal(const sx_norm_verbalizer_t* verbalizer,
                                     sx_text_token_t* token, sx_text_token_list_t* list) {
  const sx_norm_romance_t* romance = sx_norm_fr_spoken_romance(verbalizer);
  if (token->type == SX_NORM_FR_DECIMAL_COMMA) return speak_copy(token, romance->decimal_word, "3fa8bdc");
  if (token->type != SX_NORM_FR_DECIMAL_DIGITS) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  // The digits after the comma are read as one number, so the "25" of "3,25" is VINGT-CINQ, not
  // DEUX CINQ. The short form is not requested here, unlike for a whole number.
  romance->write_cardinal(&words, token->text, strlen(token->text), token->gender, false);
  return speak(token, &words, "3fa8bdc");
}

/* Rule 11: spelled letters and digits. */
static sx_status_t speak_spelled(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                 sx_text_token_list_t* list) {
  if (token->type == SX_NORM_FR_SPELLED_LETTER) {
    // The spoken form of a letter is the letter itself in upper case.
    sx_status_t status = sx_text_token_normalize_upper(token);
    if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("d206886");
    return status;
  }
  if (token->type != SX_NORM_FR_SPELLED_DIGIT) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  // The true flag reads digit by digit: "42" becomes QUATRE DEUX.
  sx_norm_fr_write_cardinal(&words, token->text, strlen(token->text), token->gender, true, false);
  sx_status_t status = speak(token, &words, "42bda6e");
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("d206886");
  return status;
}

// Chooses the words for AM or PM from the hour before them. The search starts at the given token
// itself and goes back over at most depth tokens. On success the string in out belongs to the
// caller.
sx_status_t sx_norm_fr_day_period(const sx_text_token_t* token, int32_t depth, bool afternoon,
                                  char** out) {
  *out = NULL;
  // Stays the answer when no usable hour is found within reach.
  const char* period = afternoon ? "PM" : "AM";
  const sx_text_token_t* t = token;
  for (int32_t i = 0; i < depth && t != NULL; ++i, t = t->prev) {
    // Passes over minutes, colons and other tokens until an hour or a plain number turns up.
    if (t->type != SX_NORM_FR_TIME_HOUR && t->type != SX_TEXT_TOKEN_TYPE_CARDINAL) continue;
    if (digits(t->text) && !sx_text_digits_exceed(t->text, 24)) {
      // An hour above 12 is afternoon even beside AM, so "15 AM" gives DE L'APRÈS-MIDI. "10 AM"
      // gives DU MATIN, and "3 PM" is afternoon by its marker.
      bool later = sx_text_digits_exceed(t->text, 12) || afternoon;
      period = later ? "DE L'APRÈS-MIDI" : "DU MATIN";
    }
    // The nearest number settles the matter even if it was no valid hour; looking further back
    // could pick up an unrelated one.
    break;
  }
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  sx_norm_buffer_append(&words, period);
  return sx_norm_buffer_take(&words, out);
}

sx_status_t sx_norm_fr_speak_am_pm(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token) {
  // The first letter alone decides, so the token must already be known to be AM or PM.
  bool afternoon = token->text[0] == 'P' || token->text[0] == 'p';
  const sx_text_token_t* t = token->prev;
  if (t != NULL && t->type == SX_NORM_FR_SEPARATOR) t = t->prev;
  // With nothing in front there is no hour to judge by, and the marker keeps its two letters.
  if (t == NULL) return speak_copy(token, afternoon ? "PM" : "AM", "a2c203e");
  char* period = NULL;
  // A plain number, as in "10 PM", is the hour itself, so one token is enough. In "10:30 PM" the
  // search starts at the minutes and needs three tokens to reach the hour; four leaves one spare.
  int32_t depth = t->type == SX_TEXT_TOKEN_TYPE_CARDINAL ? 1 : 4;
  sx_status_t status = sx_norm_fr_spoken_romance(verbalizer)->day_period(t, depth, afternoon, &period);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("21a6f17");
    SX_PUSH_TAG("a2c203e");
    return status;
  }
  // Hands the string over to the token, so it must not be freed or used here afterwards.
  sx_norm_set_spoken(token, period);
  return SX_STATUS_SUCCESS;
}

/* Rule 12: clock times: QUATORZE HEURES TRENTE, UNE HEURE ET UNE, DIX DU
 * MATIN. */
static sx_status_t speak_time(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                              sx_text_token_list_t* list) {
  const char* text = token->text;
  switch (token->type) {
    case SX_NORM_FR_TIME_COLON:
    case SX_NORM_FR_TIME_H:
      silence(token);
      return SX_STATUS_SUCCESS;
    case SX_NORM_FR_TIME_HOUR: {
      // Drops one leading zero, so "09" is read as 9 and "00" as 0, while a lone "0" is kept.
      const char* hour = text[0] == '0' && text[1] != '\0' ? text + 1 : text;
      sx_norm_buffer_t words;
      sx_norm_buffer_init(&words);
      sx_norm_fr_write_cardinal(&words, hour, strlen(hour), token->gender, false, true);
      // The singular depends on the hour having been written in the feminine: "1" gives UNE and so
      // HEURE. "21" does not equal UNE and takes HEURES. The data pointer is tested first because
      // an empty buffer may have none.
      bool one = words.data != NULL && strcmp(words.data, "UNE") == 0;
      sx_norm_buffer_word(&words, one ? "HEURE" : "HEURES");
      return speak(token, &words, "a2c203e");
    }
    case SX_NORM_FR_TIME_MINUTES: {
      // A full hour has no minutes to say: "14:00" is just QUATORZE HEURES.
      if (strncmp(text, "00", 2) == 0) {
        silence(token);
        return SX_STATUS_SUCCESS;
      }
      sx_norm_buffer_t words;
      sx_norm_buffer_init(&words);
      // Takes the leading digits only, so anything after them in the token is not passed to the
      // number writer.
      size_t n = 0;
      while (text[n] >= '0' && text[n] <= '9') ++n;
      if (text[0] != '0') {
        sx_norm_fr_write_cardinal(&words, text, n, token->gender, false, true);
      } else if (text[1] == '1') {
        // ET joins a single minute to the hour word spoken just before it, as in UNE HEURE ET UNE.
        sx_norm_buffer_word(&words, "ET UNE");
      } else if (text[1] >= '2' && text[1] <= '9') {
        // The zero is not spoken: "05" takes row 5, CINQ. The range test above keeps the index
        // within 2 to 9.
        sx_norm_buffer_word(&words, sx_norm_fr_small_numbers[text[1] - '0']);
      }
      return speak(token, &words, "a2c203e");
    }
    case SX_NORM_FR_TIME_AM_PM:
      return sx_norm_fr_speak_am_pm(verbalizer, token);
    default:
      return SX_STATUS_SUCCESS;
  }
}

/* Rule 13: fractions: TROIS QUARTS, UN DEMI, DEUX TIERS, TROIS SUR MOINS
 * QUATRE. */
static sx_status_t speak_fraction(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                  sx_text_token_list_t* list) {
  if (token->type == SX_NORM_FR_FRACTION_SLASH) {
    return speak_fraction_slash(token, SX_NORM_FR_DECIMAL_COMMA, "SUR", true);
  }
  // Accepts just the cardinals that sx_norm_fr_speak_cardinal leaves alone, the ones after a
  // silent slash.
  if (token->type != SX_TEXT_TOKEN_TYPE_CARDINAL || !is_silent_slash(kSettings, token->prev)) {
    return SX_STATUS_SUCCESS;
  }
  sx_text_token_t* numerator = NULL;
  int32_t row = fraction_row(kSettings, token, &numerator);
  // A denominator without a fraction word is read as a plain masculine number.
  if (row < 0) {
    sx_norm_buffer_t words;
    sx_norm_buffer_init(&words);
    cardinal(&words, token->text, SX_TEXT_GENDER_MASCULINE);
    return speak(token, &words, "e468b56");
  }
  if (numerator != NULL && numerator->type == SX_TEXT_TOKEN_TYPE_CARDINAL) {
    numerator->gender = SX_TEXT_GENDER_MASCULINE; /* a fraction read as a number */
    // Writes UN on the numerator from here, so that 1/2 is UN DEMI even if an earlier reading had
    // given it UNE.
    if (is_one(numerator)) {
      sx_status_t status = speak_copy(numerator, "UN", "e468b56");
      if (status != SX_STATUS_SUCCESS) return status;
    }
  }
  // Exactly "1" takes the singular, as in UN QUART; other numerators, or none found, take the
  // plural, as in TROIS QUARTS.
  bool singular = numerator != NULL && is_one(numerator);
  return speak_copy(token, singular ? sx_norm_fr_fraction_words[row]
                                    : sx_norm_fr_fraction_words_plural[row],
                    "e468b56");
}

/* Rule 14: web addresses. */
sx_status_t sx_norm_fr_speak_web(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                 sx_text_token_list_t* list) {
  const sx_norm_romance_t* romance = sx_norm_fr_spoken_romance(verbalizer);
  switch (token->type) {
    case SX_NORM_FR_WEB_DOT:
      // A dot right after a unit is not spoken as a web dot, and the token is left unchanged.
      if (type_of(before(verbalizer->settings, token)) == SX_NORM_FR_UNIT) return SX_STATUS_SUCCESS;
      return speak_copy(token, romance->web_dot_word, "bc571b1");
    case SX_NORM_FR_WEB_COLON:
      return speak_copy(token, romance->web_colon_word, "d2224f7");
    case SX_NORM_FR_WEB_DOMAIN: {
      sx_status_t status = sx_text_token_normalize_upper(token);
      if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("0ee68e8");
      return status;
    }
    default:
      return SX_STATUS_SUCCESS;
  }
}

// Shared by positive and negative amounts: the caller names the type it handles, the gender and
// the error tag. The text is passed on whole, sign included, and word_index selects the currency.
sx_status_t sx_norm_fr_speak_amount(const sx_norm_romance_t* romance, const sx_norm_language_t* settings,
                                    sx_text_token_t* token, int32_t type, int32_t gender, const char* tag) {
  if (token->type != type) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  sx_norm_fr_write_money(romance, &settings->money, &words, token->text, token->word_index, gender);
  return speak(token, &words, tag);
}

/* French amounts read masculine (the currency's own gender is not known). */
sx_status_t sx_norm_fr_money(sx_text_token_t* token) {
  // The signature has room for the token alone, so the French romance record and settings are
  // named here instead of coming from a verbaliser.
  return sx_norm_fr_speak_amount(&sx_norm_fr_romance, kSettings, token, SX_NORM_FR_MONEY, SX_TEXT_GENDER_NONE, "40df085");
}

sx_status_t sx_norm_fr_negative_money(sx_text_token_t* token) {
  return sx_norm_fr_speak_amount(&sx_norm_fr_romance, kSettings, token, SX_NORM_FR_NEGATIVE_MONEY,
                                 SX_TEXT_GENDER_NONE, "e81f9a9");
}

/* Rule 15: money; a sign or code standing alone reads its major word, in
 * the plural after an amount other than "1". */
sx_status_t sx_norm_fr_speak_money(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                                   sx_text_token_list_t* list) {
  const sx_norm_romance_t* romance = sx_norm_fr_spoken_romance(verbalizer);
  // Full amounts go through the language's own functions, since their gender rules differ. What
  // follows deals with a sign or code that is a token of its own.
  if (token->type == SX_NORM_FR_MONEY) return romance->money(token);
  if (token->type == SX_NORM_FR_NEGATIVE_MONEY) return romance->negative_money(token);
  int32_t row = token->word_index;
  // The row indexes the currency tables below, so a value outside them must leave here.
  if (token->type != SX_NORM_FR_CURRENCY || row < 0 || row >= SX_NORM_CURRENCY_COUNT) {
    return SX_STATUS_SUCCESS;
  }
  const sx_text_token_t* amount = before(verbalizer->settings, token);
  /* Digits after a decimal comma are no count of one: 5,1 € reads EUROS. */
  bool singular = amount == NULL || (is_one(amount) && amount->type != SX_NORM_FR_DECIMAL_DIGITS);
  // "1 €" and a sign with no amount before it read EURO; "5 €" reads EUROS.
  const char* word = singular ? romance->currency_words[row] : romance->currency_words_plural[row];
  /* UN MILLION D'EUROS, DOS MILLONES DE EUROS */
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  write_joined_currency(&verbalizer->settings->money, &words, joins_currency(verbalizer->settings, token), word);
  return speak(token, &words, "d2adee8");
}

/* Rule 16: abbreviations. */
sx_status_t sx_norm_fr_speak_abbreviation(const sx_norm_verbalizer_t* verbalizer,
                                          sx_text_token_t* token, sx_text_token_list_t* list) {
  const sx_norm_romance_t* romance = sx_norm_fr_spoken_romance(verbalizer);
  int32_t row = token->word_index;
  // The limit comes from the romance record, because the length of the abbreviation list depends
  // on the language.
  if (token->type != SX_NORM_FR_ABBREVIATION || row < 0 || row >= romance->abbreviation_count) {
    return SX_STATUS_SUCCESS;
  }
  /* A measure reads in the plural after a count of 2 and more (DEUX
   * CUILLÈRES, but UNE CUILLÈRE and UN VIRGULE CINQ CUILLÈRE). */
  const sx_norm_fr_measure_t* measure = sx_norm_fr_measure(romance, token);
  if (measure != NULL && at_least_two(before(verbalizer->settings, token))) {
    // The plural comes from the measure record, as the abbreviation table holds one form per row.
    return speak_copy(token, measure->plural, "85fb7ee");
  }
  return speak_copy(token, romance->abbreviation_words[row], "85fb7ee");
}

/* Rule 17: telephone numbers, digit by digit. */
sx_status_t sx_norm_fr_speak_telephone(const sx_norm_verbalizer_t* verbalizer,
                                       sx_text_token_t* token, sx_text_token_list_t* list) {
  const sx_norm_romance_t* romance = sx_norm_fr_spoken_romance(verbalizer);
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  switch (token->type) {
    case SX_NORM_FR_PHONE_AREA:
      sx_norm_buffer_word(&words, ",");
      // Skips the opening parenthesis and reads exactly three digits, so the token must have the
      // shape "(514)". The commas on both sides set the area code off with pauses.
      romance->read_digits(&words, token->text + 1, 3, token->gender);
      sx_norm_buffer_append(&words, ",");
      return speak(token, &words, "a3862c4");
    case SX_NORM_FR_PHONE_GROUP:
      romance->read_digits(&words, token->text, strlen(token->text), token->gender);
      return speak(token, &words, "a3862c4");
    case SX_NORM_FR_PHONE_SEPARATOR: {
      sx_status_t status = speak_copy(token, ",", "a3862c4");
      // As with symbols, the type changes only after the comma has been stored.
      if (status == SX_STATUS_SUCCESS) token->type = SX_TEXT_TOKEN_TYPE_PUNCTUATION;
      return status;
    }
    default:
      return SX_STATUS_SUCCESS;
  }
}

// The parameter is a direction flag and hides the helper function before() inside this body.
bool sx_norm_fr_numeric_date_context(const sx_text_token_t* token, bool before) {
  return sx_norm_numeric_date_context(kSettings, token, before);
}

int32_t sx_norm_fr_month_row(sx_text_token_t* month, int32_t count) {
  // A negative word_index means the month was written in digits. "05" gives 5 and row 4, which is
  // stored on the token so that later calls skip the parsing. Values outside 1 to 12 return -1 and
  // store nothing.
  if (month->word_index < 0) {
    int64_t value = small_value(month->text);
    if (value <= 0 || value > 12) return -1;
    month->word_index = (int32_t)(value - 1);
  }
  // The count limits the row to the caller's month table; a row beyond it also returns -1.
  return month->word_index < count ? month->word_index : -1;
}

static int32_t month_row(sx_text_token_t* month) {
  return sx_norm_fr_month_row(month, SX_NORM_FR_MONTH_COUNT);
}

/* The day: PREMIER or its number; after its month (05/13/2020,
 * 2020-05-12) also the month word, and in a year-first date the year. */
static sx_status_t speak_day(sx_text_token_t* token) {
  // Without its leading zero "01" equals "1" below and reads PREMIER; a lone "0" is kept.
  const char* digits = token->text[0] == '0' && token->text[1] != '\0' ? token->text + 1 : token->text;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  if (strcmp(digits, "1") == 0) {
    sx_norm_buffer_word(&words, "PREMIER");
  } else {
    cardinal(&words, digits, token->gender);
  }
  // Looks for a month directly before the day or one token further back. In "05/13/2020" the token
  // before 13 is the slash, and the one before that is the month.
  sx_text_token_t* p = before(kSettings, token);
  sx_text_token_t* month = NULL;
  if (type_of(p) == SX_NORM_FR_DATE_MONTH) {
    month = p;
  } else if (p != NULL && type_of(before(kSettings, p)) == SX_NORM_FR_DATE_MONTH) {
    month = before(kSettings, p);
  }
  // A month that already has a day in front of it is spoken by its own token, so it must not be
  // repeated here.
  if (month != NULL && sx_norm_month_has_day(kSettings, month)) month = NULL;
  if (month != NULL) {
    int32_t row = month_row(month);
    if (row < 0) {
      // This path never reaches speak, so the buffer has to be released here. The day is left
      // without words.
      sx_norm_buffer_free(&words);
      return SX_STATUS_SUCCESS;
    }
    sx_norm_buffer_word(&words, sx_norm_fr_month_words[row]);
    if (sx_norm_fr_numeric_date_context(token, true)) {
      // Two steps back from the month cross the separator: in "2020-05-12" they go from 05 over
      // the dash to 2020. The day token then carries the whole date, DOUZE MAI and the year.
      sx_text_token_t* year = before(kSettings, before(kSettings, month));
      if (year != NULL) cardinal(&words, year->text, token->gender);
    }
  }
  return speak(token, &words, "9b3d20e");
}

// Passed to speak_year as the callback that writes the number, so the shared helper needs no
// French writer of its own.
static void year_words(sx_norm_buffer_t* words, const sx_text_token_t* year) {
  cardinal(words, year->text, year->gender);
}

/* Rule 18: dates. */
static sx_status_t speak_date(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token,
                              sx_text_token_list_t* list) {
  switch (token->type) {
    case SX_NORM_FR_DATE_SEPARATOR:
      silence(token);
      return SX_STATUS_SUCCESS;
    case SX_NORM_FR_DATE_DAY: {
      sx_status_t status = speak_day(token);
      if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("122aa58");
      return status;
    }
    case SX_NORM_FR_DATE_MONTH: {
      /* A day after it speaks the month, unless the month has its own
       * day before it. */
      sx_text_token_t* next = after(kSettings, token);
      // Mirrors the search in speak_day: a day next to the month or behind one separator, and no
      // day before it. If the two tests drift apart, the month is spoken twice or not at all.
      bool day_after = (type_of(next) == SX_NORM_FR_DATE_DAY ||
                        (type_of(next) == SX_NORM_FR_DATE_SEPARATOR &&
                         type_of(after(kSettings, next)) == SX_NORM_FR_DATE_DAY)) &&
                       !sx_norm_month_has_day(kSettings, token);
      // Called before the day test, so a numeric month gets its row stored even when it turns out
      // silent.
      int32_t row = month_row(token);
      // A month outside 1 to 12 is silenced too, since it has no name to speak.
      if (day_after || row < 0) {
        silence(token);
        return SX_STATUS_SUCCESS;
      }
      return speak_copy(token, sx_norm_fr_month_words[row], "122aa58");
    }
    case SX_NORM_FR_DATE_YEAR:
      return speak_year(kSettings, token, year_words);
    default:
      return SX_STATUS_SUCCESS;
  }
}

/* Verbaliser rules by number; rule i speaks the types classifier rule i
 * sets. */
extern const sx_norm_verbalize_rule_t sx_norm_fr_verbalize_rules[] = {
    sx_norm_speak_word,   /* 0 */
    sx_norm_speak_custom, /* 1 */
    sx_norm_speak_punctuation, /* 2 */
    sx_norm_fr_speak_cardinal, /* 3 */
    sx_norm_fr_speak_negative, /* 4 */
    sx_norm_fr_speak_range, /* 5 */
    speak_ordinal,        /* 6 */
    speak_ordinal,        /* 7 */
    sx_norm_fr_speak_symbol, /* 8 */
    sx_norm_fr_speak_decimal, /* 9 */
    sx_norm_speak_units,  /* 10 */
    speak_spelled,        /* 11 */
    speak_time,           /* 12 */
    speak_fraction,       /* 13 */
    sx_norm_fr_speak_web, /* 14 */
    sx_norm_fr_speak_money, /* 15 */
    sx_norm_fr_speak_abbreviation, /* 16 */
    sx_norm_fr_speak_telephone, /* 17 */
    speak_date,           /* 18 */
    sx_norm_speak_initial, /* 19 */
};
// Compares the length of the list with the number of rule ids. It does not check the order, so a
// new rule must be placed at the index its id names.
static_assert(sizeof(sx_norm_fr_verbalize_rules) / sizeof(sx_norm_fr_verbalize_rules[0]) ==
                  SX_NORM_FR_RULE_COUNT,
              "French rules");
