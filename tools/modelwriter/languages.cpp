#include "modelwriter/languages.h"

#include <cstring>
#include <stdexcept>

#include "text/language.h"
#include "text/language_profile.h"
#include "text/utf8.h"

namespace sx_model {

namespace {

// What a generated model chooses per language: its phoneme names and the
// mark appended at the end of a sentence. One row per engine language.
struct ModelChoice {
  const char* code;
  std::vector<std::string> phonemes;
  const char* end_mark;
};

const std::vector<ModelChoice>& model_choices() {
  static const std::vector<ModelChoice> table = {
      {"en",
       {"AA", "AE", "AH", "AO", "AW", "AY", "B",  "CH", "D", "DH", "EH", "ER", "EY",
        "F",  "G",  "HH", "IH", "IY", "JH", "K",  "L",  "M", "N",  "NG", "OW", "OY",
        "P",  "R",  "S",  "SH", "T",  "TH", "UH", "UW", "V", "W",  "Y",  "Z",  "ZH"},
       "."},
      {"de",
       {"a",  "b",  "e", "ʦ", "d",  "ɛ",  "f", "g", "h", "i",  "j", "ɔ", "t",  "k",  "l",  "m",  "n",
        "o",  "p",  "u", "r", "s",  "aʊ", "v", "ɪ", "ʏ", "ɛː", "ø", "y", "aː", "eː", "iː", "oː", "uː",
        "yː", "øː", "ə", "ɐ", "aɪ", "ɔʏ", "ç", "x", "ŋ", "ʃ",  "z", "ʊ", "œ",  "pf", "ʔ"},
       "."},
      {"fr",
       {"a", "b", "e", "s", "d", "ə", "ɛ", "f", "ʒ", "ʃ", "i", "k", "l", "m", "n", "o", "p", "y",
        "ʁ", "t", "v", "u", "g", "z", "ɑ", "ø", "œ", "ɑ̃", "ɛ̃", "ɔ̃", "œ̃", "ɔ", "ɲ", "j", "w", "ɥ"},
       "."},
      {"es",
       {"a", "b", "e", "θ", "d", "f", "x", "ʧ", "i", "o", "t", "k", "l", "m", "n", "p",
        "u", "r", "s", "β", "ɲ", "ð", "ɣ", "ɾ", "ʎ", "ʝ", "j", "w", "ŋ", "g", "z"},
       "."},
      {"it",
       {"a", "b", "i",  "tʃ", "d", "e", "ɛ", "f",  "dʒ", "k", "l", "u", "ŋ",  "g", "p", "m",
        "n", "o", "rr", "s",  "t", "v", "j", "dz", "ɔ",  "ʃ", "ʎ", "ɲ", "ts", "r", "w", "z"},
       "."},
      {"pt",
       {"ɐ", "b", "e", "s", "d", "i", "ɛ", "f", "ʒ", "ɡ", "ɔ", "t", "k", "l", "m", "n",  "u",  "p",
        "ʁ", "v", "w", "j", "ʃ", "õ", "z", "ẽ", "ɾ", "ũ", "ʎ", "o", "a", "ɐ̃", "ĩ", "dʒ", "tʃ", "x"},
       "."},
      {"ko",
       {"a", "e", "ɛ",  "i", "o", "u", "ɯ", "ʌ",  "j",   "w",  "ɰ", "p", "pʰ", "p͈", "t", "tʰ",
        "t͈", "k", "kʰ", "k͈", "s", "s͈", "h", "tɕ", "tɕʰ", "t͈ɕ", "m", "n", "ŋ",  "l", "ɾ"},
       "."},
      // The phoneme names are those the kana readings turn into.
      {"ja",
       {"a", "b", "bj", "d", "e", "f", "h",  "i", "j", "k", "kj", "m",  "mj", "n", "o", "p", "pj",
        "s", "t", "w",  "ç", "ɕ", "ɡ", "ɡj", "ɯ", "ɲ", "ɴ", "ɾ",  "ɾj", "ʣ",  "ʤ", "ʦ", "ʧ"},
       "。"},
  };
  return table;
}

void add_once(std::vector<std::string>& list, const std::string& item) {
  for (const std::string& present : list)
    if (present == item) return;
  list.push_back(item);
}

// The punctuation the front end may emit for the language, then the marks of
// the synthesis state.
std::vector<std::string> marks_of(const sx_text_language_profile_t& profile) {
  std::vector<std::string> marks;
  const sx_text_string_table_t& punctuation = profile.tables->punctuation;
  for (int32_t i = 0; i < punctuation.count; ++i) add_once(marks, punctuation.entries[i]);
  for (const sx_text_string_table_t* table : {&profile.sentence_end_marks, &profile.phrase_marks}) {
    for (int32_t i = 0; i < table->count; ++i) add_once(marks, table->entries[i]);
  }
  return marks;
}

// The language's letters, upper-cased, in the order of its valid characters,
// and the apostrophe when it is a word character. A language without
// letters (its writing is read through another path) gets the ASCII ones.
std::vector<std::string> alphabet_of(sx_text_language_t language, const sx_text_language_profile_t& profile) {
  std::vector<std::string> alphabet;
  const sx_text_string_table_t& valid = profile.tables->valid_characters;
  for (int32_t i = 0; i < valid.count; ++i) {
    const char* character = valid.entries[i];
    int letter = 0;
    if (sx_text_is_letter(language, character, &letter) != SX_STATUS_SUCCESS) {
      letter = character[1] == '\0' &&
               ((character[0] >= 'a' && character[0] <= 'z') || (character[0] >= 'A' && character[0] <= 'Z'));
    }
    if (!letter) continue;
    char upper[16] = {0};
    if (std::strlen(character) >= sizeof(upper) || sx_text_upper_copy(character, upper) != SX_STATUS_SUCCESS) {
      throw std::runtime_error(std::string("cannot upper-case the letter '") + character + "'");
    }
    add_once(alphabet, upper);
  }
  int apostrophe = 0;
  if (sx_text_is_word_character(language, "'", &apostrophe) == SX_STATUS_SUCCESS && apostrophe) {
    add_once(alphabet, "'");
  }
  return alphabet;
}

std::vector<LanguageData> build_table() {
  std::vector<LanguageData> out;
  for (const ModelChoice& choice : model_choices()) {
    sx_text_language_t language = 0;
    if (sx_text_language_from_code(choice.code, &language) != SX_STATUS_SUCCESS) {
      throw std::runtime_error(std::string("the engine has no language '") + choice.code + "'");
    }
    const sx_text_language_profile_t& profile = *sx_text_language_profile(language);
    out.push_back({profile.code, profile.name, marks_of(profile), choice.phonemes, alphabet_of(language, profile),
                   choice.end_mark});
  }
  return out;
}

}  // namespace

const std::vector<LanguageData>& all_languages() {
  static const std::vector<LanguageData> table = build_table();
  return table;
}

const LanguageData* find_language(const std::string& code) {
  for (const LanguageData& language : all_languages()) {
    if (code == language.code) return &language;
  }
  return nullptr;
}

std::vector<std::string> language_symbols(const LanguageData& language) {
  std::vector<std::string> out = language.marks;
  out.insert(out.end(), language.phonemes.begin(), language.phonemes.end());
  return out;
}

}  // namespace sx_model
