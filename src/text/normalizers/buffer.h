/* A growable text buffer for the normalisers' spoken words.
 *
 * Rules and writers build their output with it and hand the text over with
 * sx_norm_buffer_take. An allocation failure is remembered and reported once,
 * by take (entry 200, status 1), so that a rule can append freely and check
 * the status at the end. */
#ifndef SX_TEXT_NORMALIZERS_BUFFER_H
#define SX_TEXT_NORMALIZERS_BUFFER_H

#include <stddef.h>
#include <stdint.h>

#include "sx_vesk.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct sx_norm_buffer_t {
  char* data;      /* NUL-terminated when not NULL */
  size_t length;   /* bytes in use, terminator excluded */
  size_t capacity; /* bytes allocated */
  int failed;      /* an allocation failed; the content is incomplete */
} sx_norm_buffer_t;

void sx_norm_buffer_init(sx_norm_buffer_t* buffer);
void sx_norm_buffer_free(sx_norm_buffer_t* buffer);
void sx_norm_buffer_clear(sx_norm_buffer_t* buffer);

/* Appends bytes as they are. */
void sx_norm_buffer_append(sx_norm_buffer_t* buffer, const char* text);
void sx_norm_buffer_append_n(sx_norm_buffer_t* buffer, const char* text, size_t n);

/* Appends a word: one space first when the buffer is not empty. An empty
 * word adds nothing. */
void sx_norm_buffer_word(sx_norm_buffer_t* buffer, const char* word);

/* Hands the text over (an empty text is an allocated ""), leaving the buffer
 * empty. After a failed allocation: entry 200, status 1, *out NULL. */
sx_status_t sx_norm_buffer_take(sx_norm_buffer_t* buffer, char** out);

/* Status of the buffer so far: 1 with entry 200 after a failed allocation
 * (the buffer is freed), else 0. */
sx_status_t sx_norm_buffer_status(sx_norm_buffer_t* buffer);

/* The two-pass contract of the number writers over a finished word text:
 * with `measure` set, adds to *counter the bytes the words need, one
 * separator per word included (text length + 1, or 0 for no words); with
 * `measure` clear, allocates *counter + 1 zero-filled bytes into *out and
 * copies the words. A counter too small for the words gives status 3
 * (entry 111) and no output; out of memory gives entry 200 and status 1. */
sx_status_t sx_norm_words_two_pass(const char* words, int32_t* counter, int measure, char** out);

/* The writers' two contracts over a buffer of finished words; both free the
 * buffer. sx_norm_buffer_two_pass: sx_norm_words_two_pass over its text.
 * sx_norm_buffer_into (a caller's buffer): with `measure` set, stores the
 * byte length of the words in *length; with `measure` clear, copies the
 * words and their terminator into `buffer`, which holds *length + 1 bytes
 * (words longer than *length: entry 111, status 3). A buffer whose
 * allocation failed: entry 200, status 1. */
sx_status_t sx_norm_buffer_two_pass(sx_norm_buffer_t* words, int32_t* counter, int measure,
                                    char** out);
sx_status_t sx_norm_buffer_into(sx_norm_buffer_t* words, int measure, int32_t* length,
                                char* buffer);

#ifdef __cplusplus
}
#endif

#endif /* SX_TEXT_NORMALIZERS_BUFFER_H */
