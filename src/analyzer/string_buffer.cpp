/*
 * Appends bytes and formatted numbers to one contiguous text, with every write passing through
 * reserve(), which alone decides whether to grow, accept or fail.
 */
#include "analyzer/string_buffer.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace Morph {

StringBuffer::~StringBuffer() {
  if (owns_) delete[] data_;
}

bool StringBuffer::reserve(size_t length) {
  if (failed_) return false;
  if (size_ + length < capacity_) return true;
  // The caller's memory cannot be replaced, so the buffer fails and the check above refuses every
  // later write, even a shorter one that would fit.
  if (!owns_) {
    failed_ = true;
    return false;
  }
  // The first growth gives at least 16384 bytes; one byte always stays free.
  uint64_t capacity = capacity_ == 0 ? 8192 : capacity_;
  // At least one doubling happens: from empty, a write of 20000 bytes goes past 16384 to 32768.
  do {
    capacity *= 2;
  } while (size_ + length >= capacity);
  // Allocating before the old storage is freed keeps the text intact if new throws.
  char* data = new char[capacity];
  if (size_ > 0) std::memcpy(data, data_, size_);
  delete[] data_;
  data_ = data;
  capacity_ = capacity;
  return true;
}

StringBuffer& StringBuffer::write(const char* str) { return str != nullptr ? write(str, std::strlen(str)) : *this; }

StringBuffer& StringBuffer::write(const char* str, size_t length) {
  if (length == 0 || !reserve(length)) return *this;
  std::memcpy(data_ + size_, str, length);
  size_ += length;
  return *this;
}

StringBuffer& StringBuffer::write(int64_t value) {
  // The longest 64-bit values take 20 characters, so 24 bytes hold them with the NUL.
  char text[24];
  const int n = std::snprintf(text, sizeof text, "%" PRId64, value);
  return write(text, static_cast<size_t>(n));
}

StringBuffer& StringBuffer::write(uint64_t value) {
  char text[24];
  const int n = std::snprintf(text, sizeof text, "%" PRIu64, value);
  return write(text, static_cast<size_t>(n));
}

StringBuffer& StringBuffer::write(double value) {
  // The largest finite double has 309 integer digits; "%f" adds a sign, a
  // point and six decimals.
  char text[320];
  const int n = std::snprintf(text, sizeof text, "%f", value);
  if (n < 0 || static_cast<size_t>(n) >= sizeof text) return *this;
  return write(text, static_cast<size_t>(n));
}

}  // namespace Morph
