/* The stream's id buffer: the model ids collected for the forward pass,
 * grown by whole rows and trimmed at the front once enough have gathered,
 * so that a long stream holds a bounded number of ids. */
#ifndef SX_ENGINE_STREAM_IDS_H
#define SX_ENGINE_STREAM_IDS_H

#include <stdint.h>

#include "acoustic/synthesis_state.h"
#include "sx_vesk.h"

#ifdef __cplusplus
extern "C" {
#endif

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

/* Resizes the buffer to `rows` rows of row_length ids, keeping the ids that
 * fit; `zero` clears the whole new data. 0 rows frees the data. Out of
 * memory: 200, status 1, buffer unchanged. */
sx_status_t sx_vesk_int_buffer_resize(sx_vesk_int_buffer_t* buffer, int32_t rows, int zero);

/* Appends `count` ids, growing by whole rows. Out of memory or a size that
 * cannot be represented: 200, status 1, buffer unchanged. */
sx_status_t sx_vesk_int_buffer_append(sx_vesk_int_buffer_t* buffer, const int32_t* ids, int32_t count);

/* Drops the first `count` ids (clamped to 0..buffer count) in place. */
void sx_vesk_int_buffer_drop_front(sx_vesk_int_buffer_t* buffer, int32_t count);

#ifdef __cplusplus
}
#endif

#endif /* SX_ENGINE_STREAM_IDS_H */
