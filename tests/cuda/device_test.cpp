// Creating and destroying the CUDA device on the stand-in runtime.
#include <optional>

#include "cuda_test_support.h"

namespace cuda_test {
namespace {

using Device = StandinTest;

// The exact runtime calls of a successful creation, in order; one added, dropped or moved call
// fails the comparison. A kernel launch returns no error itself, hence the cudaGetLastError right
// after it. Host allocations do not appear in this log.
const std::vector<std::string> kCreationSteps = {
    "cudaGetDeviceCount",     "cudaSetDevice",        "cudaGetDevice",         "launch",
    "cudaGetLastError",       "cudaGetDeviceProperties", "cudaDriverGetVersion", "cudaRuntimeGetVersion",
    "cudaStreamCreate",       "cudaStreamCreate",     "cudaStreamCreate",      "cudaStreamCreate",
    "cudaStreamCreate",       "cudaStreamCreate",     "cudaStreamCreate",      "cudaStreamCreate",
};

TEST_F(Device, CreationRunsTheTenStepsAndDestroyReleasesEverything) {
  // Two devices, and the second is opened, so an index that wrongly stayed at the default 0 would
  // be noticed.
  sx_cuda_standin::reset(devices(2));
  sx_dru_cuda_device_t* device = open(1);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(sx_cuda_standin::call_names(), kCreationSteps);
  // The index is the one the runtime reports after the selection.
  const auto calls = sx_cuda_standin::calls();
  // Positions 1 and 2 are cudaSetDevice and cudaGetDevice in kCreationSteps; these indexes have to
  // follow if that list changes.
  EXPECT_EQ(calls[1].argument, 1);
  EXPECT_EQ(calls[2].device, 1);
  EXPECT_EQ(device->index, 1);
  const auto launches = sx_cuda_standin::launches();
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].kernel, "compatibility_test_kernel");
  EXPECT_EQ(launches[0].device, 1);
  // One block of one thread without arguments: the launch computes nothing that is used and only
  // shows whether the device can run the library's kernels.
  EXPECT_EQ(launches[0].grid.x * launches[0].grid.y * launches[0].grid.z, 1u);
  EXPECT_EQ(launches[0].block.x * launches[0].block.y * launches[0].block.z, 1u);
  EXPECT_TRUE(launches[0].arguments.empty());
  ASSERT_NE(device->streams, nullptr);
  for (int i = 0; i < SX_DRU_CUDA_STREAMS; ++i) EXPECT_NE(device->streams[i], nullptr);
  // The streams are the only live objects of an open device. The device and properties records are
  // host memory, which this count leaves out.
  EXPECT_EQ(sx_cuda_standin::live_objects(), SX_DRU_CUDA_STREAMS);

  const sx_dru_cuda_properties_t* p = device->properties;
  ASSERT_NE(p, nullptr);
  // A default configuration serves as the expected values, because devices() changes nothing but
  // the name.
  const DeviceConfig config;
  // A null error text means that query succeeded; the driver and runtime versions follow the same
  // rule.
  EXPECT_EQ(p->properties_error, nullptr);
  EXPECT_EQ(p->major, config.major);
  EXPECT_EQ(p->minor, config.minor);
  EXPECT_EQ(p->driver_version, 13000);
  EXPECT_EQ(p->runtime_version, 13000);
  EXPECT_EQ(p->driver_error, nullptr);
  EXPECT_EQ(p->runtime_error, nullptr);
  EXPECT_EQ(p->total_memory, config.total_memory);
  EXPECT_EQ(p->multiprocessors, config.multiprocessors);
  EXPECT_EQ(p->max_threads_per_multiprocessor, config.max_threads_per_multiprocessor);
  EXPECT_EQ(p->max_threads_per_block, config.max_threads_per_block);
  EXPECT_EQ(p->shared_memory_per_block, (int32_t)config.shared_per_block);
  EXPECT_EQ(p->shared_memory_per_multiprocessor, (int32_t)config.shared_per_multiprocessor);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(p->max_block[i], config.max_block[i]);
    EXPECT_EQ(p->max_grid[i], config.max_grid[i]);
  }
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{});

  sx_dru_cuda_device_destroy(device);
  sx_dru_cuda_device_destroy(nullptr);
  EXPECT_EQ(sx_cuda_standin::live_objects(), 0);
  // Destroying the streams is the last thing the runtime sees, and destroying null adds no call
  // after it.
  EXPECT_EQ(sx_cuda_standin::call_names().back(), "cudaStreamDestroy");
}

// Makes the nth call of one runtime function fail, counted from when it is set up. With
// {cudaStreamCreate, 3} two streams already exist and creation has to destroy them itself.
struct Fault {
  Call call;
  int nth;
  cudaError_t error;
};

TEST_F(Device, CreationFailuresReportAndLeaveNothing) {
  DeviceConfig warp16;
  warp16.warp_size = 16;
  // The two grid values sit on either side of the limit: a maximum x of 65534 is refused and 65535
  // is accepted.
  DeviceConfig grid65534;
  grid65534.max_grid[0] = 65534;
  DeviceConfig grid65535;
  grid65535.max_grid[0] = 65535;
  // Taken from the runtime, because the driver message quotes the runtime's own text for the
  // failed launch.
  const std::string no_image = cudaGetErrorString(cudaErrorNoKernelImageForDevice);
  const std::string incompatible = message(823, "Selected GPU device is incompatible with the library.");
  // Each row is one creation with at most one thing going wrong. Host allocations 1, 2 and 3 are
  // the device record, the properties record and the stream array, so reordering them in the
  // device code shifts these rows. A negative index is reported as a communication failure, not as
  // out of range, and unreadable properties give the same message as an incompatible device.
  const struct {
    const char* name;
    std::vector<DeviceConfig> devices;
    int32_t index;
    std::optional<Fault> fault;
    int host_allocation;  // the nth host allocation fails; 0: none
    sx_status_t status;
    std::vector<std::string> messages;
  } cases[] = {
      {"index past the count", devices(2), 2, {}, 0, SX_STATUS_INVALID_ARGUMENT,
       {message(821, "GPU device index `2` is out of range. Found `2` available GPU devices.")}},
      {"no device at all", {}, 0, {}, 0, SX_STATUS_INVALID_ARGUMENT,
       {message(821, "GPU device index `0` is out of range. Found `0` available GPU devices.")}},
      {"negative index", devices(2), -1, {}, 0, SX_STATUS_RUNTIME_ERROR, {kCommunicate}},
      {"count unreadable", devices(1), 0, Fault{Call::kGetDeviceCount, 1, cudaErrorInsufficientDriver}, 0,
       SX_STATUS_RUNTIME_ERROR, {kCommunicate}},
      {"selection fails", devices(1), 0, Fault{Call::kSetDevice, 1, cudaErrorInvalidDevice}, 0,
       SX_STATUS_RUNTIME_ERROR, {kCommunicate}},
      {"current device unreadable", devices(1), 0, Fault{Call::kGetDevice, 1, cudaErrorInitializationError}, 0,
       SX_STATUS_RUNTIME_ERROR, {kCommunicate}},
      {"compatibility kernel fails", devices(1), 0, Fault{Call::kLaunch, 1, cudaErrorNoKernelImageForDevice}, 0,
       SX_STATUS_RUNTIME_ERROR,
       {message(822, "GPU device drivers are incompatible (device error: " + no_image +
                         "). Refer to docs to find the appropriate version for updating.")}},
      {"warp size 16", {warp16}, 0, {}, 0, SX_STATUS_RUNTIME_ERROR, {incompatible}},
      {"grid x 65534", {grid65534}, 0, {}, 0, SX_STATUS_RUNTIME_ERROR, {incompatible}},
      {"grid x 65535", {grid65535}, 0, {}, 0, SX_STATUS_SUCCESS, {}},
      {"properties unreadable", devices(1), 0, Fault{Call::kGetDeviceProperties, 1, cudaErrorInvalidValue}, 0,
       SX_STATUS_RUNTIME_ERROR, {incompatible}},
      {"third stream fails", devices(1), 0, Fault{Call::kStreamCreate, 3, cudaErrorMemoryAllocation}, 0,
       SX_STATUS_RUNTIME_ERROR, {message(829, "Failed to create gpu stream.")}},
      {"device record", devices(1), 0, {}, 1, SX_STATUS_OUT_OF_MEMORY, {kNoMemory}},
      {"properties record", devices(1), 0, {}, 2, SX_STATUS_OUT_OF_MEMORY, {kNoMemory}},
      {"stream array", devices(1), 0, {}, 3, SX_STATUS_OUT_OF_MEMORY, {kNoMemory}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sx_cuda_standin::reset(c.devices);
    if (c.fault) sx_cuda_standin::fail(c.fault->call, c.fault->nth, c.fault->error);
    void* device = nullptr;
    // Set right before the creation and cleared right after it, so a count that was not used up
    // cannot hit an allocation made by the checks or by a later row.
    sx_cuda_standin::fail_host_allocation(c.host_allocation);
    const sx_status_t status = sx_dru_cuda_device_create(c.index, &device);
    sx_cuda_standin::fail_host_allocation(0);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(take_error_messages(), c.messages);
    expect_errors_read(sx_cuda_standin::calls());
    if (status == SX_STATUS_SUCCESS) {
      sx_dru_cuda_device_destroy(device);
    } else {
      // On failure the caller gets no handle and so has nothing to destroy; whatever was built up
      // to that point must already have been released.
      EXPECT_EQ(device, nullptr);
    }
    // Holds for both outcomes: after destroy on success, and after creation's own cleanup on
    // failure.
    EXPECT_EQ(sx_cuda_standin::live_objects(), 0);
    EXPECT_EQ(sx_cuda_standin::faults(), std::vector<std::string>{});
  }
}

TEST_F(Device, FailedQueriesKeepTheRuntimeText) {
  // The properties text is read before the check rejects the zeroed record.
  sx_cuda_standin::fail(Call::kGetDeviceProperties, 1, cudaErrorInvalidValue);
  sx_dru_cuda_properties_t* properties = nullptr;
  EXPECT_EQ(sx_dru_cuda_properties_create(0, &properties), SX_STATUS_RUNTIME_ERROR);
  EXPECT_EQ(properties, nullptr);
  const auto calls = sx_cuda_standin::call_names();
  // The error is read and cleared first, then turned into text. No version query follows, so the
  // check rejects the record before those steps.
  EXPECT_EQ(calls, (std::vector<std::string>{"cudaGetDeviceProperties", "cudaGetLastError", "cudaGetErrorString"}));
  // The rejection left a message that is not of interest here; it is dropped so that the empty
  // check further down sees only the second half.
  take_error_messages();

  // Failing version queries are recorded, not failures.
  sx_cuda_standin::reset(devices(1));
  sx_cuda_standin::fail(Call::kDriverGetVersion, 1, cudaErrorInsufficientDriver);
  sx_cuda_standin::fail(Call::kRuntimeGetVersion, 1, cudaErrorInitializationError);
  // With both version queries failing the device still opens. The record keeps the runtime's text
  // for each and a version of 0, so a 0 has to be read together with its error text.
  sx_dru_cuda_device_t* device = open(0);
  ASSERT_NE(device, nullptr);
  EXPECT_STREQ(device->properties->driver_error, cudaGetErrorString(cudaErrorInsufficientDriver));
  EXPECT_STREQ(device->properties->runtime_error, cudaGetErrorString(cudaErrorInitializationError));
  EXPECT_EQ(device->properties->driver_version, 0);
  EXPECT_EQ(device->properties->runtime_version, 0);
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{});
  sx_dru_cuda_device_destroy(device);
}

TEST_F(Device, StickyErrorsAreNotRecovered) {
  sx_dru_cuda_device_t* device = open(0);
  ASSERT_NE(device, nullptr);
  // A sticky error, unlike the one-off failures elsewhere, makes the calls after it fail too. The
  // first creation gets as far as the allocation and reports 825; the second stops earlier, at
  // selecting the device, and reports 820.
  sx_cuda_standin::fail(Call::kMallocAsync, 1, cudaErrorIllegalAddress, sx_cuda_standin::Mode::kSticky);
  EXPECT_EQ(sx_dru_cuda_buffer_create(device, 16, 0), nullptr);
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{message(825, "Failed to alloc memory.")});
  // Every later call fails: the next creation is refused at its selection.
  EXPECT_EQ(sx_dru_cuda_buffer_create(device, 16, 0), nullptr);
  EXPECT_EQ(take_error_messages(), std::vector<std::string>{kCommunicate});
  sx_dru_cuda_device_destroy(device);
  // Destroy ran while the error still held. Its messages are dropped unchecked, but the fixture
  // still requires that no stream is left alive.
  take_error_messages();
}

}  // namespace
}  // namespace cuda_test
