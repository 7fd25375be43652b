// MoveTo/LineTo: the cosmetic line's pixels, the tie rule, pen styles, wide pens.
#include "tests/support/ascii_picture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

namespace gdi {
namespace {

using support::Blank;
using support::SetBrush;
using support::Ascii;
using support::Rows;

using Pixels = std::set<std::pair<int, int>>;

// The black pixels of a line drawn on a white 21 x 21 bitmap whose centre is (0, 0).
Pixels LinePixels(TPoint from, TPoint to)
{
    // Shifting by 10 puts (0, 0) on pixel (10, 10), so coordinates from -10 to 10 on either axis
    // stay on the bitmap. An end further out would be clipped and its pixels would be missing from
    // the set.
    TBitmap bitmap;
    Blank(bitmap, 21, 21);
    bitmap.Canvas().MoveTo(from.X + 10, from.Y + 10);
    bitmap.Canvas().LineTo(to.X + 10, to.Y + 10);
    Pixels lit;
    // Taking 10 off again gives the caller's coordinates. A set keeps neither order nor repeats,
    // so lines drawn in opposite directions compare equal when they light the same pixels.
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x)
            if (bitmap.Canvas().Pixel(x, y) == clBlack)
                lit.insert({x - 10, y - 10});
    return lit;
}

// A line leaves out its end point, so `expected` holds `from` but not `to`, and is empty when the
// two are equal.
struct LineCase {
    const char *name;
    TPoint from, to;
    Pixels expected;
};

// Ties go to the smaller minor coordinate in every octant.
const LineCase kLines[] = {
    {"octant1", {0, 0}, {4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
    {"octant2", {0, 0}, {2, 4}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
    {"octant3", {0, 0}, {-2, 4}, {{0, 0}, {-1, 1}, {-1, 2}, {-2, 3}}},
    {"octant4", {0, 0}, {-4, 2}, {{0, 0}, {-1, 0}, {-2, 1}, {-3, 1}}},
    {"octant5", {0, 0}, {-4, -2}, {{0, 0}, {-1, -1}, {-2, -1}, {-3, -2}}},
    {"octant6", {0, 0}, {-2, -4}, {{0, 0}, {-1, -1}, {-1, -2}, {-2, -3}}},
    {"octant7", {0, 0}, {2, -4}, {{0, 0}, {0, -1}, {1, -2}, {1, -3}}},
    {"octant8", {0, 0}, {4, -2}, {{0, 0}, {1, -1}, {2, -1}, {3, -2}}},
    {"reverse", {4, 2}, {0, 0}, {{4, 2}, {3, 1}, {2, 1}, {1, 0}}},
    {"shallow", {0, 0}, {6, 1}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 1}}},
    {"diagonal", {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
    {"rightToLeft", {3, 0}, {0, 0}, {{3, 0}, {2, 0}, {1, 0}}},
    {"bottomToTop", {0, 3}, {0, 0}, {{0, 3}, {0, 2}, {0, 1}}},
    {"point", {2, 2}, {2, 2}, {}},
};

// Whole sets are compared, so an extra pixel fails as surely as a missing one. In "shallow" the
// line rises 1 over 6 columns: at x = 3 the exact y is 0.5, a tie that stays at 0, and at x = 4 it
// is 0.67, which rounds to 1. In "octant5" the tie at x = -1 lies between 0 and -1 and goes to -1.
TEST(LineTo, LightsThePixelsOfTheReferenceVectors)
{
    for (const LineCase &line : kLines)
        EXPECT_EQ(LinePixels(line.from, line.to), line.expected) << line.name;
}

TEST(LineTo, ForwardAndReverseLightTheSamePixelsBesidesTheirEnds)
{
    // These ends cover all octants, both axes and the line of no length, for which both sets hold
    // just (0, 0) after the inserts.
    for (int x = -7; x <= 7; ++x)
        for (int y = -7; y <= 7; ++y) {
            Pixels forward = LinePixels({0, 0}, {x, y});
            Pixels reverse = LinePixels({x, y}, {0, 0});
            // Each direction omits its own end, so that end is added before comparing. For the end
            // (2, 0), forward lights x = 0 and 1, reverse lights 2 and 1, and both become 0, 1, 2.
            forward.insert({x, y});
            reverse.insert({0, 0});
            EXPECT_EQ(forward, reverse) << x << "," << y;
        }
}

// Solid one-pixel lines along a row or a column (drawn as spans) light their
// start and every pixel up to their end, in either direction and mode, and
// nothing outside the bitmap.
TEST(LineTo, RowAndColumnLinesLightUpToTheirEnd)
{
    // Must match the 6 x 6 picture painted below. The ends run from -2 to 7, so lines start, stop
    // or lie wholly outside on either side, and `across` at -1 and 6 puts the entire line just off
    // the bitmap.
    const int size = 6;
    for (const TPenMode mode : {pmCopy, pmNotXor})
        for (int from = -2; from <= size + 1; ++from)
            for (int to = -2; to <= size + 1; ++to)
                for (const int across : {-1, 0, 3, size}) {
                    if (from == to)
                        continue;
                    for (const bool row : {true, false}) {
                        TBitmap bitmap;
                        support::Paint(bitmap, "rgby.#\n#.sngr\nyrbg#.\nnsrg.b\ngy#.ns\nb.ny#r");
                        // A deep copy taken before drawing, so the expected image is built from
                        // the painted pixels and not from what the canvas does to them.
                        const QImage before = bitmap.Image().copy();
                        TCanvas &canvas = bitmap.Canvas();
                        canvas.Pen.Color = clBlue;
                        canvas.Pen.Mode = mode;
                        if (row) {
                            canvas.MoveTo(from, across);
                            canvas.LineTo(to, across);
                        } else {
                            canvas.MoveTo(across, from);
                            canvas.LineTo(across, to);
                        }
                        QImage expected = before;
                        // Turns the direction into an inclusive range that holds `from` and omits
                        // `to`: from 1 to 4 gives 1..3, from 4 to 1 gives 2..4.
                        const int lo = from < to ? from : to + 1, hi = from < to ? to - 1 : from;
                        // The clamp does the clipping: from -2 to 3 gives the range -2..2, of
                        // which 0..2 is on the bitmap.
                        for (int i = std::max(lo, 0); i <= std::min(hi, size - 1); ++i) {
                            // With the row or column outside, `expected` stays equal to `before`,
                            // so the comparison demands that nothing was drawn. It also keeps
                            // pixel() and setPixel() within the image.
                            if (across < 0 || across >= size)
                                break;
                            const int x = row ? i : across, y = row ? across : i;
                            const QRgb pixel = expected.pixel(x, y), blue = ToQRgb(clBlue);
                            // Not-xor inverts the xor of pen and pixel bit by bit: a white pixel
                            // turns blue, a black one turns into blue's complement, yellow. The
                            // final or keeps the alpha byte opaque.
                            expected.setPixel(x, y, mode == pmCopy ? blue : (~(blue ^ pixel) | 0xff000000u));
                        }
                        EXPECT_EQ(bitmap.Image(), expected)
                            << (row ? "row " : "column ") << across << " from " << from << " to " << to;
                    }
                }
}

// PolyPolyline draws what MoveTo / LineTo draw segment by segment, whatever
// the lines (a grid of row and column lines, crossing ones, slanted ones with
// several points, lines off the bitmap or of no length), pen width and mode;
// a dotted pen starts its pattern at each series as LineTo does at each line.
// The pen position stays.
TEST(PolyPolyline, DrawsWhatLineToDrawsSegmentBySegment)
{
    const struct {
        std::vector<std::vector<TPoint>> lines;
        bool onePattern; // no series of more than two points
    } figures[] = {
        {{{{2, 0}, {2, 6}}, {{4, 0}, {4, 6}}, {{0, 2}, {6, 2}}, {{0, 4}, {6, 4}}}, true},
        {{{{1, -3}, {1, 9}}, {{5, 5}, {5, 1}}, {{7, 3}, {-2, 3}}, {{3, 3}, {3, 3}}}, true},
        {{{{3, 1}, {3, 5}}, {{3, 2}, {3, 6}}, {{0, 3}, {6, 3}}, {{0, 0}, {5, 4}}}, true},
        {{{{0, 0}, {5, 4}, {5, 0}, {1, 5}}, {{6, 1}, {1, 1}}, {{2, 5}}}, false},
    };
    // Width 0 is listed beside width 1, and the width 2 pen takes the wide drawing instead of the
    // one-pixel one.
    const struct {
        int width;
        TPenStyle style;
        TPenMode mode;
    } pens[] = {{1, psSolid, pmCopy}, {1, psSolid, pmNotXor}, {0, psSolid, pmNotXor}, {1, psDot, pmCopy},
                {1, psDot, pmNotXor}, {2, psSolid, pmCopy}};
    for (const auto &figure : figures)
        for (const auto &pen : pens) {
            // In a longer series the dots run on through the inner vertices, while separate LineTo
            // calls start afresh at each, so the two ways are only comparable for dotted pens when
            // each series is a single segment.
            if (!figure.onePattern && pen.style != psSolid)
                continue;
            TBitmap segments, lines;
            // Both bitmaps start with the same picture and pen, so a difference can only come from
            // the drawing calls.
            for (TBitmap *bitmap : {&segments, &lines}) {
                support::Paint(*bitmap, "rgby.#\n#.sngr\nyrbg#.\nnsrg.b\ngy#.ns\nb.ny#r");
                bitmap->Canvas().Pen = TPen{clBlue, pen.width, pen.style, pen.mode};
            }
            std::vector<TPoint> points;
            std::vector<int> counts;
            for (const std::vector<TPoint> &line : figure.lines) {
                // PolyPolyline takes the points of all series end to end, with one count per
                // series. The last figure becomes 7 points with the counts 4, 2, 1.
                points.insert(points.end(), line.begin(), line.end());
                counts.push_back(int(line.size()));
                // Starting at 1 makes n points give n - 1 segments, so the series of one point
                // draws nothing here and must draw nothing in PolyPolyline either.
                for (size_t i = 1; i < line.size(); ++i) {
                    segments.Canvas().MoveTo(line[i - 1].X, line[i - 1].Y);
                    segments.Canvas().LineTo(line[i].X, line[i].Y);
                }
            }
            // No figure has a point at (9, 9), so a pen moved by the drawing would show.
            lines.Canvas().MoveTo(9, 9);
            lines.Canvas().PolyPolyline(points.data(), counts.data(), int(counts.size()));
            EXPECT_EQ(lines.Canvas().PenPos, (TPoint{9, 9}));
            EXPECT_EQ(lines.Image(), segments.Image())
                << "series " << counts.size() << " width " << pen.width << " style " << pen.style << " mode "
                << pen.mode;
        }
}

TEST(LineTo, MovesThePenToTheEndPoint)
{
    TBitmap bitmap;
    Blank(bitmap, 8, 3);
    TCanvas &canvas = bitmap.Canvas();
    canvas.MoveTo(0, 1);
    canvas.LineTo(3, 1);
    // The first line lights columns 0 to 2 and stops short of 3, where the pen now rests. The
    // second lights 3 to 6 and leaves its own end, column 7, white.
    EXPECT_EQ(canvas.PenPos, Point(3, 1));
    canvas.LineTo(7, 1); // the shared vertex is drawn once, by the second line
    EXPECT_PICTURE(Ascii(bitmap), Rows({"........", "#######.", "........"}));
}

TEST(LineTo, ClipsLinesReachingFarOutsideTheBitmap)
{
    TBitmap bitmap;
    Blank(bitmap, 5, 3);
    // The ends are 4,000,000,000 apart, more than a 32-bit int can hold, so the length must not be
    // worked out in plain int arithmetic. The line must still light all five columns of its row.
    bitmap.Canvas().MoveTo(-2000000000, 1);
    bitmap.Canvas().LineTo(2000000000, 1);
    EXPECT_PICTURE(Ascii(bitmap), Rows({".....", "#####", "....."}));
}

// `row` is the one-row picture expected, 22 columns wide. The line ends at column 21, which it
// leaves out, so the last character is a dot for each style.
struct StyleCase {
    const char *name;
    TPenStyle style;
    TBrushStyle brush;
    const char *row;
};

// Dots are three on, three off from the start of each line; the gaps show a
// solid brush and leave the bitmap alone under a clear one.
const StyleCase kStyles[] = {
    {"dotClear", psDot, bsClear, "###...###...###...###."},
    {"dotSolid", psDot, bsSolid, "###sss###sss###sss###."},
    {"dashClear", psDash, bsClear, "##################...."},
    {"dashDotClear", psDashDot, bsClear, "#########......###...."},
    {"dashDotDotClear", psDashDotDot, bsClear, "#########...###...###."},
    {"clearPen", psClear, bsSolid, "......................"},
};

TEST(LineTo, DrawsThePenStylesPatterns)
{
    for (const StyleCase &style : kStyles) {
        TBitmap bitmap;
        Blank(bitmap, 22, 1);
        TCanvas &canvas = bitmap.Canvas();
        canvas.Pen.Style = style.style;
        // The table uses only bsSolid and bsClear, so a bool is enough to carry the brush. Another
        // brush style in the table would be treated as clear.
        SetBrush(canvas, style.brush == bsSolid);
        canvas.MoveTo(0, 0);
        canvas.LineTo(21, 0);
        EXPECT_PICTURE(Ascii(bitmap), style.row) << style.name;
    }
}

TEST(LineTo, RestartsTheDotPatternAtEveryLine)
{
    TBitmap bitmap;
    Blank(bitmap, 10, 1);
    TCanvas &canvas = bitmap.Canvas();
    canvas.Pen.Style = psDot;
    canvas.Brush.SetStyle(bsClear);
    canvas.MoveTo(0, 0);
    canvas.LineTo(5, 0);
    // The first line covers columns 0 to 4, three on and two off. The second starts a new pattern
    // at 5, so 5 to 7 are lit; had the pattern run on, the row would be "###...###.".
    canvas.LineTo(10, 0);
    EXPECT_PICTURE(Ascii(bitmap), "###..###..");
}

// `picture` is 10 x 7, rows joined by newlines with none at the end, and must match the size of
// the bitmap in the test.
struct WideCase {
    const char *name;
    int width;
    TPenStyle style;
    TPoint from, to;
    const char *picture;
};

// Odd widths are centred, even ones lean up and left; round caps at both ends.
const WideCase kWide[] = {
    {"width2", 2, psSolid, {2, 3}, {6, 3},
     "..........\n"
     "..........\n"
     ".######...\n"
     ".######...\n"
     "..........\n"
     "..........\n"
     ".........."},
    {"width3", 3, psSolid, {2, 3}, {6, 3},
     "..........\n"
     "..........\n"
     "..#####...\n"
     ".#######..\n"
     "..#####...\n"
     "..........\n"
     ".........."},
    {"width3Reversed", 3, psSolid, {6, 3}, {2, 3},
     "..........\n"
     "..........\n"
     "..#####...\n"
     ".#######..\n"
     "..#####...\n"
     "..........\n"
     ".........."},
    {"width3Vertical", 3, psSolid, {3, 1}, {3, 5},
     "...#......\n"
     "..###.....\n"
     "..###.....\n"
     "..###.....\n"
     "..###.....\n"
     "..###.....\n"
     "...#......"},
    {"width2Dotted", 2, psDot, {2, 3}, {6, 3}, // wide pens are never dashed
     "..........\n"
     "..........\n"
     ".######...\n"
     ".######...\n"
     "..........\n"
     "..........\n"
     ".........."},
    {"width3Point", 3, psSolid, {4, 3}, {4, 3}, // a line to its own start draws nothing
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     "..........\n"
     ".........."},
};

TEST(LineTo, DrawsWidePensCentredWithRoundCaps)
{
    for (const WideCase &wide : kWide) {
        TBitmap bitmap;
        Blank(bitmap, 10, 7);
        TCanvas &canvas = bitmap.Canvas();
        // Width 2 from (2, 3) to (6, 3) fills rows 2 and 3, columns 1 to 6. Width 3 fills rows 2
        // to 4, its middle row reaching from 1 to 7. Unlike a one-pixel line, a wide one covers
        // its end point.
        canvas.Pen.Width = wide.width;
        canvas.Pen.Style = wide.style;
        canvas.MoveTo(wide.from.X, wide.from.Y);
        canvas.LineTo(wide.to.X, wide.to.Y);
        EXPECT_PICTURE(Ascii(bitmap), wide.picture) << wide.name;
    }
}

// Caps sit on both ends, so the pictures must agree as they stand, with no end pixel added as for
// one-pixel lines. Even widths matter most, since their lean must not flip with the direction.
TEST(LineTo, WideLinesDoNotDependOnTheirDirection)
{
    for (int width = 2; width <= 6; ++width)
        for (const TPoint end : {Point(20, 9), Point(7, 22), Point(3, 15), Point(21, 21), Point(12, 4)}) {
            TBitmap forward, reverse;
            Blank(forward, 30, 30);
            Blank(reverse, 30, 30);
            forward.Canvas().Pen.Width = reverse.Canvas().Pen.Width = width;
            forward.Canvas().MoveTo(9, 11);
            forward.Canvas().LineTo(end.X, end.Y);
            reverse.Canvas().MoveTo(end.X, end.Y);
            reverse.Canvas().LineTo(9, 11);
            EXPECT_PICTURE(Ascii(forward), Ascii(reverse)) << "width " << width << " to " << end.X << "," << end.Y;
        }
}

// On white, a black pen under not-xor gives black the first time a pixel is touched and white the
// second. If the body and the caps were drawn one over the other, their overlap would show as
// white holes, so equal pictures mean each pixel was drawn once.
TEST(LineTo, OneWideLineIsOneRegionUnderNotXor)
{
    for (int width = 2; width <= 7; ++width) {
        TBitmap copied, mixed;
        Blank(copied, 30, 30);
        Blank(mixed, 30, 30);
        for (TBitmap *bitmap : {&copied, &mixed}) {
            TCanvas &canvas = bitmap->Canvas();
            canvas.Pen.Width = width;
            canvas.Pen.Mode = bitmap == &mixed ? pmNotXor : pmCopy;
            canvas.MoveTo(4, 5);
            canvas.LineTo(25, 17);
        }
        EXPECT_PICTURE(Ascii(copied), Ascii(mixed)) << "width " << width;
    }
}

} // namespace
} // namespace gdi
