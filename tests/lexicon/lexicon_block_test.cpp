/*
 * Checks the decoder of the packed lexicon block, which holds four parts in a row: a word list,
 * pronunciations, a value tree and noun lists. Most tests build a block with the model writer's
 * encoders, decode it and compare the arrays with the source lexicon; others patch bytes or
 * assemble parts by hand to reach layouts the encoder would not give. Failing input must yield an
 * error status and the tag of the part at fault. The fixture empties the error stack first,
 * because those checks compare the whole message list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/error.h"
#include "modelwriter/lexicon.h"
#include "support/error_stack.h"
#include "text/lexicon.h"

using sx_model::Bytes;

namespace {

class Lexicon : public ::testing::Test {
 protected:
  void SetUp() override {
    sx_error_stack_begin_call();
    sx_test::take_error_messages();
  }
};

// Copies the strings, so the result outlives the block. A count of 0 never touches `words`, which
// may then be null.
std::vector<std::string> words_of(char** words, int32_t count) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < count; ++i) out.emplace_back(words[i]);
  return out;
}

// Pronunciations of word w as id vectors, in table order.
std::vector<std::vector<int32_t>> pronunciations(const sx_lexicon_sequences_t* seq, int32_t w) {
  std::vector<std::vector<int32_t>> out;
  // Two levels of ranges: first[w] to first[w + 1] selects pronunciations, and offsets[p] to
  // offsets[p + 1] selects the ids of one. In the worked example word 0 has none and word 1 has
  // one, so READ (word 2) covers p = 1 and 2. Both arrays need one closing entry past the last
  // item.
  for (int32_t p = seq->first[w]; p < seq->first[w + 1]; ++p) {
    out.emplace_back(seq->ids + seq->offsets[p], seq->ids + seq->offsets[p + 1]);
  }
  return out;
}

// Decodes a whole block; checks that nothing leaks on either path.
struct Decoded {
  sx_status_t status = SX_STATUS_SUCCESS;
  // Zeroed so that the destructor can free it whether or not decoding succeeded, or was ever
  // reached.
  sx_lexicon_block_t block{};
  size_t cursor = 0;
  ~Decoded() { sx_lexicon_block_free(&block); }
};

void decode(const std::vector<uint8_t>& bytes, Decoded* out) {
  out->cursor = 0;
  // Passes no language lists; the index arrays have their own test, which calls the decoder
  // directly.
  out->status = sx_lexicon_block_decode(bytes.data(), bytes.size(), &out->cursor, nullptr, 0, nullptr, 0,
                                        &out->block);
}

// The symbol named s<i>.
std::string symbol(int i) {
  std::string s = "s";
  s += std::to_string(i);
  return s;
}

// The worked example: five words, READ and THE with two pronunciations each,
// a value tree READ -> THE selecting variant 1, and three noun lists.
sx_model::Lexicon example_lexicon(std::vector<std::string>* symbols) {
  symbols->clear();
  // Ids count from 1: s1 sits at position 0 and has id 1, so the numbers given to ids() below are
  // the ids expected after decoding.
  for (int i = 1; i <= 11; ++i) symbols->push_back(symbol(i));
  auto ids = [](std::vector<int> v) {
    std::vector<std::string> names;
    for (int i : v) names.push_back(symbol(i));
    return names;
  };
  sx_model::Lexicon lex;
  // READ's variants are given with 8 3 4 before 8 2 4, so the decoded order shows that the ids
  // were sorted and not kept as entered.
  lex.entries = {{"HELLO", ids({5, 2, 7, 9})}, {"READ", ids({8, 3, 4})}, {"READ", ids({8, 2, 4})},
                 {"THE", ids({6, 1})},         {"THE", ids({6, 3})},      {"WORLD", ids({10, 11, 8, 7, 4})}};
  // A word without a pronunciation. It still takes a place in the word list, and as '*' sorts
  // before the letters it becomes word 0 and shifts HELLO to 1.
  lex.extra_words = {"*"};
  lex.context_rules = {{"READ", 0, {{"THE", 1, {}}}}};
  lex.noun_lists = {{{"MAISON"}, {"PAIN", "LIVRE"}, {}}};
  return lex;
}

TEST_F(Lexicon, ReadBitsAcrossWordBoundaries) {
  // Width 7 at index 4 takes bits 28..34: four low bits from word 0, three
  // high bits from word 1.
  const uint32_t words[2] = {0xA0000000u, 0x00000005u};
  // Word 0 shifted right by 28 gives 0xA, the low three bits of word 1 give 5, and 5 << 4 | 0xA is
  // 0x5A.
  EXPECT_EQ(sx_lexicon_read_bits(words, 4, 7), 0x5Au);
  // Unaligned start address.
  uint8_t raw[9] = {0xFF, 0x00, 0x00, 0x00, 0xA0, 0x05, 0x00, 0x00, 0x00};
  // The same two words in little-endian bytes, one byte into the array, must give the same value.
  EXPECT_EQ(sx_lexicon_read_bits(raw + 1, 4, 7), 0x5Au);
  const uint32_t ones[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
  // Index 1 at width 31 covers bits 31 to 61, so it takes one bit from word 0 and thirty from word
  // 1.
  EXPECT_EQ(sx_lexicon_read_bits(ones, 1, 31), 0x7FFFFFFFu);
  // The very last bit of the array: the reader must not need a third word to get it.
  EXPECT_EQ(sx_lexicon_read_bits(ones, 63, 1), 1u);
}

TEST_F(Lexicon, WordListBytesArePinned) {
  const Bytes part = sx_model::encode_word_list_part({"*", "HELLO", "READ", "THE", "WORLD"});
  // The header gives 0x28 = 40 bytes in all and 0x18 = 24 nodes: the root, 18 letters and 5 end
  // nodes. Eight bytes of shape bits follow, then one character per node, with 0 for the root and
  // the ends. In the shape, lowest bit first, 0 opens a node and 1 closes it: 0x18 starts 0 0 0 1
  // 1, which is root, '*', its end node, and two closings.
  const std::vector<uint8_t> expected = {
      0x28, 0, 0, 0, 0x18, 0, 0, 0, 0x18, 0xf8, 0xc1, 0x87, 0x07, 0xfe, 0x00, 0x00,
      0x00, 0x2a, 0x00, 0x48, 0x45, 0x4c, 0x4c, 0x4f, 0x00, 0x52, 0x45, 0x41, 0x44, 0x00,
      0x54, 0x48, 0x45, 0x00, 0x57, 0x4f, 0x52, 0x4c, 0x44, 0x00};
  EXPECT_EQ(part.data(), expected);
}

TEST_F(Lexicon, WorkedExampleRoundTrip) {
  std::vector<std::string> symbols;
  const Bytes bytes = sx_model::encode_lexicon_block(example_lexicon(&symbols), symbols);
  ASSERT_EQ(bytes.size(), 164u);
  Decoded d;
  decode(bytes.data(), &d);
  // Fatal on failure, because the pointers read below are set only by a successful decode.
  ASSERT_EQ(d.status, SX_STATUS_SUCCESS) << testing::PrintToString(sx_test::take_error_messages());
  EXPECT_EQ(d.cursor, 164u);
  const sx_lexicon_word_list_t* wl = d.block.word_list;
  EXPECT_EQ(words_of(wl->words, wl->count), (std::vector<std::string>{"*", "HELLO", "READ", "THE", "WORLD"}));
  const sx_lexicon_sequences_t* seq = d.block.sequences;
  EXPECT_EQ(seq->pronunciation_count, 6);
  using P = std::vector<std::vector<int32_t>>;
  // Word 0 is "*", which has an entry in the ranges but an empty one.
  EXPECT_EQ(pronunciations(seq, 0), P{});
  EXPECT_EQ(pronunciations(seq, 1), (P{{5, 2, 7, 9}}));
  EXPECT_EQ(pronunciations(seq, 2), (P{{8, 2, 4}, {8, 3, 4}}));
  EXPECT_EQ(pronunciations(seq, 3), (P{{6, 1}, {6, 3}}));
  EXPECT_EQ(pronunciations(seq, 4), (P{{10, 11, 8, 7, 4}}));
  const sx_lexicon_value_tree_t* vt = d.block.value_tree;
  // The root plus READ and THE. Values are indices into the word list, so they depend on the
  // sorted order checked above.
  ASSERT_EQ(vt->count, 3);
  EXPECT_EQ(vt->values[1], 2);  // READ
  EXPECT_EQ(vt->values[2], 3);  // THE
  EXPECT_EQ(vt->bits[2], 1);
  // Nodes are linked by index: the root's first child is node 1 (READ), whose first child is node
  // 2 (THE); -1 means there is no further sibling.
  EXPECT_EQ(vt->first_child[0], 1);
  EXPECT_EQ(vt->first_child[1], 2);
  EXPECT_EQ(vt->next_sibling[1], -1);
  const sx_text_word_lists_t* nl = d.block.word_lists;
  EXPECT_EQ(words_of(nl->words[0], nl->count[0]), std::vector<std::string>{"MAISON"});
  // Entered as PAIN, LIVRE and returned sorted.
  EXPECT_EQ(words_of(nl->words[1], nl->count[1]), (std::vector<std::string>{"LIVRE", "PAIN"}));
  EXPECT_EQ(nl->count[2], 0);
  // An empty list has a null array, so callers have to go by the count.
  EXPECT_EQ(nl->words[2], nullptr);
  EXPECT_EQ(sx_text_word_lists_find(nl, "PAIN"), 1);
  EXPECT_EQ(sx_text_word_lists_find(nl, "CHAT"), -1);
}

TEST_F(Lexicon, BuiltinLexiconsRoundTrip) {
  for (const char* code : {"en", "de", "fr", "es", "it", "pt", "ko", "ja"}) {
    const sx_model::Lexicon lex = sx_model::builtin_lexicon(code);
    const std::vector<std::string> symbols = sx_model::lexicon_phonemes(lex);
    const Bytes bytes = sx_model::encode_lexicon_block(lex, symbols);
    Decoded d;
    decode(bytes.data(), &d);
    ASSERT_EQ(d.status, SX_STATUS_SUCCESS) << code;
    const sx_lexicon_word_list_t* wl = d.block.word_list;
    const std::vector<std::string> words = words_of(wl->words, wl->count);
    EXPECT_EQ(words, sx_model::lexicon_words(lex)) << code;
    // Strictly ascending byte order also rules out duplicates.
    for (size_t i = 1; i < words.size(); ++i) EXPECT_LT(std::strcmp(words[i - 1].c_str(), words[i].c_str()), 0);
    // Every entry comes back as one of its word's pronunciations.
    for (const sx_model::LexiconEntry& e : lex.entries) {
      std::vector<int32_t> ids;
      for (const std::string& p : e.phonemes) {
        // An id is the symbol's position plus one, matching the numbering the encoder was given
        // through `symbols`.
        ids.push_back(static_cast<int32_t>(std::find(symbols.begin(), symbols.end(), p) - symbols.begin()) + 1);
      }
      const int32_t w = sx_lexicon_word_list_find(wl, e.word.c_str());
      ASSERT_GE(w, 0) << code << " " << e.word;
      const auto prons = pronunciations(d.block.sequences, w);
      // Searches all variants of the word, because the decoder's order need not be the order of
      // the entries.
      EXPECT_NE(std::find(prons.begin(), prons.end(), ids), prons.end()) << code << " " << e.word;
    }
    // Together with the search above, equal totals show that the decoder added no pronunciations
    // of its own.
    EXPECT_EQ(d.block.sequences->pronunciation_count, static_cast<int32_t>(lex.entries.size()));
  }
}

TEST_F(Lexicon, PronunciationsSortByIdsThenLength) {
  // Symbol ids above 15 and a 5-bit width make fields straddle words.
  const Bytes part1 = sx_model::encode_word_list_part({"X"});
  // The largest id, 30, needs 5 bits, so field 6 takes bits 30 to 34 and crosses into the second
  // word. 5 2 is a prefix of 5 2 1 and has to come first.
  const Bytes part2 = sx_model::encode_pronunciation_part(1, {{0, {5, 2, 1}}, {0, {5, 2}}, {0, {3}}, {0, {17, 30}}});
  Bytes block;
  block.append(part1).append(part2).append(sx_model::encode_value_tree_part({}));
  block.append(sx_model::encode_word_lists_part({}));
  Decoded d;
  decode(block.data(), &d);
  ASSERT_EQ(d.status, SX_STATUS_SUCCESS);
  EXPECT_EQ(pronunciations(d.block.sequences, 0),
            (std::vector<std::vector<int32_t>>{{3}, {5, 2}, {5, 2, 1}, {17, 30}}));
  // Two empty sequences are equal, and null pointers must be accepted when the lengths are 0.
  EXPECT_EQ(sx_lexicon_compare_sequences(nullptr, 0, nullptr, 0), 0);
}

TEST_F(Lexicon, EmptyWordsAndEmptyLexicon) {
  // An end node straight under the root is the empty word; an empty lexicon
  // (root-only trees, no leaves) is valid.
  Bytes block;
  block.append(sx_model::encode_word_list_part({}));
  block.append(sx_model::encode_pronunciation_part(0, {}));
  block.append(sx_model::encode_value_tree_part({}));
  // The first list holds one word, the empty string, which differs from the two lists with no
  // words at all.
  block.append(sx_model::encode_word_lists_part({{{""}, {}, {}}}));
  block.u8(0xEE);  // trailing bytes belong to whoever reads next
  Decoded d;
  decode(block.data(), &d);
  ASSERT_EQ(d.status, SX_STATUS_SUCCESS) << testing::PrintToString(sx_test::take_error_messages());
  // The cursor stops in front of the extra byte, which shows that the decoder goes by the parts'
  // sizes and not by the end of the buffer.
  EXPECT_EQ(d.cursor, block.size() - 1);
  EXPECT_EQ(d.block.word_list->count, 0);
  EXPECT_EQ(d.block.sequences->pronunciation_count, 0);
  // The range array has its closing entry even when there are no words.
  EXPECT_EQ(d.block.sequences->first[0], 0);
  // The root itself counts as a node, so a tree without rules has count 1.
  EXPECT_EQ(d.block.value_tree->count, 1);
  ASSERT_EQ(d.block.word_lists->count[0], 1);
  EXPECT_STREQ(d.block.word_lists->words[0][0], "");
}

TEST_F(Lexicon, PartsAtUnalignedOffsets) {
  // Block section 2 may have any size: one spare byte moves block sections
  // 3 and 4 off the 4-byte grid; block section 4's trees already follow
  // odd-length character areas.
  std::vector<std::string> symbols;
  const sx_model::Lexicon lex = example_lexicon(&symbols);
  const std::vector<std::string> words = sx_model::lexicon_words(lex);
  Bytes part2 = sx_model::encode_pronunciation_part(
      5, {{1, {5, 2, 7, 9}}, {2, {8, 3, 4}}, {2, {8, 2, 4}}, {3, {6, 1}}, {3, {6, 3}}, {4, {10, 11, 8, 7, 4}}});
  part2.u8(0);
  // The part's first field is its own size, from which the decoder finds the next part. It has to
  // include the spare byte, or part 3 would be looked for one byte early.
  part2.patch_i32(0, static_cast<int32_t>(part2.size()));
  sx_model::ValueIndexNode root;
  // The same READ to THE rule as in the worked example, written with word indices 2 and 3 because
  // this encoder is called without the word list.
  root.children = {{2, 0, {{3, 1, {}}}}};
  Bytes block;
  block.append(sx_model::encode_word_list_part(words)).append(part2);
  block.append(sx_model::encode_value_tree_part(root)).append(sx_model::encode_word_lists_part(lex.noun_lists));
  Decoded d;
  decode(block.data(), &d);
  ASSERT_EQ(d.status, SX_STATUS_SUCCESS);
  EXPECT_EQ(d.cursor, block.size());
  // These values lie in the parts that were moved, so they come out right only if unaligned fields
  // are read correctly.
  EXPECT_EQ(d.block.value_tree->bits[2], 1);
  EXPECT_EQ(d.block.word_lists->count[1], 2);
}

TEST_F(Lexicon, IndexArraysFromLanguageLists) {
  std::vector<std::string> symbols;
  const Bytes bytes = sx_model::encode_lexicon_block(example_lexicon(&symbols), symbols);
  // One word that is in the list and one that is not. The absent word keeps its slot and gets -1,
  // so slots still correspond to positions in the caller's list.
  const char* list_c[] = {"THE", "NOPE"};
  const char* list_b[] = {"*"};
  sx_lexicon_block_t block{};
  size_t cursor = 0;
  ASSERT_EQ(sx_lexicon_block_decode(bytes.data().data(), bytes.size(), &cursor, list_c, 2, list_b, 1, &block),
            SX_STATUS_SUCCESS);
  ASSERT_EQ(block.word_list->index_c_count, 2);
  EXPECT_EQ(block.word_list->index_c[0], 3);
  EXPECT_EQ(block.word_list->index_c[1], -1);
  ASSERT_EQ(block.word_list->index_b_count, 1);
  EXPECT_EQ(block.word_list->index_b[0], 0);
  sx_lexicon_block_free(&block);
  // Freeing null must be accepted and do nothing.
  sx_lexicon_block_free(nullptr);
}

// ---- Corrupt blocks ---------------------------------------------------------

// Offsets of the parts in the worked example's block.
struct Layout {
  size_t part2, part3, part4;
};

// Part 1 starts at 0 and each part begins with its size, so a start plus that size is the next
// start: part 2 lies at 40, the size of the word list part. Works only on an intact block.
Layout example_layout(const std::vector<uint8_t>& b) {
  auto i32 = [&](size_t at) {
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return static_cast<size_t>(v);
  };
  Layout l{};
  l.part2 = i32(0);
  l.part3 = l.part2 + i32(l.part2);
  l.part4 = l.part3 + i32(l.part3);
  return l;
}

// memcpy avoids a misaligned store, as `at` may be any byte offset.
void put_i32(std::vector<uint8_t>& b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); }

TEST_F(Lexicon, CorruptBlocksAreRejectedWithTheirPartsTag) {
  std::vector<std::string> symbols;
  const std::vector<uint8_t> good = sx_model::encode_lexicon_block(example_lexicon(&symbols), symbols).data();
  const Layout at = example_layout(good);
  // Error tags, one for each part in block order. A case names the tag of the part it damages.
  const char* p1 = "568f99d";
  const char* p2 = "42c1ef5";
  const char* p3 = "e9e6a87";
  const char* p4 = "2ccfbc2";
  const struct {
    const char* what;
    const char* tag;
    // Changes a copy of the good block in place. Many cases miss the limit narrowly: part 1 has 24
    // nodes and is told 23, part 2 has 6 leaves and is told 7, and a size of 38 leaves a remainder
    // of 2 when divided by 4.
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      {"empty block", p1, [](auto& b) { b.clear(); }},
      {"block shorter than a part header", p1, [](auto& b) { b.resize(6); }},
      {"part 1 size not a multiple of 4", p1, [](auto& b) { put_i32(b, 0, 38); }},
      {"part 1 size below 9", p1, [](auto& b) { put_i32(b, 0, 8); }},
      {"part 1 size past the block", p1, [](auto& b) { put_i32(b, 0, 1 << 20); }},
      {"part 1 negative size", p1, [](auto& b) { put_i32(b, 0, -4); }},
      {"part 1 no nodes", p1, [](auto& b) { put_i32(b, 4, 0); }},
      {"part 1 areas past its size", p1, [](auto& b) { put_i32(b, 4, 40); }},
      {"part 1 huge node count", p1, [](auto& b) { put_i32(b, 4, 0x7FFFFFFF); }},
      {"part 1 shape closes early", p1, [](auto& b) { b[8] = 0x02; }},  // the root closes at once
      {"part 1 shape opens too many", p1, [](auto& b) { b[13] = 0x00; b[12] = 0x00; }},
      {"part 1 fewer nodes than declared", p1, [](auto& b) { put_i32(b, 4, 23); }},
      {"part 2 size 20", p2, [&](auto& b) { put_i32(b, at.part2, 20); }},
      {"part 2 size past the block", p2, [&](auto& b) { put_i32(b, at.part2, 4000); }},
      {"part 2 width 0", p2, [&](auto& b) { put_i32(b, at.part2 + 12, 0); }},
      {"part 2 width 32", p2, [&](auto& b) { put_i32(b, at.part2 + 12, 32); }},
      {"part 2 fewer leaves than words", p2, [&](auto& b) { put_i32(b, at.part2 + 16, 4); }},
      {"part 2 more leaves than nodes", p2, [&](auto& b) { put_i32(b, at.part2 + 16, 25); }},
      {"part 2 leaf count above the leaves present", p2, [&](auto& b) { put_i32(b, at.part2 + 16, 7); }},
      {"part 2 node count beyond its areas", p2, [&](auto& b) { put_i32(b, at.part2 + 8, 1000); }},
      {"part 2 no nodes", p2, [&](auto& b) { put_i32(b, at.part2 + 8, 0); }},
      {"part 3 size not a multiple of 4", p3, [&](auto& b) { put_i32(b, at.part3, 26); }},
      {"part 3 no nodes", p3, [&](auto& b) { put_i32(b, at.part3 + 4, 0); }},
      {"part 3 values past its size", p3, [&](auto& b) { put_i32(b, at.part3 + 4, 5); }},
      {"part 3 shape never closes", p3, [&](auto& b) { b[at.part3 + 8] = 0x00; }},
      {"part 4 size below 17", p4, [&](auto& b) { put_i32(b, at.part4, 16); }},
      {"part 4 tree without nodes", p4, [&](auto& b) { put_i32(b, at.part4 + 8, 0); }},
      {"part 4 trees past its size", p4, [&](auto& b) { put_i32(b, at.part4 + 12, 50); }},
      {"part 4 size past the block", p4, [](auto& b) { b.erase(b.end() - 4, b.end()); }},
  };
  for (const auto& c : cases) {
    // A new copy for each case, so that damage does not add up.
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    Decoded d;
    decode(bytes, &d);
    EXPECT_EQ(d.status, SX_STATUS_INVALID_ARGUMENT) << c.what;
    // Failure is all or nothing: even when only part 4 is damaged, the cursor has not moved and
    // the word list decoded before it is gone from the block.
    EXPECT_EQ(d.cursor, 0u) << c.what;
    EXPECT_EQ(d.block.word_list, nullptr) << c.what;
    // Exactly one message is expected, so a failure must not be reported again by an outer step.
    EXPECT_EQ(sx_test::take_error_messages(), std::vector<std::string>{sx_test::tag(c.tag)}) << c.what;
  }
}

TEST_F(Lexicon, MalformedTriesAreRejected) {
  // Hand-built tries over a two-word list, each breaking one invariant.
  const Bytes words = sx_model::encode_word_list_part({"A", "B"});
  // Packs a pronunciation part from raw fields without checking them, which is how the broken
  // forms below come about. Symbol 0 stands for a leaf, or for the root in first place, and in
  // `shape` 0 opens a node and 1 closes it.
  const auto trie = [](std::vector<uint32_t> symbols, std::vector<uint32_t> leaves, std::vector<uint32_t> shape,
                       int32_t leaf_count) {
    Bytes part;
    // The size is written as 0 and patched once the packed areas have been appended and the length
    // is known.
    part.i32(0).u32(0).i32(static_cast<int32_t>(symbols.size())).i32(4).i32(leaf_count);
    // Leaves get 2 bits each, enough to store the index 3 that the first case needs.
    part.append(sx_model::pack_fields(symbols, 4)).append(sx_model::pack_fields(leaves, 2));
    part.append(sx_model::pack_fields(shape, 1));
    part.patch_i32(0, static_cast<int32_t>(part.size()));
    return part;
  };
  // The symbols and shape must agree. The shape 0 0 0 1 1 1 closes the root after three nodes
  // while five are declared, and 0 0 0 0 opens a child under the third node, which is a leaf.
  const struct {
    const char* what;
    Bytes part;
  } cases[] = {
      // root, 1, leaf(A), 2, leaf(B): the valid form, as a control below
      {"leaf index past the words", trie({0, 1, 0, 2, 0}, {0, 3}, {0, 0, 0, 1, 1, 0, 0, 1, 1, 1}, 2)},
      {"leaf with a child", trie({0, 1, 0, 2, 0}, {0, 1}, {0, 0, 0, 0, 1, 1, 1, 0, 1, 1}, 2)},
      {"fewer leaves than declared", trie({0, 1, 2, 3, 0}, {0, 1}, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1}, 2)},
      {"shape ends before the last node", trie({0, 1, 0, 2, 0}, {0, 1}, {0, 0, 0, 1, 1, 1, 0, 0, 1, 1}, 2)},
  };
  for (const auto& c : cases) {
    Bytes block;
    block.append(words).append(c.part).append(sx_model::encode_value_tree_part({}));
    block.append(sx_model::encode_word_lists_part({}));
    Decoded d;
    decode(block.data(), &d);
    EXPECT_EQ(d.status, SX_STATUS_INVALID_ARGUMENT) << c.what;
    // The word list in front is valid, so the tag must be that of part 2.
    EXPECT_EQ(sx_test::take_error_messages(), std::vector<std::string>{sx_test::tag("42c1ef5")}) << c.what;
  }
  Bytes control;
  // Differs from the first case only in its second leaf, 1 instead of 3. Its success shows that
  // the hand-built layout is sound and that the rejections come from the broken detail alone.
  control.append(words).append(trie({0, 1, 0, 2, 0}, {0, 1}, {0, 0, 0, 1, 1, 0, 0, 1, 1, 1}, 2));
  control.append(sx_model::encode_value_tree_part({})).append(sx_model::encode_word_lists_part({}));
  Decoded d;
  decode(control.data(), &d);
  EXPECT_EQ(d.status, SX_STATUS_SUCCESS);
}

}  // namespace
