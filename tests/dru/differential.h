// The differential harness of the operator tests, for every device: a case
// runs one operator through the dispatch on the device's context, and the
// same operator's reference on an identical copy of every buffer, and
// compares the copies afterwards.
//
// Every view sits at a byte offset that is a multiple of its element size
// but not of 16 (or at an offset the case fixes), inside a buffer whose
// bytes before and after the view are random canaries; outputs that the
// operator reads (accumulating ones) start with random values. Comparing
// whole buffers therefore also catches writes outside a view.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "dru/dru.h"

namespace dru_test {

// Results are compared exactly, except those of the two operators whose
// sums a device may group differently from the reference's left-to-right
// order (ATTENTION_F32 and LAYER_NORM_F32): per element
// |device - ref| <= kSummationTolerance * (1 + |ref|), with inputs of
// magnitude up to a few units. One definition for every device's tests.
constexpr float kSummationTolerance = 2e-5f;

// Operators built on a device's exponential (EXP_F32) are compared within
// the device's documented error bound in units in the last place (ulps)
// plus one, since the reference's expf is itself only within about half an
// ulp of the exact result; the bounds are those of
// gpu_emulator/device_maths.h, whose stand-ins move results by up to them.
inline int exp_tolerance_ulps(int device_bound_ulps) { return device_bound_ulps + 1; }

// Distance in ulps between two floats: 0 for equal values (and for two
// NaNs), otherwise the count of floats between them plus one; values of
// opposite sign or one infinite and one not are far apart.
inline int64_t ulp_distance(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) ? 0 : INT64_MAX;
  if (a == b) return 0;
  if (std::isinf(a) || std::isinf(b)) return INT64_MAX;
  auto ordered = [](float x) {
    int32_t bits;
    std::memcpy(&bits, &x, 4);
    return bits < 0 ? -(int64_t)(bits & 0x7FFFFFFF) : (int64_t)bits;
  };
  const int64_t d = ordered(a) - ordered(b);
  return d < 0 ? -d : d;
}

// The whole acoustic network on a device whose attention and layer norm
// differ from the reference within kSummationTolerance and whose
// exponential is within its documented error: the same durations, and PCM
// samples within this many steps of the reference's. The differences grow
// through the flow and the vocoder (Metal's 4-ulp exponential moves the tiny
// model's samples by up to 16 steps); a wrong operator moves thousands.
constexpr int kNetworkPcmTolerance = 64;

// The two sides of a case: the device's implementation through the
// dispatch, and the reference.
enum Side { kDevice = 0, kRef = 1 };

class Differential {
 public:
  Differential(sx_dru_context_t* context, uint32_t seed) : context_(context), rng_(seed) {}
  ~Differential() {
    for (auto& v : views_) {
      sx_dru_buffer_release(context_, v.buffer[kDevice]);
      sx_dru_buffer_release(context_, v.buffer[kRef]);
    }
  }
  Differential(const Differential&) = delete;
  Differential& operator=(const Differential&) = delete;

  std::mt19937& rng() { return rng_; }

  // Fixes the byte offset of the next view (instead of a random one).
  Differential& at(int32_t offset) {
    next_offset_ = offset;
    return *this;
  }

  // Views filled with random values; a share of each int view holds the
  // type's extremes.
  int i8(size_t n, bool at_offset = true) { return add<int8_t>(n, at_offset, [&] { return random_int<int8_t>(); }); }
  int i16(size_t n) { return add<int16_t>(n, true, [&] { return random_int<int16_t>(); }); }
  int i32(size_t n) { return add<int32_t>(n, true, [&] { return random_int<int32_t>(); }); }
  int i16_in(size_t n, int lo, int hi) {
    std::uniform_int_distribution<int> d(lo, hi);
    return add<int16_t>(n, true, [&] { return (int16_t)d(rng_); });
  }
  int f32(size_t n, float lo = -2.0f, float hi = 2.0f) {
    std::uniform_real_distribution<float> d(lo, hi);
    return add<float>(n, true, [&] { return d(rng_); });
  }
  // A view holding exactly these values.
  template <typename T>
  int values(const std::vector<T>& v, bool at_offset = true) {
    size_t i = 0;
    return add<T>(v.size(), at_offset, [&] { return v[i++]; });
  }

  sx_dru_buffer_t buffer(Side side, int view) const { return views_[view].buffer[side]; }
  int32_t offset(int view) const { return views_[view].offset; }

  // Runs `op` with the device record through the dispatch and the
  // reference with the reference record; returns the dispatch's status.
  sx_status_t run(sx_dru_op_t op, const void* device_record, const void* ref_record) {
    EXPECT_EQ(sx_dru_op_reference_table[op](context_, ref_record), SX_STATUS_SUCCESS);
    return sx_dru_run_op(context_, op, device_record);
  }

  // Whole buffers of both sides equal, byte for byte; `skip` views are left
  // out (scratch whose contents the two sides define differently).
  void expect_equal(std::vector<int> skip = {}) const {
    for (size_t i = 0; i < views_.size(); ++i) {
      if (std::find(skip.begin(), skip.end(), (int)i) != skip.end()) continue;
      const std::vector<uint8_t> a = bytes(kDevice, (int)i), b = bytes(kRef, (int)i);
      if (a == b) continue;
      size_t at = 0;
      while (a[at] == b[at]) ++at;
      ADD_FAILURE() << "view " << i << " differs first at byte " << at << " (view data from byte "
                    << views_[i].offset << ", " << views_[i].data_bytes << " bytes)";
      return;
    }
  }

  // A float view within `max_ulps` of the reference element by element
  // (ulp_distance), everything else of its buffer (canaries) exact.
  void expect_within_ulps_f32(int view, int64_t max_ulps) const {
    expect_each_f32(view, [&](float x, float y) { return ulp_distance(x, y) <= max_ulps; });
  }

  // A float view within a tolerance of the reference (per element
  // |device - ref| <= tolerance * (1 + |ref|)), everything else of its
  // buffer (canaries) exact.
  void expect_close_f32(int view, float tolerance) const {
    expect_each_f32(view, [&](float x, float y) { return std::fabs(x - y) <= tolerance * (1.0f + std::fabs(y)); });
  }

 private:
  struct View {
    sx_dru_buffer_t buffer[2];
    int32_t offset;
    size_t data_bytes;
  };

  template <typename T>
  T random_int() {
    std::uniform_int_distribution<int64_t> d(std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    const int pick = std::uniform_int_distribution<int>(0, 15)(rng_);
    if (pick == 0) return std::numeric_limits<T>::min();
    if (pick == 1) return std::numeric_limits<T>::max();
    return (T)d(rng_);
  }

  template <typename T, typename F>
  int add(size_t n, bool at_offset, F next) {
    // Offsets are multiples of the element size, never of 16, unless fixed.
    size_t offset = at_offset ? sizeof(T) * (1 + 2 * std::uniform_int_distribution<int>(0, 3)(rng_)) : 0;
    if (next_offset_ >= 0) offset = (size_t)next_offset_;
    next_offset_ = -1;
    const size_t data_bytes = n * sizeof(T);
    std::vector<uint8_t> all(offset + data_bytes + 40);
    for (auto& b : all) b = (uint8_t)rng_();
    for (size_t i = 0; i < n; ++i) {
      const T v = next();
      std::memcpy(&all[offset + i * sizeof(T)], &v, sizeof(T));
    }
    View view = {{nullptr, nullptr}, (int32_t)offset, data_bytes};
    for (int side = 0; side < 2; ++side) {
      view.buffer[side] = sx_dru_buffer_create(context_, (int32_t)all.size(), 0);
      EXPECT_NE(view.buffer[side], nullptr);
      sx_dru_buffer_write(context_, view.buffer[side], all.data(), 0, (int32_t)all.size());
    }
    views_.push_back(view);
    return (int)views_.size() - 1;
  }

  // Every element of a float view accepted by within(device, ref), and
  // the rest of its buffer (canaries) exact.
  template <typename Within>
  void expect_each_f32(int view, Within within) const {
    const std::vector<uint8_t> a = bytes(kDevice, view), b = bytes(kRef, view);
    const size_t begin = views_[view].offset, end = begin + views_[view].data_bytes;
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + begin, b.begin()) && std::equal(a.begin() + end, a.end(), b.begin() + end))
        << "write outside view " << view;
    for (size_t at = begin; at < end; at += 4) {
      float x, y;
      std::memcpy(&x, &a[at], 4);
      std::memcpy(&y, &b[at], 4);
      ASSERT_TRUE(within(x, y)) << "element " << (at - begin) / 4 << ": " << x << " against " << y;
    }
  }

  std::vector<uint8_t> bytes(Side side, int view) const {
    const int32_t size = sx_dru_buffer_size(context_, views_[view].buffer[side]);
    std::vector<uint8_t> out(size);
    sx_dru_buffer_read(context_, views_[view].buffer[side], out.data(), 0, size);
    return out;
  }

  sx_dru_context_t* context_;
  std::mt19937 rng_;
  std::vector<View> views_;
  int32_t next_offset_ = -1;
};

}  // namespace dru_test
