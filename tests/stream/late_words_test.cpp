// Replies whose words come in small pieces where a stream has been late:
// Japanese replies with Latin words (names, codes, mail addresses) arriving
// a letter or two at a time, and Korean and Japanese list replies whose
// lines end in a number, an amount or a telephone number, fed a character a
// call and two characters a call. Every call has handed on at least as many
// words and marks as the stream of 5d0d24d had (tests/stream/late_words/,
// written by this program's recorder, built in a checkout of that tree:
// SX_LATE_WORDS_RECORD=<folder> test_stream --gtest_filter='LateWords.*'),
// and the stream says one-shot synthesis's words and marks, the pause at a
// number's line end included.
#include <gtest/gtest.h>

#include <stdint.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "stream/stream_words.h"
#include "support/error_stack.h"
#include "support/generated_engine.h"
#include "sx_vesk.h"

namespace {

struct Draw {
  uint32_t state;
  uint32_t below(uint32_t n) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % n;
  }
  const std::string& pick(const std::vector<std::string>& v) { return v[below(static_cast<uint32_t>(v.size()))]; }
};

// A Japanese reply of a few sentences, each with a Latin word after kana,
// an ideograph or a list mark.
std::string japanese_latin_reply(Draw& d) {
  static const std::vector<std::string> nouns = {"会議", "予約", "連絡", "資料", "設定", "配送", "確認"};
  static const std::vector<std::string> particles = {"は", "で", "を", "に"};
  static const std::vector<std::string> latin = {"LINE", "Google", "Zoom", "Slack", "PDF", "Excel", "iPhone",
                                                 "support@example.com"};
  static const std::vector<std::string> tails = {"です。", "を使います。", "で送ります。", "から確認できます。"};
  std::string text;
  const uint32_t sentences = 2 + d.below(3);
  for (uint32_t s = 0; s < sentences; ++s) {
    switch (d.below(3)) {
      case 0:
        text += d.pick(nouns) + d.pick(particles) + d.pick(latin) + d.pick(tails);
        break;
      case 1:
        text += "手続き：" + d.pick(nouns) + "\n- " + d.pick(latin) + "：" + d.pick(nouns) + "\n";
        break;
      default:
        text += "はい、詳しくは" + d.pick(latin) + d.pick(tails);
        break;
    }
  }
  return text;
}

// A list reply whose lines end in numbers, amounts and telephone numbers,
// with plain lines between them.
std::string line_end_reply(Draw& d, bool korean) {
  static const std::vector<std::string> ko_labels = {"가격", "서류", "연락처", "요금", "항목"};
  static const std::vector<std::string> ko_values = {"12,000원", "3,500원", "010-8771-3458", "5", "2,000"};
  static const std::vector<std::string> ko_plain = {"호텔", "식당", "비밀번호.", "공항", "일정"};
  static const std::vector<std::string> ja_labels = {"料金", "電話", "番号", "合計"};
  static const std::vector<std::string> ja_values = {"¥12,000", "(03)1739-7026", "03-1234-5678", "5", "3,500円"};
  static const std::vector<std::string> ja_plain = {"次は大切です。", "ホテル", "予約をお願いします。"};
  std::string text = korean ? "안내입니다.\n" : "お問い合わせください。\n";
  const uint32_t lines = 2 + d.below(3);
  for (uint32_t l = 0; l < lines; ++l) {
    text += korean ? "- " + d.pick(ko_labels) + ": " + d.pick(ko_values) + "\n"
                   : "- " + d.pick(ja_labels) + "：" + d.pick(ja_values) + "\n";
    text += "- " + (korean ? d.pick(ko_plain) : d.pick(ja_plain)) + "\n";
  }
  text += korean ? "감사합니다." : "以上です。";
  return text;
}

struct Kind {
  const char* name;
  const char* language;
  bool latin;  // Latin words, else line ends
  uint32_t seed;
};
const Kind kKinds[] = {{"ja-latin", "ja", true, 11}, {"ko-lines", "ko", false, 12}, {"ja-lines", "ja", false, 13}};
constexpr size_t kReplies = 40;

std::vector<std::string> replies(const Kind& kind) {
  Draw d{kind.seed};
  std::vector<std::string> out;
  for (size_t r = 0; r < kReplies; ++r)
    out.push_back(kind.latin ? japanese_latin_reply(d) : line_end_reply(d, kind.language[0] == 'k'));
  return out;
}

// The text a character a call, or `per` characters a call.
std::vector<std::string> pieces(const std::string& text, size_t per) {
  const std::vector<std::string> characters = sx_test::character_pieces(text);
  std::vector<std::string> out;
  for (size_t i = 0; i < characters.size(); i += per) {
    std::string piece;
    for (size_t k = i; k < i + per && k < characters.size(); ++k) piece += characters[k];
    out.push_back(piece);
  }
  return out;
}

std::vector<size_t> counts_per_call(sx_vesk_t* engine, const sx_vesk_synthesize_params_t* params,
                                    const std::vector<std::string>& parts, int* failed) {
  std::vector<size_t> counts;
  size_t count = 0;
  for (const sx_test::Words& call : sx_test::streamed_words_per_call(engine, params, parts, failed)) {
    count += call.size();
    counts.push_back(count);
  }
  return counts;
}

class LateWords : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(sx_vesk_synthesize_params_init(&params_), SX_STATUS_SUCCESS);
    ASSERT_EQ(sx_vesk_synthesize_params_set_random_state(params_, 5), SX_STATUS_SUCCESS);
  }
  void TearDown() override { sx_vesk_synthesize_params_delete(params_); }
  sx_vesk_synthesize_params_t* params_ = nullptr;
};

TEST_F(LateWords, NoCallHandsOnLessThanTheEarlierTree) {
  const char* record = getenv("SX_LATE_WORDS_RECORD");
  for (const Kind& kind : kKinds) {
    sx_vesk_t* engine = sx_test::words_engine(kind.language);
    ASSERT_NE(engine, nullptr);
    const std::vector<std::string> texts = replies(kind);
    const std::string file = std::string(record != nullptr ? record : SX_TEST_SOURCE_DIR "/stream/late_words") +
                             "/" + kind.name + ".txt";
    std::vector<std::vector<size_t>> recorded;
    std::ofstream out;
    if (record != nullptr) {
      out.open(file);
    } else {
      std::ifstream in(file);
      ASSERT_TRUE(in.good()) << file;
      for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::vector<size_t> counts;
        for (size_t n = 0; fields >> n;) counts.push_back(n);
        recorded.push_back(counts);
      }
      ASSERT_EQ(recorded.size(), texts.size() * 2) << file;
    }
    int behind[2] = {0, 0};
    std::string examples;
    for (size_t r = 0; r < texts.size(); ++r) {
      sx_test::Words one_shot;
      ASSERT_TRUE(sx_test::one_shot_words(engine, params_, texts[r], &one_shot)) << texts[r];
      for (size_t cut = 0; cut < 2; ++cut) {
        const std::vector<std::string> parts = pieces(texts[r], cut + 1);
        int failed = 0;
        const std::vector<size_t> counts = counts_per_call(engine, params_, parts, &failed);
        sx_test::take_error_messages();
        EXPECT_EQ(failed, 0) << texts[r];
        if (record != nullptr) {
          for (size_t n : counts) out << n << ' ';
          out << '\n';
          continue;
        }
        const std::vector<size_t>& before = recorded[r * 2 + cut];
        ASSERT_EQ(before.size(), counts.size()) << kind.name << " reply " << r << ": record the counts again";
        EXPECT_EQ(counts.back(), one_shot.size()) << texts[r];
        // Where the earlier tree said more than one-shot synthesis says
        // today, its counts are lowered by as many.
        const size_t extra = before.back() > one_shot.size() ? before.back() - one_shot.size() : 0;
        for (size_t call = 0; call < counts.size(); ++call) {
          if (counts[call] + extra >= before[call]) continue;
          if (++behind[cut] <= 2) {
            // Written through a stream: GCC 12 at -O2 and above warns
            // (-Wrestrict) on a literal added before a temporary string.
            std::ostringstream line;
            line << '\n' << kind.name << " reply " << r << " cut " << cut + 1 << " call " << call << ": "
                 << counts[call] << " handed on, the earlier tree " << before[call] << '\n' << texts[r];
            examples += line.str();
          }
          break;
        }
      }
    }
    if (record == nullptr) {
      printf("late words %s: behind the earlier tree %d and %d of %zu replies\n", kind.name, behind[0], behind[1],
             texts.size());
      for (size_t cut = 0; cut < 2; ++cut) EXPECT_EQ(behind[cut], 0) << examples;
    }
    sx_vesk_delete(engine);
  }
}

}  // namespace
