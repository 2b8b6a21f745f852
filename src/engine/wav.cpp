#include "engine/wav.h"

#include <stdlib.h>
#include <string.h>

namespace {

void put_u16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void put_u32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t capped(uint64_t v) { return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(v); }

bool write_all(sx_wav_writer_t* writer, const void* bytes, size_t count) {
  if (writer->write(writer->file, bytes, count) != count) {
    writer->failed = 1;
    return false;
  }
  return true;
}

bool write_u32_at(sx_wav_writer_t* writer, int64_t offset, uint32_t value) {
  uint8_t bytes[4];
  put_u32(bytes, value);
  if (!writer->seek(writer->file, offset, 0)) {
    writer->failed = 1;
    return false;
  }
  return write_all(writer, bytes, 4);
}

}  // namespace

extern "C" {

size_t sx_wav_write(FILE* file, const void* bytes, size_t count) { return fwrite(bytes, 1, count, file); }

int sx_wav_seek(FILE* file, int64_t offset, int origin) {
  return fseek(file, static_cast<long>(offset), origin == 1 ? SEEK_CUR : SEEK_SET) == 0 ? 1 : 0;
}

sx_status_t sx_wav_open(const char* path, int32_t sample_rate, sx_wav_writer_t** out) {
  *out = nullptr;
  auto* writer = static_cast<sx_wav_writer_t*>(calloc(1, sizeof(sx_wav_writer_t)));
  if (writer == nullptr) return SX_STATUS_OUT_OF_MEMORY;
  writer->file = fopen(path, "wb");
  if (writer->file == nullptr) {
    free(writer);
    return SX_STATUS_IO_ERROR;
  }
  writer->write = sx_wav_write;
  writer->seek = sx_wav_seek;
  writer->container = SX_WAV_CONTAINER_RIFF;
  writer->format.format_tag = 1;
  writer->format.channels = 1;
  writer->format.sample_rate = static_cast<uint32_t>(sample_rate);
  writer->format.block_align = 2;
  writer->format.bits_per_sample = 16;
  writer->format.byte_rate = writer->format.sample_rate * writer->format.block_align;

  uint8_t header[SX_WAV_HEADER_SIZE];
  memcpy(header, "RIFF", 4);
  put_u32(header + 4, 36);
  memcpy(header + 8, "WAVE", 4);
  memcpy(header + 12, "fmt ", 4);
  put_u32(header + 16, 16);
  put_u16(header + 20, writer->format.format_tag);
  put_u16(header + 22, writer->format.channels);
  put_u32(header + 24, writer->format.sample_rate);
  put_u32(header + 28, writer->format.byte_rate);
  put_u16(header + 32, writer->format.block_align);
  put_u16(header + 34, writer->format.bits_per_sample);
  memcpy(header + 36, "data", 4);
  put_u32(header + 40, 0);
  if (!write_all(writer, header, sizeof header)) {
    fclose(writer->file);
    free(writer);
    return SX_STATUS_IO_ERROR;
  }
  writer->data_offset = SX_WAV_HEADER_SIZE;
  *out = writer;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_wav_write_samples(sx_wav_writer_t* writer, const int16_t* samples, int32_t count) {
  if (count <= 0) return SX_STATUS_SUCCESS;
  const size_t bytes = static_cast<size_t>(count) * 2;
  // Samples are stored little-endian, as they are in memory on the
  // platforms this library runs on.
  const size_t written = writer->write(writer->file, samples, bytes);
  writer->data_size += written;
  if (written != bytes) {
    writer->failed = 1;
    return SX_STATUS_IO_ERROR;
  }
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_wav_finalize(sx_wav_writer_t* writer) {
  if (writer == nullptr) return SX_STATUS_SUCCESS;
  const uint64_t pad = writer->data_size % 2;
  if (pad != 0) {
    const uint8_t zero = 0;
    write_all(writer, &zero, 1);
  }
  if (!writer->sequential) {
    write_u32_at(writer, 4, capped(36 + writer->data_size + pad));
    write_u32_at(writer, static_cast<int64_t>(writer->data_offset) - 4, capped(writer->data_size));
  }
  if (fclose(writer->file) != 0) writer->failed = 1;
  const bool failed = writer->failed != 0;
  free(writer);
  return failed ? SX_STATUS_IO_ERROR : SX_STATUS_SUCCESS;
}

}  // extern "C"
