#include "platform/gdi/pixelrows.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

using Conversion = void (*)(const uint8_t *, uint32_t *, int64_t);

// Widths around the vector step (16 pixels) and its four-pixel groups, so a
// tail or a group boundary handled wrong shows as a wrong or extra pixel.
// The source is exactly 3 * width bytes, so a read past it shows under ASan.
TEST(BgrToXrgb, EveryWidthGivesOpaqueRgbAndWritesNoFurther)
{
    std::mt19937 random(7);
    const struct {
        const char *name;
        Conversion convert;
    } conversions[] = {{"chosen", gdi::BgrToXrgb}, {"portable", gdi::BgrToXrgbPortable}};
    for (const auto &conversion : conversions) {
        for (int64_t width : {0, 1, 2, 3, 4, 5, 11, 15, 16, 17, 20, 31, 32, 33, 47, 48, 100, 1023}) {
            SCOPED_TRACE(std::string(conversion.name) + ", width " + std::to_string(width));
            std::vector<uint8_t> src(size_t(3 * width));
            for (uint8_t &byte : src)
                byte = uint8_t(random());
            constexpr uint32_t kUntouched = 0x12345678;
            std::vector<uint32_t> dst(size_t(width) + 4, kUntouched);
            conversion.convert(src.data(), dst.data(), width);
            for (int64_t x = 0; x < width; ++x) {
                const uint8_t *p = &src[size_t(3 * x)];
                const uint32_t expected = 0xff000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
                ASSERT_EQ(dst[size_t(x)], expected) << "pixel " << x;
            }
            for (size_t x = size_t(width); x < dst.size(); ++x)
                ASSERT_EQ(dst[x], kUntouched) << "written past the row at " << x;
        }
    }
}

TEST(BgrToXrgb, VectorisedWhereTheProcessorHasSsse3)
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    EXPECT_EQ(gdi::BgrToXrgbVectorised(), bool(__builtin_cpu_supports("ssse3")));
#else
    EXPECT_FALSE(gdi::BgrToXrgbVectorised());
#endif
}

} // namespace
