/* A program that exports napi_module_register but none of the other N-API
 * functions the addon calls: the library, loaded with it, takes it for no
 * Node.js host and registers nothing, rather than registering a module
 * whose first call would reach a missing function. Its registration entry,
 * where the addon is built in, declines the same way. */
#define _GNU_SOURCE /* RTLD_DEFAULT */
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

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
  typedef void* (*entry_t)(void* env, void* exports);
  /* dlsym gives an object pointer; ISO C converts it to a function pointer
   * only through its bytes. */
  void* symbol = dlsym(RTLD_DEFAULT, "napi_register_module_v1");
  entry_t entry = NULL;
  memcpy(&entry, &symbol, sizeof entry);
  int exports = 0;
  if (entry != NULL && (entry(NULL, &exports) != NULL || g_registrations != 0)) {
    printf("FAIL: the registration entry ran without an N-API host\n");
    return 1;
  }
  printf("library %s loaded, nothing registered\n", version != NULL ? version : "?");
  return 0;
}
