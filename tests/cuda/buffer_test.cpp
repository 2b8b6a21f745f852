// Device buffers of the CUDA device on the stand-in runtime: copies, maps
// with their shared mirror, failures and the pending unmap failure.
#include <string.h>

#include <functional>

#include "cuda_test_support.h"

namespace cuda_test {
namespace {

// These two texts tell the copy directions apart. The pending unmap test relies on that: a read
// that fails with kCopyTo is passing on an earlier write-back, not reporting its own copy.
const std::string kCopyTo = message(826, "Failed to copy memory to device.");
const std::string kCopyFrom = message(827, "Failed to copy memory from device.");

class Buffer : public StandinTest {
 protected:
  void SetUp() override {
    StandinTest::SetUp();
    device_ = open(0);
    // A fatal failure here skips the test body but TearDown still runs, so destroy can receive
    // null, which it accepts.
    ASSERT_NE(device_, nullptr);
  }
  void TearDown() override {
    sx_dru_cuda_device_destroy(device_);
    StandinTest::TearDown();
  }

  // A null result is recorded as a test failure but still returned, so a test that cannot go on
  // without the buffer has to check it itself.
  sx_dru_buffer_t create(int32_t size) {
    sx_dru_buffer_t buffer = sx_dru_cuda_buffer_create(device_, size, 0);
    EXPECT_NE(buffer, nullptr);
    return buffer;
  }
  // The handle is the address of the device's own record, which lets the tests look at map_count
  // and mirror directly.
  static sx_dru_cuda_buffer_t* record(sx_dru_buffer_t buffer) {
    return reinterpret_cast<sx_dru_cuda_buffer_t*>(buffer);
  }

  sx_dru_cuda_device_t* device_ = nullptr;
};

TEST_F(Buffer, WriteAndReadRoundTripAtOffsets) {
  sx_dru_buffer_t buffer = create(64);
  EXPECT_EQ(sx_dru_cuda_buffer_size(device_, buffer), 64);
  unsigned char all[64];
  for (int i = 0; i < 64; ++i) all[i] = (unsigned char)i;
  ASSERT_EQ(sx_dru_cuda_buffer_write(device_, buffer, all, 0, 64), SX_STATUS_SUCCESS);
  // Five bytes at offset 13 cover 13 to 17. The read of seven bytes from 12 takes in one untouched
  // neighbour on each side, 12 and 18, so an offset or length wrong by one shows up.
  const unsigned char part[5] = {200, 201, 202, 203, 204};
  ASSERT_EQ(sx_dru_cuda_buffer_write(device_, buffer, part, 13, 5), SX_STATUS_SUCCESS);
  unsigned char back[7] = {};
  ASSERT_EQ(sx_dru_cuda_buffer_read(device_, buffer, back, 12, 7), SX_STATUS_SUCCESS);
  const unsigned char expected[7] = {12, 200, 201, 202, 203, 204, 18};
  EXPECT_EQ(memcmp(back, expected, 7), 0);
  // The map sees the same bytes.
  auto* view = static_cast<unsigned char*>(sx_dru_cuda_buffer_map(device_, buffer, 1));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view[0], 0);
  EXPECT_EQ(view[13], 200);
  EXPECT_EQ(view[63], 63);
  // The 0 asks for no write-back; the mirror is simply dropped.
  sx_dru_cuda_buffer_unmap(device_, buffer, 0);
  sx_dru_cuda_buffer_release(device_, buffer);
  sx_dru_cuda_buffer_release(device_, nullptr);
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{});
}

TEST_F(Buffer, NestedMapsShareOneMirror) {
  sx_dru_buffer_t buffer = create(16);
  const int32_t words[4] = {1, 2, 3, 4};
  ASSERT_EQ(sx_dru_cuda_buffer_write(device_, buffer, words, 0, 16), SX_STATUS_SUCCESS);
  auto* first = static_cast<int32_t*>(sx_dru_cuda_buffer_map(device_, buffer, 1));
  ASSERT_NE(first, nullptr);
  first[0] = 10;  // not on the device yet
  // Mapping with 0 copies nothing from the device, so the 10 written through the first pointer is
  // still there. A copy at this point would have brought back the 1.
  auto* second = static_cast<int32_t*>(sx_dru_cuda_buffer_map(device_, buffer, 0));
  EXPECT_EQ(second, first);
  EXPECT_EQ(second[0], 10);
  EXPECT_EQ(record(buffer)->map_count, 2);
  // A nested map with read overwrites the mirror with the device contents.
  auto* third = static_cast<int32_t*>(sx_dru_cuda_buffer_map(device_, buffer, 1));
  EXPECT_EQ(third, first);
  EXPECT_EQ(third[0], 1);
  third[1] = 20;
  // Of the three unmaps only this one asks for a write-back, and it is not the last. The 20 must
  // still reach the device although the later two pass 0.
  sx_dru_cuda_buffer_unmap(device_, buffer, 1);
  // The count goes 3, 2, 1, 0 and the mirror keeps its address until it reaches 0, so pointers
  // from the outer maps stay usable after an inner unmap.
  EXPECT_EQ(record(buffer)->mirror, first);
  sx_dru_cuda_buffer_unmap(device_, buffer, 0);
  EXPECT_EQ(record(buffer)->mirror, first);
  sx_dru_cuda_buffer_unmap(device_, buffer, 0);
  EXPECT_EQ(record(buffer)->map_count, 0);
  EXPECT_EQ(record(buffer)->mirror, nullptr);
  int32_t back[4] = {};
  ASSERT_EQ(sx_dru_cuda_buffer_read(device_, buffer, back, 0, 16), SX_STATUS_SUCCESS);
  // The device holds 1, not 10: the nested map with read replaced the first edit before anything
  // was written back. Only the 20, stored after that read, survives.
  EXPECT_EQ(back[0], 1);
  EXPECT_EQ(back[1], 20);
  sx_dru_cuda_buffer_release(device_, buffer);
}

TEST_F(Buffer, FailedCopiesReport) {
  sx_dru_buffer_t buffer = create(8);
  char bytes[8] = {};

  // The 1 means the next copy from here on, not the first of the test, so the same line can be
  // repeated before each call under test.
  sx_cuda_standin::fail(Call::kMemcpy, 1, cudaErrorLaunchFailure);
  EXPECT_EQ(sx_dru_cuda_buffer_write(device_, buffer, bytes, 0, 8), SX_STATUS_RUNTIME_ERROR);
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{kCopyTo});
  sx_cuda_standin::fail(Call::kMemcpy, 1, cudaErrorLaunchFailure);
  EXPECT_EQ(sx_dru_cuda_buffer_read(device_, buffer, bytes, 0, 8), SX_STATUS_RUNTIME_ERROR);
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{kCopyFrom});

  // A failed read on a first map leaves the buffer unmapped...
  sx_cuda_standin::fail(Call::kMemcpy, 1, cudaErrorLaunchFailure);
  EXPECT_EQ(sx_dru_cuda_buffer_map(device_, buffer, 1), nullptr);
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{kCopyFrom});
  EXPECT_EQ(record(buffer)->map_count, 0);
  EXPECT_EQ(record(buffer)->mirror, nullptr);
  // ... and on a nested map leaves the count and mirror as they were.
  void* mirror = sx_dru_cuda_buffer_map(device_, buffer, 0);
  ASSERT_NE(mirror, nullptr);
  sx_cuda_standin::fail(Call::kMemcpy, 1, cudaErrorLaunchFailure);
  EXPECT_EQ(sx_dru_cuda_buffer_map(device_, buffer, 1), nullptr);
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{kCopyFrom});
  EXPECT_EQ(record(buffer)->map_count, 1);
  EXPECT_EQ(record(buffer)->mirror, mirror);
  // Brings the count back to 0, so the next map is a first map again and has to allocate a mirror.
  sx_dru_cuda_buffer_unmap(device_, buffer, 0);

  // A silent mirror allocation failure changes nothing either.
  sx_cuda_standin::fail_host_allocation(1);
  EXPECT_EQ(sx_dru_cuda_buffer_map(device_, buffer, 1), nullptr);
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{});
  EXPECT_EQ(record(buffer)->map_count, 0);

  // Checks the whole call log of the test: each failed runtime call must be followed at once by
  // cudaGetLastError, or its error would linger and be blamed on a later call.
  expect_errors_read(sx_cuda_standin::calls());
  sx_dru_cuda_buffer_release(device_, buffer);
}

// Creation can fail at the device allocation, at a host allocation or at selecting the device.
// Each gives null, but the host failure leaves no message, so the caller has to report it. The
// fixture's teardown then checks that no device memory was left behind.
TEST_F(Buffer, CreationFailures) {
  sx_cuda_standin::fail(Call::kMallocAsync, 1, cudaErrorMemoryAllocation);
  EXPECT_EQ(sx_dru_cuda_buffer_create(device_, 32, 0), nullptr);
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{message(825, "Failed to alloc memory.")});
  sx_cuda_standin::fail_host_allocation(1);
  EXPECT_EQ(sx_dru_cuda_buffer_create(device_, 32, 0), nullptr);
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{});
  sx_cuda_standin::fail(Call::kSetDevice, 1, cudaErrorInvalidDevice);
  EXPECT_EQ(sx_dru_cuda_buffer_create(device_, 32, 0), nullptr);
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{kCommunicate});
  expect_errors_read(sx_cuda_standin::calls());
}

TEST_F(Buffer, ZeroSizeBuffersWork) {
  sx_dru_buffer_t buffer = create(0);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(sx_dru_cuda_buffer_size(device_, buffer), 0);
  // Even an empty buffer maps to a non-null pointer, because null is how a map reports failure.
  EXPECT_NE(sx_dru_cuda_buffer_map(device_, buffer, 1), nullptr);
  sx_dru_cuda_buffer_unmap(device_, buffer, 1);
  EXPECT_EQ(sx_dru_cuda_buffer_write(device_, buffer, "", 0, 0), SX_STATUS_SUCCESS);
  sx_dru_cuda_buffer_release(device_, buffer);
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{});
}

TEST_F(Buffer, UnbalancedUseIsHarmless) {
  sx_dru_buffer_t buffer = create(8);
  // The length of the call log is compared, so an unmap without a map must not reach the runtime
  // at all. The count must also stay at 0 rather than drop to -1, which would upset the next map.
  const size_t before = sx_cuda_standin::calls().size();
  sx_dru_cuda_buffer_unmap(device_, buffer, 1);  // never mapped: nothing happens
  EXPECT_EQ(sx_cuda_standin::calls().size(), before);
  EXPECT_EQ(record(buffer)->map_count, 0);
  // Released while mapped twice: the mirror goes with it.
  ASSERT_NE(sx_dru_cuda_buffer_map(device_, buffer, 0), nullptr);
  ASSERT_NE(sx_dru_cuda_buffer_map(device_, buffer, 0), nullptr);
  sx_dru_cuda_buffer_release(device_, buffer);
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{});
}

// A failed write-back is reported at the unmap and also remembered in the buffer. The next write,
// read or map fails with the same text, and that clears it, so the call after it succeeds.
TEST_F(Buffer, AFailedUnmapCopySurfacesOnceAtTheNextCall) {
  sx_dru_buffer_t buffer = create(8);
  char bytes[8] = {};
  const std::function<bool()> next_calls[] = {
      [&] { return sx_dru_cuda_buffer_write(device_, buffer, bytes, 0, 8) == SX_STATUS_SUCCESS; },
      [&] { return sx_dru_cuda_buffer_read(device_, buffer, bytes, 0, 8) == SX_STATUS_SUCCESS; },
      [&] {
        if (sx_dru_cuda_buffer_map(device_, buffer, 1) == nullptr) return false;
        sx_dru_cuda_buffer_unmap(device_, buffer, 0);
        return true;
      },
  };
  for (size_t i = 0; i < std::size(next_calls); ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(sx_dru_cuda_buffer_map(device_, buffer, 0), nullptr);
    sx_cuda_standin::fail(Call::kMemcpy, 1, cudaErrorLaunchFailure);
    sx_dru_cuda_buffer_unmap(device_, buffer, 1);
    EXPECT_EQ(take_error_messages(), std::vector<std::string>{kCopyTo});
    // The mapping ends even though its copy failed.
    EXPECT_EQ(record(buffer)->map_count, 0);
    // The first run meets the remembered failure and the second, identical run must succeed. For
    // the read the text is still kCopyTo, since the read's own copy is not what failed.
    EXPECT_FALSE(next_calls[i]());
    EXPECT_EQ(take_error_messages(), std::vector<std::string>{kCopyTo});
    EXPECT_EQ(record(buffer)->map_count, 0);
    EXPECT_TRUE(next_calls[i]());
    EXPECT_EQ(take_error_messages(), std::vector<std::string>{});
  }
  // A device that cannot be selected at unmap does not copy either.
  ASSERT_NE(sx_dru_cuda_buffer_map(device_, buffer, 0), nullptr);
  sx_cuda_standin::fail(Call::kSetDevice, 1, cudaErrorInvalidDevice);
  sx_dru_cuda_buffer_unmap(device_, buffer, 1);
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{kCommunicate});
  // The unmap reported the failed selection, but what it left behind is a lost write-back, so the
  // next call reports the copy text instead.
  EXPECT_EQ(sx_dru_cuda_buffer_write(device_, buffer, bytes, 0, 8), SX_STATUS_RUNTIME_ERROR);
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{kCopyTo});
  sx_dru_cuda_buffer_release(device_, buffer);
}

}  // namespace
}  // namespace cuda_test
