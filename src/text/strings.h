/* Small string helpers of the text front end. Both return NULL, recording
 * nothing, when memory runs out; the caller frees the copy with free(). */
#ifndef SX_TEXT_STRINGS_H
#define SX_TEXT_STRINGS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Allocation of the text front end and the normalisers (tokens, token
 * lists, word buffers, copies): the library's allocation path
 * (base/memory.h), whose test hook can make one of them fail. */
void* sx_text_malloc(size_t size);
void* sx_text_calloc(size_t count, size_t size);
void* sx_text_realloc(void* pointer, size_t size);

/* A NUL-terminated copy of the first `length` bytes of `s`. */
char* sx_text_strndup(const char* s, size_t length);

/* A copy of the NUL-terminated string `s`. */
char* sx_text_strdup(const char* s);

/* Whether two strings are equal, NULL being equal only to NULL. */
int sx_text_str_equal(const char* a, const char* b);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_STRINGS_H */
