/*
 * Turns text bytes into character codes and looks up each code's class word in a table loaded from
 * a data image. CharProperty::open validates the whole image first; names_ and table_ then point
 * straight into image_, so they last only until the next open or close. Text passes through
 * decode_char, then the table lookup, and skip_same_kind repeats that pair to measure a run of
 * related characters. Lookups need a successful open beforehand, as they do not test the table
 * pointer.
 */
#include "analyzer/char_property.h"

#include <cstring>

namespace Morph {

namespace {

#include "analyzer/charset_table.inc"

// Copies the bits instead of casting the pointer, which avoids aliasing trouble; which bits reach
// which field follows the compiler's bit-field layout.
CharClassInfo to_info(uint32_t word) {
  CharClassInfo info;
  std::memcpy(&info, &word, sizeof info);
  return info;
}

}  // namespace

uint32_t decode_char(int charset, const char* begin, const char* end, size_t* mblen) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(begin);
  const size_t left = static_cast<size_t>(end - begin);
  const unsigned int b0 = p[0];
  switch (charset) {
    case EUC_JP:
      if (b0 == 0x8F && left >= 3) {
        const unsigned int k = p[1] * 256u + p[2];
        // Keeps the subtraction from wrapping below zero. Bytes 8F B0 A1 give k = 0xB0A1 and index
        // 0x1001.
        if (k > 0xA09F) {
          *mblen = 3;
          return morph_charset_table(0, k - 0xA0A0);
        }
        *mblen = 1;
        return b0;
      }
      if (b0 >= 0x80 && left >= 2) {
        *mblen = 2;
        return morph_charset_table(1, b0 * 256u + p[1]);
      }
      *mblen = 1;
      return b0;
    case CP932:
      // These single-byte characters must be caught before the two-byte test, which would
      // otherwise swallow the following byte.
      if (b0 >= 0xA1 && b0 <= 0xDF) {
        *mblen = 1;
        return morph_charset_table(2, b0);
      }
      if (b0 >= 0x80 && left >= 2) {
        *mblen = 2;
        return morph_charset_table(2, b0 * 256u + p[1]);
      }
      *mblen = 1;
      return b0;
    // Plain UTF16 is read as little-endian, and a lone trailing byte yields code 0 with length 1
    // so that callers still advance.
    case UTF16:
    case UTF16LE:
      if (left < 2) { *mblen = 1; return 0; }
      *mblen = 2;
      return b0 + 256u * p[1];
    case UTF16BE:
      if (left < 2) { *mblen = 1; return 0; }
      *mblen = 2;
      return 256u * b0 + p[1];
    case ASCII:
      *mblen = 1;
      return b0;
    default:  // UTF-8
      break;
  }
  *mblen = 1;
  if (b0 < 0x80) return b0;
  if ((b0 & 0xE0) == 0xC0 && left >= 2) {
    *mblen = 2;
    return ((b0 & 0x1F) << 6) | (p[1] & 0x3F);
  }
  if ((b0 & 0xF0) == 0xE0 && left >= 3) {
    *mblen = 3;
    // E3 81 82 becomes 0x3000 + 0x40 + 0x02 = 0x3042.
    return (((b0 & 0x0F) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu)) & 0xFFFF;
  }
  // Longer sequences lie outside the 16-bit code range, so they are stepped over whole and
  // reported as code 0.
  if ((b0 & 0xF8) == 0xF0 && left >= 4) { *mblen = 4; return 0; }
  if ((b0 & 0xFC) == 0xF8 && left >= 5) { *mblen = 5; return 0; }
  if ((b0 & 0xFE) == 0xFC && left >= 6) { *mblen = 6; return 0; }
  return 0;
}

uint16_t morph_charset_table(int region, unsigned int index) {
  if (region < 0 || region > 2 || index > 0xFFFF) return 0;
  // Two-level lookup: the high byte picks a row and the low byte a column, with a negative row
  // marking a wholly unmapped block. Region 1, index 0xB0A1 reads slot 256 + 176 = 432, then
  // column 0xA1.
  const int row = kCharsetRowIndex[static_cast<unsigned int>(region) * 256u + (index >> 8)];
  return row < 0 ? 0 : kCharsetRows[row][index & 0xFF];
}

int charset_code_of(const char* name) {
  std::string s;
  for (const char* p = name; *p != '\0'; ++p) {
    s += (*p >= 'A' && *p <= 'Z') ? static_cast<char>(*p - 'A' + 'a') : *p;
  }
  struct Entry { const char* name; int code; };
  static const Entry kNames[] = {
      {"sjis", CP932},       {"shift-jis", CP932},   {"shift_jis", CP932},   {"cp932", CP932},
      {"euc", EUC_JP},       {"euc_jp", EUC_JP},     {"euc-jp", EUC_JP},     {"utf8", UTF8},
      {"utf_8", UTF8},       {"utf-8", UTF8},        {"utf16", UTF16},       {"utf_16", UTF16},
      {"utf-16", UTF16},     {"utf16le", UTF16LE},   {"utf_16le", UTF16LE},  {"utf-16le", UTF16LE},
      {"utf16be", UTF16BE},  {"utf_16be", UTF16BE},  {"utf-16be", UTF16BE},  {"ascii", ASCII},
  };
  for (const Entry& e : kNames) {
    if (s == e.name) return e.code;
  }
  return UTF8;
}

void CharProperty::close() {
  names_.clear();
  table_ = nullptr;
  image_.release();
}

bool CharProperty::open(DataCursor* cursor) {
  close();
  if (!image_.read(cursor)) return false;
  const char* image = image_.data();
  const uint64_t length = image_.size();
  if (length < 4) return false;
  const uint64_t n = load_u32(image);
  // The fixed part is the 4-byte count plus 65535 words of 4 bytes. With 11 names the image must
  // be 352 + 262144 = 262496 bytes; n is 64-bit, so the product cannot wrap.
  if (length != CategoryNameSize * n + CharPropertyFixedSize) return false;
  for (uint64_t i = 0; i < n; ++i) {
    const char* name = image + 4 + CategoryNameSize * i;
    if (std::memchr(name, 0, CategoryNameSize) == nullptr) return false;
  }
  const uint32_t* map = reinterpret_cast<const uint32_t*>(image + 4 + CategoryNameSize * n);
  for (size_t c = 0; c < CharTableEntries; ++c) {
    // Also rejects an image with no categories, since no default can be below 0.
    if (to_info(map[c]).default_category >= n) return false;
  }
  // Filled in only after every check, so a failed open leaves no names and a null table.
  for (uint64_t i = 0; i < n; ++i) names_.push_back(image + 4 + CategoryNameSize * i);
  table_ = map;
  return true;
}

size_t CharProperty::name_length(size_t i) const {
  return std::strlen(names_[i]);  // terminated within its field (checked at open)
}

CharClassInfo CharProperty::char_info(size_t code) const {
  // The table has no entry for U+FFFF; it is classified like code 0.
  return to_info(table_[code < CharTableEntries ? code : 0]);
}

CharClassInfo CharProperty::char_info(const char* begin, const char* end, size_t* mblen) const {
  const uint32_t code = decode_char(charset_, begin, end, mblen);
  return char_info(code);
}

// Compares neighbours, not the whole run with start: sets {A}, {A,B}, {B} all pass although the
// ends share nothing. When a character breaks the run, last and mblen describe that character,
// which is neither passed nor counted.
const char* CharProperty::skip_same_kind(const char* begin, const char* end, CharClassInfo start,
                                         CharClassInfo* last, size_t* mblen, size_t* count) const {
  const char* p = begin;
  CharClassInfo previous = start;
  *last = to_info(0);
  *mblen = 0;
  *count = 0;
  while (p < end) {
    *last = char_info(p, end, mblen);
    if (!last->shares_category(previous)) break;
    p += *mblen;
    previous = *last;
    ++*count;
  }
  return p;
}

}  // namespace Morph
