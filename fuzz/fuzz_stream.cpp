// Text through a stream on a generated model of one of the eight languages.
// The first byte of the input chooses the language (byte0 % 8: en de fr es
// it pt ko ja; the digits "0" to "7" name them in that order), the second
// where the text is cut into pieces: piece k ends after every
// (byte1 % 13 + 1) bytes, so splits fall inside words, custom
// pronunciations and UTF-8 characters alike; a flush and a close follow.
// SX_FUZZ_STREAM_LANGUAGE (a two-letter code) fixes the language for a
// whole run instead, the first byte still read and ignored, so that one
// corpus serves a run per language.
#include <stdlib.h>
#include <string.h>

#include <string>

#include "fuzz_support.h"

namespace {

const char* const kLanguages[] = {"en", "de", "fr", "es", "it", "pt", "ko", "ja"};
constexpr size_t kLanguageCount = sizeof(kLanguages) / sizeof(kLanguages[0]);

// The language the run fixes, or kLanguageCount when the input chooses.
size_t fixed_language() {
  static const size_t fixed = [] {
    const char* code = getenv("SX_FUZZ_STREAM_LANGUAGE");
    for (size_t i = 0; code != nullptr && i < kLanguageCount; ++i)
      if (strcmp(code, kLanguages[i]) == 0) return i;
    return kLanguageCount;
  }();
  return fixed;
}

// The engine of the language, made on first use and kept for the process
// (NULL when it cannot be made).
sx_vesk_t* engine_of(size_t language) {
  static sx_vesk_t* engines[kLanguageCount] = {};
  static bool tried[kLanguageCount] = {};
  if (!tried[language]) engines[language] = sx_fuzz::generated_engine(kLanguages[language]);
  tried[language] = true;
  return engines[language];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t language = fixed_language() < kLanguageCount ? fixed_language() : data[0] % kLanguageCount;
  sx_vesk_t* engine = engine_of(language);
  const sx_vesk_synthesize_params_t* params = sx_fuzz::fixed_params();
  if (engine == nullptr || params == nullptr) return 0;
  const size_t step = data[1] % 13 + 1;
  const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
  sx_vesk_stream_t* stream = nullptr;
  if (sx_vesk_stream_open(engine, params, &stream) != SX_STATUS_SUCCESS) return 0;
  int32_t samples = 0;
  int16_t* pcm = nullptr;
  for (size_t at = 0; at < text.size(); at += step) {
    const std::string piece = text.substr(at, step);
    if (sx_vesk_stream_synthesize(stream, piece.c_str(), &samples, &pcm) == SX_STATUS_SUCCESS) sx_vesk_pcm_delete(pcm);
  }
  if (sx_vesk_stream_flush(stream, &samples, &pcm) == SX_STATUS_SUCCESS) sx_vesk_pcm_delete(pcm);
  sx_vesk_stream_close(stream);
  sx_fuzz::drop_messages();
  return 0;
}
