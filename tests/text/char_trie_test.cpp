/*
 * Builds character tries from the unit lists of the language tables and checks that each word is
 * found under its index in the list. A lookup that misses is a successful call that stores -1;
 * malformed UTF-8 fails the call, and an insertion also fails on a character outside the alphabet.
 * The fixture empties the error stack before each test, so the messages compared later are the
 * test's own. Each trie built here is freed by the test that asked for it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "support/error_stack.h"
#include "text/char_trie.h"
#include "text/language_tables.h"

using sx_test::message;
using sx_test::tag;
using sx_test::take_error_messages;

namespace {

using Strings = std::vector<std::string>;

class CharTrie : public ::testing::Test {
 protected:
  void SetUp() override {
    sx_error_stack_begin_call();
    take_error_messages();
  }

  // The valid characters of the language form the alphabet and its unit list the words. A failed
  // creation is recorded without stopping the test, so a caller that needs the trie has to check
  // for null itself.
  static sx_text_char_trie_t* units(sx_text_language_t language) {
    const sx_text_language_tables_t* t = sx_text_language_tables(language);
    sx_text_char_trie_t* trie = nullptr;
    EXPECT_EQ(sx_text_char_trie_create(t->valid_characters.count, t->valid_characters.entries,
                                       t->unit_abbreviations.entries, t->unit_abbreviations.count,
                                       &trie),
              SX_STATUS_SUCCESS)
        << language;
    return trie;
  }

  static int32_t find(const sx_text_char_trie_t* trie, const char* word) {
    // -2 is neither an index nor the -1 of a miss, so a call that stores nothing cannot pass for
    // an answer.
    int32_t value = -2;
    EXPECT_EQ(sx_text_char_trie_find(trie, word, &value), SX_STATUS_SUCCESS) << word;
    return value;
  }
};

TEST_F(CharTrie, EveryLanguageHoldsItsWholeUnitList) {
  for (sx_text_language_t language = 0; language < SX_TEXT_LANGUAGE_COUNT; ++language) {
    sx_text_char_trie_t* trie = units(language);
    ASSERT_NE(trie, nullptr);
    const sx_text_language_tables_t* t = sx_text_language_tables(language);
    // Every row is found under its own index, the rows past 91 included.
    for (int32_t i = 0; i < t->unit_abbreviations.count; ++i) {
      EXPECT_EQ(find(trie, t->unit_abbreviations.entries[i]), i)
          << language << " " << t->unit_abbreviations.entries[i];
    }
    sx_text_char_trie_free(trie);
  }
}

TEST_F(CharTrie, Lookups) {
  sx_text_char_trie_t* en = units(SX_TEXT_LANGUAGE_EN);
  // Case does not matter: "km" and "KM" both give 21. A mere prefix ("K") and a longer word
  // ("kmh") are misses, and so is a word with a character outside the alphabet, which only an
  // insertion refuses.
  const struct {
    const char* word;
    int32_t value;
  } cases[] = {
      {"km", 21}, {"KM", 21}, {"kmh", -1}, {"K", -1}, {"MPH", 92}, {"mph", 92}, {"NM", 97},
      {"\xC2\xB0" "c", 2}, {"\xC3\xB1", -1}, {"", -1}, {"KM\xC3\xB1", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(find(en, c.word), c.value) << c.word;

  sx_text_char_trie_t* pt = units(SX_TEXT_LANGUAGE_PT);
  EXPECT_EQ(find(pt, "MAH"), 91);
  EXPECT_EQ(find(pt, "mah"), 91);
  sx_text_char_trie_t* ja = units(SX_TEXT_LANGUAGE_JA);
  EXPECT_EQ(find(ja, "cc"), 98);
  // None of the misses above may have left a message.
  EXPECT_TRUE(take_error_messages().empty());

  // Inserting a character outside the alphabet fails; the empty word sets
  // the root.
  EXPECT_EQ(sx_text_char_trie_insert(en, "\xC3\xB1", 5), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(take_error_messages(), Strings{tag("b467a24")});
  // The same empty word gave -1 in the table above, so this insertion has to come after those
  // lookups.
  ASSERT_EQ(sx_text_char_trie_insert(en, "", 7), SX_STATUS_SUCCESS);
  EXPECT_EQ(find(en, ""), 7);

  // Bytes that begin no character, a truncated one included.
  int32_t value = 0;
  for (const char* bad : {"K\x80", "KM\xE3", "\xC2"}) {
    EXPECT_EQ(sx_text_char_trie_find(en, bad, &value), SX_STATUS_INVALID_ARGUMENT) << bad;
    EXPECT_EQ(take_error_messages(), (Strings{message(111, "Sorvantix Error."), tag("0805f91")}));
    EXPECT_EQ(sx_text_char_trie_insert(en, bad, 1), SX_STATUS_INVALID_ARGUMENT);
    // Drops the insertion's messages, so that the next round compares only what its own lookup
    // leaves.
    take_error_messages();
  }
  sx_text_char_trie_free(en);
  sx_text_char_trie_free(pt);
  sx_text_char_trie_free(ja);
  sx_text_char_trie_free(nullptr);

  // A list whose words the alphabet cannot spell fails as a whole.
  const char* const alphabet[] = {"A", "B"};
  // "AB" can be spelled but "AC" cannot, as C is not in the alphabet. The insertion's tag comes
  // first on the stack and the creation's tag follows.
  const char* const words[] = {"AB", "AC"};
  sx_text_char_trie_t* trie = nullptr;
  EXPECT_EQ(sx_text_char_trie_create(2, alphabet, words, 2, &trie), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(trie, nullptr);
  EXPECT_EQ(take_error_messages(), (Strings{tag("b467a24"), tag("73998c5")}));
}

}  // namespace
