/*
 * Checks helpers for text normalisation: marking a token as a word, recognising a capitalised
 * word, comparing a string of digits with a bound, and turning token types into kinds. The first
 * two choose their rules by the code in a language record, the last by three type numbers in a
 * settings record. Tokens are made by hand, so no normaliser has to run first. The fixture clears
 * the error stack because several checks compare all of its messages.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/error.h"
#include "support/error_stack.h"
#include "text/normalizer_helpers.h"
#include "text/normalizers/engine.h"

using sx_test::message;
using sx_test::tag;
using sx_test::take_error_messages;

namespace {

using Strings = std::vector<std::string>;

class NormalizerHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    sx_error_stack_begin_call();
    take_error_messages();
  }

  // The code must have at least two bytes, since that many are copied whatever the string holds.
  // Zeroing the record first leaves none of its other fields unset.
  static sx_vesk_langinf_t record(const char* code) {
    sx_vesk_langinf_t r;
    memset(&r, 0, sizeof(r));
    memcpy(r.code, code, 2);  // two letters; the rest stays zero
    return r;
  }
};

TEST_F(NormalizerHelpers, MarkWordAndCapitalised) {
  // A word holds nothing but word characters of its language, so the hyphens of "rock-n-roll" are
  // accepted in French and not in English. An empty text is a word, as nothing in it speaks
  // against it, but is not capitalised. 한 counts as capitalised although Korean has no capitals,
  // and "'Tis" does not, because it starts with the apostrophe.
  const struct {
    const char* code;
    const char* text;
    int word;
    int capitalized;
  } cases[] = {
      {"en", "don't", 1, 0},          {"en", "rock-n-roll", 0, 0},   {"fr", "rock-n-roll", 1, 0},
      {"en", "Paris", 1, 1},          {"en", "paris", 1, 0},         {"en", "PARIS1", 0, 0},
      {"fr", "\xC3\x89lan", 1, 1},    {"en", "\xC3\x89lan", 0, 0},   {"en", "", 1, 0},
      {"en", "'Tis", 1, 0},           {"de", "\xC3\x9F", 1, 0},      {"ko", "\xED\x95\x9C", 1, 1},
      {"ko", "a", 0, 0},              {"ja", "abc", 0, 0},
  };
  for (const auto& c : cases) {
    sx_vesk_langinf_t r = record(c.code);
    sx_text_token_t* t = nullptr;
    // The end position is that of the last byte, which makes it -1 for the empty text.
    ASSERT_EQ(sx_text_token_create(0, (int32_t)strlen(c.text) - 1, c.text, 0, 0, 0, &t),
              SX_STATUS_SUCCESS);
    ASSERT_EQ(sx_text_token_mark_word(&r, t), SX_STATUS_SUCCESS) << c.code << " " << c.text;
    EXPECT_EQ(t->type, c.word ? SX_TEXT_TOKEN_TYPE_WORD : SX_TEXT_TOKEN_TYPE_NONE)
        << c.code << " " << c.text;
    sx_text_token_free(t);
    int capitalized = -1;
    ASSERT_EQ(sx_text_is_capitalized(&r, c.text, &capitalized), SX_STATUS_SUCCESS) << c.text;
    EXPECT_EQ(capitalized, c.capitalized) << c.code << " " << c.text;
  }
  // A "no" is an ordinary answer and leaves no message.
  EXPECT_TRUE(take_error_messages().empty());

  sx_vesk_langinf_t en = record("en");
  int flag = 0;
  sx_text_token_t* t = nullptr;
  ASSERT_EQ(sx_text_token_create(0, 1, "a\x80", 0, 0, 0, &t), SX_STATUS_SUCCESS);
  // Marking takes the stray byte as a sign that this is no word and succeeds. The capital test on
  // the same text fails, so success of the first call says nothing about the second.
  EXPECT_EQ(sx_text_token_mark_word(&en, t), SX_STATUS_SUCCESS);
  EXPECT_EQ(t->type, SX_TEXT_TOKEN_TYPE_NONE);
  EXPECT_EQ(sx_text_is_capitalized(&en, t->text, &flag), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(take_error_messages(), (Strings{tag("88ddee3"), tag("9af8ee9")}));
  sx_vesk_langinf_t xx = record("xx");
  EXPECT_EQ(sx_text_token_mark_word(&xx, t), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(take_error_messages(), (Strings{message(111, "Sorvantix Error."), tag("6312067")}));
  sx_text_token_free(t);
  sx_vesk_langinf_t ja = record("ja");
  // The Japanese row "abc" above was answered with 0, but this character fails the call. Whether
  // Japanese gets an answer depends on the text, so the status has to be looked at before the
  // flag.
  EXPECT_EQ(sx_text_is_capitalized(&ja, "\xE6\xBC\xA2", &flag), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(take_error_messages(), (Strings{message(111, "Sorvantix Error."), tag("bed92ac")}));
}

TEST_F(NormalizerHelpers, DigitsExceed) {
  // The bound has 15 digits. A longer string exceeds it even when its value does not:
  // "0999999999999999" equals the bound but has 16 digits, so leading zeros count.
  const int64_t bound = 999999999999999LL;
  const struct {
    const char* digits;
    int exceeds;
  } cases[] = {
      {"999999999999999", 0}, {"1000000000000000", 1}, {"0999999999999999", 1},
      {"12", 0},              {"999999999999998", 0},  {"999999999999990", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(sx_text_digits_exceed(c.digits, bound), c.exceeds) << c.digits;
  // With equal lengths the digits decide, and a string equal to the bound does not exceed it, as
  // the first row above shows.
  EXPECT_EQ(sx_text_digits_exceed("13", 12), 1);
}

TEST_F(NormalizerHelpers, KindPasses) {
  // type, kind before, then the kind after the kind pass with the English
  // and Portuguese types (S=40, Q=39, P=10), the French and Spanish ones
  // (S=41, Q=40, P=0) and the Italian ones (S=39, Q=44, P=37).
  const struct {
    // One type number gives different kinds under different settings: 40 is the separator in the
    // first pass, the apostrophe and so a symbol in the second, and an ordinary word in the third.
    // Types 2 and 3 give custom and symbol in each pass.
    int32_t type, kind_before;
    int32_t en_pt, fr_es, it;
  } cases[] = {
      {40, 0, SX_TEXT_TOKEN_KIND_SEPARATOR, SX_TEXT_TOKEN_KIND_SYMBOL, SX_TEXT_TOKEN_KIND_WORD},
      {39, 0, SX_TEXT_TOKEN_KIND_SYMBOL, SX_TEXT_TOKEN_KIND_WORD, SX_TEXT_TOKEN_KIND_SEPARATOR},
      {41, 0, SX_TEXT_TOKEN_KIND_WORD, SX_TEXT_TOKEN_KIND_SEPARATOR, SX_TEXT_TOKEN_KIND_WORD},
      {44, 0, SX_TEXT_TOKEN_KIND_WORD, SX_TEXT_TOKEN_KIND_WORD, SX_TEXT_TOKEN_KIND_SYMBOL},
      {3, 0, SX_TEXT_TOKEN_KIND_SYMBOL, SX_TEXT_TOKEN_KIND_SYMBOL, SX_TEXT_TOKEN_KIND_SYMBOL},
      {2, 0, SX_TEXT_TOKEN_KIND_CUSTOM, SX_TEXT_TOKEN_KIND_CUSTOM, SX_TEXT_TOKEN_KIND_CUSTOM},
      {10, 0, SX_TEXT_TOKEN_KIND_SPELL, SX_TEXT_TOKEN_KIND_WORD, SX_TEXT_TOKEN_KIND_WORD},
      {37, 0, SX_TEXT_TOKEN_KIND_WORD, SX_TEXT_TOKEN_KIND_WORD, SX_TEXT_TOKEN_KIND_SPELL},
      {1, SX_TEXT_TOKEN_KIND_CUSTOM, SX_TEXT_TOKEN_KIND_WORD, SX_TEXT_TOKEN_KIND_WORD,
       SX_TEXT_TOKEN_KIND_WORD},
      {1, SX_TEXT_TOKEN_KIND_SPELL, SX_TEXT_TOKEN_KIND_WORD, SX_TEXT_TOKEN_KIND_SPELL,
       SX_TEXT_TOKEN_KIND_WORD},
  };
  sx_text_token_list_t* list = nullptr;
  ASSERT_EQ(sx_text_token_list_create(&list), SX_STATUS_SUCCESS);
  // Token i carries row i. The two helpers below walk the list and the table in step, so the
  // tokens must be appended in row order.
  for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
    sx_text_token_t* t = nullptr;
    ASSERT_EQ(sx_text_token_create(0, 0, "x", 0, 0, 0, &t), SX_STATUS_SUCCESS);
    sx_text_token_list_append(list, t);
  }
  // A pass overwrites the kinds in place, so without this reset the next one would start from the
  // results of the one before.
  auto reset = [&]() {
    size_t i = 0;
    for (sx_text_token_t* t = list->head; t != nullptr; t = t->next, ++i) {
      t->type = cases[i].type;
      t->kind = cases[i].kind_before;
    }
  };
  auto check = [&](int which) {
    size_t i = 0;
    for (sx_text_token_t* t = list->head; t != nullptr; t = t->next, ++i) {
      const int32_t want = which == 0 ? cases[i].en_pt : which == 1 ? cases[i].fr_es : cases[i].it;
      EXPECT_EQ(t->kind, want) << "pass " << which << " row " << i;
    }
  };
  // The order must be that of the expected columns, since the same index picks the settings here
  // and the column in the check.
  const struct {
    int32_t separator, apostrophe, spelling;
  } passes[] = {{40, 39, 10}, {41, 40, 0}, {39, 44, 37}};
  for (int which = 0; which < 3; ++which) {
    // The braces set to zero or null each setting that is not assigned below.
    sx_norm_language_t settings{};
    settings.separator_type = passes[which].separator;
    settings.apostrophe_type = passes[which].apostrophe;
    // With spelling type 0 a token that was already of kind spell keeps it, as the last row shows
    // for the second pass. With 10 or 37 the same token becomes a word.
    settings.kind_spelling_type = passes[which].spelling;
    reset();
    sx_norm_set_kinds(&settings, list->head);
    check(which);
  }
  sx_text_token_list_free(list);
}

}  // namespace
