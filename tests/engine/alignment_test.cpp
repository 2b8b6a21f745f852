/*
 * Checks how per-id frame durations become timed words and phonemes, how those times are rounded,
 * and how the resulting arrays are freed. Table cases are built by the library, copied into plain
 * values by one helper and compared field by field by another, after which the library's array is
 * deleted. The remaining tests cover refused input and deletion of sparse arrays. Tests that
 * compare error messages empty the error stack first, because it keeps messages from earlier
 * calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "engine/alignment.h"
#include "support/error_stack.h"

using sx_test::message;
using sx_test::take_error_messages;

namespace {

// One expected word: text, start, end, phonemes as "name start end".
struct Word {
  std::string text;
  float start, end;
  // An empty phoneme slot appears as "-", so a slot keeps its position in the list.
  std::vector<std::string> phonemes;
};

// Copies text and times out of the library's array, so the result stays valid after that array is
// deleted. It frees nothing; the caller still owns `words`. A count of zero or less gives an empty
// list.
std::vector<Word> flatten(sx_vesk_word_alignment_t** words, int32_t count) {
  std::vector<Word> out;
  for (int32_t i = 0; i < count; ++i) {
    Word w{words[i]->word, words[i]->start_sec, words[i]->end_sec, {}};
    for (int32_t p = 0; p < words[i]->phoneme_count; ++p) {
      const sx_vesk_phoneme_alignment_t* ph = words[i]->phonemes[p];
      char line[64];
      if (ph == nullptr) {
        w.phonemes.emplace_back("-");
        continue;
      }
      // Three decimals match the millisecond rounding of the times, so phonemes can be compared as
      // exact strings: frames 2 to 5 at 16 ms each give "b 0.032 0.080".
      std::snprintf(line, sizeof line, "%s %.3f %.3f", ph->phoneme, ph->start_sec, ph->end_sec);
      w.phonemes.emplace_back(line);
    }
    out.push_back(w);
  }
  return out;
}

void expect_words(const std::vector<Word>& got, const std::vector<Word>& want) {
  // The size check must stop the helper, since the loop indexes `want` by positions in `got`. It
  // leaves only this helper; the calling test goes on and still deletes its words.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].text, want[i].text);
    EXPECT_FLOAT_EQ(got[i].start, want[i].start);
    EXPECT_FLOAT_EQ(got[i].end, want[i].end);
    EXPECT_EQ(got[i].phonemes, want[i].phonemes);
  }
}

// One frame is 256 samples, so 1 frame at 22050 Hz is 256 / 22050 = 11.61 ms, giving 0.012, and
// 125 frames at 16000 Hz are 32000 samples, exactly 2 s.
TEST(Alignments, SecondsAreRoundedToTheMillisecond) {
  EXPECT_FLOAT_EQ(sx_vesk_seconds_from_frames(0, 16000), 0.0f);
  EXPECT_FLOAT_EQ(sx_vesk_seconds_from_frames(1, 16000), 0.016f);
  EXPECT_FLOAT_EQ(sx_vesk_seconds_from_frames(1, 22050), 0.012f);  // 11.61 ms
  EXPECT_FLOAT_EQ(sx_vesk_seconds_from_frames(1, 512000), 0.001f);  // 0.5 ms rounds away from zero
  EXPECT_FLOAT_EQ(sx_vesk_seconds_from_frames(125, 16000), 2.0f);
}

// Symbols a b c (ids 0 1 2 with one id per symbol; 0..5 with two); with one
// id per symbol, 3 is the separator or start id. 16 kHz: one frame is 16 ms.
TEST(Alignments, Walks) {
  char a[] = "a", b[] = "b", c[] = "c";
  char* names[] = {a, b, c};
  const sx_string_list_t symbols = {3, names};
  const struct {
    const char* name;
    int32_t k;
    std::vector<sx_vesk_alignment_token_t> tokens;
    std::vector<int32_t> ids, durations;
    std::vector<Word> want;
  } cases[] = {
      {"last phoneme of a word without separator",
       1,
       {{"ab", 0, 2, 0}},
       {0, 1},
       {2, 3},
       {{"ab", 0.0f, 0.08f, {"a 0.000 0.032", "b 0.032 0.080"}}}},
      {"separator frames go to the phoneme before",
       1,
       {{"ab", 0, 3, 0}, {"c", 0, 1, 0}},
       {0, 1, 3, 2},
       {2, 3, 1, 4},
       {{"ab", 0.0f, 0.096f, {"a 0.000 0.032", "b 0.032 0.096"}}, {"c", 0.096f, 0.16f, {"c 0.096 0.160"}}}},
      {"a repeated phoneme is spoken twice", 1, {{"aa", 0, 2, 0}}, {0, 0}, {1, 1},
       {{"aa", 0.0f, 0.032f, {"a 0.000 0.016", "a 0.016 0.032"}}}},
      {"start id before the first phoneme", 1, {{"ba", 0, 3, 0}}, {3, 1, 0}, {1, 1, 1},
       {{"ba", 0.0f, 0.048f, {"b 0.000 0.032", "a 0.032 0.048"}}}},
      {"two ids per symbol", 2, {{"ab", 0, 4, 0}, {"c", 0, 2, 0}}, {0, 1, 2, 3, 4, 5}, {1, 1, 2, 2, 1, 1},
       {{"ab", 0.0f, 0.096f, {"a 0.000 0.032", "b 0.032 0.096"}}, {"c", 0.096f, 0.128f, {"c 0.096 0.128"}}}},
      {"pieces of one written word merge",
       1,
       {{"12", 0, 2, 0}, {"12", 1, 1, 0}, {"x", 0, 1, 0}},
       {0, 1, 2, 0},
       {1, 1, 1, 1},
       {{"12", 0.0f, 0.048f, {"a 0.000 0.016", "b 0.016 0.032", "c 0.032 0.048"}},
        {"x", 0.048f, 0.064f, {"a 0.048 0.064"}}}},
      {"equal source text without pieces_before stays apart", 1, {{"a", 0, 1, 0}, {"a", 0, 1, 0}}, {0, 0}, {1, 1},
       {{"a", 0.0f, 0.016f, {"a 0.000 0.016"}}, {"a", 0.016f, 0.032f, {"a 0.016 0.032"}}}},
      {"punctuation speaks no phoneme; the next phoneme covers its frames",
       1,
       {{"a", 0, 1, 0}, {",", 0, 1, 1}, {"b", 0, 1, 0}},
       {0, 2, 1},
       {1, 1, 1},
       {{"a", 0.0f, 0.016f, {"a 0.000 0.016"}}, {",", 0.016f, 0.032f, {}}, {"b", 0.032f, 0.048f, {"b 0.016 0.048"}}}},
      {"ids after the last token belong to no word", 1, {{"a", 0, 1, 0}}, {0, 2}, {1, 5},
       {{"a", 0.0f, 0.016f, {"a 0.000 0.016"}}}},
  };
  // In the separator case the durations 2, 3, 1, 4 give "b" 3 + 1 = 4 frames, 0.032 to 0.096, and
  // "c" the last 4, up to 0.160. In the punctuation case the word "b" starts at 0.032 but its
  // phoneme at 0.016, because it takes over the comma's frame.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t count = -1;
    sx_vesk_word_alignment_t** words = nullptr;
    // A failed build ends the whole test here, before `words` is read.
    ASSERT_EQ(sx_vesk_alignments_build(c.tokens.data(), static_cast<int32_t>(c.tokens.size()), c.ids.data(),
                                       c.durations.data(), static_cast<int32_t>(c.ids.size()), c.k, &symbols,
                                       16000, &count, &words),
              SX_STATUS_SUCCESS);
    expect_words(flatten(words, count), c.want);
    EXPECT_EQ(sx_vesk_word_alignments_delete(count, words), SX_STATUS_SUCCESS);
  }
}

TEST(Alignments, TokenIdsBeyondTheOutputAreRefused) {
  sx_error_stack_begin_call();
  take_error_messages();
  const sx_string_list_t symbols = {0, nullptr};
  // The token claims 3 ids while the call below passes only 2.
  const sx_vesk_alignment_token_t tokens[] = {{"a", 0, 3, 0}};
  const int32_t ids[] = {0, 1};
  int32_t count = -1;
  sx_vesk_word_alignment_t** words = nullptr;
  // `ids` also serves as the durations, as both arrays need the same length.
  EXPECT_EQ(sx_vesk_alignments_build(tokens, 1, ids, ids, 2, 1, &symbols, 16000, &count, &words),
            SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(words, nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(take_error_messages(), (std::vector<std::string>{message(111, "Sorvantix Error.")}));
}

TEST(Alignments, Delete) {
  sx_error_stack_begin_call();
  take_error_messages();
  EXPECT_EQ(sx_vesk_word_alignments_delete(-1, nullptr), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(take_error_messages(),
            (std::vector<std::string>{message(
                101, "Argument `num_alignments` value `-1` is less than the minimum acceptable value of `0`.")}));
  // A NULL array is accepted even with a positive count; only the negative count above is an
  // error.
  EXPECT_EQ(sx_vesk_word_alignments_delete(3, nullptr), SX_STATUS_SUCCESS);
  // Count 0 with an array frees only the array; absent entries and slots are
  // skipped.
  auto** empty = static_cast<sx_vesk_word_alignment_t**>(calloc(1, sizeof(void*)));
  EXPECT_EQ(sx_vesk_word_alignments_delete(0, empty), SX_STATUS_SUCCESS);
  auto** words = static_cast<sx_vesk_word_alignment_t**>(calloc(2, sizeof(void*)));
  auto** slots = static_cast<sx_vesk_phoneme_alignment_t**>(calloc(2, sizeof(void*)));
  // Entry 0 stays NULL, and entry 1 is a word with two NULL phoneme slots, so one delete meets
  // both kinds of gap. The word takes over `slots`, which the test does not free itself.
  ASSERT_EQ(sx_vesk_word_alignment_create("w", 2, slots, &words[1], 0.0f, 1.0f), SX_STATUS_SUCCESS);
  EXPECT_EQ(sx_vesk_word_alignments_delete(2, words), SX_STATUS_SUCCESS);
}

}  // namespace
