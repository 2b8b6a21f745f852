// Host memory and device buffers of the CUDA device. Device memory comes
// from the stream-ordered allocator on stream 0, so the runtime's scratch
// buffers cost no device-wide synchronisation. A mapped buffer has one host
// mirror of its whole size, shared by nested maps; each map with read and
// each unmap with write moves the whole buffer with a blocking copy.
#include <stdlib.h>

#include "dru/cuda/cuda_internal.h"

namespace {

sx_dru_cuda_device_t* as_device(void* device) { return static_cast<sx_dru_cuda_device_t*>(device); }
sx_dru_cuda_buffer_t* as_buffer(sx_dru_buffer_t buffer) { return reinterpret_cast<sx_dru_cuda_buffer_t*>(buffer); }

// Zero-length buffers are valid: their device memory and mirror still take
// one byte, so that every allocation is a real one.
size_t storage_size(const sx_dru_cuda_buffer_t* buffer) { return buffer->size > 0 ? (size_t)buffer->size : 1; }

}  // namespace

void* sx_dru_cuda_alloc(void* device, int32_t size) { return size < 0 ? nullptr : malloc((size_t)size); }

void sx_dru_cuda_free(void* device, void* pointer) { free(pointer); }

sx_dru_buffer_t sx_dru_cuda_buffer_create(void* device, int32_t size, uint32_t flags) {
  if (size < 0) return nullptr;
  if (sx_dru_cuda_device_select(as_device(device)) != SX_STATUS_SUCCESS) return nullptr;
  auto* buffer = static_cast<sx_dru_cuda_buffer_t*>(malloc(sizeof(sx_dru_cuda_buffer_t)));
  if (buffer == nullptr) return nullptr;
  *buffer = sx_dru_cuda_buffer_t{
      /* .device_memory = */ nullptr,
      /* .size = */ size,
      /* .flags = */ flags,
      /* .map_count = */ 0,
      /* .mirror = */ nullptr,
  };
  if (cudaMallocAsync(&buffer->device_memory, storage_size(buffer), 0) != cudaSuccess) {
    SX_CUDA_FAIL(SX_ERR_GPU_ALLOC);
    free(buffer);
    return nullptr;
  }
  return reinterpret_cast<sx_dru_buffer_t>(buffer);
}

void sx_dru_cuda_buffer_release(void* device, sx_dru_buffer_t buffer) {
  if (buffer == nullptr) return;
  sx_dru_cuda_buffer_t* cuda = as_buffer(buffer);
  // The memory belongs to this device: it is not handed to another one when
  // the device cannot be made current (820 is on the stack then).
  if (sx_dru_cuda_device_select(as_device(device)) == SX_STATUS_SUCCESS) {
    (void)cudaFreeAsync(cuda->device_memory, 0);
  }
  free(cuda->mirror);  // a buffer released while mapped
  free(cuda);
}

sx_status_t sx_dru_cuda_buffer_write(void* device, sx_dru_buffer_t buffer, const void* source, int32_t offset,
                                     int32_t length) {
  if (sx_dru_cuda_device_enter(as_device(device)) != SX_STATUS_SUCCESS) return SX_STATUS_RUNTIME_ERROR;
  char* target = static_cast<char*>(as_buffer(buffer)->device_memory) + offset;
  if (cudaMemcpy(target, source, (size_t)length, cudaMemcpyHostToDevice) != cudaSuccess) {
    SX_CUDA_FAIL(SX_ERR_GPU_COPY_TO);
    return SX_STATUS_RUNTIME_ERROR;
  }
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_dru_cuda_buffer_read(void* device, sx_dru_buffer_t buffer, void* destination, int32_t offset,
                                    int32_t length) {
  if (sx_dru_cuda_device_enter(as_device(device)) != SX_STATUS_SUCCESS) return SX_STATUS_RUNTIME_ERROR;
  const char* origin = static_cast<const char*>(as_buffer(buffer)->device_memory) + offset;
  if (cudaMemcpy(destination, origin, (size_t)length, cudaMemcpyDeviceToHost) != cudaSuccess) {
    SX_CUDA_FAIL(SX_ERR_GPU_COPY_FROM);
    return SX_STATUS_RUNTIME_ERROR;
  }
  return SX_STATUS_SUCCESS;
}

void* sx_dru_cuda_buffer_map(void* device, sx_dru_buffer_t buffer, uint8_t read) {
  if (sx_dru_cuda_device_enter(as_device(device)) != SX_STATUS_SUCCESS) return nullptr;
  sx_dru_cuda_buffer_t* cuda = as_buffer(buffer);
  void* mirror = cuda->mirror;
  if (cuda->map_count == 0) {
    mirror = malloc(storage_size(cuda));
    if (mirror == nullptr) return nullptr;
  }
  if (read && cudaMemcpy(mirror, cuda->device_memory, (size_t)cuda->size, cudaMemcpyDeviceToHost) != cudaSuccess) {
    SX_CUDA_FAIL(SX_ERR_GPU_COPY_FROM);
    if (cuda->map_count == 0) free(mirror);
    return nullptr;
  }
  cuda->mirror = mirror;
  cuda->map_count += 1;
  return mirror;
}

void sx_dru_cuda_buffer_unmap(void* device, sx_dru_buffer_t buffer, uint8_t write) {
  sx_dru_cuda_buffer_t* cuda = as_buffer(buffer);
  if (cuda->map_count <= 0) return;
  if (write) {
    sx_dru_cuda_device_t* owner = as_device(device);
    // unmap returns nothing: a copy that did not happen is reported now and
    // again, as a failure, by the device's next call.
    if (sx_dru_cuda_device_select(owner) != SX_STATUS_SUCCESS) {
      owner->pending = SX_STATUS_RUNTIME_ERROR;
    } else if (cudaMemcpy(cuda->device_memory, cuda->mirror, (size_t)cuda->size, cudaMemcpyHostToDevice) !=
               cudaSuccess) {
      SX_CUDA_FAIL(SX_ERR_GPU_COPY_TO);
      owner->pending = SX_STATUS_RUNTIME_ERROR;
    }
  }
  cuda->map_count -= 1;
  if (cuda->map_count == 0) {
    free(cuda->mirror);
    cuda->mirror = nullptr;
  }
}

int32_t sx_dru_cuda_buffer_size(void* device, sx_dru_buffer_t buffer) { return as_buffer(buffer)->size; }
