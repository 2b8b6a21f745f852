// Windows: binding the delay-loaded N-API to the executable hosting the
// addon.
//
// The addon imports the N-API functions from "node.exe" through a
// delay-load import library, so none of them is bound when the library
// loads. At the first call of one, the delay-load helper notifies this hook
// before loading "node.exe"; the hook answers with the module of the
// process's own executable, whatever its file name (node.exe, a renamed or
// embedding host, Electron), and the function binds there. Other libraries
// and notifications are left to the helper.
#ifdef _WIN32

#include <windows.h>
// windows.h first: the delay-load declarations use its types.
#include <delayimp.h>

namespace {

// ASCII comparison without regard to case (module names are ASCII here).
bool same_name(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const char x = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a - 'A' + 'a') : *a;
    const char y = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b - 'A' + 'a') : *b;
    if (x != y) return false;
    if (x == '\0') return true;
  }
}

FARPROC WINAPI sx_vesk_napi_delay_hook(unsigned notification, PDelayLoadInfo info) {
  if (notification != dliNotePreLoadLibrary || info == nullptr || info->szDll == nullptr) return nullptr;
  if (!same_name(info->szDll, "node.exe")) return nullptr;
  return reinterpret_cast<FARPROC>(GetModuleHandleW(nullptr));
}

}  // namespace

// The delay-load helper reads its notification hook from this variable.
// The Windows SDK declares it const; mingw-w64 declares it writable.
extern "C" {
#if defined(_MSC_VER)
const PfnDliHook __pfnDliNotifyHook2 = sx_vesk_napi_delay_hook;
#else
PfnDliHook __pfnDliNotifyHook2 = sx_vesk_napi_delay_hook;
#endif
}

#endif  // _WIN32
