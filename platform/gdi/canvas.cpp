#include "platform/gdi/canvas.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/floodfill.h"
#include "platform/gdi/plaintext.h"
#include "platform/gdi/raster.h"
#include "platform/rtl/recentcache.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

namespace gdi {

using raster::Region;
using raster::Span;

namespace {

// Far beyond any 16-bit surface, near enough to keep every figure's loops and
// products small.
constexpr int kCoordinateLimit = 1 << 20;

int Clamp(int value) { return std::clamp(value, -kCoordinateLimit, kCoordinateLimit); }
TPoint ClampPoint(int x, int y) { return {Clamp(x), Clamp(y)}; }
TRect ClampRect(const TRect &r) { return {Clamp(r.Left), Clamp(r.Top), Clamp(r.Right), Clamp(r.Bottom)}; }

// As wide as a 16-bit pen can be; keeps the round caps' cost bounded.
constexpr int kMaxPenWidth = 32767;

// The pixels of one drawing operation, with the raster-mode mix.
class Pixels {
public:
    explicit Pixels(QImage &image)
        : bits_(image.isNull() ? nullptr : reinterpret_cast<uint32_t *>(image.bits())),
          stride_(image.isNull() ? 0 : image.bytesPerLine() / 4),
          bounds_{0, 0, image.width(), image.height()} {}

    const TRect &Bounds() const { return bounds_; }
    bool Inside(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < bounds_.Right && y < bounds_.Bottom;
    }
    uint32_t *Row(int y) const { return bits_ + size_t(y) * size_t(stride_); }
    // D' = P (copy) or D' = NOT (P XOR D) (not-xor); the top byte stays 0xff.
    void Mix(int x, int y, QRgb color, TPenMode mode) const
    {
        uint32_t &pixel = Row(y)[x];
        pixel = mode == pmNotXor ? ~(color ^ pixel) : color;
    }
    void MixSpan(int y, int x0, int x1, QRgb color, TPenMode mode) const
    {
        if (y < 0 || y >= bounds_.Bottom)
            return;
        x0 = std::max(x0, 0);
        x1 = std::min(x1, bounds_.Right - 1);
        if (x0 > x1)
            return;
        uint32_t *row = Row(y);
        if (mode == pmCopy) {
            raster::FillPixels(row + x0, row + x1 + 1, color);
            return;
        }
        for (int x = x0; x <= x1; ++x)
            row[x] = ~(color ^ row[x]);
    }

private:
    uint32_t *bits_;
    qsizetype stride_;
    TRect bounds_;
};

TRect Normalized(int x1, int y1, int x2, int y2)
{
    return ClampRect({std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)});
}

// Outline of Rectangle: anticlockwise from the upper right corner pixel.
std::vector<TPoint> RectanglePath(const TRect &box)
{
    return {{box.Right - 1, box.Top}, {box.Left, box.Top}, {box.Left, box.Bottom - 1},
            {box.Right - 1, box.Bottom - 1}};
}

// One destination axis of a stretch: the source coordinate of each covered
// destination coordinate, -1 where it falls outside the source.
struct AxisMap {
    int first = 0;
    std::vector<int> source;
};

// Which of sLength source pixels destination pixel j of dLength shows, by
// pixel centres: ceil((2j + 1) * S / 2D) - 1.
int64_t StepOf(int64_t j, int64_t dLength, int64_t sLength)
{
    return raster::CeilDiv(raster::Int128(2 * j + 1) * sLength, 2 * dLength) - 1;
}

// Each destination pixel's step along an axis of at most kKeptStepsLimit:
// stretches repeat (a grid copies the same few sizes at every paint), so the
// steps of the latest sizes are kept rather than divided out again.
constexpr int64_t kKeptStepsLimit = 1 << 16;
struct LengthsHash {
    size_t operator()(const std::pair<int64_t, int64_t> &key) const
    {
        return std::hash<int64_t>()(key.first * 1000003 + key.second);
    }
};
using KeptStepsCache = rtl::RecentCache<std::pair<int64_t, int64_t>, std::vector<int>, LengthsHash>;
// Steps kept per canvas: a grid's or a painter's few sizes.
constexpr size_t kKeptStepsBudget = 1 << 17;

const std::vector<int> &KeptSteps(KeptStepsCache &kept, int64_t dLength, int64_t sLength)
{
    const std::pair<int64_t, int64_t> key{dLength, sLength};
    if (const std::vector<int> *steps = kept.Find(key))
        return *steps;
    std::vector<int> &steps = kept.Put(key, size_t(dLength));
    steps.resize(size_t(dLength));
    for (int64_t j = 0; j < dLength; ++j)
        steps[size_t(j)] = int(StepOf(j, dLength, sLength));
    return steps;
}

void MapAxis(int64_t d0, int64_t dLength, int64_t s0, int64_t sLength, int destLimit, int sourceLimit,
             KeptStepsCache &kept, AxisMap &map)
{
    map.first = 0;
    map.source.clear();
    const bool mirror = (dLength < 0) != (sLength < 0);
    if (dLength < 0) {
        d0 += dLength;
        dLength = -dLength;
    }
    if (sLength < 0) {
        s0 += sLength;
        sLength = -sLength;
    }
    if (dLength == 0 || sLength == 0)
        return;
    const int64_t lo = std::max<int64_t>(d0, 0), hi = std::min<int64_t>(d0 + dLength, destLimit);
    map.first = int(lo);
    // One to one, each pixel is its own step.
    const bool same = dLength == sLength;
    const std::vector<int> *steps =
        !same && dLength <= kKeptStepsLimit ? &KeptSteps(kept, dLength, sLength) : nullptr;
    for (int64_t j = lo - d0; j < hi - d0; ++j) {
        int64_t k = same ? j : steps ? (*steps)[size_t(j)] : StepOf(j, dLength, sLength);
        if (mirror)
            k = sLength - 1 - k;
        const int64_t s = s0 + k;
        map.source.push_back(s >= 0 && s < sourceLimit ? int(s) : -1);
    }
}

// Destination columns [x, end) that show the source columns from `column`
// on, one each, or (repeat) all the one column `column`: a stretch copies in
// such runs, a whole-number zoom in repeats.
struct ColumnRun {
    int x, end, column;
    bool repeat;
};

void RunsOf(const AxisMap &columns, std::vector<ColumnRun> &runs)
{
    runs.clear();
    for (size_t c = 0; c < columns.source.size(); ++c) {
        const int column = columns.source[c];
        if (column < 0)
            continue;
        const int x = columns.first + int(c);
        if (!runs.empty() && runs.back().end == x) {
            ColumnRun &last = runs.back();
            const bool single = last.end - last.x == 1;
            if ((last.repeat || single) && last.column == column) {
                last.repeat = true;
                ++last.end;
                continue;
            }
            if (!last.repeat && last.column + (x - last.x) == column) {
                ++last.end;
                continue;
            }
        }
        runs.push_back({x, x + 1, column, false});
    }
}

// The canvas's dotted outline of box (at least 2 x 2) with a cosmetic pen
// and no brush, without tracing it: the pattern runs anticlockwise from the
// upper right corner, three pixels on and three off, every pixel of the
// outline once.
void DottedOutline(const Pixels &pixels, const TRect &box, QRgb color, TPenMode mode)
{
    auto side = [&](int x, int y, int dx, int dy, int n, int phase) {
        for (int i = 0, dash = phase % 6; i < n; ++i, x += dx, y += dy, dash = dash == 5 ? 0 : dash + 1)
            if (dash < 3 && pixels.Inside(x, y))
                pixels.Mix(x, y, color, mode);
    };
    const int across = box.Right - 1 - box.Left, down = box.Bottom - 1 - box.Top; // steps per side
    side(box.Right - 1, box.Top, -1, 0, across, 0);
    side(box.Left, box.Top, 0, 1, down, across);
    side(box.Left, box.Bottom - 1, 1, 0, across, across + down);
    side(box.Right - 1, box.Bottom - 1, 0, -1, down, 2 * across + down);
}

} // namespace

// What copies and line batches use from one call to the next.
struct TCanvas::Scratch {
    KeptStepsCache steps{kKeptStepsBudget};
    AxisMap columns, rows;
    std::vector<ColumnRun> runs;
    std::vector<ColumnLine> columnLines;
    std::vector<int> columnXs;
    std::vector<TPoint> path;
};

TCanvas::Scratch &TCanvas::TheScratch()
{
    if (!scratch_)
        scratch_ = std::make_unique<Scratch>();
    return *scratch_;
}

void TBrush::SetColor(TColor color)
{
    color_ = color;
    if (style_ == bsClear)
        style_ = bsSolid;
}

void TBrush::SetStyle(TBrushStyle style)
{
    style_ = style;
    if (style == bsClear)
        color_ = clWhite;
}

// The painter draws on a view of the target's pixels, not on the target's
// image itself: the image may give up its pixels for a copy of them, or be
// replaced, while the batch lasts, and a painter must never outlive the
// device it paints on. Once the pixels moved the old painter draws no more.
struct TCanvas::TextPainter {
    QImage view;
    QPainter painter;
};

TCanvas::TCanvas(TBitmap &target) : target_(target) {}

TCanvas::~TCanvas() = default;

TCanvas::TextBatch::TextBatch(TCanvas &canvas) : canvas_(canvas) { ++canvas_.textBatches_; }

TCanvas::TextBatch::~TextBatch()
{
    if (--canvas_.textBatches_ == 0)
        canvas_.textPainter_.reset();
}

int TCanvas::PenWidth() const { return std::min(Pen.Width, kMaxPenWidth); }

void TCanvas::Changed()
{
    if (OnChange)
        OnChange();
}

void TCanvas::MoveTo(int x, int y) { PenPos = ClampPoint(x, y); }

void TCanvas::LineTo(int x, int y)
{
    const TPoint from = ClampPoint(PenPos.X, PenPos.Y), to = ClampPoint(x, y);
    PenPos = to;
    // A line to its own start draws nothing, wide or not.
    if (from != to && Pen.Style == psSolid && PenWidth() <= 1 && (from.X == to.X || from.Y == to.Y))
        AxisLine(from, to);
    else if (from != to)
        Stroke({from, to}, false, nullptr);
    Changed();
}

// A solid cosmetic line along a row or a column, as Stroke traces it: from
// `from` up to `to`, which is left out.
void TCanvas::AxisLine(const TPoint &from, const TPoint &to)
{
    Pixels pixels(target_.MutableImage());
    const QRgb pen = ToQRgb(Pen.Color);
    if (from.Y == to.Y) {
        const int x0 = from.X < to.X ? from.X : to.X + 1, x1 = from.X < to.X ? to.X - 1 : from.X;
        pixels.MixSpan(from.Y, x0, x1, pen, Pen.Mode);
        return;
    }
    const int y0 = std::max(from.Y < to.Y ? from.Y : to.Y + 1, 0);
    const int y1 = std::min(from.Y < to.Y ? to.Y - 1 : from.Y, pixels.Bounds().Bottom - 1);
    if (from.X < 0 || from.X >= pixels.Bounds().Right || y0 > y1)
        return;
    const qsizetype stride = pixels.Row(1) - pixels.Row(0);
    uint32_t *at = pixels.Row(y0) + from.X;
    if (Pen.Mode == pmCopy) {
        for (int y = y0; y <= y1; ++y, at += stride)
            *at = pen;
    } else {
        for (int y = y0; y <= y1; ++y, at += stride)
            *at = ~(pen ^ *at);
    }
}

void TCanvas::PolyPolyline(const TPoint *points, const int *counts, int lineCount)
{
    // Lines with one pen mix the same way in any order, so the column lines
    // of a grid are drawn together, row by row.
    std::vector<ColumnLine> &columns = TheScratch().columnLines;
    std::vector<TPoint> &path = TheScratch().path;
    columns.clear();
    const bool plain = Pen.Style == psSolid && PenWidth() <= 1;
    const int height = target_.Height();
    for (int line = 0; line < lineCount; points += std::max(0, counts[line]), ++line) {
        if (counts[line] < 2)
            continue;
        path.clear();
        for (int i = 0; i < counts[line]; ++i)
            path.push_back(ClampPoint(points[i].X, points[i].Y));
        if (path.size() == 2 && path[0] == path[1])
            continue;
        if (path.size() == 2 && plain && path[0].X == path[1].X) {
            const TPoint &from = path[0], &to = path[1];
            const int y0 = std::max(from.Y < to.Y ? from.Y : to.Y + 1, 0);
            const int y1 = std::min(from.Y < to.Y ? to.Y - 1 : from.Y, height - 1);
            if (y0 <= y1)
                columns.push_back({from.X, y0, y1});
        } else if (path.size() == 2 && plain && path[0].Y == path[1].Y) {
            AxisLine(path[0], path[1]);
        } else {
            Stroke(path, false, nullptr);
        }
    }
    ColumnLines(columns);
    Changed();
}

void TCanvas::ColumnLines(const std::vector<ColumnLine> &lines)
{
    if (lines.empty())
        return;
    Pixels pixels(target_.MutableImage());
    const QRgb pen = ToQRgb(Pen.Color);
    int top = lines.front().y0, bottom = lines.front().y1;
    for (const ColumnLine &line : lines) {
        top = std::min(top, line.y0);
        bottom = std::max(bottom, line.y1);
    }
    const int width = pixels.Bounds().Right;
    const bool notXor = Pen.Mode == pmNotXor;
    // A grid's lines all span the same rows: only their places are left to walk.
    std::vector<int> &xs = TheScratch().columnXs;
    xs.clear();
    bool sameRows = true;
    for (const ColumnLine &line : lines) {
        sameRows = sameRows && line.y0 == top && line.y1 == bottom;
        if (line.x >= 0 && line.x < width)
            xs.push_back(line.x);
    }
    if (sameRows) {
        for (int y = top; y <= bottom; ++y) {
            uint32_t *row = pixels.Row(y);
            if (notXor)
                for (const int x : xs)
                    row[x] = ~(pen ^ row[x]);
            else
                for (const int x : xs)
                    row[x] = pen;
        }
        return;
    }
    for (int y = top; y <= bottom; ++y) {
        uint32_t *row = pixels.Row(y);
        for (const ColumnLine &line : lines)
            if (line.x >= 0 && line.x < width && y >= line.y0 && y <= line.y1)
                row[line.x] = notXor ? ~(pen ^ row[line.x]) : pen;
    }
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) { Figure(Normalized(x1, y1, x2, y2), 0, 0); }

void TCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    const TRect box = Normalized(x1, y1, x2, y2);
    Figure(box, box.Width(), box.Height());
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int ellipseWidth, int ellipseHeight)
{
    Figure(Normalized(x1, y1, x2, y2), ellipseWidth, ellipseHeight);
}

void TCanvas::Figure(const TRect &box, int ellipseWidth, int ellipseHeight)
{
    if (box.Width() == 0 || box.Height() == 0)
        return;
    // A selection's or a preview's frame, drawn often, without tracing.
    if (ellipseWidth == 0 && ellipseHeight == 0 && Pen.Style == psDot && PenWidth() <= 1 &&
        Brush.Style() == bsClear && box.Width() >= 2 && box.Height() >= 2) {
        DottedOutline(Pixels(target_.MutableImage()), box, ToQRgb(Pen.Color), Pen.Mode);
        Changed();
        return;
    }
    const int ew = int(std::min<int64_t>(box.Width(), std::abs(int64_t(ellipseWidth))));
    const int eh = int(std::min<int64_t>(box.Height(), std::abs(int64_t(ellipseHeight))));
    const bool round = ew > 2 && eh > 2; // smaller corners make a rectangle
    const std::vector<TPoint> path = round ? raster::RoundOutline(box, ew, eh) : RectanglePath(box);

    Pixels pixels(target_.MutableImage());
    const int width = PenWidth();
    const bool wide = width > 1 && Pen.Style != psClear;
    Region outline(wide ? raster::Intersect(raster::Bounds(path, width), pixels.Bounds()) : TRect{});
    if (wide)
        raster::AddWideStroke(outline, path, true, width);

    if (Brush.Style() == bsSolid) {
        std::vector<Span> inside;
        if (round) {
            inside = raster::EnclosedSpans(path); // covers the outline too
        } else {
            // Beside the outline, never under it; without a pen one pixel less.
            const int grow = Pen.Style == psClear ? 1 : 0;
            const int top = std::max(box.Top + 1 - grow, 0);
            const int bottom = std::min(box.Bottom - 1, pixels.Bounds().Bottom);
            for (int y = top; y < bottom; ++y)
                inside.push_back({y, box.Left + 1 - grow, box.Right - 2});
        }
        const QRgb color = ToQRgb(Brush.Color());
        for (const Span &span : inside) {
            if (!wide) {
                pixels.MixSpan(span.y, span.x0, span.x1, color, Pen.Mode);
                continue;
            }
            for (int x = std::max(span.x0, 0); x <= std::min(span.x1, pixels.Bounds().Right - 1); ++x)
                if (pixels.Inside(x, span.y) && !outline.Contains(x, span.y))
                    pixels.Mix(x, span.y, color, Pen.Mode);
        }
    }
    Stroke(path, true, wide ? &outline : nullptr);
    Changed();
}

void TCanvas::Stroke(const std::vector<TPoint> &path, bool closed, const Region *wideOutline)
{
    if (Pen.Style == psClear)
        return;
    Pixels pixels(target_.MutableImage());
    const QRgb pen = ToQRgb(Pen.Color);
    const TPenMode mode = Pen.Mode;
    const int width = PenWidth();
    if (width > 1) {
        if (wideOutline) {
            wideOutline->ForEach([&](int x, int y) { pixels.Mix(x, y, pen, mode); });
            return;
        }
        Region region(raster::Intersect(raster::Bounds(path, width), pixels.Bounds()));
        raster::AddWideStroke(region, path, closed, width);
        region.ForEach([&](int x, int y) { pixels.Mix(x, y, pen, mode); });
        return;
    }
    // Cosmetic pen: the dash pattern runs on across the vertices of one path;
    // its gaps show the brush colour when the brush is solid (opaque
    // background) and are left alone when it is clear. A closed outline may
    // come back over its own pixels (the tip of a thin ellipse, a rectangle
    // one pixel wide); each is mixed once, so not-xor never cancels it.
    const raster::Dashes dashes(Pen.Style);
    const bool opaque = Brush.Style() == bsSolid;
    const QRgb gap = ToQRgb(Brush.Color());
    Region drawn(closed ? raster::Intersect(raster::Bounds(path, 0), pixels.Bounds()) : TRect{});
    auto plot = [&](int x, int y, bool on) {
        if (closed) {
            if (drawn.Contains(x, y))
                return;
            drawn.AddSpan(y, x, x);
        }
        if (on)
            pixels.Mix(x, y, pen, mode);
        else if (opaque)
            pixels.Mix(x, y, gap, mode);
    };
    int64_t phase = 0;
    const size_t segments = closed ? path.size() : path.size() - 1;
    for (size_t i = 0; i < segments; ++i) {
        const int64_t start = phase;
        phase += raster::TraceLine(path[i], path[(i + 1) % path.size()], pixels.Bounds(),
                                   [&](int x, int y, int64_t step) { plot(x, y, dashes.On(start + step)); });
    }
    // A closed figure shrunk to one point still shows that point.
    if (closed && phase == 0 && pixels.Inside(path.front().X, path.front().Y))
        plot(path.front().X, path.front().Y, true);
}

void TCanvas::FillRect(const TRect &rect)
{
    FillBrush(rect);
    Changed();
}

void TCanvas::FillBrush(const TRect &rect)
{
    // A hollow brush paints nothing; the raster mode does not apply.
    if (Brush.Style() == bsClear || rect.Right <= rect.Left || rect.Bottom <= rect.Top)
        return;
    Pixels pixels(target_.MutableImage());
    const TRect area = raster::Intersect(rect, pixels.Bounds());
    const QRgb color = ToQRgb(Brush.Color());
    for (int y = area.Top; y < area.Bottom; ++y)
        pixels.MixSpan(y, area.Left, area.Right - 1, color, pmCopy);
}

void TCanvas::FrameRect(const TRect &rect)
{
    if (rect.Right > rect.Left && rect.Bottom > rect.Top) {
        FillBrush({rect.Left, rect.Top, rect.Left + 1, rect.Bottom});
        FillBrush({rect.Right - 1, rect.Top, rect.Right, rect.Bottom});
        FillBrush({rect.Left, rect.Top, rect.Right, rect.Top + 1});
        FillBrush({rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom});
    }
    Changed();
}

TColor TCanvas::Pixel(int x, int y) const
{
    const QImage &image = target_.Image();
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return CLR_INVALID;
    return FromQRgb(reinterpret_cast<const uint32_t *>(image.constScanLine(y))[x]);
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    const QImage &view = target_.Image();
    if (x >= 0 && y >= 0 && x < view.width() && y < view.height()) {
        Pixels pixels(target_.MutableImage());
        pixels.Mix(x, y, ToQRgb(color), pmCopy);
    }
    Changed();
}

void TCanvas::FloodFill(int x, int y, TColor color, TFillStyle style)
{
    const QImage &view = target_.Image();
    const QRgb match = ToQRgb(color);
    const bool surface = style == fsSurface;
    // A hollow brush paints nothing; nor does a start outside the region.
    if (Brush.Style() == bsClear || x < 0 || y < 0 || x >= view.width() || y >= view.height() ||
        (view.pixel(x, y) == match) != surface)
        return;
    QImage &image = target_.MutableImage();
    Pixels pixels(image);
    const QRgb brush = ToQRgb(Brush.Color());
    const TPenMode mode = Pen.Mode;
    raster::FloodRegion(image, x, y, match, surface, [&](const Span &run) {
        pixels.MixSpan(run.y, run.x0, run.x1, brush, mode);
    });
    Changed();
}

// Shrinking picks one source pixel per destination pixel by the same rule,
// as the colour-on-colour stretch mode does; the AND merge of the default mode
// would darken glyphs squeezed into small cells.
void TCanvas::Blit(const QImage &source, const TRect &dest, const TRect &from, const QRgb *transparent)
{
    const int64_t width = int64_t(dest.Right) - dest.Left, height = int64_t(dest.Bottom) - dest.Top;
    if (!source.isNull() && !transparent && width > 0 && height > 0 && width == int64_t(from.Right) - from.Left &&
        height == int64_t(from.Bottom) - from.Top) {
        // One to one, each row's pixels inside both pictures are one copy,
        // without the steps a stretch maps.
        QImage &image = target_.MutableImage();
        Pixels pixels(image);
        const int64_t left = std::max({int64_t(0), -int64_t(dest.Left), -int64_t(from.Left)});
        const int64_t right = std::min({width, image.width() - int64_t(dest.Left), source.width() - int64_t(from.Left)});
        const int64_t top = std::max({int64_t(0), -int64_t(dest.Top), -int64_t(from.Top)});
        const int64_t bottom =
            std::min({height, image.height() - int64_t(dest.Top), source.height() - int64_t(from.Top)});
        for (int64_t j = top; j < bottom && left < right; ++j)
            std::memcpy(pixels.Row(int(dest.Top + j)) + dest.Left + left,
                        reinterpret_cast<const uint32_t *>(source.constScanLine(int(from.Top + j))) + from.Left + left,
                        size_t(right - left) * sizeof(uint32_t));
        Changed();
        return;
    }
    if (!source.isNull()) {
        QImage &image = target_.MutableImage();
        Pixels pixels(image);
        Scratch &scratch = TheScratch();
        AxisMap &columns = scratch.columns, &rows = scratch.rows;
        std::vector<ColumnRun> &runs = scratch.runs;
        MapAxis(dest.Left, int64_t(dest.Right) - dest.Left, from.Left, int64_t(from.Right) - from.Left,
                image.width(), source.width(), scratch.steps, columns);
        MapAxis(dest.Top, int64_t(dest.Bottom) - dest.Top, from.Top, int64_t(from.Bottom) - from.Top,
                image.height(), source.height(), scratch.steps, rows);
        RunsOf(columns, runs);
        const bool showBrush = Brush.Style() == bsSolid;
        const QRgb brush = ToQRgb(Brush.Color());
        // Without a transparent colour a row showing the same source row as
        // the one above it is a copy of that one: the valid columns are one
        // stretch, so the runs cover [first, end) without a gap.
        const int first = runs.empty() ? 0 : runs.front().x, end = runs.empty() ? 0 : runs.back().end;
        // Short runs (a small whole-number zoom) copy faster pixel by pixel.
        const bool gather = int64_t(runs.size()) * 5 > int64_t(end - first);
        const uint32_t *shown = nullptr;
        int shownRow = -1;
        for (size_t r = 0; r < rows.source.size(); ++r) {
            if (rows.source[r] < 0)
                continue;
            uint32_t *out = pixels.Row(rows.first + int(r));
            if (!transparent && rows.source[r] == shownRow) {
                std::memcpy(out + first, shown + first, size_t(end - first) * sizeof(uint32_t));
                shown = out;
                continue;
            }
            const uint32_t *in = reinterpret_cast<const uint32_t *>(source.constScanLine(rows.source[r]));
            if (!transparent && gather) {
                const int *from = columns.source.data() + (first - columns.first);
                uint32_t *to = out + first;
                for (int i = 0; i < end - first; ++i)
                    to[i] = in[from[i]];
                shown = out;
                shownRow = rows.source[r];
                continue;
            }
            for (const ColumnRun &run : runs) {
                const uint32_t *runIn = in + run.column;
                uint32_t *runOut = out + run.x;
                const int length = run.end - run.x;
                if (!transparent) {
                    if (run.repeat)
                        std::fill(runOut, runOut + length, *runIn);
                    else
                        std::memcpy(runOut, runIn, size_t(length) * sizeof(uint32_t));
                    continue;
                }
                const uint32_t key = *transparent;
                if (run.repeat) {
                    if (*runIn != key)
                        std::fill(runOut, runOut + length, *runIn);
                    else if (showBrush)
                        std::fill(runOut, runOut + length, brush);
                    continue;
                }
                if (showBrush) {
                    for (int i = 0; i < length; ++i)
                        runOut[i] = runIn[i] != key ? runIn[i] : brush;
                } else {
                    for (int i = 0; i < length; ++i)
                        if (runIn[i] != key)
                            runOut[i] = runIn[i];
                }
            }
            shown = out;
            shownRow = rows.source[r];
        }
    }
    Changed();
}

void TCanvas::CopyRect(const TRect &dest, TCanvas &src, const TRect &source)
{
    const QImage pixels = src.target_.Image(); // a shared copy: src may be this canvas
    Blit(pixels, dest, source, nullptr);
}

void TCanvas::Draw(int x, int y, const TBitmap &bitmap)
{
    const QImage pixels = bitmap.Image();
    x = Clamp(x);
    y = Clamp(y);
    Blit(pixels, {x, y, x + pixels.width(), y + pixels.height()}, {0, 0, pixels.width(), pixels.height()},
         nullptr);
}

void TCanvas::StretchDraw(const TRect &dest, const TBitmap &bitmap)
{
    const QImage pixels = bitmap.Image();
    Blit(pixels, dest, {0, 0, pixels.width(), pixels.height()}, nullptr);
}

void TCanvas::BrushCopy(const TRect &dest, const TBitmap &bitmap, const TRect &source, TColor transparent)
{
    const QImage pixels = bitmap.Image();
    const QRgb key = ToQRgb(transparent);
    Blit(pixels, dest, source, &key);
}

void TCanvas::BitBlt(int x, int y, int width, int height, TCanvas &src, int srcX, int srcY)
{
    StretchBlt(x, y, width, height, src, srcX, srcY, width, height);
}

void TCanvas::StretchBlt(int x, int y, int width, int height, TCanvas &src, int srcX, int srcY,
                         int srcWidth, int srcHeight)
{
    const QImage pixels = src.target_.Image();
    // Clamped each, so that the corners cannot overflow.
    const auto box = [](int left, int top, int w, int h) {
        return TRect{Clamp(left), Clamp(top), Clamp(left) + Clamp(w), Clamp(top) + Clamp(h)};
    };
    Blit(pixels, box(x, y, width, height), box(srcX, srcY, srcWidth, srcHeight), nullptr);
}

QFont QtFontOf(const TFont &font)
{
    QFont qt(QString::fromStdString(font.Name));
    qt.setPixelSize(std::max(font.PixelSize, 1));
    qt.setBold(font.Bold);
    qt.setStyleStrategy(QFont::NoAntialias);
    return qt;
}

const TCanvas::FontFace &TCanvas::Face() const
{
    // Building a QFont and its metrics costs more than drawing a short name;
    // a grid draws hundreds of names in one font.
    struct Kept {
        std::string name;
        int pixelSize = 0;
        bool bold = false;
        std::optional<FontFace> face;
    };
    // Never destroyed: a QFont's destructor must not run after the
    // application it was made in has gone.
    thread_local Kept &kept = *new Kept;
    if (!kept.face || kept.name != Font.Name || kept.pixelSize != Font.PixelSize || kept.bold != Font.Bold) {
        const QFont font = QtFontOf(Font);
        kept = Kept{Font.Name, Font.PixelSize, Font.Bold, FontFace{font, QFontMetrics(font)}};
    }
    return *kept.face;
}

void TCanvas::DrawText(int x, int y, const std::string &text, const TRect *clip)
{
    QImage &image = target_.MutableImage();
    if (image.isNull() || text.empty())
        return;
    const FontFace &face = Face();
    std::optional<QPainter> own;
    QPainter &painter = textBatches_ > 0 ? BatchPainter(image) : own.emplace(&image);
    if (clip)
        painter.setClipRect(QRect(clip->Left, clip->Top, clip->Width(), clip->Height()));
    else
        painter.setClipping(false);
    painter.setFont(face.font);
    painter.setPen(ToQColor(Font.Color));
    painter.drawText(QPoint(x, y + face.metrics.ascent()), QString::fromStdString(text));
}

QPainter &TCanvas::BatchPainter(QImage &image)
{
    uchar *const bits = image.bits(); // the pixels every other drawing writes to
    if (!textPainter_ || textPainter_->view.constBits() != bits || textPainter_->view.size() != image.size() ||
        textPainter_->view.bytesPerLine() != image.bytesPerLine() || textPainter_->view.format() != image.format()) {
        textPainter_.reset();
        textPainter_ = std::make_unique<TextPainter>();
        textPainter_->view = QImage(bits, image.width(), image.height(), image.bytesPerLine(), image.format());
        textPainter_->painter.begin(&textPainter_->view);
    }
    return textPainter_->painter;
}

void TCanvas::TextOut(int x, int y, const std::string &text)
{
    x = Clamp(x);
    y = Clamp(y);
    const int width = TextWidth(text);
    FillBrush({x, y, x + width, y + TextHeight(text)}); // the opaque background
    DrawText(x, y, text, nullptr);
    PenPos = ClampPoint(x + width, y);
    Changed();
}

void TCanvas::TextRect(const TRect &rect, int x, int y, const std::string &text)
{
    if (PlainTextRect(*this, rect, x, y, text))
        return;
    const TRect clip = ClampRect(rect);
    x = Clamp(x);
    y = Clamp(y);
    TRect area;
    const bool keep = KeptTextKey(clip, x, y, text, area);
    if (!keep || !DrawKeptText(area)) {
        FillBrush(clip);
        if (clip.Right > clip.Left && clip.Bottom > clip.Top)
            DrawText(x, y, text, &clip);
        if (keep && SeenText())
            KeepText(area);
    }
    Changed();
}

namespace {

// On a solid brush a text's rectangle holds nothing but the fill and the
// text, so its pixels follow from the text, the font, both colours and the
// text's place in the rectangle; the font's whole pixels are the same
// wherever the rectangle lies. A grid draws the same names at every repaint:
// their rectangles are kept, the most recent within a budget (a page of a
// grid's names or two), and copied.
constexpr size_t kKeptTextBudget = 256 << 10;
struct KeptTexts {
    rtl::RecentCache<std::string, QImage> recent{kKeptTextBudget};
    std::string key; // of the text being drawn
    // Keys drawn lately, by their hashes: a text is kept when it is drawn
    // again, so that paging through names seen once copies none of them.
    std::array<size_t, 1024> seen{};
};

KeptTexts &TheKeptTexts()
{
    // Never destroyed, like the font.
    thread_local KeptTexts &texts = *new KeptTexts;
    return texts;
}

} // namespace

// The part of clip on the target, and the key of what TextRect draws there;
// false where nothing is kept.
bool TCanvas::KeptTextKey(const TRect &clip, int x, int y, const std::string &text, TRect &area) const
{
    const QImage &image = target_.Image();
    if (Brush.Style() != bsSolid || text.empty() || image.isNull())
        return false;
    area = raster::Intersect(clip, TRect{0, 0, image.width(), image.height()});
    // A large rectangle is not a name: it would crowd out a page of them.
    if (area.Right <= area.Left || area.Bottom <= area.Top ||
        int64_t(area.Width()) * area.Height() * int64_t(sizeof(QRgb)) > int64_t(kKeptTextBudget / 8))
        return false;
    const int64_t numbers[] = {Font.PixelSize, Font.Bold,   ToQRgb(Font.Color), ToQRgb(Brush.Color()),
                               area.Width(),   area.Height(), x - area.Left,     y - area.Top};
    std::string &key = TheKeptTexts().key;
    key.assign(text);
    key += '\0';
    key += Font.Name;
    key += '\0';
    key.append(reinterpret_cast<const char *>(numbers), sizeof numbers);
    return true;
}

bool TCanvas::DrawKeptText(const TRect &area)
{
    KeptTexts &texts = TheKeptTexts();
    const QImage *pixels = texts.recent.Find(texts.key);
    if (!pixels)
        return false;
    QImage &image = target_.MutableImage();
    const size_t rowBytes = size_t(area.Width()) * sizeof(QRgb);
    for (int row = 0; row < area.Height(); ++row)
        std::memcpy(image.scanLine(area.Top + row) + size_t(area.Left) * sizeof(QRgb), pixels->constScanLine(row),
                    rowBytes);
    return true;
}

bool TCanvas::SeenText()
{
    KeptTexts &texts = TheKeptTexts();
    const size_t hash = std::hash<std::string>()(texts.key);
    size_t &slot = texts.seen[hash % texts.seen.size()];
    return std::exchange(slot, hash) == hash;
}

void TCanvas::KeepText(const TRect &area)
{
    KeptTexts &texts = TheKeptTexts();
    const QImage &image = target_.Image();
    const QSize size(area.Width(), area.Height());
    const size_t cost = size_t(size.width()) * size_t(size.height()) * sizeof(QRgb) + texts.key.size();
    QImage &kept = texts.recent.Put(texts.key, cost);
    if (kept.size() != size || kept.format() != image.format()) {
        kept = image.copy(area.Left, area.Top, size.width(), size.height());
        return;
    }
    // A text that went takes the new one in its place: a grid's cells are
    // all of one size.
    const size_t rowBytes = size_t(size.width()) * sizeof(QRgb);
    for (int row = 0; row < size.height(); ++row)
        std::memcpy(kept.scanLine(row), image.constScanLine(area.Top + row) + size_t(area.Left) * sizeof(QRgb),
                    rowBytes);
}

int TCanvas::TextWidth(const std::string &text) const
{
    return Face().metrics.horizontalAdvance(QString::fromStdString(text));
}

int TCanvas::TextHeight(const std::string &) const // one line: the font's height
{
    return Face().metrics.height();
}

void TCanvas::SetNotXorMode(bool on) { Pen.Mode = on ? pmNotXor : pmCopy; }

} // namespace gdi
