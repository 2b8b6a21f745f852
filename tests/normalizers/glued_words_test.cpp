// No word is lost when it is written glued to digits: in every language a
// word glued to a number before or after it, with each letter of the
// language that is not plain ASCII (every accented letter), comes out of
// the normaliser with every one of its letters and digits in a token that
// speaks. A token that no rule reads is spelled, never left silent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "normalizer_harness.h"
#include "text/language_profile.h"
#include "text/token.h"
#include "text/utf8.h"

namespace {

struct GluedWords {
  const char* language;
  std::vector<std::string> texts;  // besides the generated ones
};

void PrintTo(const GluedWords& glued, std::ostream* out) { *out << glued.language; }

const GluedWords kGlued[] = {
    {"en", {"I have 2apples.", "Use code A3b.", "3x4y5"}},
    {"de", {"Ich habe 2Äpfel.", "Er kam 3mal.", "Größe 5ß"}},
    {"fr", {"J'ai 2éléphants.", "Il a 3ans.", "Le 2ème."}},
    {"es", {"Tengo 2años.", "Vimos 3niños hoy.", "Código A3ñ."}},
    {"it", {"Ho 2città.", "Sono 3perché.", "Codice A3è."}},
    {"pt", {"Tenho 2mãos.", "Comprei 5pães.", "vimos 3não hoje.", "Use o código A3é.",
            "vimos 3mulher hoje.", "3senhor", "O 2º e a 3ª."}},
    {"ko", {"사과 3개", "2사람 3ab", "A3가"}},
    {"ja", {"りんご3個", "第3章", "A3です", "x3y"}},
};

// The letters of the language beyond ASCII, from its character tables.
std::vector<std::string> accented_letters(const sx_text_language_profile_t* profile) {
  std::vector<std::string> out;
  const sx_text_string_table_t& letters = profile->tables->letters;
  for (int32_t i = 0; i < letters.count; ++i) {
    const char* letter = letters.entries[i];
    if ((unsigned char)letter[0] >= 0x80) out.push_back(letter);
  }
  return out;
}

bool letter_or_digit(sx_text_language_t language, const std::string& character) {
  const char c = character[0];
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  int letter = 0;
  return sx_text_is_letter(language, character.c_str(), &letter) == SX_STATUS_SUCCESS && letter != 0;
}

// The letters and digits of `text`, in order.
std::vector<std::string> letters_and_digits(sx_text_language_t language, const char* text) {
  std::vector<std::string> out;
  for (const char* p = text; *p != '\0';) {
    const int32_t n = sx_text_utf8_char_length(p);
    if (n == 0) break;
    const std::string character(p, (size_t)n);
    if (letter_or_digit(language, character)) out.push_back(character);
    p += n;
  }
  return out;
}

// Every letter and digit of the text stands in a token that speaks (a
// spoken text or a reading), and none is lost between the tokens.
void expect_all_spoken(sx_test_norm::LanguageHarness& harness, sx_text_language_t language,
                       const std::string& text) {
  SCOPED_TRACE(text);
  sx_text_token_list_t* list = harness.run(text.c_str());
  ASSERT_NE(list, nullptr) << harness.status();
  size_t kept = 0;
  for (const sx_text_token_t* t = list->head; t != nullptr; t = t->next) {
    const size_t held = letters_and_digits(language, t->text).size();
    if (held == 0) continue;
    kept += held;
    const bool speaks = (t->normalized_text != nullptr && t->normalized_text[0] != '\0') ||
                        (t->reading != nullptr && t->reading[0] != '\0') || t->kind == SX_TEXT_TOKEN_KIND_CUSTOM;
    EXPECT_TRUE(speaks) << "silent token " << t->text << " (type " << t->type << ") in: "
                        << sx_test_norm::spoken(list);
  }
  sx_text_token_list_free(list);
  // Tokens may carry a text changed in case or width (full-width Latin
  // letters in Japanese): the letters and digits are counted.
  EXPECT_EQ(kept, letters_and_digits(language, text.c_str()).size()) << "letters or digits lost";
}

class GluedWordsTest : public ::testing::TestWithParam<GluedWords> {};

TEST_P(GluedWordsTest, EveryLetterAndDigitIsSpoken) {
  sx_test_norm::LanguageHarness harness(GetParam().language);
  ASSERT_TRUE(harness.ok());
  sx_text_language_t language = 0;
  ASSERT_EQ(sx_text_language_from_code(GetParam().language, &language), SX_STATUS_SUCCESS);
  const sx_text_language_profile_t* profile = sx_text_language_profile(language);
  std::vector<std::string> texts = GetParam().texts;
  for (const std::string& letter : accented_letters(profile)) {
    texts.push_back("vimos 3" + letter + "s hoje.");
    texts.push_back("2m" + letter);
    texts.push_back(letter + "b7 e c" + letter + "12");
  }
  for (const std::string& text : texts) expect_all_spoken(harness, language, text);
}

INSTANTIATE_TEST_SUITE_P(Languages, GluedWordsTest, ::testing::ValuesIn(kGlued),
                         [](const ::testing::TestParamInfo<GluedWords>& info) {
                           return std::string(info.param.language);
                         });

}  // namespace
