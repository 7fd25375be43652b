#include "vcl/image.h"

#include <QPaintEvent>
#include <QPainter>

namespace vcl {

TImage::TImage(QWidget *parent) : TControl<QWidget>(parent)
{
}

gdi::TBitmap &TImage::Picture()
{
    update();
    return picture_;
}

// On a screen of more device pixels the picture is stretched at 1x first, so
// each of its pixels there becomes a whole block of device pixels.
void TImage::paintEvent(QPaintEvent *event)
{
    if (picture_.Empty())
        return;
    QPainter painter(this);
    if (painter.deviceTransform().isScaling()) {
        QImage shown(size(), QImage::Format_RGB32);
        QPainter(&shown).drawImage(shown.rect(), picture_.Image());
        presenter_.Present(painter, shown, event->region());
        return;
    }
    painter.drawImage(rect(), picture_.Image());
}

} // namespace vcl
