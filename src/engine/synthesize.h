/* The synthesis driver behind sx_vesk_synthesize and
 * sx_vesk_synthesize_to_file. */
#ifndef SX_ENGINE_SYNTHESIZE_H
#define SX_ENGINE_SYNTHESIZE_H

#include <stdint.h>

#include "engine/engine.h"
#include "sx_vesk.h"

#ifdef __cplusplus
extern "C" {
#endif

/* sx_vesk_synthesize without marking the error stack: checks the arguments
 * (entry 100 with "object", "text", "synthesize_params", "num_samples",
 * "pcm", "num_alignments", "alignments"), the text's length (101 "text" when
 * empty, 541 above the model's limit) and that no stream is open (545,
 * INVALID_STATE); then reads the text in its plain form (text/plain_text.h),
 * normalises, phonemises, runs the network and builds the word alignments,
 * whose words are the text as the caller wrote it. On failure the outputs are 0 and NULL and nothing is
 * left allocated. */
sx_status_t sx_vesk_synthesize_text(sx_vesk_t* engine, const char* text, const sx_vesk_synthesize_params_t* params,
                                    int32_t* num_samples, int16_t** pcm, int32_t* num_alignments,
                                    sx_vesk_word_alignment_t*** alignments);

/* Tests only: a function that sees the model ids handed on for the network,
 * in order (NULL: none). One-shot synthesis hands on all its ids at once; a
 * stream hands on each call's new ids as they join its id buffer, so that
 * the lists of one run of a stream, strung together, are the ids of the
 * run. One observer for the process; set it while no synthesis runs. */
typedef void (*sx_vesk_id_observer_t)(void* context, int32_t count, const int32_t* ids);
void sx_vesk_set_id_observer(sx_vesk_id_observer_t observer, void* context);

/* Shows `count` ids to the observer, if one is set. */
void sx_vesk_observe_ids(int32_t count, const int32_t* ids);

#ifdef __cplusplus
}
#endif

#endif /* SX_ENGINE_SYNTHESIZE_H */
