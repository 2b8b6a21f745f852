/*
 * Runs one-shot synthesis on a text and turns its word alignments into lines that tests can
 * compare, each the written word, a colon and its phonemes. The audio comes with the call and is
 * freed unread.
 */
#include "support/alignments.h"

#include <gtest/gtest.h>

#include "support/error_stack.h"

namespace sx_test {

std::vector<std::string> aligned_words(sx_vesk_t* engine, const char* text) {
  sx_vesk_synthesize_params_t* params = nullptr;
  EXPECT_EQ(sx_vesk_synthesize_params_init(&params), SX_STATUS_SUCCESS);
  int32_t samples = 0;
  int16_t* pcm = nullptr;
  int32_t count = 0;
  sx_vesk_word_alignment_t** words = nullptr;
  std::vector<std::string> out;
  const sx_status_t status = sx_vesk_synthesize(engine, text, params, &samples, &pcm, &count, &words);
  // EXPECT lets the function go on to the frees below; ASSERT cannot be used where a value is
  // returned.
  EXPECT_EQ(status, SX_STATUS_SUCCESS) << ::testing::PrintToString(take_error_messages());
  for (int32_t i = 0; i < count; ++i) {
    std::string line = std::string(words[i]->word) + ":";
    for (int32_t p = 0; p < words[i]->phoneme_count; ++p) {
      if (words[i]->phonemes[p] != nullptr) {
        line += ' ';
        line += words[i]->phonemes[p]->phoneme;
      }
    }
    out.push_back(line);
  }
  sx_vesk_word_alignments_delete(count, words);
  sx_vesk_pcm_delete(pcm);
  sx_vesk_synthesize_params_delete(params);
  return out;
}

}  // namespace sx_test
