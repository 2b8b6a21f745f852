// The context's scratch-buffer cache: 64 slots of {buffer, age}.
//
// Buffers stay in the cache until it is full (then the oldest goes), a trim
// drops them or the context is destroyed: a synthesis releases thousands of
// buffers, so any ageing-out by release count would drop the large buffers
// of one call before the next call asks for them again, and every call
// would allocate (and fault in) its working memory afresh. The age only
// chooses the buffer a full cache evicts. The trim at the end of a call
// bounds what stays between calls: the largest buffers go first, since
// they are the ones a long call alone needed.
#include "dru/dru.h"

namespace {

bool is_borrowed(const sx_dru_context_t* context, sx_dru_buffer_t buffer) {
  // Only CPU buffers are host records whose flags the runtime can read.
  return context->kind == SX_DRU_DEVICE_CPU &&
         (reinterpret_cast<const sx_dru_host_buffer_t*>(buffer)->flags & SX_DRU_BUFFER_BORROWED) != 0;
}

}  // namespace

sx_dru_buffer_t sx_dru_scratch_acquire(sx_dru_context_t* context, int32_t size) {
  int best = -1;
  int32_t best_size = INT32_MAX;
  for (int i = 0; i < SX_DRU_CACHE_SLOTS; ++i) {
    sx_dru_buffer_t buffer = context->cache[i].buffer;
    if (buffer == nullptr) continue;
    const int32_t cached = sx_dru_buffer_size(context, buffer);
    if (cached == size) {
      best = i;
      break;
    }
    if (cached < best_size && cached >= size) {
      best = i;
      best_size = cached;
    }
  }
  if (best >= 0) {
    sx_dru_buffer_t buffer = context->cache[best].buffer;
    context->cache[best].buffer = nullptr;
    return buffer;
  }
  return sx_dru_buffer_create(context, size, 0);
}

sx_dru_buffer_t sx_dru_scratch_acquire4(sx_dru_context_t* context) { return sx_dru_scratch_acquire(context, 4); }

void sx_dru_scratch_release(sx_dru_context_t* context, sx_dru_buffer_t buffer) {
  // Borrowed records hold model data; lending them out as scratch would
  // overwrite it.
  if (buffer == nullptr || is_borrowed(context, buffer)) return;
  for (sx_dru_cache_slot_t& slot : context->cache) {
    if (slot.buffer != nullptr && slot.age < INT32_MAX) slot.age += 1;
  }
  int chosen = -1;
  for (int i = 0; i < SX_DRU_CACHE_SLOTS && chosen < 0; ++i) {
    if (context->cache[i].buffer == nullptr) chosen = i;
  }
  if (chosen < 0) {
    chosen = 0;
    for (int i = 1; i < SX_DRU_CACHE_SLOTS; ++i) {
      if (context->cache[i].age > context->cache[chosen].age) chosen = i;
    }
    sx_dru_buffer_release(context, context->cache[chosen].buffer);
  }
  context->cache[chosen].buffer = buffer;
  context->cache[chosen].age = 0;
}

void sx_dru_scratch_trim(sx_dru_context_t* context) {
  int64_t held = 0;
  for (const sx_dru_cache_slot_t& slot : context->cache) {
    if (slot.buffer != nullptr) held += sx_dru_buffer_size(context, slot.buffer);
  }
  while (held > SX_DRU_SCRATCH_KEEP_BYTES) {
    int largest = -1;
    int32_t largest_size = -1;
    for (int i = 0; i < SX_DRU_CACHE_SLOTS; ++i) {
      if (context->cache[i].buffer == nullptr) continue;
      const int32_t size = sx_dru_buffer_size(context, context->cache[i].buffer);
      if (size > largest_size) {
        largest = i;
        largest_size = size;
      }
    }
    sx_dru_buffer_release(context, context->cache[largest].buffer);
    context->cache[largest].buffer = nullptr;
    held -= largest_size;
  }
}
