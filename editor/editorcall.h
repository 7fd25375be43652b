#pragma once
// What one call of the entry shares between the window and its pages. The
// entry creates it before the window and destroys it after the window;
// nothing in it outlives the call.
#include "platform/gdi/bitmap.h"

#include <cstdint>
#include <string>

class EditorCall {
public:
    // What OK returns: the incoming glyph first, then every glyph taken.
    gdi::TBitmap ResultBitmap;
    // The glyph list's directory, a system path.
    std::string GlyphDir;

    // A handle of ResultBitmap's picture that nothing in the library refers
    // to, so never the incoming one; 0 when it is empty. The caller owns it.
    uint16_t DetachResult();
};
