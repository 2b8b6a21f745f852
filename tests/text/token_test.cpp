#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/memory.h"
#include "support/error_stack.h"
#include "text/token.h"

using sx_test::message;
using sx_test::tag;
using sx_test::take_error_messages;

namespace {

class Tokens : public ::testing::Test {
 protected:
  void SetUp() override {
    sx_error_stack_begin_call();
    take_error_messages();
    ASSERT_EQ(sx_text_token_list_create(&list_), SX_STATUS_SUCCESS);
  }
  void TearDown() override { sx_text_token_list_free(list_); }

  // Appends a word token with the given text and source text.
  sx_text_token_t* add(const char* text, const char* source = nullptr) {
    sx_text_token_t* t = nullptr;
    EXPECT_EQ(sx_text_token_create(0, (int32_t)strlen(text) - 1, text, 0, 0, 0, &t),
              SX_STATUS_SUCCESS);
    if (source != nullptr) {
      EXPECT_EQ(sx_text_token_set_source(t, source, strlen(source)), SX_STATUS_SUCCESS);
    }
    sx_text_token_list_append(list_, t);
    return t;
  }

  // "text:pieces_before/pieces_after" for each token, checking the links.
  std::vector<std::string> dump() {
    std::vector<std::string> out;
    const sx_text_token_t* prev = nullptr;
    int32_t n = 0;
    for (const sx_text_token_t* t = list_->head; t != nullptr; t = t->next, ++n) {
      EXPECT_EQ(t->prev, prev);
      prev = t;
      out.push_back(std::string(t->text) + ":" + std::to_string(t->pieces_before) + "/" +
                    std::to_string(t->pieces_after));
    }
    EXPECT_EQ(list_->tail, prev);
    EXPECT_EQ(list_->count, n);
    return out;
  }

  sx_text_token_list_t* list_ = nullptr;
};

using Strings = std::vector<std::string>;

TEST_F(Tokens, CustomPronunciationGroups) {
  const char* text = "{hello|HH AH L OW}";
  sx_text_token_t* t = nullptr;
  ASSERT_EQ(sx_text_token_create(0, (int32_t)strlen(text) - 2, text, 0, 1, 1, &t),
            SX_STATUS_SUCCESS);
  EXPECT_STREQ(t->text, "hello");
  EXPECT_STREQ(t->source_text, "hello");
  EXPECT_STREQ(t->custom_phonemes, "HH AH L OW");
  EXPECT_EQ(t->kind, SX_TEXT_TOKEN_KIND_CUSTOM);
  EXPECT_EQ(t->word_index, -1);
  EXPECT_EQ(t->space_follows, 1);
  sx_text_token_free(t);

  const struct {
    const char* group;
    std::vector<std::string> messages;
  } bad[] = {
      {"{hello|}", {message(544, "Custom pronunciation formatting is invalid."), tag("d50f0b4")}},
      {"{|}", {message(544, "Custom pronunciation formatting is invalid."), tag("d50f0b4")}},
      {"{|HH}", {message(544, "Custom pronunciation formatting is invalid."), tag("d50f0b4")}},
      {"{tomato}", {message(544, "Custom pronunciation formatting is invalid."), tag("d50f0b4")}},
      {"{a|B|C}", {message(544, "Custom pronunciation formatting is invalid."), tag("d50f0b4")}},
      {"{a|B{C}", {message(544, "Custom pronunciation formatting is invalid."), tag("d50f0b4")}},
      {"x{a|B}", {message(544, "Custom pronunciation formatting is invalid."), tag("d50f0b4")}},
      {"{hello| HH}",
       {message(544, "Custom pronunciation formatting is invalid."), tag("e6f7e0e"),
        tag("d50f0b4")}},
      {"{hello|HH }",
       {message(544, "Custom pronunciation formatting is invalid."), tag("e6f7e0e"),
        tag("d50f0b4")}},
  };
  for (const auto& c : bad) {
    t = nullptr;
    EXPECT_EQ(sx_text_token_create(0, (int32_t)strlen(c.group) - 2, c.group, 0, 1, 0, &t),
              SX_STATUS_INVALID_ARGUMENT)
        << c.group;
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(take_error_messages(), c.messages) << c.group;
  }
  // A range past the text.
  EXPECT_EQ(sx_text_token_create(0, 5, "abc", 0, 0, 0, &t), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(sx_text_token_create(0, 2, "abc", 0, 1, 0, &t), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(sx_text_token_create(-1, 0, "abc", 0, 0, 0, &t), SX_STATUS_INVALID_ARGUMENT);
  take_error_messages();
}

TEST_F(Tokens, KindsAndCopy) {
  sx_text_token_t* t = nullptr;
  ASSERT_EQ(sx_text_token_create(1, 1, "a,b", 1, 0, 0, &t), SX_STATUS_SUCCESS);
  EXPECT_STREQ(t->text, ",");
  EXPECT_EQ(t->kind, SX_TEXT_TOKEN_KIND_SYMBOL);
  t->dash_follows = 1;
  t->gender = SX_TEXT_GENDER_FEMININE;
  t->noun_mark = 1;
  t->short_form = 1;
  t->normalized_text = strdup("COMMA");
  t->pieces_after = 2;
  t->word_index = 7;
  sx_text_token_t* copy = nullptr;
  ASSERT_EQ(sx_text_token_copy(t, &copy), SX_STATUS_SUCCESS);
  EXPECT_STREQ(copy->normalized_text, "COMMA");
  EXPECT_NE(copy->normalized_text, t->normalized_text);
  EXPECT_EQ(copy->pieces_after, 2);
  EXPECT_EQ(copy->word_index, 7);
  EXPECT_EQ(copy->dash_follows, 0);
  EXPECT_EQ(copy->gender, 0);
  EXPECT_EQ(copy->noun_mark, 0);
  EXPECT_EQ(copy->short_form, 0);
  sx_text_token_free(copy);
  sx_text_token_free(t);
  sx_text_token_free(nullptr);
  sx_text_token_list_free(nullptr);
}

TEST_F(Tokens, SplitKeepsPieceCounters) {
  add("x");
  sx_text_token_t* ab = add("abc");
  add("y");
  ASSERT_EQ(sx_text_token_split(1, ab, list_), SX_STATUS_SUCCESS);
  EXPECT_EQ(dump(), (Strings{"x:0/0", "a:0/1", "bc:1/0", "y:0/0"}));
  EXPECT_STREQ(ab->next->source_text, "abc");
  ASSERT_EQ(sx_text_token_split_first(ab->next, list_), SX_STATUS_SUCCESS);
  EXPECT_EQ(dump(), (Strings{"x:0/0", "a:0/2", "b:1/1", "c:2/0", "y:0/0"}));

  // A space tail sets space_follows on the head; the tail keeps the old flag.
  sx_text_token_t* sp = add("a ");
  sp->space_follows = 0;
  ASSERT_EQ(sx_text_token_split(1, sp, list_), SX_STATUS_SUCCESS);
  EXPECT_EQ(sp->space_follows, 1);
  EXPECT_EQ(list_->tail->space_follows, 0);

  // Offsets outside the text leave the list unchanged.
  const int32_t count = list_->count;
  EXPECT_EQ(sx_text_token_split(1, list_->tail, list_), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(sx_text_token_split(-1, list_->tail, list_), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(sx_text_token_split_first(list_->tail, list_), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(list_->count, count);
  EXPECT_EQ(take_error_messages(),
            (Strings{message(111, "Sorvantix Error."), message(111, "Sorvantix Error."),
                     message(111, "Sorvantix Error.")}));
}

// The pieces of a run hold one copy of its text, which outlives any one of
// them; a word joined inside the run keeps that copy. A new source text
// that cannot be allocated leaves the token's as it was.
TEST_F(Tokens, PiecesShareTheirRunsText) {
  sx_text_token_t* a = add("abc");
  ASSERT_EQ(sx_text_token_split(1, a, list_), SX_STATUS_SUCCESS);
  sx_text_token_t* b = a->next;
  ASSERT_EQ(sx_text_token_split(1, b, list_), SX_STATUS_SUCCESS);
  sx_text_token_t* c = b->next;
  EXPECT_EQ(a->source_text, c->source_text);
  sx_text_token_t* out = nullptr;
  ASSERT_EQ(sx_text_token_list_join(list_, "bc", b, c, &out), SX_STATUS_SUCCESS);
  EXPECT_EQ(out->source_text, a->source_text);
  EXPECT_EQ(dump(), (Strings{"a:0/1", "bc:1/0"}));
  sx_text_token_list_unlink(list_, a);
  sx_text_token_free(a);
  EXPECT_STREQ(out->source_text, "abc");

  sx_vesk_test_fail_allocation(1);
  EXPECT_EQ(sx_text_token_set_source(out, "xyz", 3), SX_STATUS_OUT_OF_MEMORY);
  sx_vesk_test_fail_allocation(0);
  EXPECT_STREQ(out->source_text, "abc");
  EXPECT_EQ(take_error_messages(), (Strings{message(200, "Failed to allocate, out of memory.")}));
}

TEST_F(Tokens, MergeAndJoin) {
  sx_text_token_t* first = add("a", "abcd");
  add("b", "abcd");
  sx_text_token_t* c = add("c", "abcd");
  add("d", "abcd");
  int32_t pb[] = {0, 1, 2, 3};
  int32_t i = 0;
  for (sx_text_token_t* t = list_->head; t != nullptr; t = t->next, ++i) {
    t->pieces_before = pb[i];
    t->pieces_after = 3 - pb[i];
  }
  sx_text_token_t* out = nullptr;
  ASSERT_EQ(sx_text_token_list_merge(list_, "abc", "abc", first, c, &out), SX_STATUS_SUCCESS);
  EXPECT_EQ(out, c);
  EXPECT_EQ(dump(), (Strings{"abc:0/1", "d:1/0"}));
  EXPECT_STREQ(c->source_text, "abc");

  // Inconsistent counters: the walk stops at the end of the list.
  c->pieces_after = 9;
  ASSERT_EQ(sx_text_token_list_merge(list_, "abcd", "abcd", c, c, &out), SX_STATUS_SUCCESS);
  EXPECT_EQ(dump(), (Strings{"abcd:0/9", "d:1/0"}));

  sx_text_token_t* x = add("x", "X");
  sx_text_token_t* y = add("y", "Y");
  ASSERT_EQ(sx_text_token_list_join(list_, "xy", x, y, &out), SX_STATUS_SUCCESS);
  EXPECT_EQ(out, y);
  EXPECT_STREQ(y->source_text, "XY");
  EXPECT_EQ(dump(), (Strings{"abcd:0/9", "d:1/0", "xy:0/0"}));

  // A run whose last token does not follow the first.
  EXPECT_EQ(sx_text_token_list_merge(list_, "q", "q", y, list_->head, &out),
            SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(sx_text_token_list_join(list_, "q", y, list_->head, &out), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(list_->count, 3);
  take_error_messages();
}

// A join's source text is the written text it covers: a run shared by
// several pieces once, the spaces between runs kept, and the pieces of a run
// cut through staying one word with it.
TEST_F(Tokens, JoinCoversTheWrittenSpanOnce) {
  const auto pieces = [](std::initializer_list<sx_text_token_t*> run) {
    int32_t i = 0;
    for (sx_text_token_t* t : run) {
      t->pieces_before = i;
      t->pieces_after = static_cast<int32_t>(run.size()) - 1 - i++;
    }
  };
  // "(z.B. 5": the run "(z.B", then "." and " " of their own.
  sx_text_token_t* open = add("(", "(z.B");
  sx_text_token_t* z = add("z", "(z.B");
  sx_text_token_t* dot = add(".", "(z.B");
  sx_text_token_t* b = add("B", "(z.B");
  pieces({open, z, dot, b});
  sx_text_token_t* end = add(".");
  add(" ");
  add("5");
  sx_text_token_t* out = nullptr;
  ASSERT_EQ(sx_text_token_list_join(list_, "Z.B.", z, end, &out), SX_STATUS_SUCCESS);
  EXPECT_EQ(dump(), (Strings{"(:0/1", "Z.B.:1/0", " :0/0", "5:0/0"}));
  EXPECT_STREQ(open->source_text, "(z.B.");
  EXPECT_STREQ(end->source_text, "(z.B.");

  // "et al." over a separator.
  sx_text_token_t* et = add("et");
  add(" ");
  add("al", "al.");
  sx_text_token_t* point = add(".", "al.");
  pieces({point->prev, point});
  ASSERT_EQ(sx_text_token_list_join(list_, "ET AL.", et, point, &out), SX_STATUS_SUCCESS);
  EXPECT_STREQ(point->source_text, "et al.");
  EXPECT_EQ(point->pieces_before, 0);
  EXPECT_EQ(point->pieces_after, 0);
  take_error_messages();
}

TEST_F(Tokens, ReplaceCarriesCounters) {
  sx_text_token_t* a = add("a", "ab");
  sx_text_token_t* b = add("b", "ab");
  add("z");
  a->pieces_after = 1;
  b->pieces_before = 1;
  sx_text_token_list_t* replacement = nullptr;
  ASSERT_EQ(sx_text_token_list_create(&replacement), SX_STATUS_SUCCESS);
  for (const char* s : {"b1", "b2"}) {
    sx_text_token_t* t = nullptr;
    ASSERT_EQ(sx_text_token_create(0, 1, s, 0, 0, 0, &t), SX_STATUS_SUCCESS);
    sx_text_token_list_append(replacement, t);
  }
  replacement->head->pieces_after = 1;
  replacement->tail->pieces_before = 1;
  sx_text_token_t* slot = b;
  ASSERT_EQ(sx_text_token_list_replace(list_, &slot, replacement), SX_STATUS_SUCCESS);
  EXPECT_STREQ(slot->text, "b1");
  EXPECT_EQ(dump(), (Strings{"a:0/2", "b1:1/1", "b2:2/0", "z:0/0"}));
  EXPECT_EQ(replacement->count, 0);

  // Replacing the head and the tail.
  for (sx_text_token_t** end : {&list_->head, &list_->tail}) {
    sx_text_token_t* t = nullptr;
    ASSERT_EQ(sx_text_token_create(0, 0, "q", 0, 0, 0, &t), SX_STATUS_SUCCESS);
    sx_text_token_list_append(replacement, t);
    slot = *end;
    ASSERT_EQ(sx_text_token_list_replace(list_, &slot, replacement), SX_STATUS_SUCCESS);
  }
  EXPECT_EQ(dump(), (Strings{"q:0/0", "b1:1/1", "b2:2/0", "q:0/0"}));
  slot = list_->head;
  EXPECT_EQ(sx_text_token_list_replace(list_, &slot, replacement), SX_STATUS_INVALID_ARGUMENT);
  take_error_messages();
  free(replacement);
}

// A later piece of a run cut again into pieces of the same source (counted
// from 0, as a classifier cuts them) takes its place in the run: the run is
// numbered as one, even where an earlier cut left a counter behind.
TEST_F(Tokens, ReplaceKeepsALaterPieceInItsRun) {
  sx_text_token_t* x = add("x");
  x->space_follows = 1;
  sx_text_token_t* three = add("3", "3~5");
  sx_text_token_t* hour = add("h", "3~5");
  sx_text_token_t* five = add("5h", "3~5");
  three->pieces_after = 1;
  hour->pieces_before = 1;  // its pieces_after is left at 0 by a cut before
  five->pieces_before = 1;
  sx_text_token_list_t* replacement = nullptr;
  ASSERT_EQ(sx_text_token_list_create(&replacement), SX_STATUS_SUCCESS);
  int32_t i = 0;
  for (const char* s : {"5", "h"}) {
    sx_text_token_t* t = nullptr;
    ASSERT_EQ(sx_text_token_create(0, (int32_t)strlen(s) - 1, s, 0, 0, 0, &t), SX_STATUS_SUCCESS);
    ASSERT_EQ(sx_text_token_set_source(t, "3~5", 3), SX_STATUS_SUCCESS);
    t->pieces_before = i;
    t->pieces_after = 1 - i++;
    sx_text_token_list_append(replacement, t);
  }
  sx_text_token_t* slot = five;
  ASSERT_EQ(sx_text_token_list_replace(list_, &slot, replacement), SX_STATUS_SUCCESS);
  EXPECT_EQ(dump(), (Strings{"x:0/0", "3:0/3", "h:1/2", "5:2/1", "h:3/0"}));
  free(replacement);
}

TEST_F(Tokens, CopyRangeNextStartsWithUpperAndDashes) {
  add("--");
  sx_text_token_t* range = add("-");
  range->type = SX_TEXT_TOKEN_TYPE_RANGE_DASH;
  add("-a");
  add("\xC3\xA9t\xC3\xA9");
  sx_text_token_list_t* copy = nullptr;
  ASSERT_EQ(sx_text_token_list_copy_range(list_->head->next, list_->tail, &copy),
            SX_STATUS_SUCCESS);
  EXPECT_EQ(copy->count, 2);
  EXPECT_STREQ(copy->head->text, "-");
  EXPECT_STREQ(copy->tail->text, "-a");

  int flag = -1;
  ASSERT_EQ(sx_text_token_next_starts_with(list_->head, "-x", &flag), SX_STATUS_SUCCESS);
  EXPECT_EQ(flag, 1);
  ASSERT_EQ(sx_text_token_next_starts_with(list_->tail->prev, "\xC3\xA9", &flag),
            SX_STATUS_SUCCESS);
  EXPECT_EQ(flag, 1);
  ASSERT_EQ(sx_text_token_next_starts_with(list_->tail->prev, "\xC3\xA8", &flag),
            SX_STATUS_SUCCESS);
  EXPECT_EQ(flag, 0);
  ASSERT_EQ(sx_text_token_next_starts_with(list_->tail, "a", &flag), SX_STATUS_SUCCESS);
  EXPECT_EQ(flag, 0);
  ASSERT_EQ(sx_text_token_next_starts_with(list_->head, "", &flag), SX_STATUS_SUCCESS);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(sx_text_token_next_starts_with(list_->head, "\xE3", &flag),
            SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(take_error_messages(), Strings{tag("88ddee3")});

  ASSERT_EQ(sx_text_token_normalize_upper(list_->tail), SX_STATUS_SUCCESS);
  EXPECT_STREQ(list_->tail->normalized_text, "\xC3\x89T\xC3\x89");

  sx_text_token_list_drop_hyphens(copy);
  EXPECT_EQ(copy->count, 2); /* the range dash stays */
  sx_text_token_list_drop_dashes(copy);
  EXPECT_EQ(copy->count, 1);
  EXPECT_STREQ(copy->head->text, "-a");
  EXPECT_EQ(copy->head, copy->tail);
  sx_text_token_list_free(copy);

  sx_text_token_list_drop_dashes(list_);
  EXPECT_EQ(dump(), (Strings{"-a:0/0", "\xC3\xA9t\xC3\xA9:0/0"}));
}

// A dash glued to the token before it and followed by a space ("네!- 12")
// leaves that space to the token before it; a dash glued to both sides or
// set apart on both keeps the flags of its neighbours as they are.
TEST_F(Tokens, DroppedDashLeavesItsSpace) {
  sx_text_token_t* mark = add("!");
  add("-")->space_follows = 1;
  sx_text_token_t* glued = add("a");
  add("-");
  add("b");
  sx_text_token_t* apart = add("c");
  apart->space_follows = 1;
  add("-")->space_follows = 1;
  sx_text_token_t* last = add("d");
  sx_text_token_list_drop_dashes(list_);
  EXPECT_EQ(dump(), (Strings{"!:0/0", "a:0/0", "b:0/0", "c:0/0", "d:0/0"}));
  EXPECT_EQ(mark->space_follows, 1);
  EXPECT_EQ(glued->space_follows, 0);
  EXPECT_EQ(apart->space_follows, 1);
  EXPECT_EQ(last->space_follows, 0);
}

}  // namespace

// A dash set apart by spaces leaves its written text to the space before it,
// so that a word joined across them (10 – 20 read as one range) covers the
// text as written; out of memory, the space is as it was.
TEST_F(Tokens, DroppedSpacedDashStaysInTheSpaceBefore) {
  add("10");
  sx_text_token_t* space = add(" ", "  ");
  add("-", "–");
  add(" ");
  add("20");
  sx_vesk_test_fail_allocation(1);
  EXPECT_EQ(sx_text_token_list_drop_dashes(list_), SX_STATUS_OUT_OF_MEMORY);
  sx_vesk_test_fail_allocation(0);
  EXPECT_STREQ(space->source_text, "  ");
  EXPECT_EQ(list_->count, 5);
  take_error_messages();
  ASSERT_EQ(sx_text_token_list_drop_dashes(list_), SX_STATUS_SUCCESS);
  EXPECT_EQ(dump(), (Strings{"10:0/0", " :0/0", " :0/0", "20:0/0"}));
  EXPECT_STREQ(space->source_text, "  –");
  sx_text_token_t* joined = nullptr;
  ASSERT_EQ(sx_text_token_list_join(list_, "10-20", list_->head, list_->tail, &joined), SX_STATUS_SUCCESS);
  EXPECT_STREQ(joined->source_text, "10  – 20");
}
