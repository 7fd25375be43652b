// Sorting a folder's names at once must keep what a sorted list that
// ignores duplicates keeps when they are added one by one in byte order.
#include "platform/rtl/stringlist.h"
#include "platform/rtl/textsort.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> SortedAdds(std::vector<std::string> texts)
{
    std::sort(texts.begin(), texts.end());
    rtl::TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(rtl::dupIgnore);
    for (const std::string &text : texts)
        list.Add(text);
    return std::vector<std::string>(list.begin(), list.end());
}

std::vector<std::string> Sorted(const std::vector<std::string> &texts)
{
    std::vector<std::string> sorted;
    for (const std::size_t index : rtl::SortedUniqueTexts(texts))
        sorted.push_back(texts[index]);
    return sorted;
}

TEST(SortedUniqueTexts, KeepsWhatSortedAddsKeep)
{
    // Case, skipped hyphens and apostrophes, digits against letters, prefixes,
    // diacritics, bytes that are no UTF-8, and long shared beginnings (which
    // leave the keys' first bytes alike).
    std::vector<std::string> texts{"a.bmp", "A.bmp", "A.BMP", "ab.bmp", "a-b.bmp", "a'b.bmp", "co-op.bmp",
        "coop.bmp", "Coop.bmp", "co op.bmp", "1.bmp", "10.bmp", "2.bmp", "\xC3\xA9.bmp", "\xC3\x89.bmp", "e.bmp",
        "\xC3\x9F.bmp", "ss.bmp", "\xFF.bmp", "\xC3.bmp", "\x01.bmp", "~.bmp", "", "-", "--a", "a--",
        "\xE2\x84\xAA.bmp", "k.bmp"};
    for (int i = 0; i < 300; ++i) {
        texts.push_back("SharedBeginning" + std::to_string(i % 97) + ".bmp");
        texts.push_back("sharedbeginning" + std::to_string(i % 89) + ".BMP");
        texts.push_back("shared-beginning" + std::to_string(i) + ".bmp");
    }
    std::shuffle(texts.begin(), texts.end(), std::mt19937(7));
    EXPECT_EQ(Sorted(texts), SortedAdds(texts));
    EXPECT_TRUE(rtl::SortedUniqueTexts({}).empty());
}

TEST(SortedUniqueTexts, KeepsTheOrderWhenEveryNameSharesItsStart)
{
    // The shared start is longer than the bytes that order most names; one
    // name is that start alone, others differ only in case or past it.
    std::vector<std::string> texts{"glyph", "GLYPH", "glyph.bmp", "Glyph-.bmp", "glyph'1.bmp", "glyph1.bmp",
        "GLYPH1.BMP", "glyph\xC3\xA9.bmp", "glyph\xFF.bmp"};
    for (int i = 0; i < 500; ++i) {
        texts.push_back("glyph" + std::to_string(100000 + i * 7919 % 1000) + ".bmp");
        texts.push_back("GlyphLongSharedStart" + std::to_string(i % 61) + ".bmp");
    }
    std::shuffle(texts.begin(), texts.end(), std::mt19937(11));
    EXPECT_EQ(Sorted(texts), SortedAdds(texts));
    EXPECT_EQ(Sorted({"same.bmp", "same.bmp"}), std::vector<std::string>{"same.bmp"});
}

} // namespace
