// The CUDA operators' launches as the stand-in logs them (kernel, grid,
// block, arguments), their failures, the declined conv-transpose, and the
// GPU-thread emulator's own checks.
#include <string.h>

#include <set>

#include "cuda_test_support.h"
#include "dru/cuda/sx_cuda_api.h"
#include "dru/dru.h"

namespace cuda_test {
namespace {

const std::string kKernelFailed = message(828, "Failed to execute gpu kernel.");
const std::string kCopyTo = message(826, "Failed to copy memory to device.");

// Each test gets its own "gpu" context. Launches are watched through launches_of, which returns
// only what one operator call added to the log, and buffers made through buffer() are released for
// the test in TearDown.
class CudaLaunch : public StandinTest {
 protected:
  void SetUp() override {
    StandinTest::SetUp();
    ASSERT_EQ(sx_dru_context_open("gpu", nullptr, &context_), SX_STATUS_SUCCESS);
  }
  void TearDown() override {
    // Buffers are released through the context, so they must go before it does.
    for (sx_dru_buffer_t b : buffers_) sx_dru_buffer_release(context_, b);
    sx_dru_context_release(context_);
    StandinTest::TearDown();
  }

  // A zero-filled buffer of `bytes`.
  sx_dru_buffer_t buffer(int32_t bytes) {
    sx_dru_buffer_t b = sx_dru_buffer_create(context_, bytes, 0);
    EXPECT_NE(b, nullptr);
    // The write covers the whole buffer, so later contents do not depend on what a new allocation
    // holds.
    std::vector<uint8_t> zeros(bytes);
    EXPECT_EQ(sx_dru_buffer_write(context_, b, zeros.data(), 0, bytes), SX_STATUS_SUCCESS);
    buffers_.push_back(b);
    return b;
  }

  // Runs an operator and returns the launches it made.
  std::vector<sx_cuda_standin::Launch> launches_of(sx_dru_op_t op, const void* params,
                                                   sx_status_t expected = SX_STATUS_SUCCESS) {
    // The log keeps growing during a test, and opening the context may already have put launches
    // there. The size before the call is therefore the index of the first launch that belongs to
    // this operator.
    const size_t before = sx_cuda_standin::launches().size();
    EXPECT_EQ(sx_dru_run_op(context_, op, params), expected);
    const auto all = sx_cuda_standin::launches();
    return std::vector<sx_cuda_standin::Launch>(all.begin() + before, all.end());
  }

  sx_dru_context_t* context_ = nullptr;
  std::vector<sx_dru_buffer_t> buffers_;
};

// Joins the three sizes as "x,y,z", so a grid or block compares with a plain string and a mismatch
// prints readably.
std::string shape(const dim3& d) {
  return std::to_string(d.x) + "," + std::to_string(d.y) + "," + std::to_string(d.z);
}

TEST_F(CudaLaunch, ShapesOfTheTellingCases) {
  sx_dru_buffer_t big = buffer(1 << 16), other = buffer(1 << 16), third = buffer(1 << 16);
  struct Expected {
    const char* kernel;
    const char* grid;
    const char* block;
    int argument;   // index of an integer argument to check, -1 none
    int64_t value;
  };
  auto check = [&](const std::string& what, const std::vector<sx_cuda_standin::Launch>& got, Expected e) {
    SCOPED_TRACE(what);
    // Guards got[0] below. ASSERT returns from this lambda only, so a wrong launch count in one
    // case does not stop the cases after it.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kernel, e.kernel);
    EXPECT_EQ(shape(got[0].grid), e.grid);
    EXPECT_EQ(shape(got[0].block), e.block);
    if (e.argument >= 0) {
      EXPECT_EQ(got[0].arguments[e.argument].integer, e.value);
    }
  };
  {
    // An odd count cannot be split into pairs of int16, so taabe5 gets all 7 elements as its
    // argument 0.
    const sx_dru_elementwise_params_t seven = {big, other, third, 7, 0, 0, 0};
    check("ADD_I16 7", launches_of(SX_DRU_OP_ADD_I16, &seven), {"taabe5", "1,1,1", "256,1,1", 0, 7});
    // Eight int16 values go as four 32-bit word pairs, hence the 4 passed to taabe37. The same
    // count at byte offset 2 falls back to taabe5 with 8.
    const sx_dru_elementwise_params_t eight = {big, other, third, 8, 0, 0, 0};
    check("ADD_I16 8", launches_of(SX_DRU_OP_ADD_I16, &eight), {"taabe37", "1,1,1", "256,1,1", 0, 4});
    // An odd int16 offset cannot go as word pairs.
    const sx_dru_elementwise_params_t odd = {big, other, third, 8, 2, 0, 0};
    check("ADD_I16 8 at offset 2", launches_of(SX_DRU_OP_ADD_I16, &odd), {"taabe5", "1,1,1", "256,1,1", 0, 8});
  }
  {
    // Twelve channels go as three groups of four, so argument 1 is 12 / 4 = 3. The group form
    // needs both a channel count divisible by four and offsets that are multiples of 16 bytes:
    // offset 8 breaks one rule and 10 channels the other, and both then run taabe100 with the
    // plain count.
    const sx_dru_broadcast_params_t twelve = {big, other, third, 5, 12, 0, 0, 0};
    check("CONCAT 12", launches_of(SX_DRU_OP_CONCAT_F32, &twelve), {"taabe156", "3,1,1", "32,2,1", 1, 3});
    const sx_dru_broadcast_params_t misaligned = {big, other, third, 5, 12, 8, 0, 0};
    check("CONCAT 12 at offset 8", launches_of(SX_DRU_OP_CONCAT_F32, &misaligned), {"taabe100", "3,1,1", "32,2,1", 1, 12});
    const sx_dru_broadcast_params_t ten = {big, other, third, 5, 10, 0, 0, 0};
    check("CONCAT 10", launches_of(SX_DRU_OP_CONCAT_F32, &ten), {"taabe100", "3,1,1", "32,2,1", 1, 10});
  }
  {
    // taabe93 exists for 1, 3, 5, 7 and 9 taps only, so 4 taps run on taabe32, which takes the tap
    // count as argument 2.
    const sx_dru_depthwise_conv_params_t four = {big, other, third, 5, 16, 4, 0, 0, 0};
    check("DEPTHWISE taps 4", launches_of(SX_DRU_OP_DEPTHWISE_CONV1D_I8, &four), {"taabe32", "3,1,1", "32,2,1", 2, 4});
  }
  {
    // Grid x is the larger size over the block's 16: 512 / 16 = 32 here and 1024 / 16 = 64 below,
    // where the two rows also make grid y 2. Argument 6 tells the two kinds of kernel apart:
    // taabe243 gets the plain 64, while taabe126 and taabe238 get groups of four, 64 / 4 = 16 and
    // 16 / 4 = 4.
    const sx_dru_linear_params_t add = {big, other, third, third, 1, 512, 64, 0, 0};
    check("LINEAR_ADD 512/64", launches_of(SX_DRU_OP_LINEAR_ADD_I16, &add), {"taabe243", "32,1,1", "32,16,1", 6, 64});
    check("LINEAR 512/64", launches_of(SX_DRU_OP_LINEAR_I16, &add), {"taabe126", "32,1,1", "32,16,1", 6, 16});
    const sx_dru_linear_params_t wide = {big, other, third, third, 2, 1024, 16, 0, 0};
    check("LINEAR_ADD 1024/16", launches_of(SX_DRU_OP_LINEAR_ADD_I16, &wide), {"taabe238", "64,2,1", "32,16,1", 6, 4});
  }
  {
    // Each row has a block of its own, so grid x is the row count. Width 32 runs on taabe27 with
    // 32 threads; 16 and 1025 run on taabe24 with 1024 threads. At 1025 the row is one element
    // longer than the block, so one element per thread would not cover it.
    const sx_dru_rows_params_t sixteen = {big, other, 3, 16, 0, 0};
    check("SOFTMAX 16", launches_of(SX_DRU_OP_SOFTMAX_I16, &sixteen), {"taabe24", "3,1,1", "1024,1,1", 0, 16});
    const sx_dru_rows_params_t thirty_two = {big, other, 3, 32, 0, 0};
    check("SOFTMAX 32", launches_of(SX_DRU_OP_SOFTMAX_I16, &thirty_two), {"taabe27", "3,1,1", "32,1,1", 0, 32});
    const sx_dru_rows_params_t long_rows = {big, other, 2, 1025, 0, 0};
    check("SOFTMAX 1025", launches_of(SX_DRU_OP_SOFTMAX_I16, &long_rows), {"taabe24", "2,1,1", "1024,1,1", 0, 1025});
  }
  {
    // Argument 2 is the kernel length over the stride, 8 / 4 = 2. A kernel that is no whole
    // multiple of its stride does not get this far: see the declined case below.
    const sx_dru_conv_transpose_params_t eight = {big, other, third, 5, 16, 8, 4, 0, 0, 0};
    check("CONV_TRANSPOSE 8/4 over 5", launches_of(SX_DRU_OP_DEPTHWISE_CONV_TRANSPOSE1D_I8, &eight),
          {"taabe136", "3,1,1", "16,2,1", 2, 2});
  }
  {
    // With 8 input channels and kernel 3 a window has 24 values, which go as 24 / 4 = 6 vectors.
    // Six channels are not divisible by four, so taabe97 runs with the channel count itself as
    // argument 1, on a grid of 20 / 2 = 10 by 18 / 4 rounded up = 5.
    const sx_dru_conv_params_t vectors = {big, other, third, 20, 18, 8, 3, 0, 0, 0};
    check("CONV in 8", launches_of(SX_DRU_OP_CONV1D_I8, &vectors), {"taabe247", "2,2,1", "16,1,1", 2, 6});
    const sx_dru_conv_params_t scalar = {big, other, third, 20, 18, 6, 3, 0, 0, 0};
    check("CONV in 6", launches_of(SX_DRU_OP_CONV1D_I8, &scalar), {"taabe97", "10,5,1", "4,2,4", 1, 6});
  }
  {
    const sx_dru_attention_params_t zero_offsets = {big, other, third, big, other, third, big, 3, 2, 8, 1, -1,
                                                    0,   0,     0,     0,   0,     0,     0};
    const auto got = launches_of(SX_DRU_OP_ATTENTION_F32, &zero_offsets);
    ASSERT_EQ(got.size(), 3u);
    // Kernel name, grid and block are joined without separators: this string reads taabe191, then
    // 9,1,1, then 32,1,1. The next two read taabe72, 2,1,1, 32,4,1 and taabe17, 12,1,1, 32,2,1.
    EXPECT_EQ(got[0].kernel + shape(got[0].grid) + shape(got[0].block), "taabe1919,1,132,1,1");
    EXPECT_EQ(got[1].kernel + shape(got[1].grid) + shape(got[1].block), "taabe722,1,132,4,1");
    EXPECT_EQ(got[2].kernel + shape(got[2].grid) + shape(got[2].block), "taabe1712,1,132,2,1");
    // The seven buffers from their start: out, query, key, value, the two
    // tables and the scores.
    const sx_dru_buffer_t order[] = {big, other, third, big, other, third, big};
    for (const auto& launch : got) {
      ASSERT_EQ(launch.arguments.size(), 14u);
      for (int i = 0; i < 7; ++i) {
        // All offsets are zero, so each kernel must receive the start of device memory unchanged.
        // The pointers fill arguments 7 to 13, in the order of the parameter record.
        EXPECT_EQ(launch.arguments[7 + i].pointer, reinterpret_cast<sx_dru_cuda_buffer_t*>(order[i])->device_memory);
      }
    }
  }
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{});
}

TEST_F(CudaLaunch, EmptySizesLaunchNothing) {
  sx_dru_buffer_t a = buffer(64), b = buffer(64), c = buffer(64);
  // CUDA rejects a grid with a zero dimension, so an operator with nothing to do has to return
  // success before it launches. Attention is tried with a zero length and with zero heads, since
  // either one empties the work.
  const sx_dru_elementwise_params_t none = {a, b, c, 0, 0, 0, 0};
  EXPECT_TRUE(launches_of(SX_DRU_OP_ADD_F32, &none).empty());
  EXPECT_TRUE(launches_of(SX_DRU_OP_ADD_I16, &none).empty());
  const sx_dru_linear_params_t no_rows = {a, b, c, c, 0, 4, 4, 0, 0};
  EXPECT_TRUE(launches_of(SX_DRU_OP_LINEAR_I16, &no_rows).empty());
  const sx_dru_attention_params_t no_length = {a, b, c, a, b, c, a, 0, 2, 8, 1, -1, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_TRUE(launches_of(SX_DRU_OP_ATTENTION_F32, &no_length).empty());
  const sx_dru_attention_params_t no_heads = {a, b, c, a, b, c, a, 3, 0, 8, 1, -1, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_TRUE(launches_of(SX_DRU_OP_ATTENTION_F32, &no_heads).empty());
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{});
}

TEST_F(CudaLaunch, AFailedLaunchStopsTheOperator) {
  sx_dru_buffer_t a = buffer(4096), b = buffer(4096), c = buffer(4096);
  const sx_dru_attention_params_t attention = {a, b, c, a, b, c, a, 4, 2, 8, 1, -1, 0, 0, 0, 0, 0, 0, 0};
  // The second launch fails: the third is not made.
  sx_cuda_standin::fail(Call::kLaunch, 2, cudaErrorLaunchFailure);
  // A failed launch is logged as well, with its result, so two entries are expected and not one.
  const auto got = launches_of(SX_DRU_OP_ATTENTION_F32, &attention, SX_STATUS_RUNTIME_ERROR);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].result, cudaErrorLaunchFailure);
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{kKernelFailed});
  // The runtime's error was read, so the next operator runs.
  const sx_dru_elementwise_params_t add = {a, b, c, 16, 0, 0, 0};
  EXPECT_EQ(launches_of(SX_DRU_OP_ADD_F32, &add).size(), 1u);

  // Copy and zero report their own entries.
  const sx_dru_copy_params_t copy = {a, b, 16, 0, 0};
  // Copy and zero use runtime calls and no kernel. A failed copy has its own message, 826, whereas
  // a failed memset shares 828 with the kernel launches.
  sx_cuda_standin::fail(Call::kMemcpyAsync, 1, cudaErrorInvalidValue);
  EXPECT_EQ(sx_dru_run_op(context_, SX_DRU_OP_COPY, &copy), SX_STATUS_RUNTIME_ERROR);
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{kCopyTo});
  const sx_dru_zero_params_t zero = {a, 16, 0};
  sx_cuda_standin::fail(Call::kMemsetAsync, 1, cudaErrorInvalidValue);
  EXPECT_EQ(sx_dru_run_op(context_, SX_DRU_OP_ZERO, &zero), SX_STATUS_RUNTIME_ERROR);
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{kKernelFailed});
}

TEST_F(CudaLaunch, GridsBeyondTheDeviceLimitsFail) {
  // Grid y is the row count of the linear layers, at most 65,535.
  sx_dru_buffer_t a = buffer(1 << 20), b = buffer(1 << 20), c = buffer(64);
  // 65536 rows are one more than the limit, while the other sizes of 1 keep grid x small, so only
  // y can be at fault. The size is not caught beforehand: the launch itself is refused, and that
  // result becomes the operator's runtime error.
  const sx_dru_linear_params_t tall = {a, b, c, c, 65536, 1, 1, 0, 0};
  const auto got = launches_of(SX_DRU_OP_LINEAR_I16, &tall, SX_STATUS_RUNTIME_ERROR);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].result, cudaErrorInvalidConfiguration);
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{kKernelFailed});
}

TEST_F(CudaLaunch, DeclinedConvTransposeRunsTheReference) {
  // Kernel 10, stride 4: the wrapper declines, the reference adds into the
  // output's rows ((3 - 1) 4 + 10 = 18 rows of 2 channels) and leaves the
  // bytes around them alone.
  const int32_t frames = 3, channels = 2, kernel = 10, stride = 4, rows = 18, offset = 12;
  // The output holds 12 bytes in front, 18 * 2 * 4 = 144 bytes of rows and 12 bytes behind, 168 in
  // all. The two margins show any write outside the rows.
  sx_dru_buffer_t out = buffer(offset + rows * channels * 4 + 12), w = buffer(kernel * channels), in = buffer(64);
  std::vector<uint8_t> before(offset + rows * channels * 4 + 12);
  // A varied fill rather than zeros tells adding into the output from overwriting it, and makes a
  // changed margin byte visible.
  for (size_t i = 0; i < before.size(); ++i) before[i] = (uint8_t)(i * 7 + 1);
  ASSERT_EQ(sx_dru_buffer_write(context_, out, before.data(), 0, (int32_t)before.size()), SX_STATUS_SUCCESS);
  int8_t weights[kernel * channels];
  for (int i = 0; i < kernel * channels; ++i) weights[i] = (int8_t)(i - 9);
  ASSERT_EQ(sx_dru_buffer_write(context_, w, weights, 0, sizeof weights), SX_STATUS_SUCCESS);
  const int16_t input[frames * channels] = {-32768, 32767, 5, -7, 1000, 3};
  ASSERT_EQ(sx_dru_buffer_write(context_, in, input, 0, sizeof input), SX_STATUS_SUCCESS);

  const sx_dru_conv_transpose_params_t params = {out, w, in, frames, channels, kernel, stride, offset, 0, 0};
  // The wrapper is called directly first, to see its refusal. Through sx_dru_run_op the same
  // parameters succeed without a launch, because the refusal leads to the reference operator. The
  // refusal must not touch the output or leave a message, since both are compared below.
  EXPECT_EQ(sx_dru_cuda_depthwise_conv_transpose1d_i8(context_->device, nullptr, &params), SX_STATUS_INVALID_ARGUMENT);
  EXPECT_TRUE(launches_of(SX_DRU_OP_DEPTHWISE_CONV_TRANSPOSE1D_I8, &params).empty());

  std::vector<uint8_t> after(before.size());
  ASSERT_EQ(sx_dru_buffer_read(context_, out, after.data(), 0, (int32_t)after.size()), SX_STATUS_SUCCESS);
  std::vector<uint8_t> expected = before;
  for (int i = 0; i < frames; ++i) {
    for (int k = 0; k < kernel; ++k) {
      for (int c = 0; c < channels; ++c) {
        int32_t v;
        // Frame i starts at row i * stride, so neighbouring frames overlap: frames 0 and 1 share
        // rows 4 to 9, and rows 8 and 9 get all three. The last value, i = 2, k = 9, c = 1, lies
        // at byte 12 + (17 * 2 + 1) * 4 = 152 and ends where the rear margin begins.
        uint8_t* at = &expected[offset + ((i * stride + k) * channels + c) * 4];
        memcpy(&v, at, 4);
        // The sum is taken unsigned because the fill can be any bit pattern: it then wraps, where
        // signed overflow would be undefined.
        v = (int32_t)((uint32_t)v + (uint32_t)(weights[k * channels + c] * input[i * channels + c]));
        memcpy(at, &v, 4);
      }
    }
  }
  EXPECT_EQ(after, expected);
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{});
  // A stride below 1 and a negative kernel decline too.
  for (const auto& bad : {sx_dru_conv_transpose_params_t{out, w, in, frames, channels, kernel, 0, offset, 0, 0},
                          sx_dru_conv_transpose_params_t{out, w, in, frames, channels, -4, 2, offset, 0, 0}}) {
    // A remainder check alone would not catch these two: -4 divides evenly by 2, and a stride of 0
    // cannot be divided by at all.
    EXPECT_EQ(sx_dru_cuda_depthwise_conv_transpose1d_i8(context_->device, nullptr, &bad), SX_STATUS_INVALID_ARGUMENT);
  }
}

// ---------------------------------------------------------------------------
// The emulator's own checks, on kernels of this file.

// Every thread writes its index into shared memory, then reads its right
// neighbour's entry; `sync` decides whether a barrier separates the two.
__global__ void rotate(int* out, int sync) {
  __shared__ int cells[64];
  const unsigned t = threadIdx.x;
  // The value names both writer and block, so thread 5 of block 3 stores 3005, and a stale or
  // foreign entry cannot pass for the right one.
  cells[t] = (int)(blockIdx.x * 1000 + t);
  if (sync != 0) __syncthreads();
  // The remainder makes thread 63 read cell 0. The constant 64 ties this kernel to blocks of
  // exactly 64 threads.
  out[blockIdx.x * 64 + t] = cells[(t + 1) % 64];
}

// Block b writes b into cell 0 when it runs last: the result depends on the
// order the blocks run in.
__global__ void last_block(int* out) {
  if (threadIdx.x == 0) out[0] = (int)blockIdx.x;
}

// A warp sum by shuffles (each lane gets the total).
__global__ void warp_total(int* out) {
  int v = (int)threadIdx.x + 1;
  // In each round a lane adds the partial sum of the lane whose index differs in one bit. Lane 0
  // goes 1, 18, 52, 120, 256, 528. The mask names all 32 lanes, so the block must be a full warp.
  for (int step = 16; step > 0; step >>= 1) v += __shfl_xor_sync(0xFFFFFFFFu, v, step);
  out[threadIdx.x] = v;
}

// A float4 is loaded and stored as one 16-byte unit, so both pointers must be multiples of 16.
__global__ void read_vectors(float4* out, const float4* in) { out[threadIdx.x] = in[threadIdx.x]; }

TEST_F(CudaLaunch, EmulatorShowsAMissingBarrierAndBlockOrder) {
  void* memory = nullptr;
  ASSERT_EQ(cudaMallocAsync(&memory, 4 * 64 * 8, nullptr), cudaSuccess);
  int* out = static_cast<int*>(memory);
  auto rotated_right = [&](int sync) {
    SX_LAUNCH(rotate, dim3(8), dim3(64), out, sync);
    std::vector<int> host(64 * 8);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda returns bool.
    EXPECT_EQ(cudaMemcpy(host.data(), out, host.size() * 4, cudaMemcpyDeviceToHost), cudaSuccess);
    for (int b = 0; b < 8; ++b) {
      for (int t = 0; t < 64; ++t) {
        if (host[b * 64 + t] != b * 1000 + (t + 1) % 64) return false;
      }
    }
    return true;
  };
  // Kept so that the run's own seed can be put back after the loops; later launches would
  // otherwise use the last seed tried here.
  const uint64_t seed = sx_gpu_emulator::seed();
  for (uint64_t s : {seed, seed + 1, seed + 2}) {
    sx_gpu_emulator::set_seed(s);
    SCOPED_TRACE("emulator seed " + std::to_string(s));
    EXPECT_TRUE(rotated_right(1));
    EXPECT_FALSE(rotated_right(0));  // some thread reads before its neighbour writes
  }
  // Different seeds run the blocks in different orders.
  std::set<int> lasts;
  // All 16 blocks write the same cell, so the value left is the block that ran last. A fixed block
  // order would leave one value in the set whatever the seed.
  for (uint64_t s = 1; s <= 16; ++s) {
    sx_gpu_emulator::set_seed(s);
    SX_LAUNCH(last_block, dim3(16), dim3(1), out);
    int last = -1;
    ASSERT_EQ(cudaMemcpy(&last, out, 4, cudaMemcpyDeviceToHost), cudaSuccess);
    lasts.insert(last);
  }
  EXPECT_GT(lasts.size(), 1u);
  sx_gpu_emulator::set_seed(seed);
  SX_LAUNCH(warp_total, dim3(1), dim3(32), out);
  int totals[32];
  ASSERT_EQ(cudaMemcpy(totals, out, sizeof totals, cudaMemcpyDeviceToHost), cudaSuccess);
  for (int v : totals) EXPECT_EQ(v, 32 * 33 / 2);
  // The launches without a barrier give wrong values but are not errors to the runtime.
  EXPECT_EQ(cudaGetLastError(), cudaSuccess);
  ASSERT_EQ(cudaFreeAsync(memory, nullptr), cudaSuccess);
}

TEST_F(CudaLaunch, EmulatorReportsAMisalignedVectorArgument) {
  void* memory = nullptr;
  ASSERT_EQ(cudaMallocAsync(&memory, 1024, nullptr), cudaSuccess);
  char* base = static_cast<char*>(memory);
  // Aligned control case: four threads read 64 bytes from the start and write 64 bytes at 512, so
  // the ranges neither overlap nor leave the 1024 bytes. Only the alignment of the input changes
  // in the next launch, where base + 8 is a multiple of 8 but not of 16.
  SX_LAUNCH(read_vectors, dim3(1), dim3(4), reinterpret_cast<float4*>(base + 512), reinterpret_cast<const float4*>(base));
  EXPECT_EQ(cudaGetLastError(), cudaSuccess);
  SX_LAUNCH(read_vectors, dim3(1), dim3(4), reinterpret_cast<float4*>(base + 512),
            reinterpret_cast<const float4*>(base + 8));
  // A misaligned access poisons the device: the error stays.
  EXPECT_EQ(cudaGetLastError(), cudaErrorMisalignedAddress);
  // Reading an ordinary error clears it, so only a second read shows that this one persists.
  EXPECT_EQ(cudaGetLastError(), cudaErrorMisalignedAddress);
  ASSERT_EQ(sx_cuda_standin::faults().size(), 1u);
  // Arguments are counted from zero, so argument 1 is the input pointer.
  EXPECT_NE(sx_cuda_standin::faults()[0].find("read_vectors argument 1"), std::string::npos);
  EXPECT_NE(sx_cuda_standin::faults()[0].find("16 bytes"), std::string::npos);
  expected_faults_ = 1;
  (void)cudaFreeAsync(memory, nullptr);
  // Teardown would release the context on the poisoned device; the stand-in
  // starts afresh instead.
  sx_dru_context_release(context_);
  // TearDown releases context_ again, so it must no longer point to the released context. This
  // test makes no buffers through buffer(), so nothing else there needs the context.
  context_ = nullptr;
  take_error_messages();
  sx_cuda_standin::reset(devices(1));
  // The reset starts a new fault log, so the expected count goes back to zero with it.
  expected_faults_ = 0;
  (void)memory;
}

}  // namespace
}  // namespace cuda_test
