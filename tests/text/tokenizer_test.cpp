/*
 * Exercises cutting text into tokens at three levels: the basic tokeniser, the holder that picks a
 * tokeniser by language, and the pass that cuts normalised words again. The fixture supplies
 * English with a four-name phoneme list, and lists are rendered to strings so that text, kind and
 * flags are compared in one go. Error messages pile up until take_error_messages drains them, so a
 * case that compares messages exactly depends on the earlier ones having been taken. Lists that
 * come back belong to the test, which frees them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/error.h"
#include "support/error_stack.h"
#include "text/tokenizer.h"

using sx_test::message;
using sx_test::tag;
using sx_test::take_error_messages;

namespace {

using Strings = std::vector<std::string>;

// The names sit in writable arrays because the list takes char* entries, which a string literal
// cannot initialise in C++. They also decide the phoneme cases below: "{x|T}" is accepted, while
// "{a|X}" fails because X is not among them.
char kT[] = "T", kAH[] = "AH", kM[] = "M", kHH[] = "HH";
char* kSymbolNames[] = {kT, kAH, kM, kHH};
// The 4 has to be kept in step with kSymbolNames by hand.
sx_string_list_t kSymbolList = {4, kSymbolNames};

class Tokenizer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Messages left by an earlier test would otherwise appear in this one's exact comparisons.
    sx_error_stack_begin_call();
    take_error_messages();
    memset(&langinf_, 0, sizeof(langinf_));
    strcpy(langinf_.code, "en");
    langinf_.symbols = &kSymbolList;
    context_.language = SX_TEXT_LANGUAGE_EN;
    // The context points into the fixture, so a copy of it, as in holder.basic, still uses this
    // langinf_ and must not outlive the test.
    context_.langinf = &langinf_;
  }

  // Tokenises and renders each token as text[kind]{flags}, for example
  // "Hello[0]" or ",[2]s" (s: space_follows, d: dash_follows).
  Strings tokens(const char* text, char separator = ' ', int keep = 1, int lenient = 0,
                 int symbols = 0, int quotes = 1, sx_status_t expect = SX_STATUS_SUCCESS) {
    sx_text_token_list_t* list = nullptr;
    // EXPECT rather than ASSERT, since ASSERT returns without a value and this function returns
    // Strings. After an expected failure list is still null, which renders as no strings, so
    // failing cases compare with Strings{}.
    EXPECT_EQ(sx_text_tokenize_basic(&context_, text, separator, keep, lenient, symbols, quotes,
                                     &list),
              expect)
        << text;
    Strings out = render(list);
    sx_text_token_list_free(list);
    return out;
  }

  static Strings render(const sx_text_token_list_t* list) {
    Strings out;
    if (list == nullptr) return out;
    int32_t n = 0;
    for (const sx_text_token_t* t = list->head; t != nullptr; t = t->next, ++n) {
      std::string s = std::string(t->text) + "[" + std::to_string(t->kind) + "]";
      if (t->space_follows) s += "s";
      if (t->dash_follows) s += "d";
      out.push_back(s);
    }
    // The stored count must agree with the number of tokens reached through the next links.
    EXPECT_EQ(n, list->count);
    return out;
  }

  sx_vesk_langinf_t langinf_;
  sx_text_basic_tokenizer_t context_;
};

TEST_F(Tokenizer, CutsWordsPunctuationAndGroups) {
  EXPECT_EQ(tokens("Hello, world."),
            (Strings{"Hello[0]", ",[2]s", " [0]", "world[0]", ".[2]"}));
  // With keep at 0 the separator gives no token and survives only as the d mark on the token
  // before it; "roll" has no dash after it and so no mark.
  EXPECT_EQ(tokens("rock-n-roll", '-', 0), (Strings{"rock[0]d", "n[0]d", "roll[0]"}));
  EXPECT_EQ(tokens("hello {tomato|T AH M} sauce"),
            (Strings{"hello[0]s", " [0]", "tomato[1]", " [0]", "sauce[0]"}));
  // Opening quotes and brackets before a group are tokens of their own,
  // strict and lenient alike; a word before a group is not (below).
  for (const int lenient : {0, 1}) {
    EXPECT_EQ(tokens("(\"{tomato|T AH M}\") x", ' ', 1, lenient),
              (Strings{"([0]", "\"[2]", "tomato[1]", "\"[2]", ")[0]s", " [0]", "x[0]"}));
    EXPECT_EQ(tokens("'{tomato|T}'", ' ', 1, lenient), (Strings{"'[0]", "tomato[1]", "'[0]"}));
  }
  // In lenient mode two spaces in a row come out as one space token.
  EXPECT_EQ(tokens("a  b", ' ', 1, 1), (Strings{"a[0]s", " [0]", "b[0]"}));
  EXPECT_EQ(tokens(" a", ' ', 1), (Strings{" [0]", "a[0]"}));
  // The space before a dash set apart by spaces keeps that it was there;
  // a dash glued to the word after it is that word's.
  EXPECT_EQ(tokens("a \xE2\x80\x93 b"),
            (Strings{"a[0]s", " [0]d", "-[0]s", " [0]", "b[0]"}));
  EXPECT_EQ(tokens("a  - b", ' ', 1, 1), (Strings{"a[0]s", " [0]d", "-[0]s", " [0]", "b[0]"}));
  // With quotes at 0 the run stays whole; the dash inside it is no cut because the separator here
  // is a space.
  EXPECT_EQ(tokens("1-2 x", ' ', 1, 0, 0, 0), (Strings{"1-2[0]s", " [0]", "x[0]"}));
  EXPECT_EQ(tokens("5 -3"), (Strings{"5[0]s", " [0]", "-3[0]"}));
  EXPECT_EQ(tokens("a -b"), (Strings{"a[0]s", " [0]", "-b[0]"}));
  EXPECT_EQ(tokens("a- b"), (Strings{"a-[0]s", " [0]", "b[0]"}));
  // Quotes and split-off symbols become tokens of their own inside a run.
  EXPECT_EQ(tokens("don't"), (Strings{"don[0]", "'[0]", "t[0]"}));
  EXPECT_EQ(tokens("don't", ' ', 1, 0, 0, 0), (Strings{"don't[0]"}));
  // With symbols at 1 the run is cut in front of the degree sign, and the letter after the sign
  // stays with it.
  EXPECT_EQ(tokens("5\xC2\xB0" "C", ' ', 1, 0, 1, 0), (Strings{"5[0]", "\xC2\xB0" "C[0]"}));
  EXPECT_EQ(tokens("a\xE2\x80\x99" "b"), (Strings{"a[0]", "'[0]", "b[0]"}));
  // The en dash becomes "-" in the token's text, yet the separator '-' does not cut there: the cut
  // follows the written text, not the cleaned one.
  EXPECT_EQ(tokens("x\xE2\x80\x93y", '-', 0), (Strings{"x-y[0]"}));
  // Empty and cut-only texts give no list.
  EXPECT_EQ(tokens(""), Strings{});
  EXPECT_EQ(tokens("   ", ' ', 0, 1), Strings{});
  EXPECT_EQ(tokens(" ", ' ', 0), Strings{});
  EXPECT_TRUE(take_error_messages().empty());
}

TEST_F(Tokenizer, RunPiecesShareTheirSource) {
  sx_text_token_list_t* list = nullptr;
  ASSERT_EQ(sx_text_tokenize_basic(&context_, "U.S. now", ' ', 1, 0, 0, 1, &list),
            SX_STATUS_SUCCESS);
  EXPECT_EQ(render(list), (Strings{"U[0]", ".[2]", "S[0]", ".[2]s", " [0]", "now[0]"}));
  // The pieces of "U.S" number 0/2, 1/1, 2/0, so before plus after is 2 throughout the run. The
  // closing full stop is outside it, with its own source and counters at 0.
  const struct {
    const char* source;
    int32_t before, after;
  } expected[] = {{"U.S", 0, 2}, {"U.S", 1, 1}, {"U.S", 2, 0}, {".", 0, 0}, {" ", 0, 0},
                  {"now", 0, 0}};
  int i = 0;
  for (const sx_text_token_t* t = list->head; t != nullptr; t = t->next, ++i) {
    EXPECT_STREQ(t->source_text, expected[i].source) << i;
    EXPECT_EQ(t->pieces_before, expected[i].before) << i;
    EXPECT_EQ(t->pieces_after, expected[i].after) << i;
    EXPECT_EQ(t->type, 0);
    EXPECT_EQ(t->word_index, -1);
  }
  sx_text_token_list_free(list);
  // Pieces get the typographic clean-up; the source keeps the written form.
  ASSERT_EQ(sx_text_tokenize_basic(&context_, "1\xE2\x80\x93" "2.5", ' ', 1, 0, 0, 1, &list),
            SX_STATUS_SUCCESS);
  // The written "1–2" takes five bytes and the cleaned "1-2" three, so offsets into one do not fit
  // the other. Only the full stop cuts this run.
  EXPECT_EQ(render(list), (Strings{"1-2[0]", ".[2]", "5[0]"}));
  EXPECT_STREQ(list->head->source_text, "1\xE2\x80\x93" "2.5");
  sx_text_token_list_free(list);
}

TEST_F(Tokenizer, StrictAndLenientFailures) {
  const std::string format = message(544, "Custom pronunciation formatting is invalid.");
  const std::string text_invalid = message(101, "Argument `text` is invalid.");
  EXPECT_EQ(tokens("abc{x|T}", ' ', 1, 0, 0, 1, SX_STATUS_INVALID_ARGUMENT), Strings{});
  EXPECT_EQ(take_error_messages(), Strings{text_invalid});
  // Lenient mode reads the misplaced group as plain text: brackets and bar vanish, and "x" and "T"
  // run together as an ordinary word of kind 0.
  EXPECT_EQ(tokens("abc{x|T}", ' ', 1, 1), (Strings{"abc[0]", "xT[0]"}));
  // Drained unchecked, so that whatever the lenient call reported cannot reach the next exact
  // comparison.
  take_error_messages();
  // A group with an empty word is plain text in lenient mode.
  EXPECT_EQ(tokens("{|T} a", ' ', 1, 1), (Strings{"T[0]", " [0]", "a[0]"}));
  take_error_messages();
  EXPECT_EQ(tokens("{a|T} caf\xC3\xA9", ' ', 1, 0, 0, 1, SX_STATUS_INVALID_ARGUMENT), Strings{});
  EXPECT_EQ(take_error_messages(),
            (Strings{message(552, "Character `\xC3\xA9` is invalid."), tag("b14100d")}));
  EXPECT_EQ(tokens("caf\xC3\xA9 ok", ' ', 1, 1), (Strings{"caf[0]s", " [0]", "ok[0]"}));
  EXPECT_EQ(tokens("{a|X}", ' ', 1, 0, 0, 1, SX_STATUS_INVALID_ARGUMENT), Strings{});
  // The exact match also shows that the lenient "café" call before it, which dropped the é,
  // reported nothing.
  EXPECT_EQ(take_error_messages(),
            (Strings{message(543, "Phoneme `X` in custom pronunciation is invalid."),
                     tag("b14100d")}));
  // A three-byte character cut off after its first byte, a continuation byte on its own, and a
  // four-byte character cut off after two.
  for (const char* bad : {"ab\xE3", "a\x80", "\xF0\x9F"}) {
    EXPECT_EQ(tokens(bad, ' ', 1, 0, 0, 1, SX_STATUS_INVALID_ARGUMENT), Strings{});
    EXPECT_EQ(take_error_messages(), (Strings{text_invalid, tag("b14100d")}));
  }
  EXPECT_EQ(tokens("ab\xE3", ' ', 1, 1), Strings{"ab[0]"});
  EXPECT_TRUE(take_error_messages().empty());
}

// Stands in for the morphological tokeniser. It makes one token per byte, so it suits ASCII text
// only, and sets space_follows on each. The context points to the status to return, and the list
// is handed over even when that status is a failure.
sx_status_t fake_japanese(void* context, const char* text, int spacing, int clean, int convert,
                          sx_text_token_list_t** out) {
  *out = nullptr;
  sx_text_token_list_t* list = nullptr;
  sx_status_t status = sx_text_token_list_create(&list);
  if (status != SX_STATUS_SUCCESS) return status;
  const size_t n = strlen(text);
  for (size_t i = 0; i < n; ++i) {
    sx_text_token_t* t = nullptr;
    sx_text_token_create((int32_t)i, (int32_t)i, text, 0, 0, 1, &t);
    sx_text_token_list_append(list, t);
  }
  *out = list;
  return *static_cast<sx_status_t*>(context);
}

TEST_F(Tokenizer, DispatchByLanguage) {
  sx_text_tokenizer_t holder = {};
  holder.language = SX_TEXT_LANGUAGE_EN;
  holder.basic = context_;
  sx_text_token_list_t* list = nullptr;
  ASSERT_EQ(sx_text_tokenizer_tokenize(&holder, "a b", ' ', 1, 0, 0, 1, &list), SX_STATUS_SUCCESS);
  EXPECT_EQ(render(list), (Strings{"a[0]s", " [0]", "b[0]"}));
  sx_text_token_list_free(list);
  EXPECT_EQ(sx_text_tokenizer_tokenize(&holder, "a\x80", ' ', 1, 0, 0, 1, &list),
            SX_STATUS_INVALID_ARGUMENT);
  // The dispatcher adds its own tag after the messages of the tokeniser it called, so its tag
  // comes last.
  EXPECT_EQ(take_error_messages().back(), tag("7787467"));

  holder.language = 8;
  EXPECT_EQ(sx_text_tokenizer_tokenize(&holder, "a", ' ', 1, 0, 0, 1, &list),
            SX_STATUS_INVALID_STATE);
  EXPECT_EQ(sx_text_tokenizer_retokenize(&holder, nullptr, &list), SX_STATUS_INVALID_STATE);

  // Japanese: a separator cut uses the basic tokeniser with the Japanese tables.
  holder.language = SX_TEXT_LANGUAGE_JA;
  // Both fields must change: holder.language chooses the route, basic.language the tables used on
  // it.
  holder.basic.language = SX_TEXT_LANGUAGE_JA;
  ASSERT_EQ(sx_text_tokenizer_tokenize(&holder, "\xE3\x81\x82-\xE3\x81\x84", '-', 0, 0, 0, 1, &list),
            SX_STATUS_SUCCESS);
  EXPECT_EQ(render(list), (Strings{"\xE3\x81\x82[0]d", "\xE3\x81\x84[0]"}));
  sx_text_token_list_free(list);
  // A full-width symbol is cut whole (the tokeniser steps over its source
  // bytes, not over its converted length).
  ASSERT_EQ(sx_text_tokenizer_tokenize(&holder, "\xE6\x9D\xB1\xE4\xBA\xAC\xEF\xBC\x8B\xEF\xBC\x95",
                                       ' ', 0, 0, 1, 0, &list),
            SX_STATUS_SUCCESS);
  EXPECT_EQ(render(list), (Strings{"\xE6\x9D\xB1\xE4\xBA\xAC[0]", "\xEF\xBC\x8B[0]", "\xEF\xBC\x95[0]"}));
  sx_text_token_list_free(list);
  // Without the morphological tokeniser a whole text fails clearly.
  EXPECT_EQ(sx_text_tokenizer_tokenize(&holder, "\xE3\x81\x82", 0, 1, 0, 0, 1, &list),
            SX_STATUS_INVALID_STATE);
  // list still held the address of the list freed above, so null here shows that a failing call
  // resets the output.
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(take_error_messages(),
            (Strings{message(101, "Argument `tokenizer` is invalid."), tag("e2b965b")}));
  // With it, a trailing " " token is dropped; a list of only " " is no list.
  sx_status_t result = SX_STATUS_SUCCESS;
  // The fake reads result at the time of the call, so assigning to it later changes the next
  // outcome.
  holder.japanese = &result;
  holder.japanese_tokenize = fake_japanese;
  ASSERT_EQ(sx_text_tokenizer_tokenize(&holder, "ab ", 0, 1, 0, 0, 1, &list), SX_STATUS_SUCCESS);
  // The fake set space_follows on "b" too; once the trailing space token is dropped, the new last
  // token loses that flag while "a" keeps it.
  EXPECT_EQ(render(list), (Strings{"a[0]s", "b[0]"}));
  sx_text_token_list_free(list);
  ASSERT_EQ(sx_text_tokenizer_tokenize(&holder, " ", 0, 1, 0, 0, 1, &list), SX_STATUS_SUCCESS);
  EXPECT_EQ(list, nullptr);
  // The fake still delivers a filled list along with this error, and the dispatcher must not pass
  // it on.
  result = SX_STATUS_RUNTIME_ERROR;
  EXPECT_EQ(sx_text_tokenizer_tokenize(&holder, "ab ", 0, 1, 0, 0, 1, &list),
            SX_STATUS_RUNTIME_ERROR);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(take_error_messages(), Strings{tag("e2b965b")});
}

TEST_F(Tokenizer, RetokenizeKeepsSourceText) {
  sx_text_token_list_t* list = nullptr;
  ASSERT_EQ(sx_text_tokenize_basic(&context_, "21 {x|T} a b", ' ', 1, 0, 0, 1, &list),
            SX_STATUS_SUCCESS);
  // Verbalise by hand: "21" -> "TWENTY ONE", "a" -> "A", "b" without words.
  sx_text_token_t* t = list->head;
  t->normalized_text = strdup("TWENTY ONE");
  // These counters pretend that "21" already sits inside a longer run, with one piece before it
  // and two after.
  t->pieces_before = 1;
  t->pieces_after = 2;
  for (t = t->next; t != nullptr; t = t->next) {
    if (strcmp(t->text, "a") == 0) t->normalized_text = strdup("A");
  }
  sx_text_tokenizer_t holder = {};
  holder.language = SX_TEXT_LANGUAGE_EN;
  holder.basic = context_;
  sx_text_token_list_t* words = nullptr;
  ASSERT_EQ(sx_text_tokenizer_retokenize(&holder, list, &words), SX_STATUS_SUCCESS);
  // "b" has no normalized_text and leaves no token, though the space before it stays. Spaces and
  // the custom group need none to be kept.
  EXPECT_EQ(render(words),
            (Strings{"TWENTY[0]s", " [0]", "ONE[0]", " [0]", "x[1]", " [0]", "a[0]s", " [0]"}));
  const sx_text_token_t* w = words->head;
  // "TWENTY ONE" gives three tokens, the space included, and their own counters are added to those
  // of "21": before is 1+0, 1+1, 1+2 and after is 2+2, 1+2, 0+2.
  const int32_t before[] = {1, 2, 3};
  const int32_t after[] = {4, 3, 2};
  for (int i = 0; i < 3; ++i, w = w->next) {
    EXPECT_STREQ(w->source_text, "21");
    EXPECT_STREQ(w->normalized_text, w->text);
    EXPECT_EQ(w->pieces_before, before[i]);
    EXPECT_EQ(w->pieces_after, after[i]);
  }
  EXPECT_STREQ(words->head->next->next->next->next->custom_phonemes, "T");
  sx_text_token_list_free(words);

  // Spoken words are checked strictly: a byte that begins no character
  // fails. (A well-formed letter the language's input does not take, as the
  // "Ł" of a word table, passes.)
  list->head->next->next->next->next->next->next->normalized_text = strdup("\x80");
  EXPECT_EQ(sx_text_tokenizer_retokenize(&holder, list, &words), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(words, nullptr);
  Strings messages = take_error_messages();
  // ASSERT, because with fewer than two messages the unsigned size() - 2 below would wrap round.
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages[messages.size() - 2], tag("7787467"));
  EXPECT_EQ(messages.back(), tag("4cbd0fd"));
  sx_text_token_list_free(list);
}

}  // namespace
