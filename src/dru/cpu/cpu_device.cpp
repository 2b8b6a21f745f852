// CPU device state, processor features, the worker pool and the device
// listing.
#include "dru/cpu/cpu_device.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <unistd.h>
#if !defined(_WIN32)
#include <pthread.h>
#include <sched.h>
#include <time.h>
#endif
#if defined(__linux__)
#include <sys/syscall.h>
#include <sys/sysinfo.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include "base/error.h"
#include "base/memory.h"

namespace {

#if !defined(_WIN32)
// pthreadpool starts its workers without looking at what pthread_create
// returns and then waits for every one of them to report in: a worker that
// cannot start (a process limit, no room for its stack, no memory inside
// pthread_create) would keep the caller waiting for ever. So before the
// pool is made, as many threads as it will start are started here, all at
// once, where a failure is seen; they wait until all are up and then end.
// Their end is awaited until the system no longer counts them, so that the
// pool's workers find the room they leave (their stacks stay in the C
// library's cache for the workers to take). What this cannot rule out is
// another thread of the process taking that room in between.
struct Probe {
  pthread_t thread;
  pthread_mutex_t* gate;
  long tid;  // the system's id of the thread, once it runs
};

void* probe_main(void* argument) {
  auto* probe = static_cast<Probe*>(argument);
#if defined(__linux__)
  __atomic_store_n(&probe->tid, (long)syscall(SYS_gettid), __ATOMIC_RELEASE);
#endif
  pthread_mutex_lock(probe->gate);
  pthread_mutex_unlock(probe->gate);
  return nullptr;
}

// Until the system has let go of the ended thread `tid` (it no longer
// counts against the user's process limit once it cannot be signalled),
// for at most about a tenth of a second.
void await_release(long tid) {
#if defined(__linux__)
  if (tid <= 0) return;
  timespec start = {}, now = {};
  clock_gettime(CLOCK_MONOTONIC, &start);
  while (syscall(SYS_tgkill, (long)getpid(), tid, 0) == 0) {
    clock_gettime(CLOCK_MONOTONIC, &now);
    if ((now.tv_sec - start.tv_sec) * 1000000000L + (now.tv_nsec - start.tv_nsec) > 100000000L) return;
    sched_yield();
  }
#else
  (void)tid;
#endif
}

// Whether `workers` threads can run at the same time in this process.
bool workers_can_start(int32_t workers) {
  auto* probes = static_cast<Probe*>(calloc((size_t)workers, sizeof(Probe)));
  if (probes == nullptr) return false;
  pthread_mutex_t gate = PTHREAD_MUTEX_INITIALIZER;
  pthread_mutex_lock(&gate);
  int32_t started = 0;
  while (started < workers) {
    probes[started].gate = &gate;
    if (pthread_create(&probes[started].thread, nullptr, probe_main, &probes[started]) != 0) break;
    ++started;
  }
  pthread_mutex_unlock(&gate);
  for (int32_t i = 0; i < started; ++i) pthread_join(probes[i].thread, nullptr);
  if (started == workers) {
    for (int32_t i = 0; i < started; ++i) await_release(__atomic_load_n(&probes[i].tid, __ATOMIC_ACQUIRE));
  }
  pthread_mutex_destroy(&gate);
  free(probes);
  return started == workers;
}
#endif

}  // namespace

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
    // The calling thread takes part in every run: threads - 1 workers.
#if !defined(_WIN32)
    if (workers_can_start(threads - 1)) device->pool = pthreadpool_create((size_t)threads);
#else
    device->pool = pthreadpool_create((size_t)threads);
#endif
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
  pthreadpool_t pool = cpu->pool;
  if (pool != nullptr) pthreadpool_destroy(pool);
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

int64_t sx_dru_cpu_parallel_threads(const sx_dru_cpu_device_t* device) {
  return device->pool != nullptr ? (int64_t)device->threads : 1;
}

void sx_dru_cpu_run_tasks(const sx_dru_cpu_device_t* device, size_t tasks, sx_dru_cpu_task_fn task,
                          void* task_record) {
  if (tasks <= 1) {
    task(task_record, 0);
  } else if (device->pool != nullptr && pthreadpool_get_threads_count(device->pool) > 1) {
    // Flags stay 0: flushing denormals would change results on workers only.
    __atomic_fetch_add(&const_cast<sx_dru_cpu_device_t*>(device)->pool_runs, 1, __ATOMIC_RELAXED);
    pthreadpool_parallelize_1d(device->pool, task, task_record, tasks, 0);
  } else {
    for (size_t i = 0; i < tasks; ++i) task(task_record, i);
  }
}
