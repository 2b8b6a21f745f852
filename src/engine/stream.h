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
 * language the analyser cuts (Japanese), what it holds back: text not
 * analysed yet, and the tokens of the last analysis, whose last words are
 * analysed again with the next text, with the text as written that they
 * were analysed from. */
typedef struct sx_text_stream_tokenizer_t {
  int32_t language;
  const sx_text_tokenizer_t* tokenizer; /* the front end's; not owned */
  sx_text_token_list_t* held_tokens;    /* owned, or NULL */
  char* held_text;                      /* owned, or NULL */
  char* held_written;                   /* the held tokens' text as written; owned, or NULL */
} sx_text_stream_tokenizer_t;

/* Tokenises one call's new text into the tokens that are final now
 * (*out_list NULL when none). Languages written with spaces: the basic
 * tokeniser, keeping separators, cleaning (310 "44f537c" on failure).
 * Japanese: the text is held until, within the held text's first ten
 * characters, the script changes (hiragana, katakana, ideographs, other
 * three-byte characters; any shorter or longer character but the first
 * counts as a change) or ten characters are held. Then the held text is
 * analysed together with the held tokens from the last word before the
 * final held word on, as they were written (the text they were analysed
 * from, from that word on); the held tokens before that word are handed out,
 * converted (sx_norm_ja_convert_token_texts), and the new analysis is held.
 * Japanese failures: a byte that begins no character, 101 "text"; the
 * analysis 310 "e7dfb25" (conversion "7b7b5ba"); then 310 "b4f1700". A
 * call that fails changes nothing the holder holds. */
sx_status_t sx_vesk_stream_tokenize(sx_text_stream_tokenizer_t* holder, const char* text,
                                    sx_text_token_list_t** out_list);

/* Analyses everything the holder holds once more and hands it all out,
 * converted, without a final " " token (*out_list NULL when nothing is
 * held); the holder is then empty. Failures as above, nothing lost. */
sx_status_t sx_vesk_stream_release_held(sx_text_stream_tokenizer_t* holder, sx_text_token_list_t** out_list);

/* Frees what the holder holds. */
void sx_vesk_stream_tokenizer_clear(sx_text_stream_tokenizer_t* holder);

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
} sx_vesk_text_chunker_t;

struct sx_vesk_stream_t {
  sx_vesk_t* engine;
  sx_vesk_synthesis_state_t* state; /* the engine's */
  sx_vesk_text_chunker_t* chunker;
  uint8_t start_written; /* the current run of text has its start id */
  int64_t voiced_frames; /* frames the forward pass voiced since the stream opened */
};

/* Marks the phrase ends among the chunker's pending tokens and copies the
 * tokens that can be handed on now (NULL when none); see
 * sx_vesk_phrase_end_search. */
sx_status_t sx_vesk_stream_find_phrase_end(sx_vesk_text_chunker_t* chunker, sx_text_token_list_t** out_list);

/* Normalises a handed-on phrase list into the tokens to phonemise (NULL when
 * nothing is left to speak). The list is not changed. */
sx_status_t sx_vesk_stream_normalize_tokens(sx_vesk_text_chunker_t* chunker, const sx_text_token_list_t* list,
                                            sx_text_token_list_t** out_list);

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
