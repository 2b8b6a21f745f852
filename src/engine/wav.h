/* WAV output: 16-bit signed little-endian PCM, one channel, in a RIFF/WAVE
 * file with a 44-byte header.
 *
 *   0 "RIFF" | 4 file length - 8 | 8 "WAVE" | 12 "fmt " | 16 16 | 20 1 (PCM)
 *   | 22 1 (channels) | 24 sample rate | 28 byte rate | 32 2 (block align)
 *   | 34 16 (bits) | 36 "data" | 40 data bytes | 44 samples [| pad byte]
 *
 * The samples are complete before the file is opened, so the header carries
 * the final sizes from the first byte. On finishing the writer pads an odd
 * data size with one zero byte and, in a file that can seek, writes the two
 * sizes again (each capped at 4294967295) so that they match the samples
 * actually written; where it cannot seek they stay as announced.
 *
 * The path is written as an ordinary open for writing would write it: a
 * file the caller may not write is refused with the system's reason, and
 * symbolic links lead to the file written (followed once, the links stay).
 * A regular file is replaced through a new temporary file beside it
 * ("<target>.<pid>.<n>.tmp", given the target's mode, where the caller may
 * set it its owner, and on Linux exactly its extended attributes, its
 * access ACL among them), renamed over the target only once every write,
 * the size patch, the flush to disk and the close have succeeded; until
 * then, and after any failure, the target holds what it held before (or
 * nothing). Where no temporary file can be made there or take the
 * target's place (a directory the caller may not write, another user's
 * file in a sticky directory, a name too long to extend, an attribute the
 * caller may not set) or the target has more than one hard link, the
 * target itself is truncated and written, so a failure part way leaves it
 * cut short. A pipe, terminal or device is
 * written directly, in one pass, without seeking. On Windows the path is
 * opened and written directly. */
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
  int32_t created;      /* set: the target was created by this writer */
  char* path;           /* the file asked for, named in messages (malloc) */
  char* target;         /* the regular file it leads to (malloc), or NULL */
  char* temp_path;      /* the file written until the rename (malloc), or NULL */
} sx_wav_writer_t;

size_t sx_wav_write(FILE* file, const void* bytes, size_t count);
int sx_wav_seek(FILE* file, int64_t offset, int origin);

/* Opens `path` for binary writing (see above) and writes the header for
 * `sample_count` mono 16-bit samples at `sample_rate`. IO_ERROR
 * with entry 901 (the path and the system's reason) when the file cannot be
 * created or the header cannot be written (nothing is left behind);
 * OUT_OF_MEMORY with entry 200 when the writer cannot be allocated. */
sx_status_t sx_wav_open(const char* path, int32_t sample_rate, int32_t sample_count, sx_wav_writer_t** out);

/* Appends samples. IO_ERROR when fewer bytes than given were written. */
sx_status_t sx_wav_write_samples(sx_wav_writer_t* writer, const int16_t* samples, int32_t count);

/* Pads, fills in the sizes, flushes the file to disk, closes it, renames
 * the temporary file over the target and frees the writer. IO_ERROR with
 * entry 901 (the step, the path and the system's reason) when any of these
 * failed or an earlier write had failed: a temporary file, or a target this
 * writer created, is then removed. NULL gives SUCCESS. */
sx_status_t sx_wav_finalize(sx_wav_writer_t* writer);

#ifdef __cplusplus
}
#endif

#endif /* SX_ENGINE_WAV_H */
