// Semicolons, a minus set apart by spaces in a formula (3x - 5 = 10, 4 - 2
// = 2) beside the dashes that are a range or a score (10 - 20 minutes,
// 3 - 2, 2x - 3x), a pause before a word (5 - a safe default) or a dash
// before a multiplier (속도 - 10x), and Spanish and
// Portuguese ordinal signs with nothing after them (Quedó 5.º.), read
// streamed, in every usual cut, as in one call. The rows are those of the
// sections below of each language's case file, which pin their one-shot
// reading; the rows here add the shapes after opening marks and at line
// starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stream/cut_readings.h"
#include "sx_vesk.h"

namespace {

using sx_test::ExpectedReading;

const char* const kSections[] = {"# ---- semicolons and a minus set apart by spaces in a formula",
                                 "# ---- ordinal signs with nothing after them"};

class SemicolonsFormulaMinus : public sx_test::CutReadings {};

TEST_P(SemicolonsFormulaMinus, CaseFileRowsReadStreamedAsInOneCall) {
  const std::vector<std::string> texts = sx_test::case_file_section(GetParam().language, kSections[0]);
  ASSERT_GE(texts.size(), 5u) << GetParam().language << ": the case file has no section of semicolons";
  std::vector<std::string> ordinals = sx_test::case_file_section(GetParam().language, kSections[1]);
  for (const std::string& text : texts) {
    sx_test::expect_read_in_every_cut(engine_, params_, ExpectedReading{text.c_str(), nullptr});
  }
  for (const std::string& text : ordinals) {
    sx_test::expect_read_in_every_cut(engine_, params_, ExpectedReading{text.c_str(), nullptr});
  }
}

TEST_P(SemicolonsFormulaMinus, AfterOpeningMarksAndAtLineStarts) {
  for (const ExpectedReading& r : GetParam().readings) sx_test::expect_read_in_every_cut(engine_, params_, r);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, SemicolonsFormulaMinus,
    ::testing::Values(
        sx_test::LanguageReadings{
            "en",
            {{"Steps:\n(3x - 5 = 10); “4 - 2 = 2”.",
              "STEPS : . , THREE X MINUS FIVE EQUALS TEN , , \" FOUR MINUS TWO EQUALS TWO \" ."},
             {"- 10 - 20 minutes; (3 - 2)\n- It's 10x faster; “y = 2x - 1”", nullptr},
             {"(9:00 - 18:00)\n- Set x = 5 - a safe default; “2x - 3x”", nullptr},
             {"“If x - 20 > 0”, stop.\n(It takes 10 - 20 minutes.)", nullptr}}},
        sx_test::LanguageReadings{"de", {{"Schritte:\n(3x - 5 = 10); „4 - 2 = 2“.", nullptr},
                                         {"- 10 - 20 Minuten; (3 - 2)", nullptr},
                                         {"„10 - 20 Minuten“\n- (x - 3 > 0)", nullptr}}},
        sx_test::LanguageReadings{"fr", {{"Étapes :\n(3x - 5 = 10) ; « 4 - 2 = 2 ».", nullptr},
                                         {"- 10 - 20 minutes ; (3 - 2)", nullptr}}},
        sx_test::LanguageReadings{"es", {{"Pasos:\n(3x - 5 = 10); «4 - 2 = 2».", nullptr},
                                         {"- Quedó (5.º); “Es la 3.ª”.\n- 10 - 20 minutos", nullptr}}},
        sx_test::LanguageReadings{"it", {{"Passi:\n(3x - 5 = 10); “4 - 2 = 2”.", nullptr},
                                         {"- 10 - 20 minuti; (3 - 2)", nullptr}}},
        sx_test::LanguageReadings{"pt", {{"Passos:\n(3x - 5 = 10); “4 - 2 = 2”.", nullptr},
                                         {"- Ficou em (5.º); “O n.º 12”.\n- 10 - 20 minutos", nullptr}}},
        sx_test::LanguageReadings{"ko", {{"단계:\n(3x - 5 = 10); “4 - 2 = 2”.", nullptr},
                                         {"- 속도 - 10x 향상; (매출 - 10x)", nullptr},
                                         {"“10 - 20명”\n- (x - 6 = 10)", nullptr}}},
        sx_test::LanguageReadings{"ja", {{"手順：\n（3x - 5 = 10）；「4 - 2 = 2」。", nullptr},
                                         {"- 速度 - 10x向上；（10x速い）", nullptr},
                                         {"「1,000 - 2,000円」\n- （x - 2 > 4）", nullptr}}}),
    sx_test::CutReadings::language_name);

}  // namespace
