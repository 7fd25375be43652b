// Pictures kept between paints: a cell shows the same pixels as drawing its
// whole file would, a picture larger than the grid keeps only what can be
// seen, and a file changed on disk shows its new picture.
#include "grid_fixture.h"

#include "platform/rtl/stringlist.h"

#include <QFile>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// A grid that checks each picture it draws against the plain way: load the
// whole file, stretch it one column wider onto the cell, its bottom-left
// colour showing the brush.
class CheckedGrid : public TBmpGrid {
public:
    int checked = 0;

protected:
    void DrawCell(int32_t col, int32_t row, const gdi::TRect &rect, vcl::TGridDrawState state) override
    {
        gdi::TBitmap before;
        before.SetImage(Surface().Image().copy());
        const int failures = DrawFailureCount();
        TBmpGrid::DrawCell(col, row, rect, state);
        const int64_t index = ColCount() == 2 ? (col == 0 ? row : -1) : int64_t(row) * ColCount() + col;
        if (!FileList() || index < 0 || index >= FileList()->Count() || DrawFailureCount() != failures)
            return;
        const QImage drawn = Surface().Image().copy();
        gdi::TCanvas &canvas = Canvas();
        canvas.Draw(0, 0, before);
        gdi::TBitmap whole;
        whole.LoadFromFile(FileList()->Strings(int(index)));
        const int w = whole.Width(), h = whole.Height();
        canvas.BrushCopy(gdi::Rect(rect.Left + 2, rect.Top + 1, rect.Left + 3 + w, rect.Top + 1 + h), whole,
                         gdi::Rect(0, 0, w, h), whole.Canvas().Pixel(0, h - 1));
        EXPECT_EQ(Surface().Image(), drawn) << "cell " << col << ", " << row;
        ++checked;
    }
};

// Stripes of a few colours, so that the transparent (bottom-left) colour
// turns up all over the picture.
QImage Stripes(int width, int height)
{
    const QRgb colours[] = {0xffc0c0c0, 0xffff0000, 0xff00ff00, 0xff0000ff, 0xff808000};
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, colours[(x / 3 + y / 2 + x * y % 7) % 5]);
    return image;
}

class BmpGridPictures : public GridFixture {
protected:
    void Show(TBmpGrid &grid, std::initializer_list<std::string> entries)
    {
        for (const std::string &entry : entries)
            list_.Add(entry);
        grid.SetBounds(0, 0, 255, 160);
        grid.SetUseInternalList(false);
        grid.SetExtFileList(&list_);
    }

    rtl::TStringList list_;
};

TEST_F(BmpGridPictures, LargerThanTheGridDrawsAsItsWholePicture)
{
    gdi::WriteBmpFile(Host("c/glyphs/big.bmp"), Stripes(300, 200));
    gdi::WriteBmpFile(Host("c/glyphs/tall.bmp"), Stripes(40, 500));
    gdi::WriteBmpFile(Host("c/glyphs/wide.bmp"), Stripes(700, 9));
    WriteGlyph("c/glyphs/small.bmp", {"RG", "GR"});
    CheckedGrid grid;
    Show(grid, {"C:\\glyphs\\big.bmp", "C:\\glyphs\\small.bmp", "C:\\glyphs\\big.bmp", "C:\\glyphs\\tall.bmp",
                "C:\\glyphs\\wide.bmp", "C:\\glyphs\\big.bmp"});
    for (const int cols : {2, 3, 8}) {
        SCOPED_TRACE(cols);
        grid.SetColCount(cols);
        grid.SetSelection({0, 1, 0, 1});
        grid.Paint();
        grid.SetSelection({1, 0, 1, 0});
        grid.Paint(); // from kept pictures
        grid.SetTopRow(1);
        grid.Paint();
        grid.SetTopRow(0);
    }
    EXPECT_GE(grid.checked, 20);
    EXPECT_EQ(grid.DrawFailureCount(), 0);
    // Of each large picture no more than the surface is kept.
    const size_t surface = size_t(grid.Surface().Width()) * size_t(grid.Surface().Height()) * 4;
    EXPECT_LT(grid.CachedPictureBytes(), 4 * surface);
    EXPECT_LT(grid.CachedPictureBytes(), size_t(300 * 200 + 40 * 500 + 700 * 9) * 4);
}

TEST_F(BmpGridPictures, GrowingGridShowsMoreOfAPicture)
{
    gdi::WriteBmpFile(Host("c/glyphs/big.bmp"), Stripes(600, 400));
    CheckedGrid grid;
    Show(grid, {"C:\\glyphs\\big.bmp"});
    grid.show();
    grid.Paint();
    const int before = grid.Surface().Width();
    grid.SetBounds(0, 0, 500, 350);
    grid.Paint();
    EXPECT_GT(grid.Surface().Width(), before + 200);
    EXPECT_EQ(grid.checked, 2);
}

TEST_F(BmpGridPictures, ChangedFileShowsItsNewPicture)
{
    const std::string path = Host("c/glyphs/p.bmp");
    WriteGlyph("c/glyphs/p.bmp", {"RRRR", "RRRR", "GRRR"});
    CheckedGrid grid;
    Show(grid, {"C:\\glyphs\\p.bmp"});
    const gdi::TRect cell = grid.CellRect(0, 0);
    auto shown = [&] {
        grid.Paint();
        return support::Ascii(grid.Surface().Image(), QRect(cell.Left + 2, cell.Top + 1, 5, 3), GlyphColors());
    };
    EXPECT_EQ(shown(), support::Rows({"RRRRR", "RRRRR", "HRRRR"}));

    // Rewritten in place, same file and size: moved on by its modification
    // time, or with its old times put back (cp -p, touch -r), where only the
    // change time tells.
    struct stat original {};
    ASSERT_EQ(::stat(path.c_str(), &original), 0);
    const struct {
        char colour;
        long long secondsLater;
    } rewrites[] = {{'B', 2}, {'K', 0}, {'W', 0}};
    for (const auto &rewrite : rewrites) {
        SCOPED_TRACE(rewrite.colour);
        const std::string row(4, rewrite.colour);
        const std::vector<uint8_t> bytes =
            gdi::EncodeBmp(support::ImageOf({row, row, "G" + row.substr(1)}, GlyphColors()));
        ASSERT_EQ(size_t(original.st_size), bytes.size());
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        std::FILE *file = std::fopen(path.c_str(), "r+b");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        const timespec times[2] = {original.st_atim,
                                   {original.st_mtim.tv_sec + rewrite.secondsLater, original.st_mtim.tv_nsec}};
        // The change time moves in clock ticks: set the times until a tick has passed.
        struct stat after {};
        for (int tries = 0; tries < 100; ++tries) {
            ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
            ASSERT_EQ(::stat(path.c_str(), &after), 0);
            if (after.st_ctim.tv_sec != before.st_ctim.tv_sec || after.st_ctim.tv_nsec != before.st_ctim.tv_nsec)
                break;
            ::usleep(2000);
        }
        ASSERT_NE(std::make_pair(after.st_ctim.tv_sec, after.st_ctim.tv_nsec),
                  std::make_pair(before.st_ctim.tv_sec, before.st_ctim.tv_nsec));
        const std::string shownRow(5, rewrite.colour);
        EXPECT_EQ(shown(), support::Rows({shownRow, shownRow, "H" + shownRow.substr(1)}));
    }

    // Replaced by a larger picture.
    WriteGlyph("c/glyphs/p.bmp", {"KKKKK", "KKKKK", "KKKKK", "RKKKK"});
    grid.Paint();
    EXPECT_EQ(support::Ascii(grid.Surface().Image(), QRect(cell.Left + 2, cell.Top + 1, 6, 4), GlyphColors()),
              support::Rows({"KKKKKK", "KKKKKK", "KKKKKK", "HKKKKK"}));

    // Gone: the cell shows the broken mark, and each paint reports it.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(path)));
    grid.Paint();
    grid.Paint();
    EXPECT_EQ(grid.DrawFailureCount(), 2);
    EXPECT_EQ(grid.CachedPictureBytes(), 0u);
    EXPECT_EQ(grid.checked, 5);
}

TEST_F(BmpGridPictures, EntriesSpeltOtherwiseShowTheirFiles)
{
    WriteGlyph("c/glyphs/p.bmp", {"RRRR", "RRRR", "GRRR"});
    QDir().mkpath(QString::fromStdString(Host("c/Mixed")));
    WriteGlyph("c/Mixed/Q.bmp", {"BBB", "GBB"});
    CheckedGrid grid;
    Show(grid, {"C:\\glyphs\\p.bmp", "c:/glyphs/p.bmp", "C:\\GLYPHS\\P.BMP", "C:\\glyphs\\..\\glyphs\\.\\p.bmp",
                "C:\\mixed\\q.bmp", "C:\\Mixed\\q.BMP"});
    grid.Paint();
    EXPECT_EQ(grid.DrawFailureCount(), 0) << grid.LastDrawFailure();
    EXPECT_EQ(grid.checked, 6);
}

TEST_F(BmpGridPictures, ChangedDriveMapShowsTheOtherFolder)
{
    WriteGlyph("c/glyphs/p.bmp", {"RRRR", "RRRR", "GRRR"});
    QDir().mkpath(QString::fromStdString(Host("d/glyphs")));
    WriteGlyph("d/glyphs/p.bmp", {"BBBB", "BBBB", "GBBB"});
    TBmpGrid grid;
    Show(grid, {"C:\\glyphs\\p.bmp"});
    const gdi::TRect cell = grid.CellRect(0, 0);
    // A pixel of the picture's first row.
    auto colour = [&] { return gdi::FromQRgb(Painted(grid).Image().pixel(cell.Left + 3, cell.Top + 1)); };
    EXPECT_EQ(colour(), gdi::clRed);
    rtl::Drives::SetMap({{'C', Host("d")}});
    EXPECT_EQ(colour(), gdi::clBlue);
    rtl::Drives::SetMap({{'D', Host("d")}});
    colour();
    EXPECT_EQ(grid.DrawFailureCount(), 1);
    EXPECT_NE(grid.LastDrawFailure().find("C:"), std::string::npos) << grid.LastDrawFailure();
}

TEST_F(BmpGridPictures, KeptPicturesStayWithinABudget)
{
    rtl::TStringList &list = list_;
    TBmpGrid grid;
    Show(grid, {});
    const std::vector<uint8_t> glyph = gdi::EncodeBmp(Stripes(16, 16));
    for (int i = 0; i < 2500; ++i) {
        std::FILE *file = std::fopen(Host("c/glyphs/g" + std::to_string(i) + ".bmp").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(glyph.data(), 1, glyph.size(), file);
        std::fclose(file);
        list.Add("C:\\glyphs\\g" + std::to_string(i) + ".bmp");
    }
    grid.UpdateRowCount();
    size_t most = 0;
    for (int top = 0; top < grid.RowCount(); top += grid.VisibleRowCount()) {
        grid.SetTopRow(top);
        grid.Paint();
        most = std::max(most, grid.CachedPictureBytes());
    }
    EXPECT_EQ(grid.DrawFailureCount(), 0);
    EXPECT_GT(most, 0u);
    EXPECT_LE(most, size_t(1) << 20); // of 3 MB decoded
}

} // namespace
