/* The three fixed-point tables in constant memory. Every device-code module
 * includes this once: each carries its own copy (internal linkage, kept by
 * the compiler even where no kernel reads it), initialised in the image from
 * the same literal lists as the host tables. */
#ifndef SX_DRU_CUDA_MODULE_TABLES_H
#define SX_DRU_CUDA_MODULE_TABLES_H

#include <stdint.h>

#include "dru/fixed_point_tables.inc"

static __constant__ __attribute__((used)) int16_t SX_SIGMOID_TABLE[257] = {SX_SIGMOID_TABLE_VALUES};
static __constant__ __attribute__((used)) int32_t SX_EXP_MSB_TABLE[128] = {SX_EXP_MSB_TABLE_VALUES};
static __constant__ __attribute__((used)) int32_t SX_EXP_LSB_TABLE[128] = {SX_EXP_LSB_TABLE_VALUES};

#endif /* SX_DRU_CUDA_MODULE_TABLES_H */
