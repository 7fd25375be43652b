// Pictures kept between paints: a cell shows the same pixels as drawing its
// whole file would, a picture larger than the grid keeps only what can be
// seen, and a file changed on disk shows its new picture.
#include "grid_fixture.h"

#include "platform/rtl/stringlist.h"

#include <QFile>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// A grid that checks each picture it draws against the plain way: load the
// whole file, stretch it one column wider onto the cell, its bottom-left
// colour showing the brush.
class CheckedGrid : public TBmpGrid {
public:
    // Goes up only when a cell's pixels were really compared, so the tests match it against the
    // cells they expect and a comparison that was skipped cannot pass unnoticed.
    int checked = 0;

protected:
    // Lets the base class draw, keeps the result, puts the earlier pixels back and draws the cell
    // again from the whole file. Both images cover the full surface, so a stray pixel outside the
    // cell fails as well.
    void DrawCell(int32_t col, int32_t row, const gdi::TRect &rect, vcl::TGridDrawState state) override
    {
        gdi::TBitmap before;
        before.SetImage(Surface().Image().copy());
        // A count that has moved after the base call means this cell got the broken mark. There is
        // then no picture to compare, and loading the file here would fail too.
        const int failures = DrawFailureCount();
        TBmpGrid::DrawCell(col, row, rect, state);
        // With two columns only column 0 holds entries and the row is the index; column 1 gives -1
        // and is skipped. Otherwise entries run row by row: of three columns, column 1 in row 2 is
        // entry 2 * 3 + 1 = 7.
        const int64_t index = ColCount() == 2 ? (col == 0 ? row : -1) : int64_t(row) * ColCount() + col;
        if (!FileList() || index < 0 || index >= FileList()->Count() || DrawFailureCount() != failures)
            return;
        const QImage drawn = Surface().Image().copy();
        gdi::TCanvas &canvas = Canvas();
        // Both ways must start from the same background, since the picture covers only part of the
        // cell.
        canvas.Draw(0, 0, before);
        gdi::TBitmap whole;
        whole.LoadFromFile(FileList()->Strings(int(index)));
        const int w = whole.Width(), h = whole.Height();
        // The target runs from Left + 2 to Left + 3 + w, so a picture 4 wide fills 5 columns,
        // while its height stays as it is. Pixel (0, h - 1) gives the transparent colour.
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
    // The index mixes both coordinates: at x = 4, y = 3 it is (1 + 1 + 12 % 7) % 5 = 2, green. In
    // a picture 200 high the bottom-left pixel has 99 % 5 = 4, so the last colour is the
    // transparent one there.
    const QRgb colours[] = {0xffc0c0c0, 0xffff0000, 0xff00ff00, 0xff0000ff, 0xff808000};
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, colours[(x / 3 + y / 2 + x * y % 7) % 5]);
    return image;
}

// Counts the opens of one file while it lives, as the kernel reports them.
// The kernel folds an open into the one before it while that is unread, so
// count after each step.
class OpenCounter {
public:
    // Non-blocking, so that reading an empty queue returns an error at once and ends the loop in
    // count() instead of hanging the test.
    explicit OpenCounter(const std::string &path) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // The watch follows the file itself and not its name, so the file must exist by now, and
        // rewriting it in place keeps it watched.
        EXPECT_GE(::inotify_add_watch(fd_, path.c_str(), IN_OPEN), 0);
    }
    ~OpenCounter() { ::close(fd_); }
    OpenCounter(const OpenCounter &) = delete;
    OpenCounter &operator=(const OpenCounter &) = delete;
    // Empties the event queue into a running total. It returns all opens since construction, so a
    // caller interested in one step takes the difference of two calls.
    int count()
    {
        // The buffer is read through inotify_event pointers and so needs that type's alignment.
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                count_ += (event->mask & IN_OPEN) != 0;
                // Events vary in length: a name of len bytes may follow the fixed part, and the
                // next event starts after it.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        return count_;
    }

private:
    int fd_;
    int count_ = 0;
};

// Opening for writing alone empties the file but keeps it the same file, so an OpenCounter goes on
// watching it. The open made here is counted too.
void WriteBytes(const std::string &path, const std::string &bytes)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), qint64(bytes.size()));
}

class BmpGridPictures : public GridFixture {
protected:
    // Appends to the shared list without clearing it, then makes that list the grid's source. The
    // fixed bounds give the tests a known, small surface to exceed.
    void Show(TBmpGrid &grid, std::initializer_list<std::string> entries)
    {
        for (const std::string &entry : entries)
            list_.Add(entry);
        grid.SetBounds(0, 0, 255, 160);
        grid.SetUseInternalList(false);
        grid.SetExtFileList(&list_);
    }

    // The grid is handed a pointer to this list. As a fixture member it outlives the grids, which
    // are local to the test bodies.
    rtl::TStringList list_;
};

// The big picture stands in three cells, so one file is drawn at several places, each cutting it
// off differently at the surface's edge.
TEST_F(BmpGridPictures, LargerThanTheGridDrawsAsItsWholePicture)
{
    gdi::WriteBmpFile(Host("c/glyphs/big.bmp"), Stripes(300, 200));
    gdi::WriteBmpFile(Host("c/glyphs/tall.bmp"), Stripes(40, 500));
    gdi::WriteBmpFile(Host("c/glyphs/wide.bmp"), Stripes(700, 9));
    WriteGlyph("c/glyphs/small.bmp", {"RG", "GR"});
    CheckedGrid grid;
    Show(grid, {"C:\\glyphs\\big.bmp", "C:\\glyphs\\small.bmp", "C:\\glyphs\\big.bmp", "C:\\glyphs\\tall.bmp",
                "C:\\glyphs\\wide.bmp", "C:\\glyphs\\big.bmp"});
    // Two columns use the one-entry-per-row rule of DrawCell, three spread the six entries over
    // two rows, and eight put them all in one.
    for (const int cols : {2, 3, 8}) {
        SCOPED_TRACE(cols);
        grid.SetColCount(cols);
        grid.SetSelection({0, 1, 0, 1});
        grid.Paint();
        // Moving the selection changes the brush behind the cells, so the transparent pixels must
        // come out differently although the pictures are the same.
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
    // Three large files at up to one surface each, four bytes a pixel, leave the fourth share for
    // the tiny glyph.
    EXPECT_LT(grid.CachedPictureBytes(), 4 * surface);
    // Decoded whole, the three would take (60000 + 20000 + 6300) * 4 = 345200 bytes.
    EXPECT_LT(grid.CachedPictureBytes(), size_t(300 * 200 + 40 * 500 + 700 * 9) * 4);
}

// The picture exceeds both grid sizes, so the part kept for the first paint lacks columns and rows
// that the second one needs.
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
    // Paints and reads back the 5 x 3 pixels that a 4 x 3 glyph covers, with the same offsets of 2
    // and 1 as the plain drawing in CheckedGrid.
    auto shown = [&] {
        grid.Paint();
        return support::Ascii(grid.Surface().Image(), QRect(cell.Left + 2, cell.Top + 1, 5, 3), GlyphColors());
    };
    // The green bottom-left pixel is transparent and lets the highlight of the selected cell
    // through, hence the H.
    EXPECT_EQ(shown(), support::Rows({"RRRRR", "RRRRR", "HRRRR"}));

    // Rewritten in place, same file and size: moved on by its modification
    // time, or with its old times put back (cp -p, touch -r), where only the
    // change time tells.
    struct stat original {};
    ASSERT_EQ(::stat(path.c_str(), &original), 0);
    const struct {
        char colour;
        // Counted from the first file's time, not from the previous rewrite. B is stamped 2
        // seconds later and K goes back to the original time; W then has the same modification
        // time as K, so only the change time differs.
        long long secondsLater;
    } rewrites[] = {{'B', 2}, {'K', 0}, {'W', 0}};
    for (const auto &rewrite : rewrites) {
        SCOPED_TRACE(rewrite.colour);
        const std::string row(4, rewrite.colour);
        const std::vector<uint8_t> bytes =
            gdi::EncodeBmp(support::ImageOf({row, row, "G" + row.substr(1)}, GlyphColors()));
        // Equal sizes are a precondition: otherwise the size alone would give the change away and
        // the times would not be tested.
        ASSERT_EQ(size_t(original.st_size), bytes.size());
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        // Mode r+b overwrites the bytes without emptying or replacing the file.
        std::FILE *file = std::fopen(path.c_str(), "r+b");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        const timespec times[2] = {original.st_atim,
                                   {original.st_mtim.tv_sec + rewrite.secondsLater, original.st_mtim.tv_nsec}};
        // The change time moves in clock ticks: set the times until a tick has passed.
        struct stat after {};
        // Each utimensat call also sets the change time to the current time, which is what makes
        // repeating it useful. The loop gives up after 100 tries.
        for (int tries = 0; tries < 100; ++tries) {
            ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
            ASSERT_EQ(::stat(path.c_str(), &after), 0);
            if (after.st_ctim.tv_sec != before.st_ctim.tv_sec || after.st_ctim.tv_nsec != before.st_ctim.tv_nsec)
                break;
            ::usleep(2000);
        }
        // Had the change time not moved, the rewrite could not be told from the old file and the
        // case would prove nothing.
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
    // Both paints must fail, the second as well, although nothing changed between them.
    grid.Paint();
    grid.Paint();
    EXPECT_EQ(grid.DrawFailureCount(), 2);
    EXPECT_EQ(grid.CachedPictureBytes(), 0u);
    // The first picture, three rewrites and the larger one; the two failed paints are not counted.
    EXPECT_EQ(grid.checked, 5);
}

// The glyph taken from the list is loaded whole just before its cell is
// painted: the cell cuts its part from those pixels, until the file changes.
TEST_F(BmpGridPictures, CellOfAFileJustLoadedWholeIsNotReadAgain)
{
    const std::string path = Host("c/glyphs/big.bmp");
    gdi::WriteBmpFile(path, Stripes(400, 300));
    gdi::TBitmap taken;
    taken.LoadFromFile("C:\\glyphs\\big.bmp");
    CheckedGrid grid;
    Show(grid, {"C:\\glyphs\\big.bmp"});
    // Created after the load above, so that open is not counted. The whole load inside CheckedGrid
    // does count, so the zero below covers it as well.
    OpenCounter opens(path);
    grid.Paint();
    EXPECT_EQ(opens.count(), 0);
    EXPECT_EQ(grid.checked, 1);
    const size_t surface = size_t(grid.Surface().Width()) * size_t(grid.Surface().Height()) * 4;
    EXPECT_LE(grid.CachedPictureBytes(), surface + 256) << "only the part is kept";

    // Turned both ways, the picture keeps its dimensions but not its pixels, so stale ones would
    // show in the comparison.
    gdi::WriteBmpFile(path, Stripes(400, 300).mirrored(true, true));
    grid.Paint();
    EXPECT_EQ(grid.checked, 2); // the new picture
    EXPECT_EQ(grid.DrawFailureCount(), 0);
}

TEST_F(BmpGridPictures, FileThatCannotBeDecodedIsReadOncePerVersion)
{
    const std::string path = Host("c/glyphs/bad.bmp");
    // A header that promises far more than the decoder takes, and plain junk.
    QImage huge(1, 1, QImage::Format_RGB32);
    std::vector<uint8_t> tooLarge = gdi::EncodeBmp(huge);
    const int32_t side = 16000;
    // Width and height stand at offsets 18 and 22 of a bitmap file. At 16000 each, four bytes a
    // pixel would need 1,024,000,000 bytes, while the file holds a single pixel.
    std::memcpy(tooLarge.data() + 18, &side, 4);
    std::memcpy(tooLarge.data() + 22, &side, 4);
    const std::string versions[] = {std::string(tooLarge.begin(), tooLarge.end()), "BM not really a bitmap"};
    // Written once beforehand because the counter can only watch a file that exists.
    WriteBytes(path, versions[0]);
    TBmpGrid grid;
    Show(grid, {"C:\\glyphs\\bad.bmp"});
    OpenCounter opens(path);
    int paints = 0;
    for (const std::string &bytes : versions) {
        SCOPED_TRACE(bytes.size());
        WriteBytes(path, bytes);
        // Takes in the open made by WriteBytes, so the difference below holds the grid's own opens
        // alone.
        const int before = opens.count();
        std::string first;
        for (int i = 0; i < 3; ++i) {
            grid.Paint();
            // Called for its effect: it empties the queue so that an open in the next paint is not
            // folded into this one.
            opens.count();
            ++paints;
            EXPECT_EQ(grid.DrawFailureCount(), paints) << "each paint shows the broken mark";
            if (i == 0)
                first = grid.LastDrawFailure();
            EXPECT_EQ(grid.LastDrawFailure(), first);
        }
        // Three paints, one open: the failure is remembered along with its message until the file
        // changes.
        EXPECT_EQ(opens.count() - before, 1);
    }
    EXPECT_NE(grid.LastDrawFailure().find("bad.bmp"), std::string::npos) << grid.LastDrawFailure();

    // Mended: its picture shows at once.
    WriteGlyph("c/glyphs/bad.bmp", {"RRRR", "GRRR"});
    const gdi::TRect cell = grid.CellRect(0, 0);
    EXPECT_EQ(gdi::FromQRgb(Painted(grid).Image().pixel(cell.Left + 3, cell.Top + 1)), gdi::clRed);
    // The count stays at 6, three paints for each of the two bad versions.
    EXPECT_EQ(grid.DrawFailureCount(), paints);
}

// The host tells upper and lower case apart and has only Mixed/Q.bmp, so the last two entries
// differ from it in the folder's or the file's case. CheckedGrid loads each entry by its own
// spelling, so both ways must reach the same file.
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

TEST_F(BmpGridPictures, EntrySpeltOtherwiseFollowsItsFolderAtEveryPaint)
{
    const std::string glyphs = Host("c/glyphs/");
    auto write = [&](const std::string &name, char colour) {
        const std::string row(4, colour);
        WriteGlyph("c/glyphs/" + name, {row, "G" + row.substr(1)});
    };
    auto remove = [&](const std::string &name) { ASSERT_TRUE(QFile::remove(QString::fromStdString(glyphs + name))); };
    auto rename = [&](const std::string &from, const std::string &to) {
        // Renaming leaves the file's contents and modification time alone; what changes is which
        // name in the folder matches the entry.
        ASSERT_EQ(std::rename((glyphs + from).c_str(), (glyphs + to).c_str()), 0);
    };
    write("q.bmp", 'R');
    CheckedGrid grid; // each cell as loading its entry shows it
    Show(grid, {"C:\\glyphs\\Q.BMP"});
    const gdi::TRect cell = grid.CellRect(0, 0);
    // The steps build on each other and must stay in this order. With q.bmp and Q.bmp both
    // present, Q.bmp is taken, as 'Q' (0x51) sorts before 'q' (0x71); once it is renamed to
    // old.bmp, q.bmp is the match again.
    const struct {
        const char *step;
        std::function<void()> change;
        gdi::TColor shown;
    } steps[] = {
        {"another case", [] {}, gdi::clRed},
        {"the exact name wins", [&] { write("Q.BMP", 'B'); }, gdi::clBlue},
        {"back to the other case", [&] { remove("Q.BMP"); }, gdi::clRed},
        {"the first in byte order", [&] { write("Q.bmp", 'W'); }, gdi::clWhite},
        {"renamed away", [&] { rename("Q.bmp", "old.bmp"); }, gdi::clRed},
        {"renamed in", [&] { remove("q.bmp"); rename("old.bmp", "q.BMP"); }, gdi::clWhite},
    };
    int painted = 0;
    for (const auto &step : steps) {
        SCOPED_TRACE(step.step);
        step.change();
        EXPECT_EQ(gdi::FromQRgb(Painted(grid).Image().pixel(cell.Left + 3, cell.Top + 1)), step.shown);
        EXPECT_EQ(grid.checked, ++painted);
    }
    EXPECT_EQ(grid.DrawFailureCount(), 0) << grid.LastDrawFailure();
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
    // The entry's text and both files stay as they are; only the folder behind C: changes, so a
    // picture kept under the entry's name alone would still show red.
    rtl::Drives::SetMap({{'C', Host("d")}});
    EXPECT_EQ(colour(), gdi::clBlue);
    rtl::Drives::SetMap({{'D', Host("d")}});
    // Wanted only for its paint; with no C: in the map there is no colour to check.
    colour();
    EXPECT_EQ(grid.DrawFailureCount(), 1);
    EXPECT_NE(grid.LastDrawFailure().find("C:"), std::string::npos) << grid.LastDrawFailure();
}

TEST_F(BmpGridPictures, KeptPicturesStayWithinABudget)
{
    rtl::TStringList &list = list_;
    TBmpGrid grid;
    Show(grid, {});
    // Decoded at four bytes a pixel, one picture takes 16 * 16 * 4 = 1024 bytes, so 2500 of them
    // come to 2,560,000, more than twice the limit of 1,048,576.
    const std::vector<uint8_t> glyph = gdi::EncodeBmp(Stripes(16, 16));
    for (int i = 0; i < 2500; ++i) {
        std::FILE *file = std::fopen(Host("c/glyphs/g" + std::to_string(i) + ".bmp").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(glyph.data(), 1, glyph.size(), file);
        std::fclose(file);
        list.Add("C:\\glyphs\\g" + std::to_string(i) + ".bmp");
    }
    // The names went straight into the list after the grid had been given it, so the row count is
    // brought up to date here.
    grid.UpdateRowCount();
    size_t most = 0;
    // Moves on by one screenful at a time, so that every entry is painted once without painting
    // rows twice on purpose.
    for (int top = 0; top < grid.RowCount(); top += grid.VisibleRowCount()) {
        grid.SetTopRow(top);
        grid.Paint();
        // Taken after each paint, as the limit must hold all along and not just at the end.
        most = std::max(most, grid.CachedPictureBytes());
    }
    EXPECT_EQ(grid.DrawFailureCount(), 0);
    // Without this a grid that kept nothing would pass.
    EXPECT_GT(most, 0u);
    EXPECT_LE(most, size_t(1) << 20); // of 3 MB decoded
}

} // namespace
