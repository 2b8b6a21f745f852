/*
 * Moves single records between an open file and memory, guided by a descriptor's table of
 * operations. Reading a framed record checks the header's tag, version and length before touching
 * the body, then either lets the descriptor read the file itself or loads the body and has it
 * decoded. Writing picks between the same two routes. The file position is compared before and
 * after, so a descriptor that uses more or fewer bytes than declared is caught before the next
 * record is read from the wrong place.
 */
#include "model/record.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "base/memory.h"

namespace {

uint32_t load_u32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Treats out as the address of a record pointer, which holds only for records built by
// deserialize. The pointer is nulled so that the caller is not left with a freed record.
void release_record(const sx_record_descriptor_t* descriptor, void* context, void* out) {
  if (descriptor->release == nullptr) return;
  void** slot = static_cast<void**>(out);
  descriptor->release(context, *slot);
  *slot = nullptr;
}

}  // namespace

extern "C" {

// Measures by seeking to the end and back, so the stream has to be seekable. A position already
// beyond the end counts as a failure, not as a negative length.
long long sx_record_bytes_left(FILE* file) {
  const long start = ftell(file);
  if (start < 0 || fseek(file, 0, SEEK_END) != 0) return -1;
  const long end = ftell(file);
  if (fseek(file, start, SEEK_SET) != 0 || end < start) return -1;
  return static_cast<long long>(end) - start;
}

long long sx_record_block_size(long long a, long long b, long long c) {
  if (a < 0 || b < 0 || c < 0) return -1;
  // Each step stays at or below INT32_MAX, so no product can overflow.
  if (a != 0 && b > INT32_MAX / a) return -1;
  const long long ab = a * b;
  if (ab != 0 && c > INT32_MAX / ab) return -1;
  return ab * c;
}

uint64_t sx_record_tag_value(const char* text) {
  uint8_t bytes[8] = {0};
  for (size_t i = 0; i < 8 && text[i] != '\0'; ++i) bytes[i] = static_cast<uint8_t>(text[i]);
  uint64_t value = 0;
  // Runs from the last byte to the first, so the first character ends up lowest: "AB" gives
  // 0x4241. Text shorter than 8 characters is padded with zeros, and longer text is cut off.
  for (int i = 7; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

sx_status_t sx_record_read(const sx_record_descriptor_t* descriptor, void* context, int framed, FILE* file,
                           void* out) {
  // Taken before the header is read, because the length in the header counts the header too. A
  // failed ftell is only noticed in the final check.
  const long start = ftell(file);

  if (!framed) {
    if (descriptor->read_from_file == nullptr) {
      SX_PUSH(SX_ERR_NO_RECORD_OP);
      return SX_STATUS_INVALID_ARGUMENT;
    }
    sx_record_header_t none;
    memset(&none, 0, sizeof none);
    return descriptor->read_from_file(context, &none, file, out);
  }

  uint8_t raw[SX_RECORD_HEADER_SIZE];
  if (fread(raw, 1, sizeof raw, file) != sizeof raw) {
    SX_PUSH_TAG("c8cd6c1");
    return SX_STATUS_IO_ERROR;
  }
  sx_record_header_t header;
  header.size = static_cast<int32_t>(load_u32(raw));
  memcpy(header.tag, raw + 4, 8);
  header.version = load_u32(raw + 12);

  uint64_t tag = 0;
  // Builds the number in the same byte order as sx_record_tag_value. The cast to unsigned keeps a
  // byte of 0x80 or more from being sign-extended over the bytes already gathered.
  for (int i = 7; i >= 0; --i) tag = tag << 8 | static_cast<uint8_t>(header.tag[i]);
  // A descriptor without a tag or version slot matches only a header that holds zero there.
  const uint64_t want_tag = descriptor->tag != nullptr ? descriptor->tag() : 0;
  const uint32_t want_version = descriptor->version != nullptr ? descriptor->version() : 0;
  if (tag != want_tag || header.version != want_version) {
    SX_PUSH(SX_ERR_OUT_OF_RANGE);
    return SX_STATUS_INVALID_ARGUMENT;
  }

  // The length decides an allocation, so it is checked against what the
  // kind needs at least and against what the file still holds.
  if (header.size < 0 ||
      static_cast<size_t>(header.size) < SX_RECORD_HEADER_SIZE + descriptor->min_body_size) {
    SX_PUSH(SX_ERR_OUT_OF_RANGE);
    return SX_STATUS_INVALID_ARGUMENT;
  }
  // Cannot wrap, since the length was just shown to be at least 16. For a language record, with
  // its minimum body of 6, the smallest accepted length is 22.
  const size_t body_size = static_cast<size_t>(header.size) - SX_RECORD_HEADER_SIZE;
  const long long left = sx_record_bytes_left(file);
  if (left < 0 || static_cast<unsigned long long>(left) < body_size) {
    SX_PUSH(SX_ERR_FILE_READ);
    return SX_STATUS_IO_ERROR;
  }

  // Set only on the deserialize route. With read_from_file the shape of out is up to the kind, so
  // release_record must not be applied to it.
  bool decoded = false;
  if (descriptor->read_from_file != nullptr) {
    const sx_status_t status = descriptor->read_from_file(context, &header, file, out);
    if (status != SX_STATUS_SUCCESS) return status;
  } else {
    if (descriptor->deserialize == nullptr) {
      SX_PUSH(SX_ERR_NO_RECORD_OP);
      return SX_STATUS_INVALID_ARGUMENT;
    }
    // One byte more than needed so that an empty body still has a buffer.
    uint8_t* body = static_cast<uint8_t*>(sx_vesk_malloc(body_size + 1));
    if (body == nullptr) {
      SX_PUSH(SX_ERR_NO_MEMORY);
      return SX_STATUS_OUT_OF_MEMORY;
    }
    if (fread(body, 1, body_size, file) != body_size) {
      free(body);
      SX_PUSH(SX_ERR_FILE_READ);
      return SX_STATUS_IO_ERROR;
    }
    size_t consumed = 0;
    const sx_status_t status =
        descriptor->deserialize(context, &header, body, body_size, static_cast<void**>(out), &consumed);
    // The body is gone from here on, so a deserialize function must copy what it keeps and not
    // point into the buffer.
    free(body);
    if (status != SX_STATUS_SUCCESS) return status;
    decoded = true;
    // Leftover bytes mean that the record and its declared length disagree, so the record is
    // dropped although decoding succeeded.
    if (consumed != body_size) {
      release_record(descriptor, context, out);
      SX_PUSH(SX_ERR_OUT_OF_RANGE);
      return SX_STATUS_RUNTIME_ERROR;
    }
  }

  const long end = ftell(file);
  // On the read_from_file route this is the one check that the descriptor's reader stopped exactly
  // at the record's end.
  if (start < 0 || end < 0 || end - start != static_cast<long>(header.size)) {
    if (decoded) release_record(descriptor, context, out);
    SX_PUSH(SX_ERR_OUT_OF_RANGE);
    return SX_STATUS_RUNTIME_ERROR;
  }
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_record_write(const sx_record_descriptor_t* descriptor, void* context, FILE* file,
                            const void* record) {
  const long start = ftell(file);
  // Asked for before writing, since it serves both as the buffer length and as the expected
  // advance of the file position.
  const size_t expected = descriptor->size != nullptr ? descriptor->size(context, record) : 0;

  if (descriptor->write_to_file != nullptr) {
    const sx_status_t status = descriptor->write_to_file(context, file, record);
    if (status != SX_STATUS_SUCCESS) return status;
  } else {
    if (descriptor->serialize == nullptr || descriptor->size == nullptr) {
      SX_PUSH(SX_ERR_NO_RECORD_OP);
      return SX_STATUS_INVALID_ARGUMENT;
    }
    // The spare byte keeps the request non-zero for an empty body, for which malloc may return
    // null without having failed.
    uint8_t* buffer = static_cast<uint8_t*>(sx_vesk_malloc(expected + 1));
    if (buffer == nullptr) {
      SX_PUSH(SX_ERR_NO_MEMORY);
      return SX_STATUS_OUT_OF_MEMORY;
    }
    const sx_status_t status = descriptor->serialize(context, buffer, expected, record);
    if (status != SX_STATUS_SUCCESS) {
      free(buffer);
      return status;
    }
    const size_t written = fwrite(buffer, 1, expected, file);
    free(buffer);
    if (written != expected) return SX_STATUS_IO_ERROR;
  }

  // Applies to both routes, so a write_to_file that disagrees with its own size function is
  // reported. The bytes are already in the file by then and are not taken back.
  if (descriptor->size != nullptr) {
    const long end = ftell(file);
    if (start < 0 || end < 0 || static_cast<unsigned long>(end - start) != expected) {
      SX_PUSH(SX_ERR_OUT_OF_RANGE);
      return SX_STATUS_RUNTIME_ERROR;
    }
  }
  return SX_STATUS_SUCCESS;
}

}  // extern "C"
