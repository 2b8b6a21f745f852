// A Japanese stream hands the phonemiser the words and marks one-shot
// synthesis hands it, however the text is cut.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "stream/japanese_texts.h"
#include "stream/stream_words.h"
#include "support/error_stack.h"
#include "support/generated_engine.h"
#include "sx_vesk.h"

namespace {

// Two-piece cuts per text at byte positions drawn from a seed; the
// benchmark program bench_stream_cuts takes every byte.
constexpr size_t kByteCuts = 12;
// The table is said in this many parts, one test each, so that they run side
// by side.
constexpr size_t kParts = 8;

class JapaneseStream : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = sx_test::words_engine("ja");
    ASSERT_NE(engine_, nullptr) << ::testing::PrintToString(sx_test::take_error_messages());
    ASSERT_EQ(sx_vesk_synthesize_params_init(&params_), SX_STATUS_SUCCESS);
  }
  void TearDown() override {
    sx_vesk_synthesize_params_delete(params_);
    sx_vesk_delete(engine_);
  }

  sx_vesk_t* engine_ = nullptr;
  sx_vesk_synthesize_params_t* params_ = nullptr;
};

// Texts cut where a holder that kept only the last words for another
// analysis, or a second classification of tokens already classified, read
// them otherwise: grouped amounts cut inside their groups, a telephone
// number, units and times after a bracket or quote, a decimal point, a line
// feed after a sentence mark and a run of ideographs the next piece cuts
// otherwise, marks before a line feed or a space. Each says what one-shot
// synthesis says of the whole text.
TEST_F(JapaneseStream, PiecesSayWhatTheWholeTextSays) {
  const std::vector<std::vector<std::string>> cases = {
      {"価格は12,345,678円", "です。"},
      {"1,234,5", "67円"},
      {"83,011,562", " x"},
      {"人口は1,234,567", "人です。"},
      {"03-1234-5678"},
      {"（1,234"},
      {"（142 GHz明日の）"},
      {"「07:02:43出発する」"},
      {"419.41m²のGBP 45,442,407に"},
      {"3.5Wです"},
      {".3W"},
      {"猫です。\n犬", "です。"},
      {"猫です。", "\n犬です。"},
      {"65軒学校新幹", "線で"},
      {"はい、わかりました！", "\nでは", "、始めましょう。"},
      {"はい！", "\nお（犬）です。"},
      {"猫です！", "\n（犬）です。"},
      {"答え：21:26です。", "\n犬です。"},
      // Letters read one by one, the second run of them like the first; a
      // run whose dash is dropped; a mark inside a run of letters and
      // digits the next piece goes on with; a "." or ":" after marks, which
      // a later piece may still make part of an address.
      {"km・歩いたkm", "¥100?"},
      {"?カメラ-?", "3.5/："},
      {"abc.com1234!3.5』12:", "30」 ！"},
      {"猫:abc.com1/2』!1/2！12:30", "abc.com！10日"},
      {"はい『:「?「- .", "、- ."},
      {"?！確認！。・:", "：1/2-"},
      {":」- はい- -\n .", "?.『東京"},
  };
  for (const std::vector<std::string>& pieces : cases) {
    const std::string text = sx_test::joined(pieces, "");
    sx_test::Reading whole;
    ASSERT_TRUE(sx_test::one_shot_reading(engine_, params_, text, &whole)) << text;
    const std::vector<sx_test::Difference> found =
        sx_test::differences(engine_, params_, whole, {{"given pieces", pieces}});
    for (const sx_test::Difference& d : found) ADD_FAILURE() << sx_test::describe("ja", d, whole);
  }
}

class JapaneseStreamPart : public JapaneseStream, public ::testing::WithParamInterface<size_t> {};

TEST_P(JapaneseStreamPart, EveryCutSaysTheWordsAndMarksOfOneShot) {
  const std::vector<std::string>& texts = sx_test::japanese_texts();
  for (size_t i = GetParam(); i < texts.size(); i += kParts) {
    const std::string& text = texts[i];
    sx_test::Reading whole;
    if (!sx_test::one_shot_reading(engine_, params_, text, &whole)) {
      ADD_FAILURE() << "one-shot synthesis refuses " << text << ": "
                    << ::testing::PrintToString(sx_test::take_error_messages());
      continue;
    }
    const std::vector<sx_test::Difference> found = sx_test::differences(
        engine_, params_, whole, sx_test::japanese_cuts(text, kByteCuts, static_cast<uint32_t>(i + 1)));
    for (size_t k = 0; k < found.size() && k < 3; ++k) ADD_FAILURE() << sx_test::describe("ja", found[k], whole);
    EXPECT_TRUE(found.empty()) << text << ": " << found.size() << " cuts read otherwise";
    sx_test::take_error_messages();
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, JapaneseStreamPart, ::testing::Range<size_t>(0, kParts));

}  // namespace
