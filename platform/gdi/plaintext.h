#pragma once
// The canvas's TextRect for plain names, without Qt laying out each text anew.
// Qt shapes every text it draws, which costs more than the pixels of a short
// name; a grid paging through thousands of names pays it for each. For
// printable ASCII in one font, Qt's layout of a text is that of its neighbour
// pairs, and its unsmoothed glyphs are the same pixels wherever they stand
// but for their place within a pixel. Both are learned from Qt as they are
// needed and kept per font, and each name is put together from them.
#include "platform/api.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/geometry.h"

#include <string>

namespace gdi {

// Draws what canvas.TextRect(rect, x, y, text) would, pixel for pixel, and
// returns true; returns false having drawn nothing for a text it cannot
// vouch for (other characters, a ligature, a font or setting whose pixels it
// has not been shown to match, or a canvas that reports its changes), which
// is then drawn through Qt. TextRect takes this way first.
PICTAVO_PLATFORM_API bool PlainTextRect(TCanvas &canvas, const TRect &rect, int x, int y, const std::string &text);

} // namespace gdi
