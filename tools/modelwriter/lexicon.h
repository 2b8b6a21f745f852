// Writer of the lexicon block: the packed word list, pronunciation trie,
// value tree and the three noun-class word lists that end a model file.
//
// The block is four sections back to back (block sections 1 to 4), each
// starting with its i32 byte size.
// Trees are written as balanced-parenthesis shapes in preorder (0 on entering
// a node, 1 after its last child) plus per-node payload areas; bit areas are
// little-endian u32 words, bit i being bit (i mod 32) of word i / 32.
//
// This encoder is written separately from the engine's decoder so that a
// mistake in one cannot hide a mistake in the other.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "modelwriter/bytes.h"

namespace sx_model {

struct ModelSpec;

// One pronunciation of a word: upper-case word, phoneme names.
struct LexiconEntry {
  std::string word;
  std::vector<std::string> phonemes;
};

// A value-tree node: a word (the lexicon word at the first level, a context
// word below it, "*" for any word) and the variant chosen when a walk ends
// at this node.
struct ValueNode {
  std::string word;
  int bit = 0;
  std::vector<ValueNode> children;
};

struct Lexicon {
  // (word, pronunciation) pairs; a word may appear several times.
  std::vector<LexiconEntry> entries;
  // Words of the word list without a pronunciation of their own ("*").
  std::vector<std::string> extra_words;
  // Children of the value tree's root.
  std::vector<ValueNode> context_rules;
  // Noun classes: upper-case nouns per list.
  std::array<std::vector<std::string>, 3> noun_lists;
  uint32_t reserved = 0;
};

// ---- Low-level encoders (ids and indexes already resolved) ----------------

// Fixed-width field array: field k of width `width` at bits k*width...,
// padded to whole u32 words.
Bytes pack_fields(const std::vector<uint32_t>& values, int width);

// Shape and characters of the word tree of `words` (sorted, unique):
// {shape bytes, character bytes, node count}.
struct WordTreeBytes {
  Bytes shape;
  Bytes chars;
  int32_t nodes = 0;
};
WordTreeBytes encode_word_tree(const std::vector<std::string>& words);

// Block section 1 from a sorted, unique word list.
Bytes encode_word_list_part(const std::vector<std::string>& words);

// Block section 2: `pronunciations` are (word index, symbol ids) pairs; ids >= 1.
// `symbol_width` 0 means the smallest width that holds the largest id.
Bytes encode_pronunciation_part(int32_t word_count,
                                const std::vector<std::pair<int32_t, std::vector<int32_t>>>& pronunciations,
                                int symbol_width = 0, uint32_t reserved = 0);

// Block section 3 from a tree whose words are already word indexes.
struct ValueIndexNode {
  int32_t value = -1;
  int bit = 0;
  std::vector<ValueIndexNode> children;
};
Bytes encode_value_tree_part(const ValueIndexNode& root);

// Block section 4 from three lists (each sorted and made unique here).
Bytes encode_word_lists_part(const std::array<std::vector<std::string>, 3>& lists);

// ---- Whole block ----------------------------------------------------------

// The whole lexicon block. Phoneme names become 1-based positions in
// `symbols`. Throws std::runtime_error for a phoneme that is not a symbol, a
// value-tree word that is not a lexicon word, or fewer pronunciations than
// words (every word without a pronunciation must be paid for by another word
// having more than one).
Bytes encode_lexicon_block(const Lexicon& lexicon, const std::vector<std::string>& symbols);

// The lexicon's words, sorted and unique (what block section 1 stores).
std::vector<std::string> lexicon_words(const Lexicon& lexicon);

// Phoneme names used by the lexicon, in order of first use.
std::vector<std::string> lexicon_phonemes(const Lexicon& lexicon);

// Appends to `symbols` every name a model of language `code` needs for
// `lexicon` and for the language's spelling table (and, for Japanese, the
// kana phoneme names) that is not there yet, in order of first use.
void add_lexicon_symbols(const std::string& code, const Lexicon& lexicon, std::vector<std::string>& symbols);

// Adds the entries of `more` to the model's lexicon and their phonemes to the
// symbols of both language records (which must stay equal). A word of `more`
// replaces the model's own pronunciations of it (and the context rules that
// chose among them); several entries of one word in `more` stay in their
// order.
void add_lexicon(ModelSpec& spec, const Lexicon& more);

// The small built-in lexicon of a language code. Throws std::runtime_error
// for an unknown code.
Lexicon builtin_lexicon(const std::string& code);

// Parses a lexicon text: one entry a line, the word, a tab, then phoneme
// names separated by spaces; `#` starts a comment line; blank lines are
// skipped. Lines end with LF or CRLF; a leading UTF-8 byte-order mark is
// skipped. Entries are added to `lexicon`. Throws std::runtime_error
// "<source> line <n>: <reason>" for a bad line: one without a tab, an empty
// word or one holding a space, no phonemes, a word or a phoneme that is not
// valid UTF-8, a NUL byte, or a carriage return that does not end the line.
void parse_lexicon_text(const std::string& text, Lexicon& lexicon, const std::string& source = "lexicon");

// The same for a file, whose messages name it; throws when it cannot be
// read.
void read_lexicon_file(const std::string& path, Lexicon& lexicon);

// Parses a noun-class list: one word a line (upper-cased as the engine
// looks words up), `#` starts a comment line, blank lines are skipped; line
// ends and the byte-order mark as for a lexicon. The words are added to
// `nouns`; the writer sorts each list. Throws "<source> line <n>: <reason>"
// for a line with more than one word, a word that is not valid UTF-8, a NUL
// byte or a carriage return that does not end the line.
void parse_noun_list_text(const std::string& text, std::vector<std::string>& nouns,
                          const std::string& source = "noun list");

// The same for a file, whose messages name it; throws when it cannot be
// read.
void read_noun_list_file(const std::string& path, std::vector<std::string>& nouns);

}  // namespace sx_model
