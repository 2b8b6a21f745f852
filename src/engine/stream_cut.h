/* Where a stream may cut its pending text.
 *
 * The language's search (sx_vesk_phrase_end_search) proposes phrase ends;
 * the checks here keep only those after which no later piece can change
 * how the text before the cut is read, and copy the phrase up to the last
 * end that stands. */
#ifndef SX_ENGINE_STREAM_CUT_H
#define SX_ENGINE_STREAM_CUT_H

#include <stdbool.h>
#include <stddef.h>

#include "engine/stream.h"
#include "sx_vesk.h"
#include "text/token.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Whether the pending text ends in a mark right after a word that nothing
 * after it can join to the words before it or read with them: a closing
 * bracket or quote (not an apostrophe, which may go on into a word, but a
 * single quote after an end mark), an ellipsis, ",", ";", "!" or "?". Not "." or ":" (an address may go on),
 * nor a mark after a space: an opening quote or bracket, "(" of a
 * telephone number, a dash that may be a minus sign, read with what is
 * written right after them ("“" + "Mr. Smith”"). `tail` is the last
 * pending token. */
bool sx_vesk_stream_ends_in_closing_mark(const sx_text_token_t* tail);

/* Whether the pending text may end a phrase at its last token where the
 * language's search sees no end: it ends in a closing mark
 * (sx_vesk_stream_ends_in_closing_mark), or it is a list item or a heading
 * ("1. ", "2) ", "## " opening a line) whose plain text a space or a line
 * feed ends, or it holds a run of numbers written in digits that may be
 * cut between two of them, or a Roman numeral with a whole token after it. `first` is the first pending token no phrase
 * has taken. */
bool sx_vesk_stream_tail_may_end(const sx_vesk_text_chunker_t* chunker, const sx_text_token_t* first);

/* Keeps the last phrase end the search marked among the pending tokens
 * from `first` whose cut keeps the reading, clears the marks after it and
 * copies the phrase up to it.
 *   chunker:  the stream's chunker (spaced languages); not changed but for
 *             the phrase_end marks of its pending tokens.
 *   first:    the first pending token no phrase has taken.
 *   out_list: [out] NULL when no end stands, else a new list owned by the
 *             caller (sx_text_token_list_free).
 * Returns SUCCESS, or OUT_OF_MEMORY (entry 200) / the failing step's status
 * with nothing copied. */
sx_status_t sx_vesk_stream_settle_phrase_end(const sx_vesk_text_chunker_t* chunker, const sx_text_token_t* first,
                                             sx_text_token_list_t** out_list);

/* The same for Japanese, whose phrases are cut from the held written text:
 * also gives in `out_bytes` the bytes of the held text the phrase was
 * analysed from (0 when no end stands). */
sx_status_t sx_vesk_stream_settle_japanese_phrase_end(const sx_vesk_text_chunker_t* chunker,
                                                      const sx_text_token_t* first, sx_text_token_list_t** out_list,
                                                      size_t* out_bytes);

/* The cut checks read the held text from the last phrase end up to each
 * proposed end, and on to the last whole word, again with every piece:
 * each reading is kept, keyed by the text read and the left context it was
 * read after, so that a call reads afresh only what it has not read
 * before. A reading is a function of that text and the chunker's left
 * context alone; the stream empties them whenever the left context
 * changes. Only the languages written with spaces keep them. */
sx_status_t sx_vesk_stream_readings_create(sx_vesk_stream_readings_t** out);
void sx_vesk_stream_readings_forget(sx_vesk_stream_readings_t* readings); /* NULL is ignored */
void sx_vesk_stream_readings_free(sx_vesk_stream_readings_t* readings);   /* NULL is ignored */

#ifdef __cplusplus
}
#endif

#endif /* SX_ENGINE_STREAM_CUT_H */
