#include "components/bmpgrid/picturecache.h"

#include "platform/rtl/drives.h"
#include "platform/rtl/errors.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Decoded pictures kept beyond those on screen: a dozen pages of glyphs to
// scroll back to.
constexpr size_t kPictureBudget = 256 << 10;
// What a kept picture costs besides its pixels.
constexpr size_t kPictureOverhead = 256;

// The file's version at host, or else at the path's own host path.
bool FileVersionOf(const std::string &path, const std::string &host, gdi::FileVersion &version)
{
    if (gdi::BmpFileVersion(host, version))
        return true;
    const std::string whole = rtl::ToHostPath(path);
    return whole != host && gdi::BmpFileVersion(whole, version);
}

} // namespace

TPictureCache::TPictureCache() : pictures_(kPictureBudget) {}

const TPictureCache::Picture &TPictureCache::PictureOf(const std::string &path, const std::string &host,
                                                       int maxWidth, int maxHeight, std::size_t keep)
{
    if (const Picture *kept = pictures_.Find(path)) {
        gdi::FileVersion now;
        const bool same = FileVersionOf(path, host, now) && now == kept->version;
        const bool enough = kept->pixels.Width() >= std::min(kept->width, maxWidth) &&
                            kept->pixels.Height() >= std::min(kept->height, maxHeight);
        if (same && enough)
            return *kept;
        pictures_.Erase(path);
    }
    // Read as loading the file reads it, so that a failure reports the same.
    gdi::FileVersion version;
    std::vector<uint8_t> bytes;
    try {
        bytes = gdi::ReadBmpFile(host, version);
    } catch (const rtl::Exception &) {
        const std::string whole = rtl::ToHostPath(path);
        if (whole == host)
            throw;
        bytes = gdi::ReadBmpFile(whole, version);
    }
    const gdi::BmpPart part = gdi::DecodeBmpPart(bytes, path, maxWidth, maxHeight);
    Picture &picture = pictures_.Put(path, size_t(part.pixels.sizeInBytes()) + kPictureOverhead, keep);
    picture.version = version;
    picture.width = part.width;
    picture.height = part.height;
    picture.transparent = gdi::FromQRgb(part.bottomLeft);
    picture.pixels.SetImage(part.pixels);
    return picture;
}
