// A Portuguese engine made from a generated model with noun-class lists,
// through the public interface: the alignments show which words the
// normaliser spoke, since every normalised word has a pronunciation of its
// own in the model's lexicon. A failing verbaliser step reports its status
// and its tags, innermost first.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/memory.h"
#include "engine/engine.h"
#include "modelwriter/lexicon.h"
#include "modelwriter/model.h"
#include "support/alignments.h"
#include "support/error_stack.h"
#include "support/files.h"
#include "sx_vesk.h"
#include "text/frontend.h"
#include "text/strings.h"
#include "text/token.h"
#include "text/tokenizer.h"

namespace {

class Portuguese : public ::testing::Test {
 protected:
  void SetUp() override {
    sx_model::ModelSpec spec = sx_model::make_spec("pt");
    sx_model::Lexicon words;
    sx_model::parse_lexicon_text(
        "DUAS\td u ɐ s\n"
        "CASAS\tk a z ɐ s\n"
        "CUSTAM\tk u s t ɐ̃\n"
        "UM\tũ\n"
        "EURO\te w ɾ u\n"
        "E\ti\n"
        "CINCO\ts ĩ k u\n"
        "CÊNTIMOS\ts ẽ t i m u s\n",
        words);
    sx_model::add_lexicon(spec, words);
    spec.lexicon.noun_lists[0] = {"CASA", "CASAS"};
    spec.lexicon.noun_lists[1] = {"LIVRO", "LIVROS"};
    path_ = sx_test::temp_path("portuguese.sx");
    sx_model::write_file(path_, sx_model::build_model(spec).data());
    ASSERT_EQ(sx_vesk_init(path_.c_str(), "cpu:1", &engine_), SX_STATUS_SUCCESS)
        << ::testing::PrintToString(sx_test::take_error_messages());
  }
  void TearDown() override {
    sx_vesk_delete(engine_);
    std::remove(path_.c_str());
  }

  std::string path_;
  sx_vesk_t* engine_ = nullptr;
};

TEST_F(Portuguese, NormalisesThroughThePublicInterface) {
  EXPECT_EQ(sx_test::aligned_words(engine_, "2 casas custam 1,05€."),
            (std::vector<std::string>{"2: d u ɐ s", "casas: k a z ɐ s", "custam: k u s t ɐ̃",
                                      "1,05€: ũ e w ɾ u i s ĩ k u s ẽ t i m u s", ".:"}));
}

TEST_F(Portuguese, AFailingVerbaliserStepReportsItsTags) {
  const sx_text_frontend_t* frontend = engine_->frontend;
  sx_text_token_list_t* list = nullptr;
  ASSERT_EQ(sx_text_tokenizer_tokenize(frontend->tokenizer, "1º", ' ', 1, 0, 0, 1, &list), SX_STATUS_SUCCESS);
  ASSERT_EQ(sx_text_classifier_classify(frontend->classifier, list, 0, 1), SX_STATUS_SUCCESS);
  sx_error_stack_begin_call();
  sx_vesk_test_fail_allocation(1);
  EXPECT_EQ(sx_text_verbalizer_verbalize(frontend->verbalizer, list, 0), SX_STATUS_OUT_OF_MEMORY);
  sx_vesk_test_fail_allocation(0);
  // The ordinal's words, the writers, rule 18, then the verbaliser entry.
  EXPECT_EQ(sx_test::take_error_messages(),
            (std::vector<std::string>{sx_test::message(200, "Failed to allocate, out of memory."),
                                      sx_test::tag("443d6e8"), sx_test::tag("30f1945"),
                                      sx_test::tag("9a5975e"), sx_test::tag("96c3a55")}));
  sx_text_token_list_free(list);
}

}  // namespace
