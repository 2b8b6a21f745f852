/* Parameter records of the compute runtime's operators.
 *
 * Plain C types only, so that host code and device kernel code can share the
 * layouts. Every buffer field is a buffer of the context's device kind; every
 * count is a signed 32-bit number of elements; every offset is a signed
 * 32-bit number of bytes from the start of the buffer named by the same word.
 * The output buffer comes first. Which operator takes which record is listed
 * in ops.inc (its fourth column names the record: sx_dru_<kind>_params_t).
 *
 * The runtime trusts these records: the caller keeps every view inside its
 * buffer. */
#ifndef SX_DRU_PARAMS_H
#define SX_DRU_PARAMS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Opaque handle of device memory of one kind. On the CPU it points at an
 * sx_dru_host_buffer_t. */
typedef struct sx_dru_buffer_opaque_t* sx_dru_buffer_t;

/* Ops ADD_F32, ADD_I16, MUL_F32, SUB_F32: vectors of `count` f32 or i16.
 * Op LSTM_I16: out = hidden state h (count i16), a = cell state (count i16,
 * read and written), b = gate pre-activations (3 * count i16, scratch). */
typedef struct sx_dru_elementwise_params_t {
  sx_dru_buffer_t out;
  sx_dru_buffer_t a;
  sx_dru_buffer_t b;
  int32_t count;
  int32_t out_offset;
  int32_t a_offset;
  int32_t b_offset;
} sx_dru_elementwise_params_t;

/* Ops ADD_ROW_F32, MUL_ROW_F32 (a f32 rows x cols, b f32 cols),
 * ADD_BIAS_I32 (a and out i32, b i8 cols) and CONCAT_F32 (a and b rows x
 * cols of 32-bit elements, out rows x 2*cols). */
typedef struct sx_dru_broadcast_params_t {
  sx_dru_buffer_t out;
  sx_dru_buffer_t a;
  sx_dru_buffer_t b;
  int32_t rows;
  int32_t cols;
  int32_t out_offset;
  int32_t a_offset;
  int32_t b_offset;
} sx_dru_broadcast_params_t;

/* Ops ADD_SCALAR_F32, SCALAR_DIV_F32, MUL_SCALAR_F32, SCALAR_SUB_F32. */
typedef struct sx_dru_scalar_params_t {
  sx_dru_buffer_t out;
  sx_dru_buffer_t a;
  float scalar;
  int32_t count;
  int32_t out_offset;
  int32_t a_offset;
} sx_dru_scalar_params_t;

/* Conversions and float activations: `count` elements of a into out. */
typedef struct sx_dru_unary_params_t {
  sx_dru_buffer_t out;
  sx_dru_buffer_t a;
  int32_t count;
  int32_t out_offset;
  int32_t a_offset;
} sx_dru_unary_params_t;

/* Ops REVERSE_ROWS (32-bit elements rows x cols both sides), SOFTMAX_I16
 * (a i16, out i32, rows x cols) and ROW_SUM_F32 (out one f32 per row). */
typedef struct sx_dru_rows_params_t {
  sx_dru_buffer_t out;
  sx_dru_buffer_t a;
  int32_t rows;
  int32_t cols;
  int32_t out_offset;
  int32_t a_offset;
} sx_dru_rows_params_t;

/* Op COPY: `length` bytes; the two ranges must not overlap. */
typedef struct sx_dru_copy_params_t {
  sx_dru_buffer_t dst;
  sx_dru_buffer_t src;
  int32_t length;
  int32_t dst_offset;
  int32_t src_offset;
} sx_dru_copy_params_t;

/* Op ZERO: `length` bytes set to 0. */
typedef struct sx_dru_zero_params_t {
  sx_dru_buffer_t dst;
  int32_t length;
  int32_t offset;
} sx_dru_zero_params_t;

/* Op ATTENTION_F32, all f32: out, query, key, value are length x channels;
 * rel_key and rel_value are (2*window+1) x (channels/heads); scores is
 * scratch of heads x length x length. mask_limit < 0 masks nothing. */
typedef struct sx_dru_attention_params_t {
  sx_dru_buffer_t out;
  sx_dru_buffer_t query;
  sx_dru_buffer_t key;
  sx_dru_buffer_t value;
  sx_dru_buffer_t rel_key;
  sx_dru_buffer_t rel_value;
  sx_dru_buffer_t scores;
  int32_t length;
  int32_t heads;
  int32_t channels;
  int32_t window;
  int32_t mask_limit;
  int32_t out_offset;
  int32_t query_offset;
  int32_t key_offset;
  int32_t value_offset;
  int32_t rel_key_offset;
  int32_t rel_value_offset;
  int32_t scores_offset;
} sx_dru_attention_params_t;

/* Op DEPTHWISE_CONV1D_I8: out i32 rows x channels (added to), weights i8
 * taps x channels, input i16 (rows + taps - 1) x channels. */
typedef struct sx_dru_depthwise_conv_params_t {
  sx_dru_buffer_t out;
  sx_dru_buffer_t weights;
  sx_dru_buffer_t input;
  int32_t rows;
  int32_t channels;
  int32_t taps;
  int32_t out_offset;
  int32_t weights_offset;
  int32_t input_offset;
} sx_dru_depthwise_conv_params_t;

/* Op CONV1D_I8: out i32 rows x out_channels (overwritten), weights i8
 * out_channels x taps x in_channels (tap-major per output channel), input
 * i16 (rows + taps - 1) x in_channels. */
typedef struct sx_dru_conv_params_t {
  sx_dru_buffer_t out;
  sx_dru_buffer_t weights;
  sx_dru_buffer_t input;
  int32_t rows;
  int32_t out_channels;
  int32_t in_channels;
  int32_t taps;
  int32_t out_offset;
  int32_t weights_offset;
  int32_t input_offset;
} sx_dru_conv_params_t;

/* Op DEPTHWISE_CONV_TRANSPOSE1D_I8: out i32 ((frames-1)*stride + kernel) x
 * channels (added to), weights i8 kernel x channels, input i16 frames x
 * channels. stride is at least 1. */
typedef struct sx_dru_conv_transpose_params_t {
  sx_dru_buffer_t out;
  sx_dru_buffer_t weights;
  sx_dru_buffer_t input;
  int32_t frames;
  int32_t channels;
  int32_t kernel;
  int32_t stride;
  int32_t out_offset;
  int32_t weights_offset;
  int32_t input_offset;
} sx_dru_conv_transpose_params_t;

/* Ops LINEAR_ADD_I16, LINEAR_I16: out i16 rows x out_features, input i16
 * rows x in_features, weights i8 out_features x in_features, bias i8
 * out_features. Weights and bias start at the beginning of their buffers. */
typedef struct sx_dru_linear_params_t {
  sx_dru_buffer_t out;
  sx_dru_buffer_t input;
  sx_dru_buffer_t weights;
  sx_dru_buffer_t bias;
  int32_t rows;
  int32_t out_features;
  int32_t in_features;
  int32_t out_offset;
  int32_t input_offset;
} sx_dru_linear_params_t;

/* Op LAYER_NORM_F32: out and input f32 rows x cols, gamma and beta i8 cols. */
typedef struct sx_dru_layer_norm_params_t {
  sx_dru_buffer_t out;
  sx_dru_buffer_t input;
  sx_dru_buffer_t gamma;
  sx_dru_buffer_t beta;
  float epsilon;
  int32_t rows;
  int32_t cols;
  int32_t out_offset;
  int32_t input_offset;
  int32_t gamma_offset;
  int32_t beta_offset;
} sx_dru_layer_norm_params_t;

/* Op QUANTIZE_ROWS_I16: out i16 rows x cols, scales f32 one per row
 * (written), input f32 rows x cols. */
typedef struct sx_dru_quantize_params_t {
  sx_dru_buffer_t out;
  sx_dru_buffer_t scales;
  sx_dru_buffer_t input;
  int32_t rows;
  int32_t cols;
  int32_t out_offset;
  int32_t scales_offset;
  int32_t input_offset;
} sx_dru_quantize_params_t;

/* Op NORMALIZE_I16: out and input i16 rows x features, shift and scale i16
 * features each, starting at the beginning of their buffers. */
typedef struct sx_dru_normalize_params_t {
  sx_dru_buffer_t out;
  sx_dru_buffer_t input;
  sx_dru_buffer_t shift;
  sx_dru_buffer_t scale;
  int32_t rows;
  int32_t features;
  int32_t out_offset;
  int32_t input_offset;
} sx_dru_normalize_params_t;

/* Op TRANSPOSE_I8: out i8 batch x cols x rows, input i8 batch x rows x cols. */
typedef struct sx_dru_transpose_params_t {
  sx_dru_buffer_t out;
  sx_dru_buffer_t input;
  int32_t batch;
  int32_t rows;
  int32_t cols;
  int32_t out_offset;
  int32_t input_offset;
} sx_dru_transpose_params_t;

#ifdef __cplusplus
}
#endif

/* Layouts are shared with device code: pin them on the 64-bit targets. */
#if UINTPTR_MAX == 0xFFFFFFFFFFFFFFFFu
#ifdef __cplusplus
#define SX_DRU_PARAMS_ASSERT(cond) static_assert(cond, #cond)
#else
#define SX_DRU_PARAMS_ASSERT(cond) _Static_assert(cond, #cond)
#endif
SX_DRU_PARAMS_ASSERT(sizeof(sx_dru_elementwise_params_t) == 40);
SX_DRU_PARAMS_ASSERT(sizeof(sx_dru_broadcast_params_t) == 48);
SX_DRU_PARAMS_ASSERT(sizeof(sx_dru_scalar_params_t) == 32);
SX_DRU_PARAMS_ASSERT(sizeof(sx_dru_unary_params_t) == 32);
SX_DRU_PARAMS_ASSERT(sizeof(sx_dru_rows_params_t) == 32);
SX_DRU_PARAMS_ASSERT(sizeof(sx_dru_copy_params_t) == 32);
SX_DRU_PARAMS_ASSERT(sizeof(sx_dru_zero_params_t) == 16);
SX_DRU_PARAMS_ASSERT(sizeof(sx_dru_attention_params_t) == 104);
SX_DRU_PARAMS_ASSERT(sizeof(sx_dru_depthwise_conv_params_t) == 48);
SX_DRU_PARAMS_ASSERT(sizeof(sx_dru_conv_params_t) == 56);
SX_DRU_PARAMS_ASSERT(sizeof(sx_dru_conv_transpose_params_t) == 56);
SX_DRU_PARAMS_ASSERT(sizeof(sx_dru_linear_params_t) == 56);
SX_DRU_PARAMS_ASSERT(sizeof(sx_dru_layer_norm_params_t) == 64);
SX_DRU_PARAMS_ASSERT(sizeof(sx_dru_quantize_params_t) == 48);
SX_DRU_PARAMS_ASSERT(sizeof(sx_dru_normalize_params_t) == 48);
SX_DRU_PARAMS_ASSERT(sizeof(sx_dru_transpose_params_t) == 40);
#undef SX_DRU_PARAMS_ASSERT
#endif

#endif /* SX_DRU_PARAMS_H */
