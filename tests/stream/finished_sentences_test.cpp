// A finished sentence goes on at its mark: where an end mark stands right
// after a word and nothing in the sentence waits for a later word, every
// word up to the mark is handed on in the call that brings the character
// after the mark (its space, its line feed or the next sentence's first
// character). Generated replies of a few such sentences in every language,
// the last word before each mark a plain word or, in Korean and Japanese,
// a number with its counter or currency and the copula glued before the
// mark; fed word by word, a character a call and as a language model sends
// them, and read as one-shot synthesis reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stream/cut_readings.h"
#include "stream/plain_replies.h"
#include "stream/stream_words.h"
#include "support/error_stack.h"
#include "support/generated_engine.h"
#include "sx_vesk.h"

namespace {

// Words glued before the mark that no rule reads with what follows it.
std::vector<std::string> glued_endings(const std::string& language) {
  if (language == "ko") return {"5,000원입니다", "3개입니다", "8입니다", "20분이에요", "12,000원이에요"};
  if (language == "ja") return {"5,000円です", "3個です", "8です", "20分です", "12,000円でした"};
  return {};
}

struct Reply {
  sx_plain::Reply reply;
  std::vector<size_t> marks_end;  // the bytes through each end mark followed by more text
};

std::vector<Reply> finished_replies(const std::string& language, size_t count) {
  const sx_plain::Writing* w = sx_plain::writing(language);
  const std::vector<std::string> endings = glued_endings(language);
  sx_plain::Random r{sx_plain::language_seed(language, 0x51ed270bu)};
  std::vector<Reply> out;
  for (size_t i = 0; i < count; ++i) {
    Reply reply;
    std::vector<sx_plain::Unit>& units = reply.reply.units;
    const uint32_t sentences = 2 + r.below(2);
    size_t bytes = 0;
    auto unit = [&](const std::string& text, bool word) {
      units.push_back({text, word, word});
      bytes += text.size();
    };
    for (uint32_t s = 0; s < sentences; ++s) {
      if (s > 0) {
        reply.marks_end.push_back(bytes);
        if (r.chance(30)) {
          unit("\n", false);
        } else if (w->spaced) {
          unit(" ", false);
        }
      }
      unit(r.pick(w->starters), true);
      for (uint32_t k = r.below(3); k > 0; --k) {
        if (w->spaced) unit(" ", false);
        unit(r.pick(w->words), true);
      }
      if (w->spaced) unit(" ", false);
      if (!endings.empty() && r.chance(60)) {
        unit(r.pick(endings), true);
      } else {
        unit(r.pick(w->words), true);
      }
      // An end mark proper: no ellipsis, which leaves the sentence open.
      std::string mark;
      do {
        mark = r.pick(w->ends);
      } while (mark != "." && mark != "!" && mark != "?" && mark != "。" && mark != "！" && mark != "？");
      if (w->space_before_marks && (mark == "!" || mark == "?")) unit(" ", false);
      unit(mark, false);
    }
    out.push_back(reply);
  }
  return out;
}

class FinishedSentences : public sx_test::LanguageWords {};

TEST_P(FinishedSentences, GoOnWithTheCharacterAfterTheirMark) {
  const char* language = GetParam();
  const bool spaced = sx_plain::writing(language)->spaced;
  size_t late = 0, differ = 0, sentences = 0;
  for (const Reply& reply : finished_replies(language, 12)) {
    const std::string text = reply.reply.text();
    sx_test::Reading whole;
    ASSERT_TRUE(sx_test::one_shot_reading(engine_, params_, text, &whole)) << text;
    std::vector<size_t> said_through;
    for (const size_t end : reply.marks_end) {
      sx_test::Reading before;
      ASSERT_TRUE(sx_test::one_shot_reading(engine_, params_, text.substr(0, end), &before)) << text;
      said_through.push_back(before.words.size());
    }
    sentences += said_through.size();
    for (const sx_plain::Cut cut : {sx_plain::Cut::kWords, sx_plain::Cut::kCharacters, sx_plain::Cut::kModel}) {
      const std::vector<std::string> pieces = sx_plain::pieces(reply.reply, cut, spaced);
      int failed = 0;
      const std::vector<sx_test::Words> calls = sx_test::streamed_words_per_call(engine_, params_, pieces, &failed);
      EXPECT_EQ(failed, 0) << text;
      sx_test::Words all;
      size_t fed = 0, said = 0, next = 0;
      for (size_t i = 0; i < calls.size(); ++i) {
        all.insert(all.end(), calls[i].begin(), calls[i].end());
        if (i >= pieces.size()) break;
        fed += pieces[i].size();
        said += calls[i].size();
        for (; next < reply.marks_end.size() && reply.marks_end[next] < fed; ++next) {
          if (said >= said_through[next] || ++late > 3) continue;
          ADD_FAILURE() << language << " (" << sx_plain::cut_name(cut) << "): " << said << " of "
                        << said_through[next] << " words and pauses out once \""
                        << text.substr(0, reply.marks_end[next] + 1) << "\" has come; pieces \""
                        << sx_test::joined(pieces, "\" + \"") << "\"";
        }
      }
      if (all != whole.words && ++differ <= 3) {
        ADD_FAILURE() << language << " (" << sx_plain::cut_name(cut) << ") \"" << text
                      << "\"\n  one-shot: " << sx_test::joined(whole.words, " ")
                      << "\n  streamed: " << sx_test::joined(all, " ");
      }
    }
    sx_test::take_error_messages();
  }
  EXPECT_GT(sentences, 0u);
  EXPECT_EQ(late + differ, 0u);
}

INSTANTIATE_TEST_SUITE_P(Languages, FinishedSentences,
                         ::testing::Values("en", "de", "fr", "es", "it", "pt", "ko", "ja"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
