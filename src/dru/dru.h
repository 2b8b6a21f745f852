/* The compute runtime: device kinds and their operation tables, buffers,
 * the compute context, the operators with their dispatch, and the
 * scratch-buffer cache.
 *
 * Everything that touches device memory goes through the per-kind tables of
 * sx_dru_devices; a back end plugs in by filling its kind's slot of every
 * table (devices.cpp) and of the operator descriptors (ops.cpp). */
#ifndef SX_DRU_DRU_H
#define SX_DRU_DRU_H

#include <stddef.h>
#include <stdint.h>

#include "dru/params.h"
#include "sx_vesk.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------------
 * Device kinds */

/* Index of every per-kind table. Slots 2, 3 and 5 are always empty. */
typedef uint32_t sx_dru_device_kind_t;
enum {
  SX_DRU_DEVICE_CPU = 0,
  SX_DRU_DEVICE_CUDA = 1,
  SX_DRU_DEVICE_METAL = 4,
  SX_DRU_DEVICE_SLOTS = 6,      /* slots of every per-kind table */
  SX_DRU_DEVICE_LISTED = 5      /* the device listing walks kinds 0 to 4 */
};

/* ------------------------------------------------------------------------
 * Host buffer records */

/* The data belongs to a record that lives elsewhere: releasing the buffer
 * leaves record and data alone. */
#define SX_DRU_BUFFER_BORROWED 1u
/* The data lies inside a larger block that its owner frees after the
 * record: freeing the host record leaves the data alone. */
#define SX_DRU_BUFFER_PLACED 2u

/* Bytes held in host memory. Model readers fill these; the CPU device uses
 * the same record as its buffer (data 32-byte aligned). */
typedef struct sx_dru_host_buffer_t {
  uint32_t size;  /* bytes of data */
  uint32_t flags; /* SX_DRU_BUFFER_BORROWED or 0 */
  void* data;
} sx_dru_host_buffer_t;

/* ------------------------------------------------------------------------
 * Device interface: one table per operation, indexed by device kind. An
 * empty slot is NULL. `device` is the kind's device state. Sizes, offsets
 * and lengths are signed 32-bit byte counts. */

typedef sx_status_t (*sx_dru_device_create_fn)(int32_t number, void** out_device);
typedef void (*sx_dru_device_destroy_fn)(void* device);
typedef void* (*sx_dru_alloc_fn)(void* device, int32_t size);
typedef void (*sx_dru_free_fn)(void* device, void* pointer);
typedef sx_dru_buffer_t (*sx_dru_buffer_create_fn)(void* device, int32_t size, uint32_t flags);
typedef void (*sx_dru_buffer_release_fn)(void* device, sx_dru_buffer_t buffer);
typedef sx_status_t (*sx_dru_buffer_write_fn)(void* device, sx_dru_buffer_t buffer, const void* source,
                                              int32_t offset, int32_t length);
typedef sx_status_t (*sx_dru_buffer_read_fn)(void* device, sx_dru_buffer_t buffer, void* destination,
                                             int32_t offset, int32_t length);
typedef void* (*sx_dru_buffer_map_fn)(void* device, sx_dru_buffer_t buffer, uint8_t read);
typedef void (*sx_dru_buffer_unmap_fn)(void* device, sx_dru_buffer_t buffer, uint8_t write);
typedef int32_t (*sx_dru_buffer_size_fn)(void* device, sx_dru_buffer_t buffer);
typedef sx_status_t (*sx_dru_list_devices_fn)(char*** out_strings, int32_t* out_count);
typedef void (*sx_dru_free_device_list_fn)(char** strings, int32_t count);

typedef struct sx_dru_device_interface_t {
  /* Opens device `number` of the kind (CPU: thread count, 0 the default;
   * GPU: device index) and gives its device state. Records its own
   * messages on failure. */
  sx_dru_device_create_fn device_create[SX_DRU_DEVICE_SLOTS];
  /* Frees the device state and everything it owns; NULL is ignored. */
  sx_dru_device_destroy_fn destroy[SX_DRU_DEVICE_SLOTS];
  /* Host-visible memory for runtime records (contexts, host records), or
   * NULL; nothing recorded. */
  sx_dru_alloc_fn alloc[SX_DRU_DEVICE_SLOTS];
  /* Releases memory from alloc; NULL is ignored. */
  sx_dru_free_fn free[SX_DRU_DEVICE_SLOTS];
  /* A new buffer of `size` bytes with `flags`, contents undefined, or NULL. */
  sx_dru_buffer_create_fn buffer_create[SX_DRU_DEVICE_SLOTS];
  /* Frees a buffer; NULL is ignored. */
  sx_dru_buffer_release_fn buffer_release[SX_DRU_DEVICE_SLOTS];
  /* Copies `length` bytes from host memory into the buffer at `offset`. */
  sx_dru_buffer_write_fn buffer_write[SX_DRU_DEVICE_SLOTS];
  /* Copies `length` bytes from the buffer at `offset` into host memory. */
  sx_dru_buffer_read_fn buffer_read[SX_DRU_DEVICE_SLOTS];
  /* A host view of the whole buffer, or NULL; `read` 1: the view shows the
   * device contents, 0: the caller only writes. */
  sx_dru_buffer_map_fn buffer_map[SX_DRU_DEVICE_SLOTS];
  /* Ends a view; `write` 1 copies the view back to the device. */
  sx_dru_buffer_unmap_fn buffer_unmap[SX_DRU_DEVICE_SLOTS];
  /* Size of the buffer in bytes. */
  sx_dru_buffer_size_fn buffer_size[SX_DRU_DEVICE_SLOTS];
  /* One allocated NUL-terminated line per device of the kind. */
  sx_dru_list_devices_fn list_devices[SX_DRU_DEVICE_SLOTS];
  /* Frees what list_devices gave; a NULL array is ignored. */
  sx_dru_free_device_list_fn free_device_list[SX_DRU_DEVICE_SLOTS];
} sx_dru_device_interface_t;

/* The registered back ends (devices.cpp). */
extern const sx_dru_device_interface_t sx_dru_devices;

/* Kind-level helpers for callers that hold a kind and a device state. */
void* sx_dru_map_read(sx_dru_device_kind_t kind, void* device, sx_dru_buffer_t buffer);
void sx_dru_unmap_write(sx_dru_device_kind_t kind, void* device, sx_dru_buffer_t buffer);
void sx_dru_free(sx_dru_device_kind_t kind, void* device, void* pointer);

/* Host work between operators (the vocoder's output stage) on the CPU
 * device's threads: sx_dru_host_threads is the number of threads a split
 * of runs of `task` over `work` steps can use (the CPU device's thread
 * count when it has workers and finds sharing such runs worth it, else 1);
 * sx_dru_host_run runs task(record, i) for i in [0, tasks) and returns when
 * all are done, on the CPU device's workers and the calling thread, or one
 * after the other on the calling thread (other kinds, or no workers). */
int32_t sx_dru_host_threads(sx_dru_device_kind_t kind, void* device, void (*task)(void* record, size_t i),
                            int64_t work);
void sx_dru_host_run(sx_dru_device_kind_t kind, void* device, size_t tasks, void (*task)(void* record, size_t i),
                     void* record, int64_t work);

/* ------------------------------------------------------------------------
 * Operators */

typedef uint32_t sx_dru_op_t;
enum {
#define SX_DRU_OP(number, NAME, stem, kind) SX_DRU_OP_##NAME = number,
#include "dru/ops.inc"
#undef SX_DRU_OP
  SX_DRU_OP_COUNT
};

/* ------------------------------------------------------------------------
 * Compute context */

enum { SX_DRU_CACHE_SLOTS = 64 };

/* Bytes of scratch buffers the cache keeps between calls: what a forward
 * pass of a long utterance on a realistic model uses over and over (about
 * 121 MB for 12 s of speech on the "bench" preset), with room to spare. A
 * call that needed more gives the excess back at its end
 * (sx_dru_scratch_trim). */
#define SX_DRU_SCRATCH_KEEP_BYTES ((int64_t)128 << 20)

/* flags bit 0: run every operator as its reference implementation. The
 * runtime never sets it. */
#define SX_DRU_CONTEXT_FORCE_REFERENCE 1u

typedef struct sx_dru_cache_slot_t {
  sx_dru_buffer_t buffer; /* NULL: empty slot */
  int32_t age;            /* releases since the buffer was put here */
} sx_dru_cache_slot_t;

typedef struct sx_dru_context_t {
  sx_dru_device_kind_t kind; /* fixed at creation */
  void* device;              /* the kind's device state, owned */
  uint32_t flags;
  int32_t refcount;
  void* op_state[SX_DRU_OP_COUNT]; /* filled by the init hooks, else NULL */
  sx_dru_cache_slot_t cache[SX_DRU_CACHE_SLOTS];
} sx_dru_context_t;

/* Parses a device string ("best", or a prefix of "cpu" or "gpu" with an
 * optional ":number") and opens the device and a context on it. "best"
 * opens `fallback` (with "gpu" as its own fallback), then "cpu". `*out` is
 * written only on success; the caller holds the one reference.
 * Statuses: 0; 3 for a NULL or unparsable string (entry 100 for NULL, 802
 * for a name that is neither device, nothing for a bad number); the device's
 * or context's status otherwise, with entry 300 pushed. */
sx_status_t sx_dru_context_open(const char* device_string, const char* fallback, sx_dru_context_t** out);

/* Wraps an opened device state in a new context with one reference and runs
 * the operators' init hooks. On failure the device is left to the caller. */
sx_status_t sx_dru_context_create(sx_dru_device_kind_t kind, void* device, sx_dru_context_t** out);

/* Releases the cached buffers, runs the deinit hooks, frees the context and
 * destroys its device. Use sx_dru_context_release instead when the context
 * may have other holders. NULL is ignored. */
void sx_dru_context_destroy(sx_dru_context_t* context);

/* Adds a holder. Returns the context for convenience. */
sx_dru_context_t* sx_dru_context_retain(sx_dru_context_t* context);
/* Drops a holder; destroys the context when none is left. NULL is ignored. */
void sx_dru_context_release(sx_dru_context_t* context);

/* Context-level forms of the device operations. */
void* sx_dru_memory_alloc(sx_dru_context_t* context, int32_t size);
/* (Memory and buffer allocations count for the library's allocation test
 * hook, sx_vesk_test_fail_allocation in base/memory.h.) */
void sx_dru_memory_free(sx_dru_context_t* context, void* pointer);
sx_dru_buffer_t sx_dru_buffer_create(sx_dru_context_t* context, int32_t size, uint32_t flags);
void sx_dru_buffer_release(sx_dru_context_t* context, sx_dru_buffer_t buffer);
sx_status_t sx_dru_buffer_write(sx_dru_context_t* context, sx_dru_buffer_t buffer, const void* source,
                                int32_t offset, int32_t length);
sx_status_t sx_dru_buffer_read(sx_dru_context_t* context, sx_dru_buffer_t buffer, void* destination,
                               int32_t offset, int32_t length);
void* sx_dru_buffer_map(sx_dru_context_t* context, sx_dru_buffer_t buffer, uint8_t read);
void sx_dru_buffer_unmap(sx_dru_context_t* context, sx_dru_buffer_t buffer, uint8_t write);
int32_t sx_dru_buffer_size(sx_dru_context_t* context, sx_dru_buffer_t buffer);

/* A device buffer holding a host record's bytes. On the CPU a borrowed
 * record with data is returned itself (used in place; releasing it is a
 * no-op). A record without data gives an uninitialised buffer of its size.
 * NULL with entry 804 when the buffer cannot be made, with entry 310 when
 * the write fails. Release the result with sx_dru_buffer_release. */
sx_dru_buffer_t sx_dru_buffer_upload(sx_dru_context_t* context, const sx_dru_host_buffer_t* host);

/* A host record of `length` bytes (data zeroed, flags BORROWED), record and
 * data from the kind's alloc; NULL when memory runs out or length < 0,
 * nothing recorded. Free with sx_dru_host_buffer_free. */
sx_dru_host_buffer_t* sx_dru_host_buffer_create(sx_dru_context_t* context, int32_t length);
/* sx_dru_host_buffer_create without clearing the data: for a caller that
 * writes every byte at once. */
sx_dru_host_buffer_t* sx_dru_host_buffer_alloc(sx_dru_context_t* context, int32_t length);
/* A host record over `length` bytes at `data`, which lie inside a block
 * the caller owns and frees after the record (flags BORROWED | PLACED); the
 * record from the kind's alloc, NULL when memory runs out or length < 0,
 * nothing recorded. */
sx_dru_host_buffer_t* sx_dru_host_buffer_place(sx_dru_context_t* context, void* data, int32_t length);
/* Frees a host record's data (unless PLACED) and the record; NULL is
 * ignored. */
void sx_dru_host_buffer_free(sx_dru_context_t* context, sx_dru_host_buffer_t* host);

/* ------------------------------------------------------------------------
 * Scratch-buffer cache */

/* A buffer of at least `size` bytes with stale contents: the first cached
 * buffer of exactly that size, else the smallest larger one, else a new
 * buffer (NULL when that fails, nothing recorded). */
sx_dru_buffer_t sx_dru_scratch_acquire(sx_dru_context_t* context, int32_t size);
/* sx_dru_scratch_acquire with size 4. */
sx_dru_buffer_t sx_dru_scratch_acquire4(sx_dru_context_t* context);
/* Gives a buffer to the cache, evicting the oldest when all slots are full.
 * Buffers otherwise stay until the context is destroyed or a trim drops
 * them. NULL and borrowed host records are ignored. */
void sx_dru_scratch_release(sx_dru_context_t* context, sx_dru_buffer_t buffer);
/* Releases cached buffers, the largest first, until the cache holds at most
 * SX_DRU_SCRATCH_KEEP_BYTES. Called at the end of a call that uses the
 * cache, so that one long call does not keep its working memory for good. */
void sx_dru_scratch_trim(sx_dru_context_t* context);

/* ------------------------------------------------------------------------
 * Dispatch and implementation tables */

/* Portable reference implementation: (context, parameter record). */
typedef sx_status_t (*sx_dru_ref_fn)(sx_dru_context_t* context, const void* params);
/* Device implementation: (device state, the operator's op_state, record);
 * 0 done, 3 declined (the reference runs instead), anything else fails. */
typedef sx_status_t (*sx_dru_op_fn)(void* device, void* op_state, const void* params);
/* Per-operator state hooks of a device kind. */
typedef sx_status_t (*sx_dru_op_init_fn)(void* device, void** op_state);
typedef void (*sx_dru_op_deinit_fn)(void* device, void* op_state);

typedef struct sx_dru_op_descriptor_t {
  sx_dru_op_fn device[SX_DRU_DEVICE_SLOTS]; /* indexed by kind; NULL: none */
} sx_dru_op_descriptor_t;

typedef struct sx_dru_op_hooks_t {
  sx_dru_op_init_fn init[SX_DRU_DEVICE_SLOTS];
} sx_dru_op_hooks_t;

typedef struct sx_dru_op_unhooks_t {
  sx_dru_op_deinit_fn deinit[SX_DRU_DEVICE_SLOTS];
} sx_dru_op_unhooks_t;

extern const char* const sx_dru_op_names[SX_DRU_OP_COUNT]; /* "ADD_F32", ... */
extern const sx_dru_ref_fn sx_dru_op_reference_table[SX_DRU_OP_COUNT];
extern const sx_dru_op_descriptor_t sx_dru_op_descriptors[SX_DRU_OP_COUNT];
extern const sx_dru_op_hooks_t sx_dru_op_init_hooks[SX_DRU_OP_COUNT];
extern const sx_dru_op_unhooks_t sx_dru_op_deinit_hooks[SX_DRU_OP_COUNT];

/* sx_dru_context_create with explicit hook tables (the test hook behind
 * it). A failing init hook records entry 801 and undoes the states made so
 * far with their deinit hooks, latest first. */
sx_status_t sx_dru_context_create_with_hooks(sx_dru_device_kind_t kind, void* device,
                                             const sx_dru_op_hooks_t* init_hooks,
                                             const sx_dru_op_unhooks_t* deinit_hooks, sx_dru_context_t** out);

/* Runs operator `op` with its parameter record on the context's device:
 * the device implementation when there is one and the context does not force
 * the reference, and the reference when there is none or it declines (3).
 * Nothing is validated: the record must describe views inside its buffers.
 * Returns 3 for an operator number outside the table. */
sx_status_t sx_dru_run_op(sx_dru_context_t* context, sx_dru_op_t op, const void* params);

/* One step of an operator sequence: the operator and its parameter record. */
typedef struct sx_dru_step_t {
  sx_dru_op_t op;
  const void* params;
} sx_dru_step_t;

/* Runs `count` steps in order, each as sx_dru_run_op runs it, stopping at
 * the first status that is not 0 and returning it. Where the context's
 * device has a fused kernel for the whole sequence it may run that instead
 * (never with FORCE_REFERENCE; a fused kernel that declines, status 3, falls
 * back to the steps): the final contents of every buffer the sequence writes
 * are then the same bits, except buffers that only carry values from one
 * step to a later one, whose contents are left undefined. Fused sequences:
 *   CPU, with the vector convolution kernels (SSE4.1 and up):
 *   - CONV1D_I8 into sums s, ADD_BIAS_I32 on s in place, I32_TO_I16 of all
 *     of s into another buffer (s undefined afterwards);
 *   - CONV1D_I8 into s, I32_TO_F32 of all of s in place, MUL_ROW_F32 by
 *     one value, ADD_ROW_F32 of one row (a convolution layer's output);
 *   - CONV1D_I8 into s, I32_TO_F32, MUL_SCALAR_F32, ADD_ROW_F32,
 *     MUL_ROW_F32 on s in place, ADD_F32 of s into another buffer h in
 *     place (s undefined afterwards; a residual block's output). */
sx_status_t sx_dru_run_sequence(sx_dru_context_t* context, const sx_dru_step_t* steps, int32_t count);

/* The dispatch with explicit tables (the test hook behind sx_dru_run_op). */
sx_status_t sx_dru_run_op_with(sx_dru_context_t* context, sx_dru_op_t op, const void* params,
                               const sx_dru_op_descriptor_t* descriptors, const sx_dru_ref_fn* references);

#ifdef __cplusplus
}
#endif

#endif /* SX_DRU_DRU_H */
