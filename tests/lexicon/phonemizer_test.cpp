/*
 * Checks how the phonemiser turns text tokens into model ids and how many ids it credits to each
 * token. The fixture encodes a small lexicon with the model writer and decodes it with the
 * engine's reader; build() creates a phonemiser from header flags, a language record and that
 * block, and run() feeds it tokens, so build() must come first. Symbols are numbered from 1 but
 * model ids from 0: with m ids per symbol, symbol s becomes (s - 1) * m to s * m - 1. Failures are
 * checked through the error stack, cause first and outer callers after it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/error.h"
#include "model/langinf.h"
#include "modelwriter/langinf.h"
#include "modelwriter/lexicon.h"
#include "phonemizer/g2p.h"
#include "phonemizer/phonemizer.h"
#include "support/error_stack.h"
#include "text/kana.h"
#include "text/lexicon.h"
#include "text/strings.h"
#include "text/token.h"

using sx_test::message;
using sx_test::tag;
using sx_test::take_error_messages;

namespace {

// Symbol ids are 1-based: "." is 1, "k" (the last) is 18.
const std::vector<std::string> kSymbols = {".", ",", "EY", "B", "IY", "S", "h", "ə", "l",
                                           "oʊ", "w", "ɝ", "d", "ɹ", "i", "ɛ", "ð", "k"};

// Gets the record by writing it with the model writer's langinf_body and reading the bytes back
// with the engine's deserialiser. The caller owns the result and frees it with
// sx_vesk_langinf_free. The `end` name is used only when `with_extra` is set.
sx_vesk_langinf_t* make_langinf(const std::string& code, bool with_extra, const std::string& end = ".") {
  sx_model::LangInf record;
  record.code = code;
  record.name = "test";
  record.symbols = kSymbols;
  if (code == "ja") {
    // The kana names follow the common symbols, from id 19 on.
    int32_t count = 0;
    const char* const* names = sx_phonemizer_kana_phoneme_names(&count);
    // Appending matters: the common symbols keep ids 1 to 18, which the expected ids of the
    // Japanese tests count on.
    record.symbols->insert(record.symbols->end(), names, names + count);
  }
  if (with_extra) {
    sx_model::LangInfExtra extra;
    // The phonemiser finds its end symbol by this name. SetUpFailures covers a record without one
    // and a name that is not among the symbols.
    extra.list_b = {end};
    record.extra = extra;
  }
  const sx_model::Bytes body = sx_model::langinf_body(record);
  void* out = nullptr;
  size_t consumed = 0;
  EXPECT_EQ(sx_vesk_langinf_deserialize(nullptr, nullptr, body.data().data(), body.size(), &out, &consumed),
            SX_STATUS_SUCCESS);
  return static_cast<sx_vesk_langinf_t*>(out);
}

// The test lexicon. READ has two pronunciations, [ɹ i d] (variant 0) and
// [ɹ ɛ d] (variant 1); the value tree reads:
//   READ (0) -> THE (1) -> WORLD (0)
//            -> * (1)
//   THE (1)            (THE has one pronunciation: variant 1 falls back)
sx_model::Lexicon test_lexicon() {
  sx_model::Lexicon lex;
  // READ is listed here with [ɹ ɛ d] first, yet [ɹ i d] is variant 0 in the encoded block. Variant
  // numbers therefore must not be read off the order of these entries.
  lex.entries = {{"HELLO", {"h", "ə", "l", "oʊ"}}, {"WORLD", {"w", "ɝ", "l", "d"}}, {"READ", {"ɹ", "ɛ", "d"}},
                 {"READ", {"ɹ", "i", "d"}},        {"THE", {"ð", "ə"}},            {"OK", {"oʊ", "k"}},
                 {"CAB", {"k", "EY", "B"}}};
  // Gives "*" a place in the word list without a pronunciation, so that the rule below can name
  // it.
  lex.extra_words = {"*"};
  // Child nodes match the token before READ, then the one before that. THE READ stops at the THE
  // node and takes variant 1; WORLD THE READ goes one level deeper and takes variant 0.
  lex.context_rules = {{"READ", 0, {{"THE", 1, {{"WORLD", 0, {}}}}, {"*", 1, {}}}}, {"THE", 1, {}}};
  return lex;
}

sx_text_token_t* make_token(const char* text, const char* normalized, int32_t kind = SX_TEXT_TOKEN_KIND_WORD,
                            int32_t type = SX_TEXT_TOKEN_TYPE_NONE, const char* source = nullptr) {
  // The zeroed memory leaves custom_phonemes and reading null until a test or the phonemiser sets
  // them; the checks that a word was not spelled rely on this.
  auto* t = static_cast<sx_text_token_t*>(calloc(1, sizeof(sx_text_token_t)));
  t->text = sx_text_strdup(text);
  t->source_text = sx_text_source_create(source != nullptr ? source : text, strlen(source != nullptr ? source : text));
  t->normalized_text = normalized != nullptr ? sx_text_strdup(normalized) : nullptr;
  t->kind = kind;
  t->type = type;
  t->word_index = -1;
  return t;
}

// The type stays NONE, so an all-capital word made here is not spelled out as an acronym.
sx_text_token_t* word(const char* w) { return make_token(w, w); }
// Has no normalized text, which RejectsBadTokens shows to be an error for the text "x"; the blank
// text is what sets this token apart.
sx_text_token_t* space() { return make_token(" ", nullptr); }
sx_text_token_t* symbol(const char* s) { return make_token(s, s, SX_TEXT_TOKEN_KIND_SYMBOL); }

struct Result {
  sx_status_t status = SX_STATUS_SUCCESS;
  std::vector<int32_t> ids;
  // One entry per token passed in. Ids credited to no token appear in `ids` alone.
  std::vector<int32_t> counts;
};

class Phonemizer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Empties the error stack, so that messages left by an earlier test do not turn up in this
    // one's comparisons.
    sx_error_stack_begin_call();
    take_error_messages();
    bytes_ = sx_model::encode_lexicon_block(test_lexicon(), kSymbols).data();
    size_t cursor = 0;
    ASSERT_EQ(sx_lexicon_block_decode(bytes_.data(), bytes_.size(), &cursor, nullptr, 0, nullptr, 0, &block_),
              SX_STATUS_SUCCESS);
  }
  void TearDown() override {
    // The phonemiser was created from the block's parts and a language record, so it goes before
    // them.
    sx_phonemizer_free(ph_);
    sx_lexicon_block_free(&block_);
    for (sx_vesk_langinf_t* l : langinfs_) sx_vesk_langinf_free(l);
    for (sx_text_token_t* t : owned_) sx_text_token_free(t);
  }

  // Builds the phonemiser for header flags {end, start, stop, separator} and
  // count m.
  sx_status_t build(std::vector<int> flags, int32_t m, const std::string& code = "en", bool extra = true,
                    const std::string& end = ".") {
    // A test may call build() several times, so the previous phonemiser is freed first. The null
    // pointer keeps TearDown from freeing it a second time if the creation below fails.
    sx_phonemizer_free(ph_);
    ph_ = nullptr;
    sx_vesk_model_header_t header{};
    // `flags` must hold at least four values, as the loop reads indexes 0 to 3.
    for (int i = 0; i < 4; ++i) header.flags[i] = static_cast<uint8_t>(flags[static_cast<size_t>(i)]);
    header.count = m;
    // Records of earlier calls stay in the list until TearDown; holder_ and the new phonemiser get
    // the latest one.
    langinfs_.push_back(make_langinf(code, extra, end));
    holder_.langinf = langinfs_.back();
    return sx_phonemizer_create(&header, langinfs_.back(), &holder_, block_.word_list, block_.sequences,
                                block_.value_tree, &ph_);
  }

  Result run(std::vector<sx_text_token_t*> tokens, int end_mark = 0, int first = 1, int last = 1,
             std::vector<sx_text_token_t*> following = {}) {
    // The fixture takes the tokens over before the call, so they are freed even if it fails, and a
    // test can still read a token's custom_phonemes after run() returns.
    owned_.insert(owned_.end(), tokens.begin(), tokens.end());
    owned_.insert(owned_.end(), following.begin(), following.end());
    Result r;
    int32_t count = -1;
    int32_t* ids = nullptr;
    int32_t* counts = nullptr;
    r.status = sx_phonemizer_phonemize_words(ph_, static_cast<int32_t>(tokens.size()), tokens.data(),
                                             static_cast<int32_t>(following.size()), following.data(), end_mark,
                                             first, last, &count, &ids, &counts);
    if (r.status == SX_STATUS_SUCCESS) {
      r.ids.assign(ids, ids + count);
      if (!tokens.empty()) r.counts.assign(counts, counts + tokens.size());
      int32_t total = 0;
      for (int32_t c : r.counts) total += c;
      // Not an equality: an appended end mark is credited to no token, nor are the separator
      // before it and the stop id after it. HELLO with all four flags and an end mark gives 8 ids
      // but a count of 5.
      EXPECT_LE(total, count);
      if (count == 0) {
        // An empty result has to come back as a null pointer, not as an empty array.
        EXPECT_EQ(ids, nullptr);
      }
    }
    // The caller owns both arrays. They start out null, so these calls also fit a failed run that
    // set neither.
    free(ids);
    free(counts);
    return r;
  }

  std::vector<uint8_t> bytes_;
  sx_lexicon_block_t block_{};
  sx_phonemizer_t* ph_ = nullptr;
  // A grapheme-to-phoneme holder without a network: enough for the kana
  // path; other languages' predictions fail.
  sx_vesk_g2p_t holder_{};
  std::vector<sx_vesk_langinf_t*> langinfs_;
  std::vector<sx_text_token_t*> owned_;
};

using Ids = std::vector<int32_t>;

TEST_F(Phonemizer, SpecialIdsFollowTheSymbols) {
  // One id per symbol: the 18 symbols take 0 to 17, and the special ids follow in the order
  // separator, start, stop.
  ASSERT_EQ(build({0, 1, 1, 1}, 1), SX_STATUS_SUCCESS);
  EXPECT_EQ(ph_->symbol_id_count, 18);
  EXPECT_EQ(ph_->separator_id, 18);
  EXPECT_EQ(ph_->start_id, 19);
  EXPECT_EQ(ph_->stop_id, 20);
  EXPECT_EQ(ph_->end_symbol_id, -1);
  // Two ids per symbol: the symbols fill 0 to 35. A special id that is switched off is -1 and
  // leaves no gap, so stop moves up to 36.
  ASSERT_EQ(build({1, 0, 1, 0}, 2), SX_STATUS_SUCCESS);
  EXPECT_EQ(ph_->separator_id, -1);
  EXPECT_EQ(ph_->start_id, -1);
  EXPECT_EQ(ph_->stop_id, 36);
  EXPECT_EQ(ph_->end_symbol_id, 1);
  EXPECT_EQ(ph_->letter_count, 26);
  ASSERT_EQ(build({0, 0, 0, 0}, 1, "ja"), SX_STATUS_SUCCESS);
  EXPECT_EQ(ph_->letter_count, 0);
}

TEST_F(Phonemizer, SetUpFailures) {
  // The end flag is set but the record has no extra part, so no end symbol is named. The next case
  // names "!", which is not among the symbols. Both finish with the same outer tag.
  EXPECT_EQ(build({1, 0, 0, 0}, 1, "en", false), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(take_error_messages(), (std::vector<std::string>{tag("b3abaab"), tag("a3ec86e")}));
  EXPECT_EQ(build({1, 0, 0, 0}, 1, "en", true, "!"), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(take_error_messages(), (std::vector<std::string>{tag("5ccf502"), tag("a3ec86e")}));
  // No flag is set here, so the failure comes from the language code.
  EXPECT_EQ(build({0, 0, 0, 0}, 1, "xx"), SX_STATUS_INVALID_ARGUMENT);
  const std::vector<std::string> messages = take_error_messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), tag("6312067"));
  // A failed build must leave no phonemiser behind.
  EXPECT_EQ(ph_, nullptr);
}

TEST_F(Phonemizer, IdsFromNamesAreModelIds) {
  const char* names[] = {".", "k"};
  int32_t ids[2] = {0, 0};
  ASSERT_EQ(build({0, 0, 0, 0}, 1), SX_STATUS_SUCCESS);
  ASSERT_EQ(sx_phonemizer_ids_from_names(ph_, 2, names, ids), SX_STATUS_SUCCESS);
  EXPECT_EQ(Ids(ids, ids + 2), (Ids{0, 17}));
  ASSERT_EQ(build({0, 0, 0, 0}, 2), SX_STATUS_SUCCESS);
  ASSERT_EQ(sx_phonemizer_ids_from_names(ph_, 2, names, ids), SX_STATUS_SUCCESS);
  // With two ids per symbol the last id of the pair comes back: 1 * 2 - 1 = 1 for the full stop
  // and 18 * 2 - 1 = 35 for "k".
  EXPECT_EQ(Ids(ids, ids + 2), (Ids{1, 35}));
  const char* unknown[] = {"!"};
  EXPECT_EQ(sx_phonemizer_ids_from_names(ph_, 1, unknown, ids), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{tag("5ccf502")});
}

// HELLO = symbols 7 8 9 10, WORLD = 11 12 9 13, OK = 10 18, "." = 1.
TEST_F(Phonemizer, AssemblyOverModesFlagsAndEdges) {
  const struct {
    const char* what;
    std::vector<int> flags;  // end, start, stop, separator
    // Model ids per symbol.
    int32_t m;
    // A function rather than a ready list: the tokens are made when the case runs, and run() then
    // takes them over.
    std::function<std::vector<sx_text_token_t*>()> tokens;
    // With `first` and `last` both 0, neither the start nor the stop id is written, even though
    // their flags are set.
    int end_mark, first, last;
    // HELLO, symbols 7 8 9 10, becomes 6 7 8 9 when m is 1; OK, symbols 10 18, becomes 18 19 34 35
    // when m is 2. The separator stays a single id, 36, in that mode.
    Ids ids;
    // Start is credited to the first token, a separator to the word before it or to the space
    // token that stands for it, and stop to the last token. Two four-phoneme words with all three
    // give 1 + 4 + 1 = 6 and 4 + 1 = 5.
    Ids counts;
  } cases[] = {
      {"plain words", {0, 0, 0, 0}, 1, [] { return std::vector{word("HELLO"), word("WORLD")}; }, 0, 1, 1,
       {6, 7, 8, 9, 10, 11, 8, 12}, {4, 4}},
      {"separator between words", {0, 0, 0, 1}, 1, [] { return std::vector{word("HELLO"), word("WORLD")}; }, 0, 1, 1,
       {6, 7, 8, 9, 18, 10, 11, 8, 12}, {5, 4}},
      {"space token gives the separator once", {0, 0, 0, 1}, 1,
       [] { return std::vector{word("HELLO"), space(), word("WORLD")}; }, 0, 1, 1, {6, 7, 8, 9, 18, 10, 11, 8, 12},
       {4, 1, 4}},
      {"space token without a separator", {0, 0, 0, 0}, 1,
       [] { return std::vector{word("HELLO"), space(), word("WORLD")}; }, 0, 1, 1, {6, 7, 8, 9, 10, 11, 8, 12},
       {4, 0, 4}},
      {"start and stop", {0, 1, 1, 1}, 1, [] { return std::vector{word("HELLO"), word("WORLD")}; }, 0, 1, 1,
       {19, 6, 7, 8, 9, 18, 10, 11, 8, 12, 20}, {6, 5}},
      {"middle chunk has neither", {0, 1, 1, 1}, 1, [] { return std::vector{word("HELLO")}; }, 0, 0, 0,
       {6, 7, 8, 9}, {4}},
      {"end mark after a word", {1, 1, 1, 1}, 1, [] { return std::vector{word("HELLO")}; }, 1, 1, 1,
       {19, 6, 7, 8, 9, 18, 0, 20}, {5}},
      {"end mark without separator", {1, 0, 0, 0}, 1, [] { return std::vector{word("HELLO")}; }, 1, 1, 1,
       {6, 7, 8, 9, 0}, {4}},
      {"end mark after a symbol appends nothing", {1, 0, 0, 1}, 1,
       [] { return std::vector{word("HELLO"), symbol(".")}; }, 1, 1, 1, {6, 7, 8, 9, 18, 0}, {5, 1}},
      {"last symbol is not the separator", {0, 0, 0, 1}, 1, [] { return std::vector{word("OK"), word("HELLO")}; },
       0, 1, 1, {9, 17, 18, 6, 7, 8, 9}, {3, 4}},
      {"last symbol at the end", {0, 0, 0, 1}, 1, [] { return std::vector{word("OK")}; }, 0, 1, 1, {9, 17}, {2}},
      {"pairs in mode 2", {1, 0, 0, 1}, 2, [] { return std::vector{word("OK"), word("THE")}; }, 1, 1, 1,
       {18, 19, 34, 35, 36, 32, 33, 14, 15, 36, 0, 1}, {5, 4}},
      {"zero tokens with the end mark", {1, 1, 1, 1}, 1, [] { return std::vector<sx_text_token_t*>{}; }, 1, 1, 1,
       {}, {}},
      {"only a silent space", {0, 1, 1, 0}, 1, [] { return std::vector{space()}; }, 0, 1, 1, {}, {0}},
      {"only a silent space, end mark", {1, 0, 0, 0}, 1, [] { return std::vector{space()}; }, 1, 1, 1, {0}, {0}},
  };
  for (const auto& c : cases) {
    // The flags and m are fixed at creation, so each case needs a phonemiser of its own.
    ASSERT_EQ(build(c.flags, c.m), SX_STATUS_SUCCESS) << c.what;
    const Result r = run(c.tokens(), c.end_mark, c.first, c.last);
    ASSERT_EQ(r.status, SX_STATUS_SUCCESS) << c.what << testing::PrintToString(take_error_messages());
    EXPECT_EQ(r.ids, c.ids) << c.what;
    EXPECT_EQ(r.counts, c.counts) << c.what;
  }
}

TEST_F(Phonemizer, ValueTreeChoosesFromContext) {
  ASSERT_EQ(build({0, 0, 0, 0}, 1), SX_STATUS_SUCCESS);
  // The two readings differ only in the middle id, 14 or 15.
  const Ids reed = {13, 14, 12};  // [ɹ i d] as model ids
  const Ids red = {13, 15, 12};   // [ɹ ɛ d]
  const auto read_ids = [&](std::vector<sx_text_token_t*> before, std::vector<sx_text_token_t*> following = {}) {
    const size_t n = before.size();
    before.push_back(word("READ"));
    const Result r = run(before, 0, 1, 1, following);
    EXPECT_EQ(r.status, SX_STATUS_SUCCESS);
    // READ is the last token and no flag is on, so nothing follows its ids: the final counts[n]
    // ids are its own, however many the earlier words gave.
    return Ids(r.ids.end() - static_cast<long>(r.counts[n]), r.ids.end());
  };
  // Without context the walk ends at READ's own node, variant 0.
  EXPECT_EQ(read_ids({}), reed);
  EXPECT_EQ(read_ids({word("THE")}), red);
  // The nearest token is matched first: THE, then WORLD, which leads to the deepest node and
  // variant 0.
  EXPECT_EQ(read_ids({word("WORLD"), word("THE")}), reed);
  EXPECT_EQ(read_ids({word("HELLO")}), red);       // "*" matches any lexicon word
  EXPECT_EQ(read_ids({}, {word("ZEBRA")}), red);   // and any other word
  EXPECT_EQ(read_ids({}, {word("THE")}), red);     // following tokens come after the earlier ones
  // A variant the word lacks falls back to its first pronunciation.
  const Result r = run({word("THE")});
  // The rule for THE asks for variant 1, but the word has just [ð ə], symbols 17 and 8.
  EXPECT_EQ(r.ids, (Ids{16, 7}));
}

TEST_F(Phonemizer, SpellingAndAcronyms) {
  ASSERT_EQ(build({0, 0, 0, 0}, 1), SX_STATUS_SUCCESS);
  // A SPELL token keeps its phoneme string; a character missing from the
  // letter table reads as the first letter.
  sx_text_token_t* spelled = make_token("bañ", "BAÑ", SX_TEXT_TOKEN_KIND_SPELL);
  Result r = run({spelled});
  ASSERT_EQ(r.status, SX_STATUS_SUCCESS);
  EXPECT_STREQ(spelled->custom_phonemes, "B IY EY EY");
  // B gives B IY, A gives EY and Ñ gives EY again: symbols 4 5 3 3, each less 1.
  EXPECT_EQ(r.ids, (Ids{3, 4, 2, 2}));
  // All-capital words of more than one letter are spelled.
  sx_text_token_t* acronym = make_token("ABC", "ABC", SX_TEXT_TOKEN_KIND_WORD, SX_TEXT_TOKEN_TYPE_WORD);
  r = run({acronym});
  ASSERT_EQ(r.status, SX_STATUS_SUCCESS);
  EXPECT_STREQ(acronym->custom_phonemes, "EY B IY S IY");
  // All five phonemes of the three letters are credited to the one token.
  EXPECT_EQ(r.counts, (Ids{5}));
  // Not spelled: mixed case, one letter, a type other than word, a length
  // the verbaliser changed. These go to the network, which this phonemiser
  // lacks.
  const struct {
    const char* text;
    const char* normalized;
    int32_t type;
  } not_spelled[] = {{"Abc", "ABC", 1}, {"A", "A", 1}, {"ABC", "ABC", 0}, {"AB", "ABC", 1}};
  for (const auto& c : not_spelled) {
    sx_text_token_t* t = make_token(c.text, c.normalized, SX_TEXT_TOKEN_KIND_WORD, c.type);
    // With no network a prediction fails, so an error together with a null custom_phonemes shows
    // that the word was not spelled.
    EXPECT_NE(run({t}).status, SX_STATUS_SUCCESS) << c.text;
    EXPECT_EQ(t->custom_phonemes, nullptr) << c.text;
    // Drops the messages so that they do not mix with those compared at the end of the test.
    take_error_messages();
  }
  // Korean has no letter table and never spells acronyms.
  ASSERT_EQ(build({0, 0, 0, 0}, 1, "ko"), SX_STATUS_SUCCESS);
  sx_text_token_t* korean = make_token("ABC", "ABC", SX_TEXT_TOKEN_KIND_WORD, SX_TEXT_TOKEN_TYPE_WORD);
  EXPECT_NE(run({korean}).status, SX_STATUS_SUCCESS);
  EXPECT_EQ(korean->custom_phonemes, nullptr);
  take_error_messages();
  // A SPELL token asks for spelling outright, so here the missing letter table is itself the
  // error.
  EXPECT_EQ(run({make_token("ab", "AB", SX_TEXT_TOKEN_KIND_SPELL)}).status, SX_STATUS_INVALID_ARGUMENT);
  EXPECT_EQ(take_error_messages(),
            (std::vector<std::string>{message(101, "Argument `letters` is invalid."), tag("b90c44b"), tag("e955780"),
                                      tag("f5491ce")}));
}

TEST_F(Phonemizer, CustomPronunciationsAndLookups) {
  ASSERT_EQ(build({0, 0, 0, 0}, 1), SX_STATUS_SUCCESS);
  // TOMATO is not in the test lexicon, so the ids below come from the custom phonemes.
  sx_text_token_t* custom = make_token("tomato", "TOMATO", SX_TEXT_TOKEN_KIND_CUSTOM);
  custom->custom_phonemes = sx_text_strdup("h ə k");
  EXPECT_EQ(run({custom}).ids, (Ids{6, 7, 17}));
  // An apostrophe word missing from the lexicon reads as the word after it.
  EXPECT_EQ(run({word("'CAB")}).ids, (Ids{17, 2, 3}));
  // Custom phonemes are split at every single space, so two in a row give an empty name, which is
  // refused. The lexicon text parser differs: it takes a run of spaces as one separator.
  const struct {
    const char* phonemes;
    std::string first_message;
  } bad[] = {
      {"h zz", message(543, "Phoneme `zz` in custom pronunciation is invalid.")},
      {"h  ə", message(543, "Phoneme `` in custom pronunciation is invalid.")},
      {"", message(101, "Argument `phonemes` is invalid.")},
  };
  for (const auto& c : bad) {
    sx_text_token_t* t = make_token("tomato", "TOMATO", SX_TEXT_TOKEN_KIND_CUSTOM);
    t->custom_phonemes = sx_text_strdup(c.phonemes);
    EXPECT_EQ(run({t}).status, SX_STATUS_INVALID_ARGUMENT) << c.phonemes;
    // The reason comes first, then a message that names the word by its normalized text.
    EXPECT_EQ(take_error_messages(),
              (std::vector<std::string>{c.first_message,
                                        message(542, "Custom pronunciation for word `TOMATO` is invalid.")}));
  }
  int32_t count = 0;
  int32_t* ids = nullptr;
  ASSERT_EQ(sx_phonemizer_lookup(ph_, "READ", &count, &ids), SX_STATUS_SUCCESS);
  // Lookup returns symbol numbers, which start at 1, so they are one higher than the model ids 13
  // 14 12 that run() gives for this reading. It takes no context and returns the first
  // pronunciation.
  EXPECT_EQ(Ids(ids, ids + count), (Ids{14, 15, 13}));
  free(ids);
  EXPECT_EQ(sx_phonemizer_lookup(ph_, "*", &count, &ids), SX_STATUS_INVALID_ARGUMENT);  // no pronunciation
  take_error_messages();
}

TEST_F(Phonemizer, JapaneseReadingsGoThroughKana) {
  ASSERT_EQ(build({0, 0, 0, 0}, 1, "ja"), SX_STATUS_SUCCESS);
  // "k" is symbol 18 of the common list, "a" the first kana name (19).
  sx_text_token_t* reading = make_token("東京", "東京");
  // カア is not the usual reading of 東京, so the expected ids show that this field is used and not
  // the written word.
  reading->reading = sx_text_strdup("カア");
  EXPECT_EQ(run({reading}).ids, (Ids{17, 18}));
  // A word with a leading apostrophe reaches the network without it.
  EXPECT_EQ(run({word("'カ")}).ids, (Ids{17, 18}));
  // A reading the kana table cannot read fails with the network's tag.
  sx_text_token_t* bad = make_token("x", "X");
  bad->reading = sx_text_strdup("X");
  EXPECT_EQ(run({bad}).status, SX_STATUS_INVALID_ARGUMENT);
  const std::vector<std::string> messages = take_error_messages();
  // front() and back() need at least one message, so an empty list must end the test here.
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.front(), message(101, "Argument `kana_sequence` is invalid."));
  EXPECT_EQ(messages.back(), tag("516ea57"));
}

TEST_F(Phonemizer, RejectsBadTokens) {
  ASSERT_EQ(build({0, 0, 0, 0}, 1), SX_STATUS_SUCCESS);
  // In the second case 0x80 can only continue a UTF-8 character, and after the complete letter A
  // there is none to continue.
  const struct {
    const char* what;
    std::function<sx_text_token_t*()> token;
    std::vector<std::string> messages;
  } cases[] = {
      {"no normalized text", [] { return make_token("x", nullptr); },
       {message(100, "Argument `normalized_text` is NULL."), tag("4e7d266")}},
      {"bad lead byte", [] { return make_token("x", "A\x80"); }, {tag("88ddee3"), tag("4e7d266")}},
      {"symbol not in the inventory", [] { return symbol("!"); }, {tag("5ccf502")}},
  };
  for (const auto& c : cases) {
    // The bad token comes after a valid word, and still the whole call fails.
    EXPECT_EQ(run({word("HELLO"), c.token()}).status, SX_STATUS_INVALID_ARGUMENT) << c.what;
    // Compares the full list, so each case needs an empty stack to start from; taking the messages
    // here provides it for the next one.
    EXPECT_EQ(take_error_messages(), c.messages) << c.what;
  }
}

}  // namespace
