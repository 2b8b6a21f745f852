/* Text handling of a stream between calls: custom pronunciations that one
 * call opens and a later call closes. The scan is a pure function of its
 * inputs, so the stream step runs it first and changes nothing when it
 * fails. */
#ifndef SX_ENGINE_STREAM_TEXT_H
#define SX_ENGINE_STREAM_TEXT_H

#include <stdint.h>

#include "sx_vesk.h"
#include "text/language.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Longest custom-pronunciation text, "{" included, that a stream carries
 * from one call into the next. */
#define SX_VESK_STREAM_FRAGMENT_MAX 256

/* A custom pronunciation ("{word|PH1 PH2}") that a call opened and did not
 * close. */
typedef struct sx_vesk_pending_text_t {
  uint8_t in_braces; /* a "{" is open */
  uint8_t after_bar; /* its "|" has been seen: phonemes follow */
  char* fragment;    /* the group's text from "{" on, or NULL; owned */
} sx_vesk_pending_text_t;

/* Frees the fragment and clears the record. */
void sx_vesk_pending_text_clear(sx_vesk_pending_text_t* pending);

/* Scans one call's text for custom pronunciations, continuing a group that
 * an earlier call left open, and builds the text to tokenise now: every
 * character outside braces, and each group that closes, whole (with the
 * carried fragment in front). A group still open at the end is kept as the
 * new fragment.
 *   pending:  the stream's record; updated only on success.
 *   language: checks the word part's characters.
 *   symbols:  the model's symbol names (symbol_count of them, may be 0);
 *             every phoneme must be one of them.
 *   out_text: [out] a new string (free()), possibly empty.
 * Failures, status 3: a byte that begins no character, 101 "text"; a word
 * character that is not valid in the language (or a line feed), 540 with the
 * character; a phoneme that is not a symbol, 543 with it (an empty phoneme,
 * 543 with the character that ended it); a "}" that closes no group with
 * phonemes, a "{" inside an open group, or a fragment over
 * SX_VESK_STREAM_FRAGMENT_MAX bytes, 544. Out of memory: 200, status 1.
 * Every failure then pushes 310 "044cdc3", "2f4ea2d", "ee872fc" and clears
 * the record. */
sx_status_t sx_vesk_stream_scan_text(sx_vesk_pending_text_t* pending, sx_text_language_t language,
                                     const char* const* symbols, int32_t symbol_count,
                                     const char* text, char** out_text);

#ifdef __cplusplus
}
#endif

#endif /* SX_ENGINE_STREAM_TEXT_H */
