#include "platform/rtl/random.h"

#include <mutex>

namespace rtl {

namespace {
std::mutex seedMutex;
uint32_t seed = 0;
} // namespace

int32_t Random(int32_t range)
{
    uint32_t next = 0;
    {
        std::lock_guard<std::mutex> lock(seedMutex);
        seed = seed * 134775813u + 1u;
        next = seed;
    }
    // The signed high part, as the run time's 32-bit multiply gives it.
    const int64_t product = static_cast<int64_t>(next) * range;
    return static_cast<int32_t>(product >> 32);
}

uint32_t RandSeed()
{
    std::lock_guard<std::mutex> lock(seedMutex);
    return seed;
}

void SetRandSeed(uint32_t value)
{
    std::lock_guard<std::mutex> lock(seedMutex);
    seed = value;
}

} // namespace rtl
