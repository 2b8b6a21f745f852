/*
 * Rewrites pasted text one character at a time into a plain form and can later find a piece of
 * that form in the original. The whole-text function feeds each character outside phoneme groups
 * to the single-character one, carrying the carriage-return flag between calls, and can record for
 * each output byte the source range it came from. The finder searches the plain text and uses
 * those ranges to cut out the caller's own bytes. Its calls must follow the order of the pieces,
 * since each successful one moves the position.
 */
#include "text/plain_text.h"

#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "base/memory.h"
#include "text/language_profile.h"
#include "text/strings.h"
#include "text/utf8.h"

namespace {

bool is_space_separator(uint32_t cp) {
  return cp == 0x00A0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F || cp == 0x205F ||
         cp == 0x3000;
}

// Format characters with no glyph: the soft hyphen, the zero-width space
// and joiners, the word joiner, the byte-order mark, and the marks that set
// or isolate a run's writing direction.
bool is_invisible(uint32_t cp) {
  return cp == 0x00AD || cp == 0x200B || cp == 0x200C || cp == 0x200D || cp == 0x200E || cp == 0x200F ||
         (cp >= 0x202A && cp <= 0x202E) || cp == 0x2060 || (cp >= 0x2066 && cp <= 0x2069) || cp == 0xFEFF;
}

// The ASCII quote a typographic quote or bracket reads as, or 0: double
// marks as '"', single ones as "'".
char ascii_quote(uint32_t cp) {
  // Curly quotes such as “ and ’ are not listed, so they give 0 and are copied unless the language
  // has a plain form for them.
  switch (cp) {
    case 0x201E:  // „
    case 0x00AB:  // «
    case 0x00BB:  // »
    case 0x300A:  // 《
    case 0x300B:  // 》
    case 0x300E:  // 『
    case 0x300F:  // 』
      return '"';
    case 0x201A:  // ‚
    case 0x2039:  // ‹
    case 0x203A:  // ›
    case 0x3008:  // 〈
    case 0x3009:  // 〉
    case 0x300C:  // 「
    case 0x300D:  // 」
      return '\'';
    default:
      return 0;
  }
}

sx_status_t out_of_memory() {
  SX_PUSH(SX_ERR_NO_MEMORY);
  return SX_STATUS_OUT_OF_MEMORY;
}

}  // namespace

extern "C" {

sx_status_t sx_text_plain_character(sx_text_language_t language, const char* character, int32_t length,
                                    uint8_t* after_cr, char* out, int32_t* out_length) {
  // The flag is read, then cleared, so it reaches just the next character: CR LF LF gives two line
  // feeds, and so does CR, U+200B, LF.
  const bool cr_before = *after_cr != 0;
  *after_cr = 0;
  *out_length = 0;
  if (length == 1) {
    const char c = character[0];
    if (c == '\r') {
      *after_cr = 1;
      out[(*out_length)++] = '\n';
    } else if (c == '\t') {
      out[(*out_length)++] = ' ';
    } else if (c != '\n' || !cr_before) {
      out[(*out_length)++] = c;
    }
    return SX_STATUS_SUCCESS;
  }
  const uint32_t cp = sx_text_utf8_decode(character, length);
  if (is_space_separator(cp)) {
    out[(*out_length)++] = ' ';
    return SX_STATUS_SUCCESS;
  }
  // Success with length 0 tells the caller that the character is left out.
  if (is_invisible(cp)) return SX_STATUS_SUCCESS;
  // The Unicode hyphen and non-breaking hyphen, and the line and paragraph
  // separators.
  if (cp == 0x2010 || cp == 0x2011) {
    out[(*out_length)++] = '-';
    return SX_STATUS_SUCCESS;
  }
  if (cp == 0x2028 || cp == 0x2029) {
    out[(*out_length)++] = '\n';
    return SX_STATUS_SUCCESS;
  }
  // The language's own forms come before the quote rule and so override it, but they cannot change
  // one-byte characters or those handled above.
  const sx_text_language_profile_t* profile = sx_text_language_profile(language);
  if (profile != nullptr) {
    for (int32_t i = 0; i < profile->plain_form_count; ++i) {
      const sx_text_plain_form_t& form = profile->plain_forms[i];
      const size_t size = static_cast<size_t>(length);
      // The character has no terminator, so the lengths are compared first and then the bytes.
      if (strlen(form.written) == size && memcmp(form.written, character, size) == 0) {
        *out_length = static_cast<int32_t>(strlen(form.reads));
        // A form's reading must fit in the SX_TEXT_PLAIN_CHARACTER_MAX bytes of `out`; no check is
        // made here.
        memcpy(out, form.reads, static_cast<size_t>(*out_length));
        return SX_STATUS_SUCCESS;
      }
    }
  }
  const char quote = ascii_quote(cp);
  if (quote != 0) {
    // Four bytes for the longest UTF-8 character and one for the terminator the character test's
    // string needs.
    char one[5] = {0};
    memcpy(one, character, static_cast<size_t>(length));
    int valid = 0;
    sx_status_t status = sx_text_is_valid_character(language, one, &valid);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH_TAG("4f1f6b1");
      return status;
    }
    if (!valid && cp == 0x201A) {
      // The low single quote only ever opens a quote: where the language
      // has "‘", it reads as that quote mark, never as an apostrophe.
      status = sx_text_is_valid_character(language, "\xE2\x80\x98", &valid);
      if (status != SX_STATUS_SUCCESS) {
        SX_PUSH_TAG("4f1f6b1");
        return status;
      }
      if (valid) {
        memcpy(out, "\xE2\x80\x98", 3);
        *out_length = 3;
        return SX_STATUS_SUCCESS;
      }
    }
    // A quote the language accepts falls through to the plain copy below.
    if (!valid) {
      out[(*out_length)++] = quote;
      return SX_STATUS_SUCCESS;
    }
  }
  memcpy(out, character, static_cast<size_t>(length));
  *out_length = length;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_text_plain_text(sx_text_language_t language, const char* text, char** out_text,
                               int32_t** out_origins) {
  *out_text = nullptr;
  if (out_origins != nullptr) *out_origins = nullptr;
  // A plain form is never longer than its character, save a form of the
  // language that is (at most SX_TEXT_PLAIN_CHARACTER_MAX bytes a character).
  const sx_text_language_profile_t* profile = sx_text_language_profile(language);
  // One growing form is enough to size the buffer for the worst case: 10 bytes of text then get 40
  // plus the terminator, otherwise 10 plus the terminator.
  bool grows = false;
  for (int32_t i = 0; profile != nullptr && i < profile->plain_form_count; ++i)
    grows = grows || strlen(profile->plain_forms[i].reads) > strlen(profile->plain_forms[i].written);
  const size_t length = strlen(text);
  const size_t capacity = length * (grows ? SX_TEXT_PLAIN_CHARACTER_MAX : 1);
  char* plain = static_cast<char*>(sx_vesk_malloc(capacity + 1));
  // Two entries per plain byte; the extra one keeps the request above zero bytes when the text is
  // empty.
  int32_t* origins =
      out_origins != nullptr ? static_cast<int32_t*>(sx_vesk_malloc((2 * capacity + 1) * sizeof(int32_t))) : nullptr;
  if (plain == nullptr || (out_origins != nullptr && origins == nullptr)) {
    free(plain);
    free(origins);
    return out_of_memory();
  }
  size_t at = 0;
  uint8_t after_cr = 0;
  bool in_group = false, in_phonemes = false;
  for (size_t p = 0; p < length;) {
    const int32_t n = sx_text_utf8_char_length(text + p);
    // A length of 0 would leave p where it is and the loop would never end.
    if (n == 0) {
      free(plain);
      free(origins);
      SX_PUSH_TAG("88ddee3");
      return SX_STATUS_INVALID_ARGUMENT;
    }
    const char c = text[p];
    char form[SX_TEXT_PLAIN_CHARACTER_MAX];
    int32_t form_length = 0;
    // The carriage-return flag needs no care in here: the '|' that began the phonemes has already
    // cleared it.
    if (in_phonemes) {
      // Phoneme names are the model's symbols, taken as written.
      memcpy(form, text + p, static_cast<size_t>(n));
      form_length = n;
    } else {
      const sx_status_t status = sx_text_plain_character(language, text + p, n, &after_cr, form, &form_length);
      if (status != SX_STATUS_SUCCESS) {
        free(plain);
        free(origins);
        return status;
      }
    }
    // The state changes after the character is converted, so '|' still takes the normal path and
    // the closing '}' is copied as written. A '|' outside braces is ordinary text.
    if (c == '{') {
      in_group = true;
    } else if (c == '|' && in_group) {
      in_phonemes = true;
    } else if (c == '}') {
      in_group = in_phonemes = false;
    }
    // A CR LF line end stands for its two characters.
    if (c == '\n' && form_length == 0 && at > 0 && origins != nullptr) {
      origins[2 * (at - 1) + 1] = static_cast<int32_t>(p + static_cast<size_t>(n));
    }
    // Every byte of a form gets the full range of its source character: the one '"' read from a
    // three-byte „ at 0 has the range 0 to 3.
    for (int32_t i = 0; i < form_length; ++i) {
      plain[at] = form[i];
      if (origins != nullptr) {
        origins[2 * at] = static_cast<int32_t>(p);
        origins[2 * at + 1] = static_cast<int32_t>(p + static_cast<size_t>(n));
      }
      ++at;
    }
    p += static_cast<size_t>(n);
  }
  plain[at] = '\0';
  *out_text = plain;
  if (out_origins != nullptr) *out_origins = origins;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_text_plain_find(sx_text_plain_finder_t* finder, const char* piece, int skip_group,
                               char** out_written) {
  *out_written = nullptr;
  // An empty piece would match at once and has no last byte for the end - 1 below.
  if (piece[0] == '\0') return SX_STATUS_SUCCESS;
  const char* found = strstr(finder->plain + finder->cursor, piece);
  // A piece may reach back over the one before it (a word joined with it).
  if (found == nullptr) found = strstr(finder->plain + finder->last, piece);
  if (found == nullptr) return SX_STATUS_SUCCESS;
  const size_t start = static_cast<size_t>(found - finder->plain);
  const size_t end = start + strlen(piece);
  // From the start of the first byte's character to the end of the last one's, so characters left
  // out in between come back: "coop" found in "co", U+00AD, "op" returns all 6 bytes.
  const int32_t from = finder->origins[2 * start];
  const int32_t to = finder->origins[2 * (end - 1) + 1];
  char* written = sx_text_strndup(finder->written + from, static_cast<size_t>(to - from));
  if (written == nullptr) return out_of_memory();
  // The finder moves only after the copy succeeded, so running out of memory leaves it as it was.
  finder->last = start;
  finder->cursor = end;
  // Without a later '}' the cursor stays at the end of the piece. `last` still marks the word's
  // start, so the fallback search can reach into the skipped group.
  if (skip_group) {
    const char* close = strchr(finder->plain + end, '}');
    if (close != nullptr) finder->cursor = static_cast<size_t>(close - finder->plain) + 1;
  }
  *out_written = written;
  return SX_STATUS_SUCCESS;
}

}  // extern "C"
