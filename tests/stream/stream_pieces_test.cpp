// A stream's text may be cut anywhere, inside a character included: the
// bytes of a character split across calls are held until its last byte
// comes, so a text fed one byte per call is heard exactly as the same text
// in one piece. However the text is cut, the stream hands the phonemiser the
// words one-shot synthesis hands it, and plain text is handed on as soon as
// a phrase of it is complete.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "modelwriter/model.h"
#include "stream/stream_texts.h"
#include "stream/stream_words.h"
#include "support/error_stack.h"
#include "support/files.h"
#include "sx_vesk.h"

using sx_test::message;
using sx_test::take_error_messages;

namespace {

struct Heard {
  std::vector<int16_t> pcm;
  int failed = 0;  // calls that did not succeed
};

class StreamPieces : public ::testing::Test {
 protected:
  // An engine on the generated model of the language, in place of the last.
  void open_engine(const std::string& language) {
    TearDown();
    path_ = sx_test::temp_path("pieces_" + language + ".sx");
    ASSERT_TRUE(sx_model::write_file(path_, sx_model::build_model(sx_model::make_spec(language)).data()));
    ASSERT_EQ(sx_vesk_init(path_.c_str(), "cpu:1", &engine_), SX_STATUS_SUCCESS)
        << ::testing::PrintToString(take_error_messages());
    ASSERT_EQ(sx_vesk_synthesize_params_init(&params_), SX_STATUS_SUCCESS);
    ASSERT_EQ(sx_vesk_synthesize_params_set_random_state(params_, 11), SX_STATUS_SUCCESS);
  }
  void TearDown() override {
    sx_vesk_synthesize_params_delete(params_);
    sx_vesk_delete(engine_);
    if (!path_.empty()) std::remove(path_.c_str());
    params_ = nullptr;
    engine_ = nullptr;
    path_.clear();
  }

  static void keep(std::vector<int16_t>* heard, int32_t samples, int16_t* pcm) {
    heard->insert(heard->end(), pcm, pcm + samples);
    sx_vesk_pcm_delete(pcm);
  }

  // The text in pieces of `piece` bytes (the whole text for 0), then a flush.
  Heard streamed(const std::string& text, size_t piece) {
    const size_t step = piece == 0 ? text.size() : piece;
    std::vector<std::string> pieces;
    for (size_t at = 0; at < text.size(); at += step) pieces.push_back(text.substr(at, step));
    return streamed_pieces(pieces);
  }

  // The text in the given pieces, then a flush.
  Heard streamed_pieces(const std::vector<std::string>& pieces) {
    Heard heard;
    sx_vesk_stream_t* stream = nullptr;
    EXPECT_EQ(sx_vesk_stream_open(engine_, params_, &stream), SX_STATUS_SUCCESS);
    for (const std::string& part : pieces) {
      int32_t samples = 0;
      int16_t* pcm = nullptr;
      if (sx_vesk_stream_synthesize(stream, part.c_str(), &samples, &pcm) != SX_STATUS_SUCCESS) ++heard.failed;
      keep(&heard.pcm, samples, pcm);
    }
    int32_t samples = 0;
    int16_t* pcm = nullptr;
    if (sx_vesk_stream_flush(stream, &samples, &pcm) != SX_STATUS_SUCCESS) ++heard.failed;
    keep(&heard.pcm, samples, pcm);
    sx_vesk_stream_close(stream);
    return heard;
  }

  // One-shot synthesis of the text; `ok` tells whether it was accepted.
  std::vector<int16_t> one_shot(const std::string& text, bool* ok) {
    int32_t samples = 0, count = 0;
    int16_t* pcm = nullptr;
    sx_vesk_word_alignment_t** alignments = nullptr;
    *ok = sx_vesk_synthesize(engine_, text.c_str(), params_, &samples, &pcm, &count, &alignments) == SX_STATUS_SUCCESS;
    std::vector<int16_t> heard;
    keep(&heard, samples, pcm);
    sx_vesk_word_alignments_delete(count, alignments);
    return heard;
  }

  std::string path_;
  sx_vesk_t* engine_ = nullptr;
  sx_vesk_synthesize_params_t* params_ = nullptr;
};

TEST_F(StreamPieces, OneBytePerCallSoundsLikeTheWholeText) {
  const struct {
    const char* language;
    const char* text;
  } cases[] = {
      {"de", "Grüß dich. "},
      {"ko", "사과 세 개, 오후 세시. "},
      {"ja", "私は猫です。東京都に行く。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    open_engine(c.language);
    const Heard whole = streamed(c.text, 0);
    EXPECT_EQ(whole.failed, 0);
    ASSERT_FALSE(whole.pcm.empty());
    const Heard bytes = streamed(c.text, 1);
    EXPECT_EQ(bytes.failed, 0) << ::testing::PrintToString(take_error_messages());
    EXPECT_EQ(bytes.pcm, whole.pcm);
  }
}

// A flush while a character is cut short fails and keeps its bytes; the
// rest of the character may still follow.
TEST_F(StreamPieces, FlushInsideACharacterFailsAndKeepsIt) {
  open_engine("de");
  const Heard whole = streamed("Grüß dich. ", 0);
  sx_vesk_stream_t* stream = nullptr;
  ASSERT_EQ(sx_vesk_stream_open(engine_, params_, &stream), SX_STATUS_SUCCESS);
  std::vector<int16_t> heard;
  int32_t samples = 0;
  int16_t* pcm = nullptr;
  ASSERT_EQ(sx_vesk_stream_synthesize(stream, "Gr\xc3", &samples, &pcm), SX_STATUS_SUCCESS);
  keep(&heard, samples, pcm);
  EXPECT_EQ(sx_vesk_stream_flush(stream, &samples, &pcm), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(pcm, nullptr);
  const std::vector<std::string> messages = take_error_messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0], message(101, "Argument `text` is invalid."));
  ASSERT_EQ(sx_vesk_stream_synthesize(stream, "\xbc\xc3\x9f dich. ", &samples, &pcm), SX_STATUS_SUCCESS);
  keep(&heard, samples, pcm);
  ASSERT_EQ(sx_vesk_stream_flush(stream, &samples, &pcm), SX_STATUS_SUCCESS);
  keep(&heard, samples, pcm);
  sx_vesk_stream_close(stream);
  EXPECT_EQ(heard, whole.pcm);
}

// Japanese text that the stream holds back is analysed again as it was
// written: a short text, spoken whole at the flush, sounds exactly like
// one-shot synthesis (the same symbol ids, so the same words), in one call
// and cut into two pieces at every byte. Numbers, times, amounts, addresses
// and abbreviations among Japanese words were read with spaces added inside
// them ("12 . 34").
TEST_F(StreamPieces, JapaneseSoundsLikeOneShotHoweverCut) {
  open_engine("ja");
  const char* const texts[] = {
      "価格は12.34円です。", "10:15です", "€3.50と¥1,500", "abc.comへ行く", "etc. 猫", "猫 abc def犬",
  };
  for (const char* text : texts) {
    const std::string t = text;
    SCOPED_TRACE(t);
    bool ok = false;
    const std::vector<int16_t> expected = one_shot(t, &ok);
    ASSERT_TRUE(ok) << ::testing::PrintToString(take_error_messages());
    const Heard whole = streamed_pieces({t});
    EXPECT_EQ(whole.failed, 0);
    EXPECT_EQ(whole.pcm, expected);
    for (size_t at = 1; at < t.size(); ++at) {
      const Heard cut = streamed_pieces({t.substr(0, at), t.substr(at)});
      EXPECT_EQ(cut.failed, 0) << "cut at " << at;
      EXPECT_EQ(cut.pcm, expected) << "cut at " << at;
    }
  }
}

// A piece with bytes that are no well-formed UTF-8 inside it is refused,
// like one-shot synthesis refuses the text, and changes nothing: the next
// pieces sound as if it had never come. Only the first bytes of a character
// at a piece's very end are held for the next piece.
TEST_F(StreamPieces, MalformedUtf8InsideAPieceIsRefused) {
  open_engine("de");
  const struct {
    const char* name;
    const char* before;  // a good piece first
    const char* bad;
    const char* after;   // the good rest
  } cases[] = {
      {"stray lead byte", "Grüß ", "hallo \xc3X welt. ", "dich. "},
      {"stray continuation byte", "Grüß ", "a\x80" "b ", "dich. "},
      {"overlong two-byte form", "Grüß ", "\xc0\xaf ", "dich. "},
      {"overlong three-byte form", "Grüß ", "\xe0\x80\xaf ", "dich. "},
      {"surrogate", "Grüß ", "a\xed\xa0\x80 ", "dich. "},
      {"above U+10FFFF", "Grüß ", "a\xf4\x90\x80\x80 ", "dich. "},
      {"lead byte of no character", "Grüß ", "a\xf8\x88\x80\x80\x80 ", "dich. "},
      {"truncated sequence before ASCII", "Grüß ", "\xe3\x81" "A ", "dich. "},
      {"surrogate begun at the end", "Grüß ", "a\xed\xa0", "dich. "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Heard clean = streamed_pieces({c.before, c.after});
    ASSERT_EQ(clean.failed, 0);
    ASSERT_FALSE(clean.pcm.empty());

    sx_vesk_stream_t* stream = nullptr;
    ASSERT_EQ(sx_vesk_stream_open(engine_, params_, &stream), SX_STATUS_SUCCESS);
    std::vector<int16_t> heard;
    int32_t samples = 0;
    int16_t* pcm = nullptr;
    ASSERT_EQ(sx_vesk_stream_synthesize(stream, c.before, &samples, &pcm), SX_STATUS_SUCCESS);
    keep(&heard, samples, pcm);
    samples = -1;
    EXPECT_EQ(sx_vesk_stream_synthesize(stream, c.bad, &samples, &pcm), SX_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(samples, 0);
    EXPECT_EQ(pcm, nullptr);
    const std::vector<std::string> messages = take_error_messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], message(101, "Argument `text` is invalid."));
    ASSERT_EQ(sx_vesk_stream_synthesize(stream, c.after, &samples, &pcm), SX_STATUS_SUCCESS)
        << ::testing::PrintToString(take_error_messages());
    keep(&heard, samples, pcm);
    ASSERT_EQ(sx_vesk_stream_flush(stream, &samples, &pcm), SX_STATUS_SUCCESS);
    keep(&heard, samples, pcm);
    sx_vesk_stream_close(stream);
    EXPECT_EQ(heard, clean.pcm);

    bool ok = true;
    one_shot(std::string(c.before) + c.bad + c.after, &ok);
    EXPECT_FALSE(ok) << "one-shot synthesis accepts the text";
    take_error_messages();
  }
}

// A refused piece takes with it what it shows can never be read, whatever
// follows: the bytes of a character held from the last piece that it does
// not complete, and a custom pronunciation opened by an earlier piece that
// it makes invalid. The text accepted before is spoken, the calls after it
// and the flush succeed, and the reply reads as one-shot synthesis reads
// the text that was taken.
TEST_F(StreamPieces, ARefusedPieceDropsWhatItShowsCanNeverBeRead) {
  const struct {
    const char* language;
    std::vector<std::string> pieces;  // the third is refused
    int refused;                      // calls refused in all
    const char* taken;                // the text taken from all the pieces
    const char* taken_first;          // ... from the first three
  } cases[] = {
      {"ja", {"はい、", "{東京|t o o", " zz qq}", "詳しくはこちらです。"}, 1, "はい、詳しくはこちらです。", "はい、"},
      {"ja", {"はい、", "{東京|t o o", "{", "詳しくはこちらです。"}, 1, "はい、詳しくはこちらです。", "はい、"},
      {"en", {"We say ", "{tom|", "\xff", " hello there."}, 1, "We say  hello there.", "We say "},
      {"en", {"It is late. ", "ab\xCD", "We go home now. ", "See you."}, 1, "It is late. abSee you.", "It is late. ab"},
      // The last piece brings the continuation bytes of the character
      // dropped: it is refused as well.
      {"de", {"Viel ", "Gr\xc3", "X", "\xbc\xc3\x9f dich. "}, 2, "Viel Gr", "Viel Gr"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pieces[1]);
    open_engine(c.language);
    const std::vector<std::string> first(c.pieces.begin(), c.pieces.begin() + 3);
    for (const auto& run : {std::make_pair(c.pieces, c.taken), std::make_pair(first, c.taken_first)}) {
      sx_test::Reading expected;
      ASSERT_TRUE(sx_test::one_shot_reading(engine_, params_, run.second, &expected)) << run.second;
      int failed = 0;
      const sx_test::Reading heard = sx_test::streamed_reading(engine_, params_, run.first, &failed);
      take_error_messages();
      EXPECT_EQ(failed, run.first.size() == 3 ? 1 : c.refused) << run.second;
      EXPECT_EQ(heard.words, expected.words) << run.second << ": " << sx_test::joined(heard.words, " ");
    }
  }
}

// Every text of `texts`, one-shot and in every usual cut (`byte_cuts` of
// the two-piece cuts, 0 for all), hands the phonemiser the same words and
// the network the same ids.
void expect_same_words(sx_vesk_t* engine, const sx_vesk_synthesize_params_t* params, const char* language,
                       const std::vector<std::string>& texts, size_t byte_cuts = 0) {
  for (const std::string& text : texts) {
    sx_test::Reading whole;
    if (!sx_test::one_shot_reading(engine, params, text, &whole)) {
      ADD_FAILURE() << "one-shot synthesis refuses " << text << ": "
                    << ::testing::PrintToString(sx_test::take_error_messages());
      continue;
    }
    const std::vector<sx_test::Difference> found =
        sx_test::differences(engine, params, whole, sx_test::usual_cuts(text, byte_cuts));
    for (size_t i = 0; i < found.size() && i < 3; ++i) ADD_FAILURE() << sx_test::describe(language, found[i], whole);
    EXPECT_EQ(found.size(), 0u) << language << " " << text << ": cuts read otherwise";
    sx_test::take_error_messages();
  }
}

class StreamPiecesOf : public StreamPieces, public ::testing::WithParamInterface<sx_test::LanguageTexts> {};

// Every cut kind of every text, and of texts strung together from them as
// a chat reply is (ending in a mark, a mark and a space, a space and a line
// feed), with a seeded sample of the two-piece cuts so that the sanitizer
// build stays quick; bench_stream_cuts runs every byte of every text. The
// words, the pauses and the ids handed to the network are one-shot's.
TEST_P(StreamPiecesOf, EveryCutHandsOnTheWordsOfOneShotSynthesis) {
  constexpr size_t kByteCuts = 16;
  constexpr size_t kChatTexts = 8;
  constexpr size_t kChatByteCuts = 4;
  open_engine(GetParam().language);
  expect_same_words(engine_, params_, GetParam().language, GetParam().texts, kByteCuts);
  expect_same_words(engine_, params_, GetParam().language, sx_test::chat_texts(GetParam(), kChatTexts, 56),
                    kChatByteCuts);
}

INSTANTIATE_TEST_SUITE_P(Languages, StreamPiecesOf, ::testing::ValuesIn(sx_test::stream_texts()),
                         [](const ::testing::TestParamInfo<sx_test::LanguageTexts>& info) {
                           return std::string(info.param.language);
                         });

// Shapes of chat replies that a stream once read otherwise than one-shot
// synthesis, or that one-shot synthesis refused: a custom pronunciation
// right after an opening quote or bracket, numbered list items and "## "
// headings, dots before a mark. Every usual cut, every two-piece cut
// included.
TEST_F(StreamPieces, ListsHeadingsDotsAndCustomPronunciationsReadAsOneShot) {
  const struct {
    const char* language;
    std::vector<std::string> texts;
  } cases[] = {
      {"en",
       {"Say “{Nguyen|N UW IH N}” slowly.", "I like ({GIF|JH IH F}) files.", "He said \"{GIF|JH IH F}\" twice.",
        "We need:\n1. Open the door.\n2) Close it.\n", "## Recipe\nMix it well.", "Wait...? Yes, sure."}},
      {"de", {"Sag “{Kiel|k iː l}” bitte.", "Wir brauchen:\n1. Öffnen Sie.\n2. Mai kommt.\n"}},
      {"fr", {"Dis «{Nguyen|n u i ɛ̃}» lentement.", "Il faut :\n1. Ouvrir la porte.\n2) Fermer.\n"}},
      {"es", {"Di ¿{GIF|x i f}? despacio.", "## Receta\n1. Agua fría.\n"}},
      {"it", {"Dice “{GIF|dʒ i f}” piano.", "## Ricetta\n1. Acqua\n2) Sale\n"}},
      {"pt", {"Então vamos...… Sim, claro.", "Nós:\n1. Água\n2) Casa\n", "Diz ({GIF|ʒ i f}) bem."}},
      {"ko", {"그는 “{Nguyen|n u i ʌ n}” 말했다.", "정말요...? 네, 좋아요.", "## 요리\n1. 물\n2) 책을\n"}},
  };
  for (const auto& c : cases) {
    open_engine(c.language);
    expect_same_words(engine_, params_, c.language, c.texts);
  }
}

// Japanese text held back and analysed again with the next piece is read
// as it was written: runs of Latin letters, digits and marks cut across
// pieces ("12." + "34") hand on the words of one-shot synthesis.
TEST_F(StreamPieces, JapaneseHeldTextIsReadAsWritten) {
  open_engine("ja");
  expect_same_words(engine_, params_, "ja", {"12.34です。", "10:15に。", "€3.50です。", "¥1,500です。", "abc.comへ。"});
}

// The words handed to the phonemiser as one line, one space between words.
std::string spoken_line(const sx_test::Words& words) {
  std::string line, word;
  for (const std::string& w : words) {
    for (const char c : w + " ") {
      if (c != ' ') {
        word += c;
      } else if (!word.empty()) {
        line += (line.empty() ? "" : " ") + word;
        word.clear();
      }
    }
  }
  return line;
}

// Dates in a row: a month said with the day before it is not taken over by
// the next day, one-shot and streamed; a date typed with two spaces after
// its full stop reads as with one.
TEST_F(StreamPieces, EachDateOfARowReadsItsOwnMonthOnce) {
  const struct {
    const char* language;
    const char* text;
    const char* spoken;
  } cases[] = {
      {"de", "1 Januar 1 Januar", "ERSTER JANUAR ERSTER JANUAR"},
      {"de", "1. Januar 1. Januar", "ERSTER JANUAR ERSTER JANUAR"},
      {"de", "5 Januar 2020 6 Januar", "FÜNFTER JANUAR , ZWEITAUSENDZWANZIG SECHSTER JANUAR"},
      {"de", "Er kam am 3.  Mai.", "ER KAM AM DRITTEN MAI ."},
      {"en", "1 January 1 January", "THE FIRST OF JANUARY THE FIRST OF JANUARY"},
      {"fr", "1 janvier 1 janvier", "PREMIER JANVIER PREMIER JANVIER"},
      {"es", "12 Enero 2020 13 Enero 2021", "DOCE DE ENERO DE DOS MIL VEINTE TRECE DE ENERO DE DOS MIL VEINTIUNO"},
      {"pt", "1 janeiro 1 janeiro", "UM DE JANEIRO UM DE JANEIRO"},
  };
  for (const auto& c : cases) {
    open_engine(c.language);
    sx_test::Words whole;
    EXPECT_TRUE(sx_test::one_shot_words(engine_, params_, c.text, &whole))
        << c.text << ": " << ::testing::PrintToString(take_error_messages());
    EXPECT_EQ(spoken_line(whole), c.spoken) << c.language << " one-shot " << c.text;
    int failed = 0;
    const sx_test::Words streamed = sx_test::streamed_words(engine_, params_, {c.text}, &failed);
    EXPECT_EQ(failed, 0) << c.text;
    EXPECT_EQ(spoken_line(streamed), c.spoken) << c.language << " streamed " << c.text;
  }
}

// Plain text is handed on at the call that completes each phrase of it:
// the words each call hands to the phonemiser, the flush's last.
TEST_F(StreamPieces, PlainTextIsHandedOnAsSoonAsItsPhraseEnds) {
  const struct {
    const char* language;
    std::vector<std::string> pieces;
    std::vector<sx_test::Words> per_call;
  } cases[] = {
      {"en", {"Hello ", "world, ", "this ", "is ", "plain."}, {{"HELLO"}, {"WORLD", ","}, {"THIS"}, {"IS"}, {}, {"PLAIN", "."}}},
      {"en",
       {"Hello", " world,", " this", " is", " plain."},
       {{}, {"HELLO", "WORLD", ","}, {}, {"THIS"}, {"IS"}, {"PLAIN", "."}}},
      {"de", {"Guten ", "Tag, ", "alles ", "gut."}, {{"GUTEN"}, {"TAG", ","}, {"ALLES"}, {}, {"GUT", "."}}},
      {"de", {"Wir ", "kamen. ", "Später."}, {{"WIR"}, {"KAMEN", "."}, {}, {"SPÄTER", "."}}},
      {"it", {"Ciao", " a", " tutti."}, {{}, {"CIAO"}, {"A"}, {"TUTTI", "."}}},
      {"ko", {"안녕하세요 ", "여러분."}, {{"안녕하세요"}, {}, {"여러분", "."}}},
      // An ellipsis before a closing quote that is not read: a pause.
      {"ko", {"\"오늘은 ", "매일...\""}, {{"오늘은"}, {"매일", ".", ".", "."}, {}}},
      // Brackets read aloud and a word with an elision in quotes.
      {"fr",
       {"Nous ", "[jardin] ", "et ", "“s’est” ", "fini."},
       {{"NOUS"}, {"CROCHET", "OUVRANT", "JARDIN", "CROCHET", "FERMANT"}, {"ET"}, {"\"", "S'EST", "\""}, {}, {"FINI", "."}}},
      // A mark in the piece of a date goes with that piece.
      {"ja", {"はい", "！10月", "10日", "です。"}, {{}, {"は", "い", "！"}, {}, {"ジュー", "ガツ", "トー", "カ", "です", "。"}, {}}},
      // A colon ending a line is a pause whatever the next line begins
      // with: it goes with its line ("）:\n" too, and a colon whose line
      // feed comes in the next piece); the line feed waits for the next
      // line, whose blank lines it is read with, and goes with its first
      // piece. A list number after it waits for the word after it.
      {"ja", {"それでは『楽しい』:\n", "・読む\n"}, {{"それでは", "、", "楽", "しい", "、", "、"}, {"。"}, {"読む"}}},
      {"ja", {"まず（確認）:\n", "- 確認\n"}, {{"まず", "、", "確認", "、", "、"}, {"。"}, {"確認"}}},
      {"ja", {"考え:\n", "1) ", "カメラ ", "水\n"}, {{"考", "え", "、"}, {}, {"。"}, {"イチ", "、"}, {"カメラ", "水"}}},
      {"ja", {"一緒に", "…", "確認", ":", "\n", "1"}, {{}, {"一緒"}, {"に"}, {"。"}, {"確認", "、"}, {}, {"。", "イチ"}}},
      // Dots or none before a sentence mark in brackets: the mark goes
      // with the piece that brings what closes it.
      {"ja", {"人", "...？）\n", "猫\n"}, {{}, {"人", "。", "。", "。", "？"}, {"、", "。"}, {"猫"}}},
      {"ja", {"人", "？）\n", "猫\n"}, {{}, {"人", "？"}, {"、", "。"}, {"猫"}}},
      // A line's last word, and the marks ending a line, go as soon as a
      // word of the next line follows.
      {"ja", {"天気歩いた\n", "・時間\n"}, {{"天気"}, {"歩", "いた"}, {"時間"}}},
      {"ja", {"します:\n", "・ます.\n", "・コーヒー\n"}, {{"します", "、"}, {"。", "ます"}, {"。", "。"}, {"・コーヒー"}}},
      // A list number or a heading's "##" waits for the word after it, and
      // that word goes with it.
      {"en",
       {"We ", "need:\n", "1. ", "Open ", "the ", "door."},
       {{"WE"}, {"NEED", ":", "."}, {}, {"ONE", ".", "OPEN"}, {"THE"}, {}, {"DOOR", "."}}},
      {"en",
       {"We ", "need:\n", "2) ", "Open ", "the ", "door."},
       {{"WE"}, {"NEED", ":", "."}, {}, {"TWO", ",", "OPEN"}, {"THE"}, {}, {"DOOR", "."}}},
      {"en", {"## ", "Recipe\n", "Mix ", "it."}, {{}, {"NUMBER", "NUMBER", "RECIPE", "."}, {"MIX"}, {}, {"IT", "."}}},
      // Where the language's search waits for more words after a number
      // (German "1. Mai", French "3 pommes de plus"), a list item's number
      // waits for its word all the same; then it goes with it when the two
      // read apart as together, and waits once more when they do not
      // (ERSTES HAUS).
      {"de",
       {"Buch:\n", "1. ", "geht ", "Schritt\n", "2. ", "Haus ", "froh\n"},
       {{"BUCH", ":", "."}, {}, {"EINS", ".", "GEHT"}, {"SCHRITT", "."}, {}, {}, {"ZWEITES", "HAUS", "FROH", "."}, {}}},
      {"fr", {"1) ", "dit ", "simple.\n", "2) ", "soir…"}, {{}, {"UN", ",", "DIT"}, {"SIMPLE", ".", "."}, {}, {"DEUX", ",", "SOIR", "."}, {}}},
      // Dots, a mark and a space end a phrase as the mark does.
      {"ko", {"정말요...? ", "네, "}, {{"정말요", ".", ".", ".", "?"}, {"네", ","}, {}}},
      {"pt", {"Então ", "vamos...… ", "Sim, "}, {{"ENTÃO"}, {"VAMOS", ".", ".", ".", "."}, {"SIM", ","}, {}}},
  };
  for (const auto& c : cases) {
    open_engine(c.language);
    int failed = 0;
    const std::vector<sx_test::Words> per_call = sx_test::streamed_words_per_call(engine_, params_, c.pieces, &failed);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(per_call, c.per_call) << c.language << " \"" << sx_test::joined(c.pieces, "\" + \"") << "\"";
  }
}

// How a latency row feeds its text: word by word, the space ending each
// piece, or a character a call (a language written without spaces).
enum class Feed { kWords, kCharacters };

struct LatencyRow {
  const char* language;
  Feed feed;
  const char* text;
  // Words and marks handed on once each call has returned, counted from the
  // start of the text (the flush's last), as the stream did before phrase
  // ends waited for what follows a word.
  std::vector<size_t> handed_before;
};

// Plain text with sentence marks, colons, quotes and brackets.
const std::vector<LatencyRow>& latency_rows() {
  static const std::vector<LatencyRow> rows = {
      {"en", Feed::kWords, "We could. Later it rained.", {1, 3, 4, 5, 5, 7}},
      {"en", Feed::kWords, "He said: the river was wide!", {1, 3, 4, 5, 6, 8, 8}},
      {"en", Feed::kWords, "She wrote “the river” and left.", {1, 2, 4, 6, 7, 7, 9}},
      {"en", Feed::kWords, "The answer (as always) was simple. Was it?", {1, 2, 4, 6, 7, 9, 10, 12, 12}},
      {"en", Feed::kWords, "He said \"yes\" and left. Did he?", {1, 2, 5, 6, 8, 9, 11, 11}},
      {"de", Feed::kWords, "Wir kamen. Später regnete es!", {1, 1, 4, 5, 7, 7}},
      {"de", Feed::kWords, "Er sagte: der Fluss war breit.", {1, 3, 4, 5, 6, 6, 8}},
      {"de", Feed::kWords, "Sie schrieb “den Fluss” und ging.", {1, 2, 4, 6, 7, 7, 9}},
      {"de", Feed::kWords, "Die Antwort (wie immer) war einfach. Warum?", {1, 2, 4, 6, 7, 7, 11, 11}},
      {"fr", Feed::kWords, "Nous venions. Plus tard il pleuvait!", {1, 3, 4, 5, 6, 8, 8}},
      {"fr", Feed::kWords, "Il a dit: la rivière était large.", {1, 2, 4, 5, 6, 7, 7, 9}},
      {"fr", Feed::kWords, "Elle écrivait “la rivière” et partait.", {1, 2, 4, 6, 7, 7, 9}},
      {"fr", Feed::kWords, "La réponse (comme toujours) était simple. Pourquoi?", {1, 2, 4, 6, 7, 9, 11, 11}},
      {"es", Feed::kWords, "Vinimos tarde. Luego llovió!", {1, 3, 4, 6, 6}},
      {"es", Feed::kWords, "Dijo: el río era ancho.", {2, 3, 4, 5, 5, 7}},
      {"es", Feed::kWords, "Ella escribió “el río” y salió.", {1, 2, 4, 6, 7, 7, 9}},
      {"es", Feed::kWords, "La respuesta (como siempre) era simple. ¿Por qué?", {1, 2, 4, 6, 7, 9, 11, 13, 13}},
      {"it", Feed::kWords, "Vado a casa. Poi esco!", {1, 2, 4, 5, 7, 7}},
      {"it", Feed::kWords, "Disse: il fiume era largo.", {2, 3, 4, 5, 5, 7}},
      {"it", Feed::kWords, "Lei scrisse “il fiume” e partì.", {1, 2, 4, 6, 7, 7, 9}},
      {"it", Feed::kWords, "La risposta (come sempre) era semplice. Perché?", {1, 2, 4, 6, 7, 9, 11, 11}},
      {"pt", Feed::kWords, "Nós viemos. Depois choveu!", {1, 3, 4, 6, 6}},
      {"pt", Feed::kWords, "Ele disse: o rio era largo.", {1, 3, 4, 5, 6, 6, 8}},
      {"pt", Feed::kWords, "Ela escreveu “o rio” e saiu.", {1, 2, 4, 6, 7, 7, 9}},
      {"pt", Feed::kWords, "A resposta (como sempre) era simples. Por quê?", {1, 2, 4, 6, 7, 9, 10, 12, 12}},
      {"ko", Feed::kWords, "우리는 늦게 왔어요. 그리고 비가 왔어요.", {1, 2, 4, 5, 6, 6, 8}},
      {"ko", Feed::kWords, "그는 말했다: 강은 넓었다!", {1, 2, 3, 5, 5}},
      {"ko", Feed::kWords, "그녀는 “강” 이라고 썼다.", {1, 2, 3, 3, 5}},
      {"ko", Feed::kWords, "대답은 (언제나) 간단했다. 왜?", {1, 4, 6, 8, 8}},
      {"ja", Feed::kCharacters, "私は猫、犬です。今日は雨です。", {0, 0, 0, 0, 0, 2, 2, 4, 4, 4, 5, 5, 7, 7, 9, 12}},
      {"ja", Feed::kCharacters, "東京に行く？はい、行く！", {0, 0, 0, 0, 0, 0, 1, 1, 3, 3, 5, 5, 9}},
      {"ja", Feed::kCharacters, "彼は「猫です」と言った。", {0, 0, 0, 0, 0, 0, 2, 2, 4, 4, 4, 6, 10}},
      {"ja", Feed::kCharacters, "今日は（たぶん）雨です。", {0, 0, 0, 0, 0, 0, 0, 2, 2, 3, 3, 5, 8}},
      {"ja", Feed::kCharacters, "理由：猫です。", {0, 0, 0, 0, 0, 0, 2, 5}},
      {"ja", Feed::kCharacters, "猫です。\n犬です。", {0, 0, 0, 0, 0, 1, 1, 1, 3, 7}},
      {"ja", Feed::kCharacters, "東京都に行く。12時に行く。", {0, 0, 0, 0, 0, 0, 0, 1, 1, 3, 3, 4, 4, 6, 9}},
  };
  return rows;
}

// Plain text is handed on no later than before: after each call at least
// as many words and marks have been handed on as then. A "、" or "。" fed
// alone after a word goes on with the call that brings it.
TEST_F(StreamPieces, PlainTextIsHandedOnNoLaterThanBefore) {
  std::string language;
  for (const LatencyRow& row : latency_rows()) {
    if (language != row.language) open_engine(language = row.language);
    const std::vector<std::string> pieces =
        row.feed == Feed::kWords ? sx_test::word_pieces(row.text) : sx_test::character_pieces(row.text);
    int failed = 0;
    const std::vector<sx_test::Words> per_call = sx_test::streamed_words_per_call(engine_, params_, pieces, &failed);
    EXPECT_EQ(failed, 0) << row.text;
    ASSERT_EQ(per_call.size(), row.handed_before.size()) << row.text;
    sx_test::Words handed;
    for (size_t call = 0; call < per_call.size(); ++call) {
      handed.insert(handed.end(), per_call[call].begin(), per_call[call].end());
      EXPECT_GE(handed.size(), row.handed_before[call])
          << row.language << " \"" << sx_test::joined(pieces, "\" + \"") << "\": after "
          << (call < pieces.size() ? "\"" + pieces[call] + "\"" : "the flush") << " only "
          << sx_test::joined(handed, " ");
      if (call < pieces.size() && (pieces[call] == "、" || pieces[call] == "。")) {
        EXPECT_TRUE(!per_call[call].empty() && per_call[call].back() == pieces[call])
            << row.text << " call " << call + 1 << ": " << sx_test::joined(per_call[call], " ");
      }
    }
  }
}

}  // namespace
