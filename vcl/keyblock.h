#pragma once
// While a TKeyBlock lives, the key presses and shortcuts of one window
// (mnemonics, Esc and Enter included) are swallowed, so a key cannot run a
// command in the middle of a mouse gesture that is not finished. Other
// windows keep their keys, and once the window loses the activation (a box
// opened over it) the block ends, so no key is lost for good.
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace vcl {

class TKeyBlock : public QObject {
public:
    explicit TKeyBlock(QWidget *window);
    ~TKeyBlock() override;
    TKeyBlock(const TKeyBlock &) = delete;
    TKeyBlock &operator=(const TKeyBlock &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether the event goes to a control or a shortcut of the window.
    bool ForWindow(QObject *receiver) const;

    QPointer<QWidget> window_;
    bool blocking_ = true;
};

} // namespace vcl
