// The stand-in's library of kernels compiled from the Metal sources.
#include "standin/metal_kernel.h"

#include <map>

namespace sx_metal_kernel {
namespace {

struct Enrolled {
  sx_standin::KernelFn run;
  std::vector<uint32_t> alignments;
};

// Built on first use, so an enrolment from another file's static initialiser still finds a
// constructed map.
std::map<std::string, Enrolled>& enrolled() {
  static std::map<std::string, Enrolled> functions;
  return functions;
}

}  // namespace

Threadgroup g_threadgroup;

void fail(const char* what, int index) { sx_standin::fail("kernel argument %d: %s expected", index, what); }

void enroll_function(const char* name, sx_standin::KernelFn run, std::vector<uint32_t> alignments) {
  if (!enrolled().emplace(name, Enrolled{run, std::move(alignments)}).second) {
    sx_standin::fail("kernel %s defined twice", name);
  }
}

std::vector<std::string> register_library_kernels(uint32_t w, uint32_t m) {
  std::vector<std::string> names;
  for (const auto& [name, function] : enrolled()) {
    sx_standin::register_kernel(name, {.run = function.run, .execution_width = w, .max_threads = m,
                                       .alignments = function.alignments, .pipeline_fails = false});
    names.push_back(name);
  }
  return names;
}

}  // namespace sx_metal_kernel
