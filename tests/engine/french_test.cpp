// A French engine made from a generated model with noun-class lists,
// through the public interface: the alignments show which words the
// normaliser spoke, since every normalised word has a pronunciation of its
// own in the model's lexicon.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "modelwriter/lexicon.h"
#include "modelwriter/model.h"
#include "support/alignments.h"
#include "support/error_stack.h"
#include "support/files.h"
#include "sx_vesk.h"

namespace {

TEST(French, NormalisesThroughThePublicInterface) {
  sx_model::ModelSpec spec = sx_model::make_spec("fr");
  sx_model::Lexicon words;
  sx_model::parse_lexicon_text(
      "VINGT\tv ɛ̃\n"
      "ET\te\n"
      "UNE\ty n\n"
      "MAISONS\tm ɛ z ɔ̃\n"
      "COÛTENT\tk u t\n"
      "DOUZE\td u z\n"
      "EUROS\tø ʁ o\n"
      "AVEC\ta v ɛ k\n"
      "CINQUANTE\ts ɛ̃ k ɑ̃ t\n"
      "CENTS\ts ɛ n t\n",
      words);
  sx_model::add_lexicon(spec, words);
  spec.lexicon.noun_lists[0] = {"HEURE", "MAISON", "MAISONS"};
  spec.lexicon.noun_lists[1] = {"KILOGRAMME", "KILOMÈTRE", "LIVRE"};
  spec.lexicon.noun_lists[2] = {"GENS"};
  const std::string path = sx_test::temp_path("french.sx");
  sx_model::write_file(path, sx_model::build_model(spec).data());

  sx_vesk_t* engine = nullptr;
  ASSERT_EQ(sx_vesk_init(path.c_str(), "cpu:1", &engine), SX_STATUS_SUCCESS)
      << ::testing::PrintToString(sx_test::take_error_messages());
  EXPECT_EQ(sx_test::aligned_words(engine, "21 maisons coûtent 12,50€."),
            (std::vector<std::string>{"21: v ɛ̃ e y n", "maisons: m ɛ z ɔ̃", "coûtent: k u t",
                                      "12,50€: d u z ø ʁ o a v ɛ k s ɛ̃ k ɑ̃ t s ɛ n t", ".:"}));
  sx_vesk_delete(engine);
  std::remove(path.c_str());
}

}  // namespace
