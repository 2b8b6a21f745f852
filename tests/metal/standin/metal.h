// The stand-in's Metal emulation: devices, queues, libraries, pipelines,
// shared buffers, command buffers that execute lazily, and encoders that
// check Metal's rules.
//
// Command buffers run only when something waits: committed buffers then
// execute in commit order up to the one waited for, so a host access that
// forgot to wait sees stale memory. A dispatch runs the kernel registered
// under the pipeline's function name once per thread position: each
// threadgroup is one block of the GPU-thread emulator, in SIMD groups of
// the kernel's execution width (standin/metal_kernel.h holds the side the
// kernel sources see).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "standin/runtime.h"

namespace sx_standin {

// One bound argument as a kernel sees it.
struct KernelArgument {
  bool is_buffer = false;
  std::vector<uint8_t> bytes;  // setBytes payload
  uint8_t* data = nullptr;     // buffer contents + offset
};

struct ThreadPosition {
  uint32_t grid[3];          // thread_position_in_grid
  uint32_t group[3];         // threadgroup_position_in_grid
  uint32_t local[3];         // thread_position_in_threadgroup
  uint32_t group_size[3];    // threads_per_threadgroup (this threadgroup's)
};

using KernelFn = void (*)(const std::vector<KernelArgument>& args, const ThreadPosition& at);

struct Kernel {
  KernelFn run = nullptr;
  uint32_t execution_width = 32;
  uint32_t max_threads = 1024;
  // Alignment in bytes of the element type read through each buffer
  // argument (by index); 0 or missing: not checked.
  std::vector<uint32_t> alignments;
  bool pipeline_fails = false;  // newComputePipelineStateWithFunction: gives nil
};

// The machine the stand-in pretends to be. reset_metal() restores it.
struct MetalConfig {
  std::vector<std::string> devices = {"Stand-in GPU"};
  int default_device = 0;       // index into devices; none when out of range
  bool queue_fails = false;     // newCommandQueue gives nil
  bool library_refused = false; // newLibraryWithData:error: gives nil
  bool buffers_fail = false;    // newBufferWithLength:options: gives nil
  int failing_executions = 0;   // the next N command buffers to run end in error
  std::set<std::string> missing_functions;  // newFunctionWithName: gives nil for these
};

// One dispatch as it was encoded.
struct DispatchRecord {
  std::string function;
  bool threadgroups = false;     // dispatchThreadgroups (else dispatchThreads)
  uint64_t grid[3] = {0, 0, 0};  // threads in all
  uint64_t size[3] = {0, 0, 0};  // threads per threadgroup
  uint64_t groups[3] = {0, 0, 0};
  std::vector<int64_t> offsets;  // byte offset of each bound buffer by index, -1: none
};

// What happened since the last reset.
struct MetalLog {
  std::vector<std::string> committed_labels;  // "" for an unlabelled buffer
  int executed = 0;                           // command buffers that ran
  int dispatches = 0;                         // dispatches encoded
  std::vector<DispatchRecord> dispatched;     // the same, in order
  int blits = 0;                              // blit commands encoded
};

MetalConfig& metal_config();
MetalLog& metal_log();
// Default config, empty log, no kernels.
void reset_metal();
void register_kernel(const std::string& function_name, const Kernel& kernel);

}  // namespace sx_standin
