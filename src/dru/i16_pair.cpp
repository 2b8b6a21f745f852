// The int16 pair record and its record descriptor.
#include "dru/i16_pair.h"

#include <string.h>

namespace {

sx_dru_context_t* as_context(void* context) { return static_cast<sx_dru_context_t*>(context); }

// Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more does not
// overflow a signed int. Bytes 02 01 00 00 give 258; FF FF FF FF give -1, which the callers' count
// checks reject.
int32_t load_i32(const uint8_t* p) {
  return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}

// Writes the low byte first on any host, the inverse of load_i32.
void store_i32(uint8_t* p, int32_t v) {
  const uint32_t u = (uint32_t)v;
  for (int i = 0; i < 4; ++i) p[i] = (uint8_t)(u >> (8 * i));
}

// `count` little-endian int16 values from bytes into a vector, and back.
void load_i16s(int16_t* values, const uint8_t* bytes, int32_t count) {
  // Both bytes of a value are read before it is stored, which is what lets read_vector pass the
  // same memory as source and destination. Bytes FE FF give -2.
  for (int32_t i = 0; i < count; ++i) values[i] = (int16_t)((uint16_t)bytes[2 * i] | (uint16_t)bytes[2 * i + 1] << 8);
}

void store_i16s(uint8_t* bytes, const int16_t* values, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    bytes[2 * i] = (uint8_t)((uint16_t)values[i] & 0xFF);
    bytes[2 * i + 1] = (uint8_t)((uint16_t)values[i] >> 8);
  }
}

// A record with two vectors of `count` values, or NULL. The vectors are not
// cleared: both callers fill every value at once.
sx_dru_i16_pair_t* pair_create(sx_dru_context_t* context, int32_t count) {
  auto* pair = static_cast<sx_dru_i16_pair_t*>(sx_dru_memory_alloc(context, sizeof(sx_dru_i16_pair_t)));
  if (pair == nullptr) return nullptr;
  pair->count = count;
  // The byte size is a 32-bit product, so count must be bounded beforehand; both callers check it
  // against SX_DRU_I16_PAIR_MAX_COUNT.
  pair->first = sx_dru_host_buffer_alloc(context, 2 * count);
  // When the first vector fails, second is set to NULL, so the one test below covers both failures
  // and sx_dru_i16_pair_free finds both fields set.
  pair->second = pair->first != nullptr ? sx_dru_host_buffer_alloc(context, 2 * count) : nullptr;
  if (pair->second == nullptr) {
    sx_dru_i16_pair_free(context, pair);
    return nullptr;
  }
  return pair;
}

bool read_vector(FILE* file, sx_dru_host_buffer_t* vector, int32_t count) {
  auto* bytes = static_cast<uint8_t*>(vector->data);
  // A short read leaves the vector partly filled with undecoded bytes; the caller then frees the
  // whole pair.
  if (fread(bytes, 1, (size_t)count * 2, file) != (size_t)count * 2) return false;
  // Decoded in place: each value is read from exactly the bytes it replaces.
  load_i16s(static_cast<int16_t*>(vector->data), bytes, count);
  return true;
}

}  // namespace

// The smallest body is 8 bytes: a 4-byte count of 1 and one 2-byte value for each vector.
const sx_record_descriptor_t sx_dru_i16_pair_descriptor = {
    /* tag */ nullptr,
    /* version */ nullptr,
    /* size */ sx_dru_i16_pair_size,
    /* serialize */ sx_dru_i16_pair_serialize,
    /* deserialize */ sx_dru_i16_pair_deserialize,
    /* write_to_file */ nullptr,
    /* read_from_file */ sx_dru_i16_pair_read,
    /* release */ sx_dru_i16_pair_release,
    /* min_body_size */ 8,
};

// Four bytes of count plus two bytes per value in each of two vectors: a count of 3 gives 4 + 12 =
// 16.
size_t sx_dru_i16_pair_size(void* context, const void* record) {
  return 4 + 4 * (size_t)static_cast<const sx_dru_i16_pair_t*>(record)->count;
}

sx_status_t sx_dru_i16_pair_serialize(void* context, uint8_t* buffer, size_t buffer_size, const void* record) {
  const auto* pair = static_cast<const sx_dru_i16_pair_t*>(record);
  // The count is tested first because a negative one would wrap in the size: -1 gives 4 - 4 = 0,
  // which every buffer would satisfy.
  if (pair->count < 1 || buffer_size < sx_dru_i16_pair_size(context, record)) return SX_STATUS_INVALID_ARGUMENT;
  store_i32(buffer, pair->count);
  store_i16s(buffer + 4, static_cast<const int16_t*>(pair->first->data), pair->count);
  // The second vector follows the first without padding. With count 3 the first takes bytes 4 to 9
  // and the second bytes 10 to 15.
  store_i16s(buffer + 4 + 2 * (size_t)pair->count, static_cast<const int16_t*>(pair->second->data), pair->count);
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_dru_i16_pair_deserialize(void* context, const sx_record_header_t* header, const uint8_t* body,
                                        size_t body_size, void** out, size_t* consumed) {
  *out = nullptr;
  // Guards both the read of the count and the unsigned subtraction body_size - 4 below, which
  // would wrap for a shorter body.
  if (body_size < 4) return SX_STATUS_INVALID_ARGUMENT;
  // A body of 15 bytes has 11 after the count, and 11 / 4 = 2, so a count of 2 is accepted and 3
  // is refused.
  const int32_t count = load_i32(body);
  // The body must hold both vectors before anything is allocated.
  if (count < 1 || (uint64_t)count > (body_size - 4) / 4 || count > SX_DRU_I16_PAIR_MAX_COUNT) {
    return SX_STATUS_INVALID_ARGUMENT;
  }
  sx_dru_i16_pair_t* pair = pair_create(as_context(context), count);
  if (pair == nullptr) return SX_STATUS_OUT_OF_MEMORY;
  load_i16s(static_cast<int16_t*>(pair->first->data), body + 4, count);
  load_i16s(static_cast<int16_t*>(pair->second->data), body + 4 + 2 * (size_t)count, count);
  *out = pair;
  // Bytes beyond the two vectors are not an error; the caller learns from this where the record
  // ended.
  if (consumed != nullptr) *consumed = 4 + 4 * (size_t)count;
  return SX_STATUS_SUCCESS;
}

// Reads the same layout as sx_dru_i16_pair_deserialize, but data that ends early gives an I/O
// error here rather than an invalid argument. The result stays NULL on every failure.
sx_status_t sx_dru_i16_pair_read(void* context, const sx_record_header_t* header, FILE* file, void* out) {
  auto** result = static_cast<sx_dru_i16_pair_t**>(out);
  *result = nullptr;
  uint8_t raw[4];
  if (fread(raw, 1, 4, file) != 4) return SX_STATUS_IO_ERROR;
  const int32_t count = load_i32(raw);
  if (count < 1 || count > SX_DRU_I16_PAIR_MAX_COUNT) return SX_STATUS_INVALID_ARGUMENT;
  // A file known to end early fails as the short read it is, without first
  // allocating what the count asks for.
  const long long left = sx_record_bytes_left(file);
  // A negative result skips this test; the reads in read_vector still catch an early end.
  if (left >= 0 && left < 4 * (long long)count) return SX_STATUS_IO_ERROR;
  sx_dru_context_t* ctx = as_context(context);
  sx_dru_i16_pair_t* pair = pair_create(ctx, count);
  if (pair == nullptr) return SX_STATUS_OUT_OF_MEMORY;
  // The vectors must be read in the order they are stored, and a failure in either frees both.
  if (!read_vector(file, pair->first, count) || !read_vector(file, pair->second, count)) {
    sx_dru_i16_pair_free(ctx, pair);
    return SX_STATUS_IO_ERROR;
  }
  *result = pair;
  return SX_STATUS_SUCCESS;
}

// Accepts a half-built pair from pair_create, as NULL vectors are ignored. The record goes last
// because it holds the vector pointers.
void sx_dru_i16_pair_free(sx_dru_context_t* context, sx_dru_i16_pair_t* pair) {
  if (pair == nullptr) return;
  sx_dru_host_buffer_free(context, pair->first);
  sx_dru_host_buffer_free(context, pair->second);
  sx_dru_memory_free(context, pair);
}

void sx_dru_i16_pair_release(void* context, void* record) {
  sx_dru_i16_pair_free(as_context(context), static_cast<sx_dru_i16_pair_t*>(record));
}
