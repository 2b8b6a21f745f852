// Dates written with dots and no year, places written as a number with its
// ".", abbreviations that stand before a number and the neighbours that keep
// their readings are said streamed, in every usual cut, as in one call: a
// "." that may be a date's, a place's or an abbreviation's waits for the
// word after it, and one that ends the sentence still ends it. The rows are
// those of the section "dates without a year, numbered references and
// places" of each language's case file, which holds their one-shot
// readings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stream/cut_readings.h"

namespace {

const char kSection[] = "# ---- dates without a year, numbered references and places";

class DatesReferences : public sx_test::CutReadings {};

TEST_P(DatesReferences, ReadStreamedAsInOneCall) {
  const std::vector<std::string> texts = sx_test::case_file_section(GetParam().language, kSection);
  ASSERT_GE(texts.size(), 4u) << GetParam().language << ": the case file has no such section";
  for (const std::string& text : texts) {
    sx_test::expect_read_in_every_cut(engine_, params_, sx_test::ExpectedReading{text.c_str(), nullptr});
  }
}

const sx_test::LanguageReadings kLanguageNames[] = {
    {"en", {}}, {"de", {}}, {"fr", {}}, {"es", {}}, {"it", {}}, {"pt", {}},
};

INSTANTIATE_TEST_SUITE_P(Languages, DatesReferences, ::testing::ValuesIn(kLanguageNames),
                         sx_test::CutReadings::language_name);

}  // namespace
