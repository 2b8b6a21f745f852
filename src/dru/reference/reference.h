/* Portable reference implementations of the operators: single-threaded
 * loops over host views of the buffers. They define every operator's result;
 * float arithmetic is IEEE single, one operation at a time in the order
 * written, integer sums wrap around in 32 bits.
 *
 * Every reference maps its output first and then its other buffers in record
 * order, all with read 1 (so a device that maps through a host copy keeps
 * the bytes the operator does not write), computes, and unmaps in the
 * reverse order: inputs and scratch without write-back, the buffers the
 * operator changes for its caller with write-back, the output last. */
#ifndef SX_DRU_REFERENCE_REFERENCE_H
#define SX_DRU_REFERENCE_REFERENCE_H

#include "base/error.h"
#include "dru/dru.h"

#ifdef __cplusplus
extern "C" {
#endif

#define SX_DRU_OP(number, NAME, stem, kind) \
  sx_status_t sx_dru_ref_##stem(sx_dru_context_t* context, const void* params);
#include "dru/ops.inc"
#undef SX_DRU_OP

#ifdef __cplusplus
}

#include <stdint.h>

namespace sx_dru_ref {

// The host views of one reference call, unmapped in reverse order when the
// call ends. A failed map makes ok() false (entry 800 unless the device
// recorded why); the reference then returns status() without computing,
// and the views already made are unmapped without writing anything back.
class Views {
 public:
  explicit Views(sx_dru_context_t* context) : context_(context) {}
  ~Views() {
    for (int i = count_; i-- > 0;) sx_dru_buffer_unmap(context_, buffers_[i], ok_ ? write_back_[i] : 0);
  }
  Views(const Views&) = delete;
  Views& operator=(const Views&) = delete;

  // The output: written back at the end.
  template <typename T>
  T* out(sx_dru_buffer_t buffer, int32_t offset) {
    return static_cast<T*>(map(buffer, offset, 1));
  }
  // An input, or scratch whose contents the caller does not get back.
  template <typename T>
  const T* in(sx_dru_buffer_t buffer, int32_t offset) {
    return static_cast<const T*>(map(buffer, offset, 0));
  }
  template <typename T>
  T* scratch(sx_dru_buffer_t buffer, int32_t offset) {
    return static_cast<T*>(map(buffer, offset, 0));
  }
  // A buffer that is read and changed for the caller (written back).
  template <typename T>
  T* inout(sx_dru_buffer_t buffer, int32_t offset) {
    return static_cast<T*>(map(buffer, offset, 1));
  }

  bool ok() const { return ok_; }
  sx_status_t status() const { return ok_ ? SX_STATUS_SUCCESS : SX_STATUS_RUNTIME_ERROR; }

 private:
  void* map(sx_dru_buffer_t buffer, int32_t offset, uint8_t write_back) {
    if (!ok_ || count_ == kMaxViews) {
      ok_ = false;
      return nullptr;
    }
    const uint32_t pushes = sx_error_pushes();
    void* base = sx_dru_buffer_map(context_, buffer, 1);
    if (base == nullptr) {
      if (sx_error_pushes() == pushes) SX_PUSH(SX_ERR_DEVICE_LIST);
      ok_ = false;
      return nullptr;
    }
    buffers_[count_] = buffer;
    write_back_[count_] = write_back;
    ++count_;
    return static_cast<uint8_t*>(base) + offset;
  }

  static constexpr int kMaxViews = 8;
  sx_dru_context_t* context_;
  sx_dru_buffer_t buffers_[kMaxViews] = {};
  uint8_t write_back_[kMaxViews] = {};
  int count_ = 0;
  bool ok_ = true;
};

// The shared loops of the simple families. F is applied in index order.

template <typename Out, typename In, typename F>
sx_status_t elementwise(sx_dru_context_t* context, const void* params, F f) {
  const auto* p = static_cast<const sx_dru_elementwise_params_t*>(params);
  Views views(context);
  Out* out = views.out<Out>(p->out, p->out_offset);
  const In* a = views.in<In>(p->a, p->a_offset);
  const In* b = views.in<In>(p->b, p->b_offset);
  if (!views.ok()) return views.status();
  for (int32_t i = 0; i < p->count; ++i) out[i] = f(a[i], b[i]);
  return SX_STATUS_SUCCESS;
}

template <typename Out, typename In, typename F>
sx_status_t unary(sx_dru_context_t* context, const void* params, F f) {
  const auto* p = static_cast<const sx_dru_unary_params_t*>(params);
  Views views(context);
  Out* out = views.out<Out>(p->out, p->out_offset);
  const In* a = views.in<In>(p->a, p->a_offset);
  if (!views.ok()) return views.status();
  for (int32_t i = 0; i < p->count; ++i) out[i] = f(a[i]);
  return SX_STATUS_SUCCESS;
}

template <typename F>
sx_status_t scalar(sx_dru_context_t* context, const void* params, F f) {
  const auto* p = static_cast<const sx_dru_scalar_params_t*>(params);
  Views views(context);
  float* out = views.out<float>(p->out, p->out_offset);
  const float* a = views.in<float>(p->a, p->a_offset);
  if (!views.ok()) return views.status();
  for (int32_t i = 0; i < p->count; ++i) out[i] = f(a[i], p->scalar);
  return SX_STATUS_SUCCESS;
}

// out[i][j] = f(a[i][j], b[j]) over rows x cols.
template <typename Out, typename A, typename B, typename F>
sx_status_t broadcast_row(sx_dru_context_t* context, const void* params, F f) {
  const auto* p = static_cast<const sx_dru_broadcast_params_t*>(params);
  Views views(context);
  Out* out = views.out<Out>(p->out, p->out_offset);
  const A* a = views.in<A>(p->a, p->a_offset);
  const B* b = views.in<B>(p->b, p->b_offset);
  if (!views.ok()) return views.status();
  for (int32_t i = 0; i < p->rows; ++i) {
    const int64_t row = (int64_t)i * p->cols;
    for (int32_t j = 0; j < p->cols; ++j) out[row + j] = f(a[row + j], b[j]);
  }
  return SX_STATUS_SUCCESS;
}

// Table sigmoid of an f32 value x (SIGMOID_F32), and of a value already
// scaled to Q10 units, c = x * 1024 (GELU_F32).
float sigmoid_f32(float x);
float sigmoid_of_q10_units(float c);

}  // namespace sx_dru_ref

#endif /* __cplusplus */

#endif /* SX_DRU_REFERENCE_REFERENCE_H */
