#pragma once
#include "platform/api.h"
// Windows bitmap files: our own reader (every common variant, every size and
// run checked) and a writer of standard uncompressed files.
#include "platform/rtl/errors.h"

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

namespace gdi {

// The failures below that a host program is told apart from the rest
// (gdi_last_error): no file at the path, a picture beyond the size limits,
// no memory for its pixels.
class PICTAVO_PLATFORM_API EBmpFileNotFound : public rtl::EInOutError { using EInOutError::EInOutError; };
class PICTAVO_PLATFORM_API EBmpTooLarge : public rtl::EInvalidGraphic { using EInvalidGraphic::EInvalidGraphic; };
class PICTAVO_PLATFORM_API EBmpNoMemory : public rtl::EInvalidGraphic { using EInvalidGraphic::EInvalidGraphic; };

// Decodes a BMP file's bytes into a Format_RGB32 image: core, info, V2-V5 and
// OS/2 2.x headers; 1/4/8/16/24/32 bits; RLE4, RLE8, bit fields; top-down.
// Raises rtl::EInvalidGraphic naming `name` and what is wrong; never reads out
// of bounds. Policies: a palette index past the colour table is an error;
// pixels an RLE stream skips are index 0; an RLE run may cover the row's
// padding (those pixels are dropped) but not more; the pixels start at
// bfOffBits, which must lie after the headers and colour table.
PICTAVO_PLATFORM_API QImage DecodeBmp(const uint8_t *data, size_t size, const std::string &name);
inline QImage DecodeBmp(const std::vector<uint8_t> &bytes, const std::string &name)
{
    return DecodeBmp(bytes.data(), bytes.size(), name);
}

// The top-left part of a file's picture, for a picture shown at its natural
// size of which no more than that part can be seen: at most maxWidth x
// maxHeight pixels (at least 1 x 1) are decoded and kept, with the size of
// the whole picture and its bottom-left pixel. The file is checked as
// DecodeBmp checks it and fails where DecodeBmp fails.
struct BmpPart {
    QImage pixels;
    int width = 0;
    int height = 0;
    QRgb bottomLeft = 0;
};
PICTAVO_PLATFORM_API BmpPart DecodeBmpPart(const uint8_t *data, size_t size, const std::string &name, int maxWidth, int maxHeight);
inline BmpPart DecodeBmpPart(const std::vector<uint8_t> &bytes, const std::string &name, int maxWidth, int maxHeight)
{
    return DecodeBmpPart(bytes.data(), bytes.size(), name, maxWidth, maxHeight);
}

// The same part of a picture already decoded whole (Format_RGB32): shares
// the picture when the part is all of it, else copies only the part.
PICTAVO_PLATFORM_API BmpPart BmpPartOf(const QImage &picture, int maxWidth, int maxHeight);

// Encodes a non-empty image as an uncompressed BITMAPINFOHEADER file: 4 bits
// per pixel when it has at most 16 colours, 8 bits up to 256, else 24 bits.
// Raises rtl::EInvalidGraphic for an empty image or one larger than the
// reader accepts (32767 pixels a side, 256 MiB of pixels).
PICTAVO_PLATFORM_API std::vector<uint8_t> EncodeBmp(const QImage &image);

// Host-path file helpers: read a file's bytes for decoding (rtl::EInOutError
// on failure, EBmpFileNotFound when there is no file, EBmpTooLarge past
// 1 GiB) and replace a file as rtl::ReplaceHostFile does (it stays the user's
// file: owner, mode and links kept; never half-written by a full disk).
// The headers are read first and the rest only as far as decoding can use
// it: nothing more when they already show the file cannot be decoded (the
// bytes read fail to decode as the whole file would), nothing past an
// uncompressed picture's pixels. The bytes decode as the whole file does.
PICTAVO_PLATFORM_API std::vector<uint8_t> ReadBmpFile(const std::string &hostPath);
// How many of a file's first bytes ReadBmpFile reads, from the first
// kBmpHeadBytes of them (all when it is shorter) and the file's size.
constexpr size_t kBmpHeadBytes = 14 + 124;
PICTAVO_PLATFORM_API uint64_t BmpBytesToRead(const uint8_t *head, size_t headSize, uint64_t fileSize);

// Which version of a file was read: taken from the opened file before its
// bytes, so that a change while reading makes a later look differ. The
// change time is in it because a rewrite may keep size and modification time
// (cp -p, touch -r), and nobody can set the change time back.
struct FileVersion {
    int64_t device = 0, inode = 0, size = -1, modified = 0, changed = 0; // times in ns
    friend bool operator==(const FileVersion &a, const FileVersion &b)
    {
        return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modified == b.modified &&
               a.changed == b.changed;
    }
};
PICTAVO_PLATFORM_API std::vector<uint8_t> ReadBmpFile(const std::string &hostPath, FileVersion &version);
// Reads and decodes a file as DecodeBmp(ReadBmpFile(hostPath), name) does:
// the same picture, the same failures. An uncompressed picture's rows go
// from the file straight into the picture, so no copy of the file is held.
PICTAVO_PLATFORM_API QImage ReadBmp(const std::string &hostPath, const std::string &name, FileVersion &version);
// Reads a file's top-left part as DecodeBmpPart(ReadBmpFile(hostPath,
// version), name, maxWidth, maxHeight) does: the same part, the same
// failures. Of an uncompressed picture larger than the part, only the rows
// the part shows and the bottom row are read, each as far as the part's
// width, unless a palette index could miss the colour table.
PICTAVO_PLATFORM_API BmpPart ReadBmpPart(const std::string &hostPath, const std::string &name, int maxWidth,
                                         int maxHeight, FileVersion &version);
// The version of the regular file at the path now; false when there is none.
PICTAVO_PLATFORM_API bool BmpFileVersion(const std::string &hostPath, FileVersion &version);
PICTAVO_PLATFORM_API void WriteBmpFile(const std::string &hostPath, const QImage &image);

} // namespace gdi
