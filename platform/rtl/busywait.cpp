/*
 * Pushes a wait cursor on Qt's override stack from the GUI application's thread, with shown_
 * letting the destructor pop just what this object pushed.
 */
#include "platform/rtl/busywait.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>

namespace rtl {

BusyWait::BusyWait()
{
    const auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!application || QThread::currentThread() != application->thread())
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    shown_ = true;
}

BusyWait::~BusyWait()
{
    if (shown_)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace rtl
