/*
 * Builds the analyser's binary data from a spec, opens it through the tagger factory or directly
 * through the model class, and checks the cursor, the settings in effect and the error text. The
 * data holds, in this order, the settings list, the unknown-word dictionary, the character
 * properties, the system dictionary and the connector. The writer reports where each begins in a
 * layout, and the damage table uses those offsets to patch single fields. Failures leave their
 * text in the shared Morph::global_error, so it has to be read before another construction runs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "analyzer/tagger.h"
#include "analyzer_fixture.h"
#include "modelwriter/model.h"

namespace {

// Character categories of the Japanese test data.
uint32_t categories() { return static_cast<uint32_t>(sx_model::analyzer_ja_spec().categories.size()); }

using sx_model::AnalyzerLayout;
using sx_model::AnalyzerSpec;
using sx_model::Bytes;

// The pointer goes into the vector's storage. Take it after the last append or resize, since
// either may move the bytes.
const char* begin_of(const Bytes& b) { return reinterpret_cast<const char*>(b.data().data()); }

TEST(Construction, FixtureBuildsAndCursorEndsAtTheData) {
  AnalyzerLayout layout;
  Bytes data = sx_model::analyzer_data(sx_model::analyzer_ja_spec(), &layout);
  // Appended after the layout was recorded, so layout.end still marks the end of the analyser's
  // data, and the cursor must stop there and not at the end of the buffer.
  data.text("trailing bytes are not the analyser's");
  const char* p = begin_of(data);
  std::unique_ptr<Morph::Tagger> tagger(Morph::create_tagger_from_data(&p, p + data.size()));
  ASSERT_NE(tagger, nullptr) << Morph::global_error;
  EXPECT_EQ(p, begin_of(data) + layout.end);
  EXPECT_EQ(tagger->request_type(), MORPH_BEST_PATH);
  EXPECT_FLOAT_EQ(tagger->theta(), 0.75f);
  const morph_dictionary_info_t* info = tagger->dictionary_info();
  ASSERT_NE(info, nullptr);
  EXPECT_STREQ(info->charset, "UTF-8");
  EXPECT_EQ(info->lsize, 5u);
  EXPECT_EQ(info->rsize, 7u);
  EXPECT_EQ(info->version, 102);
  EXPECT_EQ(info->type, 0);
  EXPECT_EQ(info->size, sx_model::analyzer_ja_spec().words.size());
  EXPECT_EQ(info->next, nullptr);
}

// Construction moves the cursor it is given, so each tagger gets its own, starting at the same
// byte. The first tagger and then the data are destroyed before the second one parses.
TEST(Construction, TwoTaggersShareNothing) {
  Bytes data = sx_model::analyzer_data(sx_model::analyzer_ja_spec());
  const char* p1 = begin_of(data);
  const char* p2 = begin_of(data);
  std::unique_ptr<Morph::Tagger> a(Morph::create_tagger_from_data(&p1, p1 + data.size()));
  std::unique_ptr<Morph::Tagger> b(Morph::create_tagger_from_data(&p2, p2 + data.size()));
  ASSERT_TRUE(a && b);
  a.reset();
  data = Bytes();  // the tagger keeps its own copies of the images
  EXPECT_EQ(ja_test::surfaces(ja_test::chain(b->parse_to_nodes("東京都に行く"))), "東京都/に/行く");
}

TEST(Construction, JapaneseModelCarriesTheAnalyserData) {
  const Bytes model = sx_model::build_model(sx_model::make_spec("ja"), true);
  const Bytes data = sx_model::analyzer_data(sx_model::analyzer_ja_spec());
  // Guards the iterator arithmetic below, which would start before the model if the model were the
  // shorter one. The analyser data must be the model's very last bytes.
  ASSERT_GE(model.size(), data.size());
  EXPECT_TRUE(std::equal(data.data().begin(), data.data().end(), model.data().end() - data.size()));
}

// Opens a model from `spec` with its settings replaced.
struct Opened {
  // Declared before the model, so it is destroyed after it and the bytes outlive whatever reads
  // them.
  Bytes data;
  Morph::ModelImpl model;
  bool ok = false;
};

// Replaces the whole settings list and adds nothing of its own. A caller that wants the open to
// succeed has to pass bos-feature, without which the tokenizer refuses to open.
void open_with(const std::vector<std::pair<std::string, std::string>>& settings, Opened* out) {
  AnalyzerSpec spec = sx_model::analyzer_ja_spec();
  spec.settings = settings;
  out->data = sx_model::analyzer_data(spec);
  Morph::DataCursor c = {begin_of(out->data), begin_of(out->data) + out->data.size()};
  out->ok = out->model.open(&c);
}

TEST(Construction, SettingsMapToRequestTypeThetaAndSizes) {
  const std::pair<std::string, std::string> bos = {"bos-feature", "BOS/EOS,*,*,*,*,*,*,*,*"};
  struct Case {
    std::vector<std::pair<std::string, std::string>> extra;
    // A sum of bits on top of 1: nbest 2 gives 1 + 2, partial gives 1 + 4, lattice-level 2 gives 1
    // + 2 + 8, marginal with all-morphs gives 1 + 8 + 32, allocate-sentence gives 1 + 64. The
    // switches are read as numbers, so "1" with blanks around it counts and "true" does not.
    int request_type;
    // 0.75 applies when the setting is absent. Text that is no decimal number gives 0 and not the
    // default: "abc" and "0x10" both end as 0.0.
    double theta;
    // 700 applies when the setting is absent, but an explicit 0 gives 800. Of two entries with the
    // same key the later one wins: 500 and then 900 gives 900.
    int cost_factor;
    // Falls back to 24 for 0, for negative values and for text with a tail such as "30x"; " 30 "
    // is accepted as 30.
    unsigned grouping;
  };
  const Case cases[] = {
      {{}, 1, 0.75, 700, 24},
      {{{"cost-factor", "0"}}, 1, 0.75, 800, 24},
      {{{"cost-factor", "500"}, {"cost-factor", "900"}}, 1, 0.75, 900, 24},
      {{{"nbest", "2"}}, 3, 0.75, 700, 24},
      {{{"lattice-level", "1"}}, 3, 0.75, 700, 24},
      {{{"lattice-level", "2"}}, 11, 0.75, 700, 24},
      {{{"partial", "1"}}, 5, 0.75, 700, 24},
      {{{"partial", "true"}}, 1, 0.75, 700, 24},
      {{{"marginal", "1"}, {"all-morphs", " 1 "}}, 41, 0.75, 700, 24},
      {{{"allocate-sentence", "1"}}, 65, 0.75, 700, 24},
      {{{"theta", "abc"}}, 1, 0.0, 700, 24},
      {{{"theta", " 0.5 "}}, 1, 0.5, 700, 24},
      {{{"theta", "0x10"}}, 1, 0.0, 700, 24},
      {{{"max-grouping-size", "0"}}, 1, 0.75, 700, 24},
      {{{"max-grouping-size", " 30 "}}, 1, 0.75, 700, 30},
      {{{"max-grouping-size", "-1"}}, 1, 0.75, 700, 24},
      {{{"max-grouping-size", "30x"}}, 1, 0.75, 700, 24},
      {{{"output-format-type", "wakati"}}, 1, 0.75, 700, 24},
      {{{"output-format-type", "mine"}, {"node-format-mine", "%m\\n"}}, 1, 0.75, 700, 24},
  };
  for (const Case& c : cases) {
    // bos-feature goes in first, so that the extra settings are what varies and the trace below
    // can name the last of them.
    std::vector<std::pair<std::string, std::string>> settings = {bos};
    settings.insert(settings.end(), c.extra.begin(), c.extra.end());
    SCOPED_TRACE(settings.back().first + "=" + settings.back().second);
    Opened o;
    open_with(settings, &o);
    ASSERT_TRUE(o.ok) << Morph::global_error;
    EXPECT_EQ(o.model.request_type(), c.request_type);
    EXPECT_DOUBLE_EQ(o.model.theta(), c.theta);
    EXPECT_EQ(o.model.viterbi()->cost_factor(), c.cost_factor);
    EXPECT_EQ(o.model.viterbi()->tokenizer()->max_grouping_size(), c.grouping);
  }
}

TEST(Construction, WriterFailureLeavesTheImagesUnread) {
  AnalyzerSpec spec = sx_model::analyzer_ja_spec();
  spec.settings.push_back({"output-format-type", "mine"});
  AnalyzerLayout layout;
  Bytes data = sx_model::analyzer_data(spec, &layout);
  Morph::ModelImpl model;
  Morph::DataCursor c = {begin_of(data), begin_of(data) + data.size()};
  EXPECT_FALSE(model.open(&c));
  // The cursor has passed the settings and stands at the first image, which shows that the output
  // format is checked before a dictionary is read. Opening the model moves the cursor even on
  // failure; the tagger factory, tested further down, leaves it in place.
  EXPECT_EQ(c.pos, begin_of(data) + layout.unknown);
  EXPECT_STREQ(Morph::global_error, "(63) [!tmp.empty()] unkown format type [mine]");
}

// The two prefixes tell which stage refused the data: this one the tokenizer with its dictionaries
// and character properties, the next the connector. Where a case expects the bare prefix, the
// stage gave no further text.
const char kText94[] = "(94) [tokenizer_->open(data, param)] ";
const char kText98[] = "(98) [connector_->read(data)] ";

// One damaged copy of the analyser data and the text construction leaves.
struct Damage {
  const char* what;
  std::function<void(Bytes&, const AnalyzerLayout&)> damage;
  // Written without the blank that the check at the end of the test adds.
  std::string error;
};

// Offset of field `field` of the dictionary image whose length word is at `at`.
size_t dic_field(size_t at, size_t offset) { return at + 4 + offset; }
// Copied with memcpy because a field may lie at an address that is not a multiple of 4, where a
// direct read is undefined.
uint32_t get_u32(const Bytes& b, size_t at) { uint32_t v; std::memcpy(&v, &b.data()[at], 4); return v; }
void put_u32(Bytes& b, size_t at, uint32_t v) { std::memcpy(&b.data()[at], &v, 4); }
void put_u16(Bytes& b, size_t at, uint16_t v) { std::memcpy(&b.data()[at], &v, 2); }
// The tokens follow the 72-byte header and the double array, whose size is the field at 24. With
// an array of 800 bytes, the first token is at + 4 + 72 + 800 = at + 876.
size_t first_token(const Bytes& b, size_t at) { return dic_field(at, 72 + get_u32(b, dic_field(at, 24))); }
// The first terminal unit of a dictionary image (check == own index, base < 0).
size_t first_terminal(const Bytes& b, size_t at) {
  const size_t units = dic_field(at, 72);
  // A unit has 8 bytes, the base first and the check 4 bytes later. For i = 3 the base is at units
  // + 24 and must be negative, and the check is at units + 28 and must be 3.
  for (uint32_t i = 0; i < get_u32(b, dic_field(at, 24)) / 8; ++i) {
    if (get_u32(b, units + 8 * i + 4) == i && static_cast<int32_t>(get_u32(b, units + 8 * i)) < 0) {
      return units + 8 * i;
    }
  }
  return 0;
}
// Moves `delta` bytes from dictionary section size `from` to `to` (sum kept).
void shift_size(Bytes& b, size_t at, size_t from, size_t to, uint32_t delta) {
  // Keeping the sum lets the damaged image pass the check of the total size and reach the check a
  // case is meant for. The arithmetic wraps at 32 bits, which the overflow case uses: taking
  // 0x80000000 twice from the field at 32 leaves that field as it was, while the fields at 24 and
  // 28 each grow by 2^31.
  put_u32(b, dic_field(at, from), get_u32(b, dic_field(at, from)) - delta);
  put_u32(b, dic_field(at, to), get_u32(b, dic_field(at, to)) + delta);
}
void truncate(Bytes& b, size_t size) { b.data().resize(size); }
// Replaces the bytes from `from` to `to` by `with`.
void splice(Bytes& b, size_t from, size_t to, const Bytes& with) {
  // Unless the new bytes are as long as the old ones, everything behind them moves, and layout
  // offsets beyond the splice no longer fit.
  std::vector<uint8_t>& d = b.data();
  d.erase(d.begin() + static_cast<long>(from), d.begin() + static_cast<long>(to));
  d.insert(d.begin() + static_cast<long>(from), with.data().begin(), with.data().end());
}

TEST(Construction, DamagedDataFailsCleanly) {
  const std::string missing_settings = "the settings list runs past the analyser data";
  // Limits are hit at the first value outside: the dictionary has sizes 5 and 7, so contexts 5 and
  // 7 are refused. A terminal base stores -(start << 8 | count) - 1: start 1000 with count 1 gives
  // -256002, and a low byte of 0 is an empty run. Adding 2^27 categories of 32 bytes adds exactly
  // 2^32, so a size computed in 32 bits would still look right.
  const Damage cases[] = {
      {"settings count past the data", [](Bytes& b, const AnalyzerLayout& l) { put_u32(b, l.settings, 0x7fffffff); },
       missing_settings},
      {"settings text without its NUL", [](Bytes& b, const AnalyzerLayout& l) { truncate(b, l.settings + 10); },
       missing_settings},
      {"settings int32 cut short",
       [](Bytes& b, const AnalyzerLayout& l) {
         AnalyzerSpec s;
         s.settings = {{"cost-factor", "1"}};
         Bytes list = sx_model::analyzer_settings_list(s.settings);
         truncate(list, list.size() - 2);
         // The cut list becomes the whole data, so no later bytes can be taken for the two that
         // were removed.
         b = list;
       },
       missing_settings},
      {"no settings: no bos-feature",
       [](Bytes& b, const AnalyzerLayout& l) { splice(b, l.settings, l.unknown, Bytes().i32(0)); },
       std::string(kText94) + "(309) [*bos_feature_ != '\\0'] bos-feature is undefined in dicrc"},
      {"negative image length", [](Bytes& b, const AnalyzerLayout& l) { put_u32(b, l.unknown, 0xffffffff); }, kText94},
      {"image longer than the data", [](Bytes& b, const AnalyzerLayout& l) { put_u32(b, l.system, 0x7ffffff0); },
       kText94},
      {"image shorter than its header",
       [](Bytes& b, const AnalyzerLayout& l) { splice(b, l.unknown, l.chars, Bytes().i32(8).u32(8 ^ 0xef718f77u).u32(102)); },
       kText94},
      {"bad magic", [](Bytes& b, const AnalyzerLayout& l) { b.data()[dic_field(l.unknown, 0)] ^= 1; }, kText94},
      {"version 101", [](Bytes& b, const AnalyzerLayout& l) { put_u32(b, dic_field(l.system, 4), 101); }, kText94},
      {"version 103", [](Bytes& b, const AnalyzerLayout& l) { put_u32(b, dic_field(l.system, 4), 103); }, kText94},
      {"section sizes do not add up",
       [](Bytes& b, const AnalyzerLayout& l) { put_u32(b, dic_field(l.system, 32), get_u32(b, dic_field(l.system, 32)) + 1); },
       kText94},
      {"sizes overflow 32 bits",
       [](Bytes& b, const AnalyzerLayout& l) { shift_size(b, l.system, 32, 24, 0x80000000u); shift_size(b, l.system, 32, 28, 0x80000000u); },
       kText94},
      {"empty double array",
       [](Bytes& b, const AnalyzerLayout& l) { shift_size(b, l.system, 24, 32, get_u32(b, dic_field(l.system, 24))); },
       kText94},
      {"token size not a multiple of 16", [](Bytes& b, const AnalyzerLayout& l) { shift_size(b, l.system, 28, 32, 8); },
       kText94},
      {"array size not a multiple of 8", [](Bytes& b, const AnalyzerLayout& l) { shift_size(b, l.system, 24, 32, 4); },
       kText94},
      {"charset without NUL",
       [](Bytes& b, const AnalyzerLayout& l) { std::memset(&b.data()[dic_field(l.system, 40)], 'A', 32); }, kText94},
      {"right context beyond the matrix",
       [](Bytes& b, const AnalyzerLayout& l) { put_u16(b, first_token(b, l.system) + 2, 5); }, kText94},
      {"left context beyond the matrix",
       [](Bytes& b, const AnalyzerLayout& l) { put_u16(b, first_token(b, l.system), 7); }, kText94},
      {"feature offset outside the area",
       [](Bytes& b, const AnalyzerLayout& l) { put_u32(b, first_token(b, l.system) + 8, get_u32(b, dic_field(l.system, 32))); },
       kText94},
      {"feature area not NUL-ended", [](Bytes& b, const AnalyzerLayout& l) { b.data()[l.connector - 1] = 'x'; }, kText94},
      {"token run past the token array",
       [](Bytes& b, const AnalyzerLayout& l) { put_u32(b, first_terminal(b, l.system), static_cast<uint32_t>(-((1000 << 8) | 1) - 1)); },
       kText94},
      {"empty token run of a category",
       [](Bytes& b, const AnalyzerLayout& l) { put_u32(b, first_terminal(b, l.unknown), static_cast<uint32_t>(-(0 << 8) - 1)); },
       kText94},
      {"category count does not match the length",
       [](Bytes& b, const AnalyzerLayout& l) { put_u32(b, l.chars + 4, categories() + 1); }, kText94},
      {"category count whose size wraps 32 bits",
       [](Bytes& b, const AnalyzerLayout& l) { put_u32(b, l.chars + 4, categories() + (1u << 27)); }, kText94},
      {"category name without NUL",
       [](Bytes& b, const AnalyzerLayout& l) { std::memset(&b.data()[l.chars + 8], 'X', 32); }, kText94},
      {"default category beyond the categories",
       [](Bytes& b, const AnalyzerLayout& l) {
         // Past the length word, the count and 32 bytes per category name comes a table with 4
         // bytes per entry; this overwrites entry 0x41. The default category starts at bit 18, and
         // 200 is more than the test data has.
         put_u32(b, l.chars + 8 + 32 * categories() + 4 * 0x41, 200u << 18);
       },
       kText94},
      {"character properties shorter than 4 bytes",
       [](Bytes& b, const AnalyzerLayout& l) { splice(b, l.chars, l.system, Bytes().i32(2).u16(0)); }, kText94},
      {"system dictionary of type 1",
       [](Bytes& b, const AnalyzerLayout& l) { put_u32(b, dic_field(l.system, 8), 1); },
       std::string(kText94) + "(269) [sysdic->type() == 0] not a system dictionary"},
      {"unknown-word tokens beyond the system's contexts",
       [](Bytes& b, const AnalyzerLayout& l) {
         AnalyzerSpec s = sx_model::analyzer_ja_spec();
         // The new image is built for 10 x 10 contexts, so 9 is valid within it and the failure
         // comes from the comparison with the system dictionary.
         for (auto& t : s.unknown) t.left_context = 9;
         splice(b, l.unknown, l.chars, sx_model::analyzer_dictionary_image(s.unknown, 2, 10, 10, "UTF-8"));
       },
       std::string(kText94) + "(0) [unknown-word token context < system dictionary context size] "
                              "unknown-word dictionary and system dictionary are not compatible"},
      {"connector length mismatch", [](Bytes& b, const AnalyzerLayout& l) { put_u16(b, l.connector + 4, 6); }, kText98},
      {"connector size wraps 32 bits",
       [](Bytes& b, const AnalyzerLayout& l) {
         Bytes c;
         // 65535 x 32769 costs of 2 bytes plus the 4 bytes of sizes make 4295032834, which is
         // 65538 in 32 bits, exactly the announced length. A size check in 32 bits would accept
         // this image.
         c.i32(65538).u16(65535).u16(32769);
         c.data().resize(4 + 65538, 0);
         splice(b, l.connector, l.end, c);
       },
       kText98},
      {"connector with no contexts",
       [](Bytes& b, const AnalyzerLayout& l) { splice(b, l.connector, l.end, Bytes().i32(4).u16(0).u16(7)); }, kText98},
      {"connector shorter than 4 bytes",
       [](Bytes& b, const AnalyzerLayout& l) { splice(b, l.connector, l.end, Bytes().i32(2).u16(5)); }, kText98},
      {"connector cut short", [](Bytes& b, const AnalyzerLayout& l) { truncate(b, l.connector + 20); }, kText98},
      {"no connector", [](Bytes& b, const AnalyzerLayout& l) { truncate(b, l.connector + 2); }, kText98},
      {"matrix of other sizes",
       [](Bytes& b, const AnalyzerLayout& l) {
         // A well-formed 5 x 6 matrix with its 30 costs, so reading it succeeds and the comparison
         // with the dictionary's 5 x 7 is what fails.
         splice(b, l.connector, l.end, sx_model::analyzer_connector_image(5, 6, std::vector<int16_t>(30, 0)));
       },
       "(100) [tokenizer_->dictionary_info()->lsize == connector_->left_size() && "
       "tokenizer_->dictionary_info()->rsize == connector_->right_size()] "
       "Transition table and dictionary are not compatible"},
      {"cut inside the character properties", [](Bytes& b, const AnalyzerLayout& l) { truncate(b, l.chars + 100); },
       kText94},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.what);
    AnalyzerLayout layout;
    // Built anew for each case, because the damage is done in place and may change the length.
    Bytes data = sx_model::analyzer_data(sx_model::analyzer_ja_spec(), &layout);
    c.damage(data, layout);
    // A copy of exactly the damaged size, so reads past it are caught.
    std::vector<char> exact(data.data().begin(), data.data().end());
    const char* p = exact.data();
    std::unique_ptr<Morph::Tagger> tagger(Morph::create_tagger_from_data(&p, exact.data() + exact.size()));
    EXPECT_EQ(tagger, nullptr);
    // A failed construction must leave the caller's cursor at the start, however far the reading
    // got.
    EXPECT_EQ(p, exact.data());
    // The search's text, a blank, and the writer's (empty) text.
    EXPECT_EQ(std::string(Morph::global_error), c.error == missing_settings ? c.error : c.error + " ");
  }
}

TEST(Construction, MissingCategoryNamesIt) {
  AnalyzerSpec spec = sx_model::analyzer_ja_spec();
  // The character properties still name the category, but the unknown-word dictionary no longer
  // has an entry for it.
  spec.unknown.erase(spec.unknown.begin() + 2);  // KANJI
  const ja_test::Built b = ja_test::build(spec);
  EXPECT_EQ(b.tagger, nullptr);
  EXPECT_EQ(std::string(Morph::global_error),
            std::string(kText94) + "(293) [n.value != -1] cannot find UNK category: KANJI ");
}

// Covers a cursor holding null, no cursor at all, and two bytes, which are too few for the 4-byte
// settings count. The last case also checks that the cursor stays put.
TEST(Construction, NoDataAtAll) {
  const char* p = nullptr;
  EXPECT_EQ(Morph::create_tagger_from_data(&p, nullptr), nullptr);
  EXPECT_EQ(Morph::create_tagger_from_data(nullptr, nullptr), nullptr);
  const char bytes[2] = {0, 0};
  p = bytes;
  EXPECT_EQ(Morph::create_tagger_from_data(&p, bytes + 2), nullptr);
  EXPECT_EQ(p, bytes);
}

}  // namespace
