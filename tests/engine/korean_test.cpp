// A Korean engine made from a generated model, through the public
// interface: the alignments show which words the normaliser spoke, since
// every normalised word has a pronunciation of its own in the model's
// lexicon. The failure of a Korean normaliser step reaches the caller with
// its tags.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/memory.h"
#include "modelwriter/lexicon.h"
#include "modelwriter/model.h"
#include "support/alignments.h"
#include "support/error_stack.h"
#include "support/files.h"
#include "sx_vesk.h"

namespace {

std::string korean_model() {
  sx_model::ModelSpec spec = sx_model::make_spec("ko");
  sx_model::Lexicon words;
  sx_model::parse_lexicon_text(
      "사과\ts a k w a\n"
      "세\ts e\n"
      "개\tk ɛ\n"
      "오후\to h u\n"
      "세시\ts e s i\n"
      "만이천\tm a n i tɕʰ ʌ n\n"
      "원\tw ʌ n\n",
      words);
  sx_model::add_lexicon(spec, words);
  const std::string path = sx_test::temp_path("korean.sx");
  sx_model::write_file(path, sx_model::build_model(spec).data());
  return path;
}

TEST(Korean, NormalisesThroughThePublicInterface) {
  const std::string path = korean_model();
  sx_vesk_t* engine = nullptr;
  ASSERT_EQ(sx_vesk_init(path.c_str(), "cpu:1", &engine), SX_STATUS_SUCCESS)
      << ::testing::PrintToString(sx_test::take_error_messages());
  EXPECT_EQ(sx_test::aligned_words(engine, "사과 3개, 오후 3 pm 12000원."),
            (std::vector<std::string>{"사과: s a k w a", "3개: s e k ɛ", ",:", "오후: o h u",
                                      "3: o h u s e s i", "12000원: m a n i tɕʰ ʌ n w ʌ n", ".:"}));
  sx_vesk_delete(engine);
  std::remove(path.c_str());
}

// An allocation that fails inside a Korean classifier rule: status 1, entry
// 200 first, then the tags from the innermost step out (the rule engine's,
// then the front end's).
TEST(Korean, FailedRuleReportsItsTags) {
  const std::string path = korean_model();
  sx_vesk_t* engine = nullptr;
  ASSERT_EQ(sx_vesk_init(path.c_str(), "cpu:1", &engine), SX_STATUS_SUCCESS);
  sx_vesk_synthesize_params_t* params = nullptr;
  ASSERT_EQ(sx_vesk_synthesize_params_init(&params), SX_STATUS_SUCCESS);
  bool reported = false;
  for (long nth = 1; !reported; ++nth) {
    int32_t samples = 0, count = 0;
    int16_t* pcm = nullptr;
    sx_vesk_word_alignment_t** words = nullptr;
    sx_vesk_test_fail_allocation(nth);
    const sx_status_t status = sx_vesk_synthesize(engine, "10:30a.m.", params, &samples, &pcm, &count, &words);
    const bool all_tried = sx_vesk_test_allocations() < nth;
    sx_vesk_test_fail_allocation(0);
    const std::vector<std::string> messages = sx_test::take_error_messages();
    sx_vesk_word_alignments_delete(count, words);
    sx_vesk_pcm_delete(pcm);
    if (all_tried) break;
    const auto rule_loop = std::find(messages.begin(), messages.end(), sx_test::tag("21289e2"));
    if (status != SX_STATUS_OUT_OF_MEMORY || rule_loop == messages.end()) continue;
    reported = true;
    EXPECT_EQ(messages.front(), sx_test::message(200, "Failed to allocate, out of memory."));
    EXPECT_NE(std::find(rule_loop, messages.end(), sx_test::tag("0fa4abb")), messages.end())
        << ::testing::PrintToString(messages);
  }
  EXPECT_TRUE(reported);
  sx_vesk_synthesize_params_delete(params);
  sx_vesk_delete(engine);
  std::remove(path.c_str());
}

}  // namespace
