// Command encoding on the stand-in: the commit rule and labels, host
// synchronisation, blits, dispatch shapes, the 835 and 836 refusals, GPU
// failures, and the shared buffers.
#include "metal_fixture.h"

namespace {

using metal_test::MetalTest;
using sx_test::message;

// Labels of the command buffers in the order of their commits, so the length of the list tells how
// often the device has committed.
std::vector<std::string> committed() { return sx_standin::metal_log().committed_labels; }

// Each add uses one encoder, and the fourth to end commits the buffer. Different kernels stand
// first and fifth, so the two buffers get different labels, and the kernels in between must not
// rename the first.
TEST_F(MetalTest, FourthEncoderCommitsAndTheFifthStartsANewLabelledBuffer) {
  metal_test::Device device;
  sx_dru_metal_pipeline_t* add = device.pipeline("sx_test_add");
  sx_dru_metal_pipeline_t* again = device.pipeline("sx_test_add_again");
  sx_dru_buffer_t data = device.buffer({1, 2, 3});
  sx_dru_metal_pipeline_t* order[5] = {add, again, again, add, again};
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(device.add(order[i], data, 1.0f, 3), SX_STATUS_SUCCESS);
    // The buffer carries the name of its first kernel.
    EXPECT_EQ(committed(), i < 3 ? std::vector<std::string>{} : std::vector<std::string>{"sx_test_add"}) << i;
  }
  EXPECT_EQ(device.get()->ended_encoders, 1u);
  EXPECT_EQ(sx_standin::metal_log().executed, 0);  // nothing has waited yet
  EXPECT_EQ(device.peek(data, 3), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(device.read(data, 3), (std::vector<float>{6, 7, 8}));
  EXPECT_EQ(committed(), (std::vector<std::string>{"sx_test_add", "sx_test_add_again"}));
  EXPECT_EQ(sx_standin::metal_log().executed, 2);
}

TEST_F(MetalTest, EveryHostAccessWaitsForTheEncodedWork) {
  metal_test::Device device;
  sx_dru_metal_pipeline_t* add = device.pipeline("sx_test_add");
  sx_dru_buffer_t data = device.buffer({10, 20});
  enum Access { kRead, kWrite, kMapRead, kMapWrite };
  for (Access access : {kRead, kWrite, kMapRead, kMapWrite}) {
    const size_t before = committed().size();
    ASSERT_EQ(device.add(add, data, 1.0f, 2), SX_STATUS_SUCCESS);
    ASSERT_EQ(device.add(add, data, 1.0f, 2), SX_STATUS_SUCCESS);
    EXPECT_EQ(committed().size(), before);  // half full: not committed yet
    // The values before the two additions, 10 and 20 in the first round, where a correct access
    // then sees 12 and 22.
    const std::vector<float> stale = device.peek(data, 2);
    std::vector<float> seen(2);
    if (access == kRead) {
      ASSERT_EQ(sx_dru_metal_buffer_read(device.get(), data, seen.data(), 0, 8), SX_STATUS_SUCCESS);
    } else if (access == kWrite) {
      // Writing the second element waits first, so the first keeps the GPU's result.
      const float value = stale[1];
      // Byte offset 4 is the second element. In this round the stale values are 12 and 22, so
      // waiting first leaves 14 in the first element, while a write that did not wait would still
      // show 12 there.
      ASSERT_EQ(sx_dru_metal_buffer_write(device.get(), data, &value, 4, 4), SX_STATUS_SUCCESS);
      seen = {device.peek(data, 1)[0], stale[1] + 2};
    } else {
      // The last argument is 1 for kMapRead and 0 for kMapWrite; either way the pointer may be
      // handed out only after the encoded work is done.
      const float* view = static_cast<float*>(sx_dru_metal_buffer_map(device.get(), data, access == kMapRead));
      ASSERT_NE(view, nullptr);
      seen.assign(view, view + 2);
      sx_dru_metal_buffer_unmap(device.get(), data, 1);
    }
    EXPECT_EQ(seen, (std::vector<float>{stale[0] + 2, stale[1] + 2})) << access;
    EXPECT_EQ(committed().size(), before + 1) << access;
    EXPECT_EQ(device.get()->committed_count, 0u);
  }
}

// The view is the buffer's own memory, so a value stored through it stays whether unmap is told of
// a write or not. With no work encoded there is nothing to commit.
TEST_F(MetalTest, UnmapChangesNothing) {
  metal_test::Device device;
  sx_dru_buffer_t data = device.buffer({1, 2});
  for (uint8_t write : {0, 1}) {
    auto* view = static_cast<float*>(sx_dru_metal_buffer_map(device.get(), data, 0));
    ASSERT_NE(view, nullptr);
    view[0] = 5.0f + write;
    sx_dru_metal_buffer_unmap(device.get(), data, write);
    EXPECT_EQ(device.peek(data, 2), (std::vector<float>{5.0f + write, 2}));
  }
  EXPECT_EQ(committed().size(), 0u);
}

// Compute and blit encoders share one count, so the closing fill is the fourth and commits. The
// result also checks their order: a becomes 2, 3, 4, 5, the copy makes b 3, 4, 0, 0, adding 10
// gives 13, 14, 10, 10, and the fill clears the last.
TEST_F(MetalTest, BlitsCountTowardsTheFour) {
  metal_test::Device device;
  sx_dru_metal_pipeline_t* add = device.pipeline("sx_test_add");
  sx_dru_buffer_t a = device.buffer({1, 2, 3, 4});
  sx_dru_buffer_t b = device.buffer({0, 0, 0, 0});
  ASSERT_EQ(device.add(add, a, 1.0f, 4), SX_STATUS_SUCCESS);
  // Copy elements 1 and 2 of a to b at element 0, then zero b's last element.
  sx_dru_metal_begin_blit(device.get());
  // An Objective-C message has to be sent with the method's exact argument types, so they are
  // spelled out and the integer literals convert to them. Offsets and sizes are in bytes: 4 skips
  // one float, 8 copies two.
  sx_objc_send<void, id, sx_ns_uinteger_t, id, sx_ns_uinteger_t, sx_ns_uinteger_t>(
      sx_dru_metal_blit_encoder(device.get()), sel_registerName("copyFromBuffer:sourceOffset:toBuffer:destinationOffset:size:"),
      sx_dru_metal_buffer_object(a), 4, sx_dru_metal_buffer_object(b), 0, 8);
  ASSERT_EQ(sx_dru_metal_end_blit(device.get()), SX_STATUS_SUCCESS);
  ASSERT_EQ(device.add(add, b, 10.0f, 4), SX_STATUS_SUCCESS);
  EXPECT_EQ(committed().size(), 0u);
  sx_dru_metal_begin_blit(device.get());
  sx_objc_send<void, id, sx_ns_range_t, uint8_t>(sx_dru_metal_blit_encoder(device.get()),
                                                 sel_registerName("fillBuffer:range:value:"),
                                                 sx_dru_metal_buffer_object(b), {.location = 12, .length = 4}, 0);
  ASSERT_EQ(sx_dru_metal_end_blit(device.get()), SX_STATUS_SUCCESS);
  EXPECT_EQ(committed(), std::vector<std::string>{"sx_test_add"});
  EXPECT_EQ(device.read(b, 4), (std::vector<float>{13, 14, 10, 0}));
}

TEST_F(MetalTest, AnUnlabelledBlitBufferTakesNoName) {
  metal_test::Device device;
  sx_dru_buffer_t a = device.buffer({1});
  sx_dru_metal_begin_blit(device.get());
  ASSERT_EQ(sx_dru_metal_end_blit(device.get()), SX_STATUS_SUCCESS);
  device.read(a, 1);
  EXPECT_EQ(committed(), std::vector<std::string>{""});
}

// Every grid position runs once, in threadgroups of (w, m / w, 1); the edge
// threadgroups are partial.
TEST_F(MetalTest, DispatchThreadsCoversTheGridInWidthShapedGroups) {
  for (uint32_t w : {8u, 16u, 32u, 64u}) {
    metal_test::Device device(w, 512);
    sx_dru_metal_pipeline_t* positions = device.pipeline("sx_test_positions");
    // For w = 8 the groups are 8 by 64 and the grid is 11 by 66, which takes two groups each way,
    // the second ones 3 wide or 2 high.
    const uint32_t width = w + 3, height = 512 / w + 2;  // neither a multiple of the group
    sx_dru_buffer_t out = device.buffer(std::vector<float>(4 * width * height, -1.0f));
    sx_dru_metal_begin_compute(device.get(), positions);
    sx_dru_metal_set_buffer(device.get(), out, 0, 0);
    sx_dru_metal_set_bytes(device.get(), &width, 4, 1);
    ASSERT_EQ(sx_dru_metal_dispatch_threads(device.get(), positions, width, height, 1), SX_STATUS_SUCCESS);
    std::vector<uint32_t> seen(4 * width * height);
    ASSERT_EQ(sx_dru_metal_buffer_read(device.get(), out, seen.data(), 0, (int32_t)(seen.size() * 4)), 0);
    for (uint32_t y = 0; y < height; ++y) {
      for (uint32_t x = 0; x < width; ++x) {
        const uint32_t* at = &seen[4 * (y * width + x)];
        // The kernel writes its position and its group's position. For w = 8, position 10, 65 must
        // report group 1, 1, since 10 / 8 and 65 / 64 both round down to 1.
        ASSERT_EQ((std::vector<uint32_t>(at, at + 4)), (std::vector<uint32_t>{x, y, x / w, y / (512 / w)}))
            << "w " << w << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(MetalTest, DispatchThreadgroupsRunsWholeGroupsAtABufferOffset) {
  metal_test::Device device(16, 256);
  sx_dru_metal_pipeline_t* positions = device.pipeline("sx_test_positions");
  // Three groups of 8 across and two of 2 down make a 24 by 4 grid. The group size is the caller's
  // choice and is not derived from the SIMD width of 16.
  const uint32_t width = 8 * 3, height = 2 * 2;
  sx_dru_buffer_t out = device.buffer(std::vector<float>(4 + 4 * width * height, -1.0f));
  sx_dru_metal_begin_compute(device.get(), positions);
  sx_dru_metal_set_buffer(device.get(), out, 16, 0);  // one element's worth of four words in
  sx_dru_metal_set_bytes(device.get(), &width, 4, 1);
  ASSERT_EQ(sx_dru_metal_dispatch_threadgroups(device.get(), positions, 8, 2, 1, 3, 2, 1), SX_STATUS_SUCCESS);
  std::vector<uint32_t> seen(4 + 4 * width * height);
  ASSERT_EQ(sx_dru_metal_buffer_read(device.get(), out, seen.data(), 0, (int32_t)(seen.size() * 4)), 0);
  float untouched;
  memcpy(&untouched, &seen[0], 4);
  EXPECT_EQ(untouched, -1.0f);
  // The last position is 23, 3 in group 2, 1, and its four words end exactly where the buffer
  // does.
  const uint32_t* last = &seen[4 + 4 * (width * height - 1)];
  EXPECT_EQ((std::vector<uint32_t>(last, last + 4)), (std::vector<uint32_t>{width - 1, height - 1, 2, 1}));
}

TEST_F(MetalTest, RefusalsLeaveTheDeviceWorking) {
  metal_test::Device device(32, 256);
  sx_dru_metal_pipeline_t* add = device.pipeline("sx_test_add");
  sx_dru_metal_pipeline_t* positions = device.pipeline("sx_test_positions");
  sx_dru_buffer_t data = device.buffer({1, 1});

  // No command buffer or encoder: 835.
  EXPECT_EQ(sx_dru_metal_dispatch_threads(device.get(), add, 1, 1, 1), SX_STATUS_RUNTIME_ERROR);
  EXPECT_EQ(sx_dru_metal_dispatch_threadgroups(device.get(), add, 1, 1, 1, 1, 1, 1), SX_STATUS_RUNTIME_ERROR);
  EXPECT_EQ(sx_dru_metal_end_blit(device.get()), SX_STATUS_RUNTIME_ERROR);
  sx_dru_metal_begin_blit(device.get());  // a command buffer, but no compute encoder
  EXPECT_EQ(sx_dru_metal_dispatch_threads(device.get(), add, 1, 1, 1), SX_STATUS_RUNTIME_ERROR);
  ASSERT_EQ(sx_dru_metal_end_blit(device.get()), SX_STATUS_SUCCESS);
  const std::string state = message(835, "Device state error.");
  EXPECT_EQ(sx_test::take_error_messages(), (std::vector<std::string>{state, state, state, state}));

  // A threadgroup above the pipeline's limit: 836, the encoder ended and counted.
  sx_error_stack_begin_call();
  // 32 by 16 threads are 512, twice the limit of 256. The encoder is already open at the refusal,
  // and Metal accepts neither another encoder nor a commit until it is ended, so the refusal has
  // to close it.
  sx_dru_metal_begin_compute(device.get(), positions);
  EXPECT_EQ(sx_dru_metal_dispatch_threadgroups(device.get(), positions, 32, 16, 1, 1, 1, 1),
            SX_STATUS_RUNTIME_ERROR);
  EXPECT_EQ(sx_test::take_error_messages(), std::vector<std::string>{message(836, "Device state error.")});
  EXPECT_EQ(device.get()->compute_encoder, nullptr);
  // These are the earlier blit and the refused encoder. The add and the blit that follow are the
  // third and fourth, hence the one commit expected below.
  EXPECT_EQ(device.get()->ended_encoders, 2u);
  // Then a compute dispatch, a blit, a read and destroy all work.
  ASSERT_EQ(device.add(add, data, 2.0f, 2), SX_STATUS_SUCCESS);
  sx_dru_metal_begin_blit(device.get());
  ASSERT_EQ(sx_dru_metal_end_blit(device.get()), SX_STATUS_SUCCESS);
  EXPECT_EQ(committed().size(), 1u);
  EXPECT_EQ(device.read(data, 2), (std::vector<float>{3, 3}));
  sx_dru_metal_begin_compute(device.get(), positions);
  EXPECT_EQ(sx_dru_metal_dispatch_threadgroups(device.get(), positions, 512, 1, 1, 1, 1, 1),
            SX_STATUS_RUNTIME_ERROR);
  sx_dru_metal_begin_compute(device.get(), add);  // left open: destroy ends it
}

TEST_F(MetalTest, GpuFailureIsReportedOnceAndTheDeviceWorksOn) {
  metal_test::Device device;
  sx_dru_metal_pipeline_t* add = device.pipeline("sx_test_add");
  sx_dru_buffer_t data = device.buffer({1, 2});
  // One execution will fail, and its addition is not applied, so the data keeps 1 and 2.
  sx_standin::metal_config().failing_executions = 1;
  ASSERT_EQ(device.add(add, data, 1.0f, 2), SX_STATUS_SUCCESS);
  sx_error_stack_begin_call();
  device.read(data, 2, SX_STATUS_RUNTIME_ERROR);
  EXPECT_EQ(sx_test::take_error_messages(), std::vector<std::string>{message(828, "Failed to execute gpu kernel.")});
  EXPECT_EQ(device.read(data, 2), (std::vector<float>{1, 2}));  // reported once

  // A map that sees a failure gives NULL; the work after it goes through.
  sx_standin::metal_config().failing_executions = 1;
  ASSERT_EQ(device.add(add, data, 1.0f, 2), SX_STATUS_SUCCESS);
  sx_error_stack_begin_call();
  // map returns no status, so null is the caller's sign of failure and the reason is on the error
  // stack.
  EXPECT_EQ(sx_dru_metal_buffer_map(device.get(), data, 1), nullptr);
  // Four additions fill and commit one buffer; from the untouched 1 and 2 they give 5 and 6.
  for (int i = 0; i < 4; ++i) ASSERT_EQ(device.add(add, data, 1.0f, 2), SX_STATUS_SUCCESS);
  EXPECT_EQ(device.read(data, 2), (std::vector<float>{5, 6}));
  EXPECT_EQ(sx_test::take_error_messages(), std::vector<std::string>{message(828, "Failed to execute gpu kernel.")});
}

TEST_F(MetalTest, ManyCommitsWithoutAHostAccessStayBounded) {
  metal_test::Device device;
  sx_dru_metal_pipeline_t* add = device.pipeline("sx_test_add");
  sx_dru_buffer_t data = device.buffer({0});
  // Four encoders make one commit, so this commits five buffers more than the limit, and the
  // device has to make room without any host access to prompt it.
  const int encoders = 4 * (SX_DRU_METAL_MAX_COMMITTED + 5);
  for (int i = 0; i < encoders; ++i) ASSERT_EQ(device.add(add, data, 1.0f, 1), SX_STATUS_SUCCESS);
  EXPECT_LE(device.get()->committed_count, (uint32_t)SX_DRU_METAL_MAX_COMMITTED);
  EXPECT_EQ(device.read(data, 1), std::vector<float>{(float)encoders});
}

TEST_F(MetalTest, BuffersKeepTheirSizeAndZeroIsValid) {
  metal_test::Device device;
  for (int32_t size : {0, 1, 4096}) {
    sx_dru_buffer_t b = sx_dru_metal_buffer_create(device.get(), size, 7);
    ASSERT_NE(b, nullptr) << size;
    EXPECT_EQ(sx_dru_metal_buffer_size(device.get(), b), size);
    EXPECT_EQ(reinterpret_cast<sx_dru_metal_buffer_t*>(b)->flags, 7u);
    EXPECT_EQ(sx_dru_metal_buffer_write(device.get(), b, nullptr, 0, 0), SX_STATUS_SUCCESS);
    EXPECT_NE(sx_dru_metal_buffer_map(device.get(), b, 1), nullptr);
    sx_dru_metal_buffer_release(device.get(), b);
  }
  // Creation fails here in three ways: a negative size, no Metal buffer and no host memory. Each
  // gives null and pushes no message, as the empty stack at the end checks, so a caller that wants
  // an error reported must push its own.
  EXPECT_EQ(sx_dru_metal_buffer_create(device.get(), -1, 0), nullptr);
  sx_standin::metal_config().buffers_fail = true;
  EXPECT_EQ(sx_dru_metal_buffer_create(device.get(), 8, 0), nullptr);
  sx_standin::metal_config().buffers_fail = false;
  metal_test::fail_host_malloc(1);
  EXPECT_EQ(sx_dru_metal_buffer_create(device.get(), 8, 0), nullptr);
  sx_dru_metal_buffer_release(device.get(), nullptr);
  EXPECT_EQ(sx_test::take_error_messages(), std::vector<std::string>{});
}

}  // namespace
