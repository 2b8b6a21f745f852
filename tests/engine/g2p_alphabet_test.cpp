// Every word the verbalisers can write reaches the grapheme-to-phoneme
// network of a generated model, which must be able to read each of its
// characters: a word the network cannot encode fails the whole request. On
// the way there the words are tokenised again, which must take the letters
// of the word tables that input text may not hold (ZŁOTY, ØRE, BOLÍVAR).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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
#include "text/language.h"
#include "text/language_profile.h"
#include "text/normalizers/buffer.h"
#include "text/normalizers/engine.h"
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
#include "text/utf8.h"
#include "text/strings.h"
#include "text/token.h"
#include "text/tokenizer.h"

namespace {

// The words a verbaliser can write, each once, split at spaces.
class Words {
 public:
  // Collects characters until a space or the terminator and then stores the word, so "ET UN" gives
  // ET and UN. Treating the terminator as one more separator stores the last word without extra
  // code after the loop. Runs of spaces and empty texts add nothing, and null is accepted because
  // tables may have rows without a word. Hyphens do not split: DIX-SEPT stays one word.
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
    // The size is deduced from the array type, so this overload only takes real arrays. Tables
    // reached through a pointer need a loop with their own count, as in add_romance().
    for (const char* text : table) add(text);
  }
  // The rows of a word table whose flag is clear: a flagged row is spoken as
  // a punctuation mark, not as a word.
  template <size_t N, typename Flag>
  void add_unflagged(const char* const (&table)[N], const Flag (&flags)[N]) {
    // Both arrays share N, so a flag table of another length than its word table does not compile.
    for (size_t i = 0; i < N; ++i) {
      if (!flags[i]) add(table[i]);
    }
  }
  // What a writer appends to a fresh buffer.
  template <typename Write>
  void add_written(Write write) {
    // Each call gets a buffer of its own, so the output of one number cannot run into the words of
    // the next.
    sx_norm_buffer_t buffer;
    sx_norm_buffer_init(&buffer);
    write(&buffer);
    // A failed buffer may hold a cut word, which would then be tested as if a verbaliser had
    // written it.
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
    // Gives zeros of length 3, 6, 9 and 12. With the leading 1, 2 and 21 that makes 12 numbers on
    // top of the 1000 small ones, the largest being 21 followed by twelve zeros. The 21 puts a
    // compound number in front of each scale word.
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

// Adds the tables that French and Spanish keep in a common struct. They are plain pointers there,
// so each loop takes its bound from the struct or from the currency count, and a wrong count would
// read past the table.
void add_romance(Words& words, const sx_norm_romance_t& romance) {
  for (int32_t i = 0; i < romance.symbol_count; ++i) {
    // Same rule as add_unflagged(): a symbol spoken as punctuation has no word for the network to
    // read.
    if (!romance.symbol_punctuation[i]) words.add(romance.symbol_words[i]);
  }
  for (int32_t i = 0; i < romance.abbreviation_count; ++i) words.add(romance.abbreviation_words[i]);
  for (int32_t i = 0; i < SX_NORM_CURRENCY_COUNT; ++i) {
    // The four tables are parallel, so one row index reaches the major and minor words of the same
    // currency, singular and plural.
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
  // A set removes the many repeats between the tables and the number writers, so a word found in
  // both is tested once.
  Words words;
  // The words of the abbreviations that stand before a number (Nr. 12).
  const sx_text_language_profile_t* profile = sx_text_language_profile_of_code(code.c_str());
  const sx_norm_reference_t* references = profile != nullptr ? profile->settings->references : nullptr;
  // The list has no count and ends at the row whose written form is null. A language without a
  // profile or without references skips the loop.
  for (int32_t i = 0; references != nullptr && references[i].written != nullptr; ++i) words.add(references[i].spoken);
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
    // Years are run apart from add_numbers(), which has no four-digit number except 1000 and 2000,
    // and they go through a writer of their own.
    for (int year = 1000; year <= 2099; ++year) {
      const std::string text = std::to_string(year);
      words.add_written([&](sx_norm_buffer_t* out) { sx_norm_en_year_words(out, text.c_str()); });
    }
    for (int32_t row = 0; row < SX_NORM_CURRENCY_COUNT; ++row) {
      // 1.01 asks for one major and one minor unit, 2.02 for two of each, so that singular and
      // plural wording are both requested for every currency row.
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
      // Runs every ending row with every gender, since the inflected ordinals are built by the
      // writer and need not appear in a table.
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
      // German amounts take a decimal comma where the English ones above have a point.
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
      // Every gender value from 0 to 3 is combined with both settings of the last cardinal flag,
      // and the ordinal is written for each gender as well.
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
      // The writers append to one buffer. The space makes sure that the last word of one reading
      // and the first of the next are not joined into a word that nobody speaks.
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
    // Pointers to whole arrays keep the size in the type, which add() needs to deduce it. The
    // braced list only compiles while all six tables have the same length.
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
    // Portuguese has currency rows of its own, so the bound must be its own count and not
    // SX_NORM_CURRENCY_COUNT.
    for (int32_t row = 0; row < SX_NORM_PT_CURRENCY_COUNT; ++row) {
      // The minus sign brings in the wording of negative amounts along with the singular units.
      words.add_written([&](sx_norm_buffer_t* out) { sx_norm_pt_write_money(out, "-1,01", row, 0); });
      words.add_written([&](sx_norm_buffer_t* out) { sx_norm_pt_write_money(out, "2,02", row, 2); });
    }
  } else if (code == "ko") {
    words.add(sx_norm_ko_sino_units);
    words.add(sx_norm_ko_native_units);
    words.add(sx_norm_ko_native_tens);
    words.add(sx_norm_ko_native_twenty_before_noun);
    words.add(sx_norm_ko_ordinal_first);
    words.add(sx_norm_ko_ordinal_word);
    words.add(sx_norm_ko_scale_words);
    words.add(sx_norm_ko_letter_names);
    words.add(sx_norm_ko_month_words);
    words.add(sx_norm_ko_unit_words);
    words.add_unflagged(sx_norm_ko_symbol_words, sx_norm_ko_symbol_punctuation);
    words.add(sx_norm_ko_domain_words);
    words.add(sx_norm_ko_currency_words);
    words.add(sx_norm_ko_minor_currency_words);
    words.add_numbers([](sx_norm_buffer_t* out, const char* d, size_t n) {
      // The same digits are read in all three number styles, because native and Sino-Korean
      // numerals use different words.
      sx_norm_ko_write_cardinal(out, d, n, false, SX_NORM_KO_SINO);
      sx_norm_buffer_append(out, " ");
      sx_norm_ko_write_cardinal(out, d, n, false, SX_NORM_KO_NATIVE_BEFORE_NOUN);
      sx_norm_buffer_append(out, " ");
      sx_norm_ko_write_cardinal(out, d, n, false, SX_NORM_KO_NATIVE_APART);
    });
  } else {
    // A language added to the generator without a branch here fails the test at once, instead of
    // passing with hardly any words checked.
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
    // Uses EXPECT because the fatal ASSERT macros contain a return that a constructor does not
    // allow. The record stays owned by this object until the destructor frees it.
    EXPECT_EQ(sx_record_read(&sx_vesk_langinf_descriptor, nullptr, 1, file.get(), &record_), SX_STATUS_SUCCESS);
  }
  ~SubModelRecord() { sx_vesk_langinf_free(record_); }
  // Copies are ruled out because two objects would free the same record.
  SubModelRecord(const SubModelRecord&) = delete;
  SubModelRecord& operator=(const SubModelRecord&) = delete;

  // Only the status matters here; the encoded rows are thrown away. The pointer starts as null, so
  // the free is harmless when the encoder fails before allocating.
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
    // Both sizes are tested, as each spec carries a language record of its own and a word must be
    // readable with either.
    for (sx_model::ModelSize size : {sx_model::ModelSize::tiny, sx_model::ModelSize::bench}) {
      const SubModelRecord record(sx_model::make_spec(language.code, size));
      const Words words = verbalizer_words(language.code);
      // Keeps the test from passing on a nearly empty word set, for instance when a branch of
      // verbalizer_words() lost its tables.
      EXPECT_GT(words.all().size(), 300u) << language.code;
      // Spot checks that hyphenated compounds reach the set in one piece. If they were split at
      // the hyphen, the loop below would never show the network a hyphen inside these words.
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
        // A non-fatal check, so one run lists every word that cannot be encoded.
        EXPECT_TRUE(record.encodes(word)) << language.code << ": " << word;
      }
    }
  }
}

// Re-tokenising the spoken words takes every word of every table, in the
// language's own context (the words are never checked as input text).
TEST(G2pAlphabet, EveryVerbalizerWordIsTokenizedAgain) {
  for (const sx_model::LanguageData& language : sx_model::all_languages()) {
    if (sx_text_language_g2p_input(language.code.c_str()) == SX_TEXT_G2P_INPUT_KANA) continue;
    sx_text_language_t index = 0;
    ASSERT_EQ(sx_text_language_from_code(language.code.c_str(), &index), SX_STATUS_SUCCESS);
    // Zero-filled, so it brings no data of a model. The context below keeps its address, which is
    // why it must live as long as the context is used.
    sx_vesk_langinf_t langinf{};
    const sx_text_basic_tokenizer_t context{index, &langinf};
    const Words words = verbalizer_words(language.code);
    for (const std::string& word : words.all()) {
      sx_text_token_list_t* list = nullptr;
      ASSERT_EQ(sx_text_token_list_create(&list), SX_STATUS_SUCCESS);
      sx_text_token_t* token = nullptr;
      ASSERT_EQ(sx_text_token_create(0, 0, "x", 0, 0, 0, &token), SX_STATUS_SUCCESS);
      // Only the normalised text counts here; "x" merely fills the written form. For ZŁOTY the
      // token holds "A ZŁOTY", which must come back as at least the three pieces "A", " " and
      // "ZŁOTY".
      token->normalized_text = sx_text_strdup(("A " + word).c_str());
      // From here the token is released through the list, so it is not freed separately.
      sx_text_token_list_append(list, token);
      // Starts as null so that the count check below can tell a failed call from a short list.
      sx_text_token_list_t* spoken = nullptr;
      EXPECT_EQ(sx_text_token_list_retokenize(&context, list, &spoken), SX_STATUS_SUCCESS)
          << language.code << ": " << word << " " << ::testing::PrintToString(sx_test::take_error_messages());
      // "A", " ", then the word (a final "." of an abbreviation a piece
      // of its own).
      EXPECT_TRUE(spoken != nullptr && spoken->count >= 3) << word;
      sx_text_token_list_free(spoken);
      sx_text_token_list_free(list);
    }
  }
}

// An engine on a generated model of a language, with no words added to its
// lexicon: nearly every word goes through the network.
class GeneratedEngine {
 public:
  // The language code is part of the file name, so engines of different languages do not overwrite
  // each other's model. Two engines of the same language must not be alive together, because the
  // first destroyed removes the file of both.
  explicit GeneratedEngine(const char* code) : path_(sx_test::temp_path(std::string(code) + "_plain.sx")) {
    sx_model::write_file(path_, sx_model::build_model(sx_model::make_spec(code)).data());
    EXPECT_EQ(sx_vesk_init(path_.c_str(), "cpu:1", &engine_), SX_STATUS_SUCCESS)
        << ::testing::PrintToString(sx_test::take_error_messages());
  }
  ~GeneratedEngine() {
    // The engine goes first, so its model file is not removed while it may still be in use.
    sx_vesk_delete(engine_);
    std::remove(path_.c_str());
  }
  // The engine and the file belong to exactly one object; a copy would delete both a second time.
  GeneratedEngine(const GeneratedEngine&) = delete;
  GeneratedEngine& operator=(const GeneratedEngine&) = delete;

  sx_vesk_t* get() const { return engine_; }

 private:
  std::string path_;
  sx_vesk_t* engine_ = nullptr;
};

TEST(G2pAlphabet, HyphenatedWordsAreSpokenWithoutALexicon) {
  {
    // The inner scope destroys the French engine before the German one is made, so only one model
    // is loaded at a time.
    GeneratedEngine french("fr");
    std::vector<std::string> texts = {"peut-être", "est-ce que", "5 pm", "i.e.", "10 KO", "5 ZAR",
                                      "http://www.site.fr"};
    // French builds many numbers below 100 with hyphens: 17 is DIX-SEPT and 90 is
    // QUATRE-VINGT-DIX.
    for (int n = 0; n <= 99; ++n) texts.push_back(std::to_string(n));
    // These years end in 70 to 99, the range with the longest hyphenated compounds, and meet them
    // behind the words for 1900.
    for (int year = 1970; year <= 1999; ++year) texts.push_back(std::to_string(year));
    for (const std::string& text : texts) {
      SCOPED_TRACE("fr: " + text);
      sx_test::aligned_words(french.get(), text.c_str());  // expects success
    }
  }
  GeneratedEngine german("de");
  // Codes of currencies whose German names can be compounds with a hyphen, such as US-DOLLAR.
  for (const char* text : {"5 USD", "5 SGD", "5 HKD", "5 SAR", "5 AED", "5 KWD", "5 BDT"}) {
    SCOPED_TRACE(std::string("de: ") + text);
    sx_test::aligned_words(german.get(), text);
  }
}

// A text streamed in one piece and flushed succeeds.
void expect_streamed(sx_vesk_t* engine, const std::string& text) {
  // An ASSERT in this helper leaves only the helper, so the caller goes on with its next text.
  sx_vesk_synthesize_params_t* params = nullptr;
  ASSERT_EQ(sx_vesk_synthesize_params_init(&params), SX_STATUS_SUCCESS);
  sx_vesk_stream_t* stream = nullptr;
  ASSERT_EQ(sx_vesk_stream_open(engine, params, &stream), SX_STATUS_SUCCESS);
  int32_t samples = 0;
  int16_t* pcm = nullptr;
  EXPECT_EQ(sx_vesk_stream_synthesize(stream, text.c_str(), &samples, &pcm), SX_STATUS_SUCCESS)
      << ::testing::PrintToString(sx_test::take_error_messages());
  sx_vesk_pcm_delete(pcm);
  // The first block is already freed. Without the reset, a flush that fails before setting the
  // pointer would lead to a second delete of the same block.
  pcm = nullptr;
  // Needed because the stream may hold back text until more arrives, so an error in the last part
  // could show up only here.
  EXPECT_EQ(sx_vesk_stream_flush(stream, &samples, &pcm), SX_STATUS_SUCCESS)
      << ::testing::PrintToString(sx_test::take_error_messages());
  sx_vesk_pcm_delete(pcm);
  // The stream is closed before the parameters go and while the caller's engine still exists.
  sx_vesk_stream_close(stream);
  sx_vesk_synthesize_params_delete(params);
}

// A language's currency rows: the signs and codes, and the word tables
// parallel to them (major and minor words, singular and plural).
struct CurrencyTables {
  // The defaults are the shared rows; of the languages below only Portuguese replaces them.
  const char* const* signs = sx_norm_currency_signs;
  int32_t count = SX_NORM_CURRENCY_COUNT;
  // Row i of each table belongs to signs[i], and each must have at least `count` rows. The number
  // of tables differs by language, so callers loop over the vector and do not index it.
  std::vector<const char* const*> words;
};

CurrencyTables currency_tables(const std::string& code) {
  CurrencyTables tables;
  if (code == "en") {
    tables.words = {sx_norm_en_currency_words, sx_norm_en_currency_words_plural, sx_norm_minor_currency_words,
                    sx_norm_minor_currency_words_plural};
  } else if (code == "de") {
    // German lists three tables: there is no separate plural for the minor units.
    tables.words = {sx_norm_de_currency_words, sx_norm_de_currency_words_plural, sx_norm_de_minor_currency_words};
  } else if (code == "fr" || code == "es") {
    const sx_norm_romance_t& romance = code == "fr" ? sx_norm_fr_romance : sx_norm_es_romance;
    tables.words = {romance.currency_words, romance.currency_words_plural, romance.minor_currency_words,
                    romance.minor_currency_words_plural};
  } else if (code == "it") {
    tables.words = {sx_norm_it_currency_words, sx_norm_it_currency_words_plural, sx_norm_it_minor_currency_words,
                    sx_norm_it_minor_currency_words_plural};
  } else if (code == "pt") {
    // Signs, count and words must change together, since the same row index is used on all of
    // them.
    tables.signs = sx_norm_pt_currency_signs;
    tables.count = SX_NORM_PT_CURRENCY_COUNT;
    tables.words = {sx_norm_pt_currency_words, sx_norm_pt_currency_words_plural, sx_norm_pt_minor_currency_words,
                    sx_norm_pt_minor_currency_words_plural};
  } else if (code == "ko") {
    tables.words = {sx_norm_ko_currency_words, sx_norm_ko_minor_currency_words};
  } else {
    // Without word tables no row is selected later and the language would be skipped in silence,
    // so the failure is recorded here.
    ADD_FAILURE() << "no currency tables listed for '" << code << "'";
  }
  return tables;
}

// Whether the language's input check would refuse a character of `text`.
bool holds_character_input_refuses(sx_text_language_t language, const char* text) {
  for (const char* p = text != nullptr ? text : ""; *p != '\0';) {
    const int32_t n = sx_text_utf8_char_length(p);
    // A length of 0 marks bytes that are no valid character. Returning also matters for the loop,
    // which would otherwise never move on.
    if (n == 0) return true;
    // Room for the four bytes of the longest UTF-8 character and the terminator. For Ł two bytes
    // are copied and the rest stays zero.
    char character[5] = {0, 0, 0, 0, 0};
    memcpy(character, p, (size_t)n);
    int valid = 0;
    // An error from the check counts as a refusal too, and `valid` is only looked at after a
    // success.
    if (sx_text_is_valid_character(language, character, &valid) != SX_STATUS_SUCCESS || !valid) return true;
    p += n;
  }
  return false;
}

// Every currency row whose words hold a letter that input text may not
// (ZŁOTY, BOLÍVAR, CÉNTIMO, ØRE, ÖRE), singular and plural, one-shot and
// streamed on a model without a lexicon. (Every word of every table goes
// through the re-tokenising above; only these rows could fail in it.)
TEST(G2pAlphabet, CurrencyWordsWithForeignLettersAreSpoken) {
  int rows = 0;
  for (const sx_model::LanguageData& language : sx_model::all_languages()) {
    const std::string& code = language.code;
    if (sx_text_language_g2p_input(code.c_str()) == SX_TEXT_G2P_INPUT_KANA) continue;
    sx_text_language_t index = 0;
    ASSERT_EQ(sx_text_language_from_code(code.c_str(), &index), SX_STATUS_SUCCESS);
    // Decimal mark of the amounts below: a point for English and Korean, a comma for the other
    // languages tested.
    const bool comma = code != "en" && code != "ko";
    const CurrencyTables tables = currency_tables(code);
    std::vector<std::string> texts;
    for (int32_t row = 0; row < tables.count; ++row) {
      bool foreign = false;
      // One refused letter in any of the parallel tables is enough to select the row; once found,
      // the remaining tables are not scanned.
      for (const char* const* words : tables.words) foreign = foreign || holds_character_input_refuses(index, words[row]);
      if (!foreign) continue;
      const std::string sign = tables.signs[row];
      // A sign PLN in German gives "PLN1,01, PLN2,02.": the first amount asks for the singular
      // words, the second for the plural ones.
      texts.push_back(sign + (comma ? "1,01" : "1.01") + ", " + sign + (comma ? "2,02" : "2.02") + ".");
    }
    // Saves building a model and an engine for a language in which no row was selected.
    if (texts.empty()) continue;
    GeneratedEngine engine(code.c_str());
    for (const std::string& text : texts) {
      SCOPED_TRACE(code + ": " + text);
      sx_test::aligned_words(engine.get(), text.c_str());
      expect_streamed(engine.get(), text);
      // Counts a currency once for each language that selects it, so the total is taken over all
      // languages.
      ++rows;
    }
  }
  // Guards the selection itself: if the input check began to accept these letters, no text would
  // be made and the loops would pass without testing anything.
  EXPECT_GE(rows, 5);  // PLN, VES, SEK, NOK, DKK at least
}

// Texts that once failed on a model without a lexicon, one-shot and
// streamed: table words with letters input text may not hold, a clock-time
// rule next to a mark of several bytes, grouped numbers before a sentence
// mark.
TEST(G2pAlphabet, TextsThatOnceFailedAreSpoken) {
  const struct {
    const char* code;
    std::vector<const char*> texts;
  } cases[] = {
      {"de", {"5 PLN", "5 VES", "NOK1,05", "0,01DKK", "0,01VES"}},
      {"fr", {"5 PLN"}},
      {"es", {"SEK1,05", "0,01NOK", "DKK1,05"}},
      {"pt", {"2…h30", "às 2—h30", "1/2…4h30", "2”h30"}},
      {"ko", {"1,234,567. 안녕", "1,234,567… 안녕"}},
      {"ja", {"¥1,500…", "1,234,567… 猫"}},
  };
  for (const auto& c : cases) {
    // One engine serves all texts of a case, so a later text also runs on an engine that has
    // already spoken and streamed. It is destroyed before the next language is built.
    GeneratedEngine engine(c.code);
    for (const char* text : c.texts) {
      SCOPED_TRACE(std::string(c.code) + ": " + text);
      // The alignments are not compared; the helper itself expects the synthesis to succeed, and
      // the trace above names the text that failed.
      sx_test::aligned_words(engine.get(), text);
      expect_streamed(engine.get(), text);
    }
  }
}

}  // namespace
