#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analyzer/lattice.h"
#include "analyzer/tagger.h"
#include "analyzer_fixture.h"

namespace {

Morph::Lattice* lattice_of(Morph::Tagger* tagger) {
  return static_cast<Morph::TaggerImpl*>(tagger)->mutable_lattice();
}

// Every solution left, as "surface[pronunciation]/..." chains.
std::vector<std::string> remaining_solutions(Morph::Tagger* tagger) {
  std::vector<std::string> out;
  while (const morph_node_t* bos = tagger->next_best_nodes()) {
    std::string s;
    for (const ja_test::Morpheme& m : ja_test::chain(bos)) s += (s.empty() ? "" : "/") + m.surface + "[" + m.pron + "]";
    out.push_back(s);
  }
  return out;
}

TEST(JaNBest, SolutionsInCostOrder) {
  ja_test::Built b = ja_test::build(sx_model::analyzer_ja_spec());
  ASSERT_NE(b.tagger, nullptr);
  struct Case {
    const char* input;
    std::vector<std::string> solutions;
  };
  const Case cases[] = {
      {"猫", {"猫[ネコ]"}},                          // one word: one solution, then none
      {"今日", {"今日[キョー]", "今日[コンニチ]"}},  // the homograph run: 100 before 2000
      {"東京", {"東京[トーキョー]", "東[ヒガシ]/京[キョー]"}},  // 100 before 800 + 200 + 800
      {"", {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    ASSERT_TRUE(b.tagger->start_n_best(c.input)) << b.tagger->what();
    EXPECT_EQ(remaining_solutions(b.tagger.get()), c.solutions);
    EXPECT_STREQ(lattice_of(b.tagger.get())->what(), "no more results");
    EXPECT_STREQ(b.tagger->what(), "");
  }
  // The tagger's own request type keeps no MORPH_NBEST.
  EXPECT_EQ(b.tagger->request_type() & MORPH_NBEST, 0);
}

TEST(JaNBest, EqualCostsComeOutInHeapOrder) {
  // Words of 100 per character in symbol contexts, which connect at no cost:
  // every segmentation of a text costs the same.
  sx_model::AnalyzerSpec spec = sx_model::analyzer_ja_spec();
  const char* words[][2] = {{"あ", "ア"}, {"い", "イ"}, {"う", "ウ"}, {"あい", "アイ"}, {"いう", "イウ"}, {"あいう", "アイウ"}};
  for (const auto& w : words) {
    const int16_t cost = static_cast<int16_t>(100 * (std::string(w[0]).size() / 3));
    spec.words.push_back({w[0], 5, 1, 0, cost, std::string("記号,一般,*,*,*,*,") + w[0] + "," + w[1] + "," + w[1]});
  }
  ja_test::Built b = ja_test::build(spec);
  ASSERT_NE(b.tagger, nullptr) << Morph::global_error;
  // "あい": EOS pushes the whole word and then the equal second half, which
  // stays below it, so the whole word reaches BOS first.
  ASSERT_TRUE(b.tagger->start_n_best("あい"));
  EXPECT_EQ(remaining_solutions(b.tagger.get()), (std::vector<std::string>{"あい[アイ]", "あ[ア]/い[イ]"}));
  // "あいう": four solutions of 300. The second and third swap if a pop
  // took the left child on a tie (worked through by hand).
  ASSERT_TRUE(b.tagger->start_n_best("あいう"));
  EXPECT_EQ(remaining_solutions(b.tagger.get()),
            (std::vector<std::string>{"あいう[アイウ]", "あい[アイ]/う[ウ]", "あ[ア]/いう[イウ]", "あ[ア]/い[イ]/う[ウ]"}));
}

TEST(JaNBest, WithoutNBestTheLatticeSaysWhy) {
  ja_test::Built b = ja_test::build(sx_model::analyzer_ja_spec());
  Morph::Lattice* lattice = lattice_of(b.tagger.get());
  ASSERT_NE(b.tagger->parse_to_nodes("今日"), nullptr);
  EXPECT_FALSE(lattice->next());
  EXPECT_STREQ(lattice->what(), "MORPH_NBEST request type is not set");
  // The tagger replaces the lattice's text; its own what text stays.
  EXPECT_EQ(b.tagger->parse_to_nodes(nullptr), nullptr);
  EXPECT_STREQ(b.tagger->what(), "the sentence is null");
  EXPECT_EQ(b.tagger->next_best_nodes(), nullptr);
  EXPECT_EQ(b.tagger->next(), nullptr);
  EXPECT_STREQ(lattice->what(), "no more results");
  EXPECT_STREQ(b.tagger->what(), "the sentence is null");
}

TEST(JaNBest, QueueIsEmptiedWithTheSentence) {
  ja_test::Built b = ja_test::build(sx_model::analyzer_ja_spec());
  Morph::Lattice* lattice = lattice_of(b.tagger.get());
  // A new sentence, a cleared lattice and a failed analysis each leave no
  // solution of the earlier sentence, whose nodes are being reused.
  const std::vector<std::function<void()>> resets = {
      [&] { lattice->set_sentence("猫"); },
      [&] { lattice->clear(); },
      [&] { EXPECT_FALSE(b.tagger->start_n_best(nullptr)); },
  };
  for (size_t i = 0; i < resets.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(b.tagger->start_n_best("今日"));
    resets[i]();
    lattice->add_request_type(MORPH_NBEST);
    EXPECT_FALSE(lattice->next());
  }
  // A fresh lattice asked for n-best makes an empty generator.
  Morph::ModelImpl model;
  const char* p = reinterpret_cast<const char*>(b.data.data().data());
  Morph::DataCursor cursor = {p, p + b.data.size()};
  ASSERT_TRUE(model.open(&cursor));
  std::unique_ptr<Morph::Lattice> fresh(model.new_lattice());
  fresh->set_request_type(MORPH_NBEST);
  EXPECT_FALSE(fresh->next());
}

TEST(JaNBest, AllMorphsLeavesTheAllNodesChain) {
  ja_test::Built b = ja_test::build(sx_model::analyzer_ja_spec());
  b.tagger->set_all_morphs(true);
  ASSERT_TRUE(b.tagger->start_n_best("今日"));
  for (int i = 0; i < 2; ++i) {
    const morph_node_t* bos = b.tagger->next_best_nodes();
    ASSERT_NE(bos, nullptr);
    EXPECT_EQ(ja_test::surfaces(ja_test::chain(bos)), "今日/今日");
  }
  EXPECT_EQ(b.tagger->next_best_nodes(), nullptr);
}

}  // namespace
