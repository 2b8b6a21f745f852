// Minutes and seconds (42:15) and durations with hours (2:05:30), scores
// above 24 beside a word of a score or a vote (It ended 100:50), a chapter
// and verse after a book's name (Genesis 1:1), counts in calculations and lists of values (x = 1250;
// 1200, 1350 and 1400), years before a singular noun (the 1929 stock market
// crash) and ratings read OUT OF (I rate it 9/10, 10/10 would recommend)
// read streamed, in every usual cut, as in one call. The rows of the case
// file section pin the one-shot readings, with the scores, times, fractions
// and years beside them that keep theirs; the rows below add the shapes
// after opening marks, at line starts and at the text's end, where a cut
// after "42:", after "1200," or after a singular noun must wait for what
// decides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stream/cut_readings.h"
#include "sx_vesk.h"

namespace {

using sx_test::ExpectedReading;

const char kSection[] = "# ---- minutes and seconds, chapter and verse, counts in calculations and lists";

class DurationsCountsRatings : public sx_test::CutReadings {};

TEST_P(DurationsCountsRatings, CaseFileRowsReadStreamedAsInOneCall) {
  const std::vector<std::string> texts = sx_test::case_file_section(GetParam().language, kSection);
  ASSERT_GE(texts.size(), 4u) << GetParam().language << ": the case file has no such section";
  for (const std::string& text : texts) {
    sx_test::expect_read_in_every_cut(engine_, params_, ExpectedReading{text.c_str(), nullptr});
  }
}

TEST_P(DurationsCountsRatings, AfterOpeningMarksAndAtLineStarts) {
  for (const ExpectedReading& r : GetParam().readings) sx_test::expect_read_in_every_cut(engine_, params_, r);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, DurationsCountsRatings,
    ::testing::Values(
        sx_test::LanguageReadings{"en",
                                  {{"Splits:\n42:15 (then 25:30)\n- 2:1",
                                    "SPLITS : . FORTY TWO FIFTEEN , THEN TWENTY FIVE THIRTY , . TWO TO ONE"},
                                   {"“Genesis 1:1” and (Psalm 23:4)", nullptr},
                                   {"Values:\n1200, 1350 and 1400\n- x = 1250", nullptr},
                                   {"(The 1929 stock market crash) and 1500 different places", nullptr},
                                   {"Verdict:\n10/10 would recommend\n- I rate it 9/10", nullptr},
                                   {"“It got 92/100” and 1/2 cup", nullptr},
                                   {"Splits:\n2:05:30 (then 1:23:45.6)\n- It ended 100:50.",
                                    "SPLITS : . TWO ZERO FIVE THIRTY , THEN ONE TWENTY THREE FORTY FIVE POINT SIX , . IT "
                                    "ENDED ONE HUNDRED TO FIFTY ."}}},
        sx_test::LanguageReadings{"de",
                                  {{"Zeit:\n42:15 (dann 25:30)\n- 2:1", nullptr},
                                   {"Ergebnis:\n„Die Handballer gewannen 28:25“\n- Sie lief 2:05:30.", nullptr},
                                   {"„Johannes 3:16“ und (x = 1250)", nullptr}}},
        sx_test::LanguageReadings{"fr",
                                  {{"Temps :\n42:15 (puis 25:30)\n- 2:1", nullptr},
                                   {"Note :\n12,5/20 et 1/2 tasse", nullptr}}},
        sx_test::LanguageReadings{"es", {{"Tiempo:\n42:15 (luego 25:30)\n- 2:1", nullptr}}},
        sx_test::LanguageReadings{"it", {{"Tempo:\n42:15 (poi 25:30)\n- 2:1", nullptr}}},
        sx_test::LanguageReadings{"pt", {{"Tempo:\n42:15 (depois 25:30)\n- 2:1", nullptr}}},
        sx_test::LanguageReadings{"ko", {{"기록:\n42:15 (그리고 25:30)\n- 2:1", nullptr}}},
        sx_test::LanguageReadings{"ja", {{"記録：\n42:15（と25:30）\n- 2:1", nullptr}}}),
    sx_test::CutReadings::language_name);

}  // namespace
