// The GPU listing: one line "gpu:%d - %s" per CUDA device.
#include <stdlib.h>
#include <string.h>

#include "dru/cuda/cuda_internal.h"

sx_status_t sx_dru_cuda_list_devices(char*** out_strings, int32_t* out_count) {
  *out_strings = nullptr;
  *out_count = 0;
  // A runtime without a driver leaves the count untouched.
  int count = 0;
  if (cudaGetDeviceCount(&count) != cudaSuccess) {
    // No usable driver: the other kinds are still listed, and 820 stays on
    // the caller's stack.
    SX_CUDA_FAIL(SX_ERR_GPU_COMMUNICATE);
    return SX_STATUS_SUCCESS;
  }
  if (count <= 0) return SX_STATUS_SUCCESS;
  char** strings = static_cast<char**>(calloc((size_t)count, sizeof(char*)));
  if (strings == nullptr) {
    SX_CUDA_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  sx_status_t status = SX_STATUS_SUCCESS;
  for (int i = 0; i < count && status == SX_STATUS_SUCCESS; ++i) {
    cudaDeviceProp prop;
    memset(&prop, 0, sizeof prop);
    if (cudaGetDeviceProperties(&prop, i) != cudaSuccess) {
      SX_CUDA_FAIL(SX_ERR_GPU_COMMUNICATE);
      status = SX_STATUS_RUNTIME_ERROR;
    } else if ((strings[i] = sx_format_alloc("gpu:%d - %s", i, prop.name)) == nullptr) {
      SX_CUDA_PUSH(SX_ERR_NO_MEMORY);
      status = SX_STATUS_OUT_OF_MEMORY;
    }
  }
  if (status != SX_STATUS_SUCCESS) {
    sx_dru_cuda_free_device_list(strings, count);
    return status;
  }
  *out_strings = strings;
  *out_count = count;
  return SX_STATUS_SUCCESS;
}

void sx_dru_cuda_free_device_list(char** strings, int32_t count) {
  if (strings == nullptr) return;
  for (int32_t i = 0; i < count; ++i) free(strings[i]);
  free(strings);
}
