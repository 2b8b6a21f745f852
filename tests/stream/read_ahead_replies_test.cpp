// Short generated replies in every language that hold the shapes the rules
// read ahead for (sx_plain::read_ahead_replies: chains of terms and signs
// set apart by spaces, spaced ranges, four-digit numbers before joining
// words and closing marks, colon scores, ratings, ~ ± ½ µ, Korean and
// Japanese hyphen pairs, quoted runs of numbers), each after a word, after
// every opening mark of the language and at line and list-item starts:
// - streamed in every usual cut (one call, two pieces at a few bytes drawn
//   with the text's seed, word by word, model-like pieces, a character and
//   a byte a call) and in network chunks, a stream hands on one-shot
//   synthesis's words, pauses and model ids, and no call fails;
// - word by word, a character a call and in model-like pieces, a sentence
//   that holds a shape is handed on whole once its end mark, the next whole
//   word after it and one token of grace have come: the word after the
//   mark decides nothing before it.
// SX_TEST_READ_AHEAD_REPLIES sets how many replies a language gets, for a
// longer run by hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "stream/cut_readings.h"
#include "stream/plain_replies.h"
#include "stream/stream_words.h"
#include "support/error_stack.h"
#include "support/generated_engine.h"
#include "sx_vesk.h"

namespace {

// A sentence end inside a reply: the text through its mark, and how much of
// the text settles it (the mark, the break after it, the next whole word,
// the unit after that and a character more).
struct SentenceEnd {
  size_t through_mark;
  size_t settled;
};

bool is_end_mark(const std::string& u) {
  for (const char* m : {".", "!", "?", "…", "...", "...?", "...!", "...…", "。", "！", "？", "...？", "…！"})
    if (u == m) return true;
  return false;
}

std::vector<SentenceEnd> sentence_ends(const sx_plain::Reply& reply) {
  std::vector<SentenceEnd> out;
  const std::vector<sx_plain::Unit>& units = reply.units;
  std::vector<size_t> offset(units.size() + 1, 0);
  for (size_t i = 0; i < units.size(); ++i) offset[i + 1] = offset[i] + units[i].text.size();
  for (size_t k = 0; k < units.size(); ++k) {
    if (!is_end_mark(units[k].text)) continue;
    // The break after it, then a whole word, and a token of grace: the
    // unit after the word and a character after that.
    size_t next = k + 1;
    while (next < units.size() && !units[next].word) ++next;
    if (next + 2 >= units.size()) continue;  // settled by the flush alone
    out.push_back({offset[k + 1], offset[next + 2] + 1});
  }
  return out;
}

struct Tally {
  size_t replies = 0, cuts = 0, differ = 0, late = 0, failed = 0, refused = 0;
};

size_t replies_per_language() {
  const char* asked = getenv("SX_TEST_READ_AHEAD_REPLIES");
  return asked != nullptr && atoi(asked) > 0 ? static_cast<size_t>(atoi(asked)) : 24;
}

class ReadAheadReplies : public sx_test::LanguageWords {
 protected:

  void check(const sx_plain::Reply& reply, Tally* tally) {
    const char* language = GetParam();
    const bool spaced = sx_plain::writing(language)->spaced;
    const std::string text = reply.text();
    ++tally->replies;
    sx_test::Reading whole;
    if (!sx_test::one_shot_reading(engine_, params_, text, &whole)) {
      if (++tally->refused <= 3) {
        ADD_FAILURE() << language << " one-shot refuses \"" << text
                      << "\": " << ::testing::PrintToString(sx_test::take_error_messages());
      }
      return;
    }
    // Every cut against one-shot synthesis.
    constexpr size_t kByteCuts = 6;
    std::vector<sx_test::Cut> cuts = sx_test::usual_cuts(text, kByteCuts);
    cuts.push_back({"chunks", sx_plain::pieces(reply, sx_plain::Cut::kChunks, spaced)});
    cuts.push_back({"words", sx_plain::pieces(reply, sx_plain::Cut::kWords, spaced)});
    tally->cuts += cuts.size();
    for (const sx_test::Difference& d : sx_test::differences(engine_, params_, whole, cuts)) {
      if (d.failed != 0) ++tally->failed;
      if (d.streamed != whole) ++tally->differ;
      if (tally->differ + tally->failed <= 3) ADD_FAILURE() << sx_test::describe(language, d, whole);
    }
    sx_test::take_error_messages();
    // Each sentence is out once the next whole word after its mark has come.
    std::vector<std::pair<SentenceEnd, size_t>> ends;
    for (const SentenceEnd& end : sentence_ends(reply)) {
      sx_test::Reading before;
      if (sx_test::one_shot_reading(engine_, params_, text.substr(0, end.through_mark), &before))
        ends.push_back({end, before.words.size()});
    }
    sx_test::take_error_messages();
    if (ends.empty()) return;
    for (const sx_plain::Cut cut : {sx_plain::Cut::kWords, sx_plain::Cut::kCharacters, sx_plain::Cut::kModel}) {
      const std::vector<std::string> pieces = sx_plain::pieces(reply, cut, spaced);
      int failed = 0;
      const std::vector<sx_test::Words> calls = sx_test::streamed_words_per_call(engine_, params_, pieces, &failed);
      sx_test::take_error_messages();
      size_t fed = 0, said = 0, next = 0;
      for (size_t i = 0; i < pieces.size() && next < ends.size(); ++i) {
        fed += pieces[i].size();
        said += calls[i].size();
        for (; next < ends.size() && ends[next].first.settled <= fed; ++next) {
          if (said >= ends[next].second || ++tally->late > 3) continue;
          const size_t through = ends[next].first.through_mark;
          ADD_FAILURE() << language << " (" << sx_plain::cut_name(cut) << "): once \""
                        << text.substr(through, fed - through) << "\" has come after \""
                        << text.substr(0, through) << "\", " << said << " words and pauses are out of "
                        << ends[next].second << "; pieces \"" << sx_test::joined(pieces, "\" + \"") << "\"";
        }
      }
    }
  }
};

TEST_P(ReadAheadReplies, StreamReadsAsOneShotInEveryCutAndHandsOnFinishedSentences) {
  const char* language = GetParam();
  Tally tally;
  for (const sx_plain::Reply& reply : sx_plain::read_ahead_replies(language, replies_per_language()))
    check(reply, &tally);
  printf("%s: %zu replies, %zu cuts, %zu differ, %zu late, %zu failed, %zu refused one-shot\n", language,
         tally.replies, tally.cuts, tally.differ, tally.late, tally.failed, tally.refused);
  EXPECT_GT(tally.replies, 0u);
  EXPECT_EQ(tally.differ + tally.late + tally.failed + tally.refused, 0u);
}

INSTANTIATE_TEST_SUITE_P(Languages, ReadAheadReplies,
                         ::testing::Values("en", "de", "fr", "es", "it", "pt", "ko", "ja"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
