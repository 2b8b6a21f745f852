// The signs read beside numbers and units in every language: "~" before a
// number (ABOUT), between two (a range) or at a word's end (a pause), "±",
// the fractions "½", "¼", "¾" alone and glued after a number (1½), and
// units after "µ", read streamed, in every usual cut, as in one call. The
// rows of each language's case-file section pin their one-shot reading;
// the rows here add the shapes after opening marks and at line starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stream/cut_readings.h"
#include "sx_vesk.h"

namespace {

using sx_test::ExpectedReading;

const char kSection[] = "# ---- signs read beside numbers and units";

class NumberSigns : public sx_test::CutReadings {};

TEST_P(NumberSigns, CaseFileRowsReadStreamedAsInOneCall) {
  const std::vector<std::string> texts = sx_test::case_file_section(GetParam().language, kSection);
  ASSERT_GE(texts.size(), 5u) << GetParam().language << ": the case file has no section of these signs";
  for (const std::string& text : texts) {
    sx_test::expect_read_in_every_cut(engine_, params_, ExpectedReading{text.c_str(), nullptr});
  }
}

TEST_P(NumberSigns, AfterOpeningMarksAndAtLineStarts) {
  for (const ExpectedReading& r : GetParam().readings) sx_test::expect_read_in_every_cut(engine_, params_, r);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, NumberSigns,
    ::testing::Values(
        sx_test::LanguageReadings{
            "en",
            {{"Steps:\n~5 min; (±2 °C)\n½ cup, “1½ cups”.",
              "STEPS : . ABOUT FIVE MINUTES , , PLUS OR MINUS TWO DEGREES CELSIUS , . ONE HALF CUP , \" ONE AND A "
              "HALF CUPS \" ."},
             {"- ~$100 (5~10 µg)\n~ ok~", nullptr}}},
        sx_test::LanguageReadings{"de", {{"Schritte:\n~5 Min.; (±2 °C)\n„1½ Tassen“.", nullptr},
                                         {"- ~100 € (5~10 µg)\n~ gut~", nullptr}}},
        sx_test::LanguageReadings{"fr", {{"Étapes :\n~5 min ; (±2 °C)\n« 1½ tasse ».", nullptr},
                                         {"- ~100 € (5~10 µg)\n~ bien~", nullptr}}},
        sx_test::LanguageReadings{"es", {{"Pasos:\n~5 min; (±2 °C)\n«1½ tazas».", nullptr},
                                         {"- ~100 € (5~10 µg)\n~ bien~", nullptr}}},
        sx_test::LanguageReadings{"it", {{"Passi:\n~5 min; (±2 °C)\n“1½ tazze”.", nullptr},
                                         {"- ~100 € (5~10 µg)\n~ bene~", nullptr}}},
        sx_test::LanguageReadings{"pt", {{"Passos:\n~5 min; (±2 °C)\n“1½ xícaras”.", nullptr},
                                         {"- ~100 € (5~10 µg)\n~ bem~", nullptr}}},
        sx_test::LanguageReadings{"ko", {{"단계:\n~5분; (±2 °C)\n“1½컵”.", nullptr},
                                         {"- ~$100 (5~10 µg)\n~ 좋아요~", nullptr}}},
        sx_test::LanguageReadings{"ja", {{"手順：\n~5分；（±2 °C）\n「1½カップ」。", nullptr},
                                         {"- ~$100（5~10 µg）\n~ いいね~", nullptr}}}),
    sx_test::CutReadings::language_name);

}  // namespace
