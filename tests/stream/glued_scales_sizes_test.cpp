// A scale letter glued after a plain number (50k, 1.5M, 2B), the letters
// that keep their reading beside it (4K, 5G, Gate 4B), a per-unit slash
// after a number (1,500/day), recipe units and the sign of a size
// (1920x1080, 10 cm x 20 cm), read streamed, in every usual cut, as in one
// call. The rows of each language's case-file section pin their one-shot
// reading; the rows here add the shapes after opening marks and at line
// starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stream/cut_readings.h"
#include "sx_vesk.h"

namespace {

using sx_test::ExpectedReading;

const char kSection[] = "# ---- a scale letter glued after a plain number";

class GluedScalesSizes : public sx_test::CutReadings {};

TEST_P(GluedScalesSizes, CaseFileRowsReadStreamedAsInOneCall) {
  const std::vector<std::string> texts = sx_test::case_file_section(GetParam().language, kSection);
  ASSERT_GE(texts.size(), 5u) << GetParam().language << ": the case file has no section of these shapes";
  for (const std::string& text : texts) {
    sx_test::expect_read_in_every_cut(engine_, params_, ExpectedReading{text.c_str(), nullptr});
  }
}

TEST_P(GluedScalesSizes, AfterOpeningMarksAndAtLineStarts) {
  for (const ExpectedReading& r : GetParam().readings) sx_test::expect_read_in_every_cut(engine_, params_, r);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, GluedScalesSizes,
    ::testing::Values(
        sx_test::LanguageReadings{"en",
                                  {{"Stats:\n50k users; (1.5M downloads)\n“4x4 grid”, 5G.",
                                    "STATS : . FIFTY THOUSAND USERS , , ONE POINT FIVE MILLION DOWNLOADS , . \" "
                                    "FOUR BY FOUR GRID \" , FIVE G ."},
                                   {"- 1,500/day (2 tbsp oil)\n“2B parameters” Gate 4B.", nullptr}}},
        sx_test::LanguageReadings{"de", {{"Zahlen:\n50k Nutzer; (1,5M Downloads)\n„4x4 Raster“, 5G.", nullptr},
                                         {"- 1.500/Monat (2 EL Öl)\n„2B Parameter“.", nullptr}}},
        sx_test::LanguageReadings{"fr", {{"Chiffres :\n50k utilisateurs ; (1,5M de vues)\n« 4x4 », 5G.", nullptr},
                                         {"- 1 500/mois (2B paramètres)", nullptr}}},
        sx_test::LanguageReadings{"es", {{"Cifras:\n50k usuarios; (1,5M de descargas)\n«4x4», 5G.", nullptr},
                                         {"- 1.500/mes (2 cdas. de azúcar)", nullptr}}},
        sx_test::LanguageReadings{"it", {{"Numeri:\n50k utenti; (1,5M di download)\n“4x4”, 5G.", nullptr},
                                         {"- 1.500/mese (2B parametri)", nullptr}}},
        sx_test::LanguageReadings{"pt", {{"Números:\n50k usuários; (1,5M de downloads)\n“4x4”, 5G.", nullptr},
                                         {"- 1.500/mês (2B parâmetros)", nullptr}}},
        sx_test::LanguageReadings{"ko", {{"숫자:\n50k명; (1.5M 다운로드)\n“4x4”, 5G.", nullptr}}},
        sx_test::LanguageReadings{"ja", {{"数字：\n1.5Mダウンロード；（4x4）\n「5G」。", nullptr}}}),
    sx_test::CutReadings::language_name);

}  // namespace
