// Streams a generated reply a character a call and lets callgrind count the
// instructions of the stream's text processing: every stream call and the
// flush, less the acoustic network's forward pass (the link wraps
// sx_vesk_network_synthesize, -Wl,--wrap, and collection is off inside it).
// Built and run by tools/stream_cost/measure.sh; not part of the build.
//
//   stream_text_cost model LANGUAGE PATH   writes the language's generated model
//   stream_text_cost run PATH LANGUAGE BYTES
//     streams replies with numbers in the language, one after another
//     parted by a line feed, until they hold BYTES bytes or more; prints the
//     bytes and the calls. Run under
//     valgrind --tool=callgrind --collect-atstart=no.
//   stream_text_cost chain PATH LANGUAGE TERM BYTES LAST
//     streams TERM over and over, a byte a call, until BYTES bytes, and
//     counts only the last LAST calls: a call's work with about BYTES
//     bytes held (no phrase end in the text), without the flush.
#include <stdint.h>
#include <stdio.h>
#include <valgrind/callgrind.h>

#include <string>
#include <vector>

#include "modelwriter/model.h"
#include "stream/plain_replies.h"
#include "sx_vesk.h"

extern "C" {
sx_status_t __real_sx_vesk_network_synthesize(void* context, void* network, const void* params, int32_t count,
                                              const int32_t* ids, int32_t** durations, int32_t* sample_count,
                                              int16_t** samples);

sx_status_t __wrap_sx_vesk_network_synthesize(void* context, void* network, const void* params, int32_t count,
                                              const int32_t* ids, int32_t** durations, int32_t* sample_count,
                                              int16_t** samples) {
  CALLGRIND_TOGGLE_COLLECT;
  const sx_status_t status =
      __real_sx_vesk_network_synthesize(context, network, params, count, ids, durations, sample_count, samples);
  CALLGRIND_TOGGLE_COLLECT;
  return status;
}
}

namespace {

std::vector<std::string> characters(const std::string& text) {
  std::vector<std::string> out;
  for (size_t at = 0; at < text.size();) {
    const size_t n = sx_plain::character_length(text, at);
    out.push_back(text.substr(at, n));
    at += n;
  }
  return out;
}

int chain(const char* path, const std::string& language, const std::string& term, size_t bytes, size_t last) {
  std::string text;
  while (text.size() < bytes) text += term;
  text.resize(bytes);
  sx_vesk_t* engine = nullptr;
  sx_vesk_synthesize_params_t* params = nullptr;
  sx_vesk_stream_t* stream = nullptr;
  if (sx_vesk_init(path, "cpu:1", &engine) != SX_STATUS_SUCCESS ||
      sx_vesk_synthesize_params_init(&params) != SX_STATUS_SUCCESS ||
      sx_vesk_stream_open(engine, params, &stream) != SX_STATUS_SUCCESS) {
    fprintf(stderr, "%s: no engine or stream\n", language.c_str());
    return 1;
  }
  int failed = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    const char piece[2] = {text[at], '\0'};
    int32_t samples = 0;
    int16_t* pcm = nullptr;
    const bool counted = at + last >= text.size();
    if (counted) CALLGRIND_TOGGLE_COLLECT;
    if (sx_vesk_stream_synthesize(stream, piece, &samples, &pcm) != SX_STATUS_SUCCESS) ++failed;
    if (counted) CALLGRIND_TOGGLE_COLLECT;
    sx_vesk_pcm_delete(pcm);
  }
  sx_vesk_stream_close(stream);
  sx_vesk_synthesize_params_delete(params);
  sx_vesk_delete(engine);
  printf("%s bytes %zu counted calls %zu failed %d\n", language.c_str(), text.size(), last, failed);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "model" && argc == 4) {
    return sx_model::write_file(argv[3], sx_model::build_model(sx_model::make_spec(argv[2])).data()) ? 0 : 1;
  }
  if (mode == "chain" && argc == 7) return chain(argv[2], argv[3], argv[4], std::stoul(argv[5]), std::stoul(argv[6]));
  if (mode != "run" || argc != 5) {
    fprintf(stderr, "usage: %s model LANGUAGE PATH | run PATH LANGUAGE BYTES | chain PATH LANGUAGE TERM BYTES LAST\n",
            argv[0]);
    return 2;
  }
  const std::string language = argv[3];
  const size_t bytes = std::stoul(argv[4]);
  std::string text;
  for (const sx_plain::Reply& reply : sx_plain::number_replies(language, 400)) {
    if (text.size() >= bytes) break;
    if (!text.empty()) text += "\n";
    text += reply.text();
  }
  sx_vesk_t* engine = nullptr;
  sx_vesk_synthesize_params_t* params = nullptr;
  sx_vesk_stream_t* stream = nullptr;
  if (sx_vesk_init(argv[2], "cpu:1", &engine) != SX_STATUS_SUCCESS ||
      sx_vesk_synthesize_params_init(&params) != SX_STATUS_SUCCESS ||
      sx_vesk_synthesize_params_set_random_state(params, 11) != SX_STATUS_SUCCESS ||
      sx_vesk_stream_open(engine, params, &stream) != SX_STATUS_SUCCESS) {
    fprintf(stderr, "%s: no engine or stream\n", language.c_str());
    return 1;
  }
  const std::vector<std::string> pieces = characters(text);
  int failed = 0;
  for (const std::string& piece : pieces) {
    int32_t samples = 0;
    int16_t* pcm = nullptr;
    CALLGRIND_TOGGLE_COLLECT;
    const sx_status_t status = sx_vesk_stream_synthesize(stream, piece.c_str(), &samples, &pcm);
    CALLGRIND_TOGGLE_COLLECT;
    if (status != SX_STATUS_SUCCESS) ++failed;
    sx_vesk_pcm_delete(pcm);
  }
  int32_t samples = 0;
  int16_t* pcm = nullptr;
  CALLGRIND_TOGGLE_COLLECT;
  const sx_status_t status = sx_vesk_stream_flush(stream, &samples, &pcm);
  CALLGRIND_TOGGLE_COLLECT;
  if (status != SX_STATUS_SUCCESS) ++failed;
  sx_vesk_pcm_delete(pcm);
  sx_vesk_stream_close(stream);
  sx_vesk_synthesize_params_delete(params);
  sx_vesk_delete(engine);
  printf("%s bytes %zu calls %zu failed %d\n", language.c_str(), text.size(), pieces.size() + 1, failed);
  return 0;
}
