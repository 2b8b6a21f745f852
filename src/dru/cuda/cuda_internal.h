/* Shared by the CUDA back end's sources (host side): the runtime API and
 * the message helpers. */
#ifndef SX_DRU_CUDA_CUDA_INTERNAL_H
#define SX_DRU_CUDA_CUDA_INTERNAL_H

#include "base/error.h"
#include "dru/cuda/cuda_device.h"
#include "dru/cuda/sx_cuda_api.h"

/* Every message of this back end: empty site, line 0. */
#define SX_CUDA_PUSH(entry, ...) sx_error_push_at("", 0, &(entry) __VA_OPT__(,) __VA_ARGS__)

/* After a failed runtime call: reads (and so clears) the runtime's last
 * error, then pushes `entry`. */
#define SX_CUDA_FAIL(entry)  \
  do {                       \
    (void)cudaGetLastError(); \
    SX_CUDA_PUSH(entry);     \
  } while (0)

#ifdef __cplusplus
extern "C" {
#endif

/* Launches compatibility_test_kernel (one block of one thread, stream 0);
 * its outcome is read with cudaGetLastError. In the module that carries it
 * (compatibility_test.cu). */
void sx_dru_cuda_compatibility_launch(void);

#ifdef __cplusplus
}
#endif

#endif /* SX_DRU_CUDA_CUDA_INTERNAL_H */
