#pragma once
// Where the Windows raster rules put pixels, apart from any bitmap: cosmetic
// lines with their tie rule, dash patterns, round-rect outlines and regions,
// wide pen strokes. The canvas mixes the colours.
#include "platform/gdi/canvas.h"
#include "platform/gdi/geometry.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace gdi::raster {

__extension__ typedef __int128 Int128; // products of two 32-bit differences, doubled

// Rounds n / d up; d > 0.
inline int64_t CeilDiv(Int128 n, int64_t d)
{
    return int64_t(n >= 0 ? (n + d - 1) / d : -((-n) / d));
}

// Four pixels at a time: the compiler's generic vectors, since the build
// leaves auto-vectorisation off.
typedef uint32_t Pixels4 __attribute__((vector_size(16)));

inline void FillPixels(uint32_t *begin, uint32_t *end, uint32_t value)
{
    const Pixels4 four = {value, value, value, value};
    for (; end - begin >= 16; begin += 16) {
        std::memcpy(begin, &four, sizeof four);
        std::memcpy(begin + 4, &four, sizeof four);
        std::memcpy(begin + 8, &four, sizeof four);
        std::memcpy(begin + 12, &four, sizeof four);
    }
    for (; end - begin >= 4; begin += 4)
        std::memcpy(begin, &four, sizeof four);
    for (; begin < end; ++begin)
        *begin = value;
}

// Visits the pixels of the cosmetic line a -> b that lie inside clip, in
// drawing order, b left out. One pixel per step of the major axis (|dx| = |dy|
// counts as y-major); on an exact tie the smaller minor coordinate wins,
// whichever way the line runs. visit(x, y, step) gets the step index for the
// dash phase. Returns the number of steps.
template <class Visit>
int64_t TraceLine(TPoint a, TPoint b, const TRect &clip, Visit &&visit)
{
    const int64_t dx = int64_t(b.X) - a.X, dy = int64_t(b.Y) - a.Y;
    const bool xMajor = (dx < 0 ? -dx : dx) > (dy < 0 ? -dy : dy);
    const int64_t major0 = xMajor ? a.X : a.Y, minor0 = xMajor ? a.Y : a.X;
    const int64_t dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
    const int64_t steps = dMajor < 0 ? -dMajor : dMajor;
    if (steps == 0)
        return 0;
    const int sign = dMajor < 0 ? -1 : 1;
    const int64_t lo = xMajor ? clip.Left : clip.Top, hi = xMajor ? clip.Right : clip.Bottom;
    const int64_t minorLo = xMajor ? clip.Top : clip.Left, minorHi = xMajor ? clip.Bottom : clip.Right;
    // Only the steps whose major coordinate lies in [lo, hi).
    int64_t first = 0, last = steps;
    if (sign > 0) {
        first = std::max<int64_t>(first, lo - major0);
        last = std::min<int64_t>(last, hi - major0);
    } else {
        first = std::max<int64_t>(first, major0 - hi + 1);
        last = std::min<int64_t>(last, major0 - lo + 1);
    }
    for (int64_t i = first; i < last; ++i) {
        // The nearest minor coordinate, ties down: ceil(i * dMinor / steps - 1/2).
        const int64_t minor = minor0 + CeilDiv(Int128(2) * i * dMinor - steps, 2 * steps);
        if (minor < minorLo || minor >= minorHi)
            continue;
        const int64_t major = major0 + sign * i;
        if (xMajor)
            visit(int(major), int(minor), i);
        else
            visit(int(minor), int(major), i);
    }
    return steps;
}

// The on/off runs of a cosmetic pen style; the phase counts major-axis steps.
class Dashes {
public:
    explicit Dashes(TPenStyle style);
    bool On(int64_t phase) const;

private:
    std::vector<int> runs_; // empty: solid
    int period_ = 0;
};

// The closed outline of a round rectangle whose corners are the quadrants of
// an ew x eh ellipse (3 <= ew <= box width, 3 <= eh <= box height), joined by
// straight edges. Anticlockwise, starting at the right end of the upper right
// corner, without repeated points.
std::vector<TPoint> RoundOutline(const TRect &box, int ew, int eh);

// One row of a region: x0 .. x1 inclusive.
struct Span {
    int y, x0, x1;
};
// The rows a closed cosmetic outline encloses, outline pixels included.
std::vector<Span> EnclosedSpans(const std::vector<TPoint> &closedPath);

// A set of pixels inside a clip rectangle; each pixel is in it at most once.
class Region {
public:
    explicit Region(const TRect &clip);
    const TRect &Clip() const { return clip_; }
    void AddSpan(int y, int x0, int x1);
    bool Contains(int x, int y) const;
    template <class Visit> void ForEach(Visit &&visit) const
    {
        for (int y = clip_.Top; y < clip_.Bottom; ++y) {
            const uint8_t *row = &bits_[size_t(y - clip_.Top) * size_t(clip_.Width())];
            for (int x = clip_.Left; x < clip_.Right; ++x)
                if (row[x - clip_.Left])
                    visit(x, y);
        }
    }

private:
    TRect clip_;
    std::vector<uint8_t> bits_;
};

// The pixels of a path stroked with a pen `width` (>= 2) pixels wide: the
// segment bodies, centred on the path (even widths lean up and left), and a
// round w x w cap or join at every vertex.
void AddWideStroke(Region &region, const std::vector<TPoint> &path, bool closed, int width);

// The smallest rectangle holding every point, grown by `margin` on each side.
TRect Bounds(const std::vector<TPoint> &points, int margin);
TRect Intersect(const TRect &a, const TRect &b);

} // namespace gdi::raster
