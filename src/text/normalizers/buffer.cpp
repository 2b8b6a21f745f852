/*
 * Collects spoken words in a heap buffer that grows by doubling, then passes the text on as the
 * allocation itself, as a copy sized by a counter, or into the caller's memory. A buffer must be
 * initialised before its first append. A failed allocation sets a flag that turns later appends
 * into no-ops, and the finishing calls check it before they use the text. They also leave the
 * buffer empty, so the words must be built again for each pass.
 */
#include "text/normalizers/buffer.h"

#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "text/strings.h"

void sx_norm_buffer_init(sx_norm_buffer_t* buffer) {
  buffer->data = NULL;
  buffer->length = 0;
  buffer->capacity = 0;
  buffer->failed = 0;
}

void sx_norm_buffer_free(sx_norm_buffer_t* buffer) {
  free(buffer->data);
  // Drops the stale pointer and the failure flag, so the buffer can be reused or freed again.
  sx_norm_buffer_init(buffer);
}

// Keeps the allocation for reuse, and the failure flag too, so an earlier failed append is still
// reported.
void sx_norm_buffer_clear(sx_norm_buffer_t* buffer) {
  buffer->length = 0;
  if (buffer->data != NULL) buffer->data[0] = '\0';
}

void sx_norm_buffer_append_n(sx_norm_buffer_t* buffer, const char* text, size_t n) {
  // Appending nothing allocates nothing, so data may still be NULL afterwards and readers must
  // allow for it.
  if (buffer->failed || n == 0) return;
  // The extra byte is for the terminator: at length 30 and capacity 32, adding 5 bytes needs 36,
  // so the capacity doubles to 64.
  if (buffer->length + n + 1 > buffer->capacity) {
    size_t capacity = buffer->capacity < 32 ? 32 : buffer->capacity;
    while (capacity < buffer->length + n + 1) capacity *= 2;
    char* data = (char*)sx_text_realloc(buffer->data, capacity);
    if (data == NULL) {
      // The old block stays in data until the buffer is freed.
      buffer->failed = 1;
      return;
    }
    buffer->data = data;
    buffer->capacity = capacity;
  }
  // The text must not lie inside this buffer, as growing may have moved it.
  memcpy(buffer->data + buffer->length, text, n);
  buffer->length += n;
  buffer->data[buffer->length] = '\0';
}

void sx_norm_buffer_append(sx_norm_buffer_t* buffer, const char* text) {
  sx_norm_buffer_append_n(buffer, text, strlen(text));
}

void sx_norm_buffer_word(sx_norm_buffer_t* buffer, const char* word) {
  if (word == NULL || word[0] == '\0') return;
  if (buffer->length > 0) sx_norm_buffer_append_n(buffer, " ", 1);
  sx_norm_buffer_append(buffer, word);
}

sx_status_t sx_norm_buffer_status(sx_norm_buffer_t* buffer) {
  if (!buffer->failed) return SX_STATUS_SUCCESS;
  // Freeing also resets the flag, so a second call returns success on an empty buffer; callers
  // must keep the first status.
  sx_norm_buffer_free(buffer);
  SX_PUSH(SX_ERR_NO_MEMORY);
  return SX_STATUS_OUT_OF_MEMORY;
}

sx_status_t sx_norm_buffer_take(sx_norm_buffer_t* buffer, char** out) {
  *out = NULL;
  sx_status_t status = sx_norm_buffer_status(buffer);
  if (status != SX_STATUS_SUCCESS) return status;
  if (buffer->data == NULL) {
    char* empty = (char*)sx_text_calloc(1, 1);
    if (empty == NULL) {
      SX_PUSH(SX_ERR_NO_MEMORY);
      return SX_STATUS_OUT_OF_MEMORY;
    }
    *out = empty;
    return SX_STATUS_SUCCESS;
  }
  *out = buffer->data;
  // The caller now owns the block, so the fields are reset without freeing it.
  sx_norm_buffer_init(buffer);
  return SX_STATUS_SUCCESS;
}

// Measuring "one two" adds 8 to the counter, and "three" then adds 6, giving 14. The writing pass
// leaves the counter as it is.
sx_status_t sx_norm_words_two_pass(const char* words, int32_t* counter, int measure, char** out) {
  size_t length = strlen(words);
  if (measure) {
    if (length == 0) return SX_STATUS_SUCCESS;
    if (length + 1 > (size_t)(INT32_MAX - 1) - (size_t)(*counter < 0 ? 0 : *counter)) {
      SX_PUSH(SX_ERR_OUT_OF_RANGE);
      return SX_STATUS_INVALID_ARGUMENT;
    }
    *counter += (int32_t)(length + 1);
    return SX_STATUS_SUCCESS;
  }
  *out = NULL;
  if (*counter < 0 || length > (size_t)*counter) {
    SX_PUSH(SX_ERR_OUT_OF_RANGE);
    return SX_STATUS_INVALID_ARGUMENT;
  }
  // The zero fill terminates the copied words and pads the rest.
  char* text = (char*)sx_text_calloc((size_t)*counter + 1, 1);
  if (text == NULL) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  memcpy(text, words, length);
  *out = text;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_norm_buffer_two_pass(sx_norm_buffer_t* words, int32_t* counter, int measure,
                                    char** out) {
  sx_status_t status = sx_norm_buffer_status(words);
  if (status == SX_STATUS_SUCCESS) {
    status = sx_norm_words_two_pass(words->data != NULL ? words->data : "", counter, measure, out);
  }
  // Freed only now because the call above reads the text in place.
  sx_norm_buffer_free(words);
  return status;
}

sx_status_t sx_norm_buffer_into(sx_norm_buffer_t* words, int measure, int32_t* length,
                                char* buffer) {
  sx_status_t status = sx_norm_buffer_status(words);
  if (status != SX_STATUS_SUCCESS) return status;
  const char* data = words->data != NULL ? words->data : "";
  size_t n = strlen(data);
  if (measure) {
    *length = (int32_t)n;
  } else if (*length < 0 || n > (size_t)*length) {
    SX_PUSH(SX_ERR_OUT_OF_RANGE);
    status = SX_STATUS_INVALID_ARGUMENT;
  } else {
    // Copies the terminator too: "ten" measures as 3 and needs 4 bytes.
    memcpy(buffer, data, n + 1);
  }
  sx_norm_buffer_free(words);
  return status;
}
