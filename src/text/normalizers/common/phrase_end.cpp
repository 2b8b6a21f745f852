/*
 * Answers yes-or-no questions about a token by its text, its type and its neighbours, reached
 * through the prev and next links, and changes no token. The small tests of text and type come
 * first and accept a null token, so the larger tests can pass on a neighbour without checking it.
 * The abbreviation and reference tests upper-case words into fixed stack buffers before comparing
 * them with table rows, and answer false for text that does not fit.
 */
#include "text/normalizers/common/phrase_end.h"

#include <string.h>

#include "text/normalizer_helpers.h"
#include "text/normalizers/common/rule_helpers.h"
#include "text/utf8.h"

namespace sx_phrase {

// The match is case-sensitive and covers the whole text: with no suffix table, roman_value gives
// -1 once letters are left over. XIX gives 10 + 9 = 19, while "xix" and "XIXe" fail. The word must
// not be null.
bool roman_numeral(const token_t* word, bool lone_i) {
  size_t suffix = 0;
  return (lone_i || strcmp(word->text, "I") != 0) && sx_norm::roman_value(word->text, nullptr, &suffix) > 0;
}

bool listed(const sx_norm_rule_set_t* rules, uint32_t id) {
  for (int32_t i = 0; i < rules->count; ++i)
    if (rules->ids[i] == id) return true;
  return false;
}

bool any(const sx_norm_rule_set_t* rules, std::initializer_list<uint32_t> ids) {
  for (uint32_t id : ids)
    if (listed(rules, id)) return true;
  return false;
}

bool is(const token_t* t, const char* text) { return t != nullptr && strcmp(t->text, text) == 0; }

bool is_any(const token_t* t, std::initializer_list<const char*> texts) {
  for (const char* text : texts)
    if (is(t, text)) return true;
  return false;
}

bool type_in(const token_t* t, std::initializer_list<int32_t> types) {
  if (t == nullptr) return false;
  for (int32_t type : types)
    if (t->type == type) return true;
  return false;
}

bool is_number(const token_t* t) {
  return type_in(t, {SX_TEXT_TOKEN_TYPE_CARDINAL, SX_TEXT_TOKEN_TYPE_NEGATIVE_CARDINAL});
}

bool is_small_cardinal(const token_t* t) {
  return t != nullptr && t->type == SX_TEXT_TOKEN_TYPE_CARDINAL && !sx_text_digits_exceed(t->text, 24);
}

bool is_digit_initial(const token_t* t) { return t != nullptr && t->text[0] >= '0' && t->text[0] <= '9'; }

const token_t* non_separator_at_or_before(const token_t* t) {
  while (t != nullptr && t->kind == SX_TEXT_TOKEN_KIND_SEPARATOR) t = t->prev;
  return t;
}

// The walk begins at the previous token, so `t` itself is never the result, even when it is no
// separator.
const token_t* non_separator_before(const token_t* t) {
  return t == nullptr ? nullptr : non_separator_at_or_before(t->prev);
}

// Only the directly preceding token counts, so a separator between the "-" and the number hides
// the minus. The number must not be null.
bool not_after_minus(const token_t* number) { return number->prev == nullptr || !is(number->prev, "-"); }

bool t24(const token_t* t, const token_t* prev) { return is(t, ":") && is_small_cardinal(prev); }

bool am_pm(const token_t* t, const token_t* prev, std::initializer_list<int32_t> types, int32_t short_type) {
  if (!is(t, ".") || !is_any(prev, {"a", "A", "p", "P"})) return false;
  // For "9 a." the letter is tried first, then the 9 found behind the space. The second candidate
  // is null when the letter opens the text, hence the check before its type is read.
  for (const token_t* c : {prev, non_separator_before(prev)}) {
    if (c == nullptr) continue;
    if (is_small_cardinal(c) || type_in(c, types) || (c->type == short_type && strlen(c->text) < 4)) return true;
  }
  return false;
}

bool comma_after_number(const token_t* t, const token_t* prev) { return is(t, ",") && is_number(prev); }
bool dot_after_number(const token_t* t, const token_t* prev) { return is(t, ".") && is_number(prev); }

bool symbol_ends(const token_t* t, const sx_norm_rule_set_t* rules, uint32_t paren_rule, uint32_t slash_rule) {
  if (is(t, "(") && listed(rules, paren_rule)) return false;
  if (is(t, "/") && listed(rules, slash_rule)) return false;
  return true;
}

bool starts_spaced_abbreviation(const char* const* abbreviations, int32_t count, const token_t* word) {
  char upper[32] = {0};
  const size_t length = strlen(word->text);
  if (length == 0 || length >= sizeof(upper) || sx_text_upper_copy(word->text, upper) != SX_STATUS_SUCCESS) {
    return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    const char* row = abbreviations[i];
    // This matches a prefix only; the row's next byte shows whether the word ended there. "ET"
    // fits "ET AL." because a space follows, while "E" is refused because "T" does.
    if (strncmp(row, upper, length) != 0) continue;
    if (row[length] == ' ' || (row[length] == '.' && row[length + 1] == ' ')) return true;
    /* A row in dotted parts (U.A., P.EJ.) that the text writes with a
     * space after the word's full stop (u. a.). */
    if (row[length] == '.' && row[length + 1] != '\0' && row[length + 1] != ' ' && word->next != nullptr &&
        is(word->next, ".")) {
      return true;
    }
  }
  return false;
}

bool continues_spaced_abbreviation(const char* const* abbreviations, int32_t count, const token_t* word) {
  /* The text from a run's start through `word`, upper-cased, built from
   * the end: at most four tokens back ("C", ".", " ", "À"). */
  char written[48] = {0};
  // The last byte stays zero as the terminator, and `at` moves down as each token is put in front
  // of the text gathered so far.
  size_t at = sizeof(written) - 1;
  const token_t* t = word;
  for (int tokens = 0; t != nullptr && tokens < 4; ++tokens, t = t->prev) {
    char upper[32] = {0};
    const char* text = t->text;
    /* A run opened by a bracket or a quote starts after it. */
    if (t != word) {
      for (const char* mark : {"(", "[", "\"", "'", "\xC2\xAB", "\xE2\x80\x9C", "\xE2\x80\x98"}) {
        if (strncmp(text, mark, strlen(mark)) == 0 && text[strlen(mark)] != '\0') {
          text += strlen(mark);
          break;
        }
      }
    }
    const size_t length = strlen(text);
    if (length == 0 || length >= sizeof(upper) || length > at || strcmp(text, "\n") == 0 ||
        sx_text_upper_copy(text, upper) != SX_STATUS_SUCCESS) {
      return false;
    }
    at -= length;
    memcpy(written + at, upper, length);
    // Full stops and spaces are only gathered; the first other token before `word` decides the
    // result. For "c. à" the buffer ends as "C. À", five bytes, and a row "C. À S." matches
    // because its byte 5 is a space.
    if (t == word || is(t, ".") || is(t, " ")) continue;
    const size_t n = sizeof(written) - 1 - at;
    for (int32_t i = 0; i < count; ++i) {
      if (strncmp(abbreviations[i], written + at, n) == 0 && abbreviations[i][n] == ' ') return true;
    }
    return false;
  }
  return false;
}

bool starts_reference(const sx_norm_language_t* settings, const token_t* word) {
  if (word == nullptr || settings == nullptr || settings->references == nullptr || !is(word->next, ".")) return false;
  char upper[32] = {0};
  const size_t length = strlen(word->text);
  if (length == 0 || length + 1 >= sizeof(upper) || sx_text_upper_copy(word->text, upper) != SX_STATUS_SUCCESS) {
    return false;
  }
  // The zero-filled buffer and the length check leave room for the full stop and a terminator
  // after it.
  upper[strlen(upper)] = '.';
  // An elided article is dropped up to the last apostrophe: "dell'art" becomes "DELL'ART." and is
  // looked up as "ART.".
  const char* elided = strrchr(upper, '\'');
  const char* written = elided != nullptr ? elided + 1 : upper;
  for (const sx_norm_reference_t* row = settings->references; row->written != nullptr; ++row) {
    if (strcmp(row->written, written) == 0) return true;
  }
  return false;
}

}  // namespace sx_phrase

using namespace sx_phrase;

extern "C" {

int sx_text_is_number_separator(const char* text, const sx_text_token_t* prev) {
  if (strcmp(text, ".") == 0) return prev == nullptr || !is(prev, ".");
  if (strcmp(text, ":") == 0) return prev == nullptr || prev->type != SX_TEXT_TOKEN_TYPE_PUNCTUATION;
  return 0;
}

int sx_text_is_comma_after_number(const sx_text_token_t* token) {
  // The order matters: is() rejects a null token before its prev is read, and is_number() rejects
  // a null prev before not_after_minus() dereferences it.
  return is(token, ",") && is_number(token->prev) && not_after_minus(token->prev);
}

}  // extern "C"
