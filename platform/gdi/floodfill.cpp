#include "platform/gdi/floodfill.h"

#include <cstring>

namespace gdi::raster {

namespace {

// One bit per pixel: the pixel's run has been taken.
class Visited {
public:
    Visited(int width, int height) : words_((size_t(width) + 63) / 64), bits_(words_ * size_t(height), 0) {}

    bool Test(int x, int y) const { return Word(x, y) >> (x & 63) & 1; }

    void Mark(int y, int x0, int x1)
    {
        for (int x = x0; x <= x1;) {
            const int bit = x & 63;
            const int count = std::min(64 - bit, x1 - x + 1);
            const uint64_t ones = count == 64 ? ~uint64_t(0) : ((uint64_t(1) << count) - 1) << bit;
            bits_[size_t(y) * words_ + size_t(x) / 64] |= ones;
            x += count;
        }
    }

    // The first x >= from, below limit, whose bit is clear; limit if none.
    int NextClear(int y, int from, int limit) const
    {
        int x = from;
        while (x < limit) {
            const uint64_t clear = ~Word(x, y) >> (x & 63);
            if (clear)
                return std::min(limit, x + __builtin_ctzll(clear));
            x = (x | 63) + 1;
        }
        return limit;
    }

private:
    uint64_t Word(int x, int y) const { return bits_[size_t(y) * words_ + size_t(x) / 64]; }

    size_t words_;
    std::vector<uint64_t> bits_;
};

template <bool Surface> bool Fills(uint32_t pixel, uint32_t match) { return (pixel == match) == Surface; }

// The first x in [from, limit) whose pixel does not fill; limit if none. The
// surface case compares sixteen pixels a step.
template <bool Surface> int RunEnd(const uint32_t *line, int from, int limit, uint32_t match)
{
    int x = from;
    if (Surface) {
        const Pixels4 four = {match, match, match, match};
        for (; x + 16 <= limit; x += 16) {
            Pixels4 a, b, c, d;
            std::memcpy(&a, line + x, sizeof a);
            std::memcpy(&b, line + x + 4, sizeof b);
            std::memcpy(&c, line + x + 8, sizeof c);
            std::memcpy(&d, line + x + 12, sizeof d);
            const Pixels4 differ = (a ^ four) | (b ^ four) | (c ^ four) | (d ^ four);
            uint64_t halves[2];
            std::memcpy(halves, &differ, sizeof halves);
            if (halves[0] | halves[1])
                break;
        }
    }
    while (x < limit && Fills<Surface>(line[x], match))
        ++x;
    return x;
}

template <bool Surface> int RunStart(const uint32_t *line, int from, uint32_t match)
{
    int x = from;
    while (x > 0 && Fills<Surface>(line[x - 1], match))
        --x;
    return x;
}

template <bool Surface>
void Flood(const QImage &image, int startX, int startY, uint32_t match,
           const std::function<void(const Span &)> &paint)
{
    const int width = image.width(), height = image.height();
    auto row = [&image](int y) { return reinterpret_cast<const uint32_t *>(image.constScanLine(y)); };
    if (!Fills<Surface>(row(startY)[startX], match))
        return;

    // Every maximal run is marked and painted when it is found, then waits on
    // the stack for its neighbour rows to be searched. Pixels of a marked run
    // are never read again: the neighbour searches skip marked pixels, and a
    // run only grows over pixels of its own maximal run, which nothing has
    // marked yet.
    Visited visited(width, height);
    std::vector<Span> stack;
    auto take = [&](int y, int x0, int x1) {
        visited.Mark(y, x0, x1);
        paint({y, x0, x1});
        stack.push_back({y, x0, x1});
    };
    const uint32_t *start = row(startY);
    take(startY, RunStart<Surface>(start, startX, match), RunEnd<Surface>(start, startX, width, match) - 1);
    while (!stack.empty()) {
        const Span run = stack.back();
        stack.pop_back();
        for (const int y : {run.y - 1, run.y + 1}) {
            if (y < 0 || y >= height)
                continue;
            const uint32_t *next = row(y);
            for (int x = run.x0; x <= run.x1;) {
                if (visited.Test(x, y)) {
                    x = visited.NextClear(y, x, run.x1 + 1);
                    continue;
                }
                if (!Fills<Surface>(next[x], match)) {
                    ++x;
                    continue;
                }
                const int end = RunEnd<Surface>(next, x, width, match);
                take(y, x == run.x0 ? RunStart<Surface>(next, x, match) : x, end - 1);
                x = end;
            }
        }
    }
}

} // namespace

void FloodRegion(const QImage &image, int x, int y, QRgb match, bool surface,
                 const std::function<void(const Span &)> &paint)
{
    if (image.isNull() || x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return;
    if (surface)
        Flood<true>(image, x, y, match, paint);
    else
        Flood<false>(image, x, y, match, paint);
}

} // namespace gdi::raster
