/* Opening the files the library reads and writes (the model, the WAV
 * output) from a UTF-8 path. */
#ifndef SX_ENGINE_FILE_OPEN_H
#define SX_ENGINE_FILE_OPEN_H

#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* fopen for a UTF-8 `path`; `mode` is an ASCII fopen mode ("rb", "wb").
 * On Windows the path is converted to UTF-16 (a measuring pass, then the
 * conversion, refusing invalid UTF-8) and opened with _wfopen, so names
 * outside the ANSI code page open as written; a path that is not valid
 * UTF-8, or whose conversion cannot be allocated, fails like a failed open:
 * NULL with errno EILSEQ or ENOMEM, and no file is touched. Elsewhere it is
 * fopen. */
FILE* sx_vesk_fopen(const char* path, const char* mode);

#ifdef __cplusplus
}
#endif

#endif /* SX_ENGINE_FILE_OPEN_H */
