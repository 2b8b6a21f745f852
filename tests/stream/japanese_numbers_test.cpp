// A Japanese stream reads a number after a list mark, "、 " or ", " as
// one-shot synthesis reads the whole text, however the number is cut, and
// loses no word of it; a text that opens with a sentence mark keeps that
// pause, in every language.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "stream/plain_replies.h"
#include "stream/stream_words.h"
#include "support/error_stack.h"
#include "support/generated_engine.h"
#include "sx_vesk.h"

namespace {

class JapaneseNumbers : public ::testing::Test {
 protected:
  void SetUp() override { open("ja"); }
  void open(const char* language) {
    sx_vesk_synthesize_params_delete(params_);
    sx_vesk_delete(engine_);
    params_ = nullptr;
    language_ = language;
    engine_ = sx_test::words_engine(language);
    ASSERT_NE(engine_, nullptr) << ::testing::PrintToString(sx_test::take_error_messages());
    ASSERT_EQ(sx_vesk_synthesize_params_init(&params_), SX_STATUS_SUCCESS);
  }
  void TearDown() override {
    sx_vesk_synthesize_params_delete(params_);
    sx_vesk_delete(engine_);
  }

  // Every usual cut of `text` (each two-piece cut, word-like and model-like
  // pieces, a character and a byte a call) hands on the words, pauses and
  // ids of one-shot synthesis.
  void expect_every_cut_reads_whole(const std::string& text) {
    sx_test::Reading whole;
    ASSERT_TRUE(sx_test::one_shot_reading(engine_, params_, text, &whole))
        << text << ": " << ::testing::PrintToString(sx_test::take_error_messages());
    const std::vector<sx_test::Difference> found =
        sx_test::differences(engine_, params_, whole, sx_test::usual_cuts(text));
    for (size_t k = 0; k < found.size() && k < 3; ++k)
      ADD_FAILURE() << sx_test::describe(language_, found[k], whole);
    EXPECT_TRUE(found.empty()) << text << ": " << found.size() << " cuts read otherwise";
    sx_test::take_error_messages();
  }

  const char* language_ = nullptr;
  sx_vesk_t* engine_ = nullptr;
  sx_vesk_synthesize_params_t* params_ = nullptr;
};

// A number whose first digit comes alone after "1. ", "、 " or ", ": a
// time, a grouped amount, a decimal, a date, a number cut inside its unit.
TEST_F(JapaneseNumbers, ANumberAfterAListMarkReadsAsTheWhole) {
  for (const char* text : {
           "1. 5:41に行く",
           "1. 9:00〜18:00です",
           "1. 3,000円のプラン",
           "2. 5.5%の割引",
           "はい、 5,000円です。",
           "2024. 6.2%です",
           "1. 246kmに設定",
           // Siblings: other list marks and amounts, a mark without its space.
           "2) 12:30に集合",
           "はい、 9:00です",
           "1, 3,000円",
           "3. 0.5%です",
           "1. 2024-05-01に",
           "1、246kmです。",
           "はい、3,000円です。",
           "1.\n2. 5:41に行く",
       }) {
    expect_every_cut_reads_whole(text);
  }
}

// Replies with numbered lists, times, amounts and units, fed a character a
// call, word by word and as a language model sends them, read as one-shot
// synthesis reads them whole.
TEST_F(JapaneseNumbers, RepliesWithNumbersReadAsTheWhole) {
  constexpr size_t kReplies = 40;
  size_t cuts = 0, differ = 0;
  for (const sx_plain::Reply& reply : sx_plain::number_replies("ja", kReplies)) {
    const std::string text = reply.text();
    sx_test::Reading whole;
    ASSERT_TRUE(sx_test::one_shot_reading(engine_, params_, text, &whole))
        << text << ": " << ::testing::PrintToString(sx_test::take_error_messages());
    std::vector<sx_test::Cut> fed;
    for (const sx_plain::Cut cut : {sx_plain::Cut::kCharacters, sx_plain::Cut::kWords, sx_plain::Cut::kModel})
      fed.push_back({sx_plain::cut_name(cut), sx_plain::pieces(reply, cut, false)});
    cuts += fed.size();
    const std::vector<sx_test::Difference> found = sx_test::differences(engine_, params_, whole, fed);
    for (const sx_test::Difference& d : found) ADD_FAILURE() << sx_test::describe("ja", d, whole);
    differ += found.size();
    sx_test::take_error_messages();
  }
  printf("%zu replies with numbers, %zu cuts, %zu read otherwise\n", kReplies, cuts, differ);
  EXPECT_EQ(cuts, kReplies * 3);
}

// A held piece the analysis of the whole text places nowhere is read at the
// flush all the same.
TEST_F(JapaneseNumbers, NoWordIsLost) {
  for (const char* text : {
           "1、 246kmです。",
           "1, 246kg",
           "1、 246cm",
       }) {
    expect_every_cut_reads_whole(text);
  }
}

// The first phrase of a run keeps a sentence mark that opens the text.
TEST_F(JapaneseNumbers, ALeadingSentenceMarkKeepsItsPause) {
  for (const char* text : {"\n。東京です。", "。東京です。", "？東京です。"}) expect_every_cut_reads_whole(text);
  open("en");
  expect_every_cut_reads_whole("! Hello there.");
  open("ko");
  expect_every_cut_reads_whole("? 안녕하세요.");
}

}  // namespace
