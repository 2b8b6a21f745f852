// CONV1D_I8 on the CPU: out[r][o] = sum over taps t and input channels c of
// w[o][t][c] * x[r + t][c], 32-bit sums that wrap around; overwritten.
// The receptive field of output row r is the K = taps * in_channels
// consecutive inputs from element r * in_channels on, and the weights of
// output o are K consecutive bytes, so every output is one dot product.
// Task split: output rows in contiguous ranges, T = min(threads, max(rows, 1)).
// Kernel, once per call: the vector kernel (conv1d_i8_body.h) at AVX-512 BW,
// else AVX2, else SSE4.1, when K is even, with the weights packed for it
// once per call (the output blocks shared out like the passes' items, by
// kPassGrain packed values); else the one-tap loop when taps == 1, else
// generic.
// The fused sequence CONV1D_I8 -> ADD_BIAS_I32 -> I32_TO_I16 runs the vector
// kernel with the fused store, and declines (the steps run instead) where
// the vector kernel does not run.
#include <pthread.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "dru/cpu/cpu_kernels.h"
#include "dru/cpu/pass.h"
#include "dru/fixed_point.h"

namespace {

// A buffer of T that grows to the largest call seen and is kept for the
// next call, so a network's calls allocate only while their sizes still
// grow.
template <typename T>
struct Grown {
  T* data;
  size_t capacity;
  // Room for `values` values; null when memory runs out (the caller then
  // takes another kernel).
  T* reserve(size_t values) {
    if (values > capacity) {
      void* grown = aligned_alloc(64, (values * sizeof(T) + 63) / 64 * 64);
      if (grown == nullptr) return nullptr;
      free(data);
      data = static_cast<T*>(grown);
      capacity = values;
    }
    return data;
  }
};

// A calling thread's buffers: the vector kernel's packed weights (for each
// block of `block` outputs and each input pair (k, k + 1), the pairs
// w[o][k], w[o][k + 1] of the block's outputs as int16, 0 past the last
// output), the fused store's Q17 bias and its padded rows. They are kept
// in a POSIX thread key, made at the thread's first vector call and freed
// when the thread ends, not in thread_local objects with destructors:
// glibc registers such a destructor at the first use in a thread and
// aborts the process when that finds no memory, where a key reports its
// failures. Without them the call takes another kernel.
struct Scratch {
  Grown<int16_t> packed;
  Grown<int32_t> q17;
  Grown<float> padded[SX_DRU_CPU_F32_STAGES];
};

pthread_key_t g_scratch_key;
bool g_scratch_key_made = false;
pthread_once_t g_scratch_key_once = PTHREAD_ONCE_INIT;

void free_scratch(void* value) {
  auto* scratch = static_cast<Scratch*>(value);
  free(scratch->packed.data);
  free(scratch->q17.data);
  for (Grown<float>& row : scratch->padded) free(row.data);
  free(scratch);
}

void make_scratch_key() { g_scratch_key_made = pthread_key_create(&g_scratch_key, free_scratch) == 0; }

// The key goes with the library, so that no thread ending later calls into
// code that is gone.
__attribute__((destructor)) void delete_scratch_key() {
  if (g_scratch_key_made) pthread_key_delete(g_scratch_key);
  g_scratch_key_made = false;
}

// The calling thread's buffers; null when they cannot be made.
Scratch* thread_scratch() {
  pthread_once(&g_scratch_key_once, make_scratch_key);
  if (!g_scratch_key_made) return nullptr;
  auto* scratch = static_cast<Scratch*>(pthread_getspecific(g_scratch_key));
  if (scratch != nullptr) return scratch;
  scratch = static_cast<Scratch*>(calloc(1, sizeof(Scratch)));
  if (scratch != nullptr && pthread_setspecific(g_scratch_key, scratch) != 0) {
    free(scratch);
    scratch = nullptr;
  }
  return scratch;
}

// The packing of blocks [begin, end) as one task of the pool (the blocks
// are independent, so the packed values do not depend on the split).
struct PackTask {
  int16_t* packed;
  const int8_t* weights;
  int64_t outs, k, block;
  int32_t tasks;
};

void pack_blocks(const PackTask* task, size_t begin, size_t end) {
  const int64_t k = task->k, block = task->block, outs = task->outs;
  int16_t* p = task->packed + (int64_t)begin * block * k;
  for (int64_t b = (int64_t)begin; b < (int64_t)end; ++b) {
    for (int64_t j = 0; j < k; j += 2) {
      for (int64_t l = 0; l < block; ++l, p += 2) {
        const int64_t o = b * block + l;
        p[0] = o < outs ? task->weights[o * k + j] : 0;
        p[1] = o < outs ? task->weights[o * k + j + 1] : 0;
      }
    }
  }
}

size_t blocks(const PackTask* task) { return (size_t)((task->outs + task->block - 1) / task->block); }

using Task = sx_dru_cpu_conv_task_t;

int32_t dot(const int8_t* w, const int16_t* x, int64_t k) {
  int32_t acc = 0;
  for (int64_t j = 0; j < k; ++j) acc = sx_dru_wrap_add(acc, (int32_t)w[j] * x[j]);
  return acc;
}

void conv1d_i8_generic(const Task* task, size_t begin, size_t end) {
  const int64_t k = (int64_t)task->taps * task->in_channels;
  for (size_t r = begin; r < end; ++r) {
    const int16_t* x = task->input + (int64_t)r * task->in_channels;
    int32_t* out = task->out + (int64_t)r * task->out_channels;
    for (int64_t o = 0; o < task->out_channels; ++o) out[o] = dot(task->weights + o * k, x, k);
  }
}

// One tap: four rows at a time share each weight read.
void conv1d_i8_generic_1tap(const Task* task, size_t begin, size_t end) {
  const int64_t in = task->in_channels;
  const int64_t outs = task->out_channels;
  size_t r = begin;
  for (; r + 4 <= end; r += 4) {
    const int16_t* x = task->input + (int64_t)r * in;
    for (int64_t o = 0; o < outs; ++o) {
      const int8_t* w = task->weights + o * in;
      int32_t a0 = 0, a1 = 0, a2 = 0, a3 = 0;
      for (int64_t c = 0; c < in; ++c) {
        const int32_t wc = w[c];
        a0 = sx_dru_wrap_add(a0, wc * x[c]);
        a1 = sx_dru_wrap_add(a1, wc * x[in + c]);
        a2 = sx_dru_wrap_add(a2, wc * x[2 * in + c]);
        a3 = sx_dru_wrap_add(a3, wc * x[3 * in + c]);
      }
      int32_t* out = task->out + (int64_t)r * outs + o;
      out[0] = a0;
      out[outs] = a1;
      out[2 * outs] = a2;
      out[3 * outs] = a3;
    }
  }
  if (r < end) conv1d_i8_generic(task, r, end);
}

size_t rows(const Task* task) { return (size_t)task->rows; }

// CONV1D_I8 with record p; with bias (a row of out_channels Q7 values) and
// out16 set, or with f32 set (its rows not yet padded: rows[i] is stage i's
// row of out_channels values), the fused store instead (status 3 when no
// vector kernel runs).
sx_status_t run_conv(const sx_dru_cpu_device_t* cpu, const sx_dru_conv_params_t* p, const int8_t* bias,
                     int16_t* out16, sx_dru_cpu_conv_f32_store_t* f32 = nullptr) {
  if (p->rows <= 0 || p->out_channels <= 0) return SX_STATUS_SUCCESS;
  Task task = {};
  task.out = static_cast<int32_t*>(sx_dru_cpu_view(p->out, p->out_offset));
  task.weights = static_cast<const int8_t*>(sx_dru_cpu_view(p->weights, p->weights_offset));
  task.input = static_cast<const int16_t*>(sx_dru_cpu_view(p->input, p->input_offset));
  task.rows = p->rows;
  task.out_channels = p->out_channels;
  task.in_channels = p->in_channels;
  task.taps = p->taps;
  const int64_t k = (int64_t)p->taps * p->in_channels;
  // The vector kernel of the best instruction set, with its block of outputs.
  sx_dru_cpu_task_fn vector = nullptr;
  int64_t block = 0;
  if (k % 2 == 0 && (cpu->isa & SX_DRU_CPU_ISA_AVX512BW)) {
    vector = sx_dru_cpu::range_task<Task, rows, sx_dru_cpu_conv1d_i8_avx512>;
    block = SX_DRU_CPU_CONV_BLOCK_AVX512;
  } else if (k % 2 == 0 && (cpu->isa & SX_DRU_CPU_ISA_AVX2)) {
    vector = sx_dru_cpu::range_task<Task, rows, sx_dru_cpu_conv1d_i8_avx2>;
    block = SX_DRU_CPU_CONV_BLOCK_AVX2;
  } else if (k % 2 == 0 && (cpu->isa & SX_DRU_CPU_ISA_SSE41)) {
    vector = sx_dru_cpu::range_task<Task, rows, sx_dru_cpu_conv1d_i8_sse41>;
    block = SX_DRU_CPU_CONV_BLOCK_SSE41;
  }
  Scratch* scratch = vector != nullptr ? thread_scratch() : nullptr;
  if (scratch == nullptr) vector = nullptr;
  if (vector != nullptr) {
    PackTask pack = {
        .packed = nullptr, .weights = task.weights, .outs = p->out_channels, .k = k, .block = block, .tasks = 1};
    const int64_t values = (int64_t)blocks(&pack) * block * k;
    if (out16 != nullptr) {
      int32_t* b = scratch->q17.reserve((size_t)((int64_t)blocks(&pack) * block));
      if (b == nullptr) return SX_STATUS_INVALID_ARGUMENT;
      for (int64_t o = 0; o < (int64_t)blocks(&pack) * block; ++o) b[o] = o < p->out_channels ? bias[o] * 1024 : 0;
      task.bias = b;
    }
    if (f32 != nullptr) {
      // Each row padded with zeros to whole blocks, so that the store's
      // vector loads stay inside it.
      const int64_t width = (int64_t)blocks(&pack) * block;
      for (int32_t i = 0; i < f32->stages; ++i) {
        sx_dru_cpu_f32_stage_t& stage = f32->stage[i];
        if (stage.kind == SX_DRU_CPU_F32_MUL_SCALAR) continue;
        float* row = scratch->padded[i].reserve((size_t)width);
        if (row == nullptr) return SX_STATUS_INVALID_ARGUMENT;
        memcpy(row, stage.row, (size_t)p->out_channels * 4);
        memset(row + p->out_channels, 0, (size_t)(width - p->out_channels) * 4);
        stage.row = row;
      }
    }
    pack.packed = scratch->packed.reserve((size_t)values);
    if (pack.packed != nullptr) {
      const sx_dru_cpu_task_fn run_pack = sx_dru_cpu::range_task<PackTask, blocks, pack_blocks>;
      pack.tasks = sx_dru_cpu::task_count(
          std::min<int64_t>(sx_dru_cpu_parallel_threads(cpu, run_pack, values), values / sx_dru_cpu::kPassGrain),
          (int64_t)blocks(&pack));
      sx_dru_cpu_run_tasks(cpu, (size_t)pack.tasks, run_pack, &pack, values);
    }
    task.packed = pack.packed;
  }
  sx_dru_cpu_task_fn run = sx_dru_cpu::range_task<Task, rows, conv1d_i8_generic>;
  if (vector != nullptr && task.packed != nullptr) {
    run = vector;
    task.out16 = out16;
    task.f32 = f32;
  } else if (out16 != nullptr || f32 != nullptr) {
    return SX_STATUS_INVALID_ARGUMENT;
  } else if (p->taps == 1) {
    run = sx_dru_cpu::range_task<Task, rows, conv1d_i8_generic_1tap>;
  }
  const int64_t macs = (int64_t)p->rows * p->out_channels * (k > 0 ? k : 0);
  task.tasks = sx_dru_cpu::task_count(sx_dru_cpu_parallel_threads(cpu, run, macs), p->rows);
  sx_dru_cpu_run_tasks(cpu, (size_t)task.tasks, run, &task, macs);
  return SX_STATUS_SUCCESS;
}

// The same view: buffer and byte offset.
bool same_view(sx_dru_buffer_t a, int32_t a_offset, sx_dru_buffer_t b, int32_t b_offset) {
  return a == b && a_offset == b_offset;
}

}  // namespace

sx_status_t sx_dru_cpu_conv1d_i8(void* device, void* op_state, const void* params) {
  return run_conv(static_cast<const sx_dru_cpu_device_t*>(device), static_cast<const sx_dru_conv_params_t*>(params),
                  nullptr, nullptr);
}

sx_status_t sx_dru_cpu_conv1d_i8_bias_i16(void* device, const sx_dru_step_t* steps, int32_t count) {
  if (count != 3) return SX_STATUS_INVALID_ARGUMENT;
  const auto* c = static_cast<const sx_dru_conv_params_t*>(steps[0].params);
  const auto* b = static_cast<const sx_dru_broadcast_params_t*>(steps[1].params);
  const auto* q = static_cast<const sx_dru_unary_params_t*>(steps[2].params);
  // The bias goes on every sum in place and the conversion reads all of
  // them; the int16 output is another buffer than every input (the fused
  // store writes it while other rows still read).
  const bool fits = same_view(b->a, b->a_offset, c->out, c->out_offset) &&
                    same_view(b->out, b->out_offset, c->out, c->out_offset) && b->rows == c->rows &&
                    b->cols == c->out_channels && same_view(q->a, q->a_offset, c->out, c->out_offset) &&
                    (int64_t)q->count == (int64_t)c->rows * c->out_channels && q->out != c->out &&
                    q->out != c->input && q->out != c->weights && q->out != b->b;
  if (!fits || c->rows <= 0 || c->out_channels <= 0) return SX_STATUS_INVALID_ARGUMENT;
  return run_conv(static_cast<const sx_dru_cpu_device_t*>(device), c,
                  static_cast<const int8_t*>(sx_dru_cpu_view(b->b, b->b_offset)),
                  static_cast<int16_t*>(sx_dru_cpu_view(q->out, q->out_offset)));
}

namespace {

// The view of `buffer` from byte `offset` is the sums of c (all of them:
// `values` elements).
bool on_sums(const sx_dru_conv_params_t* c, sx_dru_buffer_t buffer, int32_t offset) {
  return same_view(buffer, offset, c->out, c->out_offset);
}

// Reads the float steps after the convolution c into `store`: I32_TO_F32 of
// every sum in place, then in-place MUL_SCALAR_F32, MUL_ROW_F32 (of one
// column: its one value scales every sum; or of one value per output) and
// ADD_ROW_F32 (one value per output) over all the sums, then optionally
// ADD_F32 adding them to another buffer as the last step. False when the
// steps are anything else, or a step reads a value the fused store would
// already have overwritten.
bool read_float_steps(const sx_dru_conv_params_t* c, const sx_dru_step_t* steps, int32_t count,
                      sx_dru_cpu_conv_f32_store_t* store) {
  const int64_t values = (int64_t)c->rows * c->out_channels;
  *store = sx_dru_cpu_conv_f32_store_t{};
  store->out = static_cast<float*>(sx_dru_cpu_view(c->out, c->out_offset));
  if (count < 2 || steps[0].op != SX_DRU_OP_CONV1D_I8 || steps[1].op != SX_DRU_OP_I32_TO_F32) return false;
  const auto* convert = static_cast<const sx_dru_unary_params_t*>(steps[1].params);
  if (!on_sums(c, convert->out, convert->out_offset) || !on_sums(c, convert->a, convert->a_offset) ||
      (int64_t)convert->count != values) {
    return false;
  }
  // Buffers the float steps read besides the sums; none may be the sums'.
  sx_dru_buffer_t read[SX_DRU_CPU_F32_STAGES];
  int32_t i = 2;
  for (; i < count && store->stages < SX_DRU_CPU_F32_STAGES; ++i) {
    sx_dru_cpu_f32_stage_t& stage = store->stage[store->stages];
    if (steps[i].op == SX_DRU_OP_MUL_SCALAR_F32) {
      const auto* m = static_cast<const sx_dru_scalar_params_t*>(steps[i].params);
      if (!on_sums(c, m->out, m->out_offset) || !on_sums(c, m->a, m->a_offset) || (int64_t)m->count != values) {
        return false;
      }
      stage = {.kind = SX_DRU_CPU_F32_MUL_SCALAR, .scalar = m->scalar, .row = nullptr};
      read[store->stages++] = nullptr;
    } else if (steps[i].op == SX_DRU_OP_MUL_ROW_F32 || steps[i].op == SX_DRU_OP_ADD_ROW_F32) {
      const auto* r = static_cast<const sx_dru_broadcast_params_t*>(steps[i].params);
      if (!on_sums(c, r->out, r->out_offset) || !on_sums(c, r->a, r->a_offset) || r->b == c->out) return false;
      const auto* row = static_cast<const float*>(sx_dru_cpu_view(r->b, r->b_offset));
      if (r->cols == 1 && (int64_t)r->rows == values && steps[i].op == SX_DRU_OP_MUL_ROW_F32) {
        stage = {.kind = SX_DRU_CPU_F32_MUL_SCALAR, .scalar = row[0], .row = nullptr};
      } else if (r->rows == c->rows && r->cols == c->out_channels) {
        const int32_t kind = steps[i].op == SX_DRU_OP_MUL_ROW_F32 ? SX_DRU_CPU_F32_MUL_ROW : SX_DRU_CPU_F32_ADD_ROW;
        stage = {.kind = kind, .scalar = 0.0f, .row = row};
      } else {
        return false;
      }
      read[store->stages++] = r->b;
    } else {
      break;
    }
  }
  if (i == count) return true;
  if (i + 1 != count || steps[i].op != SX_DRU_OP_ADD_F32) return false;
  const auto* add = static_cast<const sx_dru_elementwise_params_t*>(steps[i].params);
  if (!on_sums(c, add->b, add->b_offset) || !same_view(add->out, add->out_offset, add->a, add->a_offset) ||
      (int64_t)add->count != values || add->out == c->out || add->out == c->input || add->out == c->weights) {
    return false;
  }
  for (int32_t j = 0; j < store->stages; ++j) {
    if (read[j] == add->out) return false;
  }
  store->into = static_cast<float*>(sx_dru_cpu_view(add->out, add->out_offset));
  return true;
}

}  // namespace

sx_status_t sx_dru_cpu_conv1d_i8_f32(void* device, const sx_dru_step_t* steps, int32_t count) {
  const auto* c = static_cast<const sx_dru_conv_params_t*>(steps[0].params);
  sx_dru_cpu_conv_f32_store_t store;
  if (!read_float_steps(c, steps, count, &store) || c->rows <= 0 || c->out_channels <= 0) {
    return SX_STATUS_INVALID_ARGUMENT;
  }
  return run_conv(static_cast<const sx_dru_cpu_device_t*>(device), c, nullptr, nullptr, &store);
}
