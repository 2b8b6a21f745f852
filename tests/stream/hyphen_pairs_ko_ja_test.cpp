// Korean and Japanese pairs of numbers joined by "-" that are hours, labels,
// addresses, calculations or scores, ratings glued to a particle, ms and a
// "~" after 약 read streamed, in every usual cut, as in one call. The rows
// are those of the section "hyphen pairs that are hours, labels and
// addresses" of each language's case file, which pins their one-shot
// reading; the rows below add them after opening marks, at line starts and
// at the text's end, where a cut after the pair, its particle or the
// calculation's linking word must wait for the word that decides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stream/cut_readings.h"
#include "sx_vesk.h"

namespace {

using sx_test::ExpectedReading;

const char kSection[] = "# ---- hyphen pairs that are hours, labels and addresses";

class HyphenPairs : public sx_test::CutReadings {};

TEST_P(HyphenPairs, CaseFileRowsReadStreamedAsInOneCall) {
  const std::vector<std::string> texts = sx_test::case_file_section(GetParam().language, kSection);
  ASSERT_GE(texts.size(), 10u) << GetParam().language << ": the case file has no section of hyphen pairs";
  for (const std::string& text : texts) {
    sx_test::expect_read_in_every_cut(engine_, params_, ExpectedReading{text.c_str(), nullptr});
  }
}

TEST_P(HyphenPairs, AfterOpeningMarksAndAtLineStarts) {
  for (const ExpectedReading& r : GetParam().readings) sx_test::expect_read_in_every_cut(engine_, params_, r);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, HyphenPairs,
    ::testing::Values(
        sx_test::LanguageReadings{"ko",
                                  {{"시간:\n9-6 근무\n- (표 3-1)", "시간 . 구 에서 육 근무 . , 표 삼 다시 일 ,"},
                                   {"“12 - 4는 8”\n역삼동 123-45", nullptr},
                                   {"(평점은 4.5/5입니다)\n- 20ms, 약 ~5분", nullptr},
                                   {"첨부:\n사진 1-3장\n- (세종대로 110-1)\n3-2반", nullptr}}},
        sx_test::LanguageReadings{"ja",
                                  {{"時間：\n9-5で働く\n- （図2-1）", nullptr},
                                   {"「12 - 4は8」\n試合は1-2で負けた", nullptr},
                                   {"（遅延は20ms）\n- 道玄坂2-1", nullptr},
                                   {"住所：\n新宿3-1\n- （六本木6-10-1）\n3-1号室", nullptr}}}),
    sx_test::CutReadings::language_name);

}  // namespace
