#pragma once
// A paint box that presents a retained surface bitmap. Its canvas draws into
// that bitmap and schedules a repaint; Qt's paint events only show it. The
// owner's own redraw (OnPaint) runs when the owner calls it, and by the paint
// box only when the surface is first shown or has changed size.
#include "vcl/control.h"
#include "vcl/present.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"

#include <QRegion>
#include <QWidget>
#include <functional>

namespace vcl {

using TMouseEvent =
    std::function<void(TObject *Sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject *Sender, TShiftState shift, int x, int y)>;

class TPaintBox : public TControl<QWidget> {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget *parent = nullptr);

    // The surface is kept at the control's size (old pixels stay at 0,0, new
    // ones take the control's colour).
    gdi::TCanvas &Canvas();
    const gdi::TBitmap &Surface() const { return surface_; }

    // While a batch lasts, drawing on the canvas only notes the change; when
    // the outermost batch ends the box shows it at once, as a redraw straight
    // onto the screen, rather than at the event loop's next pass. Batches nest.
    // A batch ended with now false leaves its repaint to the window's next
    // paint pass, which another box's EndDraw starts at once: two boxes shown
    // in one pass.
    void BeginDraw() { ++batches_; }
    void EndDraw(bool now = true);
    // Notes that what was drawn in the batch since the last drawing noted
    // lies within part and the other parts noted with it. A batch whose every
    // drawing was noted shows only the parts noted (the whole box if they
    // hold none of its pixels); any other batch the whole box.
    void DrewOnlyIn(const QRect &part);
    // Whether the outermost batch has drawn anything yet.
    bool DrawnInBatch() const { return drawnInBatch_; }
    // The owner redrew what the surface already holds: it is shown again as
    // if drawn anew (within a batch, when the batch ends).
    void ShowAgain();

    TNotifyEvent OnPaint;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void FitSurface();
    // Schedules the repaint of the box's uncovered part within part (all of
    // it when part is empty), or paints it now.
    void UpdateUncovered(bool now, const QRegion &part = QRegion());
    void RaiseButtonEvent(const TMouseEvent &handler, QMouseEvent *event);

    gdi::TBitmap surface_;
    TSurfacePresenter presenter_;
    QSize shownSize_{-1, -1};
    bool presenting_ = false;
    int batches_ = 0;
    bool drawnInBatch_ = false;
    bool unnoted_ = false; // drawn in the batch since the last DrewOnlyIn
    QRegion drawnPart_;     // the parts noted in the batch
};

// Button and shift state of a Qt mouse event in the class library's terms.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
bool MouseButtonOf(Qt::MouseButton qtButton, TMouseButton &button);

} // namespace vcl
