#pragma once
// Decoded pictures of bitmap files, kept between paints only while their
// file keeps its version (checked at every look), so that a cell still shows
// its file as it is on disk when the cell is painted. Of a picture larger
// than what can be seen only its top-left part is decoded; of a file just
// loaded whole (gdi::LoadedPicture) the part is taken from those pixels. A
// file that cannot be decoded is read once per version: what it raised is kept.
#include "platform/gdi/bitmap.h"
#include "platform/gdi/bmpfile.h"
#include "platform/rtl/drives.h"
#include "platform/rtl/recentcache.h"

#include <cstddef>
#include <exception>
#include <string>

class TPictureCache {
public:
    struct Picture {
        gdi::FileVersion version;
        bool spelt = false; // read as its folder spells its name, not as given
        int width = 0, height = 0; // of the whole picture
        gdi::TColor transparent = 0; // its bottom-left colour
        gdi::TBitmap pixels;       // the whole picture or its top-left part
        std::exception_ptr failure; // what decoding it raised, if it failed
    };

    TPictureCache();

    // The picture of the file at system path `path`, found through `hosts`
    // (its folder's host path with the name as given, else as the folder
    // spells it), holding at least its
    // top-left maxWidth x maxHeight pixels. Read again when the file changed.
    // A file that failed to decode raises again what it raised, unread.
    // The `keep` most recently used pictures stay whatever they cost (a
    // screenful). Raises what loading the file raises.
    const Picture &PictureOf(const std::string &path, rtl::FolderHostPaths &hosts, int maxWidth, int maxHeight,
                             std::size_t keep);
    // Bytes of the pictures kept.
    std::size_t Bytes() const { return pictures_.Cost(); }

private:
    rtl::RecentCache<std::string, Picture> pictures_;
};
