// Live native objects handed to JavaScript as BigInt handles.
//
// JavaScript holds raw addresses; before an address is turned back into a
// pointer it is looked up here, so a forged, stale or wrong-kind handle is
// refused instead of being dereferenced. Each JavaScript environment (the
// main thread, each worker) has its own registry, kept as the environment's
// instance data: a handle is live only in the environment that created it,
// so a handle posted to another worker is refused there like a forged one,
// and since an environment runs on one thread, looking a handle up and
// using it cannot race with its delete.
#pragma once

#include <node_api.h>

#include <cstdint>
#include <vector>

namespace sx_vesk_napi {

enum class handle_kind { engine = 0, params = 1, stream = 2 };

// Gives `env` its registry (module initialisation). When the environment
// ends, the objects still live in it are freed with it. False when the
// registry cannot be made; no handle is then ever live in `env`.
bool handle_registry_create(napi_env env);

// Records a new live object. `owner` is the engine of a stream (0 otherwise).
void handle_add(napi_env env, handle_kind kind, uint64_t address, uint64_t owner = 0);

// True when `address` is a live object of `kind` in `env`.
bool handle_live(napi_env env, handle_kind kind, uint64_t address);

// Forgets an object; returns false when it was not live in `env`.
bool handle_remove(napi_env env, handle_kind kind, uint64_t address);

// Forgets and returns the streams opened on `engine`.
std::vector<uint64_t> handle_take_streams_of(napi_env env, uint64_t engine);

}  // namespace sx_vesk_napi
