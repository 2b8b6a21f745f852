// The stream's tokenising of Japanese over the generated test dictionary:
// new text is held until its script changes or ten characters are held, the
// last words cut are analysed again with the next text, and a flush hands
// out everything held.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "engine/stream.h"
#include "modelwriter/analyzer.h"
#include "support/error_stack.h"
#include "text/frontend.h"
#include "text/normalizers/ja/ja_tokenizer.h"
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
  }
  void TearDown() override {
    sx_vesk_stream_tokenizer_clear(&holder_);
    sx_text_tokenizer_free(tokenizer_);
  }

  // What one call hands out, then what stays held: "out / held text / held
  // tokens".
  std::string call(const char* text) {
    sx_text_token_list_t* out = nullptr;
    const sx_status_t status = sx_vesk_stream_tokenize(&holder_, text, &out);
    std::string s = status == SX_STATUS_SUCCESS ? show(out) : "status " + std::to_string(status);
    sx_text_token_list_free(out);
    return s + " / " + (holder_.held_text != nullptr ? holder_.held_text : "-") + " / " + show(holder_.held_tokens);
  }

  std::string flush() {
    sx_text_token_list_t* out = nullptr;
    const sx_status_t status = sx_vesk_stream_release_held(&holder_, &out);
    std::string s = status == SX_STATUS_SUCCESS ? show(out) : "status " + std::to_string(status);
    sx_text_token_list_free(out);
    return s;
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

TEST_F(JapaneseHolding, HoldsUntilScriptChangeOrTenCharacters) {
  struct Step {
    const char* text;  // nullptr: flush
    const char* result;
  };
  // Each step: what the call hands out / the text still held / the tokens
  // held for another analysis.
  const std::vector<std::vector<Step>> runs = {
      // One script and fewer than ten characters: held unanalysed; a change
      // to Latin letters releases it; the flush hands out the rest,
      // converted.
      {{"ラーメン", "- / ラーメン / -"},
       {"ｒａ", "- / - / ラーメン|_|ｒａ|_"},
       {nullptr, "ラーメン|_|ra"}},
      // The tenth character releases text of one script.
      {{"ラーメンラーメン", "- / ラーメンラーメン / -"},
       {"ラー", "- / - / ラーメンラーメンラー|_"},
       {"メン", "- / メン / ラーメンラーメンラー|_"},
       {nullptr, "ラーメン|_|ラーメン|_|ラーメン"}},
      // Words become final once two later words are cut; the last words are
      // analysed again with the next text (東 and 京 arrive apart).
      {{"私は", "- / - / 私|_|は|_"},
       {"猫", "- / 猫 / 私|_|は|_"},
       {"です。", "- / - / 私|_|は|_|猫|_|です|_|。|_"},
       {"犬は", "私|_|は|_|猫|_ / - / です|_|。|_|犬|_|は|_"},
       {"東", "- / 東 / です|_|。|_|犬|_|は|_"},
       {"京", "- / 東京 / です|_|。|_|犬|_|は|_"},
       {nullptr, "です|_|。|_|犬|_|は|_|東京"}},
      // Latin words cut apart stay apart when analysed again.
      {{"猫 abc", "- / - / 猫|_|abc|_"},
       {" def犬", "- / - / 猫|_|abc|_|def|_|犬|_"},
       {nullptr, "猫|_|abc|_|def|_|犬"}},
      // The conversion drops "・" only when the tokens are final.
      {{"猫・", "- / - / 猫|_|・|_"}, {"犬", "- / 犬 / 猫|_|・|_"}, {nullptr, "猫|_|_|犬"}},
      // A custom pronunciation is analysed again with its phonemes.
      {{"{東京|n e k o}は", "- / - / 東京|_|は|_"},
       {"猫", "- / 猫 / 東京|_|は|_"},
       {nullptr, "東京|_|は|_|猫"}},
      // Nothing held: the flush hands out nothing.
      {{nullptr, "-"}},
  };
  for (const auto& run : runs) {
    for (const Step& step : run) {
      if (step.text == nullptr) {
        EXPECT_EQ(flush(), step.result);
      } else {
        EXPECT_EQ(call(step.text), step.result) << step.text;
      }
      EXPECT_TRUE(sx_test::take_error_messages().empty()) << (step.text ? step.text : "flush");
    }
    sx_vesk_stream_tokenizer_clear(&holder_);
  }
}

// What the holder hands out over the pieces of a text, flush included, is
// what one analysis of the whole text gives, in one call, in two pieces cut
// anywhere and one character a call: held text is analysed again as it was
// written, with no space added inside "12.34" or "abc.com" and none lost
// between written words.
TEST_F(JapaneseHolding, PiecesAreCutAsTheWholeText) {
  const char* const texts[] = {
      "12.34", "10:15", "€3.50", "¥1,500", "abc.com", "etc.", "3-4",
      "価格は12.34円です。", "時刻は10:15です", "abc.comへ行く", "猫 abc def犬", "東 京は", "私は 猫です",
      "私はabc def, ghi.です", "東京は€3.50と¥1,500。", "etc. 猫", "{東京|n e k o}は12.5です",
  };
  auto whole = [&](const std::string& text) {
    sx_text_token_list_t* list = nullptr;
    EXPECT_EQ(sx_text_tokenizer_tokenize_morphological(tokenizer_, text.c_str(), 1, 1, 0, &list), SX_STATUS_SUCCESS);
    if (list != nullptr) {
      EXPECT_EQ(sx_norm_ja_convert_token_texts(list), SX_STATUS_SUCCESS);
    }
    sx_text_token_list_drop_trailing_space(&list);
    const std::string s = show(list);
    sx_text_token_list_free(list);
    return s;
  };
  auto streamed = [&](const std::vector<std::string>& pieces) {
    std::string s;
    auto add = [&](sx_status_t status, sx_text_token_list_t* out) {
      EXPECT_EQ(status, SX_STATUS_SUCCESS);
      if (out != nullptr && out->head != nullptr) {
        if (!s.empty()) s += '|';
        s += show(out);
      }
      sx_text_token_list_free(out);
    };
    for (const std::string& piece : pieces) {
      sx_text_token_list_t* out = nullptr;
      const sx_status_t status = sx_vesk_stream_tokenize(&holder_, piece.c_str(), &out);
      add(status, out);
    }
    sx_text_token_list_t* out = nullptr;
    const sx_status_t status = sx_vesk_stream_release_held(&holder_, &out);
    add(status, out);
    return s.empty() ? "-" : s;
  };
  std::vector<std::string> all(std::begin(texts), std::end(texts));
  // And texts strung together at random from words, numbers, signs and
  // spaces of both kinds.
  const char* const parts[] = {"猫", "は", "東京", "です", "。", "、", " ", "abc", "12", ".", ",", ":", "34", "€",
                               "¥", "ラーメン", "etc", "-", "'", "私", "com", "\u3000", "?", "行く"};
  uint32_t seed = 12345;
  for (int n = 0; n < 150; ++n) {
    std::string t;
    for (int i = 0, count = 2 + static_cast<int>(seed % 7); i < count; ++i) {
      seed = seed * 1103515245u + 12345u;
      t += parts[(seed >> 8) % (sizeof parts / sizeof parts[0])];
    }
    all.push_back(t);
  }
  for (const std::string& t : all) {
    const std::string expected = whole(t);
    EXPECT_EQ(streamed({t}), expected) << t;
    if (t.find('{') == std::string::npos) {
      std::vector<std::string> characters;
      for (size_t at = 0; at < t.size();) {
        size_t n = 1;
        while (at + n < t.size() && (static_cast<unsigned char>(t[at + n]) & 0xC0) == 0x80) ++n;
        characters.push_back(t.substr(at, n));
        at += n;
      }
      EXPECT_EQ(streamed(characters), expected) << t << " one character a call";
    }
    // Every cut between two characters outside a custom pronunciation (the
    // stream holds the bytes of a cut character or an open pronunciation
    // before they reach the tokeniser).
    for (size_t at = 1; at < t.size(); ++at) {
      if ((static_cast<unsigned char>(t[at]) & 0xC0) == 0x80) continue;
      if (t.rfind('{', at - 1) != std::string::npos && t.find('}', at) != std::string::npos &&
          t.rfind('}', at - 1) == std::string::npos) {
        continue;  // the stream carries an open custom pronunciation whole
      }
      EXPECT_EQ(streamed({t.substr(0, at), t.substr(at)}), expected) << t << " cut at " << at;
    }
  }
  EXPECT_TRUE(sx_test::take_error_messages().empty());
}

// A byte that begins no character fails the call and holds nothing of it.
TEST_F(JapaneseHolding, BadByteHoldsNothing) {
  EXPECT_EQ(call("猫"), "- / 猫 / -");
  EXPECT_EQ(call("犬\xff"), "status 3 / 猫 / -");
  EXPECT_EQ(sx_test::take_error_messages(),
            (std::vector<std::string>{sx_test::message(101, "Argument `text` is invalid."), sx_test::tag("b4f1700")}));
  EXPECT_EQ(call("犬犬犬犬犬犬犬犬犬犬犬\xff"), "status 3 / 猫 / -");
  sx_test::take_error_messages();
  EXPECT_EQ(flush(), "猫");
}

}  // namespace
