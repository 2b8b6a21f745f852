#include "engine/file_open.h"

#ifdef _WIN32
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "base/memory.h"

namespace {

// UTF-8 to a new NUL-terminated UTF-16 string (freed with free()), or NULL
// with errno set. Invalid UTF-8 is refused rather than replaced, so a
// malformed path can never name some other file.
wchar_t* widen(const char* text) {
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
  if (length <= 0) {
    errno = EILSEQ;
    return nullptr;
  }
  auto* wide = static_cast<wchar_t*>(sx_vesk_malloc(sizeof(wchar_t) * static_cast<size_t>(length)));
  if (wide == nullptr) {
    errno = ENOMEM;
    return nullptr;
  }
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, wide, length) != length) {
    free(wide);
    errno = EILSEQ;
    return nullptr;
  }
  return wide;
}

}  // namespace

FILE* sx_vesk_fopen(const char* path, const char* mode) {
  wchar_t wide_mode[8];
  const size_t n = strlen(mode);
  if (n >= sizeof wide_mode / sizeof wide_mode[0]) {
    errno = EINVAL;
    return nullptr;
  }
  for (size_t i = 0; i <= n; ++i) wide_mode[i] = static_cast<unsigned char>(mode[i]);
  wchar_t* wide_path = widen(path);
  if (wide_path == nullptr) return nullptr;
  FILE* file = _wfopen(wide_path, wide_mode);
  const int error_number = errno;
  free(wide_path);
  errno = error_number;
  return file;
}

#else

FILE* sx_vesk_fopen(const char* path, const char* mode) { return fopen(path, mode); }

#endif
