/*
 * Takes a private copy of one dictionary image, checks it, and only then hands out pointers into
 * it. The header gives the sizes of three areas that follow it back to back: trie units, token
 * records and feature texts. Lookups index these areas without further range checks on tokens, so
 * open() must have returned true before they are used.
 */
#include "analyzer/dictionary.h"

#include <cstring>

namespace Morph {

// The pointers and the trie are reset first because reading the new image releases the copy they
// point into.
bool Dictionary::open(DataCursor* cursor) {
  token_ = nullptr;
  feature_ = nullptr;
  charset_ = nullptr;
  token_count_ = 0;
  trie_.set_array(nullptr, 0);
  if (!image_.read(cursor)) return false;
  const char* image = image_.data();
  const uint64_t length = image_.size();
  if (length < DictionaryHeaderSize) return false;
  if ((load_u32(image) ^ DictionaryMagicXor) != length) return false;
  version_ = load_u32(image + 4);
  if (version_ != DictionaryVersion) return false;
  type_ = load_u32(image + 8);
  entry_count_ = load_u32(image + 12);
  lsize_ = load_u32(image + 16);
  rsize_ = load_u32(image + 20);
  // Held in 64 bits so that the sum of the sizes below cannot wrap round and match the length by
  // accident.
  const uint64_t array_size = load_u32(image + 24);
  const uint64_t token_size = load_u32(image + 28);
  const uint64_t feature_size = load_u32(image + 32);
  if (array_size < DictionaryUnitSize || array_size % DictionaryUnitSize != 0 ||
      token_size % DictionaryTokenSize != 0 ||
      DictionaryHeaderSize + array_size + token_size + feature_size != length) {
    return false;
  }
  const char* charset = image + DictionaryCharsetOffset;
  if (std::memchr(charset, 0, DictionaryCharsetSize) == nullptr) return false;

  const char* units = image + DictionaryHeaderSize;
  const char* tokens = units + array_size;
  const char* features = tokens + token_size;
  const size_t unit_count = array_size / DictionaryUnitSize;
  const size_t token_count = token_size / DictionaryTokenSize;

  // Every token's context ids and feature text.
  if (token_count > 0 && (feature_size == 0 || features[feature_size - 1] != '\0')) return false;
  const DictionaryToken* token = reinterpret_cast<const DictionaryToken*>(tokens);
  for (size_t i = 0; i < token_count; ++i) {
    // A token's right context is bounded by lsize_ because it is used when the token is the left
    // word of a pair, and the other way round.
    if (token[i].right_context >= lsize_ || token[i].left_context >= rsize_ ||
        token[i].feature >= feature_size) {
      return false;
    }
  }
  // Every terminal unit must name a non-empty run inside the token array.
  const DoubleArray::unit_t* unit = reinterpret_cast<const DoubleArray::unit_t*>(units);
  for (size_t i = 0; i < unit_count; ++i) {
    if (unit[i].check != i || unit[i].base >= 0) continue;
    // A base of -515 gives value 514, which is first token 2 and count 2. Widening before the
    // negation keeps the smallest int from overflowing.
    const int64_t value = -static_cast<int64_t>(unit[i].base) - 1;
    const uint64_t first = static_cast<uint64_t>(value) >> 8;
    const uint64_t count = static_cast<uint64_t>(value) & 0xff;
    if (count == 0 || first + count > token_count) return false;
  }

  charset_ = charset;
  token_ = token;
  feature_ = features;
  token_count_ = token_count;
  trie_.set_array(unit, unit_count);
  return true;
}

}  // namespace Morph
