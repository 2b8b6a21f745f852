/* Small string helpers of the text front end. Both return NULL, recording
 * nothing, when memory runs out; the caller frees the copy with free(). */
#ifndef SX_TEXT_STRINGS_H
#define SX_TEXT_STRINGS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Allocation of the text front end and the normalisers (tokens, token
 * lists, word buffers, copies): malloc, calloc and realloc, except that a
 * test can make one of them fail (sx_text_test_fail_allocation). */
void* sx_text_malloc(size_t size);
void* sx_text_calloc(size_t count, size_t size);
void* sx_text_realloc(void* pointer, size_t size);

/* Test-only: on the calling thread, the `nth` allocation from now through
 * the functions above fails (nth = 1: the next one) and the countdown ends;
 * 0 turns it off. sx_text_test_allocation_pending: whether the planned
 * failure has not happened yet. */
void sx_text_test_fail_allocation(long nth);
int sx_text_test_allocation_pending(void);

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
