/* The Metal device (kind 4): the default Metal device with its command
 * queue and the kernel library embedded in the engine, shared-storage
 * buffers, compute pipelines, and the command encoding the Metal operators
 * use.
 *
 * Encoding is batched: each operator opens an encoder on the current
 * command buffer (sx_dru_metal_begin_compute or _begin_blit), binds its
 * arguments and ends it (a dispatch or sx_dru_metal_end_blit). Every fourth
 * ended encoder commits the command buffer without waiting. The host waits
 * only at buffer_write, buffer_read and buffer_map (sx_dru_metal_sync),
 * which commit what is encoded and wait for every committed buffer.
 *
 * GPU failures are detected: no committed command buffer is released before
 * its completion status has been seen. A buffer that ended in error pushes
 * entry 828; the write or read that saw it returns 7 and the map returns
 * NULL. The device then works on.
 *
 * All messages are pushed with an empty site and line 0. One device is
 * driven by one thread at a time. */
#ifndef SX_DRU_METAL_METAL_DEVICE_H
#define SX_DRU_METAL_METAL_DEVICE_H

#include <stddef.h>
#include <stdint.h>

#include "dru/dru.h"
#include "dru/metal/metal_platform.h"

/* Committed command buffers whose status has not been seen yet. The commit
 * rule keeps at most a few (one per four encoders since the last host
 * access); a full list makes the next commit wait for all of them. */
enum { SX_DRU_METAL_MAX_COMMITTED = 16 };

typedef struct sx_dru_metal_device_t {
  id device;  /* MTLDevice, owned */
  id queue;   /* MTLCommandQueue, owned */
  id library; /* MTLLibrary from the embedded image, owned */
  /* Committed command buffers not yet seen complete, oldest first (owned). */
  id committed[SX_DRU_METAL_MAX_COMMITTED];
  uint32_t committed_count;
  uint32_t failed;          /* a failed command buffer seen, not yet reported */
  id command_buffer;  /* the buffer being encoded, or nil (owned) */
  id compute_encoder; /* the open compute encoder, or nil (owned) */
  id blit_encoder;    /* the open blit encoder, or nil (owned) */
  uint32_t ended_encoders; /* ended into command_buffer since its start (0 to 3) */
} sx_dru_metal_device_t;

/* What a sx_dru_buffer_t of kind 4 points to. */
typedef struct sx_dru_metal_buffer_t {
  id buffer;      /* MTLBuffer, shared storage, owned; at least 1 byte */
  int32_t size;   /* bytes as requested (0 is valid) */
  uint32_t flags; /* as given at creation; not read */
} sx_dru_metal_buffer_t;

/* One compute kernel ready to dispatch. */
typedef struct sx_dru_metal_pipeline_t {
  char* name;     /* owned copy of the kernel name */
  id function;    /* MTLFunction, owned */
  id state;       /* MTLComputePipelineState, owned */
} sx_dru_metal_pipeline_t;

/* Per-operator state: the operator's pipelines (three for attention; copy
 * and zero have none). Made and released by the operators' hooks. */
enum { SX_DRU_METAL_MAX_PIPELINES = 3 };
typedef struct sx_dru_metal_op_state_t {
  sx_dru_metal_pipeline_t* pipelines[SX_DRU_METAL_MAX_PIPELINES];
} sx_dru_metal_op_state_t;

/* The kernel library image built into the engine (metal_library.cpp). */
extern const unsigned char sx_dru_metal_library_image[];
extern const size_t sx_dru_metal_library_image_size;

extern "C" {

/* ---- Device life ------------------------------------------------------ */

/* Opens the system default device (index 0 only: any other index gives
 * entry 101 for "device_index" and status 3), its command queue and the
 * library made from the embedded image. Failures: 200/1 (state), 830/7 (no
 * default device), 831/7 (no queue), 832 then 800/7 (library refused); what
 * was made is released and nothing is handed out. */
sx_status_t sx_dru_metal_device_create(int32_t index, void** out_device);
/* Ends any open encoder and releases encoders, command buffers, library,
 * queue and device, then frees the state. Nothing is committed or waited
 * for. NULL is ignored. */
void sx_dru_metal_device_destroy(void* device);

/* A pipeline for the library's kernel `name`. 200/1 when memory runs out;
 * 833/7 when the library has no such function or no pipeline state can be
 * made from it. Nothing is handed out on failure. */
sx_status_t sx_dru_metal_pipeline_create(sx_dru_metal_device_t* device, const char* name,
                                         sx_dru_metal_pipeline_t** out);
/* Releases state and function and frees the record. NULL is ignored. */
void sx_dru_metal_pipeline_destroy(sx_dru_metal_device_t* device, sx_dru_metal_pipeline_t* pipeline);

/* ---- Slot 4 of the device interface ----------------------------------- */

void* sx_dru_metal_alloc(void* device, int32_t size);
void sx_dru_metal_free(void* device, void* pointer);
/* A shared-storage buffer of `size` bytes (0 valid), or NULL with no
 * message (negative size, memory). */
sx_dru_buffer_t sx_dru_metal_buffer_create(void* device, int32_t size, uint32_t flags);
void sx_dru_metal_buffer_release(void* device, sx_dru_buffer_t buffer);
/* Synchronise, then copy. 0, or 7 when a command buffer failed (828). */
sx_status_t sx_dru_metal_buffer_write(void* device, sx_dru_buffer_t buffer, const void* source, int32_t offset,
                                      int32_t length);
sx_status_t sx_dru_metal_buffer_read(void* device, sx_dru_buffer_t buffer, void* destination, int32_t offset,
                                     int32_t length);
/* Synchronise, then the buffer's contents (the memory is shared, so `read`
 * makes no difference); NULL when a command buffer failed (828). */
void* sx_dru_metal_buffer_map(void* device, sx_dru_buffer_t buffer, uint8_t read);
/* Does nothing: what the host wrote through the view is what the GPU sees. */
void sx_dru_metal_buffer_unmap(void* device, sx_dru_buffer_t buffer, uint8_t write);
int32_t sx_dru_metal_buffer_size(void* device, sx_dru_buffer_t buffer);
/* One "gpu:%d - %s" line per Metal device (array position, name). No
 * device: status 0, count 0, NULL array. Memory: 200/1, nothing handed out. */
sx_status_t sx_dru_metal_list_devices(char*** out_strings, int32_t* out_count);
void sx_dru_metal_free_device_list(char** strings, int32_t count);

/* ---- Encoding (used by the Metal operators) ---------------------------- */

/* Makes sure a command buffer (labelled with the pipeline's kernel name
 * when it is new) and a compute encoder exist, and sets the pipeline. */
void sx_dru_metal_begin_compute(sx_dru_metal_device_t* device, const sx_dru_metal_pipeline_t* pipeline);
/* Binds `length` bytes (at most 4096) at argument `index`. */
void sx_dru_metal_set_bytes(sx_dru_metal_device_t* device, const void* bytes, int32_t length, int32_t index);
/* Binds a buffer at a byte offset at argument `index`. */
void sx_dru_metal_set_buffer(sx_dru_metal_device_t* device, sx_dru_buffer_t buffer, int32_t offset,
                             int32_t index);
/* Dispatches a grid of x * y * z threads in threadgroups of (w, m / w, 1),
 * w the pipeline's execution width and m its thread limit, ends the
 * encoder and applies the commit rule. 835/7 without a command buffer or
 * compute encoder. */
sx_status_t sx_dru_metal_dispatch_threads(sx_dru_metal_device_t* device, const sx_dru_metal_pipeline_t* pipeline,
                                          uint32_t x, uint32_t y, uint32_t z);
/* Dispatches count_x * count_y * count_z threadgroups of size_x * size_y *
 * size_z threads, ends the encoder and applies the commit rule. 835/7
 * without a command buffer or compute encoder; 836/7 when the threadgroup
 * exceeds the pipeline's thread limit, the encoder then ended without a
 * dispatch (and counted). */
sx_status_t sx_dru_metal_dispatch_threadgroups(sx_dru_metal_device_t* device,
                                               const sx_dru_metal_pipeline_t* pipeline, uint32_t size_x,
                                               uint32_t size_y, uint32_t size_z, uint32_t count_x,
                                               uint32_t count_y, uint32_t count_z);
/* Makes sure a command buffer and a blit encoder exist. */
void sx_dru_metal_begin_blit(sx_dru_metal_device_t* device);
/* Ends the blit encoder and applies the commit rule; 835/7 without one. */
sx_status_t sx_dru_metal_end_blit(sx_dru_metal_device_t* device);
/* The open blit encoder (nil when none) and a buffer's MTLBuffer. */
id sx_dru_metal_blit_encoder(sx_dru_metal_device_t* device);
id sx_dru_metal_buffer_object(sx_dru_buffer_t buffer);
/* The pipeline state's threadExecutionWidth and maxTotalThreadsPerThreadgroup. */
uint32_t sx_dru_metal_execution_width(sx_dru_metal_device_t* device, const sx_dru_metal_pipeline_t* pipeline);
uint32_t sx_dru_metal_max_threads_per_threadgroup(sx_dru_metal_device_t* device,
                                                  const sx_dru_metal_pipeline_t* pipeline);

/* Host synchronisation: commits the current command buffer and waits for
 * every committed one, checking each status. 0, or 7 with entry 828 when
 * one ended in error. */
sx_status_t sx_dru_metal_sync(sx_dru_metal_device_t* device);

/* Test hook: every host allocation of this back end (device state, buffer
 * and pipeline records, names, device lists, contexts) goes through this
 * malloc-like function; NULL (the default) means malloc. */
extern void* (*sx_dru_metal_host_malloc)(size_t size);
}

#endif /* SX_DRU_METAL_METAL_DEVICE_H */
