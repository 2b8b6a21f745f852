// The smoke DLL's own entry points over the Windows pieces it carries: the
// registration tables (devices.cpp, ops.cpp), the open helper and the N-API
// registration. Also the module initialiser the registration names: the
// smoke DLL has no addon callbacks, so it defines no property.
#include "smoke_api.h"

#include <windows.h>
// windows.h first: the delay-load declarations use its types.
#include <delayimp.h>

#include "base/memory.h"
#include "dru/dru.h"
#include "engine/file_open.h"
#include "sx_vesk_napi_host.h"

napi_value sx_vesk_napi_init_module(napi_env, napi_value exports) { return exports; }

namespace {

constexpr sx_dru_device_kind_t kCuda = SX_DRU_DEVICE_CUDA;

// A template because the slots have different function pointer types and one null test has to take
// them all.
template <typename F>
bool empty(F f) {
  return f == nullptr;
}

}  // namespace

extern "C" {

int64_t sx_smoke_call_device_slot(int operation) {
  const sx_dru_device_interface_t& d = sx_dru_devices;
  void* device = nullptr;
  char** strings = nullptr;
  int32_t count = 0;
  char byte = 0;
  switch (operation) {
    case 0: return empty(d.device_create[kCuda]) ? -1 : d.device_create[kCuda](0, &device);
    // The comma expression calls the void slot and then yields 0, which tells a call that was made
    // from the -1 of an empty slot.
    case 1: return empty(d.destroy[kCuda]) ? -1 : (d.destroy[kCuda](device), 0);
    case 2: return empty(d.alloc[kCuda]) ? -1 : reinterpret_cast<intptr_t>(d.alloc[kCuda](device, 1));
    case 3: return empty(d.free[kCuda]) ? -1 : (d.free[kCuda](device, nullptr), 0);
    case 4:
      return empty(d.buffer_create[kCuda]) ? -1 : reinterpret_cast<intptr_t>(d.buffer_create[kCuda](device, 1, 0));
    case 5: return empty(d.buffer_release[kCuda]) ? -1 : (d.buffer_release[kCuda](device, nullptr), 0);
    case 6: return empty(d.buffer_write[kCuda]) ? -1 : d.buffer_write[kCuda](device, nullptr, &byte, 0, 1);
    case 7: return empty(d.buffer_read[kCuda]) ? -1 : d.buffer_read[kCuda](device, nullptr, &byte, 0, 1);
    case 8: return empty(d.buffer_map[kCuda]) ? -1 : reinterpret_cast<intptr_t>(d.buffer_map[kCuda](device, nullptr, 1));
    case 9: return empty(d.buffer_unmap[kCuda]) ? -1 : (d.buffer_unmap[kCuda](device, nullptr, 1), 0);
    case 10: return empty(d.buffer_size[kCuda]) ? -1 : d.buffer_size[kCuda](device, nullptr);
    case 11: return empty(d.list_devices[kCuda]) ? -1 : d.list_devices[kCuda](&strings, &count);
    case 12: return empty(d.free_device_list[kCuda]) ? -1 : (d.free_device_list[kCuda](strings, count), 0);
    default: return -1;
  }
}

int64_t sx_smoke_call_operator_slot(int op) {
  // The range test has to come before the descriptor table is indexed.
  if (op < 0 || op >= static_cast<int>(SX_DRU_OP_COUNT)) return -1;
  const sx_dru_op_fn fn = sx_dru_op_descriptors[op].device[kCuda];
  return fn == nullptr ? -1 : fn(nullptr, nullptr, nullptr);
}

FILE* sx_smoke_fopen(const char* path, const char* mode) { return sx_vesk_fopen(path, mode); }

void sx_smoke_fail_allocation(int64_t n) { sx_vesk_test_fail_allocation(n); }

// Calls the hook directly with a hand-made record, so the answer comes without a real delay load.
// Only the size and the DLL name are set; the other fields stay zero.
void* sx_smoke_delay_hook_answer(unsigned notification, const char* dll) {
  DelayLoadInfo info = {};
  info.cb = sizeof info;
  info.szDll = dll;
  return reinterpret_cast<void*>(__pfnDliNotifyHook2(notification, &info));
}

int sx_smoke_napi_host_present(void) { return sx_vesk_napi_host_present() ? 1 : 0; }

}  // extern "C"
