// The stand-in's kernel library image: what the test build embeds in place
// of the Metal compiler's library, and what the stand-in's
// newLibraryWithData:error: accepts.
//
// Layout (little endian): "MTLB"; u16 platform 0x8001 at 4; u16 version
// major 2 at 6 and minor 7 at 8; u64 total size at 16; at 88 a u32 count
// followed by that many NUL-terminated function names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sx_standin {

constexpr size_t kLibraryNamesOffset = 88;

std::vector<uint8_t> library_image(const std::vector<std::string>& names);
// The function names of an image, or false when the image is not one.
bool parse_library_image(const uint8_t* bytes, size_t size, std::vector<std::string>* names);

}  // namespace sx_standin
