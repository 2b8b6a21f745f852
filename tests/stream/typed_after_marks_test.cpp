// A typed token right after an opening quote or bracket (a price whose sign
// or code stands apart, a code, spaced thousands, a month short form, a
// custom pronunciation) and before closing marks, after "word、" in
// Japanese, or after a list mark, reads streamed as one-shot synthesis
// reads the whole text, in every usual cut: no word lost or said twice,
// the same pauses and ids. A number at a
// line start or before a line feed reads one-shot as it does streamed (one
// number after "- ", an amount or a telephone number before "\n" as before
// "。"). Japanese
// sentences are handed on with the call that ends them, however long the
// reply; a custom pronunciation the text cannot take fails streamed as it
// fails one-shot. A sentence that ends inside brackets or quotes, and
// single curly quotes around words, read alike one-shot and streamed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stream/cut_readings.h"
#include "stream/stream_words.h"
#include "support/error_stack.h"
#include "sx_vesk.h"

namespace {

// Adds nothing to the fixture. The type of its own gives these tests their own suite name and
// their own rows, while engine_ and params_, which the test body uses, are inherited.
class TypedAfterMarks : public sx_test::CutReadings {};

// Each text is synthesized once in one call, and that reading is the yardstick for every usual cut
// of the same text. A row can therefore fail in two separate ways: the one-shot words are not the
// ones written in the row, or some cut departs from the one-shot reading.
TEST_P(TypedAfterMarks, ReadAsOneShotInEveryCut) {
  for (const sx_test::ExpectedReading& r : GetParam().readings) {
    // Declared inside the loop so that no words or ids of the previous text can remain in the
    // yardstick.
    sx_test::Reading whole;
    // Without a one-shot reading there is nothing to compare the cuts with. The assertion leaves
    // the whole test body, so the rows after a refused text are not run for this language.
    ASSERT_TRUE(sx_test::one_shot_reading(engine_, params_, r.text, &whole))
        << r.text << ": " << ::testing::PrintToString(sx_test::take_error_messages());
    // A row with nullptr checks agreement only: a change that alters the one-shot and the streamed
    // reading alike passes it. Rows with words also pin the reading itself.
    if (r.spoken != nullptr) {
      // Marks count as words of their own here, joined by single spaces. "A ($ 10.50) b." has to
      // give "A , TEN DOLLARS AND FIFTY CENTS , B .", where both brackets have become commas. A
      // mismatch does not end the test, so the cuts of this text are still compared.
      EXPECT_EQ(sx_test::joined(whole.words, " "), r.spoken) << "one-shot " << r.text;
    }
    // Takes the reading already made as the reference. What comes back is the list of cuts that
    // read otherwise, so an empty list means agreement.
    const std::vector<sx_test::Difference> found =
        sx_test::differences(engine_, params_, whole, sx_test::usual_cuts(r.text));
    // Describes at most three cuts, since one wrong rule can upset many cuts of a text in the same
    // way. With seven differing cuts, three are described and the check below still reports seven.
    for (size_t k = 0; k < found.size() && k < 3; ++k)
      ADD_FAILURE() << sx_test::describe(GetParam().language, found[k], whole);
    EXPECT_TRUE(found.empty()) << r.text << ": " << found.size() << " cuts read otherwise";
    // Empties the error messages the streamed runs may have left, so that a failure on the next
    // row prints only its own.
    sx_test::take_error_messages();
  }
}

// One test runs per language, named by language_name. A row is the text and either its expected
// words or nullptr. Some rows leave the quote or bracket open, as in "Wir (CHF 66 oft.", so a
// token must not depend on a closing mark to be read. Grouped numbers follow the language of the
// row: 1,500 in English, 1.500 in German and 1 677 801 in French. A new row needs expected words
// only where the reading itself has to be held fixed.
INSTANTIATE_TEST_SUITE_P(
    Languages, TypedAfterMarks,
    ::testing::Values(
        sx_test::LanguageReadings{"en",
                                  {{"Say “$ 5, ok.", "SAY \" FIVE DOLLARS , OK ."},
                                   {"A ($ 10.50) b.", "A , TEN DOLLARS AND FIFTY CENTS , B ."},
                                   {"\"CHF river?", nullptr},
                                   {"Pay (USD 53) now, ‘$ 7’ later.", nullptr},
                                   {"We met “Jan 3” there.", nullptr},
                                   {"The app({GIF|JH IH F}) is free.", nullptr},
                                   {"Try this:\n{GIF|JH IH F} is fun.", nullptr},
                                   {"Call (555) 123-4567 now.", nullptr},
                                   {"Note:\n- 1,500 people", "NOTE : . ONE THOUSAND FIVE HUNDRED PEOPLE"},
                                   {"(In 1998, “the ’80s”) ok.", ", IN NINETEEN NINETY EIGHT , \" THE EIGHTIES \" , OK ."},
                                   {"Yes (“World War II”) and Henry VIII.", "YES , \" WORLD WAR TWO \" , AND HENRY THE EIGHTH ."},
                                   {"In 1998 cases (since 1985) it rose.", nullptr},
                                   {"In the XXI century (Henry VIII) ruled.", nullptr},
                                   {"Open (Settings → Privacy) now.", "OPEN , SETTINGS , PRIVACY , NOW ."},
                                   {"Click “File -> Save” now.", nullptr},
                                   {"It's (10x better) and “2.5x” faster.", nullptr},
                                   {"Over (10,000+ downloads) now.", "OVER , TEN THOUSAND PLUS DOWNLOADS , NOW ."},
                                   {"Open “24/7” now.", nullptr},
                                   {"A (1920×1080) screen, see “§ 5”.", nullptr},
                                   {"A (“$ 5”) b.", nullptr},
                                   {"“($ 5)” ok, ($ 5)) ok.", nullptr},
                                   {"(“$36 billion”) ok.", nullptr},
                                   {"It costs ($1.5M) now.", nullptr},
                                   {"(This step is optional.) Then restart.", nullptr},
                                   {"He said “hello.” Then he left.", nullptr},
                                   {"- Item one (optional.)\n- Item two.", nullptr},
                                   {"See (Node.js.) or (example.com) now.", nullptr},
                                   {"Type ‘10 km’ or ‘the 1990s’ here.", nullptr}}},
        sx_test::LanguageReadings{"de",
                                  {{"Wir (CHF 66 oft.", "WIR , SECHSUNDSECHZIG SCHWEIZER FRANKEN OFT ."},
                                   {"Er sagte “€ 5” heute.", nullptr},
                                   {"Wir (1.500 Leute) kamen.", nullptr},
                                   {"Er (im 19. Jahrhundert) kam.", "ER , IM NEUNZEHNTEN JAHRHUNDERT , KAM ."},
                                   {"„Seit 1985“ und (nach dem 2. Weltkrieg) gut.", nullptr},
                                   {"Die (1990er Jahre) und Heinrich VIII. waren toll.", nullptr},
                                   {"Im XIX. Jahrhundert (Kapitel III) gut.", nullptr},
                                   {"Siehe (§ 823 BGB) jetzt.", "SIEHE , PARAGRAF ACHTHUNDERTDREIUNDZWANZIG BGB , JETZT ."},
                                   {"Es gibt (u. a. Äpfel) hier.", "ES GIBT , UNTER ANDEREM ÄPFEL , HIER ."},
                                   {"Das ist “2,5x schneller” und (1.000+ Nutzer).", nullptr},
                                   {"Öffne “Datei ⇒ Speichern” jetzt.", nullptr},
                                   {"Es kostet (1.000€) im Jahr.", nullptr},
                                   {"Es sind (10 000) Leute um (14.30 Uhr).", nullptr},
                                   {"Es kostet (10 € – 20 €) heute.", nullptr},
                                   {"Es kostet (“9,99€”) heute.", nullptr},
                                   {"Er sagte: „Hallo.“ Dann ging er.", nullptr},
                                   {"Er sagte: ‚ja‘.", nullptr}}},
        sx_test::LanguageReadings{"fr",
                                  {{"Froid \"1 677 801 ici.", nullptr},
                                   {"Il a « 12 345 » euros.", nullptr},
                                   {"Prix (€ 12) ici.", nullptr},
                                   {"« Au XXIe siècle » (Louis XIV) ici.", nullptr},
                                   {"Les (années 1990) ici.", nullptr},
                                   {"Au XXI siècle (Louis XIV) ici.", nullptr},
                                   {"Des fruits (p. ex. des poires) ici.", "DES FRUITS , PAR EXEMPLE DES POIRES , ICI ."},
                                   {"La (1ère fois) et le “n° 5” ici.", nullptr},
                                   {"C'est (10x mieux) ici.", nullptr},
                                   {"Il coûte (“9,99€”) ici.", nullptr},
                                   {"(C’est facultatif.) Puis.", nullptr}}},
        sx_test::LanguageReadings{"es",
                                  {{"A (USD 5 b.", nullptr},
                                   {"¿USD 5? No.", nullptr},
                                   {"¡1.500 personas!", nullptr},
                                   {"¿El siglo XXI? (Felipe VI) y los años '80.", nullptr},
                                   {"Hay frutas (p. ej. peras) aquí.", "HAY FRUTAS , POR EJEMPLO PERAS , AQUÍ ."},
                                   {"Llegó (1º) y es la “2ª vez”.", nullptr},
                                   {"El (nº 5) llegó.", "EL , NÚMERO CINCO , LLEGÓ ."},
                                   {"¿Es 10x mejor? (10.000+ descargas)", nullptr},
                                   {"Cuesta (“9,99€”) hoy.", nullptr},
                                   {"Dijo “hola.” Luego se fue.", nullptr},
                                   {"Escribe ‘10 km’ aquí.", nullptr}}},
        sx_test::LanguageReadings{"it",
                                  {{"A (USD 5 b.", nullptr},
                                   {"Costa “€ 5,50” oggi.", nullptr},
                                   {"primo\nLei\n{GIF|dʒ i f} ciao", nullptr},
                                   {"“Nel XXI secolo” (Luigi XIV) e gli anni '90.", nullptr},
                                   {"Nel XXI secolo (capitolo III) e.", nullptr},
                                   {"Apri (File → Salva) ora, è “10x meglio”.", nullptr},
                                   {"Aperto (24/7) e “3 × 4”.", nullptr},
                                   {"Costa (1.000€) all'anno.", nullptr},
                                   {"Costa (“9,99€”) oggi.", nullptr},
                                   {"(È facoltativo.) Poi.", nullptr},
                                   {"Scrivi ‘10 km’ qui.", nullptr}}},
        sx_test::LanguageReadings{"pt",
                                  {{"A (BRL 5 b.", "A , CINCO REAIS BRASILEIROS B ."},
                                   {"Vamos “Mar e Set! ok.", "VAMOS \" MARÇO E SETEMBRO ! OK ."},
                                   {"(Dez de 2030", nullptr},
                                   {"Custa [R$ 10] hoje.", nullptr},
                                   {"“No século XXI” (Dom Pedro II) e os anos 90.", nullptr},
                                   {"Frutas (p. ex. maçãs) aqui.", "FRUTAS , POR EXEMPLO MAÇÃS , AQUI ."},
                                   {"Frutas (por ex. maçãs) aqui.", "FRUTAS , POR EXEMPLO MAÇÃS , AQUI ."},
                                   {"Por ex. “por ex. maçãs”, e [por ex. peras].", nullptr},
                                   {"Veja (§ 5) e “10x melhor”.", nullptr},
                                   {"O preço (“R$ 49”) caiu.", nullptr},
                                   {"O preço (“hoje 1.000”) caiu.", nullptr},
                                   {"Ele disse “olá.” Depois saiu.", nullptr}}},
        sx_test::LanguageReadings{"ko",
                                  {{"A (₩ 5,000) b.", nullptr},
                                   {"가격은 $ 25예요.", "가격은 이십오 달러예요 ."},
                                   {"이 앱({GIF|n u i})은 무료예요.", nullptr},
                                   {"기차로:\n- 294,788원짜리", "기차로 . 이십구만사천칠백팔십팔 원짜리"},
                                   {"배송 (3~5일) 걸려요.", nullptr},
                                   {"무게:\n- 60kg입니다.", "무게 . 육십 킬로그램 입니다 ."},
                                   {"문의 “1588-1234”로 해요.", nullptr},
                                   {"가격:\n- ₩12,000\n- 기간", "가격 . 만이천 원 . 기간"},
                                   {"설정 (→ 개인정보) 가세요.", nullptr},
                                   {"화면은 (1920×1080) 입니다.", nullptr},
                                   {"가격은 (“$ 5”) 입니다.", nullptr}}},
        sx_test::LanguageReadings{"ja",
                                  {{"はい、3,000円です。予約は大切です。", nullptr},
                                   {"料金、1,500円です。", nullptr},
                                   {"はい、¥1,000です。", nullptr},
                                   {"合計、USD 53です。", nullptr},
                                   {"はい、12,000です。", nullptr},
                                   {"料金：¥12,000\n", "料金 、 イチマンニセンエン"},
                                   {"料金：¥2万\n1. 予約です。", nullptr},
                                   {"「2万円」\nUSD 10です。", nullptr},
                                   {"(045)1234-5678\n", "、 ゼロヨンゴ 、 イチニサンヨン 、 ゴロクナナハチ"},
                                   {"「3,000円」です。", nullptr},
                                   {"はい\n{東京|t o o k j o o}です。", nullptr},
                                   {"設定「→」プライバシーです。", nullptr},
                                   {"画面は「1920×1080」です。", nullptr}}}),
    sx_test::CutReadings::language_name);

// The sentences of a text, each with its mark.
std::vector<std::string> sentences(const std::string& text) {
  // Offsets are bytes, and "。" takes three of them in UTF-8. For "はい。そう" the mark is found at 6,
  // the first piece is bytes 0 to 8, and start moves to 9. The pieces put together always give
  // back the text.
  std::vector<std::string> out;
  size_t start = 0;
  // The step searches from start, which the body has by then moved past the mark. Searching again
  // from at would find the same mark for ever.
  for (size_t at = text.find("。"); at != std::string::npos; at = text.find("。", start)) {
    out.push_back(text.substr(start, at + 3 - start));
    start = at + 3;
  }
  // Text after the last mark becomes a final piece without one. A text that ends in "。" gets no
  // empty piece, and an empty text gives an empty list.
  if (start < text.size()) out.push_back(text.substr(start));
  return out;
}

// Fed a sentence a call, every call succeeds and hands on the words of its
// sentence; the stream says what one-shot synthesis says when the text is
// within the limit of one request.
void expect_each_sentence_with_its_call(sx_vesk_t* engine, const sx_vesk_synthesize_params_t* params,
                                        const std::string& text, bool within_limit) {
  const std::vector<std::string> pieces = sentences(text);
  int failed = 0;
  // The result is indexed like the pieces: calls[i] holds what came out when pieces[i] was fed. It
  // may be longer than the list of pieces, which is why the loop tests i against pieces.size()
  // before it uses a piece.
  const std::vector<sx_test::Words> calls = sx_test::streamed_words_per_call(engine, params, pieces, &failed);
  EXPECT_EQ(failed, 0) << text << ": " << ::testing::PrintToString(sx_test::take_error_messages());
  // Running totals over all calls so far: marks counts the "。" handed on, ended the sentences fed
  // to their end. Comparing totals after each call catches a sentence that comes late even if the
  // next call makes up for it: after two sentences, one mark out against two ended is a failure.
  size_t marks = 0, ended = 0;
  sx_test::Words all;
  for (size_t i = 0; i < calls.size(); ++i) {
    for (const std::string& w : calls[i]) marks += w == "。" ? 1 : 0;
    // Gathers the output of every call, including entries beyond the last piece, so that the
    // comparison at the end sees all the stream said.
    all.insert(all.end(), calls[i].begin(), calls[i].end());
    // The size test has to come first: for a piece shorter than three bytes, size() - 3 would wrap
    // round to a huge position and compare would throw.
    if (i < pieces.size() && pieces[i].size() >= 3 && pieces[i].compare(pieces[i].size() - 3, 3, "。") == 0) ++ended;
    if (i < pieces.size()) {
      // Equality works both ways: too few marks means a sentence was held back, too many means a
      // mark was handed on before its sentence was fed.
      EXPECT_EQ(marks, ended) << "after \"" << pieces[i] << "\" (call " << i << " of " << text.size() << " bytes)";
      // What a call hands on must stop at a sentence mark, so no part of a sentence trails behind
      // it. An empty call is let through here because the totals above already fail when a fed
      // sentence has produced nothing.
      EXPECT_TRUE(calls[i].empty() || calls[i].back() == "。") << "call " << i << ": " << sx_test::joined(calls[i], " ");
    }
  }
  // Past the limit there is no single-call reading to compare with, so a long reply is judged by
  // the checks per call alone.
  if (within_limit) {
    sx_test::Words whole;
    // A failure here returns from this helper only; the calling test goes on with its next text.
    ASSERT_TRUE(sx_test::one_shot_words(engine, params, text, &whole));
    // Compares words and pauses, not ids.
    EXPECT_EQ(all, whole) << text;
  }
}

// Two stages share one engine and one set of parameters: first replies that grow by a sentence at
// a time and are also compared with one-shot synthesis, then one reply too long for that.
TEST(JapaneseSentences, EachIsHandedOnWithTheCallThatEndsItHoweverLongTheReply) {
  sx_vesk_t* engine = sx_test::words_engine("ja");
  ASSERT_NE(engine, nullptr) << ::testing::PrintToString(sx_test::take_error_messages());
  sx_vesk_synthesize_params_t* params = nullptr;
  ASSERT_EQ(sx_vesk_synthesize_params_init(&params), SX_STATUS_SUCCESS);
  // Each entry is a single sentence with its only "。" at the end, so splitting the joined text
  // gives back exactly one piece per entry. The checks per call rely on this. Most entries put a
  // price, number or time straight after "、"; one is plain words.
  const std::vector<std::string> shapes = {
      "はい、3,000円です。", "予約は大切です。", "料金、1,500円です。", "はい、¥1,000です。",
      "合計、USD 53です。", "はい、12,000です。", "確認、2,400円かかります。", "次に、9:00に行きます。"};
  std::string text;
  for (const std::string& s : shapes) {
    // The text is not reset between rounds. Round one feeds one sentence and round eight feeds all
    // eight, so each sentence is tried both as the last of a reply and, except for the final one,
    // with others after it.
    text += s;
    expect_each_sentence_with_its_call(engine, params, text, true);
  }
  // A reply of some 1,300 bytes, past the limit of one request.
  int32_t limit = 0;
  // The limit is asked of the engine, so the test follows it if it changes.
  ASSERT_EQ(sx_vesk_max_character_limit(engine, &limit), SX_STATUS_SUCCESS);
  // The text still holds the eight sentences of the last round.
  text.clear();
  // Whole sentences are added, starting over after the eighth, until the text has at least 1300
  // bytes. It may run over by part of a sentence but never ends in the middle of one.
  for (size_t i = 0; text.size() < 1300; ++i) text += shapes[i % shapes.size()];
  // Guards the premise of this stage: with a limit as large as the text, the run below would no
  // longer show anything about long replies.
  ASSERT_GT(text.size(), static_cast<size_t>(limit));
  expect_each_sentence_with_its_call(engine, params, text, false);
  sx_vesk_synthesize_params_delete(params);
  sx_vesk_delete(engine);
}

// A custom pronunciation glued to the word before it, or left open at the
// flush, is refused streamed as one-shot synthesis refuses the text: its
// phoneme names are never read aloud.
TEST(CustomPronunciationStreamed, FailsWhereOneShotFails) {
  sx_vesk_t* engine = sx_test::words_engine("en");
  ASSERT_NE(engine, nullptr) << ::testing::PrintToString(sx_test::take_error_messages());
  sx_vesk_synthesize_params_t* params = nullptr;
  ASSERT_EQ(sx_vesk_synthesize_params_init(&params), SX_STATUS_SUCCESS);
  // The first text has the braces closed but glued to "abc"; the second breaks off among the
  // phoneme names; the third breaks off before the bar that introduces them.
  for (const char* text : {"The abc{GIF|JH IH F} is free.", "Open {GIF|JH IH", "A {GIF"}) {
    sx_test::Reading whole;
    EXPECT_FALSE(sx_test::one_shot_reading(engine, params, text, &whole)) << text;
    // The refusal was expected, so its messages are dropped before the streamed runs.
    sx_test::take_error_messages();
    for (const sx_test::Cut& cut : sx_test::usual_cuts(text)) {
      int failed = 0;
      const sx_test::Words said = sx_test::streamed_words(engine, params, cut.pieces, &failed);
      // At least one call must fail, not exactly one: where the refusal shows, and in how many
      // calls, may depend on how the text was cut.
      EXPECT_GE(failed, 1) << text << " (" << cut.name << ")";
      // Words ahead of the bad token may already have been handed on when a call fails, so the
      // output need not be empty. What must not appear in any word, even as part of it, is the
      // phoneme name JH.
      for (const std::string& w : said) EXPECT_EQ(w.find("JH"), std::string::npos) << text << " (" << cut.name << ")";
      // Emptied after each cut, so that messages do not pile up from one expected failure to the
      // next.
      sx_test::take_error_messages();
    }
  }
  sx_vesk_synthesize_params_delete(params);
  sx_vesk_delete(engine);
}

}  // namespace
