// The mouse handlers and the tools: feedback on the surface while a button is
// held, the commit into the bitmap, and the floating selection's lift and drag.
#include "components/painter/model/painter_model.h"

#include "platform/rtl/random.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Rectangle, rounded rectangle and ellipse differ only in the figure drawn and
// in whether the committed box includes both end pixels.
enum class Figure { Box, RoundBox, Oval };

struct FigureTool {
    TTools Tool;
    Figure Shape;
    bool EndsIncluded; // committed over min..max of both pixels, whichever way dragged
};

constexpr FigureTool kFigureTools[] = {
    {psCircle, Figure::Oval, false},
    {psRectangle, Figure::Box, true},
    {psRndRectangle, Figure::RoundBox, true},
    {psCut, Figure::Box, false}, // the marquee; never committed
};

const FigureTool *FindFigure(TTools tool)
{
    for (const FigureTool &figure : kFigureTools)
        if (figure.Tool == tool)
            return &figure;
    return nullptr;
}

// A rounded box's corner ellipse is a quarter of the dragged span.
void DrawFigure(gdi::TCanvas &canvas, Figure shape, gdi::TRect box, int spanX, int spanY)
{
    switch (shape) {
    case Figure::Box:
        canvas.Rectangle(box.Left, box.Top, box.Right, box.Bottom);
        break;
    case Figure::RoundBox:
        canvas.RoundRect(box.Left, box.Top, box.Right, box.Bottom, std::abs(spanX) / 4,
                         std::abs(spanY) / 4);
        break;
    case Figure::Oval:
        canvas.Ellipse(box.Left, box.Top, box.Right, box.Bottom);
        break;
    }
}

bool DrawsEveryMove(TTools tool)
{
    return tool == psFreehand || tool == psSpray || tool == psRubber;
}

// Restores the cursor however the fill ends.
class BusyCursor {
public:
    explicit BusyCursor(PainterDisplay &display) : display_(display)
    {
        display_.ShowCursor(PainterCursor::HourGlass);
    }
    ~BusyCursor() { display_.ShowCursor(PainterCursor::Default); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    PainterDisplay &display_;
};

} // namespace

PainterModel::Snapped PainterModel::Snap(int x, int y) const
{
    Snapped p{x, y, 0, 0};
    if (zoom_ >= 2) {
        const int offset = zoom_ / 2 + zoom_ % 2;
        p.X = x / zoom_ * zoom_ + offset;
        p.Y = y / zoom_ * zoom_ + offset;
    }
    p.BX = horz_.Position + p.X / zoom_;
    p.BY = vert_.Position + p.Y / zoom_;
    return p;
}

// At zoom 1 a view point is a surface point. Above it the selection works in
// whole cells: the marquee and the drag divide by the zoom, while the hit test
// takes the picture as shown, 1:1 from the corner of its cell.
bool PainterModel::InsideSelection(int surfaceX, int surfaceY) const
{
    const QPoint at = SelectionOnSurface();
    return at.x() <= surfaceX && surfaceX <= at.x() + selection_.Width() && at.y() <= surfaceY &&
           surfaceY <= at.y() + selection_.Height();
}

void PainterModel::PaintAreaMouseDown(MouseButton button, int x, int y)
{
    const Snapped p = Snap(x, y);
    state_.RightButton = button == MouseButton::Right;
    state_.ButtonDown = true;
    if (state_.SelectionFloating) {
        BlitSelection(); // also wipes the frame
        if (button == MouseButton::Left && InsideSelection(p.X, p.Y)) {
            display_.ShowCursor(PainterCursor::Move);
            state_.DragAnchorX = horz_.Position + p.X / zoom_;
            state_.DragAnchorY = vert_.Position + p.Y / zoom_;
            return;
        }
        DropSelection();
    }
    undo_.Assign(&work_);

    gdi::TCanvas &bitmap = work_.Canvas();
    gdi::TCanvas &surface = SurfaceCanvas();
    bitmap.Pen = drawPen_;
    bitmap.Brush.Assign(drawBrush_);
    surface.Pen = bitmap.Pen;
    surface.Pen.Width = bitmap.Pen.Width * zoom_;
    surface.Brush.Assign(bitmap.Brush);

    state_.RubberStartX = state_.RubberLastX = p.X;
    state_.RubberStartY = state_.RubberLastY = p.Y;
    state_.ShapeStartX = state_.ShapeEndX = p.BX;
    state_.ShapeStartY = state_.ShapeEndY = p.BY;
    surface.Pen.Mode = gdi::pmNotXor;

    switch (tool_) {
    case psPipette: {
        const gdi::TColor color = surface.Pixel(p.X, p.Y);
        if (color == gdi::CLR_INVALID)
            break;
        if (button == MouseButton::Left)
            drawPen_.Color = color;
        else
            drawBrush_.SetColor(color);
        break;
    }
    case psRubber:
        bitmap.Pen.Color = surface.Pen.Color = drawBrush_.Color();
        bitmap.Pen.Width = 3;
        surface.Pen.Width = 3 * zoom_;
        surface.MoveTo(p.X, p.Y);
        surface.Pen.Mode = gdi::pmCopy;
        break;
    case psCut:
        surface.Pen = gdi::TPen{gdi::clBlack, 1, gdi::psDot, gdi::pmNotXor};
        surface.Brush.SetStyle(gdi::bsClear);
        break;
    case psFreehand:
        if (state_.RightButton)
            bitmap.Pen.Color = surface.Pen.Color = drawBrush_.Color();
        surface.MoveTo(p.X, p.Y);
        surface.Pen.Mode = gdi::pmCopy;
        break;
    default:
        break;
    }
}

void PainterModel::DragSelection(int viewX, int viewY)
{
    state_.SelectionMoved = true;
    const int dx = viewX + horz_.Position - state_.DragAnchorX;
    const int dy = viewY + vert_.Position - state_.DragAnchorY;
    // The old place is restored from the cells the shown picture covered.
    const int cellsX = (selection_.Width() + zoom_ - 1) / zoom_;
    const int cellsY = (selection_.Height() + zoom_ - 1) / zoom_;
    CopyToSurface(work_, state_.SelectionX + horz_.Position, state_.SelectionY + vert_.Position, cellsX,
                  cellsY, state_.SelectionX, state_.SelectionY);
    state_.SelectionX += dx;
    state_.SelectionY += dy;
    state_.DragAnchorX = horz_.Position + viewX;
    state_.DragAnchorY = vert_.Position + viewY;
    BlitSelection();
}

void PainterModel::PaintAreaMouseMove(int x, int y)
{
    const Snapped p = Snap(x, y);
    if (state_.SelectionFloating && state_.ButtonDown) {
        DragSelection(p.X / zoom_, p.Y / zoom_);
        return;
    }
    statusText_ = "x: " + std::to_string(p.BX) + " y: " + std::to_string(p.BY);
    display_.ShowStatus(statusText_);
    if (!state_.ButtonDown)
        return;
    if (DrawsEveryMove(tool_)) {
        state_.ShapeEndX = p.BX;
        state_.ShapeEndY = p.BY;
        DrawFeedback(p.X, p.Y);
        CommitShape();
        if (tool_ == psSpray)
            PaintAreaPaint();
        state_.ShapeStartX = state_.ShapeEndX;
        state_.ShapeStartY = state_.ShapeEndY;
    } else {
        DrawFeedback(state_.RubberLastX, state_.RubberLastY); // not-xor: erases the last one
        DrawFeedback(p.X, p.Y);
    }
}

void PainterModel::PaintAreaMouseUp(int x, int y)
{
    if (!state_.ButtonDown)
        return;
    state_.ButtonDown = false;
    if (state_.SelectionFloating) {
        ShowSelection(state_.SelectionX, state_.SelectionY);
        display_.ShowCursor(PainterCursor::Default);
        return;
    }
    state_.ShapeEndX = horz_.Position + x / zoom_;
    state_.ShapeEndY = vert_.Position + y / zoom_;
    CommitShape();
    PaintAreaPaint();
    if (tool_ == psCut)
        LiftSelection();
    state_.RightButton = false;
}

void PainterModel::DrawFeedback(int x, int y)
{
    gdi::TCanvas &surface = SurfaceCanvas();
    if (tool_ == psFreehand || tool_ == psRubber) {
        surface.LineTo(x, y);
    } else if (tool_ == psLine) {
        surface.MoveTo(state_.RubberStartX, state_.RubberStartY);
        surface.LineTo(x, y);
    } else if (const FigureTool *figure = FindFigure(tool_)) {
        DrawFigure(surface, figure->Shape, gdi::Rect(state_.RubberStartX, state_.RubberStartY, x, y),
                   state_.RubberStartX - x, state_.RubberStartY - y);
    }
    state_.RubberLastX = x;
    state_.RubberLastY = y;
}

void PainterModel::CommitShape()
{
    gdi::TCanvas &bitmap = work_.Canvas();
    const ToolState &s = state_;
    switch (tool_) {
    case psFreehand:
    case psLine:
        // The line leaves out its last pixel; the pixel write paints it.
        bitmap.MoveTo(s.ShapeStartX, s.ShapeStartY);
        bitmap.LineTo(s.ShapeEndX, s.ShapeEndY);
        bitmap.SetPixel(s.ShapeEndX, s.ShapeEndY, bitmap.Pen.Color);
        return;
    case psRubber: {
        bitmap.MoveTo(s.ShapeStartX, s.ShapeStartY);
        bitmap.LineTo(s.ShapeEndX, s.ShapeEndY);
        // The end gets a 2 x 2 block: the end pixel and its upper-left neighbours.
        const int width = bitmap.Pen.Width;
        const int h = width / 2;
        gdi::TBrush brush;
        brush.Assign(bitmap.Brush);
        bitmap.Pen.Width = 1;
        bitmap.Brush.SetColor(bitmap.Pen.Color);
        bitmap.Brush.SetStyle(gdi::bsSolid);
        bitmap.Rectangle(s.ShapeEndX - h, s.ShapeEndY - h, s.ShapeEndX + h, s.ShapeEndY + h);
        bitmap.Pen.Width = width;
        bitmap.Brush.Assign(brush);
        return;
    }
    case psFill:
        Fill();
        return;
    case psSpray:
        Spray(s.ShapeEndX, s.ShapeEndY, bitmap);
        return;
    default:
        break;
    }
    const FigureTool *figure = FindFigure(tool_);
    if (!figure || tool_ == psCut)
        return;
    gdi::TRect box = gdi::Rect(s.ShapeStartX, s.ShapeStartY, s.ShapeEndX, s.ShapeEndY);
    if (figure->EndsIncluded)
        box = gdi::Rect(std::min(s.ShapeStartX, s.ShapeEndX), std::min(s.ShapeStartY, s.ShapeEndY),
                        std::max(s.ShapeStartX, s.ShapeEndX) + 1,
                        std::max(s.ShapeStartY, s.ShapeEndY) + 1);
    DrawFigure(bitmap, figure->Shape, box, s.ShapeStartX - s.ShapeEndX, s.ShapeStartY - s.ShapeEndY);
}

void PainterModel::Spray(int x, int y, gdi::TCanvas &canvas)
{
    const int r = 5 * canvas.Pen.Width;
    for (int i = 0; i < 2 * r; ++i) {
        const int px = x + rtl::Random(2 * r) - r;
        const int py = y + rtl::Random(2 * r) - r;
        canvas.SetPixel(px, py, canvas.Pen.Color);
    }
}

// Fills from the press point in the drawing colour, wherever the release was.
void PainterModel::Fill()
{
    BusyCursor busy(display_);
    gdi::TCanvas &bitmap = work_.Canvas();
    const gdi::TColor previous = bitmap.Brush.Color();
    bitmap.Brush.SetColor(drawPen_.Color);
    const gdi::TColor start = bitmap.Pixel(state_.ShapeStartX, state_.ShapeStartY);
    bitmap.FloodFill(state_.ShapeStartX, state_.ShapeStartY, start, gdi::fsSurface);
    bitmap.Brush.SetColor(previous);
}

// The size comes from the last marquee, not from the release point.
void PainterModel::LiftSelection()
{
    const int startX = state_.RubberStartX / zoom_, startY = state_.RubberStartY / zoom_;
    const int lastX = state_.RubberLastX / zoom_, lastY = state_.RubberLastY / zoom_;
    selection_.Assign(nullptr);
    selection_.SetWidth(std::abs(lastX - startX));
    selection_.SetHeight(std::abs(lastY - startY));
    state_.SelectionFloating = true;
    state_.SelectionX = std::min(startX, lastX);
    state_.SelectionY = std::min(startY, lastY);
    selection_.Canvas().BitBlt(0, 0, selection_.Width(), selection_.Height(), work_.Canvas(),
                               state_.SelectionX + horz_.Position, state_.SelectionY + vert_.Position);
    // At zoom 1 the picture is already there and only the frame shows.
    ShowSelection(state_.SelectionX, state_.SelectionY);
    state_.SelectionMoved = false;
}
