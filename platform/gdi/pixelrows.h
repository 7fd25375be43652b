#pragma once
// Row conversions of the BMP reader that the processor can do many pixels at
// a time. Each picks its fastest form once, from what the processor offers,
// and every form gives the same pixels.
#include "platform/api.h"

#include <cstdint>

namespace gdi {

// `width` pixels of three bytes each (blue, green, red) to opaque
// Format_RGB32 pixels. Reads exactly 3 * width bytes.
PICTAVO_PLATFORM_API void BgrToXrgb(const uint8_t *src, uint32_t *dst, int64_t width);
// The form for any processor, which the fast one must match.
PICTAVO_PLATFORM_API void BgrToXrgbPortable(const uint8_t *src, uint32_t *dst, int64_t width);
// Whether BgrToXrgb runs on SSSE3 here.
PICTAVO_PLATFORM_API bool BgrToXrgbVectorised();

} // namespace gdi
