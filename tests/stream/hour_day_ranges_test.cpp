// Ranges of clock times that say they are (9am - 5pm, 9h-18h, 오전 9시~오후
// 6시, 午前9時〜午後6時) and of weekdays (Mon–Fri, Mo–Fr, lun.–ven.) read
// streamed, in every usual cut, as in one call. The rows are those of the
// section "ranges of clock times ..." of each language's case file, which
// pins their one-shot reading; the rows below add the shapes after opening
// marks, at line starts and at the text's end, where a cut after the dash
// or after the first end must wait for the second.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stream/cut_readings.h"
#include "sx_vesk.h"

namespace {

using sx_test::ExpectedReading;

const char kSection[] = "# ---- ranges of clock times with am, pm, h, Uhr, 오전, 午前 and of weekdays";

class HourDayRanges : public sx_test::CutReadings {};

TEST_P(HourDayRanges, CaseFileRowsReadStreamedAsInOneCall) {
  const std::vector<std::string> texts = sx_test::case_file_section(GetParam().language, kSection);
  ASSERT_GE(texts.size(), 5u) << GetParam().language << ": the case file has no section of ranges";
  for (const std::string& text : texts) {
    sx_test::expect_read_in_every_cut(engine_, params_, ExpectedReading{text.c_str(), nullptr});
  }
}

TEST_P(HourDayRanges, AfterOpeningMarksAndAtLineStarts) {
  for (const ExpectedReading& r : GetParam().readings) sx_test::expect_read_in_every_cut(engine_, params_, r);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, HourDayRanges,
    ::testing::Values(
        sx_test::LanguageReadings{"en",
                                  {{"Open:\n(Mon - Fri) 9am - 5pm\n- Sat 10am–2pm",
                                    nullptr},
                                   {"“Tue–Thu” 9 am - 5 pm", nullptr}}},
        sx_test::LanguageReadings{"de", {{"Zeiten:\n(Mo - Fr) 9–17 Uhr\n- Sa–So", nullptr}}},
        sx_test::LanguageReadings{"fr", {{"Horaires :\n(lun.–ven.) 9h - 18h\n- sam. 9h-12h", nullptr}}},
        sx_test::LanguageReadings{"es", {{"Horario:\n(lun.–vie.) 9-17\n- Sáb-Dom", nullptr}}},
        sx_test::LanguageReadings{"it", {{"Orari:\n«lun–ven» 9-13\n- Sab.-Dom.", nullptr}}},
        sx_test::LanguageReadings{"pt", {{"Horário:\n(seg.–sex.) 9-17\n- Sáb - Dom", nullptr}}},
        sx_test::LanguageReadings{"ko",
                                  {{"영업:\n(오전 9시~오후 6시)\n- 오전 10시-오후 2시", nullptr},
                                   {"“오전 9시 ~ 오후 6시” 영업\n- 오전 10시 - 오후 2시", nullptr}}},
        sx_test::LanguageReadings{"ja",
                                  {{"営業：\n（午前9時〜午後6時）\n- 午前10時～午後2時", nullptr},
                                   {"「午前9時 〜 午後6時」まで", nullptr}}}),
    sx_test::CutReadings::language_name);

}  // namespace
