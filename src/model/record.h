/* Model-file records.
 *
 * A model file is a sequence of records with no table of contents. Each kind
 * of record is described by a descriptor: a table of optional operations that
 * either read the record straight from the open file or decode its bytes in
 * memory. Framed records start with a 16-byte header
 *
 *   i32 total length (header included) | 8-byte tag | u32 version
 *
 * so that a record of the wrong kind or version is caught before its body is
 * decoded. All integers are little-endian. */
#ifndef SX_MODEL_RECORD_H
#define SX_MODEL_RECORD_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "sx_vesk.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { SX_RECORD_HEADER_SIZE = 16 };

/* A framed record's header as read from the file; all zero for an unframed
 * record. */
typedef struct sx_record_header_t {
  char tag[8];
  uint32_t version;
  int32_t size; /* total length of the record, header included */
} sx_record_header_t;

/* One kind of record. Every slot may be NULL.
 *
 * For the memory operations (size, serialize, deserialize, release) a record
 * is a pointer to the kind's structure. For read_from_file, `out` is whatever
 * the kind defines (for example the address of a pair of pointers). */
typedef struct sx_record_descriptor_t {
  /* The kind's 8-byte tag, its bytes in file order read as one
   * little-endian 64-bit value. */
  uint64_t (*tag)(void);
  /* The kind's version. */
  uint32_t (*version)(void);
  /* Length in bytes of the record's serialised body. */
  size_t (*size)(void* context, const void* record);
  /* Writes the body into `buffer` of `buffer_size` (= size()) bytes. */
  sx_status_t (*serialize)(void* context, uint8_t* buffer, size_t buffer_size, const void* record);
  /* Builds a record from a body of `body_size` bytes in memory. On success
   * `*out` owns the record and `*consumed` is the number of body bytes the
   * decoding used. Never reads outside the body. */
  sx_status_t (*deserialize)(void* context, const sx_record_header_t* header, const uint8_t* body,
                             size_t body_size, void** out, size_t* consumed);
  /* Writes the record to the open file. */
  sx_status_t (*write_to_file)(void* context, FILE* file, const void* record);
  /* Reads the record straight from the open file. */
  sx_status_t (*read_from_file)(void* context, const sx_record_header_t* header, FILE* file, void* out);
  /* Frees a record made by deserialize (used when a decoded record is
   * refused afterwards). */
  void (*release)(void* context, void* record);
  /* Smallest body a framed record of this kind can have; a framed length
   * below SX_RECORD_HEADER_SIZE + min_body_size is refused unread. */
  size_t min_body_size;
} sx_record_descriptor_t;

/* Reads one record at the file's position.
 *
 * Unframed: calls read_from_file with an all-zero header (no such slot:
 * entry 110, INVALID_ARGUMENT).
 *
 * Framed: reads the 16-byte header (short: tag "c8cd6c1", IO_ERROR); a tag or
 * version that differs from the descriptor's gives entry 111 and
 * INVALID_ARGUMENT. The length must be at least 16 + min_body_size (entry 111,
 * INVALID_ARGUMENT) and must not reach past the end of the file (entry 202,
 * IO_ERROR); both are checked before anything is allocated. Then either
 * read_from_file is called, or the body is read into memory (entry 200 /
 * OUT_OF_MEMORY, entry 202 / IO_ERROR) and decoded with deserialize (no such
 * slot: entry 110, INVALID_ARGUMENT); `out` is then the address of the record
 * pointer. A decoding that does not consume the whole body, or a file
 * position that did not advance by exactly the length, gives entry 111 and
 * RUNTIME_ERROR, and the decoded record is released. */
sx_status_t sx_record_read(const sx_record_descriptor_t* descriptor, void* context, int framed, FILE* file,
                           void* out);

/* Writes one record's body (never a framed header) at the file's position:
 * through write_to_file, or through size + serialize and one write. A missing
 * slot gives entry 110 and INVALID_ARGUMENT, a failed buffer allocation entry
 * 200 and OUT_OF_MEMORY, a short write IO_ERROR with no message. When the
 * descriptor has a size slot, the file position must advance by exactly that
 * size (otherwise entry 111, RUNTIME_ERROR). */
sx_status_t sx_record_write(const sx_record_descriptor_t* descriptor, void* context, FILE* file,
                            const void* record);

/* Bytes between the file position and the end of the file, or -1 when the
 * file cannot be measured. The position is restored. Readers check a size
 * read from the file against it before allocating for it. */
long long sx_record_bytes_left(FILE* file);

/* Byte size of a block of a x b x c bytes whose factors come from a model
 * file: the product, computed without overflow, or -1 when a factor is
 * negative or the product exceeds INT32_MAX (the largest buffer of the
 * runtime). Readers refuse a -1 before allocating; pass 1 for an unused
 * factor. */
long long sx_record_block_size(long long a, long long b, long long c);

/* The 64-bit value of an 8-byte tag given as text (NUL-padded). */
uint64_t sx_record_tag_value(const char* text);

#ifdef __cplusplus
}
#endif

#endif /* SX_MODEL_RECORD_H */
