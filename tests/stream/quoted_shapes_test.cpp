// Replies as a chat assistant writes them, with straight and curly single
// and double quotes, brackets and guillemets glued around ordinals, Roman
// numerals, codes, prices, telephone numbers, dates, times and
// abbreviations, after a word, at a line start or after a finished line:
// streamed in every usual cut, they read as one-shot synthesis reads the
// whole reply (words, pauses and ids). The replies are drawn with a fixed
// seed, so a run is repeated exactly.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "stream/cut_readings.h"
#include "stream/stream_words.h"
#include "support/error_stack.h"
#include "sx_vesk.h"

namespace {

struct Marks {
  const char* open;
  const char* close;
};

struct LanguageShapes {
  const char* language;
  // What the marks enclose; "|" parts the words before the shape that the
  // marks may also enclose from the shape itself.
  std::vector<const char*> shapes;
  std::vector<const char*> before;  // a frame before the marks
  std::vector<const char*> after;   // a frame after them, its end mark included
  std::vector<Marks> marks;
};

const std::vector<Marks> kCommonMarks = {{"'", "'"}, {"‘", "’"}, {"\"", "\""}, {"“", "”"}, {"(", ")"}, {"«", "»"}};

const LanguageShapes kLanguages[] = {
    {"en",
     {"costs |COP 99", "World War |II", "the |3rd time", "call |555 123 4567", "on |12/05/2024", "e.g. |this one",
      "pay |USD 5", "only |$ 7", "Henry |VIII", "at |10:30", "about |5 bn USD", "page |42", "in |1998 3 cases",
      "Call |283 262 6565", "the |1990s", "it is |10x faster", "Mr. |Smith"},
     {"", "We said ", "Done.\n", "- ", "I don't know, "},
     {" now.", ".", ", then more.", "\nNext.", " and rock 'n' roll.", " for the students' books.", " goin' home."},
     kCommonMarks},
    {"de",
     {"zum |13. Mal", "im |XXI. Jahrhundert", "am |3. Mai", "z. B. |das hier", "etwa |5 Mio €", "Ruf |030 1234567",
      "um |12.58", "nur |CHF 20", "Ludwig |XIV. war", "den |2. Platz", "im |Mai 1994", "Nr. |5 heute",
      "die |3 Jahre 2020"},
     {"", "Es war ", "Gut.\n", "- ", "Wie geht's, "},
     {" schön.", ".", ", dann mehr.", "\nWeiter.", " und so geht's."},
     {{"'", "'"}, {"‘", "’"}, {"\"", "\""}, {"„", "“"}, {"‚", "‘"}, {"(", ")"}, {"«", "»"}}},
    {"fr",
     {"le |3e jour", "Louis |XIV", "p. ex. |ceci", "environ |18 Md €", "au |06 12 34 56 78", "le |12/05/2024",
      "à |10h30", "payer |USD 5", "au |XIXe siècle", "M. |Dupont", "le |1er mai"},
     {"", "Il a dit ", "Bien.\n", "- ", "C'est l'homme, "},
     {" ici.", ".", ", puis plus.", "\nEnsuite.", " pour l'homme."},
     kCommonMarks},
    {"es",
     {"el |1.º de mayo", "Felipe |II", "p. ej. |esto", "unos |5 M €", "al |612 345 678", "el |12/05/2024",
      "pagar |CAD 3", "el |siglo XXI", "a las |10:30"},
     {"", "Dijo ", "Bien.\n", "- "},
     {" hoy.", ".", ", luego más.", "\nDespués."},
     kCommonMarks},
    {"it",
     {"nel |XIX secolo", "il |3° posto", "circa |43 mld €", "al |333 123 4567", "ad es. |questo", "il |12/05/2024",
      "alle |10:30", "pagare |USD 5", "l'|8 maggio", "un |po' di 5 €"},
     {"", "Ha detto ", "Bene.\n", "- ", "Dov'è l'anno, "},
     {" oggi.", ".", ", poi altro.", "\nDopo.", " dell'anno."},
     kCommonMarks},
    {"pt",
     {"no |século XIX", "a |1ª vez", "para |912 345 678", "uns |5 mil €", "p. ex. |isto", "em |12/05/2024",
      "pagar |ILS 5", "às |10:30"},
     {"", "Ele disse ", "Bem.\n", "- "},
     {" hoje.", ".", ", depois mais.", "\nDepois."},
     kCommonMarks},
};

// Draws `count` replies of a language: a frame, the marks around a shape
// (or around only its part after "|"), and a frame after.
std::vector<std::string> replies(const LanguageShapes& l, size_t count, uint32_t seed) {
  std::mt19937 draw(seed);
  auto pick = [&](size_t n) { return static_cast<size_t>(draw() % n); };
  std::vector<std::string> out;
  for (size_t i = 0; i < count; ++i) {
    const std::string shape = l.shapes[pick(l.shapes.size())];
    const Marks& m = l.marks[pick(l.marks.size())];
    const size_t bar = shape.find('|');
    const std::string lead = shape.substr(0, bar), rest = shape.substr(bar + 1);
    // Now and then the quote is never closed.
    const std::string close = pick(6) == 0 ? "" : m.close;
    std::string quoted = pick(2) == 0 ? m.open + lead + rest + close : lead + m.open + rest + close;
    out.push_back(l.before[pick(l.before.size())] + quoted + l.after[pick(l.after.size())]);
  }
  return out;
}

// The shapes of the fixture's language.
const LanguageShapes& shapes_of(const std::string& language) {
  for (const LanguageShapes& l : kLanguages)
    if (language == l.language) return l;
  return kLanguages[0];
}

class QuotedShapes : public sx_test::CutReadings {};

TEST_P(QuotedShapes, ReadAsOneShotInEveryCut) {
  constexpr size_t kReplies = 32;
  constexpr size_t kByteCuts = 4;
  int wrong = 0;
  for (const std::string& text : replies(shapes_of(GetParam().language), kReplies, 31)) {
    sx_test::Reading whole;
    ASSERT_TRUE(sx_test::one_shot_reading(engine_, params_, text, &whole))
        << text << ": " << ::testing::PrintToString(sx_test::take_error_messages());
    const std::vector<sx_test::Difference> found =
        sx_test::differences(engine_, params_, whole, sx_test::usual_cuts(text, kByteCuts));
    if (!found.empty() && ++wrong <= 5) ADD_FAILURE() << sx_test::describe(GetParam().language, found[0], whole);
    sx_test::take_error_messages();
  }
  EXPECT_EQ(wrong, 0) << "replies read otherwise streamed";
}

INSTANTIATE_TEST_SUITE_P(Languages, QuotedShapes,
                         ::testing::Values(sx_test::LanguageReadings{"en", {}}, sx_test::LanguageReadings{"de", {}},
                                           sx_test::LanguageReadings{"fr", {}}, sx_test::LanguageReadings{"es", {}},
                                           sx_test::LanguageReadings{"it", {}}, sx_test::LanguageReadings{"pt", {}}),
                         sx_test::CutReadings::language_name);

}  // namespace
