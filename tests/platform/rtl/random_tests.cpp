/*
 * Pins the generator to exact seeds and values, so that a given seed keeps producing the same
 * sequence. The seed is shared state, so each test sets it before drawing.
 */
#include "platform/rtl/random.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(Random, SeedSequenceFromZero)
{
    rtl::SetRandSeed(0);
    std::vector<uint32_t> seeds;
    for (int i = 0; i < 5; ++i) {
        rtl::Random(1);
        seeds.push_back(rtl::RandSeed());
    }
    EXPECT_EQ(seeds, (std::vector<uint32_t>{0x00000001, 0x08088406, 0xDC6DAC1F, 0x33DC589C, 0x45DE2B0D}));
}

TEST(Random, HighPartOfTheProduct)
{
    rtl::SetRandSeed(0);
    std::vector<int32_t> values;
    for (int i = 0; i < 8; ++i)
        values.push_back(rtl::Random(100));
    // The result is seed * range shifted right by 32 bits: the second seed 0x08088406 is
    // 134775814, times 100 gives 13477581400, and divided by 2^32 that is 3.
    EXPECT_EQ(values, (std::vector<int32_t>{0, 3, 86, 20, 27, 67, 31, 16}));
}

TEST(Random, FirstCallIsZeroForEveryRange)
{
    for (int32_t range : {0, 1, 7, 100, 65536, 2147483647}) {
        rtl::SetRandSeed(0);
        EXPECT_EQ(rtl::Random(range), 0) << range;
        EXPECT_EQ(rtl::RandSeed(), 1u) << "Random(" << range << ") advances the seed";
    }
}

TEST(Random, StaysBelowTheRange)
{
    rtl::SetRandSeed(12345);
    for (int i = 0; i < 1000; ++i) {
        const int32_t value = rtl::Random(6);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 6);
    }
}

} // namespace
