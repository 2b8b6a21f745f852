// A dictionary image (a system dictionary of word surfaces, or the
// unknown-word dictionary keyed by category names) and its double-array trie.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "analyzer/data_reader.h"

namespace Morph {

// Header layout of a dictionary image.
enum {
  DictionaryMagicXor = 0xef718f77u,
  DictionaryVersion = 102,
  DictionaryHeaderSize = 72,
  DictionaryCharsetOffset = 40,
  DictionaryCharsetSize = 32,
  DictionaryUnitSize = 8,
  DictionaryTokenSize = 16
};

// One token record, as stored in the image.
struct DictionaryToken {
  uint16_t left_context;   // left context id
  uint16_t right_context;   // right context id
  uint16_t pos_id;
  int16_t word_cost;
  uint32_t feature;  // byte offset into the feature area
  uint32_t unused;
};
static_assert(sizeof(DictionaryToken) == DictionaryTokenSize, "token record is 16 bytes");

namespace Trie {

template <typename T> struct Length {
  size_t operator()(const T* key) const { size_t i = 0; while (key[i] != 0) ++i; return i; }
};

// Double-array trie over unsigned key bytes. A node with base b keeps its
// child for byte c at unit b + c + 1 (check == b) and its terminal at unit b
// (check == b, base == -value - 1). Every unit index is checked against the
// unit count, so a damaged array can only give "not found".
template <typename KeyChar, typename KeyByte, typename Value, typename Check, typename LengthOf>
class DoubleArrayImpl {
 public:
  struct result_pair_type {
    Value value;
    size_t length;
  };
  struct unit_t {
    Value base;
    Check check;
  };

  // Units are borrowed (the dictionary's image copy owns them).
  void set_array(const unit_t* units, size_t count) { units_ = units; unit_count_ = count; }
  size_t unit_count() const { return unit_count_; }

  result_pair_type find_exact(const KeyChar* key, size_t len, size_t node_pos) const {
    if (len == 0) len = LengthOf()(key);
    result_pair_type result = {-1, 0};
    uint64_t b = 0;
    if (!base_of(node_pos, &b)) return result;
    for (size_t i = 0; i < len; ++i) {
      const uint64_t p = b + static_cast<KeyByte>(key[i]) + 1;
      if (!check_is(p, b)) return result;
      b = static_cast<Check>(units_[p].base);
    }
    Value value;
    if (terminal(b, &value)) {
      result.value = value;
      result.length = len;
    }
    return result;
  }

  // Every prefix of the key that is stored, shortest first. Returns the
  // number found; only the first `capacity` are written to `results`.
  size_t find_prefixes(const KeyChar* key, result_pair_type* results, size_t capacity,
                       size_t len, size_t node_pos) const {
    if (len == 0) len = LengthOf()(key);
    size_t count = 0;
    uint64_t b = 0;
    if (!base_of(node_pos, &b)) return 0;
    Value value;
    for (size_t i = 0; i < len; ++i) {
      if (terminal(b, &value)) {
        if (count < capacity) results[count] = result_pair_type{value, i};
        ++count;
      }
      const uint64_t p = b + static_cast<KeyByte>(key[i]) + 1;
      if (!check_is(p, b)) return count;
      b = static_cast<Check>(units_[p].base);
    }
    if (terminal(b, &value)) {
      if (count < capacity) results[count] = result_pair_type{value, len};
      ++count;
    }
    return count;
  }

 private:
  bool base_of(uint64_t pos, uint64_t* b) const {
    if (pos >= unit_count_) return false;
    *b = static_cast<Check>(units_[pos].base);
    return true;
  }
  bool check_is(uint64_t p, uint64_t b) const {
    return p < unit_count_ && static_cast<uint64_t>(units_[p].check) == b;
  }
  bool terminal(uint64_t b, Value* value) const {
    if (b >= unit_count_ || static_cast<uint64_t>(units_[b].check) != b || units_[b].base >= 0) {
      return false;
    }
    *value = -(units_[b].base + 1);  // -base - 1 without overflow
    return true;
  }

  const unit_t* units_ = nullptr;
  size_t unit_count_ = 0;
};

}  // namespace Trie

typedef Trie::DoubleArrayImpl<char, unsigned char, int, unsigned int, Trie::Length<char> >
    DoubleArray;

class Dictionary {
 public:
  Dictionary() = default;
  virtual ~Dictionary() {}
  Dictionary(const Dictionary&) = delete;
  Dictionary& operator=(const Dictionary&) = delete;

  // Reads one image and advances the cursor past it. Rejects a bad magic or
  // version and every inconsistent size, offset, context id and token run
  // (context ids are checked against the image's own lsize and rsize). No
  // message is written. May throw std::bad_alloc.
  bool open(DataCursor* cursor);

  uint32_t type() const { return type_; }
  // NUL-terminated within its 32 bytes once open succeeded.
  const char* charset() const { return charset_; }
  uint32_t size() const { return entry_count_; }
  uint32_t lsize() const { return lsize_; }
  uint32_t rsize() const { return rsize_; }
  uint32_t version() const { return version_; }
  const DoubleArray& trie() const { return trie_; }
  size_t token_count() const { return token_count_; }
  // The run of tokens of a trie value (validated when the image was opened).
  const DictionaryToken* token(int value) const { return token_ + (value >> 8); }
  size_t token_size(int value) const { return static_cast<size_t>(value & 0xff); }
  const char* feature(const DictionaryToken& t) const { return feature_ + t.feature; }
  // The token records of the whole image, for range checks by the owner.
  const DictionaryToken* tokens() const { return token_; }

 private:
  const DictionaryToken* token_ = nullptr;
  const char* feature_ = nullptr;
  const char* charset_ = nullptr;
  uint32_t version_ = 0;
  uint32_t type_ = 0;
  uint32_t entry_count_ = 0;
  uint32_t lsize_ = 0;
  uint32_t rsize_ = 0;
  size_t token_count_ = 0;
  std::string filename_;
  DoubleArray trie_;
  ImageCopy image_;
};

}  // namespace Morph
