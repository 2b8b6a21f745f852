// A Japanese stream hands the phonemiser the words and marks one-shot
// synthesis hands it, however the text is cut, and hands plain text on no
// later than it did when the analyser's words were cut by script changes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "modelwriter/model.h"
#include "stream/japanese_texts.h"
#include "stream/stream_words.h"
#include "support/error_stack.h"
#include "support/files.h"
#include "sx_vesk.h"

namespace {

// Two-piece cuts per text at byte positions drawn from a seed; the
// benchmark program stream_japanese_cuts takes every byte.
constexpr size_t kByteCuts = 12;
// The table is said in this many parts, one test each, so that they run side
// by side.
constexpr size_t kParts = 8;

class JapaneseStream : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = sx_test::temp_path("japanese_stream_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".sx");
    ASSERT_TRUE(sx_model::write_file(path_, sx_model::build_model(sx_model::make_spec("ja")).data()));
    ASSERT_EQ(sx_vesk_init(path_.c_str(), "cpu:1", &engine_), SX_STATUS_SUCCESS)
        << ::testing::PrintToString(sx_test::take_error_messages());
    ASSERT_EQ(sx_vesk_synthesize_params_init(&params_), SX_STATUS_SUCCESS);
  }
  void TearDown() override {
    sx_vesk_synthesize_params_delete(params_);
    sx_vesk_delete(engine_);
    std::remove(path_.c_str());
  }

  std::string path_;
  sx_vesk_t* engine_ = nullptr;
  sx_vesk_synthesize_params_t* params_ = nullptr;
};

// Texts cut where a holder that kept only the last words for another
// analysis, or a second classification of tokens already classified, read
// them otherwise: grouped amounts cut inside their groups, a telephone
// number, units and times after a bracket or quote, a decimal point, a line
// feed after a sentence mark and a run of ideographs the next piece cuts
// otherwise. Each says what one-shot synthesis says of the whole text.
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
  };
  for (const std::vector<std::string>& pieces : cases) {
    const std::string text = sx_test::joined(pieces, "");
    sx_test::Words whole;
    ASSERT_TRUE(sx_test::one_shot_words(engine_, params_, text, &whole)) << text;
    int failed = 0;
    EXPECT_EQ(sx_test::joined(sx_test::streamed_words(engine_, params_, pieces, &failed), " "),
              sx_test::joined(whole, " "))
        << "\"" << sx_test::joined(pieces, "\" + \"") << "\"";
    EXPECT_EQ(failed, 0) << text;
  }
}

// Plain text fed one character a call is handed on no later than when the
// analyser's last words were held until the script changed: after each
// call, at least as many words and marks as counted then, and "、" and "。"
// at the call that brings them.
TEST_F(JapaneseStream, PlainTextIsHandedOnNoLaterThanBefore) {
  const struct {
    const char* text;
    std::vector<size_t> before;  // words handed on after each call, counted before
  } rows[] = {
      {"私は猫、犬です。今日は雨です。", {0, 0, 0, 0, 0, 2, 2, 4, 4, 4, 5, 5, 7, 7, 9}},
      {"東京に行く？はい、行く！", {0, 0, 0, 0, 0, 0, 1, 1, 3, 3, 5, 5}},
      {"彼は「猫です」と言った。", {0, 0, 0, 0, 0, 0, 2, 2, 4, 4, 4, 6}},
      {"今日は（たぶん）雨です。", {0, 0, 0, 0, 0, 0, 0, 2, 2, 3, 3, 5}},
      {"理由：猫です。", {0, 0, 0, 0, 0, 0, 2}},
      {"猫です。\n犬です。", {0, 0, 0, 0, 0, 1, 1, 1, 3}},
      {"東京都に行く。12時に行く。", {0, 0, 0, 0, 0, 0, 0, 1, 1, 3, 3, 4, 4, 6}},
  };
  for (const auto& row : rows) {
    const std::vector<std::string> characters = sx_test::utf8_characters(row.text);
    ASSERT_EQ(characters.size(), row.before.size()) << row.text;
    int failed = 0;
    const std::vector<sx_test::Words> per_call =
        sx_test::streamed_words_per_call(engine_, params_, characters, &failed);
    EXPECT_EQ(failed, 0) << row.text;
    size_t handed = 0;
    for (size_t i = 0; i < characters.size() && i < per_call.size(); ++i) {
      handed += per_call[i].size();
      EXPECT_GE(handed, row.before[i]) << row.text << " after \"" << characters[i] << "\" (call " << i + 1 << ")";
      // "、" and "。" after a word go with the call that brings them.
      if (characters[i] == "、" || characters[i] == "。") {
        EXPECT_TRUE(!per_call[i].empty() && per_call[i].back() == characters[i])
            << row.text << " call " << i + 1 << ": " << sx_test::joined(per_call[i], " ");
      }
    }
  }
}

class JapaneseStreamPart : public JapaneseStream, public ::testing::WithParamInterface<size_t> {};

TEST_P(JapaneseStreamPart, EveryCutSaysTheWordsAndMarksOfOneShot) {
  const std::vector<std::string>& texts = sx_test::japanese_texts();
  for (size_t i = GetParam(); i < texts.size(); i += kParts) {
    const std::string& text = texts[i];
    sx_test::Words whole;
    if (!sx_test::one_shot_words(engine_, params_, text, &whole)) {
      ADD_FAILURE() << "one-shot synthesis refuses " << text << ": "
                    << ::testing::PrintToString(sx_test::take_error_messages());
      continue;
    }
    int wrong = 0;
    for (const sx_test::Cut& cut : sx_test::japanese_cuts(text, kByteCuts, static_cast<uint32_t>(i + 1))) {
      int failed = 0;
      const sx_test::Words streamed = sx_test::streamed_words(engine_, params_, cut.pieces, &failed);
      EXPECT_EQ(failed, 0) << text << " (" << cut.name << ")";
      if (streamed != whole && ++wrong <= 3) {
        ADD_FAILURE() << "\"" << sx_test::joined(cut.pieces, "\" + \"") << "\" (" << cut.name
                      << ")\n  one-shot: " << sx_test::joined(whole, " ")
                      << "\n  streamed: " << sx_test::joined(streamed, " ");
      }
    }
    EXPECT_EQ(wrong, 0) << text << ": cuts read otherwise";
    sx_test::take_error_messages();
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, JapaneseStreamPart, ::testing::Range<size_t>(0, kParts));

}  // namespace
