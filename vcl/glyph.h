#pragma once
// A button's glyph: one bitmap holding 1 to 4 images side by side (up,
// disabled, clicked, down). The bitmap's bottom-left pixel colour is
// transparent in every image.
#include "platform/gdi/bitmap.h"

#include <QIcon>
#include <QImage>

namespace vcl {

class TButtonGlyph {
public:
    gdi::TBitmap &Bitmap() { return bitmap_; }
    const gdi::TBitmap &Bitmap() const { return bitmap_; }
    int NumGlyphs() const { return numGlyphs_; }
    // Values outside 1 to 4 are brought into that range.
    void SetNumGlyphs(int count);

    // Image index (0 up, 1 disabled, 2 clicked, 3 down) with the transparent
    // colour made transparent; null when the glyph is empty or has no such
    // image.
    QImage Image(int index) const;
    // Up (or clicked, while pressed) as Normal/Off, disabled as Disabled,
    // down as On; missing images fall back to the up image, and a missing
    // disabled image to Qt's own disabled rendering of it. Built once per
    // picture and look, then shared.
    QIcon Icon(bool pressed = false) const;
    // Size of one image.
    QSize ImageSize() const;

private:
    QIcon BuildIcon(bool pressed) const;

    gdi::TBitmap bitmap_;
    int numGlyphs_ = 1;
};

} // namespace vcl
