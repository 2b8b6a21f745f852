/* The CPU device: its state, processor features, worker pool, buffers and
 * device listing, and the helpers every CPU operator uses to split its work.
 *
 * A CPU operator kernel (cpu/<stem>*.cpp, registered in cpu/kernels.inc)
 * follows one pattern: choose its task function and a task count T from its
 * own formula (using sx_dru_cpu_parallel_threads, which is 1 without a pool,
 * with the task function and the work of the run), fill a task record on
 * the stack with the views and sizes, and hand it to sx_dru_cpu_run_tasks
 * with the same work.
 * Task i covers items sx_dru_task_range(i, T, n). Kernels never create
 * threads and never allocate. */
#ifndef SX_DRU_CPU_CPU_DEVICE_H
#define SX_DRU_CPU_CPU_DEVICE_H

#include <stddef.h>
#include <stdint.h>

#include "dru/cpu/worker_pool.h"
#include "dru/dru.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Processor features, read once when a device is created. */
typedef uint32_t sx_dru_cpu_isa_t;
enum {
  SX_DRU_CPU_ISA_SSE41 = 1,
  SX_DRU_CPU_ISA_AVX = 2,
  SX_DRU_CPU_ISA_AVX2 = 4, /* only with FMA and the OS's YMM state */
  SX_DRU_CPU_ISA_AVX512F = 8,
  /* AVX-512 F and BW with AVX2, and the OS's opmask and ZMM state */
  SX_DRU_CPU_ISA_AVX512BW = 16
};

/* Largest thread count a device string may ask for. */
enum { SX_DRU_CPU_MAX_THREADS = 1024 };

typedef struct sx_dru_cpu_device_t {
  int32_t threads;    /* as requested (or the default); below 2: no pool */
  uint32_t isa;       /* sx_dru_cpu_isa_t bits; tests may narrow them */
  sx_dru_cpu_pool_t* pool; /* NULL without workers */
  /* Runs handed to the pool so far (relaxed atomic; calls below a kernel's
   * grain run on the calling thread and are not counted). */
  uint64_t pool_runs;
} sx_dru_cpu_device_t;

/* Opens the CPU device with `threads` threads (0: half the processors the
 * process may run on; negative values behave like 1). Threads above
 * SX_DRU_CPU_MAX_THREADS: status 3 with entry 101. Memory or pool failure,
 * or workers that cannot all start (a process limit, no room for their
 * stacks): entry 300, status 1. Nothing stays allocated or running on
 * failure. */
sx_status_t sx_dru_cpu_device_create(int32_t threads, sx_dru_cpu_device_t** out);
/* The device_create slot of the CPU kind: sx_dru_cpu_device_create with a
 * thread count above the process's processors lowered to that count, since
 * more threads than processors only make the workers wait for each other,
 * and never above SX_DRU_CPU_MAX_THREADS: every count a device string can
 * give opens. */
sx_status_t sx_dru_cpu_device_open(int32_t threads, void** out_device);
/* Stops the pool and frees the state; NULL is ignored. */
void sx_dru_cpu_device_destroy(void* device);

/* Processor features of this machine (CPUID and XGETBV). */
uint32_t sx_dru_cpu_detect_isa(void);
/* Number of processors the process may run on (its affinity mask on Linux;
 * elsewhere, or when the mask cannot be read, the configured processors). */
int32_t sx_dru_cpu_processor_count(void);

/* One line "cpu:[0-P] - CPU (P threads)" with P = sx_dru_cpu_processor_count().
 * Out of memory: entry 200, status 1. */
sx_status_t sx_dru_cpu_list_devices(char*** out_strings, int32_t* out_count);
void sx_dru_cpu_free_device_list(char** strings, int32_t count);

/* Device memory: 32-byte aligned; buffers are sx_dru_host_buffer_t. */
void* sx_dru_cpu_alloc(void* device, int32_t size);
void sx_dru_cpu_free(void* device, void* pointer);
sx_dru_buffer_t sx_dru_cpu_buffer_create(void* device, int32_t size, uint32_t flags);
void sx_dru_cpu_buffer_release(void* device, sx_dru_buffer_t buffer);
sx_status_t sx_dru_cpu_buffer_write(void* device, sx_dru_buffer_t buffer, const void* source, int32_t offset,
                                    int32_t length);
sx_status_t sx_dru_cpu_buffer_read(void* device, sx_dru_buffer_t buffer, void* destination, int32_t offset,
                                   int32_t length);
void* sx_dru_cpu_buffer_map(void* device, sx_dru_buffer_t buffer, uint8_t read);
void sx_dru_cpu_buffer_unmap(void* device, sx_dru_buffer_t buffer, uint8_t write);
int32_t sx_dru_cpu_buffer_size(void* device, sx_dru_buffer_t buffer);

/* The data of a CPU buffer plus a byte offset. */
static inline void* sx_dru_cpu_view(sx_dru_buffer_t buffer, int32_t offset) {
  return (uint8_t*)((sx_dru_host_buffer_t*)buffer)->data + offset;
}

/* Thread count that task formulas may use for a run of `task` over `work`
 * steps (the operator's own count: multiply-adds, values or rows, the
 * same at sx_dru_cpu_run_tasks): the device's threads when it has a pool
 * and the pool finds sharing such runs worth it (sx_dru_cpu_pool_shares),
 * else 1. Formulas that square it do so in 64 bits. Call it once per task
 * formula: each call may count one call of a stretch alone. */
int64_t sx_dru_cpu_parallel_threads(const sx_dru_cpu_device_t* device, sx_dru_cpu_task_fn task, int64_t work);

/* Task i of `tasks` covers items [*begin, *end) of n (products in unsigned
 * 64 bits). Every item belongs to one task; sizes differ by at most one. */
static inline void sx_dru_task_range(size_t i, size_t tasks, size_t n, size_t* begin, size_t* end) {
  *begin = (size_t)((uint64_t)i * n / tasks);
  *end = (size_t)((uint64_t)(i + 1) * n / tasks);
}

/* Runs tasks 0 to tasks-1 and returns when all are done: task 0 on the
 * calling thread when tasks <= 1, else on the pool when it has more than one
 * thread, else one after the other on the calling thread. `work`: as given
 * to sx_dru_cpu_parallel_threads for the run's task formula. */
void sx_dru_cpu_run_tasks(const sx_dru_cpu_device_t* device, size_t tasks, sx_dru_cpu_task_fn task,
                          void* task_record, int64_t work);

#ifdef __cplusplus
}
#endif


#ifdef __cplusplus
extern "C" {
#endif

/* The CPU kernels of cpu/kernels.inc: (device state, op state, record). */
#define SX_DRU_CPU_KERNEL(NAME, stem) sx_status_t sx_dru_cpu_##stem(void* device, void* op_state, const void* params);
#include "dru/cpu/kernels.inc"
#undef SX_DRU_CPU_KERNEL

/* The fused sequences of sx_dru_run_sequence: the steps' records and their
 * count; 3 when the records do not form the sequence over one sum buffer,
 * or no vector kernel runs it (the steps then run one by one).
 * CONV1D_I8 -> ADD_BIAS_I32 -> I32_TO_I16. */
sx_status_t sx_dru_cpu_conv1d_i8_bias_i16(void* device, const sx_dru_step_t* steps, int32_t count);
/* CONV1D_I8 -> I32_TO_F32 -> up to four of MUL_SCALAR_F32, MUL_ROW_F32 and
 * ADD_ROW_F32 in place on the sums -> optionally ADD_F32 of the sums into
 * another buffer. */
sx_status_t sx_dru_cpu_conv1d_i8_f32(void* device, const sx_dru_step_t* steps, int32_t count);

#ifdef __cplusplus
}
#endif

#endif /* SX_DRU_CPU_CPU_DEVICE_H */
