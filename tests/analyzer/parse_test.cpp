#include <gtest/gtest.h>

#include "analyzer/lattice.h"
#include "analyzer_fixture.h"

namespace {

using ja_test::Morph;

class JaParse : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { built_ = new ja_test::Built(ja_test::build(sx_model::analyzer_ja_spec())); }
  static void TearDownTestSuite() { delete built_; }
  MeCab::Tagger* tagger() { return built_->tagger.get(); }
  static ja_test::Built* built_;
};
ja_test::Built* JaParse::built_ = nullptr;

TEST_F(JaParse, BestPaths) {
  struct Case {
    const char* input;
    const char* surfaces;
    const char* prons;  // ninth feature field of each word, "/"-joined
    int64_t total;
  };
  const Case cases[] = {
      {"東京都に行く", "東京都/に/行く", "トーキョート/ニ/イク", 450},
      {"私は猫です。", "私/は/猫/です/。", "ワタシ/ワ/ネコ/デス/。", 700},
      {"  猫", "猫", "ネコ", 300},
      {"パソコンを読む", "パソコン/を/読む", "/オ/ヨム", 1800},
      {"今日は雨", "今日/は/雨", "キョー/ワ/アメ", 400},
      {"東京", "東京", "トーキョー", 100},
      {"三百円", "三百円", "", 2000},
      {"abc  ", "abc", "", 1000},
      {"", "", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const mecab_node_t* bos = tagger()->parse_to_nodes(c.input);
    ASSERT_NE(bos, nullptr) << tagger()->what();
    EXPECT_EQ(bos->kind, MECAB_BOS_NODE);
    const std::vector<Morph> morphs = ja_test::chain(bos);
    EXPECT_EQ(ja_test::surfaces(morphs), c.surfaces);
    std::string prons;
    for (size_t i = 0; i < morphs.size(); ++i) prons += (i ? "/" : "") + morphs[i].pron;
    EXPECT_EQ(prons, c.prons);
    const mecab_node_t* eos = ja_test::eos_of(bos);
    ASSERT_NE(eos, nullptr);
    EXPECT_EQ(eos->cost, c.total);
    EXPECT_EQ(eos->surface, c.input + strlen(c.input));
  }
}

}  // namespace
