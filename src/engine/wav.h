/* WAV output: 16-bit signed little-endian PCM, one channel, in a RIFF/WAVE
 * file with a 44-byte header.
 *
 *   0 "RIFF" | 4 file length - 8 | 8 "WAVE" | 12 "fmt " | 16 16 | 20 1 (PCM)
 *   | 22 1 (channels) | 24 sample rate | 28 byte rate | 32 2 (block align)
 *   | 34 16 (bits) | 36 "data" | 40 data bytes | 44 samples [| pad byte]
 *
 * The writer writes the header with zero sizes, appends samples, and on
 * finishing pads an odd data size with one zero byte and seeks back to fill
 * in the two sizes (each capped at 4294967295).
 *
 * A regular file (or a path that does not exist yet) is never written in
 * place: the writer fills a new temporary file next to it and renames it
 * over the path only once every write, the size patch, the flush to disk
 * and the close have succeeded. Until then, and after any failure, the path
 * holds what it held before (or nothing). Other files (a device, a pipe)
 * are written directly. */
#ifndef SX_ENGINE_WAV_H
#define SX_ENGINE_WAV_H

#include <stdint.h>
#include <stdio.h>

#include "sx_vesk.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { SX_WAV_HEADER_SIZE = 44 };

typedef enum sx_wav_container_t { SX_WAV_CONTAINER_RIFF = 0 } sx_wav_container_t;

typedef struct sx_wav_format_t {
  uint16_t format_tag;      /* 1: PCM */
  uint16_t channels;        /* 1 */
  uint32_t sample_rate;     /* Hz */
  uint32_t byte_rate;       /* sample_rate x block_align */
  uint16_t block_align;     /* 2 */
  uint16_t bits_per_sample; /* 16 */
} sx_wav_format_t;

/* A WAV file being written. The operations are those of a standard stream:
 * write returns the bytes written, seek 1 on success (origin 1: from the
 * current position, otherwise from the start). */
typedef struct sx_wav_writer_t {
  size_t (*write)(FILE* file, const void* bytes, size_t count);
  int (*seek)(FILE* file, int64_t offset, int origin);
  FILE* file;
  sx_wav_container_t container;
  sx_wav_format_t format;
  uint64_t data_size;   /* PCM bytes written so far */
  uint64_t data_offset; /* where the samples begin */
  int32_t sequential;   /* set: the finaliser does not seek back */
  int32_t failed;       /* set once a write or seek failed */
  int32_t error_number; /* errno of the first failure */
  char* path;           /* the file asked for (malloc) */
  char* temp_path;      /* the file written until the rename (malloc), or NULL */
} sx_wav_writer_t;

size_t sx_wav_write(FILE* file, const void* bytes, size_t count);
int sx_wav_seek(FILE* file, int64_t offset, int origin);

/* Opens `path` for binary writing (through a temporary file, see above)
 * and writes the header for a mono 16-bit file at `sample_rate`. IO_ERROR
 * with entry 901 (the path and the system's reason) when the file cannot be
 * created or the header cannot be written (nothing is left behind);
 * OUT_OF_MEMORY with entry 200 when the writer cannot be allocated. */
sx_status_t sx_wav_open(const char* path, int32_t sample_rate, sx_wav_writer_t** out);

/* Appends samples. IO_ERROR when fewer bytes than given were written. */
sx_status_t sx_wav_write_samples(sx_wav_writer_t* writer, const int16_t* samples, int32_t count);

/* Pads, fills in the sizes, flushes the file to disk, closes it, renames
 * it over the path and frees the writer. IO_ERROR with entry 901 (the step,
 * the path and the system's reason) when any of these failed or an earlier
 * write had failed: the temporary file is then removed and the path is
 * left as it was. NULL gives SUCCESS. */
sx_status_t sx_wav_finalize(sx_wav_writer_t* writer);

#ifdef __cplusplus
}
#endif

#endif /* SX_ENGINE_WAV_H */
