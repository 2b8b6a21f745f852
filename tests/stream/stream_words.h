// What a stream and one-shot synthesis hand to the phonemiser and to the
// network, for tests that compare the two: the words, pauses and model ids
// of a text said in one request, those of the same text streamed in given
// pieces, and the usual ways a caller cuts a text (one call, two pieces at a
// byte, word by word with the space leading or trailing, model-like pieces,
// a character a call, one byte a call).
#ifndef SX_TESTS_STREAM_STREAM_WORDS_H
#define SX_TESTS_STREAM_STREAM_WORDS_H

#include <stdint.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/synthesize.h"
#include "phonemizer/phonemizer.h"
#include "sx_vesk.h"
#include "text/token.h"

namespace sx_test {

using Words = std::vector<std::string>;

// The pieces of a row's text written with its cuts marked by "|".
inline std::vector<std::string> pieces_of(const std::string& text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t at = text.find('|'); at != std::string::npos; at = text.find('|', start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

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

using Ids = std::vector<int32_t>;

// Collects the model ids handed on for the network while it lives, in
// order: one-shot synthesis's all at once, a stream's as each call adds
// them.
class IdRecorder {
 public:
  IdRecorder() { sx_vesk_set_id_observer(&IdRecorder::observe, this); }
  ~IdRecorder() { sx_vesk_set_id_observer(nullptr, nullptr); }
  IdRecorder(const IdRecorder&) = delete;
  IdRecorder& operator=(const IdRecorder&) = delete;

  Ids take() { return std::exchange(ids_, {}); }

 private:
  static void observe(void* context, int32_t count, const int32_t* ids) {
    Ids& all = static_cast<IdRecorder*>(context)->ids_;
    all.insert(all.end(), ids, ids + count);
  }

  Ids ids_;
};

// What a text is heard as: its words and pauses, and the ids the network
// reads.
struct Reading {
  Words words;
  Ids ids;
  bool operator==(const Reading& other) const { return words == other.words && ids == other.ids; }
  bool operator!=(const Reading& other) const { return !(*this == other); }
};

// One-shot synthesis of `text`; false when it refuses the text.
inline bool one_shot_reading(sx_vesk_t* engine, const sx_vesk_synthesize_params_t* params, const std::string& text,
                             Reading* reading) {
  WordRecorder recorder;
  IdRecorder ids;
  int32_t samples = 0, count = 0;
  int16_t* pcm = nullptr;
  sx_vesk_word_alignment_t** alignments = nullptr;
  const sx_status_t status = sx_vesk_synthesize(engine, text.c_str(), params, &samples, &pcm, &count, &alignments);
  sx_vesk_pcm_delete(pcm);
  sx_vesk_word_alignments_delete(count, alignments);
  reading->words = recorder.take_all();
  reading->ids = ids.take();
  return status == SX_STATUS_SUCCESS;
}

// The words of one-shot synthesis of `text`; false when it refuses the text.
inline bool one_shot_words(sx_vesk_t* engine, const sx_vesk_synthesize_params_t* params, const std::string& text,
                           Words* words) {
  Reading reading;
  const bool ok = one_shot_reading(engine, params, text, &reading);
  *words = reading.words;
  return ok;
}

// The words a stream hands on for `pieces` (one call each, then a flush),
// one list per call with the flush's last; `failed` counts the calls that
// did not succeed.
inline std::vector<Words> streamed_words_per_call(sx_vesk_t* engine, const sx_vesk_synthesize_params_t* params,
                                                  const std::vector<std::string>& pieces, int* failed,
                                                  Ids* ids = nullptr) {
  *failed = 0;
  IdRecorder id_recorder;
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
  if (ids != nullptr) *ids = id_recorder.take();
  return per_call;
}

// The words and ids of a stream of `pieces`, then a flush.
inline Reading streamed_reading(sx_vesk_t* engine, const sx_vesk_synthesize_params_t* params,
                                const std::vector<std::string>& pieces, int* failed) {
  Reading reading;
  for (const Words& call : streamed_words_per_call(engine, params, pieces, failed, &reading.ids))
    reading.words.insert(reading.words.end(), call.begin(), call.end());
  return reading;
}

inline Words streamed_words(sx_vesk_t* engine, const sx_vesk_synthesize_params_t* params,
                            const std::vector<std::string>& pieces, int* failed) {
  return streamed_reading(engine, params, pieces, failed).words;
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

// The text as a language model sends it: a word with the space before it,
// and each mark, quote or bracket a piece of its own.
inline std::vector<std::string> model_pieces(const std::string& text) {
  std::vector<std::string> pieces;
  std::string piece;
  auto cut = [&] {
    if (!piece.empty()) pieces.push_back(piece);
    piece.clear();
  };
  for (const std::string& c : character_pieces(text)) {
    const bool mark = c.size() == 1 ? std::string(".,;:!?\"'()[]-").find(c[0]) != std::string::npos
                                    : c == "“" || c == "”" || c == "«" || c == "»" || c == "…" || c == "—" ||
                                          c == "。" || c == "、" || c == "（" || c == "）";
    if (mark) {
      cut();
      pieces.push_back(c);
      continue;
    }
    if (c == " " || c == "\n") cut();
    piece += c;
  }
  cut();
  return pieces;
}

// Every way of cutting `text` that a caller commonly uses: one call; two
// pieces at a byte; word by word with the space leading or trailing; as a
// language model sends it; a character a call; one byte a call. `byte_cuts` bounds the two-piece cuts: 0 takes every byte,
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
  cuts.push_back({"model-like pieces", model_pieces(text)});
  const std::vector<std::string> characters = character_pieces(text);
  if (characters.size() != text.size()) cuts.push_back({"a character a call", characters});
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

// A cut whose stream does not hand on one-shot synthesis's words and ids, or
// whose calls fail.
struct Difference {
  Cut cut;
  Reading streamed;
  int failed = 0;
};

// The cuts of a text whose streams differ from `whole`, what one-shot
// synthesis hands on for it.
inline std::vector<Difference> differences(sx_vesk_t* engine, const sx_vesk_synthesize_params_t* params,
                                           const Reading& whole, const std::vector<Cut>& cuts) {
  std::vector<Difference> found;
  for (const Cut& cut : cuts) {
    Difference d{cut, {}, 0};
    d.streamed = streamed_reading(engine, params, cut.pieces, &d.failed);
    if (d.failed != 0 || d.streamed != whole) found.push_back(d);
  }
  return found;
}

inline std::string id_line(const Ids& ids) {
  std::string out;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) out += ' ';
    out += std::to_string(ids[i]);
  }
  return out;
}

// A difference as a reader wants it: the pieces, then both readings (the
// ids when the words agree).
inline std::string describe(const char* language, const Difference& d, const Reading& whole) {
  std::string out = std::string(language) + " \"" + joined(d.cut.pieces, "\" + \"") + "\" (" + d.cut.name + ")";
  if (d.failed != 0) out += ", " + std::to_string(d.failed) + " calls failed";
  out += "\n  one-shot: " + joined(whole.words, " ") + "\n  streamed: " + joined(d.streamed.words, " ");
  if (d.streamed.words == whole.words) {
    out += "\n  one-shot ids (" + std::to_string(whole.ids.size()) + "): " + id_line(whole.ids);
    out += "\n  streamed ids (" + std::to_string(d.streamed.ids.size()) + "): " + id_line(d.streamed.ids);
  }
  return out;
}

}  // namespace sx_test

#endif  // SX_TESTS_STREAM_STREAM_WORDS_H
