// The Metal device: creation and destruction, listing, pipelines, shared
// buffers, command encoding with the commit rule, and host synchronisation.
#include "dru/metal/metal_device.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "base/error.h"
#include "dru/cpu/cpu_device.h"

// Drives a Metal GPU from C++ by sending Objective-C messages directly. Work is recorded through a
// compute or blit encoder into one current command buffer; ending an encoder counts towards a
// commit, and committed buffers are kept until their final status has been read. A failed buffer
// only sets a flag on the device, which the next sync reports and clears. Buffer writes, reads and
// maps sync first, because host and GPU share the same memory. A compute operator calls begin,
// then binds its arguments, then dispatches, and the dispatch ends the encoder.
void* (*sx_dru_metal_host_malloc)(size_t size) = nullptr;

namespace {

// Every selector the device sends, registered once.
struct Selectors {
  SEL release = sel_registerName("release");
  SEL retain = sel_registerName("retain");
  SEL new_command_queue = sel_registerName("newCommandQueue");
  SEL new_library_with_data = sel_registerName("newLibraryWithData:error:");
  SEL new_function_with_name = sel_registerName("newFunctionWithName:");
  SEL new_pipeline_with_function = sel_registerName("newComputePipelineStateWithFunction:error:");
  SEL new_buffer = sel_registerName("newBufferWithLength:options:");
  SEL contents = sel_registerName("contents");
  SEL name = sel_registerName("name");
  SEL utf8_string = sel_registerName("UTF8String");
  SEL string_with_utf8 = sel_registerName("stringWithUTF8String:");
  SEL string_with_c_string = sel_registerName("stringWithCString:encoding:");
  SEL count = sel_registerName("count");
  SEL object_at_index = sel_registerName("objectAtIndex:");
  SEL command_buffer = sel_registerName("commandBuffer");
  SEL set_label = sel_registerName("setLabel:");
  SEL compute_encoder = sel_registerName("computeCommandEncoder");
  SEL blit_encoder = sel_registerName("blitCommandEncoder");
  SEL set_pipeline = sel_registerName("setComputePipelineState:");
  SEL set_bytes = sel_registerName("setBytes:length:atIndex:");
  SEL set_buffer = sel_registerName("setBuffer:offset:atIndex:");
  SEL dispatch_threads = sel_registerName("dispatchThreads:threadsPerThreadgroup:");
  SEL dispatch_threadgroups = sel_registerName("dispatchThreadgroups:threadsPerThreadgroup:");
  SEL end_encoding = sel_registerName("endEncoding");
  SEL commit = sel_registerName("commit");
  SEL wait_until_completed = sel_registerName("waitUntilCompleted");
  SEL status = sel_registerName("status");
  SEL execution_width = sel_registerName("threadExecutionWidth");
  SEL max_threads = sel_registerName("maxTotalThreadsPerThreadgroup");
};

// The selectors are registered on the first call, and C++ makes that initialisation of a local
// static happen once even with several threads. Later calls return the same table.
const Selectors& sel() {
  static const Selectors selectors;
  return selectors;
}

// Accepting null lets the destroy functions run on half-built objects whose remaining fields are
// still zero.
void release(id object) {
  if (object != nullptr) sx_objc_send<void>(object, sel().release);
}

id retain(id object) { return sx_objc_send<id>(object, sel().retain); }

// A class object is itself a message receiver, so the cast lets class methods such as
// stringWithUTF8String: go through the same send helper as instance methods.
id ns_class(const char* name) { return reinterpret_cast<id>(objc_getClass(name)); }

// The hook is looked up on every call, so setting or clearing it takes effect at the next
// allocation. Blocks obtained here are given back with plain free, so a replacement must return
// memory that free accepts.
void* host_malloc(size_t size) {
  return sx_dru_metal_host_malloc != nullptr ? sx_dru_metal_host_malloc(size) : malloc(size);
}

// The zero fill is relied on: creation functions hand partly filled records to their destroy
// functions, which take a null field to mean nothing to release. It also supplies the terminator
// of copied strings.
void* host_calloc(size_t size) {
  void* p = host_malloc(size);
  if (p != nullptr) memset(p, 0, size);
  return p;
}

// Objects autoreleased by the framework live until the scope ends.
class AutoreleasePool {
 public:
  // The token from the push must be popped exactly once, which is why copying is deleted. Anything
  // autoreleased inside the scope that has to outlive it needs its own retain.
  AutoreleasePool() : pool_(objc_autoreleasePoolPush()) {}
  ~AutoreleasePool() { objc_autoreleasePoolPop(pool_); }
  AutoreleasePool(const AutoreleasePool&) = delete;
  AutoreleasePool& operator=(const AutoreleasePool&) = delete;

 private:
  void* pool_;
};

void push(const sx_error_t& entry) { sx_error_push_at("", 0, &entry); }

// Only these two states mean the GPU is done with a buffer; in any other state its outcome is
// still open and the buffer has to stay in the committed list.
bool is_final(sx_ns_uinteger_t status) {
  return status == SX_MTL_COMMAND_BUFFER_COMPLETED || status == SX_MTL_COMMAND_BUFFER_ERROR;
}

// Releases a committed buffer whose status is final, remembering an error.
void retire(sx_dru_metal_device_t* d, id buffer) {
  // The flag is sticky: later successful buffers do not clear it, so an error found while making
  // room in the list still reaches the next sync.
  if (sx_objc_send<sx_ns_uinteger_t>(buffer, sel().status) == SX_MTL_COMMAND_BUFFER_ERROR) d->failed = 1;
  release(buffer);
}

// Drops the committed buffers that have finished, keeping the order of the rest.
void retire_finished(sx_dru_metal_device_t* d) {
  // Compacts in place: with finished, running, finished, running, the two running buffers move to
  // slots 0 and 1, slots 2 and 3 become null and the count drops to 2. Order matters because slot
  // 0 is taken as the oldest and the last slot as the newest.
  uint32_t kept = 0;
  for (uint32_t i = 0; i < d->committed_count; ++i) {
    id buffer = d->committed[i];
    if (is_final(sx_objc_send<sx_ns_uinteger_t>(buffer, sel().status))) {
      retire(d, buffer);
    } else {
      d->committed[kept++] = buffer;
    }
  }
  for (uint32_t i = kept; i < d->committed_count; ++i) d->committed[i] = nullptr;
  d->committed_count = kept;
}

// Commits the current command buffer (no wait) and keeps it until its
// status has been seen.
void commit_current(sx_dru_metal_device_t* d) {
  // Nothing has been encoded since the last commit, so there is nothing to send. Sync relies on
  // this when ending an open encoder has already triggered the commit.
  if (d->command_buffer == nullptr) return;
  sx_objc_send<void>(d->command_buffer, sel().commit);
  // Finished buffers are dropped first, so the blocking wait below happens only when every slot is
  // held by work still seen as running.
  retire_finished(d);
  if (d->committed_count == SX_DRU_METAL_MAX_COMMITTED) {
    // Full: the oldest must finish before another is kept.
    id oldest = d->committed[0];
    sx_objc_send<void>(oldest, sel().wait_until_completed);
    retire(d, oldest);
    memmove(d->committed, d->committed + 1, (SX_DRU_METAL_MAX_COMMITTED - 1) * sizeof(id));
    d->committed_count -= 1;
  }
  // Ownership moves from the current slot to the list without another retain; retire or the
  // device's destruction gives up that reference. Clearing the current slot makes the next begin
  // call open a fresh command buffer.
  d->committed[d->committed_count++] = d->command_buffer;
  d->command_buffer = nullptr;
  d->ended_encoders = 0;
}

// The commit rule, after every ended encoder: the fourth commits.
void encoder_done(sx_dru_metal_device_t* d) {
  // The count restarts at 0 with each commit: encoders ending at 0, 1 and 2 only raise it, and the
  // one ending at 3 commits. This hands work to the GPU early without paying for a commit per
  // operator.
  const uint32_t before = d->ended_encoders;
  d->ended_encoders = before + 1;
  if (before >= 3) commit_current(d);
}

// Takes the address of the device's field so that it can be cleared, which makes the next begin
// call open a new encoder. On return the current command buffer may be gone too, if this was the
// fourth encoder, so callers must not keep using it.
void end_encoder(sx_dru_metal_device_t* d, id* encoder) {
  sx_objc_send<void>(*encoder, sel().end_encoding);
  release(*encoder);
  *encoder = nullptr;
  encoder_done(d);
}

// Only a newly opened buffer gets the label, so it carries the name of the first pipeline encoded
// into it, or none when a blit opened it.
void ensure_command_buffer(sx_dru_metal_device_t* d, const char* label) {
  if (d->command_buffer != nullptr) return;
  // The commandBuffer method returns an autoreleased object; without the retain it would die with
  // the caller's pool while later operators still encode into it.
  d->command_buffer = retain(sx_objc_send<id>(d->queue, sel().command_buffer));
  if (label != nullptr) {
    id text = sx_objc_send<id, const char*, sx_ns_uinteger_t>(ns_class("NSString"), sel().string_with_c_string,
                                                               label, SX_NS_ASCII_STRING_ENCODING);
    sx_objc_send<void, id>(d->command_buffer, sel().set_label, text);
  }
}

sx_dru_metal_device_t* as_device(void* device) { return static_cast<sx_dru_metal_device_t*>(device); }
// The public handle is simply the address of the record made by buffer_create, so this cast is
// valid for such handles alone.
sx_dru_metal_buffer_t* as_buffer(sx_dru_buffer_t buffer) { return reinterpret_cast<sx_dru_metal_buffer_t*>(buffer); }

// Gives the host address of the shared storage without waiting for the GPU; the callers here sync
// beforehand.
uint8_t* contents(sx_dru_buffer_t buffer) {
  return static_cast<uint8_t*>(sx_objc_send<void*>(as_buffer(buffer)->buffer, sel().contents));
}

// Ends whichever encoder is open, so the command buffer can be committed.
void end_open_encoders(sx_dru_metal_device_t* d) {
  if (d->compute_encoder != nullptr) end_encoder(d, &d->compute_encoder);
  if (d->blit_encoder != nullptr) end_encoder(d, &d->blit_encoder);
}

}  // namespace

// ---- Device life -----------------------------------------------------------

sx_status_t sx_dru_metal_device_create(int32_t index, void** out_device) {
  *out_device = nullptr;
  // Creation uses the system default device, so index 0 is the one accepted value, even where the
  // listing shows more devices.
  if (index != 0) {
    sx_error_push_at("", 0, &SX_ERR_ARG_INVALID, "device_index");
    return SX_STATUS_INVALID_ARGUMENT;
  }
  auto* d = static_cast<sx_dru_metal_device_t*>(host_calloc(sizeof(sx_dru_metal_device_t)));
  if (d == nullptr) {
    push(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  // Each step below runs only while the status is still success, so every failure after the
  // allocation ends in the single cleanup at the bottom.
  sx_status_t status = SX_STATUS_SUCCESS;
  d->device = MTLCreateSystemDefaultDevice();
  if (d->device == nullptr) {
    push(SX_ERR_METAL_DEVICE);
    status = SX_STATUS_RUNTIME_ERROR;
  }
  if (status == SX_STATUS_SUCCESS) {
    d->queue = sx_objc_send<id>(d->device, sel().new_command_queue);
    if (d->queue == nullptr) {
      push(SX_ERR_METAL_DEVICE_LIST);
      status = SX_STATUS_RUNTIME_ERROR;
    }
  }
  if (status == SX_STATUS_SUCCESS) {
    // The default destructor copies the bytes.
    dispatch_data_t data = dispatch_data_create(sx_dru_metal_library_image, sx_dru_metal_library_image_size,
                                                sx_dru_metal_main_queue(), nullptr);
    id error = nullptr;  // not looked at
    d->library = sx_objc_send<id, id, id*>(d->device, sel().new_library_with_data, reinterpret_cast<id>(data),
                                           &error);
    // Drops this function's own reference, on success and failure alike.
    dispatch_release(data);
    if (d->library == nullptr) {
      push(SX_ERR_METAL_LIBRARY);
      push(SX_ERR_DEVICE_LIST);
      status = SX_STATUS_RUNTIME_ERROR;
    }
  }
  if (status != SX_STATUS_SUCCESS) {
    // Works on a partly built device, since fields not reached yet are null from the zeroed
    // allocation.
    sx_dru_metal_device_destroy(d);
    return status;
  }
  *out_device = d;
  return SX_STATUS_SUCCESS;
}

// Does not wait for committed buffers and does not report their errors. A caller that needs the
// results or the status must sync first.
void sx_dru_metal_device_destroy(void* device) {
  sx_dru_metal_device_t* d = as_device(device);
  if (d == nullptr) return;
  // An encoder must be ended before it is released; the encoded work is
  // dropped with the uncommitted command buffer.
  if (d->compute_encoder != nullptr) sx_objc_send<void>(d->compute_encoder, sel().end_encoding);
  if (d->blit_encoder != nullptr) sx_objc_send<void>(d->blit_encoder, sel().end_encoding);
  release(d->compute_encoder);
  release(d->blit_encoder);
  release(d->command_buffer);
  for (uint32_t i = 0; i < d->committed_count; ++i) release(d->committed[i]);
  release(d->library);
  release(d->queue);
  release(d->device);
  free(d);
}

// ---- Listing ---------------------------------------------------------------

sx_status_t sx_dru_metal_list_devices(char*** out_strings, int32_t* out_count) {
  *out_strings = nullptr;
  *out_count = 0;
  // The UTF-8 pointers belong to autoreleased strings, so the pool has to stay open until the last
  // name has been formatted.
  AutoreleasePool pool;  // the device names
  // A Copy function returns an owned array, hence the release on every way out; the devices taken
  // from it are only borrowed.
  id devices = MTLCopyAllDevices();
  const sx_ns_uinteger_t count = sx_objc_send<sx_ns_uinteger_t>(devices, sel().count);
  if (count == 0) {
    release(devices);
    return SX_STATUS_SUCCESS;
  }
  auto* strings = static_cast<char**>(host_calloc(count * sizeof(char*)));
  if (strings == nullptr) {
    release(devices);
    push(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  for (sx_ns_uinteger_t i = 0; i < count; ++i) {
    id device = sx_objc_send<id, sx_ns_uinteger_t>(devices, sel().object_at_index, i);
    const char* name = sx_objc_send<const char*>(sx_objc_send<id>(device, sel().name), sel().utf8_string);
    if (name == nullptr) name = "";
    // The first snprintf measures and the second writes. For index 0 and a five-character name the
    // length is 13, so 14 bytes are allocated to hold the terminator. A negative length is treated
    // like a failed allocation.
    const int length = snprintf(nullptr, 0, "gpu:%d - %s", (int)i, name);
    strings[i] = length < 0 ? nullptr : static_cast<char*>(host_calloc((size_t)length + 1));
    if (strings[i] == nullptr) {
      // Entries 0 to i - 1 are filled at this point, so i is exactly the number of strings to
      // free.
      sx_dru_metal_free_device_list(strings, (int32_t)i);
      release(devices);
      push(SX_ERR_NO_MEMORY);
      return SX_STATUS_OUT_OF_MEMORY;
    }
    snprintf(strings[i], (size_t)length + 1, "gpu:%d - %s", (int)i, name);
  }
  release(devices);
  *out_strings = strings;
  *out_count = (int32_t)count;
  return SX_STATUS_SUCCESS;
}

void sx_dru_metal_free_device_list(char** strings, int32_t count) {
  // The same layout as the CPU's list: malloc'd strings in a malloc'd array.
  sx_dru_cpu_free_device_list(strings, count);
}

// ---- Pipelines -------------------------------------------------------------

sx_status_t sx_dru_metal_pipeline_create(sx_dru_metal_device_t* device, const char* name,
                                         sx_dru_metal_pipeline_t** out) {
  *out = nullptr;
  auto* p = static_cast<sx_dru_metal_pipeline_t*>(host_calloc(sizeof(sx_dru_metal_pipeline_t)));
  const size_t length = strlen(name);
  if (p != nullptr) p->name = static_cast<char*>(host_calloc(length + 1));
  if (p == nullptr || p->name == nullptr) {
    // No Metal object exists yet and the name is null if the record is not, so freeing the record
    // is enough.
    free(p);
    push(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  // Copies without the terminator, which the zeroed allocation of length + 1 bytes already
  // provides.
  memcpy(p->name, name, length);
  {
    AutoreleasePool pool;  // the function's name string
    id text = sx_objc_send<id, const char*>(ns_class("NSString"), sel().string_with_utf8, name);
    p->function = sx_objc_send<id, id>(device->library, sel().new_function_with_name, text);
    // A name the library does not hold gives a null function. The state then stays null as well,
    // so both failures share the error path below.
    if (p->function != nullptr) {
      id error = nullptr;  // not looked at
      p->state = sx_objc_send<id, id, id*>(device->device, sel().new_pipeline_with_function, p->function, &error);
    }
  }
  if (p->state == nullptr) {
    sx_dru_metal_pipeline_destroy(device, p);
    push(SX_ERR_METAL_PIPELINE);
    return SX_STATUS_RUNTIME_ERROR;
  }
  *out = p;
  return SX_STATUS_SUCCESS;
}

void sx_dru_metal_pipeline_destroy(sx_dru_metal_device_t* device, sx_dru_metal_pipeline_t* pipeline) {
  if (pipeline == nullptr) return;
  release(pipeline->state);
  release(pipeline->function);
  free(pipeline->name);
  free(pipeline);
}

// The value belongs to the compiled pipeline state, so it is asked for per pipeline and the device
// argument is not used.
uint32_t sx_dru_metal_execution_width(sx_dru_metal_device_t* device, const sx_dru_metal_pipeline_t* pipeline) {
  return (uint32_t)sx_objc_send<sx_ns_uinteger_t>(pipeline->state, sel().execution_width);
}

uint32_t sx_dru_metal_max_threads_per_threadgroup(sx_dru_metal_device_t* device,
                                                  const sx_dru_metal_pipeline_t* pipeline) {
  return (uint32_t)sx_objc_send<sx_ns_uinteger_t>(pipeline->state, sel().max_threads);
}

// ---- Encoding --------------------------------------------------------------

void sx_dru_metal_begin_compute(sx_dru_metal_device_t* device, const sx_dru_metal_pipeline_t* pipeline) {
  AutoreleasePool pool;
  ensure_command_buffer(device, pipeline->name);
  // An open encoder is reused and merely switched to the new pipeline. After a dispatch there is
  // none, so each operator normally starts a new one and must bind all its arguments again.
  if (device->compute_encoder == nullptr) {
    device->compute_encoder = retain(sx_objc_send<id>(device->command_buffer, sel().compute_encoder));
  }
  sx_objc_send<void, id>(device->compute_encoder, sel().set_pipeline, pipeline->state);
}

void sx_dru_metal_set_bytes(sx_dru_metal_device_t* device, const void* bytes, int32_t length, int32_t index) {
  // Metal copies the bytes during this call, so the caller may pass the address of a temporary.
  sx_objc_send<void, const void*, sx_ns_uinteger_t, sx_ns_uinteger_t>(
      device->compute_encoder, sel().set_bytes, bytes, (sx_ns_uinteger_t)length, (sx_ns_uinteger_t)index);
}

void sx_dru_metal_set_buffer(sx_dru_metal_device_t* device, sx_dru_buffer_t buffer, int32_t offset,
                             int32_t index) {
  sx_objc_send<void, id, sx_ns_uinteger_t, sx_ns_uinteger_t>(device->compute_encoder, sel().set_buffer,
                                                             as_buffer(buffer)->buffer, (sx_ns_uinteger_t)offset,
                                                             (sx_ns_uinteger_t)index);
}

sx_status_t sx_dru_metal_dispatch_threads(sx_dru_metal_device_t* device, const sx_dru_metal_pipeline_t* pipeline,
                                          uint32_t x, uint32_t y, uint32_t z) {
  // Catches a dispatch without a preceding begin_compute, including a second dispatch after the
  // first one ended the encoder.
  if (device->command_buffer == nullptr || device->compute_encoder == nullptr) {
    push(SX_ERR_METAL_STATE);
    return SX_STATUS_RUNTIME_ERROR;
  }
  const sx_ns_uinteger_t w = sx_objc_send<sx_ns_uinteger_t>(pipeline->state, sel().execution_width);
  const sx_ns_uinteger_t m = sx_objc_send<sx_ns_uinteger_t>(pipeline->state, sel().max_threads);
  const sx_mtl_size_t grid = {.width = x, .height = y, .depth = z};
  // Makes the group as tall as the pipeline allows: width 32 with a limit of 1024 gives 32 x 32.
  // The grid is counted in threads, so Metal shrinks the groups at the edges when it does not
  // divide evenly. The zero test avoids a division by zero.
  const sx_mtl_size_t group = {.width = w, .height = w == 0 ? 1 : m / w, .depth = 1};
  sx_objc_send<void, sx_mtl_size_t, sx_mtl_size_t>(device->compute_encoder, sel().dispatch_threads, grid, group);
  end_encoder(device, &device->compute_encoder);
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_dru_metal_dispatch_threadgroups(sx_dru_metal_device_t* device,
                                               const sx_dru_metal_pipeline_t* pipeline, uint32_t size_x,
                                               uint32_t size_y, uint32_t size_z, uint32_t count_x,
                                               uint32_t count_y, uint32_t count_z) {
  if (device->command_buffer == nullptr || device->compute_encoder == nullptr) {
    push(SX_ERR_METAL_STATE);
    return SX_STATUS_RUNTIME_ERROR;
  }
  const sx_ns_uinteger_t m = sx_objc_send<sx_ns_uinteger_t>(pipeline->state, sel().max_threads);
  // The cast widens the product before multiplying: 65536 x 65536 x 1 would wrap to 0 in 32 bits
  // and pass the test.
  if ((uint64_t)size_x * size_y * size_z > m) {
    // Refused: the encoder is ended without a dispatch, so the command
    // buffer stays committable and the next operator may open any encoder.
    end_encoder(device, &device->compute_encoder);
    push(SX_ERR_METAL_COMMAND);
    return SX_STATUS_RUNTIME_ERROR;
  }
  // This function takes the group size before the group count, while Metal's message wants the
  // count first; the named structs keep the two apart.
  const sx_mtl_size_t count = {.width = count_x, .height = count_y, .depth = count_z};
  const sx_mtl_size_t size = {.width = size_x, .height = size_y, .depth = size_z};
  sx_objc_send<void, sx_mtl_size_t, sx_mtl_size_t>(device->compute_encoder, sel().dispatch_threadgroups, count,
                                                   size);
  end_encoder(device, &device->compute_encoder);
  return SX_STATUS_SUCCESS;
}

void sx_dru_metal_begin_blit(sx_dru_metal_device_t* device) {
  AutoreleasePool pool;
  ensure_command_buffer(device, nullptr);
  // Repeated begins share one encoder until end_blit, so a run of copies counts as a single
  // encoder towards the commit.
  if (device->blit_encoder == nullptr) {
    device->blit_encoder = retain(sx_objc_send<id>(device->command_buffer, sel().blit_encoder));
  }
}

sx_status_t sx_dru_metal_end_blit(sx_dru_metal_device_t* device) {
  if (device->command_buffer == nullptr || device->blit_encoder == nullptr) {
    push(SX_ERR_METAL_STATE);
    return SX_STATUS_RUNTIME_ERROR;
  }
  end_encoder(device, &device->blit_encoder);
  return SX_STATUS_SUCCESS;
}

// Borrowed, and null unless a blit has been begun and not yet ended; callers must not release it.
id sx_dru_metal_blit_encoder(sx_dru_metal_device_t* device) { return device->blit_encoder; }

id sx_dru_metal_buffer_object(sx_dru_buffer_t buffer) { return as_buffer(buffer)->buffer; }

sx_status_t sx_dru_metal_sync(sx_dru_metal_device_t* device) {
  // Encoders must be ended before their command buffer can be committed. Ending one may itself
  // commit, in which case the next call finds nothing to do.
  end_open_encoders(device);
  commit_current(device);
  if (device->committed_count > 0) {
    // The queue runs its buffers in commit order: the newest finishing
    // means all have.
    sx_objc_send<void>(device->committed[device->committed_count - 1], sel().wait_until_completed);
    for (uint32_t i = 0; i < device->committed_count; ++i) {
      retire(device, device->committed[i]);
      device->committed[i] = nullptr;
    }
    device->committed_count = 0;
  }
  if (device->failed != 0) {
    // Cleared as it is reported, so one failure is returned by one sync and the device can be used
    // again afterwards. The failing work may have been encoded long before this call.
    device->failed = 0;
    push(SX_ERR_GPU_KERNEL);
    return SX_STATUS_RUNTIME_ERROR;
  }
  return SX_STATUS_SUCCESS;
}

// ---- Buffers ---------------------------------------------------------------

void* sx_dru_metal_alloc(void* device, int32_t size) { return size < 0 ? nullptr : host_malloc((size_t)size); }

void sx_dru_metal_free(void* device, void* pointer) { free(pointer); }

sx_dru_buffer_t sx_dru_metal_buffer_create(void* device, int32_t size, uint32_t flags) {
  if (size < 0) return nullptr;
  // Failures here return null without recording an error message, which leaves the reporting to
  // the caller.
  auto* record = static_cast<sx_dru_metal_buffer_t*>(host_calloc(sizeof(sx_dru_metal_buffer_t)));
  if (record == nullptr) return nullptr;
  // Metal makes no empty buffers: a zero-size buffer holds one byte.
  const sx_ns_uinteger_t length = size > 0 ? (sx_ns_uinteger_t)size : 1;
  record->buffer = sx_objc_send<id, sx_ns_uinteger_t, sx_ns_uinteger_t>(as_device(device)->device, sel().new_buffer,
                                                                        length, SX_MTL_RESOURCE_STORAGE_SHARED);
  if (record->buffer == nullptr) {
    free(record);
    return nullptr;
  }
  // Keeps the requested size, so an empty buffer still reports 0 although its storage is one byte
  // long.
  record->size = size;
  record->flags = flags;
  return reinterpret_cast<sx_dru_buffer_t>(record);
}

void sx_dru_metal_buffer_release(void* device, sx_dru_buffer_t buffer) {
  if (buffer == nullptr) return;
  // Command buffers made by commandBuffer hold their own references to the resources bound in
  // them, so work already encoded keeps the storage alive after this release.
  release(as_buffer(buffer)->buffer);
  free(as_buffer(buffer));
}

sx_status_t sx_dru_metal_buffer_write(void* device, sx_dru_buffer_t buffer, const void* source, int32_t offset,
                                      int32_t length) {
  // Earlier encoded work may still read or write this memory, so it has to finish before the host
  // overwrites it. If any of that work failed, the error is returned and nothing is copied.
  const sx_status_t status = sx_dru_metal_sync(as_device(device));
  if (status != SX_STATUS_SUCCESS) return status;
  if (length > 0) memcpy(contents(buffer) + offset, source, (size_t)length);
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_dru_metal_buffer_read(void* device, sx_dru_buffer_t buffer, void* destination, int32_t offset,
                                     int32_t length) {
  // Also submits work that was encoded but not yet committed; otherwise the copy could miss its
  // results. On failure the destination is left untouched.
  const sx_status_t status = sx_dru_metal_sync(as_device(device));
  if (status != SX_STATUS_SUCCESS) return status;
  if (length > 0) memcpy(destination, contents(buffer) + offset, (size_t)length);
  return SX_STATUS_SUCCESS;
}

void* sx_dru_metal_buffer_map(void* device, sx_dru_buffer_t buffer, uint8_t read) {
  // Syncs whatever the read flag says, since even a write-only mapping must not race with the GPU.
  // The pointer is the storage itself, not a copy.
  if (sx_dru_metal_sync(as_device(device)) != SX_STATUS_SUCCESS) return nullptr;
  return contents(buffer);
}

// Nothing to copy back: host writes through the mapped pointer went straight into the shared
// storage.
void sx_dru_metal_buffer_unmap(void* device, sx_dru_buffer_t buffer, uint8_t write) {}

int32_t sx_dru_metal_buffer_size(void* device, sx_dru_buffer_t buffer) { return as_buffer(buffer)->size; }
