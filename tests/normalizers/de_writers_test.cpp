// German number writers, tested as pure functions: digit string in, spoken
// words out.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "text/normalizers/de/de_numbers.h"
#include "text/normalizers/de/de_types.h"

namespace {

// Checks the German number writers by comparing their output with fixed spoken texts. A small
// wrapper for each writer hides its calling steps, checks the returned status and hands back a
// std::string, so a test body holds just inputs and expected words. Cardinals and digit strings go
// through a measuring call and then a writing call that share one length, while ordinals and money
// are written into a growing buffer whose text is taken at the end. Texts allocated by the writers
// end up in one helper that copies and frees them.
struct Case {
  const char* in;
  const char* out;
};

// Takes ownership of text and frees it after copying. A null pointer becomes "<null>", so a case
// that expects "" also proves that the writer returned a real, empty string.
std::string take(char* text) {
  std::string s = text != nullptr ? text : "<null>";
  free(text);
  return s;
}

std::string cardinal(const char* digits, bool digit_mode = false) {
  int32_t length = 0;
  char* out = nullptr;
  EXPECT_EQ(sx_norm_de_cardinal(digits, &length, digit_mode, true, &out), SX_STATUS_SUCCESS);
  // The measuring pass must leave out untouched; only the second call, given the measured length,
  // allocates the words.
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(sx_norm_de_cardinal(digits, &length, digit_mode, false, &out), SX_STATUS_SUCCESS);
  return take(out);
}

// The rows cover where German joins and splits words: 1234 is one word, while 123456 has a space
// after TAUSEND. One million takes EINE and the singular, two take MILLIONEN. A leading zero or
// sixteen digits switches to reading digit by digit.
TEST(GermanWriters, Cardinal) {
  const Case cases[] = {
      {"0", "NULL"},
      {"1", "EINS"},
      {"17", "SIEBZEHN"},
      {"21", "EINUNDZWANZIG"},
      {"30", "DREISSIG"},
      {"101", "EINHUNDERTEINS"},
      {"200", "ZWEIHUNDERT"},
      {"1000", "EINTAUSEND"},
      {"1234", "EINTAUSENDZWEIHUNDERTVIERUNDDREISSIG"},
      {"21000", "EINUNDZWANZIGTAUSEND"},
      {"100000", "EINHUNDERTTAUSEND"},
      {"123456", "EINHUNDERTDREIUNDZWANZIGTAUSEND VIERHUNDERTSECHSUNDFÜNFZIG"},
      {"1000000", "EINE MILLION"},
      {"2500000", "ZWEI MILLIONEN FÜNFHUNDERTTAUSEND"},
      {"1001000", "EINE MILLION EINTAUSEND"},
      {"1234567", "EINE MILLION ZWEIHUNDERTVIERUNDDREISSIGTAUSEND FÜNFHUNDERTSIEBENUNDSECHZIG"},
      {"200000000", "ZWEIHUNDERT MILLIONEN"},
      {"1000000001", "EINE MILLIARDE EINS"},
      {"3000000000000", "DREI BILLIONEN"},
      {"007", "NULL NULL SIEBEN"},
      {"1000000000000000", "EINS NULL NULL NULL NULL NULL NULL NULL NULL NULL NULL NULL NULL NULL NULL NULL"},
  };
  for (const Case& c : cases) EXPECT_EQ(cardinal(c.in), c.out) << c.in;
  EXPECT_EQ(cardinal("314", true), "DREI EINS VIER");
  // No digits: an empty text, written safely.
  EXPECT_EQ(cardinal(""), "");
}

TEST(GermanWriters, Digits) {
  int32_t length = 0;
  ASSERT_EQ(sx_norm_de_digits("1203", true, &length, nullptr), SX_STATUS_SUCCESS);
  // One byte more than the measured length leaves room for the terminator. The 'x' filling would
  // show up in the comparison if the writer did not end its text.
  std::string buffer((size_t)length + 1, 'x');
  ASSERT_EQ(sx_norm_de_digits("1203", false, &length, &buffer[0]), SX_STATUS_SUCCESS);
  EXPECT_STREQ(buffer.c_str(), "EINS ZWEI NULL DREI");
  ASSERT_EQ(sx_norm_de_digits("", true, &length, nullptr), SX_STATUS_SUCCESS);
  EXPECT_EQ(length, 0);
}

// The row selects the set of endings and the gender the ending within it. A failure while writing
// shows up in the status of the final take, which also hands over the text.
std::string ordinal(const char* digits, int32_t row, sx_norm_de_gender_t gender) {
  sx_norm_buffer_t out;
  sx_norm_buffer_init(&out);
  sx_norm_de_ordinal_words(&out, digits, strlen(digits), row, gender);
  char* text = nullptr;
  EXPECT_EQ(sx_norm_buffer_take(&out, &text), SX_STATUS_SUCCESS);
  return take(text);
}

TEST(GermanWriters, Ordinal) {
  const int32_t none = SX_NORM_DE_ENDINGS_NONE;
  EXPECT_EQ(ordinal("17", none, SX_NORM_DE_FEMININE), "SIEBZEHNTE");
  EXPECT_EQ(ordinal("21", none, SX_NORM_DE_MASCULINE), "EINUNDZWANZIGSTER");
  EXPECT_EQ(ordinal("101", none, SX_NORM_DE_FEMININE), "EINHUNDERTERSTE");
  EXPECT_EQ(ordinal("1", none, SX_NORM_DE_NEUTER), "ERSTES");
  EXPECT_EQ(ordinal("7", none, SX_NORM_DE_MASCULINE), "SIEBTER");
  EXPECT_EQ(ordinal("3", SX_NORM_DE_ENDINGS_DATIVE, SX_NORM_DE_FEMININE), "DRITTEN");
  EXPECT_EQ(ordinal("3", SX_NORM_DE_ENDINGS_ACCUSATIVE, SX_NORM_DE_MASCULINE), "DRITTEN");
  EXPECT_EQ(ordinal("3", SX_NORM_DE_ENDINGS_ACCUSATIVE, SX_NORM_DE_NEUTER), "DRITTE");
  EXPECT_EQ(ordinal("3", SX_NORM_DE_ENDINGS_DEFINITE, SX_NORM_DE_NEUTER), "DRITTE");
  EXPECT_EQ(ordinal("100", none, SX_NORM_DE_MASCULINE), "EINHUNDERTSTER");
  EXPECT_EQ(ordinal("1000000", none, SX_NORM_DE_FEMININE), "EINE MILLIONSTE");
  EXPECT_EQ(ordinal("2000000", none, SX_NORM_DE_FEMININE), "ZWEI MILLIONSTE");
  // Unreadable digits are read one by one, never silently dropped.
  EXPECT_EQ(ordinal("007", none, SX_NORM_DE_MASCULINE), "NULL NULL SIEBEN");
  EXPECT_EQ(ordinal("", none, SX_NORM_DE_MASCULINE), "");
}

std::string year(const char* text) {
  sx_text_token_t token{};
  // Only the text is set and the other token fields are zero. It points at a string literal, so
  // the writer must not change it in place.
  token.text = const_cast<char*>(text);
  char* out = nullptr;
  EXPECT_EQ(sx_norm_de_year(&token, &out), SX_STATUS_SUCCESS);
  return take(out);
}

// 1905 is read in hundreds, NEUNZEHN HUNDERT FÜNF joined into one word, but 2020 as a plain
// cardinal. 1000 gives EINTAUSEND although 1001 gives ZEHNHUNDERTEINS. Input that is no year gives
// an empty text, not null.
TEST(GermanWriters, Year) {
  const Case cases[] = {
      {"1984", "NEUNZEHNHUNDERTVIERUNDACHTZIG"}, {"1905", "NEUNZEHNHUNDERTFÜNF"},
      {"1900", "NEUNZEHNHUNDERT"},                {"2020", "ZWEITAUSENDZWANZIG"},
      {"1000", "EINTAUSEND"},                     {"1001", "ZEHNHUNDERTEINS"},
      {"-5", ""},                                 {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(year(c.in), c.out) << c.in;
}

std::string money(const char* text, int32_t row, bool negative = false) {
  sx_norm_buffer_t out;
  sx_norm_buffer_init(&out);
  sx_norm_de_money_words(&out, text, row, negative);
  char* spoken = nullptr;
  EXPECT_EQ(sx_norm_buffer_take(&out, &spoken), SX_STATUS_SUCCESS);
  return take(spoken);
}

TEST(GermanWriters, Money) {
  // Row numbers into the currency tables; they must follow the order of those tables, or the cases
  // below would name other currencies.
  const int32_t euro = 1, sek = 21, cad = 15, gbp = 17;
  EXPECT_EQ(money("1€", euro), "EIN EURO");
  EXPECT_EQ(money("5,01€", euro), "FÜNF EURO UND EIN CENT");
  EXPECT_EQ(money("5,00€", euro), "FÜNF EURO");
  EXPECT_EQ(money("5,50€", euro), "FÜNF EURO UND FÜNFZIG CENT");
  // The minus is spoken because of the flag, which the caller passes along with the signed text.
  // The cents "05" are read as the number five, without a NULL.
  EXPECT_EQ(money("-5,05€", euro, true), "MINUS FÜNF EURO UND FÜNF CENT");
  EXPECT_EQ(money("1SEK", sek), "EINE SCHWEDISCHE KRONE");
  EXPECT_EQ(money("5SEK", sek), "FÜNF SCHWEDISCHE KRONEN");
  EXPECT_EQ(money("5CAD", cad), "FÜNF KANADISCHE DOLLAR");
  EXPECT_EQ(money("5GBP", gbp), "FÜNF BRITISCHE PFUND");
  EXPECT_EQ(money("1000€", euro), "EINTAUSEND EURO");
}

}  // namespace
