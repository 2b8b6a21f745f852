// The functions the device tables and operator descriptors name besides the
// CUDA imports (the CPU device, its kernels, the references), as empty
// stand-ins: the smoke DLL carries the tables to test slot 1 and never
// calls another slot.
#include "dru/cpu/cpu_device.h"
#include "dru/reference/reference.h"

extern "C" {

sx_status_t sx_dru_cpu_device_open(int32_t, void**) { return SX_STATUS_RUNTIME_ERROR; }
void sx_dru_cpu_device_destroy(void*) {}
void* sx_dru_cpu_alloc(void*, int32_t) { return nullptr; }
void sx_dru_cpu_free(void*, void*) {}
sx_dru_buffer_t sx_dru_cpu_buffer_create(void*, int32_t, uint32_t) { return nullptr; }
void sx_dru_cpu_buffer_release(void*, sx_dru_buffer_t) {}
sx_status_t sx_dru_cpu_buffer_write(void*, sx_dru_buffer_t, const void*, int32_t, int32_t) {
  return SX_STATUS_RUNTIME_ERROR;
}
sx_status_t sx_dru_cpu_buffer_read(void*, sx_dru_buffer_t, void*, int32_t, int32_t) { return SX_STATUS_RUNTIME_ERROR; }
void* sx_dru_cpu_buffer_map(void*, sx_dru_buffer_t, uint8_t) { return nullptr; }
void sx_dru_cpu_buffer_unmap(void*, sx_dru_buffer_t, uint8_t) {}
int32_t sx_dru_cpu_buffer_size(void*, sx_dru_buffer_t) { return 0; }
sx_status_t sx_dru_cpu_list_devices(char***, int32_t*) { return SX_STATUS_RUNTIME_ERROR; }
void sx_dru_cpu_free_device_list(char**, int32_t) {}
int64_t sx_dru_cpu_parallel_threads(const sx_dru_cpu_device_t*, sx_dru_cpu_task_fn, int64_t) { return 1; }
void sx_dru_cpu_run_tasks(const sx_dru_cpu_device_t*, size_t, sx_dru_cpu_task_fn, void*, int64_t) {}

sx_status_t sx_dru_cpu_conv1d_i8_bias_i16(void*, const sx_dru_step_t*, int32_t) { return SX_STATUS_RUNTIME_ERROR; }
sx_status_t sx_dru_cpu_conv1d_i8_f32(void*, const sx_dru_step_t*, int32_t) { return SX_STATUS_RUNTIME_ERROR; }

#define SX_DRU_CPU_KERNEL(NAME, stem) \
  sx_status_t sx_dru_cpu_##stem(void*, void*, const void*) { return SX_STATUS_RUNTIME_ERROR; }
#include "dru/cpu/kernels.inc"
#undef SX_DRU_CPU_KERNEL

#define SX_DRU_OP(number, NAME, stem, kind) \
  sx_status_t sx_dru_ref_##stem(sx_dru_context_t*, const void*) { return SX_STATUS_RUNTIME_ERROR; }
#include "dru/ops.inc"
#undef SX_DRU_OP

}  // extern "C"
