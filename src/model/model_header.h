/* The opening of a model file: magic, version and model header.
 *
 *   off 0  4 bytes  "vesk" (no NUL)
 *   off 4  5 bytes  "2.0.0" (no NUL)
 *   off 9  4 bytes  flags: end mark, start id, stop id, word separator
 *   off 13 i32      model ids per symbol, 1 or 2
 *
 * The acoustic section's reader starts with sx_vesk_model_header_read and its
 * writer with sx_vesk_model_header_write. */
#ifndef SX_MODEL_MODEL_HEADER_H
#define SX_MODEL_MODEL_HEADER_H

#include <stdint.h>
#include <stdio.h>

#include "sx_vesk.h"

#ifdef __cplusplus
extern "C" {
#endif

#define SX_VESK_MODEL_MAGIC "vesk"
#define SX_VESK_MODEL_VERSION "2.0.0"
/* What the file is called in format and version messages. */
#define SX_VESK_MODEL_WHAT "Vesk model (.sx)"

enum {
  SX_VESK_MODEL_MAGIC_SIZE = 4,
  SX_VESK_MODEL_VERSION_SIZE = 5,
  SX_VESK_MODEL_HEADER_FILE_SIZE = 17 /* magic, version, flags and count */
};

/* Indices into sx_vesk_model_header_t.flags. */
enum {
  SX_VESK_MODEL_FLAG_END_MARK = 0,  /* append a sentence-final symbol */
  SX_VESK_MODEL_FLAG_START = 1,     /* the model has a start id */
  SX_VESK_MODEL_FLAG_STOP = 2,      /* the model has a stop id */
  SX_VESK_MODEL_FLAG_SEPARATOR = 3, /* the model has a word-separator id */
  SX_VESK_MODEL_FLAG_COUNT = 4
};

/* The model header. `flags` hold the file's bytes (non-zero means set). */
typedef struct sx_vesk_model_header_t {
  uint8_t flags[SX_VESK_MODEL_FLAG_COUNT];
  int32_t count; /* model ids per symbol: 1 or 2 */
} sx_vesk_model_header_t;

/* Reads magic, version and header at the file's position into a new header
 * (malloc; the caller frees it with free()).
 *   A short read:          entry 202, IO_ERROR.
 *   Magic not "vesk":      entry 105 with "Vesk model (.sx)", INVALID_ARGUMENT
 *                          (nothing after the magic is read).
 *   Version not "2.0.0":   entry 106 with "Vesk model (.sx)", the file's
 *                          version and "2.0.0", INVALID_ARGUMENT.
 *   Count not 1 or 2:      tag "b222590", INVALID_ARGUMENT.
 *   No memory:             entry 200, OUT_OF_MEMORY.
 * `*out` is NULL on any failure. */
sx_status_t sx_vesk_model_header_read(FILE* file, sx_vesk_model_header_t** out);

/* Writes magic, version, the four flag bytes and the count. Returns
 * SX_STATUS_SUCCESS or SX_STATUS_IO_ERROR (short write, no message). */
sx_status_t sx_vesk_model_header_write(FILE* file, const sx_vesk_model_header_t* header);

#ifdef __cplusplus
}
#endif

#endif /* SX_MODEL_MODEL_HEADER_H */
