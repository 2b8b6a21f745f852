// The English normaliser end to end: text in, tokenised as the synthesis
// driver does, classified and verbalised; out comes the spoken text (the
// normalised texts of the tokens that speak, joined by single spaces).
#include <gtest/gtest.h>

#include <string>

#include "normalizers/normalizer_harness.h"
#include "support/error_stack.h"
#include "text/normalizers/en/en_types.h"

namespace {

struct Case {
  const char* in;
  const char* out;
};

void check_cases(const Case* cases, size_t count) {
  sx_test_norm::EnglishHarness harness;
  for (size_t i = 0; i < count; ++i) {
    EXPECT_EQ(harness.speak(cases[i].in), cases[i].out) << "input: " << cases[i].in;
  }
}

#define CHECK_CASES(table) check_cases(table, sizeof(table) / sizeof(table[0]))

TEST(EnglishNormalizer, Numbers) {
  const Case cases[] = {
      {"0", "ZERO"},
      {"10", "TEN"},
      {"123", "ONE HUNDRED TWENTY THREE"},
      {"007", "ZERO ZERO SEVEN"},
      {"1000000000000", "ONE TRILLION"},
      {"1000000000000000",
       "ONE ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO"},
      {"1,234,567", "ONE MILLION TWO HUNDRED THIRTY FOUR THOUSAND FIVE HUNDRED SIXTY SEVEN"},
      {"1, 234", "ONE , TWO HUNDRED THIRTY FOUR"},
      {"-7", "NEGATIVE SEVEN"},
      {"3-5", "THREE TO FIVE"},
      {"3.14", "THREE POINT ONE FOUR"},
      {"500BC", "FIVE HUNDRED B C"},
      {"500BCE", "FIVE HUNDRED B C E"},
      {"500bc", "FIVE ZERO ZERO B C"},
      // An untyped token with digits is not dropped: digits and letters.
      {"$1ST", "ONE S T"},
  };
  CHECK_CASES(cases);
}

TEST(EnglishNormalizer, Ordinals) {
  const Case cases[] = {
      {"21ST", "TWENTY FIRST"},
      {"22nd", "TWENTY SECOND"},
      {"13TH", "THIRTEENTH"},
      {"100TH", "ONE HUNDREDTH"},
      {"0TH", "ZEROTH"},
      // A leading zero: never silent, the digits and the suffix letters.
      {"007TH", "ZERO ZERO SEVEN T H"},
      {"-3RD", "NEGATIVE THIRD"},
      // Suffixes that do not fit are no ordinals: spelled as letters and digits.
      {"11ST", "ONE ONE S T"},
  };
  CHECK_CASES(cases);
}

TEST(EnglishNormalizer, Money) {
  const Case cases[] = {
      {"$3.50", "THREE DOLLARS AND FIFTY CENTS"},
      {"$1.01", "ONE DOLLAR AND ONE CENT"},
      {"$5.00", "FIVE DOLLARS"},
      {"$1,000", "ONE THOUSAND DOLLARS"},
      {"1,000$", "ONE THOUSAND DOLLARS"},
      {"$1,000.50", "ONE THOUSAND DOLLARS AND FIFTY CENTS"},
      {"5.50$", "FIVE DOLLARS AND FIFTY CENTS"},
      {"-$5.50", "NEGATIVE FIVE DOLLARS AND FIFTY CENTS"},
      // Negative cents read like positive ones.
      {"-$5.05", "NEGATIVE FIVE DOLLARS AND FIVE CENTS"},
      {"-$5", "NEGATIVE FIVE DOLLARS"},
      {"5 USD", "FIVE UNITED STATES DOLLARS"},
      {"1 EUR", "ONE EURO"},
      {"€20", "TWENTY EUROS"},
      // A sign with no amount is no money.
      {"$", ""},
  };
  CHECK_CASES(cases);
}

TEST(EnglishNormalizer, FractionsAndPercent) {
  const Case cases[] = {
      {"1/2", "ONE HALF"},
      {"3/4", "THREE QUARTERS"},
      {"3/45", "THREE OVER FORTY FIVE"},
      {"3/-4", "THREE OVER NEGATIVE FOUR"},
      {"1/100", "ONE HUNDREDTH"},
      {"50%", "FIFTY PERCENT"},
  };
  CHECK_CASES(cases);
}

TEST(EnglishNormalizer, ClockTimes) {
  const Case cases[] = {
      {"10:05 pm", "TEN OH FIVE PM"},
      {"10:30", "TEN THIRTY"},
      {"10:00", "TEN"},
      {"5pm", "FIVE PM"},
      {"11am", "ELEVEN AM"},
      {"10:05pm", "TEN OH FIVE PM"},
      {"7 a.m.", "SEVEN AM"},
  };
  CHECK_CASES(cases);
}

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

TEST(EnglishNormalizer, Units) {
  const Case cases[] = {
      {"5 KM", "FIVE KILOMETERS"},
      {"1 KM", "ONE KILOMETER"},
      {"5km", "FIVE KILOMETERS"},
      {"5 KM/H", "FIVE KILOMETERS PER HOUR"},
      // Two units in a row: the first in the singular, the hour plural.
      {"5 KM H", "FIVE KILOMETER HOURS"},
      {"60 MPH", "SIXTY MILES PER HOUR"},
      {"2.5 KG", "TWO POINT FIVE KILOGRAMS"},
  };
  CHECK_CASES(cases);
}

TEST(EnglishNormalizer, Telephone) {
  const Case cases[] = {
      {"555-123-4567", "FIVE FIVE FIVE , ONE TWO THREE , FOUR FIVE SIX SEVEN"},
      {"(555)", ", FIVE FIVE FIVE,"},
      {"(555) 123-4567", ", FIVE FIVE FIVE, ONE TWO THREE , FOUR FIVE SIX SEVEN"},
      {"555.123.4567", "FIVE FIVE FIVE , ONE TWO THREE , FOUR FIVE SIX SEVEN"},
  };
  CHECK_CASES(cases);
}

TEST(EnglishNormalizer, Dates) {
  const Case cases[] = {
      {"5 January 2020", "THE FIFTH OF JANUARY , TWENTY TWENTY"},
      {"January 5, 2020", "JANUARY FIFTH , TWENTY TWENTY"},
      {"2020-12-25", "DECEMBER TWENTY FIFTH , TWENTY TWENTY"},
      {"12/25/2020", "DECEMBER TWENTY FIFTH , TWENTY TWENTY"},
      {"25/12/2020", "THE TWENTY FIFTH OF DECEMBER , TWENTY TWENTY"},
      {"January 1984", "JANUARY NINETEEN EIGHTY FOUR"},
      // An ordinal day keeps one suffix.
      {"January 5th", "JANUARY FIFTH"},
      {"the 3 May", "THE THIRD OF MAY"},
  };
  CHECK_CASES(cases);
}

TEST(EnglishNormalizer, WordsAbbreviationsWebInitials) {
  const Case cases[] = {
      {"Dr. Smith", "DOCTOR SMITH"},
      {"e.g.", "FOR EXAMPLE"},
      {"www.example.com", "W W W DOT EXAMPLE DOT COM"},
      {"example.uk", "EXAMPLE DOT U K"},
      {"J.", "J"},
      {"don't", "DON'T"},
      {"Hello, world.", "HELLO , WORLD ."},
      {"{tomato|T AH M EY T OW}", "{T AH M EY T OW}"},
  };
  CHECK_CASES(cases);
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
