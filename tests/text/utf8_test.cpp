/*
 * Checks the UTF-8 helpers: stepping through characters, strict and loose lengths, upper-casing,
 * the clean-up of dashes, quotes and spaces, and dash detection. Most cases are tables of raw
 * bytes. A literal is split wherever the next character is a hex digit, as in "\x93" "2", because
 * a \x escape swallows the hex digits that follow it. The normalising calls that take a flag run
 * twice, first to measure the length and then to write.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/error.h"
#include "support/error_stack.h"
#include "text/utf8.h"

using sx_test::take_error_messages;

namespace {

class Utf8 : public ::testing::Test {
 protected:
  // Leftover messages would upset the exact comparisons and the checks that nothing was reported.
  void SetUp() override {
    sx_error_stack_begin_call();
    take_error_messages();
  }
};

TEST_F(Utf8, CharacterLengthsAndTruncation) {
  // This length knows no end pointer and relies on the terminator, which is no continuation byte
  // and so makes a cut-off character give 0. The empty string gives 1, the terminator itself
  // counting as a character.
  const struct {
    const char* text;
    int32_t length;
  } cases[] = {
      {"a", 1},           {"\xC3\xA9", 2},     {"\xE3\x81\x82", 3}, {"\xF0\x9F\x98\x80", 4},
      {"\x80", 0},        {"\xF8\x80", 0},     {"\xE3", 0},         {"\xE3\x81", 0},
      {"\xF0\x9F\x98", 0}, {"\xC3", 0},        {"", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sx_text_utf8_char_length(c.text), c.length) << c.text;
  }
  const char text[] = "a\xE3\x81\x82";
  const char* end = text + 3; /* cuts the kana short */
  EXPECT_EQ(sx_text_utf8_next(text, end), text + 1);
  // A character that runs past the end returns the same pointer, unlike the null given at the end
  // itself. A loop over text has to test for both or it would never finish.
  EXPECT_EQ(sx_text_utf8_next(text + 1, end), text + 1); /* no step */
  EXPECT_EQ(sx_text_utf8_next(end, end), nullptr);
  const char* full_end = text + 4;
  EXPECT_EQ(sx_text_utf8_next(text + 1, full_end), full_end);
  // Steps back over three bytes, from offset 4 to the lead byte at 1.
  EXPECT_EQ(sx_text_utf8_prev(full_end, text), text + 1);
  EXPECT_EQ(sx_text_utf8_prev(text + 1, text), text);
  EXPECT_EQ(sx_text_utf8_prev(text, text), nullptr);
}

// The strict length takes only well-formed characters, at the edges of each
// range, and tells the first bytes of a character cut short by the end from
// bytes that no later byte can make well-formed.
TEST_F(Utf8, CheckedLengthTakesOnlyWellFormedCharacters) {
  // The second byte decides the edge cases: after E0 it starts at A0, after ED it stops at 9F,
  // after F0 it starts at 90 and after F4 it stops at 8F. That is why "\xED\xA0" is already
  // hopeless, while "\xE3\x81" merely lacks a byte.
  const struct {
    std::string bytes;
    int32_t length;
    int incomplete;
  } cases[] = {
      {"a", 1, 0},
      {"\x7F", 1, 0},
      {"\xC2\x80", 2, 0},
      {"\xDF\xBF", 2, 0},
      {"\xE0\xA0\x80", 3, 0},
      {"\xED\x9F\xBF", 3, 0},   // U+D7FF, below the surrogates
      {"\xEE\x80\x80", 3, 0},   // U+E000, above them
      {"\xF0\x90\x80\x80", 4, 0},
      {"\xF4\x8F\xBF\xBF", 4, 0},  // U+10FFFF
      {"\x80", 0, 0},             // a continuation byte alone
      {"\xC0\xAF", 0, 0},         // overlong
      {"\xC1\xBF", 0, 0},
      {"\xE0\x9F\xBF", 0, 0},
      {"\xF0\x8F\xBF\xBF", 0, 0},
      {"\xED\xA0\x80", 0, 0},     // surrogate
      {"\xED\xBF\xBF", 0, 0},
      {"\xF4\x90\x80\x80", 0, 0}, // above U+10FFFF
      {"\xF5\x80\x80\x80", 0, 0},
      {"\xFF", 0, 0},
      {"\xC3X", 0, 0},             // cut short before more text
      {"\xE3\x81" "A", 0, 0},
      {"\xF0\x9F\x98" "A", 0, 0},
      {"\xC3", 0, 1},              // cut short by the end
      {"\xE3\x81", 0, 1},
      {"\xF0\x9F\x98", 0, 1},
      {"\xED\xA0", 0, 0},          // a surrogate whatever follows
      {"\xF4\x90", 0, 0},
      {"\xE0\x80", 0, 0},
  };
  for (const auto& c : cases) {
    // Starting from -1 shows that the flag is written for well-formed characters as well.
    int incomplete = -1;
    const char* p = c.bytes.data();
    EXPECT_EQ(sx_text_utf8_checked_length(p, p + c.bytes.size(), &incomplete), c.length) << c.bytes;
    EXPECT_EQ(incomplete, c.incomplete) << c.bytes;
  }
  const char kana[] = "\xE3\x81\x82";
  // An empty range gives 0, where the loose length gives 1 for an empty string. The flag pointer
  // may be null.
  EXPECT_EQ(sx_text_utf8_checked_length(kana, kana, nullptr), 0);
  EXPECT_EQ(sx_text_utf8_checked_length(kana, kana + 3, nullptr), 3);
}

TEST_F(Utf8, UpperCasing) {
  // Output and input have the same number of bytes in each row, which lets the change happen in
  // place: ß takes two bytes and so does "SS".
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"stra\xC3\x9F" "e", "STRASSE"},
      {"\xC3\xBF", "\xC5\xB8"},           /* ÿ -> Ÿ */
      {"\xD1\x91", "\xD0\x81"},           /* ё -> Ё */
      {"\xC3\xB7", "\xC3\x97"},           /* ÷ -> × as the mapping says */
      {"\xC4\xB1", "\xC4\xB0"},           /* dotless i -> U+0130 */
      {"\xD1\x8F", "\xD0\xAF"},           /* я -> Я: the lead byte changes */
      {"\xC5\x82\xC5\xBE", "\xC5\x81\xC5\xBD"}, /* łž */
      {"\xC6\xA1\xC6\xB0", "\xC6\xA0\xC6\xAF"}, /* ơư */
      {"\xE1\xBA\xA1", "\xE1\xBA\xA0"},   /* ạ -> Ạ */
      {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"},
      {"1a-\xE3\x81\x82", "1A-\xE3\x81\x82"},
      {"", ""},
  };
  for (const auto& c : cases) {
    std::string s = c.in;
    ASSERT_EQ(sx_text_upper_inplace(&s[0]), SX_STATUS_SUCCESS) << c.in;
    EXPECT_EQ(s, c.out);
    // The input's length plus a terminator is enough, for the same reason.
    std::vector<char> buffer(s.size() + 1, 0);
    ASSERT_EQ(sx_text_upper_copy(c.in, buffer.data()), SX_STATUS_SUCCESS);
    EXPECT_STREQ(buffer.data(), c.out);
  }
  EXPECT_TRUE(take_error_messages().empty());
}

TEST_F(Utf8, BadBytesFailCleanly) {
  for (const char* bad : {"a\x80" "b", "ab\xE3", "\xC3", "x\xF0\x9F"}) {
    std::string s = bad;
    EXPECT_EQ(sx_text_upper_inplace(&s[0]), SX_STATUS_INVALID_ARGUMENT) << bad;
    EXPECT_EQ(take_error_messages(), std::vector<std::string>{sx_test::tag("88ddee3")});
    int32_t length = 0;
    // The measuring pass already fails on bad bytes, before there is any buffer to write to.
    EXPECT_EQ(sx_text_normalize_typography(bad, nullptr, &length, 1), SX_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(sx_text_normalize_spaces(bad, nullptr, &length, 1), SX_STATUS_INVALID_ARGUMENT);
    char* out = nullptr;
    EXPECT_EQ(sx_text_fullwidth_to_ascii(bad, &out), SX_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(sx_text_normalize_typography_alloc(bad, &out), SX_STATUS_INVALID_ARGUMENT);
    // Several calls have reported by now; only the last message, from the allocating call, is
    // compared.
    EXPECT_EQ(take_error_messages().back(), sx_test::tag("30ce4bb"));
    std::vector<char> buffer(s.size() + 1, 0);
    EXPECT_EQ(sx_text_upper_copy(bad, buffer.data()), SX_STATUS_INVALID_ARGUMENT);
    char one[4];
    EXPECT_EQ(sx_text_upper_char("\xC3", one, &length), SX_STATUS_INVALID_ARGUMENT);
    // Needed for the next round, whose first comparison expects a single tag.
    take_error_messages();
  }
}

// The result is allocated for the caller, who releases it with free. A null result is read as an
// empty string, after the EXPECT has recorded the failure.
std::string typography(const char* in) {
  char* out = nullptr;
  EXPECT_EQ(sx_text_normalize_typography_alloc(in, &out), SX_STATUS_SUCCESS);
  std::string s = out != nullptr ? out : "";
  free(out);
  return s;
}

TEST_F(Utf8, TypographySpacesAndFullWidth) {
  EXPECT_EQ(typography("rock\xE2\x80\x99n\xE2\x80\x98roll"), "rock'n'roll");
  EXPECT_EQ(typography("1\xE2\x80\x93" "2 3\xE2\x80\x92" "4 \xE2\x88\x92" "5"), "1-2 3-4 -5");
  EXPECT_EQ(typography("a\xE2\x81\x84" "b \xEF\xBD\x9E \xE3\x80\x9C"), "a/b ~ ~");
  // The em dash and the curly double quote are left as written, unlike the shorter dashes and
  // single quotes above.
  EXPECT_EQ(typography("\xE2\x80\x94\"\xE2\x80\x9C"), "\xE2\x80\x94\"\xE2\x80\x9C");
  EXPECT_EQ(typography(""), "");
  int32_t length = -1;
  // The capital ẞ takes three bytes and becomes the two-byte ß, so the text can shrink. The length
  // leaves out the terminator.
  ASSERT_EQ(sx_text_normalize_typography("\xE1\xBA\x9E", nullptr, &length, 1), SX_STATUS_SUCCESS);
  EXPECT_EQ(length, 2);
  char buffer[8];
  ASSERT_EQ(sx_text_normalize_typography("\xE1\xBA\x9E", buffer, &length, 0), SX_STATUS_SUCCESS);
  EXPECT_STREQ(buffer, "\xC3\x9F");

  const char* spaced = "a\xE2\x80\x83" "b\xE3\x80\x80" "c\xE2\x80\x8A" "d";
  ASSERT_EQ(sx_text_normalize_spaces(spaced, nullptr, &length, 1), SX_STATUS_SUCCESS);
  // Filled with 'x' so that a terminator left unwritten would show in the comparison.
  std::vector<char> out(length + 1, 'x');
  ASSERT_EQ(sx_text_normalize_spaces(spaced, out.data(), &length, 0), SX_STATUS_SUCCESS);
  // The em space and hair space become plain spaces, but the ideographic space keeps its three
  // bytes.
  EXPECT_STREQ(out.data(), "a b\xE3\x80\x80" "c d");

  const struct {
    const char* in;
    const char* out;
  } wide[] = {
      {"\xEF\xBC\xA1\xEF\xBC\xA2\xEF\xBC\xA3\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93", "ABC123"},
      {"\xE3\x80\x81", "\xE3\x80\x81"},
      {"\xEF\xBD\xA4\xE3\x80\x9C\xEF\xBC\x81\xEF\xBD\x9E", ",~!~"},
      {"", ""},
  };
  for (const auto& c : wide) {
    char* converted = nullptr;
    ASSERT_EQ(sx_text_fullwidth_to_ascii(c.in, &converted), SX_STATUS_SUCCESS);
    EXPECT_STREQ(converted, c.out);
    free(converted);
  }
}

TEST_F(Utf8, DashTest) {
  const char* text = "a-\xE2\x88\x92\xE2\x80\x93\xE2\x80\x92\xE2\x80\x94";
  // Positions are byte offsets: the three-byte characters start at 2, 5, 8 and 11, and 14 is the
  // terminator, which is no dash but no error either. The em dash at 11 does not count as a dash.
  const struct {
    int32_t position;
    int dash;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {5, 1}, {8, 1}, {11, 0}, {14, 0}};
  for (const auto& c : cases) {
    int dash = -1;
    ASSERT_EQ(sx_text_is_dash_at(c.position, text, &dash), SX_STATUS_SUCCESS) << c.position;
    EXPECT_EQ(dash, c.dash) << c.position;
  }
  int dash = 0;
  // Offset 3 falls inside the minus sign that starts at 2, where no character begins.
  EXPECT_EQ(sx_text_is_dash_at(3, text, &dash), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{sx_test::tag("88ddee3")});
}

}  // namespace
