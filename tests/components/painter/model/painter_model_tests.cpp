// Layout, redraw, grid, preview, status text and the property setters.
#include "painter_test_support.h"

#include <algorithm>
#include <functional>

using namespace painter_test;

namespace {

class PainterLayoutTest : public PainterFixture {};

// One bitmap and zoom with the layout expected from them. The area sizes are in surface pixels,
// the scroll maxima in bitmap pixels.
struct LayoutCase {
    int Width, Height, Zoom;
    int AreaWidth, AreaHeight;
    bool HorzEnabled, VertEnabled;
    int HorzMax, VertMax; // checked only where enabled
};

TEST_F(PainterLayoutTest, FitsTheBitmapIntoTheClientArea)
{
    // The client area offers 399 x 189 and only whole bitmap pixels are shown. At zoom 10 that is
    // 39 x 18 of them, or 390 x 180 on the surface, and the maximum is what remains: 40 - 39 = 1
    // and 20 - 18 = 2. For the widest bitmap it is 32767 - 39 = 32728, for the highest 32767 - 18
    // = 32749.
    const LayoutCase cases[] = {
        {40, 20, 10, 390, 180, true, true, 1, 2},      // 400 > 399, 200 > 189
        {40, 20, 4, 160, 80, false, false, 0, 0},      // both fit
        {600, 400, 1, 399, 189, true, true, 201, 211}, // larger than the window at zoom 1
        {0, 0, 5, 0, 0, false, false, 0, 0},           // empty
        // The widest and the highest bitmaps the reader accepts, at zoom 10.
        {32767, 2, 10, 390, 20, true, false, 32728, 0},
        {2, 32767, 10, 20, 180, false, true, 0, 32749},
    };
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height) + " at " +
                     std::to_string(c.Zoom));
        Load(c.Width > 0 ? Filled(c.Width, c.Height, gdi::clWhite) : QImage());
        model.SetZoomfactor(c.Zoom);
        EXPECT_EQ(model.PaintAreaWidth(), c.AreaWidth);
        EXPECT_EQ(model.PaintAreaHeight(), c.AreaHeight);
        EXPECT_EQ(model.HorzScrollBar().Enabled, c.HorzEnabled);
        EXPECT_EQ(model.VertScrollBar().Enabled, c.VertEnabled);
        // A disabled bar must stand at 0, or a bitmap that fits would be shown shifted.
        if (c.HorzEnabled)
            EXPECT_EQ(model.HorzScrollBar().Max, c.HorzMax);
        else
            EXPECT_EQ(model.HorzScrollBar().Position, 0);
        if (c.VertEnabled)
            EXPECT_EQ(model.VertScrollBar().Max, c.VertMax);
        else
            EXPECT_EQ(model.VertScrollBar().Position, 0);
        EXPECT_EQ(display.surface.Width(), c.AreaWidth);
        EXPECT_EQ(display.surface.Height(), c.AreaHeight);
        // Every case loads its bitmap at zoom 1. In the case that stays at zoom 1 the setter has
        // nothing to do, so there the layout comes from the load alone.
        model.SetZoomfactor(1);
    }
}

// The black lines sit on the first column and row shown at the end position and on the bitmap's
// last column, so an offset wrong by one moves a line out of the compared corners.
TEST_F(PainterLayoutTest, ScrolledToTheEndShowsTheLastColumnsAndFramesThemInThePreview)
{
    // Column x, row y of the bitmap: black where x == 201 or y == 211 or x == 599.
    QImage image = Filled(600, 400, gdi::clWhite);
    for (int y = 0; y < 400; ++y) {
        image.setPixel(201, y, gdi::ToQRgb(gdi::clBlack));
        image.setPixel(599, y, gdi::ToQRgb(gdi::clBlack));
    }
    for (int x = 0; x < 600; ++x)
        image.setPixel(x, 211, gdi::ToQRgb(gdi::clBlack));
    // Linked before the load, so that the load and the scrolling both draw into the preview.
    display.previewLinked = true;
    display.preview.SetImage(Filled(600, 400, gdi::clWhite));
    Load(image);
    // These are the maxima for this size: 600 - 399 = 201 and 400 - 189 = 211.
    model.SetScrollPositions(201, 211);

    // Surface pixel (0, 0) is bitmap pixel (201, 211), where the two black lines cross.
    EXPECT_EQ(Ascii(display.surface, 0, 0, 3, 2), Rows({"###", "#.."}));
    // Surface column 396 is bitmap column 201 + 396 = 597, so the third pixel is the black column
    // 599.
    EXPECT_EQ(Ascii(display.surface, 396, 0, 3, 2), Rows({"###", "..#"}));
    EXPECT_EQ(Ascii(display.surface, 0, 187, 2, 2), Rows({"#.", "#."}));
    // The dotted frame from (201, 211) to (600, 400): its corners lie on the
    // outermost pixels of the shown part, and the bitmap's own lines are under it.
    const QImage &preview = display.preview.Image();
    int dots = 0;
    // Starts and stops between the black columns 201 and 599, which would otherwise count as dots.
    // The 396 pixels in between are half on and half off, hence 198.
    for (int x = 202; x < 598; ++x)
        dots += gdi::FromQRgb(preview.pixel(x, 399)) == gdi::clBlack;
    EXPECT_EQ(dots, 198); // runs of three on, three off along the bottom edge
    // Column 200 lies just left of the frame and row 210 just above it; both must have stayed
    // white.
    EXPECT_EQ(Ascii(display.preview, 200, 398, 1, 2), Rows({".", "."}));
    EXPECT_EQ(Ascii(display.preview, 202, 210, 3, 1), "...");
}

TEST_F(PainterLayoutTest, LoweringTheMaximumBelowThePositionMovesItAndRedraws)
{
    Load(Filled(600, 400, gdi::clWhite));
    model.SetScrollPositions(201, 211);
    // The narrower bitmap leaves a horizontal maximum of 420 - 399 = 21, below the old position of
    // 201, which is pulled down to it. The height is the same, so the vertical position stays.
    Load(Filled(420, 400, gdi::clBlack));
    EXPECT_EQ(model.HorzScrollBar().Max, 21);
    EXPECT_EQ(model.HorzScrollBar().Position, 21);
    EXPECT_EQ(model.VertScrollBar().Position, 211);
    // Black shows that the surface was drawn again from the new bitmap and not left white.
    EXPECT_EQ(Ascii(display.surface, 0, 0, 2, 1), "##");
}

TEST_F(PainterLayoutTest, ZoomIsClampedAndAnEqualValueDoesNotLayOut)
{
    Load(Filled(8, 8, gdi::clWhite));
    const std::pair<int, int> cases[] = {{0, 1}, {-5, 1}, {11, 10}, {7, 7}};
    for (auto [value, stored] : cases) {
        // Starts each case from 3, a value none of them stores, so the result cannot be left over
        // from the case before.
        model.SetZoomfactor(3);
        model.SetZoomfactor(value);
        EXPECT_EQ(model.Zoomfactor(), stored) << value;
    }
    // The last case left the zoom at 7, so setting 7 again must not add a layout.
    const int layouts = display.layouts;
    model.SetZoomfactor(7);
    EXPECT_EQ(display.layouts, layouts);
}

TEST_F(PainterLayoutTest, SmallClientAreaGivesAnEmptySurface)
{
    Load(Filled(8, 8, gdi::clWhite));
    // Changing the client size tells the model nothing, so the layout is asked for explicitly.
    display.client = QSize(10, 15);
    model.UpdateLayout();
    // At zoom 1 a 21 x 21 client has room for 3 x 3 pixels, so 10 x 15 leaves less than none. The
    // size must stop at 0 and not turn negative.
    EXPECT_EQ(model.PaintAreaWidth(), 0);
    EXPECT_EQ(model.PaintAreaHeight(), 0);
    // No column is visible, so all 8 remain to be scrolled.
    EXPECT_EQ(model.HorzScrollBar().Max, 8);
}

class PainterGridTest : public PainterFixture {};

// Zoom 4 is the lowest at which the grid appears. Its lines replace the first column and row of
// each enlarged pixel, except along the surface's left and top edges.
TEST_F(PainterGridTest, ZoomFourDrawsALineOnEveryCellButTheFirst)
{
    Load(Filled(16, 16, gdi::clWhite));
    model.SetGrid(true);
    model.SetZoomfactor(4);
    EXPECT_EQ(Ascii(display.surface, 0, 0, 10, 6), Rows({
                                                       "....#...#.",
                                                       "....#...#.",
                                                       "....#...#.",
                                                       "....#...#.",
                                                       "##########",
                                                       "....#...#.",
                                                   }));
    int vertical = 0;
    // Row 1 lies between horizontal lines, so each black pixel on it belongs to a vertical one: 64
    // / 4 - 1 = 15.
    for (int x = 0; x < 64; ++x)
        vertical += display.surface.Canvas().Pixel(x, 1) == gdi::clBlack;
    EXPECT_EQ(vertical, 15); // x = 4, 8, ..., 60
}

TEST_F(PainterGridTest, NoGridBelowZoomFour)
{
    Load(Filled(16, 16, gdi::clWhite));
    model.SetGrid(true);
    model.SetZoomfactor(3);
    // With the grid switched on but the zoom too low, the surface must be the plain enlargement,
    // 16 * 3 = 48 pixels each way.
    EXPECT_EQ(display.surface.Image(), model.WorkBitmap().Image().scaled(48, 48));
}

TEST_F(PainterGridTest, AfterANotXorFeedbackTheGridInvertsThePixels)
{
    Load(Filled(4, 4, gdi::clBlack));
    model.SetGrid(true);
    model.SetZoomfactor(4);
    // In copy mode a black grid on a black picture cannot be seen, which makes the change of pen
    // mode below visible.
    EXPECT_EQ(Ascii(display.surface, 0, 0, 6, 5), Rows({"######", "######", "######", "######", "######"}));
    model.SetTools(psLine);
    Click(MouseButton::Left, 1, 1); // leaves the surface pen in not-xor mode
    // In not-xor mode a black pen inverts what it crosses: black turns white along x = 4 and y =
    // 4, and their crossing, inverted twice, is black again.
    EXPECT_EQ(Ascii(display.surface, 0, 0, 6, 5), Rows({
                                                      "####.#",
                                                      "####.#",
                                                      "####.#",
                                                      "####.#",
                                                      "....#.", // crossings inverted twice
                                                  }));
}

// The redraw against the canvas's own stretch and stock-pen lines over the
// same surface: every zoom, with and without the grid, in copy and in not-xor
// mode, scrolled to the middle and to the end, on a picture whose
// neighbouring pixels all differ.
struct RedrawCase {
    int Zoom;
    bool Grid;
    gdi::TPenMode Mode;
    bool ScrolledToEnd;
};

TEST_F(PainterGridTest, RedrawGivesTheCanvasStretchAndLinesPixelForPixel)
{
    // The factors 37 and 53 are odd, so red differs between neighbours in a row and green between
    // neighbours in a column. A source offset wrong by one therefore changes the whole image.
    QImage picture(90, 70, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 37 % 256, y * 53 % 256, (x * y) % 256));
    Load(picture);
    std::vector<RedrawCase> cases;
    for (int zoom = 1; zoom <= 10; ++zoom)
        for (bool grid : {false, true})
            for (gdi::TPenMode mode : {gdi::pmCopy, gdi::pmNotXor})
                for (bool end : {false, true})
                    cases.push_back({zoom, grid, mode, end});
    for (const RedrawCase &c : cases) {
        SCOPED_TRACE("zoom " + std::to_string(c.Zoom) + (c.Grid ? " grid" : "") +
                     (c.Mode == gdi::pmNotXor ? " not-xor" : "") + (c.ScrolledToEnd ? " at the end" : ""));
        model.SetZoomfactor(c.Zoom);
        model.SetGrid(c.Grid);
        // At zoom 10, 39 of the 90 columns are shown, so the maximum is 51 and the middle position
        // 25.
        const int horz = c.ScrolledToEnd ? model.HorzScrollBar().Max : model.HorzScrollBar().Max / 2;
        const int vert = c.ScrolledToEnd ? model.VertScrollBar().Max : model.VertScrollBar().Max / 2;
        model.SetScrollPositions(horz, vert);
        gdi::TCanvas &surface = display.surface.Canvas();
        // Marks the surface, so pixels the redraw must leave alone show.
        surface.Brush.SetColor(gdi::clRed);
        surface.FillRect(gdi::Rect(0, 0, display.surface.Width(), display.surface.Height()));
        // Set on the surface's own pen, because the redraw takes over the mode it finds there.
        surface.Pen.Mode = c.Mode;
        // A known starting point for the pen position, which is compared at the end. Without a
        // grid it must still be (1, 2).
        surface.PenPos = gdi::Point(1, 2);

        gdi::TBitmap expected, work;
        // Copied after the marking, so red that the redraw leaves standing is expected here too.
        expected.SetImage(display.surface.Image());
        work.Assign(&model.WorkBitmap());
        gdi::TCanvas &canvas = expected.Canvas();
        const int z = c.Zoom, w = model.PaintAreaWidth(), h = model.PaintAreaHeight();
        canvas.PenPos = surface.PenPos;
        // The source size is in bitmap pixels: at zoom 10 a width of 390 reads 390 / 10 = 39
        // columns from the scroll position on.
        canvas.StretchBlt(0, 0, w, h, work.Canvas(), horz, vert, w / z, h / z);
        if (c.Grid && z >= 4) {
            canvas.Pen.Mode = c.Mode;
            // Vertical lines come first and horizontal ones last, which decides where the pen
            // ends: at zoom 10, with an area of 390 x 180, at (390, 170).
            for (int x = z; x < w; x += z) {
                canvas.MoveTo(x, 0);
                canvas.LineTo(x, h);
            }
            for (int y = z; y < h; y += z) {
                canvas.MoveTo(0, y);
                canvas.LineTo(w, y);
            }
        }

        model.PaintAreaPaint();
        EXPECT_TRUE(display.surface.Image() == expected.Image());
        EXPECT_EQ(surface.PenPos, canvas.PenPos);
    }
}

// At zoom 1 the whole bitmap is visible, so the frame runs along its outermost pixels. The silver
// s marks the two columns and two rows of the preview that the 10 x 7 bitmap does not reach.
TEST_F(PainterLayoutTest, PreviewShowsTheBitmapWithADottedFrameAlongItsEdges)
{
    display.previewLinked = true;
    display.preview.SetImage(Filled(12, 9, gdi::clSilver));
    Load(Filled(10, 7, gdi::clWhite));
    EXPECT_EQ(Ascii(display.preview), Rows({
                                          ".###...###ss",
                                          "..........ss",
                                          "..........ss",
                                          "#.........ss",
                                          "#........#ss",
                                          "#........#ss",
                                          "...###...#ss",
                                          "ssssssssssss",
                                          "ssssssssssss",
                                      }));
}

// Black pictures, so the black dotted frame does not show.
TEST_F(PainterLayoutTest, PreviewShowsNothingOfAnEarlierLargerPicture)
{
    display.previewLinked = true;
    // Red is used nowhere else here, so any of it left in the preview would show in the
    // comparison.
    display.preview.SetImage(Filled(5, 3, gdi::clRed)); // an earlier picture
    Load(Filled(3, 2, gdi::clBlack));
    EXPECT_EQ(Ascii(display.preview), Rows({"###ss", "###ss", "sssss"}));
    model.LoadPicture(Filled(1, 1, gdi::clBlack));
    EXPECT_EQ(Ascii(display.preview), Rows({"#ssss", "sssss", "sssss"}));
    // An empty bitmap covers nothing, so the whole preview must be cleared.
    model.NewBitmap(0, 0);
    EXPECT_EQ(Ascii(display.preview), Rows({"sssss", "sssss", "sssss"}));
}

TEST_F(PainterLayoutTest, StatusTextNamesTheBitmapPixelAtEveryZoom)
{
    Load(Filled(40, 20, gdi::clWhite));
    const struct {
        // Surface coordinates are divided by the zoom and rounded down: 50 / 4 = 12 and 23 / 4 =
        // 5, likewise 129 / 10 = 12 and 50 / 10 = 5.
        int Zoom, X, Y;
    } cases[] = {{1, 12, 5}, {4, 50, 23}, {10, 129, 50}};
    for (const auto &c : cases) {
        model.SetZoomfactor(c.Zoom);
        model.PaintAreaMouseMove(c.X, c.Y);
        EXPECT_EQ(model.StatusText(), "x: 12 y: 5") << c.Zoom;
        EXPECT_EQ(display.status.back(), "x: 12 y: 5");
    }
}

TEST_F(PainterLayoutTest, ColourSettersAndTheBrushRule)
{
    // Setting the value already stored changes nothing, so the brush keeps its clear style and
    // white colour. Only the different colour below makes it solid.
    model.SetBackgroundColor(gdi::clBlack); // the stored value already
    EXPECT_EQ(model.DrawBrush().Style(), gdi::bsClear);
    EXPECT_EQ(model.DrawBrush().Color(), gdi::clWhite);
    model.SetBackgroundColor(gdi::clRed);
    EXPECT_EQ(model.DrawBrush().Style(), gdi::bsSolid);
    EXPECT_EQ(model.DrawBrush().Color(), gdi::clRed);
    model.SetPenColor(gdi::clBlue);
    EXPECT_EQ(model.DrawPen().Color, gdi::clBlue);
    EXPECT_EQ(model.DrawPen().Width, 1);
}

TEST_F(PainterLayoutTest, GlyphIsReadWithoutAFloatingSelectionAndARedrawMergesIt)
{
    Load({"....", "....", "...."});
    // The pasted block floats above the bitmap: Glyph() must return the picture without it and
    // must not merge it as a side effect.
    model.PasteSelection(ImageOf({"rr", "rr"}));
    EXPECT_EQ(Ascii(model.Glyph()), Rows({"....", "....", "...."}));
    EXPECT_TRUE(model.State().SelectionFloating);

    // The redraw writes the floating block into the bitmap and leaves the picture from before in
    // the undo bitmap.
    model.PaintAreaPaint();
    EXPECT_FALSE(model.State().SelectionFloating);
    EXPECT_EQ(Work(), Rows({"rr..", "rr..", "...."}));
    EXPECT_EQ(Ascii(model.UndoBitmap()), Rows({"....", "....", "...."}));
}

TEST_F(PainterLayoutTest, ShowSelectionFramesItWithADottedNotXorRectangle)
{
    Load(Filled(10, 8, gdi::clWhite));
    model.PasteSelection(Filled(7, 5, gdi::clBlack));
    // The frame lies on the outer pixels of the 7 x 5 block. Its dots invert black to white and
    // its gaps leave the block black; column 7 and row 5 are outside and stay white.
    EXPECT_EQ(Ascii(display.surface, 0, 0, 8, 6), Rows({
                                                      ".###....",
                                                      ".#####..",
                                                      ".#####..",
                                                      "#######.",
                                                      "##...##.",
                                                      "........",
                                                  }));
}

// The preview a redraw leaves, against the canvas drawing it afresh (cleared
// around the picture, the picture, the dotted frame in the preview's pen),
// which does not depend on what the preview showed before.
class PainterPreviewTest : public PainterFixture {
protected:
    // Builds the expected preview from the model's present state. The old image supplies only the
    // size: the two cleared strips and the picture between them cover every pixel before the frame
    // is drawn.
    QImage Fresh()
    {
        gdi::TBitmap preview, work;
        preview.SetImage(display.preview.Image());
        work.Assign(&model.WorkBitmap());
        gdi::TCanvas &canvas = preview.Canvas();
        // Colour and mode come from the preview's pen, since the frame is drawn with whatever that
        // pen is set to; a not-xor or red pen must show in both images.
        canvas.Pen = display.preview.Canvas().Pen;
        canvas.Brush.SetColor(display.PreviewColor());
        const int w = preview.Width(), h = preview.Height(), pw = work.Width(), ph = work.Height();
        canvas.FillRect(gdi::Rect(pw, 0, w, h));
        // The minimum keeps the strip below within the preview when the picture is the wider of
        // the two.
        canvas.FillRect(gdi::Rect(0, ph, std::min(w, pw), h));
        canvas.BitBlt(0, 0, pw, ph, work.Canvas(), 0, 0);
        // Cleared after the fills and before the frame, as a solid brush would make Rectangle
        // paint over the picture.
        canvas.Brush.SetStyle(gdi::bsClear);
        canvas.Pen.Style = gdi::psDot;
        const int z = model.Zoomfactor(), x = model.HorzScrollBar().Position, y = model.VertScrollBar().Position;
        // The frame is in bitmap pixels. With 120 x 90 at zoom 5 the area is 395 x 185, so 79 x 37
        // pixels show, and from (10, 20) the frame reaches up to, but not including, (89, 57).
        canvas.Rectangle(x, y, x + model.PaintAreaWidth() / z, y + model.PaintAreaHeight() / z);
        return preview.Image();
    }
};

TEST_F(PainterPreviewTest, EveryRedrawLeavesThePreviewAsDrawnAfresh)
{
    QImage picture(120, 90, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 29 % 256, y * 41 % 256, 90));
    display.previewLinked = true;
    // Ten pixels more than the picture each way, so the cleared margin is compared as well.
    display.preview.SetWidth(130);
    display.preview.SetHeight(100);
    gdi::TCanvas &preview = display.preview.Canvas();
    // The steps run on one model and keep their effects: the pen stays not-xor and then red to the
    // end, and the spray starts from the last scroll position. In not-xor mode a frame drawn over
    // its own remains would cancel out, so this order brings out leftovers.
    const struct {
        const char *Name;
        std::function<void()> Change;
    } steps[] = {
        {"load", [&] { Load(picture); }},
        {"zoom 5", [&] { model.SetZoomfactor(5); }},
        {"scrolled", [&] { model.SetScrollPositions(10, 20); }},
        {"scrolled by one", [&] { model.SetScrollPositions(11, 20); }},
        {"redrawn unchanged", [&] { model.PaintAreaPaint(); }},
        {"not-xor pen", [&] { preview.Pen.Mode = gdi::pmNotXor; model.PaintAreaPaint(); }},
        {"scrolled in not-xor", [&] { model.SetScrollPositions(40, 3); }},
        {"scrolled back in not-xor", [&] { model.SetScrollPositions(38, 5); }},
        {"red pen", [&] { preview.Pen.Color = gdi::clRed; model.PaintPreview(); }},
        {"drawn over by others",
         [&] {
             // Paints over part of the picture and the frame behind the model's back, so a redraw
             // that relied on what it drew last would leave blue.
             preview.Brush.SetColor(gdi::clBlue);
             preview.FillRect(gdi::Rect(30, 0, 60, 40));
             model.PaintPreview();
         }},
        {"sprayed", [&] { model.SetTools(psSpray); model.PaintAreaMouseDown(MouseButton::Left, 200, 100); }},
        {"sprayed at the frame's corner", [&] { model.PaintAreaMouseMove(2, 3); }},
        {"sprayed at the far corner", [&] { model.PaintAreaMouseMove(394, 184); }},
        {"released", [&] { model.PaintAreaMouseUp(394, 184); }},
        {"zoom 1", [&] { model.SetZoomfactor(1); }},
        {"frame on the picture's edges", [&] { model.SetScrollPositions(0, 0); }},
    };
    for (const auto &step : steps) {
        step.Change();
        // Checked after every step and not once at the end, because a later full redraw could hide
        // what an earlier one left behind.
        EXPECT_TRUE(display.preview.Image() == Fresh()) << step.Name;
    }
}

// A preview smaller than the picture shows its top-left corner, the frame
// clipped there, wherever the frame moves.
TEST_F(PainterPreviewTest, APreviewSmallerThanThePictureShowsItsCorner)
{
    display.previewLinked = true;
    display.preview.SetWidth(50);
    display.preview.SetHeight(40);
    Load(Filled(700, 300, gdi::clWhite));
    // At (49, 39) only the frame's corner falls on the last pixel of the preview, at (200, 100)
    // none of it does, and (5, 0) brings it back after it was out of sight.
    const std::pair<int, int> positions[] = {{0, 0}, {1, 2}, {30, 25}, {49, 39}, {200, 100}, {5, 0}};
    for (auto [x, y] : positions) {
        model.SetScrollPositions(x, y);
        EXPECT_TRUE(display.preview.Image() == Fresh()) << x << ", " << y;
    }
}

// At zoom 1 the surface may share the picture's pixels; drawing on either
// must not show on the other.
TEST_F(PainterLayoutTest, AtZoomOneTheSurfaceAndThePictureStaySeparate)
{
    Load({"...", "...", "..."});
    // Drawn on the surface directly, past the model, so the bitmap must not change and the next
    // redraw must wipe it out.
    display.surface.Canvas().SetPixel(1, 1, gdi::clRed);
    EXPECT_EQ(Work(), Rows({"...", "...", "..."}));
    model.PaintAreaPaint();
    EXPECT_EQ(Ascii(display.surface), Rows({"...", "...", "..."}));
    model.SetTools(psFreehand);
    // The opposite direction: the stroke goes into the bitmap and shows on the surface, while the
    // undo bitmap keeps the blank picture.
    Drag(MouseButton::Left, {{0, 0}, {0, 2}, {2, 2}});
    EXPECT_EQ(Work(), Rows({"#..", "#..", "###"}));
    EXPECT_EQ(Ascii(display.surface), Work());
    EXPECT_EQ(Ascii(model.UndoBitmap()), Rows({"...", "...", "..."}));
}

// Scrolled, the surface shows a part of the picture read from the picture's
// own rows; drawing on either must still leave the other alone.
TEST_F(PainterLayoutTest, AtZoomOneAScrolledSurfaceAndThePictureStaySeparate)
{
    display.client = QSize(21, 21); // room for 3 x 3
    Load({"#r...", ".g...", "..b.."});
    model.SetScrollPositions(1, 0);
    // Scrolled by one, the surface shows bitmap columns 1 to 3 of the five.
    ASSERT_EQ(Ascii(display.surface), Rows({"r..", "g..", ".b."}));
    display.surface.Canvas().SetPixel(0, 0, gdi::clYellow);
    EXPECT_EQ(Work(), Rows({"#r...", ".g...", "..b.."}));
    model.PaintAreaPaint();
    model.SetTools(psFreehand);
    // Surface column 2 is bitmap column 1 + 2 = 3, which is where the stroke must land.
    Drag(MouseButton::Left, {{2, 0}, {2, 2}});
    EXPECT_EQ(Work(), Rows({"#r.#.", ".g.#.", "..b#."}));
    EXPECT_EQ(Ascii(display.surface), Rows({"r.#", "g.#", ".b#"}));
    EXPECT_EQ(Ascii(model.UndoBitmap()), Rows({"#r...", ".g...", "..b.."}));
    // The last position, 5 - 3 = 2: the stroke in bitmap column 3 moves to surface column 1.
    model.SetScrollPositions(2, 0);
    EXPECT_EQ(Ascii(display.surface), Rows({".#.", ".#.", "b#."}));
    // Tried again after the stroke and the scrolling, since either may have made the surface share
    // the bitmap's rows anew.
    display.surface.Canvas().SetPixel(1, 1, gdi::clYellow);
    EXPECT_EQ(Work(), Rows({"#r.#.", ".g.#.", "..b#."}));
}

} // namespace
