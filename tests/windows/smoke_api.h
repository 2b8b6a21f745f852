/* What the engine-side smoke DLL (sx_vesk_windows_smoke.dll) exports for the
 * host programs: calls through its slot-1 registration, the UTF-8 open
 * helper and the N-API host check. */
#ifndef SX_WINDOWS_SMOKE_API_H
#define SX_WINDOWS_SMOKE_API_H

#include <stdint.h>
#include <stdio.h>

#ifdef SX_SMOKE_BUILDING
#define SX_SMOKE_API __declspec(dllexport)
#else
#define SX_SMOKE_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The device operations in table order (device_create, destroy, alloc, ...,
 * free_device_list). */
enum { SX_SMOKE_DEVICE_OPERATIONS = 13 };

/* Calls slot 1 of device operation `operation` (0 to 12) with placeholder
 * arguments and gives its result widened (0 for a void operation); -1 when
 * the slot is empty or out of range. */
SX_SMOKE_API int64_t sx_smoke_call_device_slot(int operation);
/* Calls slot 1 of operator `op`'s descriptor; -1 when empty. */
SX_SMOKE_API int64_t sx_smoke_call_operator_slot(int op);
/* The open helper the engine opens its model and WAV files with. */
SX_SMOKE_API FILE* sx_smoke_fopen(const char* path, const char* mode);
/* Fails the n-th allocation through the library's allocation path. */
SX_SMOKE_API void sx_smoke_fail_allocation(int64_t n);
/* What the library's delay-load hook answers when notified (`notification`,
 * 1 being the pre-load notification) that `dll` is about to be loaded. */
SX_SMOKE_API void* sx_smoke_delay_hook_answer(unsigned notification, const char* dll);
/* Whether the library found an N-API host when it loaded. */
SX_SMOKE_API int sx_smoke_napi_host_present(void);

#ifdef __cplusplus
}
#endif

#endif /* SX_WINDOWS_SMOKE_API_H */
