#include "vcl/scrollbar.h"

#include <QApplication>
#include <QStyle>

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
    if (orientation == this->orientation())
        return;
    setOrientation(orientation);
    resize(height(), width());
}

int TScrollBar::Thickness()
{
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

} // namespace vcl
