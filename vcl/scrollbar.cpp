#include "vcl/scrollbar.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionSlider>

namespace vcl {

TScrollBar::TScrollBar(QWidget *parent) : TControl<QScrollBar>(Qt::Horizontal, parent)
{
    // Opaque, so a new position repaints the bar alone, not its parents.
    setAutoFillBackground(true);
    setRange(0, 100);
    setSingleStep(1);
    setPageStep(1);
    resize(width(), Thickness());
    connect(this, &QAbstractSlider::valueChanged, this, [this] {
        RaiseEvent(OnChange, this);
    });
    connect(this, &QAbstractSlider::actionTriggered, this, [this] {
        RaiseEvent(OnScroll, this);
    });
}

void TScrollBar::SetKind(TScrollBarKind kind)
{
    const Qt::Orientation orientation = kind == sbHorizontal ? Qt::Horizontal : Qt::Vertical;
    // Without this return, setting the same kind twice would swap length and thickness.
    if (orientation == this->orientation())
        return;
    setOrientation(orientation);
    resize(height(), width());
}

QRect TScrollBar::SliderRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

// A step of the position repaints where the slider was and is, not the whole
// bar: the rest shows the same. At either end the arrows may change, and a
// transient bar shows itself on a change, so those repaint as Qt does.
void TScrollBar::sliderChange(SliderChange change)
{
    const bool atEnd = value() == minimum() || value() == maximum();
    if (change != SliderValueChange || atEnd || !paintedSlider_.isValid() ||
        style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this)) {
        paintedSlider_ = QRect();
        QScrollBar::sliderChange(change);
        return;
    }
    // A margin for a style that draws the slider's edge just outside it.
    constexpr int kMargin = 2;
    const QMargins margin(kMargin, kMargin, kMargin, kMargin);
    update(QRegion(paintedSlider_.marginsAdded(margin)) + SliderRect().marginsAdded(margin));
}

// The style draws every part of the bar and the clip drops what lies outside
// the region; a step's region touches the slider and the trough alone, so
// the arrows are left out before they are drawn. Qt's own paint shows which
// part is hovered or held, which only it knows: it paints then.
bool TScrollBar::PaintParts(const QRegion &region)
{
    if (underMouse() || isSliderDown() || repeatAction() != SliderNoAction)
        return false;
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    for (QStyle::SubControl part :
         {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddPage,
          QStyle::SC_ScrollBarSubPage, QStyle::SC_ScrollBarFirst, QStyle::SC_ScrollBarLast,
          QStyle::SC_ScrollBarSlider, QStyle::SC_ScrollBarGroove})
        if (region.intersects(style()->subControlRect(QStyle::CC_ScrollBar, &option, part, this)))
            option.subControls |= part;
    QPainter painter(this);
    style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
    return true;
}

void TScrollBar::paintEvent(QPaintEvent *event)
{
    if (event->rect() == rect() || !PaintParts(event->region()))
        QScrollBar::paintEvent(event);
    // Known only after a whole paint: a partial one may have left an old
    // slider outside its region.
    if (event->rect() == rect() || paintedSlider_.isValid())
        paintedSlider_ = value() == minimum() || value() == maximum() ? QRect() : SliderRect();
}

int TScrollBar::Thickness()
{
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

} // namespace vcl
