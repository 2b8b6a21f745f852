// Writes the stand-in kernel library image of the Metal test build: the
// library's kernel names in operator order.
//   sx_metal_write_library_image <output file>
#include <cstdio>
#include <string>
#include <vector>

#include "dru/dru.h"
#include "standin/library_image.h"

namespace {

// Expands kernels.inc into a compile-time table of operator and name pairs, whose length and order
// are asserted during compilation. At run time main copies the names in table order, has
// library_image turn them into bytes and writes those to the given path. It exits with 2 on wrong
// usage and 1 when the write fails.
struct Kernel {
  sx_dru_op_t op;
  const char* name;
};

// The trailing 3, 2, 1 count the names in a row: with two names, c takes the 3 and n becomes 2,
// choosing SX_KERNELS_2.
constexpr Kernel kKernels[] = {
#define SX_DRU_METAL_OPERATOR(NAME, stem, ...) SX_KERNELS_OF(SX_DRU_OP_##NAME, __VA_ARGS__)
#define SX_KERNELS_OF(op, ...) SX_KERNELS_OF_N(op, __VA_ARGS__, 3, 2, 1)
#define SX_KERNELS_OF_N(op, a, b, c, n, ...) SX_KERNELS_##n(op, a, b, c)
#define SX_KERNELS_1(op, a, b, c) {op, a},
#define SX_KERNELS_2(op, a, b, c) {op, a}, {op, b},
#define SX_KERNELS_3(op, a, b, c) {op, a}, {op, b}, {op, c},
#include "dru/metal/kernels.inc"
#undef SX_DRU_METAL_OPERATOR
};
static_assert(sizeof(kKernels) / sizeof(kKernels[0]) == 38, "the library holds 38 kernels");

constexpr bool in_operator_order() {
  for (size_t i = 1; i < sizeof(kKernels) / sizeof(kKernels[0]); ++i) {
    // Equal neighbours pass, since one operator may have up to three kernels.
    if (kKernels[i].op < kKernels[i - 1].op) return false;
  }
  return true;
}
static_assert(in_operator_order(), "kernels.inc rows follow the operators' order");

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s <output file>\n", argv[0]);
    return 2;
  }
  std::vector<std::string> names;
  for (const Kernel& k : kKernels) names.push_back(k.name);
  const std::vector<uint8_t> image = sx_standin::library_image(names);
  FILE* f = fopen(argv[1], "wb");
  // fclose is checked too, because buffered bytes may fail to reach the file only then.
  if (f == nullptr || fwrite(image.data(), 1, image.size(), f) != image.size() || fclose(f) != 0) {
    fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
