/*
 * Measures how strongly two colours contrast, picks black or white ink by that measure, and draws
 * the two-line focus ring. The ring uses fixed colours and needs none of the measuring.
 */
#include "vcl/focusmark.h"

#include <algorithm>
#include <cmath>

namespace vcl {

namespace {

// Undoes the sRGB curve for a channel from 0 to 1; 0.5 becomes about 0.214.
double Linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double Luminance(const QColor &color)
{
    return 0.2126 * Linear(color.redF()) + 0.7152 * Linear(color.greenF()) + 0.0722 * Linear(color.blueF());
}

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ContrastingInk(const QColor &background)
{
    // Equal ratios go to black. Mid grey (128, 128, 128) gives about 5.3 against black and 3.9
    // against white, so black.
    return ContrastRatio(background, Qt::black) >= ContrastRatio(background, Qt::white) ? QColor(Qt::black)
                                                                                         : QColor(Qt::white);
}

void DrawFocusRing(QPainter &painter, const QRect &rect)
{
    // At 4 pixels the inner frame is still 2 wide; much smaller and it would vanish.
    if (rect.width() < 4 || rect.height() < 4)
        return;
    // Filled strips, not pen lines, so the ring keeps whole logical pixels
    // at every device pixel ratio.
    const auto frame = [&painter](const QRect &r, const QColor &color) {
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), color);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), color);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), color);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), color);
    };
    painter.save();
    // The caller's painter may be set to another mode, which would change the ring's colours;
    // restore gives it back.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    frame(rect, Qt::black);
    frame(rect.adjusted(1, 1, -1, -1), Qt::white);
    painter.restore();
}

} // namespace vcl
