// What the grid paints: pictures with their transparent colour, names,
// broken files, and the layout and column changes a painting makes.
#include "grid_fixture.h"

#include "platform/rtl/stringlist.h"

#include <QFile>
#include <QTest>

namespace {

// The options the grid holds after a painting with two columns: a whole row is selected at once
// and no vertical lines are drawn. The set is compared for equality, so one flag more or less
// fails the test.
constexpr vcl::TGridOptions kRowOptions = vcl::goFixedHorzLine | vcl::goHorzLine | vcl::goDrawFocusSelected |
                                          vcl::goRowSelect | vcl::goThumbTracking;
// The set that a painting with eight columns leaves behind: vertical lines are added and
// goRowSelect is gone, so single cells can be selected.
constexpr vcl::TGridOptions kMultiColumnOptions = vcl::goFixedVertLine | vcl::goFixedHorzLine | vcl::goVertLine |
                                                  vcl::goHorzLine | vcl::goDrawFocusSelected |
                                                  vcl::goThumbTracking;

class BmpGridDraw : public GridFixture {
protected:
    // A grid showing the given entries through an attached list.
    void Show(TBmpGrid &grid, std::initializer_list<std::string> entries)
    {
        // Entries go in before the list is attached, so attaching counts the rows. A test that
        // adds entries after Show has to call UpdateRowCount itself.
        for (const std::string &entry : entries)
            list_.Add(entry);
        grid.SetBounds(0, 0, 255, 160);
        grid.SetFont(gdi::TFont{}); // the editor's font; the grid draws in whatever it is given
        // This must come before SetExtFileList, which refuses a list with an error box while the
        // internal one is in use.
        grid.SetUseInternalList(false);
        grid.SetExtFileList(&list_);
    }

    // The cell's pixels from its top-left corner.
    static std::string CellPixels(TBmpGrid &grid, int col, int row, int width, int height)
    {
        // The rectangle is taken before the painting, so a test whose first painting changes the
        // layout paints once beforehand.
        const gdi::TRect cell = grid.CellRect(col, row);
        return support::Ascii(Painted(grid).Image(), QRect(cell.Left, cell.Top, width, height), GlyphColors());
    }

    // The grid holds a pointer to this list. As a fixture member it outlives the grids, which are
    // locals of the test bodies.
    rtl::TStringList list_;
};

TEST_F(BmpGridDraw, PictureOnePixelWiderWithItsTransparentColourAsBackground)
{
    // The bottom-left pixel, G, names the transparent colour. The four columns are drawn as five
    // by repeating the second: BGGR becomes B, G, G, G, R, and the three G show the background, H
    // in the selected row and a dot in the other.
    WriteGlyph("c/glyphs/p.bmp", {"RRBG",
                                  "BGGR",
                                  "GRBR"});
    TBmpGrid grid;
    Show(grid, {"C:\\glyphs\\p.bmp", "C:\\glyphs\\p.bmp"});
    // Row 0 is selected across both columns, so one painting shows the same picture on the
    // highlight and on the plain background.
    grid.SetSelection({0, 0, 1, 0});
    EXPECT_PICTURE(CellPixels(grid, 0, 0, 9, 5), ("HHHHHHHHH\n"
                                                  "HHRRRBHHH\n"
                                                  "HHBHHHRHH\n"
                                                  "HHHRRBRHH\n"
                                                  "HHHHHHHHH"));
    EXPECT_PICTURE(CellPixels(grid, 0, 1, 9, 5), (".........\n"
                                                  "..RRRB...\n"
                                                  "..B...R..\n"
                                                  "...RRBR..\n"
                                                  "........."));
}

TEST_F(BmpGridDraw, SixteenBySixteenCoversSeventeenColumnsAndSixteenRows)
{
    Picture rows(16, std::string(16, 'B'));
    // A bottom-left pixel of its own colour makes K transparent. With B there too, the whole
    // picture would be transparent and nothing could be measured.
    rows[15][0] = 'K';
    WriteGlyph("c/glyphs/p.bmp", rows);
    TBmpGrid grid;
    Show(grid, {"C:\\glyphs\\p.bmp", "C:\\glyphs\\p.bmp"});
    // Selecting row 1 keeps the highlight out of row 0, the one measured.
    grid.SetSelection({0, 1, 1, 1});
    const QStringList cell = QString::fromStdString(CellPixels(grid, 0, 0, 30, 20)).split('\n');
    // The starting values lie outside the 30 by 20 sample, so the first B found replaces them, and
    // a picture that was not drawn fails the checks below.
    int left = 99, right = -1, top = 99, bottom = -1;
    for (int y = 0; y < cell.size(); ++y) {
        for (int x = 0; x < cell[y].size(); ++x) {
            if (cell[y][x] == 'B') {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    EXPECT_EQ(left, 2);
    EXPECT_EQ(right, 18);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(bottom, 16);
    // Sample row 16 is the picture's last row, 1 + 15, and column 2 its first. The B pixels above
    // it are what put the left edge at 2.
    EXPECT_EQ(cell[16][2], '.'); // the transparent bottom-left pixel
}

TEST_F(BmpGridDraw, SecondColumnShowsTheNameAfterTheLastBackslashOrColon)
{
    TBmpGrid grid;
    // The first entry is there to take the selection, so that the four rows compared share the
    // same unselected colours. Rows 1 to 3 differ in their path but must all read ok.bmp.
    Show(grid, {"selected.bmp", "C:\\glyphs\\ok.bmp", "D:ok.bmp", "ok.bmp", "C:\\glyphs\\other.bmp"});
    grid.SetSelection({0, 0, 1, 0});
    const std::string bare = CellPixels(grid, 1, 3, 60, 20);
    EXPECT_EQ(CellPixels(grid, 1, 1, 60, 20), bare);
    EXPECT_EQ(CellPixels(grid, 1, 2, 60, 20), bare);
    // A different name must give different pixels, or the equalities above could hold without the
    // name being drawn.
    EXPECT_NE(CellPixels(grid, 1, 4, 60, 20), bare);
    EXPECT_NE(bare.find_first_not_of(".\n"), std::string::npos); // some text is there
}

// The name as a bare canvas draws it at (2, 1) of a cell of its own: the
// grid's font, the cell's background and text colour, clipped to the cell.
QImage NameAlone(const TBmpGrid &grid, const gdi::TRect &cell, const std::string &name, bool selected)
{
    gdi::TBitmap expected;
    expected.SetWidth(cell.Width());
    expected.SetHeight(cell.Height());
    gdi::TCanvas &canvas = expected.Canvas();
    canvas.Font = grid.Font();
    if (selected)
        canvas.Font.Color = gdi::ColorToRGB(gdi::clHighlightText);
    canvas.Brush.SetColor(selected ? gdi::ColorToRGB(gdi::clHighlight) : gdi::clSilver);
    canvas.TextRect(gdi::Rect(0, 0, cell.Width(), cell.Height()), 2, 1, name);
    return expected.Image();
}

TEST_F(BmpGridDraw, NameSitsAtTheCellsCornerInItsColoursAndIsClipped)
{
    // Forty wide letters cannot fit the 50 pixels set below, so the name has to be clipped.
    const std::string wide(40, 'W');
    TBmpGrid grid;
    // One row cuts the name after a backslash and is selected, the other cuts it after a colon and
    // is not. Both must match the same name drawn alone in their own colours.
    Show(grid, {"C:\\glyphs\\" + wide + ".bmp", "D:" + wide + ".bmp"});
    grid.SetDefaultColWidth(50);
    grid.SetSelection({0, 0, 1, 0});
    const gdi::TBitmap &surface = Painted(grid);
    for (int row = 0; row < 2; ++row) {
        const gdi::TRect cell = grid.CellRect(1, row);
        ASSERT_GT(cell.Width(), 0);
        EXPECT_EQ(surface.Image().copy(cell.Left, cell.Top, cell.Width(), cell.Height()),
                  NameAlone(grid, cell, wide + ".bmp", row == 0))
            << row;
        // Nothing of the name runs past the cell.
        const std::string background = support::Rows(std::vector<std::string>(cell.Height(), std::string(20, '.')));
        // The strip starts at the cell's right edge. In row 0 it also shows that the highlight
        // ends there.
        EXPECT_PICTURE(support::Ascii(surface.Image(), QRect(cell.Right, cell.Top, 20, cell.Height()), GlyphColors()),
                       background);
    }
}

TEST_F(BmpGridDraw, PaintingReadsOnlyTheFilesOfVisibleCells)
{
    TBmpGrid grid;
    Show(grid, {});
    // The list was attached empty, so the rows must be recounted before row 2000 can become the
    // top one.
    AddNumbered(list_, 3000, "missing");
    grid.UpdateRowCount();
    grid.SetTopRow(2000);
    Painted(grid);
    const int shown = grid.VisibleRowCount() + 1; // and the row cut at the bottom
    EXPECT_GT(grid.DrawFailureCount(), 0);
    // No entry names an existing file, so each read counts as a failure. Reading the whole list
    // would give 3000 of them instead of about a screenful.
    EXPECT_LE(grid.DrawFailureCount(), shown);
    // The number in the name shows that the failures come from the scrolled position and not from
    // the start of the list.
    EXPECT_NE(grid.LastDrawFailure().find("missing20"), std::string::npos);
}

TEST_F(BmpGridDraw, BrokenFileShowsAMarkAndRaisesNoErrorBox)
{
    // The scan lists folders too, so this one becomes an entry that cannot be loaded as a bitmap.
    QDir(QString::fromStdString(Host("c/glyphs"))).mkdir("folder.bmp");
    QFile corrupt(QString::fromStdString(Host("c/glyphs/corrupt.bmp")));
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    corrupt.write("BM not really a bitmap");
    corrupt.close();
    TBmpGrid grid;
    grid.SetDirectory("C:\\glyphs");
    grid.SetInitFileList(true);
    grid.SetBounds(0, 0, 255, 160);
    // The scan sorts corrupt.bmp into row 0 and folder.bmp into row 1. Selecting row 1 leaves the
    // mark in row 0 on the plain background.
    grid.SetSelection({0, 1, 1, 1});
    EXPECT_PICTURE(CellPixels(grid, 0, 0, 11, 13), ("...........\n"
                                                    "..ggggggggg\n"
                                                    "..g.......g\n"
                                                    "..g.......g\n"
                                                    "..g.R...R.g\n"
                                                    "..g..R.R..g\n"
                                                    "..g...R...g\n"
                                                    "..g..R.R..g\n"
                                                    "..g.R...R.g\n"
                                                    "..g.......g\n"
                                                    "..g.......g\n"
                                                    "..ggggggggg\n"
                                                    "..........."));
    const int failures = grid.DrawFailureCount();
    EXPECT_EQ(failures, 2); // corrupt.bmp and folder.bmp, each drawn once
    Painted(grid);
    // A failure is not remembered: the second painting tries both files again, and the count goes
    // from 2 to 4.
    EXPECT_EQ(grid.DrawFailureCount(), 2 * failures);
    EXPECT_FALSE(grid.LastDrawFailure().empty());
    EXPECT_TRUE(errors_.messages.empty());
}

struct FitCase {
    int width;
    int cols;
    int colWidth;
};

class BmpGridFit : public GridFixture, public ::testing::WithParamInterface<FitCase> {};

TEST_P(BmpGridFit, WritingTrueFitsAtOnce)
{
    const FitCase c = GetParam();
    TBmpGrid grid;
    // The starting width differs from every expected one, so a fit that did nothing would be
    // noticed.
    grid.SetDefaultColWidth(10);
    grid.SetWidth(c.width);
    grid.SetColCount(c.cols);
    // The fit happens in this call, without a painting, and uses the width and column count set
    // before it.
    grid.SetFitToWidth(true);
    EXPECT_EQ(grid.DefaultColWidth(), c.colWidth);
}

// The expected widths agree with (width - 22) / columns, rounded down and held at 1 or more: 271
// with 2 columns gives 249 / 2 = 124, while 23 gives 1 / 2 = 0 and is raised to 1.
INSTANTIATE_TEST_SUITE_P(Widths, BmpGridFit,
                         ::testing::Values(FitCase{271, 2, 124}, FitCase{271, 8, 31}, FitCase{255, 3, 77},
                                           FitCase{24, 2, 1}, FitCase{23, 2, 1}, FitCase{10, 4, 1}));

TEST_F(BmpGridDraw, PaintingOnlyShrinksFittedColumns)
{
    TBmpGrid grid;
    Show(grid, {"a.bmp"});
    grid.SetWidth(271);
    grid.SetFitToWidth(true);
    ASSERT_EQ(grid.DefaultColWidth(), 124);
    // There is now room for (400 - 22) / 2 = 189, but a painting does not widen columns. At 200
    // they no longer fit and shrink to 178 / 2 = 89.
    grid.SetWidth(400);
    Painted(grid);
    EXPECT_EQ(grid.DefaultColWidth(), 124);
    grid.SetWidth(200);
    Painted(grid);
    EXPECT_EQ(grid.DefaultColWidth(), 89);
    grid.SetWidth(20);
    Painted(grid);
    EXPECT_EQ(grid.DefaultColWidth(), 1);

    // With fitting off, a painting leaves the columns alone, although two of 64 do not fit a width
    // of 20.
    grid.SetFitToWidth(false);
    grid.SetDefaultColWidth(64);
    Painted(grid);
    EXPECT_EQ(grid.DefaultColWidth(), 64);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        // Returning false passes the event on, so the viewport still paints while being counted.
        return false;
    }
};

TEST_F(BmpGridDraw, ColumnsAtTheirFloorDoNotRepaintForever)
{
    TBmpGrid grid;
    Show(grid, {"a.bmp", "b.bmp"});
    // Two columns do not fit here even at the floor of 1. A painting that set the width again each
    // time would ask for the next painting without end.
    grid.SetWidth(20);
    grid.SetFitToWidth(true);
    PaintCounter counter;
    grid.viewport()->installEventFilter(&counter);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // Runs the event loop long enough for repaints that the grid causes itself to arrive and be
    // counted.
    QTest::qWait(200);
    EXPECT_EQ(grid.DefaultColWidth(), 1);
    EXPECT_GE(counter.paints, 1);
    // A few paintings may come from showing the window and from the layout change, so the bound is
    // a small number and not exactly one.
    EXPECT_LE(counter.paints, 3);
}

TEST_F(BmpGridDraw, ColumnCountChangeSwitchesLayoutAtTheNextPainting)
{
    TBmpGrid grid;
    Show(grid, {});
    AddNumbered(list_, 17);
    grid.UpdateRowCount();
    Painted(grid);
    EXPECT_EQ(grid.Options(), kRowOptions);
    EXPECT_EQ(grid.RowCount(), 17);

    // The new count alone changes neither options nor rows. The next painting does both: 17
    // entries in 8 columns give 17 / 8 + 1 = 3 rows.
    grid.SetColCount(8);
    EXPECT_EQ(grid.Options(), kRowOptions);
    EXPECT_EQ(grid.RowCount(), 17);
    Painted(grid);
    EXPECT_EQ(grid.Options(), kMultiColumnOptions);
    EXPECT_EQ(grid.RowCount(), 3);
}

TEST_F(BmpGridDraw, MultiColumnCellsFollowTheEntriesRowByRow)
{
    WriteGlyph("c/glyphs/r.bmp", {"RR", "KR"});
    WriteGlyph("c/glyphs/b.bmp", {"BB", "KB"});
    TBmpGrid grid;
    grid.SetColCount(3);
    // An entry's index is row * 3 + column, so the fourth entry, index 3, lands in column 0 of row
    // 1, and the cell beside it, index 4, stays blank.
    Show(grid, {"C:\\glyphs\\r.bmp", "C:\\glyphs\\r.bmp", "C:\\glyphs\\r.bmp", "C:\\glyphs\\b.bmp"});
    grid.SetDefaultColWidth(20);
    // The selection goes to an empty cell that is not sampled, which keeps the highlight out of
    // the pictures compared.
    grid.SetSelection({2, 1, 2, 1});
    // The first painting switches the layout, so it has to happen before CellPixels asks for cell
    // rectangles.
    Painted(grid);
    EXPECT_PICTURE(CellPixels(grid, 2, 0, 6, 3), ("......\n"
                                                  "..RRR.\n"
                                                  "....R."));
    EXPECT_PICTURE(CellPixels(grid, 0, 1, 6, 3), ("......\n"
                                                  "..BBB.\n"
                                                  "....B."));
    EXPECT_PICTURE(CellPixels(grid, 1, 1, 6, 3), "......\n......\n......");
}

} // namespace
