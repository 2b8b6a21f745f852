#include "engine/wav.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <atomic>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "base/error.h"
#include "engine/file_open.h"
#include "base/memory.h"

namespace {

void put_u16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void put_u32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t capped(uint64_t v) { return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(v); }

// Marks the writer failed, keeping the reason of the first failure.
void fail(sx_wav_writer_t* writer) {
  if (!writer->failed) writer->error_number = errno;
  writer->failed = 1;
}

bool write_all(sx_wav_writer_t* writer, const void* bytes, size_t count) {
  if (writer->write(writer->file, bytes, count) != count) {
    fail(writer);
    return false;
  }
  return true;
}

bool write_u32_at(sx_wav_writer_t* writer, int64_t offset, uint32_t value) {
  uint8_t bytes[4];
  put_u32(bytes, value);
  if (!writer->seek(writer->file, offset, 0)) {
    fail(writer);
    return false;
  }
  return write_all(writer, bytes, 4);
}

sx_status_t io_error(const char* step, const char* path, int error_number) {
  SX_PUSH(SX_ERR_FILE_WRITE, step, path, strerror(error_number != 0 ? error_number : EIO));
  return SX_STATUS_IO_ERROR;
}

char* copy_text(const char* text) {
  const size_t n = strlen(text) + 1;
  char* copy = static_cast<char*>(sx_vesk_malloc(n));
  if (copy != nullptr) memcpy(copy, text, n);
  return copy;
}

// Opens the file the samples go to. A regular file, or a path that does not
// exist yet, gets a new file beside it ("<path>.<pid>.<n>.tmp", created
// exclusively with the mode the path has or a new file would get); anything
// else (a device, a pipe) is opened directly.
sx_status_t open_target(sx_wav_writer_t* writer) {
#ifndef _WIN32
  struct stat info;
  const bool exists = stat(writer->path, &info) == 0;
  if (!exists || S_ISREG(info.st_mode)) {
    // Through a symbolic link, the file replaced is the one it leads to.
    char* target = exists ? realpath(writer->path, nullptr) : copy_text(writer->path);
    if (target == nullptr) return exists ? io_error("create", writer->path, errno) : SX_STATUS_OUT_OF_MEMORY;
    static std::atomic<unsigned> counter{0};
    const mode_t mode = exists ? (info.st_mode & 07777) : 0666;
    for (int attempt = 0; attempt < 100 && writer->file == nullptr; ++attempt) {
      free(writer->temp_path);
      writer->temp_path = sx_format_alloc("%s.%ld.%u.tmp", target, static_cast<long>(getpid()), counter++);
      if (writer->temp_path == nullptr) break;
      const int fd = open(writer->temp_path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
      if (fd < 0) {
        if (errno == EEXIST) continue;
        const int error_number = errno;
        free(target);
        return io_error("create", writer->path, error_number);
      }
      // An existing file keeps its mode whatever the process's mask.
      if (exists) (void)fchmod(fd, mode);
      writer->file = fdopen(fd, "wb");
      if (writer->file == nullptr) {
        const int error_number = errno;
        close(fd);
        unlink(writer->temp_path);
        free(target);
        return io_error("create", writer->path, error_number);
      }
    }
    free(target);
    if (writer->file == nullptr) {
      return writer->temp_path == nullptr ? SX_STATUS_OUT_OF_MEMORY : io_error("create", writer->path, EEXIST);
    }
    return SX_STATUS_SUCCESS;
  }
#endif
  writer->file = sx_vesk_fopen(writer->path, "wb");
  return writer->file != nullptr ? SX_STATUS_SUCCESS : io_error("create", writer->path, errno);
}

// Closes the file; on success moves the temporary file over the path, on
// failure removes it. Frees the writer.
sx_status_t finish(sx_wav_writer_t* writer) {
  const char* step = "write";
  if (!writer->failed && fflush(writer->file) != 0) fail(writer);
#ifndef _WIN32
  if (!writer->failed && writer->temp_path != nullptr && fsync(fileno(writer->file)) != 0) {
    step = "sync";
    fail(writer);
  }
#endif
  if (fclose(writer->file) != 0 && !writer->failed) {
    step = "close";
    fail(writer);
  }
  if (!writer->failed && writer->temp_path != nullptr && rename(writer->temp_path, writer->path) != 0) {
    step = "replace";
    fail(writer);
  }
  sx_status_t status = SX_STATUS_SUCCESS;
  if (writer->failed) {
    if (writer->temp_path != nullptr) remove(writer->temp_path);
    status = io_error(step, writer->path, writer->error_number);
  }
  free(writer->temp_path);
  free(writer->path);
  free(writer);
  return status;
}

}  // namespace

extern "C" {

size_t sx_wav_write(FILE* file, const void* bytes, size_t count) { return fwrite(bytes, 1, count, file); }

int sx_wav_seek(FILE* file, int64_t offset, int origin) {
  return fseek(file, static_cast<long>(offset), origin == 1 ? SEEK_CUR : SEEK_SET) == 0 ? 1 : 0;
}

sx_status_t sx_wav_open(const char* path, int32_t sample_rate, sx_wav_writer_t** out) {
  *out = nullptr;
  auto* writer = static_cast<sx_wav_writer_t*>(sx_vesk_calloc(1, sizeof(sx_wav_writer_t)));
  if (writer != nullptr) writer->path = copy_text(path);
  const sx_status_t opened = writer == nullptr || writer->path == nullptr ? SX_STATUS_OUT_OF_MEMORY : open_target(writer);
  if (opened != SX_STATUS_SUCCESS) {
    if (opened == SX_STATUS_OUT_OF_MEMORY) SX_PUSH(SX_ERR_NO_MEMORY);
    if (writer != nullptr) {
      free(writer->temp_path);
      free(writer->path);
    }
    free(writer);
    return opened;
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
  if (!write_all(writer, header, sizeof header)) return finish(writer);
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
    fail(writer);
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
  return finish(writer);
}

}  // extern "C"
