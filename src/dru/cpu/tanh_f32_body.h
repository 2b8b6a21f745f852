// TANH_F32 over elements: the table tanh of table_f32_body.h.
#include "dru/cpu/table_f32_body.h"

void SX_SIMD_FN(tanh_f32)(const sx_dru_cpu_pass_task_t* task, size_t begin, size_t end) {
  table_f32<Table::kTanh>(task, begin, end);
}
