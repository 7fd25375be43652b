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

TEST(Text, DrawsNothingOnAnEmptyBitmap)
{
    TBitmap bitmap;
    bitmap.Canvas().TextOut(0, 0, "x");
    bitmap.Canvas().TextRect(Rect(0, 0, 5, 5), 0, 0, "x");
    EXPECT_TRUE(bitmap.Empty());
}

} // namespace
} // namespace gdi
