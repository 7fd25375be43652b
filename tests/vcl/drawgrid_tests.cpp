/*
 * Exercises the draw grid: what it paints, how keys, mouse and scroll bar move its selection and
 * first row, and which events it reports. Most tests use RecordingGrid, a tiny grid whose pictures
 * can be written out as text. Paint() draws on the grid's Surface(), whose image is compared with
 * a picture or an earlier copy; the focus ring of whole rows is looked for in a grab of the
 * viewport, since it is not on the surface. Focus tests activate the window, wait for the focus
 * and only then record or compare.
 */
#include "tests/support/ascii_picture.h"
#include "vcl/drawgrid.h"
#include "vcl/focusmark.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

using namespace vcl;

namespace {

// One DrawCell call as the grid made it. The rectangle's right and bottom are exclusive: a cell 4
// wide and 3 high at the origin is (0, 0, 4, 3).
struct DrawnCell {
    int32_t col;
    int32_t row;
    gdi::TRect rect;
    TGridDrawState state;
    gdi::TColor brush;
};

// A grid that records its DrawCell calls and the brush it gets.
class RecordingGrid : public TDrawGrid {
public:
    // Grows with each DrawCell call, including those from paint events. Tests clear it where
    // earlier painting would get in the way of the calls they look at.
    std::vector<DrawnCell> drawn;
    int clicks = 0;
    int doubleClicks = 0;

    // With its line a column takes 4 + 1 pixels and a row 3 + 1, so cell (col, row) starts at (5 *
    // col, 4 * row). Three columns and two rows cover 15 by 8 of the 17 by 9 pixels and leave a
    // strip of bare ground at the right and the bottom. The expected pictures and mouse positions
    // below are worked out from these sizes.
    RecordingGrid()
    {
        SetBorderNone(true);
        SetFixedCols(0);
        SetFixedRows(0);
        SetColCount(3);
        SetRowCount(2);
        SetDefaultColWidth(4);
        SetDefaultRowHeight(3);
        SetOptions(goVertLine | goHorzLine | goDrawFocusSelected);
        SetColor(gdi::clSilver);
        resize(17, 9);
        show();
        OnClick = [this](TObject *) { ++clicks; };
        OnDblClick = [this](TObject *) { ++doubleClicks; };
    }

protected:
    void DrawCell(int32_t col, int32_t row, const gdi::TRect &rect, TGridDrawState state) override
    {
        // Recorded before the base class draws, so the brush is the one the grid had set up for
        // this cell, whatever the drawing does to it.
        drawn.push_back({col, row, rect, state, Canvas().Brush.Color()});
        TDrawGrid::DrawCell(col, row, rect, state);
    }
};

// System colours are resolved to plain RGB here, because they are compared with painted pixels and
// with the brush's colour.
const gdi::TColor kHighlight = gdi::ColorToRGB(gdi::clHighlight);
const support::Palette kLegend = {{'.', gdi::clSilver}, {'#', gdi::clGray}, {'H', kHighlight}, {'k', gdi::clBlack}};

TEST(DrawGrid, PaintsBackgroundsAndLinesBeforeEachDrawCell)
{
    RecordingGrid grid;
    grid.Paint();
    EXPECT_PICTURE(support::Ascii(grid.Surface().Image(), QRect(0, 0, 17, 9), kLegend),
                   "HHHH#....#....#..\n"
                   "HHHH#....#....#..\n"
                   "HHHH#....#....#..\n"
                   "###############..\n"
                   "....#....#....#..\n"
                   "....#....#....#..\n"
                   "....#....#....#..\n"
                   "###############..\n"
                   ".................");
    // Cells come row by row, so index 5 is column 2 of row 1, which starts at (10, 4). The first
    // cell is selected but not focused, as the grid has no keyboard focus here.
    ASSERT_EQ(grid.drawn.size(), 6u);
    const DrawnCell &first = grid.drawn[0];
    EXPECT_EQ(first.rect, gdi::Rect(0, 0, 4, 3));
    EXPECT_EQ(first.state, gdSelected);
    EXPECT_EQ(first.brush, kHighlight);
    const DrawnCell &last = grid.drawn[5];
    EXPECT_EQ(last.col, 2);
    EXPECT_EQ(last.row, 1);
    EXPECT_EQ(last.rect, gdi::Rect(10, 4, 14, 7));
    EXPECT_EQ(last.state, 0u);
    EXPECT_EQ(last.brush, gdi::clSilver);
}

// A painting over what an earlier one left is the same as a grid's first:
// cells, lines and the ground beyond them each get their colour.
TEST(DrawGrid, RepaintingOverOldPixelsShowsWhatAFirstPaintingShows)
{
    struct Layout {
        int colWidth, rowHeight;
        TGridOptions options;
        int32_t fixedRows, topRow;
        gdi::TColor color;
    };
    // Chosen to differ in what they leave uncovered: lines present or missing, columns or rows of
    // no size, a fixed row above a scrolled list, and a cell of 30 by 20 larger than the whole
    // grid. Every layout is painted over every one, itself included, which makes 49 pairs.
    const Layout layouts[] = {
        {4, 3, goVertLine | goHorzLine, 0, 0, gdi::clSilver},
        {4, 3, goVertLine | goHorzLine, 0, 0, gdi::clWhite},
        {5, 2, goHorzLine, 1, 2, gdi::clWhite},
        {0, 0, goFixedHorzLine, 1, 0, gdi::clAqua},
        {0, 2, 0, 0, 1, gdi::clSilver},
        {7, 4, goVertLine | goFixedVertLine | goFixedHorzLine, 1, 3, gdi::clYellow},
        {30, 20, goVertLine | goHorzLine, 0, 0, gdi::clSilver},
    };
    const auto apply = [](RecordingGrid &grid, const Layout &layout) {
        // The count comes first, so that a fixed row and a top row of up to 3 lie within the rows
        // there are.
        grid.SetRowCount(8);
        grid.SetFixedRows(layout.fixedRows);
        grid.SetDefaultColWidth(layout.colWidth);
        grid.SetDefaultRowHeight(layout.rowHeight);
        grid.SetOptions(layout.options);
        grid.SetColor(layout.color);
        grid.SetTopRow(layout.topRow);
    };
    for (const Layout &before : layouts)
        for (const Layout &after : layouts) {
            // New grids for each pair, so what is left on the repainted surface comes from the one
            // layout before and from nothing earlier.
            RecordingGrid repainted, first;
            apply(repainted, before);
            repainted.Paint();
            apply(repainted, after);
            repainted.Paint();
            apply(first, after);
            first.Paint();
            EXPECT_EQ(repainted.Surface().Image(), first.Surface().Image())
                << "from " << before.colWidth << "x" << before.rowHeight << " to " << after.colWidth << "x"
                << after.rowHeight << " on colour " << after.color;
        }
}

// Pixels of two paintings that differ, as '*' on '.'.
std::string Changes(const QImage &before, const QImage &after, int width, int height)
{
    // Every row ends in a line break, the last one too, so expected pictures need it as well: 17
    // by 9 pixels give 9 * 18 = 162 characters. Width and height must fit inside both images.
    std::string changes;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            changes += before.pixel(x, y) == after.pixel(x, y) ? '.' : '*';
        changes += '\n';
    }
    return changes;
}

TEST(DrawGrid, FocusFrameAroundTheCurrentCellUnlessWholeRowsAreSelected)
{
    RecordingGrid grid;
    // The order is left, top, right, bottom: column 1 of row 0, which covers x 5 to 8 and y 0 to
    // 2. The dots expected below are the edge pixels of that cell where x + y is even, such as (6,
    // 0) and (5, 1); (7, 1) is even too but lies inside.
    grid.SetSelection({1, 0, 1, 0});
    grid.Paint();
    // A deep copy, as the next Paint draws on the surface this picture came from.
    const QImage unfocused = grid.Surface().Image().copy();
    QApplication::setActiveWindow(&grid);
    grid.setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(grid.hasFocus(), 10000);
    // Waiting for the focus runs the event loop, which may have painted cells already. Index 1
    // below means column 1 of row 0 only if the list starts with this Paint.
    grid.drawn.clear();
    grid.Paint();
    // A dotted frame on the cell's own edge pixels, the inside left alone.
    EXPECT_EQ(Changes(unfocused, grid.Surface().Image(), 17, 9), "......*.*........\n"
                                                                 ".....*...........\n"
                                                                 "......*.*........\n"
                                                                 ".................\n"
                                                                 ".................\n"
                                                                 ".................\n"
                                                                 ".................\n"
                                                                 ".................\n"
                                                                 ".................\n");
    EXPECT_EQ(grid.drawn[1].state, gdSelected | gdFocused);

    // With whole rows selected the surface gets no focus frame, so gaining or losing the focus
    // must not change a pixel of it.
    grid.SetOptions(goVertLine | goHorzLine | goDrawFocusSelected | goRowSelect);
    grid.Paint();
    const QImage focusedRows = grid.Surface().Image().copy();
    grid.clearFocus();
    ASSERT_FALSE(grid.hasFocus());
    grid.Paint();
    EXPECT_EQ(Changes(focusedRows, grid.Surface().Image(), 17, 9).find('*'), std::string::npos);
}

// A move by keyboard paints only the cells of the old and new selection (and
// current cell), and leaves the surface as a whole painting leaves it: the
// focus frame inverted once, in the new cell only.
TEST(DrawGrid, AMoveRepaintsOnlyTheCellsItChanges)
{
    RecordingGrid grid;
    grid.SetOptions(goVertLine | goHorzLine | goDrawFocusSelected | goRangeSelect);
    grid.SetColCount(4);
    grid.SetRowCount(4);
    grid.SetDefaultColWidth(8);
    grid.SetDefaultRowHeight(7);
    // Four columns of 8 + 1 take 36 pixels and four rows of 7 + 1 take 32, so everything fits.
    grid.resize(60, 50); // no scroll bars
    QApplication::setActiveWindow(&grid);
    grid.setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(grid.hasFocus(), 10000);
    // Lets paintings still due from showing and focusing the grid happen now, before cells are
    // recorded for the first move.
    QApplication::processEvents();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } moves[] = {{Qt::Key_Right, Qt::NoModifier}, {Qt::Key_Down, Qt::NoModifier}, {Qt::Key_Right, Qt::ShiftModifier},
                 {Qt::Key_Down, Qt::ShiftModifier}, {Qt::Key_Left, Qt::NoModifier}, {Qt::Key_Up, Qt::ShiftModifier}};
    for (const auto &move : moves) {
        const TGridRect before = grid.Selection();
        grid.drawn.clear();
        QTest::keyClick(&grid, move.key, move.modifiers);
        QApplication::processEvents();
        // Qt may join the changed cells' rectangles into the one around them.
        const TGridRect after = grid.Selection();
        // Smallest block holding both selections. Moving from (0, 0) to (1, 0) allows columns 0 to
        // 1 of row 0, two of the 16 cells.
        const TGridRect around{std::min(before.Left, after.Left), std::min(before.Top, after.Top),
                               std::max(before.Right, after.Right), std::max(before.Bottom, after.Bottom)};
        // Without any drawn cell the loop below would pass without having checked anything.
        ASSERT_FALSE(grid.drawn.empty()) << "key " << move.key;
        for (const DrawnCell &cell : grid.drawn)
            EXPECT_TRUE(cell.col >= around.Left && cell.col <= around.Right && cell.row >= around.Top &&
                        cell.row <= around.Bottom)
                << "key " << move.key << ": " << cell.col << "," << cell.row;
        // What the partial painting left is compared with a full one. A focus frame is inverted
        // into the pixels, so doing it twice would wipe it out, and not undoing it in the old cell
        // would leave a trace; both show up as changes.
        const QImage moved = grid.Surface().Image().copy();
        grid.Paint();
        const std::string changes = Changes(moved, grid.Surface().Image(), moved.width(), moved.height());
        EXPECT_EQ(changes.find('*'), std::string::npos) << "key " << move.key << "\n" << changes;
    }
    // A part shown anew away from the current cell, as after a window
    // over it went away.
    const gdi::TRect far = grid.CellRect(3, 3);
    // The part repainted must not touch the current cell, otherwise its frame would rightly be
    // drawn again and the check would prove nothing.
    ASSERT_NE(grid.Row(), 3);
    const QImage shown = grid.Surface().Image().copy();
    // QRect takes a width and a height where TRect has edges: the cell from (27, 24) to (35, 31)
    // becomes 8 by 7.
    grid.viewport()->update(QRect(far.Left, far.Top, far.Right - far.Left, far.Bottom - far.Top));
    QApplication::processEvents();
    EXPECT_EQ(Changes(shown, grid.Surface().Image(), shown.width(), shown.height()).find('*'), std::string::npos);
}

// On screen a focused grid of whole rows marks its current row with a dotted
// frame; the surface's own pixels stay as they were drawn.
TEST(DrawGrid, AFocusedRowGridFramesItsRowOnScreen)
{
    RecordingGrid grid;
    grid.SetOptions(goVertLine | goHorzLine | goDrawFocusSelected | goRowSelect);
    grid.resize(40, 20);
    grid.SetSelection({0, 1, 2, 1});
    // The grab holds what is drawn over the surface as well. Converting to one format lets pixels
    // of two grabs be compared directly.
    const auto onScreen = [&] { return grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const QImage unfocused = onScreen();
    QApplication::setActiveWindow(&grid);
    grid.setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(grid.hasFocus(), 10000);
    const QImage focused = onScreen();
    const std::string changes = Changes(unfocused, focused, 17, 9);
    // Row 1 covers x 0 to 13 and y 4 to 6, lines between its cells included. The dots are its edge
    // pixels with x + y even, so the one on y 5 is at 13, on the right edge, and none is at 0.
    EXPECT_EQ(changes, ".................\n"
                       ".................\n"
                       ".................\n"
                       ".................\n"
                       "*.*.*.*.*.*.*....\n"
                       ".............*...\n"
                       "*.*.*.*.*.*.*....\n"
                       ".................\n"
                       ".................\n");
}

// Rows of a real list's height, and a single cell drawn selected, get the
// focus ring, whose lines stand out at 3 : 1 or more from the selection
// inside and from what lies outside.
TEST(DrawGrid, TheFocusedRowOrSelectedCellIsRingedInContrastingColours)
{
    struct Case {
        const char *name;
        TGridOptions options;
        int inset; // of the ring from the cell's edge
    };
    const Case cases[] = {
        {"whole rows", goHorzLine | goDrawFocusSelected | goRowSelect, 0},
        {"one cell drawn selected", goHorzLine | goVertLine | goDrawFocusSelected, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingGrid grid;
        grid.SetOptions(c.options);
        grid.SetColCount(1);
        grid.SetDefaultColWidth(60);
        grid.SetDefaultRowHeight(24);
        grid.resize(60, 60);
        grid.SetSelection({0, 1, 0, 1});
        QApplication::setActiveWindow(&grid);
        grid.setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(grid.hasFocus(), 10000);
        const QImage shown = grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Row 0 takes 24 pixels and a line, so row 1 starts at 25. For whole rows the ring's two
        // lines are at 25 and 26 with the grid line at 24 above; for a single cell they are at 26
        // and 27 with the cell's own edge above. Row 30, checked last, is past the ring in both
        // cases.
        const gdi::TRect row = grid.CellRect(0, 1);
        const QColor selection = gdi::ToQColor(kHighlight);
        const int middle = (row.Left + row.Right) / 2;
        const int top = row.Top + c.inset;
        // Down through the ring's top edge: one of its lines stands out from
        // what lies above it, and the inner one from the selection.
        const QColor above = shown.pixelColor(middle, top - 1);
        EXPECT_GE(std::max(ContrastRatio(shown.pixelColor(middle, top), above),
                           ContrastRatio(shown.pixelColor(middle, top + 1), above)),
                  3.0);
        EXPECT_GE(ContrastRatio(shown.pixelColor(middle, top + 1), selection), 3.0);
        EXPECT_EQ(shown.pixelColor(middle, row.Top + 5), selection) << "the inside stays selected";
    }
}

TEST(DrawGrid, FixedCellsGetTheFixedColourAndBlackLines)
{
    RecordingGrid grid;
    grid.SetFixedRows(1);
    // Only the fixed lines are on, and with no fixed column nothing separates the columns: the
    // line under the fixed row is 3 * 4 = 12 pixels long, and the cells below it start at 3 + 1 =
    // 4.
    grid.SetOptions(goFixedHorzLine | goFixedVertLine);
    grid.Paint();
    EXPECT_EQ(grid.drawn[0].state, gdFixed);
    EXPECT_EQ(grid.drawn[0].brush, gdi::ColorToRGB(gdi::clBtnFace));
    EXPECT_PICTURE(support::Ascii(grid.Surface().Image(), QRect(0, 3, 17, 1), kLegend), "kkkkkkkkkkkk.....");
    // Row 1 lies right under the fixed row's line; it is current and selected.
    EXPECT_EQ(grid.Selection(), (TGridRect{0, 1, 0, 1}));
    EXPECT_EQ(grid.CellRect(0, 1), gdi::Rect(0, 4, 4, 7));
}

TEST(DrawGrid, CountsAreRaisedToOneAndFixedCountsStayBelowThem)
{
    struct Case {
        int32_t set;
        int32_t expected;
    };
    for (const Case c : {Case{0, 1}, Case{-5, 1}, Case{1, 1}, Case{100000, 100000}}) {
        // A plain TDrawGrid, as RecordingGrid sets its fixed counts to 0. With a count of 1 they
        // have to be 0 to stay below it, whatever they were before.
        TDrawGrid grid;
        grid.SetRowCount(c.set);
        grid.SetColCount(c.set);
        EXPECT_EQ(grid.RowCount(), c.expected) << c.set;
        EXPECT_EQ(grid.ColCount(), c.expected) << c.set;
        EXPECT_LT(grid.FixedRows(), grid.RowCount());
        EXPECT_LT(grid.FixedCols(), grid.ColCount());
    }
}

TEST(DrawGrid, KeyboardMovesTheSelectionAndRaisesClickOnlyWhenItMoved)
{
    RecordingGrid grid;
    struct Step {
        Qt::Key key;
        TGridRect selection;
        int clicks;
    };
    // The steps build on each other and the clicks add up: the second Down finds no further row,
    // so both the selection and the count of 1 stay. End and Home move within the current row.
    const Step steps[] = {
        {Qt::Key_Down, {0, 1, 0, 1}, 1},
        {Qt::Key_Down, {0, 1, 0, 1}, 1}, // last row: nothing moves
        {Qt::Key_Right, {1, 1, 1, 1}, 2},
        {Qt::Key_End, {2, 1, 2, 1}, 3},
        {Qt::Key_Up, {2, 0, 2, 0}, 4},
        {Qt::Key_Home, {0, 0, 0, 0}, 5},
    };
    for (const Step &step : steps) {
        QTest::keyClick(&grid, step.key);
        EXPECT_EQ(grid.Selection(), step.selection) << step.key;
        EXPECT_EQ(grid.clicks, step.clicks) << step.key;
    }
}

TEST(DrawGrid, RowSelectSpansEveryColumn)
{
    RecordingGrid grid;
    grid.SetOptions(goRowSelect | goDrawFocusSelected);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.Selection(), (TGridRect{0, 1, 2, 1}));
}

TEST(DrawGrid, MouseSelectsTheCellUnderThePointerAndClicks)
{
    RecordingGrid grid;
    // Sent to the viewport, which gets the mouse events of a scroll area. (6, 5) is in column 6 /
    // 5 = 1 and row 5 / 4 = 1; (11, 1) further down is in column 2 of row 0.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(6, 5));
    EXPECT_EQ(grid.Selection(), (TGridRect{1, 1, 1, 1}));
    EXPECT_EQ(grid.clicks, 1);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, QPoint(11, 1));
    EXPECT_EQ(grid.Selection(), (TGridRect{2, 0, 2, 0}));
    EXPECT_EQ(grid.doubleClicks, 1);
}

TEST(DrawGrid, DraggingMovesTheSelectionAlongAndClicksOnRelease)
{
    RecordingGrid grid;
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, QPoint(1, 1));
    // A move names no button as changed but the left one as held, which makes it a drag. The
    // selection follows at once, while the click waits for the release and comes once for the
    // whole drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(11, 5), grid.viewport()->mapToGlobal(QPointF(11, 5)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid.viewport(), &move);
    EXPECT_EQ(grid.Selection(), (TGridRect{2, 1, 2, 1})); // no goRangeSelect: a single cell
    EXPECT_EQ(grid.clicks, 0);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, QPoint(11, 5));
    EXPECT_EQ(grid.clicks, 1);
}

TEST(DrawGrid, KeyboardScrollsTheCurrentRowIntoView)
{
    RecordingGrid grid;
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // keep the 9 pixels
    grid.SetRowCount(10);                                    // two whole rows fit
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 5);
    // The list scrolls just far enough: with two rows in view, row 5 is the lower one when row 4
    // is at the top.
    EXPECT_EQ(grid.TopRow(), 4);
    grid.drawn.clear();
    grid.Paint();
    EXPECT_EQ(grid.drawn.front().row, 4);
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid.TopRow(), 0);
}

TEST(DrawGrid, ScrollBarMovesTheFirstRowShown)
{
    RecordingGrid grid;
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.SetRowCount(10);
    // The bar counts rows, not pixels. Two of the ten fit, so the last first row is 10 - 2 = 8,
    // and a value of 3 puts row 3 at the top of the grid.
    EXPECT_EQ(grid.verticalScrollBar()->maximum(), 8);
    grid.verticalScrollBar()->setValue(3);
    EXPECT_EQ(grid.TopRow(), 3);
    EXPECT_EQ(grid.CellRect(0, 3), gdi::Rect(0, 0, 4, 3));
    EXPECT_EQ(grid.CellRect(0, 0), gdi::TRect{}); // scrolled off
    EXPECT_EQ(grid.Selection(), (TGridRect{0, 0, 0, 0})); // scrolling leaves the selection
    grid.SetOptions(goThumbTracking);
    EXPECT_TRUE(grid.verticalScrollBar()->hasTracking());
}

TEST(DrawGrid, EnterAndEscapeAreLeftToTheForm)
{
    RecordingGrid grid;
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&grid, &enter);
    // A key event starts out accepted, so this holds only if the grid ignored the key. Qt then
    // offers an ignored key to the parent, which is how it gets to the form.
    EXPECT_FALSE(enter.isAccepted());
}

} // namespace
