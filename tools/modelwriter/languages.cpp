#include "modelwriter/languages.h"

namespace sx_model {

namespace {

std::vector<std::string> latin_letters(std::vector<std::string> more) {
  std::vector<std::string> out;
  for (char c = 'A'; c <= 'Z'; ++c) out.emplace_back(1, c);
  out.insert(out.end(), more.begin(), more.end());
  out.emplace_back("'");
  return out;
}

std::vector<LanguageData> build_table() {
  const std::vector<std::string> latin_marks = {".", ",", "?", "!", ":", ";", "-"};
  return {
      {"en",
       "English",
       latin_marks,
       {"AA", "AE", "AH", "AO", "AW", "AY", "B",  "CH", "D", "DH", "EH", "ER", "EY",
        "F",  "G",  "HH", "IH", "IY", "JH", "K",  "L",  "M", "N",  "NG", "OW", "OY",
        "P",  "R",  "S",  "SH", "T",  "TH", "UH", "UW", "V", "W",  "Y",  "Z",  "ZH"},
       latin_letters({}),
       "."},
      {"de",
       "German",
       latin_marks,
       {"a",  "b",  "e", "ʦ", "d",  "ɛ",  "f", "g", "h", "i",  "j", "ɔ", "t",  "k",  "l",  "m",  "n",
        "o",  "p",  "u", "r", "s",  "aʊ", "v", "ɪ", "ʏ", "ɛː", "ø", "y", "aː", "eː", "iː", "oː", "uː",
        "yː", "øː", "ə", "ɐ", "aɪ", "ɔʏ", "ç", "x", "ŋ", "ʃ",  "z", "ʊ", "œ",  "pf", "ʔ"},
       latin_letters({"Ä", "Ö", "Ü", "ẞ"}),
       "."},
      {"fr",
       "French",
       latin_marks,
       {"a", "b", "e", "s", "d", "ə", "ɛ", "f", "ʒ", "ʃ", "i", "k", "l", "m", "n", "o", "p", "y",
        "ʁ", "t", "v", "u", "g", "z", "ɑ", "ø", "œ", "ɑ̃", "ɛ̃", "ɔ̃", "œ̃", "ɔ", "ɲ", "j", "w", "ɥ"},
       latin_letters({"À", "Â", "Ä", "Ç", "É", "È", "Ê", "Ë", "Î", "Ï", "Ô", "Ö", "Ù", "Û", "Ü", "Ÿ", "Œ"}),
       "."},
      {"es",
       "Spanish",
       {".", ",", "?", "!", ":", ";", "-", "¿", "¡"},
       {"a", "b", "e", "θ", "d", "f", "x", "ʧ", "i", "o", "t", "k", "l", "m", "n", "p",
        "u", "r", "s", "β", "ɲ", "ð", "ɣ", "ɾ", "ʎ", "ʝ", "j", "w", "ŋ", "g", "z"},
       latin_letters({"Á", "É", "Í", "Ó", "Ú", "Ü", "Ñ"}),
       "."},
      {"it",
       "Italian",
       latin_marks,
       {"a", "b", "i",  "tʃ", "d", "e", "ɛ", "f",  "dʒ", "k", "l", "u", "ŋ",  "g", "p", "m",
        "n", "o", "rr", "s",  "t", "v", "j", "dz", "ɔ",  "ʃ", "ʎ", "ɲ", "ts", "r", "w", "z"},
       latin_letters({"À", "È", "É", "Ì", "Ò", "Ù"}),
       "."},
      {"pt",
       "Portuguese",
       latin_marks,
       {"ɐ", "b", "e", "s", "d", "i", "ɛ", "f", "ʒ", "ɡ", "ɔ", "t", "k", "l", "m", "n",  "u",  "p",
        "ʁ", "v", "w", "j", "ʃ", "õ", "z", "ẽ", "ɾ", "ũ", "ʎ", "o", "a", "ɐ̃", "ĩ", "dʒ", "tʃ", "x"},
       latin_letters({"À", "Á", "Â", "Ã", "Ç", "È", "É", "Ê", "Í", "Ó", "Ô", "Õ", "Ú"}),
       "."},
      {"ko",
       "Korean",
       latin_marks,
       {"a", "e", "ɛ",  "i", "o", "u", "ɯ", "ʌ",  "j",   "w",  "ɰ", "p", "pʰ", "p͈", "t", "tʰ",
        "t͈", "k", "kʰ", "k͈", "s", "s͈", "h", "tɕ", "tɕʰ", "t͈ɕ", "m", "n", "ŋ",  "l", "ɾ"},
       {"ㄱ", "ㄲ", "ㄴ", "ㄷ", "ㄸ", "ㄹ", "ㅁ", "ㅂ", "ㅃ", "ㅅ", "ㅆ", "ㅇ", "ㅈ", "ㅉ",
        "ㅊ", "ㅋ", "ㅌ", "ㅍ", "ㅎ", "ㅏ", "ㅐ", "ㅑ", "ㅒ", "ㅓ", "ㅔ", "ㅕ", "ㅖ", "ㅗ",
        "ㅘ", "ㅙ", "ㅚ", "ㅛ", "ㅜ", "ㅝ", "ㅞ", "ㅟ", "ㅠ", "ㅡ", "ㅢ", "ㅣ"},
       "."},
      // The phoneme names are those the kana readings turn into.
      {"ja",
       "Japanese",
       {"。", "、", "？", "！"},
       {"a", "b", "bj", "d", "e", "f", "h",  "i", "j", "k", "kj", "m",  "mj", "n", "o", "p", "pj",
        "s", "t", "w",  "ç", "ɕ", "ɡ", "ɡj", "ɯ", "ɲ", "ɴ", "ɾ",  "ɾj", "ʣ",  "ʤ", "ʦ", "ʧ"},
       latin_letters({}),
       "。"},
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
