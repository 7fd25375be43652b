#pragma once
// The class library's scroll bar on QScrollBar. Stock settings: 0 to 100,
// small and large step 1. The position stays within minimum and maximum;
// lowering the maximum below it moves it and raises OnChange.
#include "vcl/control.h"

#include <QRect>
#include <QScrollBar>

namespace vcl {

enum TScrollBarKind { sbHorizontal, sbVertical };

class TScrollBar : public TControl<QScrollBar> {
    Q_OBJECT
public:
    explicit TScrollBar(QWidget *parent = nullptr);

    TScrollBarKind Kind() const { return orientation() == Qt::Horizontal ? sbHorizontal : sbVertical; }
    // The bar keeps the system's thickness across its length.
    void SetKind(TScrollBarKind kind);
    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    int Position() const { return value(); }
    void SetMax(int max) { setMaximum(max); }
    void SetPosition(int position) { setValue(position); }
    int SmallChange() const { return singleStep(); }
    int LargeChange() const { return pageStep(); }

    // The system's scroll bar thickness.
    static int Thickness();

    // Every change of the position, by the user or by the program.
    TNotifyEvent OnChange;
    // The user's actions only.
    TNotifyEvent OnScroll;

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect SliderRect() const;
    // Paints the parts of the bar that region touches; false when the bar
    // must be painted as Qt paints it (pointer over it or a part held).
    bool PaintParts(const QRegion &region);

    // The slider as last painted; invalid until then.
    QRect paintedSlider_;
};

} // namespace vcl
