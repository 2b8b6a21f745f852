// The stream's tokenising. Languages written with spaces are cut as the text
// comes. Japanese is cut by the analyser, whose choice of words depends on
// the text around them, so new Japanese text is held until it changes script
// or reaches ten characters, and the last words already cut are analysed
// again together with the next text; only the words before them are final.
#include <stdlib.h>
#include <string.h>

#include <string>

#include "base/error.h"
#include "base/memory.h"
#include "engine/stream.h"
#include "text/language_profile.h"
#include "text/normalizers/ja/ja_tokenizer.h"
#include "text/strings.h"
#include "text/tokenizer.h"
#include "text/utf8.h"

namespace {

constexpr sx_status_t kOk = SX_STATUS_SUCCESS;

// Characters of new Japanese text looked at before it is analysed.
constexpr int kHoldCharacters = 10;

bool is_japanese_holder(const sx_text_stream_tokenizer_t* holder) {
  const sx_text_language_profile_t* profile = sx_text_language_profile(holder->language);
  return profile != nullptr && profile->tokenizer == SX_TEXT_TOKENIZER_MORPHOLOGICAL;
}

bool is_separator(const sx_text_token_t* t) { return strcmp(t->text, " ") == 0; }

// The script of a three-byte character; other lengths have none (0).
enum Script { kNone = 0, kHiragana, kKatakana, kIdeograph, kOtherThreeByte };

Script script_of(const char* p, int32_t n) {
  if (n != 3) return kNone;
  const uint32_t c = sx_text_utf8_decode(p, n);
  if (c >= 0x3040 && c <= 0x309F) return kHiragana;
  if (c >= 0x30A0 && c <= 0x30FF) return kKatakana;
  if (c >= 0x4E00 && c <= 0x9FFF) return kIdeograph;
  return kOtherThreeByte;
}

// Whether the held text may be analysed now: within its first ten
// characters the script changes (a character that is not of three bytes
// counts as a change unless it comes first), or ten characters are there.
// A byte that begins no character: 101 "text".
sx_status_t ready_to_cut(const char* text, bool* ready) {
  *ready = false;
  Script previous = kNone;
  int count = 0;
  for (const char* p = text; *p != '\0' && count < kHoldCharacters; ++count) {
    const int32_t n = sx_text_utf8_char_length(p);
    if (n == 0) {
      SX_PUSH(SX_ERR_ARG_INVALID, "text");
      return SX_STATUS_INVALID_ARGUMENT;
    }
    const Script script = script_of(p, n);
    if (count > 0 && (script == kNone || script != previous)) {
      *ready = true;
      return kOk;
    }
    previous = script;
    p += n;
  }
  *ready = count >= kHoldCharacters;
  return kOk;
}

// Whether a token is of a run the analyser handed to the basic tokeniser
// (no reading, no pronunciation).
bool is_foreign_word(const sx_text_token_t* t) {
  return t->reading == nullptr && t->kind != SX_TEXT_TOKEN_KIND_CUSTOM && !is_separator(t);
}

// Whether `at` lies inside a "{...}" group of `written` (a malformed group,
// read as plain text, cut into tokens).
bool inside_group(const std::string& written, size_t at) {
  if (at == 0) return false;
  const size_t open = written.rfind('{', at - 1);
  if (open == std::string::npos) return false;
  const size_t close = written.find('}', open);
  return close == std::string::npos || close >= at;
}

// Where `from` begins in `written`, the text the held tokens were analysed
// from; npos when it cannot be told, or when `from` begins inside a group,
// where the text cannot be analysed from. Each token's text is looked for
// after the token before it: between two tokens the analysis leaves out only
// spaces, characters it cannot speak and words it drops, none of which holds
// a token's text. A custom pronunciation is its group "{...}".
size_t written_offset(const sx_text_token_list_t* held, const sx_text_token_t* from, const std::string& written) {
  if (from == held->head) return 0;
  size_t cursor = 0;
  for (const sx_text_token_t* t = held->head; t != nullptr; t = t->next) {
    if (is_separator(t)) continue;
    size_t at = 0;
    size_t end = 0;
    if (t->kind == SX_TEXT_TOKEN_KIND_CUSTOM) {
      at = written.find('{', cursor);
      end = at == std::string::npos ? at : written.find('}', at);
      if (end != std::string::npos) ++end;
    } else {
      at = written.find(t->text, cursor);
      end = at == std::string::npos ? at : at + strlen(t->text);
    }
    if (end == std::string::npos) return std::string::npos;
    if (t == from) return inside_group(written, at) ? std::string::npos : at;
    cursor = end;
  }
  return std::string::npos;
}

// The text of the held tokens from `from` on, to be analysed again with the
// next text: as it was written, from the text they were analysed from.
// Should that text not show where `from` begins, the text is built from the
// tokens: the analyser's words back to back, custom pronunciations with
// their braces and bar, and in a stretch the analyser handed to the basic
// tokeniser each written word once, whole (a word only partly held from its
// pieces), with a space between two of them.
sx_status_t held_text_from(const sx_text_stream_tokenizer_t* holder, const sx_text_token_t* from,
                           std::string* text) {
  try {
    if (holder->held_written != nullptr && holder->held_tokens != nullptr) {
      const std::string written = holder->held_written;
      const size_t at = written_offset(holder->held_tokens, from, written);
      if (at != std::string::npos) {
        text->assign(written, at, std::string::npos);
        return kOk;
      }
    }
    const sx_text_token_t* last_word = nullptr;
    for (const sx_text_token_t* t = from; t != nullptr; t = t->next) {
      if (is_separator(t)) continue;
      const bool foreign = is_foreign_word(t);
      if (foreign && last_word != nullptr && is_foreign_word(last_word) &&
          !(t->prev == last_word && sx_text_token_continues_run(t))) {
        *text += ' ';
      }
      if (t->kind == SX_TEXT_TOKEN_KIND_CUSTOM && t->custom_phonemes != nullptr) {
        *text += '{';
        *text += t->text;
        *text += '|';
        *text += t->custom_phonemes;
        *text += '}';
      } else if (foreign && t->source_text != nullptr && t->pieces_before == 0) {
        const sx_text_token_t* last = t;
        while (last->next != nullptr && sx_text_token_continues_run(last->next)) last = last->next;
        if (last->pieces_after == 0) {
          *text += t->source_text;
          t = last;
        } else {
          *text += t->text;
        }
      } else {
        *text += t->text;
      }
      last_word = t;
    }
  } catch (const std::bad_alloc&) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  return kOk;
}

// The first held token that is analysed again with new text: the last word
// before the final held word (the whole list when there is none).
sx_text_token_t* first_to_cut_again(const sx_text_token_list_t* held) {
  const sx_text_token_t* final_word = held->tail;
  if (final_word != nullptr && is_separator(final_word)) final_word = final_word->prev;
  if (final_word == nullptr) return held->head;
  for (sx_text_token_t* t = final_word->prev; t != nullptr; t = t->prev) {
    if (!is_separator(t)) return t;
  }
  return held->head;
}

// Analyses the held tokens from `from` on together with the held text; the
// result becomes the held list, and the tokens before `from` are handed out
// (NULL when there are none), converted. Nothing changes on failure.
sx_status_t cut_held(sx_text_stream_tokenizer_t* holder, sx_text_token_t* from, sx_text_token_list_t** out_list) {
  *out_list = nullptr;
  std::string text;
  sx_status_t status = held_text_from(holder, from, &text);
  if (status != kOk) return status;
  if (holder->held_text != nullptr) {
    try {
      text += holder->held_text;
    } catch (const std::bad_alloc&) {
      SX_PUSH(SX_ERR_NO_MEMORY);
      return SX_STATUS_OUT_OF_MEMORY;
    }
  }
  sx_text_token_list_t* cut = nullptr;
  status = sx_text_tokenizer_tokenize_morphological(holder->tokenizer, text.c_str(), 1, 1, 0, &cut);
  if (status != kOk) return status;
  if (cut == nullptr) status = sx_text_token_list_create(&cut);
  char* written = status == kOk ? sx_text_strndup(text.data(), text.size()) : nullptr;
  if (status == kOk && written == nullptr) status = sx_text_report_out_of_memory();
  sx_text_token_list_t* held = holder->held_tokens;
  sx_text_token_list_t* finished = nullptr;
  if (status == kOk && held->head != from) {
    status = sx_text_token_list_copy_range(held->head, from, &finished);
    if (status == kOk) {
      status = sx_norm_ja_convert_token_texts(finished);
      if (status != kOk) SX_PUSH_TAG("7b7b5ba");
    }
  }
  if (status != kOk) {
    sx_text_token_list_free(finished);
    sx_text_token_list_free(cut);
    free(written);
    return status;
  }
  sx_text_token_list_free(held);
  holder->held_tokens = cut;
  free(holder->held_text);
  holder->held_text = nullptr;
  free(holder->held_written);
  holder->held_written = written;
  if (finished != nullptr && finished->count == 0) {
    sx_text_token_list_free(finished);
    finished = nullptr;
  }
  *out_list = finished;
  return kOk;
}

sx_status_t hold_text(sx_text_stream_tokenizer_t* holder, const char* text) {
  const size_t held = holder->held_text != nullptr ? strlen(holder->held_text) : 0;
  char* joined = static_cast<char*>(sx_vesk_malloc(held + strlen(text) + 1));
  if (joined == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  if (held > 0) memcpy(joined, holder->held_text, held);
  strcpy(joined + held, text);
  free(holder->held_text);
  holder->held_text = joined;
  return kOk;
}

}  // namespace

extern "C" {

sx_status_t sx_vesk_stream_tokenize(sx_text_stream_tokenizer_t* holder, const char* text,
                                    sx_text_token_list_t** out_list) {
  *out_list = nullptr;
  if (!is_japanese_holder(holder)) {
    const sx_text_language_profile_t* profile = sx_text_language_profile(holder->language);
    const char separator = profile != nullptr ? profile->word_separator : ' ';
    const sx_status_t status = sx_text_tokenizer_tokenize(holder->tokenizer, text, separator, 1, 1, 0, 0, out_list);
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
  sx_status_t status = kOk;
  if (holder->held_tokens == nullptr) {
    status = sx_text_token_list_create(&holder->held_tokens);
    if (status != kOk) return status;
  }
  const size_t held_before = holder->held_text != nullptr ? strlen(holder->held_text) : 0;
  status = hold_text(holder, text);
  if (status != kOk) return status;
  bool ready = false;
  status = ready_to_cut(holder->held_text, &ready);
  if (status == kOk && ready) {
    status = cut_held(holder, first_to_cut_again(holder->held_tokens), out_list);
    if (status != kOk) SX_PUSH_TAG("e7dfb25");
  }
  if (status != kOk) {
    if (holder->held_text != nullptr) holder->held_text[held_before] = '\0';
    SX_PUSH_TAG("b4f1700");
  }
  return status;
}

sx_status_t sx_vesk_stream_release_held(sx_text_stream_tokenizer_t* holder, sx_text_token_list_t** out_list) {
  *out_list = nullptr;
  if (holder->held_tokens == nullptr || (holder->held_tokens->head == nullptr && holder->held_text == nullptr)) {
    return kOk;
  }
  // Everything held is analysed once more, converted and handed out.
  sx_text_token_list_t* ignored = nullptr;
  sx_status_t status = cut_held(holder, holder->held_tokens->head, &ignored);
  sx_text_token_list_free(ignored);  // nothing comes before the first token
  if (status != kOk) return status;
  status = sx_norm_ja_convert_token_texts(holder->held_tokens);
  if (status != kOk) {
    SX_PUSH_TAG("7b7b5ba");
    return status;
  }
  *out_list = holder->held_tokens;
  holder->held_tokens = nullptr;
  free(holder->held_written);
  holder->held_written = nullptr;
  sx_text_token_list_drop_trailing_space(out_list);
  if (*out_list != nullptr && (*out_list)->count == 0) {
    sx_text_token_list_free(*out_list);
    *out_list = nullptr;
  }
  return kOk;
}

void sx_vesk_stream_tokenizer_clear(sx_text_stream_tokenizer_t* holder) {
  sx_text_token_list_free(holder->held_tokens);
  holder->held_tokens = nullptr;
  free(holder->held_text);
  holder->held_text = nullptr;
  free(holder->held_written);
  holder->held_written = nullptr;
}

}  // extern "C"
