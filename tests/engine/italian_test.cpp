// An Italian engine made from a generated model with noun-class lists,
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

TEST(Italian, NormalisesThroughThePublicInterface) {
  sx_model::ModelSpec spec = sx_model::make_spec("it");
  sx_model::Lexicon words;
  sx_model::parse_lexicon_text(
      "UNA\tu n a\n"
      "CASA\tk a z a\n"
      "COSTA\tk ɔ s t a\n"
      "UN\tu n\n"
      "EURO\tɛ u r o\n"
      "E\te\n"
      "CINQUANTA\ttʃ i n k w a n t a\n"
      "CENTESIMI\ttʃ e n t e z i m i\n",
      words);
  sx_model::add_lexicon(spec, words);
  spec.lexicon.noun_lists[0] = {"CASA", "CASAS", "ORA"};
  spec.lexicon.noun_lists[1] = {"LIBRO", "STUDENTE", "ZAINO"};
  const std::string path = sx_test::temp_path("italian.sx");
  sx_model::write_file(path, sx_model::build_model(spec).data());

  sx_vesk_t* engine = nullptr;
  ASSERT_EQ(sx_vesk_init(path.c_str(), "cpu:1", &engine), SX_STATUS_SUCCESS)
      << ::testing::PrintToString(sx_test::take_error_messages());
  EXPECT_EQ(sx_test::aligned_words(engine, "1 casa costa 1,50€."),
            (std::vector<std::string>{"1: u n a", "casa: k a z a", "costa: k ɔ s t a",
                                      "1,50€: u n ɛ u r o e tʃ i n k w a n t a tʃ e n t e z i m i", ".:"}));
  sx_vesk_delete(engine);
  std::remove(path.c_str());
}

}  // namespace
