// The order of the grid's own list: it keeps entries as a sorted string list
// would (CompareText, a duplicate but for case ignored), folding each name
// once instead of at every comparison.
#include "grid_fixture.h"

#include "platform/rtl/comparetext.h"
#include "platform/rtl/findfile.h"
#include "platform/rtl/stringlist.h"

#include <cstdio>

namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

int KeyOrder(const std::string &a, const std::string &b)
{
    const std::string ka = TBmpGrid::SortKey(a), kb = TBmpGrid::SortKey(b);
    return ka < kb ? -1 : kb < ka ? 1 : 0;
}

// Names that make the comparison's rules count: case, digits against
// letters and punctuation, skipped hyphens and apostrophes, prefixes,
// letters with diacritics, bytes that are no UTF-8, control characters and
// names equal when folded.
const std::vector<std::string> &TrickyNames()
{
    static const std::vector<std::string> names{
        "a.bmp", "A.bmp", "A.BMP", "ab.bmp", "Ab.bmp", "a_b.bmp", "a-b.bmp", "ab-.bmp", "a'b.bmp", "co-op.bmp",
        "coop.bmp", "co op.bmp", "-.bmp", "'.bmp", "a.bm", "a.bmpx", "1.bmp", "10.bmp", "2.bmp", "01.bmp",
        "a1.bmp", "a10.bmp", "a9.bmp", "z.bmp", "Z1.bmp", "\xC3\xA9.bmp", "\xC3\x89.bmp", "e.bmp",
        "\xC3\x9F.bmp", "ss.bmp", "\xE2\x82\xAC.bmp", "\xFF.bmp", "\xC3.bmp", "\xC3\xC3.bmp", "\x80x.bmp",
        "\x01.bmp", "~.bmp", "!.bmp", " .bmp", "\xEF\xBC\xA1.bmp", "\xEF\xBD\x81.bmp", "\xCE\xA3.bmp",
        "\xCF\x83.bmp", "\xCF\x82.bmp", "", "-", "--a", "a--"};
    return names;
}

TEST(BmpGridSortKey, OrdersEveryPairAsCompareText)
{
    for (const std::string &a : TrickyNames())
        for (const std::string &b : TrickyNames()) {
            EXPECT_EQ(KeyOrder(a, b), Sign(rtl::CompareText(a, b))) << a << " / " << b;
            // The grid keys names without their shared folder.
            EXPECT_EQ(Sign(rtl::CompareText("C:\\g\\" + a, "C:\\g\\" + b)), KeyOrder(a, b)) << a << " / " << b;
        }
}

class BmpGridOrder : public GridFixture {};

TEST_F(BmpGridOrder, ScanListsAsSortedAddsWould)
{
    for (const std::string &name : TrickyNames()) {
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".bmp") != 0)
            continue;
        const std::string path = Host("c/glyphs/") + name;
        std::FILE *file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr) << name;
        std::fclose(file);
    }
    // What the string list's own sorted add gives, fed in the search's order.
    rtl::TStringList expected;
    expected.SetSorted(true);
    expected.SetDuplicates(rtl::dupIgnore);
    rtl::TSearchRec match;
    ASSERT_EQ(rtl::FindFirst("C:\\glyphs\\*.bmp", rtl::faAnyFile, match), 0);
    do
        expected.Add("C:\\glyphs\\" + match.Name);
    while (rtl::FindNext(match) == 0);
    rtl::FindClose(match);
    ASSERT_GT(expected.Count(), 20);

    TBmpGrid grid;
    grid.SetDirectory("C:\\glyphs");
    grid.SetInitFileList(true);
    EXPECT_EQ(std::vector<std::string>(grid.FileList()->begin(), grid.FileList()->end()),
              std::vector<std::string>(expected.begin(), expected.end()));
    EXPECT_EQ(grid.RowCount(), expected.Count());

    // A later add finds its place and keeps out a duplicate but for case.
    for (const char *entry : {"C:\\glyphs\\b.bmp", "C:\\GLYPHS\\B.BMP", "C:\\glyphs\\0.bmp"}) {
        expected.Add(entry);
        grid.AddFile(entry);
    }
    EXPECT_EQ(std::vector<std::string>(grid.FileList()->begin(), grid.FileList()->end()),
              std::vector<std::string>(expected.begin(), expected.end()));
}

TEST_F(BmpGridOrder, RescanBringsTheSelectionBackToTheTop)
{
    for (int i = 0; i < 30; ++i)
        WriteGlyph("c/glyphs/g" + std::to_string(i) + ".bmp", {"RG"});
    TBmpGrid grid;
    grid.SetBounds(0, 0, 255, 160);
    grid.SetDirectory("C:\\glyphs");
    grid.SetInitFileList(true);
    grid.SetSelection({0, 20, 1, 20});
    grid.SetTopRow(15);
    grid.ReadFileList();
    EXPECT_EQ(grid.Selection().Top, 0);
    EXPECT_EQ(grid.TopRow(), 0);
    EXPECT_EQ(grid.RowCount(), 30);
}

} // namespace
