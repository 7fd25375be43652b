/*
 * Paints sixteen fixed colours as a grid and holds three indices into them: foreground, background
 * and the keyboard mark. Painting and mouse hits both take their geometry from CellRect, so a
 * click lands on the cell that was drawn there. Mouse buttons and Space end in Choose, which alone
 * changes the two choices and raises OnChange. Arrow keys go through MoveFocus, which moves the
 * mark without touching either choice.
 */
#include "vcl/colorgrid.h"
#include "vcl/accessible.h"
#include "vcl/focusmark.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace vcl {

namespace {

// Parallel to kColorNames: an index means the same colour in both, so reorder them together.
constexpr gdi::TColor kColors[16] = {
    gdi::clBlack, gdi::clMaroon, gdi::clGreen, gdi::clOlive, gdi::clNavy, gdi::clPurple,
    gdi::clTeal,  gdi::clGray,   gdi::clSilver, gdi::clRed,  gdi::clLime, gdi::clYellow,
    gdi::clBlue,  gdi::clFuchsia, gdi::clAqua,  gdi::clWhite,
};

const char *const kColorNames[16] = {
    "Black", "Maroon", "Green", "Olive", "Navy",    "Purple", "Teal", "Gray",
    "Silver", "Red",   "Lime",  "Yellow", "Blue", "Fuchsia", "Aqua", "White",
};

// Columns x rows of each ordering.
constexpr QSize kCells[] = {{16, 1}, {8, 2}, {4, 4}, {2, 8}, {1, 16}};

} // namespace

// Starts with the header's defaults: black foreground, white background, four by four.
TColorGrid::TColorGrid(QWidget *parent) : TControl<QWidget>(parent)
{
    // Reached by Tab; a click chooses a colour and leaves the focus where
    // it was, as the speed buttons do.
    setFocusPolicy(Qt::TabFocus);
}

const char *TColorGrid::ColorName(int index)
{
    return index >= 0 && index < 16 ? kColorNames[index] : "";
}

gdi::TColor TColorGrid::ColorOf(int index)
{
    return index >= 0 && index < 16 ? kColors[index] : gdi::clBlack;
}

// Only the layout changes; the three indices keep their colours, which move to other cells.
void TColorGrid::SetGridOrdering(TGridOrdering ordering)
{
    ordering_ = ordering;
    update();
}

void TColorGrid::SetForegroundIndex(int index)
{
    Choose(foreground_, index);
}

void TColorGrid::SetBackgroundIndex(int index)
{
    Choose(background_, index);
}

// choice refers to foreground_ or background_ itself, so both setters share one path. Choosing the
// current index again raises no event.
void TColorGrid::Choose(int &choice, int index)
{
    if (index < 0 || index > 15 || index == choice)
        return;
    // Stored before the announcement and OnChange, so a handler that reads ForegroundIndex or
    // BackgroundIndex gets the new value.
    choice = index;
    update();
    AnnounceColorChange(this);
    RaiseEvent(OnChange, this);
}

QSize TColorGrid::Cells() const
{
    // The enumerator is the subscript: kCells must follow the order of TGridOrdering.
    return kCells[ordering_];
}

QRect TColorGrid::CellRect(int index) const
{
    const QSize cells = Cells();
    const int col = index % cells.width();
    const int row = index / cells.width();
    // Each edge is multiplied before it is divided, so a cell ends where the next begins and
    // leftover pixels are spread out. At width 50 with 4 columns the edges are 0, 12, 25, 37 and
    // 50.
    const int left = col * width() / cells.width();
    const int top = row * height() / cells.height();
    const int right = (col + 1) * width() / cells.width();
    const int bottom = (row + 1) * height() / cells.height();
    return QRect(left, top, right - left, bottom - top);
}

int TColorGrid::ColorIndexAt(int x, int y) const
{
    for (int index = 0; index < 16; ++index) {
        if (CellRect(index).contains(x, y))
            return index;
    }
    return -1;
}

void TColorGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QFont font = painter.font();
    // Half the cell height, held between 6 and 11 pixels: a 16 pixel cell gives 8, a 40 pixel cell
    // 11.
    font.setPixelSize(std::max(6, std::min(CellRect(0).height() / 2, 11)));
    font.setBold(true);
    painter.setFont(font);
    for (int index = 0; index < 16; ++index) {
        const QRect cell = CellRect(index);
        const QColor color = gdi::ToQColor(kColors[index]);
        painter.fillRect(cell, color);
        painter.setPen(Qt::black);
        // A one pixel outline reaches one pixel past the rectangle's width and height, hence the
        // -1 to stay inside the cell.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        QString mark;
        if (index == foreground_)
            mark = QStringLiteral("FG");
        // A cell holding both choices reads "FB".
        if (index == background_)
            mark = mark.isEmpty() ? QStringLiteral("BG") : QStringLiteral("FB");
        if (mark.isEmpty())
            continue;
        // Marks in the colour that contrasts with the cell.
        painter.setPen(ContrastingInk(color));
        painter.drawText(cell, Qt::AlignCenter, mark);
        painter.drawRect(cell.adjusted(1, 1, -2, -2));
    }
    // Inside the choice marks, so both show on the focused cell.
    if (hasFocus())
        DrawFocusRing(painter, CellRect(focus_).adjusted(3, 3, -3, -3));
}

void TColorGrid::MoveFocus(int index)
{
    const int before = focus_;
    // Steps past either end stop at the first or last colour: from 2, Up in four columns gives -2
    // and lands on 0.
    focus_ = std::clamp(index, 0, 15);
    update();
    if (focus_ != before)
        AnnounceColorChange(this);
}

void TColorGrid::keyPressEvent(QKeyEvent *event)
{
    // Arrows on the numeric keypad carry this modifier; without masking it they would fail the
    // test for no modifiers below.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // In a single row the up and down arrows move along it too.
    const int down = Cells().height() > 1 ? Cells().width() : 1;
    if (event->key() == Qt::Key_Space && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        if (modifiers & Qt::ShiftModifier)
            SetBackgroundIndex(focus_);
        else
            SetForegroundIndex(focus_);
        return;
    }
    if (modifiers != Qt::NoModifier) {
        TControl<QWidget>::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left: MoveFocus(focus_ - 1); break;
    case Qt::Key_Right: MoveFocus(focus_ + 1); break;
    case Qt::Key_Up: MoveFocus(focus_ - down); break;
    case Qt::Key_Down: MoveFocus(focus_ + down); break;
    case Qt::Key_Home: MoveFocus(0); break;
    case Qt::Key_End: MoveFocus(15); break;
    default:
        // Enter and the rest go on to the form.
        TControl<QWidget>::keyPressEvent(event);
        return;
    }
}

// Tabbed to, and the first time in, the mark starts on the drawing colour;
// back from another window or a menu it stays where it was.
void TColorGrid::focusInEvent(QFocusEvent *event)
{
    if (!focusPlaced_ || event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        focus_ = foreground_;
    focusPlaced_ = true;
    // The mark is placed before the base class handles the focus, so that code already finds the
    // right FocusIndex.
    TControl<QWidget>::focusInEvent(event);
    update();
}

void TColorGrid::focusOutEvent(QFocusEvent *event)
{
    TControl<QWidget>::focusOutEvent(event);
    // Repaints to take the focus ring away.
    update();
}

void TColorGrid::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // A press outside every cell gives -1, which Choose drops. The keyboard mark stays where it
    // was.
    const int index = ColorIndexAt(at.x(), at.y());
    if (event->button() == Qt::LeftButton)
        SetForegroundIndex(index);
    else if (event->button() == Qt::RightButton)
        SetBackgroundIndex(index);
}

} // namespace vcl
