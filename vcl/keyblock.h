#pragma once
// While a TKeyBlock lives, the application's key presses and shortcuts
// (mnemonics, Esc and Enter included) are swallowed, so a key cannot run a
// command in the middle of a mouse gesture that is not finished.
#include <QObject>

namespace vcl {

class TKeyBlock : public QObject {
public:
    TKeyBlock();
    ~TKeyBlock() override;
    TKeyBlock(const TKeyBlock &) = delete;
    TKeyBlock &operator=(const TKeyBlock &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace vcl
