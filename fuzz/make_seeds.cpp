// Writes the seed inputs of every fuzz target, generated with the model
// writer: <directory>/<target>/<name>. Usage: sx_fuzz_seeds <directory>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "modelwriter/acoustic.h"
#include "modelwriter/analyzer.h"
#include "modelwriter/g2p.h"
#include "modelwriter/model.h"

namespace {

using sx_model::Bytes;

// The bytes with a little-endian 32-bit value stored at `offset`.
Bytes patched(const Bytes& bytes, size_t offset, int32_t value) {
  std::vector<uint8_t> data = bytes.data();
  for (int i = 0; i < 4; ++i) data[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
  Bytes out;
  out.raw(data.data(), data.size());
  return out;
}

bool write(const std::string& directory, const std::string& target, const std::string& name, const Bytes& bytes) {
  const std::string folder = directory + "/" + target;
  mkdir(folder.c_str(), 0755);
  return sx_model::write_file(folder + "/" + name, bytes.data());
}

// `prefix` and the number `i`, built by appending (GCC 12 warns falsely
// about a literal inserted before a temporary string).
std::string numbered(const char* prefix, size_t i) {
  std::string name = prefix;
  name += std::to_string(i);
  return name;
}

Bytes text(const std::string& s) {
  Bytes b;
  b.text(s);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <directory> [target...]\n", argv[0]);
    return 2;
  }
  const std::string out = argv[1];
  mkdir(out.c_str(), 0755);
  // Every target named gets its folder, with seeds or without.
  for (int i = 2; i < argc; ++i) mkdir((out + "/" + argv[i]).c_str(), 0755);
  bool ok = true;
  try {
    for (uint64_t seed : {1, 2}) {
      const sx_model::ModelSpec spec = sx_model::make_spec("en", sx_model::ModelSize::tiny, seed);
      const std::string n = "en" + std::to_string(seed);
      ok &= write(out, "model", n, sx_model::build_model(spec));
      Bytes langinf, sub_langinf, acoustic, g2p, lexicon;
      sx_model::write_model_langinf(spec, langinf);
      sx_model::write_sub_langinf(spec, sub_langinf);
      sx_model::write_acoustic(spec, acoustic);
      sx_model::write_g2p_model(spec, g2p);
      sx_model::write_sub_langinf(spec, g2p);
      sx_model::write_lexicon(spec, lexicon);
      ok &= write(out, "langinf", n + "_model", langinf);
      ok &= write(out, "langinf", n + "_sub", sub_langinf);
      ok &= write(out, "acoustic", n, acoustic);
      ok &= write(out, "g2p", n, g2p);
      ok &= write(out, "lexicon", n, lexicon);
    }
    // Sizes that once overflowed the acoustic reader's length checks: the
    // embedding matrix (after the 17-byte header and the sample rate) of
    // 0x7fffffff x 0x7fffffff.
    {
      const sx_model::ModelSpec spec = sx_model::make_spec("en");
      Bytes acoustic;
      sx_model::write_acoustic(spec, acoustic);
      const Bytes model = sx_model::build_model(spec);
      ok &= write(out, "acoustic", "huge_matrix", patched(patched(acoustic, 21, 0x7fffffff), 25, 0x7fffffff));
      ok &= write(out, "model", "huge_matrix", patched(patched(model, 21, 0x7fffffff), 25, 0x7fffffff));
    }
    const Bytes analyzer = sx_model::analyzer_data(sx_model::analyzer_ja_spec());
    ok &= write(out, "analyzer", "ja", analyzer);
    // The targets of tests/<folder>/fuzz: the analyser's data, a model file,
    // the format settings (NUL-separated fields; empty: the defaults) and
    // texts for the language input paths (the Japanese tokeniser's first
    // byte holds its flags).
    ok &= write(out, "analyzer_data", "ja", analyzer);
    ok &= write(out, "model_file", "en", sx_model::build_model(sx_model::make_spec("en")));
    ok &= write(out, "formats", "defaults", text(""));
    ok &= write(out, "formats", "wakati", text(std::string("wakati\0\0\0\0\0\0猫\0", 16)));
    const std::vector<std::pair<std::string, std::string>> language_texts = {
        {"de_normalizer", "Am 5. Mai 2020 kostet es 5,50€, z. B. 10:30 Uhr."},
        {"de_normalizer", "1.234.567 Pkw 3/4 5 KM/H https://www.beispiel.de"},
        {"fr_normalizer", "Le 12 mars 2020 à 14h30, 21 maisons coûtent 12,50€."},
        {"fr_normalizer", "Mme Dupont, No. 5, 10 a.m., 1ERE, (555) 123-4567."},
        {"ja_tokenizer", std::string("\x01東京都に猫がいる。")},
        {"ja_tokenizer", std::string("\x0fパソコンで12時に。")},
    };
    for (size_t i = 0; i < language_texts.size(); ++i) {
      ok &= write(out, language_texts[i].first, numbered("t", i), text(language_texts[i].second));
    }
    const std::vector<std::string> texts = {
        "Hello world.",
        "hello there, my good old friend! How are you today?",
        "Say {hello|h e l o} twice: {hello|h e l o}.",
        "It costs $12.50 on 3/4/2021 at 10:30, call 555-1234 or see www.example.com.",
        "Dr. Smith's 2nd book; 100% \"great\"... isn't it?",
    };
    for (size_t i = 0; i < texts.size(); ++i) {
      ok &= write(out, "text", numbered("t", i), text(texts[i]));
      // The stream target's first byte picks the language ("0": English),
      // its second the piece length.
      std::string stream_input = "0";
      stream_input += static_cast<char>(i * 3);
      ok &= write(out, "stream", numbered("s", i), text(stream_input + texts[i]));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "seeds: %s\n", e.what());
    return 1;
  }
  return ok ? 0 : 1;
}
