#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analyzer/lattice.h"
#include "analyzer/tagger.h"
#include "analyzer/tokenizer.h"
#include "analyzer_fixture.h"

namespace {

using ja_test::Morpheme;

class JaParse : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { built_ = new ja_test::Built(ja_test::build(sx_model::analyzer_ja_spec())); }
  static void TearDownTestSuite() { delete built_; }
  Morph::Tagger* tagger() { return built_->tagger.get(); }
  static ja_test::Built* built_;
};
ja_test::Built* JaParse::built_ = nullptr;

TEST_F(JaParse, BestPaths) {
  struct Case {
    const char* input;
    const char* surfaces;
    const char* prons;  // ninth feature field of each word, "/"-joined
    const char* shapes;  // per word: kind (N or U), category, length and span
    int64_t total;
  };
  const Case cases[] = {
      {"東京都に行く", "東京都/に/行く", "トーキョート/ニ/イク", "N2:9/9 N6:3/3 N2:6/6", 450},
      {"私は猫です。", "私/は/猫/です/。", "ワタシ/ワ/ネコ/デス/。", "N2:3/3 N6:3/3 N2:3/3 N6:6/6 N3:3/3", 700},
      {"  猫", "猫", "ネコ", "N2:3/5", 300},
      {"パソコンを読む", "パソコン/を/読む", "/オ/ヨム", "U7:12/12 N6:3/3 N2:6/6", 1800},
      {"今日は雨", "今日/は/雨", "キョー/ワ/アメ", "N2:6/6 N6:3/3 N2:3/3", 400},
      {"東京", "東京", "トーキョー", "N2:6/6", 100},
      {"三百円", "三百円", "", "U8:9/9", 2000},
      {"abc  ", "abc", "", "U5:3/3", 1000},
      {"猫 犬", "猫/犬", "ネコ/イヌ", "N2:3/3 N2:3/4", 800},
      {"", "", "", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const morph_node_t* bos = tagger()->parse_to_nodes(c.input);
    ASSERT_NE(bos, nullptr) << tagger()->what();
    EXPECT_EQ(bos->kind, MORPH_BOS_NODE);
    const std::vector<Morpheme> morphs = ja_test::chain(bos);
    EXPECT_EQ(ja_test::surfaces(morphs), c.surfaces);
    std::string prons;
    for (size_t i = 0; i < morphs.size(); ++i) prons += (i ? "/" : "") + morphs[i].pron;
    EXPECT_EQ(prons, c.prons);
    std::string shapes;
    for (const Morpheme& m : morphs) {
      shapes += (shapes.empty() ? "" : " ") + std::string(m.kind == MORPH_NORMAL_NODE ? "N" : "U") +
                std::to_string(m.category) + ":" + std::to_string(m.length) + "/" + std::to_string(m.span);
    }
    EXPECT_EQ(shapes, c.shapes);
    const morph_node_t* eos = ja_test::eos_of(bos);
    ASSERT_NE(eos, nullptr);
    EXPECT_EQ(eos->cost, c.total);
    EXPECT_EQ(eos->surface, c.input + strlen(c.input));
  }
}


// A model opened from `spec` with a lattice of its own, for lookups.
struct LookupModel {
  sx_model::Bytes data;
  Morph::ModelImpl model;
  std::unique_ptr<Morph::Lattice> lattice;

  explicit LookupModel(const sx_model::AnalyzerSpec& spec) : data(sx_model::analyzer_data(spec)) {
    const char* p = reinterpret_cast<const char*>(data.data().data());
    Morph::DataCursor c = {p, p + data.size()};
    EXPECT_TRUE(model.open(&c)) << Morph::global_error;
    lattice.reset(model.new_lattice());
  }
  // The lookup list at byte `pos` of `text`, newest first, as "U6c7 N3c2 ...":
  // kind (N or U), byte length, category.
  std::string lookup(const std::string& text, size_t pos) {
    lattice->set_sentence(text.c_str(), text.size());
    std::string out;
    for (const morph_node_t* n = model.lookup(text.c_str() + pos, text.c_str() + text.size(), lattice.get()); n;
         n = n->begin_next) {
      out += (out.empty() ? "" : " ") + std::string(n->kind == MORPH_NORMAL_NODE ? "N" : "U") +
             std::to_string(n->length) + "c" + std::to_string(n->category);
    }
    return out;
  }
};

std::string repeat(const std::string& s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

TEST(JaLookup, DictionaryAndUnknownWords) {
  LookupModel m(sx_model::analyzer_ja_spec());
  struct Case {
    std::string text;
    size_t pos;
    const char* nodes;
  };
  const Case cases[] = {
      {"東京", 0, "N6c2 N3c2"},                       // longer first, no unknown word
      {"今日", 0, "N6c2 N6c2"},                       // a run of two homographs
      {repeat("ア", 30), 0, "U6c7 U3c7"},              // 29 more than the first: no group word
      {repeat("ア", 25), 0, "U6c7 U3c7 U75c7"},        // 24 more: the group word too
      {"アイ", 0, "U3c7 U6c7"},                       // the group end stops the length loop
      {"ラーメン", 0, "U6c7 U3c7 U12c7 N12c7"},         // always-unknown category
      {"三百円", 0, "U9c8"},                          // the group chains through the KANJI bit
      {"abc", 0, "U3c5"},
      {"  猫", 0, "N3c2"},
      {"abc  ", 3, "U1c1"},                           // trailing spaces: one space word
      {repeat(" ", 65532) + "猫", 0, "N3c2"},           // a window of exactly 65535 bytes
      {repeat(" ", 65533) + "猫", 0, "U2c0"},           // cut at 65535: the kanji is split
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size() > 40 ? std::to_string(c.text.size()) + " bytes" : c.text);
    EXPECT_EQ(m.lookup(c.text, c.pos), c.nodes);
  }

  // Surface, length and span after skipped spaces.
  const std::string text = "  猫";
  m.lattice->set_sentence(text.c_str());
  const morph_node_t* n = m.model.lookup(text.c_str(), text.c_str() + text.size(), m.lattice.get());
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->surface, text.c_str() + 2);
  EXPECT_EQ(n->span_length, 5);
  EXPECT_EQ(ja_test::field(n->feature, 8), "ネコ");
  // The trailing space word starts at the sentence end and its surface reads
  // are clamped to the sentence.
  const std::string trailing = "abc  ";
  m.lattice->set_sentence(trailing.c_str());
  n = m.model.lookup(trailing.c_str() + 3, trailing.c_str() + 5, m.lattice.get());
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->surface, trailing.c_str() + 5);
  EXPECT_EQ(n->span_length, 3);
  EXPECT_EQ(Morph::clamped_length(m.lattice.get(), n), 0u);
}

// Spaces that fill the whole look-ahead window leave no node that can span
// them: with a word after them the analysis fails and says why, instead of
// ending the sentence before the word; spaces to the end lose nothing.
TEST(JaViterbi, SpacesFillingTheWindow) {
  ja_test::Built b = ja_test::build(sx_model::analyzer_ja_spec());
  const std::string cut = repeat(" ", 65535) + "猫";
  EXPECT_EQ(b.tagger->parse_to_nodes(cut.c_str()), nullptr);
  EXPECT_STREQ(b.tagger->what(), "more than 65534 bytes of spaces before a word");
  const std::string fits = repeat(" ", 65532) + "猫";
  EXPECT_EQ(ja_test::surfaces(ja_test::chain(b.tagger->parse_to_nodes(fits.c_str()))), "猫");
  const std::string trailing = "猫" + repeat(" ", 70000);
  EXPECT_EQ(ja_test::surfaces(ja_test::chain(b.tagger->parse_to_nodes(trailing.c_str()))), "猫");
}

TEST(JaLookup, AlwaysUnknownKanji) {
  sx_model::AnalyzerSpec spec = sx_model::analyzer_ja_spec();
  spec.categories[2].always_unknown = true;
  LookupModel m(spec);
  EXPECT_EQ(m.lookup("東京", 0), "U6c2 U3c2 N6c2 N3c2");
}

// Two categories, every character its own unknown word.
sx_model::AnalyzerSpec plain_spec() {
  sx_model::AnalyzerSpec spec;
  spec.settings = {{"bos-feature", "BOS/EOS"}};
  spec.categories = {{"DEFAULT", false, false, 1}, {"SPACE", false, true, 0}};
  spec.ranges = {{0x20, 0x20, 1, 0}};
  return spec;
}

TEST(JaViterbi, TieGoesToTheFirstNodeOfTheEndList) {
  sx_model::AnalyzerSpec spec = plain_spec();
  spec.left_size = 3;
  spec.right_size = 2;
  spec.unknown = {{"DEFAULT", 0, 0, 0, 1000, "unk"}, {"SPACE", 0, 0, 0, 1000, "unk"}};
  // Both readings of "ab" end at 2; the first token is connected last, so it
  // heads the end list.
  spec.words = {{"ab", 0, 1, 0, 100, "L1"}, {"ab", 0, 2, 0, 90, "L2"}, {"c", 1, 0, 0, 6, "R"}};
  spec.matrix = {0, 0, 0, 0, 4, 14};  // entry rc + 3 lc: L1 -> R costs 4, L2 -> R 14
  ja_test::Built b = ja_test::build(spec);
  ASSERT_NE(b.tagger, nullptr) << Morph::global_error;
  const morph_node_t* bos = b.tagger->parse_to_nodes("abc");
  ASSERT_NE(bos, nullptr);
  const std::vector<ja_test::Morpheme> morphs = ja_test::chain(bos);
  ASSERT_EQ(ja_test::surfaces(morphs), "ab/c");
  EXPECT_STREQ(bos->next->feature, "L1");  // 100 + 4 + 6 = 90 + 14 + 6
  EXPECT_EQ(bos->next->next->cost, 110);
  EXPECT_EQ(ja_test::eos_of(bos)->cost, 110);
}

TEST(JaViterbi, DictionaryCharsetStepsTheText) {
  // "\x82\xa0\x82\xa0" is two characters in code page 932 and four stray
  // bytes in UTF-8; every character makes a one-character unknown word.
  for (const char* charset : {"Shift_JIS", "UTF-8"}) {
    SCOPED_TRACE(charset);
    sx_model::AnalyzerSpec spec = plain_spec();
    spec.charset = charset;
    spec.unknown = {{"DEFAULT", 0, 0, 0, 10, "unk"}, {"SPACE", 0, 0, 0, 10, "unk"}};
    spec.matrix = {0};
    ja_test::Built b = ja_test::build(spec);
    ASSERT_NE(b.tagger, nullptr) << Morph::global_error;
    const std::vector<ja_test::Morpheme> morphs = ja_test::chain(b.tagger->parse_to_nodes("\x82\xa0\x82\xa0"));
    EXPECT_EQ(morphs.size(), std::string(charset) == "UTF-8" ? 4u : 2u);
  }
}

TEST(JaViterbi, TooLongSentence) {
  sx_model::AnalyzerSpec spec = plain_spec();
  spec.left_size = 2;
  spec.right_size = 2;
  spec.unknown = {{"DEFAULT", 1, 1, 0, 32767, "unk"}, {"SPACE", 1, 1, 0, 32767, "unk"}};
  spec.matrix = {0, 0, 32767, 32767};  // a word costs 65534 after BOS or a word, nothing before EOS
  ja_test::Built b = ja_test::build(spec);
  ASSERT_NE(b.tagger, nullptr) << Morph::global_error;
  // 32769 words cost 2147483646, just below the limit.
  const std::string fits(32769, 'a');
  const morph_node_t* bos = b.tagger->parse_to_nodes(fits.c_str());
  ASSERT_NE(bos, nullptr) << b.tagger->what();
  EXPECT_EQ(ja_test::eos_of(bos)->cost, 2147483646);
  const std::string too_long(32770, 'a');
  EXPECT_EQ(b.tagger->parse_to_nodes(too_long.c_str()), nullptr);
  EXPECT_STREQ(b.tagger->what(), "too long sentence.");
  // The tagger recovers with the next sentence.
  EXPECT_NE(b.tagger->parse_to_nodes("aa"), nullptr);
}

TEST(JaViterbi, AllMorphsLinksEveryNode) {
  ja_test::Built b = ja_test::build(sx_model::analyzer_ja_spec());
  b.tagger->set_all_morphs(true);
  const morph_node_t* bos = b.tagger->parse_to_nodes("東京");
  ASSERT_NE(bos, nullptr);
  std::string order;
  for (const morph_node_t* n = bos->next; n && n->kind != MORPH_EOS_NODE; n = n->next) {
    order += std::string(n->surface, n->length) + (n->is_best ? "*" : "") + " ";
  }
  EXPECT_EQ(order, "東京* 東 京 ");
  EXPECT_EQ(ja_test::eos_of(bos)->prev->prev, bos->next->next);  // prev links follow the chain
}

TEST(JaViterbi, Marginals) {
  ja_test::Built b = ja_test::build(sx_model::analyzer_ja_spec());
  Morph::TaggerImpl* tagger = static_cast<Morph::TaggerImpl*>(b.tagger.get());
  tagger->set_lattice_level(2);
  tagger->set_all_morphs(true);
  tagger->set_theta(0.001f);
  const morph_node_t* bos = tagger->parse_to_nodes("東京");
  ASSERT_NE(bos, nullptr);
  const morph_node_t* eos = ja_test::eos_of(bos);
  const Morph::Lattice* lattice = tagger->mutable_lattice();
  EXPECT_FLOAT_EQ(static_cast<float>(lattice->Z()), eos->alpha);
  EXPECT_NEAR(eos->prob, 1.0, 1e-5);
  EXPECT_EQ(bos->prob, 0.0f);
  // Paths cost 100 (東京) against 800 + 200 + 800 (東 京).
  const double expected = 1.0 / (1.0 + std::exp(-0.001 * 1700));
  EXPECT_NEAR(bos->next->prob, expected, 1e-4);               // 東京
  EXPECT_NEAR(bos->next->next->prob, 1.0 - expected, 1e-4);   // 東
  EXPECT_NEAR(bos->next->left_paths->prob, expected, 1e-4);

  // A dead end (the trailing space word) has no probability.
  bos = tagger->parse_to_nodes("abc  ");
  ASSERT_NE(bos, nullptr);
  int dead_ends = 0;
  for (const morph_node_t* n = bos->next; n && n->kind != MORPH_EOS_NODE; n = n->next) {
    if (n->category == 1) {
      ++dead_ends;
      EXPECT_EQ(n->prob, 0.0f);
    }
  }
  EXPECT_EQ(dead_ends, 1);
}

TEST(JaViterbi, PartialInput) {
  ja_test::Built b = ja_test::build(sx_model::analyzer_ja_spec());
  Morph::TaggerImpl* tagger = static_cast<Morph::TaggerImpl*>(b.tagger.get());
  tagger->set_partial(true);
  struct Case {
    const char* input;
    const char* surfaces;
    const char* feature_of_first;
  };
  const Case cases[] = {
      {"東\n京\nEOS\n", "東/京", "名詞,一般,*,*,*,*,東,ヒガシ,ヒガシ"},
      {"東京\t名詞,*\nEOS", "東京", "名詞,固有名詞,地域,*,*,*,東京,トウキョウ,トーキョー"},
      {"今日\t名詞,一般\nは\nEOS", "今日/は", "名詞,一般,*,*,*,*,今日,コンニチ,コンニチ"},
      {"猫\t動詞\tignored\nEOS", "猫", "動詞"},  // nothing fits: the pattern becomes the feature
      {"東京", "東京", "名詞,固有名詞,地域,*,*,*,東京,トウキョウ,トーキョー"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const morph_node_t* bos = tagger->parse_to_nodes(c.input);
    ASSERT_NE(bos, nullptr) << tagger->what();
    EXPECT_EQ(ja_test::surfaces(ja_test::chain(bos)), c.surfaces);
    EXPECT_STREQ(bos->next->feature, c.feature_of_first);
  }
  // The constraints of the first case: token boundaries at 0, 3 and 6.
  tagger->parse_to_nodes("東京\t名詞,*\nEOS");
  Morph::Lattice* lattice = tagger->mutable_lattice();
  EXPECT_EQ(lattice->size(), 6u);
  EXPECT_EQ(lattice->boundary_constraint(0), MORPH_BOUNDARY_TOKEN);
  for (size_t i = 1; i < 6; ++i) EXPECT_EQ(lattice->boundary_constraint(i), MORPH_BOUNDARY_INSIDE);
  EXPECT_EQ(lattice->boundary_constraint(6), MORPH_BOUNDARY_TOKEN);
  EXPECT_STREQ(lattice->feature_constraint(0), "名詞,*");

  // The tagger's theta holds in partial mode too.
  tagger->set_lattice_level(2);
  tagger->set_theta(0.5f);
  ASSERT_NE(tagger->parse_to_nodes("東\n京\nEOS"), nullptr);
  EXPECT_FLOAT_EQ(lattice->theta(), 0.5f);
}

TEST(JaTagger, NullTextAndRepeatedParses) {
  ja_test::Built b = ja_test::build(sx_model::analyzer_ja_spec());
  EXPECT_EQ(b.tagger->parse_to_nodes(nullptr), nullptr);
  EXPECT_STRNE(b.tagger->what(), "");
  const morph_node_t* first = b.tagger->parse_to_nodes("猫");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->id, 0u);
  const morph_node_t* second = b.tagger->parse_to_nodes("犬");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->id, 0u);  // ids restart with every sentence
  EXPECT_EQ(ja_test::surfaces(ja_test::chain(second)), "犬");
  // A text that is not NUL-terminated, read only up to its length.
  const std::string text = "猫です";
  std::vector<char> exact(text.begin(), text.end());
  b.tagger->set_request_type(MORPH_BEST_PATH | MORPH_ALLOCATE_SENTENCE);
  EXPECT_EQ(ja_test::surfaces(ja_test::chain(b.tagger->parse_to_nodes(exact.data(), exact.size()))), "猫/です");
}

TEST(JaTagger, LevelsAndTheta) {
  ja_test::Built b = ja_test::build(sx_model::analyzer_ja_spec());
  Morph::Tagger* t = b.tagger.get();
  t->set_lattice_level(2);
  t->set_lattice_level(0);
  EXPECT_EQ(t->lattice_level(), 2);
  t->set_lattice_level(7);
  EXPECT_EQ(t->request_type(), MORPH_BEST_PATH | MORPH_MARGINAL);
  t->set_theta(0.1f);
  EXPECT_EQ(t->theta(), 0.1f);
}

TEST(JaLattice, FreshStateAndConstraints) {
  Morph::LatticeImpl lattice(nullptr);
  EXPECT_FALSE(lattice.is_available());
  EXPECT_EQ(lattice.request_type(), MORPH_BEST_PATH);
  EXPECT_FALSE(lattice.has_constraint());
  EXPECT_EQ(lattice.boundary_constraint(3), MORPH_BOUNDARY_ANY);
  EXPECT_EQ(lattice.feature_constraint(3), nullptr);

  lattice.set_theta(0.5f);
  lattice.set_request_type(MORPH_NBEST);
  lattice.set_sentence("");
  EXPECT_FLOAT_EQ(lattice.theta(), 0.75f);
  EXPECT_EQ(lattice.request_type(), MORPH_NBEST);
  EXPECT_EQ(lattice.end_node_list().size(), 4u);

  lattice.set_sentence("abcdef");
  lattice.set_feature_constraint(2, 2, "x");
  lattice.set_feature_constraint(1, 4, nullptr);
  EXPECT_FALSE(lattice.has_constraint());
  lattice.set_feature_constraint(4, 99, "x");  // ends at the sentence end
  EXPECT_EQ(lattice.boundary_constraint(4), MORPH_BOUNDARY_TOKEN);
  EXPECT_EQ(lattice.boundary_constraint(5), MORPH_BOUNDARY_INSIDE);
  EXPECT_EQ(lattice.boundary_constraint(6), MORPH_BOUNDARY_TOKEN);
  lattice.set_boundary_constraint(1000, MORPH_BOUNDARY_TOKEN);  // out of range: ignored
  EXPECT_EQ(lattice.begin_nodes(1000), nullptr);
}

TEST(JaLattice, AllocatorLists) {
  Morph::ChunkFreeList<char> chunks(8192);
  chunks.alloc(100);
  chunks.alloc(8092);  // would fill the chunk exactly: goes to a new one
  EXPECT_EQ(chunks.chunk_count(), 2u);

  // A long sentence copied again and again reuses its chunk.
  Morph::Allocator<morph_node_t, morph_path_t> allocator;
  const std::string text(20000, 'a');
  for (int i = 0; i < 3; ++i) {
    allocator.free();
    EXPECT_EQ(std::string(allocator.strdup(text.c_str(), text.size())), text);
  }
  EXPECT_EQ(allocator.char_chunk_count(), 1u);

  for (int i = 0; i < 513; ++i) EXPECT_EQ(allocator.new_node()->id, static_cast<uint32_t>(i));
  EXPECT_EQ(allocator.new_path()->prob, 0.0f);
}

TEST(JaLookup, FeaturePatterns) {
  struct Case {
    const char* pattern;
    const char* feature;
    bool match;
  };
  const Case cases[] = {
      {"名詞,*", "名詞,一般,*", true},
      {"名詞,一般", "名詞,固有名詞", false},
      {"*", "anything", true},
      {"a,b,c,d", "a,b", true},                 // only the shorter list is compared
      {"\"x,y\",z", "\"x,y\",z", true},
      {"\"x\"\"y\"", "x\"y", true},
      {" a, b", "a,b", true},
      {"a", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Morph::feature_matches(c.pattern, c.feature), c.match) << c.pattern;
}

}  // namespace
