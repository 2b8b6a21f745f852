// A stream fed one unbroken run longer than the text it may hold (the
// model's character limit) in small pieces: no call fails, whatever the
// run goes on with. Where a piece would take the held run past the limit,
// the run is cut there: the held part is said as it stands, as one-shot
// synthesis says that part alone, and the piece begins the next part; each
// part is said once. The text after the run is said as usual.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stream/stream_words.h"
#include "support/error_stack.h"
#include "support/generated_engine.h"
#include "sx_vesk.h"

namespace {

std::string repeated(const std::string& unit, size_t bytes) {
  std::string s;
  while (s.size() < bytes) s += unit;
  return s;
}

struct Row {
  const char* language;
  std::string token;
  size_t piece;  // bytes a call (whole characters)
  // The text after the token and the words it reads as.
  const char* after;
  std::vector<std::string> said;
};

const Row kRows[] = {
    {"en", repeated("won", 1500), 7, " Then we walked home.", {"THEN", "WE", "WALKED", "HOME", "."}},
    // Signed amounts glued to one another: the run holds marks after which
    // a phrase may end, so the held part is shorter than the run.
    {"en", repeated("-$1,500.5", 2100), 3, " Then we walked home.", {"THEN", "WE", "WALKED", "HOME", "."}},
    {"de", std::string(2100, '9'), 7, " Dann gingen wir heim.", {"DANN", "GINGEN", "WIR", "HEIM", "."}},
    {"ko", repeated("가", 2400), 3, " 감사합니다.", {"감사합니다", "."}},
    // Japanese writes a sentence without spaces: the analyser cuts it.
    {"ja", repeated("あいうえお", 2400), 6, "。ありがとう。", {"。", "ありがとう", "。"}},
};

class UnbrokenToken : public ::testing::TestWithParam<Row> {};

TEST_P(UnbrokenToken, NoCallFailsAndEachPartIsSaidOnce) {
  const Row& row = GetParam();
  sx_vesk_t* engine = sx_test::words_engine(row.language);
  ASSERT_NE(engine, nullptr) << ::testing::PrintToString(sx_test::take_error_messages());
  int32_t limit = 0;
  ASSERT_EQ(sx_vesk_max_character_limit(engine, &limit), SX_STATUS_SUCCESS);
  sx_vesk_synthesize_params_t* params = nullptr;
  ASSERT_EQ(sx_vesk_synthesize_params_init(&params), SX_STATUS_SUCCESS);
  ASSERT_EQ(sx_vesk_synthesize_params_set_random_state(params, 5), SX_STATUS_SUCCESS);

  std::vector<std::string> pieces;
  for (size_t at = 0; at < row.token.size(); at += row.piece) pieces.push_back(row.token.substr(at, row.piece));
  for (const std::string& piece : sx_test::word_pieces(row.after)) pieces.push_back(piece);
  int failed = 0;
  const std::vector<sx_test::Words> per_call = sx_test::streamed_words_per_call(engine, params, pieces, &failed);
  EXPECT_EQ(failed, 0) << ::testing::PrintToString(sx_test::take_error_messages());
  sx_test::Words all;
  for (const sx_test::Words& call : per_call) all.insert(all.end(), call.begin(), call.end());
  ASSERT_GE(all.size(), row.said.size());
  EXPECT_EQ(sx_test::joined(sx_test::Words(all.end() - static_cast<std::ptrdiff_t>(row.said.size()), all.end()), " "),
            sx_test::joined(row.said, " "));

  // Where the held text is one open run, it is cut once the next piece
  // would pass the limit: the run is said as one-shot synthesis says those
  // parts one after another.
  if (std::string(row.language) != "ja" && row.token.find_first_of(",.") == std::string::npos) {
    sx_test::Words parts;
    size_t start = 0, end = 0;
    while (start < row.token.size()) {
      end = start;
      while (end < row.token.size() && end - start + row.piece <= static_cast<size_t>(limit)) end += row.piece;
      sx_test::Words words;
      ASSERT_TRUE(sx_test::one_shot_words(engine, params, row.token.substr(start, end - start), &words));
      if (!words.empty() && (words.back() == "." || words.back() == "?")) words.pop_back();
      parts.insert(parts.end(), words.begin(), words.end());
      start = end;
    }
    EXPECT_EQ(sx_test::joined(sx_test::Words(all.begin(), all.end() - static_cast<std::ptrdiff_t>(row.said.size())), " "),
              sx_test::joined(parts, " "));
  }
  sx_test::take_error_messages();
  sx_vesk_synthesize_params_delete(params);
  sx_vesk_delete(engine);
}

INSTANTIATE_TEST_SUITE_P(Languages, UnbrokenToken, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           return std::string(info.param.language) + std::to_string(info.index);
                         });

}  // namespace
