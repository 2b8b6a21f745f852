// The addon's module record, its registration when the library loads, and
// the entry Node.js calls when a load registered nothing.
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

// Node.js looks this entry up when loading the library registered no
// module, which happens whenever the library was already loaded: by another
// worker that still has it, or by one that has ended, since the thread-local
// objects with destructors (the error stack's slot, kernel scratch) keep
// the library mapped after its last close. Its static initialiser then does
// not run again, and without this entry every environment after the first
// would get "Module did not self-register".
extern "C" NAPI_MODULE_EXPORT napi_value napi_register_module_v1(napi_env env, napi_value exports) {
  if (!sx_vesk_napi_host_present()) return nullptr;
  return sx_vesk_napi_init_module(env, exports);
}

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
