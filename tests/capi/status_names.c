/* Every value a C caller can hand to sx_status_to_string, -1 to 255: the
 * statuses get their names and every other value NULL. Built twice: against
 * the library like any C program, and with clang's undefined-behaviour
 * sanitizer over the function's own source (status_names_clang.cmake),
 * which reports a value read as the enumeration that it does not hold. */
#include <stdio.h>
#include <string.h>

#include "sx_vesk.h"

int main(void) {
  static const char* const names[] = {"SUCCESS",          "OUT_OF_MEMORY",  "IO_ERROR",  "INVALID_ARGUMENT",
                                      "STOP_ITERATION",   "KEY_ERROR",      "INVALID_STATE", "RUNTIME_ERROR"};
  int passed = 0, failed = 0;
  for (int value = -1; value <= 255; ++value) {
    const char* expected = value >= 0 && value <= 7 ? names[value] : NULL;
    const char* got = sx_status_to_string(value);
    if (expected == NULL ? got == NULL : got != NULL && strcmp(got, expected) == 0) {
      ++passed;
    } else {
      ++failed;
      printf("status %d: got %s\n", value, got == NULL ? "NULL" : got);
    }
  }
  printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
