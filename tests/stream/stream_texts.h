// Texts whose reading joins tokens across a possible cut, per language: a
// number with its unit, currency, noun or month; an amount with its
// separator and cents or digit groups; an abbreviation after a quote; a word
// a later piece continues; plain sentences; texts whose end decides the
// run's last ids (a mark, a mark and a space, a word and a space); runs of
// spaces inside a construct. The stream tests say each
// of them in every usual cut, and the stream fuzz target builds its texts
// from their words.
#ifndef SX_TESTS_STREAM_STREAM_TEXTS_H
#define SX_TESTS_STREAM_STREAM_TEXTS_H

#include <stdint.h>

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
        "It was May 3 and 2020 was good.", "May 3 and 2020", "She wrote “the river” (as always): done!",
        "Gate 12. ", "Hello there ", "At 5  p.m. today."}},
      {"de",
       {"Hallo, 1.500 km weit.", "Es kostet €1,05 heute.", "Das ist 1 km lang.", "Am 5 Januar kam er.",
        "“USW.” sagte er.", "Es ist 1 Uhr.", "Guten Tag, alles gut.", "Um 10:30 Uhr am 5. Mai 2020.",
        "Am 5 Januar 2020 6 Januar kam er.",
        "Er sagte: “der Fluss” (wie immer) war breit!",
        "Wir kamen. Später regnete es. Nr. 5 kam.", "Er kam z. B. heute, d. h. spät.", "Er kam am 5. Mai. Dann ging er.",
        "Grüß dich. Wie geht es dir? ", "Das ist z.  B. gut.", "Er kam am 3.  Mai."}},
      {"fr",
       {"Bonjour, 1.500 km plus loin.", "Il coûte €1,05 ici.", "J'ai 3 pommes de plus.", "Il a 1 maison.",
        "Bonjour tout le monde.", "Il est 12h30 le 5 mars 2020.", "Il a dit: “la rivière” (comme toujours) était large!"}},
      {"es",
       {"Hola, 1.500 km más.", "Cuesta €1,05 hoy.", "Juan et al. vino.", "Tengo 1 casa.", "Hola a todos.", "Son las 10:30 del 5 de mayo.", "Dijo: “el río” (como siempre) era ancho. ¿Por qué?",
        "Juan et  al. vino."}},
      {"it",
       {"Costa (€5,50) oggi.", "Ho 1 casa.", "Il prezzo dell'1,5% sale.", "La Prof.ssa Rossi arriva.",
        "Costa €5,50 oggi.", "Ciao a tutti.", "Alle 10:30 del 5 maggio 2020.", "Disse: “il fiume” (come sempre) era largo!",
        "1 - casa", "1 -- casa"}},
      {"pt",
       {"Em maio 2020 chegou.", "Dia 12 Jan 2021 foi bom.", "Custa €5,50 hoje.", "Tenho 1 casa.",
        "Olá a todos.", "Às 10:30 de 5 de maio.", "Ele disse: “o rio” (como sempre) era largo!"}},
      {"ko", {"(₩1,000,000) 입니다.", "₩1,000 입니다.", "사과 세 개, 오후 세시.", "안녕하세요 여러분.", "오후 3:30 에 사과 3개.", "그는 말했다: “강” (언제나) 넓었다!"}},
      {"ja", {"私は猫です。", "東京都に行く。", "12時に行く。"}},
  };
  return table;
}

// Texts as a chat reply strings them together, drawn with `seed` (the same
// texts on every platform): one to three of the language's texts, joined
// by a space, a line feed or an empty line, ending in turn in a mark, a
// mark and a space, a word and a space, and a mark and a line feed.
inline std::vector<std::string> chat_texts(const LanguageTexts& language, size_t count, uint32_t seed) {
  std::vector<std::string> out;
  uint32_t state = seed;
  auto draw = [&state](uint32_t below) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % below;
  };
  const char* const joins[] = {" ", "\n", "\n\n"};
  for (size_t i = 0; i < count; ++i) {
    std::string text;
    const uint32_t parts = 1 + draw(3);
    for (uint32_t k = 0; k < parts; ++k) {
      if (k > 0) text += joins[draw(3)];
      text += language.texts[draw(static_cast<uint32_t>(language.texts.size()))];
    }
    // The last mark goes (with what follows a full-width one), and the
    // ending of its turn comes in its place.
    size_t end = text.size();
    while (end > 0 && std::string(".!?:;,").find(text[end - 1]) != std::string::npos) --end;
    if (end == text.size() && text.size() >= 3 && (text.compare(end - 3, 3, "。") == 0 || text.compare(end - 3, 3, "！") == 0))
      end -= 3;
    const std::string word = text.substr(0, end);
    const bool full_width = text.size() >= 3 && static_cast<unsigned char>(text.back()) >= 0x80;
    const std::string mark = full_width ? "。" : ".";
    switch (i % 4) {
      case 0: out.push_back(word + mark); break;
      case 1: out.push_back(word + mark + " "); break;
      case 2: out.push_back(word + " "); break;
      default: out.push_back(word + mark + "\n"); break;
    }
  }
  return out;
}

}  // namespace sx_test

#endif  // SX_TESTS_STREAM_STREAM_TEXTS_H
