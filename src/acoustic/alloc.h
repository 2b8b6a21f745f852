// Allocation and member helpers of the acoustic records and network: memory
// comes from the compute context, so that it is made and released through the
// device tables like everything else the network owns; the table-driven
// readers and builders reach record members by offset.
#ifndef SX_ACOUSTIC_ALLOC_H
#define SX_ACOUSTIC_ALLOC_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "dru/dru.h"

namespace sx_acoustic {

// `count` zero-filled T from the context, or NULL when the size is negative,
// above 2^31 - 1 bytes, or memory runs out.
template <typename T>
T* alloc_cleared(sx_dru_context_t* context, int64_t count = 1) {
  const int64_t size = count * static_cast<int64_t>(sizeof(T));
  if (count < 0 || size > INT32_MAX) return nullptr;
  void* p = sx_dru_memory_alloc(context, static_cast<int32_t>(size));
  if (p != nullptr) memset(p, 0, static_cast<size_t>(size));
  return static_cast<T*>(p);
}

// The pointer member at `offset` of a record. Pointers are copied rather
// than read through another pointer type.
inline void* pointer_at(const void* record, size_t offset) {
  void* p;
  memcpy(&p, static_cast<const char*>(record) + offset, sizeof p);
  return p;
}
inline void set_pointer(void* record, size_t offset, const void* p) {
  memcpy(static_cast<char*>(record) + offset, &p, sizeof p);
}

}  // namespace sx_acoustic

#endif  // SX_ACOUSTIC_ALLOC_H
