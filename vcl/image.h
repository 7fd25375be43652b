#pragma once
// An image control that draws its picture stretched to its own size, nearest
// neighbour, so a glyph is shown magnified by whole pixels.
#include "vcl/control.h"
#include "vcl/present.h"
#include "platform/gdi/bitmap.h"

#include <QWidget>

namespace vcl {

class TImage : public TControl<QWidget> {
    Q_OBJECT
public:
    explicit TImage(QWidget *parent = nullptr);

    // The owner loads or assigns into the picture; taking it schedules a
    // repaint, and every repaint draws what it holds then.
    gdi::TBitmap &Picture();
    // Takes picture's pixels (shared) and repaints. A picture covers the whole
    // control, so what lies behind it need not be painted.
    void SetPicture(const gdi::TBitmap &picture);
    const gdi::TBitmap &Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    gdi::TBitmap picture_;
    TSurfacePresenter presenter_;
};

} // namespace vcl
