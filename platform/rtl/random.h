#pragma once
// The run time's pseudo-random generator, one for the whole library: a
// 32-bit seed, 0 when the library is loaded and never reseeded by the system.
#include "platform/api.h"

#include <cstdint>

namespace rtl {

// Advances the seed (seed * 134775813 + 1, modulo 2^32) and returns the high
// part of seed * range: 0 to range - 1 for a positive range, 0 for 0.
PICTAVO_PLATFORM_API int32_t Random(int32_t range);

PICTAVO_PLATFORM_API uint32_t RandSeed();
// For tests: restart the sequence from a seed.
PICTAVO_PLATFORM_API void SetRandSeed(uint32_t seed);

} // namespace rtl
