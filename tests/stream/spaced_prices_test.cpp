// Prices written with the currency sign or code set apart by spaces, and
// money as news, menus and chat write it (scale words, tenths, codes that
// are words, per unit, ranges, brackets), are said streamed, in every usual
// cut, as in one call. The rows are those of the sections "prices with the
// sign or code set apart" (each spaced price beside its glued form, which
// the case file reads alike) and "money as news, menus and chat write it"
// of each language's case file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stream/cut_readings.h"
#include "support/error_stack.h"
#include "sx_vesk.h"

namespace {

using sx_test::ExpectedReading;

const char kSpacedSection[] = "# ---- prices with the sign or code set apart";
const char kShapesSection[] = "# ---- money as news, menus and chat write it";

class SpacedPrices : public sx_test::CutReadings {};

TEST_P(SpacedPrices, ReadStreamedAsInOneCall) {
  const std::vector<std::string> texts = sx_test::case_file_section(GetParam().language, kSpacedSection);
  ASSERT_GE(texts.size(), 20u) << GetParam().language << ": the case file has no section of spaced prices";
  for (const std::string& text : texts) {
    sx_test::expect_read_in_every_cut(engine_, params_, ExpectedReading{text.c_str(), nullptr});
  }
}

TEST_P(SpacedPrices, MoneyShapesReadStreamedAsInOneCall) {
  const std::vector<std::string> texts = sx_test::case_file_section(GetParam().language, kShapesSection);
  ASSERT_GE(texts.size(), 4u) << GetParam().language << ": the case file has no section of money shapes";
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
