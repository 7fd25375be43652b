#include "vcl/splitter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QSplitterHandle>
#include <algorithm>

namespace vcl {

// A bar of one plain colour once the splitter has one. A style sheet would
// do the same but would route every control inside through Qt's costly
// style-sheet style.
class SplitterBar : public QSplitterHandle {
public:
    SplitterBar(Qt::Orientation orientation, TSplitter *splitter)
        : QSplitterHandle(orientation, splitter), splitter_(splitter)
    {
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        splitter_->WatchFirstPane();
        QSplitterHandle::mousePressEvent(event);
    }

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

void TSplitter::WatchFirstPane()
{
    // Installing again moves the filter to the front, ahead of the
    // alignment of the pane's controls.
    section1_->installEventFilter(this);
}

bool TSplitter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == section1_ && event->type() == QEvent::Resize)
        GrowSecondPaneFirst();
    return TControl<QSplitter>::eventFilter(watched, event);
}

// The first pane has its new size already; the second pane's new place is
// what lies beyond it and the bar.
void TSplitter::GrowSecondPaneFirst()
{
    const QRect first = section1_->geometry();
    const QRect area = contentsRect();
    QRect second = section2_->geometry();
    if (orientation() == Qt::Vertical) {
        second.setTop(first.bottom() + 1 + handleWidth());
        second.setBottom(area.bottom());
    } else {
        second.setLeft(first.right() + 1 + handleWidth());
        second.setRight(area.right());
    }
    const bool grows = orientation() == Qt::Vertical ? second.height() > section2_->height()
                                                     : second.width() > section2_->width();
    if (grows && !second.isEmpty())
        section2_->setGeometry(second);
}

void TSplitter::ApplyPosition()
{
    WatchFirstPane();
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
    return new SplitterBar(orientation(), this);
}

void TSplitter::resizeEvent(QResizeEvent *event)
{
    QSplitter::resizeEvent(event);
    ApplyPosition();
}

} // namespace vcl
