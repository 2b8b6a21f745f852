/* Text handling of a stream between calls: custom pronunciations that one
 * call opens and a later call closes, and the front of the id buffer that is
 * dropped once enough ids have gathered.
 *
 * Both are pure functions of their inputs so that the stream step can run
 * them first and change nothing when they fail. */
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

/* How much of the front of a stream's id buffer can go. */
typedef struct sx_vesk_id_trim_rule_t {
  const int32_t* sentence_end_ids; /* ids of the sentence-final marks */
  int32_t sentence_end_count;
  const int32_t* phrase_mark_ids; /* ids of the phrase marks, in order of preference */
  int32_t phrase_mark_count;
  int32_t separator_id; /* the word separator's id, or -1 */
  int32_t keep_min_ids;    /* K1: never trim while at most this many are held */
  int32_t keep_max_ids;    /* M: at most this many should stay after a trim */
  int32_t keep_phrase_ids; /* K2: a cut at a phrase mark keeps at least M - K2 */
} sx_vesk_id_trim_rule_t;

/* Number of ids (0..count) to drop from the front of `ids` before new ids
 * are added. The cut falls right after a sentence-final mark (and its
 * separator, when the model has one) if that leaves at most M ids; else
 * after a phrase mark or a word separator, as late as still keeps M - K2
 * ids; else M - K2 ids go. */
int32_t sx_vesk_stream_trim_count(const sx_vesk_id_trim_rule_t* rule, const int32_t* ids, int32_t count);

#ifdef __cplusplus
}
#endif

#endif /* SX_ENGINE_STREAM_TEXT_H */
