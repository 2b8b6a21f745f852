#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <utility>
#include <vector>

#include "base/error.h"
#include "engine/stream_ids.h"
#include "engine/stream_text.h"
#include "support/error_stack.h"

namespace {

const char* const kSymbols[] = {"T", "AA", "M", "AE1"};
constexpr int32_t kSymbolCount = 4;

// Feeds the pieces in order, taking over each successful call's record, and
// returns what each call hands on to the tokeniser, or "error <code text>"
// with the innermost message.
std::vector<std::string> feed(sx_vesk_pending_text_t* pending, const std::vector<std::string>& pieces) {
  std::vector<std::string> results;
  for (const std::string& piece : pieces) {
    sx_error_stack_begin_call();
    char* out = nullptr;
    sx_vesk_pending_text_t next = {};
    int forget = 0;
    const sx_status_t status = sx_vesk_stream_scan_text(pending, SX_TEXT_LANGUAGE_EN, kSymbols, kSymbolCount,
                                                        piece.c_str(), &next, &out, &forget);
    sx_vesk_pending_text_forget(pending, forget);
    if (status != SX_STATUS_SUCCESS) {
      EXPECT_EQ(out, nullptr);
      EXPECT_EQ(next.fragment, nullptr);
      const std::vector<std::string> messages = sx_test::take_error_messages();
      EXPECT_EQ(messages.size(), 4u);
      if (messages.size() == 4) {
        EXPECT_EQ(messages[1], sx_test::tag("044cdc3"));
        EXPECT_EQ(messages[3], sx_test::tag("ee872fc"));
      }
      results.push_back("error " + (messages.empty() ? std::string() : messages[0]));
      continue;
    }
    sx_vesk_pending_text_clear(pending);
    *pending = next;
    results.push_back(out);
    free(out);
  }
  return results;
}

std::string error(int code, const std::string& text) { return "error " + sx_test::message(code, text); }

TEST(StreamText, CustomPronunciationsAcrossCalls) {
  const std::string too_long(SX_VESK_STREAM_FRAGMENT_MAX, 'a');
  // The same length, opening a group.
  const std::string open_group = std::string("{").append(too_long, 1);
  const struct {
    std::vector<std::string> pieces;
    std::vector<std::string> expected;
  } cases[] = {
      {{"say {tom|T AA M} now"}, {"say {tom|T AA M} now"}},
      // The word, the bar and half a phoneme in one call, the rest later.
      {{"say {to", "m|T A", "A M} now"}, {"say ", "", "{tom|T AA M} now"}},
      {{"{tom|", "T}", "{"}, {"", "{tom|T}", ""}},
      {{"a }"}, {error(544, "Custom pronunciation formatting is invalid.")}},
      {{"{tom}"}, {error(544, "Custom pronunciation formatting is invalid.")}},
      {{"{to", "{m|T}"}, {"", error(544, "Custom pronunciation formatting is invalid.")}},
      {{"{tom|T A", "X}"}, {"", error(543, "Phoneme `AX` in custom pronunciation is invalid.")}},
      {{"{tom|T  AA}"}, {error(543, "Phoneme ` ` in custom pronunciation is invalid.")}},
      {{"{tom|}"}, {error(543, "Phoneme `}` in custom pronunciation is invalid.")}},
      {{"{to\nm|T}"}, {error(540, "Character `\n` is invalid.")}},
      {{"{toжm|T}"}, {error(540, "Character `ж` is invalid.")}},
      {{"ok \xff"}, {error(101, "Argument `text` is invalid.")}},
      // The fragment carried over may hold 256 bytes, "{" included.
      {{open_group, "|T}"}, {"", open_group + "|T}"}},
      {{open_group, "a"}, {"", error(544, "Custom pronunciation formatting is invalid.")}},
      // A failure that the open group has no part in leaves it as it was;
      // one that makes the group invalid drops it, and the text after it is
      // read as plain text.
      {{"{to", "m|T} }", "m|T}"}, {"", error(544, "Custom pronunciation formatting is invalid."), "{tom|T}"}},
      {{"{to", "}", " then"}, {"", error(544, "Custom pronunciation formatting is invalid."), " then"}},
      {{"{tom|T A", "X}", "M} ok"}, {"", error(543, "Phoneme `AX` in custom pronunciation is invalid."),
                                     error(544, "Custom pronunciation formatting is invalid.")}},
      {{"{tom|T A", "A \xc3", "X", "ok"}, {"", "", error(101, "Argument `text` is invalid."), "ok"}},
      // A character cut short is held for the next call, in or out of braces;
      // a byte that cannot begin one is refused.
      {{"gr\xc3", "\xbc\xc3\x9f \xe3\x81", "\x82"}, {"gr", "üß ", "\xe3\x81\x82"}},
      {{"{t\xf0\x9f", "\x98\x80|T} x"}, {"", error(540, "Character `\xf0\x9f\x98\x80` is invalid.")}},
      {{"{tom|T", "}\xe2", "\x82\xac"}, {"", "{tom|T}", "\xe2\x82\xac"}},
      {{"\xf0", "\x9f", "\x98", "\x80!"}, {"", "", "", "\xf0\x9f\x98\x80!"}},
      {{"ok \x9f"}, {error(101, "Argument `text` is invalid.")}},
      // Held bytes that the next piece does not complete go with its
      // failure; a failure after them keeps them for a retry.
      {{"gr\xc3", "X", "a"}, {"gr", error(101, "Argument `text` is invalid."), "a"}},
      {{"gr\xc3", "\xbc }", "\xbc!"}, {"gr", error(544, "Custom pronunciation formatting is invalid."), "\xc3\xbc!"}},
  };
  for (const auto& c : cases) {
    sx_vesk_pending_text_t pending = {};
    EXPECT_EQ(feed(&pending, c.pieces), c.expected) << c.pieces[0];
    sx_vesk_pending_text_clear(&pending);
  }
}

// Ids: 1 filler, 90/91 sentence ends, 80/81 phrase marks, 70 the separator.
struct trim_case {
  int32_t count;
  std::vector<std::pair<int32_t, int32_t>> marks;  // (index, id)
  int32_t separator;
  int32_t expected;
};

TEST(StreamText, TrimCount) {
  const trim_case cases[] = {
      {200, {{10, 90}}, -1, 0},               // at most K1 held: nothing goes
      {300, {{50, 90}, {60, 91}}, -1, 51},    // earliest sentence end
      {300, {{50, 90}, {51, 70}}, 70, 52},    // with the separator after it
      {300, {{150, 90}}, -1, 0},              // too late: fewer than K1 would stay
      {300, {{100, 80}}, -1, 0},              // no sentence end, fewer than M held
      {700, {{100, 90}}, -1, 200},            // sentence cut keeps too many: M - K2
      {700, {{100, 90}, {450, 70}}, 70, 451}, // ... or up to the last separator
      {700, {{100, 90}, {520, 70}}, 70, 102}, // separator too late: the sentence cut
      {700, {{350, 80}}, -1, 351},            // phrase mark
      {700, {{420, 81}, {100, 80}}, -1, 200}, // first listed mark wins, keeps too many
      {700, {{420, 81}, {100, 80}, {300, 70}}, 70, 301},
      {700, {{600, 80}}, -1, 200},            // mark too late, no separator id
      {700, {{480, 70}}, 70, 481},            // no marks: the last separator
      {700, {}, 70, 0},                       // ... none: nothing goes
  };
  const int32_t sentence_ends[] = {90, 91};
  const int32_t phrase_marks[] = {80, 81};
  for (const trim_case& c : cases) {
    std::vector<int32_t> ids(static_cast<size_t>(c.count), 1);
    for (const auto& mark : c.marks) ids[static_cast<size_t>(mark.first)] = mark.second;
    const sx_vesk_id_trim_rule_t rule = {sentence_ends, 2, phrase_marks, 2, c.separator, 200, 400, 200};
    EXPECT_EQ(sx_vesk_stream_trim_count(&rule, ids.data(), c.count), c.expected) << "n " << c.count;
  }
}

TEST(StreamText, TrimWithoutPhraseMarksOrWithTinyLimits) {
  const int32_t sentence_ends[] = {90};
  std::vector<int32_t> ids(700, 1);
  ids[100] = 90;
  const sx_vesk_id_trim_rule_t no_marks = {sentence_ends, 1, nullptr, 0, -1, 200, 400, 200};
  EXPECT_EQ(sx_vesk_stream_trim_count(&no_marks, ids.data(), 700), 200);
  // Limits that would point outside the ids never trim more than is held.
  const sx_vesk_id_trim_rule_t odd = {sentence_ends, 1, nullptr, 0, -1, 0, 1, -5000};
  EXPECT_EQ(sx_vesk_stream_trim_count(&odd, ids.data(), 3), 3);
}

TEST(StreamText, IdBufferGrowsByRowsAndDropsItsFront) {
  sx_vesk_int_buffer_t buffer = {SX_VESK_PENDING_ROW_LENGTH, 0, 0, nullptr};
  ASSERT_EQ(sx_vesk_int_buffer_resize(&buffer, 1, 1), SX_STATUS_SUCCESS);
  EXPECT_EQ(buffer.rows, 1);
  EXPECT_EQ(buffer.data[SX_VESK_PENDING_ROW_LENGTH - 1], 0);
  std::vector<int32_t> ids(2500);
  for (size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<int32_t>(i);
  ASSERT_EQ(sx_vesk_int_buffer_append(&buffer, ids.data(), 1999), SX_STATUS_SUCCESS);
  EXPECT_EQ(buffer.rows, 1);
  ASSERT_EQ(sx_vesk_int_buffer_append(&buffer, ids.data() + 1999, 501), SX_STATUS_SUCCESS);
  EXPECT_EQ(buffer.rows, 2);
  EXPECT_EQ(buffer.count, 2500);
  sx_vesk_int_buffer_drop_front(&buffer, 2400);
  EXPECT_EQ(buffer.count, 100);
  EXPECT_EQ(buffer.data[0], 2400);
  EXPECT_EQ(buffer.data[99], 2499);
  sx_vesk_int_buffer_drop_front(&buffer, 1000);  // more than held: all go
  EXPECT_EQ(buffer.count, 0);
  ASSERT_EQ(sx_vesk_int_buffer_resize(&buffer, 0, 0), SX_STATUS_SUCCESS);
  EXPECT_EQ(buffer.data, nullptr);
}

}  // namespace
