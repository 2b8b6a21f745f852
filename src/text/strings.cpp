#include "text/strings.h"

#include <stdlib.h>
#include <string.h>

char* sx_text_strndup(const char* s, size_t length) {
  char* copy = (char*)sx_text_malloc(length + 1);
  if (copy == NULL) return NULL;
  memcpy(copy, s, length);
  copy[length] = '\0';
  return copy;
}

char* sx_text_strdup(const char* s) { return sx_text_strndup(s, strlen(s)); }

int sx_text_str_equal(const char* a, const char* b) {
  if (a == NULL || b == NULL) return a == b;
  return strcmp(a, b) == 0;
}

namespace {

/* Allocations left before the planned failure; 0: none planned. */
thread_local long fail_countdown = 0;

bool fails_now() {
  if (fail_countdown == 0) return false;
  return --fail_countdown == 0;
}

}  // namespace

void* sx_text_malloc(size_t size) { return fails_now() ? NULL : malloc(size); }

void* sx_text_calloc(size_t count, size_t size) {
  return fails_now() ? NULL : calloc(count, size);
}

void* sx_text_realloc(void* pointer, size_t size) {
  return fails_now() ? NULL : realloc(pointer, size);
}

void sx_text_test_fail_allocation(long nth) { fail_countdown = nth > 0 ? nth : 0; }

int sx_text_test_allocation_pending(void) { return fail_countdown != 0; }
