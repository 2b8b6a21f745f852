// Shared helpers of the analyser tests: taggers built from the generated
// Japanese dictionary and a readable form of the result chain.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "analyzer/morph.h"
#include "modelwriter/analyzer.h"

namespace ja_test {

// The analyser data of `spec`, kept alive for the tagger's whole life.
struct Built {
  sx_model::Bytes data;
  std::unique_ptr<Morph::Tagger> tagger;
  const char* cursor = nullptr;  // where construction left the cursor
};

inline Built build(const sx_model::AnalyzerSpec& spec) {
  Built b;
  b.data = sx_model::analyzer_data(spec);
  const char* p = reinterpret_cast<const char*>(b.data.data().data());
  b.tagger.reset(Morph::create_tagger_from_data(&p, p + b.data.size()));
  b.cursor = p;
  return b;
}

// Field `index` (0-based) of a comma-separated feature text.
inline std::string field(const char* feature, int index) {
  std::string s(feature);
  size_t start = 0;
  for (int i = 0; i < index; ++i) {
    start = s.find(',', start);
    if (start == std::string::npos) return "";
    ++start;
  }
  return s.substr(start, s.find(',', start) - start);
}

struct Morpheme {
  std::string surface;
  int kind;
  int category;
  int length;
  int span;
  std::string pron;  // ninth feature field; empty for unknown words
};

// The nodes between BOS and EOS of a result chain.
inline std::vector<Morpheme> chain(const morph_node_t* bos) {
  std::vector<Morpheme> out;
  for (const morph_node_t* n = bos ? bos->next : nullptr; n && n->kind != MORPH_EOS_NODE; n = n->next) {
    out.push_back(Morpheme{std::string(n->surface, n->length), n->kind, n->category, n->length,
                        n->span_length, field(n->feature, 8)});
  }
  return out;
}

// "surface/surface/..." of a chain, the short form tables compare.
inline std::string surfaces(const std::vector<Morpheme>& morphs) {
  std::string s;
  for (const Morpheme& m : morphs) s += (s.empty() ? "" : "/") + m.surface;
  return s;
}

inline const morph_node_t* eos_of(const morph_node_t* bos) {
  while (bos && bos->kind != MORPH_EOS_NODE) bos = bos->next;
  return bos;
}

}  // namespace ja_test
