// Every drawing tool, driven by synthetic points at zoom 1 unless a case says
// otherwise, and checked pixel by pixel in the edited bitmap.
#include "painter_test_support.h"

#include "platform/rtl/random.h"

using namespace painter_test;

namespace {

const std::vector<std::string> kWhite8x6 = {
    "........", "........", "........", "........", "........", "........",
};

class PainterToolTest : public PainterFixture {};

// Whether the end point counts depends on the tool. A rectangle from (1, 1) to (5, 4) paints 5 x 4
// pixels with both ends, while an ellipse from (0, 0) to (7, 5) covers columns 0 to 6 and rows 0
// to 4. That is why a click leaves one pixel with the rectangle and none with the ellipse.
struct StrokeCase {
    const char *Name;
    TTools Tool;
    MouseButton Button;
    std::vector<std::pair<int, int>> Points; // press, moves, release
    std::vector<std::string> Expected;
};

// Black drawing colour, red background colour (so the brush is solid and red).
const StrokeCase kStrokes[] = {
    {"freehand click", psFreehand, MouseButton::Left, {{3, 2}},
     {"........", "........", "...#....", "........", "........", "........"}},
    {"line click", psLine, MouseButton::Left, {{3, 2}},
     {"........", "........", "...#....", "........", "........", "........"}},
    {"rectangle click", psRectangle, MouseButton::Left, {{3, 2}},
     {"........", "........", "...#....", "........", "........", "........"}},
    {"rounded rectangle click", psRndRectangle, MouseButton::Left, {{3, 2}},
     {"........", "........", "...#....", "........", "........", "........"}},
    {"ellipse click draws nothing", psCircle, MouseButton::Left, {{3, 2}},
     {"........", "........", "........", "........", "........", "........"}},
    {"rubber click: 2 x 2 block up and left", psRubber, MouseButton::Left, {{3, 2}},
     {"........", "..rr....", "..rr....", "........", "........", "........"}},
    {"text draws nothing", psText, MouseButton::Left, {{1, 1}, {5, 4}},
     {"........", "........", "........", "........", "........", "........"}},
    {"freehand follows the pointer", psFreehand, MouseButton::Left, {{1, 1}, {4, 1}, {4, 4}},
     {"........", ".####...", "....#...", "....#...", "....#...", "........"}},
    {"freehand right draws in the background colour", psFreehand, MouseButton::Right,
     {{1, 1}, {4, 1}}, {"........", ".rrrr...", "........", "........", "........", "........"}},
    {"freehand middle keeps the drawing colour", psFreehand, MouseButton::Middle, {{1, 1}, {4, 1}},
     {"........", ".####...", "........", "........", "........", "........"}},
    {"line, both ends painted", psLine, MouseButton::Left, {{1, 1}, {3, 2}, {5, 3}},
     {"........", ".##.....", "...##...", ".....#..", "........", "........"}},
    {"line backwards", psLine, MouseButton::Left, {{5, 3}, {1, 1}},
     {"........", ".##.....", "...##...", ".....#..", "........", "........"}},
    {"line right keeps the drawing colour", psLine, MouseButton::Right, {{1, 4}, {6, 4}},
     {"........", "........", "........", "........", ".######.", "........"}},
    {"rectangle, both end pixels included", psRectangle, MouseButton::Left, {{1, 1}, {3, 3}, {5, 4}},
     {"........", ".#####..", ".#rrr#..", ".#rrr#..", ".#####..", "........"}},
    {"rectangle dragged right to left: the same box", psRectangle, MouseButton::Left,
     {{5, 4}, {1, 1}},
     {"........", ".#####..", ".#rrr#..", ".#rrr#..", ".#####..", "........"}},
    {"rectangle dragged upwards", psRectangle, MouseButton::Right, {{1, 4}, {5, 1}},
     {"........", ".#####..", ".#rrr#..", ".#rrr#..", ".#####..", "........"}},
    {"ellipse never covers its larger column and row", psCircle, MouseButton::Left, {{0, 0}, {7, 5}},
     {"..###...", "##rrr##.", "#rrrrr#.", "##rrr##.", "..###...", "........"}},
    {"ellipse dragged backwards: the same box", psCircle, MouseButton::Left, {{7, 5}, {0, 0}},
     {"..###...", "##rrr##.", "#rrrrr#.", "##rrr##.", "..###...", "........"}},
    {"narrow rounded rectangle has square corners", psRndRectangle, MouseButton::Left,
     {{0, 0}, {3, 2}},
     {"####....", "#rr#....", "####....", "........", "........", "........"}},
    {"rounded rectangle dragged backwards: the same box", psRndRectangle, MouseButton::Right,
     {{3, 2}, {0, 0}},
     {"####....", "#rr#....", "####....", "........", "........", "........"}},
    {"rubber stroke", psRubber, MouseButton::Left, {{1, 1}, {5, 1}},
     {".rrrrr..", "rrrrrrr.", ".rrrrr..", "........", "........", "........"}}, // round caps
};

class PainterStrokeTest : public PainterFixture, public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(PainterStrokeTest, DrawsTheFigure)
{
    const StrokeCase &c = GetParam();
    Load(kWhite8x6);
    model.SetBackgroundColor(gdi::clRed);
    model.SetTools(c.Tool);
    Drag(c.Button, c.Points);
    EXPECT_EQ(Work(), Rows(c.Expected));
    EXPECT_EQ(Ascii(display.surface), Rows(c.Expected)); // the release redraws
    EXPECT_FALSE(model.State().ButtonDown);
}

INSTANTIATE_TEST_SUITE_P(Strokes, PainterStrokeTest, ::testing::ValuesIn(kStrokes),
                         CaseName<StrokeCase>);

// No background colour is set, so the brush stays hollow: the rectangle leaves the black inside
// alone and the rubber paints white. The click at (6, 1) clears columns 5 and 6 of rows 0 and 1.
TEST_F(PainterToolTest, HollowBrushDrawsOutlinesAndRubsOutWhite)
{
    Load({"########", "########", "########", "########", "########"});
    model.SetPenColor(gdi::clRed);
    model.SetTools(psRectangle);
    Drag(MouseButton::Left, {{0, 0}, {3, 3}});
    model.SetTools(psRubber);
    Click(MouseButton::Left, 6, 1);
    EXPECT_EQ(Work(), Rows({"rrrr#..#", "r##r#..#", "r##r####", "rrrr####", "########"}));
}

// The corner is a whole-number quarter of the side: 12 / 4 = 3 takes one pixel off the upper
// corners shown here, while the narrow case above has 3 / 4 = 0 and keeps square corners.
TEST_F(PainterToolTest, RoundedRectangleCornerIsAQuarterOfTheSpan)
{
    Load(Filled(14, 14, gdi::clWhite));
    model.SetTools(psRndRectangle);
    Drag(MouseButton::Left, {{0, 0}, {12, 12}}); // corner ellipse 3 x 3
    EXPECT_EQ(Ascii(model.WorkBitmap(), 0, 0, 14, 3), Rows({
                                                          ".###########..",
                                                          "#...........#.",
                                                          "#...........#.",
                                                      }));
}

TEST_F(PainterToolTest, SprayClickScattersTenDotsFromTheGenerator)
{
    Load(Filled(10, 10, gdi::clWhite));
    model.SetTools(psSpray);
    // The dots come from the seeded generator, so the seed is set right before the click; a random
    // number drawn in between would shift the ten positions.
    rtl::SetRandSeed(0);
    Click(MouseButton::Right, 5, 5); // the right button does not change the colour
    EXPECT_EQ(Work(), Rows({
                          "#.........",
                          "...#......",
                          "#.......#.",
                          ".......#.#",
                          "#..#......",
                          "..........",
                          "..#.......",
                          "..........",
                          "#.........",
                          "..........",
                      }));
}

// The fill spreads to the four direct neighbours. From (0, 0) it takes (1, 0) and (0, 1); the
// pixel (2, 1) touches (1, 0) at a corner alone and stays white. The release at (5, 3) starts no
// second fill, and the right button still uses the drawing colour.
TEST_F(PainterToolTest, FillStopsAtADiagonalGapAndIgnoresTheRelease)
{
    Load({"..#...", ".#....", "#.....", "......"});
    model.SetPenColor(gdi::clRed);
    model.SetTools(psFill);
    Drag(MouseButton::Right, {{0, 0}, {5, 3}});
    EXPECT_EQ(Work(), Rows({"rr#...", "r#....", "#.....", "......"}));
    EXPECT_EQ(display.cursors,
              (std::vector<PainterCursor>{PainterCursor::HourGlass, PainterCursor::Default}));
}

TEST_F(PainterToolTest, PipetteAtZoomFourWithGridReadsTheCellNeverTheLine)
{
    Load({"....", "..r.", "...."});
    model.SetZoomfactor(4);
    model.SetGrid(true);
    model.SetTools(psPipette);
    model.PaintAreaMouseDown(MouseButton::Left, 8, 4); // on the grid lines at the cell's corner
    model.PaintAreaMouseUp(8, 4);
    EXPECT_EQ(model.DrawPen().Color, gdi::clRed);
    EXPECT_EQ(model.PenColor(), gdi::clBlack); // the property keeps its value
    model.SetPenColor(gdi::clBlack);           // no change to the setter: the pick stays
    EXPECT_EQ(model.DrawPen().Color, gdi::clRed);

    for (MouseButton button : {MouseButton::Right, MouseButton::Middle}) {
        Load({"....", "..b.", "...."});
        // At zoom 4 the cell (2, 1) spans (8, 4) to (11, 7). The left press took its first surface
        // pixel, this click takes its last, and both must read the same bitmap pixel.
        Click(button, 11, 7);
        EXPECT_EQ(model.DrawBrush().Color(), gdi::clBlue);
        EXPECT_EQ(model.DrawBrush().Style(), gdi::bsSolid);
    }
    EXPECT_EQ(model.Tools(), psPipette);
}

// The feedback is drawn in not-xor mode, where white leaves each pixel as it was, so the surface
// looks untouched during the drag. The release draws the figure itself, and then the picture does
// change.
TEST_F(PainterToolTest, WhiteFeedbackIsInvisibleButTheFigureIsCommitted)
{
    Load({"######", "######", "######", "######"});
    model.SetPenColor(gdi::clWhite);
    for (TTools tool : {psLine, psRectangle, psRndRectangle, psCircle}) {
        Load({"######", "######", "######", "######"});
        model.SetTools(tool);
        model.PaintAreaMouseDown(MouseButton::Left, 0, 0);
        model.PaintAreaMouseMove(4, 3);
        EXPECT_EQ(Ascii(display.surface), Redrawn()) << tool;
        model.PaintAreaMouseUp(4, 3);
        EXPECT_NE(Work(), Rows({"######", "######", "######", "######"})) << tool;
    }
}

TEST_F(PainterToolTest, FeedbackIsErasedExactlyAfterAnySeriesOfMoves)
{
    // The points lie on several sides of the press at (10, 10). At zoom 1 the surface is 12 x 12,
    // so (31, 31) and others fall outside it; at zoom 3 it is 36 x 36 and they fall inside.
    const std::vector<std::pair<int, int>> moves = {{20, 9}, {3, 25}, {31, 31}, {0, 0}, {17, 2}, {9, 14}};
    for (int zoom : {1, 3}) {
        for (TTools tool : {psLine, psCircle, psRectangle, psRndRectangle, psCut}) {
            SCOPED_TRACE(std::to_string(tool) + " at zoom " + std::to_string(zoom));
            QImage image = Filled(12, 12, gdi::clWhite);
            // 5 and 12 share no factor, so the twelve blue pixels fall in twelve different rows,
            // and an error in a single row or column can show.
            for (int i = 0; i < 12; ++i)
                image.setPixel(i, (i * 5) % 12, gdi::ToQRgb(gdi::clBlue));
            Load(image);
            model.SetBackgroundColor(tool == psCircle ? gdi::clLime : gdi::clRed);
            model.SetZoomfactor(zoom);
            model.SetTools(tool);
            model.PaintAreaMouseDown(MouseButton::Left, 10, 10);
            for (auto [x, y] : moves) {
                model.PaintAreaMouseMove(x, y);
                const ToolState s = model.State();
                model.DrawFeedback(s.RubberLastX, s.RubberLastY); // take the feedback away
                EXPECT_EQ(Ascii(display.surface), Redrawn()) << x << "," << y;
                // Drawing the same feedback twice cancels out, and the next move erases what it
                // expects to find, so the feedback has to be put back here.
                model.DrawFeedback(s.RubberLastX, s.RubberLastY);
            }
            model.PaintAreaMouseUp(9, 14);
            // The marquee tool ends with a floating selection. Undo drops it without merging, so
            // it does not reach into the next round.
            model.Undo();
            model.SetZoomfactor(1);
        }
    }
}

// The freehand click makes the picture differ from the copy its own press took. The second press
// must therefore save the picture with the black pixel, even with the text tool, which draws
// nothing, and the pipette, which just reads.
TEST_F(PainterToolTest, EveryPressTakesTheUndoCopyThePipettesToo)
{
    for (TTools tool : {psText, psFill, psLine, psPipette}) {
        Load({"...", "...", "..."});
        model.SetTools(psFreehand);
        Click(MouseButton::Left, 0, 0);
        model.SetTools(tool);
        model.PaintAreaMouseDown(MouseButton::Left, 2, 2);
        EXPECT_EQ(Ascii(model.UndoBitmap()), Rows({"#..", "...", "..."})) << tool;
        model.PaintAreaMouseUp(2, 2);
    }
}

// Points outside keep their real coordinates instead of being held at the edge. The last segment
// runs from (-3, -4) to (2, 2) and so comes back in at (0, 0), then passes (1, 1).
TEST_F(PainterToolTest, AStrokeCarriesOnOutsideTheBitmapClipped)
{
    Load({"....", "....", "...."});
    model.SetTools(psFreehand);
    Drag(MouseButton::Left, {{1, 1}, {-3, 1}, {-3, -4}, {2, 2}});
    EXPECT_EQ(Work(), Rows({"#...", "##..", "..#."}));
}

// Unlike the figures shown as feedback, spray dots reach the bitmap during the move, so the
// surface has to match it before the release too.
TEST_F(PainterToolTest, SprayRepaintsTheSurfaceAfterEveryPuff)
{
    Load(Filled(30, 20, gdi::clWhite));
    model.SetZoomfactor(3);
    model.SetTools(psSpray);
    model.PaintAreaMouseDown(MouseButton::Left, 30, 30);
    for (auto [x, y] : {std::pair{40, 31}, {52, 36}, {61, 44}}) {
        model.PaintAreaMouseMove(x, y);
        EXPECT_EQ(Ascii(display.surface), Redrawn());
    }
    model.PaintAreaMouseUp(61, 44);
    EXPECT_EQ(Ascii(display.surface), Redrawn());
}

// Each move redraws only the puff's cells, yet leaves the surface, its pen
// and the preview as a whole redraw would: with the grid in the not-xor mode
// the press left, scrolled, and with puffs reaching past the shown part.
TEST_F(PainterToolTest, SprayMovesLeaveWhatAWholeRedrawWould)
{
    QImage picture(120, 90, QImage::Format_RGB32);
    // The colours change from pixel to pixel, so a cell redrawn from the wrong place would differ
    // in the comparison.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 31 % 256, y * 17 % 256, 200));
    display.previewLinked = true;
    display.preview.SetWidth(130);
    display.preview.SetHeight(100);
    Load(picture);
    model.SetGrid(true);
    model.SetZoomfactor(5);
    // At zoom 5 the picture needs 600 x 450 surface pixels against a client area of 417 x 207, so
    // there is room to scroll both ways.
    model.SetScrollPositions(10, 20);
    model.SetPenColor(gdi::clRed);
    model.SetTools(psSpray);
    model.PaintAreaMouseDown(MouseButton::Left, 200, 100);
    for (auto [x, y] : {std::pair{202, 104}, {230, 120}, {2, 3}, {394, 184}, {150, 90}}) {
        model.PaintAreaMouseMove(x, y);
        // Taken before the paint below, which redraws the whole surface and the preview and serves
        // as the reference.
        const QImage surface = display.surface.Image(), preview = display.preview.Image();
        const gdi::TPoint pen = display.surface.Canvas().PenPos;
        model.PaintAreaPaint();
        EXPECT_TRUE(surface == display.surface.Image()) << x << ", " << y;
        EXPECT_TRUE(preview == display.preview.Image()) << x << ", " << y;
        EXPECT_EQ(pen, display.surface.Canvas().PenPos) << x << ", " << y;
    }
    model.PaintAreaMouseUp(150, 90);
}

TEST_F(PainterToolTest, FreehandAtZoomThreeDrawsCellsOnTheSurfaceAndPixelsInTheBitmap)
{
    Load(Filled(6, 3, gdi::clWhite));
    model.SetZoomfactor(3);
    model.SetTools(psFreehand);
    model.PaintAreaMouseDown(MouseButton::Left, 1, 4);
    model.PaintAreaMouseMove(13, 4);
    // 13 / 3 = 4, so the stroke runs over cells 0 to 4 and fills five pixels of row 1. The bitmap
    // has them before the release.
    EXPECT_EQ(Ascii(model.WorkBitmap()), Rows({"......", "#####.", "......"}));
    model.PaintAreaMouseUp(13, 4);
    EXPECT_EQ(Ascii(display.surface), Redrawn());
}

// The release finds no button down and draws no figure; no press means no undo copy either, and an
// empty bitmap reads as an empty string.
TEST_F(PainterToolTest, AReleaseWithoutAPressIsIgnored)
{
    Load({"...", "...", "..."});
    model.SetTools(psLine);
    model.PaintAreaMouseUp(1, 1);
    EXPECT_EQ(Work(), Rows({"...", "...", "..."}));
    EXPECT_EQ(Ascii(model.UndoBitmap()), "");
}

TEST_F(PainterToolTest, StatusFollowsThePointerWithoutAButton)
{
    Load(Filled(20, 10, gdi::clWhite));
    model.SetZoomfactor(2);
    // Surface points become bitmap pixels by whole division: 7 / 2 = 3 and 3 / 2 = 1. The list
    // holds this one text, so nothing before the move showed a status.
    model.PaintAreaMouseMove(7, 3);
    EXPECT_EQ(display.status, std::vector<std::string>{"x: 3 y: 1"});
}

} // namespace
