// DEPTHWISE_CONV_TRANSPOSE1D_I8 on the CPU: the reference's
// out[i * S + k][c] += w[k][c] * x[i][c], computed by gathering. With
// r = kernel / S, the output rows form B = r + frames - 1 blocks of S rows,
// and row m * S + p receives sum over j < r of w[p + j S][c] * x[m - j][c]
// for the frames m - j inside [0, frames), added to what the row holds.
// Declines (status 3, the reference runs) when the stride is below 1, the
// kernel negative or not a multiple of the stride.
// Task split: blocks in contiguous ranges, T = min(threads, max(r + frames, 1)).
// Kernel, once per call: AVX2 when channels % 16 == 0, else SSE4.1 when
// channels % 8 == 0, else generic.
#include "dru/cpu/cpu_kernels.h"
#include "dru/fixed_point.h"

namespace {

using Task = sx_dru_cpu_conv_transpose_task_t;

void depthwise_conv_transpose1d_i8_generic(const Task* task, size_t begin, size_t end) {
  const int64_t channels = task->channels;
  const int64_t stride = task->stride;
  const int64_t taps_per_phase = task->kernel / stride;
  for (size_t block = begin; block < end; ++block) {
    const int64_t m = (int64_t)block;
    const int64_t j_begin = m - task->frames + 1 > 0 ? m - task->frames + 1 : 0;
    const int64_t j_end = taps_per_phase < m + 1 ? taps_per_phase : m + 1;
    for (int64_t p = 0; p < stride; ++p) {
      int32_t* o = task->out + (m * stride + p) * channels;
      for (int64_t j = j_begin; j < j_end; ++j) {
        const int8_t* w = task->weights + (p + j * stride) * channels;
        const int16_t* x = task->input + (m - j) * channels;
        for (int64_t c = 0; c < channels; ++c) o[c] = sx_dru_wrap_add(o[c], (int32_t)w[c] * x[c]);
      }
    }
  }
}

size_t blocks(const Task* task) {
  const int64_t b = (int64_t)task->kernel / task->stride + task->frames - 1;
  return b > 0 ? (size_t)b : 0;
}

}  // namespace

sx_status_t sx_dru_cpu_depthwise_conv_transpose1d_i8(void* device, void* op_state, const void* params) {
  const auto* cpu = static_cast<const sx_dru_cpu_device_t*>(device);
  const auto* p = static_cast<const sx_dru_conv_transpose_params_t*>(params);
  if (p->stride < 1 || p->kernel < 0 || p->kernel % p->stride != 0) return SX_STATUS_INVALID_ARGUMENT;
  if (p->frames <= 0 || p->channels <= 0 || p->kernel == 0) return SX_STATUS_SUCCESS;
  const int64_t taps_per_phase = p->kernel / p->stride;
  Task task = {static_cast<int32_t*>(sx_dru_cpu_view(p->out, p->out_offset)),
               static_cast<const int8_t*>(sx_dru_cpu_view(p->weights, p->weights_offset)),
               static_cast<const int16_t*>(sx_dru_cpu_view(p->input, p->input_offset)),
               p->frames,
               p->channels,
               p->kernel,
               p->stride,
               1};
  sx_dru_cpu_task_fn run = sx_dru_cpu::range_task<Task, blocks, depthwise_conv_transpose1d_i8_generic>;
  if ((cpu->isa & SX_DRU_CPU_ISA_AVX2) && p->channels % 16 == 0) {
    run = sx_dru_cpu::range_task<Task, blocks, sx_dru_cpu_depthwise_conv_transpose1d_i8_avx2>;
  } else if ((cpu->isa & SX_DRU_CPU_ISA_SSE41) && p->channels % 8 == 0) {
    run = sx_dru_cpu::range_task<Task, blocks, sx_dru_cpu_depthwise_conv_transpose1d_i8_sse41>;
  }
  const int64_t macs = (int64_t)p->frames * p->channels * p->kernel;
  task.tasks = sx_dru_cpu::task_count(sx_dru_cpu_parallel_threads(cpu, run, macs), taps_per_phase + p->frames);
  sx_dru_cpu_run_tasks(cpu, (size_t)task.tasks, run, &task, macs);
  return SX_STATUS_SUCCESS;
}
