// LSTM_I16 on the CPU: the recurrent cell with coupled gates, exactly as the
// reference: z = S(z), g = tanh(g), o = S(o); c = sat16(((c (32767 - z) +
// 2^14) >> 15) + ((z g + 2^19) >> 20)); z = tanh(c); h = (z o + 2^19) >> 20.
// Each step is one pass over the task's elements.
// Task split: without a pool (or with one thread), or for a cell of fewer
// than kLstmGrain elements (the grapheme-to-phoneme network's cells take
// well under the pool's hand-off time), one task over all n elements;
// otherwise chunks of 128 elements, T = ceil(n / 128). Kernel per task:
// AVX2, else SSE4.1, else generic.
#include "dru/cpu/cpu_kernels.h"
#include "dru/fixed_point.h"

namespace {

using Task = sx_dru_cpu_lstm_task_t;

void lstm_i16_generic(const Task* task, size_t first, size_t end) {
  const int32_t len = (int32_t)(end - first);
  int16_t* z = task->gates + first;
  int16_t* g = z + task->count;
  int16_t* o = g + task->count;
  int16_t* c = task->cell + first;
  int16_t* h = task->out + first;
  for (int32_t j = 0; j < len; ++j) z[j] = sx_dru_sigmoid_q15(z[j]);
  sx_dru_tanh_q15_array(len, g, g);
  for (int32_t j = 0; j < len; ++j) o[j] = sx_dru_sigmoid_q15(o[j]);
  for (int32_t j = 0; j < len; ++j) c[j] = sx_dru_lstm_cell_q10(c[j], z[j], g[j]);
  sx_dru_tanh_q15_array(len, c, z);
  for (int32_t j = 0; j < len; ++j) h[j] = sx_dru_lstm_hidden_q10(z[j], o[j]);
}

void lstm_task(void* record, size_t i) {
  const auto* task = static_cast<const Task*>(record);
  const size_t n = task->count > 0 ? (size_t)task->count : 0;
  const size_t first = i * (size_t)task->chunk;
  const size_t end = first + (size_t)task->chunk < n ? first + (size_t)task->chunk : n;
  if (first >= end) return;
  if (task->isa & SX_DRU_CPU_ISA_AVX2) {
    sx_dru_cpu_lstm_i16_avx2(task, first, end);
  } else if (task->isa & SX_DRU_CPU_ISA_SSE41) {
    sx_dru_cpu_lstm_i16_sse41(task, first, end);
  } else {
    lstm_i16_generic(task, first, end);
  }
}

}  // namespace

const int32_t* sx_dru_cpu_sigmoid_pair_table(void) {
  struct Pairs {
    int32_t entry[256];
    Pairs() {
      for (int k = 0; k < 256; ++k) {
        entry[k] = (int32_t)((uint32_t)(uint16_t)SX_SIGMOID_TABLE[k] |
                             ((uint32_t)(uint16_t)SX_SIGMOID_TABLE[k + 1] << 16));
      }
    }
  };
  static const Pairs pairs;
  return pairs.entry;
}

constexpr int32_t kLstmGrain = 8192;

sx_status_t sx_dru_cpu_lstm_i16(void* device, void* op_state, const void* params) {
  const auto* cpu = static_cast<const sx_dru_cpu_device_t*>(device);
  const auto* p = static_cast<const sx_dru_elementwise_params_t*>(params);
  if (p->count <= 0) return SX_STATUS_SUCCESS;
  const bool chunked = p->count >= kLstmGrain && sx_dru_cpu_parallel_threads(cpu, lstm_task, p->count) > 1;
  Task task = {static_cast<int16_t*>(sx_dru_cpu_view(p->out, p->out_offset)),
               static_cast<int16_t*>(sx_dru_cpu_view(p->a, p->a_offset)),
               static_cast<int16_t*>(sx_dru_cpu_view(p->b, p->b_offset)),
               p->count,
               chunked ? 128 : p->count,
               cpu->isa};
  const size_t tasks = ((size_t)p->count + (size_t)task.chunk - 1) / (size_t)task.chunk;
  sx_dru_cpu_run_tasks(cpu, tasks, lstm_task, &task, p->count);
  return SX_STATUS_SUCCESS;
}
