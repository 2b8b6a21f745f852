// A stand-in for the CUDA runtime calls the CUDA back end makes, so the
// back end's own sources, compiled by the host compiler, run on machines
// without a GPU (see src/dru/cuda/sx_cuda_api.h).
//
// It gives configurable devices, a current device per host thread, device
// memory as host memory in a registry (so misused pointers are reported),
// fault injection including sticky errors, the launch limits of real
// devices, and a log of calls and launches that tests read. The functions
// carry the runtime's names with C++ linkage, so they never clash with a
// real runtime linked elsewhere. The error texts are the stand-in's own.
#ifndef SX_TESTS_CUDA_STANDIN_CUDA_STANDIN_H
#define SX_TESTS_CUDA_STANDIN_CUDA_STANDIN_H

#include <stddef.h>
#include <stdint.h>

#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

// ---------------------------------------------------------------------------
// The runtime's types and calls, as the back end uses them.

enum cudaError_t {
  cudaSuccess = 0,
  cudaErrorInvalidValue = 1,
  cudaErrorMemoryAllocation = 2,
  cudaErrorInitializationError = 3,
  cudaErrorInvalidConfiguration = 9,
  cudaErrorInsufficientDriver = 35,
  cudaErrorNoDevice = 100,
  cudaErrorInvalidDevice = 101,
  cudaErrorNoKernelImageForDevice = 209,
  cudaErrorIllegalAddress = 700,
  cudaErrorMisalignedAddress = 716,
  cudaErrorLaunchFailure = 719,
};

enum cudaMemcpyKind {
  cudaMemcpyHostToHost = 0,
  cudaMemcpyHostToDevice = 1,
  cudaMemcpyDeviceToHost = 2,
  cudaMemcpyDeviceToDevice = 3,
};

struct sx_cuda_standin_stream;
typedef sx_cuda_standin_stream* cudaStream_t;

struct dim3 {
  unsigned int x, y, z;
  constexpr dim3(unsigned int vx = 1, unsigned int vy = 1, unsigned int vz = 1) : x(vx), y(vy), z(vz) {}
};

// The properties the back end reads.
struct cudaDeviceProp {
  char name[256];
  size_t totalGlobalMem;
  size_t sharedMemPerBlock;
  size_t sharedMemPerMultiprocessor;
  int warpSize;
  int maxThreadsPerBlock;
  int maxThreadsDim[3];
  int maxGridSize[3];
  int major;
  int minor;
  int multiProcessorCount;
  int maxThreadsPerMultiProcessor;
};

cudaError_t cudaGetDeviceCount(int* count);
cudaError_t cudaSetDevice(int device);
cudaError_t cudaGetDevice(int* device);
cudaError_t cudaGetLastError(void);
const char* cudaGetErrorString(cudaError_t error);
cudaError_t cudaGetDeviceProperties(cudaDeviceProp* prop, int device);
cudaError_t cudaDriverGetVersion(int* version);
cudaError_t cudaRuntimeGetVersion(int* version);
cudaError_t cudaStreamCreate(cudaStream_t* stream);
cudaError_t cudaStreamDestroy(cudaStream_t stream);
cudaError_t cudaMallocAsync(void** pointer, size_t size, cudaStream_t stream);
cudaError_t cudaFreeAsync(void* pointer, cudaStream_t stream);
cudaError_t cudaMemcpy(void* destination, const void* source, size_t count, cudaMemcpyKind kind);
cudaError_t cudaMemcpyAsync(void* destination, const void* source, size_t count, cudaMemcpyKind kind,
                            cudaStream_t stream);
cudaError_t cudaMemsetAsync(void* pointer, int value, size_t count, cudaStream_t stream);

// Device-code markers: kernels and constant tables are plain host code here,
// run by the GPU-thread emulator (cuda_device_standin.h).
#define __global__
#define __device__
#define __host__
#define __constant__

#include "cuda_device_standin.h"

// ---------------------------------------------------------------------------
// Control and inspection, for tests.

namespace sx_cuda_standin {

// Every runtime call the stand-in knows, for fault injection and the log.
enum class Call {
  kGetDeviceCount,
  kSetDevice,
  kGetDevice,
  kGetLastError,
  kGetErrorString,
  kGetDeviceProperties,
  kDriverGetVersion,
  kRuntimeGetVersion,
  kStreamCreate,
  kStreamDestroy,
  kMallocAsync,
  kFreeAsync,
  kMemcpy,
  kMemcpyAsync,
  kMemsetAsync,
  kLaunch,
};

// The runtime's name of a call ("cudaSetDevice", "launch" for a launch).
const char* call_name(Call call);

// One simulated device. The defaults are those of an ordinary sm_75 card.
struct DeviceConfig {
  std::string name = "Stand-in GPU";
  int major = 7;
  int minor = 5;
  int warp_size = 32;
  int max_threads_per_block = 1024;
  int max_block[3] = {1024, 1024, 64};
  int max_grid[3] = {2147483647, 65535, 65535};
  size_t total_memory = size_t(8) << 30;
  size_t shared_per_block = 49152;
  size_t shared_per_multiprocessor = 65536;
  int multiprocessors = 40;
  int max_threads_per_multiprocessor = 1024;
};

// Starts afresh: these devices, device 0 current on every thread, driver
// and runtime version 13000, no faults, empty logs and registry. Live
// allocations and streams of the previous run are dropped (and freed).
void reset(std::vector<DeviceConfig> devices = {DeviceConfig{}});

// The `nth` call of `call` from now on (1 = the next) fails with `error`.
// A sticky failure poisons the runtime: every later call, on any thread,
// fails with that error, and cudaGetLastError keeps returning it.
enum class Mode { kOnce, kSticky };
void fail(Call call, int nth, cudaError_t error, Mode mode = Mode::kOnce);

// One logged call: which, on which current device, with its one telling
// argument (the device of cudaSetDevice and cudaGetDeviceProperties, the
// byte count of allocations and copies, else 0) and its result.
struct LoggedCall {
  Call call;
  int device;
  int64_t argument;
  cudaError_t result;
};
std::vector<LoggedCall> calls();
// The calls' names in order ("cudaGetDeviceCount", ...).
std::vector<std::string> call_names();

// One kernel argument as logged: an integer, a float or a pointer.
struct LaunchArgument {
  enum Kind { kInteger, kFloat, kPointer, kOther } kind;
  int64_t integer;
  double real;
  const void* pointer;
};
struct Launch {
  std::string kernel;
  dim3 grid;
  dim3 block;
  int device;
  std::vector<LaunchArgument> arguments;
  cudaError_t result;
};
std::vector<Launch> launches();

// Misuse the stand-in saw (a host pointer used as device memory, another
// device's pointer, a copy past an allocation's end, use after free, an
// unknown stream...), in order. Tests expect none unless they provoke one.
std::vector<std::string> faults();
// Device allocations plus streams still alive.
int live_objects();

// Runs a checked launch: the GPU-thread emulator installs itself here
// (use_emulator). Without one, only a launch of a single thread runs (once,
// on the host); any larger launch is reported as a fault. reset() keeps the
// runner.
using Runner = std::function<void(dim3 grid, dim3 block, const std::function<void()>& thread_body)>;
void set_runner(Runner runner);
// Installs the GPU-thread emulator as the runner.
void use_emulator();

// The test hook for host memory: the `nth` malloc or calloc of the calling
// thread from now on (1 = the next) returns NULL. 0 disarms.
void fail_host_allocation(int nth);

// Launch entry behind SX_LAUNCH (internal). `alignments` holds, per
// argument, the alignment its pointee type needs on the device (0 for an
// argument that is not a pointer).
bool launch_begin(const char* kernel, dim3 grid, dim3 block, std::vector<LaunchArgument> arguments,
                  const std::vector<size_t>& alignments);
void launch_run(dim3 grid, dim3 block, const std::function<void()>& thread_body);

template <typename T>
LaunchArgument launch_argument(const T& value) {
  if constexpr (std::is_pointer<T>::value) {
    return LaunchArgument{LaunchArgument::kPointer, 0, 0.0, static_cast<const void*>(value)};
  } else if constexpr (std::is_integral<T>::value || std::is_enum<T>::value) {
    return LaunchArgument{LaunchArgument::kInteger, static_cast<int64_t>(value), 0.0, nullptr};
  } else if constexpr (std::is_floating_point<T>::value) {
    return LaunchArgument{LaunchArgument::kFloat, 0, static_cast<double>(value), nullptr};
  } else {
    return LaunchArgument{LaunchArgument::kOther, 0, 0.0, nullptr};
  }
}

template <typename T>
size_t pointee_alignment() {
  if constexpr (std::is_pointer<T>::value) {
    using Pointee = typename std::remove_cv<typename std::remove_pointer<T>::type>::type;
    if constexpr (std::is_void<Pointee>::value) {
      return 1;
    } else {
      return alignof(Pointee);
    }
  } else {
    return 0;
  }
}

// kernel<<<grid, block>>>(arguments...): the arguments converted to the
// kernel's parameter types as a launch does; checks the configuration
// against the current device's limits and every pointer against device
// memory and its pointee type's alignment, logs it, and runs it.
template <typename... Parameters, typename... Arguments>
void launch(const char* kernel_name, dim3 grid, dim3 block, void (*kernel)(Parameters...),
            Arguments&&... arguments) {
  static_assert(sizeof...(Parameters) == sizeof...(Arguments), "kernel argument count");
  const std::tuple<typename std::decay<Parameters>::type...> values(std::forward<Arguments>(arguments)...);
  std::vector<LaunchArgument> logged =
      std::apply([](const auto&... v) { return std::vector<LaunchArgument>{launch_argument(v)...}; }, values);
  const std::vector<size_t> alignments = {pointee_alignment<typename std::decay<Parameters>::type>()...};
  if (!launch_begin(kernel_name, grid, block, std::move(logged), alignments)) return;
  launch_run(grid, block, [&]() { std::apply(kernel, values); });
}

}  // namespace sx_cuda_standin

#endif  // SX_TESTS_CUDA_STANDIN_CUDA_STANDIN_H
