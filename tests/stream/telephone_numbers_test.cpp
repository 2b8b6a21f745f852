// Telephone numbers in the shapes each country writes them, thousands
// parted by spaces, dotted clock times, ranges of times, days and amounts,
// and the counterparts that keep their readings, are said streamed, in
// every usual cut, as in one call. The rows are those of the section
// "telephone numbers in their everyday shapes" of each language's case
// file, which holds their one-shot readings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stream/cut_readings.h"

namespace {

const char kSection[] = "# ---- telephone numbers in their everyday shapes";

class TelephoneNumbers : public sx_test::CutReadings {};

TEST_P(TelephoneNumbers, ReadStreamedAsInOneCall) {
  const std::vector<std::string> texts = sx_test::case_file_section(GetParam().language, kSection);
  ASSERT_GE(texts.size(), 8u) << GetParam().language << ": the case file has no such section";
  for (const std::string& text : texts) {
    sx_test::expect_read_in_every_cut(engine_, params_, sx_test::ExpectedReading{text.c_str(), nullptr});
  }
}

// A country code pasted before a CRLF line end and the groups after it: a
// cut may fall between the carriage return and the line feed, or right
// after the code, and the code stays the telephone's.
TEST_P(TelephoneNumbers, CountryCodeBeforeAPastedLineEnd) {
  for (const sx_test::ExpectedReading& r : GetParam().readings) {
    sx_test::expect_read_in_every_cut(engine_, params_, r);
  }
}

const sx_test::LanguageReadings kLanguageNames[] = {
    {"en", {}},
    {"de", {}},
    {"fr",
     {{"+33\r\n6 12 34 56 78", "PLUS TROIS TROIS . SIX DOUZE TRENTE QUATRE CINQUANTE SIX SOIXANTE-DIX HUIT"},
      {"Appelez le\r\n+33\r\n6 12 34 56 78 demain.", nullptr}}},
    {"es", {{"+34\r\n612 34 56 78", "MÁS TRES CUATRO . SEISCIENTOS DOCE TREINTA Y CUATRO CINCUENTA Y SEIS SETENTA Y OCHO"}}},
    {"it", {{"+39\r\n06 1234 5678", "PIÙ TRE NOVE . ZERO SEI UNO DUE TRE QUATTRO CINQUE SEI SETTE OTTO"}}},
    {"pt", {}},
    {"ko", {}},
    {"ja", {}},
};

INSTANTIATE_TEST_SUITE_P(Languages, TelephoneNumbers, ::testing::ValuesIn(kLanguageNames),
                         sx_test::CutReadings::language_name);

}  // namespace
