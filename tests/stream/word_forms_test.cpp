// Numbers that take their form from the words around them read alike
// one-shot and streamed in every usual cut, in sentence frames, after
// opening marks and at line starts: a German ordinal before a noun ends as
// the article, possessive or preposition before it asks; an Italian Roman
// numeral agrees with a feminine chapter word, and a lone I before a plural
// noun is the article; a Korean score before a particle, and a squared
// unit glued to one; Spanish and Portuguese ordinals written with their
// sign apart from the digits. Beside each, the neighbours the rules must
// leave alone: a cardinal before a noun, a range before a counter, a
// degree after a measure, a pronoun or article that looks like a numeral.
#include <gtest/gtest.h>

#include "stream/cut_readings.h"

namespace {

const sx_test::LanguageReadings kReadings[] = {
    // the numeral I beside the pronoun, whose reading the numeral words'
    // tables must leave alone
    {"en", {{"World War I ended, and I left.", "WORLD WAR ONE ENDED , AND I LEFT ."}}},
    {"de",
     {{"Er braucht einen 2. Versuch.", "ER BRAUCHT EINEN ZWEITEN VERSUCH ."},
      {"Das ist ein 2. Versuch.", "DAS IST EIN ZWEITER VERSUCH ."},
      {"In der 2. Runde.", "IN DER ZWEITEN RUNDE ."},
      {"„In der 3. Klasse“ lernt man das.", nullptr},
      {"In meinem 3. Buch.", "IN MEINEM DRITTEN BUCH ."},
      {"Er feiert seinen 20. Geburtstag.", "ER FEIERT SEINEN ZWANZIGSTEN GEBURTSTAG ."},
      {"(Ihr 1. Album) kam spät.", nullptr},
      {"Gut.\nIhr 1. Album kam spät.", nullptr},
      // neighbours: the definite article, a cardinal, a date, INS
      {"Der 3. Versuch klappte.", "DER DRITTE VERSUCH KLAPPTE ."},
      {"Wir haben 3 Versuche.", "WIR HABEN DREI VERSUCHE ."},
      {"Am 5. Mai.", "AM FÜNFTEN MAI ."},
      {"Ins 3. Semester.", "INS DRITTE SEMESTER ."}}},
    {"it",
     {{"I secoli bui.", "I SECOLI BUI ."},
      {"(I secoli XIX e XX.)", nullptr},
      {"Parte II.", "PARTE SECONDA ."},
      {"La fase II inizia.", "LA FASE SECONDA INIZIA ."},
      {"“La scena III” è breve.", nullptr},
      // neighbours: a masculine chapter word, the article before another
      // plural noun, a ruler
      {"Capitolo II.", "CAPITOLO SECONDO ."},
      {"I ragazzi giocano.", "I RAGAZZI GIOCANO ."},
      {"Luigi XIV fu re.", "LUIGI QUATTORDICESIMO FU RE ."}}},
    {"ko",
     {{"한국이 2-0으로 이겼습니다.", "한국이 이 대 영 으로 이겼습니다 ."},
      {"(3-1로 졌어요.)", nullptr},
      {"면적은 84m²입니다.", "면적은 팔십사 제곱미터 입니다 ."},
      {"“부피는 3m³입니다.”", nullptr},
      {"면적은 84m²이고 넓어요.", "면적은 팔십사 제곱미터 이고 넓어요 ."},
      // neighbours: ranges before a counter or unit, a unit glued to a
      // particle, a squared unit apart from the particle
      {"2-3일 걸립니다.", "이 에서 삼 일 걸립니다 ."},
      {"2~3개 주세요.", "두 에서 세 개 주세요 ."},
      {"5-6kg입니다.", "오 에서 육 킬로그램 입니다 ."},
      {"84m² 입니다.", "팔십사 제곱미터 입니다 ."}}},
    {"es",
     {{"Vive en el 5.º piso.", "VIVE EN EL QUINTO PISO ."},
      {"Es la 1.ª vez.", "ES LA PRIMERA VEZ ."},
      {"(Quedó en 1° lugar.)", nullptr},
      {"La 3° edición.", "LA TERCERA EDICIÓN ."},
      {"“5.º piso”", nullptr},
      {"El 1.º piso.", "EL PRIMER PISO ."},
      // neighbours: degrees after a measure, the number sign, the signs
      // glued to the digits
      {"Hace 20° hoy.", "HACE VEINTE GRADOS HOY ."},
      {"Un ángulo de 90° exacto.", "UN ÁNGULO DE NOVENTA GRADOS EXACTO ."},
      {"El n.º 5 es mío.", "EL NÚMERO CINCO ES MÍO ."},
      {"Llegó 1º y es la 2ª vez.", "LLEGÓ PRIMERO Y ES LA SEGUNDA VEZ ."}}},
    {"pt",
     {{"Mora no 5.º andar.", "MORA NO QUINTO ANDAR ."},
      {"É a 1.ª vez.", "É A PRIMEIRA VEZ ."},
      {"“Ficou em 1° lugar.”", nullptr},
      {"A 3° edição.", "A TERCEIRA EDIÇÃO ."},
      // neighbours
      {"Está 20° hoje.", "ESTÁ VINTE GRAUS HOJE ."},
      {"Aquecer o forno a 180° por 20 minutos.", "AQUECER O FORNO A CENTO E OITENTA GRAUS POR VINTE MINUTOS ."},
      {"O nº 5 é meu.", "O NÚMERO CINCO É MEU ."}}},
};

class WordForms : public sx_test::CutReadings {};

TEST_P(WordForms, ReadOneShotAndInEveryCut) {
  for (const sx_test::ExpectedReading& r : GetParam().readings) {
    sx_test::expect_read_in_every_cut(engine_, params_, r);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, WordForms, ::testing::ValuesIn(kReadings), sx_test::CutReadings::language_name);

}  // namespace
