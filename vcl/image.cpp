#include "vcl/image.h"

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

void TImage::paintEvent(QPaintEvent *)
{
    if (picture_.Empty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect(), picture_.Image());
}

} // namespace vcl
