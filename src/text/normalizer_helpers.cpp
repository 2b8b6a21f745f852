/*
 * Answers questions about a token's text for a given language, and compares digit strings with a
 * bound without parsing them. Both text tests first turn the language record into a language id,
 * then walk the text one UTF-8 character at a time and stop at the first that is not a word
 * character. The answer goes into the token or an out parameter, and a negative answer still
 * returns success.
 */
#include "text/normalizer_helpers.h"

#include <stdio.h>
#include <string.h>

#include "base/error.h"
#include "text/language.h"
#include "text/utf8.h"

namespace {

// A NULL record skips the lookup and pushes its own entry, ahead of the tag that both kinds of
// failure share.
sx_status_t language_of(const sx_vesk_langinf_t* langinf, sx_text_language_t* out_language) {
  sx_status_t status = langinf != NULL ? sx_text_language_from_code(langinf->code, out_language)
                                       : SX_STATUS_INVALID_ARGUMENT;
  if (langinf == NULL) SX_PUSH(SX_ERR_OUT_OF_RANGE);
  if (status != SX_STATUS_SUCCESS) SX_PUSH_TAG("6312067");
  return status;
}

/* Copies the character of `n` bytes at `p` into a terminated buffer. */
void one_character(const char* p, int32_t n, char out[5]) {
  // Clearing all five bytes supplies the terminator, so n may be at most 4, the longest UTF-8
  // character.
  memset(out, 0, 5);
  memcpy(out, p, (size_t)n);
}

/* Whether every character of `text` is a word character of the language.
 * `*out_bad` is set, and the walk ends, at a byte that begins no character.
 * A failing lookup pushes "fcefb1b" and returns its status. */
sx_status_t all_word_characters(sx_text_language_t language, const char* text, int* out_all,
                                int* out_bad) {
  *out_all = 0;
  *out_bad = 0;
  for (const char* p = text; *p != '\0';) {
    const int32_t n = sx_text_utf8_char_length(p);
    // Returned with success so that each caller decides: the word test leaves the token unmarked,
    // the capitalisation test fails.
    if (n == 0) {
      *out_bad = 1;
      return SX_STATUS_SUCCESS;
    }
    char character[5];
    one_character(p, n, character);
    int word = 0;
    sx_status_t status = sx_text_is_word_character(language, character, &word);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("fcefb1b");
      return status;
    }
    // *out_all is still 0 here. An empty text never enters the loop and so ends with 1.
    if (!word) return SX_STATUS_SUCCESS;
    p += n;
  }
  *out_all = 1;
  return SX_STATUS_SUCCESS;
}

}  // namespace

sx_status_t sx_text_token_mark_word(const sx_vesk_langinf_t* langinf, sx_text_token_t* token) {
  sx_text_language_t language = 0;
  sx_status_t status = language_of(langinf, &language);
  if (status != SX_STATUS_SUCCESS) return status;
  int all = 0;
  int bad = 0;
  status = all_word_characters(language, token->text, &all, &bad);
  if (status != SX_STATUS_SUCCESS) return status;
  if (!all) return SX_STATUS_SUCCESS;
  token->type = SX_TEXT_TOKEN_TYPE_WORD;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_text_is_capitalized(const sx_vesk_langinf_t* langinf, const char* text,
                                   int* out_capitalized) {
  *out_capitalized = 0;
  sx_text_language_t language = 0;
  sx_status_t status = language_of(langinf, &language);
  if (status != SX_STATUS_SUCCESS) return status;
  // An empty text must leave here, because the walk would accept it and there is no first
  // character to test.
  if (text[0] == '\0') return SX_STATUS_SUCCESS;
  int all = 0;
  int bad = 0;
  status = all_word_characters(language, text, &all, &bad);
  if (status != SX_STATUS_SUCCESS || bad) {
    if (bad) SX_PUSH_TAG("88ddee3");
    SX_PUSH_TAG("9af8ee9");
    return status != SX_STATUS_SUCCESS ? status : SX_STATUS_INVALID_ARGUMENT;
  }
  if (!all) return SX_STATUS_SUCCESS;
  // The walk has already measured this character, so n is not 0.
  const int32_t n = sx_text_utf8_char_length(text);
  char first[5];
  one_character(text, n, first);
  int letter = 0;
  status = sx_text_is_letter(language, first, &letter);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("bed92ac");
    return status;
  }
  if (!letter) return SX_STATUS_SUCCESS;
  char upper[4];
  int32_t length = 0;
  status = sx_text_upper_char(first, upper, &length);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("64a7d86");
    return status;
  }
  if (length != n) return SX_STATUS_INVALID_ARGUMENT;
  *out_capitalized = memcmp(upper, first, (size_t)n) == 0 ? 1 : 0;
  return SX_STATUS_SUCCESS;
}

// With bound 31, "100" exceeds it by length alone, "7" is shorter and does not, and "32" is
// decided by strcmp, which orders digit strings of equal length by value. "007" also exceeds 31,
// since its three digits outnumber two.
int sx_text_digits_exceed(const char* digits, int64_t bound) {
  char written[24];
  snprintf(written, sizeof(written), "%lld", (long long)bound);
  const size_t length = strlen(digits);
  const size_t bound_length = strlen(written);
  if (length != bound_length) return length > bound_length ? 1 : 0;
  return strcmp(digits, written) > 0 ? 1 : 0;
}
