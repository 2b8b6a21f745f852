// The Japanese tokeniser over the generated test dictionary, and over
// hand-built node chains for shapes that dictionary cannot produce.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>

#include <string>
#include <vector>

#include "analyzer/morph.h"
#include "base/error.h"
#include "modelwriter/analyzer.h"
#include "normalizers/fuzz/ja_tokenizer_target.h"
#include "support/error_stack.h"
#include "text/frontend.h"
#include "text/kana.h"
#include "text/normalizers/ja/ja_tokenizer.h"
#include "text/tokenizer.h"

namespace {

// "text/reading/type/kind/space" rows of a list, or "(none)".
std::string show(const sx_text_token_list_t* list) {
  if (list == nullptr) return "(none)";
  std::string s;
  for (const sx_text_token_t* t = list->head; t != nullptr; t = t->next) {
    if (!s.empty()) s += " | ";
    if (strcmp(t->text, " ") == 0) {
      s += "_";
      continue;
    }
    s += t->text;
    if (t->reading != nullptr) s += std::string("=") + t->reading;
    s += '/';
    s += std::to_string(t->type);
    if (t->kind == SX_TEXT_TOKEN_KIND_SYMBOL) s += "S";
    if (t->kind == SX_TEXT_TOKEN_KIND_CUSTOM) s += std::string("C{") + t->custom_phonemes + "}";
  }
  return s;
}

// The model's symbol inventory, for the phonemes of custom groups.
struct Langinf {
  char n[2] = {'n', 0}, e[2] = {'e', 0}, k[2] = {'k', 0}, o[2] = {'o', 0};
  char* names[4] = {n, e, k, o};
  sx_string_list_t symbols{4, names};
  sx_vesk_langinf_t record{{'j', 'a', 0}, nullptr, &symbols, nullptr};
};

class JaTokenizer : public ::testing::Test {
 protected:
  void SetUp() override {
    sx_error_stack_begin_call();
    data_ = sx_model::analyzer_data(sx_model::analyzer_ja_spec());
    const char* cursor = reinterpret_cast<const char*>(data_.data().data());
    ASSERT_EQ(sx_norm_ja_tokenizer_create(SX_TEXT_LANGUAGE_JA, &langinf_.record, &cursor,
                                          cursor + data_.size(), &ctx_),
              SX_STATUS_SUCCESS);
  }
  void TearDown() override { sx_norm_ja_tokenizer_free(ctx_); }

  std::string run(const char* text, int spaces, int clean, int convert) {
    sx_text_token_list_t* list = nullptr;
    sx_status_t s = sx_norm_ja_tokenize(ctx_, text, spaces, clean, convert, &list);
    std::string out = s == SX_STATUS_SUCCESS ? show(list) : "status " + std::to_string(s);
    if (s != SX_STATUS_SUCCESS) {
      EXPECT_EQ(list, nullptr);
    }
    sx_text_token_list_free(list);
    return out;
  }

  Langinf langinf_;
  sx_model::Bytes data_;
  sx_norm_ja_tokenizer_t* ctx_ = nullptr;
};

// Rows: text, flags (spaces, clean, convert), tokens as
// text=reading/type (S symbol, C custom with its phonemes), "_" a separator.
TEST_F(JaTokenizer, TokensFromTheAnalyser) {
  struct Case {
    const char* text;
    int spaces, clean, convert;
    const char* tokens;
  } cases[] = {
      {"", 1, 0, 1, "(none)"},
      {"   ", 1, 1, 1, ""},
      {"私は猫", 1, 0, 1, "私=ワタシ/1 | _ | は=ワ/1 | _ | 猫=ネコ/1 | _"},
      {"私は猫", 0, 0, 1, "私=ワタシ/1 | は=ワ/1 | 猫=ネコ/1"},
      // An unknown ideograph word: no reading; kana with a short feature reads itself.
      {"鯖は", 0, 0, 1, "鯖/0 | は=ワ/1"},
      {"こんにちは", 0, 0, 1, "こんにちは=こんにちは/1"},
      // Full-width Latin and digits: a non-Japanese run, ASCII with convert.
      {"猫ｒａｍｅｎ１２", 0, 0, 1, "猫=ネコ/1 | ramen12/0"},
      {"猫ｒａｍｅｎ１２", 0, 0, 0, "猫=ネコ/1 | ｒａｍｅｎ１２/0"},
      {"猫 abc def犬", 1, 0, 1, "猫=ネコ/1 | _ | abc/0 | _ | def/0 | _ | 犬=イヌ/1 | _"},
      {"50%です", 0, 0, 1, "50%/0 | です=デス/1"},
      {"猫。", 0, 0, 1, "猫=ネコ/1 | 。/0S"},
      // "・" is dropped only when converting.
      {"猫・犬", 0, 0, 1, "猫=ネコ/1 | 犬=イヌ/1"},
      {"猫・犬", 0, 0, 0, "猫=ネコ/1 | ・=・/1 | 犬=イヌ/1"},
      // A custom group the analyser splits into several nodes: one token.
      {"{東京|n e k o}は", 1, 0, 1, "東京/0C{n e k o} | _ | は=ワ/1 | _"},
      // U+3000 anywhere, also last, is a space.
      {"私\xE3\x80\x80猫\xE3\x80\x80", 0, 0, 1, "私=ワタシ/1 | 猫=ネコ/1"},
      {"\xE3\x80\x80", 0, 0, 1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.text, c.spaces, c.clean, c.convert), c.tokens) << c.text;
    EXPECT_TRUE(sx_test::take_error_messages().empty()) << c.text;
  }
}

// Malformed groups are caught by the input check; a "|" outside a group
// that the check lets through by the walk. Status 3 and no list.
TEST_F(JaTokenizer, MalformedGroupsFail) {
  const std::vector<std::string> check{sx_test::message(544, "Custom pronunciation formatting is invalid."),
                                       sx_test::tag("b14100d")};
  const std::vector<std::string> walk{sx_test::message(101, "Argument `text` is invalid.")};
  struct Case {
    const char* text;
    const std::vector<std::string>& messages;
  } cases[] = {{"{猫|n|e}", check}, {"猫{猫", check}, {"{猫n}", check}, {"猫}は", check}, {"猫|は", walk}};
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.text, 1, 1, 1), "status 3") << c.text;
    EXPECT_EQ(sx_test::take_error_messages(), c.messages) << c.text;
  }
}

// Node chains the dictionary cannot make: a group's "}" merged into a longer
// node (the walk resumes at the first node after the group, and stops at the
// chain's end; a node that begins with the "}" is read on after it), a "{"
// merged into a node of text, a node past the text's end, stray "|" and "}".
TEST_F(JaTokenizer, HandBuiltChains) {
  struct Node {
    int start, length, category, kind;
    const char* feature;
  };
  struct Case {
    const char* work;
    std::vector<Node> nodes;
    const char* tokens;
  } cases[] = {
      {"{ab|neko}c猫", {{0, 4, 3, 1, "*"}, {4, 6, 5, 1, "*"}, {10, 3, 2, 0, "a,b,c,d,e,f,g,h,ネコ"}},
       "ab/0C{neko} | _ | 猫=ネコ/1 | _"},
      {"{a|b}c", {{0, 3, 3, 1, "*"}, {3, 3, 5, 1, "*"}}, "a/0C{b} | _"},
      // A group right after a group, or after text, in the same node.
      {"{ab|n}{cd|o}", {{0, 4, 3, 1, "*"}, {4, 1, 5, 1, "*"}, {5, 2, 3, 1, "*"}, {7, 5, 5, 1, "*"}},
       "ab/0C{n} | _ | cd/0C{o} | _"},
      {"x\xE3\x80\x82{ab|n}", {{0, 1, 5, 1, "*"}, {1, 4, 3, 1, "*"}, {5, 5, 5, 1, "*"}},
       "x/0 | \xE3\x80\x82/0S | _ | ab/0C{n} | _"},
      // Text after a group in the node of its "}".
      {"{ab|n}x\xE7\x8C\xAB", {{0, 5, 3, 1, "*"}, {5, 2, 3, 1, "*"}, {7, 3, 2, 0, "a,b,c,d,e,f,g,h,ネコ"}},
       "ab/0C{n} | _ | x/0 | _ | 猫=ネコ/1 | _"},
      // An unknown word of trailing spaces reaches past the text's end.
      {"猫 ", {{0, 3, 2, 0, "a,b,c,d,e,f,g,h,ネコ"}, {4, 2, 1, 1, "*"}}, "猫=ネコ/1 | _"},
      {"|a", {{0, 2, 3, 1, "*"}}, "status 3"},
      {"}a", {{0, 2, 3, 1, "*"}}, "status 3"},
  };
  for (const Case& c : cases) {
    std::vector<morph_node_t> chain(c.nodes.size() + 2);
    for (size_t i = 0; i < chain.size(); ++i) {
      chain[i].next = i + 1 < chain.size() ? &chain[i + 1] : nullptr;
      chain[i].kind = i == 0 ? MORPH_BOS_NODE : i + 1 == chain.size() ? MORPH_EOS_NODE : 0;
      chain[i].surface = c.work;
      chain[i].feature = "";
    }
    for (size_t i = 0; i < c.nodes.size(); ++i) {
      morph_node_t& n = chain[i + 1];
      n.surface = c.work + c.nodes[i].start;
      n.length = static_cast<uint16_t>(c.nodes[i].length);
      n.category = static_cast<uint8_t>(c.nodes[i].category);
      n.kind = static_cast<uint8_t>(c.nodes[i].kind);
      n.feature = c.nodes[i].feature;
    }
    sx_text_token_list_t* list = nullptr;
    sx_status_t s = sx_norm_ja_tokenize_nodes(ctx_, c.work, chain.data(), 1, 0, 1, &list);
    EXPECT_EQ(s == SX_STATUS_SUCCESS ? show(list) : "status " + std::to_string(s), c.tokens) << c.work;
    sx_text_token_list_free(list);
    sx_test::take_error_messages();
  }
}

TEST_F(JaTokenizer, StreamConversionPass) {
  sx_text_token_list_t* list = nullptr;
  ASSERT_EQ(sx_norm_ja_tokenize(ctx_, "猫・ｒａｍｅｎ", 1, 1, 0, &list), SX_STATUS_SUCCESS);
  ASSERT_EQ(sx_norm_ja_convert_token_texts(list), SX_STATUS_SUCCESS);
  EXPECT_EQ(show(list), "猫=ネコ/1 | _ | _ | ramen/0 | _");
  sx_text_token_list_free(list);
}

// Characters the kana converter has no row for never reach a reading. With
// the test data, and with data written before U+30A0 had a class of its own
// (where a run of it, or of it and other unlisted characters, is one node),
// a node with nothing the converter reads is dropped like a lone "゠", and
// every reading left converts.
TEST(JaReadings, HoldOnlyWhatTheKanaConverterReads) {
  sx_error_stack_begin_call();
  sx_model::AnalyzerSpec older = sx_model::analyzer_ja_spec();
  older.categories.pop_back();
  older.unknown.pop_back();
  older.ranges.erase(std::remove_if(older.ranges.begin(), older.ranges.end(),
                                    [](const sx_model::AnalyzerCharRange& r) { return r.first == 0x30A0; }),
                     older.ranges.end());
  const struct {
    const char* text;
    const char* tokens;
  } cases[] = {
      {"゠゠です", "です=デス/1"},
      {"猫゠゠猫", "猫=ネコ/1 | 猫=ネコ/1"},
      {"₩゠猫", "猫=ネコ/1"},
      {"³゠猫", "猫=ネコ/1"},
  };
  auto open = [](const sx_model::AnalyzerSpec& spec) {
    const sx_model::Bytes data = sx_model::analyzer_data(spec);
    const char* cursor = reinterpret_cast<const char*>(data.data().data());
    sx_norm_ja_tokenizer_t* ctx = nullptr;
    EXPECT_EQ(sx_norm_ja_tokenizer_create(SX_TEXT_LANGUAGE_JA, nullptr, &cursor, cursor + data.size(), &ctx),
              SX_STATUS_SUCCESS);
    return ctx;
  };
  for (const sx_model::AnalyzerSpec& spec : {sx_model::analyzer_ja_spec(), older}) {
    sx_norm_ja_tokenizer_t* ctx = open(spec);
    ASSERT_NE(ctx, nullptr);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.text);
      sx_text_token_list_t* list = nullptr;
      ASSERT_EQ(sx_norm_ja_tokenize(ctx, c.text, 0, 0, 1, &list), SX_STATUS_SUCCESS);
      // "₩" and "³" go to the basic tokeniser when they are nodes of their own.
      std::string shown = show(list);
      for (const char* foreign : {"₩/0 | ", "³/0 | "}) {
        if (shown.rfind(foreign, 0) == 0) shown.erase(0, strlen(foreign));
      }
      EXPECT_EQ(shown, c.tokens);
      for (const sx_text_token_t* t = list->head; t != nullptr; t = t->next) {
        int32_t count = 0;
        if (t->reading != nullptr) {
          EXPECT_EQ(sx_phonemizer_kana_to_phonemes(t->reading, &count, nullptr, 0), SX_STATUS_SUCCESS);
        }
      }
      sx_text_token_list_free(list);
    }
    sx_norm_ja_tokenizer_free(ctx);
  }
  // A dictionary reading is kept to its kana as well.
  morph_node_t chain[3] = {};
  const char* work = "ア";
  for (int i = 0; i < 3; ++i) {
    chain[i].next = i < 2 ? &chain[i + 1] : nullptr;
    chain[i].kind = i == 0 ? MORPH_BOS_NODE : i == 2 ? MORPH_EOS_NODE : MORPH_NORMAL_NODE;
    chain[i].surface = work;
    chain[i].feature = "";
  }
  chain[1].length = 3;
  chain[1].category = 7;
  chain[1].feature = "a,b,c,d,e,f,g,h,ア゠X";
  sx_norm_ja_tokenizer_t* ctx = open(sx_model::analyzer_ja_spec());
  ASSERT_NE(ctx, nullptr);
  sx_text_token_list_t* list = nullptr;
  ASSERT_EQ(sx_norm_ja_tokenize_nodes(ctx, work, chain, 0, 0, 1, &list), SX_STATUS_SUCCESS);
  EXPECT_EQ(show(list), "ア=ア/1");
  sx_text_token_list_free(list);
  sx_norm_ja_tokenizer_free(ctx);
  EXPECT_TRUE(sx_test::take_error_messages().empty());
}

TEST(JaScan, KanaAndIdeographs) {
  sx_error_stack_begin_call();
  struct Case {
    const char* text;
    int kana, ideograph;
    sx_status_t status;
  } cases[] = {
      {"abc", 0, 0, SX_STATUS_SUCCESS}, {"かな", 1, 0, SX_STATUS_SUCCESS}, {"漢字", 0, 1, SX_STATUS_SUCCESS},
      {"aカ字", 1, 1, SX_STATUS_SUCCESS}, {"。ｒ", 0, 0, SX_STATUS_SUCCESS},
      {"\x80", 0, 0, SX_STATUS_INVALID_ARGUMENT},
  };
  for (const Case& c : cases) {
    int kana = -1, ideograph = -1;
    EXPECT_EQ(sx_text_scan_japanese(c.text, (int32_t)strlen(c.text), &kana, &ideograph), c.status) << c.text;
    if (c.status == SX_STATUS_SUCCESS) {
      EXPECT_EQ(kana, c.kana) << c.text;
      EXPECT_EQ(ideograph, c.ideograph) << c.text;
    }
  }
  EXPECT_EQ(sx_test::take_error_messages(), std::vector<std::string>{sx_test::tag("88ddee3")});
}

// The front end's holder builds the analyser from the model bytes and frees
// it; without analyser data it fails with 311 and status 2, tagged
// "9baa72c".
TEST(JaHolder, BuiltFromModelData) {
  sx_error_stack_begin_call();
  sx_model::Bytes data = sx_model::analyzer_data(sx_model::analyzer_ja_spec());
  sx_text_tokenizer_t* holder = nullptr;
  ASSERT_EQ(sx_text_tokenizer_create(SX_TEXT_LANGUAGE_JA, nullptr, data.data().data(), data.size(), &holder),
            SX_STATUS_SUCCESS);
  sx_text_token_list_t* list = nullptr;
  ASSERT_EQ(sx_text_tokenizer_tokenize(holder, "私は猫", 0, 1, 0, 0, 0, &list), SX_STATUS_SUCCESS);
  EXPECT_EQ(show(list), "私=ワタシ/1 | _ | は=ワ/1 | _ | 猫=ネコ/1");
  EXPECT_EQ(list->tail->space_follows, 0);
  sx_text_token_list_free(list);
  sx_text_tokenizer_free(holder);

  EXPECT_EQ(sx_text_tokenizer_create(SX_TEXT_LANGUAGE_JA, nullptr, nullptr, 0, &holder), SX_STATUS_IO_ERROR);
  EXPECT_EQ(holder, nullptr);
  const std::string nothing_usable = sx_test::message(311, "Sorvantix Error.");
  const std::vector<std::string> failed{nothing_usable, sx_test::tag("9baa72c")};
  EXPECT_EQ(sx_test::take_error_messages(), failed);
  const uint8_t junk[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(sx_text_tokenizer_create(SX_TEXT_LANGUAGE_JA, nullptr, junk, sizeof junk, &holder), SX_STATUS_IO_ERROR);
  EXPECT_EQ(holder, nullptr);
  std::vector<std::string> messages = sx_test::take_error_messages();
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(messages.end() - 2, messages.end()), failed);
}

// A bounded run of the fuzz target: texts mixing the fixture's words, kana,
// full-width forms, braces and bars, and bytes that begin no character.
TEST(JaFuzzSmoke, Tokenizer) {
  static const char* const pieces[] = {"東京都", "は", "猫", "ｒａｍ", "１２", "・", "{", "|", "}", "n e", " ",
                                       "\xE3\x80\x80", "50%", "。", "鯖", "\x80", "\xE3\x81", "abc", "ー", "\t"};
  uint64_t state = 7;
  auto next = [&] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  int listed = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string input(1, static_cast<char>(next() & 15));
    const int n = static_cast<int>(next() % 8);
    for (int k = 0; k < n; ++k) input += pieces[next() % (sizeof pieces / sizeof pieces[0])];
    listed += sx_fuzz::ja_tokenize(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  }
  EXPECT_GT(listed, 300);
  sx_test::take_error_messages();
}

}  // namespace
