// Properties, layout and the redraws of the drawing surface and the preview.
#include "components/painter/model/painter_model.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

// Room the scroll bars take from the client area in the fit test.
constexpr int kScrollBarRoom = 18;

// Whether the canvas's Rectangle with a clear brush and this pen draws the
// dotted frame the preview can redraw in part.
bool PlainDottedFrame(const gdi::TPen &pen, const gdi::TRect &box)
{
    return pen.Style == gdi::psDot && pen.Width <= 1 && box.Right - box.Left >= 2 && box.Bottom - box.Top >= 2;
}

bool Inside(const gdi::TRect &inner, const gdi::TRect &outer)
{
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

// The pixels a one-pixel pen's Rectangle(box) draws.
std::array<gdi::TRect, 4> Outline(const gdi::TRect &box)
{
    return {gdi::Rect(box.Left, box.Top, box.Right, box.Top + 1), gdi::Rect(box.Left, box.Bottom - 1, box.Right, box.Bottom),
            gdi::Rect(box.Left, box.Top, box.Left + 1, box.Bottom), gdi::Rect(box.Right - 1, box.Top, box.Right, box.Bottom)};
}

bool SamePen(const gdi::TPen &a, const gdi::TPen &b)
{
    return a.Color == b.Color && a.Width == b.Width && a.Style == b.Style && a.Mode == b.Mode;
}

// The part of image, reading image's own rows: read-only pixels, which Qt
// copies on the first write, so drawing on either leaves the other as it
// was. The part keeps a reference to the image, so the image's owner
// copies before it writes while the part lives.
QImage PartOf(const QImage &image, const QRect &part)
{
    auto *kept = new QImage(image);
    return QImage(
        kept->constScanLine(part.top()) + size_t(part.left()) * sizeof(uint32_t), part.width(), part.height(),
        kept->bytesPerLine(), kept->format(), [](void *info) { delete static_cast<QImage *>(info); }, kept);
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

// The w x h cells of source at (sx, sy), zoomed onto the surface from cell
// (vx, vy); what lies outside the surface or the source is left alone.
void PainterModel::CopyToSurface(gdi::TBitmap &source, int sx, int sy, int w, int h, int vx, int vy)
{
    if (w <= 0 || h <= 0) {
        SurfaceChanged();
        return;
    }
    SurfaceCanvas().CopyRect(gdi::Rect(vx * zoom_, vy * zoom_, (vx + w) * zoom_, (vy + h) * zoom_), source.Canvas(),
                             gdi::Rect(sx, sy, sx + w, sy + h));
}

// A surface that took the picture's pixels, or a redraw that drew nothing,
// reaches its owner as a canvas operation would.
void PainterModel::SurfaceChanged()
{
    gdi::TCanvas &canvas = SurfaceCanvas();
    if (canvas.OnChange)
        canvas.OnChange();
}

namespace {

class RedrawGuard {
public:
    explicit RedrawGuard(PainterDisplay &display) : display_(display) { display_.BeginRedraw(); }
    ~RedrawGuard() { display_.EndRedraw(); }
    RedrawGuard(const RedrawGuard &) = delete;
    RedrawGuard &operator=(const RedrawGuard &) = delete;

private:
    PainterDisplay &display_;
};

} // namespace

PainterModel::RedrawSource PainterModel::RedrawnFrom() const
{
    return {work_.Image().cacheKey(), horz_.Position, vert_.Position, zoom_, areaWidth_, areaHeight_,
            grid_ && zoom_ >= 4, display_.Surface().Canvas().Pen.Mode};
}

void PainterModel::PaintAreaPaint()
{
    const RedrawGuard guard(display_);
    if (state_.SelectionFloating)
        DropSelection();
    gdi::TBitmap &surface = display_.Surface();
    const RedrawSource from = RedrawnFrom();
    if (surface.Image().cacheKey() == redrawn_.Key && from == redrawn_.From) {
        // The surface holds this redraw's pixels already (a grid toggled
        // where no grid shows, a layout that changed nothing): shown again
        // as drawn, the pen where the grid leaves it.
        SurfaceChanged();
        gridMode_ = from.Mode;
        if (from.Grid)
            SurfaceCanvas().PenPos = redrawn_.PenPos;
        PaintPreview();
        return;
    }
    const QRect shown(horz_.Position, vert_.Position, areaWidth_, areaHeight_);
    if (zoom_ == 1 && !work_.Empty() && !shown.isEmpty() && QRect(0, 0, work_.Width(), work_.Height()).contains(shown) &&
        surface.Width() == areaWidth_ && surface.Height() == areaHeight_) {
        // 1:1 the surface shares the picture's pixels until either is drawn on.
        if (shown.size() != work_.Image().size())
            surface.SetImage(PartOf(work_.Image(), shown));
        else if (surface.Image().cacheKey() != work_.Image().cacheKey())
            surface.SetImage(work_.Image());
        SurfaceChanged();
    } else {
        CopyToSurface(work_, horz_.Position, vert_.Position, areaWidth_ / zoom_, areaHeight_ / zoom_, 0, 0);
    }
    DrawGrid();
    PaintPreview();
    redrawn_ = {display_.Surface().Image().cacheKey(), SurfaceCanvas().PenPos, from};
}

// Every write to the surface's pixels gives its image a new cache key, so an
// unchanged key means the surface still shows the last redraw, which then
// needs only the cells of the changed pixels: the same pixels as a whole
// redraw, the pen left where a whole redraw leaves it.
void PainterModel::PaintCells(const gdi::TRect &pixels)
{
    const RedrawGuard guard(display_);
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
    PaintPreview(&pixels);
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
// The lines are drawn as the stock pen's MoveTo / LineTo would draw them one
// by one: every line's pixels mixed once (not-xor crossings come back to
// their colour), and the pen position left at the last line's end. The
// canvas's pen stays as it was.
void PainterModel::DrawGridOver(const gdi::TRect &box)
{
    if (!grid_ || zoom_ < 4)
        return;
    const int left = std::max(0, box.Left), top = std::max(0, box.Top);
    const int right = std::min(areaWidth_, box.Right), bottom = std::min(areaHeight_, box.Bottom);
    if (left >= right || top >= bottom)
        return;
    const int firstX = std::max(zoom_, (left + zoom_ - 1) / zoom_ * zoom_);
    const int firstY = std::max(zoom_, (top + zoom_ - 1) / zoom_ * zoom_);
    std::vector<gdi::TPoint> points;
    for (int x = firstX; x < right; x += zoom_)
        points.insert(points.end(), {gdi::TPoint{x, top}, gdi::TPoint{x, bottom}});
    for (int y = firstY; y < bottom; y += zoom_)
        points.insert(points.end(), {gdi::TPoint{left, y}, gdi::TPoint{right, y}});
    if (points.empty())
        return;
    const std::vector<int> counts(points.size() / 2, 2);
    gdi::TCanvas &canvas = SurfaceCanvas();
    const gdi::TPen pen = canvas.Pen;
    canvas.Pen = gdi::TPen{gdi::clBlack, 1, gdi::psSolid, gridMode_};
    canvas.PolyPolyline(points.data(), counts.data(), int(counts.size()));
    canvas.Pen = pen;
    canvas.PenPos = points.back();
}

// The preview is drawn again only where it would change: a picture and a frame
// it already shows cost nothing, a moved frame only its old and new outline,
// pixels changed in a known rectangle only that rectangle. Anything else drawn
// on the preview since gives its image a new cache key, and a whole redraw.
void PainterModel::PaintPreview(const gdi::TRect *changed)
{
    gdi::TCanvas *preview = display_.PreviewCanvas();
    if (!preview)
        return;
    const gdi::TColor color = display_.PreviewColor();
    const int left = horz_.Position, top = vert_.Position;
    const gdi::TRect frame = gdi::Rect(left, top, left + areaWidth_ / zoom_, top + areaHeight_ / zoom_);
    gdi::TPen pen = preview->Pen;
    pen.Style = gdi::psDot;
    const qint64 picture = work_.Image().cacheKey();
    const gdi::TRect all = gdi::Rect(0, 0, work_.Width(), work_.Height());
    const bool kept = previewed_.Valid && previewed_.Preview == preview->Target().Image().cacheKey() &&
                      previewed_.Size == all && previewed_.Color == color && SamePen(previewed_.Pen, pen) &&
                      PlainDottedFrame(pen, frame) && Inside(frame, all);
    const bool samePicture = kept && previewed_.Picture == picture;
    const bool sameFrame = kept && previewed_.Frame == frame;

    // The canvas is left as a whole redraw leaves it.
    preview->Brush.SetColor(color);
    if (samePicture && sameFrame) {
        preview->Brush.SetStyle(gdi::bsClear);
        preview->Pen.Style = gdi::psDot;
        return;
    }
    // Of the frame only the changed part could be drawn again in not-xor
    // mode; in copy mode the rest of it comes out as it was.
    if (samePicture || (sameFrame && changed && pen.Mode == gdi::pmCopy)) {
        preview->Brush.SetStyle(gdi::bsClear);
        preview->Pen.Style = gdi::psDot;
        gdi::TCanvas &source = work_.Canvas();
        if (samePicture) {
            // The old outline shows the picture again; the new one is drawn on it.
            for (const gdi::TRect &edge : Outline(previewed_.Frame))
                preview->CopyRect(edge, source, edge);
        } else if (changed->Right > changed->Left && changed->Bottom > changed->Top) {
            preview->CopyRect(*changed, source, *changed);
        }
        preview->Rectangle(frame.Left, frame.Top, frame.Right, frame.Bottom);
        // Only the two outlines, or the changed pixels, look different now.
        if (samePicture) {
            for (const gdi::TRect &edge : Outline(previewed_.Frame))
                display_.PreviewDrawnIn(edge);
            for (const gdi::TRect &edge : Outline(frame))
                display_.PreviewDrawnIn(edge);
        } else {
            display_.PreviewDrawnIn(*changed);
        }
    } else {
        // Cleared around the picture: an earlier, larger one must not show there.
        const int width = preview->Target().Width(), height = preview->Target().Height();
        preview->FillRect(gdi::Rect(work_.Width(), 0, width, height));
        preview->FillRect(gdi::Rect(0, work_.Height(), std::min(width, work_.Width()), height));
        preview->Draw(0, 0, work_);
        preview->Brush.SetStyle(gdi::bsClear);
        preview->Pen.Style = gdi::psDot;
        preview->Rectangle(frame.Left, frame.Top, frame.Right, frame.Bottom);
    }
    previewed_ = {PlainDottedFrame(pen, frame) && Inside(frame, all), picture, preview->Target().Image().cacheKey(),
                  all, color, pen, frame};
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
