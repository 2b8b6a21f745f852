// Per-language data of generated models. What the engine knows about a
// language (its code, name, letters and the punctuation its front end
// emits) comes from the engine's language profiles; this file adds only what
// a model chooses: the phoneme inventory and the sentence-final mark.
#pragma once

#include <string>
#include <vector>

namespace sx_model {

struct LanguageData {
  std::string code;  // "en", "de", ...
  std::string name;  // English name, stored as the language record's name
  // Punctuation symbols: every punctuation symbol the engine's front end may
  // emit for the language (its punctuation list) and the marks the engine
  // looks up for its synthesis state, each once.
  std::vector<std::string> marks;
  // Phoneme names.
  std::vector<std::string> phonemes;
  // The characters the grapheme-to-phoneme network reads, upper-cased (its
  // input is upper-cased first): the engine's letters and word characters of
  // the language, and every other character its verbaliser writes inside a
  // word.
  std::vector<std::string> alphabet;
  // The mark appended at the end of a sentence when a model asks for it.
  std::string end_mark;
};

// The data of a language code, or nullptr for an unknown code.
const LanguageData* find_language(const std::string& code);

// Every known language, in the engine's language order.
const std::vector<LanguageData>& all_languages();

// The symbol inventory of a language: marks first, then phonemes. A symbol's
// id is its 1-based position.
std::vector<std::string> language_symbols(const LanguageData& language);

}  // namespace sx_model
