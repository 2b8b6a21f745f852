// The stand-in runtime's own checks: launch limits, misused pointers,
// per-thread current devices, sticky errors.
#include <thread>

#include "cuda_test_support.h"
#include "dru/cuda/sx_cuda_api.h"

namespace cuda_test {
namespace {

int g_probe_runs = 0;
__global__ void probe_kernel(float* data, int count, float scale) { g_probe_runs += 1; }

// Allocations made through allocate() are freed, on their device, at the end.
class Standin : public StandinTest {
 protected:
  void TearDown() override {
    for (const auto& allocation : allocations_) {
      cudaSetDevice(allocation.first);
      EXPECT_EQ(cudaFreeAsync(allocation.second, 0), cudaSuccess);
    }
    StandinTest::TearDown();
  }
  void* allocate(size_t size) {
    void* memory = nullptr;
    int device = 0;
    cudaGetDevice(&device);
    EXPECT_EQ(cudaMallocAsync(&memory, size, 0), cudaSuccess);
    allocations_.emplace_back(device, memory);
    return memory;
  }
  std::vector<std::pair<int, void*>> allocations_;
};

TEST_F(Standin, LaunchesAreCheckedAgainstTheDeviceLimitsAndLogged) {
  float* data = static_cast<float*>(allocate(64));
  const struct {
    dim3 grid;
    dim3 block;
    cudaError_t result;
  } cases[] = {
      {dim3(1), dim3(1), cudaSuccess},
      {dim3(2147483647u, 65535, 65535), dim3(1024), cudaSuccess},
      {dim3(1), dim3(32, 32, 1), cudaSuccess},
      {dim3(1), dim3(1, 1, 64), cudaSuccess},
      {dim3(1), dim3(1025), cudaErrorInvalidConfiguration},
      {dim3(1), dim3(32, 33, 1), cudaErrorInvalidConfiguration},  // 1056 threads
      {dim3(1), dim3(1, 1, 65), cudaErrorInvalidConfiguration},
      {dim3(1, 65536), dim3(1), cudaErrorInvalidConfiguration},
      {dim3(1, 1, 65536), dim3(1), cudaErrorInvalidConfiguration},
      {dim3(0), dim3(1), cudaErrorInvalidConfiguration},
      {dim3(1), dim3(1, 0, 1), cudaErrorInvalidConfiguration},
  };
  // A runner stands in for the emulator: it sees every accepted launch.
  int runs = 0;
  // This runner never calls the function it is given, so the kernel body does not run. That is
  // what lets the row with a grid of 2147483647 x 65535 x 65535 be launched at all.
  sx_cuda_standin::set_runner([&](dim3, dim3, const std::function<void()>&) { runs += 1; });
  int accepted = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.grid.x << "," << c.grid.y << "," << c.grid.z << " x " << c.block.x << ","
                                    << c.block.y << "," << c.block.z);
    SX_LAUNCH(probe_kernel, c.grid, c.block, data, 7, 0.5f);
    EXPECT_EQ(cudaGetLastError(), c.result);
    EXPECT_EQ(cudaGetLastError(), cudaSuccess);  // read once, cleared
    accepted += c.result == cudaSuccess;
  }
  EXPECT_EQ(runs, accepted);
  const auto launches = sx_cuda_standin::launches();
  // The log holds refused launches too: 11 entries here, of which the runner saw 4.
  ASSERT_EQ(launches.size(), std::size(cases));
  EXPECT_EQ(launches[0].kernel, "probe_kernel");
  ASSERT_EQ(launches[0].arguments.size(), 3u);
  EXPECT_EQ(launches[0].arguments[0].pointer, data);
  EXPECT_EQ(launches[0].arguments[1].integer, 7);
  EXPECT_EQ(launches[0].arguments[2].real, 0.5);

  // Without a runner a single thread runs on the host.
  sx_cuda_standin::set_runner(nullptr);
  // The kernel's own counter now tells whether its body ran, since no runner is left to count.
  g_probe_runs = 0;
  SX_LAUNCH(probe_kernel, dim3(1), dim3(1), data, 1, 1.0f);
  EXPECT_EQ(g_probe_runs, 1);
}

TEST_F(Standin, MisusedPointersAreReported) {
  sx_cuda_standin::reset(devices(2));
  char* mine = static_cast<char*>(allocate(16));
  ASSERT_EQ(cudaSetDevice(1), cudaSuccess);
  void* theirs = allocate(8);
  ASSERT_EQ(cudaSetDevice(0), cudaSuccess);
  // Allocated without allocate(), because TearDown would free it a second time and so report
  // another fault.
  void* freed = nullptr;
  ASSERT_EQ(cudaMallocAsync(&freed, 8, 0), cudaSuccess);
  ASSERT_EQ(cudaFreeAsync(freed, 0), cudaSuccess);
  char host[32] = {};
  EXPECT_EQ(cudaMemcpy(mine, host, 16, cudaMemcpyHostToDevice), cudaSuccess);
  EXPECT_EQ(cudaMemcpy(host, mine + 8, 8, cudaMemcpyDeviceToHost), cudaSuccess);
  EXPECT_EQ(sx_cuda_standin::faults(), std::vector<std::string>{});
  EXPECT_EQ(sx_cuda_standin::live_objects(), 2);

  const struct {
    const char* name;
    std::function<cudaError_t()> call;
  } cases[] = {
      {"host pointer as device memory", [&] { return cudaMemcpy(host, host + 16, 8, cudaMemcpyHostToDevice); }},
      {"device pointer as host memory", [&] { return cudaMemcpy(mine, mine + 8, 8, cudaMemcpyHostToDevice); }},
      {"past the end", [&] { return cudaMemcpy(mine + 8, host, 9, cudaMemcpyHostToDevice); }},
      {"another device's memory", [&] { return cudaMemcpy(host, theirs, 8, cudaMemcpyDeviceToHost); }},
      {"use after free", [&] { return cudaMemsetAsync(freed, 0, 1, 0); }},
      {"double free", [&] { return cudaFreeAsync(freed, 0); }},
      {"launch with a host pointer", [&] {
         SX_LAUNCH(probe_kernel, dim3(1), dim3(1), reinterpret_cast<float*>(host), 1, 1.0f);
         return cudaGetLastError();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = sx_cuda_standin::faults().size();
    EXPECT_NE(c.call(), cudaSuccess);
    EXPECT_EQ(sx_cuda_standin::faults().size(), before + 1);
    // Drops the error the case left, so that the launch case reads its own and not an earlier one.
    cudaGetLastError();
  }
  // Seven cases with one fault each, all deliberate.
  expected_faults_ = std::size(cases);
}

TEST_F(Standin, CurrentDeviceIsPerThreadAndStickyErrorsStay) {
  sx_cuda_standin::reset(devices(3));
  ASSERT_EQ(cudaSetDevice(2), cudaSuccess);
  int seen = -1;
  // The join comes before seen is read, so the two threads never touch it at once.
  std::thread([&] { cudaGetDevice(&seen); }).join();
  EXPECT_EQ(seen, 0);
  ASSERT_EQ(cudaGetDevice(&seen), cudaSuccess);
  EXPECT_EQ(seen, 2);

  // The 2 is the number of the failing call, not a device: the next cudaGetDevice succeeds and the
  // one after it fails. From then on other calls fail as well, and cudaGetLastError no longer
  // clears the error.
  sx_cuda_standin::fail(Call::kGetDevice, 2, cudaErrorIllegalAddress, sx_cuda_standin::Mode::kSticky);
  EXPECT_EQ(cudaGetDevice(&seen), cudaSuccess);
  EXPECT_EQ(cudaGetDevice(&seen), cudaErrorIllegalAddress);
  int count = 0;
  EXPECT_EQ(cudaGetDeviceCount(&count), cudaErrorIllegalAddress);
  EXPECT_EQ(cudaGetLastError(), cudaErrorIllegalAddress);
  EXPECT_EQ(cudaGetLastError(), cudaErrorIllegalAddress);
}

}  // namespace
}  // namespace cuda_test
