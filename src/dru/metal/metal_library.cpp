// The kernel library image built into the engine. The build generates
// metal_library_image.inc, the image's bytes as a list: on macOS the Metal
// compiler's library of the kernel sources; in the Linux test build the
// stand-in runtime's image of the same kernel names.
#include "dru/metal/metal_device.h"

const unsigned char sx_dru_metal_library_image[] = {
#include "metal_library_image.inc"
};

const size_t sx_dru_metal_library_image_size = sizeof(sx_dru_metal_library_image);
