#pragma once
// Qt's raster engine hands a translucent fill or line of more than about a
// hundred scanlines to its thread pool in pieces and waits for them: on a
// busy machine the wake-ups cost far more than the pixels, and a tall frame
// of the style pays them with every paint. Drawn in bands of few enough
// device rows through a clip, the same pixels stay on this thread.
#include <QPainter>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRect>
#include <algorithm>
#include <cmath>

namespace vcl {

// Runs draw once for each band of area (its whole width, a few rows high)
// with the painter clipped to that band; once without a clip when area is
// low enough anyway.
template <class Draw>
void DrawInBands(QPainter *painter, const QRect &area, Draw &&draw)
{
    // Qt splits a fill from 96 spans on; two edges of a band and its top
    // and bottom rows stay below that.
    constexpr int kBandDeviceRows = 32;
    // A style may put a device row or column just outside the rectangle it
    // was given; the outer bands reach this far beyond it.
    constexpr int kOverhang = 2;
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1;
    const int rows = std::max(1, int(kBandDeviceRows / std::ceil(std::max<qreal>(ratio, 1))) - kOverhang);
    const QTransform &transform = painter->transform();
    if (area.height() <= rows || transform.isScaling() || transform.isRotating()) {
        draw();
        return;
    }
    // Only the rows this paint can change: a small update of a tall control
    // draws a band or two, not all of them.
    QRect reach = area;
    if (const QPaintEngine *engine = painter->paintEngine(); engine && !engine->systemClip().isEmpty())
        reach &= painter->deviceTransform().inverted().mapRect(engine->systemClip().boundingRect());
    if (painter->hasClipping())
        reach &= painter->clipBoundingRect().toAlignedRect();
    for (int top = reach.top(); top <= reach.bottom(); top += rows) {
        const int first = top == area.top() ? top - kOverhang : top;
        const int last = top + rows > area.bottom() ? area.bottom() + kOverhang : top + rows - 1;
        painter->save();
        painter->setClipRect(QRect(QPoint(area.left() - kOverhang, first), QPoint(area.right() + kOverhang, last)),
                             Qt::IntersectClip);
        draw();
        painter->restore();
    }
}

} // namespace vcl
