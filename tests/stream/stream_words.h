// What a stream and one-shot synthesis hand to the phonemiser, for tests
// that compare the two: the words of a text said in one request, the words
// of the same text streamed in given pieces, and the usual ways a caller
// cuts a text (one call, two pieces at every byte, word by word with the
// space leading or trailing, one byte a call).
#ifndef SX_TESTS_STREAM_STREAM_WORDS_H
#define SX_TESTS_STREAM_STREAM_WORDS_H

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
// none), with its phonemes after a "|" for a custom pronunciation;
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

// Every way of cutting `text` that a caller commonly uses.
inline std::vector<Cut> usual_cuts(const std::string& text) {
  std::vector<Cut> cuts;
  cuts.push_back({"one call", {text}});
  for (size_t at = 1; at < text.size(); ++at)
    cuts.push_back({"cut at byte " + std::to_string(at), {text.substr(0, at), text.substr(at)}});
  Cut leading{"words, space leading", {}}, trailing{"words, space trailing", {}};
  size_t start = 0;
  for (size_t at = 1; at <= text.size(); ++at) {
    if (at == text.size() || text[at] == ' ') {
      leading.pieces.push_back(text.substr(start, at - start));
      start = at;
    }
  }
  start = 0;
  for (size_t at = 0; at <= text.size(); ++at) {
    if (at == text.size() || text[at] == ' ') {
      const size_t end = at < text.size() ? at + 1 : at;
      if (end > start) trailing.pieces.push_back(text.substr(start, end - start));
      start = end;
    }
  }
  cuts.push_back(leading);
  cuts.push_back(trailing);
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

}  // namespace sx_test

#endif  // SX_TESTS_STREAM_STREAM_WORDS_H
