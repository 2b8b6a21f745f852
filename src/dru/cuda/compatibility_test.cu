// The compatibility module: a kernel that does nothing. Device creation
// launches it once; if the driver cannot run this library's device code
// (too old, or an architecture the image has no code for) the launch fails.
#include "dru/cuda/cuda_internal.h"
#include "dru/cuda/module_tables.h"

__global__ void compatibility_test_kernel() {}

void sx_dru_cuda_compatibility_launch(void) { SX_LAUNCH(compatibility_test_kernel, dim3(1), dim3(1)); }
