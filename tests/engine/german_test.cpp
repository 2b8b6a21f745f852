// A German engine made from a generated model with noun-class lists,
// through the public interface: the alignments show which words the
// normaliser spoke, since every normalised word has a pronunciation of its
// own in the model's lexicon.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "modelwriter/lexicon.h"
#include "modelwriter/model.h"
#include "support/error_stack.h"
#include "support/files.h"
#include "sx_vesk.h"

namespace {

// "written word: phonemes" of every aligned word.
std::vector<std::string> speak(sx_vesk_t* engine, const char* text) {
  // The out parameters start at null and zero, so if the call fails without setting them, the loop
  // below runs zero times and the function returns an empty list.
  sx_vesk_synthesize_params_t* params = nullptr;
  EXPECT_EQ(sx_vesk_synthesize_params_init(&params), SX_STATUS_SUCCESS);
  int32_t samples = 0;
  int16_t* pcm = nullptr;
  int32_t count = 0;
  sx_vesk_word_alignment_t** words = nullptr;
  std::vector<std::string> out;
  // The check is an EXPECT because gtest's ASSERT macros return without a value, which a function
  // returning a vector cannot do.
  const sx_status_t status = sx_vesk_synthesize(engine, text, params, &samples, &pcm, &count, &words);
  EXPECT_EQ(status, SX_STATUS_SUCCESS) << ::testing::PrintToString(sx_test::take_error_messages());
  for (int32_t i = 0; i < count; ++i) {
    std::string line = std::string(words[i]->word) + ":";
    for (int32_t p = 0; p < words[i]->phoneme_count; ++p) {
      // Null phoneme entries are skipped, so a word with no phonemes comes out as its text and a
      // bare colon, as "," gives ",:".
      if (words[i]->phonemes[p] != nullptr) line += " " + std::string(words[i]->phonemes[p]->phoneme);
    }
    out.push_back(line);
  }
  // The words can go now because out holds copies of their text and phonemes.
  sx_vesk_word_alignments_delete(count, words);
  sx_vesk_pcm_delete(pcm);
  sx_vesk_synthesize_params_delete(params);
  return out;
}

TEST(German, NormalisesThroughThePublicInterface) {
  sx_model::ModelSpec spec = sx_model::make_spec("de");
  sx_model::Lexicon words;
  sx_model::parse_lexicon_text(
      "AM\ta m\n"
      "DRITTEN\td r i t e n\n"
      "TAG\tt a k\n"
      "DIE\td i\n"
      "DRITTE\td r i t e\n"
      "WOCHE\tv o x e\n"
      "KOSTET\tk o s t e t\n"
      "FÜNF\tf y n f\n"
      "EURO\to i r o\n"
      "UND\tu n t\n"
      "FÜNFZIG\tf y n f ts i k\n"
      "CENT\ts e n t\n",
      words);
  sx_model::add_lexicon(spec, words);
  // The nouns are in upper case like the lexicon's keys, although the spoken text writes "Woche"
  // and "Tag".
  spec.lexicon.noun_lists[0] = {"WOCHE"};
  spec.lexicon.noun_lists[1] = {"TAG"};
  spec.lexicon.noun_lists[2] = {"JAHR"};
  const std::string path = sx_test::temp_path("german.sx");
  sx_model::write_file(path, sx_model::build_model(spec).data());

  sx_vesk_t* engine = nullptr;
  ASSERT_EQ(sx_vesk_init(path.c_str(), "cpu:1", &engine), SX_STATUS_SUCCESS)
      << ::testing::PrintToString(sx_test::take_error_messages());
  // The same "3." must be spoken DRITTEN before "Tag" and DRITTE before "Woche", and its full stop
  // gets no entry of its own. "5,50€" stays one written word that carries five spoken ones: FÜNF
  // EURO UND FÜNFZIG CENT.
  EXPECT_EQ(speak(engine, "Am 3. Tag, die 3. Woche kostet 5,50€."),
            (std::vector<std::string>{"Am: a m", "3: d r i t e n", "Tag: t a k", ",:", "die: d i",
                                      "3: d r i t e", "Woche: v o x e", "kostet: k o s t e t",
                                      "5,50€: f y n f o i r o u n t f y n f ts i k s e n t", ".:"}));
  sx_vesk_delete(engine);
  std::remove(path.c_str());
}

}  // namespace
