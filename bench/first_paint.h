#pragma once
// Watches the whole application for the first paint of a chosen widget and
// runs a callback once that paint pass is over: a zero-delay timer started
// from the first paint event fires only after the window's backing store has
// been painted and flushed. The start-up benches time "until the user sees
// the window" with it and end the modal run from the callback.
#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <utility>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

class FirstPaint : public QObject {
public:
    using Match = std::function<bool(QWidget *widget)>;
    using Done = std::function<void(Clock::time_point painted)>;

    // Watches until the first paint of a widget that match accepts.
    void Arm(Match match, Done done)
    {
        match_ = std::move(match);
        done_ = std::move(done);
        armed_ = true;
    }
    bool Armed() const { return armed_; }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (armed_ && event->type() == QEvent::Paint && object->isWidgetType() &&
            match_(static_cast<QWidget *>(object))) {
            armed_ = false;
            QTimer::singleShot(0, this, [this] {
                const Clock::time_point painted = Clock::now();
                Done done = std::move(done_);
                done(painted);
            });
        }
        return false;
    }

private:
    Match match_;
    Done done_;
    bool armed_ = false;
};

// Counts the widgets painted while it lives, and the paints of one watched
// widget with the region of its last paint.
class PaintCount : public QObject {
public:
    explicit PaintCount(const QWidget *watched = nullptr) : watched_(watched) { qApp->installEventFilter(this); }
    ~PaintCount() override { qApp->removeEventFilter(this); }
    int Count = 0;
    int Watched = 0;
    QRegion WatchedRegion;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !object->isWidgetType())
            return false;
        ++Count;
        if (object == watched_) {
            ++Watched;
            WatchedRegion = static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }

private:
    const QWidget *watched_;
};

// Any widget of a modal window: the editor under the modal run of a call.
inline bool InModalWindow(QWidget *widget)
{
    return widget->window()->isModal();
}

// A widget named name, or the viewport of a scroll area named so.
inline FirstPaint::Match Named(const char *name)
{
    const QString wanted = QString::fromLatin1(name);
    return [wanted](QWidget *widget) {
        if (widget->objectName() == wanted)
            return true;
        QWidget *parent = widget->parentWidget();
        return parent && parent->objectName() == wanted && widget->objectName() == QLatin1String("qt_scrollarea_viewport");
    };
}

} // namespace bench
