// CPU device state, processor features, the worker pool and the device
// listing.
#include "dru/cpu/cpu_device.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#if defined(__linux__)
#include <sched.h>
#include <sys/sysinfo.h>
#else
#include <unistd.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include "base/error.h"
#include "base/memory.h"

uint32_t sx_dru_cpu_detect_isa(void) {
  uint32_t isa = 0;
#if defined(__x86_64__) || defined(__i386__)
  unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
  const unsigned int max_leaf = static_cast<unsigned int>(__get_cpuid_max(0, nullptr));
  if (max_leaf < 1) return 0;
  __cpuid(1, eax, ebx, ecx, edx);
  const bool fma = (ecx >> 12) & 1u;
  const bool osxsave = (ecx >> 27) & 1u;
  if ((ecx >> 19) & 1u) isa |= SX_DRU_CPU_ISA_SSE41;
  if ((ecx >> 28) & 1u) isa |= SX_DRU_CPU_ISA_AVX;
  // The wide registers are usable only when the OS saves their state.
  bool ymm_state = false, zmm_state = false;
  if (osxsave) {
    unsigned int xcr0_lo = 0, xcr0_hi = 0;
    __asm__ volatile("xgetbv" : "=a"(xcr0_lo), "=d"(xcr0_hi) : "c"(0));
    ymm_state = (xcr0_lo & 6u) == 6u;
    // XMM, YMM, opmask, upper halves of ZMM0-15 and ZMM16-31.
    zmm_state = (xcr0_lo & 0xE6u) == 0xE6u;
  }
  if (max_leaf >= 7) {
    __cpuid_count(7, 0, eax, ebx, ecx, edx);
    // The AVX2 kernels also use fused multiply-add and the YMM registers.
    if (((ebx >> 5) & 1u) && fma && ymm_state) isa |= SX_DRU_CPU_ISA_AVX2;
    if ((ebx >> 16) & 1u) isa |= SX_DRU_CPU_ISA_AVX512F;
    // The AVX-512 kernels use the byte and word instructions (BW) and run
    // only where the AVX2 ones can.
    if (((ebx >> 16) & 1u) && ((ebx >> 30) & 1u) && zmm_state && (isa & SX_DRU_CPU_ISA_AVX2)) {
      isa |= SX_DRU_CPU_ISA_AVX512BW;
    }
  }
#endif
  return isa;
}

int32_t sx_dru_cpu_processor_count(void) {
#if defined(__linux__)
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) return CPU_COUNT(&allowed);
  return (int32_t)get_nprocs_conf();
#else
  long n = sysconf(_SC_NPROCESSORS_CONF);
  return n > 0 ? (int32_t)n : 0;
#endif
}

sx_status_t sx_dru_cpu_device_create(int32_t threads, sx_dru_cpu_device_t** out) {
  if (threads == 0) threads = sx_dru_cpu_processor_count() / 2;
  if (threads > SX_DRU_CPU_MAX_THREADS) {
    SX_PUSH(SX_ERR_ARG_INVALID, "threads");
    return SX_STATUS_INVALID_ARGUMENT;
  }
  auto* device = static_cast<sx_dru_cpu_device_t*>(sx_dru_cpu_alloc(nullptr, sizeof(sx_dru_cpu_device_t)));
  if (device == nullptr) {
    SX_PUSH(SX_ERR_STEP);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  device->threads = threads;
  device->isa = sx_dru_cpu_detect_isa();
  device->pool = nullptr;
  device->pool_runs = 0;
  if (threads > 1) {
    // The calling thread takes part in every run: threads - 1 workers. A
    // worker that cannot be started (a process limit, no room for its
    // stack) fails the pool, and so the open, whoever took the room.
    device->pool = sx_dru_cpu_pool_create(threads);
    if (device->pool == nullptr) {
      sx_dru_cpu_free(nullptr, device);
      SX_PUSH(SX_ERR_STEP);
      return SX_STATUS_OUT_OF_MEMORY;
    }
  }
  *out = device;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_dru_cpu_device_open(int32_t threads, void** out_device) {
  if (threads > 1) {
    const int32_t processors = sx_dru_cpu_processor_count();
    if (processors >= 1 && threads > processors) threads = processors;
    if (threads > SX_DRU_CPU_MAX_THREADS) threads = SX_DRU_CPU_MAX_THREADS;
  }
  sx_dru_cpu_device_t* device = nullptr;
  sx_status_t status = sx_dru_cpu_device_create(threads, &device);
  if (status == SX_STATUS_SUCCESS) *out_device = device;
  return status;
}

void sx_dru_cpu_device_destroy(void* device) {
  if (device == nullptr) return;
  auto* cpu = static_cast<sx_dru_cpu_device_t*>(device);
  // The pool lives in the state: stop it before the state goes.
  sx_dru_cpu_pool_destroy(cpu->pool);
  sx_dru_cpu_free(nullptr, cpu);
}

sx_status_t sx_dru_cpu_list_devices(char*** out_strings, int32_t* out_count) {
  *out_strings = nullptr;
  *out_count = 0;
  const int32_t processors = sx_dru_cpu_processor_count();
  char** strings = static_cast<char**>(sx_vesk_malloc(sizeof(char*)));
  char* line = sx_format_alloc("cpu:[0-%d] - CPU (%d threads)", processors, processors);
  if (strings == nullptr || line == nullptr) {
    free(strings);
    free(line);
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  strings[0] = line;
  *out_strings = strings;
  *out_count = 1;
  return SX_STATUS_SUCCESS;
}

void sx_dru_cpu_free_device_list(char** strings, int32_t count) {
  if (strings == nullptr) return;
  for (int32_t i = 0; i < count; ++i) free(strings[i]);
  free(strings);
}

int64_t sx_dru_cpu_parallel_threads(const sx_dru_cpu_device_t* device, sx_dru_cpu_task_fn task, int64_t work) {
  return device->pool != nullptr && sx_dru_cpu_pool_shares(device->pool, task, work) ? (int64_t)device->threads : 1;
}

void sx_dru_cpu_run_tasks(const sx_dru_cpu_device_t* device, size_t tasks, sx_dru_cpu_task_fn task,
                          void* task_record, int64_t work) {
  if (tasks <= 1) {
    if (device->pool != nullptr) {
      sx_dru_cpu_pool_run_alone(device->pool, task, task_record, 1, work);
    } else {
      task(task_record, 0);
    }
  } else if (device->pool != nullptr) {
    __atomic_fetch_add(&const_cast<sx_dru_cpu_device_t*>(device)->pool_runs, 1, __ATOMIC_RELAXED);
    sx_dru_cpu_pool_run(device->pool, task, task_record, tasks, work);
  } else {
    for (size_t i = 0; i < tasks; ++i) task(task_record, i);
  }
}
