/* The synthesis state shared by one-shot synthesis, the stream and the
 * acoustic forward pass: whether a stream is open, a stream's bookkeeping
 * and saved audio context between chunks, and the window record with the
 * language's mark ids and the context sizes derived from the acoustic
 * parameter tree. */
#ifndef SX_ACOUSTIC_SYNTHESIS_STATE_H
#define SX_ACOUSTIC_SYNTHESIS_STATE_H

#include <stdint.h>

#include "acoustic/params.h"
#include "dru/dru.h"
#include "model/params.h"

#ifdef __cplusplus
extern "C" {
#endif

#define SX_VESK_PRIOR_OVERLAP 10        /* frames of prior noise carried between chunks (O) */
#define SX_VESK_PENDING_ROW_LENGTH 2000 /* ids per row of the stream's id buffer */

/* A growable list of 32-bit ids, kept in rows of `row_length`. Record and
 * data are plain heap memory (calloc/realloc, free). */
typedef struct sx_vesk_int_buffer_t {
  int32_t row_length;
  int32_t rows;
  int32_t count; /* ids in use */
  int32_t* data; /* rows x row_length */
} sx_vesk_int_buffer_t;

typedef struct sx_vesk_synthesis_window_t {
  int32_t sentence_end_count;
  int32_t* sentence_end_ids; /* ids of the language's sentence-final marks */
  int32_t phrase_mark_count;
  int32_t* phrase_mark_ids;  /* ids of the language's phrase marks */
  int32_t extra_symbol_id;   /* the phonemiser's first additional symbol id, or -1 */
  int32_t token_lookahead;   /* T: the encoder's context in tokens */
  int32_t duration_context;  /* d: the duration predictor's context in tokens */
  int32_t prior_overlap;     /* O: 10 frames */
  int32_t vocoder_context;   /* R: the vocoder's context in frames */
  int32_t first_chunk_min_ids; /* 30 */
  int32_t keep_min_ids;        /* 200 */
  int32_t keep_max_ids;        /* 400 */
  int32_t keep_phrase_ids;     /* 200 */
} sx_vesk_synthesis_window_t;

typedef struct sx_vesk_synthesis_state_t {
  sx_vesk_synthesis_window_t* window;
  sx_vesk_synthesize_params_t* params; /* the stream's own copy; NULL outside a stream */
  int32_t prior_width;                 /* P */
  sx_vesk_int_buffer_t* pending_ids;   /* ids the stream has collected */
  int32_t one_shot;                    /* 1 while no stream is open */
  uint8_t first_chunk;                 /* the next chunk is the stream's first */
  uint8_t last_chunk;                  /* the current chunk is the last (flush) */
  int32_t chunk_index;
  int32_t new_ids;
  int32_t dur_start;
  int32_t token_limit;
  int32_t dur_skip;
  int32_t mean_start;
  int32_t token_count;
  sx_dru_buffer_t prior_context; /* 2 x O x P floats */
  sx_dru_buffer_t flow_context;  /* 2 x R x P floats */
} sx_vesk_synthesis_state_t;

/* Window sizes derived from the tree. Each saturates at INT32_MAX instead of
 * overflowing; strides below 1 count as 1 (such a model is refused when its
 * network is built). */
int32_t sx_vesk_synthesis_token_lookahead(const sx_vesk_acoustic_params_t* params);
int32_t sx_vesk_synthesis_duration_context(const sx_vesk_acoustic_params_t* params);
int32_t sx_vesk_synthesis_vocoder_context(const sx_vesk_acoustic_params_t* params);

/* The marks whose ids fill the window, from the profile of a language index.
 * Returns 0, or 3 for an index no language has (nothing recorded). The
 * arrays are static. */
sx_status_t sx_vesk_synthesis_marks(int32_t language, const char* const** sentence_end, int32_t* sentence_end_count,
                                    const char* const** phrase_marks, int32_t* phrase_mark_count);

/* Builds the state (Algorithms of the engine's construction step 21): the
 * window with copies of the two id lists, the derived sizes and the stream
 * limits, the two context buffers and the empty id buffer. Status 1 when
 * memory runs out, 3 when the context buffers' sizes cannot be represented;
 * nothing is recorded and nothing is left allocated. */
sx_status_t sx_vesk_synthesis_state_create(sx_dru_context_t* context, const sx_vesk_acoustic_params_t* params,
                                           const int32_t* sentence_end_ids, int32_t sentence_end_count,
                                           const int32_t* phrase_mark_ids, int32_t phrase_mark_count,
                                           int32_t extra_symbol_id, sx_vesk_synthesis_state_t** out);

/* Releases flow_context, then prior_context, frees pending_ids, the window's
 * id arrays and the window, then the state. NULL is ignored; a partly built
 * state is accepted. */
void sx_vesk_synthesis_state_free(sx_dru_context_t* context, sx_vesk_synthesis_state_t* state);

#ifdef __cplusplus
}
#endif

#endif /* SX_ACOUSTIC_SYNTHESIS_STATE_H */
