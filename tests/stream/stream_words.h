// What a stream and one-shot synthesis hand to the phonemiser, for tests
// that compare the two: the words and pauses of a text said in one request,
// those of the same text streamed in given pieces, and the usual ways a
// caller cuts a text (one call, two pieces at a byte, word by word with the
// space leading or trailing, one byte a call).
#ifndef SX_TESTS_STREAM_STREAM_WORDS_H
#define SX_TESTS_STREAM_STREAM_WORDS_H

#include <stdint.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "phonemizer/phonemizer.h"
#include "sx_vesk.h"
#include "text/token.h"

namespace sx_test {

using Words = std::vector<std::string>;

// Collects the words handed to the phonemiser while it lives, one list per
// hand-over. A word is a token's spoken text (its own text when it has
// none), with its phonemes after a "|" for a custom pronunciation; a mark
// the phonemiser reads as a pause (a symbol token: "," "." "、") is kept as
// its symbol, so a pause lost or added is a difference like a word;
// separators are left out.
class WordRecorder {
 public:
  WordRecorder() { sx_phonemizer_set_word_observer(&WordRecorder::observe, this); }
  ~WordRecorder() { sx_phonemizer_set_word_observer(nullptr, nullptr); }
  WordRecorder(const WordRecorder&) = delete;
  WordRecorder& operator=(const WordRecorder&) = delete;

  std::vector<Words> take() { return std::exchange(calls_, {}); }
  Words take_all() {
    Words all;
    for (const Words& call : take()) all.insert(all.end(), call.begin(), call.end());
    return all;
  }

 private:
  static void observe(void* context, int32_t count, sx_text_token_t* const* tokens) {
    Words words;
    for (int32_t i = 0; i < count; ++i) {
      const sx_text_token_t* t = tokens[i];
      if (t->kind == SX_TEXT_TOKEN_KIND_SEPARATOR) continue;
      std::string word = t->normalized_text != nullptr ? t->normalized_text : t->text;
      if (word == " ") continue;
      if (t->kind == SX_TEXT_TOKEN_KIND_CUSTOM && t->custom_phonemes != nullptr)
        word += std::string("|") + t->custom_phonemes;
      words.push_back(word);
    }
    static_cast<WordRecorder*>(context)->calls_.push_back(words);
  }

  std::vector<Words> calls_;
};

// The words of one-shot synthesis of `text`; false when it refuses the text.
inline bool one_shot_words(sx_vesk_t* engine, const sx_vesk_synthesize_params_t* params, const std::string& text,
                           Words* words) {
  WordRecorder recorder;
  int32_t samples = 0, count = 0;
  int16_t* pcm = nullptr;
  sx_vesk_word_alignment_t** alignments = nullptr;
  const sx_status_t status = sx_vesk_synthesize(engine, text.c_str(), params, &samples, &pcm, &count, &alignments);
  sx_vesk_pcm_delete(pcm);
  sx_vesk_word_alignments_delete(count, alignments);
  *words = recorder.take_all();
  return status == SX_STATUS_SUCCESS;
}

// The words a stream hands on for `pieces` (one call each, then a flush),
// one list per call with the flush's last; `failed` counts the calls that
// did not succeed.
inline std::vector<Words> streamed_words_per_call(sx_vesk_t* engine, const sx_vesk_synthesize_params_t* params,
                                                  const std::vector<std::string>& pieces, int* failed) {
  *failed = 0;
  std::vector<Words> per_call;
  sx_vesk_stream_t* stream = nullptr;
  if (sx_vesk_stream_open(engine, params, &stream) != SX_STATUS_SUCCESS) {
    ++*failed;
    return per_call;
  }
  WordRecorder recorder;
  auto heard = [&](sx_status_t status, int16_t* pcm) {
    sx_vesk_pcm_delete(pcm);
    if (status != SX_STATUS_SUCCESS) ++*failed;
    Words call;
    for (const Words& w : recorder.take()) call.insert(call.end(), w.begin(), w.end());
    per_call.push_back(call);
  };
  for (const std::string& piece : pieces) {
    int32_t samples = 0;
    int16_t* pcm = nullptr;
    const sx_status_t status = sx_vesk_stream_synthesize(stream, piece.c_str(), &samples, &pcm);
    heard(status, pcm);
  }
  int32_t samples = 0;
  int16_t* pcm = nullptr;
  const sx_status_t status = sx_vesk_stream_flush(stream, &samples, &pcm);
  heard(status, pcm);
  sx_vesk_stream_close(stream);
  return per_call;
}

inline Words streamed_words(sx_vesk_t* engine, const sx_vesk_synthesize_params_t* params,
                            const std::vector<std::string>& pieces, int* failed) {
  Words all;
  for (const Words& call : streamed_words_per_call(engine, params, pieces, failed))
    all.insert(all.end(), call.begin(), call.end());
  return all;
}

struct Cut {
  std::string name;
  std::vector<std::string> pieces;
};

// The text word by word, each piece ending with the space after its word.
inline std::vector<std::string> word_pieces(const std::string& text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t at = 0; at <= text.size(); ++at) {
    if (at == text.size() || text[at] == ' ') {
      const size_t end = at < text.size() ? at + 1 : at;
      if (end > start) pieces.push_back(text.substr(start, end - start));
      start = end;
    }
  }
  return pieces;
}

// The text a character a call (a byte that begins no character is a piece
// of its own).
inline std::vector<std::string> character_pieces(const std::string& text) {
  std::vector<std::string> pieces;
  for (size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
    pieces.push_back(text.substr(at, length));
    at += length;
  }
  return pieces;
}

// Every way of cutting `text` that a caller commonly uses: one call; two
// pieces at a byte; word by word with the space leading or trailing; one
// byte a call. `byte_cuts` bounds the two-piece cuts: 0 takes every byte,
// a bound takes that many bytes drawn with a seed of the text's own, so a
// run is repeated exactly.
inline std::vector<Cut> usual_cuts(const std::string& text, size_t byte_cuts = 0) {
  std::vector<Cut> cuts;
  cuts.push_back({"one call", {text}});
  std::vector<size_t> at_bytes;
  for (size_t at = 1; at < text.size(); ++at) at_bytes.push_back(at);
  if (byte_cuts != 0 && at_bytes.size() > byte_cuts) {
    // The seed is the text's FNV-1a hash and the draw a partial
    // Fisher-Yates shuffle, the same on every platform.
    uint32_t seed = 2166136261u;
    for (const char c : text) seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
    std::mt19937 draw(seed);
    for (size_t i = 0; i < byte_cuts; ++i) std::swap(at_bytes[i], at_bytes[i + draw() % (at_bytes.size() - i)]);
    at_bytes.resize(byte_cuts);
    std::sort(at_bytes.begin(), at_bytes.end());
  }
  for (const size_t at : at_bytes)
    cuts.push_back({"cut at byte " + std::to_string(at), {text.substr(0, at), text.substr(at)}});
  Cut leading{"words, space leading", {}};
  size_t start = 0;
  for (size_t at = 1; at <= text.size(); ++at) {
    if (at == text.size() || text[at] == ' ') {
      leading.pieces.push_back(text.substr(start, at - start));
      start = at;
    }
  }
  cuts.push_back(leading);
  cuts.push_back({"words, space trailing", word_pieces(text)});
  Cut bytes{"one byte a call", {}};
  for (char c : text) bytes.pieces.push_back(std::string(1, c));
  cuts.push_back(bytes);
  return cuts;
}

inline std::string joined(const std::vector<std::string>& parts, const char* between) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i > 0 ? between : "") + parts[i];
  return out;
}

// A cut whose stream does not hand on one-shot synthesis's words, or whose
// calls fail.
struct Difference {
  Cut cut;
  Words streamed;
  int failed = 0;
};

// The cuts of a text whose streams differ from `whole`, the words one-shot
// synthesis hands on for it.
inline std::vector<Difference> differences(sx_vesk_t* engine, const sx_vesk_synthesize_params_t* params,
                                           const Words& whole, const std::vector<Cut>& cuts) {
  std::vector<Difference> found;
  for (const Cut& cut : cuts) {
    Difference d{cut, {}, 0};
    d.streamed = streamed_words(engine, params, cut.pieces, &d.failed);
    if (d.failed != 0 || d.streamed != whole) found.push_back(d);
  }
  return found;
}

// A difference as a reader wants it: the pieces, then both readings.
inline std::string describe(const char* language, const Difference& d, const Words& whole) {
  std::string out = std::string(language) + " \"" + joined(d.cut.pieces, "\" + \"") + "\" (" + d.cut.name + ")";
  if (d.failed != 0) out += ", " + std::to_string(d.failed) + " calls failed";
  return out + "\n  one-shot: " + joined(whole, " ") + "\n  streamed: " + joined(d.streamed, " ");
}

}  // namespace sx_test

#endif  // SX_TESTS_STREAM_STREAM_WORDS_H
