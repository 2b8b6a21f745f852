// Text as people paste it: Unicode spaces, tabs, Windows line ends, line
// and paragraph separators, Unicode hyphens, invisible format and direction
// characters and typographic quotes the language does not
// have. A short sentence holding each such character reads, one-shot and
// streamed in the usual cuts, as the same sentence with the plain form in
// its place; other characters outside the language's list are still
// refused one-shot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stream/cut_readings.h"
#include "support/error_stack.h"
#include "sx_vesk.h"
#include "text/language.h"

namespace {

using sx_test::ExpectedReading;

// A pasted text and the plain text it must read as.
struct Pasted {
  std::string text;
  std::string plain;
};

// Per language: two words joined by a space ("Hello world"), phonemes of the
// generated model for a custom pronunciation ("" for none), and texts whose
// plain form the language itself decides.
struct Sentences {
  std::string first, second, phonemes;
  std::vector<Pasted> own;
};

const char* const kSpaces[] = {"\u00A0", "\u1680", "\u2000", "\u2003", "\u2007", "\u200A",
                               "\u202F", "\u205F", "\u3000", "\t"};
const char* const kInvisible[] = {"\u00AD", "\u200B", "\u200C", "\u200D", "\u2060", "\uFEFF", "\u200E",
                                   "\u200F", "\u202A", "\u202C", "\u202E", "\u2066", "\u2067", "\u2069"};
// An opening and a closing mark, and the quote they read as where the
// language lacks them (the ASCII one, or "‘" for the low single quote).
const struct {
  const char *open, *close, *plain;
} kQuotes[] = {
    {"„", "“", "\""}, {"„", "”", "\""}, {"«", "»", "\""}, {"»", "«", "\""}, {"‚", "‘", "‘"},
    {"‹", "›", "'"},  {"《", "》", "\""}, {"〈", "〉", "'"}, {"「", "」", "'"}, {"『", "』", "\""},
};

Sentences sentences(const std::string& language) {
  if (language == "en") return {"Hello", "world", "T AA M", {}};
  if (language == "de") return {"Hallo", "Welt", "k iː l", {{"„Hallo“, sagte er.", "\"Hallo“, sagte er."}}};
  if (language == "fr") {
    const std::string nbsp = "\u00A0", narrow = "\u202F";
    return {"Bonjour",
            "monde",
            "n u i",
            {{"Il y a 1" + nbsp + "000 options.", "Il y a 1 000 options."},
             {"Il paie 12,50" + narrow + "€.", "Il paie 12,50 €."},
             {"Bonjour" + narrow + "!", "Bonjour !"},
             {"«" + nbsp + "Bonjour" + nbsp + "»", "« Bonjour »"},
             {"Il y a trois options ; la première est simple.", "Il y a trois options , la première est simple."}}};
  }
  if (language == "es") return {"Hola", "mundo", "x i f", {{"«Hola», dijo.", "\"Hola\", dijo."}}};
  if (language == "it") return {"Ciao", "mondo", "dʒ i f", {}};
  if (language == "pt") return {"Olá", "mundo", "ʒ i f", {}};
  if (language == "ko") {
    return {"안녕",
            "세계",
            "n u i",
            {{"《책》을 읽었다.", "\"책\"을 읽었다."},
             {"기온은 25℃입니다.", "기온은 25°C입니다."},
             {"면적은 84㎡입니다.", "면적은 84m²입니다."},
             {"무게는 5㎏, 키는 10㎝, 거리는 3㎞, 물은 500㎖입니다.", "무게는 5kg, 키는 10cm, 거리는 3km, 물은 500ml입니다."}}};
  }
  return {"今日は",
          "晴れ",
          "",
          {{"値段は￥100です。", "値段は¥100です。"},
           {"気温は25℃です。", "気温は25°Cです。"},
           {"面積は84㎡です。", "面積は84m²です。"},
           {"重さは5㎏、長さは10㎝、距離は3㎞、水は500㎖です。", "重さは5kg、長さは10cm、距離は3km、水は500mlです。"}}};
}

// Whether the language accepts the character (its list, or its own test).
bool accepts(const std::string& code, const char* character) {
  sx_text_language_t language = SX_TEXT_LANGUAGE_EN;
  EXPECT_EQ(sx_text_language_from_code(code.c_str(), &language), SX_STATUS_SUCCESS);
  int valid = 0;
  EXPECT_EQ(sx_text_is_valid_character(language, character, &valid), SX_STATUS_SUCCESS);
  return valid != 0;
}

// Every pasted form of the language's sentence.
std::vector<Pasted> pasted_texts(const std::string& language) {
  const Sentences s = sentences(language);
  const std::string plain = s.first + " " + s.second + ".";
  std::vector<Pasted> texts = s.own;
  for (const char* space : kSpaces) texts.push_back({s.first + space + s.second + ".", plain});
  // Inside the first word, and between the words.
  size_t last = s.first.size() - 1;
  while ((static_cast<unsigned char>(s.first[last]) & 0xC0) == 0x80) --last;
  const std::string head = s.first.substr(0, last), tail = s.first.substr(last);
  for (const char* invisible : kInvisible) {
    texts.push_back({head + invisible + tail + " " + s.second + ".", plain});
    texts.push_back({s.first + invisible + " " + s.second + ".", plain});
  }
  const std::string lines = s.first + ".\n" + s.second + ".";
  texts.push_back({s.first + ".\r\n" + s.second + ".", lines});
  texts.push_back({s.first + ".\r" + s.second + ".", lines});
  texts.push_back({s.first + ".\r\n\r\n" + s.second + ".", s.first + ".\n\n" + s.second + "."});
  texts.push_back({s.first + ".\u2028" + s.second + ".", lines});
  texts.push_back({s.first + ".\u2029" + s.second + ".", lines});
  for (const char* hyphen : {"\u2010", "\u2011"})
    texts.push_back({s.first + hyphen + s.second + ".", s.first + "-" + s.second + "."});
  for (const auto& q : kQuotes) {
    const bool open = accepts(language, q.open), close = accepts(language, q.close);
    if (open && close) continue;
    texts.push_back({std::string(q.open) + s.first + q.close + " " + s.second + ".",
                     (open ? q.open : q.plain) + s.first + (close ? q.close : q.plain) + " " + s.second + "."});
  }
  // A custom pronunciation inside quotes.
  if (!accepts(language, "„") && !s.phonemes.empty()) {
    const std::string group = "{" + s.second + "|" + s.phonemes + "}";
    texts.push_back({s.first + " „" + group + "“.", s.first + " \"" + group + "“."});
  }
  return texts;
}

class PastedText : public sx_test::CutReadings {};

TEST_P(PastedText, ReadsAsItsPlainForm) {
  for (const Pasted& p : pasted_texts(GetParam().language)) {
    sx_test::Words plain;
    ASSERT_TRUE(sx_test::one_shot_words(engine_, params_, p.plain, &plain))
        << p.plain << ": " << ::testing::PrintToString(sx_test::take_error_messages());
    const std::string spoken = sx_test::joined(plain, " ");
    sx_test::expect_read_in_every_cut(engine_, params_, ExpectedReading{p.text.c_str(), spoken.c_str()}, 2);
  }
}

// Visible characters outside the language's list are still refused in one
// call (callers rely on the status), and a stream reads them as a space.
TEST_P(PastedText, OtherCharactersAreStillRefusedInOneCall) {
  const Sentences s = sentences(GetParam().language);
  for (const char* other : {"\U0001F600", "*", "\u2022"}) {
    const std::string text = s.first + other + " " + s.second + ".";
    int32_t samples = 0, count = 0;
    int16_t* pcm = nullptr;
    sx_vesk_word_alignment_t** alignments = nullptr;
    EXPECT_EQ(sx_vesk_synthesize(engine_, text.c_str(), params_, &samples, &pcm, &count, &alignments),
              SX_STATUS_INVALID_ARGUMENT)
        << text;
    sx_test::take_error_messages();
    int failed = 0;
    EXPECT_EQ(sx_test::joined(sx_test::streamed_words(engine_, params_, {text}, &failed), " "),
              sx_test::joined(sx_test::streamed_words(engine_, params_, {s.first + "  " + s.second + "."}, &failed),
                              " "))
        << text;
    EXPECT_EQ(failed, 0) << text;
  }
}

const sx_test::LanguageReadings kLanguageNames[] = {
    {"en", {}}, {"de", {}}, {"fr", {}}, {"es", {}}, {"it", {}}, {"pt", {}}, {"ko", {}}, {"ja", {}},
};

INSTANTIATE_TEST_SUITE_P(Languages, PastedText, ::testing::ValuesIn(kLanguageNames),
                         sx_test::CutReadings::language_name);

}  // namespace
