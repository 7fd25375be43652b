#include "platform/gdi/raster.h"

#include <climits>
#include <cmath>

namespace gdi::raster {

namespace {

constexpr TRect kUnclipped{INT_MIN, INT_MIN, INT_MAX, INT_MAX};

// The upper right quadrant of the ellipse filling a w x h box (origin 0, 0),
// from the middle of the right side up to the middle of the top, by Zingl's
// midpoint algorithm with diameters w - 1 and h - 1.
std::vector<TPoint> UpperRightQuadrant(int w, int h)
{
    const int64_t a = w - 1, b = h - 1, b1 = b & 1;
    double dx = 4.0 * double(1 - a) * double(b * b);
    double dy = 4.0 * double(b1 + 1) * double(a * a);
    double err = dx + dy + double(b1 * a * a);
    const double stepX = 8.0 * double(b * b), stepY = 8.0 * double(a * a);
    int64_t x0 = 0, x1 = a, y0 = (b + 1) / 2, y1 = y0 - b1;
    std::vector<TPoint> points;
    do {
        points.push_back({int(x1), int(y1)});
        const double e2 = 2 * err;
        if (e2 <= dy) {
            ++y0;
            --y1;
            err += dy += stepY;
        }
        if (e2 >= dx) {
            ++x0;
            --x1;
            err += dx += stepX;
        }
    } while (x0 <= x1);
    // Flat ellipses stop early: finish the tip.
    while (y0 - y1 <= b) {
        points.push_back({int(x1 + 1), int(y1)});
        ++y0;
        --y1;
    }
    return points;
}

// lo <= k * t + c < hi as an interval of t (unbounded when k is 0 and it holds).
bool Solve(double k, double c, double lo, double hi, double &tLo, double &tHi)
{
    if (k == 0)
        return c >= lo && c < hi;
    double t1 = (lo - c) / k, t2 = (hi - c) / k;
    if (t1 > t2)
        std::swap(t1, t2);
    tLo = std::max(tLo, t1);
    tHi = std::min(tHi, t2);
    return tLo <= tHi;
}

// The body of one wide segment: pixel centres within width / 2 of the path
// and between the ends, both ends included so that the stroke does not
// depend on its direction. Works in doubled coordinates, where pixel centres are
// odd and an odd width puts the path through them.
void AddBody(Region &region, TPoint a, TPoint b, int width)
{
    const int64_t offset = width & 1;
    const int64_t ax = 2 * int64_t(a.X) + offset, ay = 2 * int64_t(a.Y) + offset;
    const int64_t dx = 2 * (int64_t(b.X) - a.X), dy = 2 * (int64_t(b.Y) - a.Y);
    const Int128 lengthSquared = Int128(dx) * dx + Int128(dy) * dy;
    const Int128 reachSquared = Int128(width) * width * lengthSquared;
    const double reach = width * std::sqrt(double(lengthSquared));
    const TRect box = Intersect(Bounds({a, b}, width), region.Clip());
    for (int y = box.Top; y < box.Bottom; ++y) {
        const int64_t ry = 2 * int64_t(y) + 1 - ay;
        // along = rx * dx + ry * dy in [0, length²]; across = rx * dy - ry * dx, |across| < reach.
        double lo = -1e300, hi = 1e300;
        if (!Solve(double(dx), double(ry * dy), 0, double(lengthSquared) + 1, lo, hi) ||
            !Solve(double(dy), -double(ry * dx), -reach, reach, lo, hi))
            continue;
        // rx = 2x + 1 - ax; a pixel of slack each side, then the exact test.
        const double xLo = std::max<double>(box.Left, std::floor((lo + ax - 1) / 2) - 1);
        const double xHi = std::min<double>(box.Right - 1, std::ceil((hi + ax - 1) / 2) + 1);
        for (int x = int(xLo); x <= int(xHi); ++x) {
            const int64_t rx = 2 * int64_t(x) + 1 - ax;
            const Int128 along = Int128(rx) * dx + Int128(ry) * dy;
            const Int128 across = Int128(rx) * dy - Int128(ry) * dx;
            if (along >= 0 && along <= lengthSquared && across * across < reachSquared)
                region.AddSpan(y, x, x);
        }
    }
}

// The round w x w dot laid at every vertex, as spans relative to its box.
std::vector<Span> CapSpans(int width)
{
    if (width <= 2) {
        std::vector<Span> square;
        for (int y = 0; y < width; ++y)
            square.push_back({y, 0, width - 1});
        return square;
    }
    return EnclosedSpans(RoundOutline({0, 0, width, width}, width, width));
}

} // namespace

Dashes::Dashes(TPenStyle style)
{
    switch (style) {
    case psDash: runs_ = {18, 6}; break;
    case psDot: runs_ = {3, 3}; break;
    case psDashDot: runs_ = {9, 6, 3, 6}; break;
    case psDashDotDot: runs_ = {9, 3, 3, 3, 3, 3}; break;
    case psSolid:
    case psClear: break;
    }
    for (int run : runs_)
        period_ += run;
}

bool Dashes::On(int64_t phase) const
{
    if (runs_.empty())
        return true;
    int64_t rest = phase % period_;
    for (size_t i = 0; i < runs_.size(); ++i) {
        if (rest < runs_[i])
            return i % 2 == 0;
        rest -= runs_[i];
    }
    return false;
}

std::vector<TPoint> RoundOutline(const TRect &box, int ew, int eh)
{
    const std::vector<TPoint> quadrant = UpperRightQuadrant(ew, eh);
    const int right = box.Right - ew, bottom = box.Bottom - eh; // corner boxes' origins
    std::vector<TPoint> path;
    auto add = [&path](int x, int y) {
        if (path.empty() || path.back() != TPoint{x, y})
            path.push_back({x, y});
    };
    for (auto p = quadrant.begin(); p != quadrant.end(); ++p)
        add(right + p->X, box.Top + p->Y);
    for (auto p = quadrant.rbegin(); p != quadrant.rend(); ++p)
        add(box.Left + ew - 1 - p->X, box.Top + p->Y);
    for (auto p = quadrant.begin(); p != quadrant.end(); ++p)
        add(box.Left + ew - 1 - p->X, bottom + eh - 1 - p->Y);
    for (auto p = quadrant.rbegin(); p != quadrant.rend(); ++p)
        add(right + p->X, bottom + eh - 1 - p->Y);
    if (path.size() > 1 && path.back() == path.front())
        path.pop_back();
    return path;
}

std::vector<Span> EnclosedSpans(const std::vector<TPoint> &closedPath)
{
    const TRect bounds = Bounds(closedPath, 0);
    std::vector<Span> spans;
    for (int y = bounds.Top; y < bounds.Bottom; ++y)
        spans.push_back({y, INT_MAX, INT_MIN});
    auto widen = [&](int x, int y, int64_t) {
        Span &span = spans[size_t(y - bounds.Top)];
        span.x0 = std::min(span.x0, x);
        span.x1 = std::max(span.x1, x);
    };
    for (size_t i = 0; i < closedPath.size(); ++i)
        TraceLine(closedPath[i], closedPath[(i + 1) % closedPath.size()], kUnclipped, widen);
    widen(closedPath.front().X, closedPath.front().Y, 0); // a path of one point
    return spans;
}

Region::Region(const TRect &clip) : clip_(clip)
{
    if (clip_.Width() <= 0 || clip_.Height() <= 0)
        clip_ = TRect{};
    bits_.assign(size_t(clip_.Width()) * size_t(clip_.Height()), 0);
}

void Region::AddSpan(int y, int x0, int x1)
{
    if (y < clip_.Top || y >= clip_.Bottom)
        return;
    x0 = std::max(x0, clip_.Left);
    x1 = std::min(x1, clip_.Right - 1);
    if (x0 > x1)
        return;
    uint8_t *row = &bits_[size_t(y - clip_.Top) * size_t(clip_.Width())];
    std::fill(row + (x0 - clip_.Left), row + (x1 - clip_.Left) + 1, uint8_t(1));
}

bool Region::Contains(int x, int y) const
{
    return x >= clip_.Left && x < clip_.Right && y >= clip_.Top && y < clip_.Bottom &&
           bits_[size_t(y - clip_.Top) * size_t(clip_.Width()) + size_t(x - clip_.Left)];
}

void AddWideStroke(Region &region, const std::vector<TPoint> &path, bool closed, int width)
{
    const size_t segments = closed ? path.size() : path.size() - 1;
    for (size_t i = 0; i < segments; ++i) {
        const TPoint a = path[i], b = path[(i + 1) % path.size()];
        if (a != b)
            AddBody(region, a, b, width);
    }
    const std::vector<Span> cap = CapSpans(width);
    for (const TPoint &vertex : path) {
        const int left = vertex.X - width / 2, top = vertex.Y - width / 2;
        const TRect seen = Intersect({left, top, left + width, top + width}, region.Clip());
        if (seen.Width() <= 0 || seen.Height() <= 0)
            continue;
        for (const Span &span : cap)
            region.AddSpan(top + span.y, left + span.x0, left + span.x1);
    }
}

TRect Bounds(const std::vector<TPoint> &points, int margin)
{
    TRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const TPoint &p : points) {
        box.Left = std::min(box.Left, p.X - margin);
        box.Top = std::min(box.Top, p.Y - margin);
        box.Right = std::max(box.Right, p.X + margin + 1);
        box.Bottom = std::max(box.Bottom, p.Y + margin + 1);
    }
    return box;
}

TRect Intersect(const TRect &a, const TRect &b)
{
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
}

} // namespace gdi::raster
