#include "modelwriter/languages.h"

namespace sx_model {

namespace {

std::vector<std::string> latin_letters(std::vector<std::string> more) {
  std::vector<std::string> out;
  for (char c = 'a'; c <= 'z'; ++c) out.emplace_back(1, c);
  out.insert(out.end(), more.begin(), more.end());
  out.emplace_back("'");
  return out;
}

std::vector<LanguageData> build_table() {
  const std::vector<std::string> latin_marks = {".", ",", "?", "!", ":", ";", "-"};
  return {
      {"en", "English", latin_marks,
       {"ɑ", "æ", "ʌ", "ɔ", "aʊ", "ə", "aɪ", "b", "tʃ", "d", "ð", "ɛ", "ɝ", "eɪ", "f", "ɡ", "h", "ɪ", "i", "dʒ",
        "k", "l", "m", "n", "ŋ", "oʊ", "ɔɪ", "p", "ɹ", "s", "ʃ", "t", "θ", "ʊ", "u", "v", "w", "j", "z", "ʒ"},
       latin_letters({}), "."},
      {"de", "German", latin_marks,
       {"a", "aː", "ɐ", "aɪ", "aʊ", "b", "ç", "d", "e", "eː", "ɛ", "ɛː", "ə", "f", "ɡ", "h", "i", "iː", "ɪ", "j",
        "k", "l", "m", "n", "ŋ", "o", "oː", "ɔ", "ɔʏ", "ø", "øː", "œ", "p", "pf", "ʁ", "s", "ʃ", "t", "ts", "tʃ",
        "u", "uː", "ʊ", "v", "x", "y", "yː", "ʏ", "z", "ʔ"},
       latin_letters({"ä", "ö", "ü", "ß"}), "."},
      {"fr", "French", latin_marks,
       {"a", "ɑ", "ɑ̃", "b", "d", "e", "ɛ", "ɛ̃", "ə", "f", "ɡ", "i", "j", "k", "l", "m", "n", "ɲ", "o", "ɔ",
        "ɔ̃", "ø", "œ", "œ̃", "p", "ʁ", "s", "ʃ", "t", "u", "v", "w", "y", "ɥ", "z", "ʒ"},
       latin_letters({"à", "â", "ä", "ç", "é", "è", "ê", "ë", "î", "ï", "ô", "ö", "ù", "û", "ü", "ÿ", "œ"}), "."},
      {"es", "Spanish", {".", ",", "?", "!", ":", ";", "-", "¿", "¡"},
       {"a", "b", "β", "d", "ð", "e", "f", "ɡ", "ɣ", "i", "j", "ʝ", "k", "l", "ʎ", "m", "n", "ɲ", "ŋ", "o",
        "p", "ɾ", "r", "s", "t", "tʃ", "u", "w", "x", "θ", "z"},
       latin_letters({"á", "é", "í", "ó", "ú", "ü", "ñ"}), "."},
      {"it", "Italian", latin_marks,
       {"a", "b", "d", "dz", "dʒ", "e", "ɛ", "f", "ɡ", "i", "j", "k", "l", "ʎ", "m", "n", "ɲ", "ŋ", "o", "ɔ",
        "p", "r", "s", "ʃ", "t", "ts", "tʃ", "u", "v", "w", "z"},
       latin_letters({"à", "è", "é", "ì", "ò", "ù"}), "."},
      {"pt", "Portuguese", latin_marks,
       {"a", "ɐ", "ɐ̃", "b", "d", "dʒ", "e", "ɛ", "ẽ", "f", "ɡ", "i", "ĩ", "j", "k", "l", "ʎ", "m", "n", "ɲ",
        "o", "ɔ", "õ", "p", "ɾ", "ʁ", "s", "ʃ", "t", "tʃ", "u", "ũ", "v", "w", "z", "ʒ"},
       latin_letters({"à", "á", "â", "ã", "ç", "è", "é", "ê", "í", "ó", "ô", "õ", "ú"}), "."},
      {"ko", "Korean", latin_marks,
       {"a", "e", "ɛ", "i", "o", "u", "ɯ", "ʌ", "j", "w", "ɰ", "p", "pʰ", "p͈", "t", "tʰ", "t͈", "k", "kʰ", "k͈",
        "s", "s͈", "h", "tɕ", "tɕʰ", "t͈ɕ", "m", "n", "ŋ", "l", "ɾ"},
       {"ㄱ", "ㄲ", "ㄴ", "ㄷ", "ㄸ", "ㄹ", "ㅁ", "ㅂ", "ㅃ", "ㅅ", "ㅆ", "ㅇ", "ㅈ", "ㅉ", "ㅊ", "ㅋ", "ㅌ",
        "ㅍ", "ㅎ", "ㅏ", "ㅐ", "ㅑ", "ㅒ", "ㅓ", "ㅔ", "ㅕ", "ㅖ", "ㅗ", "ㅘ", "ㅙ", "ㅚ", "ㅛ", "ㅜ", "ㅝ",
        "ㅞ", "ㅟ", "ㅠ", "ㅡ", "ㅢ", "ㅣ"},
       "."},
      // The phoneme names are those the kana readings turn into.
      {"ja", "Japanese", {"。", "、", "？", "！"},
       {"a", "b", "bj", "d", "e", "f", "h", "i", "j", "k", "kj", "m", "mj", "n", "o", "p", "pj",
        "s", "t", "w", "ç", "ɕ", "ɡ", "ɡj", "ɯ", "ɲ", "ɴ", "ɾ", "ɾj", "ʣ", "ʤ", "ʦ", "ʧ"},
       latin_letters({}), "。"},
  };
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
