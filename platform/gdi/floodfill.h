#pragma once
// The region a surface or border flood fill covers.
#include "platform/gdi/raster.h"

#include <QImage>
#include <functional>

namespace gdi::raster {

// Hands `paint` the 4-connected region around (x, y) of pixels equal to
// `match` (surface) or different from it (border), as maximal row runs, each
// once; nothing when (x, y) lies outside or does not belong. Scanline with an
// explicit stack, never recursive. A run may be painted as soon as it is
// handed over: the search never reads a pixel of a run it has handed over, so
// the result is that of finding the whole region first.
void FloodRegion(const QImage &image, int x, int y, QRgb match, bool surface,
                 const std::function<void(const Span &)> &paint);

} // namespace gdi::raster
