// The text each word alignment carries, and each pause's, is a span of the
// input as written, in order: a word the rules join (a range of numbers,
// times or amounts with a dash set apart by spaces, a score, a rating, a
// price) covers the text between its ends as written, dash included, never
// a text pieced together that the input does not hold. One-shot through the
// public alignments; streamed through the tokens the stream hands to the
// phonemiser, grouped into words as alignments group them (a stream gives
// no alignments of its own), against the text in the plain form the stream
// reads it in. Rows name the cases; seeded replies in the eight languages
// find the neighbours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "phonemizer/phonemizer.h"
#include "stream/plain_replies.h"
#include "support/error_stack.h"
#include "support/generated_engine.h"
#include "sx_vesk.h"
#include "text/frontend.h"
#include "text/plain_text.h"
#include "text/token.h"

namespace {

using Words = std::vector<std::string>;

// The words of the tokens handed to the phonemiser, as the alignments name
// them: a later piece of the token before it (same source text, pieces
// before it) is the same word; separators speak none.
class SourceRecorder {
 public:
  SourceRecorder() { sx_phonemizer_set_word_observer(&SourceRecorder::observe, this); }
  ~SourceRecorder() { sx_phonemizer_set_word_observer(nullptr, nullptr); }
  SourceRecorder(const SourceRecorder&) = delete;
  SourceRecorder& operator=(const SourceRecorder&) = delete;
  const Words& words() const { return words_; }

 private:
  static void observe(void* context, int32_t count, sx_text_token_t* const* tokens) {
    auto* self = static_cast<SourceRecorder*>(context);
    for (int32_t i = 0; i < count; ++i) {
      const sx_text_token_t* t = tokens[i];
      if (t->kind == SX_TEXT_TOKEN_KIND_SEPARATOR || std::strcmp(t->text, " ") == 0) continue;
      const std::string source = t->source_text != nullptr ? t->source_text : t->text;
      if (!(self->words_.size() > 0 && t->pieces_before >= 1 && source == self->last_)) self->words_.push_back(source);
      self->last_ = source;
    }
  }
  Words words_;
  std::string last_;
};

class AlignmentSpans : public ::testing::Test {
 protected:
  static void TearDownTestSuite() {
    for (auto& [language, engine] : engines_) sx_vesk_delete(engine);
    engines_.clear();
    sx_vesk_synthesize_params_delete(params_);
    params_ = nullptr;
  }

  static sx_vesk_t* engine(const std::string& language) {
    auto found = engines_.find(language);
    if (found != engines_.end()) return found->second;
    sx_vesk_t* made = sx_test::words_engine(language.c_str());
    EXPECT_NE(made, nullptr) << ::testing::PrintToString(sx_test::take_error_messages());
    engines_[language] = made;
    return made;
  }

  static const sx_vesk_synthesize_params_t* params() {
    if (params_ == nullptr) {
      EXPECT_EQ(sx_vesk_synthesize_params_init(&params_), SX_STATUS_SUCCESS);
      sx_vesk_synthesize_params_set_random_state(params_, 7);
    }
    return params_;
  }

  // The words of the one-shot alignments; false when synthesis fails.
  static bool one_shot_words(sx_vesk_t* engine, const std::string& text, Words* words) {
    int32_t samples = 0, count = 0;
    int16_t* pcm = nullptr;
    sx_vesk_word_alignment_t** alignments = nullptr;
    const sx_status_t status = sx_vesk_synthesize(engine, text.c_str(), params(), &samples, &pcm, &count, &alignments);
    for (int32_t i = 0; i < count; ++i) words->push_back(alignments[i]->word);
    sx_vesk_word_alignments_delete(count, alignments);
    sx_vesk_pcm_delete(pcm);
    return status == SX_STATUS_SUCCESS;
  }

  // The words a stream hands on for `pieces`, one call each, then a flush;
  // false when a call fails.
  static bool streamed_words(sx_vesk_t* engine, const std::vector<std::string>& pieces, Words* words) {
    sx_vesk_stream_t* stream = nullptr;
    if (sx_vesk_stream_open(engine, params(), &stream) != SX_STATUS_SUCCESS) return false;
    bool ok = true;
    {
      SourceRecorder recorder;
      int32_t samples = 0;
      int16_t* pcm = nullptr;
      for (const std::string& piece : pieces) {
        ok = sx_vesk_stream_synthesize(stream, piece.c_str(), &samples, &pcm) == SX_STATUS_SUCCESS && ok;
        sx_vesk_pcm_delete(pcm);
        pcm = nullptr;
      }
      ok = sx_vesk_stream_flush(stream, &samples, &pcm) == SX_STATUS_SUCCESS && ok;
      sx_vesk_pcm_delete(pcm);
      *words = recorder.words();
    }
    sx_vesk_stream_close(stream);
    return ok;
  }

  // The text in the plain form a stream reads it in.
  static std::string plain_form(sx_vesk_t* engine, const std::string& text) {
    char* plain = nullptr;
    EXPECT_EQ(sx_text_plain_text(engine->frontend->language, text.c_str(), &plain, nullptr), SX_STATUS_SUCCESS);
    const std::string out = plain != nullptr ? plain : "";
    free(plain);
    return out;
  }

  // The first word that is not found in `text` after the word before it
  // (each word once, in order); "" when every word is. With `reach_back`, a
  // word may also begin inside the few words before it, as long as it ends
  // past them: a stream hands a mark on before the line feed after it
  // comes, and the line feed's pause then names the run of both ("。" and
  // "。\n").
  static std::string misplaced(const std::string& text, const Words& words, std::string* where,
                               bool reach_back = false) {
    size_t at = 0;
    std::vector<size_t> starts;
    for (const std::string& word : words) {
      // The first place from where it may begin at which it ends past the
      // words before it.
      size_t from = at;
      if (reach_back && !starts.empty()) from = starts[starts.size() > 3 ? starts.size() - 3 : 0];
      size_t found = word.empty() ? std::string::npos : text.find(word, from);
      while (found != std::string::npos && found + word.size() <= at) found = text.find(word, found + 1);
      if (found == std::string::npos) {
        *where = text.substr(at);
        return word.empty() ? std::string("(empty)") : word;
      }
      starts.push_back(found);
      at = std::max(at, found + word.size());
    }
    return "";
  }

  static std::map<std::string, sx_vesk_t*> engines_;
  static sx_vesk_synthesize_params_t* params_;
};

std::map<std::string, sx_vesk_t*> AlignmentSpans::engines_;
sx_vesk_synthesize_params_t* AlignmentSpans::params_ = nullptr;

std::string shown(const std::string& s) {
  std::string out;
  for (const char c : s) {
    if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

std::string shown(const Words& words) {
  std::string out;
  for (const std::string& w : words) out += "[" + shown(w) + "]";
  return out;
}

// A spaced range is read as one word; that word is the range as written,
// its dash and spaces included (whichever dash: -, –, −), after opening
// marks and at line starts too; a dash between three numbers or a minus
// leaves each term its own word, and so does a range of two amounts that
// each have their sign (the money rule reads the range word between them).
// Japanese amounts whose currency word stands apart keep each end apart,
// the dash its own word as written. Streamed word by word as well.
TEST_F(AlignmentSpans, JoinedSpacedRangeIsTheTextAsWritten) {
  const struct {
    const char* language;
    const char* text;
    Words words;
  } rows[] = {
      {"ko", "인원은 10 - 20명입니다.", {"인원은", "10 - 20명입니다", "."}},
      {"ko", "9:00 - 18:00", {"9:00 - 18:00"}},
      {"ja", "9:00 - 18:00", {"9:00 - 18:00"}},
      {"en", "$10 - $20", {"$10", "$20"}},
      {"en", "It costs $10 – $20 a day.", {"It", "costs", "$10", "$20", "a", "day", "."}},
      {"en", "It takes 10 − 20 minutes.", {"It", "takes", "10 − 20", "minutes", "."}},
      {"en", "Open 9:00 - 18:00 daily", {"Open", "9:00 - 18:00", "daily"}},
      {"de", "Es dauert 10 - 20 Minuten.", {"Es", "dauert", "10 - 20", "Minuten", "."}},
      {"fr", "Comptez 10 - 20 minutes.", {"Comptez", "10 - 20", "minutes", "."}},
      {"es", "Tarda 10 - 20 minutos.", {"Tarda", "10 - 20", "minutos", "."}},
      // After opening marks, at a line start and a list item's.
      {"en", "Wait (10 - 20 minutes).", {"Wait", "(10 - 20", "minutes)", "."}},
      {"en", "- 10 - 20 minutes", {"10 - 20", "minutes"}},
      {"ko", "“9:00 - 18:00”", {"“9:00 - 18:00”"}},
      // Japanese amounts with their currency word apart: the range's dash,
      // and a calculation's minus, keep the dash as written.
      {"ja", "10円 – 20円", {"10", "円", "–", "20", "円"}},
      {"ja", "10円 - 3円 = 7円", {"10", "円", "-", "3", "円", "=", "7", "円"}},
      // Neighbours it leaves alone: three terms, a minus, a pause.
      {"en", "Try 10 - 20 - 30 ok", {"Try", "10", "20", "30", "ok"}},
      {"en", "x - 5 = 0", {"x", "-", "5", "=", "0"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.language) + " " + shown(row.text));
    sx_vesk_t* e = engine(row.language);
    ASSERT_NE(e, nullptr);
    Words once;
    EXPECT_TRUE(one_shot_words(e, row.text, &once)) << ::testing::PrintToString(sx_test::take_error_messages());
    EXPECT_EQ(once, row.words);
    Words streamed;
    const bool spaced = sx_plain::writing(row.language)->spaced;
    sx_plain::Reply reply;
    reply.units.push_back({row.text, true});
    EXPECT_TRUE(streamed_words(e, sx_plain::pieces(reply, sx_plain::Cut::kCharacters, spaced), &streamed));
    EXPECT_EQ(streamed, row.words);
  }
}

// The shapes the rules join across tokens or read apart, as replies write
// them: ranges with a dash set apart by spaces (of numbers, times, amounts,
// multipliers; three terms; a minus), glued ranges and hyphen pairs, colon
// scores, ratings, per-unit prices, quoted numbers, signs before numbers.
const std::vector<std::string>* joined_shapes(const std::string& language) {
  static const std::vector<std::string> en = {
      "10 - 20", "10 – 20", "10 − 20", "$10 - $20", "$1,000 – $2,000", "9:00 - 18:00", "1,000 - 2,000", "2x - 3x",
      "10 - 20 - 30", "x - 5 = 0", "3 - 1", "3:1", "2:1", "4.5/5", "8/10", "3-1", "10-20", "\"5\"", "“10”", "(10 - 20)",
      "$1,000–$2,000", "$1,200/month", "1½-2", ">2", "~5", "±3", "2024-05-01", "3/4/2021", "5 -3", "$50k-$80k"};
  static const std::vector<std::string> de = {
      "10 - 20", "10 – 20", "10 € – 20 €", "9.00 - 18.00", "9:00 - 18:00", "1.200€/Monat", "2:1", "4,5/5", "2-1",
      "„5“", "10 - 20 - 30", "x - 5 = 0", "(10 - 20)", "~5", "3.4.2021"};
  static const std::vector<std::string> fr = {
      "10 - 20", "10 – 20", "10 € – 20 €", "9:00 - 18:00", "« 5 »", "15/20", "2-1", "3:1", "10 - 20 - 30",
      "x - 5 = 0", "(10 - 20)", "~5", "1 500 - 2 000"};
  static const std::vector<std::string> es = {
      "10 - 20", "10 – 20", "10 € - 20 €", "9:00 - 18:00", "1.200€/mes", "2-1", "4,5/5", "3:1", "10 - 20 - 30",
      "x - 5 = 0", "(10 - 20)", "~5", "$1,000-$2,000"};
  static const std::vector<std::string> it = {
      "10 - 20", "10 – 20", "10 € – 20 €", "9.30 - 13.00", "9:00 - 18:00", "1.200€/mese", "2-1", "4,5/5", "3:1",
      "10 - 20 - 30", "x - 5 = 0", "(10 - 20)", "~5"};
  static const std::vector<std::string> pt = {
      "10 - 20", "10 – 20", "R$ 10 – R$ 20", "9:00 - 18:00", "2-1", "4,5/5", "3:1", "10 - 20 - 30", "x - 5 = 0",
      "(10 - 20)", "~5"};
  static const std::vector<std::string> ko = {
      "10 - 20명", "10 – 20명", "9:00 - 18:00", "25,000원 - 40,000원", "$10 - $20", "3-1로", "4.5/5점", "3:1",
      "10~20명", "약 ~5", "10 - 20 - 30", "x - 6 = 10", "(10 - 20)", "“5”"};
  static const std::vector<std::string> ja = {
      "9:00 - 18:00", "10 - 20人", "3-1で", "10〜20人", "¥1,000 - ¥2,000", "4.5/5", "3:1", "「5」", "2024-05-01",
      "~5"};
  return sx_plain::of_language(language, {&en, &de, &fr, &es, &it, &pt, &ko, &ja});
}

// Replies as a chat assistant writes them (paragraphs, lists, quotes,
// dashes, numbers, prices, dates, the language's typed tokens, amounts and
// the joined shapes above), seeded: every word and pause of the one-shot
// alignments is a span of the text, in order; so is every word the stream
// hands on, fed word by word or in model-like pieces, of the text in its
// plain form.
TEST_F(AlignmentSpans, GeneratedRepliesGiveSpansOfTheText) {
  for (const char* language : {"en", "de", "fr", "es", "it", "pt", "ko", "ja"}) {
    SCOPED_TRACE(language);
    sx_vesk_t* e = engine(language);
    ASSERT_NE(e, nullptr);
    const sx_plain::Writing* writing = sx_plain::writing(language);
    ASSERT_NE(writing, nullptr);
    std::vector<sx_plain::Reply> replies;
    for (const auto& more : {sx_plain::replies(language, 1), sx_plain::number_replies(language, 2),
                             sx_plain::shape_replies(language, 3), sx_plain::amount_replies(language, 1)}) {
      replies.insert(replies.end(), more.begin(), more.end());
    }
    sx_plain::ReplyWriter writer(*writing, sx_plain::language_seed(language, 0x5bd1e995u), true,
                                 joined_shapes(language), true);
    for (int i = 0; i < 10; ++i) replies.push_back(writer.reply());

    int faults = 0;
    for (size_t i = 0; i < replies.size() && faults < 5; ++i) {
      const std::string text = replies[i].text();
      std::string where;
      Words once;
      if (!one_shot_words(e, text, &once)) {
        ADD_FAILURE() << "one-shot refused: " << shown(text) << ::testing::PrintToString(sx_test::take_error_messages());
        ++faults;
        continue;
      }
      const std::string lost = misplaced(text, once, &where);
      if (!lost.empty()) {
        ADD_FAILURE() << "one-shot word [" << shown(lost) << "] is no span of [" << shown(where) << "]\n  text: ["
                      << shown(text) << "]\n  words: " << shown(once);
        ++faults;
      }
      // Every other reply streamed, word by word or in model-like pieces.
      if (i % 2 == 1) continue;
      const sx_plain::Cut cut = i % 4 == 0 ? sx_plain::Cut::kWords : sx_plain::Cut::kModel;
      Words streamed;
      if (!streamed_words(e, sx_plain::pieces(replies[i], cut, writing->spaced), &streamed)) {
        ADD_FAILURE() << "a stream call failed: " << shown(text)
                      << ::testing::PrintToString(sx_test::take_error_messages());
        ++faults;
        continue;
      }
      const std::string plain = plain_form(e, text);
      const std::string unplaced = misplaced(plain, streamed, &where, true);
      if (!unplaced.empty()) {
        ADD_FAILURE() << "streamed (" << sx_plain::cut_name(cut) << ") word [" << shown(unplaced)
                      << "] is no span of [" << shown(where) << "]\n  text: [" << shown(plain)
                      << "]\n  words: " << shown(streamed);
        ++faults;
      }
    }
  }
}

}  // namespace
