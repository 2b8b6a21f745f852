// Internal helpers of the acoustic layers and forward pass: operator calls
// that fill their parameter records, and scratch buffers that go back to the
// context's cache when their holder goes out of scope.
//
// An OpRunner keeps the first failing status; once it has failed, every
// later call does nothing, so a sequence of calls can be written straight
// and checked once. Sizes are computed in 64 bits; a count or byte size that
// does not fit the operators' 32-bit fields fails the runner like a missing
// buffer: status 1 with entry 200, recorded once, before anything of that
// size is allocated or handed to an operator.
#pragma once

#include <stdint.h>
#include <string.h>

#include "base/error.h"
#include "dru/dru.h"
#include "dru/op_record.h"

namespace sx_vesk_acoustic {

// A scratch buffer of the context's cache, released when it goes out of
// scope or by release().
class Scratch {
 public:
  explicit Scratch(sx_dru_context_t* context) : context_(context) {}
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  ~Scratch() { release(); }
  // Takes a buffer of at least `bytes` bytes (at least 4); false when none
  // can be had or the size does not fit 32 bits.
  bool acquire(int64_t bytes) {
    release();
    if (bytes < 0 || bytes > INT32_MAX) return false;
    buffer_ = sx_dru_scratch_acquire(context_, bytes < 4 ? 4 : static_cast<int32_t>(bytes));
    return buffer_ != nullptr;
  }
  void release() {
    if (buffer_ != nullptr) sx_dru_scratch_release(context_, buffer_);
    buffer_ = nullptr;
  }
  // Exchanges the buffers of two holders of the same context.
  void swap(Scratch& other) {
    sx_dru_buffer_t b = buffer_;
    buffer_ = other.buffer_;
    other.buffer_ = b;
  }
  sx_dru_buffer_t get() const { return buffer_; }
  operator sx_dru_buffer_t() const { return buffer_; }

 private:
  sx_dru_context_t* context_;
  sx_dru_buffer_t buffer_ = nullptr;
};

class OpRunner {
 public:
  explicit OpRunner(sx_dru_context_t* context) : context_(context) {}

  sx_status_t status() const { return status_; }
  bool ok() const { return status_ == SX_STATUS_SUCCESS; }
  void fail(sx_status_t status) {
    if (ok()) status_ = status;
  }
  sx_dru_context_t* context() const { return context_; }

  // Fails the runner with status 1 and records entry 200 (when it has not
  // failed before).
  void fail_memory() {
    if (!ok()) return;
    SX_PUSH(SX_ERR_NO_MEMORY);
    fail(SX_STATUS_OUT_OF_MEMORY);
  }

  // Acquires every scratch buffer of a step; fails the runner with status 1
  // and entry 200 when one cannot be had or its size does not fit.
  bool take(Scratch& scratch, int64_t bytes) {
    if (ok() && !scratch.acquire(bytes)) fail_memory();
    return ok();
  }

  // A 32-bit field from a 64-bit count; fails the runner like take() when it
  // does not fit.
  int32_t n(int64_t v) {
    if (v < 0 || v > INT32_MAX) {
      fail_memory();
      return 0;
    }
    return static_cast<int32_t>(v);
  }

  // Runs `op` with its record (of the operator's record kind, or status 3);
  // inside sequence(), keeps a copy of the record for the sequence instead.
  template <typename R>
  void run(sx_dru_op_t op, const R* params) {
    if (!ok()) return;
    if (!recording_) {
      fail(sx_dru_run(context_, op, params));
    } else if (!sx_dru_op_takes<R>(op) || recorded_ == kSequenceSteps) {
      fail(SX_STATUS_INVALID_ARGUMENT);
    } else {
      static_assert(sizeof(R) <= sizeof(Record), "a record larger than every operator's");
      memcpy(&records_[recorded_], params, sizeof(R));
      steps_[recorded_] = sx_dru_step_t{op, &records_[recorded_]};
      ++recorded_;
    }
  }

  // The operator calls that `calls` makes on this runner, run as one
  // sequence (sx_dru_run_sequence: a device may run a fused kernel for it,
  // leaving the buffers that only carry values between the calls undefined).
  template <typename F>
  void sequence(F&& calls) {
    if (!ok() || recording_) return fail(SX_STATUS_INVALID_ARGUMENT);
    recording_ = true;
    recorded_ = 0;
    calls();
    recording_ = false;
    if (ok()) fail(sx_dru_run_sequence(context_, steps_, recorded_));
  }

  void zero(sx_dru_buffer_t dst, int64_t length, int64_t offset = 0) {
    sx_dru_zero_params_t p = {};
    p.dst = dst;
    p.length = n(length);
    p.offset = n(offset);
    run(SX_DRU_OP_ZERO, &p);
  }
  void copy(sx_dru_buffer_t dst, int64_t dst_offset, sx_dru_buffer_t src, int64_t src_offset, int64_t length) {
    sx_dru_copy_params_t p = {};
    p.dst = dst;
    p.src = src;
    p.length = n(length);
    p.dst_offset = n(dst_offset);
    p.src_offset = n(src_offset);
    run(SX_DRU_OP_COPY, &p);
  }
  // ops 0, 25, 32: out = a op b over `count` f32 values.
  void elementwise(sx_dru_op_t op, sx_dru_buffer_t out, int64_t out_offset, sx_dru_buffer_t a, int64_t a_offset,
                   sx_dru_buffer_t b, int64_t b_offset, int64_t count) {
    sx_dru_elementwise_params_t p = {};
    p.out = out;
    p.a = a;
    p.b = b;
    p.count = n(count);
    p.out_offset = n(out_offset);
    p.a_offset = n(a_offset);
    p.b_offset = n(b_offset);
    run(op, &p);
  }
  // ops 2, 3, 6, 26: a is rows x cols, b a row of cols (op 6: a second matrix).
  void broadcast(sx_dru_op_t op, sx_dru_buffer_t out, sx_dru_buffer_t a, sx_dru_buffer_t b, int64_t rows,
                 int64_t cols) {
    sx_dru_broadcast_params_t p = {};
    p.out = out;
    p.a = a;
    p.b = b;
    p.rows = n(rows);
    p.cols = n(cols);
    run(op, &p);
  }
  // ops 4, 14, 27, 34.
  void scalar(sx_dru_op_t op, sx_dru_buffer_t out, int64_t out_offset, sx_dru_buffer_t a, int64_t a_offset,
              float value, int64_t count) {
    sx_dru_scalar_params_t p = {};
    p.out = out;
    p.a = a;
    p.scalar = value;
    p.count = n(count);
    p.out_offset = n(out_offset);
    p.a_offset = n(a_offset);
    run(op, &p);
  }
  // ops 10 to 13, 17, 19, 20, 29, 30, 36.
  void unary(sx_dru_op_t op, sx_dru_buffer_t out, int64_t out_offset, sx_dru_buffer_t a, int64_t a_offset,
             int64_t count) {
    sx_dru_unary_params_t p = {};
    p.out = out;
    p.a = a;
    p.count = n(count);
    p.out_offset = n(out_offset);
    p.a_offset = n(a_offset);
    run(op, &p);
  }
  void unary(sx_dru_op_t op, sx_dru_buffer_t buffer, int64_t count) { unary(op, buffer, 0, buffer, 0, count); }
  // ops 18, 35.
  void rows(sx_dru_op_t op, sx_dru_buffer_t out, sx_dru_buffer_t a, int64_t a_offset, int64_t rows, int64_t cols) {
    sx_dru_rows_params_t p = {};
    p.out = out;
    p.a = a;
    p.rows = n(rows);
    p.cols = n(cols);
    p.a_offset = n(a_offset);
    run(op, &p);
  }
  void quantize(sx_dru_buffer_t out, int64_t out_offset, sx_dru_buffer_t scales, sx_dru_buffer_t input,
                int64_t input_offset, int64_t cols) {
    sx_dru_quantize_params_t p = {};
    p.out = out;
    p.scales = scales;
    p.input = input;
    p.rows = 1;
    p.cols = n(cols);
    p.out_offset = n(out_offset);
    p.input_offset = n(input_offset);
    run(SX_DRU_OP_QUANTIZE_ROWS_I16, &p);
  }
  void layer_norm(sx_dru_buffer_t out, sx_dru_buffer_t input, sx_dru_buffer_t gamma, sx_dru_buffer_t beta,
                  float epsilon, int64_t rows, int64_t cols) {
    sx_dru_layer_norm_params_t p = {};
    p.out = out;
    p.input = input;
    p.gamma = gamma;
    p.beta = beta;
    p.epsilon = epsilon;
    p.rows = n(rows);
    p.cols = n(cols);
    run(SX_DRU_OP_LAYER_NORM_F32, &p);
  }

 private:
  // The longest sequence() and room for any operator's record.
  static constexpr int32_t kSequenceSteps = 6;
  union Record {
    unsigned char bytes[sx_dru_largest_record];
    void* align;
  };

  sx_dru_context_t* context_;
  sx_status_t status_ = SX_STATUS_SUCCESS;
  bool recording_ = false;
  int32_t recorded_ = 0;
  sx_dru_step_t steps_[kSequenceSteps];
  Record records_[kSequenceSteps];
};

}  // namespace sx_vesk_acoustic
