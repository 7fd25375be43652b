#include "vcl/form.h"
#include "vcl/accessible.h"
#include "vcl/buttons.h"
#include "vcl/framecorner.h"
#include "vcl/framewatch.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vcl {

namespace {

// The least height taken for the title bar: no frame is known yet, or there
// is none (no window manager), or the frame's top is a thin border.
constexpr int kNominalTitleBarHeight = 20;

// How often a place is asked for again once the window is framed elsewhere.
constexpr int kMostPlaceRequests = 2;
// How many device pixels a place may land off the one asked for by rounding.
constexpr qreal kPlaceRoundingPixels = 2;

// How far apart two rectangles are; 0 when they overlap.
double Distance(const QRect &a, const QRect &b)
{
    const int dx = std::max({0, b.left() - a.right(), a.left() - b.right()});
    const int dy = std::max({0, b.top() - a.bottom(), a.top() - b.bottom()});
    return std::hypot(double(dx), double(dy));
}

// The nearest start of a span of length size within [low, low + room).
int Within(int start, int size, int low, int room)
{
    if (size >= room)
        return low;
    return std::clamp(start, low, low + room - size);
}

} // namespace

QPoint TitleBarOnScreens(QPoint corner, QSize titleBar, const std::vector<QRect> &screens)
{
    const QRect strip(corner, titleBar.expandedTo(QSize(1, 1)));
    const QRect *nearest = nullptr;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (const QRect &screen : screens) {
        if (screen.isEmpty())
            continue;
        const double distance = Distance(strip, screen);
        if (distance == 0)
            return corner;
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = &screen;
        }
    }
    if (!nearest)
        return corner;
    return QPoint(Within(strip.left(), strip.width(), nearest->left(), nearest->width()),
                  Within(strip.top(), strip.height(), nearest->top(), nearest->height()));
}

TForm::TForm(QWidget *owner) : TControl<QDialog>(owner)
{
    // A dialog border: title, system menu and close box; no minimise,
    // maximise or help button, no resizing grip.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    InstallAccessibility();
    frameWatch_ = std::make_unique<FrameWatch>(this, [this] { KeepPlaceOnceFramed(); });
}

TForm::~TForm()
{
    // A hidden form lets go of its window (backing store, repaint manager)
    // before its controls go, so no control has to be taken off them one by
    // one; Qt would do the same after the controls. A visible form is left to
    // QWidget, which first closes it as a user would.
    if (isWindow() && !isVisible())
        destroy();
}

std::string TForm::Caption() const
{
    return windowTitle().toStdString();
}

void TForm::SetCaption(const std::string &caption)
{
    setWindowTitle(QString::fromStdString(caption));
}

TModalResult TForm::ShowModal()
{
    modalResult_ = mrNone;
    inModalRun_ = true;
    const int result = exec();
    inModalRun_ = false;
    modalResult_ = result;
    return result;
}

void TForm::SetModalResult(TModalResult result)
{
    modalResult_ = result;
    if (result != mrNone && inModalRun_)
        QTimer::singleShot(0, this, [this] { EndRunIfResultSet(); });
}

// Like the original's modal loop, the run ends only once control is back in
// this form's own loop, not while a box opened by the handler is still up.
void TForm::EndRunIfResultSet()
{
    if (modalResult_ == mrNone || !inModalRun_ || !isVisible())
        return;
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != this) {
        QTimer::singleShot(10, this, [this] { EndRunIfResultSet(); });
        return;
    }
    done(modalResult_);
}

int TForm::OuterWidth() const
{
    return frameGeometry().width();
}

QPoint TForm::Place() const
{
    const std::optional<QPointF> shown = FrameCornerOnScreen(this);
    if (!shown)
        return !isVisible() && placeWhenHidden_ ? *placeWhenHidden_ : pos();
    // At a fractional scale the window system puts a logical place on a
    // whole device pixel, give or take one; within that the window stands
    // where it was asked to, and reads so, or each call would creep.
    const qreal ratio = devicePixelRatioF();
    const qreal slack = ratio == std::floor(ratio) ? 0 : kPlaceRoundingPixels;
    const auto near = [ratio, slack](qreal a, int b) { return std::abs(a - b) * ratio <= slack; };
    if (askedPlace_ && near(shown->x(), askedPlace_->x()) && near(shown->y(), askedPlace_->y()))
        return *askedPlace_;
    return shown->toPoint();
}

bool TForm::Framed() const
{
    return frameGeometry().topLeft() != geometry().topLeft();
}

QPoint TForm::PlaceToKeep() const
{
    return placeToKeep_ ? *placeToKeep_ : Place();
}

void TForm::SetClientSize(int width, int height)
{
    // Minimum and maximum alike, so the window manager offers no resizing
    // and no maximising.
    const QPoint corner = PlaceToKeep();
    setFixedSize(width, height);
    KeepFrameAt(corner);
}

bool TForm::FixedWidth() const
{
    return minimumWidth() == maximumWidth();
}

void TForm::SetOuterWidth(int width)
{
    const QPoint corner = PlaceToKeep();
    const int frame = frameGeometry().width() - this->width();
    if (FixedWidth())
        setFixedWidth(width - frame);
    else
        resize(width - frame, height());
    KeepFrameAt(corner);
}

void TForm::SetPlace(int left, int top)
{
    const QPoint corner(left, top);
    placeToKeep_ = corner;
    askedPlace_ = corner;
    placeWhenHidden_.reset();
    placeRequests_ = 0;
    move(corner);
    KeepFrameAt(corner);
}

// A place asked for before the window manager has framed the window may be
// taken as the client area's (the frame then lands a title bar off), above
// all at fractional scales, where the frame is known later. The place is
// kept until the framed window stands there; asked again a few times, and
// then left to a window manager that places the window itself.
void TForm::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    if (!placeToKeep_)
        return;
    if (!event->spontaneous()) {
        // Moved by the program to a place of its choosing.
        if (pos() != *placeToKeep_)
            placeToKeep_.reset();
        return;
    }
    // Framed, the place is put right at once; not yet framed, the frame may
    // become known without another move, and the frame watch looks then.
    KeepPlaceOnceFramed();
}

void TForm::KeepPlaceOnceFramed()
{
    if (!placeToKeep_ || !Framed() || !isVisible())
        return;
    const QList<QScreen *> screens = QGuiApplication::screens();
    // A place the frame does not fit on a screen at is the window manager's
    // to correct.
    const QRect wanted(*placeToKeep_, frameGeometry().size());
    const bool fits = std::any_of(screens.begin(), screens.end(), [&](const QScreen *screen) {
        return screen->availableGeometry().contains(wanted);
    });
    const QPoint place = Place();
    if (place == *placeToKeep_ || !fits || placeRequests_ >= kMostPlaceRequests) {
        placeToKeep_.reset();
        return;
    }
    ++placeRequests_;
    KeepFrameAt(*placeToKeep_);
}

// Qt hands the window manager the frame's corner only until a created
// window is resized or moved before its frame is known; after that it hands
// over the client area's, and the frame lands a title bar higher and a
// border further left. Until the frame is known, its corner is asked for
// again after each such change; the window takes the widget's size first,
// or showing it would hand over the widget's geometry once more, as the
// client area's. Once it is known, the client area's place is asked for: a
// frame's corner asked for stands in Qt as the client area's until the
// window manager answers, and a resize meanwhile, Qt's own included, would
// hand that over and lift the frame a title bar.
void TForm::KeepFrameAt(QPoint corner)
{
    QWindow *window = windowHandle();
    if (!window || !window->handle())
        return;
    if (Framed() && FrameCornerOnScreen(this)) {
        const QMargins frame = window->frameMargins();
        window->setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), size()));
        return;
    }
    window->resize(size());
    window->setFramePosition(corner);
}

void TForm::MoveTitleBarOntoScreens()
{
    const int topMargin = geometry().top() - frameGeometry().top();
    const QSize titleBar(OuterWidth(), std::max(topMargin, kNominalTitleBarHeight));
    std::vector<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.push_back(screen->availableGeometry());
    const QPoint corner = TitleBarOnScreens(pos(), titleBar, screens);
    if (corner != pos())
        SetPlace(corner.x(), corner.y());
}

// Once hidden, the window system no longer knows the frame: the place is
// taken while it still does.
void TForm::setVisible(bool visible)
{
    if (!visible && isVisible())
        placeWhenHidden_ = Place();
    else if (visible)
        placeWhenHidden_.reset();
    QDialog::setVisible(visible);
}

void TForm::showEvent(QShowEvent *event)
{
    // A place stored on a screen that is gone would leave the window where
    // it cannot be dragged back.
    if (!event->spontaneous())
        MoveTitleBarOntoScreens();
    QDialog::showEvent(event);
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

void TForm::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        Guarded([this] { FormHide(); });
}

void TForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Guarded([this] { FormResize(); });
}

void TForm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Guarded([this] { FormActivate(); });
}

void TForm::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool escape = event->key() == Qt::Key_Escape;
    const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (!plain || !(enter || escape)) {
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    // A focused button takes Enter itself, as the class library's buttons do.
    QWidget *focused = focusWidget();
    auto *button = qobject_cast<QAbstractButton *>(focused);
    const bool takesEnter = qobject_cast<TBitBtn *>(focused) || qobject_cast<TSpeedButton *>(focused);
    if (enter && takesEnter && button->isVisible()) {
        button->click();
        return;
    }
    for (TBitBtn *button : findChildren<TBitBtn *>()) {
        if ((enter ? button->Default() : button->Cancel()) && button->isVisible()) {
            if (button->isEnabled())
                button->click();
            return;
        }
    }
    if (escape && escapeCancels_)
        SetModalResult(mrCancel);
}

void TForm::closeEvent(QCloseEvent *event)
{
    if (!inModalRun_) {
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();
    if (modalResult_ == mrNone)
        SetModalResult(mrCancel);
}

void TForm::reject()
{
    SetModalResult(mrCancel);
}

} // namespace vcl
