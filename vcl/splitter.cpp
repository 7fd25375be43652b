#include "vcl/splitter.h"

#include <QResizeEvent>
#include <algorithm>

namespace vcl {

TSplitter::TSplitter(Qt::Orientation orientation, QWidget *parent)
    : TControl<QSplitter>(orientation, parent), section1_(new QWidget), section2_(new QWidget)
{
    section1_->setObjectName(QStringLiteral("Section1"));
    section2_->setObjectName(QStringLiteral("Section2"));
    addWidget(section1_);
    addWidget(section2_);
    setChildrenCollapsible(false);
    setHandleWidth(4);
    connect(this, &QSplitter::splitterMoved, this, [this](int position) {
        position_ = position;
        RaiseEvent(OnMoved, this);
    });
}

void TSplitter::SetPosition(int position)
{
    position_ = std::max(0, position);
    ApplyPosition();
}

void TSplitter::ApplyPosition()
{
    const int total = (orientation() == Qt::Vertical ? height() : width()) - handleWidth();
    setSizes({position_, std::max(0, total - position_)});
}

void TSplitter::SetBarColor(gdi::TColor color)
{
    setStyleSheet(QStringLiteral("QSplitter::handle { background-color: %1; }")
                      .arg(gdi::ToQColor(color).name()));
}

void TSplitter::resizeEvent(QResizeEvent *event)
{
    QSplitter::resizeEvent(event);
    ApplyPosition();
}

} // namespace vcl
