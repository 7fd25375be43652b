/*
 * Asks the X server where the outermost window around a widget stands and converts the answer to
 * logical pixels. FrameCornerOnScreen first makes sure there is a native xcb window to ask about,
 * then TopLevelCorner climbs the window tree over Qt's own connection. Each request waits for its
 * reply, so a call costs several round trips. Builds without xcb give no corner.
 */
#include "vcl/framecorner.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#if __has_include(<QtGui/qguiapplication_platform.h>) && __has_include(<xcb/xcb.h>)
#include <QtGui/qguiapplication_platform.h>
#if QT_CONFIG(xcb)
#define PICTAVO_FRAME_CORNER_X11 1
#include <xcb/xcb.h>
#include "vcl/xcbreply.h"

#endif
#endif

namespace vcl {

#ifdef PICTAVO_FRAME_CORNER_X11
namespace {

template <typename T> using Reply = XcbReply<T>;

// The device-pixel corner of the root's child that holds window.
std::optional<QPoint> TopLevelCorner(xcb_connection_t *connection, xcb_window_t window)
{
    // A frame nests the window a few levels deep at most.
    constexpr int kMostLevels = 8;
    // For a client inside a frame inside the root, the first pass moves up to the frame and the
    // second finds the root above it.
    for (int level = 0; level < kMostLevels; ++level) {
        const Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
        if (!tree)
            return std::nullopt;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) {
            // X gives a position relative to the parent, so only here, directly below the root, is
            // it a place on the screen.
            const Reply<xcb_get_geometry_reply_t> geometry(
                xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
            if (!geometry)
                return std::nullopt;
            return QPoint(geometry->x, geometry->y);
        }
        window = tree->parent;
    }
    return std::nullopt;
}

} // namespace
#endif

std::optional<QPointF> FrameCornerOnScreen(const QWidget *window)
{
#ifdef PICTAVO_FRAME_CORNER_X11
    if (!window || !window->isVisible() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    const QWindow *handle = window->windowHandle();
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The platform window is checked before winId(), which would otherwise create one.
    if (!handle || !handle->handle() || !x11 || !x11->connection())
        return std::nullopt;
    const std::optional<QPoint> device = TopLevelCorner(x11->connection(), xcb_window_t(handle->winId()));
    const QScreen *screen = handle->screen();
    if (!device || !screen)
        return std::nullopt;
    // Qt keeps a screen's top-left the same in device and logical pixels and
    // scales what lies beyond it.
    const QPoint origin = screen->geometry().topLeft();
    const qreal ratio = screen->devicePixelRatio();
    // With an origin of 1920, a ratio of 1.5 and a device x of 2220, the result is 1920 + 300 /
    // 1.5 = 2120.
    return QPointF(origin.x() + (device->x() - origin.x()) / ratio, origin.y() + (device->y() - origin.y()) / ratio);
#else
    (void)window;
    return std::nullopt;
#endif
}

} // namespace vcl
