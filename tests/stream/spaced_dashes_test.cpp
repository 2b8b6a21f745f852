// A dash set apart by spaces between two terms (a minus where the token
// after the second term shows a formula, a range of numbers, times or
// amounts read as written without the spaces, a pause before a word) is
// settled by that token at the latest: a stream hands the words before it
// on as soon as it is in, and never holds a finished sentence for a dash in
// a later one. Each row is fed word by word, a character a call and in
// model-like pieces; once the text up to the "|" is in, the words handed on
// must reach the count given. Word by word the words after every call are
// also given where the row pins them. The one-shot readings, and the same
// texts in every cut, are in the case files' section on semicolons and the
// formula minus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stream/stream_words.h"
#include "support/error_stack.h"
#include "support/generated_engine.h"
#include "sx_vesk.h"

namespace {

using sx_test::Words;

struct Row {
  const char* language;
  // The text; the words of the text before the "|" are settled once it is
  // in.
  const char* text;
  // The words and pauses handed on once the text before the "|" is in,
  // counted from the start, at least.
  size_t settled;
  // Word by word: the words handed on after each call and after the
  // flush; empty: not checked.
  std::vector<size_t> word_by_word;
};

const Row kRows[] = {
    // A range: the unit after its second end settles it.
    {"en", "It takes 10 - 20 minutes to |get there by car.", 7, {1, 2, 2, 2, 2, 2, 7, 8, 9, 10, 10, 12}},
    {"en", "Bake for 25 - 30 minutes until |golden", 8, {1, 2, 2, 2, 2, 2, 8, 8, 9}},
    {"de", "Es dauert 10 - 20 Minuten bis |dorthin.", 7, {}},
    {"fr", "Comptez 10 - 20 minutes pour y |aller.", 7, {1, 1, 1, 1, 1, 1, 7, 7, 9}},
    // Korean hands a number on with the word after its particle, a range
    // written without spaces too (1, 1, 1, 7).
    {"ko", "약 10 - 20명이 |왔어요.", 1, {1, 1, 1, 1, 1, 7}},
    // A one-letter word and a word after it: the dash is a pause.
    {"en", "Use A - B testing to |compare", 5, {1, 2, 2, 2, 4, 5, 5, 6}},
    {"en", "Set x = 5 - a safe default for |now.", 7, {1, 2, 2, 3, 3, 3, 3, 7, 8, 8, 10}},
    // A minus: the sign after the second term settles it.
    {"en", "If x - 20 > 0, stop |it now.", 9, {1, 2, 2, 2, 2, 2, 9, 10, 10, 12}},
    {"es", "Si x - 3 > 0, entonces x |> 3.", 8, {1, 2, 2, 2, 2, 2, 2, 10, 10, 10, 14}},
    // Finished sentences before an equation go on at once.
    {"ko", "좋은 질문이에요! 방정식을 풀어 볼게요. |x - 6 = 10이면 x는 16입니다.", 7,
     {1, 3, 4, 5, 7, 7, 7, 7, 8, 11, 13, 13, 18}},
    {"en", "Good question! Let me solve it. |x - 6 = 10, so x is 16.", 7, {}},
};

class SpacedDashes : public ::testing::TestWithParam<Row> {};

std::string without_mark(const std::string& text) {
  const size_t at = text.find('|');
  return at == std::string::npos ? text : text.substr(0, at) + text.substr(at + 1);
}

TEST_P(SpacedDashes, SettledWordsGoOnByTheTokenAfterTheSecondTerm) {
  const Row& row = GetParam();
  sx_vesk_t* engine = sx_test::words_engine(row.language);
  ASSERT_NE(engine, nullptr) << ::testing::PrintToString(sx_test::take_error_messages());
  sx_vesk_synthesize_params_t* params = nullptr;
  ASSERT_EQ(sx_vesk_synthesize_params_init(&params), SX_STATUS_SUCCESS);
  ASSERT_EQ(sx_vesk_synthesize_params_set_random_state(params, 5), SX_STATUS_SUCCESS);
  const std::string marked = row.text;
  const std::string text = without_mark(marked);
  const size_t settled_at = marked.find('|');
  Words whole;
  ASSERT_TRUE(sx_test::one_shot_words(engine, params, text, &whole));
  const struct {
    const char* name;
    std::vector<std::string> pieces;
  } cuts[] = {{"word by word", sx_test::word_pieces(text)},
              {"a character a call", sx_test::character_pieces(text)},
              {"model-like pieces", sx_test::model_pieces(text)}};
  for (const auto& cut : cuts) {
    int failed = 0;
    const std::vector<Words> calls = sx_test::streamed_words_per_call(engine, params, cut.pieces, &failed);
    EXPECT_EQ(failed, 0) << text << " (" << cut.name << ")";
    ASSERT_EQ(calls.size(), cut.pieces.size() + 1);
    std::vector<size_t> counts;
    Words streamed;
    size_t bytes = 0, when_settled = 0;
    bool seen = false;
    for (size_t i = 0; i < calls.size(); ++i) {
      streamed.insert(streamed.end(), calls[i].begin(), calls[i].end());
      counts.push_back(streamed.size());
      if (i < cut.pieces.size()) bytes += cut.pieces[i].size();
      if (!seen && bytes >= settled_at) {
        when_settled = streamed.size();
        seen = true;
      }
    }
    EXPECT_EQ(sx_test::joined(streamed, " "), sx_test::joined(whole, " ")) << text << " (" << cut.name << ")";
    EXPECT_GE(when_settled, row.settled) << text << " (" << cut.name << "): handed on per call "
                                         << ::testing::PrintToString(counts);
    if (cut.name == std::string("word by word") && !row.word_by_word.empty()) {
      EXPECT_EQ(counts, row.word_by_word) << text;
    }
  }
  sx_vesk_synthesize_params_delete(params);
  sx_vesk_delete(engine);
}

std::string row_name(const ::testing::TestParamInfo<Row>& info) {
  return std::string(info.param.language) + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Rows, SpacedDashes, ::testing::ValuesIn(kRows), row_name);

}  // namespace
