/*
 * Tests how user word files become part of a model: text is parsed into entries, joined to a model
 * spec and written as a binary lexicon block. The parsing tests look at the parsed structures and
 * the error texts. The later tests write the block with the model writer and read it back with the
 * engine's own sx_lexicon_block_decode, so both sides are held to one format. Each decoded block
 * is released with sx_lexicon_block_free once its checks are done. The tests share no state.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/error.h"
#include "modelwriter/lexicon.h"
#include "modelwriter/model.h"
#include "text/lexicon.h"

namespace {

TEST(LexiconWriter, ParsesLexiconText) {
  sx_model::Lexicon lex;
  sx_model::parse_lexicon_text(
      "# my words\n"
      "\n"
      "tomato\tt ə m ɑ t oʊ\r\n"
      "TOMATO\tt ə m eɪ t oʊ\n"
      "Zürich\tts y  ʁ ɪ ç\n",
      lex);
  // The comment and the blank line add no entry, and a repeated word keeps one entry per
  // pronunciation, so five lines give three entries. A wrong count must stop the test, since the
  // checks below index the vector.
  ASSERT_EQ(lex.entries.size(), 3u);
  EXPECT_EQ(lex.entries[0].word, "TOMATO");
  // This line ended in CRLF; if the CR stayed, the last phoneme would be oʊ plus a CR.
  EXPECT_EQ(lex.entries[0].phonemes, (std::vector<std::string>{"t", "ə", "m", "ɑ", "t", "oʊ"}));
  EXPECT_EQ(lex.entries[1].word, "TOMATO");
  // Upper-casing reaches beyond ASCII: ü becomes Ü.
  EXPECT_EQ(lex.entries[2].word, "ZÜRICH");
  // The two spaces after y act as one separator; an empty phoneme between them would make six.
  EXPECT_EQ(lex.entries[2].phonemes.size(), 5u);
}

TEST(LexiconWriter, BadLinesNameTheirLineNumber) {
  const struct {
    const char* text;
    const char* fragment;
  } cases[] = {
      {"good\tg\nbad line without tab\n", "lexicon line 2:"},
      {"\tp\n", "lexicon line 1: empty word"},
      {"# c\n\nword\t  \n", "lexicon line 3: no phonemes"},
      {"two words\tp\n", "lexicon line 1: the word 'two words' holds a space"},
      {"ok\tp\nbad\xff\tp\n", "lexicon line 2: the word is not valid UTF-8"},
  };
  for (const auto& c : cases) {
    sx_model::Lexicon lex;
    try {
      sx_model::parse_lexicon_text(c.text, lex);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
  }
}

TEST(LexiconWriter, RefusesWhatTheBlockCannotHold) {
  sx_model::Lexicon lex;
  lex.entries = {{"A", {"x"}}};
  EXPECT_THROW(sx_model::encode_lexicon_block(lex, {"y"}), std::runtime_error);  // not a symbol
  lex.extra_words = {"*", "B"};
  EXPECT_THROW(sx_model::encode_lexicon_block(lex, {"x"}), std::runtime_error);  // fewer pronunciations than words
  // Takes the surplus words out again, so the next refusal comes from the context rule.
  lex.extra_words = {};
  lex.context_rules = {{"C", 0, {}}};
  EXPECT_THROW(sx_model::encode_lexicon_block(lex, {"x"}), std::runtime_error);  // rule on an unknown word
  EXPECT_THROW(sx_model::builtin_lexicon("xx"), std::runtime_error);
}

// Pronunciations per word of the lexicon block written for `spec`: -1 for a
// word not in it.
std::vector<int32_t> pronunciation_counts(const sx_model::ModelSpec& spec, const std::vector<const char*>& words) {
  sx_model::Bytes block;
  sx_model::write_lexicon(spec, block);
  sx_lexicon_block_t decoded{};
  size_t cursor = 0;
  std::vector<int32_t> counts;
  EXPECT_EQ(sx_lexicon_block_decode(block.data().data(), block.size(), &cursor, nullptr, 0, nullptr, 0, &decoded),
            SX_STATUS_SUCCESS);
  for (const char* word : words) {
    // A block without a word list holds no word, so each result is then -1.
    const int32_t w = decoded.word_list != nullptr ? sx_lexicon_word_list_find(decoded.word_list, word) : -1;
    // Word w owns the sequences from first[w] up to, not including, first[w + 1]: with first = {0,
    // 2, 3}, word 0 has two pronunciations and word 1 has one.
    counts.push_back(w < 0 ? -1 : decoded.sequences->first[w + 1] - decoded.sequences->first[w]);
  }
  sx_lexicon_block_free(&decoded);
  return counts;
}

TEST(LexiconWriter, NounListsFromText) {
  std::vector<std::string> nouns;
  // The byte-order mark has to go before the # is looked for, or the first line would be taken as
  // a noun.
  sx_model::parse_noun_list_text("\xEF\xBB\xBF# masculine\nTag\r\n\n  MONAT \nÖLTANK\n", nouns);
  EXPECT_EQ(nouns, (std::vector<std::string>{"TAG", "MONAT", "ÖLTANK"}));
  try {
    sx_model::parse_noun_list_text("TAG\nZWEI WORTE\n", nouns);
    ADD_FAILURE() << "accepted two words on a line";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("noun list line 2:"), std::string::npos) << e.what();
  }
  EXPECT_THROW(sx_model::read_noun_list_file("/nonexistent/nouns.txt", nouns), std::runtime_error);

  // The lists come out of the block sorted, so the engine's binary search
  // finds every word.
  sx_model::ModelSpec spec = sx_model::make_spec("de");
  // These words are not in sorted order. The lookup returns the index of the list that holds a
  // word, hence the 1 expected below.
  spec.lexicon.noun_lists[1] = {"TAG", "MONAT", "ÖLTANK", "ABEND"};
  sx_model::Bytes block;
  sx_model::write_lexicon(spec, block);
  sx_lexicon_block_t decoded{};
  size_t cursor = 0;
  ASSERT_EQ(sx_lexicon_block_decode(block.data().data(), block.size(), &cursor, nullptr, 0, nullptr, 0, &decoded),
            SX_STATUS_SUCCESS);
  for (const char* word : {"TAG", "MONAT", "ÖLTANK", "ABEND"}) {
    EXPECT_EQ(sx_text_word_lists_find(decoded.word_lists, word), 1) << word;
  }
  EXPECT_EQ(sx_text_word_lists_find(decoded.word_lists, "HAUS"), 2);  // a built-in list stays
  sx_lexicon_block_free(&decoded);
}

TEST(LexiconWriter, UserWordsJoinTheModel) {
  sx_model::ModelSpec spec = sx_model::make_spec("en");
  sx_model::Lexicon more;
  sx_model::parse_lexicon_text("ZORBLAX\tz ɔ ɹ b l æ k s\nZORBLAX\tq9 z\n", more);
  sx_model::add_lexicon(spec, more);
  ASSERT_TRUE(spec.sub_langinf.symbols.has_value());
  // Vector equality covers the order as well as the names, so the two lists must still agree after
  // add_lexicon has appended phonemes.
  EXPECT_EQ(*spec.sub_langinf.symbols, spec.symbols());
  const std::vector<std::string>& symbols = spec.symbols();
  // New phonemes and the spelling table's phonemes are symbols now.
  for (const char* name : {"q9", "EY", "UW", "AH"}) {
    EXPECT_NE(std::find(symbols.begin(), symbols.end(), name), symbols.end()) << name;
  }
  EXPECT_EQ(pronunciation_counts(spec, {"ZORBLAX", "HELLO"}), (std::vector<int32_t>{2, 1}));
}

TEST(LexiconWriter, UserWordsReplaceTheBuiltInPronunciations) {
  sx_model::ModelSpec spec = sx_model::make_spec("en");
  sx_model::Lexicon more;
  sx_model::parse_lexicon_text("READ\tR IY D Z\n", more);
  sx_model::add_lexicon(spec, more);  // READ's context rule goes with its old pronunciations
  // READ keeps only the new pronunciation; THE, not in the file, keeps both.
  EXPECT_EQ(pronunciation_counts(spec, {"READ", "THE"}), (std::vector<int32_t>{1, 2}));
}

}  // namespace
