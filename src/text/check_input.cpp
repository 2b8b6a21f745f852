/*
 * Copies a text into a buffer while checking its characters and the custom-pronunciation groups in
 * it. InputChecker is a small state machine over plain text, the word part of a group and the
 * phonemes after the bar, with in_group_ and in_phonemes_ as its state. The three check functions
 * differ in the flags they give to check(), which sizes the buffer, runs the checker once and
 * hands the copy over only in clean mode. Separately, a token list can have its group marks
 * removed in place.
 */
#include "text/check_input.h"

#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "base/memory.h"
#include "text/strings.h"
#include "text/utf8.h"

namespace {

/* One pass over the text; `out` holds at least strlen(text) + 1 bytes. */
class InputChecker {
 public:
  InputChecker(sx_text_language_t language, const char* const* symbols, int32_t symbol_count,
               int keep_leading_space, int keep_marks, bool clean, bool any_character, char* out)
      : language_(language),
        symbols_(symbols),
        symbol_count_(symbol_count),
        keep_leading_space_(keep_leading_space != 0),
        keep_marks_(keep_marks != 0),
        clean_(clean),
        any_character_(any_character),
        out_(out) {}

  // The output never outgrows the input: whatever is read adds at most as many bytes as it had,
  // and an invalid character becomes at most one space. A buffer of the text's length plus the NUL
  // is therefore enough.
  sx_status_t run(const char* text) {
    const char* p = text;
    for (;;) {
      // Phoneme bytes are only counted here and are copied once a space, "}" or the end of the
      // text completes the name.
      if (in_phonemes_) {
        const char c = *p;
        if (c != '\0' && c != ' ' && c != '}') {
          if (c == '{' || c == '|') return format_error();
          ++phoneme_length_;
          ++p;
          continue;
        }
        // `p` stands just past the name, so stepping back by its length gives the start. In "{a|B
        // C}" the space ends "B" and the brace ends "C".
        sx_status_t status = end_phoneme(p - phoneme_length_);
        if (status != SX_STATUS_SUCCESS) return status;
        // The last name has been checked by now; the group still open is reported after the loop.
        if (c == '\0') break;
        if (c == ' ') {
          write_space();
        } else {
          close_group();
        }
        ++p;
        continue;
      }
      if (*p == '\0') break;
      const int32_t n = sx_text_utf8_char_length(p);
      if (n == 0) {
        if (!clean_) {
          SX_PUSH(SX_ERR_ARG_INVALID, "text");
          return SX_STATUS_INVALID_ARGUMENT;
        }
        ++p; /* clean mode drops the byte */
        continue;
      }
      sx_status_t status = character(p, n);
      if (status != SX_STATUS_SUCCESS) return status;
      p += n;
    }
    if (in_group_) return format_error();
    out_[length_] = '\0';
    return SX_STATUS_SUCCESS;
  }

 private:
  static sx_status_t format_error() {
    SX_PUSH(SX_ERR_CUSTOM_FORMAT);
    return SX_STATUS_INVALID_ARGUMENT;
  }

  void write_space() {
    // At the start the flag decides; later a space is dropped when one was just written, so "a  b"
    // gives "a b". A single space at the end of the text stays.
    if (length_ == 0 ? !keep_leading_space_ : out_[length_ - 1] == ' ') return;
    out_[length_++] = ' ';
  }

  void write_mark(char c) {
    if (keep_marks_) out_[length_++] = c;
  }

  void close_group() {
    in_group_ = false;
    in_phonemes_ = false;
    // The count belongs to one group, so the next one must show a word of its own.
    word_bytes_ = 0;
    write_mark('}');
  }

  bool known_phoneme(const char* phoneme) const {
    // Without an inventory no phoneme is known, so a custom pronunciation cannot pass.
    if (symbols_ == NULL) return false;
    for (int32_t i = 0; i < symbol_count_; ++i) {
      const char* s = symbols_[i];
      // The name is a slice of the text without its own NUL, so lengths are compared first; this
      // also keeps "A" from matching "AB".
      if (s != NULL && strlen(s) == (size_t)phoneme_length_ &&
          memcmp(s, phoneme, (size_t)phoneme_length_) == 0) {
        return true;
      }
    }
    return false;
  }

  /* The phoneme of `phoneme_length_` bytes at `phoneme` has ended. */
  sx_status_t end_phoneme(const char* phoneme) {
    // A space right after the bar, two spaces in a row or a space before "}" each leave an empty
    // name and end here.
    if (phoneme_length_ == 0) return format_error();
    if (!known_phoneme(phoneme)) {
      char* name = sx_text_strndup(phoneme, (size_t)phoneme_length_);
      if (name == NULL) {
        SX_PUSH(SX_ERR_NO_MEMORY);
        return SX_STATUS_OUT_OF_MEMORY;
      }
      SX_PUSH(SX_ERR_CUSTOM_PHONEME, name);
      free(name);
      return SX_STATUS_INVALID_ARGUMENT;
    }
    memcpy(out_ + length_, phoneme, (size_t)phoneme_length_);
    length_ += phoneme_length_;
    // The next name is located by this count, so it must restart at zero.
    phoneme_length_ = 0;
    return SX_STATUS_SUCCESS;
  }

  /* One well-formed character outside the phonemes. */
  sx_status_t character(const char* p, int32_t n) {
    switch (*p) {
      case ' ':
        write_space();
        return SX_STATUS_SUCCESS;
      case '{':
        in_group_ = true;
        write_mark('{');
        return SX_STATUS_SUCCESS;
      case '}':
        /* Outside a group, or inside one before its bar ("{word}"). */
        return format_error();
      case '|':
        if (in_group_) {
          // Spaces do not add to word_bytes_, so check mode refuses "{ |A}" just as it refuses
          // "{|A}".
          if (!clean_ && word_bytes_ == 0) return format_error();
          in_phonemes_ = true;
          phoneme_length_ = 0;
        } else if (!clean_) {
          return format_error();
        }
        write_mark('|');
        return SX_STATUS_SUCCESS;
      default:
        break;
    }
    if (in_group_) word_bytes_ += n;
    char one[5] = {0};
    memcpy(one, p, (size_t)n);
    // Stays 1 when any_character_ is set, because the look-up is then skipped.
    int valid = 1;
    if (!any_character_) {
      sx_status_t status = sx_text_is_valid_character(language_, one, &valid);
      if (status != SX_STATUS_SUCCESS) {
        SX_PUSH_TAG("4f1f6b1");
        return status;
      }
    }
    if (valid) {
      memcpy(out_ + length_, p, (size_t)n);
      length_ += n;
      return SX_STATUS_SUCCESS;
    }
    if (!clean_ || in_group_) {
      SX_PUSH(SX_ERR_INPUT_CHARACTER, one);
      return SX_STATUS_INVALID_ARGUMENT;
    }
    // Neighbouring invalid characters merge into one space: if "#" is invalid, "a##b" becomes "a
    // b".
    write_space();
    return SX_STATUS_SUCCESS;
  }

  const sx_text_language_t language_;
  const char* const* const symbols_;
  const int32_t symbol_count_;
  const bool keep_leading_space_;
  const bool keep_marks_;
  const bool clean_;
  const bool any_character_; /* every well-formed character passes */
  char* const out_;
  int32_t length_ = 0;
  bool in_group_ = false;
  bool in_phonemes_ = false;
  // Bytes of the name being read; zero between names.
  int32_t phoneme_length_ = 0;
  int32_t word_bytes_ = 0;
};

}  // namespace

namespace {

sx_status_t check(sx_text_language_t language, const char* const* symbols, int32_t symbol_count,
                  const char* text, int keep_leading_space, int keep_marks, bool any_character,
                  char** out_cleaned) {
  const bool clean = out_cleaned != NULL;
  if (clean) *out_cleaned = NULL;
  const size_t length = strlen(text);
  // An empty text leaves *out_cleaned NULL, whereas a text of spaces alone can yield an allocated
  // empty string.
  if (length == 0) return SX_STATUS_SUCCESS;
  // Check mode needs the buffer too, because write_space looks at the last byte written; the copy
  // is then thrown away.
  char* out = (char*)sx_vesk_calloc(length + 1, 1);
  if (out == NULL) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  InputChecker checker(language, symbols, symbol_count, keep_leading_space, keep_marks, clean,
                       any_character, out);
  sx_status_t status = checker.run(text);
  if (status != SX_STATUS_SUCCESS || !clean) {
    free(out);
    return status;
  }
  *out_cleaned = out;
  return SX_STATUS_SUCCESS;
}

}  // namespace

sx_status_t sx_text_check_input(sx_text_language_t language, const char* const* symbols,
                                int32_t symbol_count, const char* text, int keep_leading_space,
                                int keep_marks, char** out_cleaned) {
  return check(language, symbols, symbol_count, text, keep_leading_space, keep_marks, false,
               out_cleaned);
}

sx_status_t sx_text_check_input_again(sx_text_language_t language, const char* const* symbols,
                                      int32_t symbol_count, const char* text,
                                      int keep_leading_space, int keep_marks, char** out_cleaned) {
  return check(language, symbols, symbol_count, text, keep_leading_space, keep_marks, true,
               out_cleaned);
}

sx_status_t sx_text_check_spoken_words(sx_text_language_t language, const char* const* symbols,
                                       int32_t symbol_count, const char* text) {
  return check(language, symbols, symbol_count, text, 1, 1, true, NULL);
}

void sx_text_token_list_strip_braces(sx_text_token_t* first) {
  for (sx_text_token_t* t = first; t != NULL; t = t->next) {
    if (t->kind == SX_TEXT_TOKEN_KIND_CUSTOM) continue;
    // The write position never passes the read position, so one buffer serves both. A token made
    // of marks alone stays in the list with an empty text.
    char* o = t->text;
    for (const char* p = t->text; *p != '\0'; ++p) {
      if (*p != '{' && *p != '|' && *p != '}') *o++ = *p;
    }
    *o = '\0';
  }
}
