// Records how many words and marks a stream of the tree it is built against
// hands on after each call, for the plain replies of
// tests/stream/plain_replies.h in each cut, and writes them as the counts
// files of the plain-text latency test (tests/stream/plain_latency/).
// Built and run by tools/stream_latency/record.sh; not part of the build.
//
// The words are seen where the stream hands them to the phonemiser: the
// link wraps sx_phonemizer_phonemize_words (-Wl,--wrap), so the tree needs
// no observer of its own. A word is counted as the latency test counts it:
// every token but separators and spaces.
#include <stdint.h>
#include <stdio.h>

#include <cstdio>

#include <fstream>
#include <string>
#include <vector>

#include "modelwriter/model.h"
#include "stream/plain_replies.h"
#include "sx_vesk.h"
#include "text/token.h"

extern "C" {
sx_status_t __real_sx_phonemizer_phonemize_words(const void* phonemizer, int32_t token_count,
                                                 sx_text_token_t* const* tokens, int32_t following_count,
                                                 sx_text_token_t* const* following, int end_mark,
                                                 int first_chunk, int last_chunk, int32_t* out_count,
                                                 int32_t** out_ids, int32_t** out_token_counts);
}

namespace {

size_t handed = 0;

}  // namespace

extern "C" sx_status_t __wrap_sx_phonemizer_phonemize_words(const void* phonemizer, int32_t token_count,
                                                            sx_text_token_t* const* tokens, int32_t following_count,
                                                            sx_text_token_t* const* following, int end_mark,
                                                            int first_chunk, int last_chunk, int32_t* out_count,
                                                            int32_t** out_ids, int32_t** out_token_counts) {
  for (int32_t i = 0; i < token_count; ++i) {
    const sx_text_token_t* t = tokens[i];
    if (t->kind == SX_TEXT_TOKEN_KIND_SEPARATOR) continue;
    const std::string word = t->normalized_text != nullptr ? t->normalized_text : t->text;
    if (word != " ") ++handed;
  }
  return __real_sx_phonemizer_phonemize_words(phonemizer, token_count, tokens, following_count, following, end_mark,
                                              first_chunk, last_chunk, out_count, out_ids, out_token_counts);
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s REPLIES_PER_LANGUAGE OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const size_t count = std::stoul(argv[1]);
  const std::string folder = argv[2];
  for (const char* language : {"en", "de", "fr", "es", "it", "pt", "ko", "ja"}) {
    const std::string model = "/tmp/sx_record_plain_" + std::string(language) + ".sx";
    if (!sx_model::write_file(model, sx_model::build_model(sx_model::make_spec(language)).data())) return 1;
    sx_vesk_t* engine = nullptr;
    sx_vesk_synthesize_params_t* params = nullptr;
    if (sx_vesk_init(model.c_str(), "cpu:1", &engine) != SX_STATUS_SUCCESS ||
        sx_vesk_synthesize_params_init(&params) != SX_STATUS_SUCCESS ||
        sx_vesk_synthesize_params_set_random_state(params, 11) != SX_STATUS_SUCCESS) {
      fprintf(stderr, "%s: no engine\n", language);
      return 1;
    }
    std::ofstream out(folder + "/" + language + ".txt");
    out << "# Words and marks handed on after each call by the tree before the phrase-boundary\n"
           "# checks, for the plain replies of tests/stream/plain_replies.h; written by\n"
           "# tools/stream_latency/record.sh.\n";
    const std::vector<sx_plain::Reply> replies = sx_plain::replies(language, count);
    const bool spaced = sx_plain::writing(language)->spaced;
    for (size_t i = 0; i < replies.size(); ++i) {
      for (const sx_plain::Cut cut : sx_plain::kCuts) {
        const std::vector<std::string> pieces = sx_plain::pieces(replies[i], cut, spaced);
        sx_plain::CountsLine line{i, sx_plain::cut_name(cut), sx_plain::pieces_hash(pieces), {}};
        handed = 0;
        sx_vesk_stream_t* stream = nullptr;
        if (sx_vesk_stream_open(engine, params, &stream) != SX_STATUS_SUCCESS) return 1;
        for (const std::string& piece : pieces) {
          int32_t samples = 0;
          int16_t* pcm = nullptr;
          if (sx_vesk_stream_synthesize(stream, piece.c_str(), &samples, &pcm) != SX_STATUS_SUCCESS)
            fprintf(stderr, "%s reply %zu: a call failed\n", language, i);
          sx_vesk_pcm_delete(pcm);
          line.counts.push_back(handed);
        }
        int32_t samples = 0;
        int16_t* pcm = nullptr;
        if (sx_vesk_stream_flush(stream, &samples, &pcm) != SX_STATUS_SUCCESS)
          fprintf(stderr, "%s reply %zu: the flush failed\n", language, i);
        sx_vesk_pcm_delete(pcm);
        line.counts.push_back(handed);
        sx_vesk_stream_close(stream);
        out << sx_plain::format_counts(line) << "\n";
      }
    }
    sx_vesk_synthesize_params_delete(params);
    sx_vesk_delete(engine);
    std::remove(model.c_str());
    fprintf(stderr, "%s: %zu replies\n", language, replies.size());
  }
  return 0;
}
