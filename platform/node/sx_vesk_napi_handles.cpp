/*
 * Tracks native objects by address in a hash map that hangs on the N-API environment as its
 * instance data. handle_registry_create must run first in an environment; the other functions
 * fetch the map through registry_of and answer with their failure value when there is none.
 * Removal drops only the entry and leaves freeing the object to the caller, except when the
 * environment ends: registry_finalize then frees what is still recorded.
 */
#include "sx_vesk_napi_handles.h"

#include <new>
#include <unordered_map>

#include "sx_vesk.h"
#include "sx_vesk_napi_host.h"

namespace sx_vesk_napi {
namespace {

struct entry {
  handle_kind kind;
  uint64_t generation;
  uint64_t owner;
};

// The live objects by address, and the generation the next one gets.
struct registry_t {
  std::unordered_map<uint64_t, entry> live;
  // Starts at 1, so the null handle {0, 0} matches no entry.
  uint64_t next_generation = 1;
};

registry_t* registry_of(napi_env env) {
  void* data = nullptr;
  // The call can succeed and leave data null when none was set, so callers test the result for
  // null in both cases.
  if (napi_get_instance_data(env, &data) != napi_ok) return nullptr;
  return static_cast<registry_t*>(data);
}

template <typename T>
T* pointer(uint64_t address) {
  return reinterpret_cast<T*>(static_cast<uintptr_t>(address));
}

// The environment is ending: what JavaScript did not free goes now,
// streams before their engines.
void registry_finalize(napi_env, void* data, void*) {
  auto* registry = static_cast<registry_t*>(data);
  for (handle_kind kind : {handle_kind::stream, handle_kind::engine, handle_kind::params}) {
    for (const auto& [address, e] : registry->live) {
      if (e.kind != kind) continue;
      if (kind == handle_kind::stream) sx_vesk_stream_close(pointer<sx_vesk_stream_t>(address));
      if (kind == handle_kind::engine) sx_vesk_delete(pointer<sx_vesk_t>(address));
      if (kind == handle_kind::params) sx_vesk_synthesize_params_delete(pointer<sx_vesk_synthesize_params_t>(address));
    }
  }
  delete registry;
}

}  // namespace

bool handle_registry_create(napi_env env) {
  auto* registry = new (std::nothrow) registry_t();
  if (registry == nullptr) return false;
  if (napi_set_instance_data(env, registry, registry_finalize, nullptr) != napi_ok) {
    delete registry;
    return false;
  }
  return true;
}

handle_t handle_add(napi_env env, handle_kind kind, uint64_t address, uint64_t owner) {
  registry_t* registry = registry_of(env);
  if (registry == nullptr) return handle_t{.address = 0, .generation = 0};
  const uint64_t generation = registry->next_generation;
  try {
    // An entry still recorded at this address is replaced, so an older handle to it stops
    // matching. The insert can throw, hence the generation advances only after it.
    registry->live[address] = entry{.kind = kind, .generation = generation, .owner = owner};
  } catch (const std::bad_alloc&) {
    return handle_t{.address = 0, .generation = 0};
  }
  registry->next_generation += 1;
  return handle_t{.address = address, .generation = generation};
}

bool handle_live(napi_env env, handle_kind kind, handle_t handle) {
  registry_t* registry = registry_of(env);
  if (registry == nullptr) return false;
  auto it = registry->live.find(handle.address);
  return it != registry->live.end() && it->second.kind == kind && it->second.generation == handle.generation;
}

bool handle_remove(napi_env env, handle_kind kind, handle_t handle) {
  if (!handle_live(env, kind, handle)) return false;
  registry_of(env)->live.erase(handle.address);
  return true;
}

std::vector<uint64_t> handle_take_streams_of(napi_env env, uint64_t engine) {
  std::vector<uint64_t> streams;
  registry_t* registry = registry_of(env);
  if (registry == nullptr) return streams;
  for (auto it = registry->live.begin(); it != registry->live.end();) {
    if (it->second.kind == handle_kind::stream && it->second.owner == engine) {
      streams.push_back(it->first);
      // erase returns the entry after the removed one; advancing the erased iterator would be
      // undefined.
      it = registry->live.erase(it);
    } else {
      ++it;
    }
  }
  return streams;
}

}  // namespace sx_vesk_napi
