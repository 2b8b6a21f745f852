/*
 * Gates malloc, calloc and realloc behind two process-wide atomics: while g_fail_at is 0 a request
 * passes straight through uncounted, otherwise it takes the next number from 1 and the one equal
 * to g_fail_at gets NULL. Armed with 3, requests 1 and 2 reach the allocator, 3 fails and 4
 * reaches it again.
 */
#include "base/memory.h"

#include <stdlib.h>

#include <atomic>

namespace {

std::atomic<int64_t> g_fail_at{0};
std::atomic<int64_t> g_allocations{0};

}  // namespace

int sx_vesk_allocation_fails(void) {
  const int64_t fail_at = g_fail_at.load(std::memory_order_relaxed);
  if (fail_at == 0) return 0;
  const int64_t n = g_allocations.fetch_add(1, std::memory_order_relaxed) + 1;
  return n == fail_at;
}

void* sx_vesk_malloc(size_t size) { return sx_vesk_allocation_fails() ? NULL : malloc(size); }

void* sx_vesk_calloc(size_t count, size_t size) {
  return sx_vesk_allocation_fails() ? NULL : calloc(count, size);
}

void* sx_vesk_realloc(void* pointer, size_t size) {
  return sx_vesk_allocation_fails() ? NULL : realloc(pointer, size);
}

void sx_vesk_test_fail_allocation(int64_t n) {
  g_allocations.store(0);
  g_fail_at.store(n > 0 ? n : 0);
}

int64_t sx_vesk_test_allocations(void) { return g_allocations.load(); }
