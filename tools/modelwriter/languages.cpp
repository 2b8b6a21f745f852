#include "modelwriter/languages.h"

#include <cstring>
#include <stdexcept>

#include "base/error.h"
#include "sx_vesk.h"
#include "text/language.h"
#include "text/language_profile.h"
#include "text/utf8.h"

namespace sx_model {

namespace {

// What a generated model chooses per language: its phoneme names, the mark
// appended at the end of a sentence, and the characters the language's
// verbaliser writes inside its words beyond the language's letters and word
// characters (the hyphen of a compound, the foreign letters of a currency
// name), which the network reads as well. One row per engine language.
//
// The verbaliser characters are the only hand-kept part of the alphabet:
// tests/engine/g2p_alphabet_test.cpp walks every verbaliser word table and
// number writer of each language and fails on a character missing here.
struct ModelChoice {
  const char* code;
  std::vector<std::string> phonemes;
  const char* end_mark;
  std::vector<std::string> verbalizer_characters;
};

const std::vector<ModelChoice>& model_choices() {
  static const std::vector<ModelChoice> table = {
      {.code = "en",
       .phonemes = {"AA", "AE", "AH", "AO", "AW", "AY", "B",  "CH", "D", "DH", "EH", "ER", "EY",
        "F",  "G",  "HH", "IH", "IY", "JH", "K",  "L",  "M", "N",  "NG", "OW", "OY",
        "P",  "R",  "S",  "SH", "T",  "TH", "UH", "UW", "V", "W",  "Y",  "Z",  "ZH"},
       .end_mark = ".",
       .verbalizer_characters = {}},
      {.code = "de",
       .phonemes = {"a",  "b",  "e", "ʦ", "d",  "ɛ",  "f", "g", "h", "i",  "j", "ɔ", "t",  "k",  "l",  "m",  "n",
        "o",  "p",  "u", "r", "s",  "aʊ", "v", "ɪ", "ʏ", "ɛː", "ø", "y", "aː", "eː", "iː", "oː", "uː",
        "yː", "øː", "ə", "ɐ", "aɪ", "ɔʏ", "ç", "x", "ŋ", "ʃ",  "z", "ʊ", "œ",  "pf", "ʔ"},
       .end_mark = ".",
       // US-DOLLAR, ZŁOTY, BOLÍVAR, CÉNTIMO, ØRE; "D. H." for "viz."
       .verbalizer_characters = {"-", ".", "É", "Í", "Ł", "Ø"}},
      {.code = "fr",
       .phonemes = {"a", "b", "e", "s", "d", "ə", "ɛ", "f", "ʒ", "ʃ", "i", "k", "l", "m", "n", "o", "p", "y",
        "ʁ", "t", "v", "u", "g", "z", "ɑ", "ø", "œ", "ɑ̃", "ɛ̃", "ɔ̃", "œ̃", "ɔ", "ɲ", "j", "w", "ɥ"},
       .end_mark = ".",
       .verbalizer_characters = {"Ł"}},  // ZŁOTY
      {.code = "es",
       .phonemes = {"a", "b", "e", "θ", "d", "f", "x", "ʧ", "i", "o", "t", "k", "l", "m", "n", "p",
        "u", "r", "s", "β", "ɲ", "ð", "ɣ", "ɾ", "ʎ", "ʝ", "j", "w", "ŋ", "g", "z"},
       .end_mark = ".",
       .verbalizer_characters = {"Ö"}},  // ÖRE
      {.code = "it",
       .phonemes = {"a", "b", "i",  "tʃ", "d", "e", "ɛ", "f",  "dʒ", "k", "l", "u", "ŋ",  "g", "p", "m",
        "n", "o", "rr", "s",  "t", "v", "j", "dz", "ɔ",  "ʃ", "ʎ", "ɲ", "ts", "r", "w", "z"},
       .end_mark = ".",
       .verbalizer_characters = {}},
      {.code = "pt",
       .phonemes = {"ɐ", "b", "e", "s", "d", "i", "ɛ", "f", "ʒ", "ɡ", "ɔ", "t", "k", "l", "m", "n",  "u",  "p",
        "ʁ", "v", "w", "j", "ʃ", "õ", "z", "ẽ", "ɾ", "ũ", "ʎ", "o", "a", "ɐ̃", "ĩ", "dʒ", "tʃ", "x"},
       .end_mark = ".",
       .verbalizer_characters = {}},
      {.code = "ko",
       .phonemes = {"a", "e", "ɛ",  "i", "o", "u", "ɯ", "ʌ",  "j",   "w",  "ɰ", "p", "pʰ", "p͈", "t", "tʰ",
        "t͈", "k", "kʰ", "k͈", "s", "s͈", "h", "tɕ", "tɕʰ", "t͈ɕ", "m", "n", "ŋ",  "l", "ɾ"},
       .end_mark = ".",
       .verbalizer_characters = {}},
      // The phoneme names are those the kana readings turn into.
      {.code = "ja",
       .phonemes = {"a", "b", "bj", "d", "e", "f", "h",  "i", "j", "k", "kj", "m",  "mj", "n", "o", "p", "pj",
        "s", "t", "w",  "ç", "ɕ", "ɡ", "ɡj", "ɯ", "ɲ", "ɴ", "ɾ",  "ɾj", "ʣ",  "ʤ", "ʦ", "ʧ"},
       .end_mark = "。",
       .verbalizer_characters = {}},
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

// Upper-cased `character` added to `alphabet` once.
void add_upper_once(std::vector<std::string>& alphabet, const char* character) {
  char upper[16] = {0};
  if (std::strlen(character) >= sizeof(upper) || sx_text_upper_copy(character, upper) != SX_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("cannot upper-case the character '") + character + "'");
  }
  add_once(alphabet, upper);
}

// Empties the calling thread's error stack. A language without letters
// answers the letter question with a failure and its message; the writer
// expects that answer, and a caller checking the stack after writing a
// model must see only failures of its own.
void drop_error_messages() {
  sx_error_stack_begin_call();  // the hand-out needs the pool an exported call makes
  char** messages = nullptr;
  int32_t depth = 0;
  if (sx_get_error_stack(&messages, &depth) == SX_STATUS_SUCCESS || messages != nullptr) sx_free_error_stack(messages);
}

// Every character the grapheme-to-phoneme network may be given for the
// language, upper-cased as the network reads it: the language's letters in
// the order of its valid characters, then its other word characters (the
// apostrophe, the French hyphen), then the characters its verbaliser writes
// beyond those. A language without letters gets the ASCII ones. A language
// whose words reach the kana table instead of the network (Japanese) needs
// nothing beyond the letters.
std::vector<std::string> alphabet_of(sx_text_language_t language, const sx_text_language_profile_t& profile,
                                     const ModelChoice& choice) {
  std::vector<std::string> alphabet;
  const sx_text_string_table_t& valid = profile.tables->valid_characters;
  for (int32_t i = 0; i < valid.count; ++i) {
    const char* character = valid.entries[i];
    int letter = 0;
    if (sx_text_is_letter(language, character, &letter) != SX_STATUS_SUCCESS) {
      drop_error_messages();
      letter = character[1] == '\0' &&
               ((character[0] >= 'a' && character[0] <= 'z') || (character[0] >= 'A' && character[0] <= 'Z'));
    }
    if (letter) add_upper_once(alphabet, character);
  }
  if (profile.g2p_input == SX_TEXT_G2P_INPUT_KANA) return alphabet;
  for (int32_t i = 0; i < valid.count; ++i) {
    int word = 0;
    if (sx_text_is_word_character(language, valid.entries[i], &word) != SX_STATUS_SUCCESS) {
      throw std::runtime_error(std::string("the engine cannot tell whether '") + valid.entries[i] +
                               "' is a word character of " + profile.code);
    }
    if (word) add_upper_once(alphabet, valid.entries[i]);
  }
  for (const std::string& character : choice.verbalizer_characters) add_upper_once(alphabet, character.c_str());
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
    out.push_back({profile.code, profile.name, marks_of(profile), choice.phonemes, alphabet_of(language, profile, choice),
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
