#include "vcl/drawgrid.h"

#include "vcl/accessible.h"
#include "vcl/application.h"
#include "vcl/focusmark.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>
#include <tuple>

namespace vcl {

// One direction of the grid: where its cells lie on screen.
struct TDrawGrid::Axis {
    int32_t count;
    int32_t fixed;
    int32_t first; // first scrolling cell on screen
    int size;
    int fixedLine; // width of the line after a fixed cell
    int line;      // after a scrolling cell
    int extent;    // of the viewport

    int LineAfter(int32_t i) const { return i < fixed ? fixedLine : line; }
    int Step(int32_t i) const { return std::max(1, size + LineAfter(i)); }
    int64_t FixedBoundary() const
    {
        return int64_t(fixed) * std::max(1, size + fixedLine);
    }
    // Viewport position of a cell, or -1 when it is scrolled off.
    int64_t Pos(int32_t i) const
    {
        if (i < fixed)
            return int64_t(i) * Step(i);
        if (i < first)
            return -1;
        return FixedBoundary() + int64_t(i - first) * Step(i);
    }
    // The cells on screen, fixed ones first.
    template <class Visit>
    void ForVisible(Visit visit) const
    {
        for (int32_t i = 0; i < fixed && Pos(i) < extent; ++i)
            visit(i, int(Pos(i)));
        for (int32_t i = first; i < count && Pos(i) < extent; ++i)
            visit(i, int(Pos(i)));
    }
    int32_t At(int p) const
    {
        int32_t found = -1;
        ForVisible([&](int32_t i, int pos) {
            if (p >= pos && p < pos + Step(i))
                found = i;
        });
        return found;
    }
    // Scrolling cells that fit on screen whole; at least 1.
    int32_t FullyVisible() const
    {
        const int64_t room = extent - FixedBoundary();
        return int32_t(std::max<int64_t>(1, room / Step(fixed)));
    }
    int32_t MaxFirst() const { return std::max(fixed, count - FullyVisible()); }
    // How far from 0 the cells on screen and their lines cover without a
    // gap; 0 when they leave gaps (cells and lines together thinner than a
    // pixel).
    int Covered() const
    {
        int end = 0;
        bool whole = true;
        ForVisible([&](int32_t i, int pos) {
            whole = whole && pos == end && size + LineAfter(i) == Step(i);
            end = pos + size + LineAfter(i);
        });
        return whole ? std::min(end, extent) : 0;
    }
};

namespace {

// Below this a ring would cover most of what it marks.
constexpr int kSmallestRingedSide = 6;

int LineWidth(TGridOptions options, TGridOption flag, int width)
{
    return (options & flag) ? width : 0;
}

// A scroll bar that repaints only what would look different. A grid of
// thousands of rows moves its value at every page while the thumb moves by
// a pixel now and then; then only the thumb's old and new places are drawn.
class SteadyScrollBar : public QScrollBar {
public:
    explicit SteadyScrollBar(Qt::Orientation orientation) : QScrollBar(orientation) {}

protected:
    void sliderChange(SliderChange change) override
    {
        if (change == SliderOrientationChange || style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this)) {
            QScrollBar::sliderChange(change);
            return;
        }
        const Appearance now = Look();
        if (now == painted_)
            return;
        if (std::get<1>(now) == std::get<1>(painted_) && std::get<2>(now) == std::get<2>(painted_) &&
            !std::get<0>(painted_).isNull() && !std::get<0>(now).isNull())
            // The style draws the thumb's edge a pixel outside its rectangle.
            update(std::get<0>(now).united(std::get<0>(painted_)).adjusted(-1, -1, 1, 1));
        else
            update();
    }

    // The style fills the whole bar, so a moved thumb need not repaint the
    // scroll area and the panels behind it; the style's polish clears the
    // flag, so it is set after each.
    bool event(QEvent *event) override
    {
        const bool done = QScrollBar::event(event);
        if (event->type() == QEvent::Polish && !style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this))
            setAttribute(Qt::WA_OpaquePaintEvent);
        return done;
    }

    void paintEvent(QPaintEvent *event) override
    {
        painted_ = Look();
        QScrollBar::paintEvent(event);
    }

private:
    // What the bar shows: its thumb, and the arrows at either end.
    using Appearance = std::tuple<QRect, bool, bool>;
    Appearance Look() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect thumb = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
        return {thumb, value() == minimum(), value() == maximum()};
    }

    Appearance painted_{QRect(), false, false};
};

TGridRect Normalized(int32_t col1, int32_t row1, int32_t col2, int32_t row2)
{
    return TGridRect{std::min(col1, col2), std::min(row1, row2), std::max(col1, col2), std::max(row1, row2)};
}

} // namespace

TDrawGrid::TDrawGrid(QWidget *parent) : TControl<QAbstractScrollArea>(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBar(new SteadyScrollBar(Qt::Horizontal));
    setVerticalScrollBar(new SteadyScrollBar(Qt::Vertical));
    // Every pixel of the viewport comes from the surface: nothing behind it
    // needs painting first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    UpdateScrollBars();
}

TDrawGrid::Axis TDrawGrid::Columns() const
{
    return Axis{colCount_, fixedCols_, leftCol_, std::max(0, defaultColWidth_),
                LineWidth(options_, goFixedVertLine, gridLineWidth_), LineWidth(options_, goVertLine, gridLineWidth_),
                viewport()->width()};
}

TDrawGrid::Axis TDrawGrid::Rows() const
{
    return Axis{rowCount_, fixedRows_, topRow_, std::max(0, defaultRowHeight_),
                LineWidth(options_, goFixedHorzLine, gridLineWidth_), LineWidth(options_, goHorzLine, gridLineWidth_),
                viewport()->height()};
}

void TDrawGrid::SetColCount(int32_t count)
{
    colCount_ = std::max<int32_t>(1, count);
    fixedCols_ = std::min(fixedCols_, colCount_ - 1);
    ClampCurrent();
}

void TDrawGrid::SetRowCount(int32_t count)
{
    rowCount_ = std::max<int32_t>(1, count);
    fixedRows_ = std::min(fixedRows_, rowCount_ - 1);
    ClampCurrent();
}

void TDrawGrid::SetFixedCols(int32_t count)
{
    fixedCols_ = std::clamp<int32_t>(count, 0, colCount_ - 1);
    leftCol_ = col_ = anchorCol_ = fixedCols_;
    ClampCurrent();
}

void TDrawGrid::SetFixedRows(int32_t count)
{
    fixedRows_ = std::clamp<int32_t>(count, 0, rowCount_ - 1);
    topRow_ = row_ = anchorRow_ = fixedRows_;
    ClampCurrent();
}

void TDrawGrid::SetDefaultColWidth(int width)
{
    defaultColWidth_ = width;
    ClampCurrent();
}

void TDrawGrid::SetDefaultRowHeight(int height)
{
    defaultRowHeight_ = height;
    ClampCurrent();
}

void TDrawGrid::SetGridLineWidth(int width)
{
    gridLineWidth_ = std::max(0, width);
    ClampCurrent();
}

void TDrawGrid::SetOptions(TGridOptions options)
{
    if (options == options_)
        return;
    options_ = options;
    ClampCurrent();
}

void TDrawGrid::SetColor(gdi::TColor color)
{
    color_ = color;
    Invalidate();
}

void TDrawGrid::SetBorderNone(bool none)
{
    setFrameShape(none ? QFrame::NoFrame : QFrame::StyledPanel);
}

void TDrawGrid::SetSelection(const TGridRect &selection)
{
    const Marked before = Mark();
    anchorCol_ = selection.Left;
    anchorRow_ = selection.Top;
    col_ = selection.Right;
    row_ = selection.Bottom;
    KeepInRange();
    InvalidateMoved(before);
    if (before.col != col_ || before.row != row_)
        AnnounceCurrentEntry(this);
}

void TDrawGrid::SetTopRow(int32_t row)
{
    topRow_ = std::clamp(row, fixedRows_, Rows().MaxFirst());
    UpdateScrollBars();
    Invalidate();
}

int32_t TDrawGrid::VisibleColCount() const
{
    return std::min(Columns().FullyVisible(), colCount_ - fixedCols_);
}

int32_t TDrawGrid::VisibleRowCount() const
{
    return std::min(Rows().FullyVisible(), rowCount_ - fixedRows_);
}

gdi::TRect TDrawGrid::CellRect(int32_t col, int32_t row) const
{
    const Axis cols = Columns();
    const Axis rows = Rows();
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_)
        return gdi::TRect{};
    const int64_t x = cols.Pos(col);
    const int64_t y = rows.Pos(row);
    if (x < 0 || y < 0 || x >= cols.extent || y >= rows.extent)
        return gdi::TRect{};
    return gdi::Rect(int(x), int(y), int(x) + cols.size, int(y) + rows.size);
}

TGridCoord TDrawGrid::MouseCoord(int x, int y) const
{
    TGridCoord coord{Columns().At(x), Rows().At(y)};
    if (coord.X < 0 || coord.Y < 0)
        return TGridCoord{};
    return coord;
}

void TDrawGrid::MoveCurrent(int32_t col, int32_t row, bool extend)
{
    const Marked before = Mark();
    col_ = col;
    row_ = row;
    if (!extend || !(options_ & goRangeSelect)) {
        anchorCol_ = col;
        anchorRow_ = row;
    }
    KeepInRange();
    ScrollToCurrent();
    InvalidateMoved(before);
    if (before.col != col_ || before.row != row_)
        AnnounceCurrentEntry(this);
}

TDrawGrid::Marked TDrawGrid::Mark() const
{
    return Marked{selection_, col_, row_, leftCol_, topRow_};
}

// Viewport rectangle of the cells of `cells` on screen; empty when none is.
QRect TDrawGrid::CellsOnScreen(const TGridRect &cells) const
{
    QRect on;
    const Axis cols = Columns(), rows = Rows();
    int left = -1, right = -1, top = -1, bottom = -1;
    cols.ForVisible([&](int32_t col, int x) {
        if (col >= cells.Left && col <= cells.Right) {
            left = left < 0 ? x : left;
            right = x + cols.size + cols.LineAfter(col);
        }
    });
    rows.ForVisible([&](int32_t row, int y) {
        if (row >= cells.Top && row <= cells.Bottom) {
            top = top < 0 ? y : top;
            bottom = y + rows.size + rows.LineAfter(row);
        }
    });
    if (left >= 0 && top >= 0)
        on = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    return on;
}

// A move that scrolls nothing changes only the cells of the old and the new
// selection and current cell; the rest of the surface stays as painted.
void TDrawGrid::InvalidateMoved(const Marked &before)
{
    if (before.leftCol != leftCol_ || before.topRow != topRow_) {
        Invalidate();
        return;
    }
    QRegion changed;
    for (const TGridRect &cells : {before.selection, selection_, TGridRect{before.col, before.row, before.col, before.row},
                                   TGridRect{col_, row_, col_, row_}})
        changed += CellsOnScreen(cells);
    // The focus ring of a whole row goes round all its cells.
    if (options_ & goRowSelect)
        for (const int32_t row : {before.row, row_})
            changed += CellsOnScreen(TGridRect{fixedCols_, row, colCount_ - 1, row});
    viewport()->update(changed);
}

int32_t TDrawGrid::EntryCount() const
{
    return std::max<int32_t>(0, colCount_ - fixedCols_) * std::max<int32_t>(0, rowCount_ - fixedRows_);
}

std::string TDrawGrid::EntryName(int32_t) const
{
    return {};
}

int32_t TDrawGrid::EntryAt(int32_t col, int32_t row) const
{
    if (col < fixedCols_ || row < fixedRows_ || col >= colCount_ || row >= rowCount_)
        return -1;
    return (row - fixedRows_) * (colCount_ - fixedCols_) + (col - fixedCols_);
}

TGridCoord TDrawGrid::CellOfEntry(int32_t entry) const
{
    const int32_t columns = std::max<int32_t>(1, colCount_ - fixedCols_);
    return TGridCoord{fixedCols_ + entry % columns, fixedRows_ + entry / columns};
}

// Keeps the current cell, the anchor and the first cells on screen within
// the counts, and derives the selection from them.
void TDrawGrid::ClampCurrent()
{
    KeepInRange();
    Invalidate();
}

void TDrawGrid::KeepInRange()
{
    col_ = std::clamp(col_, fixedCols_, colCount_ - 1);
    row_ = std::clamp(row_, fixedRows_, rowCount_ - 1);
    anchorCol_ = std::clamp(anchorCol_, fixedCols_, colCount_ - 1);
    anchorRow_ = std::clamp(anchorRow_, fixedRows_, rowCount_ - 1);
    selection_ = Normalized(anchorCol_, anchorRow_, col_, row_);
    if (options_ & goRowSelect) {
        selection_.Left = fixedCols_;
        selection_.Right = colCount_ - 1;
    }
    leftCol_ = std::clamp(leftCol_, fixedCols_, Columns().MaxFirst());
    topRow_ = std::clamp(topRow_, fixedRows_, Rows().MaxFirst());
    UpdateScrollBars();
}

void TDrawGrid::ScrollToCurrent()
{
    const int32_t rowsShown = Rows().FullyVisible();
    if (row_ < topRow_)
        topRow_ = row_;
    else if (row_ >= topRow_ + rowsShown)
        topRow_ = row_ - rowsShown + 1;
    if (!(options_ & goRowSelect)) {
        const int32_t colsShown = Columns().FullyVisible();
        if (col_ < leftCol_)
            leftCol_ = col_;
        else if (col_ >= leftCol_ + colsShown)
            leftCol_ = col_ - colsShown + 1;
    }
    KeepInRange();
}

void TDrawGrid::UpdateScrollBars()
{
    const bool outer = !updatingScrollBars_;
    updatingScrollBars_ = true;
    const Axis axes[] = {Columns(), Rows()};
    QScrollBar *bars[] = {horizontalScrollBar(), verticalScrollBar()};
    for (int i = 0; i < 2; ++i) {
        // The steps' setters announce a change even when they make none.
        bars[i]->setRange(0, axes[i].MaxFirst() - axes[i].fixed);
        if (bars[i]->pageStep() != axes[i].FullyVisible())
            bars[i]->setPageStep(axes[i].FullyVisible());
        if (bars[i]->singleStep() != 1)
            bars[i]->setSingleStep(1);
        bars[i]->setValue(axes[i].first - axes[i].fixed);
        bars[i]->setTracking(options_ & goThumbTracking);
    }
    if (outer)
        updatingScrollBars_ = false;
}

void TDrawGrid::scrollContentsBy(int, int)
{
    if (updatingScrollBars_)
        return;
    leftCol_ = fixedCols_ + horizontalScrollBar()->value();
    topRow_ = fixedRows_ + verticalScrollBar()->value();
    Invalidate();
}

TGridDrawState TDrawGrid::CellState(int32_t col, int32_t row) const
{
    if (col < fixedCols_ || row < fixedRows_)
        return gdFixed;
    TGridDrawState state = 0;
    if (col >= selection_.Left && col <= selection_.Right && row >= selection_.Top && row <= selection_.Bottom)
        state |= gdSelected;
    if (col == col_ && row == row_ && hasFocus())
        state |= gdFocused;
    return state;
}

void TDrawGrid::PaintSurface(bool keepTexts, const QRegion &part)
{
    ++paintings_;
    const QSize size = viewport()->size();
    // Kept texts are those of the whole surface; a new size has no pixels
    // to keep.
    bool whole = part.isNull() || keepTexts;
    if (surface_.Width() != size.width() || surface_.Height() != size.height()) {
        surface_.SetWidth(size.width());
        surface_.SetHeight(size.height());
        whole = true;
    }
    const auto wanted = [&](int left, int top, int right, int bottom) {
        return whole || part.intersects(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    };
    texts_.Clear(keepTexts);
    if (surface_.Empty())
        return;
    gdi::TCanvas &canvas = surface_.Canvas();
    const gdi::TColor background = gdi::ColorToRGB(color_);
    canvas.Brush.SetColor(background);
    const Axis cols = Columns();
    const Axis rows = Rows();
    // The cells and the lines after them are drawn over whatever is under
    // them, so only the ground beyond them needs the grid's colour first.
    const int right = cols.Covered(), bottom = rows.Covered();
    if (wanted(right, 0, size.width(), size.height()))
        canvas.FillRect(gdi::Rect(right, 0, size.width(), size.height()));
    if (wanted(0, bottom, right, size.height()))
        canvas.FillRect(gdi::Rect(0, bottom, right, size.height()));
    DrawLines(cols, rows, wanted);
    const gdi::TFont font = Font();
    const gdi::TCanvas::TextBatch names(canvas);
    bool currentDrawn = false;
    rows.ForVisible([&](int32_t row, int y) {
        cols.ForVisible([&](int32_t col, int x) {
            if (!wanted(x, y, x + cols.size + cols.LineAfter(col), y + rows.size + rows.LineAfter(row)))
                return;
            currentDrawn = currentDrawn || (col == col_ && row == row_);
            const TGridDrawState state = CellState(col, row);
            const bool highlighted =
                (state & gdSelected) && (!(state & gdFocused) || (options_ & goDrawFocusSelected));
            canvas.Font = font;
            gdi::TColor fill = background;
            if (state & gdFixed) {
                fill = gdi::ColorToRGB(fixedColor_);
            } else if (highlighted) {
                fill = gdi::ColorToRGB(gdi::clHighlight);
                canvas.Font.Color = gdi::ColorToRGB(gdi::clHighlightText);
            }
            canvas.Brush.SetColor(fill);
            const gdi::TRect rect = gdi::Rect(x, y, x + cols.size, y + rows.size);
            canvas.FillRect(rect);
            DrawCell(col, row, rect, state);
        });
    });
    // Inverting pixels twice would take the frame away: only a cell drawn
    // anew gets it.
    if (currentDrawn)
        DrawFocusFrame();
}

// The lines after every cell on screen, as wide as the layout leaves room
// for: black around fixed cells, silver (gray on a silver grid) elsewhere.
void TDrawGrid::DrawLines(const Axis &cols, const Axis &rows, const std::function<bool(int, int, int, int)> &wanted)
{
    gdi::TCanvas &canvas = surface_.Canvas();
    const gdi::TColor normal = gdi::ColorToRGB(color_) == gdi::clSilver ? gdi::clGray : gdi::clSilver;
    rows.ForVisible([&](int32_t row, int y) {
        cols.ForVisible([&](int32_t col, int x) {
            const bool fixed = col < fixedCols_ || row < fixedRows_;
            canvas.Brush.SetColor(fixed ? gdi::clBlack : normal);
            const int right = x + cols.size;
            const int bottom = y + rows.size;
            const int vertical = cols.LineAfter(col);
            const int horizontal = rows.LineAfter(row);
            if (!wanted(x, y, right + vertical, bottom + horizontal))
                return;
            if (vertical > 0)
                canvas.FillRect(gdi::Rect(right, y, right + vertical, bottom + horizontal));
            if (horizontal > 0)
                canvas.FillRect(gdi::Rect(x, bottom, right + vertical, bottom + horizontal));
        });
    });
}

// The platform's focus rectangle around the current cell while the grid has
// the focus: every other pixel of the cell's edge inverted, each pixel once,
// in a pattern fixed to the grid. A whole-row selection shows by its
// highlight alone.
void TDrawGrid::DrawFocusFrame()
{
    if (!hasFocus() || (options_ & goRowSelect))
        return;
    const gdi::TRect rect = CellRect(col_, row_);
    gdi::TCanvas &canvas = surface_.Canvas();
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        for (int x = rect.Left; x < rect.Right; ++x) {
            const bool edge = x == rect.Left || x == rect.Right - 1 || y == rect.Top || y == rect.Bottom - 1;
            if (edge && (x + y) % 2 == 0)
                canvas.SetPixel(x, y, canvas.Pixel(x, y) ^ 0xFFFFFF);
        }
    }
}

void TDrawGrid::DrawCell(int32_t col, int32_t row, const gdi::TRect &rect, TGridDrawState state)
{
    if (OnDrawCell)
        OnDrawCell(this, col, row, rect, state);
}

void TDrawGrid::Click()
{
    RaiseEvent(OnClick, this);
}

void TDrawGrid::paintEvent(QPaintEvent *event)
{
    // The painter is let go while the cells are drawn, as an error box may
    // come up meanwhile.
    QPainter painter(viewport());
    const bool crisp = TSurfacePresenter::Enlarges(painter);
    painter.end();
    const QRegion part = event->region();
    Guarded([this, crisp, &part] { PaintSurface(crisp, part); });
    painter.begin(viewport());
    presenter_.Present(painter, surface_.Image(), crisp ? QRegion(surface_.Image().rect()) : part, &texts_);
    DrawFocusMark(painter);
}

// With whole rows selected the focus shows on screen, over what the surface
// holds, around the current row's cells: the black and white focus ring,
// which stands out from the selection's colour and from any picture. A row
// too low for the ring gets a dotted frame of inverted pixels instead. A
// single focused cell has the platform's dotted frame in the surface; drawn
// in the selection's colour, where that frame hardly shows, it gets the
// ring just inside the frame as well.
void TDrawGrid::DrawFocusMark(QPainter &painter) const
{
    const bool rows = options_ & goRowSelect;
    if (!hasFocus() || !(rows || (options_ & goDrawFocusSelected)))
        return;
    QRect marked;
    const auto add = [&](int32_t col) {
        const gdi::TRect cell = CellRect(col, row_);
        if (cell.Right > cell.Left)
            marked |= QRect(QPoint(cell.Left, cell.Top), QPoint(cell.Right - 1, cell.Bottom - 1));
    };
    if (rows) {
        for (int32_t col = fixedCols_; col < colCount_; ++col)
            add(col);
    } else {
        add(col_);
        marked.adjust(1, 1, -1, -1);
    }
    if (marked.width() >= kSmallestRingedSide && marked.height() >= kSmallestRingedSide) {
        DrawFocusRing(painter, marked);
        return;
    }
    if (!rows || marked.isEmpty())
        return;
    // Every other edge pixel, in the pattern of the cell's focus frame.
    QVector<QPoint> dots;
    for (int y = marked.top(); y <= marked.bottom(); ++y)
        for (int x = marked.left(); x <= marked.right(); ++x) {
            const bool edge = x == marked.left() || x == marked.right() || y == marked.top() || y == marked.bottom();
            if (edge && (x + y) % 2 == 0)
                dots.append(QPoint(x, y));
        }
    painter.setPen(QPen(Qt::white, 0));
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // A few dozen at a time: Qt gives a fill of 96 spans or more to its
    // fill threads, whose wake-up costs more than the dots.
    constexpr int kDotsAtOnce = 48;
    for (int at = 0; at < dots.size(); at += kDotsAtOnce)
        painter.drawPoints(dots.constData() + at, std::min(kDotsAtOnce, int(dots.size()) - at));
}

void TDrawGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    ClampCurrent();
}

void TDrawGrid::keyPressEvent(QKeyEvent *event)
{
    const int32_t page = Rows().FullyVisible();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    int32_t col = col_;
    int32_t row = row_;
    switch (event->key()) {
    case Qt::Key_Up: --row; break;
    case Qt::Key_Down: ++row; break;
    case Qt::Key_Left: --col; break;
    case Qt::Key_Right: ++col; break;
    case Qt::Key_PageUp: row -= page; break;
    case Qt::Key_PageDown: row += page; break;
    case Qt::Key_Home:
        if (ctrl)
            row = fixedRows_;
        col = fixedCols_;
        break;
    case Qt::Key_End:
        if (ctrl)
            row = rowCount_ - 1;
        col = colCount_ - 1;
        break;
    default:
        // Enter, Esc and Tab belong to the form.
        event->ignore();
        return;
    }
    const TGridRect before = selection_;
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    MoveCurrent(std::clamp(col, fixedCols_, colCount_ - 1), std::clamp(row, fixedRows_, rowCount_ - 1), extend);
    if (selection_ != before)
        Click();
}

// A point off the scrolling cells leaves the current cell where it is.
void TDrawGrid::MoveCurrentTo(const QPoint &at, bool extend)
{
    const TGridCoord coord = MouseCoord(at.x(), at.y());
    if (coord.X >= fixedCols_ && coord.Y >= fixedRows_)
        MoveCurrent(coord.X, coord.Y, extend);
}

void TDrawGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    MoveCurrentTo(event->position().toPoint(), event->modifiers() & Qt::ShiftModifier);
    mouseSelecting_ = true;
}

void TDrawGrid::mouseMoveEvent(QMouseEvent *event)
{
    // A drag moves the current cell along; only goRangeSelect keeps the anchor.
    if (mouseSelecting_)
        MoveCurrentTo(event->position().toPoint(), true);
}

void TDrawGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !mouseSelecting_)
        return;
    mouseSelecting_ = false;
    Click();
}

void TDrawGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    MoveCurrentTo(event->position().toPoint(), false);
    // The release that follows is not another click.
    mouseSelecting_ = false;
    RaiseEvent(OnDblClick, this);
}

void TDrawGrid::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    Invalidate();
}

void TDrawGrid::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    Invalidate();
}

} // namespace vcl
