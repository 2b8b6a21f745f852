// A stream fed one unbroken token longer than the text it may hold (the
// model's character limit) in small pieces: each call that would take the
// held word past the limit fails with the character limit's status and
// message and leaves the stream as it was (the word is never cut and said
// twice, nor does the stream hold more than the network can read); once a
// space ends the word, the calls after it and the flush succeed and say
// the text that follows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stream/stream_words.h"
#include "support/error_stack.h"
#include "support/generated_engine.h"
#include "sx_vesk.h"

namespace {

struct Row {
  const char* language;
  std::string token;
  size_t piece;
  // The text after the token and the words it reads as.
  const char* after;
  std::vector<std::string> said;
};

const Row kRows[] = {
    {"en", [] { std::string s; for (int i = 0; i < 500; ++i) s += "won"; return s; }(), 7, " Then we walked home.",
     {"THEN", "WE", "WALKED", "HOME", "."}},
    {"de", std::string(2500, '9'), 7, " Dann gingen wir heim.", {"DANN", "GINGEN", "WIR", "HEIM", "."}},
};

class UnbrokenToken : public ::testing::TestWithParam<Row> {};

TEST_P(UnbrokenToken, TheFailedCallLeavesTheStreamSayingLaterText) {
  const Row& row = GetParam();
  sx_vesk_t* engine = sx_test::words_engine(row.language);
  ASSERT_NE(engine, nullptr) << ::testing::PrintToString(sx_test::take_error_messages());
  sx_vesk_synthesize_params_t* params = nullptr;
  ASSERT_EQ(sx_vesk_synthesize_params_init(&params), SX_STATUS_SUCCESS);
  ASSERT_EQ(sx_vesk_synthesize_params_set_random_state(params, 5), SX_STATUS_SUCCESS);
  sx_vesk_stream_t* stream = nullptr;
  ASSERT_EQ(sx_vesk_stream_open(engine, params, &stream), SX_STATUS_SUCCESS);
  sx_test::WordRecorder words;
  int32_t samples = 0;
  int16_t* pcm = nullptr;
  std::vector<sx_status_t> failures;
  for (size_t at = 0; at < row.token.size(); at += row.piece) {
    const sx_status_t status =
        sx_vesk_stream_synthesize(stream, row.token.substr(at, row.piece).c_str(), &samples, &pcm);
    sx_vesk_pcm_delete(pcm);
    if (status == SX_STATUS_SUCCESS) continue;
    failures.push_back(status);
    // A clear refusal of the text, with its message, never a lack of
    // memory.
    EXPECT_EQ(status, SX_STATUS_INVALID_ARGUMENT) << "piece at byte " << at;
    const std::vector<std::string> messages = sx_test::take_error_messages();
    EXPECT_TRUE(!messages.empty() && messages[0].find("Maximum character limit") != std::string::npos)
        << "piece at byte " << at << ": " << ::testing::PrintToString(messages);
  }
  EXPECT_GE(failures.size(), 1u);
  sx_test::take_error_messages();
  words.take();
  // The text after the token is said, by the calls and the flush.
  for (const std::string& piece : sx_test::word_pieces(row.after)) {
    EXPECT_EQ(sx_vesk_stream_synthesize(stream, piece.c_str(), &samples, &pcm), SX_STATUS_SUCCESS)
        << piece << ": " << ::testing::PrintToString(sx_test::take_error_messages());
    sx_vesk_pcm_delete(pcm);
  }
  EXPECT_EQ(sx_vesk_stream_flush(stream, &samples, &pcm), SX_STATUS_SUCCESS)
      << ::testing::PrintToString(sx_test::take_error_messages());
  sx_vesk_pcm_delete(pcm);
  const sx_test::Words all = words.take_all();
  ASSERT_GE(all.size(), row.said.size());
  EXPECT_EQ(sx_test::joined(sx_test::Words(all.end() - static_cast<std::ptrdiff_t>(row.said.size()), all.end()), " "),
            sx_test::joined(row.said, " "));
  sx_vesk_stream_close(stream);
  sx_test::take_error_messages();
  sx_vesk_synthesize_params_delete(params);
  sx_vesk_delete(engine);
}

INSTANTIATE_TEST_SUITE_P(Languages, UnbrokenToken, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.language); });

}  // namespace
