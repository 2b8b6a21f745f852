// Shared setup of the Metal tests: a fresh stand-in machine per test, a
// check that no stand-in object outlives the test, test kernels, and a
// library of test functions.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/error.h"
#include "dru/metal/metal_device.h"
#include "standin/foundation.h"
#include "standin/library_image.h"
#include "standin/metal.h"
#include "standin/metal_kernel.h"
#include "support/error_stack.h"

namespace metal_test {

// Every test starts on the default stand-in machine, with the library's
// kernels at SIMD width 32 and 1024 threads per threadgroup, and must leave
// no stand-in object alive.
class MetalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sx_standin::reset_metal();
    sx_metal_kernel::register_library_kernels(32, 1024);
    sx_dru_metal_host_malloc = nullptr;
    sx_error_stack_begin_call();
  }
  void TearDown() override {
    sx_dru_metal_host_malloc = nullptr;
    std::string alive;
    for (const std::string& name : sx_standin::live_object_classes()) alive += " " + name;
    EXPECT_EQ(alive, "") << "stand-in objects still alive";
    sx_standin::collect_zombies();
    sx_test::take_error_messages();
  }
};

// A malloc whose n-th call (counting from 1) fails; 0: none fails.
inline int g_failing_malloc = 0;
inline void* failing_malloc(size_t size) {
  if (g_failing_malloc > 0 && --g_failing_malloc == 0) return nullptr;
  return malloc(size);
}
inline void fail_host_malloc(int nth) {
  g_failing_malloc = nth;
  sx_dru_metal_host_malloc = failing_malloc;
}

// ---- Test kernels ---------------------------------------------------------

// "sx_test_positions": buffer 0 (u32) gets, at thread (x, y), the four
// values x, y and its threadgroup's x and y; bytes 1 is the grid width.
inline void positions_kernel(const std::vector<sx_standin::KernelArgument>& args,
                             const sx_standin::ThreadPosition& at) {
  uint32_t width;
  memcpy(&width, args[1].bytes.data(), 4);
  auto* out = reinterpret_cast<uint32_t*>(args[0].data) + 4 * ((size_t)at.grid[1] * width + at.grid[0]);
  out[0] = at.grid[0];
  out[1] = at.grid[1];
  out[2] = at.group[0];
  out[3] = at.group[1];
}

// "sx_test_add" and "sx_test_add_again": buffer 1 (f32) element x gets
// bytes 0 (an f32) added.
inline void add_kernel(const std::vector<sx_standin::KernelArgument>& args, const sx_standin::ThreadPosition& at) {
  float addend;
  memcpy(&addend, args[0].bytes.data(), 4);
  reinterpret_cast<float*>(args[1].data)[at.grid[0]] += addend;
}

inline const std::vector<std::string>& test_function_names() {
  static const std::vector<std::string> names = {"sx_test_positions", "sx_test_add", "sx_test_add_again"};
  return names;
}

// Registers the test kernels, the positions kernel with width w and limit m.
inline void register_test_kernels(uint32_t w = 32, uint32_t m = 1024) {
  sx_standin::register_kernel("sx_test_positions", {.run = positions_kernel, .execution_width = w,
                                                    .max_threads = m, .alignments = {4}});
  for (const char* name : {"sx_test_add", "sx_test_add_again"}) {
    sx_standin::register_kernel(name, {.run = add_kernel, .execution_width = 16, .max_threads = 256,
                                       .alignments = {0, 4}});
  }
}

// Replaces the device's library by one made from an image of `names`.
inline void use_library(sx_dru_metal_device_t* device, const std::vector<std::string>& names) {
  const std::vector<uint8_t> image = sx_standin::library_image(names);
  dispatch_data_t data = dispatch_data_create(image.data(), image.size(), sx_dru_metal_main_queue(), nullptr);
  id error = nullptr;
  id library = sx_objc_send<id, id, id*>(device->device, sel_registerName("newLibraryWithData:error:"),
                                         reinterpret_cast<id>(data), &error);
  dispatch_release(data);
  ASSERT_NE(library, nullptr);
  sx_objc_send<void>(device->library, sel_registerName("release"));
  device->library = library;
}

// A device opened on the stand-in with the test kernels and library.
class Device {
 public:
  explicit Device(uint32_t w = 32, uint32_t m = 1024) {
    register_test_kernels(w, m);
    void* d = nullptr;
    EXPECT_EQ(sx_dru_metal_device_create(0, &d), SX_STATUS_SUCCESS);
    device_ = static_cast<sx_dru_metal_device_t*>(d);
    if (device_ != nullptr) use_library(device_, test_function_names());
  }
  ~Device() {
    for (sx_dru_metal_pipeline_t* p : pipelines_) sx_dru_metal_pipeline_destroy(device_, p);
    for (sx_dru_buffer_t b : buffers_) sx_dru_metal_buffer_release(device_, b);
    sx_dru_metal_device_destroy(device_);
  }
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  sx_dru_metal_device_t* get() const { return device_; }

  sx_dru_metal_pipeline_t* pipeline(const char* name) {
    sx_dru_metal_pipeline_t* p = nullptr;
    EXPECT_EQ(sx_dru_metal_pipeline_create(device_, name, &p), SX_STATUS_SUCCESS);
    pipelines_.push_back(p);
    return p;
  }

  sx_dru_buffer_t buffer(const std::vector<float>& values) {
    const int32_t bytes = static_cast<int32_t>(values.size() * sizeof(float));
    sx_dru_buffer_t b = sx_dru_metal_buffer_create(device_, bytes, 0);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(sx_dru_metal_buffer_write(device_, b, values.data(), 0, bytes), SX_STATUS_SUCCESS);
    buffers_.push_back(b);
    return b;
  }

  // Encodes data[i] += addend for i < count through `pipeline` (an add kernel).
  sx_status_t add(sx_dru_metal_pipeline_t* pipeline, sx_dru_buffer_t data, float addend, uint32_t count,
                  int32_t offset = 0) {
    sx_dru_metal_begin_compute(device_, pipeline);
    sx_dru_metal_set_bytes(device_, &addend, 4, 0);
    sx_dru_metal_set_buffer(device_, data, offset, 1);
    return sx_dru_metal_dispatch_threads(device_, pipeline, count, 1, 1);
  }

  // The buffer's memory as it is now, without waiting for the GPU.
  std::vector<float> peek(sx_dru_buffer_t b, size_t count) {
    const float* p = static_cast<const float*>(
        sx_objc_send<void*>(sx_dru_metal_buffer_object(b), sel_registerName("contents")));
    return std::vector<float>(p, p + count);
  }

  std::vector<float> read(sx_dru_buffer_t b, size_t count, sx_status_t expected = SX_STATUS_SUCCESS) {
    std::vector<float> out(count);
    EXPECT_EQ(sx_dru_metal_buffer_read(device_, b, out.data(), 0, static_cast<int32_t>(count * 4)), expected);
    return out;
  }

 private:
  sx_dru_metal_device_t* device_ = nullptr;
  std::vector<sx_dru_metal_pipeline_t*> pipelines_;
  std::vector<sx_dru_buffer_t> buffers_;
};

}  // namespace metal_test
