/* English clock-time rule: 10:30, 10:30 pm, 5pm, 10 a.m., 10:30a.m. */
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/en/en_rules.h"
#include "text/utf8.h"

using namespace sx_en;

// Marks the parts of a clock time by looking back from the token being classified at the tokens
// before it, and writes the result into their type fields. It relies on those earlier tokens being
// typed already: a bare hour must be a cardinal by then, and "pm" after "10:30" is accepted
// because "30" was typed as minutes when it was reached. Forms written in one piece, such as "5pm"
// or "10a.m.", are split so that number and marker become separate tokens. A token that fits no
// form keeps its type and the result is still success.
static bool is_am_pm(const char* s) {
  return is_am_pm_letter(s[0]) && (s[1] == 'm' || s[1] == 'M') && s[2] == '\0';
}

// The bound is inclusive, and a negative result from small_value is refused. A null token gives
// false, so callers may pass a neighbour unchecked.
static bool cardinal_at_most(const sx_text_token_t* token, int64_t bound) {
  if (token == NULL || token->type != SX_TEXT_TOKEN_TYPE_CARDINAL) return false;
  int64_t v = small_value(token->text);
  return v >= 0 && v <= bound;
}

// Compares the whole word, so the caller must pass upper case; "twenty" would not match.
static bool is_hour_word(const char* upper) {
  static const char* const kWords[] = {
      "ONE",      "TWO",     "THREE",     "FOUR",     "FIVE",     "SIX",     "SEVEN",
      "EIGHT",    "NINE",    "TEN",       "ELEVEN",   "TWELVE",   "THIRTEEN", "FOURTEEN",
      "FIFTEEN",  "SIXTEEN", "SEVENTEEN", "EIGHTEEN", "NINETEEN", "TWENTY",  "THIRTY",
      "FORTY",    "FIFTY"};
  for (const char* w : kWords) {
    if (strcmp(upper, w) == 0) return true;
  }
  return false;
}

static sx_status_t classify_time(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                 sx_text_token_list_t* list) {
  const char* text = token->text;
  size_t n = strlen(text);
  sx_text_token_t* prev = token->prev;

  /* Minutes: two digits after ":" after an hour. */
  if (n == 2 && digits(text) && prev != NULL && text_is(prev, ":") && prev->prev != NULL &&
      cardinal_at_most(prev->prev, 24) && small_value(text) <= 60) {
    // All three tokens change together once the minutes are seen. For "10:30" this happens at
    // "30", so until then "10" is still a plain cardinal.
    prev->prev->type = SX_NORM_EN_TIME_HOUR;
    prev->type = SX_NORM_EN_TIME_COLON;
    token->type = SX_NORM_EN_TIME_MINUTES;
    return SX_STATUS_SUCCESS;
  }

  /* "am"/"pm" after a time, an hour of its own, or an hour word. */
  if ((strcmp(text, "am") == 0 || strcmp(text, "pm") == 0 || strcmp(text, "AM") == 0 ||
       strcmp(text, "PM") == 0) &&
      prev != NULL && is_separator(prev) && prev->prev != NULL) {
    sx_text_token_t* hour = prev->prev;
    bool fits = hour->type == SX_NORM_EN_TIME_MINUTES || hour->type == SX_NORM_EN_TIME_HOUR;
    // A bare number counts only if it opens the list or follows a separator, so digits that end a
    // longer written form are not taken for an hour.
    if (!fits && cardinal_at_most(hour, 12)) {
      fits = hour->prev == NULL || is_separator(hour->prev);
    }
    if (!fits) {
      char* upper = NULL;
      // Works on an allocated copy because the text of the earlier token must stay as written; the
      // copy is freed before the result is used.
      sx_status_t status = upper_copy(hour->text, &upper);
      if (status != SX_STATUS_SUCCESS) return status;
      fits = is_hour_word(upper);
      free(upper);
    }
    if (fits) {
      token->type = SX_NORM_EN_TIME_AM_PM;
      return sx_text_upper_inplace(token->text);
    }
    return SX_STATUS_SUCCESS;
  }

  if (strcmp(text, ".") == 0 && prev != NULL && (text_is(prev, "m") || text_is(prev, "M"))) {
    sx_text_token_t* dot = prev->prev;
    sx_text_token_t* letter = dot != NULL ? dot->prev : NULL;
    if (dot == NULL || !text_is(dot, ".") || letter == NULL) return SX_STATUS_SUCCESS;
    /* "a", ".", "m", "." after a time or an hour. */
    if (strlen(letter->text) == 1 && is_am_pm_letter(letter->text[0])) {
      // Steps over whatever token stands before the letter. In "10 a.m." that is the space, so
      // hour lands on "10".
      sx_text_token_t* hour = letter->prev != NULL ? letter->prev->prev : NULL;
      if (hour != NULL && (hour->type == SX_NORM_EN_TIME_MINUTES ||
                           hour->type == SX_NORM_EN_TIME_HOUR || cardinal_at_most(hour, 12))) {
        return merge_am_pm(letter, token, list, letter->text[0], SX_NORM_EN_TIME_AM_PM);
      }
      return SX_STATUS_SUCCESS;
    }
    /* "10a", ".", "m", "." or "10", ":", "30a", ".", "m", ".". */
    size_t length = strlen(letter->text);
    // One or two digits and a letter are required, so at most two bytes are copied into number and
    // its last zero remains as the terminator.
    if (length < 2 || length > 3 || is_separator(letter) || is_separator(dot) ||
        is_separator(prev) || !is_am_pm_letter(letter->text[length - 1]) ||
        !digits_n(letter->text, length - 1)) {
      return SX_STATUS_SUCCESS;
    }
    char number[3] = {0, 0, 0};
    memcpy(number, letter->text, length - 1);
    int64_t value = small_value(number);
    sx_text_token_t* colon = letter->prev;
    // For "10:30a.m." the letter token is "30a": length 3, value 30, a colon before it and an hour
    // of 10 before that.
    bool minutes = length == 3 && colon != NULL && text_is(colon, ":") && colon->prev != NULL &&
                   cardinal_at_most(colon->prev, 12) && value <= 59;
    // Without a colon the digits must be the hour itself: "10a.m." goes on, "30a.m." is left
    // alone.
    if (!minutes && value > 12) return SX_STATUS_SUCCESS;
    // Read before the split, which takes this last character away from the token.
    char am_pm = letter->text[length - 1];
    sx_status_t status = sx_text_token_split((int32_t)(length - 1), letter, list);
    if (status != SX_STATUS_SUCCESS) return status;
    sx_text_token_t* piece = letter->next;
    status = merge_am_pm(piece, token, list, am_pm, SX_NORM_EN_TIME_AM_PM);
    if (status != SX_STATUS_SUCCESS) return status;
    // Held at zero when there are fewer than three pieces: 5 becomes 2, and 2 becomes 0.
    letter->pieces_after = letter->pieces_after > 3 ? letter->pieces_after - 3 : 0;
    // The types are set only after the split and the merge have succeeded, so an error leaves the
    // colon and the hour as they were.
    if (minutes) {
      letter->type = SX_NORM_EN_TIME_MINUTES;
      colon->type = SX_NORM_EN_TIME_COLON;
      colon->prev->type = SX_NORM_EN_TIME_HOUR;
    } else {
      letter->type = SX_NORM_EN_TIME_HOUR;
    }
    return SX_STATUS_SUCCESS;
  }

  /* Digits written together with am/pm: 05pm after "10:", or 5pm, 11am. */
  if ((n == 3 || n == 4) && is_am_pm(text + n - 2) && digits_n(text, n - 2)) {
    char number[3] = {0, 0, 0};
    memcpy(number, text, n - 2);
    int64_t value = small_value(number);
    // Minutes need two digits, hence n == 4: "05pm" after "10:" qualifies, while "5pm" after a
    // colon does not and is read as an hour.
    bool minutes = n == 4 && prev != NULL && text_is(prev, ":") && prev->prev != NULL &&
                   cardinal_at_most(prev->prev, 24) && value <= 59;
    // A single digit is at most 9 and needs no range check. Two digits must be 12 or less, so
    // "45pm" with no hour before it falls through unchanged.
    if (!minutes && (n == 3 || value <= 12)) {
      sx_status_t status = sx_text_token_split((int32_t)(n - 2), token, list);
      if (status != SX_STATUS_SUCCESS) return status;
      token->type = SX_NORM_EN_TIME_HOUR;
      token->next->type = SX_NORM_EN_TIME_AM_PM;
      return sx_text_upper_inplace(token->next->text);
    }
    if (minutes) {
      sx_status_t status = sx_text_token_split(2, token, list);
      if (status != SX_STATUS_SUCCESS) return status;
      token->type = SX_NORM_EN_TIME_MINUTES;
      token->next->type = SX_NORM_EN_TIME_AM_PM;
      prev->type = SX_NORM_EN_TIME_COLON;
      prev->prev->type = SX_NORM_EN_TIME_HOUR;
      return sx_text_upper_inplace(token->next->text);
    }
  }
  return SX_STATUS_SUCCESS;
}

/* Rule 12: clock time. */
sx_status_t sx_norm_en_classify_time(const sx_norm_classifier_t* classifier,
                                     sx_text_token_t* token, sx_text_token_list_t* list) {
  // A token whose class is not below 3.0 is skipped, and that is reported as success rather than
  // as an error.
  if (!sx_norm_class_below(classifier, token, 3.0f)) return SX_STATUS_SUCCESS;
  sx_status_t status = classify_time(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("37e712b");
  return status;
}
