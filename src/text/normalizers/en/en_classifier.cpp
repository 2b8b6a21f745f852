/* The English classifier: the settings record, the entries, the shared
 * token tests and the short rules (punctuation, negative number, symbol,
 * decimal, letters and digits with eras, abbreviation, initial). */
#include <stdlib.h>
#include <string.h>

#include "engine/error.h"
#include "text/language.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/en/en_rules.h"
#include "text/normalizers/en/en_tables.h"
#include "text/char_trie.h"
#include "text/normalizer_helpers.h"
#include "text/tokenizer.h"
#include "text/strings.h"
#include "text/utf8.h"

namespace sx_en {

bool digits_n(const char* s, size_t n) {
  if (n == 0) return false;
  for (size_t i = 0; i < n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}

bool digits(const char* s) { return digits_n(s, strlen(s)); }

int64_t small_value(const char* s) {
  size_t n = strlen(s);
  if (n > 9 || !digits_n(s, n)) return -1;
  int64_t v = 0;
  for (size_t i = 0; i < n; ++i) v = v * 10 + (s[i] - '0');
  return v;
}

bool text_is(const sx_text_token_t* token, const char* text) {
  return token != NULL && strcmp(token->text, text) == 0;
}

bool is_separator(const sx_text_token_t* token) {
  return token->kind == SX_TEXT_TOKEN_KIND_SEPARATOR || token->type == SX_NORM_EN_SEPARATOR;
}

sx_text_token_t* before(const sx_text_token_t* token) {
  sx_text_token_t* t = token->prev;
  while (t != NULL && is_separator(t)) t = t->prev;
  return t;
}

sx_text_token_t* after(const sx_text_token_t* token) {
  sx_text_token_t* t = token->next;
  while (t != NULL && is_separator(t)) t = t->next;
  return t;
}

sx_status_t upper_copy(const char* text, char** out) {
  *out = NULL;
  size_t n = strlen(text);
  char* copy = (char*)sx_text_calloc(n + 1, 1);
  if (copy == NULL) return sx_text_report_out_of_memory();
  memcpy(copy, text, n);
  sx_status_t status = sx_text_upper_inplace(copy);
  if (status != SX_STATUS_SUCCESS) {
    free(copy);
    SX_PUSH_TAG("25590ac");
    return status;
  }
  *out = copy;
  return SX_STATUS_SUCCESS;
}

bool ordinal_suffix_fits(const char* digits, size_t n, const char* suffix) {
  char last = digits[n - 1];
  bool teen = n >= 2 && digits[n - 2] == '1';
  if (strcmp(suffix, "ST") == 0) return last == '1' && !teen;
  if (strcmp(suffix, "ND") == 0) return last == '2' && !teen;
  if (strcmp(suffix, "RD") == 0) return last == '3' && !teen;
  if (strcmp(suffix, "TH") == 0) return teen || (last != '1' && last != '2' && last != '3');
  return false;
}

bool is_ordinal_text(const char* upper, bool negative) {
  size_t n = strlen(upper);
  size_t start = negative ? 1 : 0;
  if (n < start + 3) return false;
  if (negative && upper[0] != '-') return false;
  size_t count = n - 2 - start;
  if (!digits_n(upper + start, count) || count > 15) return false;
  return ordinal_suffix_fits(upper + start, count, upper + n - 2);
}

bool at_group_end(const sx_text_token_t* token) {
  const sx_text_token_t* next = token->next;
  if (token->space_follows || next == NULL) return true;
  if (text_is(next, ")") || text_is(next, "'")) return true;
  if (text_is(next, ".") && !next->space_follows) return true;
  bool punctuation = next->kind == SX_TEXT_TOKEN_KIND_SYMBOL ||
                     next->type == SX_TEXT_TOKEN_TYPE_PUNCTUATION;
  if (punctuation && (next->space_follows || next->next == NULL)) return true;
  return next->text[0] == '-';
}

sx_status_t unit_row(const sx_norm_classifier_t* classifier, const char* text, int32_t* row) {
  *row = -1;
  if (classifier->context->unit_trie == NULL || text[0] == '\0') return SX_STATUS_SUCCESS;
  return sx_text_char_trie_find(classifier->context->unit_trie, text, row);
}

sx_status_t set_text(sx_text_token_t* token, const char* text, size_t n) {
  char* copy = sx_text_strndup(text, n);
  if (copy == NULL) return sx_text_report_out_of_memory();
  free(token->text);
  token->text = copy;
  return SX_STATUS_SUCCESS;
}

}  // namespace sx_en

using namespace sx_en;

/* Rule 2: punctuation, and the lone apostrophe. */
sx_status_t sx_norm_en_rule_punctuation(const sx_norm_classifier_t* classifier,
                                        sx_text_token_t* token, sx_text_token_list_t* list) {
  if (sx_norm_class_below(classifier, token, 0.5f)) {
    int punctuation = 0;
    sx_status_t status = sx_text_is_punctuation(SX_TEXT_LANGUAGE_EN, token->text, &punctuation);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("3cc8da0");
      SX_PUSH_TAG("b463f07");
      return status;
    }
    if (punctuation) token->type = SX_TEXT_TOKEN_TYPE_PUNCTUATION;
  }
  if (sx_norm_class_below(classifier, token, 2.0f) && text_is(token, "'")) {
    token->type = SX_NORM_EN_APOSTROPHE;
  }
  return SX_STATUS_SUCCESS;
}

/* Rule 4: "-" and digits. */
sx_status_t sx_norm_en_rule_negative(const sx_norm_classifier_t* classifier,
                                     sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 1.0f)) return SX_STATUS_SUCCESS;
  if (token->text[0] == '-' && digits(token->text + 1)) {
    token->type = SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL;
  }
  return SX_STATUS_SUCCESS;
}

/* Rule 8: the whole text is one split-off symbol. */
sx_status_t sx_norm_en_rule_symbol(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                   sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 1.0f) || token->text[0] == '\0') {
    return SX_STATUS_SUCCESS;
  }
  int found = 0;
  int32_t length = 0;
  sx_status_t status = sx_text_match_symbol(SX_TEXT_LANGUAGE_EN, token->text, &found, &length);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("125460a");
    SX_PUSH_TAG("6546c81");
    return status;
  }
  if (found && (size_t)length == strlen(token->text)) token->type = SX_NORM_EN_SYMBOL;
  return SX_STATUS_SUCCESS;
}

/* Rule 9: digits after a decimal point. */
sx_status_t sx_norm_en_rule_decimal(const sx_norm_classifier_t* classifier,
                                    sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 4.0f)) return SX_STATUS_SUCCESS;
  sx_text_token_t* point = token->prev;
  if (point == NULL || !text_is(point, ".") || point->space_follows) return SX_STATUS_SUCCESS;
  sx_text_token_t* whole = point->prev;
  bool opens = whole == NULL || whole->space_follows ||
               whole->type == SX_TEXT_TOKEN_TYPE_CARDINAL ||
               whole->type == SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL ||
               whole->type == SX_NORM_EN_SEPARATOR;
  if (opens && digits(token->text)) {
    token->type = SX_NORM_EN_DECIMAL_DIGITS;
    point->type = SX_NORM_EN_DECIMAL_POINT;
  }
  return SX_STATUS_SUCCESS;
}

/* Whether a one-character string is an English letter. */
static sx_status_t letter_at(const char* p, int32_t n, bool* letter) {
  char character[5] = {0, 0, 0, 0, 0};
  memcpy(character, p, (size_t)n);
  int result = 0;
  sx_status_t status = sx_text_is_letter(SX_TEXT_LANGUAGE_EN, character, &result);
  *letter = result != 0;
  return status;
}

/* Rule 11: letters mixed with digits; a year with its era (500BC). */
sx_status_t sx_norm_en_rule_letters_digits(const sx_norm_classifier_t* classifier,
                                           sx_text_token_t* token, sx_text_token_list_t* list) {
  const char* text = token->text;
  size_t n = strlen(text);
  if (n < 2) return SX_STATUS_SUCCESS;
  if (sx_norm_class_below(classifier, token, 0.5f)) {
    bool any_letter = false, any_digit = false, only = true;
    for (const char* p = text; *p != '\0' && only;) {
      int32_t length = sx_text_utf8_char_length(p);
      if (length == 0) {
        only = false;
        break;
      }
      if (*p >= '0' && *p <= '9') {
        any_digit = true;
      } else {
        bool letter = false;
        sx_status_t status = letter_at(p, length, &letter);
        if (status != SX_STATUS_SUCCESS) {
          SX_PUSH_TAG("d09bae9");
          return status;
        }
        if (letter) any_letter = true; else only = false;
      }
      p += length;
    }
    if (only && any_letter && any_digit) token->type = SX_NORM_EN_LETTERS_DIGITS;
  }
  if (token->type != SX_NORM_EN_LETTERS_DIGITS || n == 2) return SX_STATUS_SUCCESS;
  if (text[n - 1] >= '0' && text[n - 1] <= '9') return SX_STATUS_SUCCESS;
  size_t era = 0;
  if ((text[n - 2] == 'A' || text[n - 2] == 'B') &&
      (text[n - 1] == 'C' || text[n - 1] == 'D' || text[n - 1] == 'E')) {
    era = 2;
  } else if (n >= 4 && strcmp(text + n - 3, "BCE") == 0) {
    era = 3;
  }
  if (era == 0 || !digits_n(text, n - era)) return SX_STATUS_SUCCESS;
  sx_status_t status = sx_text_token_split((int32_t)(n - era), token, list);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("b6de893");
    SX_PUSH_TAG("d09bae9");
    return status;
  }
  token->type = SX_TEXT_TOKEN_TYPE_CARDINAL;
  token->next->type = SX_NORM_EN_SPELLED_LETTER;
  return SX_STATUS_SUCCESS;
}

/* Rule 16: an abbreviation ending in this "." (DR., E.G.). */
sx_status_t sx_norm_en_rule_abbreviation(const sx_norm_classifier_t* classifier,
                                         sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 5.0f) || !text_is(token, ".")) {
    return SX_STATUS_SUCCESS;
  }
  /* Walk back to the word's start; no row is longer than 16 bytes, so a
   * longer run ends the search early. */
  sx_text_token_t* first = token;
  size_t walked = 1;
  while (first->prev != NULL && !text_is(first->prev, " ") && !text_is(first->prev, "\n")) {
    first = first->prev;
    walked += strlen(first->text);
    if (walked > 64) return SX_STATUS_SUCCESS;
  }
  while (first != token &&
         (first->type == SX_NORM_EN_SYMBOL || first->type == SX_NORM_EN_APOSTROPHE)) {
    first = first->next;
  }
  if (first == token) return SX_STATUS_SUCCESS; /* a lone "." is no abbreviation */
  size_t total = 0;
  for (sx_text_token_t* t = first;; t = t->next) {
    total += strlen(t->text);
    if (t == token) break;
  }
  if (total > 16) return SX_STATUS_SUCCESS; /* longer than any row */
  char joined[17] = {0};
  size_t at = 0;
  for (sx_text_token_t* t = first;; t = t->next) {
    size_t n = strlen(t->text);
    memcpy(joined + at, t->text, n);
    at += n;
    if (t == token) break;
  }
  sx_status_t status = sx_text_upper_inplace(joined);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("9467115");
    SX_PUSH_TAG("c8f253d");
    return status;
  }
  int32_t row = sx_norm_table_find(sx_norm_en_abbreviations, SX_NORM_EN_ABBREVIATION_COUNT, joined);
  if (row < 0) return SX_STATUS_SUCCESS;
  /* The source text: the first token's, followed by this one's when the
   * abbreviation ends a phrase (a run cut into pieces shares one source,
   * which is then kept once). */
  const char* first_source = first->source_text != NULL ? first->source_text : "";
  const char* own_source = token->source_text != NULL ? token->source_text : "";
  sx_norm_buffer_t source;
  sx_norm_buffer_init(&source);
  if (token->next == NULL || token->space_follows) {
    sx_norm_buffer_append(&source, first_source);
    if (strcmp(first_source, own_source) != 0) sx_norm_buffer_append(&source, own_source);
  } else {
    sx_norm_buffer_append(&source, own_source);
  }
  status = sx_norm_buffer_status(&source);
  sx_text_token_t* merged = NULL;
  if (status == SX_STATUS_SUCCESS) {
    status = sx_text_token_list_merge(list, joined, source.data != NULL ? source.data : "", first,
                                      token, &merged);
  }
  sx_norm_buffer_free(&source);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("c8f253d");
    return status;
  }
  token->type = SX_NORM_EN_ABBREVIATION;
  token->word_index = row;
  return SX_STATUS_SUCCESS;
}

/* Rule 19: a capital letter and its "." (J.). */
sx_status_t sx_norm_en_rule_initial(const sx_norm_classifier_t* classifier,
                                    sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 2.0f) || !text_is(token, ".")) {
    return SX_STATUS_SUCCESS;
  }
  sx_text_token_t* letter = token->prev;
  if (letter == NULL || strlen(letter->text) != 1) return SX_STATUS_SUCCESS;
  int capitalized = 0;
  sx_status_t status = sx_text_is_capitalized(classifier->context->langinf, letter->text,
                                              &capitalized);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("6f9fddc");
    SX_PUSH_TAG("97ef05a");
    return status;
  }
  if (capitalized) {
    letter->type = SX_NORM_EN_INITIAL;
    token->type = SX_NORM_EN_INITIAL_DOT;
  }
  return SX_STATUS_SUCCESS;
}

/* Classifier rules by number. */
static const sx_norm_classify_rule_t kClassifyRules[] = {
    sx_norm_rule_word,                  /* 0 */
    sx_norm_rule_custom,                /* 1 */
    sx_norm_en_rule_punctuation,        /* 2 */
    sx_norm_en_classify_number,         /* 3 */
    sx_norm_en_rule_negative,           /* 4 */
    sx_norm_en_rule_range,              /* 5 */
    sx_norm_en_rule_ordinal,            /* 6 */
    sx_norm_en_rule_negative_ordinal,   /* 7 */
    sx_norm_en_rule_symbol,             /* 8 */
    sx_norm_en_rule_decimal,            /* 9 */
    sx_norm_en_rule_units,              /* 10 */
    sx_norm_en_rule_letters_digits,     /* 11 */
    sx_norm_en_classify_time,           /* 12 */
    sx_norm_en_rule_fraction,           /* 13 */
    sx_norm_en_classify_url,            /* 14 */
    sx_norm_en_classify_money,          /* 15 */
    sx_norm_en_rule_abbreviation,       /* 16 */
    sx_norm_en_rule_telephone,          /* 17 */
    sx_norm_en_classify_date,           /* 18 */
    sx_norm_en_rule_initial,            /* 19 */
};

/* Verbaliser rules by number; rule i speaks the types classifier rule i
 * sets. */
static const sx_norm_verbalize_rule_t kVerbalizeRules[] = {
    sx_norm_speak_word,                    /* 0 */
    sx_norm_speak_custom,                  /* 1 */
    sx_norm_en_speak_punctuation,          /* 2 */
    sx_norm_en_speak_cardinal,             /* 3 */
    sx_norm_en_speak_negative,             /* 4 */
    sx_norm_en_speak_range,                /* 5 */
    sx_norm_en_speak_ordinal,              /* 6 */
    sx_norm_en_speak_negative_ordinal,     /* 7 */
    sx_norm_en_speak_symbol,               /* 8 */
    sx_norm_en_speak_decimal,              /* 9 */
    sx_norm_en_speak_units,                /* 10 */
    sx_norm_en_speak_spelled,              /* 11 */
    sx_norm_en_speak_time,                 /* 12 */
    sx_norm_en_speak_fraction,             /* 13 */
    sx_norm_en_speak_url,                  /* 14 */
    sx_norm_en_speak_money,                /* 15 */
    sx_norm_en_speak_abbreviation,         /* 16 */
    sx_norm_en_speak_telephone,            /* 17 */
    sx_norm_en_speak_date,                 /* 18 */
    sx_norm_en_speak_initial,              /* 19 */
};
static_assert(sizeof(kClassifyRules) / sizeof(kClassifyRules[0]) == 20, "English rules");
static_assert(sizeof(kVerbalizeRules) / sizeof(kVerbalizeRules[0]) == 20, "English rules");

/* Class of each English type: how settled a token of that type is. */
static const float kTypeClasses[] = {
    0.0f,                         /* 0 none */
    1.0f,                         /* 1 word */
    100.0f,                       /* 2 custom pronunciation */
    0.5f,                         /* 3 punctuation */
    1.0f, 1.0f, 1.0f,             /* 4-6 cardinal, negative, range dash */
    1.0f, 1.0f,                   /* 7-8 ordinals */
    1.0f,                         /* 9 whole-token symbol */
    0.5f,                         /* 10 letters and digits */
    2.0f, 4.0f,                   /* 11-12 decimal point and digits */
    4.0f, 2.0f,                   /* 13-14 unit, unit slash */
    3.0f, 3.0f, 3.0f, 3.0f,       /* 15-18 clock time */
    2.0f,                         /* 19 fraction slash */
    1.0f, 1.0f, 10.0f, 11.0f,     /* 20-23 web address */
    5.0f, 5.0f, 5.0f,             /* 24-26 money */
    5.0f,                         /* 27 abbreviation */
    2.0f, 2.0f, 2.0f,             /* 28-30 telephone */
    5.0f, 5.0f, 5.0f, 5.0f,       /* 31-34 numeric date */
    2.0f, 2.0f,                   /* 35-36 initial and its "." */
    2.0f, 2.0f,                   /* 37-38 spelled letter, digit */
    2.0f,                         /* 39 lone apostrophe */
    0.5f,                         /* 40 separator */
};
static_assert(sizeof(kTypeClasses) / sizeof(kTypeClasses[0]) == SX_NORM_EN_TYPE_COUNT,
              "one class per English type");

static const int32_t kSpelledTypes[] = {SX_NORM_EN_LETTERS_DIGITS, SX_NORM_EN_WEB_WORD,
                                        SX_NORM_EN_INITIAL, SX_NORM_EN_SPELLED_LETTER};

const sx_norm_language_t sx_norm_en_settings = {
    SX_TEXT_LANGUAGE_EN,
    20,
    kClassifyRules,
    kVerbalizeRules,
    SX_NORM_EN_TYPE_COUNT,
    kTypeClasses,
    SX_NORM_EN_APOSTROPHE,
    SX_NORM_EN_SEPARATOR,
    SX_NORM_EN_SPELLED_LETTER,
    SX_NORM_EN_SPELLED_DIGIT,
    -1, /* nothing else joins after an apostrophe */
    SX_NORM_SYMBOL_SCAN_AT_POSITION,
    false,
    true,
    4,
    kSpelledTypes,
    SX_NORM_EN_WEB_DOMAIN,
    20, /* country codes "CA" to "XXX" are spelled */
    75,
    sx_text_token_list_set_kinds_en_pt,
    SX_NORM_EN_SPELLED_LETTER,
    {"43e5014", "efe4703", "ec76302", "4168116"},
    NULL, /* the common split scan */
    NULL,
    false,
};

sx_status_t sx_norm_en_classify(const sx_text_classifier_context_t* context,
                                sx_text_token_list_t* list, int32_t start, bool split) {
  return sx_norm_classify(&sx_norm_en_settings, context, list, start, split);
}

sx_status_t sx_norm_en_classify_rules(const sx_text_classifier_context_t* context,
                                      sx_text_token_t* token, sx_text_token_list_t* list) {
  const sx_norm_classifier_t classifier = {&sx_norm_en_settings, context};
  return sx_norm_classify_rules(&classifier, token, list);
}

sx_status_t sx_norm_en_verbalize(const sx_text_verbalizer_context_t* context,
                                 sx_text_token_list_t* list, int32_t start) {
  return sx_norm_verbalize(&sx_norm_en_settings, context, list, start);
}
