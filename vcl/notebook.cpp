#include "vcl/notebook.h"
#include "vcl/application.h"
#include "vcl/bands.h"
#include "vcl/focusmark.h"
#include "vcl/sharedstyle.h"

#include <QCoreApplication>
#include <QLayout>
#include <QPointer>
#include <QProxyStyle>
#include <QResizeEvent>
#include <QShortcut>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>

namespace vcl {

namespace {

// The frame's pixels depend on nothing but its option: drawn once into a
// clear image and copied with every paint, its translucent lines land on
// the page's background as they would drawn there, and the style's many
// lines are drawn once a process instead of with every paint.
class FrameImage {
public:
    // Null when the painter's transform would scale the copy.
    const QImage &For(const QStyleOptionTabWidgetFrame &frame, QPainter *painter, const QStyle *style,
                      const QWidget *widget)
    {
        const QTransform &transform = painter->transform();
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1;
        if (transform.isScaling() || transform.isRotating()) {
            static const QImage none;
            return none;
        }
        if (image_.isNull() || ratio != ratio_ || !SameFrame(frame, frame_)) {
            frame_ = frame;
            ratio_ = ratio;
            QStyleOptionTabWidgetFrame placed = frame;
            placed.rect.moveTopLeft(QPoint(kMargin, kMargin));
            image_ = QImage((frame.rect.size() + QSize(2 * kMargin, 2 * kMargin)) * ratio,
                            QImage::Format_ARGB32_Premultiplied);
            image_.setDevicePixelRatio(ratio);
            image_.fill(Qt::transparent);
            QPainter into(&image_);
            // In bands even here: a process's first frame would wait for
            // Qt's fill threads to be started.
            DrawInBands(&into, placed.rect,
                        [&] { style->drawPrimitive(QStyle::PE_FrameTabWidget, &placed, &into, widget); });
        }
        return image_;
    }

    // A style may draw a device pixel or two beside the rectangle it was given.
    static constexpr int kMargin = 2;

private:
    static bool SameFrame(const QStyleOptionTabWidgetFrame &a, const QStyleOptionTabWidgetFrame &b)
    {
        return a.rect.size() == b.rect.size() && a.state == b.state && a.direction == b.direction &&
               a.palette == b.palette && a.palette.resolveMask() == b.palette.resolveMask() &&
               a.fontMetrics.height() == b.fontMetrics.height() && a.lineWidth == b.lineWidth &&
               a.midLineWidth == b.midLineWidth && a.shape == b.shape && a.tabBarSize == b.tabBarSize &&
               a.rightCornerWidgetSize == b.rightCornerWidgetSize &&
               a.leftCornerWidgetSize == b.leftCornerWidgetSize &&
               a.tabBarRect.translated(-a.rect.topLeft()) == b.tabBarRect.translated(-b.rect.topLeft()) &&
               a.selectedTabRect.translated(-a.rect.topLeft()) == b.selectedTabRect.translated(-b.rect.topLeft());
    }

    QImage image_;
    QStyleOptionTabWidgetFrame frame_;
    qreal ratio_ = 0;
};

// The class library's notebook leaves its pages 5 pixels less than its own
// width (a 425-pixel notebook has 420-pixel pages); Qt's frame takes 4.
class PageAreaStyle : public QProxyStyle {
public:
    QRect subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const override
    {
        QRect r = QProxyStyle::subElementRect(element, option, widget);
        if (element == SE_TabWidgetTabContents && r.width() > 1)
            r.setRight(r.right() - 1);
        return r;
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        const auto *frame = qstyleoption_cast<const QStyleOptionTabWidgetFrame *>(option);
        if (element != PE_FrameTabWidget || !frame) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const QImage &image = frameImage_.For(*frame, painter, baseStyle(), widget);
        // The frame runs the notebook's whole height; a copy through a
        // clip of many rows would go to the fill threads too.
        DrawInBands(painter, option->rect, [&] {
            if (image.isNull())
                QProxyStyle::drawPrimitive(element, option, painter, widget);
            else
                painter->drawImage(option->rect.topLeft() - QPoint(FrameImage::kMargin, FrameImage::kMargin), image);
        });
    }

private:
    mutable FrameImage frameImage_;
};

} // namespace

// Draws each caption twice: in the shadow colour one pixel down and right,
// then in its own colour; the active tab's caption has a look of its own.
class CaptionTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

    QColor activeColor;
    QFont activeFont;
    bool hasActiveLook = false;
    // Every tab this size, in a grey frame of one pixel; none: the style's.
    QSize tabSize;

protected:
    QSize tabSizeHint(int index) const override { return tabSize.isEmpty() ? QTabBar::tabSizeHint(index) : tabSize; }
    QSize minimumTabSizeHint(int index) const override
    {
        return tabSize.isEmpty() ? QTabBar::minimumTabSizeHint(index) : tabSize;
    }

    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        for (int index = 0; index < count(); ++index) {
            QStyleOptionTab option;
            initStyleOption(&option, index);
            const QString caption = option.text;
            QRect place;
            if (tabSize.isEmpty()) {
                place = style()->subElementRect(QStyle::SE_TabBarTabText, &option, this);
                option.text.clear();
                painter.drawControl(QStyle::CE_TabBarTab, option);
            } else {
                place = option.rect.adjusted(1, 1, -1, -1);
                painter.setPen(QColor(128, 128, 128));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(option.rect.adjusted(0, 0, -1, -1));
            }
            const bool active = index == currentIndex() && hasActiveLook;
            painter.setFont(active ? activeFont : font());
            constexpr int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
            painter.setPen(gdi::ToQColor(gdi::clGray));
            painter.drawText(place.translated(1, 1), flags, caption);
            painter.setPen(active ? activeColor : option.palette.color(QPalette::ButtonText));
            painter.drawText(place, flags, caption);
            if (hasFocus() && index == currentIndex())
                DrawFocusRing(painter, option.rect.adjusted(1, 1, -1, -1));
        }
    }
};

TNotebook::TNotebook(QWidget *parent) : TControl<QTabWidget>(parent), tabs_(new CaptionTabBar)
{
    setTabBar(tabs_);
    stack_ = findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly);
    setStyle(SharedStyle<PageAreaStyle>());
    // Window shortcuts, so a control that uses the keys itself (the grids'
    // Ctrl+PgDn) does not keep the page where it is.
    const auto turnKey = [this](QKeySequence key, int step) {
        auto *shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, step] {
            if (count() > 0 && isEnabled())
                setCurrentIndex((currentIndex() + step + count()) % count());
        });
    };
    turnKey(QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1);
    turnKey(QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1);
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        SizeAllPages();
        if (OnPageChange)
            Guarded([&] { OnPageChange(this, index); });
    });
}

int TNotebook::AddPage(const std::string &caption, QWidget *page)
{
    const QRect area = pageArea_;
    // The first page is shown as it is added and would lay itself out at
    // once, at a size it does not keep; it is laid out when it is sized.
    QLayout *layout = page->layout();
    const bool laysOut = layout && layout->isEnabled() && !isVisible();
    if (laysOut)
        layout->setEnabled(false);
    const int index = addTab(page, QString::fromStdString(caption));
    if (laysOut)
        layout->setEnabled(true);
    // The pages before it are at their size already unless the page area
    // moved with the new tab. Until the notebook is shown the pages only
    // take their size; showing it lays them out once.
    if (page->parentWidget() && page->parentWidget()->rect() == area)
        SizePage(page);
    else
        SizeAllPages();
    return index;
}

void TNotebook::SetPageIndex(int index)
{
    if (index >= 0 && index < count())
        setCurrentIndex(index);
}

void TNotebook::SetTabSize(int width, int height)
{
    tabWidth_ = width;
    tabHeight_ = height;
    UpdateTabStyle();
}

void TNotebook::SetActiveTabFont(gdi::TColor color, int pixelSize, bool bold)
{
    tabs_->activeColor = gdi::ToQColor(color);
    tabs_->activeFont = font();
    tabs_->activeFont.setPixelSize(pixelSize);
    tabs_->activeFont.setBold(bold);
    tabs_->hasActiveLook = true;
    UpdateTabStyle();
}

void TNotebook::UpdateTabStyle()
{
    const QSize size = tabWidth_ > 0 ? QSize(tabWidth_, tabHeight_) : QSize();
    if (size != tabs_->tabSize) {
        tabs_->tabSize = size;
        // What makes the bar measure its tabs anew.
        QEvent measure(QEvent::FontChange);
        QCoreApplication::sendEvent(tabs_, &measure);
    }
    tabBar()->update();
}

void TNotebook::SizeAllPages()
{
    for (int index = 0; index < count(); ++index)
        SizePage(widget(index));
}

void TNotebook::SizePage(QWidget *page)
{
    if (QWidget *area = page->parentWidget()) {
        pageArea_ = area->rect();
        if (page->geometry() != pageArea_)
            page->setGeometry(pageArea_);
    }
    if (isVisible())
        SendPendingResizes(page);
}

void TNotebook::resizeEvent(QResizeEvent *event)
{
    QTabWidget::resizeEvent(event);
    SizeAllPages();
}

void TNotebook::showEvent(QShowEvent *event)
{
    QTabWidget::showEvent(event);
    SizeAllPages();
}

} // namespace vcl
