/* Two int16 vectors of the same length held as host records: an optional
 * part of the grapheme-to-phoneme sub-model.
 *
 * Serialised form (little-endian, unframed, 4 + 4 count bytes):
 *   i32 count (>= 1) | count x i16 first | count x i16 second */
#ifndef SX_DRU_I16_PAIR_H
#define SX_DRU_I16_PAIR_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "dru/dru.h"
#include "model/record.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct sx_dru_i16_pair_t {
  int32_t count;                /* values in each vector, at least 1 */
  sx_dru_host_buffer_t* first;  /* 2 count bytes, borrowed host record */
  sx_dru_host_buffer_t* second; /* 2 count bytes, borrowed host record */
} sx_dru_i16_pair_t;

/* Largest count whose serialised size still fits a signed 32-bit length. */
#define SX_DRU_I16_PAIR_MAX_COUNT ((INT32_MAX - 4) / 4)

/* The record descriptor: no tag or version, size, serialize, deserialize,
 * read_from_file and release. The context argument of every slot is the
 * compute context (sx_dru_context_t*). */
extern const sx_record_descriptor_t sx_dru_i16_pair_descriptor;

/* 4 + 4 count. */
size_t sx_dru_i16_pair_size(void* context, const void* record);
/* Writes count, first and second into `buffer` (at least the size above;
 * otherwise status 3 and nothing written). */
sx_status_t sx_dru_i16_pair_serialize(void* context, uint8_t* buffer, size_t buffer_size, const void* record);
/* Builds a record from a body of `body_size` bytes; `*out` is a
 * sx_dru_i16_pair_t*. Status 3 for a count below 1 or one the body cannot
 * hold (checked before anything is allocated), 1 when memory runs out. No
 * message is recorded. */
sx_status_t sx_dru_i16_pair_deserialize(void* context, const sx_record_header_t* header, const uint8_t* body,
                                        size_t body_size, void** out, size_t* consumed);
/* Reads a record from the file; `out` is the address of a
 * sx_dru_i16_pair_t*. Status 2 for a short read (also when the file is
 * known to be too short before allocating), 3 for a count below 1 or
 * above SX_DRU_I16_PAIR_MAX_COUNT, 1 when memory runs out. Nothing stays
 * allocated on failure; no message is recorded. */
sx_status_t sx_dru_i16_pair_read(void* context, const sx_record_header_t* header, FILE* file, void* out);
/* Frees both vectors (data and record) and the record; NULL is ignored. */
void sx_dru_i16_pair_free(sx_dru_context_t* context, sx_dru_i16_pair_t* pair);
/* The descriptor's release slot: sx_dru_i16_pair_free. */
void sx_dru_i16_pair_release(void* context, void* record);

#ifdef __cplusplus
}
#endif

#endif /* SX_DRU_I16_PAIR_H */
