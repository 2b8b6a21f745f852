// The text buffer the writer fills: growable (owns its storage) or fixed over
// a caller's memory (never grows; a write that does not fit marks it failed).
#pragma once

#include <cstddef>
#include <cstdint>

namespace Morph {

class StringBuffer {
 public:
  // A growable buffer with no storage yet.
  StringBuffer() : size_(0), capacity_(0), data_(nullptr), owns_(true), failed_(false) {}
  // A fixed buffer over `capacity` bytes of the caller's memory. A write of n
  // bytes fits only while size + n < capacity, so a text of capacity - 2
  // bytes and its NUL is the most it holds. A null `data` holds nothing.
  StringBuffer(char* data, size_t capacity)
      : size_(0), capacity_(data != nullptr ? capacity : 0), data_(data), owns_(false), failed_(false) {}
  virtual ~StringBuffer();
  StringBuffer(const StringBuffer&) = delete;
  StringBuffer& operator=(const StringBuffer&) = delete;

  // Writes append bytes (a text without its NUL). A growable buffer grows
  // (may throw std::bad_alloc); a fixed one fails for good.
  StringBuffer& write(char c) { return write(&c, 1); }
  StringBuffer& write(const char* str);
  StringBuffer& write(const char* str, size_t length);
  // Numbers: integers in decimal with a minus sign when negative; floating
  // point as "%f" (six decimals, written in full however long).
  StringBuffer& write(int64_t value);
  StringBuffer& write(uint64_t value);
  StringBuffer& write(double value);

  // Size 0; a fixed buffer stays failed once it has failed.
  void clear() { size_ = 0; }
  // The storage, or null once the buffer has failed.
  const char* str() const { return failed_ ? nullptr : data_; }
  size_t size() const { return size_; }
  bool failed() const { return failed_; }

 private:
  bool reserve(size_t length);

  uint64_t size_;
  uint64_t capacity_;
  char* data_;
  bool owns_;
  bool failed_;
};

}  // namespace Morph
