// Scores and ratios written with a colon (2:1, 16:9), ratings written with a
// slash (4.5/5, Rated 4/5, 15/20) and the times, fractions, dates and 24/7
// beside them read streamed, in every usual cut, as in one call. The rows
// are those of the section "scores and ratios with a colon, ..." of each
// language's case file, which pins their one-shot reading; the rows below
// add the shapes after opening marks, at line starts and at the text's end,
// where a cut after "2:" or "4/" must wait for the number that decides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stream/cut_readings.h"
#include "sx_vesk.h"

namespace {

using sx_test::ExpectedReading;

const char kSection[] = "# ---- scores and ratios with a colon, ratings with a slash";

class ScoresRatings : public sx_test::CutReadings {};

TEST_P(ScoresRatings, CaseFileRowsReadStreamedAsInOneCall) {
  const std::vector<std::string> texts = sx_test::case_file_section(GetParam().language, kSection);
  ASSERT_GE(texts.size(), 6u) << GetParam().language << ": the case file has no section of scores";
  for (const std::string& text : texts) {
    sx_test::expect_read_in_every_cut(engine_, params_, ExpectedReading{text.c_str(), nullptr});
  }
}

TEST_P(ScoresRatings, AfterOpeningMarksAndAtLineStarts) {
  for (const ExpectedReading& r : GetParam().readings) sx_test::expect_read_in_every_cut(engine_, params_, r);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ScoresRatings,
    ::testing::Values(
        sx_test::LanguageReadings{"en",
                                  {{"Final:\n2:1 (after 1:1) and 10:30.\n- 16:9",
                                    "FINAL : . TWO TO ONE , AFTER ONE TO ONE , AND TEN THIRTY . . SIXTEEN TO NINE"},
                                   {"Rated:\n4.5/5, 1/2 cup\n- 8/10 stars", nullptr},
                                   {"“We won 2:1” he said, 50/50", nullptr},
                                   {"Overall:\n9/10 (I gave it a 9/10)\n- Blood pressure 120/80", nullptr}}},
        sx_test::LanguageReadings{"de",
                                  {{"Ergebnis:\n(2:1) und 10:30 Uhr\n- 3:1", nullptr},
                                   {"Bewertung:\n4,5/5 und 1/2 Tasse", nullptr},
                                   {"Fazit:\nIch gebe 8/10\n- (Blutdruck 120/80)", nullptr}}},
        sx_test::LanguageReadings{"fr",
                                  {{"Score :\n(2:1) et 10:30\n- 3:1", nullptr},
                                   {"Note :\n15/20 et 1/2 tasse", nullptr},
                                   {"Avis :\nJe lui donne 8/10\n- (Tension 12/8)", nullptr}}},
        sx_test::LanguageReadings{"es",
                                  {{"Resultado:\n(2:1) y 10:30\n- 3:1", nullptr},
                                   {"Valoración:\n4,5/5 y 1/2 taza", nullptr},
                                   {"Veredicto:\nLe doy un 9/10\n- (Presión arterial 120/80)", nullptr}}},
        sx_test::LanguageReadings{"it",
                                  {{"Risultato:\n(1:1) e 10:30\n- 3:1", nullptr},
                                   {"Voto:\n4,5/5 e 1/2 tazza", nullptr},
                                   {"Voto:\n28/30 (ho preso 27/30)\n- Pressione 120/80", nullptr}}},
        sx_test::LanguageReadings{"pt",
                                  {{"Resultado:\n(2:1) e 10:30\n- 3:1", nullptr},
                                   {"Nota:\n4,5/5 e 1/2 xícara", nullptr},
                                   {"Veredito:\nDou um 9/10\n- (Pressão arterial 120/80)", nullptr}}},
        sx_test::LanguageReadings{"ko",
                                  {{"결과:\n(2:1) 그리고 10:30\n- 3:1", nullptr},
                                   {"평점:\n4.5/5 그리고 3/4", nullptr},
                                   {"혈압 120/80\n12/25는 휴일\n- (혈압 140/90은)", nullptr}}},
        sx_test::LanguageReadings{"ja",
                                  {{"結果：\n(2:1)と10:30\n- 3:1", nullptr},
                                   {"評価：\n4.5/5と3/4", nullptr},
                                   {"血圧120/80\n- （血圧は140/90）", nullptr}}}),
    sx_test::CutReadings::language_name);

}  // namespace
