#pragma once
// Screen cursors with the class library's numbers, and a guard that sets one
// for a while and restores the previous one, also when an error unwinds.
#include <QCursor>
#include <QWidget>

namespace vcl {

enum TCursor : int {
    crDefault = 0,
    crArrow = -2,
    crCross = -3,
    crIBeam = -4,
    crSizeNS = -7,
    crSizeWE = -9,
    crHourGlass = -11,
    crDrag = -12,
    crHSplit = -14,
    crVSplit = -15,
    crHandPoint = -21,
    crSize = -22,
};

Qt::CursorShape ToCursorShape(TCursor cursor);

// The application-wide cursor (the class library's Screen.Cursor): crDefault
// lets every control show its own again.
TCursor ScreenCursor();
void SetScreenCursor(TCursor cursor);

// A control's own cursor, shown while the pointer is over it.
void SetControlCursor(QWidget *control, TCursor cursor);

class TCursorGuard {
public:
    explicit TCursorGuard(TCursor cursor);
    ~TCursorGuard();
    TCursorGuard(const TCursorGuard &) = delete;
    TCursorGuard &operator=(const TCursorGuard &) = delete;

private:
    TCursor previous_;
};

} // namespace vcl
