// The record-kind column of ops.inc, enforced for C++ callers: every
// operator reads one kind of parameter record (sx_dru_<kind>_params_t), and
// the typed dispatch below does not accept another.
//   sx_dru_run<SX_DRU_OP_CONV1D_I8>(context, &conv_record)  - checked when compiled;
//   sx_dru_run(context, op, &record)  - an operator chosen at run time: a record
//                                       of another kind is refused (status 3)
//                                       before anything runs.
#ifndef SX_DRU_OP_RECORD_H
#define SX_DRU_OP_RECORD_H

#include <algorithm>
#include <type_traits>

#include "dru/dru.h"
#include "dru/params.h"

// The record type of operator Op: sx_dru_op_record_t<SX_DRU_OP_CONV1D_I8> is
// sx_dru_conv_params_t.
template <int Op>
struct sx_dru_op_record;
#define SX_DRU_OP(number, NAME, stem, kind)      \
  template <>                                    \
  struct sx_dru_op_record<number> {              \
    typedef sx_dru_##kind##_params_t type;       \
  };
#include "dru/ops.inc"
#undef SX_DRU_OP
template <int Op>
using sx_dru_op_record_t = typename sx_dru_op_record<Op>::type;

// True when operator `op` reads records of type R.
template <typename R>
constexpr bool sx_dru_op_takes(sx_dru_op_t op) {
  switch (op) {
#define SX_DRU_OP(number, NAME, stem, kind) \
  case number:                              \
    return std::is_same<R, sx_dru_##kind##_params_t>::value;
#include "dru/ops.inc"
#undef SX_DRU_OP
  }
  return false;
}

// The size of the largest parameter record of any operator.
constexpr size_t sx_dru_largest_record = std::max({(size_t)0
#define SX_DRU_OP(number, NAME, stem, kind) , sizeof(sx_dru_##kind##_params_t)
#include "dru/ops.inc"
#undef SX_DRU_OP
});

template <sx_dru_op_t Op, typename R>
inline sx_status_t sx_dru_run(sx_dru_context_t* context, const R* record) {
  static_assert(sx_dru_op_takes<R>(Op), "this operator reads another kind of parameter record");
  return sx_dru_run_op(context, Op, record);
}

template <typename R>
inline sx_status_t sx_dru_run(sx_dru_context_t* context, sx_dru_op_t op, const R* record) {
  if (!sx_dru_op_takes<R>(op)) return SX_STATUS_INVALID_ARGUMENT;
  return sx_dru_run_op(context, op, record);
}

#endif  // SX_DRU_OP_RECORD_H
