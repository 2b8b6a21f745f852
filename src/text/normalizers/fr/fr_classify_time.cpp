/* French clock times (14h30, 9h30m, 10:30, 5 pm, 10:30pm, 5pm), money and
 * dates. */
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/normalizer_helpers.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/fr/fr_rules.h"
#include "text/normalizers/fr/fr_tables.h"
#include "text/strings.h"
#include "text/utf8.h"

using namespace sx_norm;

namespace {

// Recognises clock times around one token and types the pieces as hour, "h" or colon, minutes and
// AM/PM letters. The entry function gates the token, then classify_time tries one written shape
// after another, and the first that matches returns. Shapes spread over several tokens are
// recognised at their last token by looking back through prev, so the earlier tokens must already
// carry their types. Shapes held in one token are cut in place, and dotted letters are joined
// again, so the list changes during the call. An hour gets its type and feminine gender together
// through set_hour.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

/* "AM" or "PM" in any case, as the two bytes at `text`. */
bool am_pm(const char* text) {
  // Clearing bit 0x20 upper-cases an ASCII letter ('p' 0x70 becomes 'P' 0x50). Two bytes are read
  // without a length test, so callers check the token length first.
  char a = (char)(text[0] & ~0x20), m = (char)(text[1] & ~0x20);
  return (a == 'A' || a == 'P') && m == 'M';
}

/* Whether the n digits at `text` read at most `bound`. */
bool digits_at_most(const char* text, size_t n, int64_t bound) {
  // The run usually sits inside a longer text, such as "14" in "14h30", so it is copied out and
  // terminated before the comparison. The buffer limits it to 7 digits; an empty or longer run, or
  // one with a non-digit, gives false.
  char number[8];
  if (n == 0 || n >= sizeof(number) || !digits_n(text, n)) return false;
  memcpy(number, text, n);
  number[n] = '\0';
  return !sx_text_digits_exceed(number, bound);
}

/* The token is there, "m" or "M". */
bool is_m(const sx_text_token_t* token) { return text_is(token, "m") || text_is(token, "M"); }

/* Whether more than `n` tokens stand before `token`. */
bool more_before(const sx_text_token_t* token, int n) {
  for (const sx_text_token_t* t = token->prev; t != NULL; t = t->prev) {
    // The test comes before the decrement: with n = 2 the first two tokens only count down and the
    // third returns true.
    if (n-- == 0) return true;
  }
  return false;
}

// A missing token counts as no separator, so callers that need the token must test for NULL
// themselves or follow with a text or type check.
bool is_separator_kind(const sx_text_token_t* token) {
  return token != NULL && token->kind == SX_TEXT_TOKEN_KIND_SEPARATOR;
}

/* A cardinal of at most `bound`. */
bool cardinal_at_most(const sx_text_token_t* token, int64_t bound) {
  // The type test also shuts out a number that was already retyped, for example as an hour or
  // minutes.
  return token != NULL && token->type == SX_TEXT_TOKEN_TYPE_CARDINAL &&
         !sx_text_digits_exceed(token->text, bound);
}

void set_hour(sx_text_token_t* hour) {
  hour->type = SX_NORM_FR_TIME_HOUR;
  hour->gender = SX_TEXT_GENDER_FEMININE;
}

/* hour h minutes in one token, the hour `hour_digits` long: cut into three
 * (the cut pieces go through the rules). */
sx_status_t split_hour_h_minutes(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                 sx_text_token_list_t* list, size_t hour_digits) {
  // "14h30" with hour_digits 2 becomes "14" and "h30"; the second split then parts "h" from "30".
  sx_status_t status = sx_text_token_split((int32_t)hour_digits, token, list);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("b6de893");
    return status;
  }
  sx_text_token_t* h = token->next;
  status = sx_text_token_split_first(h, list);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("b6de893");
    return status;
  }
  sx_text_token_t* minutes = h->next;
  // Hour and minutes go back to no type, so that the rules classify them as new tokens. The "h" is
  // not sent through the rules.
  token->type = SX_TEXT_TOKEN_TYPE_NONE;
  minutes->type = SX_TEXT_TOKEN_TYPE_NONE;
  status = sx_norm_classify_rules(classifier, token, list);
  if (status == SX_STATUS_SUCCESS) status = sx_norm_classify_rules(classifier, minutes, list);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("2f9b6a6");
    return status;
  }
  // The clock types are set last, so they replace whatever type the rules gave the pieces.
  set_hour(token);
  h->type = SX_NORM_FR_TIME_H;
  minutes->type = SX_NORM_FR_TIME_MINUTES;
  return SX_STATUS_SUCCESS;
}

/* Cuts `token` after `n` bytes: the head becomes the hour or minutes of
 * `head_type`, the tail the AM or PM letters (upper-cased). */
sx_status_t split_am_pm(sx_text_token_t* token, sx_text_token_list_t* list, size_t n,
                        int32_t head_type) {
  sx_status_t status = sx_text_token_split((int32_t)n, token, list);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("b6de893");
    return status;
  }
  sx_text_token_t* letters = token->next;
  // Only the first letter is taken from the text; the second is written as M because callers have
  // already matched it with am_pm.
  char upper[3] = {(char)(letters->text[0] & ~0x20), 'M', '\0'};
  status = set_text(letters, upper, 2);
  if (status != SX_STATUS_SUCCESS) return status;
  letters->type = SX_NORM_FR_TIME_AM_PM;
  if (head_type == SX_NORM_FR_TIME_HOUR) {
    set_hour(token);
  } else {
    token->type = head_type;
  }
  return SX_STATUS_SUCCESS;
}

/* "10a", ".", "m", "." (an hour) or "10", ":", "30a", ".", "m", "." (hour
 * and minutes), ending at the last "." `token`: the digits are cut from
 * the letter, and the letter through `token` become one "AM" or "PM". */
sx_status_t dotted_am_pm(sx_text_token_t* token, sx_text_token_list_t* list) {
  // The caller has matched ".", "m", "." ending at `token`, so both steps back exist; the token
  // before them may not, hence the NULL test on `letter`.
  sx_text_token_t* dot = token->prev->prev;
  sx_text_token_t* letter = dot->prev;
  if (letter == NULL || is_separator_kind(letter) || is_separator_kind(dot) ||
      is_separator_kind(token->prev)) {
    return SX_STATUS_SUCCESS;
  }
  size_t length = strlen(letter->text);
  // One or two digits and the letter: "5a" or "10a".
  if (length < 2 || length > 3 || !is_am_pm_letter(letter->text[length - 1]) ||
      !digits_n(letter->text, length - 1)) {
    return SX_STATUS_SUCCESS;
  }
  sx_text_token_t* colon = letter->prev;
  sx_text_token_t* hour = colon != NULL ? colon->prev : NULL;
  // Five tokens must precede the last dot ("10", ":", "30a", ".", "m"), which is what more than 4
  // asks. Length 3 demands two-digit minutes, so "10:5a.m." does not take this form.
  bool colon_form = more_before(token, 4) && length == 3 && !is_separator_kind(colon) &&
                    !is_separator_kind(hour) && text_is(colon, ":") && cardinal_at_most(hour, 12) &&
                    digits_at_most(letter->text, 2, 59);
  // Without the colon the digits are an hour and stop at 12, so a lone "30a.m." is left alone.
  bool plain_form = !colon_form && more_before(token, 2) &&
                    digits_at_most(letter->text, length - 1, 12);
  if (!colon_form && !plain_form) return SX_STATUS_SUCCESS;
  // Saved before the split, after which `letter` holds just the digits.
  char am_pm = letter->text[length - 1];
  sx_status_t status = sx_text_token_split((int32_t)(length - 1), letter, list);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("b6de893");
    return status;
  }
  sx_text_token_t* piece = letter->next;
  if (plain_form) {
    set_hour(letter);
    sx_text_token_t* joined = NULL;
    status = sx_text_token_list_join(list, am_pm == 'a' || am_pm == 'A' ? "AM" : "PM", piece,
                                     token, &joined);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("7b72db5");
      return status;
    }
    // The joined run lives on in its last token, so `token` is the one to type; the quote branch
    // in classify_time relies on the same.
    token->type = SX_NORM_FR_TIME_AM_PM;
    return SX_STATUS_SUCCESS;
  }
  status = merge_am_pm(piece, token, list, am_pm, SX_NORM_FR_TIME_AM_PM);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("1f77f01");
    return status;
  }
  /* The minutes, ":" and hour read from the merged source text. */
  sx_text_token_t* parts[3] = {letter, colon, hour};
  for (sx_text_token_t* part : parts) {
    if (token->source_text != NULL) {
      sx_text_token_share_source(part, token);
    } else {
      if (sx_text_token_set_source(part, "", 0) != SX_STATUS_SUCCESS) return SX_STATUS_OUT_OF_MEMORY;
    }
    // The count drops by 2 but stops at zero: 3 becomes 1, and 1 becomes 0.
    part->pieces_after = part->pieces_after > 2 ? part->pieces_after - 2 : 0;
  }
  token->pieces_before += 3;
  letter->type = SX_NORM_FR_TIME_MINUTES;
  colon->type = SX_NORM_FR_TIME_COLON;
  set_hour(hour);
  return SX_STATUS_SUCCESS;
}

sx_status_t classify_time(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                          sx_text_token_list_t* list) {
  const char* text = token->text;
  size_t n = strlen(text);
  sx_text_token_t* prev = token->prev;
  sx_text_token_t* before_prev = prev != NULL ? prev->prev : NULL;
  // The hour must still be a cardinal. Once "30" in 10:30 is typed as minutes, it cannot serve as
  // the hour of a following ":45".
  bool colon_after_hour = text_is(prev, ":") && before_prev != NULL &&
                          before_prev->type == SX_TEXT_TOKEN_TYPE_CARDINAL &&
                          !sx_text_digits_exceed(before_prev->text, 24);

  /* 10:30 */
  if (n == 2 && digits(text) && colon_after_hour && !sx_text_digits_exceed(text, 60)) {
    set_hour(before_prev);
    prev->type = SX_NORM_FR_TIME_COLON;
    token->type = SX_NORM_FR_TIME_MINUTES;
    return SX_STATUS_SUCCESS;
  }
  /* 9h30, 14h30; 9h30m (the last letter dropped) */
  bool h_second_last = (n == 4 && text[1] == 'h') || (n >= 5 && text[n - 3] == 'h');
  // Offsets count from the end, so the hour may have one or two digits: in "9h30m" and "14h30m"
  // the "h" is fourth from last. This is only a quick filter; the digit runs are checked below.
  bool trailing_letter = n >= 5 && text[n - 4] == 'h' && !is_digit(text[n - 1]);
  if ((h_second_last || trailing_letter) && is_digit(text[0])) {
    // Leaves the extra letter out of the minutes: for "9h30m" end is 4, and 4 - 1 - 1 gives two
    // minute digits.
    size_t end = trailing_letter ? n - 1 : n;
    size_t hour_digits = 0;
    while (is_digit(text[hour_digits])) ++hour_digits;
    const char* minutes = text + hour_digits + 1;
    size_t minute_digits = end - hour_digits - 1;
    // A failed check does not end the function; the token goes on to the later shapes.
    if (text[hour_digits] == 'h' && digits_at_most(text, hour_digits, 24) &&
        digits_at_most(minutes, minute_digits, 60)) {
      if (trailing_letter) {
        // The letter must go before the split, or it would stay attached to the minutes piece.
        sx_status_t status = set_text(token, text, end);
        if (status != SX_STATUS_SUCCESS) return status;
      }
      sx_status_t status = split_hour_h_minutes(classifier, token, list, hour_digits);
      if (status != SX_STATUS_SUCCESS || trailing_letter) return status;
      sx_text_token_t* minutes_token = token->next->next;
      sx_text_token_t* quote = minutes_token->next;
      // Minutes may be followed by a quote mark, as in 9h30'. It is joined to them, giving "30'"
      // as one minutes token.
      if (text_is(quote, "'")) {
        char merged[8];
        size_t m = strlen(minutes_token->text);
        // Needs room for the quote and the terminator. If there is none, the split stands and the
        // quote stays a separate token.
        if (m + 2 > sizeof(merged)) return SX_STATUS_SUCCESS;
        memcpy(merged, minutes_token->text, m);
        memcpy(merged + m, "'", 2);
        sx_text_token_t* out = NULL;
        status = sx_text_token_list_join(list, merged, minutes_token, quote, &out);
        if (status != SX_STATUS_SUCCESS) {
          SX_PUSH_TAG("7b72db5");
          return status;
        }
        quote->type = SX_NORM_FR_TIME_MINUTES;
      }
      return SX_STATUS_SUCCESS;
    }
  }
  /* 5 pm, 10:30 am */
  if (n == 2 && am_pm(text) && prev != NULL && prev->type == SX_NORM_FR_SEPARATOR &&
      before_prev != NULL) {
    sx_text_token_t* t = before_prev;
    bool clock = t->type == SX_NORM_FR_TIME_MINUTES || t->type == SX_NORM_FR_TIME_HOUR;
    // A plain number counts as an hour only up to 12 and only at the start of a run, so the tail
    // of a longer number is not taken.
    bool lone_hour = t->type == SX_TEXT_TOKEN_TYPE_CARDINAL && !sx_text_digits_exceed(t->text, 12) &&
                     (t->prev == NULL || t->prev->kind == SX_TEXT_TOKEN_KIND_SEPARATOR);
    if (clock || lone_hour) {
      sx_status_t status = sx_text_upper_inplace(token->text);
      if (status != SX_STATUS_SUCCESS) {
        SX_PUSH_TAG("25590ac");
        return status;
      }
      token->type = SX_NORM_FR_TIME_AM_PM;
      // Only the gender changes: in "5 pm" the 5 stays a cardinal, now feminine.
      t->gender = SX_TEXT_GENDER_FEMININE;
      return SX_STATUS_SUCCESS;
    }
  }
  /* 10 a.m., 10:30 p.m.: "a", ".", "m", "." after a clock time or an hour */
  if (strcmp(text, ".") == 0 && is_m(prev) && more_before(token, 4) && text_is(before_prev, ".")) {
    sx_text_token_t* letter = before_prev->prev;
    sx_text_token_t* hour = letter->prev != NULL ? letter->prev->prev : NULL;
    if (letter->text[0] != '\0' && letter->text[1] == '\0' && is_am_pm_letter(letter->text[0]) &&
        hour != NULL &&
        (hour->type == SX_NORM_FR_TIME_MINUTES || hour->type == SX_NORM_FR_TIME_HOUR ||
         cardinal_at_most(hour, 12))) {
      sx_status_t status = merge_am_pm(letter, token, list, letter->text[0], SX_NORM_FR_TIME_AM_PM);
      if (status != SX_STATUS_SUCCESS) {
        SX_PUSH_TAG("1f77f01");
        return status;
      }
      hour->gender = SX_TEXT_GENDER_FEMININE;
      return SX_STATUS_SUCCESS;
    }
  }
  /* 10:30pm */
  if (n == 4 && is_digit(text[0]) && is_digit(text[1]) && am_pm(text + 2) && colon_after_hour &&
      digits_at_most(text, 2, 59)) {
    set_hour(before_prev);
    prev->type = SX_NORM_FR_TIME_COLON;
    return split_am_pm(token, list, 2, SX_NORM_FR_TIME_MINUTES);
  }
  /* 5pm, 10pm */
  bool starts_run = prev == NULL || prev->kind == SX_TEXT_TOKEN_KIND_SEPARATOR ||
                    prev->type == SX_NORM_FR_SEPARATOR;
  // starts_run keeps digits that continue a longer run from being read as an hour. "5pm" is cut
  // after 1 byte and "10pm" after 2, while "13pm" exceeds 12 and stays whole.
  if (starts_run && n == 3 && is_digit(text[0]) && am_pm(text + 1)) {
    return split_am_pm(token, list, 1, SX_NORM_FR_TIME_HOUR);
  }
  if (starts_run && n == 4 && digits_at_most(text, 2, 12) && am_pm(text + 2)) {
    return split_am_pm(token, list, 2, SX_NORM_FR_TIME_HOUR);
  }
  /* 10a.m., 10:30p.m. */
  if (strcmp(text, ".") == 0 && is_m(prev) && text_is(before_prev, ".")) {
    return dotted_am_pm(token, list);
  }
  return SX_STATUS_SUCCESS;
}

}  // namespace

/* Rule 12: clock times; every hour is feminine (HEURE). */
sx_status_t sx_norm_fr_classify_time(const sx_norm_classifier_t* classifier,
                                     sx_text_token_t* token, sx_text_token_list_t* list) {
  // A token that fails this check is left untouched, and the call still reports success.
  if (!sx_norm_class_below(classifier, token, 3.0f)) return SX_STATUS_SUCCESS;
  sx_status_t status = classify_time(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG(sx_norm_fr_romance_of(classifier)->time_tag);
  return status;
}
