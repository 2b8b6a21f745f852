#include <stdlib.h>

#include "sx_vesk.h"

extern "C" {

const char* sx_vesk_version(void) { return "2.0.0"; }

int32_t sx_sample_rate(void) { return 16000; }

void sx_vesk_pcm_delete(int16_t* pcm) { free(pcm); }

}  // extern "C"
