/* The Portuguese classifier rules from rule 3 on, except money and dates
 * (pt_classify_money.cpp, pt_classify_date.cpp). The shared steps of
 * common/rule_steps.h do the range, fraction, symbol, telephone and initial
 * rules, and the units rule with the Portuguese gender on top. */
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/language.h"
#include "text/lexicon.h"
#include "text/normalizer_helpers.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/normalizers/common/rule_steps.h"
#include "text/normalizers/pt/pt.h"
#include "text/normalizers/pt/pt_rules.h"
#include "text/normalizers/pt/pt_tables.h"
#include "text/strings.h"
#include "text/utf8.h"

using namespace sx_norm;

namespace {

const int64_t kLargest = 999999999999999LL;

bool is_number(int32_t type) {
  return type == SX_TEXT_TOKEN_TYPE_CARDINAL || type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL;
}

/* Punctuation that ends what stands before it: punctuation with a space
 * after it, at the end, or before a line break. */
bool punctuation_ends(const sx_norm_language_t* settings, const sx_text_token_t* next) {
  int punctuation = 0;
  if (sx_text_is_punctuation(settings->language, next->text, &punctuation) != SX_STATUS_SUCCESS) {
    return false; /* a malformed character is no punctuation */
  }
  return punctuation && (next->space_follows || next->next == NULL || text_is(next->next, "\n"));
}

}  // namespace

bool sx_norm_pt_amount_ends(const sx_norm_language_t* settings, const sx_text_token_t* token,
                            bool slash_ends) {
  const sx_text_token_t* next = token->next;
  if (token->space_follows || next == NULL) return true;
  if (text_is(next, ",") && !next->space_follows) return true;
  if (text_is(next, ")") || text_is(next, "'") || next->text[0] == '-') return true;
  if (sx_norm_marks_end_word(token) || ends_before_dash_or_rate(token) || plus_ends_word(next)) return true;
  return (slash_ends && next->text[0] == '/') || punctuation_ends(settings, next);
}

namespace {

/* ---- The group merge ---- */

bool is_group(int32_t type) {
  return type == SX_TEXT_TOKEN_TYPE_CARDINAL || type == SX_NORM_PT_TYPE_PHONE_DIGITS;
}

bool is_money(int32_t type) {
  return type == SX_NORM_PT_TYPE_MONEY || type == SX_NORM_PT_TYPE_NEGATIVE_MONEY;
}

bool first_group_fits(const sx_text_token_t* group) {
  size_t n = strlen(group->text);
  if (is_group(group->type)) return n >= 1 && n <= 3;
  if (group->type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL) return n <= 4;
  return is_money(group->type);
}

int32_t merged_type(int32_t last, int32_t first) {
  bool positive = first == SX_TEXT_TOKEN_TYPE_CARDINAL;
  if (last == SX_NORM_PT_TYPE_MONEY) return positive ? SX_NORM_PT_TYPE_MONEY : SX_NORM_PT_TYPE_NEGATIVE_MONEY;
  if (last == SX_NORM_PT_TYPE_ORDINAL) return positive ? SX_NORM_PT_TYPE_ORDINAL : SX_NORM_PT_TYPE_NEGATIVE_ORDINAL;
  return first;
}

const digit_groups_t kDigitGroups = {.separator = ".",
                                     .is_group = is_group,
                                     .first_fits = first_group_fits,
                                     .merged_type = merged_type,
                                     .first_gives_gender = is_money};

const sx_norm_language_t* settings_of(const sx_norm_classifier_t* classifier) {
  return classifier->settings;
}

}  // namespace

sx_status_t sx_norm_pt_merge_digit_groups(sx_text_token_t* token, sx_text_token_list_t* list) {
  sx_status_t status = merge_digit_groups(&sx_norm_pt_settings, &kDigitGroups, token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("5c3a6ab");
  return status;
}

sx_status_t sx_norm_pt_merge_thousands(sx_text_token_t* token, sx_text_token_list_t* list) {
  sx_status_t status = sx_norm_pt_merge_digit_groups(token, list);
  /* not a telephone number's groups (912 345 678, 210 123 456, 800 123 456) */
  if (status != SX_STATUS_SUCCESS || token->type != SX_TEXT_TOKEN_TYPE_CARDINAL ||
      spaced_mobile_number(&sx_norm_pt_settings, token, "2789")) {
    return status;
  }
  status = merge_spaced_thousands(&sx_norm_pt_settings, &kDigitGroups, token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("5c3a6ab");
  return status;
}

sx_status_t sx_norm_pt_merge_around(sx_text_token_list_t* list, sx_text_token_t* first,
                                    const char* mark, sx_text_token_t* last) {
  sx_norm_buffer_t text;
  sx_norm_buffer_init(&text);
  sx_norm_buffer_append(&text, first->text);
  sx_norm_buffer_append(&text, mark);
  sx_norm_buffer_append(&text, last->text);
  char* joined = NULL;
  sx_status_t status = sx_norm_buffer_take(&text, &joined);
  sx_text_token_t* merged = NULL;
  if (status == SX_STATUS_SUCCESS) {
    status = sx_text_token_list_join(list, joined, first, last, &merged);
    if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("1f77f01");
  }
  free(joined);
  return status;
}

/* ---- Rule 3 ---- */

/* The noun after a number gives the number its gender. */
static sx_status_t mark_noun_gender(const sx_norm_classifier_t* classifier, sx_text_token_t* token) {
  char* upper = NULL;
  sx_status_t status = upper_copy(token->text, &upper);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("292cf8b");
    return status;
  }
  int32_t found = sx_text_word_lists_find(classifier->context->word_lists, upper);
  free(upper);
  if (found < 0) {
    token->gender = SX_TEXT_GENDER_NONE;
    return SX_STATUS_SUCCESS;
  }
  sx_text_token_t* number = before(settings_of(classifier), token);
  if (number == NULL || !is_number(number->type)) return SX_STATUS_SUCCESS;
  int32_t gender = found == 0 ? SX_TEXT_GENDER_FEMININE : SX_TEXT_GENDER_MASCULINE;
  number->gender = gender;
  /* 2-3 casas: the first number of the range counts the same noun. */
  sx_text_token_t* dash = number->prev;
  if (dash != NULL && dash->type == SX_TEXT_TOKEN_TYPE_RANGE_DASH && dash->prev != NULL &&
      dash->prev->type == SX_TEXT_TOKEN_TYPE_CARDINAL) {
    dash->prev->gender = gender;
  }
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_pt_classify_number(const sx_norm_classifier_t* classifier,
                                       sx_text_token_t* token, sx_text_token_list_t* list) {
  if (sx_norm_class_below(classifier, token, 1.0f) && digits(token->text)) {
    token->type = SX_TEXT_TOKEN_TYPE_CARDINAL;
    token->gender = SX_TEXT_GENDER_MASCULINE;
    if (strlen(token->text) == 3 && sx_norm_pt_amount_ends(settings_of(classifier), token, true)) {
      return sx_norm_pt_merge_thousands(token, list);
    }
    return SX_STATUS_SUCCESS;
  }
  /* Only a word can be a noun of the lists. */
  if (token->type != SX_TEXT_TOKEN_TYPE_WORD || token->text[0] == '\0') return SX_STATUS_SUCCESS;
  return mark_noun_gender(classifier, token);
}

/* ---- Rules 4, 6, 7 ---- */

sx_status_t sx_norm_pt_rule_negative(const sx_norm_classifier_t* classifier,
                                     sx_text_token_t* token, sx_text_token_list_t* list) {
  sx_status_t status = sx_norm_rule_negative(classifier, token, list);
  if (status == SX_STATUS_SUCCESS && token->type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL &&
      token->gender == SX_TEXT_GENDER_NONE) {
    token->gender = SX_TEXT_GENDER_MASCULINE;
  }
  return status;
}

sx_status_t sx_norm_pt_rule_decimal(const sx_norm_classifier_t* classifier,
                                    sx_text_token_t* token, sx_text_token_list_t* list) {
  sx_text_token_t* comma = token->prev;
  if (!sx_norm_class_below(classifier, token, 4.0f) || !text_is(comma, ",") ||
      comma->space_follows || !digits(token->text)) {
    return SX_STATUS_SUCCESS;
  }
  const sx_text_token_t* number = comma->prev;
  if (number != NULL && !number->space_follows && !is_number(number->type) &&
      number->type != SX_NORM_PT_TYPE_SEPARATOR_SPACE) {
    return SX_STATUS_SUCCESS;
  }
  token->type = SX_NORM_PT_TYPE_DECIMAL_DIGITS;
  token->gender = SX_TEXT_GENDER_NONE;
  comma->type = SX_NORM_PT_TYPE_DECIMAL_COMMA;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_pt_rule_alphanumeric(const sx_norm_classifier_t* classifier,
                                         sx_text_token_t* token, sx_text_token_list_t* list) {
  if (token->type != SX_TEXT_TOKEN_TYPE_NONE || strlen(token->text) < 2) return SX_STATUS_SUCCESS;
  /* Letters with their accents count (2mãos, A3é), as in the other languages. */
  bool mixed = false;
  sx_status_t status = sx_norm_letters_and_digits(settings_of(classifier)->language, token->text, &mixed);
  if (status == SX_STATUS_SUCCESS && mixed) token->type = SX_NORM_PT_TYPE_ALPHANUMERIC;
  return status;
}

/* ---- Rule 9 ---- */

/* A number counting a feminine unit reads feminine (DUAS HORAS); digits
 * after a decimal comma keep theirs. */
static void count_unit(sx_text_token_t* number, const sx_text_token_t* unit) {
  if (number == NULL || !is_number(number->type) || unit->type != SX_NORM_PT_TYPE_UNIT) return;
  int32_t row = unit->word_index;
  if (row >= 0 && row < SX_NORM_PT_UNIT_COUNT && sx_norm_pt_unit_feminine[row]) {
    number->gender = SX_TEXT_GENDER_FEMININE;
  }
}

/* Nouns an ordinal written with "°" stands before (1° lugar PRIMEIRO
 * LUGAR, a 3° edição TERCEIRA). */
static const char* const kOrdinalNounsMasculine[] = {
    "LUGAR", "ANDAR", "PISO", "DIA", "ANO", "ANIVERSÁRIO", "CAPÍTULO", "PRÊMIO", "PRÉMIO",
    "SEMESTRE", "TRIMESTRE", "NÍVEL", "CONGRESSO", "CENTENÁRIO", "MÊS", "TEMPO", "PASSO",
    "COLOCADO", "GRAU",
};
static const char* const kOrdinalNounsFeminine[] = {
    "VEZ", "EDIÇÃO", "POSIÇÃO", "FILA", "PARTE", "TEMPORADA", "SEMANA", "CLASSE", "ETAPA",
    "RODADA", "VOLTA", "GUERRA", "DIVISÃO", "GERAÇÃO", "CATEGORIA", "SÉRIE", "COLOCADA",
};
static const sx_norm::ordinal_nouns_t kOrdinalNouns = {
    .masculine = SX_TEXT_TABLE(kOrdinalNounsMasculine),
    .feminine = SX_TEXT_TABLE(kOrdinalNounsFeminine),
};

/* An ordinal written with its sign apart from the digits (5.º, 1.ª, 1°
 * lugar) becomes one ordinal token. */
static sx_status_t join_sign_ordinal(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                     sx_text_token_list_t* list, bool* joined) {
  sx_status_t status = join_ordinal_sign(classifier, token, list, &kOrdinalNouns, joined);
  if (status == SX_STATUS_SUCCESS && *joined) token->type = SX_NORM_PT_TYPE_ORDINAL;
  return status;
}

/* "n.º", "N.º" or "Nº" glued together before a number: the number sign,
 * read as "nº" is (NÚMERO). An "n" at the end of a longer word is none. */
static sx_status_t join_number_sign(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                    sx_text_token_list_t* list, bool* joined) {
  *joined = false;
  if (!text_is(token, "º") || token->prev == NULL) return SX_STATUS_SUCCESS;
  sx_text_token_t* first = token->prev;
  if (text_is(first, ".") && !first->space_follows) first = first->prev;
  if (first == NULL || first->space_follows || !(text_is(first, "n") || text_is(first, "N"))) return SX_STATUS_SUCCESS;
  const sx_norm_language_t* settings = settings_of(classifier);
  if (first->prev != NULL && !is_separator(settings, first->prev) && !opens_aside(first->prev)) {
    return SX_STATUS_SUCCESS;
  }
  const sx_text_token_t* number = after(settings, token);
  if (!token->space_follows || number == NULL || number->text[0] < '0' || number->text[0] > '9') {
    return SX_STATUS_SUCCESS;
  }
  sx_text_token_t* merged = NULL;
  sx_status_t status = sx_text_token_list_join(list, "nº", first, token, &merged);
  if (status != SX_STATUS_SUCCESS) return status;
  merged->type = SX_NORM_PT_TYPE_SYMBOL;
  *joined = true;
  return SX_STATUS_SUCCESS;
}

/* A unit abbreviation with no number before it stays a word: a lone M or S is a letter far more often. */
sx_status_t sx_norm_pt_rule_units(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                  sx_text_token_list_t* list) {
  const int32_t type = token->type;
  const sx_text_token_t* next = token->next;
  /* 1° lugar: an ordinal, no degree. */
  bool joined = false;
  sx_status_t status = SX_STATUS_SUCCESS;
  if (sx_norm_class_below(classifier, token, 1.0f)) status = join_number_sign(classifier, token, list, &joined);
  if (status == SX_STATUS_SUCCESS && !joined && sx_norm_class_below(classifier, token, 1.0f)) {
    status = join_sign_ordinal(classifier, token, list, &joined);
  }
  if (status != SX_STATUS_SUCCESS || joined) return status;
  status = sx_norm_rule_units(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) return status;
  const sx_norm_language_t* settings = settings_of(classifier);
  if (token->type == SX_NORM_PT_TYPE_UNIT && type != SX_NORM_PT_TYPE_UNIT) {
    count_unit(before(settings, token), token);
  } else if (token->next != next && token->next != NULL) {
    /* 10km: the number kept the token, the unit was cut off after it. */
    count_unit(token, token->next);
  }
  return SX_STATUS_SUCCESS;
}

/* ---- Rule 10 ---- */

static void mark_time(sx_text_token_t* hour, sx_text_token_t* mark, int32_t mark_type,
                      sx_text_token_t* minutes) {
  hour->type = SX_NORM_PT_TYPE_TIME_HOUR;
  hour->gender = SX_TEXT_GENDER_FEMININE;
  mark->type = mark_type;
  minutes->type = SX_NORM_PT_TYPE_TIME_MINUTES;
  minutes->gender = SX_TEXT_GENDER_MASCULINE;
}

/* Hours up to 24 and minutes up to 60, by value (00 is 0). */
static bool clock_values(const sx_text_token_t* hour, const sx_text_token_t* minutes) {
  int64_t h = small_value(hour->text), m = small_value(minutes->text);
  return h >= 0 && h <= 24 && m >= 0 && m <= 60;
}

static sx_status_t classify_time(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                 sx_text_token_list_t* list) {
  const char* text = token->text;
  size_t n = strlen(text);
  /* 10:30 as three tokens. */
  sx_text_token_t* colon = token->prev;
  if (n == 2 && digits(text) && text_is(colon, ":") && colon->prev != NULL &&
      colon->prev->type == SX_TEXT_TOKEN_TYPE_CARDINAL && clock_values(colon->prev, token)) {
    mark_time(colon->prev, colon, SX_NORM_PT_TYPE_TIME_COLON, token);
    return SX_STATUS_SUCCESS;
  }
  /* 10h30 in one token: digits, "h" and two more characters. Another
   * letter after the digits (3mulher) leaves a glued word alone. */
  if (n < 4 || text[n - 3] != 'h' || text[0] < '0' || text[0] > '9') return SX_STATUS_SUCCESS;
  size_t hour_length = 0;
  while (text[hour_length] >= '0' && text[hour_length] <= '9') ++hour_length;
  if (hour_length != n - 3) return SX_STATUS_SUCCESS;
  sx_status_t status = sx_text_token_split((int32_t)hour_length, token, list);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("b6de893");
    return status;
  }
  sx_text_token_t* mark = token->next;
  status = sx_norm_classify_rules(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("e06b799");
    return status;
  }
  status = sx_text_token_split_first(mark, list);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("b6de893");
    return status;
  }
  sx_text_token_t* minutes = mark->next;
  status = sx_norm_classify_rules(classifier, minutes, list);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("e06b799");
    return status;
  }
  if (token->type == SX_TEXT_TOKEN_TYPE_CARDINAL && minutes->type == SX_TEXT_TOKEN_TYPE_CARDINAL &&
      text_is(mark, "h") && clock_values(token, minutes)) {
    mark_time(token, mark, SX_NORM_PT_TYPE_TIME_H, minutes);
  }
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_pt_rule_time(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                 sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 3.0f)) return SX_STATUS_SUCCESS;
  sx_status_t status = classify_time(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("b30a46b");
  return status;
}

/* ---- Rule 12 ---- */

/* A "." or ":" glued between two parts of a web address; a "." next to
 * another "." or to "…" is a dot of an ellipsis (vamos...…), a pause. */
static bool web_mark(const sx_text_token_t* token) {
  const sx_text_token_t* prev = token->prev;
  const sx_text_token_t* next = token->next;
  if (prev == NULL || text_is(prev, " ") || prev->space_follows || next == NULL ||
      text_is(next, " ") || text_is(next, "\n") || token->space_follows) {
    return false;
  }
  if (text_is(token, ":")) return true;
  return text_is(token, ".") && !text_is(next, "'") && next->kind != SX_TEXT_TOKEN_KIND_SYMBOL &&
         !text_is(prev, ".") && !text_is(next, ".") && !text_is(next, "…") && !sx_norm_closing_marks_follow(token);
}

/* The text upper-cased into `upper` when it is a short run of ASCII
 * letters, as every web word and domain is; false for any other text. */
static bool ascii_word_upper(const char* text, char* upper, size_t size) {
  size_t n = 0;
  for (; text[n] != '\0'; ++n) {
    char c = text[n];
    if (n + 1 >= size || !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    upper[n] = c >= 'a' ? (char)(c - 'a' + 'A') : c;
  }
  upper[n] = '\0';
  return n > 0;
}

static void classify_web(const sx_norm_classifier_t* classifier, sx_text_token_t* token) {
  if (sx_norm_class_below(classifier, token, 1.0f) && web_mark(token)) {
    token->type = text_is(token, ".") ? SX_NORM_PT_TYPE_URL_DOT : SX_NORM_PT_TYPE_URL_COLON;
    return;
  }
  const sx_text_token_t* prev = token->prev;
  const bool after_dot = prev != NULL && !prev->space_follows && prev->type == SX_NORM_PT_TYPE_URL_DOT;
  char upper[8];
  if (!ascii_word_upper(token->text, upper, sizeof(upper))) return;
  if (sx_norm_class_below(classifier, token, 10.0f) &&
      sx_norm_table_find(sx_norm_pt_web_words, SX_NORM_PT_WEB_WORD_COUNT, upper) >= 0) {
    token->type = SX_NORM_PT_TYPE_WEB_WORD;
  }
  if (after_dot && sx_norm_class_below(classifier, token, 11.0f)) {
    int32_t row = sx_norm_table_find(sx_norm_pt_domains, SX_NORM_PT_DOMAIN_COUNT, upper);
    if (row >= 0) {
      token->type = SX_NORM_PT_TYPE_DOMAIN;
      token->word_index = row;
    }
  }
}

sx_status_t sx_norm_pt_rule_web(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                sx_text_token_list_t* list) {
  classify_web(classifier, token);
  return SX_STATUS_SUCCESS;
}

/* ---- Rule 14 ---- */

/* From the first token after the last space or line break before `token`,
 * past leading symbols and apostrophes. */
static sx_text_token_t* written_run_start(sx_text_token_t* token) {
  sx_text_token_t* first = token;
  while (first->prev != NULL && !text_is(first->prev, " ") && !text_is(first->prev, "\n")) {
    first = first->prev;
  }
  while (first != token &&
         (first->type == SX_NORM_PT_TYPE_SYMBOL || first->type == SX_NORM_PT_TYPE_APOSTROPHE)) {
    first = first->next;
  }
  return first;
}

/* The row of the two written runs before `token` joined by one space, read
 * in one (p. ex.), else -1; *start is the first token of the two. */
static sx_status_t two_run_row(sx_text_token_t* first, sx_text_token_t* token, sx_text_token_t** start,
                               int32_t* row) {
  *row = -1;
  sx_text_token_t* space = first->prev;
  if (space == NULL || !text_is(space, " ") || space->prev == NULL || text_is(space->prev, "\n") ||
      text_is(space->prev, " ")) {
    return SX_STATUS_SUCCESS;
  }
  *start = written_run_start(space->prev);
  char joined[24];
  bool fits = false;
  sx_status_t status = join_upper(*start, token, joined, sizeof(joined) - 1, &fits);
  if (status != SX_STATUS_SUCCESS || !fits) return status;
  /* Only the rows whose first word the stream waits on (reads_on). */
  for (int32_t i = 0; i < SX_NORM_PT_ABBREVIATION_COUNT; ++i) {
    if (strncmp(sx_norm_pt_abbreviations[i], "P.", 2) == 0 && same_abbreviation(sx_norm_pt_abbreviations[i], joined)) {
      *row = i;
      break;
    }
  }
  return SX_STATUS_SUCCESS;
}

static sx_status_t classify_abbreviation(sx_text_token_t* token, sx_text_token_list_t* list) {
  /* From the first token after the last space or line break, past leading
   * symbols and apostrophes, to the "."; a row of two runs (p. ex.) before
   * the row of the last alone. */
  sx_text_token_t* first = written_run_start(token);
  sx_text_token_t* start = first;
  int32_t two_runs = -1;
  sx_status_t found = two_run_row(first, token, &start, &two_runs);
  if (found != SX_STATUS_SUCCESS) return found;
  if (two_runs >= 0) {
    sx_text_token_t* merged = NULL;
    found = sx_text_token_list_join(list, sx_norm_pt_abbreviations[two_runs], start, token, &merged);
    if (found != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("1f77f01");
      return found;
    }
    token->type = SX_NORM_PT_TYPE_ABBREVIATION;
    token->word_index = two_runs;
    return SX_STATUS_SUCCESS;
  }
  sx_norm_buffer_t joined;
  sx_norm_buffer_init(&joined);
  for (sx_text_token_t* t = first;; t = t->next) {
    sx_norm_buffer_append(&joined, t->text);
    if (t == token) break;
  }
  char* upper = NULL;
  sx_status_t status = sx_norm_buffer_take(&joined, &upper);
  if (status == SX_STATUS_SUCCESS) {
    status = sx_text_upper_inplace(upper);
    if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("25590ac");
  }
  if (status != SX_STATUS_SUCCESS) {
    free(upper);
    SX_PUSH_TAG("9467115");
    return status;
  }
  int32_t row = sx_norm_table_find(sx_norm_pt_abbreviations, SX_NORM_PT_ABBREVIATION_COUNT, upper);
  if (row >= 0) {
    token->type = SX_NORM_PT_TYPE_ABBREVIATION;
    token->word_index = row;
  }
  if (token->type != SX_NORM_PT_TYPE_ABBREVIATION || first == token) {
    free(upper);
    return SX_STATUS_SUCCESS;
  }
  sx_text_token_t* merged = NULL;
  status = sx_text_token_list_join(list, upper, first, token, &merged);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("1f77f01");
  free(upper);
  return status;
}

sx_status_t sx_norm_pt_rule_abbreviation(const sx_norm_classifier_t* classifier,
                                         sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 5.0f) || !text_is(token, ".")) return SX_STATUS_SUCCESS;
  bool read = false;
  sx_status_t status = sx_norm_read_reference(classifier, token, list, &read);
  if (status == SX_STATUS_SUCCESS && !read) status = sx_norm::take_unit_dot(classifier->settings, list, token, &read);
  if (status == SX_STATUS_SUCCESS && !read) status = classify_abbreviation(token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("c8f253d");
  return status;
}

/* ---- Rules 18 and 19 ---- */

/* Digits (at least one, at most fifteen nines) after `start` followed by
 * exactly an ordinal indicator: its gender in *gender. */
static bool ordinal_shape(const char* text, size_t start, int32_t* gender) {
  size_t n = strlen(text);
  size_t d = start;
  while (d < n && text[d] >= '0' && text[d] <= '9') ++d;
  if (d == start || n - d != 2) return false;
  int32_t row = sx_norm_table_find(sx_norm_pt_ordinal_indicators, 2, text + d);
  if (row < 0) return false;
  char number[32];
  if (d - start >= sizeof(number)) return false;
  memcpy(number, text + start, d - start);
  number[d - start] = '\0';
  if (sx_text_digits_exceed(number, kLargest)) return false;
  *gender = sx_norm_pt_ordinal_indicator_feminine[row] ? SX_TEXT_GENDER_FEMININE : SX_TEXT_GENDER_MASCULINE;
  return true;
}

/* The "a" / "o" ends its word: last, before "'", or followed by a space. */
static bool ends_word(const sx_text_token_t* token) {
  return token->next == NULL || text_is(token->next, "'") || token->space_follows;
}

static sx_status_t classify_ordinal(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                    sx_text_token_list_t* list) {
  int32_t gender = SX_TEXT_GENDER_NONE;
  /* 5.º, 1.ª, 1° lugar: the sign apart from the digits. */
  bool joined = false;
  sx_status_t status = join_sign_ordinal(classifier, token, list, &joined);
  if (status != SX_STATUS_SUCCESS || joined) return status;
  if (sx_norm_class_below(classifier, token, 1.0f)) {
    if (!ordinal_shape(token->text, 0, &gender)) return SX_STATUS_SUCCESS;
    token->type = SX_NORM_PT_TYPE_ORDINAL;
    token->gender = gender;
    if (strlen(token->text) == 5 && ends_word(token)) return sx_norm_pt_merge_digit_groups(token, list);
    return SX_STATUS_SUCCESS;
  }
  /* 1.o, 1.a: the letter after a "." after a number. */
  bool masculine = text_is(token, "o");
  if ((!masculine && !text_is(token, "a")) || !ends_word(token)) return SX_STATUS_SUCCESS;
  sx_text_token_t* dot = token->prev;
  sx_text_token_t* number = dot != NULL ? dot->prev : NULL;
  if (!text_is(dot, ".") || number == NULL || !is_number(number->type)) return SX_STATUS_SUCCESS;
  if (number->type == SX_TEXT_TOKEN_TYPE_CARDINAL && strlen(number->text) == 3) {
    status = sx_norm_pt_merge_digit_groups(number, list);
    if (status != SX_STATUS_SUCCESS) return status;
  }
  const char* digits_text = number->text[0] == '-' ? number->text + 1 : number->text;
  if (sx_text_digits_exceed(digits_text, kLargest)) {
    token->type = SX_NORM_PT_TYPE_SPELL;
    return SX_STATUS_SUCCESS;
  }
  const int32_t type = number->type == SX_TEXT_TOKEN_TYPE_CARDINAL ? SX_NORM_PT_TYPE_ORDINAL
                                                                  : SX_NORM_PT_TYPE_NEGATIVE_ORDINAL;
  status = sx_norm_pt_merge_around(list, number, ".", token);
  if (status != SX_STATUS_SUCCESS) return status;
  token->type = type;
  token->gender = masculine ? SX_TEXT_GENDER_MASCULINE : SX_TEXT_GENDER_FEMININE;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_pt_rule_ordinal(const sx_norm_classifier_t* classifier,
                                    sx_text_token_t* token, sx_text_token_list_t* list) {
  sx_status_t status = classify_ordinal(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("0d066c1");
  return status;
}

sx_status_t sx_norm_pt_rule_negative_ordinal(const sx_norm_classifier_t* classifier,
                                             sx_text_token_t* token, sx_text_token_list_t* list) {
  int32_t gender = SX_TEXT_GENDER_NONE;
  if (sx_norm_class_below(classifier, token, 1.0f) && token->text[0] == '-' &&
      ordinal_shape(token->text, 1, &gender)) {
    token->type = SX_NORM_PT_TYPE_NEGATIVE_ORDINAL;
    token->gender = gender;
  }
  return SX_STATUS_SUCCESS;
}
