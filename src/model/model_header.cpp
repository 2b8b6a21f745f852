/*
 * Reads and writes the fixed 17-byte opening of a model file through an already open stream. The
 * reader takes it in three steps, magic, version, then flags with count, and stops at the first
 * that does not fit, leaving the stream wherever that read ended. The writer builds the same bytes
 * in one buffer and writes them at once, so the two must agree on every offset.
 */
#include "model/model_header.h"

#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "base/memory.h"

extern "C" {

sx_status_t sx_vesk_model_header_read(FILE* file, sx_vesk_model_header_t** out) {
  *out = nullptr;

  char magic[SX_VESK_MODEL_MAGIC_SIZE];
  if (fread(magic, 1, sizeof magic, file) != sizeof magic) {
    SX_PUSH(SX_ERR_FILE_READ);
    return SX_STATUS_IO_ERROR;
  }
  if (memcmp(magic, SX_VESK_MODEL_MAGIC, sizeof magic) != 0) {
    SX_PUSH(SX_ERR_FILE_FORMAT, SX_VESK_MODEL_WHAT);
    return SX_STATUS_INVALID_ARGUMENT;
  }

  // The extra zero byte ends the text, because the file stores no NUL and the version is used as a
  // string in the message below.
  char version[SX_VESK_MODEL_VERSION_SIZE + 1] = {0};
  if (fread(version, 1, SX_VESK_MODEL_VERSION_SIZE, file) != SX_VESK_MODEL_VERSION_SIZE) {
    SX_PUSH(SX_ERR_FILE_READ);
    return SX_STATUS_IO_ERROR;
  }
  if (memcmp(version, SX_VESK_MODEL_VERSION, SX_VESK_MODEL_VERSION_SIZE) != 0) {
    // The file's bytes go into the message; keep it printable.
    for (int i = 0; i < SX_VESK_MODEL_VERSION_SIZE; ++i) {
      const unsigned char c = static_cast<unsigned char>(version[i]);
      if (c < 0x20 || c > 0x7e) version[i] = '?';
    }
    SX_PUSH(SX_ERR_FILE_VERSION, SX_VESK_MODEL_WHAT, version, SX_VESK_MODEL_VERSION);
    return SX_STATUS_INVALID_ARGUMENT;
  }

  // One read covers both fields: bytes 0 to 3 are the flags and bytes 4 to 7 the count, lowest
  // byte first.
  uint8_t raw[SX_VESK_MODEL_FLAG_COUNT + 4];
  if (fread(raw, 1, sizeof raw, file) != sizeof raw) {
    SX_PUSH(SX_ERR_FILE_READ);
    return SX_STATUS_IO_ERROR;
  }
  const int32_t count = static_cast<int32_t>(static_cast<uint32_t>(raw[4]) | static_cast<uint32_t>(raw[5]) << 8 |
                                             static_cast<uint32_t>(raw[6]) << 16 |
                                             static_cast<uint32_t>(raw[7]) << 24);
  // The phonemiser maps a symbol to one or two model ids; nothing else has a
  // meaning.
  if (count < 1 || count > 2) {
    SX_PUSH_TAG("b222590");
    return SX_STATUS_INVALID_ARGUMENT;
  }

  // Allocated after the last check on the file's content, so none of the earlier returns has
  // anything to free.
  auto* header = static_cast<sx_vesk_model_header_t*>(sx_vesk_malloc(sizeof(sx_vesk_model_header_t)));
  if (header == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  memcpy(header->flags, raw, SX_VESK_MODEL_FLAG_COUNT);
  header->count = count;
  *out = header;
  return SX_STATUS_SUCCESS;
}

// The count is written unchecked, so the caller must supply 1 or 2 for the reader to accept the
// file again.
sx_status_t sx_vesk_model_header_write(FILE* file, const sx_vesk_model_header_t* header) {
  uint8_t raw[SX_VESK_MODEL_HEADER_FILE_SIZE];
  memcpy(raw, SX_VESK_MODEL_MAGIC, SX_VESK_MODEL_MAGIC_SIZE);
  memcpy(raw + 4, SX_VESK_MODEL_VERSION, SX_VESK_MODEL_VERSION_SIZE);
  memcpy(raw + 9, header->flags, SX_VESK_MODEL_FLAG_COUNT);
  const uint32_t count = static_cast<uint32_t>(header->count);
  // Shifting out the low byte first fixes the order on any host: a count of 2 becomes 02 00 00 00
  // at offsets 13 to 16.
  for (int i = 0; i < 4; ++i) raw[13 + i] = static_cast<uint8_t>(count >> (8 * i));
  if (fwrite(raw, 1, sizeof raw, file) != sizeof raw) return SX_STATUS_IO_ERROR;
  return SX_STATUS_SUCCESS;
}

}  // extern "C"
