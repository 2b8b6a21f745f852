#include "text/normalizers/ko/ko_hangul.h"

#include <stdlib.h>

#include "text/language.h"
#include "text/utf8.h"

int sx_norm_ko_is_all_hangul(const char* text) {
  char* decomposed = NULL;
  if (sx_text_decompose_hangul(text, &decomposed) != SX_STATUS_SUCCESS) return 0;
  int all = 1;
  for (const char* p = decomposed; *p != '\0';) {
    const int32_t n = sx_text_utf8_char_length(p);
    const uint32_t cp = n == 3 ? sx_text_utf8_decode(p, n) : 0;
    if (cp < 0x3131 || cp > 0x3163) {
      all = 0;
      break;
    }
    p += n;
  }
  free(decomposed);
  return all;
}
