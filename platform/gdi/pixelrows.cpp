#include "platform/gdi/pixelrows.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define PICTAVO_X86 1
#endif

namespace gdi {

namespace {

constexpr uint32_t kOpaque = 0xff000000u;

#ifdef PICTAVO_X86
// Sixteen pixels (48 bytes) per step: three loads, each four-pixel group
// moved to the start of a register, then one byte shuffle spreads it to four
// 32-bit pixels. The rest goes the portable way.
__attribute__((target("ssse3"))) void BgrToXrgbSsse3(const uint8_t *src, uint32_t *dst, int64_t width)
{
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(int(kOpaque));
    int64_t x = 0;
    for (; x + 16 <= width; x += 16, src += 48, dst += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + 32));
        const __m128i p0 = a;
        const __m128i p1 = _mm_alignr_epi8(b, a, 12);
        const __m128i p2 = _mm_alignr_epi8(c, b, 8);
        const __m128i p3 = _mm_srli_si128(c, 4);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), _mm_or_si128(_mm_shuffle_epi8(p0, spread), opaque));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + 4), _mm_or_si128(_mm_shuffle_epi8(p1, spread), opaque));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + 8), _mm_or_si128(_mm_shuffle_epi8(p2, spread), opaque));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + 12), _mm_or_si128(_mm_shuffle_epi8(p3, spread), opaque));
    }
    BgrToXrgbPortable(src, dst, width - x);
}
#endif

using RowConversion = void (*)(const uint8_t *, uint32_t *, int64_t);

RowConversion Pick()
{
#ifdef PICTAVO_X86
    // Asked here, at the first conversion: __builtin_cpu_supports would make
    // the library question the processor at every load.
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx & bit_SSSE3))
        return BgrToXrgbSsse3;
#endif
    return BgrToXrgbPortable;
}

RowConversion Chosen()
{
    static const RowConversion chosen = Pick();
    return chosen;
}

} // namespace

void BgrToXrgbPortable(const uint8_t *src, uint32_t *dst, int64_t width)
{
    for (int64_t x = 0; x < width; ++x)
        dst[x] = kOpaque | uint32_t(src[3 * x + 2]) << 16 | uint32_t(src[3 * x + 1]) << 8 | src[3 * x];
}

void BgrToXrgb(const uint8_t *src, uint32_t *dst, int64_t width)
{
    Chosen()(src, dst, width);
}

bool BgrToXrgbVectorised()
{
    return Chosen() != BgrToXrgbPortable;
}

} // namespace gdi
