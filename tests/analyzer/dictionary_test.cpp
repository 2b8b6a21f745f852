#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "analyzer/char_property.h"
#include "analyzer/dictionary.h"
#include "modelwriter/analyzer.h"

namespace {

using Morph::DoubleArray;

// A dictionary opened from an image of tokens with keys `keys` (one token
// each, in the given order of values 0, 1, ...).
struct OpenDictionary {
  sx_model::Bytes image;
  Morph::Dictionary dic;
  bool ok = false;

  explicit OpenDictionary(const std::vector<std::string>& keys) {
    std::vector<sx_model::AnalyzerToken> tokens;
    for (const std::string& k : keys) tokens.push_back({k, 0, 0, 0, 0, "f," + k});
    image = sx_model::analyzer_dictionary_image(tokens, 0, 1, 1, "UTF-8");
    Morph::DataCursor c = {reinterpret_cast<const char*>(image.data().data()),
                           reinterpret_cast<const char*>(image.data().data()) + image.size()};
    ok = dic.open(&c);
    EXPECT_EQ(c.pos, c.end);
  }
  // The key of token run `value` (its feature text after "f,").
  std::string key_of(int value) const { return dic.feature(*dic.token(value)) + 2; }
};

TEST(Trie, ExactAndPrefixWalks) {
  OpenDictionary d({"x", "xyz", "xyzw"});
  ASSERT_TRUE(d.ok);
  const DoubleArray& trie = d.dic.trie();
  EXPECT_EQ(trie.find_exact("xy", 2, 0).value, -1);  // only a prefix of stored keys
  EXPECT_EQ(trie.find_exact("xyzwv", 5, 0).value, -1);
  EXPECT_EQ(d.key_of(trie.find_exact("xyz", 0, 0).value), "xyz");  // length 0: up to the NUL

  DoubleArray::result_pair_type r[4];
  ASSERT_EQ(trie.find_prefixes("xyz", r, 4, 3, 0), 2u);
  EXPECT_EQ(r[0].length, 1u);
  EXPECT_EQ(r[1].length, 3u);
  EXPECT_EQ(d.key_of(r[1].value), "xyz");
  // More matches than room: the full count, only the first results written.
  r[1].length = 99;
  EXPECT_EQ(trie.find_prefixes("xyzw", r, 1, 4, 0), 3u);
  EXPECT_EQ(r[0].length, 1u);
  EXPECT_EQ(r[1].length, 99u);
}

TEST(Trie, MultiByteKeysAndHighBytes) {
  const std::vector<std::string> keys = {"東京", "東", "京", "東京都", "都", "ラーメン", "\xff\x80", "\x7f"};
  OpenDictionary d(keys);
  ASSERT_TRUE(d.ok);
  DoubleArray::result_pair_type r[8];
  const std::string text = "東京都に";
  ASSERT_EQ(d.dic.trie().find_prefixes(text.c_str(), r, 8, text.size(), 0), 3u);
  EXPECT_EQ(d.key_of(r[0].value), "東");
  EXPECT_EQ(d.key_of(r[1].value), "東京");
  EXPECT_EQ(d.key_of(r[2].value), "東京都");
  for (const std::string& k : keys) EXPECT_EQ(d.key_of(d.dic.trie().find_exact(k.c_str(), k.size(), 0).value), k);
}

TEST(Trie, BuilderRejectsBadKeys) {
  EXPECT_THROW(sx_model::build_double_array({{"", 1}}), std::invalid_argument);
  EXPECT_THROW(sx_model::build_double_array({{"b", 1}, {"a", 2}}), std::invalid_argument);
  EXPECT_THROW(sx_model::build_double_array({{"a", -1}}), std::invalid_argument);
}

TEST(Dictionary, TokenRunsAndCursor) {
  // A run of three homographs after two other keys.
  std::vector<sx_model::AnalyzerToken> tokens = {
      {"a", 0, 0, 0, 1, "a"}, {"b", 0, 0, 0, 2, "b1"}, {"b", 0, 0, 0, 3, "b2"}, {"b", 0, 0, 0, 4, "b3"}};
  sx_model::Bytes image = sx_model::analyzer_dictionary_image(tokens, 1, 1, 1, "EUC-JP");
  Morph::Dictionary dic;
  Morph::DataCursor c = {reinterpret_cast<const char*>(image.data().data()), nullptr};
  c.end = c.pos + image.size();
  ASSERT_TRUE(dic.open(&c));  // type 1 is only refused in the system role
  EXPECT_EQ(dic.type(), 1u);
  EXPECT_STREQ(dic.charset(), "EUC-JP");
  const int v = dic.trie().find_exact("b", 1, 0).value;
  EXPECT_EQ(v, (1 << 8) | 3);
  ASSERT_EQ(dic.token_size(v), 3u);
  EXPECT_EQ(dic.token(v)[2].word_cost, 4);
  EXPECT_STREQ(dic.feature(dic.token(v)[1]), "b2");

  // The cursor passes a rejected image too (bad version).
  image.data()[4 + 4] = 101;
  Morph::DataCursor c2 = {reinterpret_cast<const char*>(image.data().data()), nullptr};
  c2.end = c2.pos + image.size() + 3;
  EXPECT_FALSE(dic.open(&c2));
  EXPECT_EQ(c2.pos, c2.end - 3);
}

TEST(CharProperty, Decoders) {
  struct Case {
    int charset;
    const char* bytes;
    size_t n;
    uint32_t code;
    size_t mblen;
  };
  const Case cases[] = {
      {Morph::UTF8, "\xE3\x81\x82", 3, 0x3042, 3},
      {Morph::UTF8, "\xC3", 1, 0, 1},                    // lone lead at the end
      {Morph::UTF8, "\xF0\x9F\x98\x80", 4, 0, 4},        // outside the 16-bit range
      {Morph::UTF8, "\xE3\x81", 2, 0, 1},                // truncated
      {Morph::UTF8, "\xC3\xA9", 2, 0xE9, 2},
      {Morph::UTF8, "\xFC\x80\x80\x80\x80\x80", 6, 0, 6},
      {Morph::UTF8, "\x80", 1, 0, 1},                    // stray continuation byte
      {Morph::UTF8, "A", 1, 'A', 1},
      {Morph::EUC_JP, "\x8F\xA1\xA2", 3, 0x4E02, 3},
      {Morph::EUC_JP, "\x8F\xA0\x9F", 3, 0x8F, 1},       // k = 0xA09F is no three-byte code
      {Morph::EUC_JP, "\xA4\xA2", 2, 0x3042, 2},
      {Morph::EUC_JP, "\xA1\xC1", 2, 0x301C, 2},
      {Morph::EUC_JP, "\xA9\xA1", 2, 0x20AC, 2},
      {Morph::EUC_JP, "\x8E\xB1", 2, 0xFF71, 2},
      {Morph::EUC_JP, "\xA4", 1, 0xA4, 1},               // trailing lone lead byte
      {Morph::CP932, "\xB1", 1, 0xFF71, 1},
      {Morph::CP932, "\xDF", 1, 0xFF9F, 1},
      {Morph::CP932, "\x82\xA0", 2, 0x3042, 2},
      {Morph::CP932, "\x81\x60", 2, 0xFF5E, 2},
      {Morph::CP932, "\x87\x40", 2, 0x2460, 2},
      {Morph::CP932, "\xFA\x40", 2, 0x2170, 2},
      {Morph::CP932, "\xA0\x41", 2, 0, 2},
      {Morph::CP932, "\xF0\x40", 2, 0, 2},               // user-defined area: unmapped
      {Morph::UTF16LE, "\x42\x30", 2, 0x3042, 2},
      {Morph::UTF16, "\x00\xFF", 2, 0xFF00, 2},
      {Morph::UTF16LE, "\x42", 1, 0, 1},
      {Morph::UTF16BE, "\x30\x42", 2, 0x3042, 2},
      {Morph::ASCII, "\xE3\x81", 2, 0xE3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "charset " << c.charset << " first byte " << (c.bytes[0] & 0xFF));
    // The bytes sit in a buffer of exactly their size, so the sanitizer
    // catches any read past the end bound.
    std::vector<char> buf(c.bytes, c.bytes + c.n);
    size_t mblen = 0;
    EXPECT_EQ(Morph::decode_char(c.charset, buf.data(), buf.data() + buf.size(), &mblen), c.code);
    EXPECT_EQ(mblen, c.mblen);
  }
}

TEST(CharProperty, CharsetNames) {
  struct Case {
    const char* name;
    int code;
  };
  const Case cases[] = {
      {"UTF-8", Morph::UTF8},     {"Utf8", Morph::UTF8},       {"utf 8", Morph::UTF8},
      {"", Morph::UTF8},          {"SJIS", Morph::CP932},      {"shift_jis", Morph::CP932},
      {"cp932", Morph::CP932},    {"EUC-JP", Morph::EUC_JP},   {"euc", Morph::EUC_JP},
      {"utf-16", Morph::UTF16},   {"UTF_16LE", Morph::UTF16LE}, {"utf16be", Morph::UTF16BE},
      {"ASCII", Morph::ASCII},    {"latin1", Morph::UTF8},
  };
  for (const Case& c : cases) EXPECT_EQ(Morph::charset_code_of(c.name), c.code) << c.name;
}

TEST(CharProperty, GeneratedCodeTable) {
  // Rows from the published mappings the generated table must reproduce.
  EXPECT_EQ(Morph::morph_charset_table(0, 0xA1A2 - 0xA0A0), 0x4E02);
  EXPECT_EQ(Morph::morph_charset_table(1, 0xA4A2), 0x3042);
  EXPECT_EQ(Morph::morph_charset_table(1, 0xB0A1), 0x4E9C);  // 亜
  EXPECT_EQ(Morph::morph_charset_table(1, 0xA1A1), 0x3000);
  EXPECT_EQ(Morph::morph_charset_table(2, 0x889F), 0x4E9C);  // 亜
  EXPECT_EQ(Morph::morph_charset_table(2, 0x8140), 0x3000);
  EXPECT_EQ(Morph::morph_charset_table(2, 0xA0), 0);
  EXPECT_EQ(Morph::morph_charset_table(2, 0x41), 0);  // one-byte ASCII is not in the table
  EXPECT_EQ(Morph::morph_charset_table(3, 0), 0);
  EXPECT_EQ(Morph::morph_charset_table(0, 0x10000), 0);
}

TEST(CharProperty, ImageChecksAndStepping) {
  const sx_model::AnalyzerSpec spec = sx_model::analyzer_ja_spec();
  sx_model::Bytes image = sx_model::analyzer_char_property_image(spec.categories, spec.ranges);
  const char* base = reinterpret_cast<const char*>(image.data().data());
  Morph::CharProperty cp;
  Morph::DataCursor c = {base, base + image.size()};
  ASSERT_TRUE(cp.open(&c));
  EXPECT_EQ(c.pos, c.end);
  ASSERT_EQ(cp.size(), 12u);
  EXPECT_STREQ(cp.name(7), "KATAKANA");
  // U+30A0 sits in a class of its own, apart from the katakana after it.
  EXPECT_STREQ(cp.name(cp.char_info(0x30A0).default_category), "DOUBLEHYPHEN");
  EXPECT_EQ(cp.char_info(0x30A1).default_category, 7u);

  // Two spaces and a kanji: stepping from the space class stops at the kanji.
  const std::string text = "  猫";
  Morph::CharClassInfo last;
  size_t mblen = 0, count = 0;
  const char* stop = cp.skip_same_kind(text.data(), text.data() + text.size(), cp.char_info(0x20), &last,
                                       &mblen, &count);
  EXPECT_EQ(stop, text.data() + 2);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(mblen, 3u);
  EXPECT_EQ(last.default_category, 2u);
  // U+FFFF has no table entry and is classified like code 0.
  EXPECT_EQ(cp.char_info(0xFFFF).default_category, cp.char_info(0).default_category);
}

}  // namespace
