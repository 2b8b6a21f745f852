/* Japanese clock times (rule 10): "10:30", "10:30:15", "3 pm", "3 a.m.",
 * "10:30pm", "7pm", "10:30a.m.", "7a.m.". */
#include <string.h>

#include "base/error.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/ja/ja_rules.h"
#include "text/normalizers/ja/ja_types.h"

using namespace sx_norm;

namespace {

bool is_m(const sx_text_token_t* t) { return text_is(t, "m") || text_is(t, "M"); }
bool is_separator_kind(const sx_text_token_t* t) { return t != NULL && t->kind == SX_TEXT_TOKEN_KIND_SEPARATOR; }
bool is_am_pm_word(const char* text) {
  return strcmp(text, "am") == 0 || strcmp(text, "pm") == 0 || strcmp(text, "AM") == 0 || strcmp(text, "PM") == 0;
}
/* "am" or "pm" in any case at `text` (two bytes). */
bool is_am_pm_pair(const char* text) { return is_am_pm_letter(text[0]) && (text[1] == 'm' || text[1] == 'M'); }

/* The n bytes at `text` are digits whose value lies in low..high. */
bool value_in(const char* text, size_t n, int64_t low, int64_t high) {
  // Up to three digits are copied so that small_value gets a terminated string. The zeroed fourth
  // byte is the terminator, which is why four or more bytes are refused along with an empty run.
  char number[4] = {0, 0, 0, 0};
  if (n == 0 || n >= sizeof(number) || !digits_n(text, n)) return false;
  memcpy(number, text, n);
  const int64_t v = small_value(number);
  return v >= low && v <= high;
}

/* A cardinal token whose value lies in low..high. */
bool hour_number(const sx_text_token_t* t, int64_t low, int64_t high) {
  if (t == NULL || t->type != SX_TEXT_TOKEN_TYPE_CARDINAL) return false;
  const int64_t v = small_value(t->text);
  return v >= low && v <= high;
}

// True once an earlier token's pass has typed the number, so "10:30 pm" still takes its "pm"
// although "30" is minutes by then and no longer a cardinal.
bool hour_or_minutes(const sx_text_token_t* t) {
  return t != NULL && (t->type == SX_NORM_JA_TYPE_TIME_HOUR || t->type == SX_NORM_JA_TYPE_TIME_MINUTES);
}

/* The written "a.m." (`first` to `token`) becomes one AM or PM token. */
sx_status_t merge_am(sx_text_token_list_t* list, sx_text_token_t* first, sx_text_token_t* token) {
  // The letter that decides between AM and PM is read from `first` before the merge. `token` is
  // the one that stays in the list, and callers go on using it afterwards.
  sx_status_t status = merge_am_pm(first, token, list, first->text[0], SX_NORM_JA_TYPE_AM_PM);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("1f77f01");
  return status;
}

// Checks nothing itself: its callers have already tested the ranges and that the three tokens
// stand in a row.
void set_time(sx_text_token_t* hour, sx_text_token_t* colon, sx_text_token_t* minutes) {
  hour->type = SX_NORM_JA_TYPE_TIME_HOUR;
  colon->type = SX_NORM_JA_TYPE_TIME_COLON;
  minutes->type = SX_NORM_JA_TYPE_TIME_MINUTES;
}

sx_status_t classify_time(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                          sx_text_token_list_t* list) {
  const char* text = token->text;
  const size_t n = strlen(text);
  // The steps below test k before they read through t2, t3 or t5, since near the start of the text
  // those tokens do not exist.
  const int32_t k = tokens_before(token, 5); /* the rules look five tokens back */
  sx_text_token_t* t1 = back(token, 1);
  sx_text_token_t* t2 = back(token, 2);
  sx_text_token_t* t3 = back(token, 3);

  /* 1. Seconds after "M:", minutes after "H:". */
  if (n == 2 && k >= 2 && text_is(t1, ":") && value_in(text, 2, 0, 59)) {
    // In "10:30:15" the token "30" was typed as minutes when its own turn came, so at "15" this
    // branch makes the second colon and the seconds. It relies on tokens being classified from
    // left to right.
    if (t2->type == SX_NORM_JA_TYPE_TIME_MINUTES && value_in(t2->text, strlen(t2->text), 0, 59)) {
      t1->type = SX_NORM_JA_TYPE_TIME_COLON;
      token->type = SX_NORM_JA_TYPE_TIME_SECONDS;
      return SX_STATUS_SUCCESS;
    }
    // "10:30" lands here at "30", and the hour and colon are typed backwards from the minutes. The
    // hour must still be a cardinal, so "0:30" and "25:30" are left alone.
    if (hour_number(t2, 1, 24)) {
      set_time(t2, t1, token);
      return SX_STATUS_SUCCESS;
    }
  }
  /* 2. "am" or "pm" after a space. */
  if (is_am_pm_word(text) && t1 != NULL && t1->type == SX_NORM_JA_TYPE_SEPARATOR_SPACE && t2 != NULL) {
    // A bare number becomes the hour only when it starts the text or follows a separator. A number
    // glued to something before it stays as it is, and then the "pm" is not typed either.
    if (hour_number(t2, 0, 12) && (t3 == NULL || is_separator_kind(t3))) t2->type = SX_NORM_JA_TYPE_TIME_HOUR;
    if (hour_or_minutes(t2)) {
      // Clearing bit 0x20 turns an ASCII small letter into its capital ('p' 0x70 to 'P' 0x50) and
      // leaves a capital as it is. The length stays two, so the text can be changed in place.
      token->text[0] = (char)(token->text[0] & ~0x20);
      token->text[1] = 'M';
      token->type = SX_NORM_JA_TYPE_AM_PM;
    }
    return SX_STATUS_SUCCESS;
  }
  /* 3. "a.m." written as four tokens after a time or a number. */
  sx_text_token_t* t5 = back(token, 5);
  // For "3 a.m." the tokens are "3", " ", "a", ".", "m", "." and the rule fires on the last ".",
  // with t3 the "a" and t5 the "3". For "10:30 a.m." t5 is the "30", already minutes.
  if (strcmp(text, ".") == 0 && k >= 5 && is_m(t1) && text_is(t2, ".") && strlen(t3->text) == 1 &&
      is_am_pm_letter(t3->text[0]) && (hour_number(t5, 0, 12) || hour_or_minutes(t5))) {
    sx_status_t status = merge_am(list, t3, token);
    if (status != SX_STATUS_SUCCESS) return status;
    // The number is looked up again because the merge has changed the list. Minutes keep their
    // type; only a cardinal at the start or after a space turns into an hour.
    sx_text_token_t* hour = before(classifier->settings, token);
    if (hour != NULL && hour->type == SX_TEXT_TOKEN_TYPE_CARDINAL &&
        (hour->prev == NULL || hour->prev->type == SX_NORM_JA_TYPE_SEPARATOR_SPACE)) {
      hour->type = SX_NORM_JA_TYPE_TIME_HOUR;
    }
    return SX_STATUS_SUCCESS;
  }
  /* 4. "MMam" after "H:". */
  if (n == 4 && is_am_pm_pair(text + 2) && value_in(text, 2, 0, 59) && k >= 2 && text_is(t1, ":") &&
      hour_number(t2, 0, 24)) {
    sx_status_t status = split_at(token, list, 2);
    if (status != SX_STATUS_SUCCESS) return status;
    set_time(t2, t1, token);
    token->next->type = SX_NORM_JA_TYPE_AM_PM;
    return SX_STATUS_SUCCESS;
  }
  /* 5. "7pm" or "11am" at the start or after a space. */
  if ((t1 == NULL || is_separator_kind(t1)) && (n == 3 || n == 4) && is_am_pm_pair(text + n - 2) &&
      value_in(text, n - 2, 0, 12)) {
    sx_status_t status = split_at(token, list, n - 2);
    if (status != SX_STATUS_SUCCESS) return status;
    sx_text_token_t* letters = token->next;
    status = set_text(letters, is_am_pm_letter(letters->text[0]) && (letters->text[0] | 0x20) == 'a' ? "AM" : "PM", 2);
    if (status != SX_STATUS_SUCCESS) return status;
    // The types are set last, so a failed cut or text change leaves neither part marked as a time.
    token->type = SX_NORM_JA_TYPE_TIME_HOUR;
    letters->type = SX_NORM_JA_TYPE_AM_PM;
    return SX_STATUS_SUCCESS;
  }
  // Only a final "." after "." and "m", all glued, goes on from here. x is then the token that
  // ends in the first letter, such as "30a" or "7a".
  if (strcmp(text, ".") != 0 || k < 3 || !is_m(t1) || !text_is(t2, ".") || is_separator_kind(t1) ||
      is_separator_kind(t2) || is_separator_kind(t3)) {
    return SX_STATUS_SUCCESS;
  }
  sx_text_token_t* x = t3;
  const size_t xn = strlen(x->text);
  /* 6. "H:MMa.m.". */
  sx_text_token_t* colon = x->prev;
  sx_text_token_t* hour = colon != NULL ? colon->prev : NULL;
  // This must come before step 7: in "10:05a.m." x is "05a", which step 7 would take for the hour
  // 5.
  if (k >= 5 && xn == 3 && value_in(x->text, 2, 0, 59) && is_am_pm_letter(x->text[2]) && text_is(colon, ":") &&
      !is_separator_kind(hour) && hour_number(hour, 0, 12)) {
    sx_status_t status = split_at(x, list, 2);
    // The cut has to come first, since the merge starts at the letter it splits off into x->next.
    // The shared span then makes hour to "a.m." one written piece.
    if (status == SX_STATUS_SUCCESS) status = merge_am(list, x->next, token);
    if (status == SX_STATUS_SUCCESS) status = sx_text_token_list_share_span(hour, token);
    if (status != SX_STATUS_SUCCESS) return status;
    set_time(hour, colon, x);
    return SX_STATUS_SUCCESS;
  }
  /* 7. "Ha.m.". */
  if ((xn == 2 || xn == 3) && is_am_pm_letter(x->text[xn - 1]) && value_in(x->text, xn - 1, 0, 12)) {
    sx_status_t status = split_at(x, list, xn - 1);
    if (status == SX_STATUS_SUCCESS) status = merge_am(list, x->next, token);
    if (status == SX_STATUS_SUCCESS) status = sx_text_token_list_share_span(x, token);
    if (status != SX_STATUS_SUCCESS) return status;
    x->type = SX_NORM_JA_TYPE_TIME_HOUR;
  }
  return SX_STATUS_SUCCESS;
}

}  // namespace

sx_status_t sx_norm_ja_classify_time(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                     sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 3.0f)) return SX_STATUS_SUCCESS;
  sx_status_t status = classify_time(classifier, token, list);
  // Added on top of any tag pushed deeper down, so a failed merge leaves "1f77f01" and then this
  // one.
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("14d97b9");
  return status;
}
