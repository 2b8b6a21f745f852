/* A C program built outside the tree against an installed sx_vesk (found
 * through pkg-config): opens a model and speaks one sentence.
 *   consumer_c MODEL */
#include <stdio.h>
#include <string.h>

#include <sx_vesk.h>

int main(int argc, char** argv) {
  sx_vesk_t* engine = NULL;
  sx_vesk_synthesize_params_t* params = NULL;
  int16_t* pcm = NULL;
  int32_t samples = 0, words = 0;
  sx_vesk_word_alignment_t** alignments = NULL;
  int failed = 1;
  if (argc != 2) return 2;
  if (strcmp(sx_vesk_version(), SX_VESK_VERSION_STRING) != 0) return 3;
  if (sx_vesk_init(argv[1], "cpu", &engine) == SX_STATUS_SUCCESS &&
      sx_vesk_synthesize_params_init(&params) == SX_STATUS_SUCCESS &&
      sx_vesk_synthesize(engine, "Hello world.", params, &samples, &pcm, &words, &alignments) == SX_STATUS_SUCCESS &&
      samples > 0 && words > 0) {
    printf("%d samples, %d words\n", (int)samples, (int)words);
    failed = 0;
  }
  sx_vesk_word_alignments_delete(words, alignments);
  sx_vesk_pcm_delete(pcm);
  sx_vesk_synthesize_params_delete(params);
  sx_vesk_delete(engine);
  return failed;
}
