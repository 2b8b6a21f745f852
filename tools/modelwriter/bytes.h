// Little-endian byte builder used by the model-file writer and by tests that
// hand-build model bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace sx_model {

class Bytes {
 public:
  Bytes& u8(uint8_t v) { data_.push_back(v); return *this; }
  Bytes& i8(int8_t v) { return u8(static_cast<uint8_t>(v)); }
  Bytes& u16(uint16_t v) { return raw(&v, 2); }
  Bytes& i16(int16_t v) { return raw(&v, 2); }
  Bytes& u32(uint32_t v) { return raw(&v, 4); }
  Bytes& i32(int32_t v) { return raw(&v, 4); }
  Bytes& u64(uint64_t v) { return raw(&v, 8); }
  Bytes& f32(float v) { return raw(&v, 4); }
  // Text without its NUL.
  Bytes& text(const std::string& s) { return raw(s.data(), s.size()); }
  // Text followed by a NUL.
  Bytes& cstr(const std::string& s) { text(s); return u8(0); }
  Bytes& append(const Bytes& other) { return raw(other.data_.data(), other.data_.size()); }
  // Grows the vector and copies into its new tail: GCC 12 sees no bound in
  // an inlined vector::insert of a few bytes and reports overflows that
  // cannot happen. A source inside this builder's own bytes is copied from
  // its place after the growth.
  Bytes& raw(const void* p, size_t n) {
    if (n == 0) return *this;
    const auto* b = static_cast<const uint8_t*>(p);
    const size_t at = data_.size();
    const bool own = std::less_equal<const uint8_t*>()(data_.data(), b) &&
                     std::less<const uint8_t*>()(b, data_.data() + at);
    const size_t from = own ? static_cast<size_t>(b - data_.data()) : 0;
    data_.resize(at + n);
    std::memmove(data_.data() + at, own ? data_.data() + from : b, n);
    return *this;
  }
  // Overwrites 4 bytes at `offset` with a little-endian int32.
  void patch_i32(size_t offset, int32_t v) { std::memcpy(&data_[offset], &v, 4); }

  size_t size() const { return data_.size(); }
  const std::vector<uint8_t>& data() const { return data_; }
  std::vector<uint8_t>& data() { return data_; }

 private:
  std::vector<uint8_t> data_;
};

// Writes `bytes` to `path`; false on any I/O failure.
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace sx_model
