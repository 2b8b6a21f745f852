// Registration of the device back ends: every per-kind slot of the device
// interface, filled explicitly. A GPU back end plugs in by defining its
// SX_DRU_WITH_* macro and the functions named below.
#include "dru/backends.h"
#include "dru/cpu/cpu_device.h"
#include "dru/dru.h"

// Slots: CPU 0, CUDA 1, (2), (3), Metal 4, (5).
const sx_dru_device_interface_t sx_dru_devices = {
    /* device_create */
    {sx_dru_cpu_device_open, SX_DRU_CUDA_SLOT(device_create), nullptr, nullptr, SX_DRU_METAL_SLOT(device_create),
     nullptr},
    /* destroy */
    {sx_dru_cpu_device_destroy, SX_DRU_CUDA_SLOT(device_destroy), nullptr, nullptr,
     SX_DRU_METAL_SLOT(device_destroy), nullptr},
    /* alloc */
    {sx_dru_cpu_alloc, SX_DRU_CUDA_SLOT(alloc), nullptr, nullptr, SX_DRU_METAL_SLOT(alloc), nullptr},
    /* free */
    {sx_dru_cpu_free, SX_DRU_CUDA_SLOT(free), nullptr, nullptr, SX_DRU_METAL_SLOT(free), nullptr},
    /* buffer_create */
    {sx_dru_cpu_buffer_create, SX_DRU_CUDA_SLOT(buffer_create), nullptr, nullptr, SX_DRU_METAL_SLOT(buffer_create),
     nullptr},
    /* buffer_release */
    {sx_dru_cpu_buffer_release, SX_DRU_CUDA_SLOT(buffer_release), nullptr, nullptr,
     SX_DRU_METAL_SLOT(buffer_release), nullptr},
    /* buffer_write */
    {sx_dru_cpu_buffer_write, SX_DRU_CUDA_SLOT(buffer_write), nullptr, nullptr, SX_DRU_METAL_SLOT(buffer_write),
     nullptr},
    /* buffer_read */
    {sx_dru_cpu_buffer_read, SX_DRU_CUDA_SLOT(buffer_read), nullptr, nullptr, SX_DRU_METAL_SLOT(buffer_read),
     nullptr},
    /* buffer_map */
    {sx_dru_cpu_buffer_map, SX_DRU_CUDA_SLOT(buffer_map), nullptr, nullptr, SX_DRU_METAL_SLOT(buffer_map), nullptr},
    /* buffer_unmap */
    {sx_dru_cpu_buffer_unmap, SX_DRU_CUDA_SLOT(buffer_unmap), nullptr, nullptr, SX_DRU_METAL_SLOT(buffer_unmap),
     nullptr},
    /* buffer_size */
    {sx_dru_cpu_buffer_size, SX_DRU_CUDA_SLOT(buffer_size), nullptr, nullptr, SX_DRU_METAL_SLOT(buffer_size),
     nullptr},
    /* list_devices */
    {sx_dru_cpu_list_devices, SX_DRU_CUDA_SLOT(list_devices), nullptr, nullptr, SX_DRU_METAL_SLOT(list_devices),
     nullptr},
    /* free_device_list */
    {sx_dru_cpu_free_device_list, SX_DRU_CUDA_SLOT(free_device_list), nullptr, nullptr,
     SX_DRU_METAL_SLOT(free_device_list), nullptr},
};

// Opens a host view of the whole buffer through the map function in the kind's slot. The kind is
// used as a table index without a check, so it must be one whose back end is registered: an empty
// slot holds NULL and calling through it would crash.
void* sx_dru_map_read(sx_dru_device_kind_t kind, void* device, sx_dru_buffer_t buffer) {
  // The 1 asks for a view that shows the device contents; with 0 the caller could only write.
  return sx_dru_devices.buffer_map[kind](device, buffer, 1);
}

// Ends a view and passes write = 1, so what the caller changed in it goes back to the device. The
// view pointer must not be used afterwards.
void sx_dru_unmap_write(sx_dru_device_kind_t kind, void* device, sx_dru_buffer_t buffer) {
  sx_dru_devices.buffer_unmap[kind](device, buffer, 1);
}

// The kind and device must be those the memory was allocated with, since each back end releases
// only its own memory. A NULL pointer is ignored by the slot's contract.
void sx_dru_free(sx_dru_device_kind_t kind, void* device, void* pointer) {
  sx_dru_devices.free[kind](device, pointer);
}

int32_t sx_dru_host_threads(sx_dru_device_kind_t kind, void* device, void (*task)(void* record, size_t i),
                            int64_t work) {
  // Only the CPU kind's state may be cast to the CPU device type, so the kind is tested first.
  // Other kinds answer 1, which matches the serial loop they get in sx_dru_host_run.
  return kind == SX_DRU_DEVICE_CPU
             ? (int32_t)sx_dru_cpu_parallel_threads(static_cast<sx_dru_cpu_device_t*>(device), task, work)
             : 1;
}

// Tasks may run at the same time and in any order on the CPU device, so they must not depend on
// one another or write the same parts of the record.
void sx_dru_host_run(sx_dru_device_kind_t kind, void* device, size_t tasks, void (*task)(void* record, size_t i),
                     void* record, int64_t work) {
  if (kind == SX_DRU_DEVICE_CPU) {
    sx_dru_cpu_run_tasks(static_cast<sx_dru_cpu_device_t*>(device), tasks, task, record, work);
    return;
  }
  // For other kinds the tasks run here in index order, and work has no influence. With tasks = 0
  // nothing runs.
  for (size_t i = 0; i < tasks; ++i) task(record, i);
}
