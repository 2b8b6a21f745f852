// Writer of the Japanese analyser data: settings list, unknown-word
// dictionary, character properties, system dictionary (with the double-array
// trie it builds) and connection costs, in model order; plus the small
// deterministic Japanese dictionary used by the tests and generated models.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "modelwriter/bytes.h"

namespace sx_model {

// One token record. In the system dictionary the key is the surface, in the
// unknown-word dictionary the category name. Tokens with the same key form
// one run (at most 255), kept in the order given.
struct AnalyzerToken {
  std::string key;
  uint16_t left_context;
  uint16_t right_context;
  uint16_t pos_id;
  int16_t cost;
  std::string feature;
};

// A character category and the unknown-word rules of characters whose
// default category it is.
struct AnalyzerCategory {
  std::string name;
  bool always_unknown;   // unknown words even where dictionary words start
  bool group;    // group runs of the same kind
  uint8_t length;  // unknown words of 1..length characters
};

// Code points first..last get `category` as their default and belong to it
// and to the categories of `extra_set` (bit i = category i). Later ranges
// override earlier ones; code points in no range belong to category 0.
struct AnalyzerCharRange {
  uint32_t first;
  uint32_t last;
  int category;
  uint32_t extra_set;
};

struct AnalyzerSpec {
  // Written in order; "cost-factor", "eval-size" and "unk-eval-size" are
  // written as int32 (their value parsed as a decimal integer).
  std::vector<std::pair<std::string, std::string>> settings;
  std::vector<AnalyzerCategory> categories;
  std::vector<AnalyzerCharRange> ranges;
  std::vector<AnalyzerToken> unknown;
  std::vector<AnalyzerToken> words;
  uint16_t left_size = 1;   // count of right-context ids
  uint16_t right_size = 1;  // count of left-context ids
  std::vector<int16_t> matrix;  // left_size * right_size, entry rc + left_size * lc
  std::string charset = "UTF-8";
  uint32_t system_type = 0;
  uint32_t unknown_type = 2;
};

// Byte offsets of the five parts inside the written data (each image part
// starts at its int32 length).
struct AnalyzerLayout {
  size_t settings = 0;
  size_t unknown = 0;
  size_t chars = 0;
  size_t system = 0;
  size_t connector = 0;
  size_t end = 0;
};

// A double-array unit {base, check}.
struct DoubleArrayUnit {
  int32_t base;
  uint32_t check;
};

// Builds a double-array trie (first fit, one distinct base per node) over
// keys sorted bytewise, without duplicates and without the empty key. Each
// value must be >= 0.
std::vector<DoubleArrayUnit> build_double_array(const std::vector<std::pair<std::string, int32_t>>& keys);

Bytes analyzer_settings_list(const std::vector<std::pair<std::string, std::string>>& settings);
// int32 L and the dictionary image.
Bytes analyzer_dictionary_image(const std::vector<AnalyzerToken>& tokens, uint32_t type,
                                uint32_t lsize, uint32_t rsize, const std::string& charset);
// int32 L and the character-property image.
Bytes analyzer_char_property_image(const std::vector<AnalyzerCategory>& categories,
                                   const std::vector<AnalyzerCharRange>& ranges);
// int32 L and the connection-cost image.
Bytes analyzer_connector_image(uint16_t left_size, uint16_t right_size, const std::vector<int16_t>& matrix);

// The whole analyser data of `spec`, in model order.
Bytes analyzer_data(const AnalyzerSpec& spec, AnalyzerLayout* layout = nullptr);

// The small Japanese dictionary: 11 character categories (DEFAULT, SPACE,
// KANJI, SYMBOL, NUMERIC, ALPHA, HIRAGANA, KATAKANA, KANJINUMERIC, GREEK,
// CYRILLIC, in this order), one unknown-word token per category, about thirty
// words whose ninth feature field is the katakana pronunciation, and a 5 x 7
// connection matrix.
AnalyzerSpec analyzer_ja_spec();

}  // namespace sx_model
