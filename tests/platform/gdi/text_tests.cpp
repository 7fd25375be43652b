// TextOut and TextRect: Qt draws the glyphs; the canvas places, fills and clips.
#include "tests/support/ascii_picture.h"

#include <gtest/gtest.h>

namespace gdi {
namespace {

using support::Blank;

// The bounding box of the pixels that are not `background`, empty if none.
TRect Inked(const TBitmap &bitmap, TColor background)
{
    TRect box{bitmap.Width(), bitmap.Height(), 0, 0};
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            if (FromQRgb(bitmap.Image().pixel(x, y)) != background) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
    return box;
}

bool Within(const TRect &inner, const TRect &outer)
{
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

TEST(Text, DefaultsToAThirteenPixelFont)
{
    TBitmap bitmap;
    Blank(bitmap, 1, 1);
    EXPECT_GE(bitmap.Canvas().TextHeight("Hg"), 13);
    EXPECT_LT(bitmap.Canvas().TextHeight("Hg"), 20);
    EXPECT_GT(bitmap.Canvas().TextWidth("Hello"), bitmap.Canvas().TextWidth("H"));
}

TEST(Text, TextOutDrawsInTheTextCellOverATransparentBackground)
{
    TBitmap bitmap;
    Blank(bitmap, 60, 30);
    TCanvas &canvas = bitmap.Canvas();
    canvas.Brush.SetStyle(bsClear);
    canvas.TextOut(5, 4, "Hg");
    const TRect cell{5, 4, 5 + canvas.TextWidth("Hg"), 4 + canvas.TextHeight("Hg")};
    const TRect inked = Inked(bitmap, clWhite);
    EXPECT_LT(inked.Left, inked.Right) << "no pixel drawn: is a font installed?";
    EXPECT_TRUE(Within(inked, cell));
    EXPECT_EQ(canvas.PenPos, Point(cell.Right, 4));
    for (int y = 0; y < 30; ++y) // whole pixels only
        for (int x = 0; x < 60; ++x) {
            const TColor c = canvas.Pixel(x, y);
            ASSERT_TRUE(c == clWhite || c == clBlack) << x << "," << y;
        }
}

TEST(Text, TextOutFillsTheCellWithASolidBrush)
{
    TBitmap bitmap;
    Blank(bitmap, 60, 30);
    TCanvas &canvas = bitmap.Canvas();
    canvas.Brush.SetColor(clSilver);
    canvas.Font.Color = clRed;
    canvas.TextOut(5, 4, "Hg");
    const TRect cell{5, 4, 5 + canvas.TextWidth("Hg"), 4 + canvas.TextHeight("Hg")};
    EXPECT_EQ(Inked(bitmap, clWhite), cell);
    EXPECT_EQ(canvas.Pixel(cell.Left, cell.Top), clSilver);
    int red = 0;
    for (int y = cell.Top; y < cell.Bottom; ++y)
        for (int x = cell.Left; x < cell.Right; ++x)
            red += canvas.Pixel(x, y) == clRed;
    EXPECT_GT(red, 0);
}

TEST(Text, TextRectClipsToItsRectangle)
{
    for (const bool opaque : {false, true}) {
        TBitmap bitmap;
        Blank(bitmap, 60, 30);
        TCanvas &canvas = bitmap.Canvas();
        if (opaque)
            canvas.Brush.SetColor(clNavy);
        else
            canvas.Brush.SetStyle(bsClear);
        const TRect clip{10, 6, 22, 12}; // cuts the text on every side
        canvas.TextRect(clip, 4, 2, "WWWWWW");
        const TRect inked = Inked(bitmap, clWhite);
        EXPECT_LT(inked.Left, inked.Right);
        EXPECT_TRUE(Within(inked, clip)) << opaque;
        if (opaque) {
            EXPECT_EQ(inked, clip);
        }
    }
}

// Names as the glyph list shows them, in a cell's colours and its selection's.
struct Scheme {
    TColor brush, font;
};
const Scheme kSchemes[] = {{clSilver, clBlack}, {clNavy, clWhite}, {clNavy, clBlack}};
const char *const kNames[] = {"Arrow0.bmp", "arrow1.bmp", "Open2.bmp", "save3.bmp", "AVATAR_To.bmp",
                              "fi fl ffi.bmp", "WWWWWWWWWWWWWWWWWWWW.bmp", "g", ""};

// Each name in a cell from (dx, dy) on, at (ox, oy) in its cell; the last
// cells run past the bitmap's right and bottom edges.
template <class Draw>
void ForNames(int dx, int dy, int ox, int oy, Draw draw)
{
    int y = dy;
    for (const char *name : kNames) {
        draw(Rect(dx + 3, y, dx + 90, y + 16), dx + 3 + ox, y + oy, name);
        y += 17;
    }
}

void DrawNames(TCanvas &canvas, const Scheme &scheme, int dx = 0, int dy = 0, int ox = 2, int oy = 1)
{
    canvas.Brush.SetColor(scheme.brush);
    canvas.Font.Color = scheme.font;
    ForNames(dx, dy, ox, oy,
             [&](const TRect &rect, int x, int y, const char *name) { canvas.TextRect(rect, x, y, name); });
    canvas.TextOut(dx - 4, dy + 160, "Paste9.bmp"); // cut at the left
}

// What TextRect draws on a solid brush, with nothing kept from an earlier
// drawing: the fill, then the text over a hollow brush.
void DrawNamesAfresh(TCanvas &canvas, const Scheme &scheme, int dx, int dy, int ox, int oy)
{
    canvas.Font.Color = scheme.font;
    ForNames(dx, dy, ox, oy, [&](const TRect &rect, int x, int y, const char *name) {
        canvas.Brush.SetColor(scheme.brush);
        canvas.FillRect(rect);
        canvas.Brush.SetStyle(bsClear);
        canvas.TextRect(rect, x, y, name);
    });
    canvas.Brush.SetColor(scheme.brush);
    canvas.TextOut(dx - 4, dy + 160, "Paste9.bmp");
}

TEST(Text, TextsInABatchAreThePixelsOfTextsDrawnAlone)
{
    for (const Scheme &scheme : kSchemes) {
        TBitmap alone, batched;
        Blank(alone, 100, 180);
        Blank(batched, 100, 180);
        DrawNames(alone.Canvas(), scheme);
        {
            const TCanvas::TextBatch batch(batched.Canvas());
            DrawNames(batched.Canvas(), scheme);
        }
        EXPECT_TRUE(alone.Image() == batched.Image()) << scheme.brush;
    }
}

// The same names drawn again, in the same cells, in cells elsewhere and on
// another bitmap, in either colours: each is the pixels it would be drawn
// with afresh.
TEST(Text, ANameDrawnAgainIsThePixelsOfItDrawnAfresh)
{
    const struct {
        int dx, dy, ox, oy;
    } places[] = {{0, 0, 2, 1}, {0, 0, 2, 1}, {17, 3, 2, 1}, {40, 30, 2, 1}, {-2, -1, 2, 1}, {0, 0, -3, 4}};
    for (const Scheme &scheme : kSchemes)
        for (const auto &place : places) {
            TBitmap again, afresh;
            Blank(again, 110, 190);
            Blank(afresh, 110, 190);
            DrawNames(again.Canvas(), scheme, place.dx, place.dy, place.ox, place.oy);
            DrawNamesAfresh(afresh.Canvas(), scheme, place.dx, place.dy, place.ox, place.oy);
            EXPECT_TRUE(again.Image() == afresh.Image())
                << scheme.brush << " at " << place.dx << ", " << place.dy << " + " << place.ox << ", " << place.oy;
        }
}

// A copy taken of the pixels, or a new size, in the middle of a batch: the
// texts after it land on the bitmap's own pixels, never on the copy.
TEST(Text, ABatchDrawsWhereTheBitmapsPixelsAreNow)
{
    TBitmap alone, batched;
    Blank(alone, 60, 40);
    Blank(batched, 60, 40);
    alone.Canvas().TextOut(2, 2, "Cut");
    alone.Canvas().TextOut(2, 20, "copy");
    const TCanvas::TextBatch batch(batched.Canvas());
    batched.Canvas().TextOut(2, 2, "Cut");
    const QImage copy = batched.Image();
    const QImage before = copy.copy();
    batched.Canvas().TextOut(2, 20, "copy");
    EXPECT_TRUE(copy == before);
    EXPECT_TRUE(batched.Image() == alone.Image());

    batched.SetWidth(80);
    alone.SetWidth(80);
    batched.Canvas().TextOut(50, 2, "del");
    alone.Canvas().TextOut(50, 2, "del");
    EXPECT_TRUE(batched.Image() == alone.Image());
}

TEST(Text, DrawsNothingOnAnEmptyBitmap)
{
    TBitmap bitmap;
    bitmap.Canvas().TextOut(0, 0, "x");
    bitmap.Canvas().TextRect(Rect(0, 0, 5, 5), 0, 0, "x");
    EXPECT_TRUE(bitmap.Empty());
}

} // namespace
} // namespace gdi
