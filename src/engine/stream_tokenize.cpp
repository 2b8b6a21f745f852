// The stream's tokenising. Languages written with spaces are cut as the text
// comes. Japanese is cut by the analyser, whose choice of words depends on
// the text around them: the text no phrase has taken is held as written and
// analysed again, whole, with each piece, by the same steps one-shot
// synthesis takes on a request.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <initializer_list>
#include <new>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/memory.h"
#include "engine/stream.h"
#include "text/language_profile.h"
#include "text/strings.h"
#include "text/tokenizer.h"
#include "text/utf8.h"

namespace {

constexpr sx_status_t kOk = SX_STATUS_SUCCESS;

bool is_space_token(const sx_text_token_t* t) {
  return t->kind == SX_TEXT_TOKEN_KIND_SEPARATOR || strcmp(t->text, " ") == 0;
}

bool is_japanese_holder(const sx_text_stream_tokenizer_t* holder) {
  const sx_text_language_profile_t* profile = sx_text_language_profile(holder->language);
  return profile != nullptr && profile->tokenizer == SX_TEXT_TOKENIZER_MORPHOLOGICAL;
}

sx_status_t hold_text(sx_text_stream_tokenizer_t* holder, const char* text) {
  const size_t held = holder->held_written != nullptr ? strlen(holder->held_written) : 0;
  char* joined = static_cast<char*>(sx_vesk_malloc(held + strlen(text) + 1));
  if (joined == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  if (held > 0) memcpy(joined, holder->held_written, held);
  strcpy(joined + held, text);
  free(holder->held_written);
  holder->held_written = joined;
  return kOk;
}

// The front of one-shot synthesis for a text: Unicode spaces made plain,
// the analyser's tokens, the dashes standing alone dropped; NULL when
// nothing is left. Leniently, as every stream reads: what one-shot
// synthesis refuses (a character the language does not have, a malformed
// custom pronunciation) is cleaned or read as text; a text it accepts is
// read as it reads it.
sx_status_t analyze(const sx_text_tokenizer_t* tokenizer, const char* text, sx_text_token_list_t** out_list) {
  *out_list = nullptr;
  int32_t length = 0;
  sx_status_t status = sx_text_normalize_spaces(text, nullptr, &length, 1);
  if (status != kOk) return status;
  char* plain = static_cast<char*>(sx_vesk_calloc(static_cast<size_t>(length) + 1, 1));
  if (plain == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  status = sx_text_normalize_spaces(text, plain, &length, 0);
  if (status == kOk && plain[0] != '\0') status = sx_text_tokenizer_tokenize(tokenizer, plain, 0, 1, 1, 0, 1, out_list);
  free(plain);
  if (status != kOk) return status;
  if (*out_list != nullptr) status = sx_text_token_list_drop_dashes(*out_list);
  if (status != kOk || (*out_list != nullptr && (*out_list)->count == 0)) {
    sx_text_token_list_free(*out_list);
    *out_list = nullptr;
  }
  return status;
}

// A run of written text as its pieces are written (full-width forms as
// ASCII), with the written offset of each of its bytes and of its end.
struct ConvertedRun {
  std::string text;
  std::vector<size_t> written_at;
  size_t cursor = 0;  // where the next piece is looked for
};

// Converts written[begin, end) character by character; false when it is
// no well-formed text. Out of memory throws std::bad_alloc.
bool convert_run(const std::string& written, size_t begin, size_t end, ConvertedRun* run) {
  run->text.clear();
  run->written_at.clear();
  run->cursor = 0;
  for (size_t at = begin; at < end;) {
    const int32_t n = sx_text_utf8_char_length(written.c_str() + at);
    if (n <= 0 || at + static_cast<size_t>(n) > end) return false;
    const char ascii = n == 3 ? sx_text_fullwidth_ascii(sx_text_utf8_decode(written.c_str() + at, n)) : 0;
    if (ascii != 0) {
      run->text += ascii;
      run->written_at.push_back(at);
    } else {
      run->text.append(written, at, static_cast<size_t>(n));
      run->written_at.insert(run->written_at.end(), static_cast<size_t>(n), at);
    }
    at += static_cast<size_t>(n);
  }
  run->written_at.push_back(end);
  return true;
}

// Whether written[at] begins a space, a tab, a line feed, an ideographic
// space or a middle dot (which the analysis leaves out); *n gets its bytes.
bool gap_at(const std::string& written, size_t at, size_t* n) {
  if (at < written.size() && written[at] != '\0' && strchr(" \t\r\n", written[at]) != nullptr) {
    *n = 1;
    return true;
  }
  for (const char* gap : {"\xE3\x80\x80", "・", "･"}) {
    if (written.compare(at, strlen(gap), gap) == 0) {
      *n = strlen(gap);
      return true;
    }
  }
  return false;
}

// Finds the source text of a run in the written text from `from` on; a
// space in it stands for any run of spaces, line feeds and middle dots
// there, or none (the analysis writes a run it joins across them, or an
// amount it takes apart, with a space: "万\n\n・1" and "万5" have the
// source text "万 1", "万 5").
// *stop gets where the match ends; npos when there is none.
size_t find_run(const std::string& written, const char* source, size_t from, size_t* stop) {
  const size_t exact = written.find(source, from);
  const size_t length = strlen(source);
  if (exact != std::string::npos || strchr(source, ' ') == nullptr) {
    *stop = exact == std::string::npos ? exact : exact + length;
    return exact;
  }
  for (size_t at = from; at < written.size(); ++at) {
    size_t w = at, i = 0, n = 0;
    while (i < length) {
      if (source[i] == ' ') {
        while (gap_at(written, w, &n)) w += n;
        ++i;
      } else if (w < written.size() && written[w] == source[i]) {
        ++w;
        ++i;
      } else {
        break;
      }
    }
    if (i == length) {
      *stop = w;
      return at;
    }
  }
  *stop = std::string::npos;
  return std::string::npos;
}

// Finds the tokens of an analysis of a written text in it, one after
// another: a custom pronunciation as its group, an analyser's word or a run
// of the basic tokeniser as its source text, a piece of a run as its own
// text inside the run as its pieces are written (else the rest of the run,
// up to where the next piece begins). Spaces are not placed.
class WrittenPlacer {
 public:
  // Looks for the first token from `cursor` on.
  WrittenPlacer(const std::string& written, size_t cursor) : written_(written), cursor_(cursor) {}

  // Where `t` begins and ends in the written text; false when it cannot be
  // found. `*exact` tells that its end is certain: a piece found by its own
  // text, a whole run, or the last piece of one. Out of memory throws
  // std::bad_alloc.
  bool place(const sx_text_token_t* t, size_t* start, size_t* end, bool* exact) {
    constexpr size_t npos = std::string::npos;
    *exact = true;
    if (t->kind == SX_TEXT_TOKEN_KIND_CUSTOM) {
      *start = written_.find('{', cursor_);
      *end = *start == npos ? npos : written_.find('}', *start);
      if (*end == npos) return false;
      cursor_ = piece_ = run_end_ = ++*end;
      piece_start_ = *start;
      run_.clear();
      run_source_ = nullptr;
      return true;
    }
    // A later piece begins a run when the pieces before it were dropped.
    if (t->pieces_before == 0 || t->source_text == nullptr ||
        (t->source_text != run_source_ && run_ != t->source_text)) {
      if (t->source_text == nullptr) return false;
      size_t stop = npos;
      const size_t at = find_run(written_, t->source_text, cursor_, &stop);
      if (at == npos) return false;
      piece_ = at;
      run_end_ = cursor_ = stop;
      has_converted_ = convert_run(written_, at, run_end_, &converted_);
      run_ = t->source_text;
      run_source_ = t->source_text;
    }
    const size_t found = has_converted_ ? converted_.text.find(t->text, converted_.cursor) : npos;
    if (found != npos) {
      converted_.cursor = found + strlen(t->text);
      *start = converted_.written_at[found];
      *end = converted_.written_at[converted_.cursor];
    } else if (piece_ >= run_end_) {
      // The pieces before took the whole run ("km" read as "K" and "M"):
      // this one shares the place of the last.
      *start = piece_start_;
      *end = run_end_;
      *exact = t->pieces_after == 0;
      return true;
    } else {
      *start = written_.find(t->text, piece_);
      *end = *start == npos || *start + strlen(t->text) > run_end_ ? npos : *start + strlen(t->text);
    }
    if (*end == npos) {
      // A converted text ends where the next piece of its run begins.
      *start = piece_;
      *end = run_end_;
      const sx_text_token_t* next = t->next;
      while (next != nullptr && strcmp(next->text, " ") == 0) next = next->next;
      if (t->pieces_after > 0 && next != nullptr) {
        const size_t at = written_.find(next->text, piece_ + 1);
        if (at != npos && at < run_end_) *end = at;
      }
      *exact = t->pieces_after == 0;
    }
    piece_ = *end;
    piece_start_ = *start;
    return true;
  }

 private:
  const std::string& written_;
  size_t cursor_;  // where the next run is looked for
  std::string run_;  // the source text of the run being placed
  const char* run_source_ = nullptr;  // the shared copy it was taken from: its pieces hold the same
  size_t piece_ = 0, run_end_ = 0, piece_start_ = 0;
  ConvertedRun converted_;
  bool has_converted_ = false;
};

// Removes the tokens of the analysis `list` of `written` that lie in its
// first `context` bytes. The space between the context's last word and the
// text's first stays: the text begins after a word boundary, as it lies in
// the whole text, so that the word before it is read as followed by one
// (a "." before it is no decimal point: "1." + " 5:41"). `*joins` tells
// that a token reaches across the end of the context; false when a token
// cannot be found.
bool drop_context(const std::string& written, size_t context, sx_text_token_list_t* list, bool* joins) {
  *joins = false;
  WrittenPlacer placer(written, 0);
  auto drop = [list](sx_text_token_t* t) {
    sx_text_token_list_unlink(list, t);
    sx_text_token_free(t);
  };
  sx_text_token_t* space = nullptr;  // a space after the tokens dropped so far
  for (sx_text_token_t* t = list->head; t != nullptr;) {
    sx_text_token_t* next = t->next;
    if (strcmp(t->text, " ") == 0) {
      if (space != nullptr) drop(space);
      space = t;
      t = next;
      continue;
    }
    size_t start = 0, end = 0;
    bool exact = false;
    if (!placer.place(t, &start, &end, &exact)) return false;
    if (start >= context) return true;
    if (end > context) {
      *joins = true;
      return true;
    }
    if (space != nullptr) drop(space);
    space = nullptr;
    drop(t);
    t = next;
  }
  if (space != nullptr) drop(space);
  return true;
}

// Drops the tokens of an analysis of `written` that lie from byte `text_end`
// on, and the spaces before the first of them (the analysis puts a " "
// between units, none after the last). `*joins` tells that a token reaches
// across `text_end`; false when a token cannot be found.
bool drop_after(const std::string& written, size_t text_end, sx_text_token_list_t* list, bool* joins) {
  *joins = false;
  WrittenPlacer placer(written, 0);
  for (sx_text_token_t* t = list->head; t != nullptr; t = t->next) {
    if (strcmp(t->text, " ") == 0) continue;
    size_t start = 0, end = 0;
    bool exact = false;
    if (!placer.place(t, &start, &end, &exact)) return false;
    if (start < text_end && end <= text_end) continue;
    if (start < text_end) {
      *joins = true;
      return true;
    }
    while (t->prev != nullptr && strcmp(t->prev->text, " ") == 0) t = t->prev;
    while (list->tail != t) {
      sx_text_token_t* last = list->tail;
      sx_text_token_list_unlink(list, last);
      sx_text_token_free(last);
    }
    sx_text_token_list_unlink(list, t);
    sx_text_token_free(t);
    return true;
  }
  return true;
}

}  // namespace

extern "C" {

sx_status_t sx_vesk_stream_analyze_japanese(const sx_text_tokenizer_t* tokenizer, const char* context,
                                            const char* text, const char* after, sx_text_token_list_t** out_list) {
  *out_list = nullptr;
  const size_t context_bytes = context != nullptr ? strlen(context) : 0;
  const size_t after_bytes = after != nullptr ? strlen(after) : 0;
  std::string joined;
  try {
    joined.reserve(context_bytes + strlen(text) + after_bytes);
    if (context != nullptr) joined += context;
    joined += text;
    if (after != nullptr) joined += after;
  } catch (const std::bad_alloc&) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  sx_text_token_list_t* list = nullptr;
  sx_status_t status = analyze(tokenizer, joined.c_str(), &list);
  if (status == kOk && list != nullptr && after_bytes > 0) {
    // The text after is read only as what follows: its tokens go, and
    // should the analysis join it with the text, the text is analysed
    // without it.
    bool joins = false;
    bool placed = false;
    try {
      placed = drop_after(joined, joined.size() - after_bytes, list, &joins);
    } catch (const std::bad_alloc&) {
      sx_text_token_list_free(list);
      SX_PUSH(SX_ERR_NO_MEMORY);
      return SX_STATUS_OUT_OF_MEMORY;
    }
    if (!placed || joins) {
      sx_text_token_list_free(list);
      return sx_vesk_stream_analyze_japanese(tokenizer, context, text, nullptr, out_list);
    }
    if (list->count == 0) {
      sx_text_token_list_free(list);
      return kOk;
    }
  }
  if (status != kOk || list == nullptr || context_bytes == 0) {
    *out_list = list;
    return status;
  }
  // The context's tokens go; should the analysis join the context with the
  // text into one token, the text is analysed alone.
  bool joins = false;
  bool placed = false;
  try {
    placed = drop_context(joined, context_bytes, list, &joins);
  } catch (const std::bad_alloc&) {
    sx_text_token_list_free(list);
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  if (placed && !joins) {
    if (list->count == 0) {
      sx_text_token_list_free(list);
      list = nullptr;
    }
    *out_list = list;
    return kOk;
  }
  sx_text_token_list_free(list);
  return analyze(tokenizer, text, out_list);
}

sx_status_t sx_vesk_stream_tokenize(sx_text_stream_tokenizer_t* holder, const char* text,
                                    sx_text_token_list_t** out_list) {
  *out_list = nullptr;
  if (!is_japanese_holder(holder)) {
    const sx_text_language_profile_t* profile = sx_text_language_profile(holder->language);
    const char separator = profile != nullptr ? profile->word_separator : ' ';
    // Groups strictly, as one-shot synthesis: a custom pronunciation glued
    // to the word before it, or one left open at the flush, is refused,
    // never read as text (its phoneme names aloud). A character the model
    // cannot speak still reads as a space.
    const sx_status_t status = sx_text_tokenizer_tokenize(holder->tokenizer, text, separator, 1,
                                                          SX_TEXT_TOKENIZE_CLEAN_ONLY, 0, 0, out_list);
    if (status != kOk) SX_PUSH_TAG("44f537c");
    return status;
  }
  // The text is checked before anything is held, and a failing call holds
  // nothing of it.
  for (const char* p = text; *p != '\0';) {
    const int32_t n = sx_text_utf8_char_length(p);
    if (n == 0) {
      SX_PUSH(SX_ERR_ARG_INVALID, "text");
      SX_PUSH_TAG("b4f1700");
      return SX_STATUS_INVALID_ARGUMENT;
    }
    p += n;
  }
  const size_t held_before = holder->held_written != nullptr ? strlen(holder->held_written) : 0;
  sx_status_t status = hold_text(holder, text);
  if (status == kOk) {
    status = sx_vesk_stream_analyze_japanese(holder->tokenizer, holder->held_context, holder->held_written, nullptr,
                                             out_list);
    if (status != kOk) {
      holder->held_written[held_before] = '\0';
      SX_PUSH_TAG("e7dfb25");
    }
  }
  if (status != kOk) SX_PUSH_TAG("b4f1700");
  return status;
}

sx_status_t sx_vesk_stream_written_end(const char* written, size_t context, const sx_text_token_t* first,
                                      const sx_text_token_t* end, size_t* out_bytes, size_t* out_next) {
  *out_bytes = SIZE_MAX;
  *out_next = SIZE_MAX;
  while (end != nullptr && end != first && is_space_token(end)) end = end->prev;
  if (end == nullptr || is_space_token(end)) return kOk;
  try {
    const std::string text(written);
    // A run the first token is a later piece of may begin inside the
    // context; so may the run of a token a rule made of such pieces, which
    // counts none before it ("はい、" + "3,000": the group merge of "3,000"
    // keeps the written run "、3,000").
    const char* source = first->source_text;
    const bool run_begins_before =
        source != nullptr && (first->pieces_before > 0 || text.compare(context, strlen(source), source) != 0);
    const size_t reach = run_begins_before ? strlen(source) : 0;
    WrittenPlacer placer(text, context - std::min(context, reach));
    bool placed = false;
    for (const sx_text_token_t* t = first; t != nullptr; t = t->next) {
      if (is_space_token(t)) continue;
      size_t start = 0, stop = 0;
      bool exact = false;
      if (!placer.place(t, &start, &stop, &exact)) return kOk;
      if (placed) {
        if (start >= context && start - context >= *out_bytes) *out_next = start - context;
        return kOk;
      }
      if (t == end) {
        if (stop <= context || !exact) return kOk;
        *out_bytes = stop - context;
        placed = true;
      }
    }
  } catch (const std::bad_alloc&) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  return kOk;
}

sx_status_t sx_vesk_stream_drop_held(sx_text_stream_tokenizer_t* holder, size_t bytes) {
  if (holder->held_written == nullptr) return kOk;
  const size_t held = strlen(holder->held_written);
  if (bytes > held) bytes = held;
  char* context = sx_text_strndup(holder->held_written, bytes);
  if (context == nullptr) return sx_text_report_out_of_memory();
  free(holder->held_context);
  holder->held_context = context;
  memmove(holder->held_written, holder->held_written + bytes, held - bytes + 1);
  if (holder->held_written[0] == '\0') {
    free(holder->held_written);
    holder->held_written = nullptr;
  }
  return kOk;
}

void sx_vesk_stream_tokenizer_clear(sx_text_stream_tokenizer_t* holder) {
  free(holder->held_written);
  holder->held_written = nullptr;
  free(holder->held_context);
  holder->held_context = nullptr;
}

}  // extern "C"
