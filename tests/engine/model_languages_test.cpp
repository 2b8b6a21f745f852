// The generated models follow the engine's language tables: every symbol the
// front end may sound as punctuation for a language is in that language's
// generated inventory, and the network's alphabet is the engine's letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/error.h"
#include "modelwriter/languages.h"
#include "support/error_stack.h"
#include "text/language_profile.h"

namespace {

// Building the language table asks every language for its letters, and
// Japanese answers that it has none with a failure; the writer takes that
// answer as expected and leaves no message behind for its caller.
TEST(ModelLanguages, BuildingTheTableLeavesNoErrorMessages) {
  ASSERT_FALSE(sx_model::all_languages().empty());
  sx_error_stack_begin_call();  // as an exported call does: the hand-out needs it
  EXPECT_EQ(sx_test::take_error_messages(), std::vector<std::string>{});
}

TEST(ModelLanguages, InventoriesHoldEveryPunctuationSymbol) {
  ASSERT_EQ(sx_model::all_languages().size(), static_cast<size_t>(SX_TEXT_LANGUAGE_COUNT));
  for (const sx_model::LanguageData& language : sx_model::all_languages()) {
    const sx_text_language_profile_t* profile = sx_text_language_profile_of_code(language.code.c_str());
    ASSERT_NE(profile, nullptr) << language.code;
    EXPECT_EQ(language.name, profile->name);
    const std::vector<std::string> symbols = sx_model::language_symbols(language);
    for (const sx_text_string_table_t* table :
         {&profile->tables->punctuation, &profile->sentence_end_marks, &profile->phrase_marks}) {
      for (int32_t i = 0; i < table->count; ++i) {
        EXPECT_NE(std::find(symbols.begin(), symbols.end(), table->entries[i]), symbols.end())
            << language.code << " lacks '" << table->entries[i] << "'";
      }
    }
  }
}

TEST(ModelLanguages, AlphabetIsTheEngineLetters) {
  std::vector<std::string> english;
  for (char c = 'A'; c <= 'Z'; ++c) english.emplace_back(1, c);
  english.emplace_back("'");
  EXPECT_EQ(sx_model::find_language("en")->alphabet, english);
  const std::vector<std::string>& german = sx_model::find_language("de")->alphabet;
  for (const char* letter : {"Ä", "Ö", "Ü"}) {
    EXPECT_NE(std::find(german.begin(), german.end(), letter), german.end()) << letter;
  }
  EXPECT_EQ(sx_model::find_language("xx"), nullptr);
}

}  // namespace
