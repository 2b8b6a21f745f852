// Live native objects handed to JavaScript as BigInt handles.
//
// A handle's value is the object's address plus a generation times 2^64:
// each object recorded in an environment gets a generation that environment
// never gave before. Before a handle is turned back into a pointer its
// address and generation are looked up here, so a forged, stale or
// wrong-kind handle is refused instead of being dereferenced, also when a
// new object of the same kind now lives at the address of a deleted one.
// Each JavaScript environment (the main thread, each worker) has its own
// registry, kept as the environment's instance data: a handle is live only
// in the environment that created it, so a handle posted to another worker
// is refused there like a forged one, and since an environment runs on one
// thread, looking a handle up and using it cannot race with its delete.
#pragma once

#include <node_api.h>

#include <cstdint>
#include <vector>

namespace sx_vesk_napi {

enum class handle_kind { engine = 0, params = 1, stream = 2 };

// What a handle carries; {0, 0} is the null handle (0n).
struct handle_t {
  uint64_t address;
  uint64_t generation;
};

// Gives `env` its registry (module initialisation). When the environment
// ends, the objects still live in it are freed with it. False when the
// registry cannot be made; no handle is then ever live in `env`.
bool handle_registry_create(napi_env env);

// Records a new live object and returns its handle. `owner` is the engine
// of a stream (0 otherwise). The null handle when the registry could not
// record it (no memory): the caller then frees the object.
handle_t handle_add(napi_env env, handle_kind kind, uint64_t address, uint64_t owner = 0);

// True when `handle` is a live object of `kind` in `env`.
bool handle_live(napi_env env, handle_kind kind, handle_t handle);

// Forgets an object; returns false when it was not live in `env`.
bool handle_remove(napi_env env, handle_kind kind, handle_t handle);

// Forgets and returns the addresses of the streams opened on the engine
// at `engine`.
std::vector<uint64_t> handle_take_streams_of(napi_env env, uint64_t engine);

}  // namespace sx_vesk_napi
