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

const sx_test::LanguageReadings kLanguageNames[] = {
    {"en", {}}, {"de", {}}, {"fr", {}}, {"es", {}}, {"it", {}}, {"pt", {}}, {"ko", {}}, {"ja", {}},
};

INSTANTIATE_TEST_SUITE_P(Languages, TelephoneNumbers, ::testing::ValuesIn(kLanguageNames),
                         sx_test::CutReadings::language_name);

}  // namespace
