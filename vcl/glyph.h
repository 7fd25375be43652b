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
    // Up as Normal/Off, disabled as Disabled, clicked as Active, down as On;
    // missing images are left to Qt's own rendering of the up image.
    QIcon Icon() const;
    // Size of one image.
    QSize ImageSize() const;

private:
    gdi::TBitmap bitmap_;
    int numGlyphs_ = 1;
};

} // namespace vcl
