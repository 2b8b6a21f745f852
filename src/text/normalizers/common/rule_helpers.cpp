#include "text/normalizers/common/rule_helpers.h"

#include <stdlib.h>
#include <string.h>

#include "engine/error.h"
#include "text/char_trie.h"
#include "text/strings.h"
#include "text/tokenizer.h"
#include "text/utf8.h"

namespace sx_norm {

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

bool is_separator(const sx_norm_language_t* settings, const sx_text_token_t* token) {
  return token->kind == SX_TEXT_TOKEN_KIND_SEPARATOR || token->type == settings->separator_type;
}

sx_text_token_t* before(const sx_norm_language_t* settings, const sx_text_token_t* token) {
  sx_text_token_t* t = token->prev;
  while (t != NULL && is_separator(settings, t)) t = t->prev;
  return t;
}

sx_text_token_t* after(const sx_norm_language_t* settings, const sx_text_token_t* token) {
  sx_text_token_t* t = token->next;
  while (t != NULL && is_separator(settings, t)) t = t->next;
  return t;
}

sx_status_t upper_copy(const char* text, char** out) {
  *out = NULL;
  size_t n = strlen(text);
  char* copy = (char*)calloc(n + 1, 1);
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

/* Cuts `token` at every `separator` (kept as pieces of their own): the token
 * keeps the first piece and the others are linked after it with its source
 * text and their piece positions. `type_of` gives each inserted piece's
 * type; the token itself gets `first_type`. */
sx_status_t cut_at_separators(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                              sx_text_token_list_t* list, char separator, int32_t first_type,
                              int32_t digit_type, int32_t separator_type) {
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
bool scan_digit_groups(const char* text, const char* allowed, char* separator,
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

}  // namespace sx_norm
