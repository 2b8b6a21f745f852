/* Optional counters of the dispatch, for finding where synthesis time goes
 * (build option SX_PROFILE, which defines SX_DRU_PROFILE): for every
 * operator run on the calling thread, its calls, nanoseconds and
 * multiply-adds (the convolutions and linear layers), and the time of named
 * stages, each from its marker to the next one. Without the option the
 * markers are empty and the dispatch counts nothing. */
#ifndef SX_DRU_PROFILE_H
#define SX_DRU_PROFILE_H

#include <stdint.h>

#include "dru/dru.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { SX_DRU_PROFILE_STAGES = 24 };

typedef struct sx_dru_profile_count_t {
  int64_t calls;
  int64_t nanoseconds;
  int64_t macs;
} sx_dru_profile_count_t;

typedef struct sx_dru_profile_t {
  sx_dru_profile_count_t ops[SX_DRU_OP_COUNT];
  const char* stage_names[SX_DRU_PROFILE_STAGES]; /* static strings */
  sx_dru_profile_count_t stages[SX_DRU_PROFILE_STAGES];
  int32_t stage_count;
  int32_t current;          /* stage counting now, -1 before the first marker */
  int64_t stage_started_ns; /* when the current stage began */
} sx_dru_profile_t;

#if defined(SX_DRU_PROFILE)
/* The calling thread's counters. */
sx_dru_profile_t* sx_dru_profile(void);
/* Clears the calling thread's counters. */
void sx_dru_profile_reset(void);
/* Ends the current stage and starts `name` (a static string; a name seen
 * before continues its stage; NULL only ends the current one). Stages past
 * SX_DRU_PROFILE_STAGES are not counted. */
void sx_dru_profile_stage(const char* name);
/* Counts one operator call of `nanoseconds` with record `params`. */
void sx_dru_profile_count(sx_dru_op_t op, const void* params, int64_t nanoseconds);
/* Monotonic clock in nanoseconds. */
int64_t sx_dru_profile_now(void);
#define SX_DRU_PROFILE_STAGE(name) sx_dru_profile_stage(name)
#else
#define SX_DRU_PROFILE_STAGE(name) ((void)0)
#endif

#ifdef __cplusplus
}
#endif

#endif /* SX_DRU_PROFILE_H */
