// Text through a stream on the generated English model. The first byte of
// the input chooses where the text is cut into pieces: piece k ends after
// every (byte0 % 13 + 1) bytes, so splits fall inside words, custom
// pronunciations and UTF-8 characters alike; a flush and a close follow.
#include <string>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sx_vesk_t* engine = sx_fuzz::english_engine();
  const sx_vesk_synthesize_params_t* params = sx_fuzz::fixed_params();
  if (engine == nullptr || params == nullptr || size == 0) return 0;
  const size_t step = data[0] % 13 + 1;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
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
