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
const uint32_t *Row(const QImage &image, int y)
{
    return reinterpret_cast<const uint32_t *>(image.constBits() + qsizetype(y) * image.bytesPerLine());
}

// The rows of an image being written, its pixels found once: QImage::bits()
// checks for sharing at every call.
class WritableRows {
public:
    explicit WritableRows(QImage &image) : bits_(image.bits()), stride_(image.bytesPerLine()) {}
    uint32_t *operator[](int y) const { return reinterpret_cast<uint32_t *>(bits_ + qsizetype(y) * stride_); }

private:
    uchar *bits_;
    qsizetype stride_;
};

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
    const WritableRows rows(to);
    const uint32_t *previous = nullptr;
    int previousSource = -1;
    for (int y = int(top); y < int(bottom); ++y) {
        const int from = sy + (y - dy) / zoom;
        uint32_t *out = rows[y] + left;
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

// A one-pixel line's pixels, in copy or not-xor mode.
constexpr uint32_t kBlack = 0xff000000u;

void Mix(uint32_t &pixel, uint32_t color, gdi::TPenMode mode)
{
    pixel = mode == gdi::pmNotXor ? ~(color ^ pixel) : color;
}

void MixBlack(uint32_t &pixel, gdi::TPenMode mode) { Mix(pixel, kBlack, mode); }

// Whether the canvas's Rectangle with a clear brush and this pen draws what
// DottedFrame does.
bool PlainDottedFrame(const gdi::TPen &pen, const gdi::TRect &box)
{
    return pen.Style == gdi::psDot && pen.Width <= 1 && box.Right - box.Left >= 2 && box.Bottom - box.Top >= 2;
}

// The canvas's dotted Rectangle, drawn without its tracing: the pattern runs
// anticlockwise from the upper right corner, three pixels on and three off,
// every pixel of the outline once. Only the pixels inside clip are mixed.
void DottedFrame(QImage &image, const gdi::TRect &box, const gdi::TPen &pen, const gdi::TRect &clip)
{
    const int left = std::max(0, clip.Left), top = std::max(0, clip.Top);
    const int right = std::min(image.width(), clip.Right), bottom = std::min(image.height(), clip.Bottom);
    if (left >= right || top >= bottom)
        return;
    const uint32_t color = gdi::ToQRgb(pen.Color);
    const WritableRows rows(image);
    // One side: n pixels from (x, y) on in steps of (dx, dy), the pattern at phase.
    auto side = [&](int x, int y, int dx, int dy, int n, int phase) {
        for (int i = 0, dash = phase % 6; i < n; ++i, x += dx, y += dy, dash = dash == 5 ? 0 : dash + 1)
            if (dash < 3 && x >= left && x < right && y >= top && y < bottom)
                Mix(rows[y][x], color, pen.Mode);
    };
    const int across = box.Right - 1 - box.Left, down = box.Bottom - 1 - box.Top; // steps per side
    side(box.Right - 1, box.Top, -1, 0, across, 0);
    side(box.Left, box.Top, 0, 1, down, across);
    side(box.Left, box.Bottom - 1, 1, 0, across, across + down);
    side(box.Right - 1, box.Bottom - 1, 0, -1, down, 2 * across + down);
}

bool Inside(const gdi::TRect &inner, const gdi::TRect &outer)
{
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

bool SamePen(const gdi::TPen &a, const gdi::TPen &b)
{
    return a.Color == b.Color && a.Width == b.Width && a.Style == b.Style && a.Mode == b.Mode;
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

void PainterModel::PaintAreaPaint()
{
    const RedrawGuard guard(display_);
    if (state_.SelectionFloating)
        DropSelection();
    gdi::TBitmap &surface = display_.Surface();
    if (zoom_ == 1 && horz_.Position == 0 && vert_.Position == 0 && !work_.Empty() &&
        areaWidth_ == work_.Width() && areaHeight_ == work_.Height() && surface.Width() == areaWidth_ &&
        surface.Height() == areaHeight_) {
        // The whole picture 1:1: the surface shares its pixels until either is drawn on.
        if (surface.Image().cacheKey() != work_.Image().cacheKey())
            surface.SetImage(work_.Image());
        SurfaceChanged();
    } else {
        CopyToSurface(work_, horz_.Position, vert_.Position, areaWidth_ / zoom_, areaHeight_ / zoom_, 0, 0);
    }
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
    const WritableRows pixels(surface);
    bool drawn = false;
    for (int y = top; y < rows; ++y) {
        uint32_t *row = pixels[y];
        for (int x = firstX; x < columns; x += zoom_)
            MixBlack(row[x], gridMode_);
    }
    for (int x = firstX; x < right; x += zoom_) {
        canvas.PenPos = gdi::TPoint{x, bottom};
        drawn = true;
    }
    for (int y = firstY; y < bottom; y += zoom_) {
        if (y < surface.height()) {
            uint32_t *row = pixels[y];
            for (int x = left; x < columns; ++x)
                MixBlack(row[x], gridMode_);
        }
        canvas.PenPos = gdi::TPoint{right, y};
        drawn = true;
    }
    if (drawn)
        SurfaceChanged();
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
    if (samePicture || (sameFrame && changed)) {
        QImage &image = preview->Target().MutableImage();
        if (samePicture) {
            // The old outline shows the picture again; the new one is drawn on it.
            const gdi::TRect &old = previewed_.Frame;
            const gdi::TRect edges[] = {gdi::Rect(old.Left, old.Top, old.Right, old.Top + 1),
                                        gdi::Rect(old.Left, old.Bottom - 1, old.Right, old.Bottom),
                                        gdi::Rect(old.Left, old.Top, old.Left + 1, old.Bottom),
                                        gdi::Rect(old.Right - 1, old.Top, old.Right, old.Bottom)};
            for (const gdi::TRect &edge : edges)
                ZoomCells(image, work_.Image(), edge.Left, edge.Top, edge.Width(), edge.Height(), edge.Left,
                          edge.Top, 1);
            DottedFrame(image, frame, pen, frame);
        } else {
            ZoomCells(image, work_.Image(), changed->Left, changed->Top, changed->Width(), changed->Height(),
                      changed->Left, changed->Top, 1);
            DottedFrame(image, frame, pen, *changed);
        }
        preview->Brush.SetStyle(gdi::bsClear);
        preview->Pen.Style = gdi::psDot;
        if (preview->OnChange)
            preview->OnChange();
    } else {
        // Cleared around the picture: an earlier, larger one must not show there.
        const int width = preview->Target().Width(), height = preview->Target().Height();
        preview->FillRect(gdi::Rect(work_.Width(), 0, width, height));
        preview->FillRect(gdi::Rect(0, work_.Height(), std::min(width, work_.Width()), height));
        ZoomCells(preview->Target().MutableImage(), work_.Image(), 0, 0, work_.Width(), work_.Height(), 0, 0, 1);
        preview->Brush.SetStyle(gdi::bsClear);
        preview->Pen.Style = gdi::psDot;
        if (PlainDottedFrame(pen, frame)) {
            DottedFrame(preview->Target().MutableImage(), frame, pen, frame);
            if (preview->OnChange)
                preview->OnChange();
        } else {
            preview->Rectangle(frame.Left, frame.Top, frame.Right, frame.Bottom);
        }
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
