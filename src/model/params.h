/* Synthesis parameters: the speech rate and the prior sampler's random state. */
#ifndef SX_MODEL_PARAMS_H
#define SX_MODEL_PARAMS_H

#include <stdint.h>

#include "sx_vesk.h"

#define SX_VESK_SPEECH_RATE_MIN 0.7f
#define SX_VESK_SPEECH_RATE_MAX 1.3f
#define SX_VESK_SPEECH_RATE_DEFAULT 1.0f
#define SX_VESK_RANDOM_STATE_CLOCK (-1) /* seed the sampler from the clock */

struct sx_vesk_synthesize_params_t {
  float speech_rate;    /* in [0.7, 1.3] */
  int64_t random_state; /* >= 0, or -1 for a clock seed */
};

#endif /* SX_MODEL_PARAMS_H */
