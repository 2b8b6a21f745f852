// The English normaliser beyond text in, words out (those cases are in
// cases/en.tsv): the types, kinds and phonemes it leaves on the tokens.
#include <gtest/gtest.h>

#include <string>

#include "normalizers/normalizer_harness.h"
#include "support/error_stack.h"
#include "text/normalizers/en/en_types.h"

namespace {

TEST(EnglishNormalizer, AmPmCarriesItsPhonemes) {
  sx_test_norm::EnglishHarness harness;
  sx_text_token_list_t* list = harness.run("10:05 pm");
  ASSERT_NE(list, nullptr);
  const sx_text_token_t* pm = list->tail;
  ASSERT_STREQ(pm->normalized_text, "PM");
  EXPECT_EQ(pm->type, SX_TEXT_TOKEN_TYPE_CUSTOM);
  EXPECT_EQ(pm->kind, SX_TEXT_TOKEN_KIND_CUSTOM);
  EXPECT_STREQ(pm->custom_phonemes, "P IY EH M");
  sx_text_token_list_free(list);
  list = harness.run("5am");
  ASSERT_NE(list, nullptr);
  EXPECT_STREQ(list->tail->custom_phonemes, "EY EH M");
  sx_text_token_list_free(list);
}

TEST(EnglishNormalizer, SpelledPiecesAreSpellKind) {
  sx_test_norm::EnglishHarness harness;
  sx_text_token_list_t* list = harness.run("www.example.com");
  ASSERT_NE(list, nullptr);
  ASSERT_STREQ(list->head->text, "w");
  EXPECT_EQ(list->head->type, SX_NORM_EN_SPELLED_LETTER);
  EXPECT_EQ(list->head->kind, SX_TEXT_TOKEN_KIND_SPELL);
  // COM is read as a word: one token, not spelled.
  EXPECT_STREQ(list->tail->text, "com");
  EXPECT_EQ(list->tail->type, SX_NORM_EN_WEB_DOMAIN);
  EXPECT_EQ(list->tail->word_index, 0);
  sx_text_token_list_free(list);
}

}  // namespace
