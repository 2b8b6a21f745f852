#include "text/normalizers/ko/ko_hangul.h"

#include <stdint.h>

#include "text/utf8.h"

/* Decomposition turns a syllable (U+AC00-U+D7A3) into compatibility jamo
 * and leaves every other character a non-jamo, so the test reads the code
 * points directly and needs no decomposed copy. */
int sx_norm_ko_is_all_hangul(const char* text) {
  for (const char* p = text; *p != '\0';) {
    const int32_t n = sx_text_utf8_char_length(p);
    if (n != 3) return 0;
    const uint32_t cp = sx_text_utf8_decode(p, n);
    const bool syllable = cp >= 0xAC00 && cp <= 0xD7A3;
    const bool jamo = cp >= 0x3131 && cp <= 0x3163;
    if (!syllable && !jamo) return 0;
    p += n;
  }
  return 1;
}
