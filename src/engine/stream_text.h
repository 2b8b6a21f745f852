/* Text handling of a stream between calls: the bytes of a character that
 * a call cut short, and custom pronunciations that one call opens and a
 * later call closes. The scan is a pure function of its inputs: the stream
 * step runs it first and takes its result over only when the whole call
 * succeeds. */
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

/* Most bytes of a character a call can end in: one fewer than the longest
 * UTF-8 character. */
#define SX_VESK_STREAM_PARTIAL_MAX 3

/* What one call's text leaves open for the next: a custom pronunciation
 * ("{word|PH1 PH2}") opened and not closed, and the first bytes of a
 * character whose last bytes have not come yet. */
typedef struct sx_vesk_pending_text_t {
  uint8_t in_braces; /* a "{" is open */
  uint8_t after_bar; /* its "|" has been seen: phonemes follow */
  uint8_t after_cr;  /* the text ended with a carriage return: a line feed that follows is part of its line end */
  char* fragment;    /* the group's text from "{" on, or NULL; owned */
  char partial[SX_VESK_STREAM_PARTIAL_MAX + 1]; /* a cut character's bytes, NUL-terminated; "" when none */
} sx_vesk_pending_text_t;

/* Frees the fragment and clears the record. */
void sx_vesk_pending_text_clear(sx_vesk_pending_text_t* pending);

/* What a refused text shows can never be read, whatever follows it: the
 * held bytes of a character that it does not complete, and a custom
 * pronunciation carried from an earlier call that it makes invalid (with
 * every byte held inside it). */
#define SX_VESK_STREAM_FORGET_PARTIAL 1
#define SX_VESK_STREAM_FORGET_GROUP 2

/* Drops from the record what `forget` (a set of SX_VESK_STREAM_FORGET_*)
 * names, so that the calls after a refused text are not refused for it. */
void sx_vesk_pending_text_forget(sx_vesk_pending_text_t* pending, int forget);

/* Scans one call's text for custom pronunciations, continuing what an
 * earlier call left open, and builds the text to tokenise now: every
 * character outside braces in its plain form (text/plain_text.h; a line
 * feed right after a carriage return that ended the last call is left out),
 * and each group that closes, whole (with the carried fragment in front),
 * its word in its plain form. A group still open at the end becomes the
 * next fragment; a character the text ends inside of (the first bytes of a
 * well-formed character whose last bytes have not come) is held in
 * `partial` and put in front of the next call's text.
 *   pending:  the stream's record; never changed.
 *   language: checks the word part's characters.
 *   symbols:  the model's symbol names (symbol_count of them, may be 0);
 *             every phoneme must be one of them.
 *   out_next: [out] the record after this text (its fragment owned; clear
 *             it with sx_vesk_pending_text_clear); cleared on failure.
 *   out_text: [out] a new string (free()), possibly empty.
 *   out_forget: [out] 0 on success; on failure, what the record carried
 *             that the text shows can never be read (a set of
 *             SX_VESK_STREAM_FORGET_*, for sx_vesk_pending_text_forget).
 * Failures, status 3: bytes that are no well-formed UTF-8 character and not
 * the start of one at the text's end (a stray byte, a sequence cut short
 * before more text, an overlong form, a surrogate, a code point above
 * U+10FFFF; held bytes the text does not complete), 101 "text"; a word
 * character whose plain form is not valid in the language (or a line
 * feed), 540 with the character; a phoneme that is not a symbol, 543 with it (an empty phoneme,
 * 543 with the character that ended it); a "}" that closes no group with
 * phonemes, a "{" inside an open group, or a fragment over
 * SX_VESK_STREAM_FRAGMENT_MAX bytes, 544. Out of memory: 200, status 1.
 * Every failure then pushes 310 "044cdc3", "2f4ea2d", "ee872fc". */
sx_status_t sx_vesk_stream_scan_text(const sx_vesk_pending_text_t* pending, sx_text_language_t language,
                                     const char* const* symbols, int32_t symbol_count, const char* text,
                                     sx_vesk_pending_text_t* out_next, char** out_text, int* out_forget);

#ifdef __cplusplus
}
#endif

#endif /* SX_ENGINE_STREAM_TEXT_H */
