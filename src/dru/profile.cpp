// The dispatch counters of profile.h; an empty file without SX_DRU_PROFILE.
#include "dru/profile.h"

#if defined(SX_DRU_PROFILE)

#include <string.h>
#include <time.h>

#include "dru/params.h"

namespace {

// Keeps per-thread tallies: an operator call adds to its operator's slot, and the time between two
// stage markers goes to the stage the first one opened. Multiply-adds also go to the open stage,
// while its nanoseconds come from markers alone and so include work outside operators. Pass a
// closing marker before reading, because an open stage's time is added only when the next marker
// arrives.
thread_local sx_dru_profile_t profile = {{}, {}, {}, 0, -1, 0};

// Multiply-adds of the operators that are mostly multiply-adds.
int64_t macs(sx_dru_op_t op, const void* params) {
  // The cast follows op alone, so params must be the record that operator takes.
  switch (op) {
    case SX_DRU_OP_CONV1D_I8: {
      const auto* p = static_cast<const sx_dru_conv_params_t*>(params);
      return (int64_t)p->rows * p->out_channels * p->in_channels * p->taps;
    }
    case SX_DRU_OP_DEPTHWISE_CONV1D_I8: {
      const auto* p = static_cast<const sx_dru_depthwise_conv_params_t*>(params);
      return (int64_t)p->rows * p->channels * p->taps;
    }
    case SX_DRU_OP_DEPTHWISE_CONV_TRANSPOSE1D_I8: {
      const auto* p = static_cast<const sx_dru_conv_transpose_params_t*>(params);
      return (int64_t)p->frames * p->channels * p->kernel;
    }
    case SX_DRU_OP_LINEAR_I16:
    case SX_DRU_OP_LINEAR_ADD_I16: {
      const auto* p = static_cast<const sx_dru_linear_params_t*>(params);
      return (int64_t)p->rows * p->out_features * p->in_features;
    }
    default:
      return 0;
  }
}

}  // namespace

int64_t sx_dru_profile_now(void) {
  timespec t = {};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

sx_dru_profile_t* sx_dru_profile(void) { return &profile; }

void sx_dru_profile_reset(void) {
  memset(&profile, 0, sizeof profile);
  // Zero would mean that stage 0 is open, and the next marker would then charge it the whole clock
  // value.
  profile.current = -1;
}

void sx_dru_profile_stage(const char* name) {
  const int64_t now = sx_dru_profile_now();
  if (profile.current >= 0) {
    profile.stages[profile.current].nanoseconds += now - profile.stage_started_ns;
    profile.stages[profile.current].calls += 1;
  }
  profile.current = -1;
  profile.stage_started_ns = now;
  if (name == nullptr) return;
  for (int32_t i = 0; i < profile.stage_count; ++i) {
    if (strcmp(profile.stage_names[i], name) == 0) {
      profile.current = i;
      return;
    }
  }
  // With the table full, current stays -1, so time and multiply-adds up to the next marker go to
  // no stage.
  if (profile.stage_count < SX_DRU_PROFILE_STAGES) {
    profile.stage_names[profile.stage_count] = name;
    profile.current = profile.stage_count++;
  }
}

void sx_dru_profile_count(sx_dru_op_t op, const void* params, int64_t nanoseconds) {
  if (op >= SX_DRU_OP_COUNT) return;
  sx_dru_profile_count_t& c = profile.ops[op];
  c.calls += 1;
  c.nanoseconds += nanoseconds;
  const int64_t m = macs(op, params);
  c.macs += m;
  if (profile.current >= 0) profile.stages[profile.current].macs += m;
}

#endif
