// A C++ program built against sx_vesk as another project would take it: from
// an installed package (find_package) or as a subdirectory (add_subdirectory).
// Opens a model and speaks one sentence.
//   consumer_cpp MODEL
#include <sx_vesk.h>

#include <cstdio>
#include <memory>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  if (std::string(sx_vesk_version()) != SX_VESK_VERSION_STRING) return 3;

  sx_vesk_t* raw_engine = nullptr;
  if (sx_vesk_init(argv[1], "cpu", &raw_engine) != SX_STATUS_SUCCESS) return 4;
  std::unique_ptr<sx_vesk_t, decltype(&sx_vesk_delete)> engine(raw_engine, sx_vesk_delete);

  sx_vesk_synthesize_params_t* raw_params = nullptr;
  if (sx_vesk_synthesize_params_init(&raw_params) != SX_STATUS_SUCCESS) return 5;
  std::unique_ptr<sx_vesk_synthesize_params_t, decltype(&sx_vesk_synthesize_params_delete)> params(
      raw_params, sx_vesk_synthesize_params_delete);

  int32_t samples = 0, words = 0;
  int16_t* pcm = nullptr;
  sx_vesk_word_alignment_t** alignments = nullptr;
  const sx_status_t status =
      sx_vesk_synthesize(engine.get(), "Hello world.", params.get(), &samples, &pcm, &words, &alignments);
  sx_vesk_word_alignments_delete(words, alignments);
  sx_vesk_pcm_delete(pcm);
  if (status != SX_STATUS_SUCCESS || samples <= 0 || words <= 0) return 6;
  std::printf("%d samples, %d words\n", static_cast<int>(samples), static_cast<int>(words));
  return 0;
}
