#pragma once
// When the window manager may have framed a window, or moved or resized its
// frame. Qt learns of a frame from the window system but tells the widget
// nothing when it does, so a window placed before it was framed would have
// no event to put its frame in place by. On X11 the notices are the
// window's reparenting into its frame, its configure notices and its
// _NET_FRAME_EXTENTS; elsewhere the watch stays silent.
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QWidget>
#include <functional>

namespace vcl {

class FrameWatch : public QObject, public QAbstractNativeEventFilter {
public:
    // frameMayHaveChanged runs once per burst of notices about window, from
    // the event loop once Qt has taken them in (and so knows the frame).
    FrameWatch(QWidget *window, std::function<void()> frameMayHaveChanged);
    ~FrameWatch() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    void Notice();

    QWidget *window_;
    std::function<void()> frameMayHaveChanged_;
    bool noticePending_ = false;
};

} // namespace vcl
