// Helpers of the compute-runtime tests: a CPU context and typed buffers.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dru/dru.h"

namespace dru_test {

// A context on "cpu:1" whose buffers are released when the test ends.
class Cpu {
 public:
  Cpu() { EXPECT_EQ(sx_dru_context_open("cpu:1", nullptr, &context_), SX_STATUS_SUCCESS); }
  ~Cpu() {
    for (sx_dru_buffer_t b : buffers_) sx_dru_buffer_release(context_, b);
    sx_dru_context_release(context_);
  }
  Cpu(const Cpu&) = delete;
  Cpu& operator=(const Cpu&) = delete;

  sx_dru_context_t* context() const { return context_; }

  // A buffer holding `values`.
  template <typename T>
  sx_dru_buffer_t buffer(const std::vector<T>& values) {
    const int32_t bytes = static_cast<int32_t>(values.size() * sizeof(T));
    sx_dru_buffer_t b = sx_dru_buffer_create(context_, bytes, 0);
    EXPECT_NE(b, nullptr);
    if (bytes > 0) sx_dru_buffer_write(context_, b, values.data(), 0, bytes);
    buffers_.push_back(b);
    return b;
  }

  // `count` elements of type T read from byte `offset`.
  template <typename T>
  std::vector<T> read(sx_dru_buffer_t b, size_t count, int32_t offset = 0) {
    std::vector<T> out(count);
    if (count > 0) sx_dru_buffer_read(context_, b, out.data(), offset, static_cast<int32_t>(count * sizeof(T)));
    return out;
  }

 private:
  sx_dru_context_t* context_ = nullptr;
  std::vector<sx_dru_buffer_t> buffers_;
};

// Bit pattern of a float, for exact comparisons that also cover NaN and -0.
inline uint32_t bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

}  // namespace dru_test
