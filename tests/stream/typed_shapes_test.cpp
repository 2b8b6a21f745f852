// Generated chat replies that hold the typed tokens of each language's text
// rules (prices with the sign or code apart or glued, codes, grouped,
// spaced and dotted thousands, dates, month short forms, times, telephone
// numbers, custom pronunciations) after opening quotes and brackets, after
// "word、" or "word, ", after list marks and at line starts
// (sx_plain::shape_replies), replies that hold amounts with scale words,
// currency codes and runs of numbers, at line ends too
// (sx_plain::amount_replies), and plain replies, fed a character a call,
// word by word, as a language model sends them and in network chunks that
// end inside the next word:
// - the stream hands on one-shot synthesis's words, pauses and ids, and no
//   call fails;
// - a call that brings the end of a phrase after a plain word ("word,",
//   "word.", "word。" and what settles it: the next space or line feed in
//   the languages written with spaces, the mark itself in Japanese, or the
//   end of a typed token glued to it) has
//   handed on every word and pause up to that mark: in Japanese whatever
//   the phrase holds, with spaces where the phrase is plain words;
// - replies past the character limit are fed without a call failing, and
//   the phrases in them are handed on as they end.
// SX_TEST_SHAPE_REPLIES sets how many replies of each kind a language
// gets, for a longer run by hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "stream/plain_replies.h"
#include "stream/stream_words.h"
#include "support/error_stack.h"
#include "support/generated_engine.h"
#include "sx_vesk.h"

namespace {

// A place in a reply where a phrase ends after a plain word: the text up
// to and with its mark, and how much of the text a stream must have been
// fed for the phrase to have settled.
struct PhraseEnd {
  size_t through_mark;
  size_t settled;
};

bool is_closer(const std::string& u) {
  for (const char* c : {")", "]", "\"", "”", "’", "»", "」", "』", "）"})
    if (u == c) return true;
  return false;
}

std::vector<PhraseEnd> phrase_ends(const sx_plain::Reply& reply, bool spaced) {
  std::vector<PhraseEnd> out;
  const std::vector<sx_plain::Unit>& units = reply.units;
  std::vector<size_t> offset(units.size() + 1, 0);
  for (size_t i = 0; i < units.size(); ++i) offset[i + 1] = offset[i] + units[i].text.size();
  for (size_t k = 0; k + 1 < units.size(); ++k) {
    if (!units[k].plain) continue;
    // With spaces, only a sentence of plain words stands at once at each
    // phrase end: a typed token, or a list number ("2, "), may still be
    // read with the words after it ("May 3 and 2020"), so its phrase waits
    // for one whole word after the cut.
    bool plain = true;
    for (size_t b = k; spaced && b > 0 && plain; --b) {
      const sx_plain::Unit& u = units[b - 1];
      if (u.text == "." || u.text == "!" || u.text == "?" || u.text == "\n") break;
      plain = (!u.word || u.plain) && u.text.find_first_of("0123456789") == std::string::npos;
    }
    if (!plain) continue;
    size_t m = k + 1;
    if (spaced && units[m].text == " " && m + 1 < units.size()) ++m;  // French " !"
    const std::string& mark = units[m].text;
    const bool ends = spaced ? (mark == "," || mark == "." || mark == "!" || mark == "?")
                             : (mark == "。" || mark == "、");
    if (!ends) continue;
    size_t after = m + 1;
    while (after < units.size() && is_closer(units[after].text)) ++after;
    if (spaced && after >= units.size()) continue;  // settled by the flush alone
    size_t settled = spaced ? offset[after] + 1 : offset[m + 1];
    // A Japanese mark glued to the digits or letters of a typed token
    // ("、2024", "、¥1", "、USD 10.50") is in one run with them, which
    // stands once the whole token has ended.
    if (!spaced && after < units.size() && units[after].word && !units[after].plain) {
      size_t rest = after + 1;
      while (rest + 1 < units.size() && units[rest].text == " " && units[rest + 1].word && !units[rest + 1].plain)
        rest += 2;
      if (rest >= units.size()) continue;
      settled = offset[rest] + 1;
    }
    out.push_back({offset[m + 1], settled});
  }
  return out;
}

struct Tally {
  size_t cuts = 0, differ = 0, late = 0, failed = 0, refused = 0;
};

class TypedShapes : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    engine_ = sx_test::words_engine(GetParam());
    ASSERT_NE(engine_, nullptr) << ::testing::PrintToString(sx_test::take_error_messages());
    ASSERT_EQ(sx_vesk_synthesize_params_init(&params_), SX_STATUS_SUCCESS);
    ASSERT_EQ(sx_vesk_synthesize_params_set_random_state(params_, 3), SX_STATUS_SUCCESS);
    int32_t limit = 0;
    ASSERT_EQ(sx_vesk_max_character_limit(engine_, &limit), SX_STATUS_SUCCESS);
    limit_ = static_cast<size_t>(limit);
  }
  void TearDown() override {
    sx_vesk_synthesize_params_delete(params_);
    sx_vesk_delete(engine_);
  }

  // Feeds the reply in the three cuts and counts what differs; the first
  // few faults are reported.
  void check(const sx_plain::Reply& reply, Tally* tally) {
    const char* language = GetParam();
    const bool spaced = sx_plain::writing(language)->spaced;
    const std::string text = reply.text();
    const bool whole_fits = text.size() <= limit_;
    sx_test::Reading whole;
    if (whole_fits && !sx_test::one_shot_reading(engine_, params_, text, &whole)) {
      if (++tally->refused <= 3) {
        ADD_FAILURE() << language << " one-shot refuses \"" << text
                      << "\": " << ::testing::PrintToString(sx_test::take_error_messages());
      }
      return;
    }
    // The words said up to each phrase end, read one-shot.
    std::vector<std::pair<PhraseEnd, size_t>> ends;
    for (const PhraseEnd& end : phrase_ends(reply, spaced)) {
      if (end.through_mark > limit_) break;
      sx_test::Reading before;
      if (sx_test::one_shot_reading(engine_, params_, text.substr(0, end.through_mark), &before))
        ends.push_back({end, before.words.size()});
    }
    sx_test::take_error_messages();
    for (const sx_plain::Cut cut : {sx_plain::Cut::kCharacters, sx_plain::Cut::kWords, sx_plain::Cut::kModel,
                                    sx_plain::Cut::kChunks}) {
      const std::vector<std::string> pieces = sx_plain::pieces(reply, cut, spaced);
      ++tally->cuts;
      int failed = 0;
      sx_test::Ids ids;
      const std::vector<sx_test::Words> calls =
          sx_test::streamed_words_per_call(engine_, params_, pieces, &failed, &ids);
      sx_test::take_error_messages();
      sx_test::Reading streamed;
      for (const sx_test::Words& call : calls) streamed.words.insert(streamed.words.end(), call.begin(), call.end());
      streamed.ids = ids;
      const sx_test::Cut named{sx_plain::cut_name(cut), pieces};
      if (failed != 0) {
        ++tally->failed;
        if (tally->failed <= 3) {
          ADD_FAILURE() << language << " \"" << text << "\" (" << named.name << "): " << failed << " calls failed";
        }
      }
      if (whole_fits && streamed != whole) {
        ++tally->differ;
        if (tally->differ <= 3) {
          ADD_FAILURE() << sx_test::describe(language, {named, streamed, failed}, whole);
        }
      }
      // Each phrase end's words are out once the call that settles it
      // returns.
      size_t fed = 0, said = 0, next = 0;
      for (size_t i = 0; i < pieces.size() && next < ends.size(); ++i) {
        fed += pieces[i].size();
        said += calls[i].size();
        while (next < ends.size() && ends[next].first.settled <= fed) {
          if (said < ends[next].second) {
            ++tally->late;
            if (tally->late <= 3) {
              const size_t through = ends[next].first.through_mark;
              const size_t from = through > 80 ? through - 80 : 0;
              ADD_FAILURE() << language << " (" << named.name << ", " << pieces.size() << " pieces): once \""
                            << text.substr(through, fed - through) << "\" has come after \"…"
                            << text.substr(from, through - from) << "\", " << said << " words and pauses are out of "
                            << ends[next].second << "; the whole text:\n" << text;
            }
          }
          ++next;
        }
      }
    }
  }

  sx_vesk_t* engine_ = nullptr;
  sx_vesk_synthesize_params_t* params_ = nullptr;
  size_t limit_ = 0;
};

size_t replies_per_kind(size_t usual) {
  const char* asked = getenv("SX_TEST_SHAPE_REPLIES");
  return asked != nullptr && atoi(asked) > 0 ? static_cast<size_t>(atoi(asked)) : usual;
}

TEST_P(TypedShapes, StreamReadsAsOneShotAndHandsOnEachPhraseAsItEnds) {
  const char* language = GetParam();
  Tally typed, amounts, plain;
  // Every sixth reply runs past the character limit.
  for (const sx_plain::Reply& reply : sx_plain::shape_replies(language, replies_per_kind(12), 6, limit_ + 100)) {
    check(reply, &typed);
  }
  for (const sx_plain::Reply& reply : sx_plain::amount_replies(language, replies_per_kind(12))) {
    check(reply, &amounts);
  }
  for (const sx_plain::Reply& reply : sx_plain::replies(language, replies_per_kind(4))) {
    check(reply, &plain);
  }
  size_t faults = 0;
  const std::pair<const char*, const Tally*> kinds[] = {{"typed", &typed}, {"amounts", &amounts}, {"plain", &plain}};
  for (const auto& kind : kinds) {
    const Tally& t = *kind.second;
    printf("%s %s: %zu cuts, %zu differ, %zu late, %zu failed, %zu replies refused one-shot\n", language,
           kind.first, t.cuts, t.differ, t.late, t.failed, t.refused);
    faults += t.differ + t.late + t.failed + t.refused;
  }
  EXPECT_EQ(faults, 0u);
}

INSTANTIATE_TEST_SUITE_P(Languages, TypedShapes, ::testing::Values("en", "de", "fr", "es", "it", "pt", "ko", "ja"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
