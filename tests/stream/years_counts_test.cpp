// Four-digit numbers that the words around them make years or counts (a
// lifespan, a period, a year word or a verb of happening; a unit, a price,
// a word of amount before the preposition) are read streamed, in every
// usual cut, as in one call: the words that decide stand on both sides of
// the number and at the other end of a range. The rows are those of the
// section "years and counts" of the English and German case files, which
// pin the one-shot readings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stream/cut_readings.h"

namespace {

const char kSection[] = "# ---- years and counts";

class YearsAndCounts : public sx_test::CutReadings {};

TEST_P(YearsAndCounts, ReadStreamedAsInOneCall) {
  const std::vector<std::string> texts = sx_test::case_file_section(GetParam().language, kSection);
  ASSERT_GE(texts.size(), 20u) << GetParam().language << ": the case file has no section of years and counts";
  for (const std::string& text : texts) {
    sx_test::expect_read_in_every_cut(engine_, params_, sx_test::ExpectedReading{text.c_str(), nullptr});
  }
}

const sx_test::LanguageReadings kLanguages[] = {{"en", {}}, {"de", {}}};

INSTANTIATE_TEST_SUITE_P(Languages, YearsAndCounts, ::testing::ValuesIn(kLanguages),
                         sx_test::CutReadings::language_name);

}  // namespace
