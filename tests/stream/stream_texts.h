// Texts whose reading joins tokens across a possible cut, per language: a
// number with its unit, currency, noun or month; an amount with its
// separator and cents or digit groups; an abbreviation after a quote; a word
// a later piece continues; and plain sentences. The stream tests say each
// of them in every usual cut, and the stream fuzz target builds its texts
// from their words.
#ifndef SX_TESTS_STREAM_STREAM_TEXTS_H
#define SX_TESTS_STREAM_STREAM_TEXTS_H

#include <string>
#include <vector>

namespace sx_test {

struct LanguageTexts {
  const char* language;
  std::vector<std::string> texts;
};

inline const std::vector<LanguageTexts>& stream_texts() {
  static const std::vector<LanguageTexts> table = {
      {"en",
       {"It costs $12,500 today.", "Hello, 1,500 km away.", "Pay $1,000,000 now.", "“Mr. Smith” came.",
        "Meet at 10 a.m. today.", "Hello world, this is plain.", "We have 3,5 and 2.5 left.", "Call (555) 123-4567 on 3/4/2021 at 10:30.",
        "It was May 3 and 2020 was good.", "May 3 and 2020", "She wrote “the river” (as always): done!"}},
      {"de",
       {"Hallo, 1.500 km weit.", "Es kostet €1,05 heute.", "Das ist 1 km lang.", "Am 5 Januar kam er.",
        "“USW.” sagte er.", "Es ist 1 Uhr.", "Guten Tag, alles gut.", "Um 10:30 Uhr am 5. Mai 2020.",
        "Am 5 Januar 2020 6 Januar kam er.",
        "Er sagte: “der Fluss” (wie immer) war breit!",
        "Wir kamen. Später regnete es. Nr. 5 kam.", "Er kam z. B. heute, d. h. spät.", "Er kam am 5. Mai. Dann ging er."}},
      {"fr",
       {"Bonjour, 1.500 km plus loin.", "Il coûte €1,05 ici.", "J'ai 3 pommes de plus.", "Il a 1 maison.",
        "Bonjour tout le monde.", "Il est 12h30 le 5 mars 2020.", "Il a dit: “la rivière” (comme toujours) était large!"}},
      {"es",
       {"Hola, 1.500 km más.", "Cuesta €1,05 hoy.", "Juan et al. vino.", "Tengo 1 casa.", "Hola a todos.", "Son las 10:30 del 5 de mayo.", "Dijo: “el río” (como siempre) era ancho. ¿Por qué?"}},
      {"it",
       {"Costa (€5,50) oggi.", "Ho 1 casa.", "Il prezzo dell'1,5% sale.", "La Prof.ssa Rossi arriva.",
        "Costa €5,50 oggi.", "Ciao a tutti.", "Alle 10:30 del 5 maggio 2020.", "Disse: “il fiume” (come sempre) era largo!"}},
      {"pt",
       {"Em maio 2020 chegou.", "Dia 12 Jan 2021 foi bom.", "Custa €5,50 hoje.", "Tenho 1 casa.",
        "Olá a todos.", "Às 10:30 de 5 de maio.", "Ele disse: “o rio” (como sempre) era largo!"}},
      {"ko", {"(₩1,000,000) 입니다.", "₩1,000 입니다.", "사과 세 개, 오후 세시.", "안녕하세요 여러분.", "오후 3:30 에 사과 3개.", "그는 말했다: “강” (언제나) 넓었다!"}},
      {"ja", {"私は猫です。", "東京都に行く。", "12時に行く。"}},
  };
  return table;
}

}  // namespace sx_test

#endif  // SX_TESTS_STREAM_STREAM_TEXTS_H
