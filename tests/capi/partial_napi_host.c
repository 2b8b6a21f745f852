/* A program that exports napi_module_register but none of the other N-API
 * functions the addon calls: the library, loaded with it, takes it for no
 * Node.js host and registers nothing, rather than registering a module
 * whose first call would reach a missing function. */
#include <stdio.h>

#include "sx_vesk.h"

static int g_registrations = 0;

void napi_module_register(void* module);
void napi_module_register(void* module) {
  (void)module;
  ++g_registrations;
}

int main(void) {
  /* One call, so the library is a real dependency of the program. */
  const char* version = sx_vesk_version();
  if (g_registrations != 0) {
    printf("FAIL: the library registered with a host that lacks N-API functions\n");
    return 1;
  }
  printf("library %s loaded, nothing registered\n", version != NULL ? version : "?");
  return 0;
}
