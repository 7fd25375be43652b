// FloodFill: surface and border modes, 4-connected, with the brush and the mode.
#include "tests/support/ascii_picture.h"

#include <gtest/gtest.h>

namespace gdi {
namespace {

using support::Blank;
using support::Paint;
using support::Ascii;

// The bitmap before and after a red fill from start. The meaning of color hangs on style:
// fsSurface spreads over pixels of that colour, fsBorder spreads until it meets that colour.
struct FillCase {
    const char *name;
    const char *before;
    TPoint start;
    TColor color;
    TFillStyle style;
    const char *after;
};

// Walls that touch only at their corners hold the fill, as it never steps diagonally. A start
// outside the bitmap, or under fsSurface on a pixel of another colour, changes nothing.
const FillCase kFills[] = {
    {"diagonalGapHolds",
     "...#....\n"
     "..#.....\n"
     ".#......\n"
     "#.......",
     {0, 0}, clWhite, fsSurface,
     "rrr#....\n"
     "rr#.....\n"
     "r#......\n"
     "#......."},
    {"aroundAnIsland",
     "........\n"
     ".##.....\n"
     ".#.#....\n"
     "..#.....",
     {7, 3}, clWhite, fsSurface,
     "rrrrrrrr\n"
     "r##rrrrr\n"
     "r#.#rrrr\n"
     "rr#rrrrr"},
    {"uTurnsBothWays",
     ".#...#..\n"
     ".#.#.#.#\n"
     ".#.#.#.#\n"
     "...#...#",
     {2, 0}, clWhite, fsSurface,
     "r#rrr#rr\n"
     "r#r#r#r#\n"
     "r#r#r#r#\n"
     "rrr#rrr#"},
    {"startNotOfTheColour", "..\n#.", {0, 1}, clWhite, fsSurface, "..\n#."},
    {"startOutside", "..\n..", {2, 0}, clWhite, fsSurface, "..\n.."},
    {"border",
     "..#..\n"
     ".#.#.\n"
     "..#..",
     {2, 1}, clBlack, fsBorder,
     "..#..\n"
     ".#r#.\n"
     "..#.."},
};

TEST(FloodFill, FillsTheFourConnectedRegion)
{
    for (const FillCase &fill : kFills) {
        TBitmap bitmap;
        Paint(bitmap, fill.before);
        bitmap.Canvas().Brush.SetColor(clRed);
        bitmap.Canvas().FloodFill(fill.start.X, fill.start.Y, fill.color, fill.style);
        EXPECT_PICTURE(Ascii(bitmap), fill.after) << fill.name;
    }
}

TEST(FloodFill, PaintsOnceWithTheRasterMode)
{
    TBitmap bitmap;
    Paint(bitmap, "rrg\nrgg");
    TCanvas &canvas = bitmap.Canvas();
    canvas.Brush.SetColor(clBlack); // black under not-xor inverts
    canvas.Pen.Mode = pmNotXor;
    // Each red pixel must be mixed once, giving aqua; a second visit would turn it back to red.
    canvas.FloodFill(0, 0, clRed, fsSurface);
    EXPECT_PICTURE(Ascii(bitmap), "aag\nagg");
}

TEST(FloodFill, FillsAHugeRegionWithoutDeepRecursion)
{
    TBitmap bitmap;
    Blank(bitmap, 4096, 4096);
    TCanvas &canvas = bitmap.Canvas();
    // A comb of walls, so the fill has to snake through every gap.
    canvas.Brush.SetColor(clBlack);
    // 256 walls, at x = 8, 24 and so on to 4088, each with a gap of one pixel. x / 16 numbers
    // them: even ones are open at row 0, odd ones at row 4095, so the fill must run the full
    // height between one gap and the next.
    for (int x = 8; x < 4096; x += 16)
        canvas.FillRect(Rect(x, (x / 16) % 2 ? 0 : 1, x + 1, (x / 16) % 2 ? 4095 : 4096));
    canvas.Brush.SetColor(clRed);
    canvas.FloodFill(0, 0, clWhite, fsSurface);
    const QImage &image = bitmap.Image();
    const QRgb redPixel = ToQRgb(clRed), whitePixel = ToQRgb(clWhite);
    size_t red = 0, white = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Reading a row as QRgb relies on the image holding 32 bits a pixel.
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            red += row[x] == redPixel;
            white += row[x] == whitePixel;
        }
    }
    // No white left means that the fill got through every gap.
    EXPECT_EQ(white, 0u);
    // All pixels less 256 walls of 4095: 16777216 - 1048320 = 15728896.
    EXPECT_EQ(red, size_t(4096) * 4096 - size_t(256) * 4095);
}

TEST(FloodFill, AClearBrushPaintsNothing)
{
    TBitmap bitmap;
    Paint(bitmap, "...");
    bitmap.Canvas().Brush.SetStyle(bsClear);
    // The start pixel does match the colour, so only the hollow brush keeps the picture as it is.
    bitmap.Canvas().FloodFill(0, 0, clWhite, fsSurface);
    EXPECT_PICTURE(Ascii(bitmap), "...");
}

} // namespace
} // namespace gdi
