// A dash set apart by spaces between a number and a letter that is no word
// of the language (y = 3 - x here), after a number with its sign glued
// (-5 - 10 °C), between two numbers that the words around them make a
// calculation (Calculate 10 - 3, 12 - 4, which is 8, What is 15 - 7?) or a
// falling pair a score (Es stand 3 - 2, Bayern gewann 2-1) reads streamed,
// in every usual cut, as in one call. The rows are those of each language's
// case-file section "a dash set apart by spaces: ...", which pins their
// one-shot reading; the rows below add them after opening marks and at line
// starts. Word by word, the words after the second number are held only
// while they may still make a calculation: a word that makes none hands
// the range on at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stream/cut_readings.h"
#include "stream/stream_words.h"
#include "support/error_stack.h"
#include "support/generated_engine.h"
#include "sx_vesk.h"

namespace {

using sx_test::ExpectedReading;

const char kSection[] = "# ---- a dash set apart by spaces:";

class DashTermsCalculations : public sx_test::CutReadings {};

TEST_P(DashTermsCalculations, CaseFileRowsReadStreamedAsInOneCall) {
  const std::vector<std::string> texts = sx_test::case_file_section(GetParam().language, kSection);
  ASSERT_GE(texts.size(), 2u) << GetParam().language << ": the case file has no section of spaced dashes";
  for (const std::string& text : texts) {
    sx_test::expect_read_in_every_cut(engine_, params_, ExpectedReading{text.c_str(), nullptr});
  }
}

TEST_P(DashTermsCalculations, AfterOpeningMarksAndAtLineStarts) {
  for (const ExpectedReading& r : GetParam().readings) sx_test::expect_read_in_every_cut(engine_, params_, r);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, DashTermsCalculations,
    ::testing::Values(
        sx_test::LanguageReadings{"en",
                                  {{"Steps:\n(y = 3 - x) here\n- Subtract 5 - 2 to get 3.",
                                    "STEPS : . , Y EQUALS THREE MINUS X , HERE . SUBTRACT FIVE MINUS TWO TO GET THREE ."},
                                   {"“What is 15 - 7?” she asked. It takes 10 - 20, which is fine.", nullptr},
                                   {"Range:\n-5 - 10 °C, won 2-1\n- 12 - 4, which is 8", nullptr}}},
        sx_test::LanguageReadings{"de",
                                  {{"Stand:\n(3 - 2) zur Pause\n- Bayern gewann 2-1.", nullptr},
                                   {"„Rechne 10 - 3.“ Die Antwort ist 12 - 4, also 8.", nullptr},
                                   // A score keeps its reading before a CRLF line end (read
                                   // as a line feed) and beside the quotes around it.
                                   {"Stand 3 - 2?\r\n1. Stand 3 - 2\r\n2. Weiter",
                                    "STAND DREI ZU ZWEI ? . EINS . STAND DREI ZU ZWEI . ZWEI . WEITER"},
                                   {"Er sagte ‘3 - 2’, „2 - 1“ und '2 - 3'.",
                                    "ER SAGTE \" DREI ZU ZWEI \" , \" ZWEI ZU EINS \" UND \" ZWEI BIS DREI \" ."},
                                   // A low opening quote first in the text, a calculation
                                   // after it and a bracket, and a range beside it.
                                   {"„('35 - 9, das ist 26)", nullptr},
                                   {"„(35 - 9, das ist 26)“ und „10 - 20“",
                                    "\" , FÜNFUNDDREISSIG MINUS NEUN , DAS IST SECHSUNDZWANZIG , \" UND \" ZEHN BIS ZWANZIG \""}}},
        sx_test::LanguageReadings{"fr",
                                  {{"Calcul :\n(y = 3 - x) ici\n- Calculez 10 - 3.", nullptr},
                                   {"« La réponse est 12 - 4, soit 8. »", nullptr}}},
        sx_test::LanguageReadings{"es", {{"Cálculo:\n(y = 3 - x) aquí\n- Calcula 10 - 3.", nullptr}}},
        sx_test::LanguageReadings{"it", {{"Calcolo:\n(y = 3 - x) qui\n- Calcola 10 - 3.", nullptr}}},
        sx_test::LanguageReadings{"pt", {{"Cálculo:\n(y = 3 - x) aqui\n- Calcule 10 - 3.", nullptr}}},
        sx_test::LanguageReadings{"ko", {{"기온:\n(-5 - 10 °C)\n- -5 - 10 °C입니다.", nullptr}}}),
    sx_test::CutReadings::language_name);

// Word by word, the words handed on after each call and after the flush.
struct HeldRow {
  const char* language;
  const char* text;
  std::vector<size_t> word_by_word;
};

class CalculationWords : public ::testing::TestWithParam<HeldRow> {};

TEST_P(CalculationWords, HeldOnlyWhileTheWordsMayStillMakeACalculation) {
  const HeldRow& row = GetParam();
  sx_vesk_t* engine = sx_test::words_engine(row.language);
  ASSERT_NE(engine, nullptr) << ::testing::PrintToString(sx_test::take_error_messages());
  sx_vesk_synthesize_params_t* params = nullptr;
  ASSERT_EQ(sx_vesk_synthesize_params_init(&params), SX_STATUS_SUCCESS);
  ASSERT_EQ(sx_vesk_synthesize_params_set_random_state(params, 5), SX_STATUS_SUCCESS);
  int failed = 0;
  const std::vector<std::string> pieces = sx_test::word_pieces(row.text);
  const std::vector<sx_test::Words> calls = sx_test::streamed_words_per_call(engine, params, pieces, &failed);
  EXPECT_EQ(failed, 0) << row.text;
  std::vector<size_t> counts;
  size_t handed = 0;
  for (const sx_test::Words& call : calls) counts.push_back(handed += call.size());
  EXPECT_EQ(counts, row.word_by_word) << row.text;
  sx_vesk_synthesize_params_delete(params);
  sx_vesk_delete(engine);
}

std::string held_row_name(const ::testing::TestParamInfo<HeldRow>& info) {
  return std::string(info.param.language) + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Rows, CalculationWords,
                         ::testing::ValuesIn(std::vector<HeldRow>{
                             // A unit after the second number settles the range at once.
                             {"en", "It takes 10 - 20 minutes to get there.", {1, 2, 2, 2, 2, 2, 7, 8, 8, 10}},
                             // WHICH IS may yet lead to a number: the word after it settles it.
                             {"en", "It takes 10 - 20, which is fine for now.", {1, 2, 2, 2, 2, 2, 2, 9, 10, 10, 12}},
                             // The number after WHICH IS makes the minus; the words go on one
                             // word after it, as after any number.
                             {"en",
                              "The answer is 12 - 4, which is 8, and so on and on.",
                              {1, 2, 3, 3, 3, 3, 3, 3, 3, 12, 13, 14, 15, 15, 17}},
                             // A falling pair is a score as soon as a word that makes no
                             // calculation follows it.
                             {"de",
                              "Es stand 3 - 2 zur Halbzeit, dann ging es weiter.",
                              {1, 2, 2, 2, 2, 6, 8, 9, 10, 11, 11, 13}},
                         }),
                         held_row_name);

}  // namespace
