// Synthesis through the public interface, seen through its word alignments.
#pragma once

#include <string>
#include <vector>

#include "sx_vesk.h"

namespace sx_test {

// "written word: phonemes" of every aligned word of `text` (the status is
// expected to be success).
std::vector<std::string> aligned_words(sx_vesk_t* engine, const char* text);

}  // namespace sx_test
