#include "sx_vesk_napi_handles.h"

#include <mutex>
#include <unordered_map>

namespace sx_vesk_napi {
namespace {

struct entry {
  handle_kind kind;
  uint64_t owner;
};

std::mutex& registry_mutex() {
  static std::mutex m;
  return m;
}

std::unordered_map<uint64_t, entry>& registry() {
  static auto* map = new std::unordered_map<uint64_t, entry>();  // lives as long as the process
  return *map;
}

}  // namespace

void handle_add(handle_kind kind, uint64_t address, uint64_t owner) {
  std::lock_guard<std::mutex> lock(registry_mutex());
  registry()[address] = entry{kind, owner};
}

bool handle_live(handle_kind kind, uint64_t address) {
  std::lock_guard<std::mutex> lock(registry_mutex());
  auto it = registry().find(address);
  return it != registry().end() && it->second.kind == kind;
}

bool handle_remove(handle_kind kind, uint64_t address) {
  std::lock_guard<std::mutex> lock(registry_mutex());
  auto it = registry().find(address);
  if (it == registry().end() || it->second.kind != kind) return false;
  registry().erase(it);
  return true;
}

std::vector<uint64_t> handle_take_streams_of(uint64_t engine) {
  std::lock_guard<std::mutex> lock(registry_mutex());
  std::vector<uint64_t> streams;
  for (auto it = registry().begin(); it != registry().end();) {
    if (it->second.kind == handle_kind::stream && it->second.owner == engine) {
      streams.push_back(it->first);
      it = registry().erase(it);
    } else {
      ++it;
    }
  }
  return streams;
}

}  // namespace sx_vesk_napi
