/*
 * Ties window shortcuts to the visibility of one page: an event filter on the page enables them on
 * show and disables them on hide, and each shortcut clicks a button.
 */
#include "editor/pagekeys.h"

#include <QEvent>
#include <QShortcut>

namespace {

// More presses than any zoom range has steps; a zoom stored far outside its
// range is brought down by later presses rather than by a long run of them.
constexpr int kMostPressesAtOnce = 16;

} // namespace

// Being a child of the page, the object is deleted with it.
PageKeys::PageKeys(QWidget *page, QWidget *window) : QObject(page), page_(page), window_(window)
{
    page->installEventFilter(this);
}

QShortcut *PageKeys::Add(const QKeySequence &key)
{
    auto *shortcut = new QShortcut(key, window_);
    // A page already visible sends no further show event, so the starting state is read here.
    shortcut->setEnabled(page_->isVisible());
    shortcuts_.push_back(shortcut);
    return shortcut;
}

void PageKeys::Press(std::initializer_list<QKeySequence> keys, QAbstractButton *button)
{
    for (const QKeySequence &key : keys) {
        connect(Add(key), &QShortcut::activated, button, [button] {
            if (button->isEnabled())
                button->click();
        });
    }
}

void PageKeys::PressWhileEnabled(const QKeySequence &key, QAbstractButton *button)
{
    connect(Add(key), &QShortcut::activated, button, [button] {
        // The state is read before each click. From zoom 4, three clicks reach 1 and the disabled
        // button ends the loop; from 40, one key press stops at 24.
        for (int i = 0; i < kMostPressesAtOnce && button->isEnabled(); ++i)
            button->click();
    });
}

bool PageKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == page_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        const bool shown = event->type() == QEvent::Show;
        for (const QPointer<QShortcut> &shortcut : shortcuts_) {
            // Null once the window has deleted the shortcut.
            if (shortcut)
                shortcut->setEnabled(shown);
        }
    }
    return QObject::eventFilter(watched, event);
}

void AddZoomKeys(QWidget *page, QWidget *window, QAbstractButton *zoomIn, QAbstractButton *zoomOut)
{
    auto *keys = new PageKeys(page, window);
    keys->Press({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}, zoomIn);
    keys->Press({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, zoomOut);
    keys->PressWhileEnabled(QKeySequence(Qt::CTRL | Qt::Key_0), zoomOut);
}
