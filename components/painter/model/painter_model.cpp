// Properties, layout and the redraws of the drawing surface and the preview.
#include "components/painter/model/painter_model.h"

#include <algorithm>

namespace {

// Room the scroll bars take from the client area in the fit test.
constexpr int kScrollBarRoom = 18;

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
    SurfaceCanvas().StretchBlt(vx * zoom_, vy * zoom_, w * zoom_, h * zoom_, source.Canvas(), sx, sy,
                               w, h);
}

void PainterModel::PaintAreaPaint()
{
    if (state_.SelectionFloating)
        DropSelection();
    CopyToSurface(work_, horz_.Position, vert_.Position, areaWidth_ / zoom_, areaHeight_ / zoom_, 0, 0);
    DrawGrid();
    PaintPreview();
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
void PainterModel::DrawGridOver(const gdi::TRect &box)
{
    if (!grid_ || zoom_ < 4)
        return;
    const int left = std::max(0, box.Left), top = std::max(0, box.Top);
    const int right = std::min(areaWidth_, box.Right), bottom = std::min(areaHeight_, box.Bottom);
    if (left >= right || top >= bottom)
        return;
    gdi::TCanvas &canvas = SurfaceCanvas();
    const gdi::TPen previous = canvas.Pen;
    canvas.SelectStockBlackPen();
    canvas.Pen.Mode = gridMode_;
    for (int x = std::max(zoom_, (left + zoom_ - 1) / zoom_ * zoom_); x < right; x += zoom_) {
        canvas.MoveTo(x, top);
        canvas.LineTo(x, bottom);
    }
    for (int y = std::max(zoom_, (top + zoom_ - 1) / zoom_ * zoom_); y < bottom; y += zoom_) {
        canvas.MoveTo(left, y);
        canvas.LineTo(right, y);
    }
    canvas.Pen = previous;
}

void PainterModel::PaintPreview()
{
    gdi::TCanvas *preview = display_.PreviewCanvas();
    if (!preview)
        return;
    // Cleared first: an earlier, larger picture must not show around this one.
    preview->Brush.SetColor(display_.PreviewColor());
    preview->FillRect(gdi::Rect(0, 0, preview->Target().Width(), preview->Target().Height()));
    preview->Draw(0, 0, work_);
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
