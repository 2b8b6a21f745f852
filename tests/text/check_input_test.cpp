/*
 * Checks the function that validates an input text or, when given an output pointer, cleans it,
 * and the removal of pronunciation marks from tokens. A text may hold custom pronunciations
 * written as {word|PHONEMES}, whose phonemes must come from an inventory the caller passes.
 * Unsupported characters outside braces fail the check but are cleaned away, while an unknown
 * phoneme fails both modes. The fixture's helper chooses the mode and keeps the cleaned text for
 * the test to compare.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/error.h"
#include "support/error_stack.h"
#include "text/check_input.h"

using sx_test::message;
using sx_test::take_error_messages;

namespace {

// The helper below passes the length as a literal 7, which has to change with this list. X must
// stay out of it, because a failure row relies on that phoneme being unknown.
const char* const kSymbols[] = {"T", "AH", "M", "EY", "OW", "HH", "L"};
const std::string kFormat = message(544, "Custom pronunciation formatting is invalid.");

class CheckInput : public ::testing::Test {
 protected:
  void SetUp() override {
    sx_error_stack_begin_call();
    take_error_messages();
  }

  // Runs the check (clean = false) or the cleaning; returns the status and
  // stores the cleaned text.
  sx_status_t run(const char* text, bool clean, int keep_space = 0, int keep_marks = 1,
                  sx_text_language_t language = SX_TEXT_LANGUAGE_EN) {
    char* out = nullptr;
    // This marker stays when the call hands back no copy, which tells that case from a cleaned
    // text that is empty.
    cleaned_ = "<none>";
    sx_status_t status = sx_text_check_input(language, kSymbols, 7, text, keep_space, keep_marks,
                                             clean ? &out : nullptr);
    if (out != nullptr) cleaned_ = out;
    // The copy belongs to the caller and goes back with free, which does nothing when there was
    // none.
    free(out);
    return status;
  }

  // Each run overwrites this, so it has to be compared before the next one.
  std::string cleaned_;
};

TEST_F(CheckInput, FailuresInBothModes) {
  // Phonemes are separated by exactly one space, so a leading, trailing or doubled space is a
  // format failure in both modes. An empty word ("{|T}") and a loose bar ("a|b") fail only the
  // check, while a loose closing brace ("a}b") fails the cleaning too.
  const struct {
    const char* text;
    sx_status_t check;
    std::string check_message;
    sx_status_t clean;
    std::string clean_message;
  } cases[] = {
      {"hello {tomato|T AH M EY T OW} sauce", SX_STATUS_SUCCESS, "", SX_STATUS_SUCCESS, ""},
      {"{tomato|T AH X}", SX_STATUS_INVALID_ARGUMENT,
       message(543, "Phoneme `X` in custom pronunciation is invalid."), SX_STATUS_INVALID_ARGUMENT,
       message(543, "Phoneme `X` in custom pronunciation is invalid.")},
      {"{tomato|T AH  M}", SX_STATUS_INVALID_ARGUMENT, kFormat, SX_STATUS_INVALID_ARGUMENT, kFormat},
      {"{tomato| T}", SX_STATUS_INVALID_ARGUMENT, kFormat, SX_STATUS_INVALID_ARGUMENT, kFormat},
      {"{tomato|T }", SX_STATUS_INVALID_ARGUMENT, kFormat, SX_STATUS_INVALID_ARGUMENT, kFormat},
      {"{|T}", SX_STATUS_INVALID_ARGUMENT, kFormat, SX_STATUS_SUCCESS, ""},
      {"{tomato}", SX_STATUS_INVALID_ARGUMENT, kFormat, SX_STATUS_INVALID_ARGUMENT, kFormat},
      {"{tomato|T", SX_STATUS_INVALID_ARGUMENT, kFormat, SX_STATUS_INVALID_ARGUMENT, kFormat},
      {"{tomato", SX_STATUS_INVALID_ARGUMENT, kFormat, SX_STATUS_INVALID_ARGUMENT, kFormat},
      {"{a|T|M}", SX_STATUS_INVALID_ARGUMENT, kFormat, SX_STATUS_INVALID_ARGUMENT, kFormat},
      {"{a|T{M}", SX_STATUS_INVALID_ARGUMENT, kFormat, SX_STATUS_INVALID_ARGUMENT, kFormat},
      {"a}b", SX_STATUS_INVALID_ARGUMENT, kFormat, SX_STATUS_INVALID_ARGUMENT, kFormat},
      {"a|b", SX_STATUS_INVALID_ARGUMENT, kFormat, SX_STATUS_SUCCESS, ""},
      {"caf\xC3\xA9", SX_STATUS_INVALID_ARGUMENT, message(552, "Character `\xC3\xA9` is invalid."),
       SX_STATUS_SUCCESS, ""},
      {"{caf\xC3\xA9|T}", SX_STATUS_INVALID_ARGUMENT,
       message(552, "Character `\xC3\xA9` is invalid."), SX_STATUS_INVALID_ARGUMENT,
       message(552, "Character `\xC3\xA9` is invalid.")},
      {"ab\x80", SX_STATUS_INVALID_ARGUMENT, message(101, "Argument `text` is invalid."),
       SX_STATUS_SUCCESS, ""},
      {"ab\xE3", SX_STATUS_INVALID_ARGUMENT, message(101, "Argument `text` is invalid."),
       SX_STATUS_SUCCESS, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.text, false), c.check) << c.text;
    auto messages = take_error_messages();
    // Only the first message is compared, with "" standing for none, so tags that follow it do not
    // appear in the table. Taking the messages also empties the stack for the second mode.
    EXPECT_EQ(messages.empty() ? "" : messages[0], c.check_message) << c.text;
    EXPECT_EQ(run(c.text, true), c.clean) << c.text;
    messages = take_error_messages();
    EXPECT_EQ(messages.empty() ? "" : messages[0], c.clean_message) << c.text;
  }
  // No inventory at all.
  EXPECT_EQ(sx_text_check_input(SX_TEXT_LANGUAGE_EN, nullptr, 0, "{a|T}", 0, 1, nullptr),
            SX_STATUS_INVALID_ARGUMENT);
  // T is accepted with the fixture's inventory. Without one it is refused like an unknown phoneme,
  // so leaving the inventory out does not turn the phoneme check off.
  EXPECT_EQ(take_error_messages(),
            std::vector<std::string>{message(543, "Phoneme `T` in custom pronunciation is invalid.")});
}

TEST_F(CheckInput, Cleaning) {
  // A run of spaces or unsupported characters shrinks to one space: "aéèb" gives "a b". At the
  // start of the text that space survives only with keep_space, so "éa" gives "a" or " a". With
  // keep_marks 0 the braces and the bar go but the phonemes stay, so "{tomato|T AH}" gives
  // "tomatoT AH". Bytes that form no character vanish without leaving a space.
  const struct {
    const char* text;
    int keep_space, keep_marks;
    const char* out;
  } cases[] = {
      {"a\xC3\xA9\xC3\xA8" "b", 0, 1, "a b"},
      {"a   b", 0, 1, "a b"},
      {"  a", 0, 1, "a"},
      {"  a", 1, 1, " a"},
      {"\xC3\xA9" "a", 0, 1, "a"},
      {"\xC3\xA9" "a", 1, 1, " a"},
      {"x {to  mato|T AH} y", 0, 1, "x {to mato|T AH} y"},
      {"x {tomato|T AH} y", 0, 0, "x tomatoT AH y"},
      {"a|b", 0, 1, "a|b"},
      {"a\x80" "b\xE3", 0, 1, "ab"},
      {" ", 0, 1, ""},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(run(c.text, true, c.keep_space, c.keep_marks), SX_STATUS_SUCCESS) << c.text;
    EXPECT_EQ(cleaned_, c.out) << c.text;
  }
  // An empty text: success and no copy in either mode.
  EXPECT_EQ(run("", true), SX_STATUS_SUCCESS);
  // A caller has to expect a null output even after success. A text of one space differs: it
  // cleans to an allocated empty string, as the last row above shows.
  EXPECT_EQ(cleaned_, "<none>");
  EXPECT_EQ(run("", false), SX_STATUS_SUCCESS);
  // Korean syllables and Japanese kana pass through their own rules.
  EXPECT_EQ(run("\xED\x95\x9C\xEA\xB8\x80", false, 0, 1, SX_TEXT_LANGUAGE_KO), SX_STATUS_SUCCESS);
  EXPECT_EQ(run("\xE3\x81\x82", false, 0, 1, SX_TEXT_LANGUAGE_JA), SX_STATUS_SUCCESS);
  // A failing lookup (unknown language) adds its tag.
  EXPECT_EQ(run("a", false, 0, 1, (sx_text_language_t)9), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(take_error_messages(),
            (std::vector<std::string>{message(111, "Sorvantix Error."), sx_test::tag("4f1f6b1")}));
}

TEST_F(CheckInput, StripBraces) {
  sx_text_token_list_t* list = nullptr;
  ASSERT_EQ(sx_text_token_list_create(&list), SX_STATUS_SUCCESS);
  sx_text_token_t* t = nullptr;
  // The first two arguments are the positions of the first and last byte, so the three bytes of
  // "a{b" run from 0 to 2.
  ASSERT_EQ(sx_text_token_create(0, 2, "a{b", 0, 0, 0, &t), SX_STATUS_SUCCESS);
  sx_text_token_list_append(list, t);
  ASSERT_EQ(sx_text_token_create(0, 4, "{x|T}", 0, 0, 0, &t), SX_STATUS_SUCCESS);
  // The kind is what exempts this token, so it must be set before the strip, which would otherwise
  // cut the text to "xT".
  t->kind = SX_TEXT_TOKEN_KIND_CUSTOM;
  sx_text_token_list_append(list, t);
  ASSERT_EQ(sx_text_token_create(0, 2, "|}|", 0, 0, 0, &t), SX_STATUS_SUCCESS);
  sx_text_token_list_append(list, t);
  sx_text_token_list_strip_braces(list->head);
  EXPECT_STREQ(list->head->text, "ab");
  EXPECT_STREQ(list->head->next->text, "{x|T}");
  // A token that loses its whole text stays in the list with an empty string.
  EXPECT_STREQ(list->tail->text, "");
  sx_text_token_list_free(list);
}

}  // namespace
