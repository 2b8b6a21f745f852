// An engine on the generated model of a language, for tests and benchmarks
// that need one and nothing else of the model file.
#pragma once

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "modelwriter/model.h"
#include "sx_vesk.h"

namespace sx_test {

// Opens an engine on `device` from the model `spec` describes, read from a
// file of its own that is removed at once; NULL when it cannot be made (the
// error stack then says why the open failed).
inline sx_vesk_t* generated_engine(const sx_model::ModelSpec& spec, const char* device = "cpu:1") {
  const std::vector<uint8_t> bytes = sx_model::build_model(spec).data();
  char path[] = "/tmp/sx_vesk_generated_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return nullptr;
  FILE* out = fdopen(fd, "wb");
  const bool written = out != nullptr && fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  if (out != nullptr) {
    fclose(out);
  } else {
    close(fd);
  }
  sx_vesk_t* engine = nullptr;
  if (written) sx_vesk_init(path, device, &engine);
  unlink(path);
  return engine;
}

// Opens an engine on `device` from the generated model of `language` (of
// `size`, and of `character_limit` bytes a request when it is above 0).
inline sx_vesk_t* generated_engine(const char* language, const char* device = "cpu:1",
                                   sx_model::ModelSize size = sx_model::ModelSize::tiny, int32_t character_limit = 0) {
  sx_model::ModelSpec spec = sx_model::make_spec(language, size);
  if (character_limit > 0) spec.max_character_limit = character_limit;
  return generated_engine(spec, device);
}

// The tiny model of `language` whose tokens last one frame each: for tests
// that compare words, pauses and alignments, where the audio's length only
// costs time.
inline sx_model::ModelSpec words_spec(const char* language) {
  sx_model::ModelSpec spec = sx_model::make_spec(language);
  spec.one_frame_a_token = true;
  return spec;
}

inline sx_vesk_t* words_engine(const char* language, const char* device = "cpu:1") {
  return generated_engine(words_spec(language), device);
}

// The generated engines of the languages a test asks for, each opened at its
// first use and deleted with the holder; with `one_frame_a_token`, the
// models of `words_engine`.
class LanguageEngines {
 public:
  explicit LanguageEngines(bool one_frame_a_token = false) : one_frame_a_token_(one_frame_a_token) {}
  LanguageEngines(const LanguageEngines&) = delete;
  LanguageEngines& operator=(const LanguageEngines&) = delete;
  ~LanguageEngines() {
    for (auto& engine : engines_) sx_vesk_delete(engine.second);
  }

  // The engine of `language`, or NULL when it cannot be opened.
  sx_vesk_t* get(const std::string& language) {
    for (auto& engine : engines_)
      if (engine.first == language) return engine.second;
    engines_.emplace_back(language, one_frame_a_token_ ? words_engine(language.c_str())
                                                       : generated_engine(language.c_str()));
    return engines_.back().second;
  }

 private:
  bool one_frame_a_token_;
  std::vector<std::pair<std::string, sx_vesk_t*>> engines_;
};

}  // namespace sx_test
