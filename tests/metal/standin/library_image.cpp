// The stand-in's kernel library image: writer and reader.
#include "standin/library_image.h"

#include <cstring>

namespace sx_standin {
namespace {

// The writer stamps these three values at offsets 4, 6 and 8 and the reader demands the same ones,
// so changing a constant makes previously written images unreadable. Both directions go through
// put and get, which fix the byte order whatever the host's.
constexpr uint16_t kPlatform = 0x8001;
constexpr uint16_t kVersionMajor = 2;
constexpr uint16_t kVersionMinor = 7;

// Overwrites bytes that must already exist; 0x8001 at offset 4 is stored as 01 80.
template <typename T>
void put(std::vector<uint8_t>* image, size_t at, T value) {
  for (size_t i = 0; i < sizeof(T); ++i) (*image)[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

template <typename T>
T get(const uint8_t* bytes, size_t at) {
  T value = 0;
  for (size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(static_cast<T>(bytes[at + i]) << (8 * i));
  return value;
}

}  // namespace

std::vector<uint8_t> library_image(const std::vector<std::string>& names) {
  std::vector<uint8_t> image(kLibraryNamesOffset + 4, 0);
  memcpy(image.data(), "MTLB", 4);
  put<uint16_t>(&image, 4, kPlatform);
  put<uint16_t>(&image, 6, kVersionMajor);
  put<uint16_t>(&image, 8, kVersionMinor);
  put<uint32_t>(&image, kLibraryNamesOffset, static_cast<uint32_t>(names.size()));
  for (const std::string& name : names) {
    image.insert(image.end(), name.begin(), name.end());
    image.push_back(0);
  }
  // Written last because the names decide it: a single name "add" gives 92 + 4 = 96 bytes.
  put<uint64_t>(&image, 16, image.size());
  return image;
}

bool parse_library_image(const uint8_t* bytes, size_t size, std::vector<std::string>* names) {
  names->clear();
  // The size test comes first, as the fixed-offset reads below reach byte 91.
  if (size < kLibraryNamesOffset + 4 || memcmp(bytes, "MTLB", 4) != 0) return false;
  if (get<uint16_t>(bytes, 4) != kPlatform || get<uint16_t>(bytes, 6) != kVersionMajor ||
      get<uint16_t>(bytes, 8) != kVersionMinor || get<uint64_t>(bytes, 16) != size) {
    return false;
  }
  const uint32_t count = get<uint32_t>(bytes, kLibraryNamesOffset);
  size_t at = kLibraryNamesOffset + 4;
  for (uint32_t i = 0; i < count; ++i) {
    const void* end = at < size ? memchr(bytes + at, 0, size - at) : nullptr;
    // On this failure names may still hold the entries read so far.
    if (end == nullptr) return false;
    const size_t length = static_cast<const uint8_t*>(end) - (bytes + at);
    names->emplace_back(reinterpret_cast<const char*>(bytes + at), length);
    at += length + 1;
  }
  // Bytes left over after the last counted name also make the image invalid.
  return at == size;
}

}  // namespace sx_standin
