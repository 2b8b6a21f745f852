// Tens, hundreds and thousands written with a plural "s" (1000s of options,
// the 1100s) and chapter and verse after a book's name (요한복음 3:16,
// ヨハネ3:16) read streamed, in every usual cut, as in one call. The rows
// are those of the section "tens, hundreds and thousands with a plural s;
// ..." of each language's case file, which pins their one-shot reading; a
// cut after "1000s" must wait for the OF that makes it a count, and one
// after "3:" for the verse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stream/cut_readings.h"
#include "sx_vesk.h"

namespace {

using sx_test::ExpectedReading;

const char kSection[] = "# ---- tens, hundreds and thousands with a plural s; chapter and verse; versions of three parts";

class PluralsVerses : public sx_test::CutReadings {};

TEST_P(PluralsVerses, CaseFileRowsReadStreamedAsInOneCall) {
  const std::vector<std::string> texts = sx_test::case_file_section(GetParam().language, kSection);
  ASSERT_GE(texts.size(), 5u) << GetParam().language << ": the case file has no section of plurals and verses";
  for (const std::string& text : texts) {
    sx_test::expect_read_in_every_cut(engine_, params_, ExpectedReading{text.c_str(), nullptr});
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, PluralsVerses,
                         ::testing::Values(sx_test::LanguageReadings{"en", {}}, sx_test::LanguageReadings{"ko", {}},
                                           sx_test::LanguageReadings{"ja", {}}),
                         sx_test::CutReadings::language_name);

}  // namespace
