/* Task records and instruction-set kernels of the CPU operators.
 *
 * Each operator file cpu/<stem>.cpp holds the operator function (task count,
 * kernel choice, task split) and its generic kernel; cpu/<stem>_sse41.cpp and
 * cpu/<stem>_avx2.cpp compile the one vector kernel body cpu/<stem>_body.h
 * over the vector layer cpu/simd.h of those instruction sets.
 * A kernel computes one range of the work it is given and knows nothing about
 * threads or tasks. Every pointer is the buffer data plus its byte offset;
 * no access assumes any alignment beyond the element size. */
#ifndef SX_DRU_CPU_CPU_KERNELS_H
#define SX_DRU_CPU_CPU_KERNELS_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------------
 * ADD_F32, ADD_I16: out[j] = a[j] + b[j] over n elements (i16 saturating). */
void sx_dru_cpu_add_f32_sse41(float* out, const float* a, const float* b, size_t n);
void sx_dru_cpu_add_f32_avx2(float* out, const float* a, const float* b, size_t n);
void sx_dru_cpu_add_i16_sse41(int16_t* out, const int16_t* a, const int16_t* b, size_t n);
void sx_dru_cpu_add_i16_avx2(int16_t* out, const int16_t* a, const int16_t* b, size_t n);

/* ------------------------------------------------------------------------
 * ATTENTION_F32, three phases over query rows [row_begin, row_end). */
typedef struct sx_dru_cpu_attention_task_t {
  float* out;
  const float* query;
  const float* key;
  const float* value;
  const float* rel_key;
  const float* rel_value;
  float* scores;
  int32_t length;     /* L */
  int32_t heads;      /* H */
  int32_t channels;   /* C */
  int32_t head_width; /* D = C / H */
  int32_t window;     /* W */
  int32_t mask_limit; /* M, negative: no limit */
  int32_t tasks;
  float scale; /* 1 / sqrt(D) */
} sx_dru_cpu_attention_task_t;

typedef void (*sx_dru_cpu_attention_phase_fn)(const sx_dru_cpu_attention_task_t* task, size_t row_begin,
                                              size_t row_end);

void sx_dru_cpu_attention_f32_scores_sse41(const sx_dru_cpu_attention_task_t* task, size_t row_begin,
                                           size_t row_end);
void sx_dru_cpu_attention_f32_softmax_sse41(const sx_dru_cpu_attention_task_t* task, size_t row_begin,
                                            size_t row_end);
void sx_dru_cpu_attention_f32_weighted_sum_sse41(const sx_dru_cpu_attention_task_t* task, size_t row_begin,
                                                 size_t row_end);
void sx_dru_cpu_attention_f32_scores_avx2(const sx_dru_cpu_attention_task_t* task, size_t row_begin,
                                          size_t row_end);
void sx_dru_cpu_attention_f32_softmax_avx2(const sx_dru_cpu_attention_task_t* task, size_t row_begin,
                                           size_t row_end);
void sx_dru_cpu_attention_f32_weighted_sum_avx2(const sx_dru_cpu_attention_task_t* task, size_t row_begin,
                                                size_t row_end);

/* Polynomial e^x of four or eight lanes (the vector softmax's exponential),
 * exposed for tests: out[j] = e^(x[j]) for j < 4 (SSE4.1) or 8 (AVX2). */
void sx_dru_cpu_exp_poly_sse41(const float* x, float* out);
void sx_dru_cpu_exp_poly_avx2(const float* x, float* out);

/* Key positions that query row i uses: [0, end). */
static inline int64_t sx_dru_cpu_attention_used_end(const sx_dru_cpu_attention_task_t* task, int64_t i) {
  if (task->mask_limit < 0) return task->length;
  const int64_t end = i + (int64_t)task->mask_limit + 1;
  return end < task->length ? end : task->length;
}

/* Table row of relative position r: r + W clamped to [0, 2W]. */
static inline int64_t sx_dru_cpu_attention_table_row(const sx_dru_cpu_attention_task_t* task, int64_t r) {
  const int64_t e = r + task->window;
  return e < 0 ? 0 : e > 2 * (int64_t)task->window ? 2 * (int64_t)task->window : e;
}

/* ------------------------------------------------------------------------
 * SOFTMAX_I16 and NORMALIZE_I16 over rows [row_begin, row_end). */
typedef struct sx_dru_cpu_softmax_task_t {
  int32_t* out;
  const int16_t* a;
  int32_t rows;
  int32_t cols;
  int32_t tasks;
} sx_dru_cpu_softmax_task_t;

void sx_dru_cpu_softmax_i16_sse41(const sx_dru_cpu_softmax_task_t* task, size_t row_begin, size_t row_end);
void sx_dru_cpu_softmax_i16_avx2(const sx_dru_cpu_softmax_task_t* task, size_t row_begin, size_t row_end);

typedef struct sx_dru_cpu_normalize_task_t {
  int16_t* out;
  const int16_t* input;
  const int16_t* shift;
  const int16_t* scale;
  int32_t rows;
  int32_t features;
  int32_t tasks;
} sx_dru_cpu_normalize_task_t;

void sx_dru_cpu_normalize_i16_sse41(const sx_dru_cpu_normalize_task_t* task, size_t row_begin, size_t row_end);
void sx_dru_cpu_normalize_i16_avx2(const sx_dru_cpu_normalize_task_t* task, size_t row_begin, size_t row_end);

/* ------------------------------------------------------------------------
 * Int8 convolutions: ops 7 and 8 over output rows [begin, end), op 9 over
 * blocks of `stride` output rows [begin, end). */
typedef struct sx_dru_cpu_depthwise_conv_task_t {
  int32_t* out;
  const int8_t* weights;
  const int16_t* input;
  int32_t rows;
  int32_t channels;
  int32_t taps;
  int32_t tasks;
} sx_dru_cpu_depthwise_conv_task_t;

/* The float store of CONV1D_I8's vector kernels: each sum as the nearest
 * f32, then `stages` steps in order (v * scalar, v * row[o] or v + row[o];
 * rows padded with 0 to whole blocks), then written to out[j], or, with
 * into set, into[j] = into[j] + v (out is then not written). */
enum { SX_DRU_CPU_F32_MUL_SCALAR = 0, SX_DRU_CPU_F32_MUL_ROW = 1, SX_DRU_CPU_F32_ADD_ROW = 2 };
enum { SX_DRU_CPU_F32_STAGES = 4 };
typedef struct sx_dru_cpu_f32_stage_t {
  int32_t kind;
  float scalar;
  const float* row;
} sx_dru_cpu_f32_stage_t;

typedef struct sx_dru_cpu_conv_f32_store_t {
  float* out;
  float* into;
  int32_t stages;
  sx_dru_cpu_f32_stage_t stage[SX_DRU_CPU_F32_STAGES];
} sx_dru_cpu_conv_f32_store_t;

typedef struct sx_dru_cpu_conv_task_t {
  int32_t* out;
  const int8_t* weights;
  const int16_t* packed; /* the vector kernels' weights (conv1d_i8_body.h) */
  const int16_t* input;
  /* The fused store (vector kernels): when out16 is set, each sum plus
   * bias[o] (Q17, one per output of every block, 0 past the last) goes to
   * out16 as sat16((sum + 64) >> 7), and out is not written. */
  const int32_t* bias;
  int16_t* out16;
  /* The float store (vector kernels), when set and out16 is not. */
  const sx_dru_cpu_conv_f32_store_t* f32;
  int32_t rows;
  int32_t out_channels;
  int32_t in_channels;
  int32_t taps;
  int32_t tasks;
} sx_dru_cpu_conv_task_t;

typedef struct sx_dru_cpu_conv_transpose_task_t {
  int32_t* out;
  const int8_t* weights;
  const int16_t* input;
  int32_t frames;
  int32_t channels;
  int32_t kernel;
  int32_t stride;
  int32_t tasks;
} sx_dru_cpu_conv_transpose_task_t;

void sx_dru_cpu_depthwise_conv1d_i8_sse41(const sx_dru_cpu_depthwise_conv_task_t* task, size_t begin, size_t end);
void sx_dru_cpu_depthwise_conv1d_i8_avx2(const sx_dru_cpu_depthwise_conv_task_t* task, size_t begin, size_t end);
/* Outputs per block of CONV1D_I8's packed weights. */
enum { SX_DRU_CPU_CONV_BLOCK_AVX512 = 32, SX_DRU_CPU_CONV_BLOCK_AVX2 = 16, SX_DRU_CPU_CONV_BLOCK_SSE41 = 8 };
void sx_dru_cpu_conv1d_i8_sse41(const sx_dru_cpu_conv_task_t* task, size_t begin, size_t end);
void sx_dru_cpu_conv1d_i8_avx2(const sx_dru_cpu_conv_task_t* task, size_t begin, size_t end);
void sx_dru_cpu_conv1d_i8_avx512(const sx_dru_cpu_conv_task_t* task, size_t begin, size_t end);
void sx_dru_cpu_depthwise_conv_transpose1d_i8_sse41(const sx_dru_cpu_conv_transpose_task_t* task, size_t begin,
                                                    size_t end);
void sx_dru_cpu_depthwise_conv_transpose1d_i8_avx2(const sx_dru_cpu_conv_transpose_task_t* task, size_t begin,
                                                   size_t end);

/* ------------------------------------------------------------------------
 * LINEAR_I16 (accumulate 0) and LINEAR_ADD_I16 (accumulate 1). */
typedef struct sx_dru_cpu_linear_task_t {
  int16_t* out;
  const int16_t* input;
  const int8_t* weights;
  const int8_t* bias;
  int32_t rows;
  int32_t out_features;
  int32_t in_features;
  int32_t tasks;
} sx_dru_cpu_linear_task_t;

/* Output elements k = r * out_features + o for k in [begin, end). */
typedef void (*sx_dru_cpu_linear_elements_fn)(const sx_dru_cpu_linear_task_t* task, size_t begin, size_t end);
/* One input row: output pairs (o, o + 1) for o = first, first + step, ...
 * while o + 1 < out_features; then, when `last` is set and out_features is
 * odd, the last output alone. */
typedef void (*sx_dru_cpu_linear_row_fn)(const sx_dru_cpu_linear_task_t* task, int32_t first, int32_t step,
                                         int last);

void sx_dru_cpu_linear_i16_sse41(const sx_dru_cpu_linear_task_t* task, size_t begin, size_t end);
void sx_dru_cpu_linear_i16_avx2(const sx_dru_cpu_linear_task_t* task, size_t begin, size_t end);
void sx_dru_cpu_linear_add_i16_sse41(const sx_dru_cpu_linear_task_t* task, size_t begin, size_t end);
void sx_dru_cpu_linear_add_i16_avx2(const sx_dru_cpu_linear_task_t* task, size_t begin, size_t end);
void sx_dru_cpu_linear_i16_row_sse41(const sx_dru_cpu_linear_task_t* task, int32_t first, int32_t step, int last);
void sx_dru_cpu_linear_i16_row_avx2(const sx_dru_cpu_linear_task_t* task, int32_t first, int32_t step, int last);
void sx_dru_cpu_linear_add_i16_row_sse41(const sx_dru_cpu_linear_task_t* task, int32_t first, int32_t step,
                                         int last);
void sx_dru_cpu_linear_add_i16_row_avx2(const sx_dru_cpu_linear_task_t* task, int32_t first, int32_t step,
                                        int last);

/* ------------------------------------------------------------------------
 * LSTM_I16 over elements [first, end) of the cell. */
typedef struct sx_dru_cpu_lstm_task_t {
  int16_t* out;
  int16_t* cell;
  int16_t* gates; /* z | g | o, count values each */
  int32_t count;
  int32_t chunk; /* elements per task */
  uint32_t isa;
} sx_dru_cpu_lstm_task_t;

void sx_dru_cpu_lstm_i16_sse41(const sx_dru_cpu_lstm_task_t* task, size_t first, size_t end);
void sx_dru_cpu_lstm_i16_avx2(const sx_dru_cpu_lstm_task_t* task, size_t first, size_t end);

/* Table sigmoid of `count` Q10 values into Q15 (source and destination may
 * be the same array); whole vectors, then the rest one at a time. */
void sx_dru_cpu_sigmoid_q15_sse41(size_t count, const int16_t* source, int16_t* destination);
void sx_dru_cpu_sigmoid_q15_avx2(size_t count, const int16_t* source, int16_t* destination);

/* The sigmoid table as 256 neighbour pairs: entry k holds entry k of
 * SX_SIGMOID_TABLE in its low 16 bits and entry k + 1 in its high 16 bits, so
 * that one 32-bit fetch and one pairwise multiply-add with (64 - f, f) give
 * the interpolation. */
const int32_t* sx_dru_cpu_sigmoid_pair_table(void);

/* ------------------------------------------------------------------------
 * The passes between the convolutions (cpu/pass.h), over items [begin, end)
 * (elements, or rows of `cols` elements for the row operators). */
typedef struct sx_dru_cpu_pass_task_t sx_dru_cpu_pass_task_t;
typedef void (*sx_dru_cpu_pass_fn)(const sx_dru_cpu_pass_task_t* task, size_t begin, size_t end);
struct sx_dru_cpu_pass_task_t {
  void* out;
  const void* a;
  const void* b; /* the broadcast row; layer norm's gamma */
  const void* c; /* layer norm's beta */
  int64_t items;
  int32_t cols;
  int32_t tasks;
  float scalar; /* MUL_SCALAR_F32's factor; layer norm's epsilon */
  sx_dru_cpu_pass_fn kernel;
};

/* The pass kernels of each instruction set, one row per operator stem. */
#define SX_DRU_CPU_PASS_KERNELS(X) \
  X(i32_to_f32)                    \
  X(i32_to_i16)                    \
  X(f32_to_i16)                    \
  X(gelu_i16)                      \
  X(gelu_f32)                      \
  X(mul_scalar_f32)                \
  X(mul_row_f32)                   \
  X(add_row_f32)                   \
  X(add_bias_i32)                  \
  X(layer_norm_f32)                \
  X(sigmoid_f32)                   \
  X(tanh_f32)
#define SX_DRU_CPU_DECLARE_PASS(stem)                                                               \
  void sx_dru_cpu_##stem##_avx2(const sx_dru_cpu_pass_task_t* task, size_t begin, size_t end);  \
  void sx_dru_cpu_##stem##_sse41(const sx_dru_cpu_pass_task_t* task, size_t begin, size_t end);
SX_DRU_CPU_PASS_KERNELS(SX_DRU_CPU_DECLARE_PASS)
#undef SX_DRU_CPU_DECLARE_PASS

/* QUANTIZE_ROWS_I16's two halves: the largest magnitude of n values (NaN
 * ignored, 0 when there is none), and out[j] = sat16 of (x[j] * b) * 1024
 * truncated (NaN gives 0). */
float sx_dru_cpu_max_abs_f32_avx2(const float* x, size_t n);
float sx_dru_cpu_max_abs_f32_sse41(const float* x, size_t n);
void sx_dru_cpu_quantize_i16_avx2(int16_t* out, const float* x, size_t n, float b);
void sx_dru_cpu_quantize_i16_sse41(int16_t* out, const float* x, size_t n, float b);

#ifdef __cplusplus
}

#include "dru/cpu/cpu_device.h"

// Helpers with internal linkage only: this header is also compiled with
// AVX2 and SSE4.1 code generation.
namespace sx_dru_cpu {

// Task function of the operators that share n = Items(record) items out in
// contiguous ranges: task i runs Kernel on items sx_dru_task_range(i, T, n).
template <typename Task, size_t (*Items)(const Task*), void (*Kernel)(const Task*, size_t, size_t)>
static void range_task(void* record, size_t i) {
  const Task* task = static_cast<const Task*>(record);
  const size_t tasks = task->tasks > 1 ? (size_t)task->tasks : 1;
  size_t begin, end;
  sx_dru_task_range(i, tasks, Items(task), &begin, &end);
  if (begin < end) Kernel(task, begin, end);
}

// A task count formula's result limited to [1, limit].
static inline int32_t task_count(int64_t wanted, int64_t limit) {
  const int64_t t = wanted < limit ? wanted : limit;
  return t < 1 ? 1 : (int32_t)t;
}

}  // namespace sx_dru_cpu

#endif

#endif /* SX_DRU_CPU_CPU_KERNELS_H */
