#include "vcl/image.h"

#include <QPaintEvent>
#include <QPainter>

namespace vcl {

TImage::TImage(QWidget *parent) : TControl<QWidget>(parent)
{
}

gdi::TBitmap &TImage::Picture()
{
    // The caller may leave it empty, showing what lies behind.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    update();
    return picture_;
}

void TImage::SetPicture(const gdi::TBitmap &picture)
{
    picture_.Assign(&picture);
    setAttribute(Qt::WA_OpaquePaintEvent, !picture_.Empty());
    update();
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
