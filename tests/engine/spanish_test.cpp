// A Spanish engine made from a generated model with noun-class lists,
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

TEST(Spanish, NormalisesThroughThePublicInterface) {
  sx_model::ModelSpec spec = sx_model::make_spec("es");
  sx_model::Lexicon words;
  sx_model::parse_lexicon_text(
      "VEINTIUNA\tb e i n t j u n a\n"
      "CASAS\tk a s a s\n"
      "CUESTAN\tk w e s t a n\n"
      "DOCE\td o θ e\n"
      "EUROS\te u r o s\n"
      "CON\tk o n\n"
      "CINCUENTA\tθ i n k w e n t a\n"
      "CÉNTIMOS\tθ e n t i m o s\n"
      "EL\te l\n"
      "PRIMERO\tp r i m e r o\n"
      "DE\td e\n"
      "MAYO\tm a ʝ o\n",
      words);
  sx_model::add_lexicon(spec, words);
  spec.lexicon.noun_lists[0] = {"CASA", "CASAS", "HORA"};
  spec.lexicon.noun_lists[1] = {"KILOGRAMO", "KILÓMETRO", "LIBRO"};
  spec.lexicon.noun_lists[2] = {"GENTE"};
  const std::string path = sx_test::temp_path("spanish.sx");
  sx_model::write_file(path, sx_model::build_model(spec).data());

  sx_vesk_t* engine = nullptr;
  ASSERT_EQ(sx_vesk_init(path.c_str(), "cpu:1", &engine), SX_STATUS_SUCCESS)
      << ::testing::PrintToString(sx_test::take_error_messages());
  EXPECT_EQ(sx_test::aligned_words(engine, "21 casas cuestan 12,50€ el 1 Mayo."),
            (std::vector<std::string>{"21: b e i n t j u n a", "casas: k a s a s", "cuestan: k w e s t a n",
                                      "12,50€: d o θ e e u r o s k o n θ i n k w e n t a θ e n t i m o s",
                                      "el: e l", "1: p r i m e r o d e", "Mayo: m a ʝ o", ".:"}));
  sx_vesk_delete(engine);
  std::remove(path.c_str());
}

}  // namespace
