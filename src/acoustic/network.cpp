/*
 * Checks the shapes in a parameter tree and builds from it the network's records and device
 * buffers. Convolutions and affine layers have hand-written builders; the composite parts are
 * described by tables of byte offsets, generated from the part lists, which one generic routine
 * walks forwards to create and another walks backwards to delete. Records start out cleared and
 * are filled step by step, so a failed build is undone by the ordinary delete function. Records
 * point into the parameter tree instead of copying it, and deletion reads list counts from it, so
 * the tree must outlive the network.
 */
#include "acoustic/network.h"

#include <stddef.h>
#include <string.h>

#include "acoustic/alloc.h"
#include "base/error.h"
#include "dru/op_record.h"

namespace {

constexpr sx_status_t kOk = SX_STATUS_SUCCESS;
constexpr sx_status_t kNoMemory = SX_STATUS_OUT_OF_MEMORY;
constexpr sx_status_t kInvalid = SX_STATUS_INVALID_ARGUMENT;

using sx_acoustic::alloc_cleared;
using sx_acoustic::pointer_at;
using sx_acoustic::set_pointer;

// ---------------------------------------------------------------------------
// Shape rules

class ShapeCheck {
 public:
  // The result is sticky: after the first mismatch later checks neither report nor reset anything,
  // so a caller can run a long list of checks and ask once at the end, and the error names the
  // first field that failed.
  bool ok() const { return ok_; }
  // value must equal expected.
  void equal(const char* field, int64_t value, int64_t expected) {
    if (ok_ && value != expected) fail(field);
  }
  void is_true(const char* field, bool condition) {
    if (ok_ && !condition) fail(field);
  }
  // A convolution that reads `in` channels and keeps the frame count.
  void conv(const char* field, const sx_vesk_acoustic_conv_params_t* c, int64_t in) {
    equal(field, c->in_channels, in);
    keeps_frames(field, c->kernel, c->padding);
  }
  // A kernel that keeps the frame count needs kernel - 1 <= 2 x padding;
  // padding beyond kernel / 2 would only shift the output and make every
  // run pad (and clear) that many more rows, so it is refused too.
  void keeps_frames(const char* field, int64_t kernel, int64_t padding) {
    // This leaves one padding for each kernel, kernel / 2 rounded down: 1 for kernel 3, and 2 for
    // kernels 4 and 5. Kernel 4 with padding 1 fails because 3 > 2, and kernel 3 with padding 2
    // because 4 > 3.
    is_true(field, kernel - 1 <= 2 * padding && 2 * padding <= kernel);
  }

 private:
  void fail(const char* field) {
    SX_PUSH(SX_ERR_ARG_INVALID, field);
    ok_ = false;
  }
  bool ok_ = true;
};

// Requires kernel - 2 x padding to equal the stride, so that frames grow by exactly the stride: 5
// frames with stride 8, kernel 16 and padding 4 give 4 x 8 + 16 - 8 = 40. The output width of
// conv2 is left open here; the caller reads it as the input width of the next stage.
void check_upsample(ShapeCheck& check, const sx_vesk_vocoder_upsample_params_t* u, int64_t channels, const char* name) {
  const sx_vesk_acoustic_dwconv_params_t* t = u->transposed;
  check.equal(name, t->channels, channels);
  check.is_true(name, t->stride >= 1);
  check.equal(name, static_cast<int64_t>(t->kernel) - 2 * static_cast<int64_t>(t->padding), t->stride);
  check.equal(name, u->norm->width, channels);
  check.conv(name, u->conv1, channels);
  check.conv(name, u->conv2, u->conv1->out_channels);
}

// Each block's result is added to its input, so conv2 must return to `channels`. It must also have
// a single tap, because resstack_forward passes its input without padding rows.
void check_stack(ShapeCheck& check, const sx_vesk_vocoder_resstack_params_t* s, int64_t channels, const char* name) {
  check.equal(name, s->norm_in->width, channels);
  check.equal(name, s->norm_out->width, channels);
  for (int32_t i = 0; i < s->block_count; ++i) {
    const sx_vesk_vocoder_resblock_params_t* b = s->blocks[i];
    check.equal(name, b->depthwise->channels, channels);
    check.keeps_frames(name, b->depthwise->kernel, b->depthwise->padding);
    check.equal(name, b->norm->width, channels);
    check.conv(name, b->conv1, channels);
    check.equal(name, b->conv2->in_channels, b->conv1->out_channels);
    check.equal(name, b->conv2->out_channels, channels);
    check.equal(name, b->conv2->kernel, 1);
  }
}

// ---------------------------------------------------------------------------
// Building helpers

sx_status_t upload(sx_dru_context_t* context, const sx_dru_host_buffer_t* host, sx_dru_buffer_t* out) {
  *out = sx_dru_buffer_upload(context, host);
  // A failed upload leaves null in *out, so the record that holds it can still go to its delete
  // function.
  return *out != nullptr ? kOk : kNoMemory;
}

// What the two convolution builders differ in.
struct ConvShape {
  int32_t outputs;
  int32_t kernel;
  bool outputs_in_fours;  // more than one tap needs outputs in multiples of 4
};

// Fills a record that conv_create has already allocated. On failure the buffers made so far stay
// in the record, and conv_create deletes them together with it.
sx_status_t conv_build(sx_dru_context_t* context, sx_vesk_acoustic_conv_t* r, const sx_dru_host_buffer_t* weights,
                       const sx_dru_host_buffer_t* bias, const ConvShape& shape) {
  // Six outputs are refused with kernel 3 but accepted with kernel 1; eight pass with either.
  if (shape.outputs_in_fours && shape.kernel > 1 && shape.outputs % 4 != 0) {
    SX_PUSH(SX_ERR_ARG_MIN, "out_channels", shape.outputs, 4);
    return kInvalid;
  }
  if (upload(context, weights, &r->weights) != kOk || upload(context, bias, &r->bias) != kOk) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return kNoMemory;
  }
  r->bias_f32 = sx_dru_buffer_create(context, shape.outputs * 4, 0);
  if (r->bias_f32 == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return kNoMemory;
  }
  // The float copy of the bias is made once, here, for the paths that add it after scaling. The
  // integer upload is kept beside it, because the residual stack adds that one to int32 sums.
  sx_dru_unary_params_t convert = {};
  convert.out = r->bias_f32;
  convert.a = r->bias;
  convert.count = shape.outputs;
  return sx_dru_run<SX_DRU_OP_I8_TO_F32>(context, &convert);
}

// Shared by the two convolution builders: the record, uploads and float
// bias. The parameter tree holds the weights in the tap-major layout the
// operators read, so they are used as they are.
sx_status_t conv_create(sx_dru_context_t* context, const void* params, const sx_dru_host_buffer_t* weights,
                        const sx_dru_host_buffer_t* bias, const ConvShape& shape, sx_vesk_acoustic_conv_t** out) {
  *out = nullptr;
  auto* r = alloc_cleared<sx_vesk_acoustic_conv_t>(context);
  if (r == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return kNoMemory;
  }
  // Just the pointer is stored. The layer code later reads channels, kernel and padding through it
  // and casts it back to the type this builder was called with.
  r->params = params;
  const sx_status_t s = conv_build(context, r, weights, bias, shape);
  if (s != kOk) {
    sx_vesk_acoustic_conv_delete(context, r);
    return s;
  }
  *out = r;
  return kOk;
}

// Wraps a pointer to a matrix that stays in the parameter tree; no values are copied. Null means
// that the allocation failed.
sx_vesk_acoustic_matrix_holder_t* holder_create(sx_dru_context_t* context, const sx_vesk_acoustic_matrix_t* m) {
  auto* holder = alloc_cleared<sx_vesk_acoustic_matrix_holder_t>(context);
  if (holder != nullptr) holder->matrix = m;
  return holder;
}

// ---------------------------------------------------------------------------
// The composite parts as tables, built from the part lists of network.h.

enum class PartType : uint8_t { kPart, kList, kUpload, kHolder, kMatrix, kColumns, kOutputStage };

// One row describes one member by byte offsets, so the generic create and delete code can handle
// it without knowing the record's C type.
struct Part {
  PartType type;
  size_t offset;        // of the member in the part record
  size_t source;        // of the member it is built from: in the parameters, or (kMatrix) in the part record
  int kind;             // kPart, kList: the child's kind
  size_t count_offset;  // kList: of the count in the parameters
};

// Inside a kind's namespace below, T is its part type and P its parameter type.
#define SX_ROW_PART(KIND, name) \
  Part{PartType::kPart, offsetof(T, name), offsetof(P, name), SX_VESK_NETWORK_PART_##KIND, 0},
// The member becomes an array of part pointers. Its length is not stored in the row but read from
// the parameters, through the offset of `count`.
#define SX_ROW_LIST(KIND, count, name) \
  Part{PartType::kList, offsetof(T, name), offsetof(P, name), SX_VESK_NETWORK_PART_##KIND, offsetof(P, count)},
#define SX_ROW_UPLOAD(name) Part{PartType::kUpload, offsetof(T, name), offsetof(P, name), 0, 0},
#define SX_ROW_HOLDER(name, matrix) Part{PartType::kHolder, offsetof(T, name), offsetof(P, matrix), 0, 0},
// The source offset refers to the part record T, not the parameters P, so the row for the holder
// must come before this one in the part list.
#define SX_ROW_MATRIX(name, holder) Part{PartType::kMatrix, offsetof(T, name), offsetof(T, holder), 0, 0},
#define SX_ROW_COLUMNS(name, matrix) Part{PartType::kColumns, offsetof(T, name), offsetof(P, matrix), 0, 0},
#define SX_ROW_OUTPUT_STAGE(name, gain) Part{PartType::kOutputStage, offsetof(T, name), offsetof(P, gain), 0, 0},
// Gives each kind a namespace in which T and P name its own types, so that the row macros can
// apply offsetof without being told them. The parameters must be the first member because
// composite_create writes that pointer, and composite_delete reads it, at offset 0.
#define SX_KIND_PARTS(KIND, type, params_type, prefix, parts)                                                      \
  namespace parts_##KIND {                                                                                         \
  using T = type;                                                                                                  \
  using P = params_type;                                                                                           \
  static_assert(offsetof(T, params) == 0, "a part record starts with its parameters");                             \
  const Part list[] = {parts(SX_ROW_PART, SX_ROW_LIST, SX_ROW_UPLOAD, SX_ROW_HOLDER, SX_ROW_MATRIX, SX_ROW_COLUMNS, \
                             SX_ROW_OUTPUT_STAGE)};                                                                \
  }
SX_VESK_NETWORK_COMPOSITE_PARTS(SX_KIND_PARTS)
#undef SX_KIND_PARTS
#undef SX_ROW_PART
#undef SX_ROW_LIST
#undef SX_ROW_UPLOAD
#undef SX_ROW_HOLDER
#undef SX_ROW_MATRIX
#undef SX_ROW_COLUMNS
#undef SX_ROW_OUTPUT_STAGE

struct Kind {
  // Both function pointers work on void so that parts of different types fit into one table. The
  // adapters below put the types back.
  sx_status_t (*create)(sx_dru_context_t* context, const void* params, void** out);
  void (*destroy)(sx_dru_context_t* context, void* part);
  size_t size;  // composites: of the part record
  // The range of table rows for a composite; null for convolutions and affine layers, which have
  // their own builders.
  const Part* begin;
  const Part* end;
};

// Adapts a typed create function to the table's signature. The typed local is needed because a
// void** cannot be passed where a T** is expected.
template <typename T, typename P, sx_status_t (*Create)(sx_dru_context_t*, const P*, T**)>
sx_status_t leaf_create(sx_dru_context_t* context, const void* params, void** out) {
  T* part = nullptr;
  const sx_status_t s = Create(context, static_cast<const P*>(params), &part);
  *out = part;
  return s;
}
template <typename T, void (*Delete)(sx_dru_context_t*, T*)>
void leaf_delete(sx_dru_context_t* context, void* part) {
  Delete(context, static_cast<T*>(part));
}

// Declared ahead because the two refer to each other in a circle: kKinds holds pointers that lead
// to these functions, and these look up their children in kKinds.
sx_status_t composite_create(sx_dru_context_t* context, int kind, const void* params, void** out);
void composite_delete(sx_dru_context_t* context, int kind, void* part);
// Binds the kind at compile time, since the table's function pointers have no argument to pass it
// in.
template <int K>
sx_status_t composite_create_as(sx_dru_context_t* context, const void* params, void** out) {
  return composite_create(context, K, params, out);
}
template <int K>
void composite_delete_as(sx_dru_context_t* context, void* part) {
  composite_delete(context, K, part);
}

// Indexed by the part kind, so the rows must stand in the order of the kind constants:
// convolution, depthwise convolution, affine, then the composites in list order. The assertion
// below compares the number of rows, not their order. Both convolution kinds use one delete
// function because they share a record type.
const Kind kKinds[] = {
    {leaf_create<sx_vesk_acoustic_conv_t, sx_vesk_acoustic_conv_params_t, sx_vesk_acoustic_conv_create>,
     leaf_delete<sx_vesk_acoustic_conv_t, sx_vesk_acoustic_conv_delete>, 0, nullptr, nullptr},
    {leaf_create<sx_vesk_acoustic_conv_t, sx_vesk_acoustic_dwconv_params_t, sx_vesk_acoustic_dwconv_create>,
     leaf_delete<sx_vesk_acoustic_conv_t, sx_vesk_acoustic_conv_delete>, 0, nullptr, nullptr},
    {leaf_create<sx_vesk_acoustic_affine_t, sx_vesk_acoustic_affine_params_t, sx_vesk_acoustic_affine_create>,
     leaf_delete<sx_vesk_acoustic_affine_t, sx_vesk_acoustic_affine_delete>, 0, nullptr, nullptr},
#define SX_KIND_ROW(KIND, type, params_type, prefix, parts)                                                    \
  {composite_create_as<SX_VESK_NETWORK_PART_##KIND>, composite_delete_as<SX_VESK_NETWORK_PART_##KIND>, sizeof(type), \
   parts_##KIND::list, parts_##KIND::list + sizeof parts_##KIND::list / sizeof(Part)},
    SX_VESK_NETWORK_COMPOSITE_PARTS(SX_KIND_ROW)
#undef SX_KIND_ROW
};
static_assert(sizeof kKinds / sizeof kKinds[0] == SX_VESK_NETWORK_PART_KIND_COUNT, "one table row per kind");

// Builds one member and stores it in the part record. On failure it cleans up nothing itself;
// composite_create then deletes the whole part.
sx_status_t build_member(sx_dru_context_t* context, const Part& p, const void* params, void* part) {
  // The parameter member a row builds from; a pointer for every row but the
  // output stage's gain and the matrix upload's holder.
  const void* source = p.type == PartType::kOutputStage || p.type == PartType::kMatrix ? nullptr
                                                                                       : pointer_at(params, p.source);
  void* built = nullptr;
  sx_status_t s = kOk;
  switch (p.type) {
    case PartType::kPart:
      s = kKinds[p.kind].create(context, source, &built);
      break;
    case PartType::kList: {
      int32_t count;
      // The count is known here only by its byte offset, so it is copied out as raw bytes.
      memcpy(&count, static_cast<const char*>(params) + p.count_offset, sizeof count);
      auto** array = alloc_cleared<void*>(context, count);
      if (array == nullptr) return kNoMemory;
      // The array is stored before its elements are built, so that a failure midway can be undone.
      // If the third of five fails, entries 0 and 1 are set and the rest are null, and the delete
      // functions return at once on null.
      set_pointer(part, p.offset, array);
      for (int32_t i = 0; s == kOk && i < count; ++i) {
        s = kKinds[p.kind].create(context, pointer_at(source, static_cast<size_t>(i) * sizeof(void*)), &built);
        set_pointer(array, static_cast<size_t>(i) * sizeof(void*), built);
      }
      return s;
    }
    case PartType::kUpload:
      built = sx_dru_buffer_upload(context, static_cast<const sx_dru_host_buffer_t*>(source));
      if (built == nullptr) s = kNoMemory;
      break;
    case PartType::kHolder:
      built = holder_create(context, static_cast<const sx_vesk_acoustic_matrix_t*>(source));
      if (built == nullptr) s = kNoMemory;
      break;
    case PartType::kMatrix: {
      sx_dru_buffer_t buffer = nullptr;
      // Reads the holder from the record being built, where an earlier row has placed it.
      s = sx_vesk_acoustic_matrix_upload(
          context, static_cast<const sx_vesk_acoustic_matrix_holder_t*>(pointer_at(part, p.source)), &buffer);
      built = buffer;
      break;
    }
    case PartType::kColumns: {
      // The column count is an int stored by value. Returning here skips the set_pointer below,
      // which would write a whole pointer over it.
      const int32_t cols = static_cast<const sx_vesk_acoustic_matrix_t*>(source)->cols;
      memcpy(static_cast<char*>(part) + p.offset, &cols, sizeof cols);
      return kOk;
    }
    case PartType::kOutputStage: {
      // The gain is a float inside the parameters rather than something pointed to, which is why
      // `source` was left null for this row.
      float gain;
      memcpy(&gain, static_cast<const char*>(params) + p.source, sizeof gain);
      sx_vesk_vocoder_istft_t* istft = nullptr;
      s = sx_vesk_vocoder_istft_create(gain, &istft);
      built = istft;
      break;
    }
  }
  // Runs after a failure too, so whatever the builder handed back is in the record when it is
  // deleted.
  set_pointer(part, p.offset, built);
  return s;
}

// Creates any composite part by walking its table rows in order, recursing through kKinds for
// child parts. *out stays null unless every row succeeds.
sx_status_t composite_create(sx_dru_context_t* context, int kind, const void* params, void** out) {
  *out = nullptr;
  const Kind& k = kKinds[kind];
  auto* part = alloc_cleared<unsigned char>(context, static_cast<int64_t>(k.size));
  if (part == nullptr) return kNoMemory;
  // Has to precede the members: if one of them fails, composite_delete finds the list counts
  // through this pointer.
  set_pointer(part, 0, params);
  for (const Part* p = k.begin; p != k.end; ++p) {
    const sx_status_t s = build_member(context, *p, params, part);
    if (s != kOk) {
      composite_delete(context, kind, part);
      return s;
    }
  }
  *out = part;
  return kOk;
}

// Releases members in the reverse of their creation order, so a matrix buffer goes before the
// holder it was built from. It accepts a partly built record, whose missing members are null.
void composite_delete(sx_dru_context_t* context, int kind, void* part) {
  if (part == nullptr) return;
  const Kind& k = kKinds[kind];
  const void* params = pointer_at(part, 0);
  for (const Part* p = k.end; p != k.begin;) {
    --p;
    // A column count is a plain int, so reading it as a pointer would take in bytes beyond it.
    void* member = p->type == PartType::kColumns ? nullptr : pointer_at(part, p->offset);
    switch (p->type) {
      case PartType::kPart:
        kKinds[p->kind].destroy(context, member);
        break;
      case PartType::kList: {
        // Null when the build stopped before this list got its array; there are no elements to
        // visit then.
        if (member == nullptr) break;
        int32_t count;
        // The length is read again from the parameters, which therefore must still exist, with the
        // same count, when the part is deleted.
        memcpy(&count, static_cast<const char*>(params) + p->count_offset, sizeof count);
        for (int32_t i = count - 1; i >= 0; --i) {
          kKinds[p->kind].destroy(context, pointer_at(member, static_cast<size_t>(i) * sizeof(void*)));
        }
        sx_dru_memory_free(context, member);
        break;
      }
      case PartType::kUpload:
      case PartType::kMatrix:
        sx_dru_buffer_release(context, static_cast<sx_dru_buffer_t>(member));
        break;
      case PartType::kHolder:
        // Frees the wrapper alone; the matrix it points to belongs to the parameter tree.
        sx_dru_memory_free(context, member);
        break;
      case PartType::kOutputStage:
        sx_vesk_vocoder_istft_delete(static_cast<sx_vesk_vocoder_istft_t*>(member));
        break;
      case PartType::kColumns:
        break;
    }
  }
  // The record goes last, since the loop above reads its members from it.
  sx_dru_memory_free(context, part);
}

}  // namespace

extern "C" {

// Generates the typed create and delete functions for each composite part. They add just the casts
// and the kind, so the work stays in the two generic routines.
#define SX_DEFINE_PART_FUNCTIONS(KIND, type, params_type, prefix, parts)                         \
  sx_status_t prefix##_create(sx_dru_context_t* context, const params_type* params, type** out) { \
    void* part = nullptr;                                                                        \
    const sx_status_t s = composite_create(context, SX_VESK_NETWORK_PART_##KIND, params, &part); \
    *out = static_cast<type*>(part);                                                             \
    return s;                                                                                    \
  }                                                                                              \
  void prefix##_delete(sx_dru_context_t* context, type* part) {                                  \
    composite_delete(context, SX_VESK_NETWORK_PART_##KIND, part);                                \
  }
SX_VESK_NETWORK_COMPOSITE_PARTS(SX_DEFINE_PART_FUNCTIONS)
#undef SX_DEFINE_PART_FUNCTIONS


sx_status_t sx_vesk_acoustic_params_validate(const sx_vesk_acoustic_params_t* p) {
  // Follows the data through the network and checks that each stage accepts the width the stage
  // before it gives. The layer code sizes its buffers and steps through rows by these widths
  // without checking them again, so a new layer needs its rules here as well.
  ShapeCheck check;
  const sx_vesk_acoustic_encoder_params_t* enc = p->encoder;
  const int64_t e = enc->embedding->cols;
  check.conv("encoder.projection", enc->projection, e);
  // The projection's output counts as two halves of `prior` channels, and the flow splits `prior`
  // in two once more, so out_channels must be a multiple of 4. For example 384 gives 192 and then
  // 96, while 382 gives 191 and is refused.
  const int64_t prior = enc->projection->out_channels / 2;
  check.is_true("encoder.projection.out_channels",
                enc->projection->out_channels % 2 == 0 && prior >= 2 && prior % 2 == 0);
  for (int32_t i = 0; i < enc->block_count; ++i) {
    const sx_vesk_acoustic_encoder_block_params_t* b = enc->blocks[i];
    const sx_vesk_acoustic_attention_params_t* a = b->attention;
    check.equal("encoder.norm1.width", b->norm1->width, e);
    check.equal("encoder.norm2.width", b->norm2->width, e);
    // The heads share the channels evenly: 192 channels and 2 heads give 96 each, which is also
    // the width of the relative position tables.
    check.equal("attention.channels", a->channels % a->heads, 0);
    // One row for each relative offset from -window to window, so a window of 4 needs 9 rows.
    const int64_t rows = 2 * static_cast<int64_t>(a->window) + 1;
    check.equal("attention.rel_key.rows", a->rel_key->rows, rows);
    check.equal("attention.rel_key.cols", a->rel_key->cols, a->channels / a->heads);
    check.equal("attention.rel_value.rows", a->rel_value->rows, rows);
    check.equal("attention.rel_value.cols", a->rel_value->cols, a->channels / a->heads);
    const sx_vesk_acoustic_conv_params_t* qkv[3] = {a->query, a->key, a->value};
    for (const sx_vesk_acoustic_conv_params_t* c : qkv) {
      check.conv("attention.query", c, e);
      check.equal("attention.query.out_channels", c->out_channels, a->channels);
    }
    check.conv("attention.output", a->output, a->channels);
    check.equal("attention.output.out_channels", a->output->out_channels, e);
    check.conv("encoder.feed_forward.first", b->feed_forward->first, e);
    check.conv("encoder.feed_forward.second", b->feed_forward->second, b->feed_forward->first->out_channels);
    // A block ends at the width it began with, because the next block is checked against the same
    // e.
    check.equal("encoder.feed_forward.second.out_channels", b->feed_forward->second->out_channels, e);
  }

  // The duration predictor starts from the encoder width e and forms a branch of its own; nothing
  // after it is checked against its output.
  const sx_vesk_acoustic_duration_params_t* d = p->duration;
  check.conv("duration.conv1", d->conv1, e);
  check.equal("duration.norm1.width", d->norm1->width, d->conv1->out_channels);
  check.conv("duration.conv2", d->conv2, d->conv1->out_channels);
  check.equal("duration.norm2.width", d->norm2->width, d->conv2->out_channels);
  check.equal("duration.affine1.width", d->affine1->width, d->conv2->out_channels);
  check.conv("duration.projection", d->projection, d->conv2->out_channels);
  check.equal("duration.affine2.width", d->affine2->width, d->projection->out_channels);

  const sx_vesk_acoustic_flow_params_t* f = p->flow;
  // Derives the width from the last coupling just as flow_reverse does. The loop then holds each
  // coupling to the same half width.
  check.equal("flow.width", 2 * static_cast<int64_t>(f->couplings[f->coupling_count - 1]->post->out_channels), prior);
  for (int32_t i = 0; i < f->coupling_count; ++i) {
    const sx_vesk_acoustic_coupling_params_t* c = f->couplings[i];
    const int64_t hidden = c->pre->out_channels;
    check.conv("flow.pre", c->pre, prior / 2);
    check.conv("flow.post", c->post, hidden);
    check.equal("flow.post.out_channels", c->post->out_channels, prior / 2);
    for (int32_t j = 0; j < c->layer_count; ++j) {
      const sx_vesk_acoustic_conv_pair_params_t* l = c->layers[j];
      check.conv("flow.first", l->first, hidden);
      // Twice the hidden width, because flow_reverse feeds one half to tanh and the other to the
      // sigmoid.
      check.equal("flow.first.out_channels", l->first->out_channels, 2 * hidden);
      check.conv("flow.second", l->second, hidden);
      // Layers before the last give one half for the running state and one for the collected sum.
      // The last gives the sum's part alone, hence half as many channels.
      check.equal("flow.second.out_channels", l->second->out_channels, j + 1 == c->layer_count ? hidden : 2 * hidden);
    }
  }

  const sx_vesk_vocoder_params_t* v = p->vocoder;
  check.conv("vocoder.pre", v->pre, prior);
  check_upsample(check, v->upsample1, v->pre->out_channels, "vocoder.upsample1");
  const int64_t v1 = v->upsample1->conv2->out_channels;
  check_stack(check, v->stack1, v1, "vocoder.stack1");
  check_upsample(check, v->upsample2, v1, "vocoder.upsample2");
  const int64_t v2 = v->upsample2->conv2->out_channels;
  check_stack(check, v->stack2, v2, "vocoder.stack2");
  // check_upsample makes each block multiply the frames by its stride, so one frame entering the
  // vocoder becomes 16 rows; strides 4 and 4 pass, 4 and 8 do not.
  check.equal("vocoder.stride", static_cast<int64_t>(v->upsample1->transposed->stride) * v->upsample2->transposed->stride,
              16);
  check.conv("vocoder.post", v->post, v2);
  check.equal("vocoder.post.out_channels", v->post->out_channels, SX_VESK_VOCODER_FRAME_VALUES);
  return check.ok() ? kOk : kInvalid;
}

// An id selects an embedding row, so 100 ids need at least 100 rows, and 101 would be refused.
// sx_vesk_network_create does not run this check, so the caller has to.
sx_status_t sx_vesk_acoustic_params_check_ids(const sx_vesk_acoustic_params_t* params, int32_t model_ids) {
  if (model_ids > params->encoder->embedding->rows) {
    SX_PUSH(SX_ERR_ARG_INVALID, "encoder.embedding.rows");
    return kInvalid;
  }
  return kOk;
}

sx_status_t sx_vesk_acoustic_conv_create(sx_dru_context_t* context, const sx_vesk_acoustic_conv_params_t* params,
                                         sx_vesk_acoustic_conv_t** out) {
  const ConvShape shape = {params->out_channels, params->kernel, true};
  return conv_create(context, params, params->weights, params->bias, shape, out);
}

sx_status_t sx_vesk_acoustic_dwconv_create(sx_dru_context_t* context, const sx_vesk_acoustic_dwconv_params_t* params,
                                           sx_vesk_acoustic_conv_t** out) {
  // A depthwise convolution has as many outputs as channels and is exempt from the multiple-of-4
  // rule.
  const ConvShape shape = {params->channels, params->kernel, false};
  return conv_create(context, params, params->weights, params->bias, shape, out);
}

// Serves both convolution kinds and also records whose build stopped early. The parameters are not
// freed, as the record merely points at them.
void sx_vesk_acoustic_conv_delete(sx_dru_context_t* context, sx_vesk_acoustic_conv_t* r) {
  if (r == nullptr) return;
  sx_dru_buffer_release(context, r->weights);
  sx_dru_buffer_release(context, r->bias);
  sx_dru_buffer_release(context, r->bias_f32);
  sx_dru_memory_free(context, r);
}

sx_status_t sx_vesk_acoustic_affine_create(sx_dru_context_t* context, const sx_vesk_acoustic_affine_params_t* params,
                                           sx_vesk_acoustic_affine_t** out) {
  *out = nullptr;
  auto* r = alloc_cleared<sx_vesk_acoustic_affine_t>(context);
  if (r == nullptr) return kNoMemory;
  r->params = params;
  // Starting from the out-of-memory status lets the chained condition below fall through on any
  // failed upload or buffer, without a branch for each.
  sx_status_t s = kNoMemory;
  if (upload(context, params->scale, &r->raw_scale) == kOk && upload(context, params->shift, &r->shift) == kOk &&
      (r->scale = sx_dru_buffer_create(context, params->width * 4, 0)) != nullptr) {
    // The scale actually used is the stored one plus a constant offset, worked out once here: a
    // raw 0.25 with offset 1 becomes 1.25. The raw upload is kept until the record is deleted.
    sx_dru_scalar_params_t add = {};
    add.out = r->scale;
    add.a = r->raw_scale;
    add.scalar = static_cast<float>(params->offset);
    add.count = params->width;
    s = sx_dru_run<SX_DRU_OP_ADD_SCALAR_F32>(context, &add);
  }
  if (s != kOk) {
    sx_vesk_acoustic_affine_delete(context, r);
    return s;
  }
  *out = r;
  return kOk;
}

void sx_vesk_acoustic_affine_delete(sx_dru_context_t* context, sx_vesk_acoustic_affine_t* r) {
  if (r == nullptr) return;
  sx_dru_buffer_release(context, r->scale);
  sx_dru_buffer_release(context, r->shift);
  sx_dru_buffer_release(context, r->raw_scale);
  sx_dru_memory_free(context, r);
}

// Copies the matrix to a new device buffer one row at a time. The caller owns that buffer; if a
// write fails it is released here and *out stays null.
sx_status_t sx_vesk_acoustic_matrix_upload(sx_dru_context_t* context, const sx_vesk_acoustic_matrix_holder_t* holder,
                                           sx_dru_buffer_t* out) {
  *out = nullptr;
  const sx_vesk_acoustic_matrix_t* m = holder->matrix;
  const int64_t row_bytes = static_cast<int64_t>(m->cols) * 4;
  const int64_t size = row_bytes * m->rows;
  // Sizes and offsets are passed to the buffer calls as 32-bit values. 2^20 rows of 512 floats
  // come to 2^31 bytes, one more than fits, and are refused. Passing this test also keeps the row
  // offsets cast below within range.
  if (size > INT32_MAX) return kNoMemory;
  sx_dru_buffer_t buffer = sx_dru_buffer_create(context, static_cast<int32_t>(size), 0);
  if (buffer == nullptr) return kNoMemory;
  for (int32_t i = 0; i < m->rows; ++i) {
    const sx_status_t s = sx_dru_buffer_write(context, buffer, m->values + static_cast<int64_t>(i) * m->cols,
                                              static_cast<int32_t>(i * row_bytes), static_cast<int32_t>(row_bytes));
    if (s != kOk) {
      sx_dru_buffer_release(context, buffer);
      return s;
    }
  }
  *out = buffer;
  return kOk;
}

sx_status_t sx_vesk_network_create(sx_dru_context_t* context, const sx_vesk_acoustic_params_t* params,
                                   sx_vesk_synthesis_state_t* state, sx_vesk_network_t** out) {
  sx_error_stack_begin_call();
  *out = nullptr;
  // Comes before any allocation, because neither the builders nor the layers repeat these shape
  // checks.
  sx_status_t s = sx_vesk_acoustic_params_validate(params);
  if (s != kOk) return s;
  auto* network = alloc_cleared<sx_vesk_network_t>(context);
  if (network == nullptr) {
    SX_PUSH(SX_ERR_NO_MEMORY);
    return kNoMemory;
  }
  network->params = params;
  // Both pointers are borrowed: sx_vesk_network_delete frees neither the parameters nor the state.
  network->state = state;
  // The chain stops at the first part that fails. The members after it are still null from the
  // cleared allocation, so the network can be deleted as it stands.
  if ((s = sx_vesk_acoustic_encoder_create(context, params->encoder, &network->encoder)) != kOk ||
      (s = sx_vesk_acoustic_duration_predictor_create(context, params->duration, &network->duration)) != kOk ||
      (s = sx_vesk_acoustic_flow_create(context, params->flow, &network->flow)) != kOk ||
      (s = sx_vesk_vocoder_create(context, params->vocoder, &network->vocoder)) != kOk) {
    SX_PUSH(SX_ERR_STEP);
    sx_vesk_network_delete(context, network);
    return s;
  }
  *out = network;
  return kOk;
}

// Deletes the parts in the reverse of their creation order. The parameter tree must still be
// alive, because the composite parts read their list counts from it.
void sx_vesk_network_delete(sx_dru_context_t* context, sx_vesk_network_t* network) {
  if (network == nullptr) return;
  sx_vesk_vocoder_delete(context, network->vocoder);
  sx_vesk_acoustic_flow_delete(context, network->flow);
  sx_vesk_acoustic_duration_predictor_delete(context, network->duration);
  sx_vesk_acoustic_encoder_delete(context, network->encoder);
  sx_dru_memory_free(context, network);
}

}  // extern "C"
