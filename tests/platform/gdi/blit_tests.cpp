// Copies and stretches (Draw, StretchDraw, CopyRect, BitBlt, StretchBlt,
// BrushCopy) and clipping of every operation at every edge.
#include "tests/support/ascii_picture.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>

namespace gdi {
namespace {

using support::Blank;
using support::SetBrush;
using support::Paint;
using support::Ascii;
using support::Rows;

// The target is one pixel in from each side, so the white frame shows any pixel drawn too far. At
// zoom 2 the destination is 8 x 6, and pixel (4, 3) must show source pixel ((4 - 1) / 2, (3 - 1) /
// 2) = (1, 1), the s.
TEST(StretchDraw, AnIntegerUpscaleMakesEverySourcePixelABlock)
{
    TBitmap source;
    Paint(source, "rgb\n#sy");
    for (int zoom = 1; zoom <= 10; ++zoom) {
        TBitmap dest;
        Blank(dest, 3 * zoom + 2, 2 * zoom + 2);
        dest.Canvas().StretchDraw(Rect(1, 1, 1 + 3 * zoom, 1 + 2 * zoom), source);
        for (int y = 0; y < dest.Height(); ++y)
            for (int x = 0; x < dest.Width(); ++x) {
                const bool inside = x >= 1 && y >= 1 && x < 1 + 3 * zoom && y < 1 + 2 * zoom;
                const TColor expected = inside ? source.Canvas().Pixel((x - 1) / zoom, (y - 1) / zoom) : clWhite;
                ASSERT_EQ(dest.Canvas().Pixel(x, y), expected) << "zoom " << zoom << " at " << x << "," << y;
            }
    }
}

// The rectangle is left, top, right, bottom; a left edge greater than the right one asks for a
// mirrored picture.
struct StretchCase {
    const char *name;
    const char *source;
    TRect dest;
    const char *picture;
};

// Destination pixel j takes source pixel ceil((2j + 1) * S / 2D) - 1.
const StretchCase kStretches[] = {
    {"threeToFive", "rgb", {0, 0, 5, 1}, "rrgbb."},
    {"threeToFour", "rgb", {0, 0, 4, 1}, "rggb.."},
    {"fourToTwo", "rgby", {0, 0, 2, 1}, "rb...."},
    {"mirrored", "rgb", {3, 0, 0, 1}, "bgr..."},
    {"tall", "r\ng", {0, 0, 1, 3}, "r.....\nr.....\ng....."},
};

// By the rule, 3 pixels to 5 give source indices 0, 0, 1, 2, 2: for j = 2 it is ceil(15 / 10) - 1
// = 1. An exact quotient takes the lower pixel: 4 to 2 with j = 0 is ceil(4 / 4) - 1 = 0.
TEST(StretchDraw, FollowsTheIndexRuleForOtherRatios)
{
    for (const StretchCase &stretch : kStretches) {
        TBitmap source, dest;
        Paint(source, stretch.source);
        // The bitmap is 6 wide, more than any target here, so the trailing dots prove that nothing
        // is drawn past the rectangle.
        Blank(dest, 6, stretch.dest.Bottom);
        dest.Canvas().StretchDraw(stretch.dest, source);
        EXPECT_PICTURE(Ascii(dest), stretch.picture) << stretch.name;
    }
}

// Long stretches, mirrored ones, and the same lengths again after others:
// each destination pixel still shows the source pixel the rule names.
TEST(StretchDraw, EveryLengthFollowsTheIndexRuleAtEveryDrawing)
{
    const struct {
        int source, dest;
        bool mirrored;
    } stretches[] = {{7, 8, false},         {5000, 3, false},  {4, 3, false},    {3, 5000, false},
                     {7, 8, true},          {30000, 69999, false}, {2, 70001, false}, {2, 70001, true},
                     {7, 8, false},         {5000, 3, false}};
    for (const auto &stretch : stretches) {
        // The colour of each source pixel is its own index, so a wrong result tells directly which
        // source pixel was shown. The indices stay below 30000 and fit the 24 colour bits.
        QImage numbered(stretch.source, 1, QImage::Format_RGB32);
        for (int i = 0; i < stretch.source; ++i)
            numbered.setPixel(i, 0, 0xff000000u | QRgb(i));
        TBitmap source, dest;
        source.SetImage(numbered);
        Blank(dest, 40, 1);
        // Only the first 40 destination pixels lie on the bitmap.
        const TRect to = stretch.mirrored ? Rect(stretch.dest, 0, 0, 1) : Rect(0, 0, stretch.dest, 1);
        dest.Canvas().StretchDraw(to, source);
        for (int j = 0; j < std::min(40, stretch.dest); ++j) {
            // The ceiling in whole numbers, (a + b - 1) / b with a = (2j + 1) * S and b = 2D. For
            // 4 pixels to 3 and j = 1 that is (12 + 5) / 6 - 1 = 1.
            const int64_t k = ((2 * int64_t(j) + 1) * stretch.source + 2 * int64_t(stretch.dest) - 1) /
                                  (2 * int64_t(stretch.dest)) - 1;
            // Mirroring flips the index within the source: with 7 pixels to 8, j = 0 has k = 0 and
            // must show source pixel 6, the last one.
            const int64_t shown = stretch.mirrored ? stretch.source - 1 - k : k;
            ASSERT_EQ(dest.Image().pixel(j, 0) & 0xffffffu, QRgb(shown))
                << stretch.source << " to " << stretch.dest << (stretch.mirrored ? " mirrored" : "") << " at " << j;
        }
    }
}

// The source rectangle takes columns 1 and 2, "gb" over "yn", and stretches them from 2 to 4 wide
// while the height stays 2.
TEST(CopyRect, CopiesAndStretchesBetweenCanvases)
{
    TBitmap source, dest;
    Paint(source, "rgb\nsyn");
    Blank(dest, 6, 3);
    dest.Canvas().Pen.Mode = pmNotXor; // copies ignore the raster mode
    dest.Canvas().CopyRect(Rect(0, 0, 4, 2), source.Canvas(), Rect(1, 0, 3, 2));
    EXPECT_PICTURE(Ascii(dest), Rows({"ggbb..", "yynn..", "......"}));
}

// Source and target overlap by four pixels. A plain copy from left to right would read pixels it
// had just written and spread r over the whole row.
TEST(CopyRect, CopiesWithinOneCanvasFromThePixelsBeforeTheCopy)
{
    TBitmap bitmap;
    Paint(bitmap, "rgbys.");
    bitmap.Canvas().CopyRect(Rect(1, 0, 6, 1), bitmap.Canvas(), Rect(0, 0, 5, 1));
    EXPECT_PICTURE(Ascii(bitmap), "rrgbys");
}

TEST(BitBlt, CopiesOneToOneAndLeavesWhatLiesOutsideTheSource)
{
    TBitmap source, dest;
    Paint(source, "rg\nby");
    Blank(dest, 4, 3);
    dest.Canvas().SetNotXorMode(true); // block copies ignore the raster mode
    // Asks for 3 x 3 pixels from a 2 x 2 source. The third row and column have no source pixel, so
    // the destination keeps what it had there.
    dest.Canvas().BitBlt(1, 0, 3, 3, source.Canvas(), 0, 0);
    EXPECT_PICTURE(Ascii(dest), Rows({".rg.", ".by.", "...."}));
    dest.Canvas().StretchBlt(0, 0, 4, 2, source.Canvas(), 0, 0, 2, 1);
    EXPECT_PICTURE(Ascii(dest), Rows({"rrgg", "rrgg", "...."}));
}

// A copy one to one shows each source pixel that lies inside both pictures
// and leaves every other pixel, with either rectangle over any edge.
TEST(BitBlt, OneToOneOverEveryEdgeCopiesWhatLiesInsideBoth)
{
    TBitmap source;
    Paint(source, "rgb\nsyn\n#yr");
    // With a 3 x 3 block and a 4 x 3 destination, these offsets run from wholly outside on one
    // side to wholly outside on the other, with partial overlaps between.
    const int offsets[] = {-4, -2, -1, 0, 1, 2, 4};
    for (int x : offsets)
        for (int y : offsets)
            for (int sx : offsets)
                for (int sy : {-1, 0, 1}) {
                    TBitmap dest;
                    Blank(dest, 4, 3);
                    dest.Canvas().BitBlt(x, y, 3, 3, source.Canvas(), sx, sy);
                    std::string expected;
                    for (int j = 0; j < 3; ++j) {
                        for (int i = 0; i < 4; ++i) {
                            // Destination pixel (i, j) takes source pixel (u, v). With x = 1 and
                            // sx = -1, i = 1 gives u = -1, which is left alone, and i = 2 gives u
                            // = 0.
                            const int u = i - x + sx, v = j - y + sy;
                            const bool inside = i >= x && i < x + 3 && j >= y && j < y + 3 && u >= 0 && u < 3 &&
                                                v >= 0 && v < 3;
                            // The source written row by row: v = 1 and u = 2 pick index 5, the n.
                            // The source has no white pixel, so a dot can mean nothing but an
                            // untouched one.
                            expected += inside ? "rgbsyn#yr"[v * 3 + u] : '.';
                        }
                        expected += j < 2 ? "\n" : "";
                    }
                    EXPECT_PICTURE(Ascii(dest), expected) << x << "," << y << " from " << sx << "," << sy;
                }
}

TEST(Draw, PutsTheWholeBitmapAtAPoint)
{
    TBitmap source, dest, empty;
    Paint(source, "rg\nby");
    Blank(dest, 4, 3);
    dest.Canvas().Draw(2, 1, source);
    // An empty bitmap has nothing to draw and must neither fail nor change a pixel.
    dest.Canvas().Draw(0, 0, empty);
    EXPECT_PICTURE(Ascii(dest), Rows({"....", "..rg", "..by"}));
}

struct BrushCopyCase {
    const char *name;
    TRect dest;
    TBrushStyle brush;
    const char *picture;
};

// Pixels of the transparent colour (red) take the brush colour.
const BrushCopyCase kBrushCopies[] = {
    {"sameSize", {0, 0, 3, 2}, bsSolid, "sgs..\nbss.."},
    {"oneColumnWider", {0, 0, 4, 2}, bsSolid, "sggs.\nbsss."},
    {"shifted", {1, 0, 4, 2}, bsSolid, ".sgs.\n.bss."},
    {"clearBrushShowsTheCanvas", {0, 0, 3, 2}, bsClear, ".g...\nb...."},
};

// The transparent colour has to be matched along with the stretch: "rgr" drawn 4 wide repeats its
// middle column and gives "sggs". With a clear brush the red pixels are left out, so the white
// canvas shows through.
TEST(BrushCopy, ShowsTheBrushWhereTheTransparentColourWas)
{
    for (const BrushCopyCase &copy : kBrushCopies) {
        TBitmap glyph, dest;
        Paint(glyph, "rgr\nbrr");
        Blank(dest, 5, 2);
        SetBrush(dest.Canvas(), copy.brush == bsSolid);
        dest.Canvas().BrushCopy(copy.dest, glyph, Rect(0, 0, 3, 2), clRed);
        EXPECT_PICTURE(Ascii(dest), copy.picture) << copy.name;
    }
}

// Every operation drawn half outside a small bitmap matches the same drawing
// on a large bitmap cut down to the small one.
TEST(Clipping, EveryOperationIsClippedAtEveryEdge)
{
    TBitmap glyph;
    Paint(glyph, "rgby\nsnrg\nyb#s");
    // Each operation draws around the point (x, y) and reaches past it on several sides, so a
    // point at an edge puts part of the drawing outside.
    const std::vector<std::pair<const char *, std::function<void(TCanvas &, int, int)>>> operations = {
        {"line", [](TCanvas &c, int x, int y) { c.MoveTo(x - 2, y + 1); c.LineTo(x + 6, y + 3); }},
        {"wideLine", [](TCanvas &c, int x, int y) { c.Pen.Width = 3; c.MoveTo(x - 1, y); c.LineTo(x + 5, y + 4); }},
        {"rectangle", [](TCanvas &c, int x, int y) { c.Brush.SetColor(clRed); c.Rectangle(x - 1, y - 1, x + 4, y + 3); }},
        {"ellipse", [](TCanvas &c, int x, int y) { c.Brush.SetColor(clRed); c.Ellipse(x - 1, y - 1, x + 5, y + 4); }},
        {"roundRect", [](TCanvas &c, int x, int y) { c.Pen.Width = 2; c.RoundRect(x - 2, y - 1, x + 5, y + 5, 4, 4); }},
        {"fillRect", [](TCanvas &c, int x, int y) { c.Brush.SetColor(clBlue); c.FillRect(Rect(x - 1, y - 2, x + 3, y + 2)); }},
        {"frameRect", [](TCanvas &c, int x, int y) { c.Brush.SetColor(clBlue); c.FrameRect(Rect(x - 1, y - 2, x + 3, y + 2)); }},
        {"stretchDraw", [&glyph](TCanvas &c, int x, int y) { c.StretchDraw(Rect(x - 3, y - 2, x + 5, y + 4), glyph); }},
        {"brushCopy", [&glyph](TCanvas &c, int x, int y) { c.BrushCopy(Rect(x - 2, y - 1, x + 3, y + 2), glyph, Rect(0, 0, 4, 3), clRed); }},
        {"pixel", [](TCanvas &c, int x, int y) { c.SetPixel(x - 1, y, clRed); c.SetPixel(x, y - 1, clRed); }},
    };
    const int size = 4;
    for (const auto &[name, draw] : operations)
        for (const TPoint at : {Point(0, 1), Point(3, 1), Point(1, 0), Point(1, 3), Point(0, 0), Point(3, 3)}) {
            // Both bitmaps are new for each drawing, because the operations change the pen and
            // brush of the canvas they get.
            TBitmap small, large;
            Blank(small, size, size);
            Blank(large, size + 20, size + 20);
            draw(small.Canvas(), at.X, at.Y);
            // Moving the drawing by 10 on a 24 x 24 bitmap keeps it clear of the edges: the
            // operations reach from 3 before the point to 6 after it, which is 7 to 19 here. The
            // square cut from (10, 10) is therefore the unclipped answer.
            draw(large.Canvas(), at.X + 10, at.Y + 10);
            TBitmap cut;
            Blank(cut, size, size);
            cut.Canvas().CopyRect(Rect(0, 0, size, size), large.Canvas(), Rect(10, 10, 10 + size, 10 + size));
            EXPECT_PICTURE(Ascii(small), Ascii(cut)) << name << " at " << at.X << "," << at.Y;
        }
}

// The second argument of draw is a small glyph for the operations that need a source bitmap.
struct HugeCase {
    const char *name;
    std::function<void(TCanvas &, const TBitmap &)> draw;
    const char *picture;
};

// Arguments at the ends of the integer range neither overflow nor take long:
// far coordinates are clamped, pens are at most 16 bits wide.
const HugeCase kHuge[] = {
    {"fillRect", [](TCanvas &c, const TBitmap &) { c.Brush.SetColor(clBlue); c.FillRect(Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX)); },
     "bbbb\nbbbb\nbbbb"},
    {"frameRect", [](TCanvas &c, const TBitmap &) { c.Brush.SetColor(clBlue); c.FrameRect(Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX)); },
     "....\n....\n...."},
    {"wideRectangle", [](TCanvas &c, const TBitmap &) { c.Pen.Width = 5; c.Brush.SetColor(clRed); c.Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX); },
     "rrrr\nrrrr\nrrrr"},
    {"ellipse", [](TCanvas &c, const TBitmap &) { c.Brush.SetColor(clRed); c.Ellipse(-1000000000, -1000000000, 1000000000, 1000000000); },
     "rrrr\nrrrr\nrrrr"},
    {"widestPen", [](TCanvas &c, const TBitmap &) { c.Pen.Width = INT_MAX; c.MoveTo(1, 1); c.LineTo(2, 1); c.Rectangle(0, 0, 2, 2); },
     "####\n####\n####"},
    {"penPosSetFar", [](TCanvas &c, const TBitmap &) { c.Pen.Width = 3; c.PenPos = Point(INT_MAX, 1); c.LineTo(0, 1); },
     "####\n####\n####"},
    {"textOut", [](TCanvas &c, const TBitmap &) { c.TextOut(INT_MAX, INT_MAX, "x"); }, "....\n....\n...."},
    {"textRect", [](TCanvas &c, const TBitmap &) { c.Brush.SetColor(clSilver); c.TextRect(Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), INT_MIN, 0, "x"); },
     "ssss\nssss\nssss"},
    {"draw", [](TCanvas &c, const TBitmap &glyph) { c.Draw(INT_MAX - 1, INT_MAX - 1, glyph); }, "....\n....\n...."},
    {"bitBlt", [](TCanvas &c, const TBitmap &) { c.BitBlt(INT_MAX - 3, 0, INT_MAX, 5, c, INT_MIN, 0); }, "....\n....\n...."},
    {"stretchBlt", [](TCanvas &c, const TBitmap &) { c.StretchBlt(INT_MIN, INT_MIN, -5, -5, c, 0, 0, INT_MIN, INT_MIN); },
     "....\n....\n...."},
};

// The expected pictures follow from the shapes. A frame around the whole integer range has its
// sides far outside, so frameRect changes nothing, while fillRect covers everything. The line in
// penPosSetFar lies on row 1 and is 3 wide, so it covers rows 0 to 2, the whole height.
TEST(Clipping, HugeArgumentsAreClampedNotOverflowed)
{
    TBitmap glyph;
    Paint(glyph, "rg\nby");
    for (const HugeCase &huge : kHuge) {
        TBitmap bitmap;
        Blank(bitmap, 4, 3);
        huge.draw(bitmap.Canvas(), glyph);
        EXPECT_PICTURE(Ascii(bitmap), huge.picture) << huge.name;
    }
}

TEST(Pixels, ReadAndWriteInsideOnly)
{
    TBitmap bitmap, empty;
    Blank(bitmap, 2, 2);
    TCanvas &canvas = bitmap.Canvas();
    canvas.Pen.Mode = pmNotXor; // pixel writes ignore it
    canvas.SetPixel(1, 0, clRed);
    // Writes just past the right and left edges are dropped; they must not wrap into the
    // neighbouring row.
    canvas.SetPixel(2, 0, clRed);
    canvas.SetPixel(-1, 1, clRed);
    canvas.SetPixel(0, 1, clBtnFace); // system colours resolve
    EXPECT_PICTURE(Ascii(bitmap), Rows({".r", "s."}));
    // One point past each of the four sides.
    for (const TPoint p : {Point(-1, 0), Point(0, -1), Point(2, 0), Point(0, 2)})
        EXPECT_EQ(canvas.Pixel(p.X, p.Y), CLR_INVALID);
    EXPECT_EQ(empty.Canvas().Pixel(0, 0), CLR_INVALID);
    // Drawing on an empty bitmap must not bring pixels into being.
    empty.Canvas().SetPixel(0, 0, clRed);
    EXPECT_TRUE(empty.Empty());
}

TEST(Canvas, ReportsEveryDrawingOperation)
{
    TBitmap bitmap;
    Blank(bitmap, 4, 4);
    TCanvas &canvas = bitmap.Canvas();
    int changes = 0;
    // Set after Blank, whose fill would otherwise be counted too.
    canvas.OnChange = [&changes] { ++changes; };
    canvas.MoveTo(0, 0);
    canvas.LineTo(3, 3);
    canvas.Rectangle(0, 0, 2, 2);
    canvas.FillRect(Rect(0, 0, 1, 1));
    canvas.SetPixel(1, 1, clRed);
    canvas.FloodFill(3, 0, clWhite, fsSurface);
    canvas.BitBlt(0, 0, 1, 1, canvas, 1, 1);
    // Seven calls give six reports: MoveTo moves the pen and draws nothing.
    EXPECT_EQ(changes, 6);
}

} // namespace
} // namespace gdi
