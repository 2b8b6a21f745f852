/* The CUDA back end of the Windows build, imported from sx_dru_impl_cuda
 * (SX_DRU_CUDA_IMPORTED). The engine carries none of the back end: it links
 * the library's import library, so sx_dru_impl_cuda.dll is an ordinary
 * load-time dependency and the engine (with its Node.js addon) does not load
 * without it. Each function is declared under its import name with the type
 * of the back-end function it stands for (imports.inc), and slot 1 of the
 * device tables and operator descriptors names it through
 * sx_dru_cuda_import_<function>, which SX_DRU_CUDA_SLOT and
 * SX_DRU_CUDA_OP_SLOT expand to (backends.h). The context open reaches the
 * imported device create and destroy through the same slot. */
#ifndef SX_DRU_CUDA_CUDA_IMPORTS_H
#define SX_DRU_CUDA_CUDA_IMPORTS_H

#include "dru/cuda/cuda_device.h"

/* The imports, by their opaque names. */
extern "C" {
#define SX_DRU_CUDA_IMPORT(import, function) decltype(sx_dru_cuda_##function) import;
#include "dru/cuda/imports.inc"
#undef SX_DRU_CUDA_IMPORT
}

/* The slot-1 entry of each back-end function: its import. */
#define SX_DRU_CUDA_IMPORT(import, function) constexpr auto sx_dru_cuda_import_##function = &import;
#include "dru/cuda/imports.inc"
#undef SX_DRU_CUDA_IMPORT

/* 13 device functions and 38 operators. */
#define SX_DRU_CUDA_IMPORT(import, function) +1
static_assert(0
#include "dru/cuda/imports.inc"
                  == 13 + SX_DRU_OP_COUNT,
              "imports.inc has one row per device function and operator");
#undef SX_DRU_CUDA_IMPORT

#endif /* SX_DRU_CUDA_CUDA_IMPORTS_H */
