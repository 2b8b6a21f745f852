// Plain chat replies: texts of words and marks (no digits but the numbers
// of numbered lists), made by a seeded generator in each language's own
// writing, as a chat assistant writes them: paragraphs, list items (bullets,
// or numbered "1. ", "2) "), headings with a colon or after "## ", quotes
// and brackets (a mark inside them included), dashes and ellipses with
// spaces, dots before a mark ("...?"), French marks after a space and « »,
// Spanish ¿ ¡, line feeds and blank lines. And the four ways a stream is
// fed them: word by word, word by word with line feeds ending pieces too, a
// character a call, and as a language model sends them (the space opening a
// piece, marks and line feeds pieces of their own, long words cut in two).
// Replies that hold numbers as well (number_replies) are made by the same
// writer, for the tests that compare a stream with one-shot synthesis.
//
// The plain-text latency test and the recorder of the earlier tree's counts
// (tools/stream_latency) both include this file, so both see the same texts
// and pieces: it uses the standard library only, and its random draws are
// its own, the same on every platform.
#ifndef SX_TESTS_STREAM_PLAIN_REPLIES_H
#define SX_TESTS_STREAM_PLAIN_REPLIES_H

#include <stdint.h>

#include <exception>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace sx_plain {

// A reply as the generator wrote it: words, marks, spaces and line feeds,
// one unit each.
struct Unit {
  std::string text;
  bool word;
  bool plain = false;  // a word of the language's lists, which no rule types
};
struct Reply {
  std::vector<Unit> units;
  std::string text() const {
    std::string out;
    for (const Unit& u : units) out += u.text;
    return out;
  }
};

// kChunks is not among kCuts: the counts recorded from the earlier tree
// cover those four cuts only.
enum class Cut { kWords, kWordsAndLines, kCharacters, kModel, kChunks };
constexpr Cut kCuts[] = {Cut::kWords, Cut::kWordsAndLines, Cut::kCharacters, Cut::kModel};

inline const char* cut_name(Cut cut) {
  switch (cut) {
    case Cut::kWords: return "words";
    case Cut::kWordsAndLines: return "words-lines";
    case Cut::kCharacters: return "characters";
    case Cut::kModel: return "model";
    case Cut::kChunks: return "chunks";
  }
  return "";
}

struct Random {
  uint32_t state;
  uint32_t below(uint32_t n) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % n;
  }
  bool chance(uint32_t percent) { return below(100) < percent; }
  template <typename T>
  const T& pick(const std::vector<T>& v) {
    return v[below(static_cast<uint32_t>(v.size()))];
  }
};

// A language's words and marks. `spaced`: words are written with spaces;
// `space_before_marks`: ";", ":", "!" and "?" are written after a space
// (French); `hash_headings`: "#" is a character of the language, so a
// heading may open with "## ".
struct Writing {
  bool spaced;
  bool space_before_marks;
  bool hash_headings;
  std::vector<std::string> starters;  // words that open a sentence
  std::vector<std::string> words;
  std::vector<std::string> ends;      // sentence marks
  std::vector<std::string> commas;    // marks inside a sentence
  std::vector<std::pair<std::string, std::string>> quotes;
  std::vector<std::pair<std::string, std::string>> brackets;
  std::vector<std::string> dashes;    // written between spaces
  std::vector<std::string> bullets;   // list item openers
  std::pair<std::string, std::string> question;  // Spanish ¿ ?
  std::pair<std::string, std::string> exclamation;
};

// The entry of `language` among the eight languages' entries, given in the
// order en, de, fr, es, it, pt, ko, ja; NULL for another language.
template <typename T>
const T* of_language(const std::string& language, std::initializer_list<const T*> entries) {
  static const char* const kLanguages[] = {"en", "de", "fr", "es", "it", "pt", "ko", "ja"};
  size_t i = 0;
  for (const T* entry : entries) {
    if (i < sizeof kLanguages / sizeof kLanguages[0] && language == kLanguages[i]) return entry;
    ++i;
  }
  return nullptr;
}

inline const Writing* writing(const std::string& language) {
  static const Writing en{true, false, true,
      {"We", "Then", "The", "It", "She", "They", "This", "Yes", "Well", "Sure", "Here", "That"},
      {"met", "left", "said", "river", "was", "wide", "house", "small", "garden", "quiet", "morning", "walked",
       "slowly", "along", "water", "friends", "read", "book", "every", "evening", "simple", "idea", "works", "well",
       "really", "good", "question", "answer", "together", "later", "rained", "nice", "people", "often", "think",
       "about", "things", "like", "this", "with", "care", "you", "and", "the", "were", "happy", "first", "step"},
      {".", "!", "?", "…", "...", "...?", "...!"}, {",", ":"},
      {{"“", "”"}, {"\"", "\""}, {"‘", "’"}},
      {{"(", ")"}},
      {"—", "–", "-"}, {"-", "–"}, {"", ""}, {"", ""}};
  static const Writing de{true, false, false,
      {"Wir", "Dann", "Der", "Es", "Sie", "Das", "Ja", "Gut", "Hier", "Heute", "Morgen", "Also"},
      {"kamen", "gingen", "sagte", "Fluss", "war", "breit", "Haus", "klein", "Garten", "ruhig", "Morgen", "liefen",
       "langsam", "entlang", "Wasser", "Freunde", "lasen", "Buch", "jeden", "Abend", "einfach", "Idee", "geht", "gut",
       "wirklich", "schön", "Frage", "Antwort", "zusammen", "später", "regnete", "nett", "Leute", "oft", "denken",
       "über", "Dinge", "wie", "diese", "mit", "Sorgfalt", "und", "die", "waren", "froh", "erste", "Schritt", "dich"},
      {".", "!", "?", "…", "...", "...?", "...!"}, {",", ":"},
      {{"“", "”"}, {"\"", "\""}, {"‘", "’"}},
      {{"(", ")"}},
      {"—", "–", "-"}, {"-", "–"}, {"", ""}, {"", ""}};
  static const Writing fr{true, true, true,
      {"Nous", "Puis", "Le", "Il", "Elle", "Ils", "Cette", "Oui", "Bien", "Voici", "Ensuite", "Alors"},
      {"venions", "partait", "dit", "rivière", "était", "large", "maison", "petite", "jardin", "calme", "matin",
       "marchait", "lentement", "près", "eau", "amis", "lisait", "livre", "chaque", "soir", "simple", "idée",
       "marche", "bien", "vraiment", "bon", "question", "réponse", "ensemble", "tard", "pleuvait", "gens", "souvent",
       "pense", "choses", "comme", "avec", "soin", "vous", "et", "la", "nuit", "bonne", "s’est", "vus", "rien",
       "l’école", "sûr"},
      {".", "!", "?", "…", "...", "...?", "...!"}, {",", ":", ";"},
      {{"«", "»"}, {"“", "”"}, {"\"", "\""}},
      {{"(", ")"}, {"[", "]"}},
      {"—", "–", "-"}, {"-", "–"}, {"", ""}, {"", ""}};
  static const Writing es{true, false, true,
      {"Nosotros", "Luego", "El", "Ella", "Ellos", "Esta", "Bueno", "Aquí", "Después", "Entonces", "Claro", "Hoy"},
      {"vinimos", "salió", "dijo", "río", "era", "ancho", "casa", "pequeña", "jardín", "tranquilo", "mañana",
       "caminaba", "despacio", "junto", "agua", "amigos", "leía", "libro", "cada", "noche", "simple", "idea",
       "funciona", "bien", "realmente", "bueno", "pregunta", "respuesta", "juntos", "tarde", "llovió", "gente",
       "piensa", "cosas", "como", "esta", "con", "cuidado", "usted", "y", "la", "fueron", "felices", "primer",
       "paso", "siempre", "nunca", "todo"},
      {".", "!", "?", "…", "...", "...?", "...!"}, {",", ":", ";"},
      {{"“", "”"}, {"\"", "\""}},
      {{"(", ")"}, {"[", "]"}},
      {"—", "–", "-"}, {"-", "–"}, {"¿", "?"}, {"¡", "!"}};
  static const Writing it{true, false, true,
      {"Noi", "Poi", "Il", "Lei", "Loro", "Questa", "Bene", "Ecco", "Dopo", "Allora", "Certo", "Oggi"},
      {"venivamo", "partì", "disse", "fiume", "era", "largo", "casa", "piccola", "giardino", "tranquillo",
       "mattina", "camminava", "piano", "lungo", "acqua", "amici", "leggeva", "libro", "ogni", "sera", "semplice",
       "idea", "funziona", "bene", "davvero", "buono", "domanda", "risposta", "insieme", "tardi", "pioveva",
       "gente", "spesso", "pensa", "cose", "come", "questa", "con", "cura", "voi", "e", "la", "furono", "felici",
       "primo", "passo", "sempre", "tutto"},
      {".", "!", "?", "…", "...", "...?", "...!"}, {",", ":"},
      {{"“", "”"}, {"\"", "\""}},
      {{"(", ")"}},
      {"—", "–", "-"}, {"-", "–"}, {"", ""}, {"", ""}};
  static const Writing pt{true, false, true,
      {"Nós", "Depois", "O", "Ela", "Eles", "Esta", "Bem", "Aqui", "Então", "Claro", "Hoje", "Sim"},
      {"viemos", "saiu", "disse", "rio", "era", "largo", "casa", "pequena", "jardim", "calmo", "manhã",
       "caminhava", "devagar", "junto", "água", "amigos", "lia", "livro", "cada", "noite", "simples", "ideia",
       "funciona", "bem", "realmente", "bom", "pergunta", "resposta", "juntos", "tarde", "choveu", "gente",
       "pensa", "coisas", "como", "esta", "com", "cuidado", "você", "e", "a", "foram", "felizes", "primeiro",
       "passo", "sempre", "nunca", "tudo"},
      {".", "!", "?", "…", "...", "...?", "...!", "...…"}, {",", ":"},
      {{"“", "”"}, {"\"", "\""}},
      {{"(", ")"}, {"[", "]"}},
      {"—", "–", "-"}, {"-", "–"}, {"", ""}, {"", ""}};
  static const Writing ko{true, false, true,
      {"우리는", "그리고", "그는", "그녀는", "오늘은", "이것은", "네", "좋아요", "여기", "그래서", "먼저", "다음"},
      {"늦게", "왔어요", "말했다", "강은", "넓었다", "집", "작은", "정원", "조용한", "아침", "천천히", "걸었다",
       "물", "친구들", "책을", "읽었다", "매일", "저녁", "간단한", "생각", "잘", "됩니다", "정말", "좋은", "질문",
       "대답", "함께", "나중에", "비가", "사람들", "자주", "이런", "것들", "조심", "당신", "그리고", "행복했다",
       "첫", "걸음", "항상", "모두", "안녕하세요", "여러분", "감사합니다", "괜찮아요", "시작합니다"},
      {".", "!", "?", "…", "...", "...?", "...!"}, {",", ":"},
      {{"“", "”"}, {"\"", "\""}, {"‘", "’"}},
      {{"(", ")"}, {"[", "]"}},
      {"—", "–", "-"}, {"-", "–"}, {"", ""}, {"", ""}};
  static const Writing ja{false, false, true,
      {"私は", "今日は", "それでは", "まず", "次に", "はい", "彼は", "東京は", "最後に", "例えば", "では", "実は"},
      {"猫", "犬", "です", "ます", "とても", "いい", "天気", "雨", "少し", "本を", "読む", "友達", "会う", "時間",
       "家に", "帰る", "説明", "します", "行く", "見る", "静かな", "朝", "川", "広い", "庭", "小さい", "水",
       "歩いた", "考え", "簡単", "質問", "答え", "一緒に", "後で", "人", "よく", "大丈夫", "ありがとう", "準備",
       "確認", "始めましょう", "わかりました", "ゆっくり", "毎日", "夜", "楽しい", "カメラ", "コーヒー"},
      {"。", "！", "？", "…", "...？", "…！"}, {"、", "："},
      {{"「", "」"}, {"『", "』"}},
      {{"（", "）"}},
      {}, {"・", "- "}, {"", ""}, {"", ""}};
  return of_language(language, {&en, &de, &fr, &es, &it, &pt, &ko, &ja});
}

// The typed tokens of a language's text rules, as replies write them:
// prices with the sign or code apart or glued, ranges of prices with a
// dash set apart, codes alone or before a number (PHP 8), grouped,
// spaced and dotted thousands, dates, month short forms, times, telephone
// numbers, custom pronunciations. A space inside one parts it into words
// for the cuts.
inline const std::vector<std::string>* typed_shapes(const std::string& language) {
  static const std::vector<std::string> en = {
      "$ 5", "$5", "$ 10.50", "USD 53", "10.50 USD", "CHF", "EUR", "1,500", "12,345,678", "May 3", "Jan", "10:30",
      "3/4/2021", "(555) 123-4567", "5 km", "{GIF|JH IH F}", "app({GIF|JH IH F})", "$10 – $20", "PHP 8", "CAD 30",
      "COP28", "€-5", "No. 5", "p. 45", "since 1985", "in 1998,", "the 1990s", "the '80s", "World War II", "Henry VIII", "10x",
      "2.5x", "10,000+", "24/7", "1920×1080", "§ 5", "A → B", "$1.5M", "2:1", "16:9", "4.5/5", "50/50"};
  static const std::vector<std::string> de = {
      "CHF 66", "€ 5", "5 €", "12,50 EUR", "EUR", "1.500", "1.234.567", "5. Mai", "14.30 Uhr", "10:30", "Jan",
      "3.4.2021", "(030) 1234567", "5 km", "{Kiel|k iː l}", "10 € – 20 €", "PHP 8", "HUF 1000", "-€ 5",
      "9.00–18.00 Uhr", "im Jahr 1998", "seit 1985", "im 19. Jahrhundert", "dem 2. Weltkrieg", "1990er",
      "Kapitel III", "2,5x", "1.000+", "§ 823", "u. a.", "z. T.", "am 24.12.", "Nr. 5", "Abs. 2", "3 × 4", "10 000", "1.000€", "2:1", "4,5/5"};
  static const std::vector<std::string> fr = {
      "1 677 801", "12 345", "€ 12", "12 €", "USD 5", "1.500", "12h30", "5 mars", "janv", "06 12 34 56 78",
      "3/4/2021", "5 km", "{Nguyen|n u i ɛ̃}", "10 € – 20 €", "COP 28", "années 1990", "XXIe siècle", "Louis XIV",
      "p. ex.", "1ère", "1re", "n° 5", "p. 12", "10x", "24/7", "2:1", "15/20"};
  static const std::vector<std::string> es = {
      "USD 5", "5 €", "€ 5", "1.500", "1.234.567", "10:30", "5 de mayo", "ene", "3/4/2021", "5 km", "{GIF|x i f}",
      "10 € - 20 €", "CAD 3", "siglo XXI", "Felipe VI", "años '80", "p. ej.", "1º", "2ª", "nº 5", "n.º 5", "pág. 12",
      "10.000+", "2,5x", "2:1", "4,5/5"};
  static const std::vector<std::string> it = {
      "USD 5", "€ 5,50", "10,50 euro", "1.500", "14.30", "alle 14.30", "5 maggio", "gen", "3/4/2021", "5 km",
      "{GIF|dʒ i f}", "10 € – 20 €", "TRY 3", "Orario: 9.30-13.00", "XXI secolo", "anni '90", "Luigi XIV", "pag. 12", "10x",
      "24/7", "3 × 4", "1.000€", "1:1", "4,5/5"};
  static const std::vector<std::string> pt = {
      "BRL 5", "R$ 10", "USD 5", "Mar", "Set", "Mar e Set", "Dez de 2030", "Dez", "1.500", "10:30", "3/4/2021",
      "5 km", "{GIF|ʒ i f}", "R$ 10 – R$ 20", "ILS 5", "art. 5", "2:1", "4,5/5"};
  static const std::vector<std::string> ko = {
      "₩ 5,000", "$ 25", "$ 25예요", "5,000원", "294,788원짜리", "USD 5", "3:30", "2024-05-01", "1,500", "5 km",
      "{Nguyen|n u i ʌ n}", "3~5일", "60kg입니다", "$5/month", "1588-1234", "10x", "1920×1080", "3:1", "4.5/5"};
  static const std::vector<std::string> ja = {
      "3,000円", "¥12,000", "¥1,000", "USD 53", "USD 10.50", "12,000", "1,500円", "(045)1234-5678", "03-1234-5678",
      "9:00", "2024-05-01", "5km", "{東京|t o o k j o o}", "¥2万", "2万円", "3:1", "4.5/5"};
  return of_language(language, {&en, &de, &fr, &es, &it, &pt, &ko, &ja});
}

// Amounts with scale words (5 Mio, $1.2 million, ¥2万), currency codes
// before and after a number, and runs of space-separated numbers (room
// numbers, scores, years) in the languages written with spaces: the
// tokens whose reading waits on the word after them.
inline const std::vector<std::string>* amount_shapes(const std::string& language) {
  static const std::vector<std::string> en = {
      "5 million", "$1.2 million", "USD 1.2 million", "€3.8 thousand", "5.4 bn USD", "$2 billion", "USD 10",
      "10 USD", "CHF", "EUR 5", "101 102 103 104", "Room 12 13 14", "1990 1995 2000", "6 4 7 5", "21 19"};
  static const std::vector<std::string> de = {
      "5 Mio", "5 Mio €", "1,2 Millionen", "2 Mrd. Euro", "3 Mio. Euro", "USD 10", "10 USD", "CHF 20", "EUR",
      "101 102 103 104", "Zimmer 12 13 14", "1990 1995 2000", "6 4 7 5", "21 19"};
  static const std::vector<std::string> fr = {
      "5 millions", "1,2 milliard", "3 M€", "USD 10", "10 USD", "12 €", "CHF", "101 102 103 104",
      "chambre 12 13 14", "1990 1995 2000", "6 4 7 5", "21 19"};
  static const std::vector<std::string> es = {
      "5 millones", "1,2 millones de euros", "3 mil €", "USD 10", "10 USD", "EUR", "101 102 103 104",
      "habitación 12 13 14", "1990 1995 2000", "6 4 7 5", "21 19"};
  static const std::vector<std::string> it = {
      "5 milioni", "2,5 mln €", "1,2 miliardi", "3 mila euro", "USD 10", "10 USD", "EUR", "101 102 103 104",
      "camera 12 13 14", "1990 1995 2000", "6 4 7 5", "21 19"};
  static const std::vector<std::string> pt = {
      "5 milhões", "R$ 1,2 milhão", "mil R$ 10", "2 bi", "USD 10", "10 USD", "EUR", "101 102 103 104",
      "quarto 12 13 14", "1990 1995 2000", "6 4 7 5", "21 19"};
  static const std::vector<std::string> ko = {
      "5만 원", "1.2억", "₩3만", "USD 10", "10 USD", "EUR", "101 102 103", "2020 2021 2022", "6 4 7 5"};
  static const std::vector<std::string> ja = {"¥2万", "¥1億", "3万円", "1.2億円", "¥3万〜¥5万", "USD 10", "10 USD",
                                              "EUR", "¥12,000"};
  return of_language(language, {&en, &de, &fr, &es, &it, &pt, &ko, &ja});
}

// The shapes a language's rules read ahead for, as replies write them:
// chains of terms and signs set apart by spaces, ranges set apart by
// spaces, four-digit numbers before joining words and closing marks,
// colon scores, ratings, ~ ± ½ µ beside numbers, Korean and Japanese
// hyphen pairs before their particles, runs of numbers in single quotes,
// calculations after opening single quotes, formulas with a letter after a
// Japanese mark, years after an auxiliary, words in capitals before end and
// closing marks, versions after a sentence glued before their name. A space
// inside one parts it into words for the cuts.
inline const std::vector<std::string>* read_ahead_shapes(const std::string& language) {
  static const std::vector<std::string> en = {
      "x - 5 - 3 = 0", "10 - 3 - 2 = 5", "10 - 20 minutes", "$22 - $43 per month", "from 1842 to 1880)",
      "in 1889 and it", "1809 to 1865;", "2:1", "4.5/5", "~5 min", "±2 °C", "1½ hours", "5 µm", "‘700 701 702’",
      "12 - 4, which is 8", "'12 - 4, which is 8", "NASA?) yes", "the FBI!” and", "1309 BC?) so"};
  static const std::vector<std::string> de = {
      "x - 5 - 3 = 0", "10 - 20 Minuten", "1343 oder 1367]", "1211 Gemälde,", "von 1809 bis 1865;", "2:1",
      "4,5/5", "~5 min", "±2 °C", "1½ Stunden", "5 µm", "‚700 701 702‘", "35 - 9, das ist 26", "'35 - 9, das ist 26",
      "wurde 1146 fertiggestellt und", "wurde 1146 vollendet und", "die NASA?) ja"};
  static const std::vector<std::string> fr = {
      "x - 5 - 3 = 0", "10 - 20 minutes", "de 1842 à 1880)", "2:1", "4,5/5", "~5 min", "±2 °C", "1½ heure",
      "5 µm", "'700 701 702'", "en 1889 et il", "la SNCF?) oui"};
  static const std::vector<std::string> es = {
      "x - 5 - 3 = 0", "10 - 20 minutos", "N.º 12", "de 1842 a 1880)", "2:1", "4,5/5", "~5 min", "±2 °C",
      "1½ horas", "5 µm", "‘700 701 702’", "a - b", "en 1889 y todavía", "la NASA?) sí"};
  static const std::vector<std::string> it = {
      "x - 5 - 3 = 0", "10 - 3 - 2 = 5", "10 - 20 minuti", "dal 1842 al 1880)", "2:1", "4,5/5", "~5 min",
      "±2 °C", "1½ ore", "5 µm", "‚700 701 702‘", "nel 1889 e si", "la NASA?) sì"};
  static const std::vector<std::string> pt = {
      "x - 5 - 3 = 0", "10 - 20 minutos", "de 1842 a 1880)", "2:1", "4,5/5", "~5 min", "±2 °C", "1½ horas",
      "5 µm", "'700 701 702'", "a - b", "em 1889 e ainda", "a NASA?) sim"};
  static const std::vector<std::string> ko = {
      "x - 5 - 3 = 0", "10 - 20명", "가격 - 10 - 20명", "1-2로 졌다", "2-1로 이겼다", "Excel - 표", "2:1",
      "4.5/5", "약 ~5분", "±2 °C", "5 µm", "'700 701 702'", "12 - 4는 8입니다",
      "3.12입니다?“Node.js 20.19”"};
  static const std::vector<std::string> ja = {
      "x - 5 - 3 = 0", "10〜20人", "1-2で負けた", "2-1で勝った", "Google - 検索", "2:1", "4.5/5", "~5分", "±2℃",
      "5µm", "'700 701 702'", "、x - 5 > 2", "：x - y = 2", "x - 3 > 0と"};
  return of_language(language, {&en, &de, &fr, &es, &it, &pt, &ko, &ja});
}

class ReplyWriter {
 public:
  // With `numbers`, the replies hold numbers too (number_replies); with
  // `shapes` as well, those numbers are the language's typed tokens
  // (typed_shapes), written after opening marks, after "word、" or "word,",
  // after list marks and at line starts too.
  // With `line_ends` as well, a token ends its line or list item now and
  // then, the next line opening with a list number or a word.
  ReplyWriter(const Writing& w, uint32_t seed, bool numbers = false,
              const std::vector<std::string>* shapes = nullptr, bool line_ends = false)
      : w_(w), r_{seed}, numbers_(numbers || shapes != nullptr), shapes_(shapes), line_ends_(line_ends) {}

  Reply reply() {
    out_ = {};
    const uint32_t blocks = 1 + r_.below(2);
    for (uint32_t b = 0; b < blocks; ++b) {
      if (b > 0) line_feeds(r_.chance(50) ? 2 : 1);
      const uint32_t kind = r_.below(10);
      if (kind < (numbers_ ? 3 : 5)) {
        paragraph();
      } else if (kind < 8) {
        list();
      } else {
        heading();
      }
    }
    // The end: a mark (already there), a line feed or two, or a last
    // sentence cut off after its word.
    const uint32_t end = r_.below(10);
    if (end < 2) {
      line_feeds(1 + r_.below(2));
    } else if (end < 3) {
      space();
      words(1 + r_.below(3));
    }
    return out_;
  }

 private:
  void unit(const std::string& u, bool word = false, bool plain = false) {
    if (!u.empty()) out_.units.push_back({u, word, plain});
  }
  void space() {
    if (w_.spaced) unit(" ");
  }
  void line_feeds(uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) unit("\n");
  }
  // A mark that ends or splits a sentence: after a space in French.
  void mark(const std::string& m) {
    if (w_.space_before_marks && (m == ";" || m == ":" || m == "!" || m == "?")) unit(" ");
    unit(m);
  }
  void words(uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
      if (i > 0) space();
      unit(r_.pick(w_.words), true, true);
    }
  }
  // Words with what a sentence holds between them: commas, a quote, a
  // bracket, a dash or an ellipsis with spaces.
  void body() {
    unit(r_.pick(w_.starters), true, true);
    if (shapes_ != nullptr && r_.chance(70)) {
      typed_in_place();
    } else if (numbers_ && r_.chance(70)) {
      // A number after the opening word, or after a comma and a space.
      if (r_.chance(50)) mark(r_.pick(w_.commas));
      if (w_.spaced || r_.chance(50)) unit(" ");
      number();
      if (w_.spaced) space();
      words(1 + r_.below(2));
    }
    const uint32_t parts = 1 + r_.below(2);
    for (uint32_t p = 0; p < parts; ++p) {
      const uint32_t kind = r_.below(12);
      if (kind < 4) {
        space();
        words(1 + r_.below(2));
      } else if (kind < 6) {
        mark(r_.pick(w_.commas));
        space();
        words(1 + r_.below(2));
      } else if (kind < 8) {
        space();
        const auto& q = r_.pick(w_.quotes);
        unit(q.first);
        if (q.first == "«") space();
        words(1 + r_.below(2));
        if (q.first == "«") space();
        unit(q.second);
      } else if (kind < 9) {
        space();
        const auto& b = r_.pick(w_.brackets);
        unit(b.first);
        words(1 + r_.below(2));
        unit(b.second);
      } else if (kind < 10 && !w_.dashes.empty()) {
        space();
        unit(r_.pick(w_.dashes));
        space();
        words(1 + r_.below(2));
      } else {
        unit(r_.chance(50) ? "…" : w_.spaced ? "..." : "…");
        space();
        words(1 + r_.below(2));
      }
    }
  }
  // One sentence and its mark; sometimes quoted or bracketed whole, with
  // the mark inside.
  void sentence() {
    const uint32_t kind = r_.below(10);
    if (kind < 2 && !w_.quotes.empty()) {
      const auto& q = r_.pick(w_.quotes);
      unit(q.first);
      if (q.first == "«") space();
      body();
      mark(r_.pick(w_.ends));
      if (q.first == "«") space();
      unit(q.second);
    } else if (kind < 3) {
      const auto& b = r_.pick(w_.brackets);
      unit(b.first);
      body();
      mark(r_.pick(w_.ends));
      unit(b.second);
    } else if (kind < 4 && !w_.question.first.empty()) {
      const auto& m = r_.chance(50) ? w_.question : w_.exclamation;
      unit(m.first);
      body();
      unit(m.second);
    } else {
      body();
      mark(r_.pick(w_.ends));
    }
  }
  void paragraph() {
    const uint32_t n = 1 + r_.below(2);
    for (uint32_t i = 0; i < n; ++i) {
      if (i > 0) space();
      sentence();
    }
  }
  // An opening sentence ending in a colon, then items on lines of their
  // own, after bullets or numbered ("1. ", "2) ").
  void list() {
    if (numbers_ && r_.chance(70)) return numbered_list();
    body();
    mark(":");
    const uint32_t n = 2 + r_.below(2);
    const uint32_t style = r_.below(3);
    for (uint32_t i = 0; i < n; ++i) {
      line_feeds(1);
      if (style == 0) {
        const std::string& bullet = r_.pick(w_.bullets);
        unit(bullet == "- " ? "-" : bullet);
        if (bullet == "- " || w_.spaced) unit(" ");
      } else {
        unit(std::to_string(i + 1), true);
        unit(style == 1 ? "." : ")");
        unit(" ");
      }
      words(1 + r_.below(2));
      if (r_.chance(40)) mark(r_.chance(70) ? "." : r_.pick(w_.ends));
    }
  }
  // A line of a few words, a colon or nothing after them; sometimes after
  // "## ".
  void heading() {
    if (w_.hash_headings && r_.chance(50)) {
      unit("##");
      unit(" ");
    }
    unit(r_.pick(w_.starters), true, true);
    space();
    words(r_.below(3));
    if (r_.chance(60)) mark(":");
  }

  // A number as replies write them, sometimes with its unit or currency:
  // a count, a year, a grouped amount, a decimal, a clock time, a range of
  // times, a date. Digits come one unit each, as the cuts take a word.
  // A typed token where replies put one: after an opening quote or
  // bracket glued to it (closed or not), after a comma ("、" without a
  // space), at the start of a line or of a list item, or after a space;
  // then a word or two.
  void typed_in_place() {
    const uint32_t place = r_.below(5);
    if (place == 0) {
      std::vector<std::pair<std::string, std::string>> marks = w_.quotes;
      marks.insert(marks.end(), w_.brackets.begin(), w_.brackets.end());
      if (!w_.question.first.empty()) marks.push_back(w_.question);
      if (!w_.exclamation.first.empty()) marks.push_back(w_.exclamation);
      const auto& m = r_.pick(marks);
      // Now and then, in the spaced languages, a quote inside the bracket
      // or quote, both closed after the number: two closing marks in a row.
      const bool nested = w_.spaced && !w_.quotes.empty() && r_.chance(30);
      const auto& inner = nested ? r_.pick(w_.quotes) : m;
      space();
      unit(m.first);
      if (nested) unit(inner.first);
      number();
      if (nested) unit(inner.second);
      if (nested || r_.chance(50)) unit(m.second);
    } else if (place == 1) {
      mark(r_.pick(w_.commas));
      if (w_.spaced) unit(" ");
      number();
    } else if (place == 2) {
      line_feeds(1);
      if (r_.chance(60)) {
        unit(r_.chance(50) ? std::string("-") : std::string("1."));
        unit(" ");
      }
      number();
    } else {
      space();
      number();
    }
    if (line_ends_ && r_.chance(40)) {
      line_feeds(1);
      if (r_.chance(60)) {
        unit(std::to_string(2 + r_.below(2)), true);
        unit(r_.chance(50) ? "." : ")");
        unit(" ");
      }
      unit(r_.pick(w_.starters), true, true);
    } else {
      space();
    }
    words(1 + r_.below(2));
  }
  // A typed token, its words units of their own.
  void typed_token() {
    const std::string& shape = r_.pick(*shapes_);
    size_t at = 0;
    for (size_t space_at; (space_at = shape.find(' ', at)) != std::string::npos && shape[at] != '{';
         at = space_at + 1) {
      unit(shape.substr(at, space_at - at), true);
      unit(" ");
    }
    unit(shape.substr(at), true);
  }

  void number() {
    if (shapes_ != nullptr) return typed_token();
    static const std::vector<std::string> shapes = {
        "5", "246", "2024", "3,000", "12,345", "1,234,567", "5.5", "0.5", "36.5", "6.2",
        "9:00", "5:41", "18:30", "07:02:43", "2024-05-01", "6/2"};
    static const std::vector<std::string> units = {"円", "km", "kg", "cm", "%", "人", "GB", "m", "日", "時"};
    static const std::vector<std::string> spaced_units = {" km", " kg", "%", " GB", " m"};
    static const std::vector<std::string> currencies = {"¥", "$", "€"};
    const std::string& shape = r_.pick(shapes);
    const bool time = shape.find(':') != std::string::npos;
    if (!time && r_.chance(15)) unit(r_.pick(currencies));
    unit(shape);
    if (time && r_.chance(30)) {
      unit(w_.spaced ? "-" : "〜");
      unit(r_.chance(50) ? "18:00" : "12:30");
    } else if (!time && shape.find('-') == std::string::npos && r_.chance(50)) {
      unit(r_.pick(w_.spaced ? spaced_units : units));
    }
  }
  // Items numbered "1. ", "2) ", "1、 " or "1, " (the first a year now and
  // then), each a number or words, after an opening line or none.
  void numbered_list() {
    static const std::vector<std::string> after = {". ", ") ", "、 ", ", "};
    if (r_.chance(60)) {
      body();
      mark(":");
      line_feeds(1);
    }
    const std::string& mark_after = r_.pick(after);
    const uint32_t n = 2 + r_.below(2);
    for (uint32_t i = 0; i < n; ++i) {
      if (i > 0) line_feeds(1);
      unit(r_.chance(10) ? std::string("2024") : std::to_string(i + 1));
      unit(w_.spaced && mark_after == "、 " ? ". " : mark_after);
      if (r_.chance(70)) {
        number();
        if (line_ends_ && r_.chance(40)) continue;
        if (w_.spaced) space();
      }
      words(1 + r_.below(2));
      if (r_.chance(40)) mark(r_.pick(w_.ends));
    }
  }

  const Writing& w_;
  Random r_;
  Reply out_;
  bool numbers_;
  const std::vector<std::string>* shapes_;
  bool line_ends_ = false;
};

// A seed for the replies of one kind in the language: `salt` tells the
// kinds apart.
inline uint32_t language_seed(const std::string& language, uint32_t salt) {
  uint32_t seed = 2166136261u ^ salt;
  for (const char c : language) seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
  return seed;
}

// `count` replies in the language (none for a language it has no words
// for), the same ones on every run.
inline std::vector<Reply> replies(const std::string& language, size_t count) {
  std::vector<Reply> out;
  const Writing* w = writing(language);
  if (w == nullptr) return out;
  ReplyWriter writer(*w, language_seed(language, 0));
  for (size_t i = 0; i < count; ++i) out.push_back(writer.reply());
  return out;
}

inline size_t character_length(const std::string& s, size_t at) {
  const auto lead = static_cast<unsigned char>(s[at]);
  return lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
}

// `count` replies in the language that hold numbers as well: numbered
// lists ("1. ", "2) ", "1、 ", "1, "), counts, amounts with their units or
// currencies, decimals, times and ranges of them, dates; the same ones on
// every run.
inline std::vector<Reply> number_replies(const std::string& language, size_t count) {
  std::vector<Reply> out;
  const Writing* w = writing(language);
  if (w == nullptr) return out;
  // A seed of their own, so that they are not the plain replies with digits.
  const uint32_t seed = language_seed(language, 0x9e3779b9u);
  ReplyWriter writer(*w, seed, true);
  for (size_t i = 0; i < count; ++i) out.push_back(writer.reply());
  return out;
}

// `count` replies in the language that hold its typed tokens
// (typed_shapes) after opening marks, commas, list marks and at line
// starts, besides the numbers of number_replies; the same ones on every
// run. With `long_every` n > 0, every nth reply is several replies written
// one after another, past `long_bytes`.
inline std::vector<Reply> shape_replies(const std::string& language, size_t count, size_t long_every = 0,
                                        size_t long_bytes = 0) {
  std::vector<Reply> out;
  const Writing* w = writing(language);
  if (w == nullptr) return out;
  const uint32_t seed = language_seed(language, 0x85ebca6bu);
  ReplyWriter writer(*w, seed, true, typed_shapes(language));
  for (size_t i = 0; i < count; ++i) {
    Reply reply = writer.reply();
    if (long_every != 0 && i % long_every == long_every - 1) {
      while (reply.text().size() <= long_bytes) {
        reply.units.push_back({"\n", false});
        const Reply more = writer.reply();
        reply.units.insert(reply.units.end(), more.units.begin(), more.units.end());
      }
    }
    out.push_back(reply);
  }
  return out;
}

// `count` replies in the language that hold its amounts with scale words,
// currency codes and runs of numbers (amount_shapes) where shape_replies
// put typed tokens, now and then at the end of a line or list item with a
// list number opening the next line; the same ones on every run.
inline std::vector<Reply> amount_replies(const std::string& language, size_t count) {
  std::vector<Reply> out;
  const Writing* w = writing(language);
  if (w == nullptr) return out;
  const uint32_t seed = language_seed(language, 0xc2b2ae35u);
  ReplyWriter writer(*w, seed, true, amount_shapes(language), true);
  for (size_t i = 0; i < count; ++i) out.push_back(writer.reply());
  return out;
}

// A sentence's end mark, as the language writes it.
inline void mark_end(const Writing* w, Reply* reply, Random& r) {
  std::string m = r.pick(w->ends);
  if (w->space_before_marks && (m == "!" || m == "?")) reply->units.push_back({" ", false});
  reply->units.push_back({m, false});
}

// `count` short replies in the language, each a sentence or two that
// holds one of its read-ahead shapes (read_ahead_shapes): every shape in
// turn, and in turn at each place a rule may see it from: after a word,
// after each of the language's opening quotes and brackets (closed right
// after the shape, or after the word after it), at the start of a line and
// of a list item ("- ", "1. "), and opening the reply. The same ones on
// every run.
inline std::vector<Reply> read_ahead_replies(const std::string& language, size_t count) {
  std::vector<Reply> out;
  const Writing* w = writing(language);
  const std::vector<std::string>* shapes = read_ahead_shapes(language);
  if (w == nullptr || shapes == nullptr) return out;
  std::vector<std::pair<std::string, std::string>> marks = w->quotes;
  marks.insert(marks.end(), w->brackets.begin(), w->brackets.end());
  if (!w->question.first.empty()) marks.push_back(w->question);
  // Places: 0 after a word, 1 opening the reply, 2 a line start, 3 "- ",
  // 4 "1. ", then each opening mark.
  const size_t places = 5 + marks.size();
  Random r{language_seed(language, 0x165667b1u)};
  for (size_t i = 0; i < count; ++i) {
    Reply reply;
    auto unit = [&reply](const std::string& u, bool word = false, bool plain = false) {
      if (!u.empty()) reply.units.push_back({u, word, plain});
    };
    auto space = [&] {
      if (w->spaced) unit(" ");
    };
    auto word = [&] { unit(r.pick(w->words), true, true); };
    const std::string& shape = (*shapes)[i % shapes->size()];
    // Each shape meets the places in a turn of its own, so that a few
    // replies per shape still see them all over the shapes.
    const size_t place = (i / shapes->size() + i) % places;
    if (place != 1) {
      unit(r.pick(w->starters), true, true);
      space();
      word();
    }
    if (place == 0) {
      space();
    } else if (place >= 2 && place <= 4) {
      mark_end(w, &reply, r);
      unit("\n");
      if (place == 3) unit("- ");
      if (place == 4) unit("1. ");
    }
    const std::pair<std::string, std::string>* m = place >= 5 ? &marks[place - 5] : nullptr;
    if (m != nullptr) {
      space();
      unit(m->first);
    }
    size_t at = 0;
    for (size_t space_at; (space_at = shape.find(' ', at)) != std::string::npos; at = space_at + 1) {
      unit(shape.substr(at, space_at - at), true);
      unit(" ");
    }
    unit(shape.substr(at), true);
    const bool closed_later = m != nullptr && r.chance(40);
    if (m != nullptr && !closed_later) unit(m->second);
    space();
    word();
    if (closed_later) unit(m->second);
    if (r.chance(50)) {
      space();
      word();
    }
    mark_end(w, &reply, r);
    // Now and then a second sentence after it, on the same line or the
    // next.
    if (r.chance(50)) {
      unit(r.chance(50) ? "\n" : w->spaced ? " " : "");
      unit(r.pick(w->starters), true, true);
      space();
      word();
      mark_end(w, &reply, r);
    }
    out.push_back(reply);
  }
  return out;
}

// The pieces a stream is fed the reply in.
inline std::vector<std::string> pieces(const Reply& reply, Cut cut, bool spaced) {
  std::vector<std::string> out;
  std::string piece;
  auto close = [&] {
    if (!piece.empty()) out.push_back(piece);
    piece.clear();
  };
  const std::vector<Unit>& units = reply.units;
  switch (cut) {
    case Cut::kWords:
    case Cut::kWordsAndLines:
      for (size_t i = 0; i < units.size(); ++i) {
        const std::string& u = units[i].text;
        // Without spaces a piece is a word and the marks after it.
        if (!spaced && units[i].word) close();
        piece += u;
        if (u == " " || (cut == Cut::kWordsAndLines && u == "\n")) close();
      }
      close();
      break;
    case Cut::kCharacters: {
      const std::string text = reply.text();
      for (size_t at = 0; at < text.size();) {
        const size_t n = character_length(text, at);
        out.push_back(text.substr(at, n));
        at += n;
      }
      break;
    }
    case Cut::kModel: {
      // As a language model's tokens come: a space opens the next piece, a
      // mark is a piece of its own (a line feed after it sometimes joins
      // it), line feeds in a row come together, and a long word comes in
      // two (a word without spaces in pieces of one to three characters).
      uint32_t seed = 2166136261u;
      for (const Unit& u : units)
        for (const char c : u.text) seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
      Random r{seed};
      for (size_t i = 0; i < units.size(); ++i) {
        const std::string& u = units[i].text;
        const bool word = units[i].word;
        if (u == " ") {
          close();
          piece = " ";
          continue;
        }
        if (u == "\n") {
          const bool joins = !piece.empty() && (piece.back() == '\n' || (!units[i - 1].word && r.chance(50)));
          if (!joins) close();
          piece += u;
          continue;
        }
        if (!piece.empty() && piece != " ") close();
        if (word && !spaced) {
          for (size_t at = 0; at < u.size();) {
            const uint32_t n = 1 + r.below(3);
            size_t end = at;
            for (uint32_t k = 0; k < n && end < u.size(); ++k) end += character_length(u, end);
            piece += u.substr(at, end - at);
            close();
            at = end;
          }
          continue;
        }
        if (word && u.size() > 6 && r.chance(60)) {
          size_t cut_at = 3 + r.below(static_cast<uint32_t>(u.size() - 5));
          while (cut_at < u.size() && (static_cast<unsigned char>(u[cut_at]) & 0xc0) == 0x80) ++cut_at;
          piece += u.substr(0, cut_at);
          close();
          piece = u.substr(cut_at);
          continue;
        }
        piece += u;
      }
      close();
      break;
    }
    case Cut::kChunks: {
      // As network chunks come: a few units at a time, a chunk ending
      // after the first letters of a word as often as not, so that the end
      // of an amount, a code, a list number or a line feed comes with the
      // start of the next word ("million\nE", "USD 10 to", "\n2. Ne").
      uint32_t seed = 2166136261u ^ 0x27d4eb2fu;
      for (const Unit& u : units)
        for (const char c : u.text) seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
      Random r{seed};
      for (const Unit& unit : units) {
        const std::string& u = unit.text;
        const size_t first = character_length(u, 0);
        if (!piece.empty() && u.size() > first && u != " " && r.chance(50)) {
          size_t cut_at = first;
          for (uint32_t k = r.below(3); k > 0 && cut_at < u.size(); --k) cut_at += character_length(u, cut_at);
          if (cut_at < u.size()) {
            piece += u.substr(0, cut_at);
            close();
            piece = u.substr(cut_at);
            continue;
          }
        }
        piece += u;
        if (r.chance(30)) close();
      }
      close();
      break;
    }
  }
  return out;
}

// A line of the counts file: the reply's number, the cut, a hash of its
// pieces (so a changed generator is noticed), and the words and marks
// handed on once each call has returned, counted from the start (the
// flush's last), a run of equal counts written "count*calls".
struct CountsLine {
  size_t reply = 0;
  std::string cut;
  uint32_t hash = 0;
  std::vector<size_t> counts;
};

inline uint32_t pieces_hash(const std::vector<std::string>& pieces) {
  uint32_t h = 2166136261u;
  for (const std::string& p : pieces) {
    for (const char c : p) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    h = (h ^ 0xffu) * 16777619u;
  }
  return h;
}

inline std::string format_counts(const CountsLine& line) {
  std::string out = std::to_string(line.reply) + " " + line.cut + " " + std::to_string(line.hash);
  for (size_t i = 0; i < line.counts.size();) {
    size_t n = 1;
    while (i + n < line.counts.size() && line.counts[i + n] == line.counts[i]) ++n;
    out += " " + std::to_string(line.counts[i]);
    if (n > 1) out += "*" + std::to_string(n);
    i += n;
  }
  return out;
}

// Reads a line written by format_counts; false for any other line.
inline bool parse_counts(const std::string& text, CountsLine* line) {
  *line = {};
  std::vector<std::string> fields;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find(' ', at);
    fields.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  if (fields.size() < 4) return false;
  try {
    line->reply = std::stoul(fields[0]);
    line->cut = fields[1];
    line->hash = static_cast<uint32_t>(std::stoul(fields[2]));
    for (size_t i = 3; i < fields.size(); ++i) {
      const size_t star = fields[i].find('*');
      const size_t value = std::stoul(fields[i].substr(0, star));
      const size_t times = star == std::string::npos ? 1 : std::stoul(fields[i].substr(star + 1));
      line->counts.insert(line->counts.end(), times, value);
    }
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace sx_plain

#endif  // SX_TESTS_STREAM_PLAIN_REPLIES_H
