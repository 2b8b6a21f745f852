// Everyday number shapes read whole, one-shot and streamed in every usual
// cut: French thousands parted by spaces (also glued to a closing mark, or
// to a price's sign and a slash) and a unit before a sentence-end dot,
// German and Italian clock times written with a dot, alone and in ranges,
// stepped runs of three-digit numbers and telephone groups that are no
// thousands; and their counterparts keep their readings (M. before a name,
// a dotted number that is no time); Korean decimals read digit by digit,
// ordinals with 번째, ranges and scores before 로/으로 (a score's reading
// waits for the word after its particle) and an amount after an end mark
// and a dash, in Japanese and the Latin languages too; a Korean and a
// Japanese price per month or hour, its scale word in it too (the slash
// waits for the word after it), and a slash before a number that stays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stream/cut_readings.h"

namespace {

using sx_test::ExpectedReading;

const sx_test::LanguageReadings kReadings[] = {
    {"en", {{"Yes!- 12,000 dollars.", "YES ! TWELVE THOUSAND DOLLARS ."}, {"(Sure!?- $1,500)", ", SURE ! ? ONE THOUSAND FIVE HUNDRED DOLLARS ,"}}},
    {"fr",
     {{"1 000 personnes", "MILLE PERSONNES"},
      {"Il a 2 500 euros.", "IL A DEUX MILLE CINQ CENTS EUROS ."},
      {"12 345 habitants", "DOUZE MILLE TROIS CENT QUARANTE CINQ HABITANTS"},
      {"12 345,67 €", nullptr},
      {"(1 234 567)", ", UN MILLION DEUX CENT TRENTE QUATRE MILLE CINQ CENT SOIXANTE SEPT ,"},
      {"Il gagne 2 500€/mois.", "IL GAGNE DEUX MILLE CINQ CENTS EUROS PAR MOIS ."},
      {"[1 000] personnes", "CROCHET OUVRANT MILLE CROCHET FERMANT PERSONNES"},
      {"Il y a 3 000 000 000 d'habitants.", "IL Y A TROIS MILLIARDS D'HABITANTS ."},
      {"J'ai couru 5 m.", "J'AI COURU CINQ MÈTRES ."},
      {"J'ai couru 5 km.", "J'AI COURU CINQ KILOMÈTRES ."},
      {"M. Dupont est là.", "MONSIEUR DUPONT EST LÀ ."},
      {"Oui!- 12 000 euros.", "OUI ! DOUZE MILLE EUROS ."}}},
    {"de",
     {{"Um 14.30 Uhr.", "UM VIERZEHN UHR DREISSIG ."},
      {"Um 9.05 Uhr", "UM NEUN UHR FÜNF"},
      {"Es kostet 14.30 Euro.", "ES KOSTET VIERZEHN PUNKT DREISSIG EURO ."},
      {"Öffnungszeiten: 9.00–18.00 Uhr.", "ÖFFNUNGSZEITEN : NEUN UHR BIS ACHTZEHN UHR ."},
      {"Die Zimmer 101 102 103 sind frei.", "DIE ZIMMER EINHUNDERTEINS EINHUNDERTZWEI EINHUNDERTDREI SIND FREI ."},
      {"Es kostet 250 000 000 Euro.", "ES KOSTET ZWEIHUNDERTFÜNFZIG MILLIONEN EURO ."},
      {"Ja!- 12.000 Euro.", "JA ! ZWÖLFTAUSEND EURO ."}}},
    {"it",
     {{"Alle 14.30 arriva.", "ALLE QUATTORDICI E TRENTA ARRIVA ."},
      {"Alle ore 14.30 arriva.", "ALLE ORE QUATTORDICI E TRENTA ARRIVA ."},
      {"Costa 14.30 euro.", "COSTA QUATTORDICI PUNTO TRENTA EURO ."},
      {"Orario: 9.30-13.00.", "ORARIO : NOVE E TRENTA A TREDICI ."},
      {"Numero verde 800 123 456.", "NUMERO VERDE OTTOCENTO CENTOVENTITRÉ QUATTROCENTOCINQUANTASEI ."}}},
    {"es",
     {{"Llama al 91 123 45 67.", "LLAMA AL NOVENTA Y UNO CIENTO VEINTITRÉS CUARENTA Y CINCO SESENTA Y SIETE ."},
      {"Las salas 101 102 103 están libres.", "LAS SALAS CIENTO UNO CIENTO DOS CIENTO TRES ESTÁN LIBRES ."}}},
    {"pt",
     {{"Ligue para 210 123 456.",
       "LIGUE PARA DUZENTOS E DEZ CENTO E VINTE E TRÊS QUATROCENTOS E CINQUENTA E SEIS ."}}},
    {"ko",
     {{"원주율은 3.14입니다.", "원주율은 삼 점 일사 입니다 ."},
      {"(금리는 3.25%입니다.)", ", 금리는 삼 점 이오 퍼센트 입니다 . ,"},
      {"메모:\n- 0.75% 올랐다", "메모 . 영 점 칠오 퍼센트 올랐다"},
      {"“2번째 방법”은 1번째보다 쉽습니다.", "두 번째 방법 은 첫 번째보다 쉽습니다 ."},
      {"(20번째 줄) 3번 출구", ", 스무 번째 줄 , 삼 번 출구"},
      {"온도를 20-25로 유지하세요.", "온도를 이십 에서 이십오 로 유지하세요 ."},
      {"“0-100으로” 매깁니다.", "영 에서 백 으로 매깁니다 ."},
      {"한국이 2-1로 이겼다.", "한국이 이 대 일 로 이겼다 ."},
      {"(경기는 3-1로 끝났다.)", ", 경기는 삼 대 일 로 끝났다 . ,"},
      {"네!- 12,000원입니다.", "네 ! 만이천 원입니다 ."},
      {"좋아요!?- ₩39,233/월", "좋아요 ! ? 월당 삼만구천이백삼십삼 원"},
      {"월세는 ₩1억/월입니다.", "월세는 월당 일억 원 입니다 ."},
      {"(1억 원/월)", ", 월당 일억 원 ,"},
      {"₩1억/3", "일억 원 슬래시 삼"}}},
    {"ja",
     {{"はい!- 12,000円です。", "は い ！ イチマンニセン 円 です 。"},
      {"2-1で勝った。", "ニ タイ イチ で 勝 った 。"},
      {"「試合は5-3。」", "、 試合 は ゴ タイ サン 。 、"},
      {"1-2で負けた。", "イチ タイ ニ で 負 けた 。"},
      {"3-1号室です。", "サン ノ イチ 号室 です 。"},
      {"「いいね!?- ¥39,233/月」", "、 いいね ！ ？ サンマンキューセンニヒャクサンジューサンエン マイ 月 、"},
      {"家賃は¥80,000/月です。", "家賃 は ハチマンエン マイ 月 です 。"},
      {"「¥1.5万/月」", "、 イチ テン ゴ マン エン マイ 月 、"},
      {"80,000円/時間", "ハチマン 円 マイ 時間"},
      {"¥80,000/3", "ハチマンエン スラッシュ サン"}}},
};

class NumberShapes : public sx_test::CutReadings {};

TEST_P(NumberShapes, ReadOneShotAndInEveryCut) {
  for (const ExpectedReading& r : GetParam().readings) sx_test::expect_read_in_every_cut(engine_, params_, r);
}

// The Korean case file's rows of these shapes and their neighbours.
TEST(KoreanNumberShapes, CaseFileRowsReadStreamedAsInOneCall) {
  const std::vector<std::string> texts = sx_test::case_file_section(
      "ko", "# ---- decimals digit by digit, ordinals with 번째, ranges and scores before 로/으로");
  ASSERT_GE(texts.size(), 30u);
  sx_vesk_t* engine = sx_test::words_engine("ko");
  ASSERT_NE(engine, nullptr);
  sx_vesk_synthesize_params_t* params = nullptr;
  ASSERT_EQ(sx_vesk_synthesize_params_init(&params), SX_STATUS_SUCCESS);
  for (const std::string& text : texts) {
    sx_test::expect_read_in_every_cut(engine, params, ExpectedReading{text.c_str(), nullptr});
  }
  sx_vesk_synthesize_params_delete(params);
  sx_vesk_delete(engine);
}

INSTANTIATE_TEST_SUITE_P(Languages, NumberShapes, ::testing::ValuesIn(kReadings),
                         sx_test::CutReadings::language_name);

}  // namespace
