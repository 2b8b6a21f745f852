// CPU device memory: 32-byte aligned allocations and host-record buffers.
#include <stdlib.h>
#include <string.h>
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "dru/cpu/cpu_device.h"

namespace {

constexpr size_t kAlignment = 32;
// Blocks of at least this size start on a huge-page boundary and are offered
// to the kernel as transparent huge pages: the network's large working
// buffers then cost a few page faults instead of thousands.
constexpr size_t kHugePage = (size_t)2 << 20;
constexpr size_t kHugeBlock = 2 * kHugePage;

sx_dru_host_buffer_t* as_host(sx_dru_buffer_t buffer) { return reinterpret_cast<sx_dru_host_buffer_t*>(buffer); }

}  // namespace

void* sx_dru_cpu_alloc(void* device, int32_t size) {
  if (size < 0) return nullptr;
  // aligned_alloc needs a multiple of the alignment; an empty request still
  // gets a valid block so that it is not mistaken for a failure.
  size_t bytes = ((size_t)size + kAlignment - 1) / kAlignment * kAlignment;
  if (bytes == 0) bytes = kAlignment;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (bytes >= kHugeBlock) {
    bytes = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* block = aligned_alloc(kHugePage, bytes);
    // Only advice: the block is usable whether the kernel follows it or not.
    if (block != nullptr) madvise(block, bytes, MADV_HUGEPAGE);
    return block;
  }
#endif
  return aligned_alloc(kAlignment, bytes);
}

void sx_dru_cpu_free(void* device, void* pointer) { free(pointer); }

sx_dru_buffer_t sx_dru_cpu_buffer_create(void* device, int32_t size, uint32_t flags) {
  auto* host = static_cast<sx_dru_host_buffer_t*>(sx_dru_cpu_alloc(device, sizeof(sx_dru_host_buffer_t)));
  if (host == nullptr) return nullptr;
  void* data = sx_dru_cpu_alloc(device, size);
  if (data == nullptr) {
    sx_dru_cpu_free(device, host);
    return nullptr;
  }
  host->size = (uint32_t)size;
  host->flags = flags;
  host->data = data;
  return reinterpret_cast<sx_dru_buffer_t>(host);
}

void sx_dru_cpu_buffer_release(void* device, sx_dru_buffer_t buffer) {
  sx_dru_host_buffer_t* host = as_host(buffer);
  if (host == nullptr || (host->flags & SX_DRU_BUFFER_BORROWED) != 0) return;
  sx_dru_cpu_free(device, host->data);
  sx_dru_cpu_free(device, host);
}

sx_status_t sx_dru_cpu_buffer_write(void* device, sx_dru_buffer_t buffer, const void* source, int32_t offset,
                                    int32_t length) {
  if (length > 0) memcpy(static_cast<uint8_t*>(as_host(buffer)->data) + offset, source, (size_t)length);
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_dru_cpu_buffer_read(void* device, sx_dru_buffer_t buffer, void* destination, int32_t offset,
                                   int32_t length) {
  if (length > 0) memcpy(destination, static_cast<const uint8_t*>(as_host(buffer)->data) + offset, (size_t)length);
  return SX_STATUS_SUCCESS;
}

void* sx_dru_cpu_buffer_map(void* device, sx_dru_buffer_t buffer, uint8_t read) { return as_host(buffer)->data; }

void sx_dru_cpu_buffer_unmap(void* device, sx_dru_buffer_t buffer, uint8_t write) {}

int32_t sx_dru_cpu_buffer_size(void* device, sx_dru_buffer_t buffer) { return (int32_t)as_host(buffer)->size; }
