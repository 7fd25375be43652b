#include "vcl/paintbox.h"
#include "vcl/application.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace vcl {

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= ssShift;
    if (modifiers & Qt::AltModifier)
        shift |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        shift |= ssCtrl;
    if (buttons & Qt::LeftButton)
        shift |= ssLeft;
    if (buttons & Qt::RightButton)
        shift |= ssRight;
    if (buttons & Qt::MiddleButton)
        shift |= ssMiddle;
    return shift;
}

bool MouseButtonOf(Qt::MouseButton qtButton, TMouseButton &button)
{
    switch (qtButton) {
    case Qt::LeftButton: button = mbLeft; return true;
    case Qt::RightButton: button = mbRight; return true;
    case Qt::MiddleButton: button = mbMiddle; return true;
    default: return false;
    }
}

TPaintBox::TPaintBox(QWidget *parent) : TControl<QWidget>(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    surface_.Canvas().OnChange = [this] { ShowAgain(); };
}

void TPaintBox::ShowAgain()
{
    if (presenting_)
        return;
    if (batches_ > 0) {
        drawnInBatch_ = true;
        unnoted_ = true;
    } else {
        UpdateUncovered(false);
    }
}

void TPaintBox::DrewOnlyIn(const QRect &part)
{
    if (batches_ == 0)
        return;
    unnoted_ = false;
    drawnPart_ += part.intersected(rect());
}

namespace {

// Paint boxes painting now: a box's owner may draw on another box meanwhile,
// which Qt must then paint later, not within this paint.
int paintsInProgress = 0;

} // namespace

void TPaintBox::EndDraw(bool now)
{
    if (batches_ == 0 || --batches_ > 0 || !drawnInBatch_)
        return;
    drawnInBatch_ = false;
    const QRegion part = unnoted_ ? QRegion() : drawnPart_;
    unnoted_ = false;
    drawnPart_ = QRegion();
    if (!presenting_)
        UpdateUncovered(now && paintsInProgress == 0, part);
}

// Controls lying over the box (the painter's scroll bars over its paint
// area's edges) hide that part; presenting it would only make Qt paint them
// again with every drawing. A box nothing lies over is updated as one
// rectangle, which Qt handles without any region arithmetic.
void TPaintBox::UpdateUncovered(bool now, const QRegion &part)
{
    const QWidget *parent = parentWidget();
    const QRect own = geometry();
    QRegion shown = part;
    bool partial = !part.isEmpty(); // shown holds the region to show
    if (parent) {
        const QObjectList &siblings = parent->children();
        for (qsizetype i = siblings.indexOf(this) + 1; i < siblings.size(); ++i) {
            const auto *sibling = qobject_cast<const QWidget *>(siblings[i]);
            if (!sibling || sibling->isWindow() || !sibling->isVisible() || !sibling->geometry().intersects(own))
                continue;
            if (!partial)
                shown = QRegion(rect());
            partial = true;
            shown -= sibling->geometry().translated(-pos());
        }
    }
    if (now && partial)
        repaint(shown);
    else if (now)
        repaint();
    else if (partial)
        update(shown);
    else
        update();
}

void TPaintBox::FitSurface()
{
    const QRect old(0, 0, surface_.Width(), surface_.Height());
    if (old.size() == size())
        return;
    const QRect kept = old.intersected(rect());
    surface_.SetWidth(width());
    surface_.SetHeight(height());
    if (surface_.Empty())
        return;
    // Until the owner draws there, new pixels show the control's colour, which
    // is its parent's unless set.
    QPainter painter(&surface_.MutableImage());
    const QColor color = palette().color(QPalette::Window);
    painter.fillRect(QRect(kept.width(), 0, width() - kept.width(), height()), color);
    painter.fillRect(QRect(0, kept.height(), kept.width(), height() - kept.height()), color);
}

gdi::TCanvas &TPaintBox::Canvas()
{
    FitSurface();
    return surface_.Canvas();
}

void TPaintBox::paintEvent(QPaintEvent *event)
{
    ++paintsInProgress;
    struct Done {
        ~Done() { --paintsInProgress; }
    } done;
    FitSurface();
    if (size() != shownSize_) {
        shownSize_ = size();
        // The owner's redraw fills a new surface; drawing while presenting
        // needs no further repaint.
        presenting_ = true;
        RaiseEvent(OnPaint, this);
        presenting_ = false;
    }
    if (surface_.Empty())
        return;
    QPainter painter(this);
    presenter_.Present(painter, surface_.Image(), event->region());
}

void TPaintBox::mousePressEvent(QMouseEvent *event)
{
    RaiseButtonEvent(OnMouseDown, event);
}

void TPaintBox::mouseMoveEvent(QMouseEvent *event)
{
    if (!OnMouseMove)
        return;
    const QPoint at = event->position().toPoint();
    Guarded([&] { OnMouseMove(this, ShiftStateOf(event->modifiers(), event->buttons()), at.x(), at.y()); });
}

void TPaintBox::mouseReleaseEvent(QMouseEvent *event)
{
    RaiseButtonEvent(OnMouseUp, event);
}

// A button without a name in the class library raises nothing.
void TPaintBox::RaiseButtonEvent(const TMouseEvent &handler, QMouseEvent *event)
{
    TMouseButton button;
    if (!handler || !MouseButtonOf(event->button(), button))
        return;
    const QPoint at = event->position().toPoint();
    Guarded([&] { handler(this, button, ShiftStateOf(event->modifiers(), event->buttons()), at.x(), at.y()); });
}

} // namespace vcl
