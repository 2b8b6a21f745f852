// The CUDA device: creation in ten steps (record, count, index check,
// selection, current device, compatibility kernel, properties, stream array,
// streams, hand-out), the properties snapshot, destruction, and the
// re-selection helpers every entry point uses.
#include <stdlib.h>
#include <string.h>

#include "dru/cuda/cuda_internal.h"

namespace {

// Warp width the kernels are written for, and the smallest grid x extent
// their launch shapes need.
constexpr int kWarpSize = 32;
constexpr int kMinGridX = 65535;

// The runtime's text for the last error, which reading also clears.
const char* last_error_text() { return cudaGetErrorString(cudaGetLastError()); }

// Frees what a device record owns so far (streams created, stream array,
// properties) and the record.
void device_free(sx_dru_cuda_device_t* device) {
  if (device->streams != nullptr) {
    for (int i = 0; i < SX_DRU_CUDA_STREAMS; ++i) {
      if (device->streams[i] != nullptr) (void)cudaStreamDestroy(static_cast<cudaStream_t>(device->streams[i]));
    }
    free(device->streams);
  }
  free(device->properties);
  free(device);
}

}  // namespace

sx_status_t sx_dru_cuda_properties_create(int32_t index, sx_dru_cuda_properties_t** out) {
  *out = nullptr;
  auto* properties = static_cast<sx_dru_cuda_properties_t*>(calloc(1, sizeof(sx_dru_cuda_properties_t)));
  if (properties == nullptr) {
    SX_CUDA_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  // A failed query leaves the structure zeroed, which the check below
  // rejects.
  cudaDeviceProp prop;
  memset(&prop, 0, sizeof prop);
  if (cudaGetDeviceProperties(&prop, index) != cudaSuccess) properties->properties_error = last_error_text();
  properties->major = prop.major;
  properties->minor = prop.minor;
  properties->total_memory = (uint64_t)prop.totalGlobalMem;
  properties->multiprocessors = prop.multiProcessorCount;
  properties->max_threads_per_multiprocessor = prop.maxThreadsPerMultiProcessor;
  properties->max_threads_per_block = prop.maxThreadsPerBlock;
  properties->shared_memory_per_block = (int32_t)prop.sharedMemPerBlock;
  properties->shared_memory_per_multiprocessor = (int32_t)prop.sharedMemPerMultiprocessor;
  for (int i = 0; i < 3; ++i) {
    properties->max_block[i] = prop.maxThreadsDim[i];
    properties->max_grid[i] = prop.maxGridSize[i];
  }
  if (prop.warpSize != kWarpSize || prop.maxGridSize[0] < kMinGridX) {
    free(properties);
    SX_CUDA_PUSH(SX_ERR_GPU_INCOMPATIBLE);
    return SX_STATUS_RUNTIME_ERROR;
  }
  // The versions are only recorded; a failed query is not a failure.
  int version = 0;
  if (cudaDriverGetVersion(&version) != cudaSuccess) properties->driver_error = last_error_text();
  properties->driver_version = version;
  version = 0;
  if (cudaRuntimeGetVersion(&version) != cudaSuccess) properties->runtime_error = last_error_text();
  properties->runtime_version = version;
  *out = properties;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_dru_cuda_device_create(int32_t index, void** out_device) {
  auto* device = static_cast<sx_dru_cuda_device_t*>(calloc(1, sizeof(sx_dru_cuda_device_t)));
  if (device == nullptr) {
    SX_CUDA_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  sx_status_t status = SX_STATUS_SUCCESS;
  // A runtime without a driver leaves the count untouched.
  int count = 0;
  int current = 0;
  cudaError_t launched = cudaSuccess;
  if (cudaGetDeviceCount(&count) != cudaSuccess) {
    SX_CUDA_FAIL(SX_ERR_GPU_COMMUNICATE);
    status = SX_STATUS_RUNTIME_ERROR;
  } else if (index >= count) {
    // A negative index passes here and fails at the selection.
    SX_CUDA_PUSH(SX_ERR_GPU_INDEX, index, count);
    status = SX_STATUS_INVALID_ARGUMENT;
  } else if (cudaSetDevice(index) != cudaSuccess || cudaGetDevice(&current) != cudaSuccess) {
    SX_CUDA_FAIL(SX_ERR_GPU_COMMUNICATE);
    status = SX_STATUS_RUNTIME_ERROR;
  } else {
    device->index = current;
    sx_dru_cuda_compatibility_launch();
    launched = cudaGetLastError();
    if (launched != cudaSuccess) {
      SX_CUDA_PUSH(SX_ERR_GPU_DRIVER, cudaGetErrorString(launched));
      status = SX_STATUS_RUNTIME_ERROR;
    } else {
      status = sx_dru_cuda_properties_create(device->index, &device->properties);
    }
  }
  if (status == SX_STATUS_SUCCESS) {
    device->streams = static_cast<void**>(calloc(SX_DRU_CUDA_STREAMS, sizeof(void*)));
    if (device->streams == nullptr) {
      SX_CUDA_PUSH(SX_ERR_NO_MEMORY);
      status = SX_STATUS_OUT_OF_MEMORY;
    }
  }
  for (int i = 0; status == SX_STATUS_SUCCESS && i < SX_DRU_CUDA_STREAMS; ++i) {
    cudaStream_t stream = nullptr;
    if (cudaStreamCreate(&stream) != cudaSuccess) {
      SX_CUDA_FAIL(SX_ERR_GPU_STREAM);
      status = SX_STATUS_RUNTIME_ERROR;
    } else {
      device->streams[i] = stream;
    }
  }
  if (status != SX_STATUS_SUCCESS) {
    device_free(device);
    return status;
  }
  *out_device = device;
  return SX_STATUS_SUCCESS;
}

void sx_dru_cuda_device_destroy(void* device) {
  if (device == nullptr) return;
  auto* cuda = static_cast<sx_dru_cuda_device_t*>(device);
  // A failed re-selection is reported (820); the streams go regardless, as
  // a stream handle names its own device.
  (void)sx_dru_cuda_device_select(cuda);
  device_free(cuda);
}

sx_status_t sx_dru_cuda_device_select(sx_dru_cuda_device_t* device) {
  if (cudaSetDevice(device->index) != cudaSuccess) {
    SX_CUDA_FAIL(SX_ERR_GPU_COMMUNICATE);
    return SX_STATUS_RUNTIME_ERROR;
  }
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_dru_cuda_device_enter(sx_dru_cuda_device_t* device) {
  if (sx_dru_cuda_device_select(device) != SX_STATUS_SUCCESS) return SX_STATUS_RUNTIME_ERROR;
  if (device->pending != SX_STATUS_SUCCESS) {
    device->pending = SX_STATUS_SUCCESS;
    SX_CUDA_PUSH(SX_ERR_GPU_COPY_TO);
    return SX_STATUS_RUNTIME_ERROR;
  }
  return SX_STATUS_SUCCESS;
}
