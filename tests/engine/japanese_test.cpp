// A Japanese engine made from a generated model with the analyser's data,
// through the public interface: the alignments name the written words, the
// numbers the normaliser read included; a stream speaks Japanese phrase by
// phrase; a failing Japanese normaliser step reaches the caller with its
// tags.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/memory.h"
#include "support/alignments.h"
#include "support/error_stack.h"
#include "support/generated_engine.h"
#include "sx_vesk.h"

namespace {

class Japanese : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = sx_test::generated_engine("ja");
    ASSERT_NE(engine_, nullptr) << ::testing::PrintToString(sx_test::take_error_messages());
    ASSERT_EQ(sx_vesk_synthesize_params_init(&params_), SX_STATUS_SUCCESS);
  }
  void TearDown() override {
    sx_vesk_synthesize_params_delete(params_);
    sx_vesk_delete(engine_);
  }

  // The written words of the alignments of `text`.
  std::vector<std::string> words(const char* text) {
    std::vector<std::string> out;
    for (const std::string& word : sx_test::aligned_words(engine_, text)) out.push_back(word.substr(0, word.find(':')));
    return out;
  }

  sx_vesk_t* engine_ = nullptr;
  sx_vesk_synthesize_params_t* params_ = nullptr;
};

TEST_F(Japanese, SynthesisesWithAlignmentsNamingItsWords) {
  // The words with a reading speak it; 3.14 is read サンテンイチヨン.
  EXPECT_EQ(sx_test::aligned_words(engine_, "私は猫です。 3.14"),
            (std::vector<std::string>{"私: w a t a ɕ i", "は: w a", "猫: n e k o", "です: d e s ɯ", "。:",
                                      "3.14: s a ɴ t e ɴ i ʧ i j o ɴ"}));
  EXPECT_EQ(words("東京都に行く"), (std::vector<std::string>{"東京都", "に", "行く"}));
}

TEST_F(Japanese, StreamSpeaksPhraseByPhrase) {
  sx_vesk_stream_t* stream = nullptr;
  ASSERT_EQ(sx_vesk_stream_open(engine_, params_, &stream), SX_STATUS_SUCCESS);
  int64_t total = 0;
  for (const char* piece : {"私は猫です。", "東京都に行く。", "2024/01/15"}) {
    int32_t samples = 0;
    int16_t* pcm = nullptr;
    ASSERT_EQ(sx_vesk_stream_synthesize(stream, piece, &samples, &pcm), SX_STATUS_SUCCESS)
        << piece << ::testing::PrintToString(sx_test::take_error_messages());
    total += samples;
    sx_vesk_pcm_delete(pcm);
  }
  int32_t samples = 0;
  int16_t* pcm = nullptr;
  ASSERT_EQ(sx_vesk_stream_flush(stream, &samples, &pcm), SX_STATUS_SUCCESS);
  EXPECT_GT(total + samples, 0);
  sx_vesk_pcm_delete(pcm);
  sx_vesk_stream_close(stream);
}

// Marks the kana table has no row for say nothing and never fail the
// request; a text of nothing else has nothing to say, as a lone "゠".
TEST_F(Japanese, SoundlessMarksAreDropped) {
  EXPECT_EQ(words("猫゠゠猫"), (std::vector<std::string>{"猫", "猫"}));
  EXPECT_EQ(words("゠゠です"), (std::vector<std::string>{"です"}));
  for (const char* text : {"₩゠猫", "³゠猫"}) EXPECT_EQ(words(text).back(), "猫") << text;
  for (const char* text : {"゠゠", "₩゠", "³゠"}) {
    int32_t samples = 0, count = 0;
    int16_t* pcm = nullptr;
    sx_vesk_word_alignment_t** aligned = nullptr;
    EXPECT_EQ(sx_vesk_synthesize(engine_, text, params_, &samples, &pcm, &count, &aligned), SX_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(sx_test::take_error_messages(),
              (std::vector<std::string>{sx_test::message(546, "Text cannot be pronounced."), sx_test::tag("c5b5538")}))
        << text;
  }
}

// The stream reads a malformed custom pronunciation as plain text, as the
// other languages' streams do.
TEST_F(Japanese, StreamReadsAMalformedGroupAsText) {
  sx_vesk_stream_t* stream = nullptr;
  ASSERT_EQ(sx_vesk_stream_open(engine_, params_, &stream), SX_STATUS_SUCCESS);
  int32_t samples = 0;
  int16_t* pcm = nullptr;
  for (const char* piece : {"猫は{|t}です", "{|t}"}) {
    EXPECT_EQ(sx_vesk_stream_synthesize(stream, piece, &samples, &pcm), SX_STATUS_SUCCESS)
        << piece << ::testing::PrintToString(sx_test::take_error_messages());
    sx_vesk_pcm_delete(pcm);
    pcm = nullptr;
  }
  EXPECT_EQ(sx_vesk_stream_flush(stream, &samples, &pcm), SX_STATUS_SUCCESS);
  EXPECT_GT(samples, 0);
  sx_vesk_pcm_delete(pcm);
  sx_vesk_stream_close(stream);
}

// A custom pronunciation is one word wherever it stands: after Japanese
// words, punctuation, digits, Latin letters or quotes, and right after
// another group; one-shot and streamed (the whole text, then a flush).
TEST_F(Japanese, CustomPronunciationAnywhere) {
  const struct {
    const char* text;
    std::vector<std::string> words;
  } cases[] = {
      {"今日は{猫|n e k o}です。", {"今日", "は", "猫", "です", "。"}},
      {"猫。{犬|i n ɯ}", {"猫", "。", "犬"}},
      {"12 {猫|n e k o}", {"12", "猫"}},
      {"abc {猫|n e k o}", {"abc", "猫"}},
      {"「{猫|n e k o}」", {"「", "猫", "」"}},
      {"{猫|n e k o}{犬|i n ɯ}", {"猫", "犬"}},
      {"{猫|n e k o} {犬|i n ɯ}", {"猫", "犬"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(words(c.text), c.words);
    sx_vesk_stream_t* stream = nullptr;
    ASSERT_EQ(sx_vesk_stream_open(engine_, params_, &stream), SX_STATUS_SUCCESS);
    int32_t samples = 0;
    int16_t* pcm = nullptr;
    EXPECT_EQ(sx_vesk_stream_synthesize(stream, c.text, &samples, &pcm), SX_STATUS_SUCCESS)
        << ::testing::PrintToString(sx_test::take_error_messages());
    sx_vesk_pcm_delete(pcm);
    pcm = nullptr;
    int32_t flushed = 0;
    EXPECT_EQ(sx_vesk_stream_flush(stream, &flushed, &pcm), SX_STATUS_SUCCESS)
        << ::testing::PrintToString(sx_test::take_error_messages());
    EXPECT_GT(samples + flushed, 0);
    sx_vesk_pcm_delete(pcm);
    sx_vesk_stream_close(stream);
  }
}

// An allocation that fails inside a Japanese classifier rule: status 1,
// entry 200 first, then the tags from the innermost step out (the rule
// loop's, then the front end's).
TEST_F(Japanese, FailedRuleReportsItsTags) {
  bool reported = false;
  for (long nth = 1; !reported; ++nth) {
    int32_t samples = 0, count = 0;
    int16_t* pcm = nullptr;
    sx_vesk_word_alignment_t** aligned = nullptr;
    sx_vesk_test_fail_allocation(nth);
    const sx_status_t status = sx_vesk_synthesize(engine_, "10:30a.m.", params_, &samples, &pcm, &count, &aligned);
    const bool all_tried = sx_vesk_test_allocations() < nth;
    sx_vesk_test_fail_allocation(0);
    const std::vector<std::string> messages = sx_test::take_error_messages();
    sx_vesk_word_alignments_delete(count, aligned);
    sx_vesk_pcm_delete(pcm);
    if (all_tried) break;
    const auto rule_loop = std::find(messages.begin(), messages.end(), sx_test::tag("72d68f7"));
    if (status != SX_STATUS_OUT_OF_MEMORY || rule_loop == messages.end()) continue;
    reported = true;
    EXPECT_EQ(messages.front(), sx_test::message(200, "Failed to allocate, out of memory."));
    EXPECT_NE(std::find(rule_loop, messages.end(), sx_test::tag("76c26bf")), messages.end())
        << ::testing::PrintToString(messages);
  }
  EXPECT_TRUE(reported);
}

}  // namespace
