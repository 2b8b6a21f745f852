// The compute context: opening a device string, creation and teardown with
// the per-operator state hooks, reference counting, and the context-level
// buffer functions.
#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>

#include "base/error.h"
#include "base/memory.h"
#include "dru/dru.h"

namespace {

// The kind that "gpu" opens in this build: Metal where the build carries
// the Metal back end (macOS, and the Linux test build configured like it),
// CUDA otherwise.
#if defined(SX_DRU_WITH_METAL)
constexpr sx_dru_device_kind_t kGpuKind = SX_DRU_DEVICE_METAL;
#else
constexpr sx_dru_device_kind_t kGpuKind = SX_DRU_DEVICE_CUDA;
#endif

// Opens a device of `kind` and wraps it in a context. A failing device
// creation records its own messages and then 300 (`device_failure_tags`
// times); a failing context creation destroys the device and records 300.
sx_status_t open_kind(sx_dru_device_kind_t kind, int32_t number, int device_failure_tags,
                      sx_dru_context_t** out) {
  void* device = nullptr;
  sx_status_t status;
  sx_dru_device_create_fn create = sx_dru_devices.device_create[kind];
  if (create == nullptr) {
    // No back end of this kind is built: the device cannot be reached.
    SX_PUSH(SX_ERR_GPU_COMMUNICATE);
    status = SX_STATUS_RUNTIME_ERROR;
  } else {
    status = create(number, &device);
  }
  if (status != SX_STATUS_SUCCESS) {
    for (int i = 0; i < device_failure_tags; ++i) SX_PUSH(SX_ERR_STEP);
    return status;
  }
  status = sx_dru_context_create(kind, device, out);
  if (status != SX_STATUS_SUCCESS) {
    // The failed creation did not take over the device, so it is destroyed here. After a success
    // the context owns it and sx_dru_context_destroy does this instead.
    sx_dru_device_destroy_fn destroy = sx_dru_devices.destroy[kind];
    if (destroy != nullptr) destroy(device);
    SX_PUSH(SX_ERR_STEP);
  }
  return status;
}

}  // namespace

// Splits "name:number" at the first colon, then hands the kind and number to open_kind: "gpu:1"
// gives a name of 3 characters and number 1, and no colon means number 0. `fallback` matters only
// for "best", where it is the device string tried before the CPU.
sx_status_t sx_dru_context_open(const char* device_string, const char* fallback, sx_dru_context_t** out) {
  SX_CHECK_ARG_NOT_NULL(device_string, "device");
  const char* colon = strchr(device_string, ':');
  size_t name_length = strlen(device_string);
  int32_t number = 0;
  if (colon != nullptr) {
    name_length = (size_t)(colon - device_string);
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old value would make
    // a good number look bad. Characters left after the digits, as in "gpu:1x", are refused
    // through `end`.
    errno = 0;
    long long value = strtoll(colon + 1, &end, 10);
    if (errno != 0 || *end != '\0') {
      errno = 0;
      return SX_STATUS_INVALID_ARGUMENT;
    }
    // A number wider than 32 bits is reduced, not refused: "gpu:4294967297" opens number 1.
    number = (int32_t)(uint32_t)(unsigned long long)value;  // the low 32 bits
  }

  // The whole string is compared, so "best:1" does not match here and ends as an unknown device
  // string. The nested call passes "gpu" as its own fallback, so even a fallback of "best" stops
  // recursing after trying "gpu" and then "cpu".
  if (strcmp(device_string, "best") == 0) {
    if (fallback != nullptr && sx_dru_context_open(fallback, "gpu", out) == SX_STATUS_SUCCESS) {
      return SX_STATUS_SUCCESS;
    }
    sx_status_t status = sx_dru_context_open("cpu", nullptr, out);
    if (status != SX_STATUS_SUCCESS) SX_PUSH(SX_ERR_STEP);
    return status;
  }

  // The name selects a device when it is a prefix of the device's name
  // (the empty name included); the CPU is tested first.
  const size_t k = name_length < 4 ? name_length : 4;
  // With k up to 4 the terminator of "cpu" takes part in the comparison, so "cpux" is refused
  // while "c", "cpu" and "cpu:2" match. With k = 0 strncmp compares nothing and returns 0, so ":1"
  // opens the CPU with number 1.
  if (strncmp(device_string, "cpu", k) == 0) return open_kind(SX_DRU_DEVICE_CPU, number, 1, out);
  if (strncmp(device_string, "gpu", k) == 0) return open_kind(kGpuKind, number, 2, out);
  SX_PUSH(SX_ERR_DEVICE_STRING, device_string);
  return SX_STATUS_INVALID_ARGUMENT;
}

sx_status_t sx_dru_context_create(sx_dru_device_kind_t kind, void* device, sx_dru_context_t** out) {
  return sx_dru_context_create_with_hooks(kind, device, sx_dru_op_init_hooks, sx_dru_op_deinit_hooks, out);
}

// Builds the context with a reference count of 1 and one state per operator that has an init hook
// for this kind. `*out` is written only on success, and on failure the device still belongs to the
// caller. `deinit_hooks` serves only to roll back a partial creation; sx_dru_context_destroy reads
// sx_dru_op_deinit_hooks.
sx_status_t sx_dru_context_create_with_hooks(sx_dru_device_kind_t kind, void* device,
                                             const sx_dru_op_hooks_t* init_hooks,
                                             const sx_dru_op_unhooks_t* deinit_hooks, sx_dru_context_t** out) {
  // The record comes from the device's own allocator, so it must go back through the `free` entry
  // of the same kind. The code writes to it directly, so that memory has to be addressable by the
  // host.
  auto* context =
      static_cast<sx_dru_context_t*>(sx_dru_devices.alloc[kind](device, (int32_t)sizeof(sx_dru_context_t)));
  if (context == nullptr) {
    SX_PUSH(SX_ERR_CONTEXT_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  // Zeroing leaves the cache slots without buffers and the states of operators without an init
  // hook null, which is what the teardown loops rely on.
  memset(context, 0, sizeof(*context));
  context->kind = kind;
  context->device = device;
  context->refcount = 1;
  for (sx_dru_op_t op = 0; op < SX_DRU_OP_COUNT; ++op) {
    sx_dru_op_init_fn init = init_hooks[op].init[kind];
    if (init == nullptr) continue;
    sx_status_t status = init(device, &context->op_state[op]);
    if (status != SX_STATUS_SUCCESS) {
      SX_PUSH(SX_ERR_OPERATOR_HOOK, "init");
      // Undo the states the earlier hooks made, latest first.
      for (sx_dru_op_t done = op; done-- > 0;) {
        // The failing operator is not undone: if operator 2 fails, this loop visits 1 and then 0.
        // An init hook that returns an error must therefore release what it had made itself.
        sx_dru_op_deinit_fn deinit = deinit_hooks[done].deinit[kind];
        if (deinit != nullptr) deinit(device, context->op_state[done]);
      }
      sx_dru_devices.free[kind](device, context);
      return status;
    }
  }
  *out = context;
  return SX_STATUS_SUCCESS;
}

// Tears down in reverse order of dependence: cached buffers, operator states from last to first,
// the context record, then the device, which the earlier steps still use. It ignores the reference
// count, so other holders are left with a dangling pointer.
void sx_dru_context_destroy(sx_dru_context_t* context) {
  if (context == nullptr) return;
  // Copied out because the record is freed before the device is destroyed.
  const sx_dru_device_kind_t kind = context->kind;
  void* const device = context->device;
  for (sx_dru_cache_slot_t& slot : context->cache) {
    if (slot.buffer != nullptr) {
      sx_dru_devices.buffer_release[kind](device, slot.buffer);
      slot.buffer = nullptr;
    }
  }
  for (sx_dru_op_t op = SX_DRU_OP_COUNT; op-- > 0;) {
    sx_dru_op_deinit_fn deinit = sx_dru_op_deinit_hooks[op].deinit[kind];
    if (deinit != nullptr) deinit(device, context->op_state[op]);
  }
  sx_dru_devices.free[kind](device, context);
  if (sx_dru_devices.destroy[kind] != nullptr) sx_dru_devices.destroy[kind](device);
}

sx_dru_context_t* sx_dru_context_retain(sx_dru_context_t* context) {
  if (context != nullptr) context->refcount += 1;
  return context;
}

// Creation already counts as one reference, so a context retained once needs two releases before
// it is destroyed.
void sx_dru_context_release(sx_dru_context_t* context) {
  if (context == nullptr) return;
  context->refcount -= 1;
  if (context->refcount <= 0) sx_dru_context_destroy(context);
}

// Consults the test hook first, so an armed test counts this request and can fail it without the
// device being asked. The context record itself is allocated directly from the device table and
// does not pass through here.
void* sx_dru_memory_alloc(sx_dru_context_t* context, int32_t size) {
  if (sx_vesk_allocation_fails()) return nullptr;
  return sx_dru_devices.alloc[context->kind](context->device, size);
}

void sx_dru_memory_free(sx_dru_context_t* context, void* pointer) {
  if (pointer != nullptr) sx_dru_devices.free[context->kind](context->device, pointer);
}

sx_dru_buffer_t sx_dru_buffer_create(sx_dru_context_t* context, int32_t size, uint32_t flags) {
  if (sx_vesk_allocation_fails()) return nullptr;
  return sx_dru_devices.buffer_create[context->kind](context->device, size, flags);
}

void sx_dru_buffer_release(sx_dru_context_t* context, sx_dru_buffer_t buffer) {
  if (buffer != nullptr) sx_dru_devices.buffer_release[context->kind](context->device, buffer);
}

sx_status_t sx_dru_buffer_write(sx_dru_context_t* context, sx_dru_buffer_t buffer, const void* source,
                                int32_t offset, int32_t length) {
  return sx_dru_devices.buffer_write[context->kind](context->device, buffer, source, offset, length);
}

sx_status_t sx_dru_buffer_read(sx_dru_context_t* context, sx_dru_buffer_t buffer, void* destination,
                               int32_t offset, int32_t length) {
  return sx_dru_devices.buffer_read[context->kind](context->device, buffer, destination, offset, length);
}

void* sx_dru_buffer_map(sx_dru_context_t* context, sx_dru_buffer_t buffer, uint8_t read) {
  return sx_dru_devices.buffer_map[context->kind](context->device, buffer, read);
}

void sx_dru_buffer_unmap(sx_dru_context_t* context, sx_dru_buffer_t buffer, uint8_t write) {
  sx_dru_devices.buffer_unmap[context->kind](context->device, buffer, write);
}

int32_t sx_dru_buffer_size(sx_dru_context_t* context, sx_dru_buffer_t buffer) {
  return sx_dru_devices.buffer_size[context->kind](context->device, buffer);
}

// Gives a device buffer with the host record's contents, or null after pushing an error. A
// borrowed record with data is returned as the buffer itself on the CPU, so it must outlive every
// use of the result; otherwise the result is a new buffer that the caller releases.
sx_dru_buffer_t sx_dru_buffer_upload(sx_dru_context_t* context, const sx_dru_host_buffer_t* host) {
  if (host->data != nullptr && (host->flags & SX_DRU_BUFFER_BORROWED) != 0 && context->kind == SX_DRU_DEVICE_CPU) {
    // On the CPU the host record is the buffer; releasing it is a no-op.
    return reinterpret_cast<sx_dru_buffer_t>(const_cast<sx_dru_host_buffer_t*>(host));
  }
  sx_dru_buffer_t buffer = nullptr;
  // Buffer sizes are signed 32-bit, so a host size above INT32_MAX would turn negative in the
  // cast. It leaves `buffer` null and is reported like a failed allocation.
  if (host->size <= (uint32_t)INT32_MAX) {
    buffer = sx_dru_buffer_create(context, (int32_t)host->size, host->flags & ~(SX_DRU_BUFFER_BORROWED | SX_DRU_BUFFER_PLACED));
  }
  if (buffer == nullptr) {
    SX_PUSH(SX_ERR_UPLOAD_MEMORY);
    return nullptr;
  }
  // A host record without data only reserves the buffer; nothing is written to it.
  if (host->data != nullptr && sx_dru_buffer_write(context, buffer, host->data, 0, (int32_t)host->size) != 0) {
    sx_dru_buffer_release(context, buffer);
    SX_PUSH_TAG("5e1b0c9");
    return nullptr;
  }
  return buffer;
}

// Makes two separate allocations, the record and its data, and returns both or neither. The data
// is left uninitialised. The borrowed flag lets sx_dru_buffer_upload use the record without a copy
// on the CPU.
sx_dru_host_buffer_t* sx_dru_host_buffer_alloc(sx_dru_context_t* context, int32_t length) {
  if (length < 0) return nullptr;
  auto* host = static_cast<sx_dru_host_buffer_t*>(sx_dru_memory_alloc(context, sizeof(sx_dru_host_buffer_t)));
  if (host == nullptr) return nullptr;
  void* data = sx_dru_memory_alloc(context, length);
  if (data == nullptr) {
    sx_dru_memory_free(context, host);
    return nullptr;
  }
  host->size = (uint32_t)length;
  host->flags = SX_DRU_BUFFER_BORROWED;
  host->data = data;
  return host;
}

// Allocates only the record around memory the caller supplies. The placed flag makes
// sx_dru_host_buffer_free leave `data` alone, so the caller keeps ownership and must keep it alive
// while the record is used.
sx_dru_host_buffer_t* sx_dru_host_buffer_place(sx_dru_context_t* context, void* data, int32_t length) {
  if (length < 0) return nullptr;
  auto* host = static_cast<sx_dru_host_buffer_t*>(sx_dru_memory_alloc(context, sizeof(sx_dru_host_buffer_t)));
  if (host == nullptr) return nullptr;
  host->size = (uint32_t)length;
  host->flags = SX_DRU_BUFFER_BORROWED | SX_DRU_BUFFER_PLACED;
  host->data = data;
  return host;
}

sx_dru_host_buffer_t* sx_dru_host_buffer_create(sx_dru_context_t* context, int32_t length) {
  sx_dru_host_buffer_t* host = sx_dru_host_buffer_alloc(context, length);
  if (host != nullptr) memset(host->data, 0, (size_t)length);
  return host;
}

// The data goes first because its pointer is stored in the record.
void sx_dru_host_buffer_free(sx_dru_context_t* context, sx_dru_host_buffer_t* host) {
  if (host == nullptr) return;
  if ((host->flags & SX_DRU_BUFFER_PLACED) == 0) sx_dru_memory_free(context, host->data);
  sx_dru_memory_free(context, host);
}
