// Texts whose reading a rule decides with tokens after a number or a term,
// read alike one-shot and streamed, and handed on no later than the token
// that decides them: a year before a closing mark or ";" (the mark ends
// what the year is read with), a spaced dash between terms or numbers, a
// Spanish number sign, a Korean score before its particle, a Latin word
// before a spaced dash that no rule can make a term. Each row is streamed
// in every usual cut against one-shot synthesis (words, pauses and model
// ids), and, where it gives counts, in its own pieces against the words and
// pauses handed on after each call and after the flush.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "stream/stream_words.h"
#include "support/error_stack.h"
#include "support/generated_engine.h"
#include "sx_vesk.h"

namespace {

using sx_test::Words;

struct Row {
  const char* language;
  // The text, its pieces parted by "|".
  const char* pieces;
  // The words and pauses one-shot synthesis hands on, joined by spaces;
  // NULL: not checked beyond the stream's agreement with it.
  const char* spoken;
  // The words and pauses handed on after each call and after the flush,
  // counted from the start; empty: not checked.
  std::vector<size_t> handed_on;
};

const Row kRows[] = {
    // A closing mark or ";" glued after a year ends what it is read with:
    // the word after it is no counted noun. A bracket that opens the text
    // and closes after a pair of years holds years.
    {"en", "He |worked |(from |1842 |to |1880) |ok.",
     "HE WORKED , FROM EIGHTEEN FORTY TWO TO EIGHTEEN EIGHTY , OK .", {1, 2, 4, 4, 4, 8, 11, 13}},
    {"en", "He |lived |in |Vienna |from |1809 |to |1865; |later |he |moved.",
     "HE LIVED IN VIENNA FROM EIGHTEEN OH NINE TO EIGHTEEN SIXTY FIVE , LATER HE MOVED .",
     {1, 2, 3, 4, 5, 5, 5, 9, 14, 15, 15, 17}},
    {"de", "[1343 |oder |1367] |Geschichte!",
     ", DREIZEHNHUNDERTDREIUNDVIERZIG ODER DREIZEHNHUNDERTSIEBENUNDSECHZIG , GESCHICHTE !", {0, 0, 5, 7, 7}},
    // Its neighbours: a count in brackets keeps its noun, a year after a
    // title stays one.
    {"en", "We |sold |(1500 |copies) |today.", nullptr, {}},
    {"de", "(1500 |Menschen) |kamen.", ", EINTAUSENDFÜNFHUNDERT MENSCHEN , KAMEN .", {}},
    {"en", "The |Godfather |(1972) |is |good.", "THE GODFATHER , NINETEEN SEVENTY TWO , IS GOOD .", {}},
    // A word set apart by a dash before a range is no third term: the two
    // numbers are a range, as streamed.
    {"ko", "가격 |- |10 |- |20명입니다.", "가격 열 에서 스무 명입니다 .", {1, 1, 1, 1, 1, 6}},
    {"en", "Price |- |10 |- |20 |minutes.", "PRICE TEN TO TWENTY MINUTES .", {}},
    {"en", "10 |- |20 |- |30 |minutes", "TEN TWENTY THIRTY MINUTES", {}},
    {"ko", "x |- |10 |- |20명", "엑스 십 스무 명", {}},
    // A ">" glued to its number shows no formula to a spaced dash later in
    // the clause, whether the phrase before was read with it or not; set
    // apart neither, as words stand between it and the dash.
    {"en", "Check |x |>3 |then |pay |$22 |- |$43 |per |month.",
     "CHECK X GREATER THAN THREE THEN PAY TWENTY TWO DOLLARS TO FORTY THREE DOLLARS PER MONTH .",
     {1, 2, 2, 6, 7, 7, 7, 7, 15, 15, 17}},
    {"en", "Check |x>3 |then |pay |$22 |- |$43 |per |month.", nullptr, {}},
    {"en", "Check |x |> |3 |then |pay |$22 |- |$43 |per |month.",
     "CHECK X GREATER THAN THREE THEN PAY TWENTY TWO DOLLARS TO FORTY THREE DOLLARS PER MONTH .", {}},
    // An ordinal sign is read with the abbreviation before it.
    {"es", "Es |el |N.º |12 |de |la |lista.", "ES EL NÚMERO DOCE DE LA LISTA .", {1, 2, 2, 2, 2, 2, 2, 8}},
    {"es", "Es |el |nº |12 |de |la |lista.", "ES EL NÚMERO DOCE DE LA LISTA .", {1, 2, 2, 2, 2, 2, 2, 8}},
    // A Korean score before its particle, and sentences with a range in
    // brackets.
    {"ko", "우리 |팀이 |1-2로 |졌다. |다음입니다.", "우리 팀이 일 대 이 로 졌다 . 다음입니다 .", {1, 2, 2, 8, 8, 10}},
    {"ko", "맞아요. 커피(10 - 20명)는 생각합니다!!", nullptr, {13, 13}},
    {"ko", "맞아요. 커피(10 - 20명)는 생각합니다", nullptr, {2, 11}},
    // A Latin word that a language spells letter by letter is no term of a
    // spaced dash, and goes on with the word after the dash.
    {"ko", "Excel |- |표 |계산\n", nullptr, {0, 0, 6, 8, 8}},
    {"ja", "Google |- |検索エンジン\n", nullptr, {0, 0, 6, 8}},
    // AND after a year and a word still being typed: its first letter
    // shows no second year, so the year goes on before the word is whole.
    {"en", "founded| in| 1889| and| it", "FOUNDED IN EIGHTEEN EIGHTY NINE AND IT", {0, 1, 2, 2, 6, 7}},
    {"en", "in| 1889| and| it", "IN EIGHTEEN EIGHTY NINE AND IT", {0, 1, 1, 5, 6}},
    {"de", "gegründet| 1889| und| es", nullptr, {0, 1, 1, 3, 4}},
    // Its neighbours: a number after AND, or a word still being typed
    // after the second end, leaves the pair open.
    {"en", "founded| in| 1889| and| 1890", nullptr, {0, 1, 2, 2, 2, 8}},
    {"en", "founded| in| 1889| and| 1890| it", nullptr, {0, 1, 2, 2, 2, 2, 9}},
    {"en", "1889| and| 12| more", nullptr, {0, 0, 0, 0, 9}},
    {"en", "in| 1889| and| 12| more", nullptr, {0, 1, 1, 1, 1, 10}},
    {"en", "sold| 1500| and| co", nullptr, {0, 1, 1, 1, 7}},
    {"de", "zwischen| 1889| und| 1890| Euro", nullptr, {0, 1, 1, 1, 1, 5}},
    {"de", "1211| Gemälde,| viele", nullptr, {0, 3, 3, 4}},
    // A term is one letter standing alone, not the last ASCII letter of a
    // word; one that stands alone still waits for the dash's other side.
    {"es", "Río| bonito| debería| -| bonito", "RÍO BONITO DEBERÍA BONITO", {0, 1, 2, 3, 3, 4}},
    {"es", "Es| a| -| b| =| 0", nullptr, {}},
    // An ellipsis glued to a word ends its sentence, whatever the sentence
    // holds before that word (~5 min, a rating in quotes, a formula): the
    // sentence goes on once the next word shows. After a number it waits.
    {"fr", "~5 |min |pense… |Ensuite |était.", "ENVIRON CINQ MINUTES PENSE . ENSUITE ÉTAIT .", {0, 0, 5, 6, 6, 8}},
    {"fr", "Il |faut |~5 |min… |Ensuite |était.", nullptr, {1, 2, 2, 6, 7, 7, 9}},
    {"es", "Esta |idea |“4,5/5” |idea… |Después |cada…", nullptr, {1, 2, 2, 11, 12, 14, 14}},
    {"es", "Hoy |funciona |x |- |5 |- |3 |= |0 |realmente… |Hoy |respuesta|...?", nullptr,
     {1, 2, 3, 3, 3, 3, 3, 3, 10, 10, 14, 14, 19, 19}},
    {"en", "(It |takes |~5 |min… |Then |stop.)", nullptr, {}},
    {"en", "It |was |5… |10 |minutes.", nullptr, {}},
    {"fr", "Il faut ~5 min\n« pense… » Ensuite.", nullptr, {}},
};

class ReadAheadRows : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(sx_vesk_synthesize_params_init(&params_), SX_STATUS_SUCCESS);
    ASSERT_EQ(sx_vesk_synthesize_params_set_random_state(params_, 5), SX_STATUS_SUCCESS);
  }
  void TearDown() override { sx_vesk_synthesize_params_delete(params_); }
  sx_vesk_t* engine(const std::string& language) { return engines_.get(language); }

  sx_test::LanguageEngines engines_{true};
  sx_vesk_synthesize_params_t* params_ = nullptr;
};

TEST_F(ReadAheadRows, ReadAsInOneCallAndHandedOnInTime) {
  for (const Row& row : kRows) {
    sx_vesk_t* e = engine(row.language);
    ASSERT_NE(e, nullptr) << row.language;
    const std::vector<std::string> pieces = sx_test::pieces_of(row.pieces);
    const std::string text = sx_test::joined(pieces, "");
    sx_test::Reading whole;
    ASSERT_TRUE(sx_test::one_shot_reading(e, params_, text, &whole))
        << row.language << " " << text << ": " << ::testing::PrintToString(sx_test::take_error_messages());
    if (row.spoken != nullptr) {
      EXPECT_EQ(sx_test::joined(whole.words, " "), row.spoken) << row.language << " " << text;
    }
    constexpr size_t kByteCuts = 12;
    std::vector<sx_test::Cut> cuts = sx_test::usual_cuts(text, kByteCuts);
    if (pieces.size() > 1) cuts.push_back({"its pieces", pieces});
    const std::vector<sx_test::Difference> found = sx_test::differences(e, params_, whole, cuts);
    for (size_t k = 0; k < found.size() && k < 3; ++k)
      ADD_FAILURE() << sx_test::describe(row.language, found[k], whole);
    int failed = 0;
    std::vector<size_t> counts;
    size_t count = 0;
    for (const Words& call : sx_test::streamed_words_per_call(e, params_, pieces, &failed)) {
      count += call.size();
      counts.push_back(count);
    }
    EXPECT_EQ(failed, 0) << row.language << " " << text;
    if (row.handed_on.empty()) continue;
    EXPECT_EQ(counts, row.handed_on) << row.language << " \"" << sx_test::joined(pieces, "\" + \"") << "\"";
  }
}

// A character a call: a Korean score goes on at its sentence's end, a
// pair of years in brackets once the bracket has closed and a space come,
// and a year before AND at the first letter of the word after it, not at
// the flush. Each row gives the words and pauses handed on once the
// text up to its prefix has come.
struct Latency {
  const char* language;
  const char* text;
  const char* prefix;
  size_t words;
};

TEST_F(ReadAheadRows, FinishedSentencesGoOnACharacterACall) {
  const Latency kLatencies[] = {
      {"ko", "우리 팀이 1-2로 졌다. 다음입니다.", "우리 팀이 1-2로 졌다. 다음입", 8},
      {"ko", "맞아요. 커피(10 - 20명)는 생각합니다", "맞아요. ", 2},
      {"de", "[1343 oder 1367] Geschichte!", "[1343 oder 1367] G", 5},
      {"en", "founded in 1889 and it", "founded in 1889 and i", 6},
  };
  for (const Latency& row : kLatencies) {
    sx_vesk_t* e = engine(row.language);
    ASSERT_NE(e, nullptr) << row.language;
    const std::vector<std::string> pieces = sx_test::character_pieces(row.text);
    int failed = 0;
    const std::vector<Words> calls = sx_test::streamed_words_per_call(e, params_, pieces, &failed);
    EXPECT_EQ(failed, 0) << row.text;
    const size_t prefix = std::string(row.prefix).size();
    size_t length = 0, count = 0;
    for (size_t i = 0; i < pieces.size() && length < prefix; ++i) {
      length += pieces[i].size();
      count += calls[i].size();
    }
    EXPECT_GE(count, row.words) << row.language << " " << row.text;
  }
}

}  // namespace
