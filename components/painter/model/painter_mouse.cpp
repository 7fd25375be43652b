// The mouse handlers and the tools: feedback on the surface while a button is
// held, the commit into the bitmap, and the floating selection's lift and drag.
// Each tool is one row of kTools; the handlers do what all tools share and ask
// the row for the rest.
#include "components/painter/model/painter_model.h"

#include "platform/rtl/random.h"

#include <algorithm>
#include <cstdlib>

namespace {

// What a tool's press set-up may change, after the set-up all tools share.
struct PressContext {
    gdi::TCanvas &Bitmap;
    gdi::TCanvas &Surface;
    gdi::TPen &DrawPen;
    gdi::TBrush &DrawBrush;
    MouseButton Button;
    QPoint At; // snapped surface point
    int Zoom;
};

// What a tool's commit draws with: the bitmap canvas as the press set it up.
struct CommitContext {
    gdi::TCanvas &Bitmap;
    QPoint Start, End; // bitmap pixels
    gdi::TColor DrawColor;
    PainterDisplay &Display;
};

// Rectangle, rounded rectangle and ellipse differ only in the figure drawn and
// in whether the committed box includes both end pixels.
enum class Figure { None, Box, RoundBox, Oval };

// When the stroke reaches the bitmap.
enum class Stroke {
    AtRelease,
    EveryMove,
    EveryMoveRepainted, // the surface shows only what the bitmap has
};

struct ToolRow;
using PressFn = void (*)(PressContext &c);
using FeedbackFn = void (*)(const ToolRow &tool, gdi::TCanvas &surface, QPoint start, QPoint to);
using CommitFn = void (*)(const ToolRow &tool, CommitContext &c);

struct ToolRow {
    TTools Tool;
    PressFn Press;       // null: the shared set-up is all
    Stroke Commits;
    FeedbackFn Feedback; // null: nothing shows while the button is held
    CommitFn Commit;     // null: the bitmap is left alone
    Figure Shape = Figure::None;
    bool EndsIncluded = false; // committed over min..max of both pixels, whichever way dragged
    bool LiftsSelection = false;
};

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
    case Figure::None:
        break;
    }
}

// Press set-ups.

void PressFreehand(PressContext &c)
{
    if (c.Button == MouseButton::Right)
        c.Bitmap.Pen.Color = c.Surface.Pen.Color = c.DrawBrush.Color();
    c.Surface.MoveTo(c.At.x(), c.At.y());
    c.Surface.Pen.Mode = gdi::pmCopy;
}

void PressRubber(PressContext &c)
{
    c.Bitmap.Pen.Color = c.Surface.Pen.Color = c.DrawBrush.Color();
    c.Bitmap.Pen.Width = 3;
    c.Surface.Pen.Width = 3 * c.Zoom;
    c.Surface.MoveTo(c.At.x(), c.At.y());
    c.Surface.Pen.Mode = gdi::pmCopy;
}

// Reads the zoomed view, so a grid line is never picked: the point is inside the cell.
void PressPipette(PressContext &c)
{
    const gdi::TColor color = c.Surface.Pixel(c.At.x(), c.At.y());
    if (color == gdi::CLR_INVALID)
        return;
    if (c.Button == MouseButton::Left)
        c.DrawPen.Color = color;
    else
        c.DrawBrush.SetColor(color);
}

// The marquee keeps the not-xor mode, so drawing it twice wipes it.
void PressMarquee(PressContext &c)
{
    c.Surface.Pen = gdi::TPen{gdi::clBlack, 1, gdi::psDot, gdi::pmNotXor};
    c.Surface.Brush.SetStyle(gdi::bsClear);
}

// Feedbacks.

void FeedbackStroke(const ToolRow &, gdi::TCanvas &surface, QPoint, QPoint to)
{
    surface.LineTo(to.x(), to.y());
}

void FeedbackLine(const ToolRow &, gdi::TCanvas &surface, QPoint start, QPoint to)
{
    surface.MoveTo(start.x(), start.y());
    surface.LineTo(to.x(), to.y());
}

void FeedbackFigure(const ToolRow &tool, gdi::TCanvas &surface, QPoint start, QPoint to)
{
    DrawFigure(surface, tool.Shape, gdi::Rect(start.x(), start.y(), to.x(), to.y()), start.x() - to.x(),
               start.y() - to.y());
}

// Commits.

// The line leaves out its last pixel; the pixel write paints it.
void CommitLine(const ToolRow &, CommitContext &c)
{
    c.Bitmap.MoveTo(c.Start.x(), c.Start.y());
    c.Bitmap.LineTo(c.End.x(), c.End.y());
    c.Bitmap.SetPixel(c.End.x(), c.End.y(), c.Bitmap.Pen.Color);
}

// The end gets a 2 x 2 block: the end pixel and its upper-left neighbours.
void CommitRubber(const ToolRow &, CommitContext &c)
{
    gdi::TCanvas &bitmap = c.Bitmap;
    bitmap.MoveTo(c.Start.x(), c.Start.y());
    bitmap.LineTo(c.End.x(), c.End.y());
    const int width = bitmap.Pen.Width;
    const int h = width / 2;
    gdi::TBrush brush;
    brush.Assign(bitmap.Brush);
    bitmap.Pen.Width = 1;
    bitmap.Brush.SetColor(bitmap.Pen.Color);
    bitmap.Brush.SetStyle(gdi::bsSolid);
    bitmap.Rectangle(c.End.x() - h, c.End.y() - h, c.End.x() + h, c.End.y() + h);
    bitmap.Pen.Width = width;
    bitmap.Brush.Assign(brush);
}

void CommitFigure(const ToolRow &tool, CommitContext &c)
{
    const QPoint s = c.Start, e = c.End;
    gdi::TRect box = gdi::Rect(s.x(), s.y(), e.x(), e.y());
    if (tool.EndsIncluded)
        box = gdi::Rect(std::min(s.x(), e.x()), std::min(s.y(), e.y()), std::max(s.x(), e.x()) + 1,
                        std::max(s.y(), e.y()) + 1);
    DrawFigure(c.Bitmap, tool.Shape, box, s.x() - e.x(), s.y() - e.y());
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

// Fills from the press point in the drawing colour, wherever the release was.
void CommitFill(const ToolRow &, CommitContext &c)
{
    BusyCursor busy(c.Display);
    gdi::TCanvas &bitmap = c.Bitmap;
    const gdi::TColor previous = bitmap.Brush.Color();
    bitmap.Brush.SetColor(c.DrawColor);
    const gdi::TColor start = bitmap.Pixel(c.Start.x(), c.Start.y());
    bitmap.FloodFill(c.Start.x(), c.Start.y(), start, gdi::fsSurface);
    bitmap.Brush.SetColor(previous);
}

int PuffRadius(const gdi::TCanvas &canvas) { return 5 * canvas.Pen.Width; }

// One puff: 2r dots in the square of side 2r around (x, y), x drawn first.
void Spray(int x, int y, gdi::TCanvas &canvas)
{
    const int r = PuffRadius(canvas);
    for (int i = 0; i < 2 * r; ++i) {
        const int px = x + rtl::Random(2 * r) - r;
        const int py = y + rtl::Random(2 * r) - r;
        canvas.SetPixel(px, py, canvas.Pen.Color);
    }
}

void CommitSpray(const ToolRow &, CommitContext &c)
{
    Spray(c.End.x(), c.End.y(), c.Bitmap);
}

constexpr ToolRow kTools[] = {
    // tool          press          commits                     feedback        commit
    {psFreehand,     PressFreehand, Stroke::EveryMove,          FeedbackStroke, CommitLine},
    {psLine,         nullptr,       Stroke::AtRelease,          FeedbackLine,   CommitLine},
    {psCircle,       nullptr,       Stroke::AtRelease,          FeedbackFigure, CommitFigure, Figure::Oval},
    {psRectangle,    nullptr,       Stroke::AtRelease,          FeedbackFigure, CommitFigure, Figure::Box, true},
    {psRndRectangle, nullptr,       Stroke::AtRelease,          FeedbackFigure, CommitFigure, Figure::RoundBox, true},
    {psPipette,      PressPipette,  Stroke::AtRelease,          nullptr,        nullptr},
    {psFill,         nullptr,       Stroke::AtRelease,          nullptr,        CommitFill},
    {psSpray,        nullptr,       Stroke::EveryMoveRepainted, nullptr,        CommitSpray},
    {psRubber,       PressRubber,   Stroke::EveryMove,          FeedbackStroke, CommitRubber},
    {psCut,          PressMarquee,  Stroke::AtRelease,          FeedbackFigure, nullptr, Figure::Box, false, true},
    {psText,         nullptr,       Stroke::AtRelease,          nullptr,        nullptr},
};

static_assert(kTools[psText].Tool == psText);

// A value outside the enumeration draws nothing, as psText.
const ToolRow &ToolOf(TTools tool)
{
    for (const ToolRow &row : kTools)
        if (row.Tool == tool)
            return row;
    return kTools[psText];
}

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
    TakeUndoCopy();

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

    const ToolRow &tool = ToolOf(tool_);
    if (tool.Press) {
        PressContext context{bitmap, surface, drawPen_, drawBrush_, button, QPoint(p.X, p.Y), zoom_};
        tool.Press(context);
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
    const QPoint old = SelectionOnSurface();
    DrawGridOver(gdi::Rect(old.x(), old.y(), old.x() + cellsX * zoom_, old.y() + cellsY * zoom_));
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
    const ToolRow &tool = ToolOf(tool_);
    if (tool.Commits == Stroke::AtRelease) {
        DrawFeedback(state_.RubberLastX, state_.RubberLastY); // not-xor: erases the last one
        DrawFeedback(p.X, p.Y);
        return;
    }
    state_.ShapeEndX = p.BX;
    state_.ShapeEndY = p.BY;
    DrawFeedback(p.X, p.Y);
    CommitShape();
    if (tool.Commits == Stroke::EveryMoveRepainted) {
        const int r = PuffRadius(work_.Canvas());
        PaintCells(gdi::Rect(p.BX - r, p.BY - r, p.BX + r, p.BY + r));
    }
    state_.ShapeStartX = state_.ShapeEndX;
    state_.ShapeStartY = state_.ShapeEndY;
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
    if (ToolOf(tool_).LiftsSelection)
        LiftSelection();
    state_.RightButton = false;
}

void PainterModel::DrawFeedback(int x, int y)
{
    const ToolRow &tool = ToolOf(tool_);
    if (tool.Feedback)
        tool.Feedback(tool, SurfaceCanvas(), QPoint(state_.RubberStartX, state_.RubberStartY), QPoint(x, y));
    state_.RubberLastX = x;
    state_.RubberLastY = y;
}

void PainterModel::CommitShape()
{
    const ToolRow &tool = ToolOf(tool_);
    if (!tool.Commit)
        return;
    CommitContext context{work_.Canvas(), QPoint(state_.ShapeStartX, state_.ShapeStartY),
                          QPoint(state_.ShapeEndX, state_.ShapeEndY), drawPen_.Color, display_};
    tool.Commit(tool, context);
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
