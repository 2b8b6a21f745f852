/*
 * Copies and compares C strings, and passes allocation requests straight on to the sx_vesk_*
 * calls, so copies made here use the same allocator.
 */
#include "text/strings.h"

#include <stdlib.h>
#include <string.h>

#include "base/memory.h"

char* sx_text_strndup(const char* s, size_t length) {
  char* copy = (char*)sx_text_malloc(length + 1);
  if (copy == NULL) return NULL;
  // Reads exactly `length` bytes without stopping at an earlier NUL, so `s` must hold that many.
  memcpy(copy, s, length);
  copy[length] = '\0';
  return copy;
}

char* sx_text_strdup(const char* s) { return sx_text_strndup(s, strlen(s)); }

int sx_text_str_equal(const char* a, const char* b) {
  if (a == b) return 1;
  if (a == NULL || b == NULL) return 0;
  return strcmp(a, b) == 0;
}

void* sx_text_malloc(size_t size) { return sx_vesk_malloc(size); }

void* sx_text_calloc(size_t count, size_t size) { return sx_vesk_calloc(count, size); }

void* sx_text_realloc(void* pointer, size_t size) { return sx_vesk_realloc(pointer, size); }
