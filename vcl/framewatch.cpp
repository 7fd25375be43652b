#include "vcl/framewatch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <utility>

#if __has_include(<QtGui/qguiapplication_platform.h>) && __has_include(<xcb/xcb.h>)
#include <QtGui/qguiapplication_platform.h>
#if QT_CONFIG(xcb)
#define PICTAVO_FRAME_WATCH_X11 1
#include <xcb/xcb.h>
#include "vcl/xcbreply.h"

#include <cstring>
#endif
#endif

namespace vcl {

#ifdef PICTAVO_FRAME_WATCH_X11
namespace {

// The events a client gets with the synthetic bit set when the window
// manager sends them (a frame's move, above all) count as the server's.
constexpr uint8_t kSyntheticBit = 0x80;

xcb_atom_t FrameExtentsAtom()
{
    static const xcb_atom_t atom = [] {
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
        if (!connection)
            return xcb_atom_t(XCB_ATOM_NONE);
        const char name[] = "_NET_FRAME_EXTENTS";
        const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }();
    return atom;
}

// Whether event tells that window may have been framed or its frame changed.
bool AboutFrame(const xcb_generic_event_t *event, xcb_window_t window)
{
    switch (event->response_type & ~kSyntheticBit) {
    case XCB_REPARENT_NOTIFY:
        return reinterpret_cast<const xcb_reparent_notify_event_t *>(event)->window == window;
    case XCB_CONFIGURE_NOTIFY:
        return reinterpret_cast<const xcb_configure_notify_event_t *>(event)->window == window;
    case XCB_PROPERTY_NOTIFY: {
        const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        const xcb_atom_t frameExtents = FrameExtentsAtom();
        return property->window == window && frameExtents != XCB_ATOM_NONE && property->atom == frameExtents;
    }
    default:
        return false;
    }
}

} // namespace
#endif

FrameWatch::FrameWatch(QWidget *window, std::function<void()> frameMayHaveChanged)
    : window_(window), frameMayHaveChanged_(std::move(frameMayHaveChanged))
{
#ifdef PICTAVO_FRAME_WATCH_X11
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QCoreApplication::instance()->installNativeEventFilter(this);
#endif
}

FrameWatch::~FrameWatch()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

bool FrameWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result)
{
    (void)result;
#ifdef PICTAVO_FRAME_WATCH_X11
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    const QWindow *handle = window_->windowHandle();
    if (handle && handle->handle() &&
        AboutFrame(static_cast<const xcb_generic_event_t *>(message), xcb_window_t(handle->winId())))
        Notice();
#else
    (void)eventType;
    (void)message;
#endif
    return false;
}

// The filter runs before Qt has handled the event: the frame is looked at
// once Qt is done with the burst.
void FrameWatch::Notice()
{
    if (noticePending_)
        return;
    noticePending_ = true;
    QTimer::singleShot(0, this, [this] {
        noticePending_ = false;
        frameMayHaveChanged_();
    });
}

} // namespace vcl
