// A dictionary image (a system dictionary of word surfaces, or the
// unknown-word dictionary keyed by category names) and its double-array trie.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "analyzer/data_reader.h"

namespace MeCab {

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
struct Token {
  uint16_t lcAttr;   // left context id
  uint16_t rcAttr;   // right context id
  uint16_t posid;
  int16_t wcost;
  uint32_t feature;  // byte offset into the feature area
  uint32_t compound;
};
static_assert(sizeof(Token) == DictionaryTokenSize, "token record is 16 bytes");

namespace Darts {

template <typename T> struct Length {
  size_t operator()(const T* key) const { size_t i = 0; while (key[i] != 0) ++i; return i; }
};

// Double-array trie over unsigned key bytes. A node with base b keeps its
// child for byte c at unit b + c + 1 (check == b) and its terminal at unit b
// (check == b, base == -value - 1). Every unit index is checked against the
// unit count, so a damaged array can only give "not found".
template <typename node_type_, typename node_u_type_, typename array_type_,
          typename array_u_type_, typename length_func_>
class DoubleArrayImpl {
 public:
  struct result_pair_type {
    array_type_ value;
    size_t length;
  };
  struct unit_t {
    array_type_ base;
    array_u_type_ check;
  };

  // Units are borrowed (the dictionary's image copy owns them).
  void set_array(const unit_t* units, size_t count) { array_ = units; size_ = count; }
  size_t unit_count() const { return size_; }

  result_pair_type find_exact(const node_type_* key, size_t len, size_t node_pos) const {
    if (len == 0) len = length_func_()(key);
    result_pair_type result = {-1, 0};
    uint64_t b = 0;
    if (!base_of(node_pos, &b)) return result;
    for (size_t i = 0; i < len; ++i) {
      const uint64_t p = b + static_cast<node_u_type_>(key[i]) + 1;
      if (!check_is(p, b)) return result;
      b = static_cast<array_u_type_>(array_[p].base);
    }
    array_type_ value;
    if (terminal(b, &value)) {
      result.value = value;
      result.length = len;
    }
    return result;
  }

  // Every prefix of the key that is stored, shortest first. Returns the
  // number found; only the first `capacity` are written to `results`.
  size_t find_prefixes(const node_type_* key, result_pair_type* results, size_t capacity,
                       size_t len, size_t node_pos) const {
    if (len == 0) len = length_func_()(key);
    size_t count = 0;
    uint64_t b = 0;
    if (!base_of(node_pos, &b)) return 0;
    array_type_ value;
    for (size_t i = 0; i < len; ++i) {
      if (terminal(b, &value)) {
        if (count < capacity) results[count] = result_pair_type{value, i};
        ++count;
      }
      const uint64_t p = b + static_cast<node_u_type_>(key[i]) + 1;
      if (!check_is(p, b)) return count;
      b = static_cast<array_u_type_>(array_[p].base);
    }
    if (terminal(b, &value)) {
      if (count < capacity) results[count] = result_pair_type{value, len};
      ++count;
    }
    return count;
  }

 private:
  bool base_of(uint64_t pos, uint64_t* b) const {
    if (pos >= size_) return false;
    *b = static_cast<array_u_type_>(array_[pos].base);
    return true;
  }
  bool check_is(uint64_t p, uint64_t b) const {
    return p < size_ && static_cast<uint64_t>(array_[p].check) == b;
  }
  bool terminal(uint64_t b, array_type_* value) const {
    if (b >= size_ || static_cast<uint64_t>(array_[b].check) != b || array_[b].base >= 0) {
      return false;
    }
    *value = -(array_[b].base + 1);  // -base - 1 without overflow
    return true;
  }

  const unit_t* array_ = nullptr;
  size_t size_ = 0;
};

}  // namespace Darts

typedef Darts::DoubleArrayImpl<char, unsigned char, int, unsigned int, Darts::Length<char> >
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
  uint32_t size() const { return lexsize_; }
  uint32_t lsize() const { return lsize_; }
  uint32_t rsize() const { return rsize_; }
  uint32_t version() const { return version_; }
  const DoubleArray& trie() const { return da_; }
  size_t token_count() const { return token_count_; }
  // The run of tokens of a trie value (validated when the image was opened).
  const Token* token(int value) const { return token_ + (value >> 8); }
  size_t token_size(int value) const { return static_cast<size_t>(value & 0xff); }
  const char* feature(const Token& t) const { return feature_ + t.feature; }
  // The token records of the whole image, for range checks by the owner.
  const Token* tokens() const { return token_; }

 private:
  const Token* token_ = nullptr;
  const char* feature_ = nullptr;
  const char* charset_ = nullptr;
  uint32_t version_ = 0;
  uint32_t type_ = 0;
  uint32_t lexsize_ = 0;
  uint32_t lsize_ = 0;
  uint32_t rsize_ = 0;
  size_t token_count_ = 0;
  std::string filename_;
  DoubleArray da_;
  ImageCopy image_;
};

}  // namespace MeCab
