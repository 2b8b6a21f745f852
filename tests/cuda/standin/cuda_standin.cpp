// The stand-in CUDA runtime: state, checks and logs (see cuda_standin.h).
#include "cuda_standin.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <iterator>
#include <map>
#include <mutex>
#include <set>

// The C library's allocators behind the --wrap hooks at the end of this
// file; device memory comes straight from here, so it never counts as a
// host allocation of the code under test.
extern "C" void* __real_malloc(size_t size);
// The linker's --wrap=calloc binds this name to the C library's own calloc, so __wrap_calloc can
// pass a request on without calling itself.
extern "C" void* __real_calloc(size_t count, size_t size);

namespace sx_cuda_standin {
namespace {

// One live piece of device memory, keyed by its base address in the registry. The device is the
// one current on the thread that allocated it, and later uses are checked against it.
struct Allocation {
  size_t size;
  int device;
};

// A failure armed by fail() and used up by injected(). It is a planned error, unlike the strings
// in State::faults, which describe misuse by the code under test.
struct Fault {
  Call call;
  int nth;  // calls of `call` still to go; 1 = the next
  cudaError_t error;
  Mode mode;
};

struct State {
  std::vector<DeviceConfig> devices{DeviceConfig{}};
  int driver_version = 13000;
  int runtime_version = 13000;
  // Ordered by address, since the range checks use upper_bound to find which allocation holds a
  // pointer into its middle.
  std::map<uintptr_t, Allocation> allocations;  // by base address
  // Serves only to word a report: a pointer equal to a freed base is called a use after free or a
  // double free rather than unknown memory.
  std::set<uintptr_t> freed;                    // bases freed and not reused
  std::map<sx_cuda_standin_stream*, int> streams;
  std::vector<Fault> pending_faults;
  // Once set, this stays until reset(), and injected() returns it ahead of anything else.
  cudaError_t sticky = cudaSuccess;
  std::vector<LoggedCall> calls;
  std::vector<Launch> launches;
  std::vector<std::string> faults;
  Runner runner;
  unsigned generation = 0;  // bumped by reset: threads' current devices restart at 0
};

// Not recursive, so a function that holds it must not call another that takes it. Helpers marked
// "Lock held" rely on their caller, and kernels run with it released.
std::mutex g_mutex;
State g_state;

// Per host thread: the current device and the last error.
struct ThreadState {
  unsigned generation = 0;
  int device = 0;
  cudaError_t last = cudaSuccess;
};
// reset() cannot reach another thread's copy, so read this through thread_state(), which first
// brings a stale copy up to date.
thread_local ThreadState t_thread;
// Kept outside State and free of any lock, because the malloc hook reads it. reset() does not
// disarm it.
thread_local int t_host_allocation_countdown = 0;

// The calling thread's state as of the current generation. Lock held.
ThreadState& thread_state() {
  // If a thread chose device 1 in generation 3 and a test then resets to generation 4, the numbers
  // differ here and the thread starts again on device 0 with no last error.
  if (t_thread.generation != g_state.generation) t_thread = ThreadState{g_state.generation, 0, cudaSuccess};
  return t_thread;
}

// Only records the text. The caller decides which error code the runtime call returns. Lock held.
void fault(const std::string& text) { g_state.faults.push_back(text); }

std::string hex(const void* pointer) {
  char text[32];
  snprintf(text, sizeof text, "%p", pointer);
  return text;
}

// Counts a call against the injected faults and the sticky error; returns
// the error the call must fail with, or cudaSuccess. Lock held.
cudaError_t injected(Call call) {
  // A poisoned runtime answers before the pending faults are looked at, so their countdowns stand
  // still from then on.
  if (g_state.sticky != cudaSuccess) return g_state.sticky;
  for (auto it = g_state.pending_faults.begin(); it != g_state.pending_faults.end(); ++it) {
    if (it->call != call) continue;
    // With nth = 2, the first matching call lowers it to 1 and moves on, and the second lowers it
    // to 0 and fails.
    if (--it->nth > 0) continue;
    // Copied out because erase() invalidates the iterator, while the error and mode are still
    // needed below.
    const Fault hit = *it;
    g_state.pending_faults.erase(it);
    if (hit.mode == Mode::kSticky) g_state.sticky = hit.error;
    return hit.error;
  }
  return cudaSuccess;
}

// Logs a call and records its result as the thread's last error when it
// fails. Lock held.
cudaError_t finish(Call call, int64_t argument, cudaError_t result) {
  // Hands the result back unchanged so that an entry point can end with it. The device logged is
  // the one current after the call took effect. A success leaves an earlier failure in place until
  // cudaGetLastError reads it.
  ThreadState& thread = thread_state();
  g_state.calls.push_back(LoggedCall{call, thread.device, argument, result});
  if (result != cudaSuccess) thread.last = result;
  return result;
}

// After a reset with an empty device list even device 0 is invalid, which is how streams,
// allocations and launches come to return cudaErrorNoDevice.
bool valid_device(int device) { return device >= 0 && device < (int)g_state.devices.size(); }

// The allocation holding [pointer, pointer + count), checked to belong to
// the current device; a description of the misuse otherwise. Lock held.
bool check_device_range(const void* pointer, size_t count, const char* what) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
  // upper_bound gives the first allocation that starts beyond the address, so only the one before
  // it can hold the address. With bases 1000 (100 bytes) and 2000, address 1050 yields 2000, and
  // the step back finds 1000, which ends at 1100.
  auto it = g_state.allocations.upper_bound(address);
  if (it == g_state.allocations.begin() || address >= std::prev(it)->first + std::prev(it)->second.size) {
    if (g_state.freed.count(address) != 0) {
      fault(std::string(what) + ": use after free of " + hex(pointer));
    } else {
      fault(std::string(what) + ": " + hex(pointer) + " is not device memory");
    }
    return false;
  }
  --it;
  if (it->second.device != thread_state().device) {
    fault(std::string(what) + ": " + hex(pointer) + " belongs to device " + std::to_string(it->second.device) +
          ", current is " + std::to_string(thread_state().device));
    return false;
  }
  // Compares with the bytes left rather than adding count to the address, which could wrap. At
  // 1050 in an allocation of 100 bytes from 1000, 50 are left: a count of 50 passes and 51 is
  // reported. A count of 0 passes too, but only once the pointer itself has been found in an
  // allocation.
  if (count > it->first + it->second.size - address) {
    fault(std::string(what) + ": " + std::to_string(count) + " bytes at " + hex(pointer) +
          " run past the end of an allocation of " + std::to_string(it->second.size));
    return false;
  }
  return true;
}

// Host memory must not lie in a device allocation. Lock held.
bool check_host_range(const void* pointer, const char* what) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
  auto it = g_state.allocations.upper_bound(address);
  // Only the first byte is tested, as no length is passed in. An address outside the registry,
  // null included, is accepted as host memory.
  if (it != g_state.allocations.begin() && address < std::prev(it)->first + std::prev(it)->second.size) {
    fault(std::string(what) + ": device pointer " + hex(pointer) + " used as host memory");
    return false;
  }
  return true;
}

bool check_stream(cudaStream_t stream, const char* what) {
  // Null stands for the default stream, which is not created and so is not in the registry.
  if (stream == nullptr || g_state.streams.count(stream) != 0) return true;
  fault(std::string(what) + ": unknown stream");
  return false;
}

// Copy checks by direction.
bool check_copy(void* destination, const void* source, size_t count, cudaMemcpyKind kind, const char* what) {
  switch (kind) {
    case cudaMemcpyHostToDevice:
      // The device side is checked first and && stops at the first failure, so one bad copy leaves
      // one fault.
      return check_device_range(destination, count, what) && check_host_range(source, what);
    case cudaMemcpyDeviceToHost:
      return check_device_range(source, count, what) && check_host_range(destination, what);
    case cudaMemcpyDeviceToDevice:
      return check_device_range(destination, count, what) && check_device_range(source, count, what);
    // cudaMemcpyHostToHost ends here too: a copy must have a device side.
    default:
      fault(std::string(what) + ": unsupported copy kind");
      return false;
  }
}

// Gives back the memory but leaves the map entries behind with dead addresses, so the caller must
// replace the state before releasing the lock, as reset() does. delete[] matches the new char[1]
// of cudaStreamCreate.
void drop_all_locked() {
  for (auto& entry : g_state.allocations) free(reinterpret_cast<void*>(entry.first));
  for (auto& entry : g_state.streams) delete[] reinterpret_cast<char*>(entry.first);
}

}  // namespace

const char* call_name(Call call) {
  // There is no default case, so a compiler that warns about unhandled enumerators points here
  // when a Call is added.
  switch (call) {
    case Call::kGetDeviceCount: return "cudaGetDeviceCount";
    case Call::kSetDevice: return "cudaSetDevice";
    case Call::kGetDevice: return "cudaGetDevice";
    case Call::kGetLastError: return "cudaGetLastError";
    case Call::kGetErrorString: return "cudaGetErrorString";
    case Call::kGetDeviceProperties: return "cudaGetDeviceProperties";
    case Call::kDriverGetVersion: return "cudaDriverGetVersion";
    case Call::kRuntimeGetVersion: return "cudaRuntimeGetVersion";
    case Call::kStreamCreate: return "cudaStreamCreate";
    case Call::kStreamDestroy: return "cudaStreamDestroy";
    case Call::kMallocAsync: return "cudaMallocAsync";
    case Call::kFreeAsync: return "cudaFreeAsync";
    case Call::kMemcpy: return "cudaMemcpy";
    case Call::kMemcpyAsync: return "cudaMemcpyAsync";
    case Call::kMemsetAsync: return "cudaMemsetAsync";
    case Call::kLaunch: return "launch";
  }
  return "?";
}

void reset(std::vector<DeviceConfig> devices) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Must come before the state is replaced, because the registry holds the only record of these
  // addresses.
  drop_all_locked();
  // The count has to go on rising across resets. If it restarted with the new State, threads could
  // not tell that their current device is out of date.
  const unsigned generation = g_state.generation + 1;
  Runner runner = std::move(g_state.runner);
  g_state = State{};
  g_state.devices = std::move(devices);
  g_state.generation = generation;
  g_state.runner = std::move(runner);
}

void fail(Call call, int nth, cudaError_t error, Mode mode) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Faults add up: arming a second one keeps the first, and each has its own countdown.
  g_state.pending_faults.push_back(Fault{call, nth, error, mode});
}

std::vector<LoggedCall> calls() {
  std::lock_guard<std::mutex> lock(g_mutex);
  // A copy made under the lock, so a test can walk through it while other threads go on logging.
  return g_state.calls;
}

std::vector<std::string> call_names() {
  std::vector<std::string> names;
  // Takes no lock here, since calls() takes it and a second lock on the same thread would
  // deadlock.
  for (const LoggedCall& call : calls()) names.push_back(call_name(call.call));
  return names;
}

std::vector<Launch> launches() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_state.launches;
}

std::vector<std::string> faults() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_state.faults;
}

int live_objects() {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Allocations and streams on all devices count, so a test can compare this with 0 after teardown
  // to find leaks.
  return (int)(g_state.allocations.size() + g_state.streams.size());
}

void set_runner(Runner runner) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // An empty Runner takes the emulator away again, and launch_run then accepts single-thread
  // launches only.
  g_state.runner = std::move(runner);
}

void use_emulator() {
  // The emulator has its own dimension type, so the lambda only converts the sizes and passes the
  // thread body through.
  set_runner([](dim3 grid, dim3 block, const std::function<void()>& thread_body) {
    sx_gpu_emulator::run(sx_gpu_emulator::Dim3{grid.x, grid.y, grid.z}, sx_gpu_emulator::Dim3{block.x, block.y, block.z},
                         thread_body);
  });
}

// Arms the calling thread alone. Allocations made by other threads neither fail nor advance the
// count.
void fail_host_allocation(int nth) { t_host_allocation_countdown = nth; }

// Decides whether a launch may run, in stages: injected or sticky error, current device, grid and
// block limits, then pointer arguments. A stage is skipped once an earlier one has failed, so an
// injected failure adds no misuse reports.
bool launch_begin(const char* kernel, dim3 grid, dim3 block, std::vector<LaunchArgument> arguments,
                  const std::vector<size_t>& alignments) {
  std::lock_guard<std::mutex> lock(g_mutex);
  ThreadState& thread = thread_state();
  cudaError_t result = injected(Call::kLaunch);
  if (result == cudaSuccess && !valid_device(thread.device)) result = cudaErrorNoDevice;
  if (result == cudaSuccess) {
    const DeviceConfig& device = g_state.devices[thread.device];
    // Widened to 64 bits first: a block of 65536 x 65536 x 1 would wrap to 0 in 32 bits.
    const uint64_t threads = (uint64_t)block.x * block.y * block.z;
    const bool empty = grid.x == 0 || grid.y == 0 || grid.z == 0 || threads == 0;
    // The total has its own limit besides the one per axis. With the default device a block of 32
    // x 32 x 2 fits every axis, but its 2048 threads exceed 1024.
    const bool too_large = threads > (uint64_t)device.max_threads_per_block ||
                           block.x > (unsigned)device.max_block[0] || block.y > (unsigned)device.max_block[1] ||
                           block.z > (unsigned)device.max_block[2] || grid.x > (unsigned)device.max_grid[0] ||
                           grid.y > (unsigned)device.max_grid[1] || grid.z > (unsigned)device.max_grid[2];
    if (empty || too_large) result = cudaErrorInvalidConfiguration;
  }
  if (result == cudaSuccess) {
    for (size_t i = 0; i < arguments.size(); ++i) {
      const LaunchArgument& argument = arguments[i];
      // Null pointers pass unchecked, so a kernel can be launched with an operand left out.
      if (argument.kind != LaunchArgument::kPointer || argument.pointer == nullptr) continue;
      const std::string what = std::string(kernel) + " argument " + std::to_string(i);
      // One byte is checked because the launch knows only the address, not how much the kernel
      // will touch. A failure does not end the loop, so later bad arguments are reported as well.
      if (!check_device_range(argument.pointer, 1, what.c_str())) {
        result = cudaErrorIllegalAddress;
      } else if (i < alignments.size() && alignments[i] > 1 &&
                 reinterpret_cast<uintptr_t>(argument.pointer) % alignments[i] != 0) {
        // The kernel's first access through it faults, and that error is
        // sticky: the device is unusable for the rest of the process.
        fault(what + ": " + hex(argument.pointer) + " is not aligned to " + std::to_string(alignments[i]) +
              " bytes");
        result = cudaErrorMisalignedAddress;
        g_state.sticky = result;
      }
    }
  }
  // Refused launches are logged too, with their error. The arguments are moved from here, so this
  // has to follow the loop that reads them.
  g_state.launches.push_back(Launch{kernel, grid, block, thread.device, std::move(arguments), result});
  finish(Call::kLaunch, 0, result);
  return result == cudaSuccess;
}

// Called by launch() only after launch_begin has returned true, so sizes and pointers are already
// checked.
void launch_run(dim3 grid, dim3 block, const std::function<void()>& thread_body) {
  Runner runner;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    runner = g_state.runner;
    // The launch is already logged as a success by this point, so the missing emulator shows up
    // only in faults().
    if (!runner && (uint64_t)grid.x * grid.y * grid.z * block.x * block.y * block.z != 1) {
      fault("a launch of more than one thread needs the GPU-thread emulator");
      return;
    }
  }
  if (runner) {
    runner(grid, block, thread_body);
  } else {
    thread_body();
  }
}

}  // namespace sx_cuda_standin

using namespace sx_cuda_standin;

cudaError_t cudaGetDeviceCount(int* count) {
  std::lock_guard<std::mutex> lock(g_mutex);
  const cudaError_t result = injected(Call::kGetDeviceCount);
  // The output is written on success only, here and in the other calls with an output pointer, so
  // a failed call leaves the caller's variable as it was. With no devices configured this reports
  // 0 and succeeds.
  if (result == cudaSuccess) *count = (int)g_state.devices.size();
  return finish(Call::kGetDeviceCount, 0, result);
}

cudaError_t cudaSetDevice(int device) {
  std::lock_guard<std::mutex> lock(g_mutex);
  cudaError_t result = injected(Call::kSetDevice);
  if (result == cudaSuccess && !valid_device(device)) result = cudaErrorInvalidDevice;
  // Set before finish(), so the log entry of a successful call already shows the new device. A
  // refused device leaves the old one current.
  if (result == cudaSuccess) thread_state().device = device;
  return finish(Call::kSetDevice, device, result);
}

cudaError_t cudaGetDevice(int* device) {
  std::lock_guard<std::mutex> lock(g_mutex);
  const cudaError_t result = injected(Call::kGetDevice);
  if (result == cudaSuccess) *device = thread_state().device;
  return finish(Call::kGetDevice, 0, result);
}

cudaError_t cudaGetLastError(void) {
  std::lock_guard<std::mutex> lock(g_mutex);
  ThreadState& thread = thread_state();
  // Goes through neither injected() nor finish(), so that reading an error does not itself become
  // one. The thread's own error is cleared by the read, while a sticky one is returned again next
  // time.
  const cudaError_t result = g_state.sticky != cudaSuccess ? g_state.sticky : thread.last;
  thread.last = cudaSuccess;
  g_state.calls.push_back(LoggedCall{Call::kGetLastError, thread.device, 0, result});
  return result;
}

const char* cudaGetErrorString(cudaError_t error) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Logged with the error code as its argument. The texts below are literals, so the returned
    // pointer stays valid after the lock is gone.
    g_state.calls.push_back(LoggedCall{Call::kGetErrorString, thread_state().device, (int64_t)error, cudaSuccess});
  }
  switch (error) {
    case cudaSuccess: return "stand-in: no error";
    case cudaErrorInvalidValue: return "stand-in: an argument is out of range";
    case cudaErrorMemoryAllocation: return "stand-in: out of device memory";
    case cudaErrorInitializationError: return "stand-in: runtime not initialised";
    case cudaErrorInvalidConfiguration: return "stand-in: launch configuration beyond the device's limits";
    case cudaErrorInsufficientDriver: return "stand-in: the driver is older than the runtime";
    case cudaErrorNoDevice: return "stand-in: no device present";
    case cudaErrorInvalidDevice: return "stand-in: no such device";
    case cudaErrorNoKernelImageForDevice: return "stand-in: no code in the image for this device";
    case cudaErrorIllegalAddress: return "stand-in: illegal memory address";
    case cudaErrorMisalignedAddress: return "stand-in: misaligned address";
    case cudaErrorLaunchFailure: return "stand-in: kernel failed";
  }
  return "stand-in: unknown error";
}

cudaError_t cudaGetDeviceProperties(cudaDeviceProp* prop, int device) {
  std::lock_guard<std::mutex> lock(g_mutex);
  cudaError_t result = injected(Call::kGetDeviceProperties);
  // Tests the device asked for, not the current one, so properties can be read without calling
  // cudaSetDevice first.
  if (result == cudaSuccess && !valid_device(device)) result = cudaErrorInvalidDevice;
  if (result == cudaSuccess) {
    const DeviceConfig& config = g_state.devices[device];
    memset(prop, 0, sizeof *prop);
    // A configured name longer than 255 characters is cut to fit and still ends in a terminator.
    snprintf(prop->name, sizeof prop->name, "%s", config.name.c_str());
    prop->totalGlobalMem = config.total_memory;
    prop->sharedMemPerBlock = config.shared_per_block;
    prop->sharedMemPerMultiprocessor = config.shared_per_multiprocessor;
    prop->warpSize = config.warp_size;
    prop->maxThreadsPerBlock = config.max_threads_per_block;
    for (int i = 0; i < 3; ++i) {
      prop->maxThreadsDim[i] = config.max_block[i];
      prop->maxGridSize[i] = config.max_grid[i];
    }
    prop->major = config.major;
    prop->minor = config.minor;
    prop->multiProcessorCount = config.multiprocessors;
    prop->maxThreadsPerMultiProcessor = config.max_threads_per_multiprocessor;
  }
  return finish(Call::kGetDeviceProperties, device, result);
}

cudaError_t cudaDriverGetVersion(int* version) {
  std::lock_guard<std::mutex> lock(g_mutex);
  const cudaError_t result = injected(Call::kDriverGetVersion);
  if (result == cudaSuccess) *version = g_state.driver_version;
  return finish(Call::kDriverGetVersion, 0, result);
}

cudaError_t cudaRuntimeGetVersion(int* version) {
  std::lock_guard<std::mutex> lock(g_mutex);
  const cudaError_t result = injected(Call::kRuntimeGetVersion);
  if (result == cudaSuccess) *version = g_state.runtime_version;
  return finish(Call::kRuntimeGetVersion, 0, result);
}

cudaError_t cudaStreamCreate(cudaStream_t* stream) {
  std::lock_guard<std::mutex> lock(g_mutex);
  cudaError_t result = injected(Call::kStreamCreate);
  if (result == cudaSuccess && !valid_device(thread_state().device)) result = cudaErrorNoDevice;
  if (result == cudaSuccess) {
    // A distinct address per stream; the bytes are never used.
    auto* handle = reinterpret_cast<sx_cuda_standin_stream*>(new char[1]);
    // Registered so that check_stream recognises the handle and live_objects() counts it until it
    // is destroyed.
    g_state.streams[handle] = thread_state().device;
    *stream = handle;
  }
  return finish(Call::kStreamCreate, 0, result);
}

cudaError_t cudaStreamDestroy(cudaStream_t stream) {
  std::lock_guard<std::mutex> lock(g_mutex);
  cudaError_t result = injected(Call::kStreamDestroy);
  // Looked up whatever injected() returned, because a known stream is removed even when the call
  // fails. Null is not in the registry and is reported as unknown.
  auto it = g_state.streams.find(stream);
  if (it == g_state.streams.end()) {
    fault("cudaStreamDestroy: unknown stream");
    // Keeps an injected error if there is one, so the test sees the code it asked for.
    if (result == cudaSuccess) result = cudaErrorInvalidValue;
  } else {
    // Like the runtime, the stream goes even when the call reports an
    // earlier sticky error.
    delete[] reinterpret_cast<char*>(it->first);
    g_state.streams.erase(it);
  }
  return finish(Call::kStreamDestroy, 0, result);
}

cudaError_t cudaMallocAsync(void** pointer, size_t size, cudaStream_t stream) {
  std::lock_guard<std::mutex> lock(g_mutex);
  cudaError_t result = injected(Call::kMallocAsync);
  if (result == cudaSuccess && !valid_device(thread_state().device)) result = cudaErrorNoDevice;
  if (result == cudaSuccess && !check_stream(stream, "cudaMallocAsync")) result = cudaErrorInvalidValue;
  if (result == cudaSuccess && size == 0) {
    fault("cudaMallocAsync: zero bytes");
    result = cudaErrorInvalidValue;
  }
  if (result == cudaSuccess) {
    // The real allocator keeps device memory out of the countdown set by fail_host_allocation. The
    // size is not compared with the device's total_memory, so a test that wants an out-of-memory
    // error injects it with fail().
    void* memory = __real_malloc(size);
    if (memory == nullptr) {
      result = cudaErrorMemoryAllocation;
    } else {
      const uintptr_t base = reinterpret_cast<uintptr_t>(memory);
      g_state.allocations[base] = Allocation{size, thread_state().device};
      // The host allocator may hand out a freed address again. Removing it here keeps a base in
      // the registry or in the freed set, not in both.
      g_state.freed.erase(base);
      *pointer = memory;
    }
  }
  return finish(Call::kMallocAsync, (int64_t)size, result);
}

cudaError_t cudaFreeAsync(void* pointer, cudaStream_t stream) {
  std::lock_guard<std::mutex> lock(g_mutex);
  cudaError_t result = injected(Call::kFreeAsync);
  const uintptr_t base = reinterpret_cast<uintptr_t>(pointer);
  // Only the exact base matches, so a pointer into the middle of an allocation is reported as
  // unknown.
  auto it = g_state.allocations.find(base);
  if (result == cudaSuccess && !check_stream(stream, "cudaFreeAsync")) result = cudaErrorInvalidValue;
  // When an error is injected the memory stays registered and alive, in contrast to
  // cudaStreamDestroy, and live_objects() goes on counting it.
  if (result == cudaSuccess) {
    if (it == g_state.allocations.end()) {
      fault(std::string("cudaFreeAsync: ") + (g_state.freed.count(base) ? "double free of " : "unknown pointer ") +
            hex(pointer));
      result = cudaErrorInvalidValue;
    } else if (it->second.device != thread_state().device) {
      fault("cudaFreeAsync: " + hex(pointer) + " belongs to device " + std::to_string(it->second.device));
      result = cudaErrorInvalidValue;
    } else {
      // The memory goes back at once: the stream is checked for validity, but no queued work is
      // modelled.
      free(pointer);
      g_state.allocations.erase(it);
      g_state.freed.insert(base);
    }
  }
  return finish(Call::kFreeAsync, 0, result);
}

cudaError_t cudaMemcpy(void* destination, const void* source, size_t count, cudaMemcpyKind kind) {
  std::lock_guard<std::mutex> lock(g_mutex);
  cudaError_t result = injected(Call::kMemcpy);
  if (result == cudaSuccess && !check_copy(destination, source, count, kind, "cudaMemcpy")) {
    result = cudaErrorInvalidValue;
  }
  // memmove allows source and destination to overlap within one allocation. A copy of 0 bytes
  // moves nothing, yet its pointers have already had to pass check_copy.
  if (result == cudaSuccess && count > 0) memmove(destination, source, count);
  return finish(Call::kMemcpy, (int64_t)count, result);
}

cudaError_t cudaMemcpyAsync(void* destination, const void* source, size_t count, cudaMemcpyKind kind,
                            cudaStream_t stream) {
  std::lock_guard<std::mutex> lock(g_mutex);
  cudaError_t result = injected(Call::kMemcpyAsync);
  if (result == cudaSuccess && !check_stream(stream, "cudaMemcpyAsync")) result = cudaErrorInvalidValue;
  if (result == cudaSuccess && !check_copy(destination, source, count, kind, "cudaMemcpyAsync")) {
    result = cudaErrorInvalidValue;
  }
  // The copy is finished when the call returns, so a test cannot catch a caller that reads the
  // result without waiting for the stream.
  if (result == cudaSuccess && count > 0) memmove(destination, source, count);
  return finish(Call::kMemcpyAsync, (int64_t)count, result);
}

cudaError_t cudaMemsetAsync(void* pointer, int value, size_t count, cudaStream_t stream) {
  std::lock_guard<std::mutex> lock(g_mutex);
  cudaError_t result = injected(Call::kMemsetAsync);
  if (result == cudaSuccess && !check_stream(stream, "cudaMemsetAsync")) result = cudaErrorInvalidValue;
  if (result == cudaSuccess && !check_device_range(pointer, count, "cudaMemsetAsync")) {
    result = cudaErrorInvalidValue;
  }
  // As with the C function, only the low byte of value is written: 257 fills the range with ones.
  if (result == cudaSuccess && count > 0) memset(pointer, value, count);
  return finish(Call::kMemsetAsync, (int64_t)count, result);
}

// Host allocation failures for the code under test: the test executable is
// linked with --wrap=malloc and --wrap=calloc, so every malloc and calloc
// of the back end (and of the rest of the program) comes through here.
extern "C" {
static bool host_allocation_fails() {
  // Zero means disarmed, and this is where the count rests after it has fired, so one arming fails
  // one allocation.
  if (t_host_allocation_countdown <= 0) return false;
  // Armed with 3, the first two allocations lower it to 2 and 1 and succeed. The third brings it
  // to 0 and returns true.
  return --t_host_allocation_countdown == 0;
}

// Takes no lock, as the request may come from code that already holds g_mutex. malloc and calloc
// share one countdown, so the nth allocation is counted across both.
void* __wrap_malloc(size_t size) { return host_allocation_fails() ? nullptr : __real_malloc(size); }
void* __wrap_calloc(size_t count, size_t size) {
  return host_allocation_fails() ? nullptr : __real_calloc(count, size);
}
}
