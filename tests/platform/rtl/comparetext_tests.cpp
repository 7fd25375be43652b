#include "platform/rtl/comparetext.h"

#include <gtest/gtest.h>

namespace {

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

TEST(CompareText, WordSortWithoutRegardToCase)
{
    const struct {
        const char *a;
        const char *b;
        int order;
    } cases[] = {
        {"abc", "ABC", 0},
        {"a.bmp", "B.bmp", -1},
        {"_x", "1", -1},           // punctuation before digits
        {"9", "a", -1},            // digits before letters
        {"a b", "ab", -1},         // a space is punctuation
        {"a", "ab", -1},           // a prefix first
        {"co-op", "coop", -1},     // hyphen ignored first, then decides
        {"co-op", "cop", -1},
        {"it's", "its", -1},
        {"\xc3\x9c" "ber", "\xc3\xbc" "ber", 0},   // Über, über
        {"z", "\xc3\xa4", -1},     // ä after the ASCII letters
        {"", "", 0},
        {"", "a", -1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Sign(rtl::CompareText(c.a, c.b)), c.order) << c.a << " : " << c.b;
        EXPECT_EQ(Sign(rtl::CompareText(c.b, c.a)), -c.order) << c.b << " : " << c.a;
        EXPECT_EQ(rtl::SameText(c.a, c.b), c.order == 0) << c.a << " : " << c.b;
    }
}

} // namespace
