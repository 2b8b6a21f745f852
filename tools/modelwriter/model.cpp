/*
 * Turns a model description into the bytes of a model file. make_spec fills a spec with a
 * language's defaults, and build_model then runs the writers of one ordered section table over a
 * single growing buffer. missing_sections walks the same table, so what is checked and what is
 * written follow the same list. Apart from these, a temporary-file helper turns output meant for a
 * FILE* into bytes.
 */
#include "modelwriter/model.h"

#include <cstdio>
#include <stdexcept>

#include "modelwriter/acoustic.h"
#include "modelwriter/g2p.h"
#include "modelwriter/languages.h"

namespace sx_model {

// The sections of a model file, in file order. A section whose writer is
// nullptr cannot be generated yet; its writer lives in its own file of this
// folder and is declared in model.h.
const std::vector<Section>& model_sections() {
  // Row order is the file layout: build_model appends in this order and writes no index, so moving
  // a row moves its bytes.
  static const std::vector<Section> sections = {
      {"acoustic", write_acoustic, false},
      {"character limit", write_character_limit, false},
      {"language record", write_model_langinf, false},
      {"g2p sub-model", write_g2p_model, false},
      {"sub-model language record", write_sub_langinf, false},
      {"lexicon", write_lexicon, false},
      {"analyser data", write_analyzer_data, true},
  };
  return sections;
}

ModelSpec make_spec(const std::string& language, ModelSize size, uint64_t seed) {
  const LanguageData* data = find_language(language);
  if (data == nullptr) throw std::runtime_error("unknown language '" + language + "'");
  ModelSpec spec;
  spec.language = language;
  spec.size = size;
  spec.seed = seed;
  spec.flags[0] = 1;  // append the sentence-final mark

  LangInfExtra extra;
  extra.list_a = data->alphabet;
  extra.value = 1;
  extra.flag_a = true;  // upper-case the network's input
  extra.list_b = {data->end_mark};

  spec.langinf.code = language;
  spec.langinf.name = data->name;
  spec.langinf.symbols = language_symbols(*data);
  spec.langinf.extra = extra;
  spec.lexicon = builtin_lexicon(language);
  add_lexicon_symbols(language, spec.lexicon, *spec.langinf.symbols);
  // Copied only once the lexicon's symbols are in, so both records start from the same inventory
  // and a symbol has the same id in each.
  spec.sub_langinf = spec.langinf;
  configure_g2p_langinf(spec);
  return spec;
}

std::vector<std::string> missing_sections(const ModelSpec& spec) {
  std::vector<std::string> missing;
  for (const Section& section : model_sections()) {
    // Must match the skip in build_model; otherwise a language without analyser data could be
    // refused for a section it never writes.
    if (section.japanese_only && spec.language != "ja") continue;
    if (section.write == nullptr) missing.emplace_back(section.name);
  }
  return missing;
}

Bytes build_model(const ModelSpec& spec, bool allow_missing) {
  if (!allow_missing) {
    const std::vector<std::string> missing = missing_sections(spec);
    if (!missing.empty()) {
      std::string names;
      for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
      throw std::runtime_error("no writer yet for the section(s): " + names);
    }
  }
  Bytes out;
  for (const Section& section : model_sections()) {
    if (section.japanese_only && spec.language != "ja") continue;
    if (section.write != nullptr) section.write(spec, out);
  }
  return out;
}

void write_character_limit(const ModelSpec& spec, Bytes& out) { out.i32(spec.max_character_limit); }

void write_model_langinf(const ModelSpec& spec, Bytes& out) { out.append(langinf_record(spec.langinf)); }

void write_sub_langinf(const ModelSpec& spec, Bytes& out) { out.append(langinf_record(spec.sub_langinf)); }

std::vector<uint8_t> capture_file_writes_impl(bool (*call)(void*, FILE*), void* data) {
  FILE* file = std::tmpfile();
  if (file == nullptr) throw std::runtime_error("cannot create a temporary file");
  bool ok = call(data, file);
  // The file starts empty, so the position after the call is the byte count, provided the writer
  // ends at its furthest byte. A failed call gives -1, which skips the read below.
  const long size = ok ? std::ftell(file) : -1;
  ok = size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
  std::vector<uint8_t> bytes;
  if (ok) {
    bytes.resize(static_cast<size_t>(size));
    // A writer that wrote nothing succeeds with an empty vector, as 0 bytes read equals size 0.
    ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
  }
  // Closed before the throw so a failed call or read does not leak the handle; closing also
  // deletes the temporary file.
  std::fclose(file);
  if (!ok) throw std::runtime_error("an engine writer failed");
  return bytes;
}

}  // namespace sx_model
