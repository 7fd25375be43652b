// Rectangle, Ellipse, RoundRect, FillRect and FrameRect, and not-xor mixing.
#include "tests/support/ascii_picture.h"

#include <gtest/gtest.h>

namespace gdi {
namespace {

using support::Blank;
using support::SetBrush;
using support::Paint;
using support::Ascii;
using support::Rows;

// Draws figures with a TCanvas on a small bitmap, turns the pixels back into text with Ascii and
// compares that with a picture or with a second bitmap. The table of fixed cases goes through
// DrawShape, which picks the canvas call for a Shape; the later tests mostly call the canvas
// themselves. Pen, brush and mode are state of the canvas and have to be set before the figure is
// drawn, so the looping tests make a new bitmap for every case. Where many sizes are tried, the
// expected result is a twin drawn another way instead of a picture.
enum Shape { kRectangle, kEllipse, kRoundRect };

struct FigureCase {
    const char *name;
    Shape shape;
    TRect corners; // as passed: any order
    // 0 and 1 both give a line one pixel thick.
    int penWidth;
    bool filled;   // silver brush, else clear
    // Eight columns by six rows, one character to a pixel, the size that the table's test blanks.
    // A bitmap of another size would need new pictures.
    const char *picture;
};

// Hands the corners on unsorted, so that the canvas has to put them in order and the swapped cases
// really test it. The corner size ew x eh reaches RoundRect alone.
void DrawShape(TCanvas &canvas, Shape shape, const TRect &c, int ew = 4, int eh = 4)
{
    switch (shape) {
    case kRectangle: canvas.Rectangle(c.Left, c.Top, c.Right, c.Bottom); break;
    case kEllipse: canvas.Ellipse(c.Left, c.Top, c.Right, c.Bottom); break;
    case kRoundRect: canvas.RoundRect(c.Left, c.Top, c.Right, c.Bottom, ew, eh); break;
    }
}

// Right and bottom are exclusive: {1, 1, 6, 5} covers columns 1 to 5 and rows 1 to 4. With a pen
// of 2 the path still runs along columns 1 and 5 and rows 1 and 4, but each dot also takes the
// pixels to the left and above. The ink then reaches column 0 and row 0 and leaves just columns 2
// and 3 of row 2 to the brush. Equal left and right leave no column, so nothing is drawn.
const FigureCase kFigures[] = {
    {"rectangle", kRectangle, {1, 1, 6, 5}, 1, true,
     "........\n"
     ".#####..\n"
     ".#sss#..\n"
     ".#sss#..\n"
     ".#####..\n"
     "........"},
    {"rectangleSwapped", kRectangle, {6, 5, 1, 1}, 1, true,
     "........\n"
     ".#####..\n"
     ".#sss#..\n"
     ".#sss#..\n"
     ".#####..\n"
     "........"},
    {"rectangleWidth0", kRectangle, {6, 1, 1, 5}, 0, false,
     "........\n"
     ".#####..\n"
     ".#...#..\n"
     ".#...#..\n"
     ".#####..\n"
     "........"},
    {"rectangleWidth2", kRectangle, {1, 1, 6, 5}, 2, true,
     "######..\n"
     "######..\n"
     "##ss##..\n"
     "######..\n"
     "######..\n"
     "........"},
    {"rectangleEmpty", kRectangle, {3, 1, 3, 5}, 1, true,
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........\n"
     "........"},
    {"rectangleOnePixel", kRectangle, {3, 2, 4, 3}, 1, true,
     "........\n"
     "........\n"
     "...#....\n"
     "........\n"
     "........\n"
     "........"},
    {"ellipse3", kEllipse, {0, 0, 3, 3}, 1, false,
     ".#......\n"
     "#.#.....\n"
     ".#......\n"
     "........\n"
     "........\n"
     "........"},
    {"ellipse4", kEllipse, {4, 4, 0, 0}, 1, true,
     ".##.....\n"
     "#ss#....\n"
     "#ss#....\n"
     ".##.....\n"
     "........\n"
     "........"},
    {"ellipse7x5", kEllipse, {0, 5, 7, 0}, 1, true,
     "..###...\n"
     "##sss##.\n"
     "#sssss#.\n"
     "##sss##.\n"
     "..###...\n"
     "........"},
    {"ellipse6", kEllipse, {0, 0, 6, 6}, 1, false,
     "..##....\n"
     ".#..#...\n"
     "#....#..\n"
     "#....#..\n"
     ".#..#...\n"
     "..##...."},
    {"ellipseTwoWideIsRectangle", kEllipse, {1, 1, 3, 5}, 1, true,
     "........\n"
     ".##.....\n"
     ".##.....\n"
     ".##.....\n"
     ".##.....\n"
     "........"},
    {"ellipseWidth2", kEllipse, {1, 1, 7, 6}, 2, false, // 2 x 2 dots lean up and left
     ".#####..\n"
     "#######.\n"
     "##...##.\n"
     "##...##.\n"
     "#######.\n"
     ".#####.."},
    {"roundRect", kRoundRect, {0, 0, 8, 6}, 1, true,
     ".######.\n"
     "#ssssss#\n"
     "#ssssss#\n"
     "#ssssss#\n"
     "#ssssss#\n"
     ".######."},
    {"roundRectSwapped", kRoundRect, {8, 0, 0, 6}, 1, true,
     ".######.\n"
     "#ssssss#\n"
     "#ssssss#\n"
     "#ssssss#\n"
     "#ssssss#\n"
     ".######."},
};

TEST(Figure, CoversTheBoxFromTheSmallerToTheLargerCornerMinusOne)
{
    for (const FigureCase &figure : kFigures) {
        TBitmap bitmap;
        Blank(bitmap, 8, 6);
        TCanvas &canvas = bitmap.Canvas();
        canvas.Pen.Width = figure.penWidth;
        SetBrush(canvas, figure.filled);
        // Takes the default corner size of 4 x 4, on which the round rectangle pictures depend.
        DrawShape(canvas, figure.shape, figure.corners);
        EXPECT_PICTURE(Ascii(bitmap), figure.picture) << figure.name;
    }
}

// Under not-xor a pixel hit twice would turn white again.
TEST(Figure, OutlinesHitEveryPixelOnce)
{
    // The largest figure, 13 x 11 from (1, 1), ends at column 13 and row 11, so a blank margin
    // stays on each side and no outline is clipped. The corners run from a full ellipse (w, h) to
    // sizes larger than the figure itself, such as 3 x 5 on a 1 x 1 box.
    for (int w = 1; w <= 13; ++w)
        for (int h = 1; h <= 11; ++h)
            for (const TPoint corner : {Point(w, h), Point(w / 2, h), Point(3, 5), Point(w, 4)}) {
                TBitmap copied, mixed;
                for (TBitmap *bitmap : {&copied, &mixed}) {
                    Blank(*bitmap, 15, 13);
                    TCanvas &canvas = bitmap->Canvas();
                    canvas.Brush.SetStyle(bsClear);
                    // On white, not-xor gives the pen's own colour: ~(white ^ pen) = pen. One hit
                    // per pixel therefore looks just like a copy, while a second gives ~(pen ^
                    // pen), which is white, and shows as a hole.
                    canvas.Pen.Mode = bitmap == &mixed ? pmNotXor : pmCopy;
                    canvas.RoundRect(1, 1, 1 + w, 1 + h, corner.X, corner.Y);
                }
                EXPECT_PICTURE(Ascii(copied), Ascii(mixed)) << w << "x" << h << " corner " << corner.X << "x" << corner.Y;
            }
}

// A one pixel wide rectangle walks its column down and up again; its pixels
// are mixed once all the same, so not-xor shows the whole column.
TEST(Figure, OnePixelWideRectangleMixesItsColumnOnce)
{
    TBitmap bitmap;
    Blank(bitmap, 3, 5);
    bitmap.Canvas().Pen.Mode = pmNotXor;
    // Left 1 and right 2 leave column 1 alone, so there is no interior and both walks fall on the
    // same five pixels.
    bitmap.Canvas().Rectangle(1, 0, 2, 5);
    EXPECT_PICTURE(Ascii(bitmap), Rows({".#.", ".#.", ".#.", ".#.", ".#."}));
}

// A 4 x 4 ellipse lacks one pixel at each of its corners, as the ellipse4 picture shows, and the
// rounded corners here take over that shape.
TEST(Figure, RoundRectLeavesOutOnlyTheCornerPixelsForSmallCorners)
{
    TBitmap bitmap;
    Blank(bitmap, 10, 8);
    bitmap.Canvas().Brush.SetStyle(bsClear);
    bitmap.Canvas().RoundRect(0, 0, 10, 8, 4, 4);
    EXPECT_PICTURE(Ascii(bitmap), Rows({".########.", "#........#", "#........#", "#........#",
                                          "#........#", "#........#", "#........#", ".########."}));
}

TEST(Figure, RoundRectWithCornersOfTwoOrLessIsARectangle)
{
    // One side of two or less is enough: 4 x 2 and 0 x 4 are square corners too, and a negative
    // size is taken like a small one.
    for (const TPoint corner : {Point(0, 4), Point(4, 2), Point(2, 2), Point(-2, 0)}) {
        TBitmap round, square;
        Blank(round, 6, 5);
        Blank(square, 6, 5);
        round.Canvas().RoundRect(0, 0, 6, 5, corner.X, corner.Y);
        square.Canvas().Rectangle(0, 0, 6, 5);
        EXPECT_PICTURE(Ascii(round), Ascii(square)) << corner.X << "x" << corner.Y;
    }
}

TEST(Figure, WithoutAPenRectangleFillsOnePixelLess)
{
    TBitmap bitmap;
    Blank(bitmap, 6, 4);
    TCanvas &canvas = bitmap.Canvas();
    // With no outline, the last column and row that the pen would have covered stay blank: of
    // columns 1 to 4 and rows 0 to 3 the brush fills 1 to 3 and 0 to 2.
    canvas.Pen.Style = psClear;
    canvas.Brush.SetColor(clRed);
    canvas.Rectangle(1, 0, 5, 4);
    EXPECT_PICTURE(Ascii(bitmap), Rows({".rrr..", ".rrr..", ".rrr..", "......"}));
}

// The dots go three on, three off around the 22 border pixels. From (7, 0) leftwards columns 7, 6,
// 5 are lit and 4, 3, 2 are not; then (1, 0), (0, 0) and (0, 1) are lit, so a dot bends round the
// corner. The count ends at (7, 1), a gap. A solid brush fills these gaps as well as the interior.
TEST(Figure, DottedFrameShowsASolidBrushInItsGaps)
{
    struct Case {
        bool solid;
        const char *picture;
    } cases[] = {
        {false, "##...###\n#.......\n.......#\n.......#\n.###...#"},
        {true, "##sss###\n#sssssss\nsssssss#\nsssssss#\ns###sss#"},
    };
    for (const Case &c : cases) {
        TBitmap bitmap;
        Blank(bitmap, 8, 5);
        TCanvas &canvas = bitmap.Canvas();
        canvas.Pen.Style = psDot;
        SetBrush(canvas, c.solid);
        // Anticlockwise from the upper right corner, the dots running on round it.
        canvas.Rectangle(0, 0, 8, 5);
        EXPECT_PICTURE(Ascii(bitmap), c.picture) << (c.solid ? "solid" : "clear");
    }
}

// The dotted frame on a clear brush, drawn without tracing, lights what the
// traced outline of the same rectangle does (a rounded rectangle with corners
// too small to round), at every size and place and in both modes.
TEST(Figure, AnUntracedDottedFrameLightsWhatTheTracedOneDoes)
{
    // The bitmap is 8 x 6. Starting at (-3, -2) cuts off the upper left part, and (4, 3) cuts off
    // the lower right once the figure is wider than 4 or higher than 3, so the dots must keep
    // their phase through clipped stretches.
    for (const TPenMode mode : {pmCopy, pmNotXor})
        for (int width = 2; width <= 9; ++width)
            for (int height = 2; height <= 7; ++height)
                for (const TPoint at : {TPoint{0, 0}, TPoint{-3, -2}, TPoint{4, 3}}) {
                    TBitmap untraced, traced;
                    for (TBitmap *bitmap : {&untraced, &traced}) {
                        Paint(*bitmap, "rgby.#sn\n#.sngrby\nyrbg#.sn\nnsrg.b#y\ngy#.nsrb\nb.ny#rgs");
                        TCanvas &canvas = bitmap->Canvas();
                        canvas.Pen.Style = psDot;
                        canvas.Pen.Mode = mode;
                        canvas.Pen.Color = clRed;
                        SetBrush(canvas, false);
                    }
                    untraced.Canvas().Rectangle(at.X, at.Y, at.X + width, at.Y + height);
                    // Corners of 2 x 2 give the same outline as Rectangle but go through the
                    // rounded path.
                    traced.Canvas().RoundRect(at.X, at.Y, at.X + width, at.Y + height, 2, 2);
                    EXPECT_EQ(untraced.Image(), traced.Image())
                        << width << " x " << height << " at " << at.X << "," << at.Y << " mode " << mode;
                }
}

// Mixed colours, so that a pixel left changed is seen whatever the pen or brush did to it.
const char *const kBackground = "rgby.#sn\n"
                                "#.sngrby\n"
                                "yrbg#.sn\n"
                                "nsrg.b#y\n"
                                "gy#.nsrb\n"
                                "b.ny#rgs";

// Mixing is its own inverse: ~(~(p ^ d) ^ d) = p for any pixel p and colour d. It holds only if
// both passes touch the same pixels equally often, which is why wide, dotted and missing pens are
// tried with the brush as well.
TEST(NotXor, DrawingTheSameFigureTwiceRestoresThePixels)
{
    struct Pen {
        int width;
        TPenStyle style;
        bool solidBrush;
    } pens[] = {{1, psSolid, true}, {1, psSolid, false}, {2, psSolid, true}, {3, psSolid, true},
                {1, psDot, true},   {1, psDot, false},   {0, psClear, true}};
    for (const Pen &pen : pens)
        for (Shape shape : {kRectangle, kEllipse, kRoundRect}) {
            TBitmap bitmap;
            Paint(bitmap, kBackground);
            TCanvas &canvas = bitmap.Canvas();
            canvas.Pen.Color = clRed;
            canvas.Pen.Width = pen.width;
            canvas.Pen.Style = pen.style;
            canvas.Pen.Mode = pmNotXor;
            SetBrush(canvas, pen.solidBrush, clBlue);
            for (int twice = 0; twice < 2; ++twice) {
                DrawShape(canvas, shape, {1, 0, 7, 6}, 4, 3);
                // LineTo starts from the current position and moves it, so each pass has to return
                // here to draw the same line.
                canvas.MoveTo(0, 5);
                canvas.LineTo(7, 1);
            }
            EXPECT_PICTURE(Ascii(bitmap), kBackground) << "shape " << shape << " width " << pen.width;
        }
}

// Shows that the mode reaches the brush too. Red under a black pen becomes ~(red ^ black) = aqua;
// under a white brush ~(red ^ white) is red again, where a plain fill would have left white.
TEST(NotXor, MixesOutlineAndFillBitByBit)
{
    TBitmap bitmap;
    Paint(bitmap, "rrrrr\nrrrrr\nrrrrr");
    TCanvas &canvas = bitmap.Canvas();
    canvas.SetNotXorMode(true);
    canvas.Pen.Color = clBlack;    // inverts: red -> aqua
    canvas.Brush.SetColor(clWhite); // leaves alone
    canvas.Rectangle(0, 0, 5, 3);
    EXPECT_PICTURE(Ascii(bitmap), Rows({"aaaaa", "arrra", "aaaaa"}));
}

// The rectangle's right and bottom are exclusive, and the fill reaches its edge with no outline.
// Mixing blue into red would give green, so the plain blue shows that the mode is ignored. Unlike
// Rectangle, swapped corners are not put in order.
TEST(FillRect, FillsWithTheBrushIgnoringPenAndMode)
{
    TBitmap bitmap;
    Paint(bitmap, "rrrr\nrrrr\nrrrr");
    TCanvas &canvas = bitmap.Canvas();
    canvas.Pen.Mode = pmNotXor;
    canvas.Brush.SetColor(clBlue);
    canvas.FillRect(Rect(1, 1, 3, 3));
    canvas.FillRect(Rect(3, 2, 1, 0)); // inverted: nothing
    EXPECT_PICTURE(Ascii(bitmap), Rows({"rrrr", "rbbr", "rbbr"}));
    canvas.Brush.SetStyle(bsClear); // a hollow brush paints nothing
    canvas.FillRect(Rect(0, 0, 4, 3));
    EXPECT_PICTURE(Ascii(bitmap), Rows({"rrrr", "rbbr", "rbbr"}));
}

// The frame is navy and one pixel thick although the pen is red and 3 wide. It lies inside the
// rectangle, on columns 1 to 4 and rows 1 to 3, and leaves the interior as it was.
TEST(FrameRect, DrawsAOnePixelFrameWithTheBrush)
{
    TBitmap bitmap;
    Blank(bitmap, 6, 5);
    TCanvas &canvas = bitmap.Canvas();
    canvas.Pen.Color = clRed;
    canvas.Pen.Width = 3;
    canvas.Pen.Mode = pmNotXor;
    canvas.Brush.SetColor(clNavy);
    canvas.FrameRect(Rect(1, 1, 5, 4));
    canvas.FrameRect(Rect(4, 1, 4, 4)); // empty: nothing
    EXPECT_PICTURE(Ascii(bitmap), Rows({"......", ".nnnn.", ".n..n.", ".nnnn.", "......"}));
}

} // namespace
} // namespace gdi
