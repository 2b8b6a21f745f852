// Ordinary words next to numbers keep their words, one-shot and streamed in
// every usual cut: a word glued to digits (the number, then its letters
// spelled), a Portuguese month short form that is a word (Dez, Mar, Set)
// outside a date, Spanish and Italian "mi" before a word; and their
// counterparts keep their readings: months in dates (Dez. 2020, Dez/2020)
// and beside another month (Set/Out, de Set a Dez), 10h30, units after
// numbers, "mi" before a preposition or an adverb. A Japanese amount before
// an opening or closing bracket is one amount, a Japanese number after a word
// and "、" keeps its groups, a small list stays a list, an area code in
// brackets glued to the number is read as one, a colon before a line feed is
// a pause; a Korean ellipsis is a pause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stream/cut_readings.h"

namespace {

using sx_test::ExpectedReading;

const sx_test::LanguageReadings kReadings[] = {
    {"pt",
     {{"Tenho 2mãos.", "TENHO DOIS M Ã O S ."},
      {"vimos 3não hoje.", "VIMOS TRÊS N Ã O HOJE ."},
      {"Use o código A3é.", "USE O CÓDIGO A TRÊS É ."},
      {"vimos 3mulher hoje.", "VIMOS TRÊS M U L H E R HOJE ."},
      {"Às 10h30 saiu.", "ÀS DEZ E TRINTA SAIU ."},
      {"Dez anos depois, voltou.", "DEZ ANOS DEPOIS , VOLTOU ."},
      {"O Mar Morto é salgado.", "O MAR MORTO É SALGADO ."},
      {"Set point", "SET POINT"},
      {"10 Dez 2020", "DEZ DE DEZEMBRO DE DOIS MIL E VINTE"},
      {"Dez 2020", "DEZEMBRO DE DOIS MIL E VINTE"},
      {"Dez de 2020", "DEZEMBRO DE DOIS MIL E VINTE"},
      {"O Dez de Copas.", "O DEZ DE COPAS ."},
      {"5 de Mar", "CINCO DE MARÇO"},
      {"3 Mar 2021", "TRÊS DE MARÇO DE DOIS MIL E VINTE E UM"},
      {"Andou 3 km hoje.", "ANDOU TRÊS QUILÓMETROS HOJE ."},
      {"Dez. 2020", "DEZEMBRO . DOIS MIL E VINTE"},
      {"Dez. de 2020", "DEZEMBRO . DE DOIS MIL E VINTE"},
      {"Dez/2020", "DEZEMBRO BARRA DOIS MIL E VINTE"},
      {"Set/Out", "SETEMBRO BARRA OUTUBRO"},
      {"De Set a Dez fica fechado.", "DE SETEMBRO A DEZEMBRO FICA FECHADO ."},
      {"Aberto de Mar a Set.", "ABERTO DE MARÇO A SETEMBRO ."},
      {"Jan–Mar", "JANEIRO A MARÇO"},
      {"Out, Nov e Dez", "OUTUBRO , NOVEMBRO E DEZEMBRO"},
      {"Eram dez", "ERAM DEZ"},
      {"Dez e Copas.", "DEZ E COPAS ."}}},
    {"es",
     {{"A las 3 mi madre llegó.", "A LAS TRES MI MADRE LLEGÓ ."},
      {"Corrió 5 mi.", "CORRIÓ CINCO MILLAS ."},
      {"Corrió 5 mi, luego paró.", "CORRIÓ CINCO MILLAS , LUEGO PARÓ ."},
      {"Corrió 5 km hoy.", "CORRIÓ CINCO KILÓMETROS HOY ."},
      {"Tengo 2años.", "TENGO DOS A Ñ O S ."},
      {"Son 5 mi de distancia.", "SON CINCO MILLAS DE DISTANCIA ."},
      {"Corrí 10 mi ayer.", "CORRÍ DIEZ MILLAS AYER ."},
      {"Va a 60 mi por hora.", "VA A SESENTA MILLAS POR HORA ."},
      {"Son 26,2 mi en total.", "SON VEINTISÉIS COMA DOS MILLAS EN TOTAL ."},
      {"El 5 mi hermano llegó.", "EL CINCO MI HERMANO LLEGÓ ."}}},
    {"it",
     {{"Alle 7 mi alzo sempre.", "ALLE SETTE MI ALZO SEMPRE ."},
      {"Corse 5 mi.", "CORSE CINQUE MIGLIA ."},
      {"Corse 5 mi, poi si fermò.", "CORSE CINQUE MIGLIA , POI SI FERMÒ ."},
      {"Corse 5 km oggi.", "CORSE CINQUE CHILOMETRI OGGI ."},
      {"Ho corso 10 mi ieri.", "HO CORSO DIECI MIGLIA IERI ."},
      {"Dista 5 mi da qui.", "DISTA CINQUE MIGLIA DA QUI ."},
      {"Il 3 mi chiama.", "IL TRE MI CHIAMA ."}}},
    {"ja",
     {{"総額は¥1,234,567（税抜）です。", nullptr},
      {"人口は1,234,567（推定）人です。", nullptr},
      {"総額は¥1,234,567(税抜)です。", nullptr},
      {"¥1,234,567です。", nullptr},
      {"はい、3,000円です。", "は い 、 サンセン 円 です 。"},
      {"価格は、1,500円です。", "価格 は 、 センゴヒャク 円 です 。"},
      {"はい、1,000,000円です。", "は い 、 ヒャクマン 円 です 。"},
      {"はい,3,000円です。", "は い 、 サンセン 円 です 。"},
      {"1、2、3", "イチ 、 ニ 、 サン"},
      {"「¥1,234,567」です。", "、 ヒャクニジューサンマンヨンセンゴヒャクロクジューナナエン 、 です 。"},
      {"【¥1,980】です。", "、 センキューヒャクハチジューエン 、 です 。"},
      {"〔12,345〕", "、 イチマンニセンサンヒャクヨンジューゴ 、"},
      {"(045)1234-5678です。", "、 ゼロヨンゴ 、 イチニサンヨン 、 ゴロクナナハチ です 。"},
      {"電話は（045）1234-5678です。", "電話 は 、 ゼロヨンゴ 、 イチニサンヨン 、 ゴロクナナハチ です 。"},
      {"（犬）:\n- 犬です。", "、 犬 、 、 。 犬 です 。"},
      {"材料（2人分）：\n- 卵", "材料 、 ニ 人分 、 、 。 卵"}}},
    {"ko",
     {{"정말요... 네.", "정말요 . . . 네 ."},
      {"정말요...? 네.", "정말요 . . . ? 네 ."},
      {"정말요...! 네.", "정말요 . . . ! 네 ."},
      {"정말요…? 네.", "정말요 . ? 네 ."},
      {"음.. 네.", "음 . . 네 ."},
      {"1.5... 네.", "일 점 오 . . . 네 ."}}},
};

class OrdinaryWords : public sx_test::CutReadings {};

TEST_P(OrdinaryWords, ReadOneShotAndInEveryCut) {
  for (const ExpectedReading& r : GetParam().readings) sx_test::expect_read_in_every_cut(engine_, params_, r);
}

INSTANTIATE_TEST_SUITE_P(Languages, OrdinaryWords, ::testing::ValuesIn(kReadings),
                         sx_test::CutReadings::language_name);

}  // namespace
