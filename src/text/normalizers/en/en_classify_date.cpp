/* English telephone and date rules. */
#include <stdlib.h>
#include <string.h>

#include "engine/error.h"
#include "text/normalizers/en/en_rules.h"
#include "text/normalizers/en/en_tables.h"
#include "text/char_trie.h"
#include "text/normalizer_helpers.h"
#include "text/tokenizer.h"
#include "text/strings.h"

using namespace sx_en;

/* Cuts `token` at every `separator` (kept as pieces of their own): the token
 * keeps the first piece and the others are linked after it with its source
 * text and their piece positions. `type_of` gives each inserted piece's
 * type; the token itself gets `first_type`. */
static sx_status_t cut_at_separators(const sx_norm_classifier_t* classifier,
                                     sx_text_token_t* token, sx_text_token_list_t* list,
                                     char separator, int32_t first_type, int32_t digit_type,
                                     int32_t separator_type) {
  sx_text_token_list_t* pieces = NULL;
  sx_status_t status = sx_text_tokenizer_tokenize(classifier->context->tokenizer, token->text,
                                                  separator, 1, 0, 0, 0, &pieces);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("9b4af73");
    return status;
  }
  if (pieces == NULL || pieces->count == 0) {
    sx_text_token_list_free(pieces);
    return SX_STATUS_SUCCESS;
  }
  /* Give every piece its fields before anything changes in the list, so a
   * failure leaves the list as it was. */
  int32_t count = pieces->count;
  int32_t i = 0;
  for (sx_text_token_t* piece = pieces->head; piece != NULL; piece = piece->next, ++i) {
    char* source = sx_text_strdup(token->source_text != NULL ? token->source_text : "");
    if (source == NULL) {
      sx_text_token_list_free(pieces);
      return sx_text_report_out_of_memory();
    }
    free(piece->source_text);
    piece->source_text = source;
    piece->kind = SX_TEXT_TOKEN_KIND_WORD;
    piece->word_index = -1;
    piece->pieces_before = token->pieces_before + i;
    piece->pieces_after = token->pieces_after + (count - 1 - i);
    piece->type = piece->text[0] == separator && piece->text[1] == '\0' ? separator_type
                                                                        : digit_type;
  }
  char* first_text = sx_text_strdup(pieces->head->text);
  if (first_text == NULL) {
    sx_text_token_list_free(pieces);
    return sx_text_report_out_of_memory();
  }
  sx_text_token_t* first = pieces->head;
  sx_text_token_list_unlink(pieces, first);
  free(token->text);
  token->text = first_text;
  token->type = first_type;
  token->pieces_after = first->pieces_after;
  uint8_t space_follows = token->space_follows;
  uint8_t dash_follows = token->dash_follows;
  token->space_follows = first->space_follows;
  token->dash_follows = first->dash_follows;
  sx_text_token_free(first);
  sx_text_token_t* at = token;
  while (pieces->head != NULL) {
    sx_text_token_t* piece = pieces->head;
    sx_text_token_list_unlink(pieces, piece);
    sx_text_token_list_insert_after(list, at, piece);
    at = piece;
  }
  at->space_follows = space_follows;
  at->dash_follows = dash_follows;
  sx_text_token_list_free(pieces);
  return SX_STATUS_SUCCESS;
}

/* Digits and one separator character used throughout; the separator in
 * *separator (0 when there is none), and counts. */
static bool scan_digit_groups(const char* text, const char* allowed, char* separator,
                              int32_t* digit_count, int32_t* separator_count, bool* adjacent) {
  *separator = 0;
  *digit_count = 0;
  *separator_count = 0;
  *adjacent = false;
  char last = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p >= '0' && *p <= '9') {
      ++*digit_count;
    } else if (strchr(allowed, *p) != NULL) {
      if (*separator != 0 && *p != *separator) return false;
      *separator = *p;
      ++*separator_count;
      if (last == *p) *adjacent = true;
    } else {
      return false;
    }
    last = *p;
  }
  return *digit_count > 0;
}

static sx_status_t classify_telephone(const sx_norm_classifier_t* classifier,
                                      sx_text_token_t* token, sx_text_token_list_t* list) {
  const char* text = token->text;
  size_t n = strlen(text);
  if (n == 5 && text[0] == '(' && text[4] == ')' && digits_n(text + 1, 3)) {
    token->type = SX_NORM_EN_PHONE_AREA;
    return SX_STATUS_SUCCESS;
  }
  if (token->prev != NULL && text_is(token->prev, "+") && digits(text)) {
    token->type = SX_NORM_EN_PHONE_GROUP;
    return SX_STATUS_SUCCESS;
  }
  char separator = 0;
  int32_t digit_count = 0, separator_count = 0;
  bool adjacent = false;
  bool scanned = scan_digit_groups(text, ",-./", &separator, &digit_count, &separator_count,
                                   &adjacent);
  if (scanned && digit_count >= 4 && separator_count >= 2 && text[0] >= '0' && text[0] <= '9' &&
      !adjacent) {
    return cut_at_separators(classifier, token, list, separator, SX_NORM_EN_PHONE_GROUP,
                             SX_NORM_EN_PHONE_GROUP, SX_NORM_EN_PHONE_SEPARATOR);
  }
  if (scanned) {
    sx_text_token_t* p = before(token);
    sx_text_token_t* back2 = token->prev != NULL ? token->prev->prev : NULL;
    sx_text_token_t* back4 = back2 != NULL && back2->prev != NULL ? back2->prev->prev : NULL;
    if ((p != NULL && p->type == SX_NORM_EN_PHONE_AREA) ||
        (back4 != NULL && back4->type == SX_NORM_EN_PHONE_AREA &&
         back2->type == SX_NORM_EN_PHONE_GROUP)) {
      for (sx_text_token_t* t = token; t != NULL; t = t->next) {
        if (digits(t->text)) {
          t->type = SX_NORM_EN_PHONE_GROUP;
        } else if (text_is(t, "-")) {
          t->type = SX_NORM_EN_PHONE_SEPARATOR;
        } else {
          break;
        }
      }
      return SX_STATUS_SUCCESS;
    }
  }
  /* 555.123.4567, cut at its full stops by the tokeniser. */
  const sx_text_token_t* b1 = token->prev;
  const sx_text_token_t* b2 = b1 != NULL ? b1->prev : NULL;
  const sx_text_token_t* b3 = b2 != NULL ? b2->prev : NULL;
  const sx_text_token_t* b4 = b3 != NULL ? b3->prev : NULL;
  if (b4 != NULL && text_is(b1, ".") && digits(b2->text) && text_is(b3, ".") &&
      digits(b4->text) && digits(text)) {
    for (sx_text_token_t* t = token; t != NULL; t = t->prev) {
      if (t->type == SX_TEXT_TOKEN_TYPE_CARDINAL || digits(t->text)) {
        t->type = SX_NORM_EN_PHONE_GROUP;
      } else if (text_is(t, ".")) {
        t->type = SX_NORM_EN_PHONE_SEPARATOR;
      } else {
        break;
      }
    }
  }
  return SX_STATUS_SUCCESS;
}

/* Rule 17: telephone numbers. */
sx_status_t sx_norm_en_rule_telephone(const sx_norm_classifier_t* classifier,
                                      sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 2.0f)) return SX_STATUS_SUCCESS;
  sx_status_t status = classify_telephone(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("9b4af73");
    SX_PUSH_TAG("00f2533");
  }
  return status;
}

static int32_t month_row(const char* text) {
  return sx_norm_table_find(sx_norm_en_months, SX_NORM_EN_MONTH_COUNT, text);
}

/* Value of a day or month token (1 or more), or -1. */
static int64_t positive_value(const sx_text_token_t* token) {
  int64_t v = small_value(token->text);
  return v > 0 ? v : -1;
}

static bool is_four_digit_year(const char* text) {
  return strlen(text) == 4 && digits(text);
}

static bool is_date_separator(const sx_text_token_t* token) {
  return text_is(token, "-") || text_is(token, "/") || text_is(token, ".");
}

/* Whether a text is one numeric date with two equal separators "-", "." or
 * "/": digit runs of 1-2, 1-2 and 2 or 4 digits; of 2, 1-2 and 1-2; of 4,
 * 1-2 and 1-2; or 1-2 digits, a month name and 2 or 4 digits. */
static bool is_one_token_date(const char* text, char* separator) {
  const char* a = text;
  const char* s1 = strpbrk(a, "-./");
  if (s1 == NULL) return false;
  *separator = *s1;
  const char* s2 = strchr(s1 + 1, *separator);
  if (s2 == NULL || strchr(s2 + 1, *separator) != NULL) return false;
  size_t la = (size_t)(s1 - a), lb = (size_t)(s2 - s1 - 1), lc = strlen(s2 + 1);
  const char* b = s1 + 1;
  const char* c = s2 + 1;
  if (!digits_n(a, la) || !digits_n(c, lc)) return false;
  if (digits_n(b, lb)) {
    bool day_month_year = la <= 2 && lb <= 2 && (lc == 2 || lc == 4);
    bool two_first = la == 2 && lb <= 2 && lc <= 2;
    bool year_first = la == 4 && lb <= 2 && lc <= 2;
    return day_month_year || two_first || year_first;
  }
  if (la > 2 || !(lc == 2 || lc == 4) || lb == 0 || lb > 9) return false;
  char month[10] = {0};
  memcpy(month, b, lb);
  return month_row(month) >= 0;
}

static sx_status_t classify_date(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                                 sx_text_token_list_t* list) {
  const char* text = token->text;
  sx_text_token_t* p = before(token);

  int32_t row = month_row(text);
  if (row >= 0) {
    token->type = SX_NORM_EN_DATE_MONTH;
    token->word_index = row;
    if (p != NULL && p->type == SX_TEXT_TOKEN_TYPE_CARDINAL) {
      int64_t v = small_value(p->text);
      if (v >= 0 && v <= 31) p->type = SX_NORM_EN_DATE_DAY;
    }
    return SX_STATUS_SUCCESS;
  }

  char separator = 0;
  if (is_one_token_date(text, &separator)) {
    return cut_at_separators(classifier, token, list, separator, SX_TEXT_TOKEN_TYPE_CARDINAL,
                             SX_TEXT_TOKEN_TYPE_NONE, SX_TEXT_TOKEN_TYPE_NONE);
  }

  /* Five tokens ending here: A s B s Y, or Y s M s D. */
  sx_text_token_t* s2 = token->prev;
  sx_text_token_t* b = s2 != NULL ? s2->prev : NULL;
  sx_text_token_t* s1 = b != NULL ? b->prev : NULL;
  sx_text_token_t* a = s1 != NULL ? s1->prev : NULL;
  bool five = a != NULL && is_date_separator(s1) && is_date_separator(s2) &&
              strcmp(s1->text, s2->text) == 0;
  if (five && is_four_digit_year(text) && text[0] != '0' && positive_value(a) > 0) {
    int64_t av = positive_value(a);
    int32_t b_row = month_row(b->text);
    int64_t bv = positive_value(b);
    bool matched = false;
    if ((av >= 13 && av <= 31 && bv > 0 && bv <= 12) || (b_row >= 0 && av <= 31)) {
      a->type = SX_NORM_EN_DATE_DAY;
      b->type = SX_NORM_EN_DATE_MONTH;
      b->word_index = b_row;
      matched = true;
    } else if (av <= 12 && bv > 0 && bv <= 31) {
      a->type = SX_NORM_EN_DATE_MONTH;
      a->word_index = -1;
      b->type = SX_NORM_EN_DATE_DAY;
      matched = true;
    }
    if (matched) {
      s1->type = SX_NORM_EN_DATE_SEPARATOR;
      s2->type = SX_NORM_EN_DATE_SEPARATOR;
      token->type = SX_NORM_EN_DATE_YEAR;
      return SX_STATUS_SUCCESS;
    }
  }
  if (five && is_four_digit_year(a->text)) {
    int64_t mv = positive_value(b);
    int64_t dv = positive_value(token);
    if (mv > 0 && mv <= 12 && dv > 0 && dv <= 31) {
      a->type = SX_NORM_EN_DATE_YEAR;
      b->type = SX_NORM_EN_DATE_MONTH;
      b->word_index = -1;
      token->type = SX_NORM_EN_DATE_DAY;
      s1->type = SX_NORM_EN_DATE_SEPARATOR;
      s2->type = SX_NORM_EN_DATE_SEPARATOR;
      return SX_STATUS_SUCCESS;
    }
  }

  if (digits(text)) {
    int64_t v = positive_value(token);
    if (v > 0 && v <= 31 && p != NULL && p->type == SX_NORM_EN_DATE_MONTH) {
      token->type = SX_NORM_EN_DATE_DAY;
      return SX_STATUS_SUCCESS;
    }
    if (is_four_digit_year(text)) {
      sx_text_token_t* pp = p != NULL ? before(p) : NULL;
      const sx_text_token_t* third = token->prev != NULL && token->prev->prev != NULL
                                         ? token->prev->prev->prev
                                         : NULL;
      bool after_day = (p != NULL && p->type == SX_NORM_EN_DATE_DAY) ||
                       (pp != NULL && pp->type == SX_NORM_EN_DATE_DAY);
      if (after_day && (third == NULL || third->type != SX_NORM_EN_DATE_SEPARATOR)) {
        token->type = SX_NORM_EN_DATE_YEAR;
        return SX_STATUS_SUCCESS;
      }
      if (text[0] != '0' && p != NULL &&
          (p->type == SX_NORM_EN_DATE_MONTH ||
           (text_is(p, ",") && pp != NULL && pp->type == SX_NORM_EN_DATE_DAY))) {
        token->type = SX_NORM_EN_DATE_YEAR;
        return SX_STATUS_SUCCESS;
      }
    }
  }

  if (p != NULL && p->type == SX_NORM_EN_DATE_MONTH) {
    char* upper = NULL;
    sx_status_t status = upper_copy(text, &upper);
    if (status != SX_STATUS_SUCCESS) return status;
    bool ordinal = is_ordinal_text(upper, false);
    if (ordinal) {
      char number[4] = {0, 0, 0, 0};
      size_t n = strlen(upper) - 2;
      if (n <= 3) memcpy(number, upper, n);
      int64_t v = n <= 3 ? small_value(number) : -1;
      if (v >= 0 && v <= 31) token->type = SX_NORM_EN_DATE_DAY;
    }
    free(upper);
  }
  return SX_STATUS_SUCCESS;
}

/* Rule 18: dates. */
sx_status_t sx_norm_en_classify_date(const sx_norm_classifier_t* classifier,
                                     sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!sx_norm_class_below(classifier, token, 5.0f)) return SX_STATUS_SUCCESS;
  sx_status_t status = classify_date(classifier, token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("0499259");
  return status;
}
