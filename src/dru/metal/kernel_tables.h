/* The fixed-point tables of the Metal kernels, in constant address space,
 * from the same literal lists as the host tables (every kernel source that
 * reads one includes this once; each gets its own copy). */
#ifndef SX_DRU_METAL_KERNEL_TABLES_H
#define SX_DRU_METAL_KERNEL_TABLES_H

#include "dru/fixed_point_tables.inc"
#include "dru/metal/kernel_prelude.h"

namespace {
SX_CONSTANT int16_t SX_SIGMOID_TABLE[257] = {SX_SIGMOID_TABLE_VALUES};
SX_CONSTANT int32_t SX_EXP_MSB_TABLE[128] = {SX_EXP_MSB_TABLE_VALUES};
SX_CONSTANT int32_t SX_EXP_LSB_TABLE[128] = {SX_EXP_LSB_TABLE_VALUES};
}  // namespace

#endif /* SX_DRU_METAL_KERNEL_TABLES_H */
