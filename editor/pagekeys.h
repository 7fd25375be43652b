#pragma once
// Keys that belong to one notebook page: shortcuts of the editor window that
// work while the page is shown (in the notebook: while it is the current
// page), each pressing a button, so a disabled button ignores its key as it
// ignores the mouse.
#include <QAbstractButton>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <initializer_list>
#include <vector>

class QShortcut;

class PageKeys : public QObject {
public:
    PageKeys(QWidget *page, QWidget *window);

    // Each of keys presses button once.
    void Press(std::initializer_list<QKeySequence> keys, QAbstractButton *button);
    // key presses button again and again while it stays enabled.
    void PressWhileEnabled(const QKeySequence &key, QAbstractButton *button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QShortcut *Add(const QKeySequence &key);

    QWidget *page_;
    QWidget *window_;
    // Owned by the window, as its shortcuts.
    std::vector<QPointer<QShortcut>> shortcuts_;
};

// Ctrl++ and Ctrl+- press a page's zoom buttons, Ctrl+0 presses its zoom-out
// button until it gives the smallest zoom.
void AddZoomKeys(QWidget *page, QWidget *window, QAbstractButton *zoomIn, QAbstractButton *zoomOut);
