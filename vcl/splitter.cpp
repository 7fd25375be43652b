/*
 * Holds the first of two sections at a remembered size while the second takes what is left.
 * Dragging and SetPosition both store position_, and a resize applies it again. The handles read
 * the bar colour from the splitter as they paint.
 */
#include "vcl/splitter.h"

#include <QPainter>
#include <QResizeEvent>
#include <QSplitterHandle>
#include <algorithm>

namespace vcl {

namespace {

// A bar of one plain colour once the splitter has one. A style sheet would
// do the same but would route every control inside through Qt's costly
// style-sheet style.
class BarHandle : public QSplitterHandle {
public:
    BarHandle(Qt::Orientation orientation, TSplitter *splitter)
        : QSplitterHandle(orientation, splitter), splitter_(splitter)
    {
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (!splitter_->BarColor()) {
            QSplitterHandle::paintEvent(event);
            return;
        }
        QPainter(this).fillRect(rect(), *splitter_->BarColor());
    }

private:
    TSplitter *splitter_;
};

} // namespace

TSplitter::TSplitter(Qt::Orientation orientation, QWidget *parent)
    : TControl<QSplitter>(orientation, parent), section1_(new QWidget), section2_(new QWidget)
{
    section1_->setObjectName(QStringLiteral("Section1"));
    section2_->setObjectName(QStringLiteral("Section2"));
    // Adding a section hands its ownership to the splitter and makes its handle through
    // createHandle.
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
    // setSizes does not emit splitterMoved, so a position set by the program raises no OnMoved.
    ApplyPosition();
}

void TSplitter::ApplyPosition()
{
    // At 304 wide with a handle of 4, position 100 gives sizes 100 and 200. A splitter too small
    // for position_ leaves it unchanged, so the section regains its size once there is room.
    const int total = (orientation() == Qt::Vertical ? height() : width()) - handleWidth();
    setSizes({position_, std::max(0, total - position_)});
}

void TSplitter::SetBarColor(gdi::TColor color)
{
    barColor_ = gdi::ToQColor(color);
    for (int index = 0; index < count(); ++index)
        handle(index)->update();
}

QSplitterHandle *TSplitter::createHandle()
{
    return new BarHandle(orientation(), this);
}

void TSplitter::resizeEvent(QResizeEvent *event)
{
    QSplitter::resizeEvent(event);
    ApplyPosition();
}

} // namespace vcl
