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
#include "vcl/xcbreply.h"
#include <unistd.h>

#include <cstring>
#include <vector>
#endif
#endif

namespace vcl {

#ifdef PICTAVO_HOST_WINDOW_X11
namespace {

template <typename T> using Reply = XcbReply<T>;

// The 1 asks only for an atom that already exists: a name nobody has interned yields
// XCB_ATOM_NONE, as does a failed request, and Property32 takes that as no property.
xcb_atom_t Atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 1, uint16_t(strlen(name)), name);
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Up to `count` 32-bit values of a property; fewer (none) when it is shorter
// (missing or of another type).
std::vector<uint32_t> Property32s(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t name,
                                  xcb_atom_t type, uint32_t count)
{
    if (name == XCB_ATOM_NONE)
        return {};
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, name, type, 0, count);
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto *values = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get()) / 4;
    return std::vector<uint32_t>(values, values + length);
}

// A 32-bit property of one value, or none.
std::optional<uint32_t> Property32(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    const std::vector<uint32_t> values = Property32s(connection, window, name, type, 1);
    if (values.empty())
        return std::nullopt;
    return values.front();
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

xcb_window_t Root(xcb_connection_t *connection)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return screen ? screen->root : xcb_window_t(XCB_WINDOW_NONE);
}

// ICCCM's WM_HINTS: nine words, the flags first and the window group last.
constexpr uint32_t kWmHintsWords = 9;
constexpr uint32_t kWindowGroupHint = 1u << 6;

// The leader of the window's group: its WM_HINTS' window group, else its
// WM_CLIENT_LEADER; 0 when it names neither.
xcb_window_t GroupLeader(xcb_connection_t *connection, xcb_window_t window)
{
    const std::vector<uint32_t> hints =
        Property32s(connection, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, kWmHintsWords);
    if (hints.size() == kWmHintsWords && (hints[0] & kWindowGroupHint) && hints[8] != XCB_WINDOW_NONE)
        return hints[8];
    return Property32(connection, window, Atom(connection, "WM_CLIENT_LEADER"), XCB_ATOM_WINDOW)
        .value_or(XCB_WINDOW_NONE);
}

bool OfThisProcess(xcb_connection_t *connection, xcb_window_t window)
{
    const std::optional<uint32_t> pid =
        Property32(connection, window, Atom(connection, "_NET_WM_PID"), XCB_ATOM_CARDINAL);
    return pid && pid_t(*pid) == getpid();
}

std::optional<HostWindow> Describe(xcb_connection_t *connection, xcb_window_t root, xcb_window_t window)
{
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    const Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr));
    if (!geometry || !origin)
        return std::nullopt; // gone in the meantime
    return HostWindow{WId(window), QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height),
                      WId(GroupLeader(connection, window))};
}

// Joins the window's group, keeping its other hints as Qt set them.
void SetWindowGroup(xcb_connection_t *connection, xcb_window_t window, xcb_window_t leader)
{
    std::vector<uint32_t> hints = Property32s(connection, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, kWmHintsWords);
    hints.resize(kWmHintsWords, 0);
    hints[0] |= kWindowGroupHint;
    hints[8] = leader;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                        kWmHintsWords, hints.data());
    xcb_flush(connection);
}

} // namespace
#endif

bool CompositorPlacesWindows()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

std::optional<HostWindow> FindHostWindow()
{
#ifdef PICTAVO_HOST_WINDOW_X11
    xcb_connection_t *connection = Connection();
    if (!connection)
        return std::nullopt;
    const xcb_window_t root = Root(connection);
    if (root == XCB_WINDOW_NONE)
        return std::nullopt;
    std::optional<HostWindow> host;
    const std::optional<uint32_t> active =
        Property32(connection, root, Atom(connection, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    if (active && *active != XCB_WINDOW_NONE && OfThisProcess(connection, *active))
        host = Describe(connection, root, *active);
    if (host && host->groupLeader)
        return host;
    // No active window of ours, or one that names no group: any window of
    // this process that the window manager manages names the group.
    const std::vector<uint32_t> clients =
        Property32s(connection, root, Atom(connection, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 4096);
    for (const uint32_t client : clients) {
        if (!OfThisProcess(connection, client))
            continue;
        if (!host)
            host = Describe(connection, root, client);
        if (!host)
            continue;
        const xcb_window_t leader = GroupLeader(connection, client);
        if (leader != XCB_WINDOW_NONE) {
            host->groupLeader = leader;
            break;
        }
    }
    return host;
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
#ifdef PICTAVO_HOST_WINDOW_X11
    xcb_connection_t *connection = Connection();
    const xcb_window_t root = connection ? Root(connection) : xcb_window_t(XCB_WINDOW_NONE);
    if (host.groupLeader && root != XCB_WINDOW_NONE) {
        // Transient for the group: Qt writes a transient parent's window as
        // WM_TRANSIENT_FOR when it maps the window, here the root window.
        SetWindowGroup(connection, xcb_window_t(own->winId()), xcb_window_t(host.groupLeader));
        if (QWindow *rootWindow = QWindow::fromWinId(root)) {
            static_cast<QObject *>(rootWindow)->setParent(window);
            own->setTransientParent(rootWindow);
        }
        return;
    }
#endif
    // A host on Qt itself: its window is one of ours already.
    for (QWindow *existing : QGuiApplication::topLevelWindows()) {
        if (existing != own && existing->handle() && existing->winId() == host.id) {
            own->setTransientParent(existing);
            return;
        }
    }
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

// The host's own Qt window, with a Qt host in this process: the one with the
// focus, else the first one shown.
QWindow *HostQtWindow(const QWindow *own)
{
    QWindow *focus = QGuiApplication::focusWindow();
    if (focus && focus != own)
        return focus;
    for (QWindow *candidate : QGuiApplication::topLevelWindows())
        if (candidate != own && candidate->isVisible() && candidate->type() != Qt::ForeignWindow)
            return candidate;
    return nullptr;
}

} // namespace

void ShowAsGuestOfHost(QWidget *window, bool centre)
{
    if (!window)
        return;
    if (CompositorPlacesWindows()) {
        window->winId();
        QWindow *own = window->windowHandle();
        if (QWindow *host = own ? HostQtWindow(own) : nullptr)
            own->setTransientParent(host);
        return;
    }
    const std::optional<HostWindow> host = FindHostWindow();
    if (!host)
        return;
    MakeTransientFor(window, *host);
    if (centre)
        new CentreWhenShown(window, *host);
}

} // namespace vcl
