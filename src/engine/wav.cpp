#include "engine/wav.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <atomic>

#ifndef _WIN32
#include <unistd.h>
#endif
#if defined(__linux__)
#include <sys/xattr.h>
#endif

#include "base/error.h"
#include "base/memory.h"
#include "engine/file_open.h"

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

// Writes `value` at `offset`. A failed seek skips the write and reports
// nothing: the header already holds the sizes announced at the start.
void patch_u32(sx_wav_writer_t* writer, int64_t offset, uint32_t value) {
  uint8_t bytes[4];
  put_u32(bytes, value);
  if (writer->seek(writer->file, offset, 0)) write_all(writer, bytes, 4);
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

// Removes what the writer put at the path: its temporary file, or the
// target when the writer created it.
void discard(sx_wav_writer_t* writer) {
  if (writer->temp_path != nullptr) {
    remove(writer->temp_path);
  } else if (writer->created) {
    remove(writer->target);
  }
}

#ifndef _WIN32
// Takes the open descriptor as the writer's stream.
sx_status_t attach(sx_wav_writer_t* writer, int fd) {
  writer->file = fdopen(fd, "wb");
  if (writer->file != nullptr) return SX_STATUS_SUCCESS;
  const int error_number = errno;
  close(fd);
  discard(writer);
  return io_error("create", writer->path, error_number);
}

// `path` with the symbolic links of its last component followed, so that
// the file replaced is the one they lead to; a link that leads nowhere
// gives the path it names. NULL with errno set (ENOMEM, ELOOP,
// ENAMETOOLONG).
char* follow_links(const char* path) {
  char* current = copy_text(path);
  for (int hops = 0; current != nullptr; ++hops) {
    struct stat info;
    if (lstat(current, &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    char link[PATH_MAX];
    const ssize_t n = hops < 40 ? readlink(current, link, sizeof link) : -1;
    if (n < 0 || static_cast<size_t>(n) == sizeof link) {
      const int error_number = hops >= 40 ? ELOOP : n < 0 ? errno : ENAMETOOLONG;
      free(current);
      errno = error_number;
      return nullptr;
    }
    link[n] = '\0';
    // A relative link is read from the directory that holds it.
    const char* slash = strrchr(current, '/');
    char* next = link[0] == '/' || slash == nullptr
                     ? copy_text(link)
                     : sx_format_alloc("%.*s/%s", static_cast<int>(slash - current), current, link);
    free(current);
    current = next;
  }
  errno = ENOMEM;
  return nullptr;
}

// Whether a file renamed into the target's directory may replace `file`:
// in a sticky directory (/tmp) only the owner of the file or of the
// directory may, and root.
bool may_replace(const char* target, const struct stat& file) {
  const uid_t caller = geteuid();
  if (caller == 0 || file.st_uid == caller) return true;
  const char* slash = strrchr(target, '/');
  char* directory = slash == nullptr   ? copy_text(".")
                    : slash == target ? copy_text("/")
                                      : sx_format_alloc("%.*s", static_cast<int>(slash - target), target);
  struct stat info;
  const bool known = directory != nullptr && stat(directory, &info) == 0;
  free(directory);
  return !known || (info.st_mode & S_ISVTX) == 0 || info.st_uid == caller;
}

#if defined(__linux__)
// The extended attributes of a file: `names` (each NUL-terminated, one
// after the other, `length` bytes in all; NULL for none) as the system
// lists them, and one value read at a time.
struct Attributes {
  char* names = nullptr;
  ssize_t length = 0;
};

// Reads what `read` gives (the list of names, or one value) into a new
// buffer (none for no bytes): its length, or -1 with errno set (ENOMEM when
// no buffer could be had). The size is asked first; a value that grows in
// between is asked again.
template <typename Read>
ssize_t read_attribute_bytes(const Read& read, char** out) {
  *out = nullptr;
  for (int attempt = 0; attempt < 8; ++attempt) {
    const ssize_t size = read(nullptr, 0);
    if (size <= 0) return size;
    char* bytes = static_cast<char*>(sx_vesk_malloc(static_cast<size_t>(size)));
    if (bytes == nullptr) {
      errno = ENOMEM;
      return -1;
    }
    const ssize_t got = read(bytes, static_cast<size_t>(size));
    if (got >= 0) {
      *out = bytes;
      return got;
    }
    free(bytes);
    if (errno != ERANGE) return -1;
  }
  errno = ERANGE;
  return -1;
}

// The names of `fd`'s attributes; none where the file system keeps none.
bool list_attributes(int fd, Attributes* out) {
  out->length = read_attribute_bytes([fd](char* b, size_t n) { return flistxattr(fd, b, n); }, &out->names);
  if (out->length >= 0) return true;
  if (errno != ENOTSUP) return false;
  out->length = 0;
  return true;
}

bool listed(const Attributes& attributes, const char* name) {
  for (const char* n = attributes.names; n != nullptr && n < attributes.names + attributes.length; n += strlen(n) + 1) {
    if (strcmp(n, name) == 0) return true;
  }
  return false;
}

// Gives the temporary file `temp` exactly the extended attributes of the
// file it replaces, `target`: on Linux these hold its access ACL
// ("system.posix_acl_access") too, which decides who may use the file
// beside its mode. Each attribute of the target is set unless the
// temporary file already has its value, and each one the temporary file
// has of its own (an ACL that the directory gives new files) is removed.
// False when one cannot be read, set or removed; `out_of_memory` tells a
// failed allocation from a refusal.
bool copy_attributes(int target, int temp, bool* out_of_memory) {
  Attributes wanted, present;
  bool copied = list_attributes(target, &wanted) && list_attributes(temp, &present);
  for (const char* name = wanted.names; copied && name < wanted.names + wanted.length; name += strlen(name) + 1) {
    char* value = nullptr;
    char* current = nullptr;
    const ssize_t size =
        read_attribute_bytes([target, name](char* b, size_t n) { return fgetxattr(target, name, b, n); }, &value);
    copied = size >= 0;
    ssize_t current_size = -1;
    if (copied && listed(present, name)) {
      current_size =
          read_attribute_bytes([temp, name](char* b, size_t n) { return fgetxattr(temp, name, b, n); }, &current);
      copied = current_size >= 0;
    }
    const bool same =
        copied && current_size == size && (size == 0 || memcmp(current, value, static_cast<size_t>(size)) == 0);
    if (copied && !same) copied = fsetxattr(temp, name, value, static_cast<size_t>(size), 0) == 0;
    const int error_number = errno;
    free(value);
    free(current);
    errno = error_number;
  }
  for (const char* name = present.names; copied && name < present.names + present.length; name += strlen(name) + 1) {
    if (!listed(wanted, name)) copied = fremovexattr(temp, name) == 0;
  }
  if (!copied && errno == ENOMEM) *out_of_memory = true;
  free(wanted.names);
  free(present.names);
  return copied;
}
#endif

// Creates the temporary file beside the target, with the mode of the file
// it replaces (`existing`, open as `existing_fd`; NULL for none: the mode a
// new file would get), where the caller may set it its owner, and on Linux
// its extended attributes and ACL. -1 when none can be made (or the
// attributes cannot all be copied: the target is then written in place);
// `out_of_memory` tells a failed allocation from a refusal.
int create_temp(sx_wav_writer_t* writer, const struct stat* existing, int existing_fd, bool* out_of_memory) {
  static std::atomic<unsigned> counter{0};
  const mode_t mode = existing != nullptr ? (existing->st_mode & 07777) : 0666;
  for (int attempt = 0; attempt < 100; ++attempt) {
    free(writer->temp_path);
    writer->temp_path = sx_format_alloc("%s.%ld.%u.tmp", writer->target, static_cast<long>(getpid()), counter++);
    if (writer->temp_path == nullptr) {
      *out_of_memory = true;
      return -1;
    }
    const int fd = open(writer->temp_path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) break;
    if (existing != nullptr) {
      // A caller that may not give the file away keeps at least its group
      // where it may; the mode goes last, as a change of owner can clear
      // its set-id bits, and holds whatever the process's mask.
      if (fchown(fd, existing->st_uid, existing->st_gid) != 0) (void)!fchown(fd, static_cast<uid_t>(-1), existing->st_gid);
#if defined(__linux__)
      // After the owner, whose change clears some attributes, and before
      // the mode, which then agrees with the ACL as the target's does.
      if (!copy_attributes(existing_fd, fd, out_of_memory)) {
        close(fd);
        remove(writer->temp_path);
        break;
      }
#else
      (void)existing_fd;
#endif
      (void)fchmod(fd, mode);
    }
    return fd;
  }
  free(writer->temp_path);
  writer->temp_path = nullptr;
  return -1;
}
#endif

// Opens the file the samples go to (see the header).
sx_status_t open_target(sx_wav_writer_t* writer) {
#ifndef _WIN32
  // Opening without creating or truncating asks the system whether the
  // caller may write the file, as an ordinary open would, and changes
  // nothing. The path itself is opened, so that links the system resolves
  // itself (/dev/stdout, /proc/self/fd/N) reach what they name.
  int fd = open(writer->path, O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0 && errno != ENOENT) return io_error("create", writer->path, errno);
  struct stat info;
  if (fd >= 0 && fstat(fd, &info) != 0) {
    const int error_number = errno;
    close(fd);
    return io_error("create", writer->path, error_number);
  }
  if (fd >= 0 && !S_ISREG(info.st_mode)) {
    writer->sequential = 1;  // a pipe, terminal or device
    return attach(writer, fd);
  }

  writer->target = follow_links(writer->path);
  if (writer->target == nullptr) {
    const int error_number = errno;
    if (fd >= 0) close(fd);
    return error_number == ENOMEM ? SX_STATUS_OUT_OF_MEMORY : io_error("create", writer->path, error_number);
  }
  bool beside = true;
  if (fd >= 0) {
    // The file the links name must be the one opened (a link the system
    // resolves itself may name no path at all); one with several names is
    // written in place so that every name keeps it.
    struct stat named;
    beside = info.st_nlink == 1 && stat(writer->target, &named) == 0 && named.st_dev == info.st_dev &&
             named.st_ino == info.st_ino && may_replace(writer->target, info);
  }
  if (beside) {
    bool out_of_memory = false;
    const int temp = create_temp(writer, fd >= 0 ? &info : nullptr, fd, &out_of_memory);
    if (temp >= 0 || out_of_memory) {
      if (fd >= 0) close(fd);
      return out_of_memory ? SX_STATUS_OUT_OF_MEMORY : attach(writer, temp);
    }
  }

  // In place: truncate the file opened above, or create the target.
  if (fd >= 0) {
    if (ftruncate(fd, 0) != 0) {
      const int error_number = errno;
      close(fd);
      return io_error("create", writer->path, error_number);
    }
    return attach(writer, fd);
  }
  fd = open(writer->target, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  writer->created = fd >= 0;
  if (fd < 0 && errno == EEXIST) fd = open(writer->target, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return io_error("create", writer->path, errno);
  return attach(writer, fd);
#else
  writer->file = sx_vesk_fopen(writer->path, "wb");
  if (writer->file == nullptr) return io_error("create", writer->path, errno);
  struct _stat64 info;
  if (_fstat64(_fileno(writer->file), &info) == 0 && (info.st_mode & _S_IFMT) != _S_IFREG) writer->sequential = 1;
  return SX_STATUS_SUCCESS;
#endif
}

// Closes the file; on success moves the temporary file over the target,
// on failure removes what the writer made. Frees the writer.
sx_status_t finish(sx_wav_writer_t* writer) {
  const char* step = "write";
  if (!writer->failed && fflush(writer->file) != 0) fail(writer);
#ifndef _WIN32
  // A regular file reaches the disk before it counts as written; one that
  // cannot be synchronised (EINVAL) is taken as it is.
  if (!writer->failed && !writer->sequential && fsync(fileno(writer->file)) != 0 && errno != EINVAL) {
    step = "sync";
    fail(writer);
  }
#endif
  if (fclose(writer->file) != 0 && !writer->failed) {
    step = "close";
    fail(writer);
  }
  if (!writer->failed && writer->temp_path != nullptr && rename(writer->temp_path, writer->target) != 0) {
    step = "replace";
    fail(writer);
  }
  sx_status_t status = SX_STATUS_SUCCESS;
  if (writer->failed) {
    discard(writer);
    status = io_error(step, writer->path, writer->error_number);
  }
  free(writer->temp_path);
  free(writer->target);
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

sx_status_t sx_wav_open(const char* path, int32_t sample_rate, int32_t sample_count, sx_wav_writer_t** out) {
  *out = nullptr;
  auto* writer = static_cast<sx_wav_writer_t*>(sx_vesk_calloc(1, sizeof(sx_wav_writer_t)));
  if (writer != nullptr) writer->path = copy_text(path);
  const sx_status_t opened = writer == nullptr || writer->path == nullptr ? SX_STATUS_OUT_OF_MEMORY : open_target(writer);
  if (opened != SX_STATUS_SUCCESS) {
    if (opened == SX_STATUS_OUT_OF_MEMORY) SX_PUSH(SX_ERR_NO_MEMORY);
    if (writer != nullptr) {
      free(writer->temp_path);
      free(writer->target);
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

  const uint64_t data_size = sample_count > 0 ? 2 * static_cast<uint64_t>(sample_count) : 0;
  uint8_t header[SX_WAV_HEADER_SIZE];
  memcpy(header, "RIFF", 4);
  put_u32(header + 4, capped(36 + data_size + data_size % 2));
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
  put_u32(header + 40, capped(data_size));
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
  // The buffered bytes go out first, so that a failure to write them is
  // not taken for a file that cannot seek.
  if (!writer->sequential) {
    if (fflush(writer->file) != 0) {
      fail(writer);
    } else {
      patch_u32(writer, 4, capped(36 + writer->data_size + pad));
      patch_u32(writer, static_cast<int64_t>(writer->data_offset) - 4, capped(writer->data_size));
    }
  }
  return finish(writer);
}

}  // extern "C"
