/* Korean clock times (rule 10): "10:30", "3 pm", "3 a.m.", "10:30pm",
 * "7pm", "10:30a.m.", "7a.m.". */
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/ko/ko_rules.h"
#include "text/strings.h"

using namespace sx_norm;

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_m(const sx_text_token_t* t) { return text_is(t, "m") || text_is(t, "M"); }
bool is_separator_kind(const sx_text_token_t* t) { return t->kind == SX_TEXT_TOKEN_KIND_SEPARATOR; }

// Every letter but a or A yields PM, so callers check with is_am_pm_letter first.
const char* am_pm_text(char letter) { return letter == 'a' || letter == 'A' ? "AM" : "PM"; }

/* The n bytes at `text` are digits whose value is at most `bound`. */
bool digits_at_most(const char* text, size_t n, int64_t bound) {
  // Room for three digits and the terminating zero: n of 0 or above 3 is refused before the copy,
  // so the number handed on is always terminated.
  char number[4] = {0, 0, 0, 0};
  if (n == 0 || n >= sizeof(number) || !digits_n(text, n)) return false;
  memcpy(number, text, n);
  return !sx_norm_ko_above(number, bound);
}

bool is_hour_number(const sx_text_token_t* t, int64_t bound) {
  return t != NULL && t->type == SX_TEXT_TOKEN_TYPE_CARDINAL && !sx_norm_ko_above(t->text, bound);
}

/* Merges the written "a.m." (`first` to `token`) into one AM or PM token
 * whose source text is the first piece's followed by the last one's. */
sx_status_t merge_am(sx_text_token_list_t* list, sx_text_token_t* first, sx_text_token_t* token) {
  // The first letter of `first` is passed on as the one that tells AM from PM, so `first` has to
  // start at the "a" or "p", with any digits glued before it already split off.
  sx_status_t status = merge_am_pm(first, token, list, first->text[0], SX_NORM_KO_TYPE_AM_PM);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("1f77f01");
  return status;
}

// Runs on the last token of a time and looks back, retyping earlier tokens once the whole shape is
// known. The first rule that matches returns, and text that fits none succeeds with its tokens
// unchanged. Rule b relies on earlier calls: in "10:30 pm" it finds the "30" that rule a typed as
// minutes when that token had its turn.
sx_status_t classify_time(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                          sx_text_token_list_t* list) {
  const sx_norm_language_t* settings = classifier->settings;
  const char* text = token->text;
  const size_t n = strlen(text);
  const int32_t k = tokens_before(token, 5); /* the rules look five tokens back */
  sx_text_token_t* t1 = back(token, 1);
  sx_text_token_t* t2 = back(token, 2);
  sx_text_token_t* t3 = back(token, 3);

  if (t1 != NULL) {
    /* a. minutes after "H:". */
    if (n == 2 && digits_n(text, 2) && k >= 2 && text_is(t1, ":") && is_hour_number(t2, 24) &&
        !sx_norm_ko_above(text, 60)) {
      t2->type = SX_NORM_KO_TYPE_TIME_HOUR;
      t1->type = SX_NORM_KO_TYPE_TIME_COLON;
      token->type = SX_NORM_KO_TYPE_TIME_MINUTES;
      return SX_STATUS_SUCCESS;
    }
    /* b. "am" or "pm" after a space. */
    if ((strcmp(text, "am") == 0 || strcmp(text, "pm") == 0 || strcmp(text, "AM") == 0 ||
         strcmp(text, "PM") == 0) &&
        t1->type == SX_NORM_KO_TYPE_SEPARATOR_SPACE && t2 != NULL &&
        (t2->type == SX_NORM_KO_TYPE_TIME_MINUTES || t2->type == SX_NORM_KO_TYPE_TIME_HOUR ||
         (is_hour_number(t2, 12) && (t3 == NULL || is_separator_kind(t3))))) {
      // Minutes keep their type here. Only a bare number, as in "3 pm", becomes the hour, and it
      // had to be at most 12 and stand at the start or after a separator.
      if (t2->type == SX_TEXT_TOKEN_TYPE_CARDINAL) t2->type = SX_NORM_KO_TYPE_TIME_HOUR;
      // Clearing bit 0x20 makes an ASCII letter upper case and leaves capitals alone ("pm" to
      // "PM"). The length stays 2, so the text is edited in place.
      token->text[0] = (char)(token->text[0] & ~0x20);
      token->text[1] = 'M';
      token->type = SX_NORM_KO_TYPE_AM_PM;
      return SX_STATUS_SUCCESS;
    }
    /* c. "a.m." written as four tokens after a number. */
    sx_text_token_t* t5 = back(token, 5);
    // For "3 a.m." the pieces are "3", a space, "a", ".", "m", ".", so t3 is the letter and t5 the
    // number. Testing k >= 5 first is what makes reading t3 and t5 without a NULL check possible.
    if (strcmp(text, ".") == 0 && k >= 5 && is_m(t1) && text_is(t2, ".") && strlen(t3->text) == 1 &&
        is_am_pm_letter(t3->text[0]) &&
        (t5->type == SX_NORM_KO_TYPE_TIME_MINUTES || t5->type == SX_NORM_KO_TYPE_TIME_HOUR ||
         is_hour_number(t5, 12))) {
      sx_status_t status = merge_am(list, t3, token);
      if (status != SX_STATUS_SUCCESS) return status;
      // The hour is looked up afresh from `token`, which outlives the merge, rather than through
      // the pointers taken before it. Minutes or an hour typed earlier are no longer cardinals and
      // stay as they are.
      sx_text_token_t* hour = before(settings, token);
      if (hour != NULL && hour->type == SX_TEXT_TOKEN_TYPE_CARDINAL && hour->prev != NULL &&
          hour->prev->type == SX_NORM_KO_TYPE_SEPARATOR_SPACE) {
        hour->type = SX_NORM_KO_TYPE_TIME_HOUR;
      }
      return SX_STATUS_SUCCESS;
    }
    /* d. "MMam" after "H:". */
    if (n == 4 && digits_n(text, 2) && is_am_pm_letter(text[2]) && (text[3] == 'm' || text[3] == 'M') &&
        k >= 2 && text_is(t1, ":") && is_hour_number(t2, 24) && digits_at_most(text, 2, 59)) {
      // "30am" after "10:" is cut at 2: `token` keeps "30" and the new next token holds "am".
      sx_status_t status = split_at(token, list, 2);
      if (status != SX_STATUS_SUCCESS) return status;
      token->type = SX_NORM_KO_TYPE_TIME_MINUTES;
      token->next->type = SX_NORM_KO_TYPE_AM_PM;
      t1->type = SX_NORM_KO_TYPE_TIME_COLON;
      t2->type = SX_NORM_KO_TYPE_TIME_HOUR;
      return SX_STATUS_SUCCESS;
    }
  }
  /* e. "7pm" or "11am" alone. */
  if ((t1 == NULL || is_separator_kind(t1)) && (n == 3 || n == 4) &&
      is_am_pm_letter(text[n - 2]) && (text[n - 1] == 'm' || text[n - 1] == 'M') &&
      (n == 3 ? is_digit(text[0]) : digits_at_most(text, 2, 12))) {
    // The length test comes before text[n - 2] is read, since a shorter text would wrap the index.
    // "7pm" is cut at 1 and "11am" at 2; with two digits the hour may not pass 12.
    sx_status_t status = split_at(token, list, n - 2);
    if (status != SX_STATUS_SUCCESS) return status;
    sx_text_token_t* letters = token->next;
    status = set_text(letters, am_pm_text(letters->text[0]), 2);
    if (status != SX_STATUS_SUCCESS) return status;
    token->type = SX_NORM_KO_TYPE_TIME_HOUR;
    letters->type = SX_NORM_KO_TYPE_AM_PM;
    return SX_STATUS_SUCCESS;
  }
  // Only the closing "." of a form with the letter glued to its digits goes on from here: in
  // "7a.m." the pieces are "7a", ".", "m", ".", and t3 is "7a".
  if (t1 == NULL || is_separator_kind(t1) || strcmp(text, ".") != 0 || !is_m(t1) ||
      !text_is(t2, ".") || t3 == NULL) {
    return SX_STATUS_SUCCESS;
  }
  sx_text_token_t* x = t3;
  const size_t xn = strlen(x->text);
  /* f. "H:MMa.m.". */
  sx_text_token_t* colon = x->prev;
  // `hour` is taken only from an existing colon, so the one test hour != NULL below covers both
  // pointers before they are read.
  sx_text_token_t* hour = colon != NULL ? colon->prev : NULL;
  if (k > 4 && xn == 3 && digits_n(x->text, 2) && is_am_pm_letter(x->text[2]) && hour != NULL &&
      !is_separator_kind(t2) && !is_separator_kind(x) && !is_separator_kind(colon) &&
      !is_separator_kind(hour) && text_is(colon, ":") && is_hour_number(hour, 12) &&
      digits_at_most(x->text, 2, 59)) {
    // "30a" is split first, so that x keeps the minutes and x->next is the bare "a" that the merge
    // starts from. The types are set only after all three calls succeed, so a failure leaves none
    // of them half assigned.
    sx_status_t status = split_at(x, list, 2);
    if (status == SX_STATUS_SUCCESS) status = merge_am(list, x->next, token);
    if (status == SX_STATUS_SUCCESS) status = sx_text_token_list_share_span(hour, token);
    if (status != SX_STATUS_SUCCESS) return status;
    x->type = SX_NORM_KO_TYPE_TIME_MINUTES;
    colon->type = SX_NORM_KO_TYPE_TIME_COLON;
    hour->type = SX_NORM_KO_TYPE_TIME_HOUR;
    return SX_STATUS_SUCCESS;
  }
  /* g. "Ha.m.". */
  const size_t hn = xn - 1;
  if (k >= 3 && (xn == 2 || xn == 3) && is_am_pm_letter(x->text[hn]) && !is_separator_kind(t2) &&
      !is_separator_kind(x) && digits_at_most(x->text, hn, 12)) {
    sx_status_t status = split_at(x, list, hn);
    if (status == SX_STATUS_SUCCESS) status = merge_am(list, x->next, token);
    if (status == SX_STATUS_SUCCESS) status = sx_text_token_list_share_span(x, token);
    if (status != SX_STATUS_SUCCESS) return status;
    x->type = SX_NORM_KO_TYPE_TIME_HOUR;
  }
  return SX_STATUS_SUCCESS;
}

}  // namespace

sx_status_t sx_norm_ko_classify_time(const sx_norm_classifier_t* classifier,
                                     sx_text_token_t* token, sx_text_token_list_t* list) {
  // A token that fails this test is left untouched and reported as success, not as an error.
  if (!sx_norm_class_below(classifier, token, 3.0f)) return SX_STATUS_SUCCESS;
  sx_status_t status = classify_time(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("4382a6f");
  return status;
}
