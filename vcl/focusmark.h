#pragma once
// The keyboard focus mark every control draws: a ring of two pixels, black
// outside and white inside, so one of its lines stands out at 3 : 1 or more
// against any colour around or under it. The ink that contrasts with one
// colour serves marks drawn on a known colour.
#include <QColor>
#include <QPainter>
#include <QRect>

namespace vcl {

// The relative luminance of a colour, 0 (black) to 1 (white), as contrast
// ratios are measured.
double Luminance(const QColor &color);
// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
double ContrastRatio(const QColor &a, const QColor &b);
// Black or white, whichever contrasts more with background.
QColor ContrastingInk(const QColor &background);

// The ring along the inside of rect.
void DrawFocusRing(QPainter &painter, const QRect &rect);

} // namespace vcl
