// English number writers, tested as pure functions: digit string in, spoken
// words out.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "support/error_stack.h"
#include "text/normalizers/en/en_numbers.h"
#include "text/language_tables.h"
#include "text/normalizers/en/en_tables.h"

namespace {

// Checks the English number writers against fixed spoken texts, then checks the word tables they
// and the normaliser draw on. Cardinals and digit strings are measured first and written second
// with the same length variable, ordinals and years come back from a single call, and money goes
// through a word buffer. Allocated results pass through one helper that copies and frees them. The
// table tests look at spelling and row order, since a word is found by its row number alone.
struct Case {
  const char* in;
  const char* out;
};

// Frees text after copying it, so callers must not use the pointer again. Null turns into "<null>"
// and cannot be mistaken for an empty result.
std::string take(char* text) {
  std::string s = text != nullptr ? text : "<null>";
  free(text);
  return s;
}

// Runs both passes: the first only sets length and must not allocate, the second gets that length
// back as its room and returns the words.
std::string cardinal(const char* digits, bool digit_mode) {
  int32_t length = 0;
  char* out = nullptr;
  EXPECT_EQ(sx_norm_en_cardinal(digits, &length, digit_mode, true, &out), SX_STATUS_SUCCESS);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(sx_norm_en_cardinal(digits, &length, digit_mode, false, &out), SX_STATUS_SUCCESS);
  return take(out);
}

// Zero groups are skipped, so 1001 is ONE THOUSAND ONE, and no AND is spoken after HUNDRED. The
// row of fifteen nines is the largest value still read as a number; one more turns into single
// digits.
TEST(EnglishWriters, Cardinal) {
  const Case cases[] = {
      {"0", "ZERO"},
      {"7", "SEVEN"},
      {"10", "TEN"},
      {"19", "NINETEEN"},
      {"20", "TWENTY"},
      {"21", "TWENTY ONE"},
      {"100", "ONE HUNDRED"},
      {"123", "ONE HUNDRED TWENTY THREE"},
      {"1000", "ONE THOUSAND"},
      {"1001", "ONE THOUSAND ONE"},
      {"1000000", "ONE MILLION"},
      {"1234567", "ONE MILLION TWO HUNDRED THIRTY FOUR THOUSAND FIVE HUNDRED SIXTY SEVEN"},
      {"1000000000000", "ONE TRILLION"},
      {"999999999999999",
       "NINE HUNDRED NINETY NINE TRILLION NINE HUNDRED NINETY NINE BILLION NINE HUNDRED "
       "NINETY NINE MILLION NINE HUNDRED NINETY NINE THOUSAND NINE HUNDRED NINETY NINE"},
      // Leading zero or above fifteen nines: digit by digit.
      {"007", "ZERO ZERO SEVEN"},
      {"1000000000000000",
       "ONE ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO"},
      // No digits: nothing, and nothing written before the buffer.
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(cardinal(c.in, false), c.out) << c.in;
  EXPECT_EQ(cardinal("120", true), "ONE TWO ZERO");
}

TEST(EnglishWriters, CardinalTwoPassCounter) {
  // The counter counts one separator per word, so the write pass has room
  // for the words plus a terminator.
  int32_t length = 0;
  char* out = nullptr;
  ASSERT_EQ(sx_norm_en_cardinal("21", &length, false, true, &out), SX_STATUS_SUCCESS);
  // sizeof counts the terminator: TWENTY and ONE with one separator each make 7 + 4 = 11, the same
  // as ten characters plus the closing zero.
  EXPECT_EQ(length, (int32_t)sizeof("TWENTY ONE"));
  // A counter too small for the words is refused instead of overrun.
  int32_t small = 3;
  EXPECT_EQ(sx_norm_en_cardinal("21", &small, false, false, &out), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(out, nullptr);
  // The refusal above is expected, so the error messages it left are collected and dropped here.
  sx_test::take_error_messages();
}

TEST(EnglishWriters, Digits) {
  // Starting from -1 shows that the measuring pass sets the length itself instead of adding to
  // what the caller left there.
  int32_t length = -1;
  ASSERT_EQ(sx_norm_en_digits("405", true, &length, nullptr), SX_STATUS_SUCCESS);
  std::string buffer(length + 1, 'x');
  ASSERT_EQ(sx_norm_en_digits("405", false, &length, &buffer[0]), SX_STATUS_SUCCESS);
  EXPECT_STREQ(buffer.c_str(), "FOUR ZERO FIVE");
  // The length variable is reused without a reset, so an empty input has to store 0 in it.
  ASSERT_EQ(sx_norm_en_digits("", true, &length, nullptr), SX_STATUS_SUCCESS);
  EXPECT_EQ(length, 0);
}

// Only the last word takes the ordinal form, as in TWENTY FIRST, and the suffix may be in lower
// case. Without digits the result is an empty text.
TEST(EnglishWriters, Ordinal) {
  const Case cases[] = {
      {"1ST", "FIRST"},
      {"21ST", "TWENTY FIRST"},
      {"12TH", "TWELFTH"},
      {"100TH", "ONE HUNDREDTH"},
      {"1000000TH", "ONE MILLIONTH"},
      {"0TH", "ZEROTH"},
      {"90th", "NINETIETH"},
      // Not readable as a number: the digits and the suffix letters.
      {"007TH", "ZERO ZERO SEVEN T H"},
      {"TH", ""},
  };
  for (const Case& c : cases) {
    char* out = nullptr;
    ASSERT_EQ(sx_norm_en_ordinal(c.in, &out), SX_STATUS_SUCCESS);
    EXPECT_EQ(take(out), c.out) << c.in;
  }
}

// Years are mostly read in pairs, with OH for a zero in the tens (1905) and HUNDRED for a final 00
// (1900). 2000, 2005, 1066 and 1111 are read as cardinals instead, while 2010 is back to pairs. A
// negative input gives an empty text.
TEST(EnglishWriters, Year) {
  const Case cases[] = {
      {"1984", "NINETEEN EIGHTY FOUR"}, {"1905", "NINETEEN OH FIVE"},
      {"1900", "NINETEEN HUNDRED"},     {"2005", "TWO THOUSAND FIVE"},
      {"2010", "TWENTY TEN"},           {"1066", "ONE THOUSAND SIXTY SIX"},
      {"2000", "TWO THOUSAND"},         {"1111", "ONE THOUSAND ONE HUNDRED ELEVEN"},
      {"-5", ""},
  };
  for (const Case& c : cases) {
    char* out = nullptr;
    ASSERT_EQ(sx_norm_en_year(c.in, &out), SX_STATUS_SUCCESS);
    EXPECT_EQ(take(out), c.out) << c.in;
  }
}

TEST(EnglishWriters, Money) {
  struct MoneyCase {
    const char* in;
    // Index into the currency word tables. It decides the spoken currency; row 99 in the last case
    // yields the amount with no currency word.
    int32_t row;
    // Makes the reading start with NEGATIVE; it is passed separately although the text carries its
    // own minus sign.
    bool negative;
    const char* out;
  };
  const MoneyCase cases[] = {
      {"$3.50", 0, false, "THREE DOLLARS AND FIFTY CENTS"},
      {"$1.01", 0, false, "ONE DOLLAR AND ONE CENT"},
      {"$5.00", 0, false, "FIVE DOLLARS"},
      {"$1", 0, false, "ONE DOLLAR"},
      {"3.50€", 1, false, "THREE EUROS AND FIFTY CENTS"},
      {"$1000", 0, false, "ONE THOUSAND DOLLARS"},
      {"-$5.50", 0, true, "NEGATIVE FIVE DOLLARS AND FIFTY CENTS"},
      {"-$5.05", 0, true, "NEGATIVE FIVE DOLLARS AND FIVE CENTS"},
      {"-$5.00", 0, true, "NEGATIVE FIVE DOLLARS"},
      {"PKR2.02", 49, false, "TWO PAKISTANI RUPEES AND TWO PAISAS"},
      {"IDR5", 36, false, "FIVE INDONESIAN RUPIAH"},
      {"$5", 99, false, "FIVE"},
  };
  for (const MoneyCase& c : cases) {
    // Each case starts with a fresh buffer, and taking the text at the end is where a failed write
    // would be reported.
    sx_norm_buffer_t words;
    sx_norm_buffer_init(&words);
    sx_norm_en_money_words(&words, c.in, c.row, c.negative);
    char* out = nullptr;
    ASSERT_EQ(sx_norm_buffer_take(&words, &out), SX_STATUS_SUCCESS);
    EXPECT_EQ(take(out), c.out) << c.in;
  }
}

TEST(EnglishTables, WordsAreCleanUpperCase) {
  // Every spoken word is upper case with single inner spaces and no
  // leading or trailing space.
  auto check = [](const char* const* table, int32_t count, const char* name) {
    for (int32_t i = 0; i < count; ++i) {
      std::string w = table[i];
      // Rows may be empty, and front() and back() are undefined on an empty string, so these are
      // skipped before the checks.
      if (w.empty()) continue;
      EXPECT_NE(w.front(), ' ') << name << " row " << i;
      EXPECT_NE(w.back(), ' ') << name << " row " << i;
      EXPECT_EQ(w.find("  "), std::string::npos) << name << " row " << i;
      // Only the ASCII letters a to z are tested; a lower-case letter outside ASCII would not be
      // noticed.
      for (char ch : w) EXPECT_FALSE(ch >= 'a' && ch <= 'z') << name << " row " << i;
    }
  };
  // Each count must match its table's length, because the check reads that many rows.
  check(sx_norm_en_currency_words, SX_NORM_CURRENCY_COUNT, "major");
  check(sx_norm_en_currency_words_plural, SX_NORM_CURRENCY_COUNT, "major plural");
  check(sx_norm_minor_currency_words, SX_NORM_CURRENCY_COUNT, "minor");
  check(sx_norm_minor_currency_words_plural, SX_NORM_CURRENCY_COUNT, "minor plural");
  check(sx_norm_en_unit_words, SX_NORM_EN_UNIT_WORD_COUNT, "unit");
  check(sx_norm_en_unit_words_plural, SX_NORM_EN_UNIT_WORD_COUNT, "unit plural");
  check(sx_norm_en_abbreviation_words, SX_NORM_ABBREVIATION_COUNT, "abbreviation");
}

TEST(EnglishTables, RowsFollowTheLanguageLists) {
  // The spoken symbol and unit tables are indexed by the rows of the
  // language's split-off symbol and unit lists.
  ASSERT_EQ(SX_NORM_EN_SYMBOL_COUNT, SX_NORM_EN_SYMBOL_WORD_COUNT);
  // Compares the lists row by row, so swapping two entries in just one of them fails here instead
  // of giving a symbol another symbol's word.
  for (int32_t i = 0; i < SX_NORM_EN_SYMBOL_COUNT; ++i) {
    EXPECT_STREQ(sx_norm_en_symbol_rows[i], sx_norm_en_symbols[i]) << i;
  }
  // The counts are asserted first because the loop indexes both unit lists with the same number
  // and would otherwise run past the shorter one.
  ASSERT_EQ(SX_NORM_EN_UNIT_COUNT, SX_NORM_EN_UNIT_WORD_COUNT);
  for (int32_t i = 0; i < SX_NORM_EN_UNIT_COUNT; ++i) {
    EXPECT_STREQ(sx_norm_en_unit_abbreviation_rows[i], sx_norm_en_unit_abbreviations[i]) << i;
  }
}

}  // namespace
