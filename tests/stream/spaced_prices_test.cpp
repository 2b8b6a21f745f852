// Prices written with the currency sign or code set apart by spaces are said
// streamed, in every usual cut, as in one call. The rows are those of the
// section "prices with the sign or code set apart" of each language's case
// file (each spaced price beside its glued form, which the case file reads
// alike).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stream/cut_readings.h"
#include "support/error_stack.h"
#include "sx_vesk.h"

namespace {

using sx_test::ExpectedReading;

const char kSection[] = "# ---- prices with the sign or code set apart";

class SpacedPrices : public sx_test::CutReadings {};

TEST_P(SpacedPrices, ReadStreamedAsInOneCall) {
  const std::vector<std::string> texts = sx_test::case_file_section(GetParam().language, kSection);
  ASSERT_GE(texts.size(), 20u) << GetParam().language << ": the case file has no section of spaced prices";
  for (const std::string& text : texts) {
    sx_test::expect_read_in_every_cut(engine_, params_, ExpectedReading{text.c_str(), nullptr});
  }
}

const sx_test::LanguageReadings kLanguageNames[] = {
    {"en", {}}, {"de", {}}, {"fr", {}}, {"es", {}}, {"it", {}}, {"pt", {}}, {"ko", {}}, {"ja", {}},
};

INSTANTIATE_TEST_SUITE_P(Languages, SpacedPrices, ::testing::ValuesIn(kLanguageNames),
                         sx_test::CutReadings::language_name);

}  // namespace
