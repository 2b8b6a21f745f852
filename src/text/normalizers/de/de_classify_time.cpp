/* German clock-time rule: 10:30, 10 Uhr, 10:30 Uhr, 10Uhr, 10:30Uhr, and
 * 14.30 before Uhr or after a word that asks for a time (um 14.30). */
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/common/rule_steps.h"
#include "text/normalizers/de/de.h"
#include "text/normalizers/de/de_rules.h"
#include "text/normalizers/tables.h"

using namespace sx_norm;

static bool cardinal_at_most(const sx_text_token_t* token, int64_t bound) {
  if (token == NULL || token->type != SX_TEXT_TOKEN_TYPE_CARDINAL) return false;
  int64_t v = small_value(token->text);
  return v >= 0 && v <= bound;
}

static int two_digit_value(const char* text) { return (text[0] - '0') * 10 + (text[1] - '0'); }

/* "uhr" in any case, at `text`, ending the text. */
static bool is_uhr(const char* text) {
  return (text[0] == 'u' || text[0] == 'U') && (text[1] == 'h' || text[1] == 'H') &&
         (text[2] == 'r' || text[2] == 'R') && text[3] == '\0';
}

static bool is_separator_or_missing(const sx_text_token_t* token) {
  return token == NULL || token->type == SX_NORM_DE_SEPARATOR || opens_aside(token);
}

/* Cuts the digits off a token "<digits>UHR": the digits keep `digit_type`,
 * the rest becomes UHR. */
static sx_status_t split_uhr(sx_text_token_t* token, sx_text_token_list_t* list, int32_t n,
                             int32_t digit_type) {
  sx_status_t status = sx_text_token_split(n, token, list);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("b6de893");
    return status;
  }
  status = set_text(token->next, "UHR", 3);
  if (status != SX_STATUS_SUCCESS) return status;
  token->type = digit_type;
  token->next->type = SX_NORM_DE_TIME_UHR;
  return SX_STATUS_SUCCESS;
}

/* Whether the token before an hour is a range dash after a time
 * (9.00-17.00). */
static bool after_time_range(const sx_text_token_t* hour) {
  const sx_text_token_t* dash = hour->prev;
  return dash != NULL && dash->type == SX_TEXT_TOKEN_TYPE_RANGE_DASH && dash->prev != NULL &&
         dash->prev->type == SX_NORM_DE_TIME_MINUTES;
}

/* Whether `minutes` ends a time written with a dot (14.30), read as such
 * before UHR: an hour of one or two digits that follows a space, nothing
 * or a range dash after a time, ".", and two digits of at most 59, all
 * written together. */
static bool dotted_time(const sx_text_token_t* minutes) {
  const sx_text_token_t* dot = minutes != NULL ? minutes->prev : NULL;
  const sx_text_token_t* hour = dot != NULL ? dot->prev : NULL;
  return hour != NULL && minutes->type == SX_TEXT_TOKEN_TYPE_CARDINAL && strlen(minutes->text) == 2 &&
         two_digit_value(minutes->text) <= 59 && text_is(dot, ".") && !dot->space_follows &&
         !hour->space_follows && strlen(hour->text) <= 2 && cardinal_at_most(hour, 24) &&
         (hour->prev == NULL || hour->prev->space_follows || sx_norm_de_is_separator(hour->prev) ||
          opens_aside(hour->prev) || after_time_range(hour));
}

static void type_time(sx_text_token_t* hour, sx_text_token_t* colon, sx_text_token_t* minutes) {
  hour->type = SX_NORM_DE_TIME_HOUR;
  colon->type = SX_NORM_DE_TIME_COLON;
  minutes->type = SX_NORM_DE_TIME_MINUTES;
}

/* Whether `minutes` end the first of two times written with a dot and a
 * range dash between them, the second before UHR (9.00-18.00 Uhr). */
static bool range_to_uhr(const sx_text_token_t* minutes) {
  const sx_text_token_t* dash = minutes->next;
  if (dash == NULL || minutes->space_follows || !text_is(dash, "-") || dash->space_follows) return false;
  const sx_text_token_t* hour = dash->next;
  const sx_text_token_t* dot = hour != NULL ? hour->next : NULL;
  const sx_text_token_t* end = dot != NULL ? dot->next : NULL;
  if (end == NULL || !digits(hour->text) || strlen(hour->text) > 2 || !text_is(dot, ".") ||
      hour->space_follows || dot->space_follows || !digits_n(end->text, 2) || end->text[2] != '\0') {
    return false;
  }
  return end->next != NULL && sx_norm_de_is_separator(end->next) && end->next->next != NULL &&
         is_uhr(end->next->next->text);
}

/* Whether `hour` follows a day of the week, written out or short and
 * capitalised, its dot glued or not (Mo–Fr 9.00, Sa. 10.00), or a time and
 * UND (9.00–12.00 und 14.00–18.00). */
static bool after_weekday_or_time(const sx_text_token_t* hour) {
  if (hour->prev == NULL || !sx_norm_de_is_separator(hour->prev)) return false;
  const sx_text_token_t* day = sx_norm_de_before(hour);
  if (day != NULL && same_letters(day->text, "UND")) {
    const sx_text_token_t* time = sx_norm_de_before(day);
    return time != NULL && (time->type == SX_NORM_DE_TIME_MINUTES || time->type == SX_NORM_DE_TIME_UHR);
  }
  if (day != NULL && text_is(day, ".") && day->prev != NULL && !day->prev->space_follows) day = day->prev;
  return day != NULL && day->text[0] >= 'A' && day->text[0] <= 'Z' && sx_norm_de_range_reads_on(day);
}

/* Whether a time written with a dot ends at `minutes` without "Uhr" after
 * it: its hour follows a word that asks for a time (um 14.30, von 9.00 bis
 * 18.00 Uhr, ab 8.00), a day of the week or a time and UND (Mo–Fr
 * 9.00-12.00 und 14.00-18.00) or a range dash after a time (9.00-17.00),
 * and no unit or currency follows it (um 14.30 Euro). Upper-casing
 * failures pass their status up. */
static sx_status_t time_asked(const sx_norm_classifier_t* classifier, const sx_text_token_t* minutes,
                              bool* asked) {
  static const char* const kTimeWords[] = {"UM",        "VON",           "BIS",           "AB",
                                           "GEGEN",     "ZWISCHEN",      "ÖFFNUNGSZEITEN", "ÖFFNUNGSZEIT",
                                           "GEÖFFNET",  "SPRECHZEITEN"};
  static const char* const kAmountWords[] = {"EURO", "CENT", "DOLLAR", "PROZENT", "GRAD"};
  *asked = false;
  if (!dotted_time(minutes)) return SX_STATUS_SUCCESS;
  const sx_text_token_t* hour = minutes->prev->prev;
  if (!after_time_range(hour) && !range_to_uhr(minutes) && !after_weekday_or_time(hour)) {
    bool time_word = false;
    sx_status_t status = follows_word_of(classifier, hour, kTimeWords, 10, &time_word);
    if (status != SX_STATUS_SUCCESS || !time_word) return status;
  }
  bool amount = false;
  sx_status_t status = counts_amount(classifier, minutes, kAmountWords, 5, &amount);
  *asked = !amount;
  return status;
}

static sx_status_t classify_time(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                 sx_text_token_list_t* list) {
  const char* text = token->text;
  size_t n = strlen(text);
  sx_text_token_t* colon = token->prev;
  sx_text_token_t* hour = colon != NULL ? colon->prev : NULL;
  bool after_hour = hour != NULL && text_is(colon, ":") && cardinal_at_most(hour, 24);

  /* Minutes after "hour:". */
  if (n == 2 && digits(text) && after_hour && small_value(text) <= 60) {
    hour->type = SX_NORM_DE_TIME_HOUR;
    colon->type = SX_NORM_DE_TIME_COLON;
    token->type = SX_NORM_DE_TIME_MINUTES;
    return SX_STATUS_SUCCESS;
  }
  /* A time written with a dot after a word that asks for one (um 14.30). */
  if (n == 2 && digits(text) && token->type == SX_TEXT_TOKEN_TYPE_CARDINAL) {
    bool asked = false;
    sx_status_t status = time_asked(classifier, token, &asked);
    if (status != SX_STATUS_SUCCESS) return status;
    if (asked) {
      type_time(token->prev->prev, token->prev, token);
      return SX_STATUS_SUCCESS;
    }
  }
  /* UHR after a time or a lone hour, across a space. */
  if (is_uhr(text) && token->prev != NULL && token->prev->type == SX_NORM_DE_SEPARATOR) {
    sx_text_token_t* p = token->prev->prev;
    /* A time written with a dot (14.30 Uhr). */
    if (dotted_time(p)) type_time(p->prev->prev, p->prev, p);
    bool after_time = p != NULL && (p->type == SX_NORM_DE_TIME_MINUTES ||
                                    p->type == SX_NORM_DE_TIME_HOUR);
    bool lone_hour = cardinal_at_most(p, 24) && is_separator_or_missing(p->prev);
    if (after_time || lone_hour) {
      token->type = SX_NORM_DE_TIME_UHR;
      token->text[0] = 'U';
      token->text[1] = 'H';
      token->text[2] = 'R';
    }
    return SX_STATUS_SUCCESS;
  }
  /* Minutes and UHR written together after "hour:" (10:30Uhr). */
  if (n == 5 && digits_n(text, 2) && is_uhr(text + 2) && after_hour && two_digit_value(text) <= 59) {
    sx_status_t status = split_uhr(token, list, 2, SX_NORM_DE_TIME_MINUTES);
    if (status != SX_STATUS_SUCCESS) return status;
    colon->type = SX_NORM_DE_TIME_COLON;
    hour->type = SX_NORM_DE_TIME_HOUR;
    return SX_STATUS_SUCCESS;
  }
  /* An hour and UHR written together (10Uhr, 9Uhr). */
  if (n > 3 && is_separator_or_missing(token->prev)) {
    if (n == 5 && digits_n(text, 2) && is_uhr(text + 2) && two_digit_value(text) <= 24) {
      return split_uhr(token, list, 2, SX_NORM_DE_TIME_HOUR);
    }
    if (n == 4 && digits_n(text, 1) && is_uhr(text + 1)) {
      return split_uhr(token, list, 1, SX_NORM_DE_TIME_HOUR);
    }
  }
  return SX_STATUS_SUCCESS;
}

/* Rule 11: clock times. */
sx_status_t sx_norm_de_classify_time(const sx_norm_classifier_t* classifier,
                                     sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 3.0f)) return SX_STATUS_SUCCESS;
  sx_status_t status = classify_time(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("7e7e73a");
  return status;
}
