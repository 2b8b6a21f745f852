// Assembly of generated model files (.sx).
//
// There is no trained model: every model is written from a small description,
// deterministically. A model file is a row of sections with no table of
// contents, in this order:
//
//   1. acoustic section (magic, version, model header, parameter tree)
//   2. character limit (i32)
//   3. the model's language record (framed "LANGINF")
//   4. grapheme-to-phoneme sub-model ("zelto")
//   5. the sub-model's language record (framed "LANGINF")
//   6. lexicon block (word list, pronunciation trie, value tree, noun classes)
//   7. Japanese only: the morphological analyser's data
//
// Each section has one writer function; model.cpp lists them in file order.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "modelwriter/bytes.h"
#include "modelwriter/langinf.h"
#include "modelwriter/lexicon.h"

namespace sx_model {

enum class ModelSize {
  tiny,   // smallest shapes that run; for tests
  bench,  // shapes of a realistic model; for benchmarks
};

// Everything a generated model is made from.
struct ModelSpec {
  std::string language;  // two-letter code
  ModelSize size = ModelSize::tiny;
  uint64_t seed = 1;  // drives every generated weight

  // Model header: flags (end mark, start id, stop id, word separator) and
  // model ids per symbol.
  uint8_t flags[4] = {0, 0, 0, 0};
  int32_t ids_per_symbol = 1;

  int32_t max_character_limit = 1000;  // UTF-8 bytes per request

  // Every token lasts one frame (the duration network is fixed to give the
  // shortest duration): the audio stays tiny however long the text, for
  // tests that read words and alignments rather than listen.
  bool one_frame_a_token = false;

  // The model's language record; its symbols are the inventory (id = 1-based
  // position).
  LangInf langinf;
  // The sub-model's language record: the same code and symbols, and the
  // grapheme-to-phoneme network's configuration in its extra block.
  LangInf sub_langinf;

  // Words and pronunciations of the lexicon block; its phonemes and the
  // language's spelling phonemes are part of the symbols.
  Lexicon lexicon;

  const std::vector<std::string>& symbols() const { return *langinf.symbols; }
};

// A spec with the defaults of a language: its symbol inventory, its
// grapheme-to-phoneme alphabet, the end-mark flag with the language's
// sentence-final mark. Throws std::runtime_error for an unknown language.
ModelSpec make_spec(const std::string& language, ModelSize size = ModelSize::tiny, uint64_t seed = 1);

// Writes one section of `spec` at the end of `out`. Throws
// std::runtime_error when the model description cannot be written.
using SectionWriter = void (*)(const ModelSpec& spec, Bytes& out);

struct Section {
  const char* name;
  SectionWriter write;  // nullptr: no writer exists yet
  bool japanese_only;
};

// The sections in file order.
const std::vector<Section>& model_sections();

// Names of the sections a model of `spec` needs that have no writer yet.
std::vector<std::string> missing_sections(const ModelSpec& spec);

// The whole model file. Throws std::runtime_error when a section has no
// writer yet (naming it) or cannot be written. With `allow_missing`, sections
// without a writer are left out instead: the result is then not a loadable
// model, only a carrier of the sections that exist.
Bytes build_model(const ModelSpec& spec, bool allow_missing = false);

// Section writers of this file.
void write_character_limit(const ModelSpec& spec, Bytes& out);
void write_model_langinf(const ModelSpec& spec, Bytes& out);
void write_sub_langinf(const ModelSpec& spec, Bytes& out);
// lexicon.cpp: the lexicon block of spec.lexicon.
void write_lexicon(const ModelSpec& spec, Bytes& out);
// Japanese analyser data (analyzer.cpp): the small Japanese dictionary.
void write_analyzer_data(const ModelSpec& spec, Bytes& out);

// Runs an engine writer that writes to a FILE* and appends what it wrote to
// `out`. `write` returns true on success.
template <typename F>
void capture_file_writes(F write, Bytes& out);

// Implementation detail of capture_file_writes.
std::vector<uint8_t> capture_file_writes_impl(bool (*call)(void*, FILE*), void* data);

template <typename F>
void capture_file_writes(F write, Bytes& out) {
  auto trampoline = [](void* data, FILE* file) -> bool { return (*static_cast<F*>(data))(file); };
  std::vector<uint8_t> bytes = capture_file_writes_impl(trampoline, &write);
  out.raw(bytes.data(), bytes.size());
}

}  // namespace sx_model
