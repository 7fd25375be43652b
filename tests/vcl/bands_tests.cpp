#include "vcl/bands.h"

#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace vcl;

namespace {

// A tall frame in translucent and opaque lines over a gradient.
void DrawTallFrame(QPainter &painter, const QRect &area)
{
    QLinearGradient gradient(area.topLeft(), area.topRight());
    gradient.setColorAt(0, QColor(240, 240, 240));
    gradient.setColorAt(1, QColor(200, 210, 220));
    painter.fillRect(area, gradient);
    painter.setPen(QColor(0, 0, 0, 15));
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.setPen(QColor(255, 255, 255, 30));
    painter.drawLine(area.topRight(), area.bottomRight());
    painter.setPen(Qt::darkGray);
    painter.drawRect(area.adjusted(1, 1, -2, -2));
}

// A tall frame in translucent and opaque lines over a gradient, and the
// style's own notebook frame: drawn in bands, every pixel as in one pass,
// at one and at two device pixels per pixel, with a clip already set.
TEST(DrawInBands, GivesThePixelsOfOnePass)
{
    const QRect area(3, 22, 425, 391);
    QStyleOptionTabWidgetFrame frame;
    frame.rect = area;
    frame.palette = QApplication::palette();
    frame.state = QStyle::State_Enabled;
    const std::function<void(QPainter &)> drawings[] = {
        [&](QPainter &painter) { DrawTallFrame(painter, area); },
        [&](QPainter &painter) { QApplication::style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter); },
    };
    for (const qreal ratio : {1.0, 2.0}) {
        for (const bool clipped : {false, true}) {
            for (size_t drawing = 0; drawing < std::size(drawings); ++drawing) {
                const auto draw = [&](bool inBands) {
                    QImage image(QSize(440, 420) * ratio, QImage::Format_RGB32);
                    image.setDevicePixelRatio(ratio);
                    image.fill(QColor(90, 120, 150));
                    QPainter painter(&image);
                    if (clipped)
                        painter.setClipRegion(QRegion(0, 0, 440, 420) - QRegion(50, 100, 60, 250));
                    if (inBands)
                        DrawInBands(&painter, area, [&] { drawings[drawing](painter); });
                    else
                        drawings[drawing](painter);
                    return image;
                };
                EXPECT_EQ(draw(true), draw(false)) << "ratio " << ratio << " clipped " << clipped << " drawing "
                                                   << drawing;
            }
        }
    }
}

// A tall frame drawn in bands by a widget, painted through part of itself:
// only the bands the paint reaches are drawn, and they give the pixels of
// one pass there.
class FramePainter : public QWidget {
public:
    bool inBands = true;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect area = rect().adjusted(3, 5, -4, -6);
        const auto draw = [&] { DrawTallFrame(painter, area); };
        if (inBands)
            DrawInBands(&painter, area, draw);
        else
            draw();
    }
};

TEST(DrawInBands, APartialPaintDrawsWhatItReaches)
{
    FramePainter widget;
    widget.resize(120, 400);
    const QRegion parts[] = {QRegion(0, 0, 120, 400), QRegion(0, 150, 120, 31), QRegion(10, 0, 30, 12),
                             QRegion(0, 57, 120, 1) + QRegion(0, 380, 120, 20)};
    for (const QRegion &part : parts) {
        const auto rendered = [&](bool inBands) {
            widget.inBands = inBands;
            QImage image(widget.size(), QImage::Format_RGB32);
            image.fill(QColor(90, 120, 150));
            widget.render(&image, QPoint(), part);
            return image;
        };
        EXPECT_EQ(rendered(true), rendered(false)) << "part at " << part.boundingRect().y();
    }
}

} // namespace
