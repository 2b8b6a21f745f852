#include "engine/stream_text.h"

#include <stdlib.h>
#include <string.h>

#include <new>
#include <string>

#include "base/error.h"
#include "base/memory.h"
#include "text/plain_text.h"
#include "text/utf8.h"

namespace {

sx_status_t scan_failed(sx_status_t status) {
  SX_PUSH_TAG("044cdc3");
  SX_PUSH_TAG("2f4ea2d");
  SX_PUSH_TAG("ee872fc");
  return status;
}

bool is_symbol(const char* const* symbols, int32_t symbol_count, const char* name, size_t length) {
  for (int32_t i = 0; i < symbol_count; ++i) {
    const char* symbol = symbols[i];
    if (symbol != nullptr && strlen(symbol) == length && memcmp(symbol, name, length) == 0) return true;
  }
  return false;
}

// The state of one scan; it becomes the stream's record only on success.
struct Scan {
  std::string text;       // carried fragment, held bytes, the call's text
  std::string out;        // the text to tokenise now
  bool in_braces = false;
  bool after_bar = false;
  size_t group_start = 0;   // position of the open group's "{"
  size_t phoneme_start = 0; // first byte of the phoneme being read
  size_t end = 0;           // end of the whole characters; a cut one follows
  size_t at = 0;            // the character being read: where a failure lies
  uint8_t after_cr = 0;     // the last character read was a carriage return
};

sx_status_t check_phoneme(const Scan& scan, size_t end, const char* const* symbols, int32_t symbol_count) {
  const size_t length = end - scan.phoneme_start;
  if (length == 0) {
    const char ending[2] = {scan.text[end], '\0'};
    SX_PUSH(SX_ERR_CUSTOM_PHONEME, ending);
    return SX_STATUS_INVALID_ARGUMENT;
  }
  if (!is_symbol(symbols, symbol_count, scan.text.data() + scan.phoneme_start, length)) {
    const std::string name = scan.text.substr(scan.phoneme_start, length);
    SX_PUSH(SX_ERR_CUSTOM_PHONEME, name.c_str());
    return SX_STATUS_INVALID_ARGUMENT;
  }
  return SX_STATUS_SUCCESS;
}

// Checks a character of a group's word in its plain form (a character left
// out passes; one read as two checks both).
sx_status_t check_word_character(sx_text_language_t language, const char* p, int32_t n) {
  char one[5] = {0};
  memcpy(one, p, static_cast<size_t>(n));
  char form[SX_TEXT_PLAIN_CHARACTER_MAX];
  int32_t length = 0;
  uint8_t after_cr = 0;
  sx_status_t status = sx_text_plain_character(language, p, n, &after_cr, form, &length);
  if (status != SX_STATUS_SUCCESS) return status;
  for (int32_t at = 0; at < length;) {
    const int32_t size = sx_text_utf8_lead_length(static_cast<unsigned char>(form[at]));
    char plain[5] = {0};
    memcpy(plain, form + at, static_cast<size_t>(size));
    at += size;
    int valid = 0;
    if (plain[0] != '\n') {
      status = sx_text_is_valid_character(language, plain, &valid);
      if (status != SX_STATUS_SUCCESS) {
        SX_PUSH_TAG("4f1f6b1");
        return status;
      }
    }
    if (!valid) {
      SX_PUSH(SX_ERR_STREAM_CHARACTER, one);
      return SX_STATUS_INVALID_ARGUMENT;
    }
  }
  return SX_STATUS_SUCCESS;
}

// Appends the closed group s.text[group_start, end) to the text to tokenise,
// its word in its plain form.
sx_status_t append_group(Scan& s, size_t end, sx_text_language_t language) {
  const std::string group = s.text.substr(s.group_start, end - s.group_start);
  char* plain = nullptr;
  const sx_status_t status = sx_text_plain_text(language, group.c_str(), &plain, nullptr);
  if (status != SX_STATUS_SUCCESS) return status;
  try {
    s.out += plain;
  } catch (const std::bad_alloc&) {
    free(plain);
    throw;
  }
  free(plain);
  return SX_STATUS_SUCCESS;
}

sx_status_t format_error() {
  SX_PUSH(SX_ERR_CUSTOM_FORMAT);
  return SX_STATUS_INVALID_ARGUMENT;
}

sx_status_t scan(Scan& s, size_t from, sx_text_language_t language, const char* const* symbols,
                 int32_t symbol_count) {
  const char* base = s.text.c_str();
  const char* end = base + s.text.size();
  size_t& pos = s.at;
  pos = from;
  while (pos < s.text.size()) {
    int incomplete = 0;
    const int32_t n = sx_text_utf8_checked_length(base + pos, end, &incomplete);
    if (n == 0) {
      // The first bytes of a character the text ends inside of: the next
      // call brings the rest. Anything else that is not a well-formed
      // character (a stray byte, a sequence cut short before more text, an
      // overlong form, a surrogate, a code point above U+10FFFF) refuses
      // the text.
      if (incomplete) break;
      SX_PUSH(SX_ERR_ARG_INVALID, "text");
      return SX_STATUS_INVALID_ARGUMENT;
    }
    const char c = base[pos];
    if (!s.in_braces) {
      if (c == '{') {
        s.in_braces = true;
        s.after_bar = false;
        s.group_start = pos;
        s.after_cr = 0;
      } else if (c == '}') {
        return format_error();
      } else {
        // The text is read in its plain form, as one-shot synthesis reads it.
        char form[SX_TEXT_PLAIN_CHARACTER_MAX];
        int32_t length = 0;
        sx_status_t status = sx_text_plain_character(language, base + pos, n, &s.after_cr, form, &length);
        if (status != SX_STATUS_SUCCESS) return status;
        s.out.append(form, static_cast<size_t>(length));
      }
    } else if (c == '{') {
      return format_error();
    } else if (!s.after_bar) {
      if (c == '}') return format_error();
      sx_status_t status = check_word_character(language, base + pos, n);
      if (status != SX_STATUS_SUCCESS) return status;
      if (c == '|') {
        s.after_bar = true;
        s.phoneme_start = pos + 1;
      }
    } else if (c == ' ' || c == '}') {
      sx_status_t status = check_phoneme(s, pos, symbols, symbol_count);
      if (status != SX_STATUS_SUCCESS) return status;
      s.phoneme_start = pos + 1;
      if (c == '}') {
        status = append_group(s, pos + 1, language);
        if (status != SX_STATUS_SUCCESS) return status;
        s.in_braces = false;
        s.after_bar = false;
      }
    }
    pos += static_cast<size_t>(n);
  }
  s.end = pos;
  if (s.in_braces && s.end - s.group_start > SX_VESK_STREAM_FRAGMENT_MAX) return format_error();
  return SX_STATUS_SUCCESS;
}

}  // namespace

extern "C" {

void sx_vesk_pending_text_clear(sx_vesk_pending_text_t* pending) {
  free(pending->fragment);
  *pending = {};
}

void sx_vesk_pending_text_forget(sx_vesk_pending_text_t* pending, int forget) {
  // The held bytes follow the fragment, inside the group, and a group
  // leaves no carriage return before it open.
  if ((forget & SX_VESK_STREAM_FORGET_GROUP) != 0) sx_vesk_pending_text_clear(pending);
  if ((forget & SX_VESK_STREAM_FORGET_PARTIAL) != 0) pending->partial[0] = '\0';
}

sx_status_t sx_vesk_stream_scan_text(const sx_vesk_pending_text_t* pending, sx_text_language_t language,
                                     const char* const* symbols, int32_t symbol_count, const char* text,
                                     sx_vesk_pending_text_t* out_next, char** out_text, int* out_forget) {
  *out_next = {};
  *out_text = nullptr;
  *out_forget = 0;
  Scan s;
  size_t from = 0;
  try {
    if (pending->in_braces && pending->fragment != nullptr) {
      s.text = pending->fragment;
      s.in_braces = true;
      s.after_bar = pending->after_bar != 0;
      s.group_start = 0;
      if (s.after_bar) {
        const size_t last = s.text.find_last_of(" |");
        s.phoneme_start = last == std::string::npos ? s.text.size() : last + 1;
      }
    }
    from = s.text.size();
    s.after_cr = pending->after_cr;
    s.text += pending->partial;
    s.text += text;
  } catch (const std::bad_alloc&) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return scan_failed(SX_STATUS_OUT_OF_MEMORY);
  }

  sx_status_t status = SX_STATUS_SUCCESS;
  try {
    status = scan(s, from, language, symbols, symbol_count);
  } catch (const std::bad_alloc&) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    status = SX_STATUS_OUT_OF_MEMORY;
  }
  if (status != SX_STATUS_SUCCESS) {
    // A text refused for what it brings leaves the next call free to bring
    // something else, but not where it shows that what the record carried
    // can never be read: a custom pronunciation carried from an earlier
    // call that the text makes invalid, or held bytes that it does not
    // complete. Keeping those would refuse every later call.
    if (status == SX_STATUS_INVALID_ARGUMENT) {
      const bool carried = pending->in_braces && pending->fragment != nullptr;
      if (carried && s.in_braces && s.group_start == 0) {
        *out_forget = SX_VESK_STREAM_FORGET_GROUP;
      } else if (pending->partial[0] != '\0' && s.at == from) {
        *out_forget = SX_VESK_STREAM_FORGET_PARTIAL;
      }
    }
    return scan_failed(status);
  }

  char* out = static_cast<char*>(sx_vesk_malloc(s.out.size() + 1));
  char* fragment = nullptr;
  if (s.in_braces) fragment = static_cast<char*>(sx_vesk_malloc(s.end - s.group_start + 1));
  if (out == nullptr || (s.in_braces && fragment == nullptr)) {
    free(out);
    free(fragment);
    SX_PUSH(SX_ERR_NO_MEMORY);
    return scan_failed(SX_STATUS_OUT_OF_MEMORY);
  }
  memcpy(out, s.out.data(), s.out.size());
  out[s.out.size()] = '\0';
  if (fragment != nullptr) {
    const size_t length = s.end - s.group_start;
    memcpy(fragment, s.text.data() + s.group_start, length);
    fragment[length] = '\0';
  }
  out_next->fragment = fragment;
  out_next->in_braces = s.in_braces ? 1 : 0;
  out_next->after_bar = s.after_bar ? 1 : 0;
  out_next->after_cr = s.after_cr;
  // The scan stops only before a lead byte with fewer than its bytes left,
  // so at most SX_VESK_STREAM_PARTIAL_MAX bytes are held.
  memcpy(out_next->partial, s.text.data() + s.end, s.text.size() - s.end);
  *out_text = out;
  return SX_STATUS_SUCCESS;
}

}  // extern "C"
