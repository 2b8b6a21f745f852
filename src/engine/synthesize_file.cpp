/*
 * Synthesises text into a sample buffer in memory, then writes it as a WAV file by opening,
 * writing and finalising a writer. The buffer is freed here once the writer is done with it or
 * could not be opened, while the word alignments pass to the caller only when the whole file
 * succeeded.
 */
#include <stdlib.h>

#include "acoustic/params.h"
#include "base/error.h"
#include "engine/synthesize.h"
#include "engine/wav.h"

namespace {

void drop_alignments(int32_t* num_alignments, sx_vesk_word_alignment_t*** alignments) {
  // The delete needs the old count, so the outputs are cleared after it; clearing them keeps the
  // caller from freeing the list again.
  sx_vesk_word_alignments_delete(*num_alignments, *alignments);
  *num_alignments = 0;
  *alignments = nullptr;
}

// The text is synthesised before the file is opened, so that a failing
// synthesis leaves an existing file at the path untouched and the header
// holds the final sizes from its first byte (a pipe cannot be rewound).
sx_status_t synthesize_to_file(sx_vesk_t* engine, const char* text, const sx_vesk_synthesize_params_t* params,
                               const char* output_path, int32_t* num_alignments,
                               sx_vesk_word_alignment_t*** alignments) {
  SX_CHECK_ARG_NOT_NULL(engine, "object");
  SX_CHECK_ARG_NOT_NULL(text, "text");
  SX_CHECK_ARG_NOT_NULL(params, "synthesize_params");
  if (output_path == nullptr || output_path[0] == '\0') {
    SX_PUSH(SX_ERR_ARG_NULL, "output_path");
    return SX_STATUS_INVALID_ARGUMENT;
  }

  int32_t sample_count = 0;
  int16_t* samples = nullptr;
  sx_status_t status =
      sx_vesk_synthesize_text(engine, text, params, &sample_count, &samples, num_alignments, alignments);
  if (status != SX_STATUS_SUCCESS) {
    SX_PUSH_TAG("72b782a");
    return status;
  }

  sx_wav_writer_t* writer = nullptr;
  // The count fixes the sizes in the header: 1000 samples announce 2000 data bytes.
  status = sx_wav_open(output_path, engine->acoustic_params->sample_rate, sample_count, &writer);
  if (status != SX_STATUS_SUCCESS) {
    free(samples);
    drop_alignments(num_alignments, alignments);
    SX_PUSH_TAG("851f49c");
    return status;
  }
  sx_status_t written = sx_wav_write_samples(writer, samples, sample_count);
  // Runs even after a failed write, since it closes the file, removes a temporary one and frees
  // the writer, which must not be used afterwards.
  const sx_status_t finished = sx_wav_finalize(writer);
  free(samples);
  if (written == SX_STATUS_SUCCESS) written = finished;
  if (written != SX_STATUS_SUCCESS) {
    drop_alignments(num_alignments, alignments);
    SX_PUSH_TAG("1f0416e");
    return SX_STATUS_IO_ERROR;
  }
  return SX_STATUS_SUCCESS;
}

}  // namespace

extern "C" {

sx_status_t sx_vesk_synthesize_to_file(sx_vesk_t* engine, const char* text,
                                       const sx_vesk_synthesize_params_t* params, const char* output_path,
                                       int32_t* num_alignments, sx_vesk_word_alignment_t*** alignments) {
  sx_error_stack_begin_call();
  return sx_vesk_engine_run(
      engine, [&] { return synthesize_to_file(engine, text, params, output_path, num_alignments, alignments); },
      num_alignments, alignments);
}

}  // extern "C"
