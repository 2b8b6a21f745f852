// GELU_F32 over elements: x times the table sigmoid of 1.702 x, by
// table_f32_body.h.
#include "dru/cpu/table_f32_body.h"

void SX_SIMD_FN(gelu_f32)(const sx_dru_cpu_pass_task_t* task, size_t begin, size_t end) {
  table_f32<Table::kGelu>(task, begin, end);
}
