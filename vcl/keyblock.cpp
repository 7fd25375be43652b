#include "vcl/keyblock.h"

#include <QCoreApplication>
#include <QEvent>

namespace vcl {

TKeyBlock::TKeyBlock()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

TKeyBlock::~TKeyBlock()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool TKeyBlock::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Taken by the focus: no shortcut runs, and the key press that
        // follows is swallowed below.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
        return true;
    default:
        return false;
    }
}

} // namespace vcl
