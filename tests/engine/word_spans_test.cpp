// The written words a caller gets back for text that the front end joins or
// merges (contractions, abbreviations, amounts, times): each word is the span
// of the request text it covers, once, and no written text is lost. Checked
// one-shot through the alignments and streamed through the tokens the stream
// normalised, on generated models without a lexicon.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/stream.h"
#include "modelwriter/model.h"
#include "support/alignments.h"
#include "support/error_stack.h"
#include "support/files.h"
#include "sx_vesk.h"

namespace {

// A text and the alignment words it must give.
struct WordCase {
  const char* language;
  const char* text;
  std::vector<std::string> words;
};

class WordSpans : public ::testing::Test {
 protected:
  static void TearDownTestSuite() {
    for (auto& [language, engine] : engines_) {
      sx_vesk_delete(engine);
      std::remove(sx_test::temp_path("spans_" + language + ".sx").c_str());
    }
    engines_.clear();
  }

  static sx_vesk_t* engine(const std::string& language) {
    auto found = engines_.find(language);
    if (found != engines_.end()) return found->second;
    const std::string path = sx_test::temp_path("spans_" + language + ".sx");
    EXPECT_TRUE(sx_model::write_file(path, sx_model::build_model(sx_model::make_spec(language)).data()));
    sx_vesk_t* made = nullptr;
    EXPECT_EQ(sx_vesk_init(path.c_str(), "cpu:1", &made), SX_STATUS_SUCCESS)
        << ::testing::PrintToString(sx_test::take_error_messages());
    engines_[language] = made;
    return made;
  }

  // The written words of the one-shot alignments.
  static std::vector<std::string> one_shot_words(sx_vesk_t* engine, const char* text) {
    std::vector<std::string> words;
    for (const std::string& line : sx_test::aligned_words(engine, text)) words.push_back(line.substr(0, line.rfind(':')));
    return words;
  }

  // The written words of the stream: the text goes in, then what a flush
  // would speak is normalised, and the stream's normalised tokens are
  // grouped the way alignments group them (pieces of one source run are one
  // word; spaces and silent tokens speak no word).
  static std::vector<std::string> streamed_words(sx_vesk_t* engine, const char* text) {
    std::vector<std::string> words;
    sx_vesk_synthesize_params_t* params = nullptr;
    EXPECT_EQ(sx_vesk_synthesize_params_init(&params), SX_STATUS_SUCCESS);
    sx_vesk_stream_t* stream = nullptr;
    EXPECT_EQ(sx_vesk_stream_open(engine, params, &stream), SX_STATUS_SUCCESS);
    sx_vesk_synthesize_params_delete(params);
    if (stream == nullptr) return words;
    int32_t samples = 0;
    int16_t* pcm = nullptr;
    EXPECT_EQ(sx_vesk_stream_synthesize(stream, text, &samples, &pcm), SX_STATUS_SUCCESS)
        << ::testing::PrintToString(sx_test::take_error_messages());
    sx_vesk_pcm_delete(pcm);

    sx_vesk_text_chunker_t* chunker = stream->chunker;
    const sx_text_token_t* rest = chunker->pending_tokens->head;
    for (const sx_text_token_t* t = chunker->pending_tokens->head; t != nullptr; t = t->next) {
      if (t->phrase_end) rest = t->next;
    }
    if (rest != nullptr) {
      sx_text_token_list_t* copy = nullptr;
      EXPECT_EQ(sx_text_token_list_copy_range(rest, nullptr, &copy), SX_STATUS_SUCCESS);
      sx_text_token_list_t* spoken = nullptr;
      EXPECT_EQ(sx_vesk_stream_normalize_tokens(chunker, copy, &spoken, nullptr), SX_STATUS_SUCCESS)
          << ::testing::PrintToString(sx_test::take_error_messages());
      sx_text_token_list_free(spoken);
      sx_text_token_list_free(copy);
    }
    const sx_text_token_t* previous = nullptr;
    for (const sx_text_token_t* t = chunker->normalized_tokens->head; t != nullptr; t = t->next) {
      const bool silent =
          t->normalized_text == nullptr && t->reading == nullptr && t->kind != SX_TEXT_TOKEN_KIND_CUSTOM;
      if (std::strcmp(t->text, " ") == 0 || t->kind == SX_TEXT_TOKEN_KIND_SEPARATOR || silent) continue;
      const bool same_word = previous != nullptr && t->pieces_before >= 1 &&
                             std::strcmp(t->source_text, previous->source_text) == 0;
      if (!same_word) words.push_back(t->source_text);
      previous = t;
    }
    sx_vesk_stream_close(stream);
    return words;
  }

  // Each text, one-shot and streamed whole, gives exactly these words.
  template <size_t N>
  void expect_written_words(const WordCase (&cases)[N]) {
    for (const WordCase& c : cases) {
      SCOPED_TRACE(std::string(c.language) + " " + c.text);
      sx_vesk_t* e = engine(c.language);
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(one_shot_words(e, c.text), c.words);
      EXPECT_EQ(streamed_words(e, c.text), c.words);
    }
  }

  static std::map<std::string, sx_vesk_t*> engines_;
};

std::map<std::string, sx_vesk_t*> WordSpans::engines_;

TEST_F(WordSpans, JoinedTokensGiveTheWrittenWordOnce) {
  const WordCase cases[] = {
      // A typographic apostrophe ends a run like "'" does, and the
      // apostrophe join keeps it once; a single quote that closes a quote
      // is a mark of its own, as a "." after a word is.
      {"en", "dogs’ toys", {"dogs’", "toys"}},
      {"en", "‘quoted’", {"‘quoted", "’"}},
      {"en", "dog’s toys", {"dog’s", "toys"}},
      {"fr", "test’ x", {"test", "’", "x"}},
      {"fr", "l’homme", {"l’homme"}},
      // Abbreviations joined over several runs, or over part of one.
      {"en", "e.g. 5", {"e.g.", "5"}},
      {"en", "(e.g. x)", {"(e.g.", "x)"}},
      {"de", "z.B. 5", {"z.B.", "5"}},
      {"de", "z. B. 5", {"z. B.", "5"}},
      {"en", "at 5  p.m.  x", {"at", "5", "p.m.", "x"}},
      {"de", "(z.B. x)", {"(z.B.", "x)"}},
      {"es", "C/ Mayor", {"C/", "Mayor"}},
      {"es", "Pérez et al. 5", {"Pérez", "et al.", "5"}},
      {"it", "(Sig. Rossi)", {"(Sig.", "Rossi)"}},
      {"pt", "(Sr. Silva)", {"(Sr.", "Silva)"}},
      // Numbers, amounts and times merged from their pieces.
      {"en", "5p.m. x", {"5p.m.", "x"}},
      {"en", "1,000,000 x", {"1,000,000", "x"}},
      {"fr", "1.000.000 x", {"1.000.000", "x"}},
      {"it", "5,50 € x", {"5,50 €", "x"}},
      // Korean units, times and dates spoken as one word.
      {"ko", "5 km/h", {"5 km/h"}},
      {"ko", "3:30a.m.", {"3:30a.m."}},
      {"ko", "2020. 1. 5", {"2020. 1. 5"}},
  };
  expect_written_words(cases);
}

// A token cut again after it was already cut into pieces (a symbol split
// off, the unit rule, the Korean script boundary, the Korean unit join)
// still gives its written word once.
TEST_F(WordSpans, TokensCutTwiceGiveTheWrittenWordOnce) {
  const WordCase cases[] = {
      // "~" cut, then each side cut at the script boundary.
      {"ko", "3시~5시", {"3시~5시"}},
      {"ko", "2024년~2025년", {"2024년~2025년"}},
      {"ko", "10개~20개", {"10개~20개"}},
      {"ko", "1년~2년", {"1년~2년"}},
      // A symbol split off, then the unit ratio joined over the pieces.
      {"ko", "(4km/h", {"(4km/h"}},
      {"ko", "#4km/h", {"#4km/h"}},
      {"ko", "[4km/h", {"[4km/h"}},
      {"ko", "(-4yD2/h", {"(-4yD2/h"}},
      // A symbol split off, then the unit rule cut the rest.
      {"it", "x@km/h", {"x@km/h"}},
      {"it", "#km/h", {"#km/h"}},
      {"it", "a(km/h", {"a(km/h"}},
      {"it", "x…km/h", {"x…km/h"}},
      {"pt", "x@km/h", {"x@km/h"}},
      {"pt", "#km/h", {"#km/h"}},
      {"pt", "a(km/h", {"a(km/h"}},
      {"pt", "x…km/h", {"x…km/h"}},
      {"pt", "isto…1mM³/l", {"isto…1mM³/l"}},
  };
  expect_written_words(cases);
}

// Random texts of the pieces that get cut more than once: the aligned words
// are pieces of the text, in order, none of them twice, and the stream
// groups the same words.
TEST_F(WordSpans, RandomCutsGiveEachWrittenWordOnce) {
  const struct {
    const char* language;
    std::vector<std::string> fragments;
  } sets[] = {
      {"ko", {"3시", "12년", "5개", "3", "시", "~", "(", "#", "[", "-", "4km", "yD2", "/h", " ", "x"}},
      {"it", {"x", "a", "5", "@", "#", "(", "…", "km", "/h", " ", "l"}},
      {"pt", {"isto", "x", "1", "@", "#", "(", "…", "mM³", "km", "/h", " ", "/l"}},
  };
  std::mt19937 random(47);
  for (const auto& set : sets) {
    sx_vesk_t* e = engine(set.language);
    ASSERT_NE(e, nullptr);
    for (int i = 0; i < 25; ++i) {
      std::string text = "x ";
      const int pieces = 1 + (int)(random() % 6);
      for (int k = 0; k < pieces; ++k) text += set.fragments[random() % set.fragments.size()];
      SCOPED_TRACE(std::string(set.language) + " " + text);
      const std::vector<std::string> words = one_shot_words(e, text.c_str());
      size_t at = 0;
      for (const std::string& word : words) {
        const size_t found = text.find(word, at);
        ASSERT_NE(found, std::string::npos) << word;
        at = found + word.size();
      }
      EXPECT_EQ(streamed_words(e, text.c_str()), words);
    }
  }
}

// Japanese, one-shot (its stream holds text back for the analyser, so the
// stream is only heard to the end).
TEST_F(WordSpans, JapaneseJoinsGiveTheWrittenWordOnce) {
  const struct {
    const char* text;
    std::vector<std::string> words;
  } cases[] = {
      {"1,000,000円", {"1,000,000", "円"}},
      {"3:30a.m.", {"3:30a.m."}},
      {"2020. 1. 5", {"2020. 1. 5"}},
      // Cut by the analyser's symbols, then by the unit rule.
      {"「5km/h", {"「5km/h"}},
      {"(5km/h", {"(5km/h"}},
      {"a@5km/h", {"a@5km/h"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    sx_vesk_t* e = engine("ja");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(one_shot_words(e, c.text), c.words);
    sx_vesk_synthesize_params_t* params = nullptr;
    ASSERT_EQ(sx_vesk_synthesize_params_init(&params), SX_STATUS_SUCCESS);
    sx_vesk_stream_t* stream = nullptr;
    ASSERT_EQ(sx_vesk_stream_open(e, params, &stream), SX_STATUS_SUCCESS);
    sx_vesk_synthesize_params_delete(params);
    int32_t samples = 0, flushed = 0;
    int16_t* pcm = nullptr;
    EXPECT_EQ(sx_vesk_stream_synthesize(stream, c.text, &samples, &pcm), SX_STATUS_SUCCESS);
    sx_vesk_pcm_delete(pcm);
    pcm = nullptr;
    EXPECT_EQ(sx_vesk_stream_flush(stream, &flushed, &pcm), SX_STATUS_SUCCESS)
        << ::testing::PrintToString(sx_test::take_error_messages());
    EXPECT_GT(samples + flushed, 0);
    sx_vesk_pcm_delete(pcm);
    sx_vesk_stream_close(stream);
  }
}

// Text read in its plain form (no-break spaces, Windows line ends, soft
// hyphens, quotes the language lacks) still names each aligned word as the
// caller wrote it, one-shot.
TEST_F(WordSpans, PastedTextNamesTheWordsAsWritten) {
  const struct {
    const char* language;
    const char* text;
    std::vector<std::string> words;
  } cases[] = {
      {"fr", "Il paie 1\u00A0000\u202F€, bonjour\u00A0!", {"Il", "paie", "1\u00A0000\u202F€", ",", "bonjour", "!"}},
      // A line end after a word's marks stays with them and ends the word,
      // as "\n" does.
      {"en", "One\u00A0two,\r\nthree\u00ADfour five.", {"One", "two,\r\n", "three\u00ADfour", "five", "."}},
      {"de", "\uFEFF„Hallo“,\tsagte er.", {"„Hallo“", ",", "sagte", "er", "."}},
      {"ja", "値段は￥100です。\r\n気温は25℃。", {"値段", "は", "￥100", "です", "。\r\n", "気温", "は", "25℃", "。"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.text);
    sx_vesk_t* e = engine(c.language);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(one_shot_words(e, c.text), c.words);
  }
}

}  // namespace
