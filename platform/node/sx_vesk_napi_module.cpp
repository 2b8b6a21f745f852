// The addon's module record and its registration when the library loads.
#include "sx_vesk_napi_host.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

napi_module sx_vesk_napi_module = {
    NAPI_MODULE_VERSION,
    0,
    "platform/node/sx_vesk_napi",
    sx_vesk_napi_init_module,
    "NODE_GYP_MODULE_NAME",
    nullptr,
    {nullptr, nullptr, nullptr, nullptr},
};

// Registers the module with the host; nothing outside Node.js.
bool sx_vesk_napi_register() {
  if (!sx_vesk_napi_host_present()) return false;
  napi_module_register(&sx_vesk_napi_module);
  return true;
}

// Runs when the library is loaded.
[[maybe_unused]] const bool registered = sx_vesk_napi_register();

}  // namespace

bool sx_vesk_napi_host_present() {
  // Every function of the table, not only napi_module_register: a host
  // lacking one (an older or partial N-API) would otherwise register the
  // module and fail at that function's first call.
#ifdef _WIN32
  // The functions bind to the host executable (the delay-load hook), so
  // that executable is what must export them; the check itself calls no
  // delay-loaded function.
  const HMODULE host = GetModuleHandleW(nullptr);
#define SX_NAPI_FUNCTION(name) GetProcAddress(host, #name) != nullptr &&
#else
  // Weak references: null unless the host provides them.
#define SX_NAPI_FUNCTION(name) name != nullptr &&
#endif
  return
#include "napi_functions.inc"
      true;
#undef SX_NAPI_FUNCTION
}
