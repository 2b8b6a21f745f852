/* Stand-in sx_dru_impl_cuda.dll for the Windows smoke tests, made from the
 * engine's import table (src/dru/cuda/imports.inc) and exported through the
 * same generated .def as the real library. Each function records which
 * import it is and which back-end function it stands for, and returns
 * SX_STANDIN_RESULT; none reads its arguments, so one C signature serves
 * every slot (the Windows x64 calling convention leaves arguments and an
 * unread result harmless). */
#include <stdint.h>

#define SX_STANDIN_RESULT 81

static const char* g_import = "";
static const char* g_function = "";

#define SX_DRU_CUDA_IMPORT(import, function) \
  intptr_t sx_dru_cuda_##function(void) {    \
    g_import = #import;                      \
    g_function = "sx_dru_cuda_" #function;   \
    return SX_STANDIN_RESULT;                \
  }
#include "dru/cuda/imports.inc"
#undef SX_DRU_CUDA_IMPORT

/* The last call's record, read by the host with GetProcAddress (the engine
 * side imports nothing but the 51 functions). */
__declspec(dllexport) void sx_standin_cuda_last_call(const char** import, const char** function) {
  *import = g_import;
  *function = g_function;
}
