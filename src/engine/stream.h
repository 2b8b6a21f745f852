/* The stream of an engine: text arrives piece by piece, and every call hands
 * back the audio of the phrases completed so far.
 *
 * Each call scans the text for custom pronunciations that span calls,
 * tokenises and classifies it, lets the phrase-boundary search pick the
 * tokens that can be spoken now, normalises and phonemises them, appends
 * their ids to the synthesis state's id buffer and runs the forward pass in
 * stream mode once enough new ids have gathered. A flush speaks the rest.
 * A call that fails leaves the stream exactly as it was
 * (engine/stream_undo.h).
 *
 * Memory stays bounded however long a stream runs: the text pending without
 * a phrase end is limited to the model's character limit, only a few
 * already handed-on tokens are kept as left context, and the id buffer is
 * trimmed at its front. */
#ifndef SX_ENGINE_STREAM_H
#define SX_ENGINE_STREAM_H

#include <stddef.h>
#include <stdint.h>

#include "acoustic/synthesis_state.h"
#include "engine/stream_ids.h"
#include "engine/stream_text.h"
#include "sx_vesk.h"
#include "text/frontend.h"
#include "text/token.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Tokens already handed on that the chunker keeps as left context for the
 * phrase-boundary search, the classifier and the verbaliser. */
#define SX_VESK_STREAM_CONTEXT_TOKENS 16

/* The stream's tokeniser: the front end's tokeniser holder and, for a
 * language the analyser cuts (Japanese), the text no phrase has taken yet,
 * as written: the analyser's choice of words depends on the text around
 * them, so that text is analysed again, whole, with each piece. */
typedef struct sx_text_stream_tokenizer_t {
  int32_t language;
  const sx_text_tokenizer_t* tokenizer; /* the front end's; not owned */
  char* held_written;                   /* Japanese: the text after the last phrase end; owned, or NULL */
  char* held_context;                   /* Japanese: the last phrase's text, analysed before the held text
                                           as its left context and not spoken; owned, or NULL */
} sx_text_stream_tokenizer_t;

/* Tokenises one call's new text (*out_list NULL when there are no tokens).
 * Languages written with spaces: the new text alone, with the basic
 * tokeniser, keeping separators, cleaning (310 "44f537c" on failure); the
 * tokens are final. Japanese: the new text is added to the held text, and
 * the whole held text is analysed after its context, the last phrase's
 * text, as one-shot synthesis analyses a request
 * (sx_vesk_stream_analyze_japanese); the tokens replace those of the last
 * analysis. Japanese failures: a byte that begins no character, 101
 * "text"; the analysis its own entries and 310 "e7dfb25"; then 310
 * "b4f1700". A call that fails changes nothing the holder holds. */
sx_status_t sx_vesk_stream_tokenize(sx_text_stream_tokenizer_t* holder, const char* text,
                                    sx_text_token_list_t** out_list);

/* The front of one-shot synthesis for a Japanese text: Unicode spaces made
 * plain, the analyser's tokens (full-width forms converted, a " " after each
 * unit but the last) and the dashes standing alone dropped; lenient, as a
 * stream reads (a character the language does not have becomes a space, a
 * malformed custom pronunciation is text). With a context (may be NULL)
 * the context and the text are analysed as one text, and the tokens of the
 * context are left out (the " " between the context's last unit and the
 * text's first stays, as the word before the text is followed by one in
 * the whole text); where the analysis joins the end of the context with
 * the text, the text is analysed alone. With text `after` it (may be
 * NULL), that is analysed after the text and its tokens are left out too:
 * the end of the text reads as followed by it (a line feed ending a number
 * keeps its pause when words follow); where the analysis joins the text
 * with it, the text is analysed without it. *out_list is NULL when nothing
 * is left. Failures are the tokeniser's. */
sx_status_t sx_vesk_stream_analyze_japanese(const sx_text_tokenizer_t* tokenizer, const char* context,
                                            const char* text, const char* after, sx_text_token_list_t** out_list);

/* Where the token `end` of an analysis of `written` ends in it, in bytes
 * after its first `context` (the tokens from `first` on lie after the
 * context, save a run the first of them is a later piece of): a word or a
 * run as its source text, a piece of a run as its own text inside the run
 * as its pieces are written; spaces before `end` count to the token before
 * them. *out_bytes is SIZE_MAX when it cannot be told or `end` ends inside
 * the context; *out_next is where the next token that is no space begins
 * (past *out_bytes where the analysis leaves out what is written between
 * them: spaces, line feeds, dropped marks), SIZE_MAX when none can be
 * told. Out of memory: 200, status 1. */
sx_status_t sx_vesk_stream_written_end(const char* written, size_t context, const sx_text_token_t* first,
                                      const sx_text_token_t* end, size_t* out_bytes, size_t* out_next);

/* Hands on the first `bytes` bytes of the held text (a phrase taken, or all
 * of it): they leave the held text and become its context. Out of memory:
 * 200, status 1, nothing changed. */
sx_status_t sx_vesk_stream_drop_held(sx_text_stream_tokenizer_t* holder, size_t bytes);

/* Frees what the holder holds. */
void sx_vesk_stream_tokenizer_clear(sx_text_stream_tokenizer_t* holder);

/* Readings of held text that the stream tried as phrases (engine/stream_cut.h). */
typedef struct sx_vesk_stream_readings_t sx_vesk_stream_readings_t;

typedef struct sx_vesk_text_chunker_t {
  /* Tokenised and classified text; tokens up to the last phrase end carry
   * phrase_end. Only the last SX_VESK_STREAM_CONTEXT_TOKENS handed-on tokens
   * are kept. */
  sx_text_token_list_t* pending_tokens;
  /* Normalised tokens: the left context of the next phrases (trimmed like
   * pending_tokens). */
  sx_text_token_list_t* normalized_tokens;
  const sx_text_frontend_t* frontend; /* the engine's; not owned */
  const uint32_t* rule_order;         /* the language's rule ids (constant) */
  int32_t rule_count;
  int32_t language;
  sx_text_stream_tokenizer_t tokenizer;
  sx_vesk_pending_text_t pending_text; /* what the last piece left open */
  /* The readings the cut checks made of held text after the left context
   * as it stands (normalized_tokens): emptied whenever that changes. Owned;
   * NULL in the scratch chunkers the checks read with. */
  sx_vesk_stream_readings_t* readings;
} sx_vesk_text_chunker_t;

struct sx_vesk_stream_t {
  sx_vesk_t* engine;
  sx_vesk_synthesis_state_t* state; /* the engine's */
  sx_vesk_text_chunker_t* chunker;
  uint8_t start_written; /* the current run of text has ids, its start id first */
  /* The kind of the last token of the current run handed to the phonemiser
   * that is not a space, -1 before the first: it decides the run's end ids
   * at the flush, whatever call brought it. */
  int32_t last_kind;
  int64_t voiced_frames; /* frames the forward pass voiced since the stream opened */
};

/* Marks the phrase ends among the chunker's pending tokens and copies the
 * tokens that can be handed on now (NULL when none); see
 * sx_vesk_phrase_end_search. */
sx_status_t sx_vesk_stream_find_phrase_end(sx_vesk_text_chunker_t* chunker, sx_text_token_list_t** out_list);

/* Normalises a handed-on phrase list into the tokens to phonemise (NULL when
 * nothing is left to speak). The list is not changed. `out_phrase`, when
 * not NULL, receives a copy of the phrase as classified and verbalised,
 * before it is cut into the words to phonemise (its silent tokens kept;
 * NULL when none), owned by the caller. */
sx_status_t sx_vesk_stream_normalize_tokens(sx_vesk_text_chunker_t* chunker, const sx_text_token_list_t* list,
                                            sx_text_token_list_t** out_list, sx_text_token_list_t** out_phrase);

/* Normalises freshly tokenised tokens of the next phrase (taken over and
 * freed) with the chunker's left context: braces stripped, leading spaces
 * and sentence marks dropped before the first phrase of a run, classified,
 * verbalised and cut into the words to phonemise (*out_list NULL when
 * nothing is left to speak); `out_phrase` as for
 * sx_vesk_stream_normalize_tokens. */
sx_status_t sx_vesk_stream_normalize_fresh(sx_vesk_text_chunker_t* chunker, sx_text_token_list_t* tokens,
                                           sx_text_token_list_t** out_list, sx_text_token_list_t** out_phrase);

/* The text the pending tokens from `first` up to `end` (not included; NULL:
 * to the last) were written as (each source run once, a custom
 * pronunciation in its braces), as a phrase of them is read again: a new
 * string owned by the caller (free). Out of memory: 200, status 1. */
sx_status_t sx_vesk_stream_written_text(const sx_text_token_t* first, const sx_text_token_t* end, char** out_text);

/* Frees the chunker with its lists and pending text. NULL is ignored. */
void sx_vesk_text_chunker_free(sx_vesk_text_chunker_t* chunker);

/* sx_vesk_stream_close without the engine's busy flag: the caller holds it
 * (sx_vesk_delete). NULL is ignored. */
void sx_vesk_stream_free(sx_vesk_stream_t* stream);

/* sx_vesk_stream_synthesize without marking the error stack. */
sx_status_t sx_vesk_stream_synthesize_text(sx_vesk_stream_t* stream, const char* text, int32_t* num_samples,
                                           int16_t** pcm);

#ifdef __cplusplus
}
#endif

#endif /* SX_ENGINE_STREAM_H */
