/*
 * Checks the conversion of kana text to phoneme names through its two-pass call: a first pass with
 * no array gives an upper bound, and a second fills an array of that size. A helper runs both
 * passes and flattens the result to one string, so readings are compared as plain text. Failure
 * cases call the converter directly and compare both the status and the messages left on the error
 * stack, which the fixture empties before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "support/error_stack.h"
#include "text/kana.h"

namespace {

// "!" and the status number.
std::string failed(sx_status_t status) {
  std::string s = "!";
  s += std::to_string(status);
  return s;
}

// Runs both passes the way the engine does; returns the names joined by
// spaces, or "!" plus the status on failure.
std::string convert(const std::string& kana, int32_t* upper_bound = nullptr) {
  int32_t bound = -1;
  // A null array with capacity 0 asks for the count only.
  sx_status_t status = sx_phonemizer_kana_to_phonemes(kana.c_str(), &bound, nullptr, 0);
  if (status != SX_STATUS_SUCCESS) return failed(status);
  if (upper_bound != nullptr) *upper_bound = bound;
  // The extra element keeps data() non-null when the bound is 0, as for an empty string, so the
  // second call cannot be mistaken for a counting pass.
  std::vector<const char*> names(static_cast<size_t>(bound) + 1);
  int32_t count = -1;
  status = sx_phonemizer_kana_to_phonemes(kana.c_str(), &count, names.data(), bound);
  if (status != SX_STATUS_SUCCESS) return failed(status);
  // The second pass may write fewer names than the first announced, because folding happens only
  // there.
  EXPECT_LE(count, bound) << kana;
  std::string out;
  for (int32_t i = 0; i < count; ++i) {
    if (i) out += ' ';
    out += names[i];
  }
  return out;
}

class Kana : public ::testing::Test {
 protected:
  void SetUp() override {
    sx_error_stack_begin_call();
    // Discards messages left by earlier tests; the failure tests compare the complete list.
    sx_test::take_error_messages();
  }
};

TEST_F(Kana, Readings) {
  const struct {
    const char* kana;
    const char* names;
  } cases[] = {
      // longest key wins; a following vowel kana folds into the vowel
      {"きょう", "kj o"},
      {"きょウ", "kj o"},
      {"かあ", "k a"},
      {"かア", "k a"},
      {"けい", "k e"},
      {"ケイ", "k e"},
      {"おお", "o"},
      {"アア", "a"},
      // silent characters: long-vowel mark, small tsu, ideographs
      {"かーっと", "k a t o"},
      {"ッ", ""},
      {"か漢き", "k a k i"},
      {"漢字", ""},
      {"", ""},
      // three-kana keys and four-name keys
      {"ヴィェ", "b ɯ i e"},
      {"ゟ", "j o ɾ i"},
      {"クォ", "k ɯ o"},
      {"グォ", "ɡ ɯ o"},
      // a key that does not extend ends the match
      {"テスト", "t e s ɯ t o"},
      {"ニャン", "ɲ a ɴ"},
      {"ワタシ", "w a t a ɕ i"},
  };
  for (const auto& c : cases) EXPECT_EQ(convert(c.kana), c.names) << c.kana;
}

TEST_F(Kana, CountingPassDoesNotFold) {
  int32_t bound = 0;
  EXPECT_EQ(convert("かア", &bound), "k a");
  // The counting pass adds two names for the first kana and one for the second, 3 in all, while
  // the filling pass folds the repeated vowel and writes 2.
  EXPECT_EQ(bound, 3);
}

TEST_F(Kana, RejectsWhatIsNotKana) {
  const struct {
    const char* text;
    std::string message;
  } cases[] = {
      {"かa", sx_test::message(101, "Argument `kana_sequence` is invalid.")},
      {"a", sx_test::message(101, "Argument `kana_sequence` is invalid.")},
      {"\xc3\xa9", sx_test::message(101, "Argument `kana_sequence` is invalid.")},   // é
      {"\xf0\x9f\x98\x80", sx_test::message(101, "Argument `kana_sequence` is invalid.")},
      {"Ａ", sx_test::message(101, "Argument `kana_sequence` is invalid.")},          // full-width A
      {"か\x80", sx_test::tag("88ddee3")},
      {"か\xe3\x81", sx_test::tag("88ddee3")},   // cut off by the end
      {"\xf8", sx_test::tag("88ddee3")},
  };
  for (const auto& c : cases) {
    // A nonzero start value shows that the failing call itself resets the count to 0.
    int32_t count = 7;
    EXPECT_EQ(sx_phonemizer_kana_to_phonemes(c.text, &count, nullptr, 0), SX_STATUS_INVALID_ARGUMENT) << c.text;
    EXPECT_EQ(count, 0);
    EXPECT_EQ(sx_test::take_error_messages(), std::vector<std::string>{c.message}) << c.text;
  }
}

TEST_F(Kana, ArrayTooSmallIsRefused) {
  // The text needs four names (k a k i), so room for two must be refused.
  const char* names[2];
  int32_t count = 0;
  EXPECT_EQ(sx_phonemizer_kana_to_phonemes("かき", &count, names, 2), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(sx_test::take_error_messages(),
            std::vector<std::string>{sx_test::message(101, "Argument `names` is invalid.")});
}

TEST_F(Kana, TableShape) {
  EXPECT_EQ(sx_phonemizer_kana_table_size(), 478);
  int32_t count = 0;
  const char* const* names = sx_phonemizer_kana_phoneme_names(&count);
  // Stops the test on a wrong count, since names[32] below would otherwise be read past the end.
  ASSERT_EQ(count, 33);
  EXPECT_STREQ(names[0], "a");
  EXPECT_STREQ(names[32], "ʧ");
}

}  // namespace
