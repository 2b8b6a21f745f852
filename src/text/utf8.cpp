/*
 * Reads UTF-8 one character at a time and rewrites it through fixed code point mappings. The
 * rewriting functions share one cycle: take the character's length, decode it, look the code point
 * up, write the replacement or the original bytes, and step on by the input length. A length of 0
 * ends the walk with an error, because stepping by it would never move. Functions that allocate
 * walk the text twice, first to size the buffer and then to fill it. No state is kept between
 * calls.
 */
#include "text/utf8.h"

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "base/memory.h"

int32_t sx_text_utf8_lead_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

int32_t sx_text_utf8_char_length(const char* s) {
  // The NUL counts as a one-byte character here, so loops must test for '\0' before they ask for a
  // length, or they would step past the end.
  int32_t n = sx_text_utf8_lead_length((unsigned char)s[0]);
  /* A terminator among the continuation bytes means the character is cut
   * short: it begins no character, and nothing past the NUL is read. */
  for (int32_t i = 1; i < n; ++i) {
    if (s[i] == '\0') return 0;
  }
  return n;
}

int32_t sx_text_utf8_char_length_in(const char* s, const char* end) {
  if (s >= end) return 0;
  int32_t n = sx_text_utf8_lead_length((unsigned char)s[0]);
  // A NUL inside the range is not looked for; only `end` limits the character.
  if (n == 0 || n > end - s) return 0;
  return n;
}

int32_t sx_text_utf8_checked_length(const char* s, const char* end, int* out_incomplete) {
  if (out_incomplete != NULL) *out_incomplete = 0;
  if (s >= end) return 0;
  const unsigned char* u = (const unsigned char*)s;
  const unsigned char lead = u[0];
  if (lead < 0x80) return 1;
  /* The length by the lead byte, and the range of the byte after it that
   * keeps the character in its shortest form, off the surrogates and at or
   * below U+10FFFF; later bytes are any continuation byte. */
  int32_t n = 0;
  unsigned char low = 0x80, high = 0xBF;
  // C0 and C1 could only begin over-long two-byte forms, and F5 and above only values past
  // U+10FFFF, so these leads fall through to the refusal with the stray continuation bytes.
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  const ptrdiff_t available = end - s;
  // Bytes are judged in order, so a wrong byte that is present wins over a missing one: E2 82 at
  // the end of the range is incomplete, while E0 80 is plainly malformed because 80 lies below A0.
  for (int32_t i = 1; i < n; ++i) {
    if (i >= available) {
      if (out_incomplete != NULL) *out_incomplete = 1;
      return 0;
    }
    const unsigned char c = u[i];
    if (i == 1 ? (c < low || c > high) : (c & 0xC0) != 0x80) return 0;
  }
  return n;
}

const char* sx_text_utf8_next(const char* p, const char* end) {
  if (p == NULL || p >= end) return NULL;
  int32_t n = sx_text_utf8_char_length_in(p, end);
  // Returning `p` unchanged is distinct from NULL at the end; a caller that loops has to compare
  // the result with `p`, or it would stay on the bad byte.
  return n == 0 ? p : p + n;
}

const char* sx_text_utf8_prev(const char* p, const char* start) {
  if (p == NULL || p <= start) return NULL;
  // The walk stops at `start` whatever byte is there, so it never reads before the range.
  const char* q = p - 1;
  while (q > start && ((unsigned char)*q & 0xC0) == 0x80) --q;
  return q;
}

uint32_t sx_text_utf8_decode(const char* s, int32_t length) {
  const unsigned char* u = (const unsigned char*)s;
  // Each continuation byte gives six bits below the lead's own: E2 80 99 gives 2 << 12, 0 << 6 and
  // 0x19, which is U+2019. A length outside 1-4 gives 0 without reading any byte.
  switch (length) {
    case 1:
      return u[0];
    case 2:
      return ((uint32_t)(u[0] & 0x1F) << 6) | (u[1] & 0x3F);
    case 3:
      return ((uint32_t)(u[0] & 0x0F) << 12) | ((uint32_t)(u[1] & 0x3F) << 6) | (u[2] & 0x3F);
    case 4:
      return ((uint32_t)(u[0] & 0x07) << 18) | ((uint32_t)(u[1] & 0x3F) << 12) |
             ((uint32_t)(u[2] & 0x3F) << 6) | (u[3] & 0x3F);
    default:
      return 0;
  }
}

namespace {

/* Writes code point `cp` as `length` bytes (the caller chose a length that
 * can hold it). */
void encode(uint32_t cp, int32_t length, char* out) {
  unsigned char* u = (unsigned char*)out;
  switch (length) {
    case 1:
      u[0] = (unsigned char)cp;
      break;
    case 2:
      u[0] = (unsigned char)(0xC0 | (cp >> 6));
      u[1] = (unsigned char)(0x80 | (cp & 0x3F));
      break;
    case 3:
      u[0] = (unsigned char)(0xE0 | (cp >> 12));
      u[1] = (unsigned char)(0x80 | ((cp >> 6) & 0x3F));
      u[2] = (unsigned char)(0x80 | (cp & 0x3F));
      break;
    default:
      u[0] = (unsigned char)(0xF0 | (cp >> 18));
      u[1] = (unsigned char)(0x80 | ((cp >> 12) & 0x3F));
      u[2] = (unsigned char)(0x80 | ((cp >> 6) & 0x3F));
      u[3] = (unsigned char)(0x80 | (cp & 0x3F));
      break;
  }
}

/* Upper case of one code point; every mapping keeps the UTF-8 length. */
uint32_t upper_code_point(uint32_t cp) {
  if (cp >= 'a' && cp <= 'z') return cp - 0x20;
  if (cp >= 0xE0 && cp <= 0xFE) return cp - 0x20; /* U+00F7 included, as the tables expect */
  if (cp == 0xFF) return 0x178;
  // In these ranges the capital is the even number and its small letter the odd one after it, so
  // U+0101 becomes U+0100.
  if (cp >= 0x101 && cp <= 0x137 && (cp & 1)) return cp - 1;
  if (cp >= 0x14B && cp <= 0x177 && (cp & 1)) return cp - 1;
  if (cp == 0x1A1) return 0x1A0;
  // The pairing is reversed here: the small letter is the even number, as in U+0142 to U+0141, so
  // the odd test above cannot serve.
  if (cp == 0x142 || cp == 0x144 || cp == 0x146 || cp == 0x148) return cp - 1;
  if (cp == 0x17A || cp == 0x17C || cp == 0x17E) return cp - 1;
  if (cp == 0x1B0) return 0x1AF;
  // The shift can change both bytes, not just the last: U+0440 is D1 80 and its capital U+0420 is
  // D0 A0. This is why the result is encoded afresh.
  if (cp >= 0x430 && cp <= 0x44F) return cp - 0x20;
  if (cp == 0x451) return 0x401;
  if (cp >= 0x1E80 && cp <= 0x1EFF && (cp & 1)) return cp - 1;
  return cp;
}

/* Replacement of one character by the typographic clean-up, or NULL to copy
 * it. */
const char* typography_replacement(uint32_t cp) {
  switch (cp) {
    case 0x2019:
    case 0x2018:
      return "'";
    case 0x2044:
      return "/";
    case 0xFF5E:
    case 0x301C:
      return "~";
    case 0x2013:
    case 0x2012:
    case 0x2212:
      return "-";
    case 0x1E9E:
      return "\xC3\x9F"; /* ß */
    case 0x03BC:
      return "\xC2\xB5"; /* the Greek mu written for the micro sign */
    default:
      return NULL;
  }
}

/* Replacement of a Unicode space U+2000-U+200A, or NULL to copy. */
const char* space_replacement(uint32_t cp) { return cp >= 0x2000 && cp <= 0x200A ? " " : NULL; }

/* Two-pass writer that replaces each character for which `replace` gives a
 * string and copies the others. */
sx_status_t map_characters(const char* text, char* buffer, int32_t* out_length, int measure,
                           const char* (*replace)(uint32_t)) {
  // No replacement in either mapping is longer than the character it stands for, so the output
  // never outgrows the input.
  int32_t length = 0;
  for (const char* p = text; *p != '\0';) {
    const int32_t n = sx_text_utf8_char_length(p);
    if (n == 0) {
      SX_PUSH_TAG("88ddee3");
      return SX_STATUS_INVALID_ARGUMENT;
    }
    const char* replacement = replace(sx_text_utf8_decode(p, n));
    const char* piece = replacement != NULL ? replacement : p;
    const int32_t piece_length = replacement != NULL ? (int32_t)strlen(replacement) : n;
    // The measuring pass never touches `buffer`, which may then be NULL.
    if (!measure) memcpy(buffer + length, piece, (size_t)piece_length);
    length += piece_length;
    p += n;
  }
  if (!measure) buffer[length] = '\0';
  *out_length = length;
  return SX_STATUS_SUCCESS;
}

}  // namespace

sx_status_t sx_text_upper_char(const char* c, char* out, int32_t* out_length) {
  int32_t n = sx_text_utf8_char_length(c);
  if (n == 0) return SX_STATUS_INVALID_ARGUMENT;
  uint32_t cp = sx_text_utf8_decode(c, n);
  // The one mapping from one letter to two: "SS" fills exactly the two bytes of U+00DF, so the
  // length rule holds.
  if (n == 2 && cp == 0xDF) {
    out[0] = 'S';
    out[1] = 'S';
  } else if (n == 1 || n == 2 || n == 3) {
    uint32_t up = upper_code_point(cp);
    if (up == cp) {
      memcpy(out, c, (size_t)n);
    } else {
      // Encoding with the input's own length `n`, not the shortest one for `up`, keeps the output
      // the same size.
      encode(up, n, out);
    }
  } else {
    memcpy(out, c, (size_t)n);
  }
  *out_length = n;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_text_upper_inplace(char* text) {
  char* p = text;
  while (*p != '\0') {
    int32_t n = sx_text_utf8_char_length(p);
    if (n == 0) {
      SX_PUSH_TAG("88ddee3");
      return SX_STATUS_INVALID_ARGUMENT;
    }
    char buffer[4];
    int32_t length = 0;
    sx_status_t status = sx_text_upper_char(p, buffer, &length);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("64a7d86");
      return status;
    }
    // Writing in place is only possible while both lengths agree; a longer result would overwrite
    // characters not yet read.
    if (length != n) return SX_STATUS_INVALID_ARGUMENT;
    memcpy(p, buffer, (size_t)n);
    p += n;
  }
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_text_upper_copy(const char* text, char* buffer) {
  const char* p = text;
  char* o = buffer;
  while (*p != '\0') {
    int32_t n = 0;
    if (sx_text_upper_char(p, o, &n) != SX_STATUS_SUCCESS) return SX_STATUS_INVALID_ARGUMENT;
    // One length moves both pointers, so each character keeps its byte offset: "aß" becomes "ASS",
    // three bytes in both.
    p += n;
    o += n;
  }
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_text_normalize_typography(const char* text, char* buffer, int32_t* out_length,
                                         int measure) {
  return map_characters(text, buffer, out_length, measure, typography_replacement);
}

sx_status_t sx_text_normalize_typography_alloc(const char* text, char** out_text) {
  *out_text = NULL;
  int32_t length = 0;
  // The measured length excludes the terminator, hence the extra byte in the allocation below.
  sx_status_t status = sx_text_normalize_typography(text, NULL, &length, 1);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("30ce4bb");
    return status;
  }
  char* buffer = (char*)sx_vesk_calloc((size_t)length + 1, 1);
  if (buffer == NULL) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  status = sx_text_normalize_typography(text, buffer, &length, 0);
  if (status != SX_STATUS_SUCCESS) {
    free(buffer);
    SX_PUSH_TAG("30ce4bb");
    return status;
  }
  *out_text = buffer;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_text_normalize_spaces(const char* text, char* buffer, int32_t* out_length,
                                     int measure) {
  return map_characters(text, buffer, out_length, measure, space_replacement);
}

char sx_text_fullwidth_ascii(uint32_t cp) {
  // U+FF21 gives 0x20 + 0x21 = 0x41, "A". The smallest result is 0x21, so 0 is free to mean "no
  // conversion".
  if (cp >= 0xFF01 && cp <= 0xFF5E) return (char)(cp - 0xFF01 + 0x21);
  if (cp == 0xFF64) return ',';
  if (cp == 0x301C) return '~';
  return 0;
}

sx_status_t sx_text_fullwidth_to_ascii(const char* text, char** out_text) {
  *out_text = NULL;
  /* Measure: one byte for each full-width form, the own length for every
   * other character (the two other converted characters are counted at
   * three bytes, so the buffer may be larger than needed). */
  size_t size = 0;
  for (const char* p = text; *p != '\0';) {
    int32_t n = sx_text_utf8_char_length(p);
    if (n == 0) {
      SX_PUSH_TAG("88ddee3");
      return SX_STATUS_INVALID_ARGUMENT;
    }
    uint32_t cp = sx_text_utf8_decode(p, n);
    size += (n == 3 && cp >= 0xFF01 && cp <= 0xFF5E) ? 1 : (size_t)n;
    p += n;
  }
  char* buffer = (char*)sx_vesk_calloc(size + 1, 1);
  if (buffer == NULL) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  char* o = buffer;
  // This pass has no check for length 0: the measuring pass has already refused such text, and the
  // string is unchanged since. The terminator comes from the zero-filled buffer.
  for (const char* p = text; *p != '\0';) {
    int32_t n = sx_text_utf8_char_length(p);
    uint32_t cp = sx_text_utf8_decode(p, n);
    const char ascii = n == 3 ? sx_text_fullwidth_ascii(cp) : 0;
    if (ascii != 0) {
      *o++ = ascii;
    } else {
      memcpy(o, p, (size_t)n);
      o += n;
    }
    p += n;
  }
  *out_text = buffer;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_text_is_dash_at(int32_t position, const char* text, int* out_dash) {
  // Only a negative position is caught; the upper limit is the caller's duty. A position inside a
  // character meets a continuation byte and fails below, and one on the terminator reads as "not a
  // dash".
  if (position < 0) {
    SX_PUSH(SX_ERR_OUT_OF_RANGE);
    return SX_STATUS_INVALID_ARGUMENT;
  }
  const char* p = text + position;
  int32_t n = sx_text_utf8_char_length(p);
  if (n == 0) {
    SX_PUSH_TAG("88ddee3");
    return SX_STATUS_INVALID_ARGUMENT;
  }
  uint32_t cp = sx_text_utf8_decode(p, n);
  *out_dash = (cp == '-' || cp == 0x2212 || cp == 0x2013 || cp == 0x2012) ? 1 : 0;
  return SX_STATUS_SUCCESS;
}
