// Bounded reading of the analyser data: a cursor that never passes its end,
// and the private, 8-byte aligned copies the images are used from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace Morph {

// The analyser data: `pos` advances, `end` is the first byte past the data.
struct DataCursor {
  const char* pos;
  const char* end;

  size_t remaining() const { return pos < end ? static_cast<size_t>(end - pos) : 0; }
};

// Reads a little-endian int32 and advances; false (cursor unchanged) when
// fewer than 4 bytes are left.
inline bool read_int32(DataCursor* cursor, int32_t* value) {
  if (cursor->remaining() < 4) return false;
  std::memcpy(value, cursor->pos, 4);
  cursor->pos += 4;
  return true;
}

// Loads of little-endian fields from an image copy at a byte offset.
inline uint32_t load_u32(const char* p) { uint32_t v; std::memcpy(&v, p, 4); return v; }
inline uint16_t load_u16(const char* p) { uint16_t v; std::memcpy(&v, p, 2); return v; }

// An owned copy of one image, aligned for the 4- and 8-byte records that are
// read from it in place.
class ImageCopy {
 public:
  // Reads int32 L and copies L bytes, advancing the cursor by 4 + L. False,
  // with the copy released, when L is negative or longer than the data left
  // (the cursor then stays where it was). May throw std::bad_alloc.
  bool read(DataCursor* cursor) {
    release();
    DataCursor c = *cursor;
    int32_t length = 0;
    if (!read_int32(&c, &length) || length < 0 || static_cast<size_t>(length) > c.remaining()) {
      return false;
    }
    words_.reset(new uint64_t[(static_cast<size_t>(length) + 7) / 8 + 1]);
    size_ = static_cast<size_t>(length);
    std::memcpy(words_.get(), c.pos, size_);
    c.pos += size_;
    *cursor = c;
    return true;
  }
  void release() { words_.reset(); size_ = 0; }
  const char* data() const { return reinterpret_cast<const char*>(words_.get()); }
  size_t size() const { return size_; }

 private:
  std::unique_ptr<uint64_t[]> words_;
  size_t size_ = 0;
};

}  // namespace Morph
