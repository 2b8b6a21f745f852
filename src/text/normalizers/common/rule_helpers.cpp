#include "text/normalizers/common/rule_helpers.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/char_trie.h"
#include "text/lexicon.h"
#include "text/normalizers/common/rule_steps.h"
#include "text/normalizers/tables.h"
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

bool same_letters(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    unsigned char x = (unsigned char)*a, y = (unsigned char)*b;
    if (x == 0xC3 && y == 0xC3 && a[1] != '\0' && b[1] != '\0') {
      if ((((unsigned char)a[1]) | 0x20) != (((unsigned char)b[1]) | 0x20)) return false;
      ++a;
      ++b;
      continue;
    }
    if (x >= 'a' && x <= 'z') x = (unsigned char)(x - 0x20);
    if (y >= 'a' && y <= 'z') y = (unsigned char)(y - 0x20);
    if (x != y) return false;
  }
  return *a == *b;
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

sx_status_t unit_row(const sx_norm_classifier_t* classifier, const char* text, int32_t* row) {
  *row = -1;
  if (classifier->context->unit_trie == NULL || text[0] == '\0') return SX_STATUS_SUCCESS;
  if (!micro_unit(text)) return sx_text_char_trie_find(classifier->context->unit_trie, text, row);
  /* µg, µm, µs: the unit after the micro sign, of the units that take it. */
  static const char* const kMicro[] = {"G", "M", "L", "S", "V"};
  int32_t base = -1;
  sx_status_t status = sx_text_char_trie_find(classifier->context->unit_trie, text + 2, &base);
  const sx_norm_units_t* units = &classifier->settings->units;
  if (status != SX_STATUS_SUCCESS || base < 0 || base >= units->count) return status;
  for (const char* unit : kMicro) {
    if (strcmp(units->abbreviations[base], unit) == 0) *row = base;
  }
  return SX_STATUS_SUCCESS;
}

bool micro_unit(const char* text) { return strncmp(text, "\xC2\xB5", 2) == 0 && text[2] != '\0'; }

sx_status_t follows_word_of(const sx_norm_classifier_t* classifier, const sx_text_token_t* token,
                            const char* const* words, int32_t count, bool* found) {
  *found = false;
  const sx_text_token_t* word = before(classifier->settings, token);
  if (word == NULL || word == token->prev || !word->space_follows) return SX_STATUS_SUCCESS;
  /* A label's colon (Öffnungszeiten: 9.00): the word before it. */
  if (text_is(word, ":") && word->prev != NULL && !word->prev->space_follows) word = word->prev;
  char* upper = NULL;
  sx_status_t status = upper_copy(word->text, &upper);
  if (status != SX_STATUS_SUCCESS) return status;
  *found = sx_norm_table_find(words, count, upper) >= 0;
  free(upper);
  return SX_STATUS_SUCCESS;
}

sx_status_t counts_amount(const sx_norm_classifier_t* classifier, const sx_text_token_t* number,
                          const char* const* words, int32_t count, bool* amount) {
  *amount = false;
  const sx_text_token_t* next = after(classifier->settings, number);
  if (next == NULL || sx_norm_table_find(sx_norm_currency_signs, SX_NORM_CURRENCY_COUNT, next->text) >= 0) {
    *amount = next != NULL;
    return SX_STATUS_SUCCESS;
  }
  char* upper = NULL;
  sx_status_t status = upper_copy(next->text, &upper);
  if (status != SX_STATUS_SUCCESS) return status;
  int32_t row = -1;
  status = unit_row(classifier, upper, &row);
  *amount = row >= 0 || sx_norm_table_find(words, count, upper) >= 0;
  free(upper);
  return status;
}

sx_status_t set_text(sx_text_token_t* token, const char* text, size_t n) {
  char* copy = sx_text_strndup(text, n);
  if (copy == NULL) return sx_text_report_out_of_memory();
  free(token->text);
  token->text = copy;
  return SX_STATUS_SUCCESS;
}

sx_status_t split_at(sx_text_token_t* token, sx_text_token_list_t* list, size_t offset) {
  sx_status_t status = sx_text_token_split((int32_t)offset, token, list);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("b6de893");
  return status;
}

sx_status_t split_marks(sx_text_token_t* token, sx_text_token_list_t* list, size_t marks) {
  const size_t n = strlen(token->text);
  if (marks == 0 || marks >= n) return SX_STATUS_SUCCESS;
  sx_status_t status = split_at(token, list, n - marks);
  for (sx_text_token_t* mark = token->next; status == SX_STATUS_SUCCESS && mark != NULL;) {
    const int32_t length = sx_text_utf8_char_length(mark->text);
    const bool more = length > 0 && mark->text[length] != '\0';
    if (more) status = split_at(mark, list, (size_t)length);
    mark->kind = SX_TEXT_TOKEN_KIND_SYMBOL;
    mark->type = SX_TEXT_TOKEN_TYPE_NONE;
    mark->word_index = -1;
    mark = more ? mark->next : NULL;
  }
  return status;
}

sx_status_t cut_era(sx_text_token_t* token, sx_text_token_list_t* list, size_t era, int32_t era_type) {
  const size_t n = strlen(token->text);
  if (era == 0 || era > n || !digits_n(token->text, n - era)) return SX_STATUS_SUCCESS;
  sx_status_t status = split_at(token, list, n - era);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("d09bae9");
    return status;
  }
  token->type = SX_TEXT_TOKEN_TYPE_CARDINAL;
  token->next->type = era_type;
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
    if (token->source_text != NULL) {
      sx_text_token_share_source(piece, token);
    } else if (sx_text_token_set_source(piece, "", 0) != SX_STATUS_SUCCESS) {
      sx_text_token_list_free(pieces);
      return SX_STATUS_OUT_OF_MEMORY;
    }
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

sx_status_t speak(sx_text_token_t* token, sx_norm_buffer_t* words, const char* tag) {
  char* text = NULL;
  sx_status_t status = sx_norm_buffer_take(words, &text);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("443d6e8");
    SX_PUSH_TAG("30f1945");
    SX_PUSH_TAG(tag);
    return status;
  }
  sx_norm_set_spoken(token, text);
  return SX_STATUS_SUCCESS;
}

sx_status_t speak_copy(sx_text_token_t* token, const char* text, const char* tag) {
  sx_status_t status = sx_norm_set_spoken_copy(token, text);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG(tag);
  return status;
}

void silence(sx_text_token_t* token) { sx_norm_set_spoken(token, NULL); }

sx_status_t speak_year(const sx_norm_language_t* settings, sx_text_token_t* token,
                       void (*write)(sx_norm_buffer_t* words, const sx_text_token_t* token)) {
  if (sx_norm_numeric_date_context(settings, token, false)) {
    silence(token);
    return SX_STATUS_SUCCESS;
  }
  sx_norm_buffer_t words;
  sx_norm_buffer_init(&words);
  write(&words, token);
  return speak(token, &words, "9b3d20e");
}

int32_t type_of(const sx_text_token_t* token) { return token != NULL ? token->type : -1; }

bool is_silent_slash(const sx_norm_language_t* settings, const sx_text_token_t* token) {
  return token != NULL && token->type == settings->types.fraction_slash && text_is(token, " ");
}

void currency_at_end(const char* text, int32_t* row, size_t* length, const char* const* signs,
                     int32_t count) {
  *row = -1;
  *length = 0;
  size_t n = strlen(text);
  for (size_t i = 1; i < n; ++i) {
    int32_t sign_length = 0;
    int32_t found = sx_norm_table_prefix(signs, count, text + i, &sign_length);
    if (found < 0) continue;
    if (i + (size_t)sign_length == n) {
      *row = found;
      *length = (size_t)sign_length;
    }
    return;
  }
}

bool ends_in_currency(const char* text, int32_t* row, size_t* sign, const char* const* signs,
                      int32_t count) {
  if (text[0] < '0' || text[0] > '9') return false;
  currency_at_end(text, row, sign, signs, count);
  return *row >= 0 && digits_n(text, strlen(text) - *sign);
}

bool cents_to_read(const char* after_amount, const char** cents, size_t* length, char mark) {
  if (after_amount[0] != mark) return false;
  const char* run = after_amount + 1;
  size_t n = 0, zeros = 0;
  while (run[n] >= '0' && run[n] <= '9') ++n;
  while (zeros < n && run[zeros] == '0') ++zeros;
  if (zeros == n) return false;
  if (run[0] == '0') {
    ++run;
    --n;
  }
  *cents = run;
  *length = n;
  return true;
}

bool opens_aside(const sx_text_token_t* token) {
  return text_is(token, "(") || text_is(token, "[") || text_is(token, "«") || text_is(token, "\"") ||
         text_is(token, "“") || text_is(token, "„") || text_is(token, "¿") || text_is(token, "¡");
}

bool quoted_digits(const sx_text_token_t* token) {
  if (token == NULL) return false;
  /* Single quotes, and the brackets and quotes they may stand in ("['682",
   * "(“'288"): a stream keeps them all glued before the single quote. */
  static const char* const kMarks[] = {"'", "\xE2\x80\x98", "\xE2\x80\x9A", "(", "[", "\"", "\xE2\x80\x9C",
                                       "\xE2\x80\x9E", "\xC2\xAB", "\xE2\x80\xB9"};
  const char* text = token->text;
  for (bool more = true; more;) {
    more = false;
    for (const char* mark : kMarks) {
      const size_t n = strlen(mark);
      if (strncmp(text, mark, n) == 0) {
        text += n;
        more = true;
        break;
      }
    }
  }
  return digits(text);
}

bool score_pair(const char* first, const char* second) {
  const size_t n = strlen(first), m = strlen(second);
  if (n > 3 || m > 3 || !digits(first) || !digits(second) || (n > 1 && first[0] == '0') ||
      (m > 1 && second[0] == '0')) {
    return false;
  }
  return small_value(first) >= small_value(second);
}

bool number_sign(const sx_text_token_t* token) {
  return token->word_index == SX_NORM_SIGN_PLUS || token->word_index == SX_NORM_SIGN_PLUS_MINUS ||
         token->word_index == SX_NORM_SIGN_ABOUT;
}

/* Whether a number may start after `prev`: nothing, or a token that ends
 * a word, a line ("\n", "\n" with the list dash the line opens with,
 * dropped) or is "-", "~", "/", "'", a comparison sign, a sign of the
 * number or an opening mark. */
static bool starts_number_after(const sx_text_token_t* prev) {
  return prev == NULL || prev->space_follows || text_is(prev, "-") || text_is(prev, "~") || number_sign(prev) ||
         text_is(prev, "\xE2\x80\x94") ||
         text_is(prev, "/") || opens_aside(prev) || text_is(prev, "'") || sx_norm_comparison_sign(prev) ||
         (prev->text[0] != '\0' && prev->text[strlen(prev->text) - 1] == '\n');
}

/* Whether a number may start at `token` (the separators before it passed
 * over). */
static bool group_boundary_before(const sx_norm_language_t* settings, const sx_text_token_t* token) {
  return starts_number_after(before(settings, token));
}

sx_status_t merge_digit_groups(const sx_norm_language_t* settings, const digit_groups_t* groups,
                               sx_text_token_t* token, sx_text_token_list_t* list) {
  if (group_boundary_before(settings, token)) return SX_STATUS_SUCCESS;
  /* Walk back over separator, group pairs to the first group (or to a
   * separator that itself starts the number). */
  sx_text_token_t* start = NULL;
  sx_text_token_t* first_group = NULL;
  sx_text_token_t* current = token;
  for (;;) {
    sx_text_token_t* mark = current->prev;
    if (mark == NULL || !text_is(mark, groups->separator)) break;
    if (group_boundary_before(settings, mark)) {
      start = mark;
      break;
    }
    sx_text_token_t* group = mark->prev;
    if (group_boundary_before(settings, group)) {
      if (groups->first_fits(group)) {
        start = group;
        first_group = group;
      }
      break;
    }
    if (!groups->is_group(group->type) || strlen(group->text) != 3) break;
    current = group;
  }
  if (start == NULL) return SX_STATUS_SUCCESS;
  return merge_group_run(groups, is_group_separator, start, first_group, token, list);
}

/* The one space between two groups of a number (the rules may not have
 * typed it yet). */
static bool one_space_between(const sx_norm_language_t* settings, const sx_text_token_t* token) {
  return token != NULL && text_is(token, " ") && is_separator(settings, token);
}

static bool is_space_mark(const digit_groups_t*, const sx_text_token_t* token) { return text_is(token, " "); }

/* A token that begins with a digit, so that a number goes on after it. */
static bool digit_first(const sx_text_token_t* token) { return token != NULL && digits_n(token->text, 1); }

/* The first group of a number written with spaces: one to three digits
 * that begin with no "0", after a "-" or not, of a type the groups take. */
static bool spaced_first_group(const digit_groups_t* groups, const sx_text_token_t* token) {
  if (token == NULL || !groups->first_fits(token)) return false;
  const char* text = token->text + (token->text[0] == '-' ? 1 : 0);
  const size_t n = strlen(text);
  return digits(text) && n >= 1 && n <= 3 && text[0] != '0';
}

sx_status_t merge_spaced_thousands(const sx_norm_language_t* settings, const digit_groups_t* groups,
                                   sx_text_token_t* token, sx_text_token_list_t* list) {
  if (!one_space_between(settings, token->prev) || !digits_n(token->text, 3) || token->text[3] != '\0') {
    return SX_STATUS_SUCCESS;
  }
  if (one_space_between(settings, token->next) && digit_first(token->next->next)) return SX_STATUS_SUCCESS;
  sx_text_token_t* first = NULL;
  for (sx_text_token_t* space = token->prev; one_space_between(settings, space); space = first->prev) {
    sx_text_token_t* group = space->prev;
    if (group != NULL && groups->is_group(group->type) && digits_n(group->text, 3) && group->text[3] == '\0') {
      first = group;
      continue;
    }
    if (spaced_first_group(groups, group)) first = group;
    break;
  }
  if (!spaced_first_group(groups, first)) return SX_STATUS_SUCCESS;
  if (stepped_groups(first, token) || after_telephone_word(settings, first)) return SX_STATUS_SUCCESS;
  const sx_text_token_t* lead = first->prev;
  if (one_space_between(settings, lead) ? digit_first(lead->prev) || quoted_digits(lead->prev)
                                        : lead != NULL && !lead->space_follows && !opens_aside(lead) &&
                                              !sx_norm_comparison_sign(lead) && !text_is(lead, "~") &&
                                              !number_sign(lead) && !text_is(lead, "\xE2\x80\x94") &&
                                              lead->type != SX_TEXT_TOKEN_TYPE_RANGE_DASH) {
    return SX_STATUS_SUCCESS;
  }
  return merge_group_run(groups, is_space_mark, first, first, token, list);
}

bool after_telephone_word(const sx_norm_language_t* settings, const sx_text_token_t* first) {
  static const char* const kWords[] = {
      "call",     "phone",    "tel",       "tel.",     "telefon",   "telefonnummer", "anrufen",
      "handy",    "fax",      "téléphone", "appelez",  "llama",     "llame",         "llamar",
      "teléfono", "número",   "móvil",     "chiama",   "chiamare",  "chiamate",      "telefono",
      "numero",   "verde",    "cellulare", "ligue",    "ligar",     "telefone",      "telemóvel",
      "celular",  "whatsapp", NULL};
  /* The word right before, or before one short word (al, il, para); a
   * number word only right before (número de 100 000 is a count). */
  const sx_text_token_t* p = before(settings, first);
  for (int i = 0; i < 2 && p != NULL; ++i, p = before(settings, p)) {
    if (text_is(p, ":") && p->prev != NULL && !p->prev->space_follows) p = p->prev;
    for (int32_t w = 0; kWords[w] != NULL; ++w) {
      if (same_letters(p->text, kWords[w]) && (i == 0 || strncmp(kWords[w], "n", 1) != 0)) return true;
    }
    if (strlen(p->text) > 4) return false;
  }
  return false;
}

bool stepped_groups(const sx_text_token_t* first, const sx_text_token_t* last) {
  if (first == last || first->next == NULL || first->next->next == last || strlen(first->text) != 3) {
    return false;
  }
  const sx_text_token_t* second = first->next->next;
  const sx_text_token_t* third = second->next->next;
  const int64_t step = small_value(second->text) - small_value(first->text);
  return step != 0 && small_value(third->text) - small_value(second->text) == step;
}

bool spaced_mobile_number(const sx_norm_language_t* settings, const sx_text_token_t* last, const char* leading) {
  const sx_text_token_t* group = last;
  for (int i = 0; i < 2; ++i) {
    if (group == NULL || !digits_n(group->text, 3) || group->text[3] != '\0' ||
        !one_space_between(settings, group->prev)) {
      return false;
    }
    group = group->prev->prev;
  }
  if (group == NULL || !digits_n(group->text, 3) || group->text[3] != '\0' ||
      strchr(leading, group->text[0]) == NULL) {
    return false;
  }
  return !(one_space_between(settings, group->prev) && digit_first(group->prev->prev));
}

bool is_group_separator(const digit_groups_t* groups, const sx_text_token_t* token) {
  return text_is(token, groups->separator);
}

sx_status_t merge_group_run(const digit_groups_t* groups,
                            bool (*is_mark)(const digit_groups_t*, const sx_text_token_t*),
                            sx_text_token_t* start, sx_text_token_t* first_group,
                            sx_text_token_t* token, sx_text_token_list_t* list) {
  sx_norm_buffer_t text;
  sx_norm_buffer_init(&text);
  for (sx_text_token_t* t = start;; t = t->next) {
    if (t == token) {
      sx_norm_buffer_append(&text, t->text);
      break;
    }
    if (!is_mark(groups, t)) sx_norm_buffer_append(&text, t->text);
  }
  sx_status_t status = sx_norm_buffer_status(&text);
  if (status != SX_STATUS_SUCCESS) {
    sx_norm_buffer_free(&text);
    SX_PUSH_TAG("0805f91");
    return status;
  }
  int32_t type = token->type;
  int32_t word_index = token->word_index;
  int32_t gender = token->gender;
  if (first_group != NULL) {
    type = groups->merged_type(type, first_group->type);
    word_index = first_group->word_index;
    if (groups->first_gives_gender != NULL && groups->first_gives_gender(first_group->type)) {
      gender = first_group->gender;
    }
  }
  sx_text_token_t* merged = NULL;
  status = sx_text_token_list_join(list, text.data, start, token, &merged);
  sx_norm_buffer_free(&text);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("09b2691");
    return status;
  }
  token->type = type;
  token->word_index = word_index;
  token->gender = gender;
  return SX_STATUS_SUCCESS;
}


sx_status_t speak_fraction_slash(sx_text_token_t* slash, int32_t decimal_mark_type,
                                 const char* over_word, bool any_denominator) {
  sx_text_token_t* denominator = slash->next;
  int32_t type = type_of(denominator);
  if (type != SX_TEXT_TOKEN_TYPE_CARDINAL && type != SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL) {
    return SX_STATUS_SUCCESS;
  }
  int32_t row = sx_norm_table_find(sx_norm_fraction_denominators,
                                   SX_NORM_FRACTION_DENOMINATOR_COUNT, denominator->text);
  bool denominator_read = row >= 0 || (any_denominator && type == SX_TEXT_TOKEN_TYPE_CARDINAL);
  if (denominator_read && type_of(denominator->next) != decimal_mark_type) {
    sx_status_t status = set_text(slash, " ", 1);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("5c704f7");
      return status;
    }
    silence(slash);
    return SX_STATUS_SUCCESS;
  }
  return speak_copy(slash, over_word, "5c704f7");
}

int32_t fraction_row(const sx_norm_language_t* settings, const sx_text_token_t* token,
                     sx_text_token_t** numerator) {
  *numerator = NULL;
  if (token->type != SX_TEXT_TOKEN_TYPE_CARDINAL || !is_silent_slash(settings, token->prev)) {
    return -1;
  }
  *numerator = token->prev->prev;
  return sx_norm_table_find(sx_norm_fraction_denominators, SX_NORM_FRACTION_DENOMINATOR_COUNT,
                            token->text);
}

sx_status_t cut_currency_off(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                             sx_text_token_list_t* list, size_t sign) {
  const size_t n = strlen(token->text);
  if (sign == 0 || sign >= n) return SX_STATUS_SUCCESS;
  sx_status_t status = split_at(token, list, n - sign);
  if (status != SX_STATUS_SUCCESS) return status;
  return sx_norm_classify_rules(classifier, token, list);
}

sx_status_t merge_amount(sx_text_token_t* first, sx_text_token_t* token,
                                sx_text_token_list_t* list, int32_t type, int32_t row) {
  sx_norm_buffer_t text;
  sx_norm_buffer_init(&text);
  for (sx_text_token_t* t = first;; t = t->next) {
    sx_norm_buffer_append(&text, t->text);
    if (t == token) break;
  }
  sx_status_t status = sx_norm_buffer_status(&text);
  if (status == SX_STATUS_SUCCESS) {
    status = join_amount(first, token, list, text.data, type, row);
  } else {
    SX_PUSH_TAG("1f77f01");
  }
  sx_norm_buffer_free(&text);
  return status;
}

sx_status_t join_amount(sx_text_token_t* first, sx_text_token_t* token, sx_text_token_list_t* list,
                        const char* text, int32_t type, int32_t row) {
  char* copy = sx_text_strdup(text);
  sx_text_token_t* joined = NULL;
  sx_status_t status = copy != NULL ? sx_text_token_list_join(list, copy, first, token, &joined)
                                    : sx_text_report_out_of_memory();
  free(copy);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("1f77f01");
    return status;
  }
  token->type = type;
  token->word_index = row;
  return SX_STATUS_SUCCESS;
}

int64_t positive_value(const sx_text_token_t* token) {
  int64_t v = small_value(token->text);
  return v > 0 ? v : -1;
}

bool is_four_digit_year(const char* text) { return strlen(text) == 4 && digits(text); }

bool day_before(const sx_norm_language_t* settings, const sx_text_token_t* token) {
  const sx_text_token_t* p = before(settings, token);
  const sx_text_token_t* pp = p != NULL ? before(settings, p) : NULL;
  const sx_text_token_t* const nearest[] = {p, pp};
  for (const sx_text_token_t* t : nearest) {
    if (t != NULL && (t->type == settings->types.date_day || (positive_value(t) > 0 && positive_value(t) <= 31))) {
      return true;
    }
  }
  return false;
}

bool is_date_separator(const sx_text_token_t* token) {
  return text_is(token, "-") || text_is(token, "/") || text_is(token, ".");
}

bool upper_word(const sx_text_token_t* token, char* upper, size_t size) {
  if (token == NULL) return false;
  size_t n = strlen(token->text);
  if (n == 0 || n > size) return false;
  memset(upper, 0, size + 1);
  return sx_text_upper_copy(token->text, upper) == SX_STATUS_SUCCESS;
}

int32_t ordinal_noun_gender(const sx_norm_classifier_t* classifier, const ordinal_nouns_t* nouns,
                            const sx_text_token_t* noun) {
  char word[24];
  if (!upper_word(noun, word, sizeof(word) - 1)) return SX_TEXT_GENDER_NONE;
  word[strlen(word) - trailing_marks(word)] = '\0';
  if (sx_norm_table_find(nouns->masculine.entries, nouns->masculine.count, word) >= 0) {
    return SX_TEXT_GENDER_MASCULINE;
  }
  if (sx_norm_table_find(nouns->feminine.entries, nouns->feminine.count, word) >= 0) {
    return SX_TEXT_GENDER_FEMININE;
  }
  const int32_t list = sx_text_word_lists_find(classifier->context->word_lists, word);
  if (list == 0) return SX_TEXT_GENDER_FEMININE;
  if (list == 1) return SX_TEXT_GENDER_MASCULINE;
  return SX_TEXT_GENDER_NONE;
}

/* The length of the digits that `text` starts with. */
static size_t leading_digits(const char* text) {
  size_t n = 0;
  while (text[n] >= '0' && text[n] <= '9') ++n;
  return n;
}

sx_status_t join_ordinal_sign(const sx_norm_classifier_t* classifier, sx_text_token_t* token,
                              sx_text_token_list_t* list, const ordinal_nouns_t* nouns, bool* joined) {
  *joined = false;
  const sx_norm_language_t* settings = classifier->settings;
  const sx_text_token_t* next = token->next;
  if (!token->space_follows && next != NULL && next->type != SX_TEXT_TOKEN_TYPE_PUNCTUATION &&
      !is_separator(settings, next) && !sx_norm_marks_end_word(token)) {
    return SX_STATUS_SUCCESS;
  }
  static const char kDegree[] = "°";
  const size_t n = strlen(token->text);
  const size_t digits = leading_digits(token->text);
  sx_text_token_t* first = token;
  int32_t gender = SX_TEXT_GENDER_NONE;
  if (digits > 0 && digits + strlen(kDegree) == n && strcmp(token->text + digits, kDegree) == 0) {
    gender = ordinal_noun_gender(classifier, nouns, after(settings, token));
    if (gender == SX_TEXT_GENDER_NONE) return SX_STATUS_SUCCESS;
  } else if (text_is(token, "º") || text_is(token, "ª")) {
    const sx_text_token_t* dot = token->prev;
    if (!text_is(dot, ".") || dot->space_follows || dot->prev == NULL || dot->prev->space_follows) {
      return SX_STATUS_SUCCESS;
    }
    first = dot->prev;
    if (first->text[0] == '\0' || leading_digits(first->text) != strlen(first->text)) return SX_STATUS_SUCCESS;
    gender = text_is(token, "ª") ? SX_TEXT_GENDER_FEMININE : SX_TEXT_GENDER_MASCULINE;
  } else {
    return SX_STATUS_SUCCESS;
  }
  /* Digits glued to a word before them are a code (A5.º). */
  if (first->prev != NULL && !is_separator(settings, first->prev) && !opens_aside(first->prev)) {
    return SX_STATUS_SUCCESS;
  }
  char text[40];
  const size_t count = leading_digits(first->text);
  if (count + 3 > sizeof(text)) return SX_STATUS_SUCCESS;
  memcpy(text, first->text, count);
  strcpy(text + count, gender == SX_TEXT_GENDER_FEMININE ? "ª" : "º");
  sx_status_t status = SX_STATUS_SUCCESS;
  if (first == token) {
    status = set_text(token, text, strlen(text));
  } else {
    sx_text_token_t* merged = NULL;
    status = sx_text_token_list_join(list, text, first, token, &merged);
  }
  if (status != SX_STATUS_SUCCESS) return status;
  token->gender = gender;
  *joined = true;
  return SX_STATUS_SUCCESS;
}

namespace {

bool in_words(const sx_text_string_table_t& words, const sx_text_token_t* token) {
  char upper[24];
  return words.entries != NULL && upper_word(token, upper, sizeof(upper) - 1) &&
         sx_norm_table_find(words.entries, words.count, upper) >= 0;
}

/* A capital first letter: ASCII, or one of Latin-1's capitals. */
bool capital_first(const char* text) {
  const unsigned char c = (unsigned char)text[0];
  if (c >= 'A' && c <= 'Z') return true;
  const unsigned char d = (unsigned char)text[1];
  return c == 0xC3 && d >= 0x80 && d <= 0x9E && d != 0x97;
}

bool letter_first(const char* text) {
  const unsigned char c = (unsigned char)text[0];
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC3;
}

/* A range's dash: a hyphen or an en dash. */
bool is_dash(const sx_text_token_t* token) {
  return text_is(token, "-") || text_is(token, "\xE2\x80\x93");
}

/* The number opens its sentence: nothing before it but opening marks and
 * spaces back to the text's start, a line end or a sentence's end mark. */
bool opens_sentence(const sx_norm_language_t* settings, const sx_text_token_t* token) {
  for (const sx_text_token_t* t = token->prev; t != NULL; t = t->prev) {
    if (strchr(t->text, '\n') != NULL) return true;
    if (is_separator(settings, t) || opens_aside(t)) continue;
    return text_is(t, ".") || text_is(t, "!") || text_is(t, "?");
  }
  return true;
}

bool phrase_at(const sx_norm_language_t* settings, const sx_text_string_table_t& phrases,
               const sx_text_token_t* word);

/* A noun that ends (the marks glued after it cut off) in no letter of the
 * language's `plural_endings`: no plural, so nothing a number counts. */
bool no_plural(const year_words_t* words, const char* text) {
  if (words->plural_endings == NULL) return false;
  size_t n = strlen(text);
  n -= trailing_marks(text);
  if (n == 0) return false;
  const char last = text[n - 1];
  return !(last >= 'a' && last <= 'z' && strchr(words->plural_endings, last - 'a' + 'A') != NULL);
}

int64_t four_digits_value(const sx_text_token_t* token);

bool in_words_bare(const sx_text_string_table_t& table, const sx_text_token_t* token);

/* A plural noun written in lower case: a row of `plurals`, or a last
 * letter of `plural_endings`. */
bool lower_plural(const year_words_t* words, const sx_text_token_t* word) {
  if (word == NULL || !letter_first(word->text) || capital_first(word->text)) return false;
  return in_words_bare(words->plurals, word) || (words->plural_endings != NULL && !no_plural(words, word->text));
}

/* The word after `word`, in its clause (no mark glued after `word`), is a
 * plural noun: `word` is its adjective. */
bool adjective_of_plural(const sx_norm_language_t* settings, const year_words_t* words, const sx_text_token_t* word) {
  if (word->next == NULL || !is_separator(settings, word->next) || strchr(word->next->text, '\n') != NULL) {
    return false;
  }
  const sx_text_token_t* then = after(settings, word);
  return then != NULL && !in_words_bare(words->follows, then) && lower_plural(words, then);
}

/* A singular word in lower case after the number, which the word after it
 * may still show to be an adjective (year_may_end). */
bool singular_after(const year_words_t* words, const sx_text_token_t* word) {
  if (words->nouns_capitalised || words->plural_endings == NULL || !letter_first(word->text) ||
      capital_first(word->text) || in_words_bare(words->follows, word)) {
    return false;
  }
  return !lower_plural(words, word);
}

/* An indefinite article before the number and a word of `measures` after
 * it: the two make a measure (a 1200 calorie diet). */
bool measure_after_article(const sx_norm_language_t* settings, const year_words_t* words,
                           const sx_text_token_t* token, const sx_text_token_t* word) {
  return in_words(words->measure_articles, before(settings, token)) && in_words_bare(words->measures, word);
}

/* What follows the number lets it be a year: the text's end, a mark, a dash
 * before another number, or a word that is no counted noun: a word of
 * `follows`, a verb of happening (the turn of 1900 brought ...), any word
 * when the words before the number name a year. */
bool year_may_end(const sx_norm_language_t* settings, const sx_text_token_t* token,
                  const year_words_t* words, bool named) {
  const sx_text_token_t* next = token->next;
  if (next == NULL) return true;
  /* A closing mark or a clause mark still glued after the digits ends what
   * the number is read with (from 1842 to 1880) ok). */
  if (four_digits_value(token) >= 0 && trailing_marks(token->text) > 0) return true;
  const char* text = next->text;
  if (!is_separator(settings, next)) {
    /* Glued: a mark that no digits follow (1998, 1998.), or a range's dash. */
    const sx_text_token_t* then = next->next;
    bool digits_follow = !next->space_follows && then != NULL && then->text[0] >= '0' && then->text[0] <= '9';
    if (is_dash(next)) return true;
    if (strchr(",.;:!?)]\"'", text[0]) != NULL && text[1] == '\0') return !digits_follow;
    return strcmp(text, "\xE2\x80\x9D") == 0 || strcmp(text, "\xC2\xBB") == 0;
  }
  if (strchr(text, '\n') != NULL) return true;
  const sx_text_token_t* word = after(settings, token);
  if (word == NULL) return true;
  text = word->text;
  if (!letter_first(text)) return strchr("-(\"", text[0]) != NULL || opens_aside(word);
  if (named || in_words(words->follows, word) || phrase_at(settings, words->verbs_after, word)) return true;
  if (capital_first(text) != words->nouns_capitalised) return true;
  if (in_words_bare(words->plurals, word) || !no_plural(words, text)) return false;
  if (words->nouns_capitalised) return true;
  /* A singular word before a plural one is its adjective (1500 different
   * places), a measure after an indefinite article makes a measure with
   * the number (a 1200 calorie diet); before anything else it is a noun
   * the number names (the 1929 stock market crash, a 1985 study); a sign
   * of a calculation is none (a 1920 × 1080 display). */
  if (measure_after_article(settings, words, token, word) || in_words(words->calculations, word)) return false;
  return !adjective_of_plural(settings, words, word);
}

/* A mark that ends a clause: a line end, a sentence or clause mark, a
 * bracket or an opening quote. */
bool ends_clause(const sx_text_token_t* token) {
  const char* text = token->text;
  if (strchr(text, '\n') != NULL || opens_aside(token)) return true;
  return text[0] != '\0' && text[1] == '\0' && strchr(",.;:!?()[]", text[0]) != NULL;
}

/* Whether the words from `word` on (separators passed over; at most three,
 * none past a mark) begin with a row of `phrases`. */
bool phrase_at(const sx_norm_language_t* settings, const sx_text_string_table_t& phrases,
               const sx_text_token_t* word) {
  if (phrases.entries == NULL) return false;
  char joined[80];
  size_t at = 0;
  for (int32_t i = 0; i < 3 && word != NULL && letter_first(word->text); ++i) {
    char upper[24];
    if (!upper_word(word, upper, sizeof(upper) - 1)) return false;
    const size_t n = strlen(upper);
    if (i > 0) joined[at++] = ' ';
    memcpy(joined + at, upper, n + 1);
    at += n;
    if (sx_norm_table_find(phrases.entries, phrases.count, joined) >= 0) return true;
    word = after(settings, word);
  }
  return false;
}

/* A word of `words` among the `reach` words before `word` (`forward`:
 * after it) in its clause. */
bool word_within(const sx_norm_language_t* settings, const sx_text_string_table_t& words,
                 const sx_text_token_t* word, bool forward, int32_t reach = 4) {
  for (int32_t i = 0; i < reach; ++i) {
    word = forward ? after(settings, word) : before(settings, word);
    if (word == NULL || ends_clause(word)) return false;
    if (in_words(words, word)) return true;
  }
  return false;
}

/* The word before the number, upper-cased into `upper` (with a full stop
 * glued after it: "C."), and the token it starts at; NULL when the token
 * before is no word. */
const sx_text_token_t* word_before(const sx_norm_language_t* settings, const sx_text_token_t* token,
                                   char* upper, size_t size) {
  const sx_text_token_t* p = before(settings, token);
  if (p == NULL) return NULL;
  if (text_is(p, ".") && p->prev != NULL && !is_separator(settings, p->prev) && !p->prev->space_follows &&
      letter_first(p->prev->text)) {
    if (!upper_word(p->prev, upper, size - 1)) return NULL;
    const size_t n = strlen(upper);
    upper[n] = '.';
    upper[n + 1] = '\0';
    return p->prev;
  }
  if (!letter_first(p->text) || !upper_word(p, upper, size)) return NULL;
  return p;
}

bool in_table(const sx_text_string_table_t& words, const char* upper) {
  return words.entries != NULL && sx_norm_table_find(words.entries, words.count, upper) >= 0;
}

/* The value of four digits that `token` holds, with the closing marks
 * that a later rule cuts off still glued after them (the second end of
 * (from 1842 to 1880) while the first is read); -1 for any other text. */
int64_t four_digits_value(const sx_text_token_t* token) {
  const char* text = token->text;
  const size_t n = strlen(text);
  if (n < 4 || n - trailing_marks(text) != 4) return -1;
  char number[5] = {text[0], text[1], text[2], text[3], '\0'};
  return is_four_digit_year(number) ? small_value(number) : -1;
}

/* Four digits from 1100 to 2099 written without group marks (closing marks
 * may still be glued after them), with nothing glued before them but an
 * opening mark or a range's dash. */
bool year_shape(const sx_norm_language_t* settings, const sx_text_token_t* token) {
  const char* text = token->text;
  const int64_t value = four_digits_value(token);
  if (value < 1100 || value > 2099) return false;
  /* Merged from groups (1.200, 1,500): a quantity. */
  if (token->source_text != NULL && strstr(token->source_text, text) == NULL) return false;
  /* Glued to what is before it: no year (a code, $1998, a grouped number). */
  const sx_text_token_t* prev = token->prev;
  return prev == NULL || is_separator(settings, prev) || opens_aside(prev) || is_dash(prev);
}

/* An acronym: two letters or more, all capitals (ICE, DC). */
bool is_acronym(const sx_text_token_t* token) {
  const char* text = token->text;
  size_t n = 0;
  for (; text[n] != '\0'; ++n)
    if (text[n] < 'A' || text[n] > 'Z') return false;
  return n >= 2;
}

/* The number is the first of a list of values: a "," glued after it, and
 * after the space that follows, another number (1200, 1350 and 1400). */
bool listed_before(const sx_norm_language_t* settings, const sx_text_token_t* token) {
  const sx_text_token_t* comma = token->next;
  if (comma == NULL || !text_is(comma, ",")) return false;
  if (!comma->space_follows && (comma->next == NULL || !is_separator(settings, comma->next))) return false;
  return digit_first(after(settings, comma));
}

/* A number from 1100 to 1999 that nothing before it or next to it makes a
 * count, so that it reads as a year unless what follows does: no word of
 * amount among the four words before it (six after TO: up from 1200 in
 * March to 1400), no acronym right before it (ICE 1234), no number next
 * to it (a run: Call 555 1234). `word` is the word before it, or NULL. */
bool leans_to_year(const sx_norm_language_t* settings, const year_words_t* words, const sx_text_token_t* token,
                   const sx_text_token_t* word) {
  const sx_text_token_t* p = before(settings, token);
  if (four_digits_value(token) > 1999 || digit_first(p) || digit_first(after(settings, token))) return false;
  if (word != NULL && word == p && is_acronym(word)) return false;
  if (word_within(settings, words->calculations, token, false)) return false;
  if (listed_before(settings, token)) return false;
  if (in_words(words->rough_amounts, p) && !word_within(settings, words->before, p, false, 6)) return false;
  const int32_t reach = in_words(words->spans, p) ? 6 : 4;
  return !word_within(settings, words->amounts, token, false, reach);
}

/* What follows the number makes it a count: a unit, a currency sign or
 * code, or a phrase of `counted_after` (a month, per ...). A word that a
 * year takes after it with its full stop (v. Chr.) is no unit. */
sx_status_t counted_after(const sx_norm_classifier_t* classifier, const year_words_t* words,
                          const sx_text_token_t* token, bool* counted) {
  const sx_norm_language_t* settings = classifier->settings;
  *counted = false;
  if (token->next == NULL || !is_separator(settings, token->next)) return SX_STATUS_SUCCESS;
  if (trailing_marks(token->text) > 0) return SX_STATUS_SUCCESS; /* 1880) ok: the mark ends it */
  const sx_text_token_t* word = after(settings, token);
  if (word == NULL) return SX_STATUS_SUCCESS;
  if (sx_norm_table_find(sx_norm_currency_signs, SX_NORM_CURRENCY_COUNT, word->text) >= 0) {
    /* A sign or code before a number is that number's (2020 PHP 8). */
    *counted = !digit_first(after(settings, word));
    return SX_STATUS_SUCCESS;
  }
  char upper[26];
  if (!upper_word(word, upper, sizeof(upper) - 3)) return SX_STATUS_SUCCESS;
  if (phrase_at(settings, words->counted_after, word) ||
      (in_table(words->scores, upper) && digit_first(after(settings, word)))) {
    *counted = true;
    return SX_STATUS_SUCCESS;
  }
  int32_t row = -1;
  sx_status_t status = unit_row(classifier, upper, &row);
  if (status != SX_STATUS_SUCCESS || row < 0) return status;
  if (text_is(word->next, ".")) {
    const size_t n = strlen(upper);
    upper[n] = '.';
    upper[n + 1] = '\0';
    if (in_table(words->follows, upper)) return SX_STATUS_SUCCESS;
  }
  *counted = true;
  return SX_STATUS_SUCCESS;
}

/* The number may be a year by its shape and what follows it (any word
 * after it where the words before it name a year). */
sx_status_t may_be_year(const sx_norm_classifier_t* classifier, const year_words_t* words,
                        const sx_text_token_t* token, bool named, bool* year) {
  *year = false;
  if (token->type != SX_TEXT_TOKEN_TYPE_CARDINAL && token->type != SX_TEXT_TOKEN_TYPE_NONE) {
    return SX_STATUS_SUCCESS;
  }
  if (!year_shape(classifier->settings, token)) return SX_STATUS_SUCCESS;
  bool counted = false;
  sx_status_t status = counted_after(classifier, words, token, &counted);
  if (status == SX_STATUS_SUCCESS) *year = !counted && year_may_end(classifier->settings, token, words, named);
  return status;
}

/* An event noun among the two words after the number (the 1969 moon
 * landing, the 1918 flu pandemic, the 1969 election was ...); the first
 * word is no event where a counted noun follows it (the 1500 election
 * workers). */
bool event_follows(const sx_norm_language_t* settings, const year_words_t* words, const sx_text_token_t* token) {
  const sx_text_token_t* word = after(settings, token);
  if (word == NULL || !letter_first(word->text)) return false;
  const sx_text_token_t* second = after(settings, word);
  if (second != NULL && in_words(words->events, second)) return true;
  return in_words(words->events, word) && year_may_end(settings, word, words, false);
}

/* A token that ends the clause after the number: a line end or a mark, alone
 * or glued to the end of a word ("Frankfurt," as a stream keeps it). */
bool clause_mark_after(const sx_text_token_t* token) {
  const char* text = token->text;
  const size_t n = strlen(text);
  return strchr(text, '\n') != NULL || (n > 0 && strchr(",.;:!?)]", text[n - 1]) != NULL);
}

/* The word `token` upper-cased into `upper` with the marks a stream keeps
 * glued after it cut off; false where it is no word that fits. */
bool bare_upper(const sx_text_token_t* token, char* upper, size_t size) {
  if (!upper_word(token, upper, size - 1)) return false;
  upper[strlen(upper) - trailing_marks(upper)] = '\0';
  return true;
}

/* `token`, its glued marks cut off, is a word of `table`. */
bool in_words_bare(const sx_text_string_table_t& table, const sx_text_token_t* token) {
  char upper[24];
  return table.entries != NULL && bare_upper(token, upper, sizeof(upper)) &&
         sx_norm_table_find(table.entries, table.count, upper) >= 0;
}

/* `token`, its glued marks cut off, is a word of `table` or has the ending
 * of a row that starts with "-". */
bool in_words_or_endings(const sx_text_string_table_t& table, const sx_text_token_t* token) {
  char upper[24];
  if (table.entries == NULL || !bare_upper(token, upper, sizeof(upper))) return false;
  const size_t n = strlen(upper);
  for (int32_t i = 0; i < table.count; ++i) {
    const char* row = table.entries[i];
    if (row[0] != '-') {
      if (strcmp(row, upper) == 0) return true;
      continue;
    }
    const size_t m = strlen(row + 1);
    if (n > m + 1 && strcmp(upper + n - m, row + 1) == 0) return true;
  }
  return false;
}

/* `word`, its glued marks cut off, has the shape of a participle after an
 * auxiliary (`participle_shapes`; a word in lower case where nouns are
 * written with a capital). */
bool participle_shaped(const year_words_t* words, const sx_text_token_t* word) {
  char upper[24];
  if (words->participle_shapes.entries == NULL || !letter_first(word->text) ||
      (words->nouns_capitalised && capital_first(word->text)) || !bare_upper(word, upper, sizeof(upper))) {
    return false;
  }
  const size_t n = strlen(upper);
  for (int32_t i = 0; i < words->participle_shapes.count; ++i) {
    const char* row = words->participle_shapes.entries[i];
    const char* star = strchr(row, '*');
    if (star == NULL) continue;
    const size_t head = (size_t)(star - row);
    const size_t tail = strlen(star + 1);
    if (n < head + tail + 2 || strcmp(upper + n - tail, star + 1) != 0) continue;
    if (head == 0) return true;
    /* The head with two letters or more before the ending. */
    for (size_t at = 0; at + head + 2 + tail <= n; ++at)
      if (strncmp(upper + at, row, head) == 0) return true;
  }
  return false;
}

/* Whether the word after the number settles what the participle of an
 * auxiliary right before it says: a participle (*happening, where it is one
 * of `participles`: wurde 1749 in Frankfurt geboren), which closes the
 * clause (wurde 1146 fertiggestellt), or a joining word past the first,
 * which ends it (wurde 1146 vollendet und ...). */
bool settles_participle(const year_words_t* words, const sx_text_token_t* word, bool first, bool* happening) {
  *happening = in_words_bare(words->participles, word);
  return *happening || participle_shaped(words, word) || (!first && in_words(words->pair_joins, word));
}

/* A participle of happening closes the clause of an auxiliary right
 * before the number, among the four words after it. */
bool participle_after(const sx_norm_language_t* settings, const year_words_t* words, const sx_text_token_t* token) {
  const sx_text_token_t* word = token;
  for (int32_t i = 0; i < 4; ++i) {
    word = after(settings, word);
    if (word == NULL || ends_clause(word)) return false;
    bool happening = false;
    if (settles_participle(words, word, i == 0, &happening)) return happening;
  }
  return false;
}

/* The noun right after the number is the sentence's subject, not what the
 * number counts: a verb or adverb of `subject_verbs` follows it (in 1969
 * astronauts landed, at the end of 1999 sales rose; by 1500 votes he won,
 * in 1500 different places keep the count). */
bool subject_follows(const sx_norm_language_t* settings, const year_words_t* words, const sx_text_token_t* token) {
  if (words->subject_verbs.entries == NULL) return false;
  if (token->next == NULL || !is_separator(settings, token->next)) return false;
  const sx_text_token_t* noun = after(settings, token);
  if (noun == NULL || !letter_first(noun->text) || clause_mark_after(noun)) return false;
  if (noun->next == NULL || !is_separator(settings, noun->next) || strchr(noun->next->text, '\n') != NULL) {
    return false;
  }
  const sx_text_token_t* verb = after(settings, noun);
  return verb != NULL && letter_first(verb->text) && !capital_first(verb->text) &&
         in_words_or_endings(words->subject_verbs, verb);
}

/* What the word right before the number (`word`, upper-cased in `upper`)
 * says of it without the words after it: *named, a year whatever word
 * follows (a year word, an event named right before it or before a link
 * word); *found, a year unless what follows makes it a count (a time
 * preposition, a point of time before a link word, a verb or participle of
 * happening, a reflexive pronoun after such a verb). */
void year_named_before(const sx_norm_language_t* settings, const year_words_t* words, const sx_text_token_t* word,
                       const char* upper, bool* named, bool* found) {
  /* An event named right before the year is a name, written with a
   * capital where nouns are not (World Cup 2018, Spiele 1972). */
  *named = in_table(words->always, upper) ||
           (in_table(words->events, upper) && (words->nouns_capitalised || capital_first(word->text)));
  *found = in_table(words->before, upper) || in_table(words->verbs_before, upper) ||
           in_table(words->participles, upper);
  if (!*named && in_table(words->event_links, upper)) {
    const sx_text_token_t* noun = before(settings, word);
    *named = in_words(words->events, noun);
    const int32_t month = settings->types.date_month;
    *found = *found || in_words(words->points, noun) ||
             (noun != NULL && month > SX_TEXT_TOKEN_TYPE_CARDINAL && noun->type == month);
  }
  if (!*found && in_table(words->reflexives, upper)) *found = in_words(words->verbs_before, before(settings, word));
}

/* Whether a closing bracket follows the number's digits, glued to them as
 * a later rule still leaves it ("1880)") or as a token of its own. */
bool closed_by_bracket(const sx_text_token_t* token) {
  const char* text = token->text;
  const size_t n = strlen(text);
  if (n > 0 && (text[n - 1] == ')' || text[n - 1] == ']')) return true;
  return token->next != NULL && (text_is(token->next, ")") || text_is(token->next, "]"));
}

/* A verb of change right before `pair` (BETWEEN), a reflexive pronoun
 * passed over (verdoppelten sich zwischen). */
bool after_period_verb(const sx_norm_language_t* settings, const year_words_t* words, const sx_text_token_t* pair) {
  const sx_text_token_t* verb = before(settings, pair);
  if (verb != NULL && in_words(words->reflexives, verb)) verb = before(settings, verb);
  return in_words(words->period_verbs, verb);
}

/* Whether the words from `word` through `last` (separators passed over)
 * begin a row of `phrases` of more words than they are. */
bool phrase_open(const sx_norm_language_t* settings, const sx_text_string_table_t& phrases,
                 const sx_text_token_t* word, const sx_text_token_t* last) {
  if (phrases.entries == NULL) return false;
  char joined[80];
  size_t at = 0;
  for (;; word = after(settings, word)) {
    char upper[24];
    if (word == NULL || !letter_first(word->text) || !upper_word(word, upper, sizeof(upper) - 1)) return false;
    const size_t n = strlen(upper);
    if (at + n + 2 >= sizeof(joined)) return false;
    memcpy(joined + at, upper, n);
    at += n;
    joined[at++] = ' ';
    joined[at] = '\0';
    if (word == last) break;
  }
  for (int32_t i = 0; i < phrases.count; ++i)
    if (strncmp(phrases.entries[i], joined, at) == 0) return true;
  return false;
}

}  // namespace

sx_status_t year_in_prose(const sx_norm_classifier_t* classifier, const sx_text_token_t* token,
                          const year_words_t* words, bool* year) {
  const sx_norm_language_t* settings = classifier->settings;
  *year = false;
  if (token->type != SX_TEXT_TOKEN_TYPE_CARDINAL || !year_shape(settings, token)) return SX_STATUS_SUCCESS;
  bool counted = false;
  sx_status_t status = counted_after(classifier, words, token, &counted);
  if (status != SX_STATUS_SUCCESS || counted) return status;

  const sx_text_token_t* p = before(settings, token);
  /* The second end of a range reads as the first, which was read with it
   * and the words after it: 1990-1995, from 1990 to 1995, zwischen 1950
   * und 1960. After another year, AND and the like (1990 and 2010). */
  const sx_text_token_t* first = p != NULL ? before(settings, p) : NULL;
  if (digit_first(first)) {
    const bool first_year = first->type == settings->types.date_year;
    /* Two numbers AND joins read alike where the first has the shape of a
     * year (the years 1989 and 1990, in 1990 and 1991, 1500 and 1600
     * copies). */
    if (is_dash(p) || in_words(words->spans, p) || in_words(words->scores, p) ||
        (in_words(words->pair_joins, p) &&
         (in_words(words->pairs, before(settings, first)) || year_shape(settings, first)))) {
      *year = first_year;
      return SX_STATUS_SUCCESS;
    }
    if (first_year && in_words(words->follows, p)) {
      *year = year_may_end(settings, token, words, false);
      return SX_STATUS_SUCCESS;
    }
    /* A list of values reads as its first (1200, 1350 and 1400; in 1990,
     * 1995 and 2000), unless a counted noun follows (In 1990, 1500
     * people died). */
    if (text_is(p, ",") && year_shape(settings, first)) {
      *year = first_year && year_may_end(settings, token, words, false);
      return SX_STATUS_SUCCESS;
    }
  }

  char upper[26] = {0};
  const sx_text_token_t* word = word_before(settings, token, upper, sizeof(upper) - 2);
  const bool loose = word != NULL && in_table(words->loose, upper) &&
                     word_within(settings, words->amounts, word, false);
  bool leans = leans_to_year(settings, words, token, word);
  bool named = false;
  bool found = false;
  if (word != NULL) {
    year_named_before(settings, words, word, upper, &named, &found);
    if (!named && in_table(words->determiners, upper)) named = event_follows(settings, words, token);
    found = found || (in_table(words->auxiliaries, upper) && participle_after(settings, words, token));
    /* A link word that no point of time or event noun precedes: a part
     * of an amount (a sample of 1200, a budget of 1500). */
    if (!named && !found && in_table(words->event_links, upper)) leans = false;
  }
  if (!named && !found && p != NULL && opens_aside(p)) found = in_words(words->before, before(settings, p));
  /* The first end of a range: both ends must be years, the second read
   * with the words that name the first. */
  const sx_text_token_t* q = after(settings, token);
  bool pair = word != NULL && in_table(words->pairs, upper) && in_words(words->pair_joins, q);
  /* A number before AND reads with the one after it: where nothing before
   * it names a year, both are years only where the second may be one
   * (1500 and 1600 copies, 1500 or 2000 as the limit); after a year's
   * words both are counts where a unit or sign follows the second (nach
   * 1200 und 1300 Metern). */
  const bool joined = pair || (leans && in_words(words->pair_joins, q));
  bool period = false;
  const sx_text_token_t* other = q != NULL ? after(settings, q) : NULL;
  /* A season's short second end (1998-99) leaves the first to the words. */
  const bool short_end = is_dash(q) && other != NULL && digits(other->text) && strlen(other->text) == 2;
  if (digit_first(other) && !short_end && (is_dash(q) || in_words(words->spans, q) || joined)) {
    bool other_year = false;
    status = may_be_year(classifier, words, other, named, &other_year);
    if (status != SX_STATUS_SUCCESS) return status;
    if (joined && !pair) {
      if (!named && !found && four_digits_value(other) > 1999) other_year = false;
      /* After a year's words the noun after the second may be the subject
       * (in 1990 and 1991 prices fell). */
      if (!other_year && found && !in_table(words->approximations, upper) && year_shape(settings, other)) {
        bool other_counted = false;
        status = counted_after(classifier, words, other, &other_counted);
        other_year = status == SX_STATUS_SUCCESS && !other_counted && subject_follows(settings, words, other);
      }
    }
    if (status != SX_STATUS_SUCCESS || !other_year) return status;
    /* Two years a dash joins, the later one second, with no word of amount
     * before them, name a period: from 1100 to 1999 whatever word stands
     * before (Lincoln was president 1861-1865, the data cover 1990-2020);
     * from 2000 on where they stand in brackets (a lifespan), open a
     * sentence or a line (2001-2005: the war years) or follow an event
     * noun in their clause (the war lasted 2003-2011). Elsewhere they stay
     * counts (Rooms 1101-1120). */
    period = is_dash(q) && four_digits_value(other) > four_digits_value(token) &&
             !word_within(settings, words->amounts, token, false) &&
             (leans || (p != NULL && opens_aside(p)) || opens_sentence(settings, token) ||
              word_within(settings, words->events, token, false));
  } else {
    pair = false;
  }
  if (pair) {
    *year = !word_within(settings, words->amounts, word, false) || after_period_verb(settings, words, word);
    return SX_STATUS_SUCCESS;
  }
  if (loose) return SX_STATUS_SUCCESS; /* grew by 1234, stieg von 1234 */

  found = found || period;
  /* A bracket that opens the sentence and closes right after the number,
   * or after the second end of its pair or range ([1343 oder 1367]), holds
   * no noun the number may count: it reads as a number alone in its
   * brackets, a year from 1100 to 1999. */
  const sx_text_token_t* last = digit_first(other) && (is_dash(q) || in_words(words->spans, q) || joined) ? other : token;
  const bool bracketed = p != NULL && (text_is(p, "(") || text_is(p, "[")) && closed_by_bracket(last);
  if (!named && !found && !bracketed && opens_sentence(settings, token)) {
    /* Opening a sentence before a verb of happening (1914 begann), or
     * before a comma (1998, the year ...). */
    if (phrase_at(settings, words->verbs_after, q)) {
      named = true;
    } else {
      const sx_text_token_t* next = token->next;
      *year = next != NULL && text_is(next, ",") && (next->space_follows || next->next == NULL);
      return SX_STATUS_SUCCESS;
    }
  }
  if (!named && !found) {
    /* Nothing names a year: from 1100 to 1999 it is one unless a counted
     * noun follows (They served 1500 meals). */
    if (leans) *year = year_may_end(settings, token, words, false);
    return SX_STATUS_SUCCESS;
  }
  *year = year_may_end(settings, token, words, named);
  /* A noun after a year that a time preposition, a point of time or a
   * verb of happening names may be the sentence's subject (In 1969
   * astronauts landed); not after a word of an approximate amount (around
   * 1500 people came). */
  if (!*year && found && !in_table(words->approximations, upper)) *year = subject_follows(settings, words, token);
  return SX_STATUS_SUCCESS;
}

sx_status_t year_counted_after(const sx_norm_classifier_t* classifier, const sx_text_token_t* token,
                               const year_words_t* words, bool* counted) {
  return counted_after(classifier, words, token, counted);
}

bool year_reads_ahead(const sx_norm_language_t* settings, const sx_text_token_t* token,
                      const year_words_t* words) {
  /* Any type: the stream asks before the text is typed. */
  if (!year_shape(settings, token)) return false;
  const sx_text_token_t* p = before(settings, token);
  const sx_text_token_t* q = after(settings, token);
  if (digit_first(p) || digit_first(q)) return false; /* a run of numbers */
  if (p != NULL && (is_dash(p) || in_words(words->spans, p) || in_words(words->pair_joins, p)) &&
      digit_first(before(settings, p))) {
    return false; /* the second end of a range: the first decides */
  }
  /* How many tokens after the number the words before it leave to read. */
  int32_t reads = 0;
  bool opening = false;
  char upper[26] = {0};
  const sx_text_token_t* word = word_before(settings, token, upper, sizeof(upper) - 2);
  const bool leans = leans_to_year(settings, words, token, word);
  /* AND joins the ends of a range after BETWEEN, and where nothing before
   * the number names a year. */
  bool pairs = word == NULL || in_table(words->pairs, upper);
  /* The noun after a year may be the subject: the word after it decides. */
  bool subject = false;
  bool named = false;
  bool found = false;
  if (word != NULL) {
    if (in_table(words->loose, upper) && word_within(settings, words->amounts, word, false)) {
      return false; /* a count whatever follows (grew by 1234) */
    }
    year_named_before(settings, words, word, upper, &named, &found);
    if (named || found || in_table(words->event_links, upper)) reads = 1;
    subject = found && !named && words->subject_verbs.entries != NULL && !in_table(words->approximations, upper);
    pairs = pairs || leans;
    if (reads == 0 && in_table(words->determiners, upper)) reads = 2;
    if (reads == 0 && in_table(words->pairs, upper)) reads = 3;
    if (reads == 0 && in_table(words->auxiliaries, upper)) reads = 4;
  } else if (p != NULL && !opens_aside(p) &&
             strpbrk(p->text, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\xC3") != NULL) {
    /* A word with marks glued before it, as a stream keeps it ("(Von"):
     * read on as at a sentence's start. */
    opening = true;
  }
  if (reads == 0 && (opening || word == NULL || opens_sentence(settings, token))) {
    reads = 1;
    opening = true;
  }
  if (reads == 0 && p != NULL && opens_aside(p)) reads = 1;
  /* A period after an event noun (the war lasted 1914 - 1918). */
  if (reads == 0 && word_within(settings, words->events, token, false)) reads = 1;
  /* From 1100 to 1999 a year unless the token after it makes it a count;
   * a "," after it, unless the number after it makes a list of values. */
  bool list = false;
  if (reads == 0 && leans) {
    reads = 1;
    list = true;
  }
  if (reads == 0) return false;
  int32_t seen = 0;
  const sx_text_token_t* next = NULL;
  bool range = false;
  for (const sx_text_token_t* t = token->next; t != NULL; t = t->next) {
    if (strchr(t->text, '\n') != NULL) return false;
    if (is_separator(settings, t)) continue;
    ++seen;
    /* A word still being typed: its first letter shows the second end of
     * a range is no number (in 1889 and it); nothing else is known yet. */
    if (t->word_index == SX_NORM_STILL_TYPED) return !(range && seen == 2 && letter_first(t->text));
    if (seen == 1) {
      next = t;
      range = is_dash(t) || in_words(words->spans, t) || (pairs && in_words(words->pair_joins, t)) ||
              in_words(words->scores, t);
    }
    if (list && seen == 1 && text_is(t, ",")) continue;
    /* A mark that ends the clause settles it, glued to the word or not. */
    if (clause_mark_after(t)) return false;
    /* After an auxiliary, its participle settles it (wurde 1749 geboren,
     * fertiggestellt), and so does a joining word past the first. */
    bool happening = false;
    if (reads == 4 && settles_participle(words, t, seen == 1, &happening)) return false;
    bool open = seen < reads;
    /* A singular word: the word after it tells an adjective (1500
     * different places) from a noun the year names. */
    if (seen == 1 && !named && !measure_after_article(settings, words, token, t) && singular_after(words, t)) {
      open = true;
    }
    if (subject && seen == 1 && letter_first(t->text) && capital_first(t->text) == words->nouns_capitalised &&
        !in_words_bare(words->follows, t)) {
      open = true; /* a noun: the word after it tells a subject from a count */
    }
    if (range) {
      /* The second end and the token after it, which may make both ends
       * counts (from 1999 to 2499 dollars); a score's second number. */
      open = seen < 3 && (seen != 2 || digit_first(t));
    } else if (phrase_open(settings, words->counted_after, next, t) ||
               (opening && phrase_open(settings, words->verbs_after, next, t))) {
      open = true;
    }
    if (!open) return false;
  }
  return true;
}

sx_status_t read_romance_decade(const sx_norm_language_t* settings, sx_text_token_t* token,
                                sx_text_token_list_t* list) {
  static const char* const kYearsWords[] = {"ANNÉES", "AÑOS", "ANNI", "ANOS"};
  static const sx_text_string_table_t kYears = SX_TEXT_TABLE(kYearsWords);
  const char* text = token->text;
  const size_t n = strlen(text);
  if (token->type != SX_TEXT_TOKEN_TYPE_CARDINAL || !digits(text) || (n != 2 && n != 4) ||
      text[n - 1] != '0') {
    return SX_STATUS_SUCCESS;
  }
  if (n == 4 && (text[0] != '1' || text[1] != '9' || text[2] == '0')) return SX_STATUS_SUCCESS;
  sx_text_token_t* mark = token->prev;
  const bool apostrophe = mark != NULL && (text_is(mark, "'") || text_is(mark, "\xE2\x80\x99")) &&
                          (mark->prev == NULL || is_separator(settings, mark->prev));
  if (!in_words(kYears, before(settings, apostrophe ? mark : token))) {
    return SX_STATUS_SUCCESS;
  }
  char tens[3] = {text[n - 2], text[n - 1], '\0'};
  if (apostrophe && n == 2) {
    sx_text_token_t* merged = NULL;
    return sx_text_token_list_join(list, tens, mark, token, &merged);
  }
  return n == 4 ? set_text(token, tens, 2) : SX_STATUS_SUCCESS;
}

int32_t roman_value(const char* text, const sx_text_string_table_t* suffixes, size_t* suffix) {
  *suffix = 0;
  int32_t value = 0;
  size_t i = 0;
  while (text[i] == 'X' && i < 3) {
    value += 10;
    ++i;
  }
  if (text[i] == 'I' && text[i + 1] == 'X') {
    value += 9;
    i += 2;
  } else if (text[i] == 'I' && text[i + 1] == 'V') {
    value += 4;
    i += 2;
  } else {
    if (text[i] == 'V') {
      value += 5;
      ++i;
    }
    for (int ones = 0; ones < 3 && text[i] == 'I'; ++ones, ++i) value += 1;
  }
  if (value == 0) return -1;
  if (text[i] == '\0') return value;
  for (int32_t k = 0; suffixes != NULL && k < suffixes->count; ++k) {
    if (strcmp(text + i, suffixes->entries[k]) == 0) {
      *suffix = strlen(suffixes->entries[k]);
      return value;
    }
  }
  return -1;
}

roman_place_t roman_place(const sx_norm_language_t* settings, const sx_text_token_t* token,
                          const roman_words_t* words, const sx_text_string_table_t* suffixes, int32_t* value,
                          bool* feminine) {
  size_t suffix = 0;
  *feminine = false;
  *value = roman_value(token->text, suffixes, &suffix);
  if (*value < 0) return ROMAN_NONE;
  /* Glued to a word or a number: a code (ABC-II, 3XL), no numeral. */
  if (token->prev != NULL && !is_separator(settings, token->prev) && !opens_aside(token->prev)) {
    return ROMAN_NONE;
  }
  if (suffix > 0) return ROMAN_CENTURY;
  const sx_text_token_t* p = before(settings, token);
  if (in_words(words->counted, p)) {
    *feminine = in_words(words->feminine_counted, p);
    return ROMAN_COUNTED;
  }
  if (in_words(words->century_before, p)) return ROMAN_CENTURY;
  const sx_text_token_t* next = after(settings, token);
  if (text_is(next, ".") && !next->space_follows) next = NULL;
  if (text_is(next, ".")) next = after(settings, next);
  if (in_words(words->century_after, next)) {
    return *value == 1 && in_words(words->plural_after, next) ? ROMAN_NONE : ROMAN_CENTURY;
  }
  if (p == NULL || (p->next != NULL && !is_separator(settings, p->next))) return ROMAN_NONE;
  *feminine = in_words(words->feminine_names, p);
  if (!*feminine && !in_words(words->names, p)) return ROMAN_NONE;
  if (words->lone_i_pronoun && *value == 1) return ROMAN_NONE;
  return ROMAN_REGNAL;
}

sx_status_t write_roman_as(sx_text_token_t* token, int32_t value, const char* suffix, int32_t type) {
  char text[16];
  const int n = snprintf(text, sizeof(text), "%d%s", (int)value, suffix);
  if (n <= 0 || (size_t)n >= sizeof(text)) return SX_STATUS_SUCCESS;
  sx_status_t status = set_text(token, text, (size_t)n);
  if (status == SX_STATUS_SUCCESS) token->type = type;
  return status;
}

sx_status_t read_roman(const sx_norm_language_t* settings, sx_text_token_t* token,
                       const roman_reading_t* reading) {
  int32_t value = 0;
  bool feminine = false;
  const roman_place_t place =
      roman_place(settings, token, reading->words, &reading->suffixes, &value, &feminine);
  int32_t up_to = 0;
  switch (place) {
    case ROMAN_COUNTED:
      up_to = reading->counted_up_to;
      break;
    case ROMAN_CENTURY:
      up_to = reading->century_up_to;
      break;
    case ROMAN_REGNAL:
      up_to = reading->ruler_up_to;
      break;
    default:
      return SX_STATUS_SUCCESS;
  }
  const size_t n = strlen(token->text);
  if (n >= 2 && strcmp(token->text + n - 2, "re") == 0) feminine = true;
  if (value > up_to) return write_roman_as(token, value, "", SX_TEXT_TOKEN_TYPE_CARDINAL);
  if (place == ROMAN_REGNAL) token->word_index = kRegnalOrdinal;
  token->gender = feminine ? SX_TEXT_GENDER_FEMININE : SX_TEXT_GENDER_MASCULINE;
  const char* mark = reading->marks[(value == 1 ? 2 : 0) + (feminine ? 1 : 0)];
  return write_roman_as(token, value, mark, feminine ? reading->ordinal_feminine_type : reading->ordinal_type);
}

sx_status_t join_upper(const sx_text_token_t* first, const sx_text_token_t* last, char* joined,
                       size_t longest, bool* fits) {
  size_t at = 0;
  *fits = false;
  for (const sx_text_token_t* t = first;; t = t->next) {
    size_t n = strlen(t->text);
    if (at + n > longest) return SX_STATUS_SUCCESS;
    memcpy(joined + at, t->text, n);
    at += n;
    if (t == last) break;
  }
  joined[at] = '\0';
  *fits = true;
  sx_status_t status = sx_text_upper_inplace(joined);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("9467115");
  return status;
}

bool plus_ends_word(const sx_text_token_t* next) {
  if (next == NULL || strcmp(next->text, "+") != 0) return false;
  const sx_text_token_t* after = next->next;
  return next->space_follows || after == NULL || after->type == SX_TEXT_TOKEN_TYPE_PUNCTUATION ||
         after->kind == SX_TEXT_TOKEN_KIND_SYMBOL || strspn(after->text, ")]\".,;:!?") == strlen(after->text);
}

bool answer_after_term(const sx_norm_language_t* settings, const sx_text_token_t* term) {
  /* "$3=$7": the "=" still glued to the term's digits, or to the currency
   * word after them (3,000원=7,000원) */
  const char* sign = strchr(term->text, '=');
  if (sign != NULL && sign > term->text && sign[1] != '>') {
    if (sign[-1] >= '0' && sign[-1] <= '9') return true;
    const char* word = term->text;
    while (*word >= '0' && *word <= '9') ++word;
    if (word > term->text && settings->currency_word_at != NULL && word + settings->currency_word_at(word) == sign) {
      return true;
    }
  }
  const sx_text_token_t* next = after(settings, term);
  if (next != NULL && next->text[0] == '=' && strncmp(next->text, "=>", 2) != 0) return true;
  return sx_norm_answer_follows(settings, term);
}

sx_status_t read_dash_as_minus(const sx_norm_language_t* settings, sx_text_token_t* dash, bool* read) {
  *read = false;
  if (settings->minus_word == NULL) return SX_STATUS_SUCCESS;
  sx_status_t status = set_text(dash, settings->minus_word, strlen(settings->minus_word));
  if (status != SX_STATUS_SUCCESS) return status;
  dash->type = SX_TEXT_TOKEN_TYPE_WORD;
  dash->kind = SX_TEXT_TOKEN_KIND_WORD;
  dash->word_index = -1;
  *read = true;
  return SX_STATUS_SUCCESS;
}

bool ends_before_dash_or_rate(const sx_text_token_t* token) {
  if (token->dash_follows) return true;
  const sx_text_token_t* slash = token->next;
  if (slash == NULL || token->space_follows) return false;
  if (text_is(slash, "~") || text_is(slash, "%") || text_is(slash, "\xE2\x80\x94") || sx_text_token_is_dash(slash)) {
    return true;
  }
  if (slash->text[0] != '/') return false;
  /* the word after the "/", or glued to it in one token (/h) */
  const sx_text_token_t* word = slash->next;
  const char* letters = slash->text + 1;
  if (letters[0] == '\0') {
    if (slash->space_follows || word == NULL || word->kind == SX_TEXT_TOKEN_KIND_SEPARATOR) return false;
    letters = word->text;
  }
  const unsigned char c = (unsigned char)letters[0];
  return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c >= 0x80;
}

bool same_abbreviation(const char* row, const char* joined) {
  if (strcmp(row, joined) == 0) return true;
  if (strchr(row, ' ') != NULL) return false;
  size_t r = 0;
  for (size_t j = 0; joined[j] != '\0'; ++j) {
    if (joined[j] == ' ' && j > 0 && joined[j - 1] == '.') continue;
    if (row[r] != joined[j]) return false;
    ++r;
  }
  return row[r] == '\0';
}

sx_text_token_t* whole_word_start(sx_text_token_t* token) {
  if (token->pieces_after != 0) return NULL;
  sx_text_token_t* first = token;
  for (int32_t i = 0; i < token->pieces_before && first->prev != NULL; ++i) first = first->prev;
  return first;
}

namespace {

/* The dashes that part the two ends of a range. */
const char* const kRangeDashes[] = {"-", "\xE2\x80\x93", "~", "\xE3\x80\x9C", "\xEF\xBD\x9E"};

/* The length of the range dash `text` begins with, or 0. */
size_t range_dash_at(const char* text) {
  for (const char* dash : kRangeDashes) {
    const size_t n = strlen(dash);
    if (strncmp(text, dash, n) == 0) return n;
  }
  return 0;
}

bool dash_token(const sx_text_token_t* token) {
  if (token == NULL || token->kind == SX_TEXT_TOKEN_KIND_CUSTOM) return false;
  const size_t n = range_dash_at(token->text);
  return n > 0 && token->text[n] == '\0';
}

/* The row of `days` that the token's text is, upper-cased, or -1. */
int32_t weekday_row(const range_ends_t* ends, const sx_text_token_t* token) {
  char upper[24];
  if (ends->days == NULL || token == NULL || !upper_word(token, upper, sizeof(upper) - 1)) return -1;
  /* A short form that an abbreviation took with its dot (Fr. FRAU) is the
   * day still, in a range. */
  const size_t n = strlen(upper);
  if (n > 1 && upper[n - 1] == '.') upper[n - 1] = '\0';
  for (int32_t i = 0; i < ends->day_count; ++i) {
    if (strcmp(ends->days[i].written, upper) == 0) return i;
  }
  return -1;
}

/* A dot glued after a short form of a day (lun.). */
bool day_dot(const sx_text_token_t* day, const sx_text_token_t* dot) {
  return dot != NULL && dot == day->next && !day->space_follows && strcmp(dot->text, ".") == 0;
}

/* The day becomes its full name, a word, with the dot glued after it
 * (`dot`, or NULL) joined into it. */
sx_status_t name_day(sx_text_token_list_t* list, sx_text_token_t* day, sx_text_token_t* dot, const char* name) {
  sx_text_token_t* last = day;
  if (dot != NULL) {
    sx_status_t status = sx_text_token_list_join(list, name, day, dot, &last);
    if (status != SX_STATUS_SUCCESS) return status;
  } else if (strcmp(day->text, name) != 0) {
    sx_status_t status = set_text(day, name, strlen(name));
    if (status != SX_STATUS_SUCCESS) return status;
  }
  last->type = SX_TEXT_TOKEN_TYPE_WORD;
  last->kind = SX_TEXT_TOKEN_KIND_WORD;
  last->word_index = -1;
  return SX_STATUS_SUCCESS;
}

/* Whether the n bytes at `text` are a day of `ends`. */
bool day_text(const range_ends_t* ends, const char* text, size_t n) {
  char written[24];
  char upper[24] = {0};
  if (n == 0 || n >= sizeof(written)) return false;
  memcpy(written, text, n);
  written[n] = '\0';
  if (sx_text_upper_copy(written, upper) != SX_STATUS_SUCCESS) return false;
  for (int32_t i = 0; i < ends->day_count; ++i) {
    if (strcmp(ends->days[i].written, upper) == 0) return true;
  }
  return false;
}

/* A token that holds a dash and a day after it, a day before it or not
 * ("–ven" of "lun.–ven.", "lundi–vendredi" kept as one word), is cut
 * into the day before it, the dash and the day after it. */
sx_status_t cut_days_at_dash(const range_ends_t* ends, sx_text_token_list_t* list, sx_text_token_t* token) {
  if (ends->days == NULL || token->type == SX_TEXT_TOKEN_TYPE_RANGE_DASH) return SX_STATUS_SUCCESS;
  const char* text = token->text;
  for (size_t at = 0; text[at] != '\0'; ++at) {
    const size_t n = range_dash_at(text + at);
    if (n == 0) continue;
    if ((at > 0 && !day_text(ends, text, at)) || !day_text(ends, text + at + n, strlen(text + at + n))) {
      return SX_STATUS_SUCCESS;
    }
    sx_status_t status = SX_STATUS_SUCCESS;
    if (at > 0) status = split_at(token, list, at);
    if (status == SX_STATUS_SUCCESS) status = split_at(at > 0 ? token->next : token, list, n);
    return status;
  }
  return SX_STATUS_SUCCESS;
}

/* Whether the pieces of one written word from `first` on, read along its
 * source text, meet a dash glued between two of them (9am–5pm, Mon–Fri:
 * the tokeniser dropped the dash): `*left` the piece before it. A piece a
 * rule wrote otherwise than it stands in the source (a.m. as AM) ends the
 * walk. */
sx_text_token_t* piece_before_glued_dash(sx_text_token_t* first) {
  const char* source = first->source_text;
  if (source == NULL || first->pieces_before != 0) return NULL;
  size_t at = 0;
  for (sx_text_token_t* piece = first;
       piece->next != NULL && piece->next->kind != SX_TEXT_TOKEN_KIND_SEPARATOR && piece->next->source_text != NULL &&
       (piece->next->source_text == source || strcmp(piece->next->source_text, source) == 0);
       piece = piece->next) {
    const size_t n = strlen(piece->text);
    for (size_t k = 0; k < n; ++k) {
      const char a = source[at + k], b = piece->text[k];
      if (a != b && !(((a | 0x20) == (b | 0x20)) && (a | 0x20) >= 'a' && (a | 0x20) <= 'z')) return NULL;
    }
    at += n;
    /* a range set apart by spaces that a rule joined into one word */
    size_t dash = at;
    while (source[dash] == ' ') ++dash;
    if (range_dash_at(source + dash) > 0) return piece;
  }
  return NULL;
}

/* A dash token put in between two pieces of one written word, `left` and
 * the one after it, counted among the word's pieces. */
sx_status_t insert_glued_dash(sx_text_token_list_t* list, sx_text_token_t* left, sx_text_token_t** made) {
  sx_text_token_t* right = left->next;
  sx_text_token_t* dash = NULL;
  sx_status_t status = sx_text_token_copy(right, &dash);
  if (status != SX_STATUS_SUCCESS) return status;
  status = set_text(dash, "-", 1);
  if (status != SX_STATUS_SUCCESS) {
    sx_text_token_free(dash);
    return status;
  }
  free(dash->normalized_text);
  dash->normalized_text = NULL;
  dash->space_follows = 0;
  dash->word_index = -1;
  for (sx_text_token_t* t = left; t != NULL; t = t->prev) {
    ++t->pieces_after;
    if (t->pieces_before == 0) break;
  }
  for (sx_text_token_t* t = right; t != NULL; t = t->next) {
    ++t->pieces_before;
    if (t->pieces_after == 0) break;
  }
  sx_text_token_list_insert_after(list, left, dash);
  *made = dash;
  return SX_STATUS_SUCCESS;
}

bool in_word_list(const char* const* words, const char* text) {
  for (const char* const* w = words; w != NULL && *w != NULL; ++w) {
    if (strcmp(*w, text) == 0) return true;
  }
  return false;
}

/* The end of a clock time on the left of a dash, and its start on the
 * right: the language's tests, or its counters after a number (9시) and
 * its words before the hour (오후 6시). */
bool time_ends(const sx_norm_language_t* settings, const range_ends_t* ends, const sx_text_token_t* token) {
  if (ends->time_end != NULL) return ends->time_end(token);
  const sx_text_token_t* number = before(settings, token);
  return in_word_list(ends->time_counters, token->text) && number != NULL && number->type == SX_TEXT_TOKEN_TYPE_CARDINAL;
}
bool time_starts(const sx_norm_language_t* settings, const range_ends_t* ends, const sx_text_token_t* token) {
  if (ends->time_start != NULL) return ends->time_start(token);
  const sx_text_token_t* hour = after(settings, token);
  if (in_word_list(ends->time_openers, token->text) && hour != NULL && hour->type == SX_TEXT_TOKEN_TYPE_CARDINAL) {
    return true;
  }
  /* So does an hour with its counter right after it (18시), a particle
   * glued to the counter or not (18시까지). */
  if (token->type != SX_TEXT_TOKEN_TYPE_CARDINAL || token->next == NULL) return false;
  const char* counter = token->next->text;
  for (const char* const* w = ends->time_counters; w != NULL && *w != NULL; ++w) {
    const size_t n = strlen(*w);
    if (strncmp(counter, *w, n) != 0) continue;
    if (counter[n] == '\0' || (settings->money.amount_ending != NULL && settings->money.amount_ending(counter + n))) {
      return true;
    }
  }
  return false;
}

/* The days on both sides of the range dash read as their names; `*right`
 * becomes the token the right day is then. */
sx_status_t name_days(const sx_norm_language_t* settings, const range_ends_t* ends, sx_text_token_list_t* list,
                      sx_text_token_t* left, sx_text_token_t** right_day) {
  sx_text_token_t* right = *right_day;
  sx_text_token_t* day = left;
  sx_text_token_t* dot = NULL;
  if (strcmp(left->text, ".") == 0) {
    dot = left;
    day = left->prev;
  }
  sx_status_t status = name_day(list, day, dot, ends->days[weekday_row(ends, day)].name);
  if (status != SX_STATUS_SUCCESS) return status;
  dot = day_dot(right, right->next) ? right->next : NULL;
  /* The dot that ends the text or its line ends the sentence too, and so
   * does one before a capitalised word (Mon.-Fri. We open at 9). */
  if (dot != NULL) {
    const sx_text_token_t* word = after(settings, dot);
    if (dot->next == NULL || dot->next->text[0] == '\n' || word == NULL || capital_first(word->text)) dot = NULL;
  }
  status = name_day(list, right, dot, ends->days[weekday_row(ends, right)].name);
  if (status == SX_STATUS_SUCCESS && dot != NULL) *right_day = dot;
  return status;
}

/* Whether two days make a range: the left one the token or a dot glued
 * after it, and two days apart (so-so is no range). */
bool day_range(const range_ends_t* ends, const sx_text_token_t* left, const sx_text_token_t* right) {
  if (left == NULL || ends->days == NULL) return false;
  if (strcmp(left->text, ".") == 0 && left->prev != NULL && day_dot(left->prev, left)) left = left->prev;
  const int32_t a = weekday_row(ends, left), b = weekday_row(ends, right);
  return a >= 0 && b >= 0 && strcmp(ends->days[a].name, ends->days[b].name) != 0;
}

}  // namespace

/* An hour glued before its "h" (9h). */
static bool short_digits(const char* text, size_t most) {
  size_t n = 0;
  while (text[n] >= '0' && text[n] <= '9') ++n;
  return n > 0 && n <= most && text[n] == '\0';
}
static bool hour_and_h(const sx_text_token_t* number, const sx_text_token_t* h) {
  return number != NULL && h != NULL && h == number->next && !number->space_follows && short_digits(number->text, 2) &&
         strcmp(h->text, "h") == 0;
}

bool h_time_end(const sx_text_token_t* token) {
  if (hour_and_h(token->prev, token)) return true;
  const sx_text_token_t* h = token->prev;
  return short_digits(token->text, 2) && h != NULL && !h->space_follows && hour_and_h(h->prev, h);
}

bool h_time_start(const sx_text_token_t* token) { return hour_and_h(token, token->next); }

bool range_reads_on(const range_ends_t* ends, const sx_text_token_t* token) {
  const char* text = token->text;
  size_t n = strlen(text);
  if (n > 1 && text[n - 1] == '.') --n;
  return (ends->days != NULL && day_text(ends, text, n)) || in_word_list(ends->time_openers, text);
}

bool range_goes_on(const sx_norm_language_t* settings, const range_ends_t* ends, const sx_text_token_t* token) {
  if (!time_ends(settings, ends, token)) return false;
  const sx_text_token_t* next = after(settings, token);
  return next != NULL && (dash_token(next) || range_reads_on(ends, next));
}

sx_status_t read_ranges(const sx_norm_language_t* settings, sx_text_token_list_t* list, int32_t start,
                        const range_ends_t* ends) {
  sx_text_token_t* t = list->head;
  for (int32_t i = 0; t != NULL && i < start - 1; ++i) t = t->next;
  for (; t != NULL; t = t->next) {
    sx_status_t status = cut_days_at_dash(ends, list, t);
    if (status != SX_STATUS_SUCCESS) return status;
    /* The dash and the two sides: a dash token glued to both, or a dash
     * set apart by spaces (a space's flag, or a token between spaces). */
    sx_text_token_t* left = NULL;
    sx_text_token_t* right = NULL;
    sx_text_token_t* space = NULL;
    sx_text_token_t* glued = piece_before_glued_dash(t);
    if (glued != NULL) {
      left = glued;
      right = glued->next;
    } else if (dash_token(t) && t->prev != NULL && !t->prev->space_follows && !t->space_follows && t->next != NULL &&
        !is_separator(settings, t->prev) && !is_separator(settings, t->next)) {
      left = t->prev;
      right = t->next;
    } else if (is_separator(settings, t) && t->prev != NULL && !is_separator(settings, t->prev)) {
      const sx_text_token_t* next = t->next;
      if (t->dash_follows) {
        right = t->next;
        if (right != NULL && dash_token(right)) right = right->next;
        while (right != NULL && is_separator(settings, right)) right = right->next;
        space = t;
      } else if (next != NULL && dash_token(next) && next->next != NULL && is_separator(settings, next->next) &&
                 next->next->next != NULL && !is_separator(settings, next->next->next)) {
        right = next->next->next;
        space = t;
      }
      left = t->prev;
    }
    if (left == NULL || right == NULL) continue;
    const bool times = time_ends(settings, ends, left) && time_starts(settings, ends, right);
    const bool days = !times && day_range(ends, left, right);
    if (!times && !days) continue;
    if (days) {
      status = name_days(settings, ends, list, left, &right);
      if (status != SX_STATUS_SUCCESS) return status;
    }
    if (glued != NULL) {
      /* the left side may have been a dot that joined its day */
      sx_text_token_t* dash = NULL;
      status = insert_glued_dash(list, right->prev, &dash);
      if (status != SX_STATUS_SUCCESS) return status;
      dash->type = SX_TEXT_TOKEN_TYPE_RANGE_DASH;
      dash->kind = SX_TEXT_TOKEN_KIND_WORD;
      t = dash;
      continue;
    }
    if (space == NULL) {
      t->type = SX_TEXT_TOKEN_TYPE_RANGE_DASH;
      t->kind = SX_TEXT_TOKEN_KIND_WORD;
      continue;
    }
    if (!space->dash_follows) {
      /* a dash of its own between spaces ("~" of "9시 ~ 6시") */
      space->next->type = SX_TEXT_TOKEN_TYPE_RANGE_DASH;
      space->next->kind = SX_TEXT_TOKEN_KIND_WORD;
      continue;
    }
    sx_text_token_t* dash = NULL;
    status = sx_norm_spaced_range_dash(list, space, &dash);
    if (status != SX_STATUS_SUCCESS) return status;
    t = dash;
  }
  return SX_STATUS_SUCCESS;
}

namespace {

/* A run of digits parted by single dots glued to them (2.1.3), whatever
 * the rules typed its tokens (digit groups, a letter and a decimal after
 * v2): the number of parts, `*last` its last. */
int32_t dotted_parts(sx_text_token_t* first, sx_text_token_t** last) {
  int32_t parts = 1;
  *last = first;
  for (sx_text_token_t* dot = first->next; dot != NULL && !dot->prev->space_follows && text_is(dot, ".") &&
                                           !dot->space_follows && dot->next != NULL && digits(dot->next->text);
       dot = dot->next->next) {
    *last = dot->next;
    ++parts;
  }
  return parts;
}

/* The written word before `first`, glued to it or set apart by spaces, or
 * a short form before its dot glued to it (ver.2.1.3): the letters glued
 * before it that a rule may have spelled one by one (v e r) joined into
 * `word`; `*dot` the short form's dot, or NULL; `*letters` its first
 * letter. */
bool word_before_parts(const sx_norm_language_t* settings, sx_text_token_t* first, char* word, size_t size,
                       sx_text_token_t** dot, sx_text_token_t** letters) {
  *dot = NULL;
  sx_text_token_t* end = first->prev;
  if (end != NULL && is_separator(settings, end)) end = before(settings, first);
  if (end != NULL && text_is(end, ".") && end == first->prev) {
    *dot = end;
    end = end->prev;
  }
  if (end == NULL || (*dot != NULL && end->space_follows)) return false;
  sx_text_token_t* start = end;
  if (!digits(end->text)) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    while (start->prev != NULL && !start->prev->space_follows && !is_separator(settings, start->prev) &&
           start->prev->text[0] != '\0' && strspn(start->prev->text, kLetters) == strlen(start->prev->text)) {
      start = start->prev;
    }
  }
  size_t at = 0;
  for (sx_text_token_t* t = start;; t = t->next) {
    const size_t n = strlen(t->text);
    if (at + n >= size) return false;
    memcpy(word + at, t->text, n);
    at += n;
    if (t == end) break;
  }
  word[at] = '\0';
  *letters = start;
  return true;
}

}  // namespace

sx_status_t read_dotted_versions(const sx_norm_language_t* settings, sx_text_token_list_t* list, int32_t start,
                                 bool (*version_word)(const sx_text_token_t* word), const char* point) {
  sx_text_token_t* t = list->head;
  for (int32_t i = 0; t != NULL && i < start; ++i) t = t->next;
  for (; t != NULL; t = t->next) {
    if (!digits(t->text) || (t->prev != NULL && !t->prev->space_follows && digits(t->prev->text))) continue;
    sx_text_token_t* last = NULL;
    if (dotted_parts(t, &last) < 2) {
      t = last;
      continue;
    }
    /* A part of a longer run (1.2.3 of 0.1.2.3) is none of its own. */
    if (t->prev != NULL && text_is(t->prev, ".") && !t->prev->space_follows && t->prev->prev != NULL &&
        !t->prev->prev->space_follows && digits(t->prev->prev->text)) {
      t = last;
      continue;
    }
    char written[48];
    sx_text_token_t* dot = NULL;
    sx_text_token_t* letters = NULL;
    if (!word_before_parts(settings, t, written, sizeof(written), &dot, &letters)) {
      t = last;
      continue;
    }
    sx_text_token_t word = *letters;
    word.text = written;
    if (!version_word(&word)) {
      t = last;
      continue;
    }
    if (dot != NULL) {
      /* The short form's dot says nothing: it joins the letter before it. */
      const sx_text_token_t kept = *dot->prev;
      sx_text_token_t* joined = NULL;
      sx_status_t status = sx_text_token_list_join(list, kept.text, dot->prev, dot, &joined);
      if (status != SX_STATUS_SUCCESS) return status;
      joined->type = kept.type;
      joined->kind = kept.kind;
      joined->word_index = kept.word_index;
    }
    for (sx_text_token_t* part = t;; part = part->next) {
      if (digits(part->text)) {
        part->type = SX_TEXT_TOKEN_TYPE_CARDINAL;
        part->kind = SX_TEXT_TOKEN_KIND_WORD;
        part->word_index = -1;
      } else {
        sx_status_t status = sx_norm_number_link(part, point);
        if (status != SX_STATUS_SUCCESS) return status;
      }
      if (part == last) break;
    }
    t = last;
  }
  return SX_STATUS_SUCCESS;
}

sx_status_t classify_reading_ranges(const sx_norm_language_t* settings, const range_ends_t* ends,
                                    const sx_text_classifier_context_t* context, sx_text_token_list_t* list,
                                    int32_t start, bool split) {
  sx_status_t status = sx_norm_classify(settings, context, list, start, split);
  if (status == SX_STATUS_SUCCESS) status = read_ranges(settings, list, start, ends);
  return status;
}

sx_text_token_t* back(sx_text_token_t* token, int n) {
  for (int i = 0; i < n && token != NULL; ++i) token = token->prev;
  return token;
}

int32_t tokens_before(const sx_text_token_t* token, int32_t most) {
  int32_t k = 0;
  for (const sx_text_token_t* t = token->prev; t != NULL && k < most; t = t->prev) ++k;
  return k;
}

bool is_am_pm_letter(char c) { return c == 'a' || c == 'A' || c == 'p' || c == 'P'; }

sx_status_t merge_am_pm(sx_text_token_t* first, sx_text_token_t* token, sx_text_token_list_t* list,
                        char letter, int32_t type) {
  const char* text = (letter == 'a' || letter == 'A') ? "AM" : "PM";
  sx_text_token_t* merged = NULL;
  sx_status_t status = sx_text_token_list_join(list, text, first, token, &merged);
  if (status != SX_STATUS_SUCCESS) return status;
  token->type = type;
  return SX_STATUS_SUCCESS;
}

static void set_date(const sx_norm_types_t& types, sx_text_token_t* day, sx_text_token_t* month,
                     sx_text_token_t* year, sx_text_token_t* s1, sx_text_token_t* s2) {
  /* A fraction read of the pieces (12/05 before the year came) is
   * withdrawn with its short form. */
  day->short_form = 0;
  month->short_form = 0;
  day->type = types.date_day;
  month->type = types.date_month;
  month->word_index = -1;
  year->type = types.date_year;
  s1->type = types.date_separator;
  s2->type = types.date_separator;
}

bool classify_numeric_date(const sx_norm_language_t* settings, sx_text_token_t* token,
                           bool year_first_any_lead) {
  sx_text_token_t* s2 = token->prev;
  sx_text_token_t* b = s2 != NULL ? s2->prev : NULL;
  sx_text_token_t* s1 = b != NULL ? b->prev : NULL;
  sx_text_token_t* a = s1 != NULL ? s1->prev : NULL;
  if (a == NULL || !is_date_separator(s1) || !is_date_separator(s2) ||
      strcmp(s1->text, s2->text) != 0) {
    return false;
  }
  const sx_norm_types_t& types = settings->types;
  if (is_four_digit_year(token->text) && token->text[0] != '0') {
    int64_t av = positive_value(a), bv = positive_value(b);
    if (av > 0 && bv > 0 && bv <= 12 && av <= 31) {
      set_date(types, a, b, token, s1, s2);
      return true;
    }
    if (av > 0 && av <= 12 && bv >= 13 && bv <= 31) {
      set_date(types, b, a, token, s1, s2);
      return true;
    }
  }
  if (is_four_digit_year(a->text) && (year_first_any_lead || a->text[0] != '0')) {
    int64_t mv = positive_value(b), dv = positive_value(token);
    if (mv > 0 && mv <= 12 && dv > 0 && dv <= 31) {
      set_date(types, token, b, a, s1, s2);
      return true;
    }
  }
  return false;
}

bool first_word_listed(const char* const* words, size_t count, const char* text) {
  const char* space = strchr(text, ' ');
  const size_t n = space != NULL ? (size_t)(space - text) : strlen(text);
  for (size_t i = 0; i < count; ++i) {
    if (strlen(words[i]) == n && strncmp(words[i], text, n) == 0) return true;
  }
  return false;
}

}  // namespace sx_norm
