/*
 * Checks what the text code knows about each language: the numbers behind the two-letter codes,
 * the constant tables, the character classes and symbol matching, and the splitting of Korean
 * syllables into letters. The classifying calls return a status and store their answer through a
 * pointer, so the two are checked apart, and a plain "no" is still a success. A language number
 * without tables gives a null table or an invalid-argument status. The fixture empties the error
 * stack first, which the exact comparison of messages after the class checks depends on.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/error.h"
#include "support/error_stack.h"
#include "text/language.h"
#include "text/language_tables.h"
#include "text/normalizers/ko/ko_hangul.h"
#include "text/utf8.h"

using sx_test::take_error_messages;

namespace {

class Language : public ::testing::Test {
 protected:
  void SetUp() override {
    sx_error_stack_begin_call();
    take_error_messages();
  }
};

TEST_F(Language, Codes) {
  // The position in this list is the expected language number, "en" being 0 and "ja" 7, so
  // renumbering the languages breaks the test.
  const char* codes[] = {"en", "de", "fr", "es", "it", "pt", "ko", "ja"};
  for (int i = 0; i < 8; ++i) {
    // Starting from the last language makes a call that stores nothing fail for each code before
    // "ja".
    sx_text_language_t language = SX_TEXT_LANGUAGE_JA;
    char code[3] = {codes[i][0], codes[i][1], 0};
    ASSERT_EQ(sx_text_language_from_code(code, &language), SX_STATUS_SUCCESS);
    EXPECT_EQ((int)language, i);
  }
  for (const char* bad : {"eng", "e", "", "xx", "EN"}) {
    // At most three bytes are copied and the fourth stays zero, so "eng" arrives whole and must be
    // refused, not read as "en". Capitals are refused as well.
    char code[4] = {0};
    strncpy(code, bad, 3);
    sx_text_language_t language;
    EXPECT_EQ(sx_text_language_from_code(code, &language), SX_STATUS_INVALID_ARGUMENT) << bad;
  }
  take_error_messages();
}

// Count, first, last and one spot entry of each language's tables.
TEST_F(Language, TableSpotChecks) {
  // The counts show a row that was added or lost, and the named entries show a shift that leaves
  // the count alone. Whoever changes a table has to change its row here, and the spot index too
  // when the change comes before it.
  const struct {
    sx_text_language_t language;
    int32_t valid;
    const char* valid_last;
    int32_t spot_index;
    const char* spot;
    int32_t units;
    const char* unit_last;
    int32_t symbols;
    const char* symbol_first;
    int32_t rules;
    uint32_t unit_rule;
  } cases[] = {
      {SX_TEXT_LANGUAGE_EN, 137, "^", 88, "$", 108, "N·MM", 60, "@", 20, 10},
      {SX_TEXT_LANGUAGE_DE, 144, "^", 64, "ß", 96, "N·MM", 59, "@", 19, 9},
      {SX_TEXT_LANGUAGE_FR, 173, "^", 95, "Œ", 105, "N·MM", 62, "@", 20, 10},
      {SX_TEXT_LANGUAGE_ES, 165, "^", 117, "ð", 100, "N·MM", 60, "@", 20, 10},
      {SX_TEXT_LANGUAGE_IT, 159, "^", 117, "ʒ", 95, "N·MM", 61, "°C", 20, 10},
      {SX_TEXT_LANGUAGE_PT, 164, "^", 60, "z", 95, "N·MM", 62, "@", 20, 9},
      {SX_TEXT_LANGUAGE_KO, 191, "^", 22, "-", 95, "N·MM", 61, "@", 17, 8},
      {SX_TEXT_LANGUAGE_JA, 227, "^", 166, "’", 102, "N·MM", 90, "'", 18, 8},
  };
  for (const auto& c : cases) {
    const sx_text_language_tables_t* t = sx_text_language_tables(c.language);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->valid_characters.count, c.valid) << c.language;
    EXPECT_STREQ(t->valid_characters.entries[0], ".") << c.language;
    EXPECT_STREQ(t->valid_characters.entries[c.valid - 1], c.valid_last) << c.language;
    EXPECT_STREQ(t->valid_characters.entries[c.spot_index], c.spot) << c.language;
    EXPECT_EQ(t->unit_abbreviations.count, c.units) << c.language;
    EXPECT_STREQ(t->unit_abbreviations.entries[c.units - 1], c.unit_last) << c.language;
    // The same index can mean another unit in another language: 21 is "KM" in seven of them but
    // "KM3" in Portuguese. An index is therefore only meaningful together with its language.
    EXPECT_STREQ(t->unit_abbreviations.entries[21], c.language == SX_TEXT_LANGUAGE_PT ? "KM3" : "KM")
        << c.language;
    EXPECT_EQ(t->symbols.count, c.symbols) << c.language;
    EXPECT_STREQ(t->symbols.entries[0], c.symbol_first) << c.language;
    EXPECT_EQ(t->rule_count, c.rules) << c.language;
    EXPECT_EQ(t->unit_rule, c.unit_rule) << c.language;
    for (int32_t i = 0; i < t->valid_characters.count; ++i) {
      const char* e = t->valid_characters.entries[i];
      ASSERT_NE(e, nullptr);
      // Each entry must be exactly one UTF-8 character. "ß" passes because its first character
      // takes 2 bytes and the string has 2; an entry of two characters would be longer than its
      // first.
      EXPECT_EQ((size_t)sx_text_utf8_char_length(e), strlen(e)) << c.language << " " << i;
    }
  }
  // 8 is the first number after Japanese, which is 7.
  EXPECT_EQ(sx_text_language_tables((sx_text_language_t)8), nullptr);
  // Insertions of the French and Spanish unit lists land where they belong.
  EXPECT_STREQ(sx_norm_fr_unit_abbreviations[68], "KO");
  EXPECT_STREQ(sx_norm_fr_unit_abbreviations[78], "KOPS");
  EXPECT_STREQ(sx_norm_es_unit_abbreviations[54], "DL");
  EXPECT_STREQ(sx_norm_pt_unit_abbreviations[55], "SEG");
  // The trie test looks "MPH" up and expects this same 92, so the two have to change together.
  EXPECT_STREQ(sx_norm_en_unit_abbreviations[92], "MPH");
  EXPECT_STREQ(sx_norm_ko_symbols[56], "ㆍ");
  EXPECT_STREQ(sx_norm_ja_symbols[58], "°C");
  // The composition table is sorted, as its binary search needs.
  for (int i = 1; i < SX_TEXT_MARK_COMPOSITION_COUNT; ++i) {
    // Strictly less, so a repeated key fails too; with a duplicate it would be open which of the
    // two rows a binary search finds.
    EXPECT_LT(sx_text_mark_compositions[i - 1].key, sx_text_mark_compositions[i].key);
  }
}

TEST_F(Language, CharacterClasses) {
  // Japanese accepts hiragana, katakana, kanji and full-width letters, but not "é". A cut-off
  // character, the single byte E3, is answered with 0 and no error, unlike in the trie, where such
  // bytes fail the call.
  const struct {
    sx_text_language_t language;
    const char* character;
    int valid;
  } valid[] = {
      {SX_TEXT_LANGUAGE_EN, "a", 1},         {SX_TEXT_LANGUAGE_EN, "\xC3\xA9", 0},
      {SX_TEXT_LANGUAGE_EN, "\xE2\x82\xAC", 1}, {SX_TEXT_LANGUAGE_DE, "\xC3\x9F", 1},
      {SX_TEXT_LANGUAGE_KO, "\xED\x95\x9C", 1}, /* 한 */
      {SX_TEXT_LANGUAGE_KO, "a", 1},         {SX_TEXT_LANGUAGE_KO, "\xC3\xA9", 0},
      {SX_TEXT_LANGUAGE_JA, "\xE3\x81\x82", 1}, {SX_TEXT_LANGUAGE_JA, "\xE3\x82\xA2", 1},
      {SX_TEXT_LANGUAGE_JA, "\xE6\xBC\xA2", 1}, {SX_TEXT_LANGUAGE_JA, "\xC3\xA9", 0},
      {SX_TEXT_LANGUAGE_JA, "\xEF\xBC\xA1", 1}, {SX_TEXT_LANGUAGE_JA, "\xE3", 0},
  };
  for (const auto& c : valid) {
    int got = -1;
    ASSERT_EQ(sx_text_is_valid_character(c.language, c.character, &got), SX_STATUS_SUCCESS);
    EXPECT_EQ(got, c.valid) << c.language << " " << c.character;
  }
  // A semicolon and square brackets are ordinary punctuation in every
  // language: accepted and cut off as a symbol of its own (Japanese also
  // takes the full-width semicolon).
  for (int32_t language = 0; language < SX_TEXT_LANGUAGE_COUNT; ++language) {
    for (const char* mark : {";", "[", "]", "\xEF\xBC\x9B"}) {
      // Only the full-width semicolon starts with a byte of 0x80 or more. The cast is needed
      // because plain char may be signed, and that byte would then compare as negative.
      if ((unsigned char)mark[0] >= 0x80 && language != SX_TEXT_LANGUAGE_JA) continue;
      int got = -1, found = 0;
      int32_t length = 0;
      ASSERT_EQ(sx_text_is_valid_character(language, mark, &got), SX_STATUS_SUCCESS);
      EXPECT_EQ(got, 1) << language << " " << mark;
      ASSERT_EQ(sx_text_match_symbol(language, mark, &found, &length), SX_STATUS_SUCCESS);
      EXPECT_EQ(found, 1) << language << " " << mark;
    }
  }
  // The signs read beside numbers are valid in every language: "~", "±",
  // "½", "¼", "¾", the micro sign and the Greek mu written for it.
  for (int32_t language = 0; language < SX_TEXT_LANGUAGE_COUNT; ++language) {
    for (const char* sign : {"~", "±", "½", "¼", "¾", "µ", "μ"}) {
      int got = -1;
      ASSERT_EQ(sx_text_is_valid_character(language, sign, &got), SX_STATUS_SUCCESS);
      EXPECT_EQ(got, 1) << language << " " << sign;
    }
  }

  int found = 0;
  int32_t length = 0;
  // The longest symbol wins: "°C." matches "°C", 2 bytes for the sign and 1 for the letter. With
  // "x" after it only the sign matches, which gives 2.
  ASSERT_EQ(sx_text_match_symbol(SX_TEXT_LANGUAGE_EN, "\xC2\xB0" "C.", &found, &length),
            SX_STATUS_SUCCESS);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(length, 3);
  ASSERT_EQ(sx_text_match_symbol(SX_TEXT_LANGUAGE_EN, "\xC2\xB0" "x", &found, &length),
            SX_STATUS_SUCCESS);
  EXPECT_EQ(length, 2);
  // "KM" is in the English unit list but is no symbol there, so the call succeeds and finds
  // nothing.
  ASSERT_EQ(sx_text_match_symbol(SX_TEXT_LANGUAGE_EN, "KM", &found, &length), SX_STATUS_SUCCESS);
  EXPECT_EQ(found, 0);
  // Japanese matches in the converted text and measures there; the span
  // variant counts the source bytes a tokeniser steps over.
  const struct {
    const char* text;
    // ＫＭ² takes 3 + 3 + 2 = 8 bytes in the source but 1 + 1 + 2 = 4 once converted. Stepping
    // through the source by the first number would land inside a character; the bracket is not
    // converted, so its two numbers agree.
    int32_t length, span;
  } japanese_symbols[] = {
      {"\xEF\xBC\x8B" "1", 1, 3},                       /* ＋ */
      {"\xEF\xBC\xAB\xEF\xBC\xAD\xC2\xB2", 4, 8},         /* ＫＭ² as KM² */
      {"\xE3\x80\x8C", 3, 3},                             /* 「 */
  };
  for (const auto& c : japanese_symbols) {
    ASSERT_EQ(sx_text_match_symbol(SX_TEXT_LANGUAGE_JA, c.text, &found, &length),
              SX_STATUS_SUCCESS);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(length, c.length);
    ASSERT_EQ(sx_text_match_symbol_span(SX_TEXT_LANGUAGE_JA, c.text, &found, &length),
              SX_STATUS_SUCCESS);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(length, c.span);
  }

  // The classes depend on the language: the apostrophe belongs to words in English but is
  // punctuation in Korean. A word character need not be a letter, as the French hyphen shows. The
  // string has to be one single character, so ".." is in no class, and a character can be valid
  // input and still be in none, like "a" in Korean.
  const struct {
    sx_text_language_t language;
    const char* character;
    int punctuation, word, letter;
  } classes[] = {
      {SX_TEXT_LANGUAGE_EN, ".", 1, 0, 0},   {SX_TEXT_LANGUAGE_EN, "\n", 1, 0, 0},
      {SX_TEXT_LANGUAGE_EN, "'", 0, 1, 0},   {SX_TEXT_LANGUAGE_EN, "a", 0, 1, 1},
      {SX_TEXT_LANGUAGE_EN, "..", 0, 0, 0},  {SX_TEXT_LANGUAGE_DE, "\xC3\x9F", 0, 1, 1},
      {SX_TEXT_LANGUAGE_FR, "-", 0, 1, 0},   {SX_TEXT_LANGUAGE_ES, "\xC2\xBF", 1, 0, 0},
      {SX_TEXT_LANGUAGE_KO, "'", 1, 0, 0},   {SX_TEXT_LANGUAGE_KO, "\xED\x95\x9C", 0, 1, 1},
      {SX_TEXT_LANGUAGE_KO, "a", 0, 0, 0},   {SX_TEXT_LANGUAGE_IT, "\xC3\xB9", 0, 1, 1},
      {SX_TEXT_LANGUAGE_PT, "\xC3\xA3", 0, 1, 1},
  };
  for (const auto& c : classes) {
    int punctuation = -1, word = -1, letter = -1;
    ASSERT_EQ(sx_text_is_punctuation(c.language, c.character, &punctuation), SX_STATUS_SUCCESS);
    ASSERT_EQ(sx_text_is_word_character(c.language, c.character, &word), SX_STATUS_SUCCESS);
    ASSERT_EQ(sx_text_is_letter(c.language, c.character, &letter), SX_STATUS_SUCCESS);
    EXPECT_EQ(punctuation, c.punctuation) << c.language << " " << c.character;
    EXPECT_EQ(word, c.word) << c.language << " " << c.character;
    EXPECT_EQ(letter, c.letter) << c.language << " " << c.character;
  }
  // Japanese has a table of its own without a letter column, because the letter query fails for
  // it, as the call after the loop shows.
  const struct {
    const char* character;
    int punctuation, word;
  } japanese[] = {
      {"\xEF\xBC\x81", 1, 0}, {"\xE3\x80\x82", 1, 0}, {"!", 1, 0},
      {"\xE3\x81\x82", 0, 1}, {"\xE6\xBC\xA2", 0, 1}, {"a", 0, 0},
  };
  for (const auto& c : japanese) {
    int punctuation = -1, word = -1;
    ASSERT_EQ(sx_text_is_punctuation(SX_TEXT_LANGUAGE_JA, c.character, &punctuation),
              SX_STATUS_SUCCESS);
    ASSERT_EQ(sx_text_is_word_character(SX_TEXT_LANGUAGE_JA, c.character, &word),
              SX_STATUS_SUCCESS);
    EXPECT_EQ(punctuation, c.punctuation) << c.character;
    EXPECT_EQ(word, c.word) << c.character;
  }
  int out = 0;
  EXPECT_EQ(sx_text_is_letter(SX_TEXT_LANGUAGE_JA, "a", &out), SX_STATUS_INVALID_ARGUMENT);
  const auto bad = (sx_text_language_t)8;
  EXPECT_EQ(sx_text_is_valid_character(bad, "a", &out), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(sx_text_match_symbol(bad, "a", &out, &length), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(sx_text_is_punctuation(bad, "a", &out), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(sx_text_is_word_character(bad, "a", &out), SX_STATUS_INVALID_ARGUMENT);
  // One message for each failing call: the Japanese letter query and the four calls with the
  // unknown language. Anything left by the successful calls before them would show up here as
  // well.
  EXPECT_EQ(take_error_messages(), std::vector<std::string>(5, sx_test::message(111, "Sorvantix Error.")));
}

TEST_F(Language, HangulDecomposition) {
  // 한 is U+D55C, 10588 places after the first syllable U+AC00. 10588 = 18 * 588 + 0 * 28 + 4 gives
  // initial 18 (ㅎ), vowel 0 (ㅏ) and final 4 (ㄴ). 가 is at place 0, where final 0 means none, so it
  // gives two letters. The same call joins a combining mark to the letter before it; a second
  // mark, a mark with no letter before it and broken bytes stay as they are.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"\xED\x95\x9C", "\xE3\x85\x8E\xE3\x85\x8F\xE3\x84\xB4"}, /* 한 -> ㅎㅏㄴ */
      {"\xEA\xB0\x80", "\xE3\x84\xB1\xE3\x85\x8F"},             /* 가 -> ㄱㅏ */
      {"e\xCC\x81", "\xC3\xA9"},                                /* e + acute -> é */
      {"Y\xCC\x88", "Y\xCC\x88"}, /* Ÿ lies outside the table */
      {"x\xCC\x81", "x\xCC\x81"},
      {"\xCC\x81" "a", "\xCC\x81" "a"},
      {"e\xCC\x81\xCC\x81", "\xC3\xA9\xCC\x81"},
      {"ab\x80\xE3", "ab\x80\xE3"},
      {"", ""},
  };
  for (const auto& c : cases) {
    char* out = nullptr;
    ASSERT_EQ(sx_text_decompose_hangul(c.in, &out), SX_STATUS_SUCCESS);
    EXPECT_STREQ(out, c.out) << c.in;
    // Even an empty or unchanged text comes back as a new string, so each row has one to free.
    free(out);
  }
  EXPECT_TRUE(sx_norm_ko_is_all_hangul("\xED\x95\x9C\xEA\xB0\x80"));
  // One other character is enough for a no, and a cut-off one counts as other.
  EXPECT_FALSE(sx_norm_ko_is_all_hangul("\xED\x95\x9C" "a"));
  EXPECT_FALSE(sx_norm_ko_is_all_hangul("\xE3"));
}

}  // namespace
