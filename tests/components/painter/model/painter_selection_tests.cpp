// The floating selection: lift, drag, drop, paste and cut.
#include "painter_test_support.h"

using namespace painter_test;

namespace {

// The single lime pixel at (2, 2) marks the middle of the red block from (1, 1) to (3, 3), so a
// wrong offset or a wrong size of a lifted piece shows in the rows.
const std::vector<std::string> kPicture = {
    "..........",
    ".rrr......",
    ".rgr......",
    ".rrr......",
    "..........",
    "..........",
};

class PainterSelectionTest : public PainterFixture {
protected:
    // Marquee from (1, 1) to (4, 4): lifts the 3 x 3 block.
    void Lift()
    {
        Load(kPicture);
        model.SetTools(psCut);
        // The far corner of the marquee is exclusive: from 1 to 4 gives 4 - 1 = 3 pixels each way,
        // so row and column 4 stay out.
        Drag(MouseButton::Left, {{1, 1}, {3, 3}, {4, 4}});
    }
};

TEST_F(PainterSelectionTest, LiftCopiesTheMarqueeAndLeavesThePicture)
{
    Lift();
    const ToolState &s = model.State();
    EXPECT_TRUE(s.SelectionFloating);
    EXPECT_FALSE(s.SelectionMoved);
    EXPECT_EQ(s.SelectionX, 1);
    EXPECT_EQ(s.SelectionY, 1);
    EXPECT_EQ(Ascii(model.SelectionBitmap()), Rows({"rrr", "rgr", "rrr"}));
    EXPECT_EQ(Work(), Rows(kPicture));
    // The dotted not-xor frame lies on the selection's border pixels.
    EXPECT_EQ(Ascii(display.surface, 0, 0, 5, 5), Rows({".....", ".???.", ".rg?.", ".rr?.", "....."}));
}

// The box spans the press and the last move, sorted by coordinate: x 1 to 4 and y 2 to 4 make 3 x
// 2 pixels at (1, 2). The release at (8, 5) adds nothing to it.
TEST_F(PainterSelectionTest, TheMarqueeSizeComesFromTheLastFeedbackNotTheRelease)
{
    Load(kPicture);
    model.SetTools(psCut);
    model.PaintAreaMouseDown(MouseButton::Left, 4, 4);
    model.PaintAreaMouseMove(1, 2);
    model.PaintAreaMouseUp(8, 5);
    EXPECT_EQ(model.State().SelectionX, 1);
    EXPECT_EQ(model.State().SelectionY, 2);
    EXPECT_EQ(Ascii(model.SelectionBitmap()), Rows({"rgr", "rrr"}));
}

TEST_F(PainterSelectionTest, DragMovesItOnTheSurfaceOnlyAndAPressOutsideDropsIt)
{
    Lift();
    const std::string undoBefore = Ascii(model.UndoBitmap());
    // The selection keeps its distance to the pointer. Pressed at (2, 2) and moved to (7, 4), it
    // shifts by (5, 2), from (1, 1) to (6, 3).
    model.PaintAreaMouseDown(MouseButton::Left, 2, 2);
    EXPECT_EQ(display.cursors.back(), PainterCursor::Move);
    const size_t statusTexts = display.status.size();
    model.PaintAreaMouseMove(4, 3);
    model.PaintAreaMouseMove(7, 4);
    EXPECT_EQ(display.status.size(), statusTexts); // a drag shows no position
    EXPECT_TRUE(model.State().SelectionMoved);
    // The place of the first move, with its corner at (3, 2), has been painted over again, no
    // frame shows during the drag, and the lifted block still stands in the picture.
    EXPECT_EQ(Ascii(display.surface), Rows({
                                          "..........",
                                          ".rrr......",
                                          ".rgr......",
                                          ".rrr..rrr.",
                                          "......rgr.",
                                          "......rrr.",
                                      }));
    model.PaintAreaMouseUp(7, 4);
    EXPECT_EQ(display.cursors.back(), PainterCursor::Default);
    EXPECT_EQ(model.State().SelectionX, 6);
    EXPECT_EQ(model.State().SelectionY, 3);
    EXPECT_EQ(Work(), Rows(kPicture));
    EXPECT_EQ(Ascii(model.UndoBitmap()), undoBefore); // a drag takes no undo copy

    // With the marquee tool still set, the press that goes on after the merge would lift a new,
    // empty selection, and the flag tested next would be true again. The text tool draws nothing,
    // so the rows show the merge alone.
    model.SetTools(psText);
    Click(MouseButton::Left, 0, 0); // outside: merges, then goes on as a press
    EXPECT_FALSE(model.State().SelectionFloating);
    EXPECT_EQ(Work(), Rows({
                          "..........",
                          ".rrr......",
                          ".rgr......",
                          ".rrr..rrr.",
                          "......rgr.",
                          "......rrr.",
                      }));
}

// The hit test counts the line just past the selection as inside. It covers pixels 1 to 3, and 1 +
// 3 = 4 still starts a drag, on either axis.
TEST_F(PainterSelectionTest, APressOnTheRightOrBottomBorderLineStartsADrag)
{
    const std::pair<int, int> presses[] = {{4, 4}, {1, 4}, {4, 1}};
    for (auto [x, y] : presses) {
        Lift();
        model.PaintAreaMouseDown(MouseButton::Left, x, y);
        model.PaintAreaMouseMove(x + 1, y);
        model.PaintAreaMouseUp(x + 1, y);
        EXPECT_EQ(model.State().SelectionX, 2) << x << "," << y;
        EXPECT_TRUE(model.State().SelectionFloating);
    }
}

// Unlike a left press, the right one does not drag. It merges the selection where it was lifted,
// which changes no pixel, and then draws in blue from (2, 2) to (8, 2). The undo copy is therefore
// kPicture whether the merge or the press took it.
TEST_F(PainterSelectionTest, ARightPressInsideMergesAndStartsAStroke)
{
    Lift();
    model.SetBackgroundColor(gdi::clBlue);
    model.SetTools(psFreehand);
    model.PaintAreaMouseDown(MouseButton::Right, 2, 2);
    model.PaintAreaMouseMove(8, 2);
    model.PaintAreaMouseUp(8, 2);
    EXPECT_FALSE(model.State().SelectionFloating);
    EXPECT_EQ(Work(), Rows({
                          "..........",
                          ".rrr......",
                          ".rbbbbbbb.",
                          ".rrr......",
                          "..........",
                          "..........",
                      }));
    EXPECT_EQ(Ascii(model.UndoBitmap()), Rows(kPicture));
}

// A click without a move gives a marquee of 0 x 0 pixels at (2, 2). It floats all the same, and
// since the border lines count as inside, a press on that very point grabs it. With no pixels it
// leaves no trace on the surface, not even a frame.
TEST_F(PainterSelectionTest, AnEmptyLiftFloatsAndItsCornerStartsADrag)
{
    Load(kPicture);
    model.SetTools(psCut);
    Click(MouseButton::Left, 2, 2);
    EXPECT_TRUE(model.State().SelectionFloating);
    EXPECT_TRUE(model.SelectionBitmap().Empty());
    model.PaintAreaMouseDown(MouseButton::Left, 2, 2);
    model.PaintAreaMouseMove(5, 5);
    model.PaintAreaMouseUp(5, 5);
    EXPECT_TRUE(model.State().SelectionFloating);
    EXPECT_EQ(model.State().SelectionX, 5);
    EXPECT_EQ(Work(), Rows(kPicture));
    EXPECT_EQ(Ascii(display.surface), Rows(kPicture));
}

TEST_F(PainterSelectionTest, ChangingTheToolKeepsItFloatingAndDraggable)
{
    Lift();
    model.SetTools(psRectangle);
    EXPECT_TRUE(model.State().SelectionFloating);
    Drag(MouseButton::Left, {{2, 2}, {2, 4}});
    EXPECT_EQ(model.State().SelectionY, 3);
    EXPECT_TRUE(model.State().SelectionFloating);
}

TEST_F(PainterSelectionTest, PasteAtZoomThreeScrolledMergesOnTheScrollPosition)
{
    // At zoom 3 this needs 450 x 240 surface pixels, more than the 417 x 207 client area, so both
    // bars have room to scroll.
    Load(Filled(150, 80, gdi::clWhite));
    model.SetZoomfactor(3);
    model.SetScrollPositions(5, 2);
    ASSERT_EQ(model.HorzScrollBar().Position, 5);
    ASSERT_EQ(model.VertScrollBar().Position, 2);
    model.PasteSelection(Filled(10, 10, gdi::clRed));
    EXPECT_TRUE(model.State().SelectionFloating);
    // The position counts from the shown part, not from the picture: 0 here stands for picture
    // column 5, as the merge adds the scroll position.
    EXPECT_EQ(model.State().SelectionX, 0);
    EXPECT_EQ(Work(), Ascii(Filled(150, 80, gdi::clWhite)));
    // Shown 1:1 at the surface's top-left, not scaled: red inside the frame,
    // the zoomed white cells right of it and below it.
    EXPECT_EQ(Ascii(display.surface, 1, 1, 8, 8), Ascii(Filled(8, 8, gdi::clRed)));
    EXPECT_EQ(Ascii(display.surface, 10, 0, 20, 30), Ascii(Filled(20, 30, gdi::clWhite)));
    EXPECT_EQ(Ascii(display.surface, 0, 10, 30, 20), Ascii(Filled(30, 20, gdi::clWhite)));
    // The paste already shows the selection yet leaves it floating; this paint merges it.
    model.PaintAreaPaint();
    // The region starts one pixel up and left of (5, 2), so the white margin proves that the block
    // is 10 x 10 pixels and not scaled by 3.
    EXPECT_EQ(Ascii(model.WorkBitmap(), 4, 1, 12, 12), Rows({
                                                          "............",
                                                          ".rrrrrrrrrr.",
                                                          ".rrrrrrrrrr.",
                                                          ".rrrrrrrrrr.",
                                                          ".rrrrrrrrrr.",
                                                          ".rrrrrrrrrr.",
                                                          ".rrrrrrrrrr.",
                                                          ".rrrrrrrrrr.",
                                                          ".rrrrrrrrrr.",
                                                          ".rrrrrrrrrr.",
                                                          ".rrrrrrrrrr.",
                                                          "............",
                                                      }));
}

// The picture shown 1:1 is what a press hits; the drag moves it by cells.
TEST_F(PainterSelectionTest, APastedSelectionAtZoomThreeIsHitAsShownAndDraggedByCells)
{
    Load(Filled(20, 10, gdi::clWhite));
    model.SetZoomfactor(3);
    model.SetTools(psText);
    model.PasteSelection(Filled(4, 4, gdi::clRed));
    model.PaintAreaMouseDown(MouseButton::Left, 3, 3); // snapped to (5, 5): outside the 4 x 4
    EXPECT_FALSE(model.State().SelectionFloating);
    model.PaintAreaMouseUp(3, 3);

    model.PasteSelection(Filled(4, 4, gdi::clBlue));
    model.PaintAreaMouseDown(MouseButton::Left, 1, 1); // snapped to (2, 2): inside
    ASSERT_TRUE(model.State().SelectionFloating);
    model.PaintAreaMouseMove(7, 1); // two cells to the right
    model.PaintAreaMouseUp(7, 1);
    EXPECT_EQ(model.State().SelectionX, 2);
    EXPECT_EQ(model.State().SelectionY, 0);
    EXPECT_EQ(Ascii(display.surface, 6, 1, 4, 2), Rows({"bbbb", "bbbb"})); // inside its frame
    model.PaintAreaPaint();
    EXPECT_EQ(Ascii(model.WorkBitmap(), 0, 0, 7, 5), Rows({
                                                         "rrbbbb.",
                                                         "rrbbbb.",
                                                         "rrbbbb.",
                                                         "rrbbbb.",
                                                         ".......",
                                                     }));
}

// Above zoom 1 the selection works in whole cells: the marquee from the centre
// of cell (1, 1) to that of (4, 3) lifts 3 x 2 bitmap pixels, the selection
// is shown 1:1 from the corner of the cell where it will merge, and a drag by
// one cell moves it by one pixel.
TEST_F(PainterSelectionTest, AtZoomTwoTheSelectionMapsToWholeCells)
{
    Load(kPicture);
    model.SetZoomfactor(2);
    model.SetTools(psCut);
    Drag(MouseButton::Left, {{2, 3}, {9, 7}});
    EXPECT_EQ(model.State().SelectionX, 1);
    EXPECT_EQ(model.State().SelectionY, 1);
    EXPECT_EQ(Ascii(model.SelectionBitmap()), Rows({"rrr", "rgr"}));
    // Two scales share this region. Rows 2 and 3 show the 3 x 2 selection at columns 2 to 4 in its
    // own size; around it each bitmap pixel takes 2 x 2, so the lime pixel (2, 2) appears at
    // columns 4 and 5 of rows 4 and 5.
    EXPECT_EQ(Ascii(display.surface, 0, 0, 10, 6), Rows({
                                                       "..........",
                                                       "..........",
                                                       "..???rrr..", // the frame's top edge
                                                       "..rgrrrr..",
                                                       "..rrggrr..",
                                                       "..rrggrr..",
                                                   }));

    model.PaintAreaMouseDown(MouseButton::Left, 7, 7); // cell (3, 3): outside the shown picture
    EXPECT_FALSE(model.State().SelectionFloating);
    model.PaintAreaMouseUp(7, 7);
    EXPECT_EQ(Work(), Rows(kPicture));

    Drag(MouseButton::Left, {{2, 3}, {9, 7}});
    model.PaintAreaMouseDown(MouseButton::Left, 4, 3); // inside: snapped to (5, 3)
    ASSERT_TRUE(model.State().SelectionFloating);
    model.PaintAreaMouseMove(6, 3); // one cell to the right
    EXPECT_EQ(Ascii(display.surface, 0, 0, 10, 6), Rows({
                                                       "..........",
                                                       "..........",
                                                       "..rrrrrr..",
                                                       "..rrrgrr..",
                                                       "..rrggrr..",
                                                       "..rrggrr..",
                                                   }));
    model.PaintAreaMouseUp(6, 3);
    model.PaintAreaPaint();
    // The selection merges at (2, 1) over the original, so row 2 reads r, r, g, r from column 1,
    // and row 3, which the 3 x 2 selection does not reach, stays unchanged.
    EXPECT_EQ(Work(), Rows({
                          "..........",
                          ".rrrr.....",
                          ".rrgr.....",
                          ".rrr......",
                          "..........",
                          "..........",
                      }));
}

struct CutCase {
    const char *Name;
    bool DragFirst;
    std::vector<std::string> Expected;
};

// The cut fills with the background colour while SelectionMoved is false, when the selection still
// lies over its source. After a drag it just drops the floating copy, and the original block
// stays.
TEST_F(PainterSelectionTest, CutLeavesAHoleOnlyWhereItWasLifted)
{
    const CutCase cases[] = {
        {"right after the lift", false,
         {"..........", ".bbb......", ".bbb......", ".bbb......", "..........", ".........."}},
        {"after a drag", true, kPicture},
    };
    for (const CutCase &c : cases) {
        Lift();
        model.SetBackgroundColor(gdi::clBlue);
        if (c.DragFirst)
            Drag(MouseButton::Left, {{2, 2}, {7, 3}});
        // Read just before the cut, so the check below shows that the cut itself takes no undo
        // copy.
        const std::string undo = Ascii(model.UndoBitmap());
        const QImage cut = model.CutSelection();
        EXPECT_EQ(Ascii(cut), Rows({"rrr", "rgr", "rrr"})) << c.Name;
        EXPECT_EQ(Work(), Rows(c.Expected)) << c.Name;
        EXPECT_EQ(Ascii(display.surface), Rows(c.Expected)) << c.Name;
        EXPECT_EQ(Ascii(model.UndoBitmap()), undo) << c.Name;
        EXPECT_FALSE(model.State().SelectionFloating);
        EXPECT_FALSE(model.State().SelectionMoved);
        model.SetBackgroundColor(gdi::clBlack);
    }
}

TEST_F(PainterSelectionTest, CutOfAPastedSelectionOnlyRemovesIt)
{
    Load(kPicture); // nothing lifted or dragged since construction
    model.SetBackgroundColor(gdi::clBlue);
    model.PasteSelection(Filled(2, 2, gdi::clLime));
    // A paste sets the flag at once, as its pixels were not taken from the picture; without it the
    // cut would fill a blue hole at (0, 0).
    EXPECT_TRUE(model.State().SelectionMoved);
    EXPECT_FALSE(model.CutSelection().isNull());
    EXPECT_EQ(Work(), Rows(kPicture));
    EXPECT_EQ(Ascii(display.surface), Rows(kPicture));
}

TEST_F(PainterSelectionTest, PastingOverAFloatingSelectionMergesItFirst)
{
    Lift();
    model.PasteSelection(Filled(1, 1, gdi::clBlue));
    // The merge puts the lifted block back where it came from, so picture and undo copy are alike;
    // the blue pixel floats at (0, 0) until the paint.
    EXPECT_EQ(Ascii(model.UndoBitmap()), Rows(kPicture));
    model.PaintAreaPaint();
    EXPECT_EQ(Ascii(model.WorkBitmap(), 0, 0, 3, 2), Rows({"b..", ".rr"}));
}

// A 6 x 6 selection at zoom 4 covers grid lines. The grid of the last redraw
// was drawn in copy mode before a paste, in not-xor mode (inverted lines,
// crossings inverted twice) before a lift; either way the cells a drag leaves
// must look as they did before the selection came.
struct GridDragCase {
    const char *Name;
    // Picks how the selection comes about, by a marquee or a paste, and with it the mode of the
    // grid it covers.
    bool Lifted;
};

class PainterGridDragTest : public PainterFixture, public ::testing::WithParamInterface<GridDragCase> {};

TEST_P(PainterGridDragTest, TheCellsADragLeavesGetTheirGridLinesBack)
{
    QImage picture = Filled(16, 12, gdi::clWhite);
    // The blue cell spans surface columns 4 to 7 of the top rows, partly under the selection at
    // (0, 0), so more than white has to come back.
    picture.setPixel(1, 0, gdi::ToQRgb(gdi::clBlue));
    picture.setPixel(5, 6, gdi::ToQRgb(gdi::clRed));
    Load(picture);
    model.SetGrid(true);
    model.SetZoomfactor(4);
    if (GetParam().Lifted) {
        model.SetTools(psText);
        Click(MouseButton::Left, 60, 44); // its redraw leaves the grid as the lift's will
    }
    const QImage before = display.surface.Image();
    if (GetParam().Lifted) {
        model.SetTools(psCut);
        Drag(MouseButton::Left, {{1, 1}, {25, 25}}); // cells (0, 0) to (6, 6)
    } else {
        model.PasteSelection(Filled(6, 6, gdi::clYellow));
    }
    ASSERT_EQ(model.SelectionBitmap().Width(), 6);

    // Press in cell (0, 0), then two moves: both the starting place and the stop in between, at
    // surface (20, 12), must be restored.
    model.PaintAreaMouseDown(MouseButton::Left, 1, 1);
    model.PaintAreaMouseMove(21, 13); // to cell (5, 3)
    model.PaintAreaMouseMove(41, 29); // to cell (10, 7)
    // Everything but the selection's last place, (40, 28) to (46, 34).
    auto hideLastPlace = [](QImage image) {
        // Works on a copy and paints the same 6 x 6 square gray in both images; it is the one area
        // where they may differ.
        for (int y = 28; y < 34; ++y)
            for (int x = 40; x < 46; ++x)
                image.setPixel(x, y, gdi::ToQRgb(gdi::clGray));
        return image;
    };
    EXPECT_EQ(Ascii(hideLastPlace(display.surface.Image())), Ascii(hideLastPlace(before)));
}

const GridDragCase kGridDrags[] = {{"pasted", false}, {"lifted", true}};

INSTANTIATE_TEST_SUITE_P(Selections, PainterGridDragTest, ::testing::ValuesIn(kGridDrags),
                         CaseName<GridDragCase>);

} // namespace
