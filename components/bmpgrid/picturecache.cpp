#include "components/bmpgrid/picturecache.h"

#include "platform/rtl/errors.h"

#include <algorithm>
#include <cstdint>

namespace {

// Decoded pictures kept beyond those on screen: a dozen pages of glyphs to
// scroll back to.
constexpr size_t kPictureBudget = 256 << 10;
// What a kept picture costs besides its pixels.
constexpr size_t kPictureOverhead = 256;

// The file's version now, where it was read: at host, or else (or only,
// when it was read as its folder spells it) as its folder spells its name.
bool FileVersionOf(const std::string &path, const std::string &host, bool spelt, rtl::FolderHostPaths &hosts,
                   gdi::FileVersion &version)
{
    if (!spelt && gdi::BmpFileVersion(host, version))
        return true;
    const std::string other = hosts.SpeltHostPathOf(path);
    return (spelt || other != host) && gdi::BmpFileVersion(other, version);
}

} // namespace

TPictureCache::TPictureCache() : pictures_(kPictureBudget) {}

const TPictureCache::Picture &TPictureCache::PictureOf(const std::string &path, rtl::FolderHostPaths &hosts,
                                                       int maxWidth, int maxHeight, std::size_t keep)
{
    const std::string host = hosts.HostPathOf(path);
    if (const Picture *kept = pictures_.Find(path)) {
        gdi::FileVersion now;
        const bool same = FileVersionOf(path, host, kept->spelt, hosts, now) && now == kept->version;
        if (same && kept->failure)
            std::rethrow_exception(kept->failure);
        const bool enough = kept->pixels.Width() >= std::min(kept->width, maxWidth) &&
                            kept->pixels.Height() >= std::min(kept->height, maxHeight);
        if (same && enough)
            return *kept;
        pictures_.Erase(path);
    }
    // Read as loading the file reads it, so that a failure reports the same.
    gdi::FileVersion version;
    bool spelt = false;
    gdi::BmpPart part;
    // The file just loaded whole, as the glyph taken from the list is: its
    // part comes from those pixels, unread.
    if (const QImage loaded = gdi::LoadedPicture(host, version); !loaded.isNull()) {
        part = gdi::BmpPartOf(loaded, maxWidth, maxHeight);
    } else {
        try {
            try {
                part = gdi::ReadBmpPart(host, path, maxWidth, maxHeight, version);
            } catch (const rtl::Exception &) {
                const std::string other = hosts.SpeltHostPathOf(path);
                if (version.size >= 0 || other == host)
                    throw; // opened there: what it raised is the file's
                spelt = true;
                part = gdi::ReadBmpPart(other, path, maxWidth, maxHeight, version);
            }
        } catch (const gdi::EBmpNoMemory &) {
            throw; // memory may be there next time
        } catch (const rtl::EInvalidGraphic &) {
            // The bytes of this version will not decode: no need to read them again.
            if (version.size >= 0) {
                Picture &failed = pictures_.Put(path, kPictureOverhead, keep);
                failed.version = version;
                failed.spelt = spelt;
                failed.width = failed.height = 0;
                failed.pixels.SetImage(QImage());
                failed.failure = std::current_exception();
            }
            throw;
        }
    }
    Picture &picture = pictures_.Put(path, size_t(part.pixels.sizeInBytes()) + kPictureOverhead, keep);
    picture.version = version;
    picture.spelt = spelt;
    picture.width = part.width;
    picture.height = part.height;
    picture.transparent = gdi::FromQRgb(part.bottomLeft);
    picture.pixels.SetImage(part.pixels);
    picture.failure = nullptr;
    return picture;
}
