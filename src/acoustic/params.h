/* The acoustic parameter tree: every weight of the acoustic network and the
 * vocoder, as read from the first section of a model file after its model
 * header.
 *
 * File layout: integers i32 little-endian, reals f32 little-endian, weight
 * codes i8 (value code/128). Records follow one another with no padding,
 * tags or lengths; a record's size follows from its leading integers.
 *
 *   matrix      i32 rows >= 1, i32 cols >= 1, f32 values[rows x cols]
 *   conv        i32 in >= 1, out >= 1, kernel >= 1, spare_a >= 0,
 *               padding >= 0, spare_b >= 0; i8 bias[out];
 *               i8 weights[out x in x kernel], index (o x in + c) x kernel + t
 *   dwconv      i32 channels >= 1, kernel >= 1, stride >= 0, padding >= 0,
 *               spare_b >= 0; i8 bias[channels]; i8 weights[channels x kernel]
 *   norm        i32 width >= 1; i8 beta[width]; i8 gamma[width]
 *   affine      i32 width >= 1; i32 offset; f32 shift[width]; f32 scale[width]
 *
 *   root        i32 sample_rate; encoder; duration; flow; vocoder
 *   encoder     matrix embedding; conv projection; i32 block_count >= 1; blocks
 *   block       norm norm1; norm norm2; attention; conv pair feed_forward
 *   attention   i32 channels >= 1, heads >= 1, window >= 1, lookahead >= 0;
 *               matrix rel_key; matrix rel_value; conv query, key, value, output
 *   conv pair   conv first; conv second
 *   duration    conv conv1, conv2; norm norm1, norm2; conv projection;
 *               affine affine1, affine2
 *   flow        i32 coupling_count >= 1; couplings
 *   coupling    conv pre, post; i32 layer_count >= 1; layers (conv pairs)
 *   vocoder     conv pre; upsample upsample1, upsample2; resstack stack1,
 *               stack2; conv post; f32 output_gain in (0, 1]
 *   upsample    dwconv transposed; norm norm; conv conv1, conv2
 *   resstack    norm norm_in, norm_out; i32 block_count >= 1; blocks
 *   resblock    dwconv depthwise; norm norm; conv conv1, conv2;
 *               f32 gain[outputs of conv2]
 *
 * The readers check only the integers above (and that every vector fits in
 * the bytes left in the file); the shapes the layers rely on are checked when
 * the network is built. Every record and vector lives in memory from the
 * compute context's alloc. */
#ifndef SX_ACOUSTIC_PARAMS_H
#define SX_ACOUSTIC_PARAMS_H

#include <stdint.h>
#include <stdio.h>

#include "dru/dru.h"
#include "model/model_header.h"
#include "model/record.h"
#include "sx_vesk.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Limits of the root's sample rate (Hz). */
#define SX_VESK_SAMPLE_RATE_MIN 1
#define SX_VESK_SAMPLE_RATE_MAX 384000

/* ---- Field lists ----
 *
 * Each record kind below is followed by its field list in file order, which
 * drives the kind's reader, writer and free (and, for the kinds that have a
 * network counterpart, its builder and delete). A list names each field
 * through one of six row macros that its user supplies:
 *
 *   INT(name, minimum)          i32, refused below `minimum`
 *   VECTOR(name, a, b, c)       host buffer of a x b x c bytes; each
 *                               factor is a constant or an i32 field of the
 *                               record (through `r`), and the product is
 *                               refused (3) when it overflows or exceeds
 *                               INT32_MAX. The file holds a blocks of b
 *                               rows of c bytes; in memory each block is
 *                               held transposed, c rows of b (the same
 *                               bytes where b or c is 1): a convolution's
 *                               weights are read straight into the
 *                               tap-major layout its operator reads, and
 *                               the writer turns them back
 *   FLOATS(name, rows, cols)    f32 [rows x cols] in one plain context
 *                               allocation, its size checked the same way
 *   RECORD(KIND, name)          a record of another kind
 *   LIST(KIND, count, name)     i32 count >= 1, then count records of KIND
 *   GAIN(name)                  f32 in (0, 1]
 *
 * KIND is the last part of an SX_VESK_ACOUSTIC_RECORD_* name. */

/* ---- Leaf records ---- */

typedef struct sx_vesk_acoustic_matrix_t {
  int32_t rows;
  int32_t cols;
  float* values; /* rows x cols, row after row */
} sx_vesk_acoustic_matrix_t;
#define SX_VESK_ACOUSTIC_MATRIX_FIELDS(INT, VECTOR, FLOATS, RECORD, LIST, GAIN) \
  INT(rows, 1) INT(cols, 1) FLOATS(values, r->rows, r->cols)

typedef struct sx_vesk_acoustic_conv_params_t {
  int32_t in_channels;
  int32_t out_channels;
  int32_t kernel;  /* taps */
  int32_t spare_a; /* kept, not used */
  int32_t padding; /* zero frames added on each side */
  int32_t spare_b; /* kept, not used */
  sx_dru_host_buffer_t* weights; /* out x kernel x in codes: w(o, t, c) at (o x kernel + t) x in + c */
  sx_dru_host_buffer_t* bias;    /* out codes */
} sx_vesk_acoustic_conv_params_t;
#define SX_VESK_ACOUSTIC_CONV_FIELDS(INT, VECTOR, FLOATS, RECORD, LIST, GAIN)                       \
  INT(in_channels, 1) INT(out_channels, 1) INT(kernel, 1) INT(spare_a, 0) INT(padding, 0) INT(spare_b, 0) \
  VECTOR(bias, 1, r->out_channels, 1) VECTOR(weights, r->out_channels, r->in_channels, r->kernel)

typedef struct sx_vesk_acoustic_dwconv_params_t {
  int32_t channels;
  int32_t kernel;
  int32_t stride; /* upsampling factor of the transposed use */
  int32_t padding;
  int32_t spare_b; /* kept, not used */
  sx_dru_host_buffer_t* weights; /* kernel x channels codes: w(c, t) at t x channels + c */
  sx_dru_host_buffer_t* bias;    /* channels codes */
} sx_vesk_acoustic_dwconv_params_t;
#define SX_VESK_ACOUSTIC_DWCONV_FIELDS(INT, VECTOR, FLOATS, RECORD, LIST, GAIN)      \
  INT(channels, 1) INT(kernel, 1) INT(stride, 0) INT(padding, 0) INT(spare_b, 0) \
  VECTOR(bias, 1, r->channels, 1) VECTOR(weights, 1, r->channels, r->kernel)

typedef struct sx_vesk_acoustic_norm_params_t {
  int32_t width;
  sx_dru_host_buffer_t* gamma; /* scale codes */
  sx_dru_host_buffer_t* beta;  /* shift codes */
  float epsilon;               /* not stored in the file: 0 */
} sx_vesk_acoustic_norm_params_t;
#define SX_VESK_ACOUSTIC_NORM_FIELDS(INT, VECTOR, FLOATS, RECORD, LIST, GAIN) \
  INT(width, 1) VECTOR(beta, 1, r->width, 1) VECTOR(gamma, 1, r->width, 1)

/* y[j] = x[j] x (scale[j] + offset) + shift[j] */
typedef struct sx_vesk_acoustic_affine_params_t {
  int32_t width;
  int32_t offset;
  sx_dru_host_buffer_t* scale; /* f32 [width] */
  sx_dru_host_buffer_t* shift; /* f32 [width] */
} sx_vesk_acoustic_affine_params_t;
#define SX_VESK_ACOUSTIC_AFFINE_FIELDS(INT, VECTOR, FLOATS, RECORD, LIST, GAIN) \
  INT(width, 1) INT(offset, INT32_MIN) VECTOR(shift, 4, r->width, 1) VECTOR(scale, 4, r->width, 1)

/* ---- Composite records ---- */

typedef struct sx_vesk_acoustic_conv_pair_params_t {
  sx_vesk_acoustic_conv_params_t* first;
  sx_vesk_acoustic_conv_params_t* second;
} sx_vesk_acoustic_conv_pair_params_t;
#define SX_VESK_ACOUSTIC_CONV_PAIR_FIELDS(INT, VECTOR, FLOATS, RECORD, LIST, GAIN) \
  RECORD(CONV, first) RECORD(CONV, second)

typedef struct sx_vesk_acoustic_attention_params_t {
  int32_t channels;
  int32_t heads;
  int32_t window;    /* relative positions -window .. window */
  int32_t lookahead; /* keys at most this many positions ahead */
  sx_vesk_acoustic_matrix_t* rel_key;
  sx_vesk_acoustic_matrix_t* rel_value;
  sx_vesk_acoustic_conv_params_t* query;
  sx_vesk_acoustic_conv_params_t* key;
  sx_vesk_acoustic_conv_params_t* value;
  sx_vesk_acoustic_conv_params_t* output;
} sx_vesk_acoustic_attention_params_t;
#define SX_VESK_ACOUSTIC_ATTENTION_FIELDS(INT, VECTOR, FLOATS, RECORD, LIST, GAIN)                  \
  INT(channels, 1) INT(heads, 1) INT(window, 1) INT(lookahead, 0) RECORD(MATRIX, rel_key)            \
  RECORD(MATRIX, rel_value) RECORD(CONV, query) RECORD(CONV, key) RECORD(CONV, value) RECORD(CONV, output)

typedef struct sx_vesk_acoustic_encoder_block_params_t {
  sx_vesk_acoustic_norm_params_t* norm1;
  sx_vesk_acoustic_norm_params_t* norm2;
  sx_vesk_acoustic_attention_params_t* attention;
  sx_vesk_acoustic_conv_pair_params_t* feed_forward;
} sx_vesk_acoustic_encoder_block_params_t;
#define SX_VESK_ACOUSTIC_ENCODER_BLOCK_FIELDS(INT, VECTOR, FLOATS, RECORD, LIST, GAIN) \
  RECORD(NORM, norm1) RECORD(NORM, norm2) RECORD(ATTENTION, attention) RECORD(CONV_PAIR, feed_forward)

typedef struct sx_vesk_acoustic_encoder_params_t {
  sx_vesk_acoustic_matrix_t* embedding; /* one row per model id, E columns */
  sx_vesk_acoustic_conv_params_t* projection; /* E -> 2P */
  int32_t block_count;
  sx_vesk_acoustic_encoder_block_params_t** blocks;
} sx_vesk_acoustic_encoder_params_t;
#define SX_VESK_ACOUSTIC_ENCODER_FIELDS(INT, VECTOR, FLOATS, RECORD, LIST, GAIN) \
  RECORD(MATRIX, embedding) RECORD(CONV, projection) LIST(ENCODER_BLOCK, block_count, blocks)

typedef struct sx_vesk_acoustic_duration_params_t {
  sx_vesk_acoustic_conv_params_t* conv1;
  sx_vesk_acoustic_conv_params_t* conv2;
  sx_vesk_acoustic_norm_params_t* norm1;
  sx_vesk_acoustic_norm_params_t* norm2;
  sx_vesk_acoustic_conv_params_t* projection;
  sx_vesk_acoustic_affine_params_t* affine1;
  sx_vesk_acoustic_affine_params_t* affine2;
} sx_vesk_acoustic_duration_params_t;
#define SX_VESK_ACOUSTIC_DURATION_FIELDS(INT, VECTOR, FLOATS, RECORD, LIST, GAIN)                     \
  RECORD(CONV, conv1) RECORD(CONV, conv2) RECORD(NORM, norm1) RECORD(NORM, norm2) RECORD(CONV, projection) \
  RECORD(AFFINE, affine1) RECORD(AFFINE, affine2)

typedef struct sx_vesk_acoustic_coupling_params_t {
  sx_vesk_acoustic_conv_params_t* pre;
  sx_vesk_acoustic_conv_params_t* post;
  int32_t layer_count;
  sx_vesk_acoustic_conv_pair_params_t** layers;
} sx_vesk_acoustic_coupling_params_t;
#define SX_VESK_ACOUSTIC_COUPLING_FIELDS(INT, VECTOR, FLOATS, RECORD, LIST, GAIN) \
  RECORD(CONV, pre) RECORD(CONV, post) LIST(CONV_PAIR, layer_count, layers)

typedef struct sx_vesk_acoustic_flow_params_t {
  int32_t coupling_count;
  sx_vesk_acoustic_coupling_params_t** couplings;
} sx_vesk_acoustic_flow_params_t;
#define SX_VESK_ACOUSTIC_FLOW_FIELDS(INT, VECTOR, FLOATS, RECORD, LIST, GAIN) \
  LIST(COUPLING, coupling_count, couplings)

typedef struct sx_vesk_vocoder_upsample_params_t {
  sx_vesk_acoustic_dwconv_params_t* transposed;
  sx_vesk_acoustic_norm_params_t* norm;
  sx_vesk_acoustic_conv_params_t* conv1;
  sx_vesk_acoustic_conv_params_t* conv2;
} sx_vesk_vocoder_upsample_params_t;
#define SX_VESK_VOCODER_UPSAMPLE_FIELDS(INT, VECTOR, FLOATS, RECORD, LIST, GAIN) \
  RECORD(DWCONV, transposed) RECORD(NORM, norm) RECORD(CONV, conv1) RECORD(CONV, conv2)

typedef struct sx_vesk_vocoder_resblock_params_t {
  sx_vesk_acoustic_dwconv_params_t* depthwise;
  sx_vesk_acoustic_norm_params_t* norm;
  sx_vesk_acoustic_conv_params_t* conv1;
  sx_vesk_acoustic_conv_params_t* conv2;
  sx_dru_host_buffer_t* gain; /* f32, one per output of conv2 */
} sx_vesk_vocoder_resblock_params_t;
#define SX_VESK_VOCODER_RESBLOCK_FIELDS(INT, VECTOR, FLOATS, RECORD, LIST, GAIN)          \
  RECORD(DWCONV, depthwise) RECORD(NORM, norm) RECORD(CONV, conv1) RECORD(CONV, conv2) \
  VECTOR(gain, 4, r->conv2->out_channels, 1)

typedef struct sx_vesk_vocoder_resstack_params_t {
  sx_vesk_acoustic_norm_params_t* norm_in;
  sx_vesk_acoustic_norm_params_t* norm_out;
  int32_t block_count;
  sx_vesk_vocoder_resblock_params_t** blocks;
} sx_vesk_vocoder_resstack_params_t;
#define SX_VESK_VOCODER_RESSTACK_FIELDS(INT, VECTOR, FLOATS, RECORD, LIST, GAIN) \
  RECORD(NORM, norm_in) RECORD(NORM, norm_out) LIST(RESBLOCK, block_count, blocks)

typedef struct sx_vesk_vocoder_params_t {
  sx_vesk_acoustic_conv_params_t* pre;
  sx_vesk_vocoder_upsample_params_t* upsample1;
  sx_vesk_vocoder_upsample_params_t* upsample2;
  sx_vesk_vocoder_resstack_params_t* stack1;
  sx_vesk_vocoder_resstack_params_t* stack2;
  sx_vesk_acoustic_conv_params_t* post; /* 72 outputs */
  float output_gain;                    /* in (0, 1] */
} sx_vesk_vocoder_params_t;
#define SX_VESK_VOCODER_FIELDS(INT, VECTOR, FLOATS, RECORD, LIST, GAIN)                         \
  RECORD(CONV, pre) RECORD(UPSAMPLE, upsample1) RECORD(UPSAMPLE, upsample2) RECORD(RESSTACK, stack1) \
  RECORD(RESSTACK, stack2) RECORD(CONV, post) GAIN(output_gain)

/* Every record kind below the root: KIND, record type, function prefix
 * (<prefix>_read, _write, _free) and field list. */
#define SX_VESK_ACOUSTIC_RECORD_KINDS(X)                                                                  \
  X(MATRIX, sx_vesk_acoustic_matrix_t, sx_vesk_acoustic_matrix, SX_VESK_ACOUSTIC_MATRIX_FIELDS)            \
  X(CONV, sx_vesk_acoustic_conv_params_t, sx_vesk_acoustic_conv_params, SX_VESK_ACOUSTIC_CONV_FIELDS)       \
  X(DWCONV, sx_vesk_acoustic_dwconv_params_t, sx_vesk_acoustic_dwconv_params, SX_VESK_ACOUSTIC_DWCONV_FIELDS) \
  X(NORM, sx_vesk_acoustic_norm_params_t, sx_vesk_acoustic_norm_params, SX_VESK_ACOUSTIC_NORM_FIELDS)       \
  X(AFFINE, sx_vesk_acoustic_affine_params_t, sx_vesk_acoustic_affine_params, SX_VESK_ACOUSTIC_AFFINE_FIELDS) \
  X(CONV_PAIR, sx_vesk_acoustic_conv_pair_params_t, sx_vesk_acoustic_conv_pair_params,                      \
    SX_VESK_ACOUSTIC_CONV_PAIR_FIELDS)                                                                      \
  X(ATTENTION, sx_vesk_acoustic_attention_params_t, sx_vesk_acoustic_attention_params,                      \
    SX_VESK_ACOUSTIC_ATTENTION_FIELDS)                                                                      \
  X(ENCODER_BLOCK, sx_vesk_acoustic_encoder_block_params_t, sx_vesk_acoustic_encoder_block_params,          \
    SX_VESK_ACOUSTIC_ENCODER_BLOCK_FIELDS)                                                                  \
  X(ENCODER, sx_vesk_acoustic_encoder_params_t, sx_vesk_acoustic_encoder_params, SX_VESK_ACOUSTIC_ENCODER_FIELDS) \
  X(DURATION, sx_vesk_acoustic_duration_params_t, sx_vesk_acoustic_duration_params,                         \
    SX_VESK_ACOUSTIC_DURATION_FIELDS)                                                                       \
  X(COUPLING, sx_vesk_acoustic_coupling_params_t, sx_vesk_acoustic_coupling_params,                         \
    SX_VESK_ACOUSTIC_COUPLING_FIELDS)                                                                       \
  X(FLOW, sx_vesk_acoustic_flow_params_t, sx_vesk_acoustic_flow_params, SX_VESK_ACOUSTIC_FLOW_FIELDS)       \
  X(UPSAMPLE, sx_vesk_vocoder_upsample_params_t, sx_vesk_vocoder_upsample_params, SX_VESK_VOCODER_UPSAMPLE_FIELDS) \
  X(RESBLOCK, sx_vesk_vocoder_resblock_params_t, sx_vesk_vocoder_resblock_params, SX_VESK_VOCODER_RESBLOCK_FIELDS) \
  X(RESSTACK, sx_vesk_vocoder_resstack_params_t, sx_vesk_vocoder_resstack_params, SX_VESK_VOCODER_RESSTACK_FIELDS) \
  X(VOCODER, sx_vesk_vocoder_params_t, sx_vesk_vocoder_params, SX_VESK_VOCODER_FIELDS)

typedef enum sx_vesk_acoustic_record_kind_t {
#define SX_VESK_ACOUSTIC_RECORD_ENUM(KIND, type, prefix, fields) SX_VESK_ACOUSTIC_RECORD_##KIND,
  SX_VESK_ACOUSTIC_RECORD_KINDS(SX_VESK_ACOUSTIC_RECORD_ENUM)
#undef SX_VESK_ACOUSTIC_RECORD_ENUM
  SX_VESK_ACOUSTIC_RECORD_KIND_COUNT
} sx_vesk_acoustic_record_kind_t;

typedef struct sx_vesk_acoustic_params_t {
  int32_t sample_rate; /* Hz */
  sx_vesk_acoustic_encoder_params_t* encoder;
  sx_vesk_acoustic_duration_params_t* duration;
  sx_vesk_acoustic_flow_params_t* flow;
  sx_vesk_vocoder_params_t* vocoder;
  /* The block the vectors of a tree read from a file lie in (their host
   * records are PLACED), freed after the tree; NULL when every vector has
   * an allocation of its own. */
  void* weights;
  int32_t weights_size; /* bytes of `weights` */
} sx_vesk_acoustic_params_t;

/* What the acoustic section holds: the model header and the tree. The
 * `out` of sx_vesk_acoustic_params_read and the record of
 * sx_vesk_acoustic_params_write. */
typedef struct sx_vesk_acoustic_section_t {
  sx_vesk_model_header_t* header; /* malloc; free() */
  sx_vesk_acoustic_params_t* params; /* sx_vesk_acoustic_params_free */
} sx_vesk_acoustic_section_t;

/* The section's record descriptor: read_from_file and write_to_file, with
 * the compute context as context and an sx_vesk_acoustic_section_t as
 * record. */
extern const sx_record_descriptor_t sx_vesk_acoustic_params_descriptor;

/* Reads magic, version and model header, then the tree, into `out` (an
 * sx_vesk_acoustic_section_t*; `header` is not used). A failure before the
 * header is complete leaves both members NULL; a failure inside the tree
 * leaves `params` NULL and `header` set (the caller then owns and frees it).
 * Statuses: 1 out of memory, 2 short read, 3 a value out of range; the
 * tree's failures record 310 with the failing part's tag ("5c2bdcc"
 * encoder, "d4c4bde" duration predictor, "fccee95" flow, "cf30efd"
 * vocoder), then 310 "4699a6e". */
sx_status_t sx_vesk_acoustic_params_read(void* context, const sx_record_header_t* header, FILE* file, void* out);

/* Writes "vesk", "2.0.0", the header's flags and count, then the tree (an
 * sx_vesk_acoustic_section_t*). Status 0, 1 (out of memory) or 2 (short
 * write). */
sx_status_t sx_vesk_acoustic_params_write(void* context, FILE* file, const void* section);

/* Frees the whole tree: vocoder, flow, duration predictor, encoder, root.
 * NULL is ignored. */
void sx_vesk_acoustic_params_free(sx_dru_context_t* context, sx_vesk_acoustic_params_t* params);

/* Per record kind, from SX_VESK_ACOUSTIC_RECORD_KINDS: <prefix>_read gives a
 * new record in `*out` (NULL on failure, nothing recorded, partial records
 * freed) with status 0, 1, 2 or 3; <prefix>_write gives 0, 1 or 2 (a leaf
 * kind is staged in one block of its file size and written with one call);
 * <prefix>_free accepts NULL and partly filled records. */
#define SX_VESK_ACOUSTIC_RECORD_FUNCTIONS(KIND, type, prefix, fields)                            \
  sx_status_t prefix##_read(sx_dru_context_t* context, FILE* file, type** out);                 \
  sx_status_t prefix##_write(sx_dru_context_t* context, const type* record, FILE* file);        \
  void prefix##_free(sx_dru_context_t* context, type* record);
SX_VESK_ACOUSTIC_RECORD_KINDS(SX_VESK_ACOUSTIC_RECORD_FUNCTIONS)
#undef SX_VESK_ACOUSTIC_RECORD_FUNCTIONS

#ifdef __cplusplus
}
#endif

#endif /* SX_ACOUSTIC_PARAMS_H */
