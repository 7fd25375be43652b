#pragma once
// Decoded pictures of bitmap files, kept between paints only while their
// file keeps its version (checked at every look), so that a cell still shows
// its file as it is on disk when the cell is painted. Of a picture larger
// than what can be seen only its top-left part is decoded.
#include "platform/gdi/bitmap.h"
#include "platform/gdi/bmpfile.h"
#include "platform/rtl/recentcache.h"

#include <cstddef>
#include <string>

class TPictureCache {
public:
    struct Picture {
        gdi::FileVersion version;
        int width = 0, height = 0; // of the whole picture
        gdi::TColor transparent = 0; // its bottom-left colour
        gdi::TBitmap pixels;       // the whole picture or its top-left part
    };

    TPictureCache();

    // The picture of the file at system path `path`, whose host path is
    // `host` (or, should that fail, the path's own), holding at least its
    // top-left maxWidth x maxHeight pixels. Read again when the file changed.
    // The `keep` most recently used pictures stay whatever they cost (a
    // screenful). Raises what loading the file raises.
    const Picture &PictureOf(const std::string &path, const std::string &host, int maxWidth, int maxHeight,
                             std::size_t keep);
    // Bytes of the pictures kept.
    std::size_t Bytes() const { return pictures_.Cost(); }

private:
    rtl::RecentCache<std::string, Picture> pictures_;
};
