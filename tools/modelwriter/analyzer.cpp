/*
 * Turns a description of Japanese analyser data into one block of bytes. analyzer_data runs one
 * builder per part and joins the results; the dictionary builder sorts tokens by key, packs each
 * run of equal keys into one integer and stores those integers in a double-array trie. The same
 * left and right sizes go into both dictionary headers and the connection matrix, which keeps
 * context ids consistent between the parts. Input that fails a check throws std::invalid_argument
 * before any bytes are handed back. The static tables lower down feed analyzer_ja_spec, where a
 * category's position in its table is the number that ranges and unknown-word tokens refer to.
 */
#include "modelwriter/analyzer.h"

#include "modelwriter/model.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace sx_model {

namespace {

const uint32_t kMagicXor = 0xef718f77u;
const uint32_t kVersion = 102;
// The table covers code points 0 to 0xFFFE, so U+FFFF and everything above it has no entry.
const uint32_t kCharEntries = 65535;

// Holds the caller's key list by reference, so the list must outlive the builder. Use one builder
// per build: build() resets the units but not the used bases or the highest base.
class DoubleArrayBuilder {
 public:
  explicit DoubleArrayBuilder(const std::vector<std::pair<std::string, int32_t>>& keys) : keys_(keys) {}

  std::vector<DoubleArrayUnit> build() {
    units_.assign(1, DoubleArrayUnit{0, 0});
    used_unit_.assign(1, true);  // the root
    if (!keys_.empty()) insert(0, 0, keys_.size(), 0);
    size_t count = units_.size();
    // A lookup adds a code of 0..256 to a base, so the array must reach max_base_ + 256 for a
    // failed lookup to stay inside it. No keys at all still give 257 zero units.
    count = std::max(count, static_cast<size_t>(max_base_) + 257);
    units_.resize(count, DoubleArrayUnit{0, 0});
    return units_;
  }

 private:
  // Code 0 marks the end of a key and byte values shift up to 1..256, so a key that is a prefix of
  // another gets a child of its own. The unsigned cast keeps UTF-8 bytes above 0x7F from turning
  // negative.
  static int code_at(const std::string& key, size_t depth) {
    return depth == key.size() ? 0 : static_cast<unsigned char>(key[depth]) + 1;
  }

  // Grows both vectors together, so a unit and its used flag share one index.
  void ensure(size_t index) {
    if (index >= units_.size()) {
      units_.resize(index + 1, DoubleArrayUnit{0, 0});
      used_unit_.resize(index + 1, false);
    }
  }
  // Units past the current end count as free, which guarantees that the search for a base ends.
  bool unit_free(size_t index) const { return index >= used_unit_.size() || !used_unit_[index]; }

  // Places the children of the node at `unit` for keys [lo, hi), which share
  // their first `depth` bytes.
  void insert(size_t unit, size_t lo, size_t hi, size_t depth) {
    // Sorted keys put equal codes next to each other, so comparing with the last code is enough to
    // drop duplicates. A key that ends here sorts first and gives code 0.
    std::vector<int> codes;
    for (size_t i = lo; i < hi; ++i) {
      const int c = code_at(keys_[i].first, depth);
      if (codes.empty() || codes.back() != c) codes.push_back(c);
    }
    // Bases start at 1, so no child can land on the root at unit 0.
    uint32_t b = 1;
    for (;; ++b) {
      // A base belongs to one node. If two nodes shared one, a lookup from the first would accept
      // a child of the second, because both would carry the same check value.
      if (b < used_base_.size() && used_base_[b]) continue;
      bool fits = true;
      for (int c : codes) {
        if (!unit_free(b + static_cast<size_t>(c))) { fits = false; break; }
      }
      if (fits) break;
    }
    if (b >= used_base_.size()) used_base_.resize(b + 1, false);
    used_base_[b] = true;
    max_base_ = std::max(max_base_, b);
    units_[unit].base = static_cast<int32_t>(b);
    // All children are claimed before any recursion, otherwise a deeper node could take a unit
    // that a sibling still needs. check holds the parent's base, not the parent's index.
    for (int c : codes) {
      const size_t child = b + static_cast<size_t>(c);  // codes are 0..256
      ensure(child);
      used_unit_[child] = true;
      units_[child].check = b;
    }
    // Walks runs of keys with the same next code; each run is one child. With "a" = 5 and "ab" =
    // 7, the root gets base 1 and its child is unit 1 + 98 = 99. Unit 99 gets base 2, with the end
    // of "a" at unit 2 (base -6) and 'b' at unit 2 + 99 = 101. Unit 101 gets base 3, and "ab" ends
    // at unit 3 with base -8.
    size_t i = lo;
    while (i < hi) {
      const int c = code_at(keys_[i].first, depth);
      size_t j = i + 1;
      while (j < hi && code_at(keys_[j].first, depth) == c) ++j;
      if (c == 0) {
        // Values are stored as -value - 1, so value 0 becomes -1 and a leaf is always negative
        // while a real base is at least 1. Keys are unique, so exactly one key ends here.
        units_[b].base = -keys_[i].second - 1;
      } else {
        // The recursion may reallocate units_, so nodes are passed on by index and no reference to
        // a unit is kept across the call.
        insert(b + static_cast<size_t>(c), i, j, depth + 1);
      }
      i = j;
    }
  }

  const std::vector<std::pair<std::string, int32_t>>& keys_;
  std::vector<DoubleArrayUnit> units_;
  std::vector<bool> used_unit_;
  // Indexed by base value, not by unit.
  std::vector<bool> used_base_;
  uint32_t max_base_ = 0;
};

// Packs a character's class into 32 bits: category set in bits 0-17, default category in 18-25,
// length in 26-29, group in 30, always_unknown in 31. Category 2 with length 2, both flags off and
// set 4 gives 0x08080004. Lengths above 15 lose their high bits.
uint32_t class_word(const AnalyzerCategory& category, int index, uint32_t set) {
  return (set & 0x3FFFFu) | (static_cast<uint32_t>(index) & 0xFF) << 18 |
         (static_cast<uint32_t>(category.length) & 0xF) << 26 | (category.group ? 1u : 0u) << 30 |
         (category.always_unknown ? 1u : 0u) << 31;
}

// Nothing in the output marks a value's type, so a reader has to know the same integer keys to
// find where the next setting starts.
bool is_int_setting(const std::string& key) {
  return key == "cost-factor" || key == "eval-size" || key == "unk-eval-size";
}

}  // namespace

std::vector<DoubleArrayUnit> build_double_array(const std::vector<std::pair<std::string, int32_t>>& keys) {
  // The strict comparison rejects both unsorted and duplicate keys. insert() relies on this order
  // to find children as adjacent runs.
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].first.empty() || keys[i].second < 0 || (i > 0 && !(keys[i - 1].first < keys[i].first))) {
      throw std::invalid_argument("double array keys must be sorted, unique, non-empty, values >= 0");
    }
  }
  return DoubleArrayBuilder(keys).build();
}

Bytes analyzer_settings_list(const std::vector<std::pair<std::string, std::string>>& settings) {
  Bytes out;
  out.i32(static_cast<int32_t>(settings.size()));
  for (const auto& kv : settings) {
    out.cstr(kv.first);
    if (is_int_setting(kv.first)) {
      // "700" becomes the four bytes BC 02 00 00 with no NUL after them. std::stol throws if the
      // text does not start with a number.
      out.i32(static_cast<int32_t>(std::stol(kv.second)));
    } else {
      out.cstr(kv.second);
    }
  }
  return out;
}

Bytes analyzer_dictionary_image(const std::vector<AnalyzerToken>& tokens, uint32_t type,
                                uint32_t lsize, uint32_t rsize, const std::string& charset) {
  // Sorts indices rather than tokens, leaving the input untouched. The stable sort keeps tokens
  // with equal keys in the order given.
  std::vector<size_t> order(tokens.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return tokens[a].key < tokens[b].key; });
  std::vector<std::pair<std::string, int32_t>> keys;
  Bytes token_bytes;
  Bytes features;
  for (size_t i = 0; i < order.size();) {
    size_t j = i;
    while (j < order.size() && tokens[order[j]].key == tokens[order[i]].key) ++j;
    // The count has only the low 8 bits of the trie value; 256 would spill into the position.
    if (j - i > 255) throw std::invalid_argument("more than 255 tokens share one key");
    // The position counts token records in sorted order, the same order they are written in below.
    // A run of 2 tokens starting at record 5 gives 5 << 8 | 2 = 1282.
    keys.emplace_back(tokens[order[i]].key, static_cast<int32_t>(i << 8 | (j - i)));
    for (size_t k = i; k < j; ++k) {
      const AnalyzerToken& t = tokens[order[k]];
      token_bytes.u16(t.left_context).u16(t.right_context).u16(t.pos_id).i16(t.cost);
      // A record takes 16 bytes. The feature offset must be read before the text is appended, so
      // that it points at the start of this token's string.
      token_bytes.u32(static_cast<uint32_t>(features.size())).u32(0);
      features.cstr(t.feature);
    }
    i = j;
  }
  const std::vector<DoubleArrayUnit> units = build_double_array(keys);
  if (charset.size() >= 32) throw std::invalid_argument("charset name too long");

  const uint32_t array_size = static_cast<uint32_t>(units.size() * 8);
  // 72 is the fixed header: ten 32-bit fields and the 32-byte charset name. The leading int32 is
  // not counted in the length.
  const uint32_t length = 72 + array_size + static_cast<uint32_t>(token_bytes.size() + features.size());
  Bytes out;
  out.i32(static_cast<int32_t>(length));
  // The length appears a second time, XORed with the magic, so a reader can check size and format
  // with one field.
  out.u32(length ^ kMagicXor).u32(kVersion).u32(type).u32(static_cast<uint32_t>(tokens.size()));
  out.u32(lsize).u32(rsize).u32(array_size).u32(static_cast<uint32_t>(token_bytes.size()));
  out.u32(static_cast<uint32_t>(features.size())).u32(0);
  std::string name = charset;
  // Zero padding to 32 bytes; the limit of 31 characters above leaves at least one NUL at the end.
  name.resize(32, '\0');
  out.text(name);
  for (const DoubleArrayUnit& u : units) out.i32(u.base).u32(u.check);
  out.append(token_bytes).append(features);
  return out;
}

Bytes analyzer_char_property_image(const std::vector<AnalyzerCategory>& categories,
                                   const std::vector<AnalyzerCharRange>& ranges) {
  if (categories.empty()) throw std::invalid_argument("at least one category is needed");
  // Code points start in category 0 with set 1, which is the bit of category 0 itself.
  std::vector<uint32_t> table(kCharEntries, class_word(categories[0], 0, 1));
  for (const AnalyzerCharRange& r : ranges) {
    if (r.category < 0 || static_cast<size_t>(r.category) >= categories.size()) {
      throw std::invalid_argument("character range names no category");
    }
    // A character always belongs to its default category, so extra_set need only name the others.
    const uint32_t set = (1u << r.category) | r.extra_set;
    // The second bound cuts off ranges that run past the table instead of rejecting them.
    for (uint32_t c = r.first; c <= r.last && c < kCharEntries; ++c) {
      table[c] = class_word(categories[static_cast<size_t>(r.category)], r.category, set);
    }
  }
  // Twelve categories give 4 + 384 + 262140 = 262528 bytes after the length field.
  const uint32_t length = 4 + 32 * static_cast<uint32_t>(categories.size()) + 4 * kCharEntries;
  Bytes out;
  out.i32(static_cast<int32_t>(length));
  out.u32(static_cast<uint32_t>(categories.size()));
  for (const AnalyzerCategory& c : categories) {
    if (c.name.size() >= 32) throw std::invalid_argument("category name too long");
    std::string name = c.name;
    name.resize(32, '\0');
    out.text(name);
  }
  for (uint32_t w : table) out.u32(w);
  return out;
}

Bytes analyzer_connector_image(uint16_t left_size, uint16_t right_size, const std::vector<int16_t>& matrix) {
  if (matrix.size() != static_cast<size_t>(left_size) * right_size) {
    throw std::invalid_argument("matrix size differs from left size x right size");
  }
  Bytes out;
  out.i32(static_cast<int32_t>(4 + 2 * matrix.size()));
  out.u16(left_size).u16(right_size);
  for (int16_t v : matrix) out.i16(v);
  return out;
}

// Offsets count from the start of this data, not of the model file, and each is taken just before
// its part is appended. The settings part opens with its entry count instead of a byte length.
// layout may be null, and it is filled only once all parts have been built.
Bytes analyzer_data(const AnalyzerSpec& spec, AnalyzerLayout* layout) {
  AnalyzerLayout l;
  Bytes out;
  l.settings = out.size();
  out.append(analyzer_settings_list(spec.settings));
  l.unknown = out.size();
  out.append(analyzer_dictionary_image(spec.unknown, spec.unknown_type, spec.left_size, spec.right_size,
                                       spec.charset));
  l.chars = out.size();
  out.append(analyzer_char_property_image(spec.categories, spec.ranges));
  l.system = out.size();
  out.append(analyzer_dictionary_image(spec.words, spec.system_type, spec.left_size, spec.right_size,
                                       spec.charset));
  l.connector = out.size();
  out.append(analyzer_connector_image(spec.left_size, spec.right_size, spec.matrix));
  l.end = out.size();
  if (layout != nullptr) *layout = l;
  return out;
}

namespace {

// Context ids of the Japanese dictionary. Left ids (7): 0 BOS/EOS, 1 noun,
// 2 particle, 3 verb, 4 auxiliary, 5 symbol, 6 unknown. Right ids (5):
// 0 BOS/EOS, 1 noun, symbol and unknown, 2 particle, 3 verb, 4 auxiliary.
enum { kLeftIds = 7, kRightIds = 5 };

struct JaWord {
  const char* surface;
  uint16_t left;
  uint16_t right;
  int16_t cost;
  const char* feature;
};

// Nine feature fields: part of speech, sub-class, four unused, base form,
// reading, pronunciation.
const JaWord kJaWords[] = {
    {"東京", 1, 1, 100, "名詞,固有名詞,地域,*,*,*,東京,トウキョウ,トーキョー"},
    {"東", 1, 1, 800, "名詞,一般,*,*,*,*,東,ヒガシ,ヒガシ"},
    {"京", 1, 1, 800, "名詞,一般,*,*,*,*,京,キョウ,キョー"},
    {"都", 1, 1, 500, "名詞,接尾,*,*,*,*,都,ト,ト"},
    {"東京都", 1, 1, 150, "名詞,固有名詞,地域,*,*,*,東京都,トウキョウト,トーキョート"},
    {"私", 1, 1, 300, "名詞,代名詞,*,*,*,*,私,ワタシ,ワタシ"},
    {"学校", 1, 1, 300, "名詞,一般,*,*,*,*,学校,ガッコウ,ガッコー"},
    {"学生", 1, 1, 300, "名詞,一般,*,*,*,*,学生,ガクセイ,ガクセー"},
    {"日本", 1, 1, 200, "名詞,固有名詞,地域,*,*,*,日本,ニホン,ニホン"},
    {"日本語", 1, 1, 250, "名詞,一般,*,*,*,*,日本語,ニホンゴ,ニホンゴ"},
    {"猫", 1, 1, 300, "名詞,一般,*,*,*,*,猫,ネコ,ネコ"},
    {"犬", 1, 1, 300, "名詞,一般,*,*,*,*,犬,イヌ,イヌ"},
    {"本", 1, 1, 400, "名詞,一般,*,*,*,*,本,ホン,ホン"},
    {"今日", 1, 1, 100, "名詞,副詞可能,*,*,*,*,今日,キョウ,キョー"},
    {"今日", 1, 1, 2000, "名詞,一般,*,*,*,*,今日,コンニチ,コンニチ"},
    {"天気", 1, 1, 300, "名詞,一般,*,*,*,*,天気,テンキ,テンキ"},
    {"雨", 1, 1, 300, "名詞,一般,*,*,*,*,雨,アメ,アメ"},
    {"ラーメン", 1, 1, 300, "名詞,一般,*,*,*,*,ラーメン,ラーメン,ラーメン"},
    {"駅", 1, 1, 300, "名詞,一般,*,*,*,*,駅,エキ,エキ"},
    {"は", 2, 2, 100, "助詞,係助詞,*,*,*,*,は,ハ,ワ"},
    {"が", 2, 2, 100, "助詞,格助詞,*,*,*,*,が,ガ,ガ"},
    {"の", 2, 2, 100, "助詞,連体化,*,*,*,*,の,ノ,ノ"},
    {"を", 2, 2, 100, "助詞,格助詞,*,*,*,*,を,ヲ,オ"},
    {"に", 2, 2, 100, "助詞,格助詞,*,*,*,*,に,ニ,ニ"},
    {"へ", 2, 2, 100, "助詞,格助詞,*,*,*,*,へ,ヘ,エ"},
    {"行く", 3, 3, 300, "動詞,自立,*,*,五段,基本形,行く,イク,イク"},
    {"食べる", 3, 3, 300, "動詞,自立,*,*,一段,基本形,食べる,タベル,タベル"},
    {"読む", 3, 3, 300, "動詞,自立,*,*,五段,基本形,読む,ヨム,ヨム"},
    {"です", 4, 4, 100, "助動詞,*,*,*,特殊,基本形,です,デス,デス"},
    {"ます", 4, 4, 100, "助動詞,*,*,*,特殊,基本形,ます,マス,マス"},
    {"。", 5, 1, 0, "記号,句点,*,*,*,*,。,。,。"},
    {"、", 5, 1, 0, "記号,読点,*,*,*,*,、,、,、"},
};

// One row supplies both a category and its unknown-word token, so the two cannot drift apart.
struct JaCategory {
  AnalyzerCategory category;
  int16_t unknown_cost;
  const char* unknown_feature;  // seven fields: no reading
};

// Row order fixes the category numbers: the constants that follow, the bits of extra_set and the
// unknown tokens' pos_id all depend on it. A row inserted in the middle shifts all of them.
const JaCategory kJaCategories[] = {
    {{"DEFAULT", false, true, 0}, 2000, "名詞,一般,*,*,*,*,*"},
    {{"SPACE", false, true, 0}, 100, "記号,空白,*,*,*,*,*"},
    {{"KANJI", false, false, 2}, 3000, "名詞,一般,*,*,*,*,*"},
    {{"SYMBOL", true, true, 0}, 1500, "記号,一般,*,*,*,*,*"},
    {{"NUMERIC", true, true, 0}, 1000, "名詞,数,*,*,*,*,*"},
    {{"ALPHA", true, true, 0}, 1000, "名詞,固有名詞,*,*,*,*,*"},
    {{"HIRAGANA", false, true, 2}, 2500, "名詞,一般,*,*,*,*,*"},
    {{"KATAKANA", true, true, 2}, 1500, "名詞,一般,*,*,*,*,*"},
    {{"KANJINUMERIC", true, true, 0}, 2000, "名詞,数,*,*,*,*,*"},
    {{"GREEK", true, true, 0}, 2000, "名詞,一般,*,*,*,*,*"},
    {{"CYRILLIC", true, true, 0}, 2000, "名詞,一般,*,*,*,*,*"},
    // U+30A0 (the double hyphen) is a mark with no sound, not a kana: alone
    // in its class and never grouped, each one is a node of its own, which the
    // tokeniser drops, and never joins the symbols or letters around it.
    {{"DOUBLEHYPHEN", true, false, 1}, 1500, "記号,一般,*,*,*,*,*"},
};

// Must match the row positions in kJaCategories; row 0, DEFAULT, needs no name because characters
// outside the ranges fall into it.
enum { kSpace = 1, kKanji = 2, kSymbol = 3, kNumeric = 4, kAlpha = 5, kHiragana = 6, kKatakana = 7,
       kKanjiNumeric = 8, kGreek = 9, kCyrillic = 10, kDoubleHyphen = 11 };

// Gaps are allowed: U+3006, for example, is in no range and stays in category 0.
const AnalyzerCharRange kJaRanges[] = {
    {0x09, 0x0D, kSpace, 0}, {0x20, 0x20, kSpace, 0}, {0x3000, 0x3000, kSpace, 0},
    {0x3005, 0x3005, kKanji, 0}, {0x3400, 0x4DBF, kKanji, 0}, {0x4E00, 0x9FFF, kKanji, 0},
    {0xF900, 0xFAFF, kKanji, 0},
    {0x21, 0x2F, kSymbol, 0}, {0x3A, 0x40, kSymbol, 0}, {0x5B, 0x60, kSymbol, 0}, {0x7B, 0x7E, kSymbol, 0},
    {0x3001, 0x3004, kSymbol, 0}, {0x3008, 0x303F, kSymbol, 0}, {0xFF01, 0xFF0F, kSymbol, 0},
    {0x30, 0x39, kNumeric, 0}, {0xFF10, 0xFF19, kNumeric, 0},
    {0x41, 0x5A, kAlpha, 0}, {0x61, 0x7A, kAlpha, 0}, {0xFF21, 0xFF3A, kAlpha, 0}, {0xFF41, 0xFF5A, kAlpha, 0},
    {0x3041, 0x309F, kHiragana, 0},
    {0x30A0, 0x30A0, kDoubleHyphen, 0},
    {0x30A1, 0x30FF, kKatakana, 0}, {0x31F0, 0x31FF, kKatakana, 0}, {0xFF66, 0xFF9F, kKatakana, 0},
    {0x0391, 0x03C9, kGreek, 0}, {0x0410, 0x044F, kCyrillic, 0},
};

// 〇一二三四五六七八九十百千万億兆: numerals that are kanji as well.
const uint32_t kKanjiNumerals[] = {0x3007, 0x4E00, 0x4E8C, 0x4E09, 0x56DB, 0x4E94, 0x516D, 0x4E03,
                                   0x516B, 0x4E5D, 0x5341, 0x767E, 0x5343, 0x4E07, 0x5104, 0x5146};

}  // namespace

AnalyzerSpec analyzer_ja_spec() {
  AnalyzerSpec spec;
  spec.settings = {{"bos-feature", "BOS/EOS,*,*,*,*,*,*,*,*"},
                   {"cost-factor", "700"},
                   {"max-grouping-size", "24"}};
  for (size_t i = 0; i < sizeof kJaCategories / sizeof kJaCategories[0]; ++i) {
    const JaCategory& c = kJaCategories[i];
    spec.categories.push_back(c.category);
    // The category name is the lookup key. Left id 6 and right id 1 are the ids for unknown words,
    // so what follows an unknown word is costed as if it followed a noun.
    spec.unknown.push_back(AnalyzerToken{c.category.name, 6, 1, static_cast<uint16_t>(i), c.unknown_cost,
                                         c.unknown_feature});
  }
  spec.ranges.assign(std::begin(kJaRanges), std::end(kJaRanges));
  // Appended after the wide kanji range so that these override it. U+4E00 is first set to KANJI,
  // then to KANJINUMERIC with set 1 << 8 | 1 << 2 = 0x104, which keeps it a member of both.
  for (uint32_t c : kKanjiNumerals) spec.ranges.push_back(AnalyzerCharRange{c, c, kKanjiNumeric, 1u << kKanji});
  for (const JaWord& w : kJaWords) {
    spec.words.push_back(AnalyzerToken{w.surface, w.left, w.right, 0, w.cost, w.feature});
  }
  // The sizes look swapped but are not: the matrix's left side is the earlier word, which connects
  // through its right-context id.
  spec.left_size = kRightIds;
  spec.right_size = kLeftIds;
  spec.matrix.assign(kRightIds * kLeftIds, 0);
  // rc is the right id of the earlier word and lc the left id of the later one. set(1, 2, -100)
  // writes entry 1 + 5 x 2 = 11 and favours a particle after a noun; right id 1 is shared, so it
  // also applies after symbols and unknown words. Pairs not set below cost 0.
  auto set = [&](int rc, int lc, int16_t cost) { spec.matrix[static_cast<size_t>(rc + kRightIds * lc)] = cost; };
  set(2, 2, 1000);  // particle after particle
  set(1, 2, -100);  // particle after noun
  set(0, 2, 500);   // particle at the sentence start
  set(2, 0, 300);   // particle at the sentence end
  set(1, 1, 200);   // noun after noun
  return spec;
}

// Appends the same built-in dictionary whatever the model spec says.
void write_analyzer_data(const ModelSpec& spec, Bytes& out) {
  out.append(analyzer_data(analyzer_ja_spec()));
}

}  // namespace sx_model
