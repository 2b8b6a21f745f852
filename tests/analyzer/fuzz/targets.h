// Fuzz targets of the analyser: each takes arbitrary bytes and must neither
// crash nor read out of bounds nor leak, and tells whether the input was
// accepted (built, opened) so that the smoke run can check its seeds. They
// run as libFuzzer programs (the *_fuzz.cpp files, through the fuzz build
// of fuzz/CMakeLists.txt) and, for a bounded smoke run, from the analyser's test
// program under the sanitisers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "analyzer/lattice.h"
#include "analyzer/morph.h"
#include "analyzer/param.h"
#include "analyzer/tagger.h"
#include "analyzer/writer.h"
#include "modelwriter/analyzer.h"
#include "sx_vesk.h"

namespace sx_fuzz {

// Sentences every built analyser is run on.
inline const char* const* analyzer_sentences() {
  static const char* const sentences[] = {"東京都に行く", "  猫", "パソコンを読む", "abc  ", "三百円", "", nullptr};
  return sentences;
}

// Analyser data: construction over the bytes, then every kind of analysis
// of a few sentences with whatever the settings asked for.
inline bool analyzer_data(const uint8_t* data, size_t size) {
  std::vector<char> copy(data, data + size);  // exact bounds for the sanitisers
  const char* cursor = copy.data();
  std::unique_ptr<Morph::Tagger> tagger(Morph::create_tagger_from_data(&cursor, copy.data() + copy.size()));
  if (!tagger) return false;
  for (const char* const* s = analyzer_sentences(); *s != nullptr; ++s) {
    if (const morph_node_t* bos = tagger->parse_to_nodes(*s)) {
      for (const morph_node_t* n = bos; n != nullptr; n = n->next) tagger->format_node(n);
    }
    tagger->parse(*s);
    tagger->parse_n_best(3, *s);
  }
  return true;
}

// The fields of a format-fuzz input, separated by NUL bytes: output type,
// node, BOS, EOS, unknown-node and EON formats, sentence, request bits.
inline std::vector<std::string> split_fields(const uint8_t* data, size_t size) {
  std::vector<std::string> fields(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0 && fields.size() < 8) fields.emplace_back();
    else fields.back() += static_cast<char>(data[i]);
  }
  fields.resize(8);
  return fields;
}

// Format texts: any settings through Writer::open, then every text
// operation over the nodes of an analysis made with the fixture's model.
inline bool formats(const uint8_t* data, size_t size) {
  static const sx_model::Bytes fixture = sx_model::analyzer_data(sx_model::analyzer_ja_spec());
  static std::unique_ptr<Morph::Tagger> tagger([] {
    const char* p = reinterpret_cast<const char*>(fixture.data().data());
    return Morph::create_tagger_from_data(&p, p + fixture.size());
  }());
  if (!tagger) return false;
  const std::vector<std::string> f = split_fields(data, size);
  Morph::Param param;
  param.set_defaults(Morph::kOptions);
  static const char* const keys[] = {"node-format", "bos-format", "eos-format", "unk-format", "eon-format"};
  const std::string suffix = f[0].empty() ? "" : "-" + f[0];
  param.set("output-format-type", f[0]);
  for (int i = 0; i < 5; ++i) {
    if (!f[1 + i].empty()) param.set(std::string(keys[i]) + suffix, f[1 + i]);
  }
  Morph::Writer writer;
  if (!writer.open(param)) return false;
  Morph::LatticeImpl lattice(&writer);
  const std::string sentence = f[6].empty() ? "東京都に  猫パソコン" : f[6];
  const int bits = f[7].empty() ? 0 : static_cast<unsigned char>(f[7][0]);
  lattice.set_request_type(MORPH_BEST_PATH | (bits & (MORPH_NBEST | MORPH_MARGINAL | MORPH_ALL_MORPHS |
                                                      MORPH_ALLOCATE_SENTENCE)));
  lattice.set_sentence(sentence.c_str(), sentence.size());
  if (!tagger->parse(&lattice)) return false;
  char small[16];
  lattice.to_text();
  lattice.to_text(small, sizeof small);
  for (const morph_node_t* n = lattice.bos_node(); n != nullptr; n = n->next) {
    lattice.to_text(n);
    lattice.to_text(n, small, sizeof small);
  }
  lattice.n_best_to_text(2);
  lattice.set_result(sentence.c_str());
  lattice.to_text();
  return true;
}

// The model-file reader: the bytes as a model file opened by the engine.
inline bool model_file(const uint8_t* data, size_t size) {
  // One file of its own per process, removed at exit.
  struct TempFile {
    std::string path;
    TempFile() {
      char name[] = "/tmp/sx_fuzz_model_XXXXXX";
      const int fd = mkstemp(name);
      if (fd >= 0) {
        close(fd);
        path = name;
      }
    }
    ~TempFile() {
      if (!path.empty()) std::remove(path.c_str());
    }
  };
  static const TempFile temp;
  if (temp.path.empty()) return false;
  const std::string& path = temp.path;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  std::fclose(file);
  if (!written) return false;
  sx_vesk_t* engine = nullptr;
  const bool opened = sx_vesk_init(path.c_str(), "cpu:1", &engine) == SX_STATUS_SUCCESS;
  if (opened) sx_vesk_delete(engine);
  char** messages = nullptr;
  int32_t depth = 0;
  if (sx_get_error_stack(&messages, &depth) == SX_STATUS_SUCCESS) sx_free_error_stack(messages);
  return opened;
}

}  // namespace sx_fuzz
