/* The English verbaliser rules: each speaks the types that the classifier
 * rule of the same number sets. */
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/en/en_numbers.h"
#include "text/normalizers/en/en_rules.h"
#include "text/normalizers/en/en_tables.h"
#include "text/strings.h"
#include "text/utf8.h"

using namespace sx_en;
using sx_norm::is_silent_slash;
using sx_norm::silence;
using sx_norm::speak;
using sx_norm::speak_copy;
using sx_norm::type_of;

namespace {

// For digits that end at the terminator. With digit_mode true they are read one by one, as after a
// decimal point; with false they are read as one number. Callers that need part of a string call
// sx_norm_en_cardinal_words with a length instead.
void cardinal(sx_norm_buffer_t* words, const char* digits, bool digit_mode) {
  sx_norm_en_cardinal_words(words, digits, strlen(digits), digit_mode);
}

/* Whether the cardinal is a side of a resolution: three or four digits
 * that do not end in 00, beside the BY of a size (1920x1080, 640 x 480). */
bool resolution_side(const sx_text_token_t* token) {
  // The length is tested first, so text + n - 2 cannot point before the text. 1920 and 640 pass,
  // 64 is too short, and 800 ends in 00 and stays an ordinary cardinal.
  const size_t n = strlen(token->text);
  if (n < 3 || n > 4 || strcmp(token->text + n - 2, "00") == 0) return false;
  const sx_text_token_t* sides[] = {before(token), after(token)};
  for (const sx_text_token_t* side : sides) {
    // Both tests are needed: the SX_NORM_NUMBER_LINK mark tells the link from a written word "BY",
    // and the text tells a size from a score, whose link carries the same mark.
    if (side != NULL && side->word_index == SX_NORM_NUMBER_LINK && strcmp(side->text, "BY") == 0) return true;
  }
  return false;
}

/* A side of a resolution read in pairs, as people say it: NINETEEN TWENTY,
 * TEN EIGHTY, SIX FORTY, TEN OH FIVE. */
void resolution_words(sx_norm_buffer_t* words, const char* digits) {
  const size_t n = strlen(digits);
  // resolution_side has ensured three or four digits, so one or two are left for the first half:
  // 640 gives 6 and 40, 1080 gives 10 and 80.
  sx_norm_en_cardinal_words(words, digits, n - 2, false);
  // 1005 gives TEN, OH and then its last digit, FIVE. That digit is not 0 here, because
  // resolution_side refuses numbers that end in 00.
  if (digits[n - 2] == '0') {
    sx_norm_buffer_word(words, "OH");
    sx_norm_en_cardinal_words(words, digits + n - 1, 1, false);
  } else {
    sx_norm_en_cardinal_words(words, digits + n - 2, 2, false);
  }
}

}  // namespace

sx_status_t sx_norm_en_money(sx_text_token_t* token) {
  if (token->type != SX_NORM_EN_MONEY) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  // For money tokens word_index holds the currency's row; the last argument says that the amount
  // is not negative.
  sx_norm_en_money_words(&words, token->text, token->word_index, false);
  return speak(token, &words, "40df085");
}

/* An untyped token that holds digits ("$1ST", "12$1984") is not dropped
 * silently: its digits are read one by one and its ASCII letters spelled,
 * other characters skipped. */
static sx_status_t speak_untyped_digits(sx_text_token_t* token) {
  // A token without digits is left as it is, with no spoken text set and success returned.
  bool any = false;
  for (const char* p = token->text; *p != '\0' && !any; ++p) any = *p >= '0' && *p <= '9';
  if (!any) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  // "12$1984" reads ONE TWO ONE NINE EIGHT FOUR. The bytes of a multi-byte character fall in none
  // of the ASCII ranges and are skipped like other marks.
  for (const char* p = token->text; *p != '\0'; ++p) {
    char c[2] = {*p, '\0'};
    if (*p >= '0' && *p <= '9') {
      cardinal(&words, c, true);
    } else if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z')) {
      // In ASCII the small letters stand above the capitals, so for a letter this one comparison
      // tells that it is small.
      if (c[0] >= 'a') c[0] = (char)(c[0] - 'a' + 'A');
      sx_norm_buffer_word(&words, c);
    }
  }
  return speak(token, &words, "6f9396a");
}

/* Rule 3: a cardinal (a denominator after a silent slash is left to the
 * fraction rule). */
sx_status_t sx_norm_en_speak_cardinal(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token, sx_text_token_list_t* list) {
  // An untyped word matches no other rule's type test in this file, so this rule picks it up
  // before looking for cardinals.
  if (token->type == SX_TEXT_TOKEN_TYPE_NONE && token->kind == SX_TEXT_TOKEN_KIND_WORD) {
    return speak_untyped_digits(token);
  }
  // A denominator can still be typed as a cardinal. Without the slash test this rule would speak
  // the 2 of 1/2 as TWO, although sx_norm_en_speak_fraction reads it as HALF.
  if (token->type != SX_TEXT_TOKEN_TYPE_CARDINAL || is_silent_slash(&sx_norm_en_settings, token->prev)) {
    return SX_STATUS_SUCCESS;
  }
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  // Tested before the plain reading, since a side of a size is typed as a cardinal too and would
  // otherwise read ONE THOUSAND and so on.
  if (resolution_side(token)) {
    resolution_words(&words, token->text);
  } else {
    cardinal(&words, token->text, false);
  }
  return speak(token, &words, "6f9396a");
}

/* Rule 4: NEGATIVE and the cardinal. */
sx_status_t sx_norm_en_speak_negative(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token, sx_text_token_list_t* list) {
  if (token->type != SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  sx_norm_buffer_word(&words, "NEGATIVE");
  // The text may or may not still hold its minus sign; "-5" and "5" both read NEGATIVE FIVE.
  cardinal(&words, token->text[0] == '-' ? token->text + 1 : token->text, false);
  return speak(token, &words, "a903f78");
}

/* Rule 5: the range dash. */
sx_status_t sx_norm_en_speak_range(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token, sx_text_token_list_t* list) {
  if (token->type != SX_TEXT_TOKEN_TYPE_RANGE_DASH) return SX_STATUS_SUCCESS;
  return speak_copy(token, "TO", "04ff159");
}

/* Rules 6 and 7: ordinals. */
sx_status_t sx_norm_en_speak_ordinal(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token, sx_text_token_list_t* list) {
  if (token->type != SX_NORM_EN_ORDINAL) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  // For an ordinal, word_index is a marker and not a table row; kRegnalOrdinal asks for THE before
  // the ordinal words.
  if (token->word_index == sx_norm::kRegnalOrdinal) sx_norm_buffer_word(&words, "THE");
  sx_norm_en_ordinal_words(&words, token->text);
  return speak(token, &words, "9a5975e");
}

sx_status_t sx_norm_en_speak_negative_ordinal(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token, sx_text_token_list_t* list) {
  if (token->type != SX_NORM_EN_NEGATIVE_ORDINAL) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  sx_norm_buffer_word(&words, "NEGATIVE");
  sx_norm_en_ordinal_words(&words, token->text[0] == '-' ? token->text + 1 : token->text);
  return speak(token, &words, "911cfdf");
}

/* Rule 8: a whole-token symbol; a symbol that stands for punctuation turns
 * the token into punctuation. */
sx_status_t sx_norm_en_speak_symbol(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token, sx_text_token_list_t* list) {
  if (token->type != SX_NORM_EN_SYMBOL) return SX_STATUS_SUCCESS;
  // The row is found by the text, because word_index of a symbol can hold a mark of the engine,
  // such as SX_NORM_OPENING_COMPARISON, and is then no row of this table.
  int32_t row = sx_norm_table_find(sx_norm_en_symbol_rows, SX_NORM_EN_SYMBOL_WORD_COUNT,
                                   token->text);
  // A symbol without a row gets no words here. sx_norm_verbalize calls speak_sign after the rules,
  // which can still give a marked sign its words.
  if (row < 0) return SX_STATUS_SUCCESS;
  sx_status_t status = speak_copy(token, sx_norm_en_symbol_words[row], "372ac7a");
  // The type changes only once the words are stored. The engine derives the token's kind from this
  // type at the end. sx_norm_speak_punctuation, if it ran on the token after this rule, would
  // write the token's own text over the words.
  if (status == SX_STATUS_SUCCESS && sx_norm_en_symbol_punctuation[row]) {
    token->type = SX_TEXT_TOKEN_TYPE_PUNCTUATION;
  }
  return status;
}

/* Rule 9: the decimal point and the digits after it. */
sx_status_t sx_norm_en_speak_decimal(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token, sx_text_token_list_t* list) {
  if (token->type == SX_NORM_EN_DECIMAL_POINT) return speak_copy(token, "POINT", "3fa8bdc");
  if (token->type != SX_NORM_EN_DECIMAL_DIGITS) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  // Decimals are read one by one: the 14 of 3.14 is ONE FOUR, not FOURTEEN.
  cardinal(&words, token->text, true);
  return speak(token, &words, "3fa8bdc");
}

/* Rule 11: spelled letters and digits. */
sx_status_t sx_norm_en_speak_spelled(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token, sx_text_token_list_t* list) {
  if (token->type == SX_NORM_EN_SPELLED_LETTER) {
    sx_status_t status = sx_text_token_normalize_upper(token);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("e992244");
      SX_PUSH_TAG("d206886");
    }
    return status;
  }
  if (token->type != SX_NORM_EN_SPELLED_DIGIT) return SX_STATUS_SUCCESS;
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  // spell_token in engine.cpp cuts spelled tokens into one token per character, so a spelled digit
  // normally arrives here alone.
  cardinal(&words, token->text, true);
  return speak(token, &words, "d206886");
}

/* Rule 10: units, "/" between units as PER; a unit followed by another unit
 * is spoken in the singular (KILOWATT HOURS). */
sx_status_t sx_norm_en_speak_units(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token, sx_text_token_list_t* list) {
  return sx_norm_speak_units(verbalizer, token, list);
}

/* Rule 12: clock times. */
sx_status_t sx_norm_en_speak_time(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token, sx_text_token_list_t* list) {
  const char* text = token->text;
  switch (token->type) {
    case SX_NORM_EN_TIME_COLON:
      silence(token);
      return SX_STATUS_SUCCESS;
    case SX_NORM_EN_TIME_HOUR: {
      sx_norm_buffer_t words;
      sx_norm_buffer_init(&words);
      // One leading zero is dropped if something follows it: "09" reads NINE, "00" becomes "0",
      // and a lone "0" stays.
      cardinal(&words, text[0] == '0' && text[1] != '\0' ? text + 1 : text, false);
      return speak(token, &words, "a2c203e");
    }
    case SX_NORM_EN_TIME_MINUTES: {
      // Full hours have no spoken minutes: for 9:00 the hour's NINE is enough. Empty text, "0" and
      // text that begins with "00" are silenced.
      if (text[0] == '\0' || (text[0] == '0' && (text[1] == '\0' || text[1] == '0'))) {
        silence(token);
        return SX_STATUS_SUCCESS;
      }
      sx_norm_buffer_t words;
      sx_norm_buffer_init(&words);
      if (text[0] != '0') {
        cardinal(&words, text, false);
      } else {
        // Reached with a leading zero and another digit after it: "05" reads OH FIVE. Minutes such
        // as "30" took the branch above and read THIRTY.
        for (const char* p = text; *p != '\0'; ++p) {
          char digit[2] = {*p, '\0'};
          if (*p == '0') {
            sx_norm_buffer_word(&words, "OH");
          } else {
            cardinal(&words, digit, false);
          }
        }
      }
      return speak(token, &words, "a2c203e");
    }
    case SX_NORM_EN_TIME_AM_PM: {
      sx_status_t status = sx_text_token_normalize_upper(token);
      if (status != SX_STATUS_SUCCESS) {
        SX_PUSH_TAG("a2c203e");
        return status;
      }
      // The first letter alone decides between the two, in either case; anything but A takes the P
      // phonemes.
      const char* phonemes = (text[0] == 'A' || text[0] == 'a') ? "EY EH M" : "P IY EH M";
      // The copy is made before the old phonemes are freed, so running out of memory leaves the
      // token's phonemes as they were.
      char* copy = sx_text_strdup(phonemes);
      if (copy == NULL) {
        sx_text_report_out_of_memory();
        SX_PUSH_TAG("a2c203e");
        return SX_STATUS_OUT_OF_MEMORY;
      }
      free(token->custom_phonemes);
      token->custom_phonemes = copy;
      // The custom type is what lets the engine treat the token as one with its own phonemes when
      // it sets the kinds. The upper-case text stored above remains as spoken text unless a later
      // rule replaces it.
      token->type = SX_TEXT_TOKEN_TYPE_CUSTOM;
      return SX_STATUS_SUCCESS;
    }
    default:
      return SX_STATUS_SUCCESS;
  }
}

/* Rule 13: fractions. A slash before a known denominator is silent and the
 * denominator is spoken as a fraction word (ONE HALF, THREE QUARTERS);
 * otherwise the slash is OVER. */
sx_status_t sx_norm_en_speak_fraction(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token, sx_text_token_list_t* list) {
  if (token->type == SX_NORM_EN_FRACTION_SLASH) {
    return sx_norm::speak_fraction_slash(token, SX_NORM_EN_DECIMAL_POINT, "OVER");
  }
  sx_text_token_t* numerator = NULL;
  // A negative row means that the token is no denominator of a known fraction; such tokens are
  // left to the other rules. The call also hands back the numerator, which decides the word's
  // number.
  int32_t row = sx_norm::fraction_row(verbalizer->settings, token, &numerator);
  if (row < 0) return SX_STATUS_SUCCESS;
  // 1/2 takes HALF and 3/4 takes QUARTERS. A missing numerator, or one written other than "1",
  // takes the plural.
  bool one = numerator != NULL && text_is(numerator, "1");
  return speak_copy(token,
                    one ? sx_norm_en_fraction_words[row] : sx_norm_en_fraction_words_plural[row],
                    "e468b56");
}

/* Rule 14: web addresses. */
sx_status_t sx_norm_en_speak_url(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token, sx_text_token_list_t* list) {
  switch (token->type) {
    case SX_NORM_EN_WEB_DOT: {
      sx_text_token_t* p = before(token);
      // A dot right after a unit is read as the point of the written unit and not as part of an
      // address, so it is not spoken.
      if (p != NULL && p->type == SX_NORM_EN_UNIT) {
        silence(token);
        return SX_STATUS_SUCCESS;
      }
      return speak_copy(token, "DOT", "bc571b1");
    }
    case SX_NORM_EN_WEB_COLON:
      return speak_copy(token, "COLON", "d2224f7");
    case SX_NORM_EN_WEB_DOMAIN: {
      sx_status_t status = sx_text_token_normalize_upper(token);
      if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("0ee68e8");
      return status;
    }
    default:
      return SX_STATUS_SUCCESS;
  }
}

/* Rule 15: money. A negative amount reads like a positive one after
 * NEGATIVE, cents included. */
sx_status_t sx_norm_en_speak_money(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token, sx_text_token_list_t* list) {
  int32_t row = token->word_index;
  // The row indexes the currency word arrays in the case for a sign after the amount, so it must
  // lie in their range; an unknown currency leaves that sign without words.
  bool known = row >= 0 && row < SX_NORM_CURRENCY_COUNT;
  switch (token->type) {
    case SX_NORM_EN_MONEY:
      return sx_norm_en_money(token);
    case SX_NORM_EN_NEGATIVE_MONEY: {
      sx_norm_buffer_t words;
      sx_norm_buffer_init(&words);
      sx_norm_en_money_words(&words, token->text, row, true);
      return speak(token, &words, "d2adee8");
    }
    case SX_NORM_EN_CURRENCY_AFTER: {
      if (!known) return SX_STATUS_SUCCESS;
      sx_text_token_t* p = before(token);
      /* Digits after a decimal point are no count of one: 1.1 $ reads DOLLARS. */
      bool one = p != NULL && text_is(p, "1") && p->type != SX_NORM_EN_DECIMAL_DIGITS;
      // With no token before the sign there is no count of one, so the plural is taken.
      return speak_copy(token,
                        one ? sx_norm_en_currency_words[row] : sx_norm_en_currency_words_plural[row],
                        "e81f9a9");
    }
    default:
      return SX_STATUS_SUCCESS;
  }
}

/* Rule 16: abbreviations. */
sx_status_t sx_norm_en_speak_abbreviation(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token, sx_text_token_list_t* list) {
  if (token->type != SX_NORM_EN_ABBREVIATION) return SX_STATUS_SUCCESS;
  int32_t row = token->word_index;
  // A row outside the table is left alone. Numbered references also carry the abbreviation type,
  // and speak_reference in engine.cpp gives them their words after the rules.
  if (row < 0 || row >= SX_NORM_ABBREVIATION_COUNT) return SX_STATUS_SUCCESS;
  return speak_copy(token, sx_norm_en_abbreviation_words[row], "85fb7ee");
}

/* Rule 17: telephone numbers, digit by digit. */
sx_status_t sx_norm_en_speak_telephone(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token, sx_text_token_list_t* list) {
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  switch (token->type) {
    case SX_NORM_EN_PHONE_AREA: {
      sx_norm_buffer_append(&words, ", ");
      sx_norm_buffer_t digits;
      sx_norm_buffer_init(&digits);
      size_t n = strlen(token->text);
      // The first and last characters are the brackets, so "(555)" passes three digits from its
      // second character on. Text shorter than two characters passes a length of 0, which keeps n
      // - 2 from wrapping round.
      sx_norm_en_cardinal_words(&digits, token->text + 1, n >= 2 ? n - 2 : 0, true);
      // The digits are built in a buffer of their own and appended as they are between the commas,
      // giving ", FIVE FIVE FIVE,".
      if (digits.data != NULL) sx_norm_buffer_append(&words, digits.data);
      // A failure while the digits were written has to be carried over, or speak would store an
      // incomplete number as a success.
      if (digits.failed) words.failed = 1;
      sx_norm_buffer_free(&digits);
      sx_norm_buffer_append(&words, ",");
      return speak(token, &words, "a3862c4");
    }
    case SX_NORM_EN_PHONE_GROUP:
      cardinal(&words, token->text, true);
      return speak(token, &words, "a3862c4");
    case SX_NORM_EN_PHONE_SEPARATOR:
      // Whatever mark was written between the groups, a comma is spoken, and the type makes the
      // engine treat the token as punctuation.
      token->type = SX_TEXT_TOKEN_TYPE_PUNCTUATION;
      return speak_copy(token, ",", "a3862c4");
    default:
      return SX_STATUS_SUCCESS;
  }
}

/* The ordinal words of a day number ("05" and "5th" read FIFTH). */
static void day_words(sx_norm_buffer_t* words, const char* text) {
  size_t n = 0;
  while (text[n] >= '0' && text[n] <= '9') ++n;
  const char* digits = text;
  // The count stops at the first non-digit, so the "th" of "5th" is left out. "05" loses its zero,
  // because the ordinal is made from "5".
  if (n > 1 && digits[0] == '0') {
    ++digits;
    --n;
  }
  // Text that does not begin with a digit, or begins with more than 15, is read digit by digit.
  // The limit also keeps the copy below inside its 20 bytes with a zero byte at the end.
  if (n == 0 || n > 15) {
    sx_norm_en_cardinal_words(words, text, strlen(text), true);
    return;
  }
  char ordinal[20] = {0};
  memcpy(ordinal, digits, n);
  sx_norm_en_ordinal_words(words, ordinal);
}

// Looks at the two nearest tokens, since a separator may stand between the parts of a date, as in
// 13/5/2020; near_after does the same in the other direction.
static bool near_before(const sx_text_token_t* token, int32_t type) {
  const sx_text_token_t* p = before(token);
  if (p == NULL) return false;
  if (p->type == type) return true;
  const sx_text_token_t* q = before(p);
  return q != NULL && q->type == type;
}

/* Whether a day follows its month (January 5, 5/13/2020): one of the two
 * nearest tokens before it is a month that has no day of its own before. */
static bool after_its_month(const sx_norm_language_t* settings, const sx_text_token_t* token) {
  const sx_text_token_t* p = before(token);
  // For January 5 the nearest token is the month itself. For 5/13/2020 it is the slash, and one
  // step further reaches the 5. A month that already has its day before it does not claim a second
  // one.
  if (p != NULL && p->type != SX_NORM_EN_DATE_MONTH) p = before(p);
  return p != NULL && p->type == SX_NORM_EN_DATE_MONTH && !sx_norm_month_has_day(settings, p);
}

static bool near_after(const sx_text_token_t* token, int32_t type) {
  const sx_text_token_t* n = after(token);
  if (n == NULL) return false;
  if (n->type == type) return true;
  const sx_text_token_t* m = after(n);
  return m != NULL && m->type == type;
}

/* A year's words; a decade (1990s, 80s) makes the last word plural:
 * NINETEEN NINETIES, EIGHTIES, NINETEEN HUNDREDS, ELEVEN HUNDREDS; so do
 * the tens, hundreds and thousands counted so (TENS, HUNDREDS,
 * THOUSANDS). */
static void year_words(sx_norm_buffer_t* words, const char* text) {
  // A short decade may be written with an apostrophe, which is not read: '90s is handled as 90s.
  if (text[0] == '\'') ++text;
  const size_t n = strlen(text);
  if (n == 0 || text[n - 1] != 's') {
    sx_norm_en_year_words(words, text);
    return;
  }
  char digits[8] = {0};
  // At most seven digits fit with a zero byte after them; longer text adds no words.
  if (n - 1 >= sizeof(digits)) return;
  memcpy(digits, text, n - 1);
  // Tested before the centuries, which 1000 would match as well and then read TEN HUNDREDS. These
  // two round numbers are said without ONE.
  if (strcmp(digits, "100") == 0 || strcmp(digits, "1000") == 0) {
    sx_norm_buffer_word(words, n - 1 == 3 ? "HUNDRED" : "THOUSAND");
  } else if (n - 1 == 4 && digits[0] == '1' && digits[2] == '0' && digits[3] == '0') {
    /* the centuries from the 1100s, said in hundreds as their years are */
    const char hundreds[3] = {digits[0], digits[1], '\0'};
    // 1900s takes its first two digits, NINETEEN, then HUNDRED, and the plural ending below makes
    // it HUNDREDS.
    cardinal(words, hundreds, false);
    sx_norm_buffer_word(words, "HUNDRED");
  } else if (n - 1 == 4) {
    sx_norm_en_year_words(words, digits);
  } else {
    cardinal(words, digits, false);
  }
  // The plural step looks at the last character written, so an empty or failed buffer must not
  // reach it.
  if (words->failed || words->length == 0) return;
  // NINETY loses its Y and gains IES, giving NINETIES; TEN just gains S. The text is appended
  // without a space, so it joins the last word.
  if (words->data[words->length - 1] == 'Y') {
    words->data[--words->length] = '\0';
    sx_norm_buffer_append(words, "IES");
  } else {
    sx_norm_buffer_append(words, "S");
  }
}

/* Rule 18: dates. */
sx_status_t sx_norm_en_speak_date(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token, sx_text_token_list_t* list) {
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  switch (token->type) {
    case SX_NORM_EN_DATE_SEPARATOR:
      silence(token);
      return SX_STATUS_SUCCESS;
    case SX_NORM_EN_DATE_DAY: {
      sx_norm_buffer_t day;
      sx_norm_buffer_init(&day);
      day_words(&day, token->text);
      // This points into the day buffer, which must therefore not be freed until the words have
      // been copied in both branches below.
      const char* w = day.data != NULL ? day.data : "";
      if (after_its_month(verbalizer->settings, token)) {
        sx_norm_buffer_word(&words, w);
        if (sx_norm_numeric_date_context(verbalizer->settings, token, true)) {
          sx_norm_buffer_word(&words, ",");
          // In a date with its year first (2020-05-13) the year stands four tokens back, past the
          // month and two separators. The context check must have accepted the date before these
          // links are followed. The year is spoken here, after the day, and its own token is
          // silenced in the year case.
          sx_norm_en_year_words(&words, token->prev->prev->prev->prev->text);
        } else {
          const sx_text_token_t* next = after(token);
          bool year = next != NULL && next->type == SX_NORM_EN_DATE_YEAR;
          // The year may stand one token further, behind a separator. A written punctuation mark
          // stops the search, since it makes its own pause: January 5, 2020 gets no second comma.
          if (!year && next != NULL && next->type != SX_TEXT_TOKEN_TYPE_PUNCTUATION) {
            const sx_text_token_t* then = after(next);
            year = then != NULL && then->type == SX_NORM_EN_DATE_YEAR;
          }
          if (year) sx_norm_buffer_word(&words, ",");
        }
      } else {
        const sx_text_token_t* p = before(token);
        bool the = false;
        // Avoids a doubled article: "the 5 January" already has its THE, while "5 January" gains
        // one and reads THE FIFTH OF. Comparing in upper case accepts any spelling of the word by
        // case.
        if (p != NULL && strlen(p->text) == 3) {
          char upper[4] = {0, 0, 0, 0};
          sx_text_upper_copy(p->text, upper);
          the = strcmp(upper, "THE") == 0;
        }
        if (!the) sx_norm_buffer_word(&words, "THE");
        sx_norm_buffer_word(&words, w);
        sx_norm_buffer_word(&words, "OF");
      }
      // A failure in the day buffer is passed on, so that speak reports it instead of storing a
      // date without its day.
      if (day.failed) words.failed = 1;
      sx_norm_buffer_free(&day);
      return speak(token, &words, "e7b32c4");
    }
    case SX_NORM_EN_DATE_MONTH: {
      int32_t row = token->word_index;
      // A month written as a name carries its row in word_index. One written in digits has a
      // negative value there, and its row is the number less one: 5 reads row 4.
      if (row < 0) {
        int64_t value = small_value(token->text);
        row = value > 0 ? (int32_t)(value - 1) : -1;
      }
      if (row >= 0 && row < SX_NORM_EN_MONTH_COUNT) {
        sx_norm_buffer_word(&words, sx_norm_en_month_words[row]);
      } else {
        /* No month of that number: the number itself. */
        cardinal(&words, token->text, false);
      }
      // In the order day, month, year the comma belongs after the month: THE FIFTH OF JANUARY,
      // then the year. With the month first, the day case adds the comma.
      if (near_before(token, SX_NORM_EN_DATE_DAY) && near_after(token, SX_NORM_EN_DATE_YEAR)) {
        sx_norm_buffer_word(&words, ",");
      }
      return speak(token, &words, "122aa58");
    }
    case SX_NORM_EN_DATE_YEAR:
      // Partner of the check in the day case: the day of such a date has spoken the year already
      // or will do so, and without this the year would be heard twice.
      if (sx_norm_numeric_date_context(verbalizer->settings, token, false)) {
        silence(token);
        return SX_STATUS_SUCCESS;
      }
      year_words(&words, token->text);
      return speak(token, &words, "9b3d20e");
    default:
      return SX_STATUS_SUCCESS;
  }
}

/* Rule 19: the "." after an initial is silent. */
sx_status_t sx_norm_en_speak_initial(const sx_norm_verbalizer_t* verbalizer, sx_text_token_t* token, sx_text_token_list_t* list) {
  if (token->type == SX_NORM_EN_INITIAL_DOT) silence(token);
  return SX_STATUS_SUCCESS;
}
