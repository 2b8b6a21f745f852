/* The CUDA device (kind 1): device selection with its compatibility test,
 * the properties snapshot, device buffers with host mirrors, and the GPU
 * listing. The compute runtime reaches it through slot 1 of the device
 * tables (devices.cpp) and through sx_dru_cuda_device_create, which opens
 * "gpu[:N]".
 *
 * Every message is pushed with an empty site and line 0. After any failed
 * runtime call the runtime's last error is read (and so cleared, unless it
 * is a sticky error: those stay for the rest of the process and every later
 * call fails; nothing here recovers from them).
 *
 * All device work goes to the legacy default stream (stream 0), which
 * orders kernels, stream-ordered allocations and frees; the blocking copies
 * of write, read, map and unmap wait for that earlier work, so the host sees
 * results without an explicit synchronisation.
 *
 * The CUDA current device is a per-thread setting. Every entry point that
 * holds the device state and calls the runtime first makes the device
 * current again (sx_dru_cuda_device_select), so a context may be driven
 * from any one thread at a time, not only from the one that opened it. */
#ifndef SX_DRU_CUDA_CUDA_DEVICE_H
#define SX_DRU_CUDA_CUDA_DEVICE_H

#include <stdint.h>

#include "dru/dru.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { SX_DRU_CUDA_STREAMS = 8 };

/* Snapshot of the device taken at creation. The error texts belong to the
 * runtime and are never freed. Only the warp size (not kept) and the
 * maximum grid x dimension take part in the compatibility test. */
typedef struct sx_dru_cuda_properties_t {
  const char* properties_error;   /* NULL unless the properties query failed */
  int32_t major;                  /* compute capability */
  int32_t minor;
  int32_t driver_version;         /* as cudaDriverGetVersion gives it */
  const char* driver_error;       /* NULL unless that query failed */
  int32_t runtime_version;        /* as cudaRuntimeGetVersion gives it */
  const char* runtime_error;      /* NULL unless that query failed */
  uint64_t total_memory;          /* bytes of global memory */
  int32_t multiprocessors;
  int32_t max_threads_per_multiprocessor;
  int32_t max_threads_per_block;
  int32_t shared_memory_per_block;          /* bytes */
  int32_t shared_memory_per_multiprocessor; /* bytes */
  int32_t max_block[3];           /* x, y, z */
  int32_t max_grid[3];            /* x, y, z */
} sx_dru_cuda_properties_t;

/* The device state of a kind-1 context. */
typedef struct sx_dru_cuda_device_t {
  int32_t index;                         /* as the runtime reports it after selection */
  sx_dru_cuda_properties_t* properties;  /* owned */
  void** streams;                        /* owned: SX_DRU_CUDA_STREAMS stream handles, created
                                            and destroyed with the device, never used */
  /* A host-to-device copy of an unmap failed (unmap cannot report it): the
   * next buffer write, read or map, or the next operator, of this device
   * reports 826 and status 7 and clears it. */
  sx_status_t pending;
} sx_dru_cuda_device_t;

/* What an sx_dru_buffer_t of kind 1 points to. */
typedef struct sx_dru_cuda_buffer_t {
  void* device_memory;  /* at least one byte, from the stream-ordered allocator */
  int32_t size;         /* bytes, as requested (0 allowed) */
  uint32_t flags;       /* stored, never read */
  int32_t map_count;    /* outstanding maps */
  void* mirror;         /* host copy of the whole buffer while map_count > 0 */
} sx_dru_cuda_buffer_t;

/* ------------------------------------------------------------------------
 * Device life */

/* Opens CUDA device `index`: device count, selection, the compatibility
 * kernel, the properties check and 8 streams. On success `*out_device` is an
 * sx_dru_cuda_device_t; on failure nothing is handed out or left allocated.
 * Statuses: 0; 1 with 200 (memory); 3 with 821 (index >= device count);
 * 7 with 820 (count, selection; a negative index fails here), 822 (the
 * kernel cannot run: the runtime's text), 823 (properties unsuitable), 829
 * (streams). */
sx_status_t sx_dru_cuda_device_create(int32_t index, void** out_device);
/* Destroys the streams and frees the properties and the record. NULL is
 * ignored. */
void sx_dru_cuda_device_destroy(void* device);
/* The properties snapshot of device `index`: status 0, or 1 with 200, or 7
 * with 823 (warp size not 32, maximum grid x below 65,535; a failed query
 * ends here). `*out` is NULL on failure. Free the record with free(). */
sx_status_t sx_dru_cuda_properties_create(int32_t index, sx_dru_cuda_properties_t** out);

/* ------------------------------------------------------------------------
 * Slot 1 of the device tables */

void* sx_dru_cuda_alloc(void* device, int32_t size);
void sx_dru_cuda_free(void* device, void* pointer);
/* NULL with 825 when device memory cannot be had, NULL without a message
 * when the host record cannot, NULL with 820 when the device cannot be
 * selected. */
sx_dru_buffer_t sx_dru_cuda_buffer_create(void* device, int32_t size, uint32_t flags);
/* Frees the device memory (stream-ordered), the mirror of a buffer still
 * mapped, and the record. NULL is ignored. */
void sx_dru_cuda_buffer_release(void* device, sx_dru_buffer_t buffer);
/* Blocking copies; 7 with 826 (write) or 827 (read), or with the pending
 * unmap failure's 826, or with 820. Offsets and lengths are the caller's
 * to keep inside the buffer. */
sx_status_t sx_dru_cuda_buffer_write(void* device, sx_dru_buffer_t buffer, const void* source, int32_t offset,
                                     int32_t length);
sx_status_t sx_dru_cuda_buffer_read(void* device, sx_dru_buffer_t buffer, void* destination, int32_t offset,
                                    int32_t length);
/* The buffer's host mirror (one per buffer, shared by nested maps). With
 * `read` the whole buffer is copied into it. NULL when the mirror cannot be
 * allocated (no message), the copy fails (827), the device cannot be
 * selected (820) or an unmap failure is pending (826); the buffer's map
 * state is then as before the call. */
void* sx_dru_cuda_buffer_map(void* device, sx_dru_buffer_t buffer, uint8_t read);
/* Ends one map; with `write` the whole mirror is copied to the device first
 * (a failure is pushed as 826 and kept pending in the device record). The
 * last unmap frees the mirror. An unmap of an unmapped buffer does nothing. */
void sx_dru_cuda_buffer_unmap(void* device, sx_dru_buffer_t buffer, uint8_t write);
int32_t sx_dru_cuda_buffer_size(void* device, sx_dru_buffer_t buffer);
/* One line "gpu:%d - %s" (index, device name) per CUDA device. A device
 * count that cannot be read (no driver) gives status 0 and no lines, with
 * 820 left on the error stack; no device gives status 0, NULL and 0 without
 * allocating. A failed properties query: 7 with 820; memory: 1 with 200;
 * nothing is handed out on failure. */
sx_status_t sx_dru_cuda_list_devices(char*** out_strings, int32_t* out_count);
void sx_dru_cuda_free_device_list(char** strings, int32_t count);

/* ------------------------------------------------------------------------
 * Slot 1 of the operator descriptors: one wrapper per operator,
 * sx_dru_cuda_<stem> (device state, per-operator state (unused), parameter
 * record), in the module src/dru/cuda/<stem>.cu with its kernels. Each
 * makes the device current and reports a pending failure, then issues its
 * kernels on stream 0 without waiting: 0 once issued; 7 with 828 when a
 * launch fails (an operator with several launches stops at the first), with
 * 826 for a failed copy (COPY), with 820 or 826 from the entry checks; 3
 * (no message) from DEPTHWISE_CONV_TRANSPOSE1D_I8 alone, for a kernel that
 * is not a multiple of the stride, a stride below 1 or a negative kernel,
 * so that the reference runs. Sizes that give an empty grid or block
 * launch nothing and return 0. */
#define SX_DRU_OP(number, NAME, stem, kind) \
  sx_status_t sx_dru_cuda_##stem(void* device, void* op_state, const void* params);
#include "dru/ops.inc"
#undef SX_DRU_OP

/* ------------------------------------------------------------------------
 * Helpers for every kind-1 entry point (buffers and operator wrappers) */

/* Makes the device current on the calling thread: 0, or 7 with 820. */
sx_status_t sx_dru_cuda_device_select(sx_dru_cuda_device_t* device);
/* sx_dru_cuda_device_select, then the pending unmap failure: 0, or 7 with
 * 820 or 826 (the pending failure is cleared when it is reported). The
 * first call of buffer write, read and map and of every operator. */
sx_status_t sx_dru_cuda_device_enter(sx_dru_cuda_device_t* device);

#ifdef __cplusplus
}
#endif

#endif /* SX_DRU_CUDA_CUDA_DEVICE_H */
