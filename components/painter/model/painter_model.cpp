// Properties, layout and the redraws of the drawing surface and the preview.
#include "components/painter/model/painter_model.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Room the scroll bars take from the client area in the fit test.
constexpr int kScrollBarRoom = 18;

// The redraw writes the surface's pixels itself: the same pixels the canvas's
// stretch and lines give, without their per-pixel mapping and tracing, and
// each cell row computed once and copied for the rest of the cell.
uint32_t *Row(QImage &image, int y) { return reinterpret_cast<uint32_t *>(image.bits() + qsizetype(y) * image.bytesPerLine()); }
const uint32_t *Row(const QImage &image, int y)
{
    return reinterpret_cast<const uint32_t *>(image.constBits() + qsizetype(y) * image.bytesPerLine());
}

// As a stretch of the w x h pixels of source at (sx, sy) onto the w*zoom x
// h*zoom box at (dx, dy): pixels of the box outside the surface or mapped
// outside the source are left alone.
void ZoomCells(QImage &to, const QImage &source, int sx, int sy, int w, int h, int dx, int dy, int zoom)
{
    if (to.isNull() || source.isNull() || w <= 0 || h <= 0)
        return;
    const int64_t left = std::max<int64_t>({0, dx, dx + int64_t(std::max(0, -sx)) * zoom});
    const int64_t right = std::min<int64_t>({to.width(), dx + int64_t(w) * zoom,
                                             dx + (int64_t(source.width()) - sx) * zoom});
    const int64_t top = std::max<int64_t>({0, dy, dy + int64_t(std::max(0, -sy)) * zoom});
    const int64_t bottom = std::min<int64_t>({to.height(), dy + int64_t(h) * zoom,
                                              dy + (int64_t(source.height()) - sy) * zoom});
    if (left >= right || top >= bottom)
        return;
    const size_t bytes = size_t(right - left) * sizeof(uint32_t);
    const uint32_t *previous = nullptr;
    int previousSource = -1;
    for (int y = int(top); y < int(bottom); ++y) {
        const int from = sy + (y - dy) / zoom;
        uint32_t *out = Row(to, y) + left;
        if (from == previousSource) {
            std::memcpy(out, previous, bytes);
        } else {
            const uint32_t *in = Row(source, from) + sx + (left - dx) / zoom;
            if (zoom == 1) {
                std::memcpy(out, in, bytes);
            } else {
                uint32_t *const last = out + (right - left);
                uint32_t *cellEnd = out + (zoom - (left - dx) % zoom);
                for (uint32_t *at = out; at < last; cellEnd += zoom, ++in) {
                    uint32_t *const end = std::min(cellEnd, last);
                    std::fill(at, end, *in);
                    at = end;
                }
            }
        }
        previous = out;
        previousSource = from;
    }
}

// A one-pixel solid black line's pixels, in copy or not-xor mode.
constexpr uint32_t kBlack = 0xff000000u;

void MixBlack(uint32_t &pixel, gdi::TPenMode mode)
{
    pixel = mode == gdi::pmNotXor ? ~(kBlack ^ pixel) : kBlack;
}

} // namespace

PainterModel::PainterModel(PainterDisplay &display) : display_(display)
{
    drawBrush_.SetStyle(gdi::bsClear);
}

void PainterModel::SetZoomfactor(int zoom)
{
    // Compared before clamping, so 11 at zoom 10 still lays out again.
    if (zoom == zoom_)
        return;
    zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
    UpdateLayout();
}

void PainterModel::SetGrid(bool grid)
{
    if (grid == grid_)
        return;
    grid_ = grid;
    UpdateLayout();
}

void PainterModel::SetPenColor(gdi::TColor color)
{
    if (color == penColor_)
        return;
    penColor_ = color;
    drawPen_.Color = color;
}

void PainterModel::SetBackgroundColor(gdi::TColor color)
{
    if (color == backgroundColor_)
        return;
    backgroundColor_ = color;
    drawBrush_.SetColor(color);
}

gdi::TBitmap &PainterModel::Glyph()
{
    glyph_.Assign(&work_);
    return glyph_;
}

void PainterModel::SetGlyph(const gdi::TBitmap &glyph)
{
    glyph_.Assign(&glyph);
    work_.Assign(&glyph_);
    UpdateLayout();
}

// Products such as width x zoom are computed in int: every bitmap the reader
// accepts (32767 pixels a side at most) lays out at zoom 10 without overflow.
void PainterModel::FitAxis(int bitmapExtent, int clientExtent, int &areaExtent, ScrollState &bar)
{
    const int room = std::max(0, clientExtent - kScrollBarRoom);
    if (bitmapExtent * zoom_ > room) {
        areaExtent = room / zoom_ * zoom_;
        bar.Enabled = true;
        const int max = bitmapExtent - areaExtent / zoom_;
        bar.Max = max;
        if (bar.Position > max)
            SetScrollPosition(bar, max);
    } else {
        areaExtent = bitmapExtent * zoom_;
        bar.Enabled = false;
        SetScrollPosition(bar, 0);
    }
}

void PainterModel::UpdateLayout()
{
    const QSize client = display_.ClientSize();
    FitAxis(work_.Width(), client.width(), areaWidth_, horz_);
    FitAxis(work_.Height(), client.height(), areaHeight_, vert_);
    display_.ApplyLayout();
    PaintAreaPaint();
}

void PainterModel::SetScrollPosition(ScrollState &bar, int position)
{
    position = std::clamp(position, 0, std::max(0, bar.Max));
    if (position == bar.Position)
        return;
    bar.Position = position;
    display_.ApplyLayout();
    ScrollBarChange();
}

void PainterModel::SetScrollPositions(int horz, int vert)
{
    SetScrollPosition(horz_, horz);
    SetScrollPosition(vert_, vert);
}

void PainterModel::CopyToSurface(gdi::TBitmap &source, int sx, int sy, int w, int h, int vx, int vy)
{
    ZoomCells(display_.Surface().MutableImage(), source.Image(), sx, sy, w, h, vx * zoom_, vy * zoom_, zoom_);
    SurfaceChanged();
}

// Pixels written straight into the surface reach its owner as a canvas
// operation's would.
void PainterModel::SurfaceChanged()
{
    gdi::TCanvas &canvas = SurfaceCanvas();
    if (canvas.OnChange)
        canvas.OnChange();
}

void PainterModel::PaintAreaPaint()
{
    if (state_.SelectionFloating)
        DropSelection();
    CopyToSurface(work_, horz_.Position, vert_.Position, areaWidth_ / zoom_, areaHeight_ / zoom_, 0, 0);
    DrawGrid();
    PaintPreview();
    redrawn_ = {display_.Surface().Image().cacheKey(), SurfaceCanvas().PenPos};
}

// Every write to the surface's pixels gives its image a new cache key, so an
// unchanged key means the surface still shows the last redraw, which then
// needs only the cells of the changed pixels: the same pixels as a whole
// redraw, the pen left where a whole redraw leaves it.
void PainterModel::PaintCells(const gdi::TRect &pixels)
{
    gdi::TCanvas &canvas = SurfaceCanvas();
    if (state_.SelectionFloating || display_.Surface().Image().cacheKey() != redrawn_.Key ||
        canvas.Pen.Mode != gridMode_) {
        PaintAreaPaint();
        return;
    }
    const int left = std::max(pixels.Left, horz_.Position);
    const int top = std::max(pixels.Top, vert_.Position);
    const int right = std::min(pixels.Right, horz_.Position + areaWidth_ / zoom_);
    const int bottom = std::min(pixels.Bottom, vert_.Position + areaHeight_ / zoom_);
    if (left < right && top < bottom) {
        const int x = (left - horz_.Position) * zoom_, y = (top - vert_.Position) * zoom_;
        CopyToSurface(work_, left, top, right - left, bottom - top, left - horz_.Position, top - vert_.Position);
        DrawGridOver(gdi::Rect(x, y, x + (right - left) * zoom_, y + (bottom - top) * zoom_));
    }
    canvas.PenPos = redrawn_.PenPos;
    PaintPreview();
    redrawn_.Key = display_.Surface().Image().cacheKey();
}

// The lines take the surface's current pen mode: after a not-xor feedback or a
// selection frame they invert the pixels they cross, as the original's did.
void PainterModel::DrawGrid()
{
    gridMode_ = SurfaceCanvas().Pen.Mode;
    DrawGridOver(gdi::Rect(0, 0, areaWidth_, areaHeight_));
}

// Draws the pixels of the whole grid that lie in box, in the mode the whole
// grid was drawn in, so cells copied afresh there look like their neighbours.
// Each line is drawn as the stock pen's MoveTo / LineTo would: every line's
// pixels mixed once (not-xor crossings come back to their colour), and the
// pen position left at the last line's end.
void PainterModel::DrawGridOver(const gdi::TRect &box)
{
    if (!grid_ || zoom_ < 4)
        return;
    const int left = std::max(0, box.Left), top = std::max(0, box.Top);
    const int right = std::min(areaWidth_, box.Right), bottom = std::min(areaHeight_, box.Bottom);
    if (left >= right || top >= bottom)
        return;
    gdi::TCanvas &canvas = SurfaceCanvas();
    QImage &surface = canvas.Target().MutableImage();
    const int rows = std::min(bottom, surface.height()), columns = std::min(right, surface.width());
    const int firstX = std::max(zoom_, (left + zoom_ - 1) / zoom_ * zoom_);
    const int firstY = std::max(zoom_, (top + zoom_ - 1) / zoom_ * zoom_);
    bool drawn = false;
    for (int y = top; y < rows; ++y) {
        uint32_t *row = Row(surface, y);
        for (int x = firstX; x < columns; x += zoom_)
            MixBlack(row[x], gridMode_);
    }
    for (int x = firstX; x < right; x += zoom_) {
        canvas.PenPos = gdi::TPoint{x, bottom};
        drawn = true;
    }
    for (int y = firstY; y < bottom; y += zoom_) {
        if (y < surface.height()) {
            uint32_t *row = Row(surface, y);
            for (int x = left; x < columns; ++x)
                MixBlack(row[x], gridMode_);
        }
        canvas.PenPos = gdi::TPoint{right, y};
        drawn = true;
    }
    if (drawn)
        SurfaceChanged();
}

void PainterModel::PaintPreview()
{
    gdi::TCanvas *preview = display_.PreviewCanvas();
    if (!preview)
        return;
    // Cleared around the picture: an earlier, larger one must not show there.
    preview->Brush.SetColor(display_.PreviewColor());
    const int width = preview->Target().Width(), height = preview->Target().Height();
    preview->FillRect(gdi::Rect(work_.Width(), 0, width, height));
    preview->FillRect(gdi::Rect(0, work_.Height(), std::min(width, work_.Width()), height));
    ZoomCells(preview->Target().MutableImage(), work_.Image(), 0, 0, work_.Width(), work_.Height(), 0, 0, 1);
    preview->Brush.SetStyle(gdi::bsClear);
    preview->Pen.Style = gdi::psDot;
    const int left = horz_.Position, top = vert_.Position;
    preview->Rectangle(left, top, left + areaWidth_ / zoom_, top + areaHeight_ / zoom_);
}

QPoint PainterModel::SelectionOnSurface() const
{
    return QPoint(state_.SelectionX * zoom_, state_.SelectionY * zoom_);
}

void PainterModel::BlitSelection()
{
    const QPoint at = SelectionOnSurface();
    SurfaceCanvas().BitBlt(at.x(), at.y(), selection_.Width(), selection_.Height(), selection_.Canvas(),
                           0, 0);
}

// The frame lies on the selection's own border pixels, so showing the
// selection again wipes it. The surface keeps the frame's pen.
void PainterModel::ShowSelection(int x, int y)
{
    state_.SelectionX = x;
    state_.SelectionY = y;
    BlitSelection();
    gdi::TCanvas &canvas = SurfaceCanvas();
    canvas.Brush.SetStyle(gdi::bsClear);
    canvas.Pen = gdi::TPen{gdi::clBlack, 1, gdi::psDot, gdi::pmNotXor};
    const QPoint at = SelectionOnSurface();
    canvas.Rectangle(at.x(), at.y(), at.x() + selection_.Width(), at.y() + selection_.Height());
}

void PainterModel::DropSelection()
{
    TakeUndoCopy();
    work_.Canvas().BitBlt(state_.SelectionX + horz_.Position, state_.SelectionY + vert_.Position,
                          selection_.Width(), selection_.Height(), selection_.Canvas(), 0, 0);
    state_.SelectionFloating = false;
}
