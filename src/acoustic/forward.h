/* The acoustic forward pass: symbol ids to 16-bit PCM and frame durations.
 *
 * Embedding, text encoder with relative-position attention, projection to
 * the prior's mean and log-deviation, duration prediction under the speech
 * rate, length regulation, a prior sample from a seeded generator, the
 * reversed coupling flow and the vocoder with its output stage; 256 samples
 * per frame. One-shot when the synthesis state has no stream open; a stream
 * chunk otherwise, carrying prior noise and flow output between chunks in
 * the synthesis state. */
#ifndef SX_ACOUSTIC_FORWARD_H
#define SX_ACOUSTIC_FORWARD_H

#include <stdint.h>

#include "acoustic/network.h"
#include "model/params.h"

#ifdef __cplusplus
extern "C" {
#endif

#define SX_VESK_SAMPLES_PER_FRAME 256
#define SX_VESK_PRIOR_NOISE_SCALE 0.5f
#define SX_VESK_RNG_MULTIPLIER 6364136223846793005ull
#define SX_VESK_RNG_INCREMENT 1442695040888963407ull

/* The prior's generator: PCG32 (XSH-RR) with normal deviates by the polar
 * method. */
typedef struct sx_vesk_acoustic_rng_t {
  uint64_t state;
  float cached;
  uint8_t has_cached;
} sx_vesk_acoustic_rng_t;

void sx_vesk_acoustic_rng_seed(sx_vesk_acoustic_rng_t* rng, int64_t seed);
uint32_t sx_vesk_acoustic_rng_next32(sx_vesk_acoustic_rng_t* rng);
float sx_vesk_acoustic_rng_normal(sx_vesk_acoustic_rng_t* rng);

/* Duration of one token from its sigmoid sum: max(1, roundf(sum / rate)),
 * the division in single precision; NaN gives 1. */
int32_t sx_vesk_acoustic_duration_frames(float sum, float rate);

/* Runs the pass on `count` model ids (count >= 1; every id must lie in
 * [0, embedding rows), else entry 101 and status 3). Marks the error stack
 * and clears the outs first. On success:
 *   durations: one i32 per token whose duration was predicted (count in
 *              one-shot mode), from the context's alloc; free with
 *              sx_dru_free;
 *   sample_count, pcm: the samples (ordinary heap; free()).
 * A stream chunk that cannot produce audio yet (too few tokens or frames
 * for its contexts) returns 0 with no durations and no samples and leaves
 * the synthesis state unchanged. A failed pass leaves the outs NULL and 0,
 * frees what it made, and leaves the synthesis state as it was. */
sx_status_t sx_vesk_network_synthesize(sx_dru_context_t* context, sx_vesk_network_t* network,
                                       const sx_vesk_synthesize_params_t* params, int32_t count, const int32_t* ids,
                                       int32_t** durations, int32_t* sample_count, int16_t** pcm);

/* Zeroes the two saved-context buffers of a synthesis state (at stream open
 * and flush). Returns the zeroing operator's status. */
sx_status_t sx_vesk_synthesis_state_clear_contexts(sx_dru_context_t* context, sx_vesk_synthesis_state_t* state);

#ifdef __cplusplus
}
#endif

#endif /* SX_ACOUSTIC_FORWARD_H */
