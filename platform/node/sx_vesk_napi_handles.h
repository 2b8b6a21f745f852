// Live native objects handed to JavaScript as BigInt handles.
//
// JavaScript holds raw addresses; before an address is turned back into a
// pointer it is looked up here, so a forged, stale or wrong-kind handle is
// refused instead of being dereferenced. The registry is process-wide and
// locked, since worker threads share the library.
#pragma once

#include <cstdint>
#include <vector>

namespace sx_vesk_napi {

enum class handle_kind { engine = 0, params = 1, stream = 2 };

// Records a new live object. `owner` is the engine of a stream (0 otherwise).
void handle_add(handle_kind kind, uint64_t address, uint64_t owner = 0);

// True when `address` is a live object of `kind`.
bool handle_live(handle_kind kind, uint64_t address);

// Forgets an object; returns false when it was not live.
bool handle_remove(handle_kind kind, uint64_t address);

// Forgets and returns the streams opened on `engine`.
std::vector<uint64_t> handle_take_streams_of(uint64_t engine);

}  // namespace sx_vesk_napi
