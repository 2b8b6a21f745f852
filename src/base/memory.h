/* The library's one allocation path for its own C-style allocations: the
 * engine, the readers, the text front end and the compute context all
 * allocate through these (and free with free()). A test can make the n-th
 * allocation from a point on fail, to check that every path reports
 * OUT_OF_MEMORY, clears its outputs and leaks nothing.
 *
 * Left out on purpose: the error stack's own storage (it must be able to
 * report the failure), the CPU device's blocks and its worker pool
 * (counted once, at the context), the CPU kernels' packing scratch
 * (running out there picks another kernel, not a failure) and C++ `new`
 * (the analyser, the phonemiser's and the stream's containers), which
 * throws std::bad_alloc; each C entry that reaches such code catches it and
 * reports OUT_OF_MEMORY. The test programs that fail allocations replace
 * the global allocation functions so that the same hook fails every `new`
 * as well. */
#ifndef SX_BASE_MEMORY_H
#define SX_BASE_MEMORY_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* malloc, calloc and realloc, except that the test hook can fail one call
 * (NULL, as when memory runs out; realloc then leaves `pointer` as it was). */
void* sx_vesk_malloc(size_t size);
void* sx_vesk_calloc(size_t count, size_t size);
void* sx_vesk_realloc(void* pointer, size_t size);

/* Test-only, process-wide: counting from this call, the n-th allocation
 * through the functions above (and the compute context's memory and
 * buffers) fails; 0 fails none. sx_vesk_test_allocations gives how many
 * allocations were counted since the call, so a test can fail each
 * allocation of a path in turn until a run needs fewer than n. */
void sx_vesk_test_fail_allocation(int64_t n);
int64_t sx_vesk_test_allocations(void);

/* Counts one allocation of a path that allocates some other way (a device
 * buffer, a C++ `new` in the test programs); true when the test hook says
 * it fails. Counts nothing while the hook is not armed. */
int sx_vesk_allocation_fails(void);

#ifdef __cplusplus
}
#endif

#endif /* SX_BASE_MEMORY_H */
