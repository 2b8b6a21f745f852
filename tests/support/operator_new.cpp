// The global allocation functions of the test programs that fail
// allocations (tests/CMakeLists.txt lists them), replaced so that
// the allocation-failure hook (sx_vesk_test_fail_allocation, base/memory.h)
// covers the C++ allocations of the library too: the containers, strings and
// objects of the analyser, the phonemiser and the stream. While no loop arms
// the hook nothing is counted, so GoogleTest and the tests' own set-up are
// never failed; while it is armed every `new` counts as one allocation and
// the chosen one fails as memory running out would (std::bad_alloc, or NULL
// from the nothrow forms). A loop therefore keeps its own C++ allocations
// out of the armed stretch.
//
// The blocks come from malloc and posix_memalign and go back with free, so
// the leak checker sees every one of them (a block freed by the wrong
// function goes unnoticed here; the other programs keep that check).
#include <stdlib.h>

#include <cstddef>
#include <new>

#include "base/memory.h"

namespace {

// A block of `size` bytes at `alignment` from the C allocator, or NULL.
void* from_malloc(std::size_t size, std::size_t alignment) {
  if (size == 0) size = 1;
  if (alignment <= alignof(std::max_align_t)) return malloc(size);
  if (alignment < sizeof(void*)) alignment = sizeof(void*);
  void* block = nullptr;
  return posix_memalign(&block, alignment, size) == 0 ? block : nullptr;
}

// The nothrow forms: NULL when the hook fails the allocation.
void* take(std::size_t size, std::size_t alignment) {
  return sx_vesk_allocation_fails() ? nullptr : from_malloc(size, alignment);
}

// The throwing forms: std::bad_alloc when the hook fails the allocation;
// real exhaustion asks the new-handler first, as the standard forms do.
void* take_or_throw(std::size_t size, std::size_t alignment) {
  if (sx_vesk_allocation_fails()) throw std::bad_alloc();
  for (;;) {
    void* block = from_malloc(size, alignment);
    if (block != nullptr) return block;
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

}  // namespace

void* operator new(std::size_t size) { return take_or_throw(size, 0); }
void* operator new[](std::size_t size) { return take_or_throw(size, 0); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return take(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return take(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return take_or_throw(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return take_or_throw(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return take(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return take(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* block) noexcept { free(block); }
void operator delete[](void* block) noexcept { free(block); }
void operator delete(void* block, std::size_t) noexcept { free(block); }
void operator delete[](void* block, std::size_t) noexcept { free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { free(block); }
void operator delete(void* block, std::align_val_t) noexcept { free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { free(block); }
