// Every word the verbalisers can write reaches the grapheme-to-phoneme
// network of a generated model, which must be able to read each of its
// characters: a word the network cannot encode fails the whole request.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "model/langinf.h"
#include "model/record.h"
#include "modelwriter/langinf.h"
#include "modelwriter/languages.h"
#include "modelwriter/model.h"
#include "phonemizer/g2p.h"
#include "support/alignments.h"
#include "support/error_stack.h"
#include "support/files.h"
#include "sx_vesk.h"
#include "text/language_profile.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/de/de_numbers.h"
#include "text/normalizers/de/de_tables.h"
#include "text/normalizers/en/en_numbers.h"
#include "text/normalizers/en/en_tables.h"
#include "text/normalizers/es/es.h"
#include "text/normalizers/es/es_numbers.h"
#include "text/normalizers/es/es_tables.h"
#include "text/normalizers/fr/fr.h"
#include "text/normalizers/fr/fr_numbers.h"
#include "text/normalizers/fr/fr_tables.h"
#include "text/normalizers/it/it_numbers.h"
#include "text/normalizers/it/it_tables.h"
#include "text/normalizers/ko/ko_numbers.h"
#include "text/normalizers/ko/ko_tables.h"
#include "text/normalizers/pt/pt_numbers.h"
#include "text/normalizers/pt/pt_tables.h"
#include "text/normalizers/tables.h"

namespace {

// The words a verbaliser can write, each once, split at spaces.
class Words {
 public:
  void add(const char* text) {
    if (text == nullptr) return;
    std::string word;
    for (const char* p = text;; ++p) {
      if (*p == ' ' || *p == '\0') {
        if (!word.empty()) words_.insert(word);
        word.clear();
        if (*p == '\0') break;
      } else {
        word += *p;
      }
    }
  }
  template <size_t N>
  void add(const char* const (&table)[N]) {
    for (const char* text : table) add(text);
  }
  // The rows of a word table whose flag is clear: a flagged row is spoken as
  // a punctuation mark, not as a word.
  template <size_t N, typename Flag>
  void add_unflagged(const char* const (&table)[N], const Flag (&flags)[N]) {
    for (size_t i = 0; i < N; ++i) {
      if (!flags[i]) add(table[i]);
    }
  }
  // What a writer appends to a fresh buffer.
  template <typename Write>
  void add_written(Write write) {
    sx_norm_buffer_t buffer;
    sx_norm_buffer_init(&buffer);
    write(&buffer);
    ASSERT_FALSE(buffer.failed);
    add(buffer.data);
    sx_norm_buffer_free(&buffer);
  }
  // Every cardinal (or other number writer's reading) of 0 to 999, and of
  // 1 and 2 followed by each scale's zeros.
  template <typename Write>
  void add_numbers(Write write) {
    std::vector<std::string> numbers;
    for (int n = 0; n <= 999; ++n) numbers.push_back(std::to_string(n));
    for (std::string zeros = "000"; zeros.size() <= 12; zeros += "000") {
      numbers.push_back("1" + zeros);
      numbers.push_back("2" + zeros);
      numbers.push_back("21" + zeros);
    }
    for (const std::string& digits : numbers) {
      add_written([&](sx_norm_buffer_t* out) { write(out, digits.c_str(), digits.size()); });
    }
  }
  const std::set<std::string>& all() const { return words_; }

 private:
  std::set<std::string> words_;
};

void add_romance(Words& words, const sx_norm_romance_t& romance) {
  for (int32_t i = 0; i < romance.symbol_count; ++i) {
    if (!romance.symbol_punctuation[i]) words.add(romance.symbol_words[i]);
  }
  for (int32_t i = 0; i < romance.abbreviation_count; ++i) words.add(romance.abbreviation_words[i]);
  for (int32_t i = 0; i < SX_NORM_CURRENCY_COUNT; ++i) {
    for (const char* const* table : {romance.currency_words, romance.currency_words_plural,
                                     romance.minor_currency_words, romance.minor_currency_words_plural}) {
      words.add(table[i]);
    }
  }
  for (const char* word : {romance.web_dot_word, romance.web_colon_word, romance.negative_word, romance.range_word,
                           romance.decimal_word, romance.cents_word}) {
    words.add(word);
  }
}

// The verbaliser words of a language that reads letters through the
// network: its word tables and what its number writers say.
Words verbalizer_words(const std::string& code) {
  Words words;
  // The web words and the domains that are not spelled read as written
  // (Portuguese and Korean have tables of their own).
  if (code != "pt" && code != "ko") words.add(sx_norm_domains);
  if (code == "en") {
    words.add(sx_norm_en_small_numbers);
    words.add(sx_norm_en_tens);
    words.add(sx_norm_en_scale_words);
    words.add(sx_norm_en_ordinal_conversion_to);
    words.add(sx_norm_en_fraction_words);
    words.add(sx_norm_en_fraction_words_plural);
    words.add(sx_norm_en_month_words);
    words.add(sx_norm_en_abbreviation_words);
    words.add_unflagged(sx_norm_en_symbol_words, sx_norm_en_symbol_punctuation);
    words.add(sx_norm_en_unit_words);
    words.add(sx_norm_en_unit_words_plural);
    words.add(sx_norm_en_currency_words);
    words.add(sx_norm_en_currency_words_plural);
    words.add(sx_norm_minor_currency_words);
    words.add(sx_norm_minor_currency_words_plural);
    words.add_numbers([](sx_norm_buffer_t* out, const char* d, size_t n) {
      sx_norm_en_cardinal_words(out, d, n, false);
      sx_norm_buffer_word(out, " ");
      sx_norm_en_ordinal_words(out, d);
    });
    for (int year = 1000; year <= 2099; ++year) {
      const std::string text = std::to_string(year);
      words.add_written([&](sx_norm_buffer_t* out) { sx_norm_en_year_words(out, text.c_str()); });
    }
    for (int32_t row = 0; row < SX_NORM_CURRENCY_COUNT; ++row) {
      words.add_written([&](sx_norm_buffer_t* out) { sx_norm_en_money_words(out, "1.01", row, true); });
      words.add_written([&](sx_norm_buffer_t* out) { sx_norm_en_money_words(out, "2.02", row, false); });
    }
  } else if (code == "de") {
    words.add(sx_norm_de_small_numbers);
    words.add(sx_norm_de_tens);
    words.add(sx_norm_de_scale_words);
    words.add(sx_norm_de_scale_words_plural);
    words.add(sx_norm_de_ordinal_forms);
    words.add(sx_norm_de_fraction_words);
    words.add(sx_norm_de_fraction_words_plural);
    words.add(sx_norm_de_month_words);
    words.add(sx_norm_de_abbreviation_words);
    words.add_unflagged(sx_norm_de_symbol_words, sx_norm_de_symbol_punctuation);
    words.add(sx_norm_de_unit_words);
    words.add(sx_norm_de_unit_words_plural);
    words.add(sx_norm_de_currency_words);
    words.add(sx_norm_de_currency_words_plural);
    words.add(sx_norm_de_minor_currency_words);
    words.add_numbers([](sx_norm_buffer_t* out, const char* d, size_t n) {
      sx_norm_de_cardinal_words(out, d, n, false);
      for (int32_t row = 0; row < SX_NORM_DE_ENDING_ROWS; ++row) {
        for (int gender = 0; gender < SX_NORM_DE_GENDER_COUNT; ++gender) {
          sx_norm_de_ordinal_words(out, d, n, row, static_cast<sx_norm_de_gender_t>(gender));
        }
      }
    });
    for (int year = 1000; year <= 2099; ++year) {
      const std::string text = std::to_string(year);
      words.add_written([&](sx_norm_buffer_t* out) { sx_norm_de_year_words(out, text.c_str()); });
    }
    for (int32_t row = 0; row < SX_NORM_CURRENCY_COUNT; ++row) {
      words.add_written([&](sx_norm_buffer_t* out) { sx_norm_de_money_words(out, "1,01", row, true); });
      words.add_written([&](sx_norm_buffer_t* out) { sx_norm_de_money_words(out, "2,02", row, false); });
    }
  } else if (code == "fr") {
    words.add(sx_norm_fr_month_words);
    words.add(sx_norm_fr_small_numbers);
    words.add(sx_norm_fr_tens);
    words.add(sx_norm_fr_scale_words);
    words.add(sx_norm_fr_scale_words_plural);
    words.add(sx_norm_fr_ordinal_words);
    words.add(sx_norm_fr_fraction_words);
    words.add(sx_norm_fr_fraction_words_plural);
    words.add(sx_norm_fr_unit_words);
    words.add(sx_norm_fr_unit_words_plural);
    add_romance(words, sx_norm_fr_romance);
    words.add_numbers([](sx_norm_buffer_t* out, const char* d, size_t n) {
      for (int32_t gender = 0; gender <= 3; ++gender) {
        sx_norm_fr_write_cardinal(out, d, n, gender, false, false);
        sx_norm_fr_write_cardinal(out, d, n, gender, false, true);
        sx_norm_fr_write_ordinal(out, d, n, gender);
      }
    });
  } else if (code == "es") {
    words.add(sx_norm_es_month_words);
    words.add(sx_norm_es_small_numbers);
    words.add(sx_norm_es_tens);
    words.add(sx_norm_es_hundreds);
    words.add(sx_norm_es_hundreds_feminine);
    words.add(sx_norm_es_scale_words);
    words.add(sx_norm_es_scale_words_plural);
    words.add(sx_norm_es_ordinal_words);
    words.add(sx_norm_es_ordinal_words_feminine);
    words.add(sx_norm_es_fraction_words);
    words.add(sx_norm_es_fraction_words_feminine);
    words.add(sx_norm_es_unit_words);
    words.add(sx_norm_es_unit_words_plural);
    add_romance(words, sx_norm_es_romance);
    words.add_numbers([](sx_norm_buffer_t* out, const char* d, size_t n) {
      for (int32_t gender = 0; gender <= 3; ++gender) {
        sx_norm_es_write_cardinal(out, d, n, gender, false, false);
        sx_norm_es_write_cardinal(out, d, n, gender, false, true);
        sx_norm_es_write_ordinal(out, d, n, gender);
      }
    });
  } else if (code == "it") {
    words.add(sx_norm_it_titles);
    words.add(sx_norm_it_month_words);
    words.add(sx_norm_it_unit_words);
    words.add(sx_norm_it_unit_words_plural);
    words.add(sx_norm_it_small_numbers);
    words.add(sx_norm_it_small_numbers_accented);
    words.add(sx_norm_it_scale_words);
    words.add(sx_norm_it_scale_words_plural);
    words.add(sx_norm_it_ordinal_words);
    words.add(sx_norm_it_ordinal_words_feminine);
    words.add(sx_norm_it_fraction_words);
    words.add(sx_norm_it_fraction_words_plural);
    words.add(sx_norm_it_currency_words);
    words.add(sx_norm_it_currency_words_plural);
    words.add(sx_norm_it_minor_currency_words);
    words.add(sx_norm_it_minor_currency_words_plural);
    words.add_unflagged(sx_norm_it_symbol_words, sx_norm_it_symbol_punctuation);
    words.add_numbers([](sx_norm_buffer_t* out, const char* d, size_t n) {
      sx_norm_it_write_cardinal(out, d, n, false);
      sx_norm_buffer_append(out, " ");
      sx_norm_it_write_ordinal(out, d, n, false);
      sx_norm_buffer_append(out, " ");
      sx_norm_it_write_ordinal(out, d, n, true);
    });
  } else if (code == "pt") {
    words.add(sx_norm_pt_domains);
    words.add(sx_norm_pt_web_words);
    words.add(sx_norm_pt_abbreviation_words);
    words.add(sx_norm_pt_month_words);
    words.add(sx_norm_pt_small_numbers);
    words.add(sx_norm_pt_tens);
    words.add(sx_norm_pt_hundreds);
    words.add(sx_norm_pt_hundreds_feminine);
    words.add(sx_norm_pt_one_two);
    words.add(sx_norm_pt_one_two_feminine);
    words.add(sx_norm_pt_scale_words);
    words.add(sx_norm_pt_scale_words_plural);
    for (const auto* table : {&sx_norm_pt_ordinal_units, &sx_norm_pt_ordinal_units_feminine,
                              &sx_norm_pt_ordinal_tens, &sx_norm_pt_ordinal_tens_feminine,
                              &sx_norm_pt_ordinal_hundreds, &sx_norm_pt_ordinal_hundreds_feminine}) {
      words.add(*table);
    }
    words.add(sx_norm_pt_ordinal_scale);
    words.add(sx_norm_pt_ordinal_scale_feminine);
    words.add(sx_norm_pt_fraction_words);
    words.add(sx_norm_pt_fraction_words_plural);
    words.add_unflagged(sx_norm_pt_symbol_words, sx_norm_pt_symbol_punctuation);
    words.add(sx_norm_pt_unit_words);
    words.add(sx_norm_pt_unit_words_plural);
    words.add(sx_norm_pt_currency_words);
    words.add(sx_norm_pt_currency_words_plural);
    words.add(sx_norm_pt_minor_currency_words);
    words.add(sx_norm_pt_minor_currency_words_plural);
    words.add_numbers([](sx_norm_buffer_t* out, const char* d, size_t n) {
      for (int32_t gender = 0; gender <= 3; ++gender) {
        sx_norm_pt_write_cardinal(out, d, n, gender, false);
        sx_norm_pt_write_ordinal(out, d, n, gender);
      }
    });
    for (int32_t row = 0; row < SX_NORM_PT_CURRENCY_COUNT; ++row) {
      words.add_written([&](sx_norm_buffer_t* out) { sx_norm_pt_write_money(out, "-1,01", row, 0); });
      words.add_written([&](sx_norm_buffer_t* out) { sx_norm_pt_write_money(out, "2,02", row, 2); });
    }
  } else if (code == "ko") {
    words.add(sx_norm_ko_sino_units);
    words.add(sx_norm_ko_native_units);
    words.add(sx_norm_ko_native_tens);
    words.add(sx_norm_ko_scale_words);
    words.add(sx_norm_ko_letter_names);
    words.add(sx_norm_ko_month_words);
    words.add(sx_norm_ko_unit_words);
    words.add_unflagged(sx_norm_ko_symbol_words, sx_norm_ko_symbol_punctuation);
    words.add(sx_norm_ko_domain_words);
    words.add(sx_norm_ko_currency_words);
    words.add(sx_norm_ko_minor_currency_words);
    words.add_numbers([](sx_norm_buffer_t* out, const char* d, size_t n) {
      sx_norm_ko_write_cardinal(out, d, n, false, false);
      sx_norm_buffer_append(out, " ");
      sx_norm_ko_write_cardinal(out, d, n, false, true);
    });
  } else {
    ADD_FAILURE() << "no verbaliser words listed for '" << code << "'";
  }
  return words;
}

// The grapheme-to-phoneme language record of a generated model, read the
// way the engine reads it.
class SubModelRecord {
 public:
  explicit SubModelRecord(const sx_model::ModelSpec& spec) {
    sx_test::MemoryFile file(sx_model::langinf_record(spec.sub_langinf).data());
    EXPECT_EQ(sx_record_read(&sx_vesk_langinf_descriptor, nullptr, 1, file.get(), &record_), SX_STATUS_SUCCESS);
  }
  ~SubModelRecord() { sx_vesk_langinf_free(record_); }
  SubModelRecord(const SubModelRecord&) = delete;
  SubModelRecord& operator=(const SubModelRecord&) = delete;

  bool encodes(const std::string& word) const {
    int16_t* rows = nullptr;
    int32_t count = 0;
    const sx_status_t status = sx_vesk_g2p_encode(record_, word.c_str(), &rows, &count);
    free(rows);
    return status == SX_STATUS_SUCCESS;
  }

 private:
  sx_vesk_langinf_t* record_ = nullptr;
};

TEST(G2pAlphabet, EveryVerbalizerWordIsEncoded) {
  for (const sx_model::LanguageData& language : sx_model::all_languages()) {
    // Japanese words reach the kana table as readings, never the network.
    if (sx_text_language_g2p_input(language.code.c_str()) == SX_TEXT_G2P_INPUT_KANA) continue;
    for (sx_model::ModelSize size : {sx_model::ModelSize::tiny, sx_model::ModelSize::bench}) {
      const SubModelRecord record(sx_model::make_spec(language.code, size));
      const Words words = verbalizer_words(language.code);
      EXPECT_GT(words.all().size(), 300u) << language.code;
      const struct {
        const char* code;
        const char* word;
      } compounds[] = {{"fr", "DIX-SEPT"}, {"fr", "QUATRE-VINGT-DIX"}, {"de", "US-DOLLAR"}};
      for (const auto& compound : compounds) {
        if (language.code == compound.code) {
          EXPECT_EQ(words.all().count(compound.word), 1u) << compound.word;
        }
      }
      for (const std::string& word : words.all()) {
        EXPECT_TRUE(record.encodes(word)) << language.code << ": " << word;
      }
    }
  }
}

// An engine on a generated model of a language, with no words added to its
// lexicon: nearly every word goes through the network.
class GeneratedEngine {
 public:
  explicit GeneratedEngine(const char* code) : path_(sx_test::temp_path(std::string(code) + "_plain.sx")) {
    sx_model::write_file(path_, sx_model::build_model(sx_model::make_spec(code)).data());
    EXPECT_EQ(sx_vesk_init(path_.c_str(), "cpu:1", &engine_), SX_STATUS_SUCCESS)
        << ::testing::PrintToString(sx_test::take_error_messages());
  }
  ~GeneratedEngine() {
    sx_vesk_delete(engine_);
    std::remove(path_.c_str());
  }
  GeneratedEngine(const GeneratedEngine&) = delete;
  GeneratedEngine& operator=(const GeneratedEngine&) = delete;

  sx_vesk_t* get() const { return engine_; }

 private:
  std::string path_;
  sx_vesk_t* engine_ = nullptr;
};

TEST(G2pAlphabet, HyphenatedWordsAreSpokenWithoutALexicon) {
  {
    GeneratedEngine french("fr");
    std::vector<std::string> texts = {"peut-être", "est-ce que", "5 pm", "i.e.", "10 KO", "5 ZAR",
                                      "http://www.site.fr"};
    for (int n = 0; n <= 99; ++n) texts.push_back(std::to_string(n));
    for (int year = 1970; year <= 1999; ++year) texts.push_back(std::to_string(year));
    for (const std::string& text : texts) {
      SCOPED_TRACE("fr: " + text);
      sx_test::aligned_words(french.get(), text.c_str());  // expects success
    }
  }
  GeneratedEngine german("de");
  for (const char* text : {"5 USD", "5 SGD", "5 HKD", "5 SAR", "5 AED", "5 KWD", "5 BDT"}) {
    SCOPED_TRACE(std::string("de: ") + text);
    sx_test::aligned_words(german.get(), text);
  }
}

}  // namespace
