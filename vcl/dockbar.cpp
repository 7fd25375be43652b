#include "vcl/dockbar.h"
#include "vcl/bands.h"
#include "vcl/sharedstyle.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPointer>
#include <QProxyStyle>
#include <QShowEvent>
#include <QStyleOption>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>
#include <vector>

namespace vcl {

namespace {

// The kit's positions 1 to 4 as Qt's areas.
constexpr Qt::ToolBarArea kAreas[] = {Qt::NoToolBarArea, Qt::TopToolBarArea, Qt::BottomToolBarArea,
                                      Qt::LeftToolBarArea, Qt::RightToolBarArea};

// The kit's bars hold their controls 4 pixels in from every edge, the grip
// lying in the leading margin rather than before it; Qt's styles put a
// handle of their own width in front of the first control.
constexpr int kBarMargin = 4;

class BarStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        switch (metric) {
        case PM_ToolBarHandleExtent: return 0;
        case PM_ToolBarItemMargin: return kBarMargin;
        case PM_ToolBarFrameWidth: return 0;
        case PM_ToolBarItemSpacing: return 0;
        default: return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    QRect subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const override
    {
        if (element != SE_ToolBarHandle || !option)
            return QProxyStyle::subElementRect(element, option, widget);
        const QRect r = option->rect;
        return option->state & State_Horizontal ? QRect(r.left(), r.top(), kBarMargin, r.height())
                                                : QRect(r.left(), r.top(), r.width(), kBarMargin);
    }

    // A bar docked at a side runs the page's whole height.
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element != CE_ToolBar || !option) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        DrawInBands(painter, option->rect, [&] { QProxyStyle::drawControl(element, option, painter, widget); });
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element != PE_FrameMenu || !option) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        DrawInBands(painter, option->rect, [&] { QProxyStyle::drawPrimitive(element, option, painter, widget); });
    }
};

// An empty run of some pixels along the bar, whichever way the bar runs.
class BarGap : public QWidget {
public:
    BarGap(QToolBar *bar, int pixels) : QWidget(bar), pixels_(pixels)
    {
        Fit(bar->orientation());
        QObject::connect(bar, &QToolBar::orientationChanged, this, [this](Qt::Orientation o) { Fit(o); });
    }

private:
    void Fit(Qt::Orientation orientation)
    {
        setFixedSize(orientation == Qt::Horizontal ? QSize(pixels_, 1) : QSize(1, pixels_));
    }

    int pixels_;
};

// Qt's extension button asks its style for the arrow whenever its bar turns,
// and the style decodes the picture anew each time. The arrows are the same
// for every bar of a style, so each is asked for once and then shared.
class ExtensionArrows : public QObject {
public:
    static QIcon For(QWidget *button, Qt::Orientation orientation)
    {
        static QPointer<ExtensionArrows> arrows;
        if (!arrows)
            arrows = new ExtensionArrows(QCoreApplication::instance());
        QStyleOption option;
        option.initFrom(button);
        QStyle *style = button->style();
        for (const Arrow &arrow : arrows->known_) {
            if (arrow.style == style && arrow.orientation == orientation && arrow.direction == option.direction)
                return arrow.icon;
        }
        const QIcon icon = style->standardIcon(orientation == Qt::Horizontal
                                                   ? QStyle::SP_ToolBarHorizontalExtensionButton
                                                   : QStyle::SP_ToolBarVerticalExtensionButton,
                                               &option);
        arrows->known_.push_back({style, orientation, option.direction, icon});
        return icon;
    }

private:
    using QObject::QObject;

    struct Arrow {
        QPointer<QStyle> style;
        Qt::Orientation orientation;
        Qt::LayoutDirection direction;
        QIcon icon;
    };
    std::vector<Arrow> known_;
};

// Gives the bar a control where it stands. Qt's own widget action takes its
// control out of the bar and puts it back, and each move resolves the
// fonts and palettes of the control and all it holds anew.
class ControlAction : public QWidgetAction {
public:
    ControlAction(QToolBar *bar, QWidget *control) : QWidgetAction(bar), control_(control) {}

    QWidget *Control() const { return control_; }

protected:
    QWidget *createWidget(QWidget *parent) override
    {
        if (!control_ || given_)
            return nullptr;
        given_ = true;
        if (control_->parentWidget() != parent)
            control_->setParent(parent);
        return control_;
    }

private:
    QPointer<QWidget> control_;
    bool given_ = false;
};

} // namespace

TDockSite::TDockSite(QWidget *parent) : TControl<QMainWindow>(parent), client_(new QWidget)
{
    setWindowFlags(Qt::Widget);
    client_->setObjectName(QStringLiteral("Client"));
    setCentralWidget(client_);
}

void TDockSite::ShowFloatingBars(bool show)
{
    for (TDockBar *bar : findChildren<TDockBar *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!bar->isFloating())
            continue;
        if (show && bar->hiddenWithPage_) {
            if (bar->cornerPending_) {
                // The page's place on screen is known once its window has
                // laid it out, after this show.
                QTimer::singleShot(0, bar, [bar] {
                    if (bar->hiddenWithPage_ && bar->isFloating() && bar->site_->isVisible()) {
                        bar->hiddenWithPage_ = false;
                        bar->PlaceFloating();
                        bar->show();
                    }
                });
                continue;
            }
            bar->hiddenWithPage_ = false;
            bar->show();
        } else if (!show && bar->isVisible()) {
            bar->hiddenWithPage_ = true;
            bar->hide();
        }
    }
}

void TDockSite::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    ShowFloatingBars(true);
}

void TDockSite::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    ShowFloatingBars(false);
}

TDockBar::TDockBar(TDockSite *site, TDockOptions options, TDockPosition edge)
    : TControl<QToolBar>(site), site_(site), options_(options)
{
    setMovable(true);
    setFloatable(true);
    Qt::ToolBarAreas allowed = Qt::TopToolBarArea | Qt::BottomToolBarArea;
    if (options & opAllowSideDock)
        allowed |= Qt::LeftToolBarArea | Qt::RightToolBarArea;
    setAllowedAreas(allowed);
    if (auto *extension = findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"),
                                                   Qt::FindDirectChildrenOnly)) {
        disconnect(this, &QToolBar::orientationChanged, extension, nullptr);
        connect(this, &QToolBar::orientationChanged, extension, [extension](Qt::Orientation orientation) {
            extension->setIcon(ExtensionArrows::For(extension, orientation));
        });
    }
    setStyle(SharedStyle<BarStyle>());
    // A bar fills its own ground, so a button that repaints does not repaint
    // the page and notebook behind it.
    setAutoFillBackground(true);
    Dock(edge != dkFloat && Allows(edge) ? kAreas[edge] : Qt::TopToolBarArea);
}

// Qt's toolbar hides every control and hands it back to its action before
// it deletes it; deleting the controls first spares them that.
TDockBar::~TDockBar()
{
    for (QAction *action : actions()) {
        if (auto *control = dynamic_cast<ControlAction *>(action))
            delete control->Control();
    }
}

std::string TDockBar::Caption() const
{
    return windowTitle().toStdString();
}

void TDockBar::SetCaption(const std::string &caption)
{
    setWindowTitle(QString::fromStdString(caption));
}

TDockPosition TDockBar::DockPosition() const
{
    if (isFloating())
        return dkFloat;
    switch (site_->toolBarArea(this)) {
    case Qt::BottomToolBarArea: return dkBottom;
    case Qt::LeftToolBarArea: return dkLeft;
    case Qt::RightToolBarArea: return dkRight;
    default: return dkTop;
    }
}

bool TDockBar::Allows(int position) const
{
    if (position < dkFloat || position > dkRight)
        return false;
    if (position == dkLeft || position == dkRight)
        return options_ & opAllowSideDock;
    return true;
}

bool TDockBar::SetDockPosition(int position)
{
    if (!Allows(position))
        return false;
    if (position == DockPosition())
        return true;
    if (position == dkFloat)
        Float();
    else
        Dock(kAreas[position]);
    return true;
}

void TDockBar::SetFloatingBounds(int left, int top, int width, int height)
{
    floatingBounds_ = QRect(left, top, width, height);
    if (isFloating())
        PlaceFloating();
}

// Without bounds of its own a floating bar goes to its page's corner, once
// the page is on screen; from then on it stays where the user puts it.
void TDockBar::PlaceFloating()
{
    const QSize hint = sizeHint();
    if (floatingBounds_.isNull()) {
        cornerPending_ = !site_->isVisible();
        if (!cornerPending_)
            move(site_->mapToGlobal(QPoint(0, 0)));
        resize(std::max(width(), hint.width()), std::max(height(), hint.height()));
        return;
    }
    setGeometry(floatingBounds_.left(), floatingBounds_.top(), std::max(floatingBounds_.width(), hint.width()),
                std::max(floatingBounds_.height(), hint.height()));
}

// Qt floats a toolbar only when the user drags it, so the bar is taken out
// of the site's layout and made a tool window of its own.
void TDockBar::Float()
{
    site_->removeToolBar(this);
    setOrientation(Qt::Horizontal);
    setParent(site_, Qt::Tool);
    PlaceFloating();
    hiddenWithPage_ = !site_->isVisible();
    if (!hiddenWithPage_)
        show();
}

void TDockBar::Dock(Qt::ToolBarArea area)
{
    if (isFloating())
        setWindowFlags(Qt::Widget);
    hiddenWithPage_ = false;
    // A bar joining an edge that holds one already gets a line of its own.
    for (TDockBar *other : site_->findChildren<TDockBar *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (other != this && !other->isFloating() && site_->toolBarArea(other) == area) {
            site_->addToolBarBreak(area);
            break;
        }
    }
    site_->addToolBar(area, this);
    show();
}

void TDockBar::keyPressEvent(QKeyEvent *event)
{
    if (!PassKeyToForm(event))
        QToolBar::keyPressEvent(event);
}

void TDockBar::keyReleaseEvent(QKeyEvent *event)
{
    if (!PassKeyToForm(event))
        QToolBar::keyReleaseEvent(event);
}

bool TDockBar::PassKeyToForm(QKeyEvent *event)
{
    QWidget *form = site_->window();
    if (!isWindow() || form == this)
        return false;
    QWidget *target = form->focusWidget() ? form->focusWidget() : form;
    QKeyEvent passed(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                     event->count());
    QCoreApplication::sendEvent(target, &passed);
    event->setAccepted(passed.isAccepted());
    return true;
}

void TDockBar::AddControl(QWidget *control)
{
    addAction(new ControlAction(this, control));
}

void TDockBar::AddGap(int pixels)
{
    AddControl(new BarGap(this, pixels));
}

} // namespace vcl
