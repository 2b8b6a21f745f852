/* Word and phoneme alignments: the per-id durations of one synthesis turned
 * into spoken words with their phonemes, each with a start and an end in
 * seconds. */
#ifndef SX_ENGINE_ALIGNMENT_H
#define SX_ENGINE_ALIGNMENT_H

#include <stdint.h>

#include "model/langinf.h"
#include "sx_vesk.h"

#ifdef __cplusplus
extern "C" {
#endif

/* PCM samples per acoustic frame. */
#define SX_VESK_SAMPLES_PER_FRAME 256

/* Seconds at the start of frame `frames`: frames x 256 / sample_rate,
 * rounded to the millisecond (halves away from zero), in single precision. */
float sx_vesk_seconds_from_frames(int32_t frames, int32_t sample_rate);

/* One token of the synthesised text as the alignment walk needs it. */
typedef struct sx_vesk_alignment_token_t {
  const char* source_text; /* the written word the token was cut from */
  int32_t pieces_before;   /* tokens before it cut from the same word */
  int32_t id_count;        /* model ids of the token, in order */
  int32_t punctuation;     /* 1: a punctuation token, which speaks no phoneme */
} sx_vesk_alignment_token_t;

/* Builds the word alignments of `token_count` tokens whose model ids
 * (`ids`, `id_count` in total, the tokens' ids back to back from the start)
 * lasted `durations` frames each.
 *
 * ids_per_symbol k (1 or 2) and the symbol list give L = count x k phoneme
 * ids; an id below L with id mod k == 0 starts a phoneme (symbol id / k),
 * other ids below L continue it, ids from L up (separator, start, stop) are
 * credited to the phoneme before them. Each phoneme runs from the end of
 * the previous one to the end of its own frames; the last phoneme of a token
 * gets its own entry. A punctuation token has no phonemes: its frames go to
 * the phoneme spoken after it. Tokens with the same source text, the later ones with
 * pieces_before >= 1, merge into one word.
 *
 * On success `*out` (count `*out_count`) is owned by the caller and freed
 * with sx_vesk_word_alignments_delete. Failures free everything: token ids
 * beyond `id_count` or a negative count give entry 111 and INVALID_ARGUMENT;
 * memory gives entry 200 and OUT_OF_MEMORY, with the tags "978fac6" (slots,
 * phonemes), "ed1f130" (a word), "d19f21b" and "8e5c753" (a merged copy). */
sx_status_t sx_vesk_alignments_build(const sx_vesk_alignment_token_t* tokens, int32_t token_count,
                                     const int32_t* ids, const int32_t* durations, int32_t id_count,
                                     int32_t ids_per_symbol, const sx_string_list_t* symbols,
                                     int32_t sample_rate, int32_t* out_count,
                                     sx_vesk_word_alignment_t*** out);

/* A word alignment with a copy of `word`, taking over `phonemes` (count
 * slots, NULL slots allowed). Entry 200 and OUT_OF_MEMORY when the record or
 * the copy cannot be allocated; the array then stays the caller's. */
sx_status_t sx_vesk_word_alignment_create(const char* word, int32_t phoneme_count,
                                          sx_vesk_phoneme_alignment_t** phonemes,
                                          sx_vesk_word_alignment_t** out, float start_sec, float end_sec);

/* Frees one word alignment with its present phonemes; NULL is ignored. */
void sx_vesk_word_alignment_free(sx_vesk_word_alignment_t* alignment);

#ifdef __cplusplus
}
#endif

#endif /* SX_ENGINE_ALIGNMENT_H */
