/*
 * Builds pronunciation lexicons from built-in tables or text files, merges them into a model spec
 * and encodes them as a binary block. Text is split into lines, checked, upper-cased and collected
 * as entries; encoding then turns words into indices of one sorted word list and phonemes into
 * 1-based symbol ids. The trees are written in preorder as a bit string for the shape plus
 * separate arrays for the node data. Symbols have to be in the spec before write_lexicon runs,
 * which add_lexicon sees to for the entries it merges.
 */
#include "modelwriter/lexicon.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>

#include "modelwriter/languages.h"
#include "modelwriter/model.h"
#include "phonemizer/phonemizer.h"
#include "text/kana.h"
#include "text/utf8.h"

namespace sx_model {

namespace {

// A growing bit string, LSB first within little-endian u32 words.
class BitWriter {
 public:
  // Writes the low `width` bits, lowest first, and drops the rest: put(6, 3) appends 0, 1, 1.
  void put(uint32_t value, int width) {
    for (int b = 0; b < width; ++b) put_bit((value >> b) & 1u);
  }
  void put_bit(uint32_t bit) {
    // A new word is opened just before its first bit, so a count that is a multiple of 32 leaves
    // no empty word behind. Unused high bits of the last word stay 0.
    if (count_ % 32 == 0) words_.push_back(0);
    if (bit) words_.back() |= 1u << (count_ % 32);
    ++count_;
  }
  Bytes bytes() const {
    Bytes out;
    for (uint32_t w : words_) out.u32(w);
    return out;
  }

 private:
  std::vector<uint32_t> words_;
  uint64_t count_ = 0;
};

// The smallest width that can hold `largest`: 0 gives 0, 5 gives 3, 8 gives 4. The cap of 63 keeps
// the shift within the 64-bit type.
int bits_for(uint64_t largest) {
  int width = 0;
  while (width < 63 && (uint64_t{1} << width) <= largest) ++width;
  return width;
}

void pad_to_multiple_of_4(Bytes& out) {
  while (out.size() % 4 != 0) out.u8(0);
}

// Byte trie of a word list. An end-of-word node is written as the first
// child (character 0), the other children follow in unsigned byte order, so
// that preorder gives strcmp order.
struct CharNode {
  bool end = false;
  // The map iterates in ascending key order, and the unsigned key puts bytes from 0x80 up after
  // ASCII, as strcmp does.
  std::map<unsigned char, std::unique_ptr<CharNode>> children;
};

// A node writes 0 on entry and 1 on exit, so the shape has two bits per node and nesting gives the
// tree. The single word "A" yields the shape 0 0 0 1 1 1, the characters 0, 'A', 0 and three
// nodes: root, letter and end mark.
void emit_char_node(const CharNode& node, unsigned char ch, BitWriter& shape, Bytes& chars,
                    int32_t& nodes) {
  shape.put_bit(0);
  chars.u8(ch);
  ++nodes;
  // Written ahead of the real children so that a word precedes its extensions, "A" before "AB".
  if (node.end) {
    shape.put_bit(0);
    chars.u8(0);
    ++nodes;
    shape.put_bit(1);
  }
  for (const auto& [c, child] : node.children) emit_char_node(*child, c, shape, chars, nodes);
  shape.put_bit(1);
}

// A trie node over symbol ids. Inner nodes carry a symbol and keep `word` at -1; a leaf keeps
// symbol 0 and carries a word index. The root has symbol 0 as well, but no word.
struct PronNode {
  int32_t symbol = 0;
  int32_t word = -1;  // leaves only
  std::vector<std::unique_ptr<PronNode>> children;
};

// `symbols` gets an item for every node, root and leaves included, while `leaves` gets one only
// for word nodes. Both follow the preorder of the shape bits, which is what ties the three
// together.
void emit_pron_node(const PronNode& node, std::vector<uint32_t>& symbols, std::vector<uint32_t>& leaves,
                    BitWriter& shape) {
  shape.put_bit(0);
  symbols.push_back(static_cast<uint32_t>(node.symbol));
  if (node.word >= 0) leaves.push_back(static_cast<uint32_t>(node.word));
  for (const auto& child : node.children) emit_pron_node(*child, symbols, leaves, shape);
  shape.put_bit(1);
}

// Uses the same 0-on-entry, 1-on-exit shape as the other trees, with one i32 value and one flag
// per node in preorder.
void emit_value_node(const ValueIndexNode& node, BitWriter& shape, Bytes& values, std::vector<uint32_t>& bits) {
  shape.put_bit(0);
  values.i32(node.value);
  bits.push_back(node.bit ? 1u : 0u);
  for (const ValueIndexNode& child : node.children) emit_value_node(child, shape, values, bits);
  shape.put_bit(1);
}

// index_of needs this order for its binary search, and it is also the order in which the word trie
// lists its words, so an index means the same word in both.
std::vector<std::string> sorted_unique(std::vector<std::string> words) {
  std::sort(words.begin(), words.end());  // std::string compares bytes unsigned, as strcmp
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

// `sorted` must come from sorted_unique; a word that is not in it gives -1.
int32_t index_of(const std::vector<std::string>& sorted, const std::string& word) {
  auto it = std::lower_bound(sorted.begin(), sorted.end(), word);
  if (it == sorted.end() || *it != word) return -1;
  return static_cast<int32_t>(it - sorted.begin());
}

// Converts a rule and its whole subtree from words to indices, so a word missing from the lexicon
// is refused at any depth.
ValueIndexNode resolve_value_node(const ValueNode& node, const std::vector<std::string>& words) {
  ValueIndexNode out;
  out.value = index_of(words, node.word);
  if (out.value < 0) throw std::runtime_error("value tree word '" + node.word + "' is not a lexicon word");
  out.bit = node.bit;
  for (const ValueNode& child : node.children) out.children.push_back(resolve_value_node(child, words));
  return out;
}

// Whether `text` is well-formed UTF-8: every character in its shortest
// form, no surrogate, nothing above U+10FFFF.
bool valid_utf8(const std::string& text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* end = p + text.size();
  while (p < end) {
    const unsigned char lead = *p;
    int length = 0;
    uint32_t code = 0;
    uint32_t smallest = 0;
    if (lead < 0x80) {
      length = 1;
      // Leads 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII
      // characters.
      code = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1Fu;
      smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0Fu;
      smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07u;
      smallest = 0x10000;
    } else {
      return false;
    }
    // Checked before the continuation bytes are read, so a character cut off at the end of the
    // text is refused without reading past it.
    if (end - p < length) return false;
    for (int k = 1; k < length; ++k) {
      if ((p[k] & 0xC0u) != 0x80u) return false;
      code = (code << 6) | (p[k] & 0x3Fu);
    }
    // The lead byte alone does not settle the range. E0 80 80 decodes to 0, below the three-byte
    // minimum of 0x800, and ED A0 80 decodes to the surrogate 0xD800.
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    p += length;
  }
  return true;
}

// One line of a word file and where it came from, for messages.
struct Line {
  std::string text;
  int number = 0;
};

[[noreturn]] void refuse(const std::string& source, int number, const std::string& why) {
  throw std::runtime_error(source + " line " + std::to_string(number) + ": " + why);
}

// The lines of a word file: a leading UTF-8 byte-order mark is skipped, and
// lines end with LF or CRLF. A carriage return anywhere else, or a NUL byte,
// is refused with the line's number (a CR-only file would otherwise read as
// one long line, a NUL would cut a word short). `source` names the file in
// messages.
std::vector<Line> split_lines(const std::string& text, const std::string& source) {
  static const char kByteOrderMark[] = "\xEF\xBB\xBF";
  size_t at = text.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0;
  std::vector<Line> lines;
  // A final newline adds no empty line: "A\nB" and "A\nB\n" both give two lines, and an empty text
  // gives none.
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    // Blank and comment lines are kept as well, so the size of the list plus one is the line's
    // number in the file.
    Line line{text.substr(at, end - at), static_cast<int>(lines.size()) + 1};
    // The CR is dropped only when an LF follows. A CR as the very last byte of the text stays and
    // is refused by the next check.
    if (end < text.size() && !line.text.empty() && line.text.back() == '\r') line.text.pop_back();
    if (line.text.find('\r') != std::string::npos) {
      refuse(source, line.number, "a carriage return inside the line (lines end with LF or CRLF)");
    }
    if (line.text.find('\0') != std::string::npos) refuse(source, line.number, "a NUL byte");
    lines.push_back(std::move(line));
    at = end + 1;
  }
  return lines;
}

// Upper-cases a word the way the engine's verbalisers do; refuses a word
// that is not valid UTF-8.
std::string upper_word(const std::string& word, const std::string& source, int line) {
  // The buffer holds the word's own byte length plus a NUL, so the upper-cased form has to fit in
  // that length.
  std::vector<char> buffer(word.size() + 1, 0);
  if (!valid_utf8(word) || sx_text_upper_copy(word.c_str(), buffer.data()) != SX_STATUS_SUCCESS) {
    refuse(source, line, "the word is not valid UTF-8");
  }
  return std::string(buffer.data());
}

// Splits at any whitespace, tabs included; runs of it and blanks at either end give no empty
// pieces.
std::vector<std::string> split_spaces(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  std::string piece;
  while (in >> piece) out.push_back(piece);
  return out;
}

}  // namespace

// Fields follow each other without gaps and may straddle two words: five 7-bit values make 35
// bits, hence 8 bytes. With width 0 nothing is written.
Bytes pack_fields(const std::vector<uint32_t>& values, int width) {
  BitWriter bits;
  for (uint32_t v : values) bits.put(v, width);
  return bits.bytes();
}

// Input order and duplicates have no effect, since words sharing a prefix share its nodes and the
// end flag is simply set again.
WordTreeBytes encode_word_tree(const std::vector<std::string>& words) {
  CharNode root;
  for (const std::string& word : words) {
    CharNode* node = &root;
    for (const char ch : word) {
      const auto c = static_cast<unsigned char>(ch);
      if (c == 0) throw std::runtime_error("a word holds a NUL byte");
      auto& child = node->children[c];
      if (!child) child = std::make_unique<CharNode>();
      node = child.get();
    }
    node->end = true;
  }
  // The root's own end flag is the empty word: an end node under the root.
  WordTreeBytes out;
  BitWriter shape;
  emit_char_node(root, 0, shape, out.chars, out.nodes);
  out.shape = shape.bytes();
  return out;
}

// The part is its own size, the node count, the shape words and the characters. For the one word
// "A" that is 4 + 4 + 4 + 3 = 15 bytes, padded to 16.
Bytes encode_word_list_part(const std::vector<std::string>& words) {
  const WordTreeBytes tree = encode_word_tree(words);
  Bytes out;
  out.i32(0).i32(tree.nodes).append(tree.shape).append(tree.chars);
  pad_to_multiple_of_4(out);
  // Patched last, so the size covers the padding and the size field itself.
  out.patch_i32(0, static_cast<int32_t>(out.size()));
  return out;
}

// Puts the pronunciations into a trie keyed by symbol ids, where common beginnings are stored
// once: "DH AH" and "DH IY" share their DH node. The word index hangs as a leaf below the last
// symbol. Children keep the order in which they were added, so reordering the input changes the
// bytes.
Bytes encode_pronunciation_part(int32_t word_count,
                                const std::vector<std::pair<int32_t, std::vector<int32_t>>>& pronunciations,
                                int symbol_width, uint32_t reserved) {
  PronNode root;
  int32_t largest = 0;
  for (const auto& [word, ids] : pronunciations) {
    if (word < 0 || word >= word_count) throw std::runtime_error("pronunciation of an unknown word");
    PronNode* node = &root;
    for (int32_t id : ids) {
      // Id 0 is what the root and the leaves write as their symbol, so a real symbol must not use
      // it.
      if (id < 1) throw std::runtime_error("symbol ids start at 1");
      largest = std::max(largest, id);
      PronNode* next = nullptr;
      for (const auto& child : node->children) {
        if (child->word < 0 && child->symbol == id) next = child.get();
      }
      if (next == nullptr) {
        node->children.push_back(std::make_unique<PronNode>());
        next = node->children.back().get();
        next->symbol = id;
      }
      node = next;
    }
    // A leaf is added for every pronunciation and never shared, so words that sound alike get
    // sibling leaves and the leaf count equals the number of pronunciations.
    node->children.push_back(std::make_unique<PronNode>());
    node->children.back()->word = word;
  }
  std::vector<uint32_t> symbols;
  std::vector<uint32_t> leaves;
  BitWriter shape;
  emit_pron_node(root, symbols, leaves, shape);
  // Without a width from the caller the largest id decides: 40 needs 6 bits. The minimum of 1
  // covers an empty list. A width that is passed in must be large enough, because packing keeps
  // only the low bits.
  const int width = symbol_width > 0 ? symbol_width : std::max(1, bits_for(static_cast<uint64_t>(largest)));
  // Sized for the count itself, not the last index: 8 words take 4 bits although index 7 would fit
  // in 3.
  const int leaf_width = bits_for(static_cast<uint64_t>(word_count));  // holds 0 .. word_count
  Bytes out;
  // The leading 0 is a placeholder for the part's size. Everything here is written in 4-byte
  // units, so the part needs no padding.
  out.i32(0).u32(reserved).i32(static_cast<int32_t>(symbols.size())).i32(width);
  out.i32(static_cast<int32_t>(leaves.size()));
  out.append(pack_fields(symbols, width));
  out.append(pack_fields(leaves, leaf_width));
  out.append(shape.bytes());
  out.patch_i32(0, static_cast<int32_t>(out.size()));
  return out;
}

// The flags come last, packed one bit per node. Shape words, i32 values and packed flags all fill
// whole 4-byte units, so this part is not padded.
Bytes encode_value_tree_part(const ValueIndexNode& root) {
  BitWriter shape;
  Bytes values;
  std::vector<uint32_t> bits;
  emit_value_node(root, shape, values, bits);
  Bytes out;
  out.i32(0).i32(static_cast<int32_t>(bits.size())).append(shape.bytes()).append(values);
  out.append(pack_fields(bits, 1));
  out.patch_i32(0, static_cast<int32_t>(out.size()));
  return out;
}

Bytes encode_word_lists_part(const std::array<std::vector<std::string>, 3>& lists) {
  WordTreeBytes trees[3];
  for (size_t k = 0; k < 3; ++k) trees[k] = encode_word_tree(sorted_unique(lists[k]));
  Bytes out;
  out.i32(0).i32(trees[0].nodes).i32(trees[1].nodes).i32(trees[2].nodes);
  // The trees follow each other unpadded, so a later tree's shape may start at an offset that is
  // not a multiple of 4. Three empty lists give 16 + 3 * 5 = 31 bytes, and only that total is
  // rounded up, to 32.
  for (const WordTreeBytes& tree : trees) out.append(tree.shape).append(tree.chars);
  pad_to_multiple_of_4(out);
  out.patch_i32(0, static_cast<int32_t>(out.size()));
  return out;
}

// The word list that every word index in the block refers to. Extra words are part of it although
// they bring no pronunciation, so context rules can name them.
std::vector<std::string> lexicon_words(const Lexicon& lexicon) {
  std::vector<std::string> words = lexicon.extra_words;
  for (const LexiconEntry& entry : lexicon.entries) words.push_back(entry.word);
  return sorted_unique(std::move(words));
}

// Lists each phoneme once in order of first use, which decides the order in which
// add_lexicon_symbols appends new ones.
std::vector<std::string> lexicon_phonemes(const Lexicon& lexicon) {
  std::vector<std::string> out;
  std::set<std::string> seen;
  for (const LexiconEntry& entry : lexicon.entries) {
    for (const std::string& p : entry.phonemes) {
      if (seen.insert(p).second) out.push_back(p);
    }
  }
  return out;
}

// Writes four parts in a fixed order: word list, pronunciations, context rules, noun lists. The
// pronunciation leaves and the rule values are both indices into the first part, while the noun
// lists carry their own words.
Bytes encode_lexicon_block(const Lexicon& lexicon, const std::vector<std::string>& symbols) {
  const std::vector<std::string> words = lexicon_words(lexicon);
  std::map<std::string, int32_t> symbol_ids;
  // Ids are positions counted from 1. When a name occurs twice, emplace keeps the first id.
  for (size_t i = 0; i < symbols.size(); ++i) symbol_ids.emplace(symbols[i], static_cast<int32_t>(i + 1));

  std::vector<std::pair<int32_t, std::vector<int32_t>>> pronunciations;
  for (const LexiconEntry& entry : lexicon.entries) {
    // Without this check the word's leaf would hang directly below the root.
    if (entry.phonemes.empty()) throw std::runtime_error("word '" + entry.word + "' has an empty pronunciation");
    std::vector<int32_t> ids;
    for (const std::string& p : entry.phonemes) {
      auto it = symbol_ids.find(p);
      if (it == symbol_ids.end()) {
        throw std::runtime_error("phoneme '" + p + "' of word '" + entry.word + "' is not a model symbol");
      }
      ids.push_back(it->second);
    }
    pronunciations.emplace_back(index_of(words, entry.word), std::move(ids));
  }
  // Compares totals, not word by word, so variants can make up for words without a pronunciation.
  // The built-in English lexicon has 12 pronunciations for 10 words, "*" among them.
  if (pronunciations.size() < words.size()) {
    throw std::runtime_error("the lexicon needs at least as many pronunciations as words");
  }
  // The rules become children of a root that stands for no word itself, so a lexicon without rules
  // still writes one node.
  ValueIndexNode root;
  for (const ValueNode& rule : lexicon.context_rules) root.children.push_back(resolve_value_node(rule, words));

  Bytes out;
  out.append(encode_word_list_part(words));
  out.append(encode_pronunciation_part(static_cast<int32_t>(words.size()), pronunciations, 0, lexicon.reserved));
  out.append(encode_value_tree_part(root));
  out.append(encode_word_lists_part(lexicon.noun_lists));
  return out;
}

namespace {

struct BuiltinWord {
  const char* word;
  const char* phonemes;  // names separated by single spaces
};

// The three noun lists are copied in this order into the lexicon and keep it in the encoded part.
struct BuiltinLexicon {
  const char* code;
  std::vector<BuiltinWord> words;
  std::array<std::vector<std::string>, 3> nouns;
};

// Enough words per language for the example sentences and the tests. The
// phoneme names are those of the languages' generated symbol inventories.
const std::vector<BuiltinLexicon>& builtin_table() {
  static const std::vector<BuiltinLexicon> table = {
      {"en",
       {{"A", "AH"}, {"A", "EY"}, {"HAVE", "HH AE V"}, {"HELLO", "HH AH L OW"}, {"IS", "IH Z"},
        {"READ", "R IY D"}, {"READ", "R EH D"}, {"TEST", "T EH S T"}, {"THE", "DH AH"}, {"THE", "DH IY"},
        {"THIS", "DH IH S"}, {"WORLD", "W ER L D"}},
       {{{}, {}, {}}}},
      {"de",
       {{"DAS", "d a s"}, {"EIN", "aɪ n"}, {"HALLO", "h a l oː"}, {"IST", "ɪ s t"}, {"TEST", "t ɛ s t"},
        {"WELT", "v ɛ l t"}},
       {{{"FRAU", "KATZE"}, {"HUND", "MANN"}, {"HAUS", "KIND"}}}},
      {"fr",
       {{"BONJOUR", "b ɔ̃ ʒ u ʁ"}, {"CECI", "s ə s i"}, {"EST", "ɛ"}, {"MONDE", "m ɔ̃ d"}, {"TEST", "t ɛ s t"},
        {"UN", "œ̃"}},
       {{{"MAISON", "VOITURE"}, {"CHIEN", "LIVRE"}, {"GENS"}}}},
      {"es",
       {{"ES", "e s"}, {"ESTO", "e s t o"}, {"HOLA", "o l a"}, {"MUNDO", "m u n d o"}, {"PRUEBA", "p ɾ w e β a"},
        {"UNA", "u n a"}},
       {{{"CASA", "MESA"}, {"LIBRO", "PERRO"}, {"GENTE"}}}},
      {"it",
       {{"CIAO", "tʃ a o"}, {"MONDO", "m o n d o"}, {"QUESTO", "k w e s t o"}, {"TEST", "t ɛ s t"}, {"UN", "u n"},
        {"È", "ɛ"}},
       {{{"CASA", "PROVA"}, {"LIBRO", "MONDO"}, {}}}},
      {"pt",
       {{"ISTO", "i ʃ t u"}, {"MUNDO", "m ũ d u"}, {"OLÁ", "o l a"}, {"TESTE", "t ɛ ʃ tʃ i"}, {"UM", "ũ"},
        {"É", "ɛ"}},
       {{{"CASA", "MESA"}, {"LIVRO", "MUNDO"}, {}}}},
      {"ko", {{"세계", "s e k j e"}, {"안녕", "a n n j ʌ ŋ"}}, {{{}, {}, {}}}},
      {"ja", {{"テスト", "t e s ɯ t o"}}, {{{}, {}, {}}}},
  };
  return table;
}

}  // namespace

// Only appends, so symbols already in the list keep their positions and thereby their ids. Besides
// the lexicon's phonemes it adds those of the language's letter names and, for kana input, those
// the kana table can produce. A code without a profile gets the lexicon's phonemes alone.
void add_lexicon_symbols(const std::string& code, const Lexicon& lexicon, std::vector<std::string>& symbols) {
  std::set<std::string> present(symbols.begin(), symbols.end());
  const auto add = [&](const std::string& name) {
    if (present.insert(name).second) symbols.push_back(name);
  };
  for (const std::string& name : lexicon_phonemes(lexicon)) add(name);
  const sx_text_language_profile_t* profile = sx_text_language_profile_of_code(code.c_str());
  for (int32_t i = 0; profile != nullptr && i < profile->letter_count; ++i) {
    for (const std::string& name : split_spaces(profile->letters[i].phonemes)) add(name);
  }
  if (profile != nullptr && profile->g2p_input == SX_TEXT_G2P_INPUT_KANA) {
    int32_t count = 0;
    const char* const* names = sx_phonemizer_kana_phoneme_names(&count);
    for (int32_t i = 0; i < count; ++i) add(names[i]);
  }
}

// Merges only the entries of `more`; its extra words, rules and noun lists are not taken over. The
// old variants go first and the new ones are appended afterwards, so several pronunciations of one
// word within `more` all survive.
void add_lexicon(ModelSpec& spec, const Lexicon& more) {
  // A word given here replaces every pronunciation the model had for it, and
  // the context rules that chose among those.
  std::set<std::string> replaced;
  for (const LexiconEntry& entry : more.entries) replaced.insert(entry.word);
  std::vector<LexiconEntry>& entries = spec.lexicon.entries;
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [&](const LexiconEntry& e) { return replaced.count(e.word) != 0; }),
                entries.end());
  std::vector<ValueNode>& rules = spec.lexicon.context_rules;
  // Only the word at the top of a rule is compared. A rule that merely mentions a replaced word
  // deeper down stays and still resolves, because `more` brings that word back.
  rules.erase(std::remove_if(rules.begin(), rules.end(), [&](const ValueNode& n) { return replaced.count(n.word) != 0; }),
              rules.end());
  entries.insert(entries.end(), more.entries.begin(), more.entries.end());
  // Runs after the merge, so both records receive the phonemes of old and new entries alike. A
  // record without a symbol list gets one here.
  for (LangInf* record : {&spec.langinf, &spec.sub_langinf}) {
    if (!record->symbols) record->symbols.emplace();
    add_lexicon_symbols(spec.language, spec.lexicon, *record->symbols);
  }
}

// Phonemes are looked up in spec.symbols(), and one that is missing there makes the encoding
// throw.
void write_lexicon(const ModelSpec& spec, Bytes& out) {
  out.append(encode_lexicon_block(spec.lexicon, spec.symbols()));
}

Lexicon builtin_lexicon(const std::string& code) {
  for (const BuiltinLexicon& entry : builtin_table()) {
    if (code != entry.code) continue;
    Lexicon lexicon;
    for (const BuiltinWord& w : entry.words) lexicon.entries.push_back({w.word, split_spaces(w.phonemes)});
    lexicon.noun_lists = entry.nouns;
    if (code == "en") {
      // "READ" after "HAVE" takes the other variant; "*" stands for any word.
      lexicon.extra_words = {"*"};
      lexicon.context_rules = {{"READ", 1, {{"HAVE", 0, {}}}}};
    }
    return lexicon;
  }
  throw std::runtime_error("no built-in lexicon for language '" + code + "'");
}

// Appends to `lexicon`, so a repeated word becomes a further variant. When a line is refused, the
// entries of the lines before it have already been added.
void parse_lexicon_text(const std::string& text, Lexicon& lexicon, const std::string& source) {
  for (const Line& line : split_lines(text, source)) {
    // Also catches the empty line, which lets the next check read the first character. A '#' marks
    // a comment only in the first column.
    if (line.text.find_first_not_of(" \t") == std::string::npos) continue;
    if (line.text[0] == '#') continue;
    const auto fail = [&](const std::string& why) { refuse(source, line.number, why); };
    // Only the first tab separates word and phonemes; later tabs count as blanks between phonemes.
    const size_t tab = line.text.find('\t');
    if (tab == std::string::npos) fail("expected the word, a tab and its phonemes");
    const std::string word = line.text.substr(0, tab);
    if (word.empty()) fail("empty word");
    if (word.find(' ') != std::string::npos) fail("the word '" + word + "' holds a space");
    const std::string upper = upper_word(word, source, line.number);
    std::vector<std::string> phonemes = split_spaces(line.text.substr(tab + 1));
    if (phonemes.empty()) fail("no phonemes for '" + word + "'");
    for (size_t k = 0; k < phonemes.size(); ++k) {
      if (!valid_utf8(phonemes[k])) fail("phoneme " + std::to_string(k + 1) + " of '" + word + "' is not valid UTF-8");
    }
    lexicon.entries.push_back({upper, std::move(phonemes)});
  }
}

namespace {

std::string read_text_file(const std::string& path, const char* what) {
  // Binary mode hands line ends over untouched, so split_lines sees the CR bytes it has to judge.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(std::string("cannot read ") + what + " file '" + path + "'");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

void read_lexicon_file(const std::string& path, Lexicon& lexicon) {
  parse_lexicon_text(read_text_file(path, "lexicon"), lexicon, "lexicon '" + path + "'");
}

// Blanks around the word are accepted, unlike in the lexicon format. Duplicates are kept here and
// dropped when the lists are encoded.
void parse_noun_list_text(const std::string& text, std::vector<std::string>& nouns, const std::string& source) {
  for (const Line& line : split_lines(text, source)) {
    const std::vector<std::string> words = split_spaces(line.text);
    // The emptiness test comes first because an empty line has no first character to compare.
    if (words.empty() || line.text[0] == '#') continue;
    if (words.size() != 1) refuse(source, line.number, "expected one word");
    nouns.push_back(upper_word(words[0], source, line.number));
  }
}

void read_noun_list_file(const std::string& path, std::vector<std::string>& nouns) {
  parse_noun_list_text(read_text_file(path, "noun list"), nouns, "noun list '" + path + "'");
}

}  // namespace sx_model
