/*
 * Creates, changes and reads the synthesis settings object behind its public functions.
 * Initialisation fills in defaults, and the setters check a value before storing it, so a rejected
 * call leaves the previous setting in place. Apart from delete, each function starts a new
 * error-stack call before checking its arguments, and those with an output clear it before that.
 */
#include "model/params.h"

#include <stdlib.h>

#include "base/error.h"
#include "base/memory.h"

extern "C" {

sx_status_t sx_vesk_synthesize_params_init(sx_vesk_synthesize_params_t** params) {
  sx_clear_outputs(params);
  sx_error_stack_begin_call();
  SX_CHECK_ARG_NOT_NULL(params, "params");
  auto* record = static_cast<sx_vesk_synthesize_params_t*>(sx_vesk_calloc(1, sizeof(sx_vesk_synthesize_params_t)));
  if (record == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return SX_STATUS_OUT_OF_MEMORY;
  }
  // Zeroed memory is not a valid set of parameters: a rate of 0 lies outside the range, and a
  // random state of 0 is an ordinary fixed value, not the clock setting.
  record->speech_rate = SX_VESK_SPEECH_RATE_DEFAULT;
  record->random_state = SX_VESK_RANDOM_STATE_CLOCK;
  *params = record;
  return SX_STATUS_SUCCESS;
}

void sx_vesk_synthesize_params_delete(sx_vesk_synthesize_params_t* params) { free(params); }

sx_status_t sx_vesk_synthesize_params_set_speech_rate(sx_vesk_synthesize_params_t* params,
                                                      float speech_rate) {
  sx_error_stack_begin_call();
  SX_CHECK_ARG_NOT_NULL(params, "object");
  // Written as "inside the range" so that NaN is rejected too.
  if (!(speech_rate >= SX_VESK_SPEECH_RATE_MIN && speech_rate <= SX_VESK_SPEECH_RATE_MAX)) {
    SX_PUSH(SX_ERR_ARG_RANGE, "speech_rate", static_cast<double>(speech_rate),
            static_cast<double>(SX_VESK_SPEECH_RATE_MIN), static_cast<double>(SX_VESK_SPEECH_RATE_MAX));
    return SX_STATUS_INVALID_ARGUMENT;
  }
  params->speech_rate = speech_rate;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_vesk_synthesize_params_get_speech_rate(const sx_vesk_synthesize_params_t* params,
                                                      float* speech_rate) {
  sx_clear_outputs(speech_rate);
  sx_error_stack_begin_call();
  SX_CHECK_ARG_NOT_NULL(params, "object");
  SX_CHECK_ARG_NOT_NULL(speech_rate, "speech_rate");
  *speech_rate = params->speech_rate;
  return SX_STATUS_SUCCESS;
}

sx_status_t sx_vesk_synthesize_params_set_random_state(sx_vesk_synthesize_params_t* params,
                                                       int64_t random_state) {
  sx_error_stack_begin_call();
  SX_CHECK_ARG_NOT_NULL(params, "object");
  // The clock setting of -1 is refused here as well, so it comes only from initialisation; once a
  // state has been set, this function cannot bring the clock setting back.
  if (random_state < 0) {
    SX_PUSH(SX_ERR_ARG_MIN, "random_state", static_cast<int>(static_cast<int32_t>(random_state)), 0);
    return SX_STATUS_INVALID_ARGUMENT;
  }
  params->random_state = random_state;
  return SX_STATUS_SUCCESS;
}

// Gives -1 as long as no state has been set, so callers must not assume a non-negative result.
sx_status_t sx_vesk_synthesize_params_get_random_state(const sx_vesk_synthesize_params_t* params,
                                                       int64_t* random_state) {
  sx_clear_outputs(random_state);
  sx_error_stack_begin_call();
  SX_CHECK_ARG_NOT_NULL(params, "object");
  SX_CHECK_ARG_NOT_NULL(random_state, "random_state");
  *random_state = params->random_state;
  return SX_STATUS_SUCCESS;
}

}  // extern "C"
