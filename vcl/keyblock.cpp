/*
 * Filters the application's events ahead of their receivers and swallows the key and shortcut
 * events ForWindow assigns to the window. blocking_ only ever goes from true to false, so a block
 * that has ended needs a new object to start again.
 */
#include "vcl/keyblock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QShortcut>

namespace vcl {

TKeyBlock::TKeyBlock(QWidget *window) : window_(window)
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

TKeyBlock::~TKeyBlock()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool TKeyBlock::ForWindow(QObject *receiver) const
{
    if (!window_ || !receiver)
        return false;
    // A child control is matched through its top-level window, so window_ must be a top-level
    // itself.
    if (receiver->isWidgetType())
        return static_cast<QWidget *>(receiver)->window() == window_;
    // A Shortcut event goes to the QShortcut, which is no widget; its parent tells the window.
    if (auto *shortcut = qobject_cast<QShortcut *>(receiver)) {
        auto *owner = qobject_cast<QWidget *>(shortcut->parent());
        return owner && owner->window() == window_;
    }
    return false;
}

bool TKeyBlock::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_ && event->type() == QEvent::WindowDeactivate)
        blocking_ = false;
    if (!blocking_)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        if (!ForWindow(watched))
            return false;
        // Taken by the focus: no shortcut runs, and the key press that
        // follows is swallowed below.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
        return ForWindow(watched);
    default:
        return false;
    }
}

} // namespace vcl
