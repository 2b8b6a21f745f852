#include "acoustic/params.h"

#include <string.h>

#include "acoustic/alloc.h"
#include "engine/error.h"

namespace {

constexpr sx_status_t kOk = SX_STATUS_SUCCESS;
constexpr sx_status_t kNoMemory = SX_STATUS_OUT_OF_MEMORY;
constexpr sx_status_t kShort = SX_STATUS_IO_ERROR;
constexpr sx_status_t kInvalid = SX_STATUS_INVALID_ARGUMENT;

// ---------------------------------------------------------------------------
// Reading helpers

using sx_acoustic::alloc_cleared;

// A length read from the file is refused before anything is allocated when
// it is negative or cannot be held (status 3), or when the file is too
// short for it or cannot be measured, as a pipe cannot (2). Lengths are
// computed with sx_record_block_size, which gives -1 for a product that
// overflows.
sx_status_t check_length(FILE* file, int64_t length) {
  if (length < 0 || length > INT32_MAX) return kInvalid;
  const long long left = sx_record_bytes_left(file);
  if (left < 0 || length > left) return kShort;
  return kOk;
}

sx_status_t read_i32(FILE* file, int32_t* value) {
  uint8_t b[4];
  if (fread(b, 1, 4, file) != 4) return kShort;
  *value = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
  return kOk;
}

sx_status_t read_f32(FILE* file, float* value) {
  int32_t bits = 0;
  const sx_status_t s = read_i32(file, &bits);
  if (s == kOk) memcpy(value, &bits, 4);
  return s;
}

// Reads an integer and checks it against its minimum at once.
sx_status_t read_at_least(FILE* file, int32_t minimum, int32_t* value) {
  const sx_status_t s = read_i32(file, value);
  if (s != kOk) return s;
  return *value >= minimum ? kOk : kInvalid;
}

// Reads `length` bytes into a new host record.
sx_status_t read_vector(sx_dru_context_t* context, FILE* file, int64_t length, sx_dru_host_buffer_t** out) {
  sx_status_t s = check_length(file, length);
  if (s != kOk) return s;
  sx_dru_host_buffer_t* host = sx_dru_host_buffer_create(context, static_cast<int32_t>(length));
  if (host == nullptr) return kNoMemory;
  if (fread(host->data, 1, static_cast<size_t>(length), file) != static_cast<size_t>(length)) {
    sx_dru_host_buffer_free(context, host);
    return kShort;
  }
  *out = host;
  return kOk;
}

// Reads a count of at least 1 and makes the cleared array of that many
// child pointers. Every child takes more than one byte of the file, so a
// count above the bytes left is refused before the allocation.
template <typename T>
sx_status_t read_children_array(sx_dru_context_t* context, FILE* file, int32_t* count, T*** array) {
  sx_status_t s = read_at_least(file, 1, count);
  if (s != kOk) return s;
  if ((s = check_length(file, *count)) != kOk) return s;
  *array = alloc_cleared<T*>(context, *count);
  return *array != nullptr ? kOk : kNoMemory;
}

// ---------------------------------------------------------------------------
// Writing helpers

// Stages a leaf record: one block of the record's file size, filled in file
// order and written with one call.
class Block {
 public:
  Block(sx_dru_context_t* context, int64_t size) : context_(context), size_(size) {
    if (size > 0 && size <= INT32_MAX) data_ = static_cast<uint8_t*>(sx_dru_memory_alloc(context, static_cast<int32_t>(size)));
  }
  ~Block() { sx_dru_memory_free(context_, data_); }
  bool ok() const { return data_ != nullptr; }
  void i32(int32_t v) { put(&v, 4); }
  void bytes(const sx_dru_host_buffer_t* host) { put(host->data, host->size); }
  void put(const void* p, size_t n) {
    memcpy(data_ + used_, p, n);
    used_ += n;
  }
  sx_status_t write(FILE* file) {
    if (!ok()) return kNoMemory;
    return fwrite(data_, 1, used_, file) == used_ ? kOk : kShort;
  }

 private:
  sx_dru_context_t* context_;
  int64_t size_;
  uint8_t* data_ = nullptr;
  size_t used_ = 0;
};

sx_status_t write_i32(FILE* file, int32_t v) {
  uint8_t b[4];
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
  return fwrite(b, 1, 4, file) == 4 ? kOk : kShort;
}

sx_status_t write_f32(FILE* file, float v) {
  int32_t bits;
  memcpy(&bits, &v, 4);
  return write_i32(file, bits);
}

// ---------------------------------------------------------------------------
// Freeing helpers

void free_record(sx_dru_context_t* context, void* record) { sx_dru_memory_free(context, record); }

template <typename T, typename F>
void free_children(sx_dru_context_t* context, T** array, int32_t count, F free_child) {
  if (array == nullptr) return;
  for (int32_t i = count - 1; i >= 0; --i) free_child(context, array[i]);
  sx_dru_memory_free(context, array);
}

// The record readers below the root return bare statuses; the root names
// a failed allocation (entry 200) before the part's tag.
void push_part_failure(sx_status_t s, const char* tag) {
  if (s == kNoMemory) SX_PUSH(SX_ERR_NO_MEMORY);
  SX_PUSH_TAG(tag);
}

}  // namespace

extern "C" {

// ===========================================================================
// Leaf records

sx_status_t sx_vesk_acoustic_matrix_read(sx_dru_context_t* context, FILE* file, sx_vesk_acoustic_matrix_t** out) {
  *out = nullptr;
  auto* r = alloc_cleared<sx_vesk_acoustic_matrix_t>(context);
  if (r == nullptr) return kNoMemory;
  sx_status_t s;
  int64_t length = 0;
  if ((s = read_at_least(file, 1, &r->rows)) != kOk || (s = read_at_least(file, 1, &r->cols)) != kOk) goto fail;
  length = sx_record_block_size(r->rows, r->cols, 4);
  if ((s = check_length(file, length)) != kOk) goto fail;
  r->values = static_cast<float*>(sx_dru_memory_alloc(context, static_cast<int32_t>(length)));
  if (r->values == nullptr) {
    s = kNoMemory;
    goto fail;
  }
  if (fread(r->values, 1, static_cast<size_t>(length), file) != static_cast<size_t>(length)) {
    s = kShort;
    goto fail;
  }
  *out = r;
  return kOk;
fail:
  sx_vesk_acoustic_matrix_free(context, r);
  return s;
}

sx_status_t sx_vesk_acoustic_matrix_write(sx_dru_context_t* context, const sx_vesk_acoustic_matrix_t* r,
                                          FILE* file) {
  const int64_t values = static_cast<int64_t>(r->rows) * r->cols * 4;
  Block block(context, 8 + values);
  if (!block.ok()) return kNoMemory;
  block.i32(r->rows);
  block.i32(r->cols);
  block.put(r->values, static_cast<size_t>(values));
  return block.write(file);
}

void sx_vesk_acoustic_matrix_free(sx_dru_context_t* context, sx_vesk_acoustic_matrix_t* r) {
  if (r == nullptr) return;
  sx_dru_memory_free(context, r->values);
  free_record(context, r);
}

sx_status_t sx_vesk_acoustic_conv_params_read(sx_dru_context_t* context, FILE* file,
                                              sx_vesk_acoustic_conv_params_t** out) {
  *out = nullptr;
  auto* r = alloc_cleared<sx_vesk_acoustic_conv_params_t>(context);
  if (r == nullptr) return kNoMemory;
  sx_status_t s;
  if ((s = read_at_least(file, 1, &r->in_channels)) != kOk || (s = read_at_least(file, 1, &r->out_channels)) != kOk ||
      (s = read_at_least(file, 1, &r->kernel)) != kOk || (s = read_at_least(file, 0, &r->spare_a)) != kOk ||
      (s = read_at_least(file, 0, &r->padding)) != kOk || (s = read_at_least(file, 0, &r->spare_b)) != kOk ||
      (s = read_vector(context, file, r->out_channels, &r->bias)) != kOk ||
      (s = read_vector(context, file, sx_record_block_size(r->out_channels, r->in_channels, r->kernel),
                       &r->weights)) != kOk) {
    sx_vesk_acoustic_conv_params_free(context, r);
    return s;
  }
  *out = r;
  return kOk;
}

sx_status_t sx_vesk_acoustic_conv_params_write(sx_dru_context_t* context, const sx_vesk_acoustic_conv_params_t* r,
                                               FILE* file) {
  Block block(context, 24 + static_cast<int64_t>(r->bias->size) + r->weights->size);
  if (!block.ok()) return kNoMemory;
  block.i32(r->in_channels);
  block.i32(r->out_channels);
  block.i32(r->kernel);
  block.i32(r->spare_a);
  block.i32(r->padding);
  block.i32(r->spare_b);
  block.bytes(r->bias);
  block.bytes(r->weights);
  return block.write(file);
}

void sx_vesk_acoustic_conv_params_free(sx_dru_context_t* context, sx_vesk_acoustic_conv_params_t* r) {
  if (r == nullptr) return;
  sx_dru_host_buffer_free(context, r->bias);
  sx_dru_host_buffer_free(context, r->weights);
  free_record(context, r);
}

sx_status_t sx_vesk_acoustic_dwconv_params_read(sx_dru_context_t* context, FILE* file,
                                                sx_vesk_acoustic_dwconv_params_t** out) {
  *out = nullptr;
  auto* r = alloc_cleared<sx_vesk_acoustic_dwconv_params_t>(context);
  if (r == nullptr) return kNoMemory;
  sx_status_t s;
  if ((s = read_at_least(file, 1, &r->channels)) != kOk || (s = read_at_least(file, 1, &r->kernel)) != kOk ||
      (s = read_at_least(file, 0, &r->stride)) != kOk || (s = read_at_least(file, 0, &r->padding)) != kOk ||
      (s = read_at_least(file, 0, &r->spare_b)) != kOk ||
      (s = read_vector(context, file, r->channels, &r->bias)) != kOk ||
      (s = read_vector(context, file, sx_record_block_size(r->channels, r->kernel, 1), &r->weights)) != kOk) {
    sx_vesk_acoustic_dwconv_params_free(context, r);
    return s;
  }
  *out = r;
  return kOk;
}

sx_status_t sx_vesk_acoustic_dwconv_params_write(sx_dru_context_t* context,
                                                 const sx_vesk_acoustic_dwconv_params_t* r, FILE* file) {
  Block block(context, 20 + static_cast<int64_t>(r->bias->size) + r->weights->size);
  if (!block.ok()) return kNoMemory;
  block.i32(r->channels);
  block.i32(r->kernel);
  block.i32(r->stride);
  block.i32(r->padding);
  block.i32(r->spare_b);
  block.bytes(r->bias);
  block.bytes(r->weights);
  return block.write(file);
}

void sx_vesk_acoustic_dwconv_params_free(sx_dru_context_t* context, sx_vesk_acoustic_dwconv_params_t* r) {
  if (r == nullptr) return;
  sx_dru_host_buffer_free(context, r->bias);
  sx_dru_host_buffer_free(context, r->weights);
  free_record(context, r);
}

sx_status_t sx_vesk_acoustic_norm_params_read(sx_dru_context_t* context, FILE* file,
                                              sx_vesk_acoustic_norm_params_t** out) {
  *out = nullptr;
  auto* r = alloc_cleared<sx_vesk_acoustic_norm_params_t>(context);
  if (r == nullptr) return kNoMemory;
  sx_status_t s;
  if ((s = read_at_least(file, 1, &r->width)) != kOk || (s = read_vector(context, file, r->width, &r->beta)) != kOk ||
      (s = read_vector(context, file, r->width, &r->gamma)) != kOk) {
    sx_vesk_acoustic_norm_params_free(context, r);
    return s;
  }
  r->epsilon = 0.0f;
  *out = r;
  return kOk;
}

sx_status_t sx_vesk_acoustic_norm_params_write(sx_dru_context_t* context, const sx_vesk_acoustic_norm_params_t* r,
                                               FILE* file) {
  Block block(context, 4 + static_cast<int64_t>(r->beta->size) + r->gamma->size);
  if (!block.ok()) return kNoMemory;
  block.i32(r->width);
  block.bytes(r->beta);
  block.bytes(r->gamma);
  return block.write(file);
}

void sx_vesk_acoustic_norm_params_free(sx_dru_context_t* context, sx_vesk_acoustic_norm_params_t* r) {
  if (r == nullptr) return;
  sx_dru_host_buffer_free(context, r->gamma);
  sx_dru_host_buffer_free(context, r->beta);
  free_record(context, r);
}

sx_status_t sx_vesk_acoustic_affine_params_read(sx_dru_context_t* context, FILE* file,
                                                sx_vesk_acoustic_affine_params_t** out) {
  *out = nullptr;
  auto* r = alloc_cleared<sx_vesk_acoustic_affine_params_t>(context);
  if (r == nullptr) return kNoMemory;
  sx_status_t s;
  if ((s = read_at_least(file, 1, &r->width)) != kOk || (s = read_i32(file, &r->offset)) != kOk ||
      (s = read_vector(context, file, sx_record_block_size(r->width, 4, 1), &r->shift)) != kOk ||
      (s = read_vector(context, file, sx_record_block_size(r->width, 4, 1), &r->scale)) != kOk) {
    sx_vesk_acoustic_affine_params_free(context, r);
    return s;
  }
  *out = r;
  return kOk;
}

sx_status_t sx_vesk_acoustic_affine_params_write(sx_dru_context_t* context,
                                                 const sx_vesk_acoustic_affine_params_t* r, FILE* file) {
  Block block(context, 8 + static_cast<int64_t>(r->shift->size) + r->scale->size);
  if (!block.ok()) return kNoMemory;
  block.i32(r->width);
  block.i32(r->offset);
  block.bytes(r->shift);
  block.bytes(r->scale);
  return block.write(file);
}

void sx_vesk_acoustic_affine_params_free(sx_dru_context_t* context, sx_vesk_acoustic_affine_params_t* r) {
  if (r == nullptr) return;
  sx_dru_host_buffer_free(context, r->scale);
  sx_dru_host_buffer_free(context, r->shift);
  free_record(context, r);
}

// ===========================================================================
// Composite records

sx_status_t sx_vesk_acoustic_conv_pair_params_read(sx_dru_context_t* context, FILE* file,
                                                   sx_vesk_acoustic_conv_pair_params_t** out) {
  *out = nullptr;
  auto* r = alloc_cleared<sx_vesk_acoustic_conv_pair_params_t>(context);
  if (r == nullptr) return kNoMemory;
  sx_status_t s;
  if ((s = sx_vesk_acoustic_conv_params_read(context, file, &r->first)) != kOk ||
      (s = sx_vesk_acoustic_conv_params_read(context, file, &r->second)) != kOk) {
    sx_vesk_acoustic_conv_pair_params_free(context, r);
    return s;
  }
  *out = r;
  return kOk;
}

void sx_vesk_acoustic_conv_pair_params_free(sx_dru_context_t* context, sx_vesk_acoustic_conv_pair_params_t* r) {
  if (r == nullptr) return;
  sx_vesk_acoustic_conv_params_free(context, r->second);
  sx_vesk_acoustic_conv_params_free(context, r->first);
  free_record(context, r);
}

static sx_status_t conv_pair_write(sx_dru_context_t* context, const sx_vesk_acoustic_conv_pair_params_t* r,
                                   FILE* file) {
  sx_status_t s = sx_vesk_acoustic_conv_params_write(context, r->first, file);
  return s != kOk ? s : sx_vesk_acoustic_conv_params_write(context, r->second, file);
}

// ---- Encoder ----

static sx_status_t attention_read(sx_dru_context_t* context, FILE* file, sx_vesk_acoustic_attention_params_t** out) {
  *out = nullptr;
  auto* r = alloc_cleared<sx_vesk_acoustic_attention_params_t>(context);
  if (r == nullptr) return kNoMemory;
  sx_status_t s;
  if ((s = read_at_least(file, 1, &r->channels)) != kOk || (s = read_at_least(file, 1, &r->heads)) != kOk ||
      (s = read_at_least(file, 1, &r->window)) != kOk || (s = read_at_least(file, 0, &r->lookahead)) != kOk ||
      (s = sx_vesk_acoustic_matrix_read(context, file, &r->rel_key)) != kOk ||
      (s = sx_vesk_acoustic_matrix_read(context, file, &r->rel_value)) != kOk ||
      (s = sx_vesk_acoustic_conv_params_read(context, file, &r->query)) != kOk ||
      (s = sx_vesk_acoustic_conv_params_read(context, file, &r->key)) != kOk ||
      (s = sx_vesk_acoustic_conv_params_read(context, file, &r->value)) != kOk ||
      (s = sx_vesk_acoustic_conv_params_read(context, file, &r->output)) != kOk) {
    sx_vesk_acoustic_attention_params_free(context, r);
    return s;
  }
  *out = r;
  return kOk;
}

void sx_vesk_acoustic_attention_params_free(sx_dru_context_t* context, sx_vesk_acoustic_attention_params_t* r) {
  if (r == nullptr) return;
  sx_vesk_acoustic_conv_params_free(context, r->output);
  sx_vesk_acoustic_conv_params_free(context, r->value);
  sx_vesk_acoustic_conv_params_free(context, r->key);
  sx_vesk_acoustic_conv_params_free(context, r->query);
  sx_vesk_acoustic_matrix_free(context, r->rel_value);
  sx_vesk_acoustic_matrix_free(context, r->rel_key);
  free_record(context, r);
}

static sx_status_t encoder_block_read(sx_dru_context_t* context, FILE* file,
                                      sx_vesk_acoustic_encoder_block_params_t** out) {
  *out = nullptr;
  auto* r = alloc_cleared<sx_vesk_acoustic_encoder_block_params_t>(context);
  if (r == nullptr) return kNoMemory;
  sx_status_t s;
  if ((s = sx_vesk_acoustic_norm_params_read(context, file, &r->norm1)) != kOk ||
      (s = sx_vesk_acoustic_norm_params_read(context, file, &r->norm2)) != kOk ||
      (s = attention_read(context, file, &r->attention)) != kOk ||
      (s = sx_vesk_acoustic_conv_pair_params_read(context, file, &r->feed_forward)) != kOk) {
    sx_vesk_acoustic_encoder_block_params_free(context, r);
    return s;
  }
  *out = r;
  return kOk;
}

void sx_vesk_acoustic_encoder_block_params_free(sx_dru_context_t* context,
                                                sx_vesk_acoustic_encoder_block_params_t* r) {
  if (r == nullptr) return;
  sx_vesk_acoustic_conv_pair_params_free(context, r->feed_forward);
  sx_vesk_acoustic_attention_params_free(context, r->attention);
  sx_vesk_acoustic_norm_params_free(context, r->norm2);
  sx_vesk_acoustic_norm_params_free(context, r->norm1);
  free_record(context, r);
}

static sx_status_t encoder_read(sx_dru_context_t* context, FILE* file, sx_vesk_acoustic_encoder_params_t** out) {
  *out = nullptr;
  auto* r = alloc_cleared<sx_vesk_acoustic_encoder_params_t>(context);
  if (r == nullptr) return kNoMemory;
  sx_status_t s;
  if ((s = sx_vesk_acoustic_matrix_read(context, file, &r->embedding)) != kOk ||
      (s = sx_vesk_acoustic_conv_params_read(context, file, &r->projection)) != kOk ||
      (s = read_children_array(context, file, &r->block_count, &r->blocks)) != kOk) {
    goto fail;
  }
  for (int32_t i = 0; i < r->block_count; ++i) {
    if ((s = encoder_block_read(context, file, &r->blocks[i])) != kOk) goto fail;
  }
  *out = r;
  return kOk;
fail:
  sx_vesk_acoustic_encoder_params_free(context, r);
  return s;
}

void sx_vesk_acoustic_encoder_params_free(sx_dru_context_t* context, sx_vesk_acoustic_encoder_params_t* r) {
  if (r == nullptr) return;
  free_children(context, r->blocks, r->block_count, sx_vesk_acoustic_encoder_block_params_free);
  sx_vesk_acoustic_conv_params_free(context, r->projection);
  sx_vesk_acoustic_matrix_free(context, r->embedding);
  free_record(context, r);
}

static sx_status_t encoder_write(sx_dru_context_t* context, const sx_vesk_acoustic_encoder_params_t* r, FILE* file) {
  sx_status_t s;
  if ((s = sx_vesk_acoustic_matrix_write(context, r->embedding, file)) != kOk ||
      (s = sx_vesk_acoustic_conv_params_write(context, r->projection, file)) != kOk ||
      (s = write_i32(file, r->block_count)) != kOk) {
    return s;
  }
  for (int32_t i = 0; i < r->block_count; ++i) {
    const sx_vesk_acoustic_encoder_block_params_t* b = r->blocks[i];
    const sx_vesk_acoustic_attention_params_t* a = b->attention;
    if ((s = sx_vesk_acoustic_norm_params_write(context, b->norm1, file)) != kOk ||
        (s = sx_vesk_acoustic_norm_params_write(context, b->norm2, file)) != kOk ||
        (s = write_i32(file, a->channels)) != kOk || (s = write_i32(file, a->heads)) != kOk ||
        (s = write_i32(file, a->window)) != kOk || (s = write_i32(file, a->lookahead)) != kOk ||
        (s = sx_vesk_acoustic_matrix_write(context, a->rel_key, file)) != kOk ||
        (s = sx_vesk_acoustic_matrix_write(context, a->rel_value, file)) != kOk ||
        (s = sx_vesk_acoustic_conv_params_write(context, a->query, file)) != kOk ||
        (s = sx_vesk_acoustic_conv_params_write(context, a->key, file)) != kOk ||
        (s = sx_vesk_acoustic_conv_params_write(context, a->value, file)) != kOk ||
        (s = sx_vesk_acoustic_conv_params_write(context, a->output, file)) != kOk ||
        (s = conv_pair_write(context, b->feed_forward, file)) != kOk) {
      return s;
    }
  }
  return kOk;
}

// ---- Duration predictor ----

static sx_status_t duration_read(sx_dru_context_t* context, FILE* file, sx_vesk_acoustic_duration_params_t** out) {
  *out = nullptr;
  auto* r = alloc_cleared<sx_vesk_acoustic_duration_params_t>(context);
  if (r == nullptr) return kNoMemory;
  sx_status_t s;
  if ((s = sx_vesk_acoustic_conv_params_read(context, file, &r->conv1)) != kOk ||
      (s = sx_vesk_acoustic_conv_params_read(context, file, &r->conv2)) != kOk ||
      (s = sx_vesk_acoustic_norm_params_read(context, file, &r->norm1)) != kOk ||
      (s = sx_vesk_acoustic_norm_params_read(context, file, &r->norm2)) != kOk ||
      (s = sx_vesk_acoustic_conv_params_read(context, file, &r->projection)) != kOk ||
      (s = sx_vesk_acoustic_affine_params_read(context, file, &r->affine1)) != kOk ||
      (s = sx_vesk_acoustic_affine_params_read(context, file, &r->affine2)) != kOk) {
    sx_vesk_acoustic_duration_params_free(context, r);
    return s;
  }
  *out = r;
  return kOk;
}

void sx_vesk_acoustic_duration_params_free(sx_dru_context_t* context, sx_vesk_acoustic_duration_params_t* r) {
  if (r == nullptr) return;
  sx_vesk_acoustic_affine_params_free(context, r->affine2);
  sx_vesk_acoustic_affine_params_free(context, r->affine1);
  sx_vesk_acoustic_conv_params_free(context, r->projection);
  sx_vesk_acoustic_norm_params_free(context, r->norm2);
  sx_vesk_acoustic_norm_params_free(context, r->norm1);
  sx_vesk_acoustic_conv_params_free(context, r->conv2);
  sx_vesk_acoustic_conv_params_free(context, r->conv1);
  free_record(context, r);
}

static sx_status_t duration_write(sx_dru_context_t* context, const sx_vesk_acoustic_duration_params_t* r,
                                  FILE* file) {
  sx_status_t s;
  if ((s = sx_vesk_acoustic_conv_params_write(context, r->conv1, file)) != kOk ||
      (s = sx_vesk_acoustic_conv_params_write(context, r->conv2, file)) != kOk ||
      (s = sx_vesk_acoustic_norm_params_write(context, r->norm1, file)) != kOk ||
      (s = sx_vesk_acoustic_norm_params_write(context, r->norm2, file)) != kOk ||
      (s = sx_vesk_acoustic_conv_params_write(context, r->projection, file)) != kOk ||
      (s = sx_vesk_acoustic_affine_params_write(context, r->affine1, file)) != kOk ||
      (s = sx_vesk_acoustic_affine_params_write(context, r->affine2, file)) != kOk) {
    return s;
  }
  return kOk;
}

// ---- Flow ----

static sx_status_t coupling_read(sx_dru_context_t* context, FILE* file, sx_vesk_acoustic_coupling_params_t** out) {
  *out = nullptr;
  auto* r = alloc_cleared<sx_vesk_acoustic_coupling_params_t>(context);
  if (r == nullptr) return kNoMemory;
  sx_status_t s;
  if ((s = sx_vesk_acoustic_conv_params_read(context, file, &r->pre)) != kOk ||
      (s = sx_vesk_acoustic_conv_params_read(context, file, &r->post)) != kOk ||
      (s = read_children_array(context, file, &r->layer_count, &r->layers)) != kOk) {
    goto fail;
  }
  for (int32_t i = 0; i < r->layer_count; ++i) {
    if ((s = sx_vesk_acoustic_conv_pair_params_read(context, file, &r->layers[i])) != kOk) goto fail;
  }
  *out = r;
  return kOk;
fail:
  sx_vesk_acoustic_coupling_params_free(context, r);
  return s;
}

void sx_vesk_acoustic_coupling_params_free(sx_dru_context_t* context, sx_vesk_acoustic_coupling_params_t* r) {
  if (r == nullptr) return;
  free_children(context, r->layers, r->layer_count, sx_vesk_acoustic_conv_pair_params_free);
  sx_vesk_acoustic_conv_params_free(context, r->post);
  sx_vesk_acoustic_conv_params_free(context, r->pre);
  free_record(context, r);
}

static sx_status_t flow_read(sx_dru_context_t* context, FILE* file, sx_vesk_acoustic_flow_params_t** out) {
  *out = nullptr;
  auto* r = alloc_cleared<sx_vesk_acoustic_flow_params_t>(context);
  if (r == nullptr) return kNoMemory;
  sx_status_t s = read_children_array(context, file, &r->coupling_count, &r->couplings);
  for (int32_t i = 0; s == kOk && i < r->coupling_count; ++i) s = coupling_read(context, file, &r->couplings[i]);
  if (s != kOk) {
    sx_vesk_acoustic_flow_params_free(context, r);
    return s;
  }
  *out = r;
  return kOk;
}

void sx_vesk_acoustic_flow_params_free(sx_dru_context_t* context, sx_vesk_acoustic_flow_params_t* r) {
  if (r == nullptr) return;
  free_children(context, r->couplings, r->coupling_count, sx_vesk_acoustic_coupling_params_free);
  free_record(context, r);
}

static sx_status_t flow_write(sx_dru_context_t* context, const sx_vesk_acoustic_flow_params_t* r, FILE* file) {
  sx_status_t s = write_i32(file, r->coupling_count);
  for (int32_t i = 0; s == kOk && i < r->coupling_count; ++i) {
    const sx_vesk_acoustic_coupling_params_t* c = r->couplings[i];
    if ((s = sx_vesk_acoustic_conv_params_write(context, c->pre, file)) != kOk ||
        (s = sx_vesk_acoustic_conv_params_write(context, c->post, file)) != kOk ||
        (s = write_i32(file, c->layer_count)) != kOk) {
      break;
    }
    for (int32_t j = 0; s == kOk && j < c->layer_count; ++j) s = conv_pair_write(context, c->layers[j], file);
  }
  return s;
}

// ---- Vocoder ----

sx_status_t sx_vesk_vocoder_upsample_params_read(sx_dru_context_t* context, FILE* file,
                                                 sx_vesk_vocoder_upsample_params_t** out) {
  *out = nullptr;
  auto* r = alloc_cleared<sx_vesk_vocoder_upsample_params_t>(context);
  if (r == nullptr) return kNoMemory;
  sx_status_t s;
  if ((s = sx_vesk_acoustic_dwconv_params_read(context, file, &r->transposed)) != kOk ||
      (s = sx_vesk_acoustic_norm_params_read(context, file, &r->norm)) != kOk ||
      (s = sx_vesk_acoustic_conv_params_read(context, file, &r->conv1)) != kOk ||
      (s = sx_vesk_acoustic_conv_params_read(context, file, &r->conv2)) != kOk) {
    sx_vesk_vocoder_upsample_params_free(context, r);
    return s;
  }
  *out = r;
  return kOk;
}

void sx_vesk_vocoder_upsample_params_free(sx_dru_context_t* context, sx_vesk_vocoder_upsample_params_t* r) {
  if (r == nullptr) return;
  sx_vesk_acoustic_conv_params_free(context, r->conv2);
  sx_vesk_acoustic_conv_params_free(context, r->conv1);
  sx_vesk_acoustic_norm_params_free(context, r->norm);
  sx_vesk_acoustic_dwconv_params_free(context, r->transposed);
  free_record(context, r);
}

static sx_status_t upsample_write(sx_dru_context_t* context, const sx_vesk_vocoder_upsample_params_t* r, FILE* file) {
  sx_status_t s;
  if ((s = sx_vesk_acoustic_dwconv_params_write(context, r->transposed, file)) != kOk ||
      (s = sx_vesk_acoustic_norm_params_write(context, r->norm, file)) != kOk ||
      (s = sx_vesk_acoustic_conv_params_write(context, r->conv1, file)) != kOk ||
      (s = sx_vesk_acoustic_conv_params_write(context, r->conv2, file)) != kOk) {
    return s;
  }
  return kOk;
}

static sx_status_t resblock_read(sx_dru_context_t* context, FILE* file, sx_vesk_vocoder_resblock_params_t** out) {
  *out = nullptr;
  auto* r = alloc_cleared<sx_vesk_vocoder_resblock_params_t>(context);
  if (r == nullptr) return kNoMemory;
  sx_status_t s;
  if ((s = sx_vesk_acoustic_dwconv_params_read(context, file, &r->depthwise)) != kOk ||
      (s = sx_vesk_acoustic_norm_params_read(context, file, &r->norm)) != kOk ||
      (s = sx_vesk_acoustic_conv_params_read(context, file, &r->conv1)) != kOk ||
      (s = sx_vesk_acoustic_conv_params_read(context, file, &r->conv2)) != kOk ||
      (s = read_vector(context, file, sx_record_block_size(r->conv2->out_channels, 4, 1), &r->gain)) != kOk) {
    sx_vesk_vocoder_resblock_params_free(context, r);
    return s;
  }
  *out = r;
  return kOk;
}

void sx_vesk_vocoder_resblock_params_free(sx_dru_context_t* context, sx_vesk_vocoder_resblock_params_t* r) {
  if (r == nullptr) return;
  sx_dru_host_buffer_free(context, r->gain);
  sx_vesk_acoustic_conv_params_free(context, r->conv2);
  sx_vesk_acoustic_conv_params_free(context, r->conv1);
  sx_vesk_acoustic_norm_params_free(context, r->norm);
  sx_vesk_acoustic_dwconv_params_free(context, r->depthwise);
  free_record(context, r);
}

sx_status_t sx_vesk_vocoder_resstack_params_read(sx_dru_context_t* context, FILE* file,
                                                 sx_vesk_vocoder_resstack_params_t** out) {
  *out = nullptr;
  auto* r = alloc_cleared<sx_vesk_vocoder_resstack_params_t>(context);
  if (r == nullptr) return kNoMemory;
  sx_status_t s;
  if ((s = sx_vesk_acoustic_norm_params_read(context, file, &r->norm_in)) != kOk ||
      (s = sx_vesk_acoustic_norm_params_read(context, file, &r->norm_out)) != kOk ||
      (s = read_children_array(context, file, &r->block_count, &r->blocks)) != kOk) {
    goto fail;
  }
  for (int32_t i = 0; i < r->block_count; ++i) {
    if ((s = resblock_read(context, file, &r->blocks[i])) != kOk) goto fail;
  }
  *out = r;
  return kOk;
fail:
  sx_vesk_vocoder_resstack_params_free(context, r);
  return s;
}

sx_status_t sx_vesk_vocoder_resstack_params_write(sx_dru_context_t* context,
                                                  const sx_vesk_vocoder_resstack_params_t* r, FILE* file) {
  sx_status_t s;
  if ((s = sx_vesk_acoustic_norm_params_write(context, r->norm_in, file)) != kOk ||
      (s = sx_vesk_acoustic_norm_params_write(context, r->norm_out, file)) != kOk ||
      (s = write_i32(file, r->block_count)) != kOk) {
    return s;
  }
  for (int32_t i = 0; i < r->block_count; ++i) {
    const sx_vesk_vocoder_resblock_params_t* b = r->blocks[i];
    if ((s = sx_vesk_acoustic_dwconv_params_write(context, b->depthwise, file)) != kOk ||
        (s = sx_vesk_acoustic_norm_params_write(context, b->norm, file)) != kOk ||
        (s = sx_vesk_acoustic_conv_params_write(context, b->conv1, file)) != kOk ||
        (s = sx_vesk_acoustic_conv_params_write(context, b->conv2, file)) != kOk) {
      return s;
    }
    if (fwrite(b->gain->data, 1, b->gain->size, file) != b->gain->size) return kShort;
  }
  return kOk;
}

void sx_vesk_vocoder_resstack_params_free(sx_dru_context_t* context, sx_vesk_vocoder_resstack_params_t* r) {
  if (r == nullptr) return;
  free_children(context, r->blocks, r->block_count, sx_vesk_vocoder_resblock_params_free);
  sx_vesk_acoustic_norm_params_free(context, r->norm_out);
  sx_vesk_acoustic_norm_params_free(context, r->norm_in);
  free_record(context, r);
}

static sx_status_t vocoder_read(sx_dru_context_t* context, FILE* file, sx_vesk_vocoder_params_t** out) {
  *out = nullptr;
  auto* r = alloc_cleared<sx_vesk_vocoder_params_t>(context);
  if (r == nullptr) return kNoMemory;
  sx_status_t s;
  if ((s = sx_vesk_acoustic_conv_params_read(context, file, &r->pre)) != kOk ||
      (s = sx_vesk_vocoder_upsample_params_read(context, file, &r->upsample1)) != kOk ||
      (s = sx_vesk_vocoder_upsample_params_read(context, file, &r->upsample2)) != kOk ||
      (s = sx_vesk_vocoder_resstack_params_read(context, file, &r->stack1)) != kOk ||
      (s = sx_vesk_vocoder_resstack_params_read(context, file, &r->stack2)) != kOk ||
      (s = sx_vesk_acoustic_conv_params_read(context, file, &r->post)) != kOk ||
      (s = read_f32(file, &r->output_gain)) != kOk) {
    sx_vesk_vocoder_params_free(context, r);
    return s;
  }
  // Written as "inside the range" so that NaN is refused too.
  if (!(r->output_gain > 0.0f && r->output_gain <= 1.0f)) {
    sx_vesk_vocoder_params_free(context, r);
    return kInvalid;
  }
  *out = r;
  return kOk;
}

void sx_vesk_vocoder_params_free(sx_dru_context_t* context, sx_vesk_vocoder_params_t* r) {
  if (r == nullptr) return;
  sx_vesk_acoustic_conv_params_free(context, r->post);
  sx_vesk_vocoder_resstack_params_free(context, r->stack2);
  sx_vesk_vocoder_resstack_params_free(context, r->stack1);
  sx_vesk_vocoder_upsample_params_free(context, r->upsample2);
  sx_vesk_vocoder_upsample_params_free(context, r->upsample1);
  sx_vesk_acoustic_conv_params_free(context, r->pre);
  free_record(context, r);
}

static sx_status_t vocoder_write(sx_dru_context_t* context, const sx_vesk_vocoder_params_t* r, FILE* file) {
  sx_status_t s;
  if ((s = sx_vesk_acoustic_conv_params_write(context, r->pre, file)) != kOk ||
      (s = upsample_write(context, r->upsample1, file)) != kOk ||
      (s = upsample_write(context, r->upsample2, file)) != kOk ||
      (s = sx_vesk_vocoder_resstack_params_write(context, r->stack1, file)) != kOk ||
      (s = sx_vesk_vocoder_resstack_params_write(context, r->stack2, file)) != kOk ||
      (s = sx_vesk_acoustic_conv_params_write(context, r->post, file)) != kOk ||
      (s = write_f32(file, r->output_gain)) != kOk) {
    return s;
  }
  return kOk;
}

// ===========================================================================
// Root

sx_status_t sx_vesk_acoustic_params_read(void* context_arg, const sx_record_header_t* header, FILE* file, void* out) {
  auto* context = static_cast<sx_dru_context_t*>(context_arg);
  auto* section = static_cast<sx_vesk_acoustic_section_t*>(out);
  section->header = nullptr;
  section->params = nullptr;

  sx_status_t s = sx_vesk_model_header_read(file, &section->header);
  if (s != kOk) return s;

  auto* root = alloc_cleared<sx_vesk_acoustic_params_t>(context);
  if (root == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    SX_PUSH_TAG("4699a6e");
    return kNoMemory;
  }
  if ((s = read_i32(file, &root->sample_rate)) != kOk) {
    SX_PUSH(SX_ERR_FILE_READ);
    goto fail;
  }
  if (root->sample_rate < SX_VESK_SAMPLE_RATE_MIN || root->sample_rate > SX_VESK_SAMPLE_RATE_MAX) {
    SX_PUSH(SX_ERR_ARG_INVALID, "sample_rate");
    s = kInvalid;
    goto fail;
  }
  if ((s = encoder_read(context, file, &root->encoder)) != kOk) {
    push_part_failure(s, "5c2bdcc");
    goto fail;
  }
  if ((s = duration_read(context, file, &root->duration)) != kOk) {
    push_part_failure(s, "d4c4bde");
    goto fail;
  }
  if ((s = flow_read(context, file, &root->flow)) != kOk) {
    push_part_failure(s, "fccee95");
    goto fail;
  }
  if ((s = vocoder_read(context, file, &root->vocoder)) != kOk) {
    push_part_failure(s, "cf30efd");
    goto fail;
  }
  section->params = root;
  return kOk;
fail:
  sx_vesk_acoustic_params_free(context, root);
  SX_PUSH_TAG("4699a6e");
  return s;
}

sx_status_t sx_vesk_acoustic_params_write(void* context_arg, FILE* file, const void* record) {
  auto* context = static_cast<sx_dru_context_t*>(context_arg);
  const auto* section = static_cast<const sx_vesk_acoustic_section_t*>(record);
  const sx_vesk_acoustic_params_t* root = section->params;
  sx_status_t s;
  if ((s = sx_vesk_model_header_write(file, section->header)) != kOk ||
      (s = write_i32(file, root->sample_rate)) != kOk || (s = encoder_write(context, root->encoder, file)) != kOk ||
      (s = duration_write(context, root->duration, file)) != kOk ||
      (s = flow_write(context, root->flow, file)) != kOk || (s = vocoder_write(context, root->vocoder, file)) != kOk) {
    return s;
  }
  return kOk;
}

void sx_vesk_acoustic_params_free(sx_dru_context_t* context, sx_vesk_acoustic_params_t* root) {
  if (root == nullptr) return;
  sx_vesk_vocoder_params_free(context, root->vocoder);
  sx_vesk_acoustic_flow_params_free(context, root->flow);
  sx_vesk_acoustic_duration_params_free(context, root->duration);
  sx_vesk_acoustic_encoder_params_free(context, root->encoder);
  free_record(context, root);
}

const sx_record_descriptor_t sx_vesk_acoustic_params_descriptor = {
    nullptr,                        // tag: unframed
    nullptr,                        // version
    nullptr,                        // size
    nullptr,                        // serialize
    nullptr,                        // deserialize
    sx_vesk_acoustic_params_write,  // write_to_file
    sx_vesk_acoustic_params_read,   // read_from_file
    nullptr,                        // release
    0,                              // min_body_size
};

}  // extern "C"
