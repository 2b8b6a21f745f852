// Character categories: the per-code-point class table, the text decoders of
// the supported character sets, and category stepping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analyzer/data_reader.h"

namespace Morph {

// One code point's class word.
struct CharClassInfo {
  unsigned int category_set : 18;     // set of categories (bit i = category i)
  unsigned int default_category : 8;  // category of unknown words starting here
  unsigned int length : 4;            // unknown words of 1..length characters
  unsigned int group : 1;             // group a run of same-kind characters
  unsigned int always_unknown : 1;    // unknown words even where dictionary words start

  bool shares_category(CharClassInfo other) const { return (category_set & other.category_set) != 0; }
};
static_assert(sizeof(CharClassInfo) == 4, "class word is 32 bits");

enum { EUC_JP = 0, CP932 = 1, UTF8 = 2, UTF16 = 3, UTF16LE = 4, UTF16BE = 5, ASCII = 6 };

// Charset code of a dictionary's charset name (ASCII letters lowered); UTF-8
// for any name it does not know.
int charset_code_of(const char* name);

// Decodes the character at `begin` in `charset`: its code point (0 when it
// cannot be represented) and its byte length (>= 1). At least one byte lies
// between `begin` and `end`; no byte at or past `end` is read.
uint32_t decode_char(int charset, const char* begin, const char* end, size_t* mblen);

// Entry of the legacy code table: region 0 (EUC-JP 0x8F b1 b2, index
// b1 * 256 + b2 - 0xA0A0), 1 (EUC-JP two-byte) or 2 (code page 932). 0 means
// unmapped.
uint16_t morph_charset_table(int region, unsigned int index);

enum { CharTableEntries = 65535, CharPropertyFixedSize = 0x40000, CategoryNameSize = 32 };

class CharProperty {
 public:
  CharProperty() = default;
  virtual ~CharProperty() {}
  CharProperty(const CharProperty&) = delete;
  CharProperty& operator=(const CharProperty&) = delete;

  // Reads one image and advances the cursor past it. Rejects a length other
  // than 32 n + 0x40000, an unterminated name and a default category that
  // names no category. May throw std::bad_alloc.
  bool open(DataCursor* cursor);
  void close();

  size_t size() const { return names_.size(); }
  const char* name(size_t i) const { return names_[i]; }
  size_t name_length(size_t i) const;

  void set_charset(int code) { charset_ = code; }
  int charset() const { return charset_; }

  // Class word and byte length (>= 1) of the character at `begin`; `end`
  // bounds the bytes read and must lie after `begin`.
  CharClassInfo char_info(const char* begin, const char* end, size_t* mblen) const;
  CharClassInfo char_info(size_t code) const;

  // Steps over characters that share a category with the one before them
  // (the first with `start`). Returns the stop position; `last` and `mblen`
  // are the last character decoded (zero when none), `count` the characters
  // passed.
  const char* skip_same_kind(const char* begin, const char* end, CharClassInfo start, CharClassInfo* last,
                             size_t* mblen, size_t* count) const;

 private:
  std::vector<const char*> names_;
  const uint32_t* table_ = nullptr;
  int charset_ = UTF8;
  std::string what_;
  ImageCopy image_;
};

}  // namespace Morph
