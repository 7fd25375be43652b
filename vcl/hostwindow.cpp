/*
 * Looks up the host's active window over Qt's own X11 connection and ties an editor window to it.
 * FindHostWindow queries the X server step by step and gives up at the first answer that is
 * missing or does not fit, so a caller gets a complete HostWindow or none. ShowAsGuestOfHostWindow
 * sets the transient parent at once but leaves the centring to an event filter that waits for the
 * next Show event, so it has to be called before the window is shown.
 */
#include "vcl/hostwindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#if __has_include(<QtGui/qguiapplication_platform.h>) && __has_include(<xcb/xcb.h>)
#include <QtGui/qguiapplication_platform.h>
#if QT_CONFIG(xcb)
#define PICTAVO_HOST_WINDOW_X11 1
#include <xcb/xcb.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#endif
#endif

namespace vcl {

#ifdef PICTAVO_HOST_WINDOW_X11
namespace {

// xcb hands out replies allocated with malloc, so they go back through free, not delete.
struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

// The 1 asks only for an atom that already exists: a name nobody has interned yields
// XCB_ATOM_NONE, as does a failed request, and Property32 takes that as no property.
xcb_atom_t Atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 1, uint16_t(strlen(name)), name);
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A 32-bit property of one value, or none.
std::optional<uint32_t> Property32(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    if (name == XCB_ATOM_NONE)
        return std::nullopt;
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, name, type, 0, 1);
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
    // A missing property, or one of another type, still gets a reply, so its shape is checked
    // before the value is read. The length requested above counts 32-bit units, while this one
    // counts bytes.
    if (!reply || reply->format != 32 || reply->type != type || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
}

// The connection stays Qt's property and must not be closed here. It is null under any platform
// plugin but xcb.
xcb_connection_t *Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace
#endif

std::optional<HostWindow> FindHostWindow()
{
#ifdef PICTAVO_HOST_WINDOW_X11
    xcb_connection_t *connection = Connection();
    if (!connection)
        return std::nullopt;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return std::nullopt;
    const std::optional<uint32_t> active =
        Property32(connection, screen->root, Atom(connection, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    if (!active || *active == XCB_WINDOW_NONE)
        return std::nullopt;
    const std::optional<uint32_t> pid =
        Property32(connection, *active, Atom(connection, "_NET_WM_PID"), XCB_ATOM_CARDINAL);
    if (!pid || pid_t(*pid) != getpid())
        return std::nullopt;

    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, *active), nullptr));
    // The geometry reply's own position is relative to the parent, often the window manager's
    // frame. Translating the window's point 0,0 to the root gives its place on the screen instead.
    const Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, *active, screen->root, 0, 0), nullptr));
    if (!geometry || !origin)
        return std::nullopt; // gone in the meantime
    return HostWindow{WId(*active), QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height)};
#else
    return std::nullopt;
#endif
}

void MakeTransientFor(QWidget *window, const HostWindow &host)
{
    if (!window || !host.id)
        return;
    window->winId(); // the native window the transient parent belongs to
    QWindow *own = window->windowHandle();
    if (!own)
        return;
    // A host on Qt itself: its window is one of ours already.
    for (QWindow *existing : QGuiApplication::topLevelWindows()) {
        // handle() is tested first because winId() would create a native window for a QWindow that
        // has none yet.
        if (existing != own && existing->handle() && existing->winId() == host.id) {
            own->setTransientParent(existing);
            return;
        }
    }
    // The cast below reaches QObject::setParent, which only settles ownership; QWindow's own
    // setParent hides it and would nest native windows.
    QWindow *foreign = QWindow::fromWinId(host.id);
    if (!foreign)
        return;
    // Lives as long as the window that refers to it.
    static_cast<QObject *>(foreign)->setParent(window);
    own->setTransientParent(foreign);
}

void CentreOver(QWidget *window, const HostWindow &host)
{
    if (!window || host.geometry.isEmpty())
        return;
    QRect placed(QPoint(), window->frameGeometry().size().expandedTo(window->size()));
    placed.moveCenter(host.geometry.center());
    QScreen *screen = QGuiApplication::screenAt(host.geometry.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // The upper bound is the last left edge that shows the whole window: for an area from 0 to
        // 1919 and a width of 1000 it is 1919 + 1 - 1000 = 920. For a window wider than the area
        // qMax lifts that bound to area.left(), so the window starts at the left edge.
        placed.moveLeft(qBound(area.left(), placed.left(), qMax(area.left(), area.right() + 1 - placed.width())));
        placed.moveTop(qBound(area.top(), placed.top(), qMax(area.top(), area.bottom() + 1 - placed.height())));
    }
    window->move(placed.topLeft());
}

namespace {

// Centres the window when it is shown: by then it has its shown size (a form
// may change it while it opens), and it is not yet on the screen, so it
// opens in its place rather than jumping there.
class CentreWhenShown : public QObject {
public:
    CentreWhenShown(QWidget *window, const HostWindow &host) : QObject(window), window_(window), host_(host)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window_ && event->type() == QEvent::Show) {
            CentreOver(window_, host_);
            // Removed after the first Show, so later shows keep the place the window has then.
            // deleteLater is used because this object's own function is still running.
            window_->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    HostWindow host_;
};

} // namespace

void ShowAsGuestOfHostWindow(QWidget *window, bool centre)
{
    const std::optional<HostWindow> host = FindHostWindow();
    if (!host || !window)
        return;
    MakeTransientFor(window, *host);
    if (centre)
        new CentreWhenShown(window, *host);
}

} // namespace vcl
