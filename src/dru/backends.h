/* Which GPU back ends this build carries. A back end plugs in by defining
 * its SX_DRU_WITH_* macro and providing the functions that the registration
 * tables (devices.cpp, ops.cpp) name through these slot macros:
 * sx_dru_cuda_<operation> and sx_dru_cuda_<operator stem>, and likewise
 * sx_dru_metal_... (plus sx_dru_metal_<stem>_create and
 * sx_dru_metal_<stem>_destroy, its per-operator state hooks, for the
 * operators of metal/kernels.inc). Without the back end every such slot is
 * NULL. */
#ifndef SX_DRU_BACKENDS_H
#define SX_DRU_BACKENDS_H

#if defined(SX_DRU_WITH_CUDA)
#include "dru/cuda/cuda_device.h"
#define SX_DRU_CUDA_SLOT(name) sx_dru_cuda_##name
#else
#define SX_DRU_CUDA_SLOT(name) nullptr
#endif

/* The CUDA operators (the wrappers sx_dru_cuda_<stem>) plug in separately
 * from the CUDA device: without SX_DRU_WITH_CUDA_OPERATORS every operator
 * on the CUDA device runs as its reference on mapped memory. */
#if defined(SX_DRU_WITH_CUDA) && defined(SX_DRU_WITH_CUDA_OPERATORS)
#define SX_DRU_CUDA_OP_SLOT(stem) sx_dru_cuda_##stem
#else
#define SX_DRU_CUDA_OP_SLOT(stem) nullptr
#endif

#if defined(SX_DRU_WITH_METAL)
#include "dru/metal/metal_device.h"
#define SX_DRU_METAL_SLOT(name) sx_dru_metal_##name
#else
#define SX_DRU_METAL_SLOT(name) nullptr
#endif

/* The Metal operators (encode functions and state hooks) plug in
 * separately from the Metal device: without SX_DRU_WITH_METAL_OPERATORS
 * every operator on the Metal device runs as its reference. */
#if defined(SX_DRU_WITH_METAL) && defined(SX_DRU_WITH_METAL_OPERATORS)
#include "dru/metal/metal_operators.h"
#define SX_DRU_METAL_OP_SLOT(name) sx_dru_metal_##name
#else
#define SX_DRU_METAL_OP_SLOT(name) nullptr
#endif

#endif /* SX_DRU_BACKENDS_H */
