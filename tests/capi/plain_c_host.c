/* Links and runs the library from plain C, without Node.js: the addon part of
 * the library must neither break linking nor loading. */
#include <stdio.h>
#include <string.h>

#include "sx_vesk.h"

int main(void) {
  sx_vesk_synthesize_params_t* params = NULL;
  float rate = 0.0f;
  if (strcmp(sx_vesk_version(), SX_VESK_VERSION_STRING) != 0) return 1;
  if (sx_vesk_synthesize_params_init(&params) != SX_STATUS_SUCCESS) return 2;
  if (sx_vesk_synthesize_params_get_speech_rate(params, &rate) != SX_STATUS_SUCCESS || rate != 1.0f) return 3;
  sx_vesk_synthesize_params_delete(params);
  if (strcmp(sx_status_to_string(SX_STATUS_INVALID_STATE), "INVALID_STATE") != 0) return 4;
  printf("1 passed, 0 failed\n");
  return 0;
}
