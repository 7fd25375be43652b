#pragma once
// The sample colour grid: the 16 standard colours; a left click chooses the
// foreground colour, a right click the background colour; both choices are
// marked ("FG", "BG") and every change is reported. From the keyboard the
// arrows move a focus mark over the colours, Space takes the marked one as
// foreground and Shift+Space as background.
#include "vcl/control.h"
#include "platform/gdi/color.h"

#include <QWidget>

namespace vcl {

enum TGridOrdering { go16x1, go8x2, go4x4, go2x8, go1x16 };

class TColorGrid : public TControl<QWidget> {
    Q_OBJECT
public:
    explicit TColorGrid(QWidget *parent = nullptr);

    // The colour of palette index 0..15 (black, maroon, ... white).
    static gdi::TColor ColorOf(int index);

    TGridOrdering GridOrdering() const { return ordering_; }
    void SetGridOrdering(TGridOrdering ordering);
    int ForegroundIndex() const { return foreground_; }
    int BackgroundIndex() const { return background_; }
    // Indices outside 0..15 are ignored.
    void SetForegroundIndex(int index);
    void SetBackgroundIndex(int index);
    gdi::TColor ForegroundColor() const { return ColorOf(foreground_); }
    gdi::TColor BackgroundColor() const { return ColorOf(background_); }

    // Index of the cell under (x, y), or -1.
    int ColorIndexAt(int x, int y) const;
    // Where colour index lies on the control.
    QRect CellRect(int index) const;
    // The colour the keyboard's focus mark is on.
    int FocusIndex() const { return focus_; }
    // The name of palette index 0..15 ("Black" ... "White"); empty outside.
    static const char *ColorName(int index);

    TNotifyEvent OnChange;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Sets the foreground or background choice and reports the change.
    void Choose(int &choice, int index);
    void MoveFocus(int index);
    QSize Cells() const;

    TGridOrdering ordering_ = go4x4;
    int foreground_ = 0;
    int background_ = 15;
    int focus_ = 0;
    bool focusPlaced_ = false;
};

} // namespace vcl
