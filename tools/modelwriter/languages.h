// Per-language data of generated models: symbol inventories and the
// grapheme-to-phoneme input alphabet. Kept as tables, one per language.
#pragma once

#include <string>
#include <vector>

namespace sx_model {

struct LanguageData {
  const char* code;  // "en", "de", ...
  const char* name;  // English name, stored as the language record's name
  // Punctuation symbols. They hold the sentence-final and phrase marks the
  // engine looks up for its synthesis state.
  std::vector<std::string> marks;
  // Phoneme names.
  std::vector<std::string> phonemes;
  // Upper-case letters the grapheme-to-phoneme network reads (its input is
  // upper-cased first).
  std::vector<std::string> alphabet;
  // The mark appended at the end of a sentence when a model asks for it.
  const char* end_mark;
};

// The data of a language code, or nullptr for an unknown code.
const LanguageData* find_language(const std::string& code);

// Every known language, in the engine's language order.
const std::vector<LanguageData>& all_languages();

// The symbol inventory of a language: marks first, then phonemes. A symbol's
// id is its 1-based position.
std::vector<std::string> language_symbols(const LanguageData& language);

}  // namespace sx_model
