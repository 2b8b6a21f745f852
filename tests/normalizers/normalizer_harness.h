// Test harness of the normalisers: builds what the front end builds for a
// language (language record, tokeniser holder, unit trie, contexts) from the
// language's profile and runs text through tokenising, classification and
// verbalisation the way the synthesis driver does.
#pragma once

#include <gtest/gtest.h>
#include <string.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/memory.h"
#include "model/langinf.h"
#include "modelwriter/analyzer.h"
#include "support/error_stack.h"
#include "text/char_trie.h"
#include "text/frontend.h"
#include "text/language_profile.h"
#include "text/language_tables.h"
#include "text/lexicon.h"
#include "text/normalizers/context.h"
#include "text/strings.h"
#include "text/token.h"
#include "text/tokenizer.h"
#include "text/utf8.h"

namespace sx_test_norm {

// The spoken text of a list: the normalised texts of the tokens that
// speak, joined by single spaces.
inline std::string spoken(const sx_text_token_list_t* list) {
  std::string out;
  for (const sx_text_token_t* t = list != nullptr ? list->head : nullptr; t != nullptr; t = t->next) {
    if (t->normalized_text == nullptr || t->normalized_text[0] == '\0') continue;
    if (!out.empty()) out += ' ';
    out += t->normalized_text;
  }
  return out;
}

// One token of a hand-built list: its text, type and word-table row.
struct TokenRow {
  const char* text;
  int32_t type;
  int32_t word_index;
};

// A list of hand-built tokens (the caller frees it); a token of
// `separator_type` gets the separator kind. NULL when a token cannot be
// made.
inline sx_text_token_list_t* make_list(const std::vector<TokenRow>& rows, int32_t separator_type) {
  sx_text_token_list_t* list = nullptr;
  if (sx_text_token_list_create(&list) != SX_STATUS_SUCCESS) return nullptr;
  for (const TokenRow& row : rows) {
    sx_text_token_t* token = nullptr;
    if (sx_text_token_create(0, (int32_t)strlen(row.text) - 1, row.text, 0, 0, 0, &token) != SX_STATUS_SUCCESS) {
      sx_text_token_list_free(list);
      return nullptr;
    }
    token->type = row.type;
    token->word_index = row.word_index;
    if (row.type == separator_type) token->kind = SX_TEXT_TOKEN_KIND_SEPARATOR;
    sx_text_token_list_append(list, token);
  }
  return list;
}

// One token as written: its text, its source text (NULL: the text) and
// whether a space followed it; a " " token gets the separator kind.
struct Written {
  const char* text;
  const char* source;
  bool space_follows;
};

// A list of written tokens (the caller frees it).
inline sx_text_token_list_t* written_list(const std::vector<Written>& tokens) {
  sx_text_token_list_t* list = nullptr;
  EXPECT_EQ(sx_text_token_list_create(&list), SX_STATUS_SUCCESS);
  for (const Written& t : tokens) {
    sx_text_token_t* token = nullptr;
    EXPECT_EQ(sx_text_token_create(0, (int32_t)strlen(t.text) - 1, t.text, 0, 0, t.space_follows, &token),
              SX_STATUS_SUCCESS);
    if (t.source != nullptr) {
      EXPECT_EQ(sx_text_token_set_source(token, t.source, strlen(t.source)), SX_STATUS_SUCCESS);
    }
    if (strcmp(t.text, " ") == 0) token->kind = SX_TEXT_TOKEN_KIND_SEPARATOR;
    sx_text_token_list_append(list, token);
  }
  return list;
}

class LanguageHarness {
 public:
  // The harness of the registered language with this two-letter code; a
  // code no language has leaves ok() false.
  explicit LanguageHarness(const char* code) {
    sx_text_language_t language = 0;
    ok_ = sx_text_language_from_code(code, &language) == SX_STATUS_SUCCESS;
    if (!ok_) return;
    profile_ = sx_text_language_profile(language);
    memcpy(langinf_.code, profile_->code, 3);
    langinf_.name = const_cast<char*>(profile_->name);
    symbols_.count = (int32_t)(sizeof(kSymbols) / sizeof(kSymbols[0]));
    symbols_.strings = const_cast<char**>(kSymbols);
    langinf_.symbols = &symbols_;
    langinf_.extra = nullptr;
    tokenizer_.language = (uint32_t)language;
    tokenizer_.basic.language = language;
    tokenizer_.basic.langinf = &langinf_;
    tokenizer_.japanese = nullptr;
    tokenizer_.japanese_tokenize = nullptr;
    sx_text_tokenizer_t* tokenizer = &tokenizer_;
    if (profile_->tokenizer == SX_TEXT_TOKENIZER_MORPHOLOGICAL) {
      // The analyser over the project's own small dictionary (the fixture
      // of the analyser tests), as the front end builds it from a model.
      analyzer_ = sx_model::analyzer_data(sx_model::analyzer_ja_spec());
      status_ = sx_text_tokenizer_create(language, &langinf_, analyzer_.data().data(), analyzer_.size(),
                                         &morphological_);
      ok_ = status_ == SX_STATUS_SUCCESS;
      if (!ok_) return;
      tokenizer = morphological_;
    }
    const sx_text_language_tables_t* tables = profile_->tables;
    status_ = sx_text_char_trie_create(tables->valid_characters.count,
                                       tables->valid_characters.entries,
                                       tables->unit_abbreviations.entries,
                                       tables->unit_abbreviations.count, &trie_);
    classifier_.langinf = &langinf_;
    classifier_.language = language;
    classifier_.rule_count = tables->rule_count;
    classifier_.rule_order = tables->rule_order;
    classifier_.tokenizer = tokenizer;
    classifier_.unit_trie = trie_;
    classifier_.word_lists = nullptr;
    verbalizer_.rule_count = tables->rule_count;
    verbalizer_.rule_order = tables->rule_order;
    verbalizer_.word_lists = nullptr;
  }
  ~LanguageHarness() {
    sx_text_char_trie_free(trie_);
    sx_text_tokenizer_free(morphological_);
  }

  // Whether the language exists and has a normaliser.
  bool ok() const { return ok_ && profile_->normalizer.classify != nullptr; }

  // The model's noun-class lists (0 to 2) that the classifier and
  // verbaliser read when the language's profile asks for them; each list is
  // sorted, as a model stores it.
  void set_noun_lists(const std::array<std::vector<std::string>, 3>& lists) {
    for (int k = 0; k < 3; ++k) {
      nouns_[k] = lists[k];
      std::sort(nouns_[k].begin(), nouns_[k].end());
      noun_pointers_[k].clear();
      for (std::string& word : nouns_[k]) noun_pointers_[k].push_back(&word[0]);
      word_lists_.text[k] = nullptr;
      word_lists_.count[k] = (int32_t)noun_pointers_[k].size();
      word_lists_.words[k] = noun_pointers_[k].data();
    }
    if (profile_ == nullptr) return;
    classifier_.word_lists = profile_->normalizer.classifier_word_lists ? &word_lists_ : nullptr;
    verbalizer_.word_lists = profile_->normalizer.verbalizer_word_lists ? &word_lists_ : nullptr;
  }

  // Tokenised as the synthesis driver does, classified and (`verbalize`)
  // verbalised; the caller frees the list. NULL when a step fails (its
  // status in status()).
  sx_text_token_list_t* run(const char* text, bool verbalize = true) {
    sx_text_token_list_t* list = nullptr;
    if (!ok()) {
      status_ = SX_STATUS_INVALID_STATE;
      return nullptr;
    }
    status_ = sx_text_tokenizer_tokenize(classifier_.tokenizer, text, profile_->word_separator, 1, 0, 0, 1, &list);
    if (status_ != SX_STATUS_SUCCESS) return nullptr;
    if (list == nullptr) {
      status_ = sx_text_token_list_create(&list);
      if (status_ != SX_STATUS_SUCCESS) return nullptr;
    }
    status_ = sx_text_token_list_drop_dashes(list);
    if (status_ != SX_STATUS_SUCCESS) {
      sx_text_token_list_free(list);
      return nullptr;
    }
    for (sx_text_token_t* t = list->head; t != nullptr; t = t->next) {
      if (t->text[0] == ' ' && t->text[1] == '\0') t->kind = SX_TEXT_TOKEN_KIND_SEPARATOR;
    }
    status_ = profile_->normalizer.classify(&classifier_, list, 0, true);
    if (status_ == SX_STATUS_SUCCESS && verbalize) {
      status_ = profile_->normalizer.verbalize(&verbalizer_, list, 0);
    }
    if (status_ != SX_STATUS_SUCCESS) {
      sx_text_token_list_free(list);
      return nullptr;
    }
    return list;
  }

  std::string speak(const char* text) {
    sx_text_token_list_t* list = run(text);
    if (list == nullptr) return "<status " + std::to_string(status_) + ">";
    std::string out = spoken(list);
    sx_text_token_list_free(list);
    return out;
  }

  // The classified tokens as "text:type", with ":g<gender>" and ":s" (short
  // form) where set and ":r<row>" where the token has a word-table row and
  // `row_shown` (NULL: every type) says its type carries one; separators
  // left out.
  std::string fields(const char* text, bool (*row_shown)(int32_t type) = nullptr) {
    return describe(text, true, row_shown);
  }

  // The classified tokens as "text:type" joined by spaces, separators left
  // out.
  std::string types(const char* text) { return describe(text, false, nullptr); }

  sx_status_t status() const { return status_; }
  const sx_text_classifier_context_t* classifier() const { return &classifier_; }
  const sx_text_verbalizer_context_t* verbalizer() const { return &verbalizer_; }

 private:
  std::string describe(const char* text, bool details, bool (*row_shown)(int32_t type)) {
    sx_text_token_list_t* list = run(text, false);
    if (list == nullptr) return "<status " + std::to_string(status_) + ">";
    std::string out;
    for (const sx_text_token_t* t = list->head; t != nullptr; t = t->next) {
      if (t->kind == SX_TEXT_TOKEN_KIND_SEPARATOR) continue;
      if (!out.empty()) out += ' ';
      out += std::string(t->text) + ":" + std::to_string(t->type);
      if (!details) continue;
      if (t->gender != 0) out += ":g" + std::to_string(t->gender);
      if (t->short_form) out += ":s";
      if (t->word_index >= 0 && (row_shown == nullptr || row_shown(t->type))) {
        out += ":r" + std::to_string(t->word_index);
      }
    }
    sx_text_token_list_free(list);
    return out;
  }

  // Phonemes the custom pronunciations of the tests use.
  static constexpr const char* kSymbols[] = {"T", "AH", "M", "EY", "OW", "EH", "P", "IY"};
  bool ok_ = false;
  const sx_text_language_profile_t* profile_ = nullptr;
  sx_string_list_t symbols_{};
  sx_vesk_langinf_t langinf_{};
  sx_text_tokenizer_t tokenizer_{};
  sx_text_tokenizer_t* morphological_ = nullptr;  // Japanese: the analyser's tokeniser
  sx_model::Bytes analyzer_;
  sx_text_char_trie_t* trie_ = nullptr;
  sx_text_classifier_context_t classifier_{};
  sx_text_verbalizer_context_t verbalizer_{};
  std::vector<std::string> nouns_[3];
  std::vector<char*> noun_pointers_[3];
  sx_text_word_lists_t word_lists_{};
  sx_status_t status_ = SX_STATUS_SUCCESS;
};

class EnglishHarness : public LanguageHarness {
 public:
  EnglishHarness() : LanguageHarness("en") {}
};

// Every word of a word table (NULL rows passed over) uses only characters
// that the language's profile accepts.
inline void expect_valid_words(const sx_text_language_profile_t* profile, const char* name,
                               const char* const* words, int32_t count) {
  for (int32_t row = 0; row < count; ++row) {
    const char* word = words[row];
    if (word == nullptr) continue;
    for (const char* p = word; *p != '\0';) {
      const int32_t n = sx_text_utf8_char_length(p);
      ASSERT_GT(n, 0) << name << " " << row;
      char character[5] = {0, 0, 0, 0, 0};
      memcpy(character, p, (size_t)n);
      int valid = 0;
      ASSERT_EQ(profile->valid_character(profile->tables, character, &valid), SX_STATUS_SUCCESS);
      EXPECT_TRUE(valid) << name << " row " << row << ": " << word << " (" << character << ")";
      p += n;
    }
  }
}

// Every allocation of the language's input path for each text is made to
// fail in turn: each failure either reports out of memory (status 1, entry
// 200 first) or leaves the reading exactly as it is; never a changed
// reading reported as success. At least one failure per text reports.
inline void expect_failed_allocations_reported(LanguageHarness& harness,
                                               const std::vector<const char*>& texts) {
  const std::string out_of_memory = sx_test::message(200, "Failed to allocate, out of memory.");
  for (const char* text : texts) {
    const std::string expected = harness.speak(text);
    int failures = 0;
    for (long nth = 1;; ++nth) {
      sx_error_stack_begin_call();
      // Only the library runs while the failure is armed (a failing `new`
      // would otherwise land in the harness's own strings).
      sx_vesk_test_fail_allocation(nth);
      sx_text_token_list_t* list = harness.run(text);
      const bool all_tried = sx_vesk_test_allocations() < nth;
      sx_vesk_test_fail_allocation(0);
      const std::string got = list != nullptr ? spoken(list) : std::string();
      sx_text_token_list_free(list);
      const std::vector<std::string> messages = sx_test::take_error_messages();
      if (all_tried) break;
      if (harness.status() == SX_STATUS_OUT_OF_MEMORY) {
        ++failures;
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.front(), out_of_memory) << text << ", allocation " << nth;
      } else {
        EXPECT_EQ(harness.status(), SX_STATUS_SUCCESS) << text << ", allocation " << nth;
        EXPECT_EQ(got, expected) << text << ", allocation " << nth;
      }
    }
    EXPECT_GT(failures, 0) << text;
  }
}

}  // namespace sx_test_norm
