/*
 * Tests whether a text is purely Hangul by decomposing it and stopping at the first character
 * outside the jamo range; one function passes on a failed decomposition, the other turns it into
 * 0.
 */
#include "text/normalizers/ko/ko_hangul.h"

#include <stdlib.h>

#include "text/language.h"
#include "text/utf8.h"

sx_status_t sx_norm_ko_test_all_hangul(const char* text, int* out_all) {
  *out_all = 0;
  char* decomposed = NULL;
  const sx_status_t status = sx_text_decompose_hangul(text, &decomposed);
  if (status != SX_STATUS_SUCCESS) return status;
  int all = 1;
  for (const char* p = decomposed; *p != '\0';) {
    const int32_t n = sx_text_utf8_char_length(p);
    // Every jamo in the range takes three UTF-8 bytes, so any other length becomes 0 and fails the
    // test, and p only ever advances by 3.
    const uint32_t cp = n == 3 ? sx_text_utf8_decode(p, n) : 0;
    if (cp < 0x3131 || cp > 0x3163) {
      all = 0;
      break;
    }
    p += n;
  }
  free(decomposed);
  *out_all = all;
  return SX_STATUS_SUCCESS;
}

int sx_norm_ko_is_all_hangul(const char* text) {
  int all = 0;
  return sx_norm_ko_test_all_hangul(text, &all) == SX_STATUS_SUCCESS ? all : 0;
}
