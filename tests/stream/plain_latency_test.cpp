// Plain text is handed on no later than the stream did before its phrase
// ends waited to see what follows: for generated chat replies of words and
// marks (tests/stream/plain_replies.h), fed word by word, word by word with
// line feeds ending pieces, a character a call and as a language model
// sends them, every call has handed on at least as many words and marks as
// that tree had (but for the replies still_behind counts) (counts recorded from it by tools/stream_latency/record.sh,
// kept in tests/stream/plain_latency/), and the stream says one-shot
// synthesis's words and marks.
//
// One exception: that tree handed on what a piece brought as soon as the
// piece ended, a mark the next piece may still join to the words around it
// or read with what follows included ("met." + "com" is an address, "with’"
// + "s" one word, "(" + "03) 1234" a telephone number, "-" + "5" a minus
// sign, "“" + "Mr. Smith”" an abbreviation read in full only after its
// quote), which could change the words. The stream waits for the text to
// settle (a space or a line feed, or a closing mark right after a word), and
// there it must have caught up with the counts of the calls before. A list
// number or a heading's "##" opening a line settles only with the whole
// word after it: that tree handed "1. " on at once, which "1. " + "Mai"
// reads otherwise.
#include <gtest/gtest.h>

#include <fstream>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "modelwriter/model.h"
#include "stream/plain_replies.h"
#include "stream/stream_words.h"
#include "support/error_stack.h"
#include "support/files.h"
#include "support/generated_engine.h"
#include "sx_vesk.h"

namespace {

// Each language's replies are checked in four parts (every fourth reply
// from `part` on), so that ctest runs them side by side.
constexpr size_t kParts = 4;

struct LanguagePart {
  const char* language;
  size_t part;
};

class PlainLatency : public ::testing::TestWithParam<LanguagePart> {
 protected:
  void SetUp() override {
    path_ = sx_test::temp_path(std::string("plain_latency_") + GetParam().language + "_" +
                               std::to_string(GetParam().part) + ".sx");
    ASSERT_TRUE(
        sx_model::write_file(path_, sx_model::build_model(sx_test::words_spec(GetParam().language)).data()));
    ASSERT_EQ(sx_vesk_init(path_.c_str(), "cpu:1", &engine_), SX_STATUS_SUCCESS)
        << ::testing::PrintToString(sx_test::take_error_messages());
    ASSERT_EQ(sx_vesk_synthesize_params_init(&params_), SX_STATUS_SUCCESS);
    ASSERT_EQ(sx_vesk_synthesize_params_set_random_state(params_, 11), SX_STATUS_SUCCESS);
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

// Whether the last line fed so far holds only a list number and its mark
// ("1. ", "2)") or a heading's "##": a typed token whose phrase waits for
// the whole word after it ("1. Mai" is a date).
bool opens_line_only(const std::string& fed) {
  const size_t feed = fed.rfind('\n');
  std::string line = fed.substr(feed == std::string::npos ? 0 : feed + 1);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  if (line == "##") return true;
  if (line.size() < 2 || (line.back() != '.' && line.back() != ')')) return false;
  return line.find_first_not_of("0123456789") == line.size() - 1;
}

// Whether the text fed so far ends where every word before it is complete
// and no mark is left open: after a space or a line feed, or a closing mark
// right after a word; but not after a list number or "##" alone on its
// line.
bool settled(const std::string& fed) {
  static const std::vector<std::string> closing = {")", "]", "\"", "”", "»", "…", ",", ";", "!", "?",
                                                   "。", "、", "！", "？", "」", "』", "）"};
  if (opens_line_only(fed)) return false;
  if (fed.empty() || fed.back() == ' ' || fed.back() == '\n') return true;
  for (const std::string& mark : closing) {
    if (fed.size() <= mark.size() || fed.compare(fed.size() - mark.size(), mark.size(), mark) != 0) continue;
    const char before = fed[fed.size() - mark.size() - 1];
    return before != ' ' && before != '\n';
  }
  return false;
}

// Replies of one part that are still behind the earlier tree, at most,
// per cut (words, words and lines, characters, model pieces); none for the
// other languages. A count may only fall. Later is right for:
// - German list items whose number reads with the noun after it ("1. Haus"
//   is ERSTES HAUS, where that tree handed on EINS . at once);
// - Portuguese "O... ": the letter O is a typed token, and its phrase
//   waits for the next word.
// Japanese is behind where its cut waits for the next piece after a colon
// ending a line before a list number ("考え:\n" + "1)") and after dots
// before a mark in brackets ("人...？）\n").
int still_behind(const std::string& language, size_t cut) {
  static const std::map<std::string, std::vector<int>> counts = {
      {"de", {1, 2, 2, 1}},
      {"pt", {3, 3, 3, 0}},
  };
  const auto found = counts.find(language);
  return found == counts.end() ? 0 : found->second[cut];
}

std::string shown(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out;
}

TEST_P(PlainLatency, NoCallHandsOnLessThanTheEarlierTree) {
  const std::string language = GetParam().language;
  std::ifstream file(std::string(SX_TEST_SOURCE_DIR) + "/stream/plain_latency/" + language + ".txt");
  ASSERT_TRUE(file.good()) << "no counts for " << language;
  std::vector<sx_plain::CountsLine> recorded;
  for (std::string text; std::getline(file, text);) {
    if (text.empty() || text[0] == '#') continue;
    sx_plain::CountsLine line;
    ASSERT_TRUE(sx_plain::parse_counts(text, &line)) << text;
    recorded.push_back(line);
  }
  const size_t reply_count = recorded.empty() ? 0 : recorded.back().reply + 1;
  ASSERT_GE(reply_count, 300u);
  ASSERT_EQ(recorded.size(), reply_count * std::size(sx_plain::kCuts));
  const std::vector<sx_plain::Reply> replies = sx_plain::replies(language, reply_count);
  const bool spaced = sx_plain::writing(language)->spaced;

  std::map<std::string, int> behind;  // replies per cut
  int reported = 0;
  std::string examples;  // the first replies behind
  size_t checked = 0;
  for (size_t r = GetParam().part; r < reply_count; r += kParts) {
    const sx_plain::Reply& reply = replies[r];
    sx_test::Words one_shot;
    ASSERT_TRUE(sx_test::one_shot_words(engine_, params_, reply.text(), &one_shot))
        << ::testing::PrintToString(sx_test::take_error_messages());
    ++checked;
    for (size_t c = 0; c < std::size(sx_plain::kCuts); ++c) {
      const sx_plain::Cut cut = sx_plain::kCuts[c];
      const sx_plain::CountsLine& line = recorded[r * std::size(sx_plain::kCuts) + c];
      const std::vector<std::string> pieces = sx_plain::pieces(reply, cut, spaced);
      ASSERT_EQ(line.reply, r);
      ASSERT_EQ(line.cut, sx_plain::cut_name(cut));
      ASSERT_EQ(sx_plain::pieces_hash(pieces), line.hash)
          << language << " reply " << r << " " << line.cut
          << ": the generator no longer writes the recorded pieces; record the counts again";
      ASSERT_EQ(line.counts.size(), pieces.size() + 1);

      int failed = 0;
      const std::vector<sx_test::Words> per_call =
          sx_test::streamed_words_per_call(engine_, params_, pieces, &failed);
      EXPECT_EQ(failed, 0) << shown(reply.text());
      ASSERT_EQ(per_call.size(), line.counts.size());
      // Where the earlier tree said more words than one-shot synthesis says
      // today (it read "Ils" as the currency code ILS), its counts are
      // lowered by as many.
      const size_t extra = line.counts.back() > one_shot.size() ? line.counts.back() - one_shot.size() : 0;
      sx_test::Words handed;
      std::string fed;
      size_t owed = 0;  // the earlier tree's count at a call that did not end settled
      bool late = false;
      for (size_t call = 0; call < per_call.size(); ++call) {
        handed.insert(handed.end(), per_call[call].begin(), per_call[call].end());
        if (call < pieces.size()) fed += pieces[call];
        if (call < pieces.size() && !settled(fed)) {
          owed = std::max(owed, line.counts[call]);
          continue;
        }
        const size_t expected = std::max(owed, line.counts[call]);
        owed = 0;
        if (late || handed.size() + extra >= expected) continue;
        late = true;
        ++behind[line.cut];
        if (reported++ < 5) {
          examples += "\n" + language + " " + line.cut + " \"" + shown(sx_test::joined(pieces, "\" + \"")) +
                      "\": after " + (call < pieces.size() ? "\"" + shown(pieces[call]) + "\"" : "the flush") + " " +
                      std::to_string(handed.size()) + " handed on, the earlier tree " + std::to_string(expected) +
                      ": " + sx_test::joined(handed, " ");
        }
      }
      EXPECT_EQ(handed, one_shot) << language << " " << line.cut << " \"" << shown(sx_test::joined(pieces, "\" + \""))
                                  << "\"\n  one-shot: " << sx_test::joined(one_shot, " ");
      sx_test::take_error_messages();
    }
  }
  EXPECT_GE(checked * kParts, 300u);
  std::string summary;
  for (const sx_plain::Cut cut : sx_plain::kCuts) {
    const int n = behind[sx_plain::cut_name(cut)];
    summary += std::string(" ") + sx_plain::cut_name(cut) + " " + std::to_string(n);
  }
  printf("plain latency %s part %zu of %zu replies, behind the earlier tree:%s\n", language.c_str(),
         GetParam().part, checked, summary.c_str());
  for (size_t c = 0; c < std::size(sx_plain::kCuts); ++c) {
    EXPECT_LE(behind[sx_plain::cut_name(sx_plain::kCuts[c])], still_behind(language, c))
        << language << ": replies behind the earlier tree, per cut:" << summary << examples;
  }
}

std::vector<LanguagePart> language_parts() {
  std::vector<LanguagePart> all;
  for (const char* language : {"en", "de", "fr", "es", "it", "pt", "ko", "ja"})
    for (size_t part = 0; part < kParts; ++part) all.push_back({language, part});
  return all;
}

INSTANTIATE_TEST_SUITE_P(Languages, PlainLatency, ::testing::ValuesIn(language_parts()),
                         [](const ::testing::TestParamInfo<LanguagePart>& info) {
                           return std::string(info.param.language) + "_" + std::to_string(info.param.part);
                         });

}  // namespace
