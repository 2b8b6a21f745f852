// Formulas (a number glued to the unknown beside a multiplier), comparison
// signs between terms, opening a phrase before a number (glued to quotes
// and brackets, cut inside ">=") and as a quoted line's mark, words clipped with a
// curly apostrophe and abbreviations before a clause mark read streamed, in
// every usual cut, as in one call. The rows are those of the section
// "formulas, comparison signs, ..." of each language's case file, which
// pins their one-shot reading; the rows below add the shapes after opening
// marks and at line starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stream/cut_readings.h"
#include "support/error_stack.h"
#include "sx_vesk.h"

namespace {

using sx_test::ExpectedReading;

// Both the lookup key and the guard below hang on this text: one heading serves all eight
// languages, so rewording it here means rewording it in each language's case file too, or the row
// count drops below the minimum and the test fails.
const char kSection[] = "# ---- formulas, comparison signs, clipped words, abbreviations before clause marks";

// Adds nothing to the base, which supplies `engine_`, `params_` and the `LanguageReadings`
// parameter. The separate name gives these tests their own suite, so the table below reaches them
// alone. Each TEST_P runs once per language, two tests for each of the eight entries.
class FormulaSigns : public sx_test::CutReadings {};

// Only the texts are taken from the case file, not their expected words, so what is checked here
// is that the cuts agree with the one-shot reading. `readings` of the parameter plays no part in
// this test.
TEST_P(FormulaSigns, CaseFileRowsReadStreamedAsInOneCall) {
  const std::vector<std::string> texts = sx_test::case_file_section(GetParam().language, kSection);
  // Without this floor an empty section would let the loop run zero times and the test pass having
  // checked nothing. The assertion ends the test for this language only; the other languages still
  // run.
  ASSERT_GE(texts.size(), 6u) << GetParam().language << ": the case file has no section of formulas";
  for (const std::string& text : texts) {
    // The row borrows the characters of `text`, which lives in `texts` until the loop ends, so the
    // pointer holds for the whole call. The null second field stands for "no words pinned here".
    sx_test::expect_read_in_every_cut(engine_, params_, ExpectedReading{text.c_str(), nullptr});
  }
}

// A row with a second field also pins the words and pauses themselves, so a mistake shared by the
// streamed and the one-shot reading still shows. A null row can show only a difference between the
// two.
TEST_P(FormulaSigns, AfterOpeningMarksAndAtLineStarts) {
  for (const ExpectedReading& r : GetParam().readings) sx_test::expect_read_in_every_cut(engine_, params_, r);
}

// Where a sign stands decides its words. In the English rows "x > 0" has a term on both sides and
// gives GREATER THAN ZERO, ">90%" opens a list item and gives MORE THAN NINETY PERCENT, ‘>= 5’
// opens a quotation and gives AT LEAST FIVE, and the "> " before "If" at a line start gives no
// word. Pauses are written as separate "," and "." tokens and quotes as a plain double quote, so a
// new pinned row must keep those spaces. `language_name` forms the test names, which have to
// differ between entries.
INSTANTIATE_TEST_SUITE_P(
    Languages, FormulaSigns,
    ::testing::Values(
        sx_test::LanguageReadings{
            "en",
            {{"Try “2x + 3 = 7” (it's 10x faster).",
              "TRY \" TWO X PLUS THREE EQUALS SEVEN \" , IT'S TEN TIMES FASTER , ."},
             {"Note:\n> If x > 0, stop.\n- Values < 100 stay.",
              "NOTE : . , IF X GREATER THAN ZERO , STOP . . VALUES LESS THAN ONE HUNDRED STAY ."},
             {"(x ≥ 5) and “y<=3”.", nullptr},
             {"He said ‘>= 5’ ok, and “<=3” too.",
              "HE SAID \" AT LEAST FIVE \" OK , AND \" AT MOST THREE \" TOO ."},
             {"Note:\n- <5% of users\n- >90% pass (≥ 3 runs).",
              "NOTE : . LESS THAN FIVE PERCENT OF USERS . MORE THAN NINETY PERCENT PASS , AT LEAST THREE RUNS , ."},
             {"Hi.\n> 5 items shipped.\nI <3 it.", nullptr},
             {"Note:\n- We have >1,000 users [1].\n(Use >2 cores: >2x faster.)",
              "NOTE : . WE HAVE MORE THAN ONE THOUSAND USERS , ONE , . . , USE MORE THAN TWO CORES : MORE THAN TWO "
              "TIMES FASTER . ,"},
             {"“It takes 10 ms.” Ms. Smith said [a[i]], (10 m.)", nullptr},
             {"“Goin’ home,” he said, (etc., Tue.: 5).", nullptr}}},
        sx_test::LanguageReadings{"de",
                                  {{"(Löse 3x = 12) und „x > 0“.", nullptr},
                                   {"Liste:\n> Zitat, usw.: 2,5x", nullptr},
                                   {"„>= 5“ und ‚<3‘", "\" MINDESTENS FÜNF \" UND \" WENIGER ALS DREI \""},
                                   {"Er sagte ‘>= 5’ ok.", nullptr},
                                   {"Hinweis:\n- <5% der Nutzer\n>90% bestehen.", nullptr},
                                   {"Hinweis:\n- Wir haben >1.000 Nutzer [1].\n(Es dauert 10 ms.)", nullptr}}},
        sx_test::LanguageReadings{"fr",
                                  {{"(Résous 2x + 3 = 7) et « x < 5 ».", nullptr},
                                   {"Note :\n> x ≤ 5, etc., 10x", nullptr},
                                   {"Il a dit ‘>= 5’ ok.", nullptr},
                                   {"« >90 % » et (<= 3)", nullptr},
                                   {"Note :\n- Ça prend <10 ms.\n(- <1 h) et « >1% des cas ».", nullptr}}},
        sx_test::LanguageReadings{"es",
                                  {{"¿(2x + 3 = 7) y “x > 0”?", nullptr},
                                   {"Nota:\n> Sr., x >= 5 y 10x", nullptr},
                                   {"Dijo ‘>= 5’ bien.", nullptr},
                                   {"¿>90% de los casos? (<= 3)", nullptr},
                                   {"Nota:\n- Tarda 10 ms [1].\n(<1 libro)", nullptr}}},
        sx_test::LanguageReadings{"it",
                                  {{"(Risolvi 2x + 3 = 7) e “x < 5”.", nullptr},
                                   {"Nota:\n> ecc., x ≥ 5 e 10x", nullptr},
                                   {"Ha detto ‘>= 5’ bene.", nullptr},
                                   {"Nota:\n- <5% degli utenti", nullptr},
                                   {"Nota:\n- >1% dei casi [1].\n(Ci vogliono 10 ms.) “<8%”", nullptr}}},
        sx_test::LanguageReadings{"pt",
                                  {{"(Resolva 2x + 3 = 7) e “x > 0”.", nullptr},
                                   {"Nota:\n> Sr., x <= 5 e 10x", nullptr},
                                   {"Disse ‘>= 5’ bem.", nullptr},
                                   {"Nota:\n- <5% dos usuários", nullptr},
                                   {"Nota:\n- Leva 10 ms [1].\n(Temos >1.000 usuários.)", nullptr}}},
        sx_test::LanguageReadings{"ko",
                                  {{"(2x + 3 = 7) 그리고 “x > 0”입니다.", nullptr},
                                   {"메모:\n> x ≤ 5, 10x 빠릅니다.", nullptr},
                                   {"“>= 5” 좋아요.\n- <5% 사용자", nullptr}}},
        sx_test::LanguageReadings{"ja",
                                  {{"「2x + 3 = 7」と「x > 0」です。", nullptr},
                                   {"メモ：\n> x ≤ 5、10x速い。", nullptr},
                                   {"「>= 5」です。\n- <5%のユーザー", nullptr}}}),
    sx_test::CutReadings::language_name);

}  // namespace
