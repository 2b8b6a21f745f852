/* A host that exports napi_module_register but none of the other N-API
 * functions the addon calls: the library takes it for no N-API host and
 * registers nothing, rather than registering and failing at the first
 * function the host lacks. */
#include <stdio.h>

#include "smoke_api.h"

static int g_registrations = 0;

__declspec(dllexport) int napi_module_register(const void* module) {
  (void)module;
  ++g_registrations;
  return 0;
}

int main(void) {
  /* First, so that a run with no output at all is known not to have
   * reached main. */
  printf("started\n");
  fflush(stdout);
  if (sx_smoke_napi_host_present() || g_registrations != 0) {
    printf("FAIL: the library registered with a host that lacks N-API functions\n");
    return 1;
  }
  printf("partial host: loaded, not taken for an N-API host, nothing registered\n");
  return 0;
}
