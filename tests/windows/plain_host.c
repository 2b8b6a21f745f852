/* A plain C program on Windows that uses the engine-side smoke DLL: it is
 * no N-API host, so the library registers nothing and binds no N-API
 * function; it loads, answers a call and exits cleanly. */
#include <stdio.h>

#include "smoke_api.h"

int main(void) {
  /* First, so that a run with no output at all is known not to have
   * reached main. */
  printf("started\n");
  fflush(stdout);
  if (sx_smoke_napi_host_present()) {
    printf("FAIL: the library took a plain program for an N-API host\n");
    return 1;
  }
  printf("plain host: loaded, no N-API host, nothing registered\n");
  return 0;
}
