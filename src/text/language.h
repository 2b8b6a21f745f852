/* Languages of the front end and the lookups over their character tables:
 * valid characters, split-off symbols, punctuation, word characters and
 * letters, and the Hangul decomposition that the Korean checks run first.
 *
 * Lookups never fail on content (they answer "no"); an unknown language
 * index pushes 111 and returns status 3 with the output unset. */
#ifndef SX_TEXT_LANGUAGE_H
#define SX_TEXT_LANGUAGE_H

#include <stdint.h>

#include "sx_vesk.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Language index (int32): the row of the language's profile in the registry
 * (text/language_profile.h). It is a plain integer so that an index from
 * outside can be tested safely. The names below are the built-in rows; only
 * a language's own folder and the registry use them. Languages registered at
 * run time take the indexes from SX_TEXT_LANGUAGE_COUNT on. */
typedef int32_t sx_text_language_t;
enum {
  SX_TEXT_LANGUAGE_EN = 0,
  SX_TEXT_LANGUAGE_DE = 1,
  SX_TEXT_LANGUAGE_FR = 2,
  SX_TEXT_LANGUAGE_ES = 3,
  SX_TEXT_LANGUAGE_IT = 4,
  SX_TEXT_LANGUAGE_PT = 5,
  SX_TEXT_LANGUAGE_KO = 6,
  SX_TEXT_LANGUAGE_JA = 7,
  SX_TEXT_LANGUAGE_COUNT = 8
};

/* Language index from a language record's code: exactly two characters and
 * a NUL, the code of a registered profile. `code` points at the record's 3-byte code field;
 * nothing past its third byte is read. Any other code: 111, status 3. */
sx_status_t sx_text_language_from_code(const char* code, sx_text_language_t* out_language);

/* Whether `character` (one UTF-8 character and its terminator) may appear in
 * input text of the language: in its valid-character list, or as the
 * profile's own test decides (Korean checks every character of the Hangul
 * decomposition; Japanese also accepts kana, ideographs and CJK
 * punctuation). */
sx_status_t sx_text_is_valid_character(sx_text_language_t language, const char* character,
                                       int* out_valid);

/* Whether a split-off symbol of the language begins at `text`; the first
 * entry in list order wins and `out_length` is its byte length. A profile
 * with full-width forms matches in the full-width-converted text and
 * measures there (so a full-width "（" matches "(" with length 1). */
sx_status_t sx_text_match_symbol(sx_text_language_t language, const char* text, int* out_found,
                                 int32_t* out_length);

/* The same match, with the length counted in bytes of `text` itself: the
 * span a tokeniser steps over (for a full-width "（" it is 3). */
sx_status_t sx_text_match_symbol_span(sx_text_language_t language, const char* text,
                                      int* out_found, int32_t* out_length);

/* Whether `character` (the whole string) is punctuation of the language. A
 * profile with full-width forms converts it from full width first. */
sx_status_t sx_text_is_punctuation(sx_text_language_t language, const char* character,
                                   int* out_punctuation);

/* Whether `character` is a word character of the language: in its list, or
 * as the profile's own test decides (Korean: all Hangul; Japanese: a
 * three-byte character in U+3040-30FF or U+4E00-9FFF). */
sx_status_t sx_text_is_word_character(sx_text_language_t language, const char* character,
                                      int* out_word);

/* Whether `character` is a letter of the language: in its list, or as the
 * profile's own test decides (Korean: all Hangul; Japanese has no letters
 * and answers 111, status 3). */
sx_status_t sx_text_is_letter(sx_text_language_t language, const char* character,
                              int* out_letter);

/* A new string (the caller's, free()) with every Hangul syllable written as
 * its compatibility jamo, and every ASCII letter followed by a combining mark
 * of the composition table composed into one character. Out of memory:
 * status 1, no message. */
sx_status_t sx_text_decompose_hangul(const char* text, char** out_text);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_LANGUAGE_H */
