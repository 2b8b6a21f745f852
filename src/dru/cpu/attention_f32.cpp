// ATTENTION_F32 on the CPU: the reference's multi-head attention with
// relative-position terms, in three phases over query rows: scores, softmax,
// weighted sum. A query row i uses only the key positions t < L with
// t - i <= mask_limit (all of them without a limit); the other entries of
// `scores` are neither read nor written, which gives the reference's result
// since its masked weights are exactly 0. The generic kernels compute in the
// reference's order and give its bits for finite inputs; the vector kernels
// sum in lanes, use fused multiply-add (AVX2) and a polynomial exponential,
// and differ from it by rounding.
// Task split: query rows in contiguous ranges, T = min(L, threads^2); each
// phase runs as T tasks and ends before the next begins. Kernel set, once
// per call from the head width D: AVX2 when D % 8 == 0, else SSE4.1 when
// D % 4 == 0, else generic.
#include <math.h>

#include "dru/cpu/cpu_kernels.h"

namespace {

using Task = sx_dru_cpu_attention_task_t;

void scores_generic(const Task* task, size_t row_begin, size_t row_end) {
  const int64_t L = task->length, C = task->channels, D = task->head_width, W = task->window;
  for (int64_t i = (int64_t)row_begin; i < (int64_t)row_end; ++i) {
    const int64_t used = sx_dru_cpu_attention_used_end(task, i);
    for (int64_t h = 0; h < task->heads; ++h) {
      const float* q = task->query + i * C + h * D;
      float* row = task->scores + (h * L + i) * L;
      for (int64_t t = 0; t < used; ++t) {
        const int64_t r = t - i;
        const float m = (r >= -W && r <= W) ? 1.0f : 0.0f;
        const float* rk = task->rel_key + sx_dru_cpu_attention_table_row(task, r) * D;
        const float* k = task->key + t * C + h * D;
        float sum = 0.0f;
        for (int64_t d = 0; d < D; ++d) sum = sum + (rk[d] * m + k[d]) * q[d];
        row[t] = sum * task->scale;
      }
    }
  }
}

void softmax_generic(const Task* task, size_t row_begin, size_t row_end) {
  const int64_t L = task->length;
  for (int64_t i = (int64_t)row_begin; i < (int64_t)row_end; ++i) {
    const int64_t used = sx_dru_cpu_attention_used_end(task, i);
    for (int64_t h = 0; h < task->heads; ++h) {
      float* row = task->scores + (h * L + i) * L;
      float mx = -1000000.0f;
      for (int64_t t = 0; t < used; ++t) mx = row[t] > mx ? row[t] : mx;
      float sum = 0.0f;
      for (int64_t t = 0; t < used; ++t) {
        row[t] = expf(row[t] - mx);
        sum = sum + row[t];
      }
      const float inv = 1.0f / sum;
      for (int64_t t = 0; t < used; ++t) row[t] = row[t] * inv;
    }
  }
}

void weighted_sum_generic(const Task* task, size_t row_begin, size_t row_end) {
  const int64_t L = task->length, C = task->channels, D = task->head_width, W = task->window;
  for (int64_t i = (int64_t)row_begin; i < (int64_t)row_end; ++i) {
    const int64_t used = sx_dru_cpu_attention_used_end(task, i);
    for (int64_t h = 0; h < task->heads; ++h) {
      const float* row = task->scores + (h * L + i) * L;
      float* out = task->out + i * C + h * D;
      for (int64_t t = 0; t < used; ++t) {
        const int64_t r = t - i;
        const float m = (r >= -W && r <= W) ? 1.0f : 0.0f;
        const float* rv = task->rel_value + sx_dru_cpu_attention_table_row(task, r) * D;
        const float* v = task->value + t * C + h * D;
        const float p = row[t];
        for (int64_t d = 0; d < D; ++d) out[d] = (t == 0 ? 0.0f : out[d]) + (m * rv[d] + v[d]) * p;
      }
    }
  }
}

struct Call {
  Task task;
  sx_dru_cpu_attention_phase_fn phase[3];
  int current;
};

void run_phase(void* record, size_t i) {
  const auto* call = static_cast<const Call*>(record);
  size_t begin, end;
  sx_dru_task_range(i, (size_t)call->task.tasks, (size_t)call->task.length, &begin, &end);
  if (begin < end) call->phase[call->current](&call->task, begin, end);
}

}  // namespace

sx_status_t sx_dru_cpu_attention_f32(void* device, void* op_state, const void* params) {
  const auto* cpu = static_cast<const sx_dru_cpu_device_t*>(device);
  const auto* p = static_cast<const sx_dru_attention_params_t*>(params);
  // heads below 1 or a negative window describe no layout: nothing written.
  if (p->length <= 0 || p->heads < 1 || p->window < 0) return SX_STATUS_SUCCESS;
  const int32_t D = p->channels / p->heads;
  // The three phases share one split; their runs are weighed together.
  const int64_t work = (int64_t)p->length * p->length * p->channels;
  const int64_t threads = sx_dru_cpu_parallel_threads(cpu, run_phase, work);
  Call call = {{static_cast<float*>(sx_dru_cpu_view(p->out, p->out_offset)),
                static_cast<const float*>(sx_dru_cpu_view(p->query, p->query_offset)),
                static_cast<const float*>(sx_dru_cpu_view(p->key, p->key_offset)),
                static_cast<const float*>(sx_dru_cpu_view(p->value, p->value_offset)),
                static_cast<const float*>(sx_dru_cpu_view(p->rel_key, p->rel_key_offset)),
                static_cast<const float*>(sx_dru_cpu_view(p->rel_value, p->rel_value_offset)),
                static_cast<float*>(sx_dru_cpu_view(p->scores, p->scores_offset)), p->length, p->heads,
                p->channels, D, p->window, p->mask_limit, sx_dru_cpu::task_count(p->length, threads * threads),
                1.0f / sqrtf((float)D)},
               {scores_generic, softmax_generic, weighted_sum_generic},
               0};
  if ((cpu->isa & SX_DRU_CPU_ISA_AVX2) && D % 8 == 0 && D > 0) {
    call.phase[0] = sx_dru_cpu_attention_f32_scores_avx2;
    call.phase[1] = sx_dru_cpu_attention_f32_softmax_avx2;
    call.phase[2] = sx_dru_cpu_attention_f32_weighted_sum_avx2;
  } else if ((cpu->isa & SX_DRU_CPU_ISA_SSE41) && D % 4 == 0 && D > 0) {
    call.phase[0] = sx_dru_cpu_attention_f32_scores_sse41;
    call.phase[1] = sx_dru_cpu_attention_f32_softmax_sse41;
    call.phase[2] = sx_dru_cpu_attention_f32_weighted_sum_sse41;
  }
  for (call.current = 0; call.current < 3; ++call.current) {
    sx_dru_cpu_run_tasks(cpu, (size_t)call.task.tasks, run_phase, &call, work);
  }
  return SX_STATUS_SUCCESS;
}
