// Formulas whose chain of spaced dashes and signs runs to the end of the
// pending text: the search for a phrase end walks along the chain towards
// the text's end and must stop at the last token, whatever the language and
// however the text is cut. Each text is streamed in one call and a flush,
// word by word and a character a call, in every language, and the stream
// hands on the words one-shot synthesis does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stream/stream_words.h"
#include "support/error_stack.h"
#include "support/generated_engine.h"
#include "sx_vesk.h"

namespace {

using sx_test::Cut;
using sx_test::Words;

// Each text as a whole and, where given, the pieces it is also fed in.
struct Row {
  const char* text;
  std::vector<std::string> pieces;
};

const Row kRows[] = {
    {"10 - 3 - 2 = 5", {}},
    {"Il conto: 12 - 4 - 3 = 5.", {}},
    {"x - 5 - 3 = 0", {}},
    {"a - b - c = 0", {}},
    {"≤5 - 0 - 0 ", {"≤5 - 0 - 0", " "}},
    {"Costa ≤5 - 10 - 20", {}},
    {"x≤ - a - y ", {}},
    {"(x - y) - x × 2", {}},
    {"x - y) - x ×", {}},
    {"(x - y) - (x ×", {}},
};

const char* const kLanguages[] = {"en", "de", "fr", "es", "it", "pt", "ko", "ja"};

class FormulaChainWalks : public ::testing::TestWithParam<const char*> {};

TEST_P(FormulaChainWalks, StreamReadsAsOneShotInEveryCut) {
  const char* language = GetParam();
  sx_vesk_t* engine = sx_test::words_engine(language);
  ASSERT_NE(engine, nullptr) << ::testing::PrintToString(sx_test::take_error_messages());
  sx_vesk_synthesize_params_t* params = nullptr;
  ASSERT_EQ(sx_vesk_synthesize_params_init(&params), SX_STATUS_SUCCESS);
  ASSERT_EQ(sx_vesk_synthesize_params_set_random_state(params, 5), SX_STATUS_SUCCESS);
  for (const Row& row : kRows) {
    Words whole;
    ASSERT_TRUE(sx_test::one_shot_words(engine, params, row.text, &whole))
        << row.text << ": " << ::testing::PrintToString(sx_test::take_error_messages());
    std::vector<Cut> cuts = {{"one call", {row.text}},
                             {"words", sx_test::word_pieces(row.text)},
                             {"a character a call", sx_test::character_pieces(row.text)}};
    if (!row.pieces.empty()) cuts.push_back({"given pieces", row.pieces});
    for (const Cut& cut : cuts) {
      int failed = 0;
      const Words streamed = sx_test::streamed_words(engine, params, cut.pieces, &failed);
      EXPECT_EQ(failed, 0) << language << " " << row.text << " (" << cut.name << ")";
      EXPECT_EQ(sx_test::joined(streamed, " "), sx_test::joined(whole, " "))
          << language << " \"" << sx_test::joined(cut.pieces, "\" + \"") << "\" (" << cut.name << ")";
    }
  }
  sx_test::take_error_messages();
  sx_vesk_synthesize_params_delete(params);
  sx_vesk_delete(engine);
}

INSTANTIATE_TEST_SUITE_P(Languages, FormulaChainWalks, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
