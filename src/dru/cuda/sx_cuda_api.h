/* The one way the CUDA back end reaches the CUDA runtime API.
 *
 * Compiled by nvcc (the production build) this is the toolkit's runtime
 * header, and SX_LAUNCH is the <<<grid, block>>> launch on stream 0 with no
 * dynamic shared memory. Compiled by the host compiler (the test build of
 * the runtime) it is the project's stand-in runtime, which checks and logs
 * every call and launch. The back end's sources are the same in both. */
#ifndef SX_DRU_CUDA_SX_CUDA_API_H
#define SX_DRU_CUDA_SX_CUDA_API_H

#if defined(__CUDACC__)

#include <cuda_runtime.h>

#define SX_LAUNCH(kernel, grid, block, ...) kernel<<<(grid), (block), 0, 0>>>(__VA_ARGS__)

#else

#include "cuda_standin.h"

#define SX_LAUNCH(kernel, grid, block, ...) \
  sx_cuda_standin::launch(#kernel, (grid), (block), kernel __VA_OPT__(,) __VA_ARGS__)

#endif

#endif /* SX_DRU_CUDA_SX_CUDA_API_H */
