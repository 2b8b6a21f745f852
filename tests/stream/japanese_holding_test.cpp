// The stream's tokenising of Japanese over the generated test dictionary:
// the text no phrase has taken is held as written and analysed again, whole,
// with each piece.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "engine/stream.h"
#include "modelwriter/analyzer.h"
#include "support/error_stack.h"
#include "text/frontend.h"
#include "text/tokenizer.h"

namespace {

// Token texts joined by "|", a separator as "_"; "-" for no tokens.
std::string show(const sx_text_token_list_t* list) {
  if (list == nullptr || list->head == nullptr) return "-";
  std::string s;
  for (const sx_text_token_t* t = list->head; t != nullptr; t = t->next) {
    if (!s.empty()) s += "|";
    s += strcmp(t->text, " ") == 0 ? "_" : t->text;
  }
  return s;
}

class JapaneseHolding : public ::testing::Test {
 protected:
  void SetUp() override {
    sx_error_stack_begin_call();
    data_ = sx_model::analyzer_data(sx_model::analyzer_ja_spec());
    ASSERT_EQ(sx_text_tokenizer_create(SX_TEXT_LANGUAGE_JA, &langinf_, data_.data().data(), data_.size(), &tokenizer_),
              SX_STATUS_SUCCESS);
    holder_.language = SX_TEXT_LANGUAGE_JA;
    holder_.tokenizer = tokenizer_;
    // The calls below begin no call of the interface, so messages an
    // earlier test left on this thread would stay in view: take them.
    sx_test::take_error_messages();
  }
  void TearDown() override {
    sx_vesk_stream_tokenizer_clear(&holder_);
    sx_text_tokenizer_free(tokenizer_);
  }

  std::string held() const { return holder_.held_written != nullptr ? holder_.held_written : "-"; }

  // What one call gives, then the text held: "tokens / held text".
  std::string call(const char* text) {
    sx_text_token_list_t* out = nullptr;
    const sx_status_t status = sx_vesk_stream_tokenize(&holder_, text, &out);
    std::string s = status == SX_STATUS_SUCCESS ? show(out) : "status " + std::to_string(status);
    sx_text_token_list_free(out);
    return s + " / " + held();
  }

  // The model's symbols, for the phonemes of custom pronunciations.
  char n_[2] = {'n', 0}, e_[2] = {'e', 0}, k_[2] = {'k', 0}, o_[2] = {'o', 0};
  char* names_[4] = {n_, e_, k_, o_};
  sx_string_list_t symbols_{4, names_};
  sx_vesk_langinf_t langinf_{{'j', 'a', 0}, nullptr, &symbols_, nullptr};
  sx_model::Bytes data_;
  sx_text_tokenizer_t* tokenizer_ = nullptr;
  sx_text_stream_tokenizer_t holder_{};
};

// Each call analyses all the text held so far, as one-shot synthesis
// analyses a request: words the pieces cut apart are one word again, runs of
// Latin letters, digits and marks keep their own spaces, a dash standing
// alone is gone while a telephone number keeps its dashes, and the last
// token has no space after it. Dropping the front of the held text (a
// phrase handed on) leaves the rest to be analysed, after the space that
// parts it from the phrase.
TEST_F(JapaneseHolding, EachCallAnalysesAllHeldText) {
  struct Step {
    const char* text;  // nullptr: drop `drop` bytes of the front
    size_t drop;
    const char* result;
  };
  const std::vector<std::vector<Step>> runs = {
      {{"私は", 0, "私|_|は / 私は"}, {"東", 0, "私|_|は|_|東 / 私は東"}, {"京", 0, "私|_|は|_|東京 / 私は東京"}},
      {{"猫 abc", 0, "猫|_|abc / 猫 abc"}, {" def犬", 0, "猫|_|abc|_|def|_|犬 / 猫 abc def犬"}},
      {{"12.", 0, "12|. / 12."}, {"34円", 0, "12|.|34|_|円 / 12.34円"}},
      {{"電話は03-1234-5678", 0, "電話|_|は|_|03-1234-5678 / 電話は03-1234-5678"}, {" - ok", 0, "電話|_|は|_|03-1234-5678|_|_|ok / 電話は03-1234-5678 - ok"}},
      {{"{東京|n e k o}は", 0, "東京|_|は / {東京|n e k o}は"}},
      {{"私は猫", 0, "私|_|は|_|猫 / 私は猫"}, {nullptr, 6, "- / 猫"}, {"です", 0, "_|猫|_|です / 猫です"}, {nullptr, 100, "- / -"}},
      {{"ｒａ\u3000猫", 0, "ra|_|猫 / ｒａ\u3000猫"}},
  };
  for (const auto& run : runs) {
    for (const Step& step : run) {
      if (step.text == nullptr) {
        sx_vesk_stream_drop_held(&holder_, step.drop);
        EXPECT_EQ("- / " + held(), step.result);
      } else {
        EXPECT_EQ(call(step.text), step.result) << step.text;
      }
      EXPECT_TRUE(sx_test::take_error_messages().empty()) << (step.text ? step.text : "drop");
    }
    sx_vesk_stream_tokenizer_clear(&holder_);
  }
}

// A byte that begins no character fails the call and holds nothing of it.
TEST_F(JapaneseHolding, BadByteHoldsNothing) {
  EXPECT_EQ(call("猫"), "猫 / 猫");
  EXPECT_EQ(call("犬\xff"), "status 3 / 猫");
  EXPECT_EQ(sx_test::take_error_messages(),
            (std::vector<std::string>{sx_test::message(101, "Argument `text` is invalid."), sx_test::tag("b4f1700")}));
  EXPECT_EQ(call("犬"), "猫|_|犬 / 猫犬");
}

}  // namespace
