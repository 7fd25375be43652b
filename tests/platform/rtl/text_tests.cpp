/*
 * Checks that text limits are counted in UTF-8 characters, not bytes, for measuring, cutting shown
 * text and refusing long paths. Shown text is shortened silently, while a path over the limit
 * throws, since a shortened path would name another file.
 */
#include "platform/rtl/errors.h"
#include "platform/rtl/text.h"

#include <gtest/gtest.h>

namespace {

TEST(Text, LengthCountsCharactersNotBytes)
{
    const struct {
        std::string text;
        std::size_t length;
    } cases[] = {
        {"", 0},
        {"C:\\glyphs", 9},
        {"\xc3\xa4\xc3\xb6\xc3\xbc", 3},      // äöü
        {"\xf0\x9f\x99\x82!", 2},             // one 4-byte character
        {"\xff\xc3", 2},                      // invalid bytes count one each
        {"\xe2\x82", 2},                      // truncated sequence
    };
    for (const auto &c : cases)
        EXPECT_EQ(rtl::TextLength(c.text), c.length) << c.text;
}

TEST(Text, ShownTextIsCutAt255CharactersNeverInsideOne)
{
    EXPECT_EQ(rtl::Text(std::string(300, 'a')), std::string(255, 'a'));
    EXPECT_EQ(rtl::Text(std::string(255, 'a')), std::string(255, 'a'));
    const std::string umlaut = "\xc3\xa4";
    // 254 + 2 = 256 characters, one too many. The cut drops the whole second umlaut and leaves 255
    // characters in 256 bytes.
    const std::string wide = std::string(254, 'a') + umlaut + umlaut;
    EXPECT_EQ(rtl::Text(wide), std::string(254, 'a') + umlaut);
    EXPECT_EQ(rtl::Text("abc", 2), "ab");
}

TEST(Text, PathOver255CharactersIsRefused)
{
    // 3 + 252 = 255 characters, the longest path accepted.
    const std::string longest = "C:\\" + std::string(252, 'x');
    EXPECT_EQ(rtl::CheckedPath(longest), longest);
    EXPECT_THROW(rtl::CheckedPath(longest + "y"), rtl::ETextTooLong);
    std::string manyBytes = "C:\\";
    for (int i = 0; i < 252; ++i)
        manyBytes += "\xc3\xa4";
    EXPECT_NO_THROW(rtl::CheckedPath(manyBytes)) << "255 characters, more bytes";
}

} // namespace
