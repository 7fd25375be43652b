#include "platform/gdi/bmpfile.h"

#include "platform/gdi/handles.h"
#include "platform/gdi/pixelrows.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/hostfile.h"

#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace gdi {

namespace {

constexpr size_t kFileHeaderSize = 14;
// The file header and the longest bitmap header (V5).
constexpr size_t kMaxHeadersSize = kBmpHeadBytes;
// The most that may follow the headers before the pixels: masks and a full table.
constexpr size_t kMaxTableSize = 12 + 256 * 4;
constexpr uint32_t kOpaque = 0xff000000u;

enum Compression : uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };

uint16_t Word(const uint8_t *p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Dword(const uint8_t *p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Everything the pixel decoders need, taken from the headers and checked.
struct Layout {
    int64_t width = 0;
    int64_t height = 0; // always positive; topDown keeps the sign
    bool topDown = false;
    unsigned bpp = 0;
    uint32_t compression = BI_RGB;
    uint32_t masks[3] = {0, 0, 0}; // red, green, blue
    // Palette as opaque RGB32; an index at or past `colours` is an error, so
    // those entries stay 0 (no opaque bit) and the decoders detect them by it.
    uint32_t lut[256] = {};
    unsigned colours = 0;
};

size_t ReadAt(int fd, const std::string &hostPath, uint8_t *into, size_t size, off_t at);

class Decoder {
public:
    Decoder(const uint8_t *data, size_t size, const std::string &name) : data_(data), size_(size), name_(name) {}

    QImage Run()
    {
        ReadHeaders();
        return Whole();
    }

    // How many of a file's first bytes decoding can use, from its first
    // bytes (data_, at least kMaxHeadersSize of them unless the file is
    // shorter). Headers that already fail: just those, which fail the same
    // way. An uncompressed picture: up to the end of its pixels, where the
    // headers and colour table are sure to lie within. Anything else: all.
    uint64_t UsefulLength(uint64_t fileSize)
    {
        try {
            ReadFrame();
        } catch (const rtl::EInvalidGraphic &) {
            return size_; // decoding these bytes raises it again, for the caller
        }
        if (Rle())
            return fileSize;
        const uint64_t pixels = uint64_t(Stride() * layout_.height);
        return std::min(fileSize, std::max<uint64_t>(offset_, kMaxHeadersSize + kMaxTableSize) + pixels);
    }

    // The whole picture, with data_ holding the file's first bytes (at least
    // kMaxHeadersSize + kMaxTableSize unless the file is shorter) and size_
    // the file's size: an uncompressed picture's rows are read from fd
    // straight into the picture, a chunk at a time; null for a compressed
    // one, which needs the file's bytes.
    QImage RunStreamed(int fd, const std::string &hostPath)
    {
        ReadHeaders();
        if (Rle())
            return QImage();
        if (uint64_t(Stride() * layout_.height) > size_ - offset_)
            Fail("pixel data truncated");
        QImage image(int(layout_.width), int(layout_.height), QImage::Format_RGB32);
        if (image.isNull())
            Fail<EBmpNoMemory>("not enough memory for the picture");
        const int64_t stride = Stride();
        const int64_t chunkRows = std::max<int64_t>(1, (int64_t(1) << 20) / stride);
        // Not zeroed first: every byte is read before it is used.
        std::unique_ptr<uint8_t[]> chunk(new uint8_t[size_t(std::min(chunkRows, layout_.height) * stride)]);
        int64_t first = 0, count = 0; // the rows in chunk
        DecodeRows(
            [&](int64_t row) {
                if (row >= first + count) {
                    first = row;
                    count = std::min(chunkRows, layout_.height - row);
                    const size_t bytes = size_t(count * stride);
                    if (ReadAt(fd, hostPath, chunk.get(), bytes, off_t(offset_ + uint64_t(row * stride))) < bytes)
                        Fail("pixel data truncated"); // the file shrank while we read it
                }
                return chunk.get() + (row - first) * stride;
            },
            image);
        return image;
    }

    BmpPart RunPart(int maxWidth, int maxHeight)
    {
        ReadHeaders();
        BmpPart part;
        part.width = int(layout_.width);
        part.height = int(layout_.height);
        const int64_t width = std::clamp<int64_t>(maxWidth, 1, layout_.width);
        const int64_t height = std::clamp<int64_t>(maxHeight, 1, layout_.height);
        if (width == layout_.width && height == layout_.height) {
            part.pixels = Whole();
            part.bottomLeft = part.pixels.pixel(0, part.height - 1);
        } else if (Rle()) {
            // The stream is followed from its start, keeping only what falls
            // inside the part.
            part.pixels = QImage(int(width), int(height), QImage::Format_RGB32);
            if (part.pixels.isNull())
                Fail<EBmpNoMemory>("not enough memory for the picture");
            part.bottomLeft = DecodeRle(data_ + offset_, size_ - offset_, part.pixels);
        } else {
            if (uint64_t(Stride() * layout_.height) > size_ - offset_)
                Fail("pixel data truncated");
            part.pixels = QImage(int(width), int(height), QImage::Format_RGB32);
            if (part.pixels.isNull())
                Fail<EBmpNoMemory>("not enough memory for the picture");
            part.bottomLeft = DecodePartRows(RowsFrom(data_ + offset_), part.pixels);
        }
        return part;
    }

    // The top-left part with data_ holding the file's first bytes (as for
    // RunStreamed) and size_ the file's size: of an uncompressed picture
    // only the rows the part shows and the bottom row are read from fd, each
    // as far as the part's width. A null part when the rows cannot be read
    // alone: a compressed picture, a palette that some index may miss (that
    // fails wherever it is), or a part that is the whole picture.
    BmpPart RunPartStreamed(int fd, const std::string &hostPath, int maxWidth, int maxHeight)
    {
        ReadHeaders();
        const int64_t width = std::clamp<int64_t>(maxWidth, 1, layout_.width);
        const int64_t height = std::clamp<int64_t>(maxHeight, 1, layout_.height);
        if (Rle() || PaletteMayMiss() || (width == layout_.width && height == layout_.height))
            return BmpPart();
        if (uint64_t(Stride() * layout_.height) > size_ - offset_)
            Fail("pixel data truncated");
        BmpPart part;
        part.width = int(layout_.width);
        part.height = int(layout_.height);
        part.pixels = QImage(int(width), int(height), QImage::Format_RGB32);
        if (part.pixels.isNull())
            Fail<EBmpNoMemory>("not enough memory for the picture");
        const int64_t stride = Stride();
        const size_t used = size_t((width * layout_.bpp + 7) / 8);
        // Rows the part shows one after another are read together when the
        // part spans them whole: nothing lies between them but padding.
        const int64_t firstShown = layout_.topDown ? 0 : layout_.height - height;
        const int64_t blockRows =
            stride - int64_t(used) < 4 ? std::max<int64_t>(1, (int64_t(1) << 18) / stride) : 1;
        std::unique_ptr<uint8_t[]> block(new uint8_t[size_t((blockRows - 1) * stride) + used]);
        int64_t first = 0, count = 0; // the rows in block
        part.bottomLeft = DecodePartRows(
            [&](int64_t at) {
                if (at < first || at >= first + count) {
                    const bool shown = at >= firstShown && at < firstShown + height;
                    first = at;
                    count = shown ? std::min(blockRows, firstShown + height - at) : 1;
                    const size_t bytes = size_t((count - 1) * stride) + used;
                    if (ReadAt(fd, hostPath, block.get(), bytes, off_t(offset_ + uint64_t(at * stride))) < bytes)
                        Fail("pixel data truncated"); // the file shrank while we read it
                }
                return block.get() + (at - first) * stride;
            },
            part.pixels);
        return part;
    }

private:
    // Whether a palette index in the pixels can lie past the colour table.
    bool PaletteMayMiss() const { return layout_.bpp <= 8 && layout_.colours < (1u << layout_.bpp); }

    QImage Whole() const
    {
        const uint8_t *pixels = data_ + offset_;
        const size_t available = size_ - offset_;
        // Checked before allocating, so a short file cannot claim a huge picture.
        if (!Rle() && uint64_t(Stride() * layout_.height) > available)
            Fail("pixel data truncated");
        QImage image(int(layout_.width), int(layout_.height), QImage::Format_RGB32);
        if (image.isNull())
            Fail<EBmpNoMemory>("not enough memory for the picture");
        if (Rle())
            DecodeRle(pixels, available, image);
        else
            DecodeRows(RowsFrom(pixels), image);
        return image;
    }

    template <class Error = rtl::EInvalidGraphic>
    [[noreturn]] void Fail(const std::string &what) const { throw Error(name_ + ": " + what); }

    void Need(size_t end, const char *what) const
    {
        if (end > size_)
            Fail(what);
    }

    // The file and bitmap headers: kind, size within the limits, depth and
    // compression. Needs no more than the first kMaxHeadersSize bytes.
    void ReadFrame()
    {
        Need(kFileHeaderSize + 4, "file too short for a bitmap header");
        if (data_[0] != 'B' || data_[1] != 'M')
            Fail("not a bitmap file (no \"BM\" signature)");
        offset_ = Dword(data_ + 10);
        const uint32_t headerSize = Dword(data_ + kFileHeaderSize);
        const uint8_t *h = data_ + kFileHeaderSize;
        // 12: OS/2 1.x core header. 40, 52, 56, 108, 124: Windows info header
        // and its extensions. Any other size from 16 to 64 is an OS/2 2.x
        // header, whose fields are the info header's as far as it reaches.
        const bool core = headerSize == 12;
        const bool windows = headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 || headerSize == 124;
        const bool os2 = !windows && headerSize >= 16 && headerSize <= 64;
        if (!core && !windows && !os2)
            Fail("unknown bitmap header size " + std::to_string(headerSize));
        Need(kFileHeaderSize + headerSize, "bitmap header truncated");

        unsigned planes;
        if (core) {
            layout_.width = Word(h + 4);
            layout_.height = Word(h + 6);
            planes = Word(h + 8);
            layout_.bpp = Word(h + 10);
        } else {
            uint8_t info[40] = {};
            std::memcpy(info, h, std::min<size_t>(headerSize, sizeof info));
            layout_.width = int32_t(Dword(info + 4));
            layout_.height = int32_t(Dword(info + 8));
            planes = Word(info + 12);
            layout_.bpp = Word(info + 14);
            layout_.compression = Dword(info + 16);
            clrUsed_ = Dword(info + 32);
        }
        if (layout_.height < 0) {
            layout_.topDown = true;
            layout_.height = -layout_.height;
        }
        if (planes != 1)
            Fail("plane count " + std::to_string(planes) + " is not 1");
        if (layout_.width <= 0 || layout_.height == 0)
            Fail("width or height is zero or negative");
        if (!WithinBitmapLimits(layout_.width, layout_.height))
            Fail<EBmpTooLarge>("picture too large (" + std::to_string(layout_.width) + " x " + std::to_string(layout_.height) + ")");
        CheckFormat(core, os2);
        headerSize_ = headerSize;
        core_ = core;
    }

    void ReadHeaders()
    {
        ReadFrame();
        const bool core = core_;
        size_t table = kFileHeaderSize + headerSize_;
        if (layout_.compression == BI_BITFIELDS) {
            // After a 40-byte header the masks follow it; longer headers hold them.
            const size_t at = kFileHeaderSize + 40;
            if (headerSize_ == 40)
                table += 12;
            Need(at + 12, "colour masks truncated");
            for (int i = 0; i < 3; ++i)
                layout_.masks[i] = Dword(data_ + at + 4 * i);
        } else if (layout_.bpp == 16) {
            layout_.masks[0] = 0x7c00;
            layout_.masks[1] = 0x03e0;
            layout_.masks[2] = 0x001f;
        }
        if (layout_.bpp <= 8) {
            // Entries past what the depth can index are never used: not read.
            const unsigned full = 1u << layout_.bpp;
            layout_.colours = clrUsed_ && clrUsed_ < full ? clrUsed_ : full;
            const size_t entry = core ? 3 : 4;
            Need(table + layout_.colours * entry, "colour table truncated");
            for (unsigned i = 0; i < layout_.colours; ++i) {
                const uint8_t *c = data_ + table + i * entry;
                layout_.lut[i] = kOpaque | uint32_t(c[2]) << 16 | uint32_t(c[1]) << 8 | c[0];
            }
            table += layout_.colours * entry;
        }
        if (offset_ < table || offset_ >= size_)
            Fail("pixel data offset " + std::to_string(offset_) + " lies outside the file or inside the headers");
    }

    void CheckFormat(bool core, bool os2) const
    {
        const unsigned bpp = layout_.bpp;
        const uint32_t c = layout_.compression;
        if (core && bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24)
            Fail("unsupported bit depth " + std::to_string(bpp));
        if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
            Fail("unsupported bit depth " + std::to_string(bpp));
        if (!os2 && (c == 4 || c == 5))
            Fail(c == 4 ? "JPEG-compressed bitmaps are not supported" : "PNG-compressed bitmaps are not supported");
        // OS/2 2.x gives 3 and 4 other meanings (Huffman, RLE24): unsupported.
        const bool legal = c == BI_RGB || (c == BI_RLE8 && bpp == 8) || (c == BI_RLE4 && bpp == 4) ||
                           (c == BI_BITFIELDS && !os2 && (bpp == 16 || bpp == 32));
        if (!legal)
            Fail("compression " + std::to_string(c) + " is not valid with " + std::to_string(bpp) + " bits per pixel");
        if ((c == BI_RLE8 || c == BI_RLE4) && layout_.topDown)
            Fail("a top-down bitmap cannot be compressed");
    }

    // The image line that file row `row` (in file order) lands on.
    uint32_t *Line(QImage &image, int64_t row) const
    {
        const int64_t y = layout_.topDown ? row : layout_.height - 1 - row;
        return reinterpret_cast<uint32_t *>(image.bits() + y * image.bytesPerLine());
    }

    template <unsigned Bpp>
    static uint32_t IndexedRow(const uint8_t *src, uint32_t *dst, int64_t width, const uint32_t *lut)
    {
        constexpr unsigned perByte = 8 / Bpp;
        constexpr unsigned mask = (1u << Bpp) - 1;
        uint32_t seen = kOpaque;
        int64_t x = 0;
        for (; x + perByte <= width; x += perByte) {
            const unsigned byte = *src++;
            for (unsigned i = 0; i < perByte; ++i) {
                const uint32_t px = lut[(byte >> (8 - Bpp * (i + 1))) & mask];
                dst[x + i] = px;
                seen &= px;
            }
        }
        if (x < width) {
            const unsigned byte = *src;
            for (unsigned i = 0; x < width; ++i, ++x) {
                const uint32_t px = lut[(byte >> (8 - Bpp * (i + 1))) & mask];
                dst[x] = px;
                seen &= px;
            }
        }
        return seen;
    }

    // One channel of a bit-field pixel: shift the top (at most 8) bits of the
    // mask down, then scale them to 0..255 through a table.
    struct Channel {
        unsigned shift = 0;
        uint32_t mask = 0;
        uint8_t scale[256] = {};
    };

    Channel MakeChannel(uint32_t mask) const
    {
        const uint32_t limit = layout_.bpp == 16 ? 0xffffu : 0xffffffffu;
        if (mask == 0 || (mask & ~limit))
            Fail("colour mask is zero or wider than the pixel");
        Channel ch;
        ch.shift = unsigned(__builtin_ctz(mask));
        const uint64_t run = uint64_t(mask >> ch.shift);
        if ((run & (run + 1)) != 0)
            Fail("colour mask is not contiguous");
        const unsigned bits = unsigned(__builtin_popcount(mask));
        if (bits > 8)
            ch.shift += bits - 8;
        ch.mask = (1u << std::min(bits, 8u)) - 1;
        for (uint32_t v = 0; v <= ch.mask; ++v)
            ch.scale[v] = uint8_t((v * 255 + ch.mask / 2) / ch.mask);
        return ch;
    }

    int64_t Stride() const { return (layout_.width * layout_.bpp + 31) / 32 * 4; }
    bool Rle() const { return layout_.compression == BI_RLE8 || layout_.compression == BI_RLE4; }

    // The rows of an uncompressed picture lying in memory from src on.
    struct MemoryRows {
        const uint8_t *src;
        int64_t stride;
        const uint8_t *operator()(int64_t row) const { return src + row * stride; }
    };
    MemoryRows RowsFrom(const uint8_t *src) const { return MemoryRows{src, Stride()}; }

    template <class Rows>
    void DecodeRows(Rows rows, QImage &image) const
    {
        const uint32_t seen = DecodeRowsTo(
            rows, [&](int64_t row, int64_t &) { return Line(image, row); }, [](int64_t) {});
        if (!(seen & kOpaque))
            Fail("palette index past the colour table");
    }

    // The top-left part of the picture, into `part`; returns the picture's
    // bottom-left pixel. Rows outside the part are skipped, but the rows of
    // a palette that an index may miss are all read, so that a bad index
    // anywhere fails as it would in the whole picture.
    template <class Rows>
    uint32_t DecodePartRows(Rows rows, QImage &part) const
    {
        const bool indexed = PaletteMayMiss();
        std::vector<uint32_t> line(size_t(layout_.width));
        uint32_t bottomLeft = 0;
        const auto y = [&](int64_t row) { return layout_.topDown ? row : layout_.height - 1 - row; };
        const uint32_t seen = DecodeRowsTo(
            rows,
            [&](int64_t row, int64_t &width) -> uint32_t * {
                const bool shown = y(row) < part.height();
                if (!shown && y(row) != layout_.height - 1 && !indexed)
                    return nullptr;
                width = indexed ? layout_.width : shown ? part.width() : 1;
                return line.data();
            },
            [&](int64_t row) {
                if (y(row) < part.height())
                    std::memcpy(part.scanLine(int(y(row))), line.data(), size_t(part.width()) * 4);
                if (y(row) == layout_.height - 1)
                    bottomLeft = line[0];
            });
        if (!(seen & kOpaque))
            Fail("palette index past the colour table");
        return bottomLeft;
    }

    // Decodes the file's rows in file order, `rows(row)` giving each one's
    // bytes: `out(row, width)` gives where
    // the row's first `width` pixels go (width starts as the picture's), or
    // null to skip the row; `done(row)` follows each decoded row. The result
    // has kOpaque clear when a palette index was past the table.
    template <class Rows, class Out, class Done>
    uint32_t DecodeRowsTo(Rows rows, Out out, Done done) const
    {
        Channel r, g, b;
        if (layout_.bpp == 16 || (layout_.bpp == 32 && layout_.compression == BI_BITFIELDS)) {
            r = MakeChannel(layout_.masks[0]);
            g = MakeChannel(layout_.masks[1]);
            b = MakeChannel(layout_.masks[2]);
        }
        uint32_t seen = kOpaque;
        for (int64_t row = 0; row < layout_.height; ++row) {
            int64_t w = layout_.width;
            uint32_t *dst = out(row, w);
            if (!dst)
                continue;
            const uint8_t *src = rows(row);
            switch (layout_.bpp) {
            case 1: seen &= IndexedRow<1>(src, dst, w, layout_.lut); break;
            case 4: seen &= IndexedRow<4>(src, dst, w, layout_.lut); break;
            case 8: seen &= IndexedRow<8>(src, dst, w, layout_.lut); break;
            case 24: BgrToXrgb(src, dst, w); break;
            case 32:
                if (layout_.compression == BI_RGB) {
                    std::memcpy(dst, src, size_t(w) * 4);
                    for (int64_t x = 0; x < w; ++x)
                        dst[x] = qFromLittleEndian(dst[x]) | kOpaque;
                    break;
                }
                [[fallthrough]];
            case 16:
                for (int64_t x = 0; x < w; ++x) {
                    const uint32_t px = layout_.bpp == 16 ? Word(src + 2 * x) : Dword(src + 4 * x);
                    dst[x] = kOpaque | uint32_t(r.scale[(px >> r.shift) & r.mask]) << 16 |
                             uint32_t(g.scale[(px >> g.shift) & g.mask]) << 8 | b.scale[(px >> b.shift) & b.mask];
                }
                break;
            }
            done(row);
        }
        return seen;
    }

    // Into `image`, the picture or its top-left part: pixels outside it are
    // decoded and checked but dropped. Returns the picture's bottom-left pixel.
    uint32_t DecodeRle(const uint8_t *src, size_t available, QImage &image) const
    {
        const bool rle4 = layout_.compression == BI_RLE4;
        const int64_t w = layout_.width, h = layout_.height;
        const uint32_t *lut = layout_.lut;
        // Pixels that the stream skips (delta, end of line, early end) are index 0.
        image.fill(lut[0]);
        uint32_t bottomLeft = lut[0];
        uint32_t seen = kOpaque;
        const uint8_t *p = src;
        const uint8_t *end = src + available;
        // Some writers (ImageMagick among them) encode each row's padding too,
        // so x may reach the padded width; pixels past the picture are dropped.
        const int64_t rowLimit = Stride() * 8 / layout_.bpp;
        int64_t x = 0, row = 0;
        // How many of the next n pixels are inside the picture.
        auto visible = [&](int64_t n) -> unsigned {
            if (row >= h)
                Fail("RLE data goes past the last row");
            if (x + n > rowLimit)
                Fail("RLE run goes past the end of a row");
            return unsigned(std::clamp<int64_t>(w - x, 0, n));
        };
        // Where the next pixels of the row go, and how many of `shown` fit.
        uint8_t *const bits = image.bits();
        const int64_t bytesPerLine = image.bytesPerLine(), keptWidth = image.width(), keptHeight = image.height();
        auto target = [&](unsigned shown, unsigned &kept) -> uint32_t * {
            const int64_t y = h - 1 - row;
            kept = y < keptHeight ? unsigned(std::clamp<int64_t>(keptWidth - x, 0, shown)) : 0;
            return kept ? reinterpret_cast<uint32_t *>(bits + y * bytesPerLine) + x : nullptr;
        };
        for (;;) {
            if (end - p < 2)
                Fail("RLE data truncated (no end-of-bitmap mark)");
            const unsigned n = p[0], c = p[1];
            p += 2;
            if (n > 0) {
                const unsigned shown = visible(n);
                unsigned kept;
                uint32_t *dst = target(shown, kept);
                const uint32_t hi = lut[rle4 ? c >> 4 : c], lo = lut[rle4 ? c & 15 : c];
                for (unsigned i = 0; i < kept; ++i)
                    dst[i] = (i & 1) ? lo : hi;
                if (shown)
                    seen &= hi & (shown > 1 ? lo : kOpaque);
                if (shown && row == 0 && x == 0)
                    bottomLeft = hi;
                x += n;
            } else if (c == 0) {
                x = 0;
                ++row;
            } else if (c == 1) {
                break;
            } else if (c == 2) {
                if (end - p < 2)
                    Fail("RLE data truncated (no end-of-bitmap mark)");
                x += p[0];
                row += p[1];
                p += 2;
                if (x > rowLimit || row > h)
                    Fail("RLE delta moves past the picture");
            } else {
                const size_t bytes = rle4 ? (c + 1) / 2 : c;
                const size_t padded = (bytes + 1) & ~size_t(1);
                if (size_t(end - p) < padded)
                    Fail("RLE data truncated (literal run)");
                const unsigned shown = visible(c);
                unsigned kept;
                uint32_t *dst = target(shown, kept);
                for (unsigned i = 0; i < shown; ++i) {
                    const unsigned index = rle4 ? (i & 1 ? p[i / 2] & 15 : p[i / 2] >> 4) : p[i];
                    if (i < kept)
                        dst[i] = lut[index];
                    seen &= lut[index];
                }
                if (shown && row == 0 && x == 0)
                    bottomLeft = lut[rle4 ? p[0] >> 4 : p[0]];
                x += c;
                p += padded;
            }
        }
        if (!(seen & kOpaque))
            Fail("palette index past the colour table");
        return bottomLeft;
    }

    const uint8_t *data_;
    size_t size_;
    const std::string &name_;
    size_t offset_ = 0;
    uint32_t headerSize_ = 0;
    uint32_t clrUsed_ = 0;
    bool core_ = false;
    Layout layout_;
};

template <typename T>
void Put(std::vector<uint8_t> &out, T value)
{
    for (size_t i = 0; i < sizeof(T); ++i)
        out.push_back(uint8_t(uint64_t(value) >> (8 * i)));
}

// Up to 256 distinct colours in order of first appearance; empty when there are more.
std::vector<uint32_t> Palette(const QImage &image)
{
    std::vector<uint32_t> colours;
    std::unordered_set<uint32_t> seen;
    uint32_t last = ~0u; // no 24-bit colour
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const uint32_t *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const uint32_t px = line[x] & 0xffffff;
            if (px == last || !seen.insert(px).second) {
                last = px;
                continue;
            }
            last = px;
            if (colours.size() == 256)
                return {};
            colours.push_back(px);
        }
    }
    return colours;
}

template <class Error = rtl::EInOutError>
[[noreturn]] void FailIo(const std::string &path, const std::string &what)
{
    throw Error(path + ": " + what);
}

} // namespace

QImage DecodeBmp(const uint8_t *data, size_t size, const std::string &name)
{
    return Decoder(data, size, name).Run();
}

BmpPart DecodeBmpPart(const uint8_t *data, size_t size, const std::string &name, int maxWidth, int maxHeight)
{
    return Decoder(data, size, name).RunPart(maxWidth, maxHeight);
}

BmpPart BmpPartOf(const QImage &picture, int maxWidth, int maxHeight)
{
    BmpPart part;
    part.width = picture.width();
    part.height = picture.height();
    if (picture.isNull())
        return part;
    const int width = std::clamp(maxWidth, 1, part.width), height = std::clamp(maxHeight, 1, part.height);
    part.pixels = width == part.width && height == part.height ? picture : picture.copy(0, 0, width, height);
    part.bottomLeft = picture.pixel(0, part.height - 1);
    return part;
}

uint64_t BmpBytesToRead(const uint8_t *head, size_t headSize, uint64_t fileSize)
{
    if (headSize < std::min<uint64_t>(kBmpHeadBytes, fileSize))
        return fileSize; // too little to judge by
    const std::string unused;
    return Decoder(head, std::min<uint64_t>(headSize, fileSize), unused).UsefulLength(fileSize);
}

// A picture of at most 16 colours is written with 4 bits per pixel, of at most
// 256 with 8, keeping glyphs as small as the 16-colour files they came from;
// anything else with 24. The table always has 2^bpp entries (clrUsed 0), the
// form every reader accepts.
std::vector<uint8_t> EncodeBmp(const QImage &source)
{
    if (source.isNull() || source.width() <= 0 || source.height() <= 0)
        throw rtl::EInvalidGraphic("an empty bitmap cannot be saved");
    // A file the reader would refuse must not replace a readable one.
    if (!WithinBitmapLimits(source.width(), source.height()))
        throw rtl::EInvalidGraphic("bitmap too large to be saved");
    const QImage image = source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
    const std::vector<uint32_t> colours = Palette(image);
    const unsigned bpp = colours.empty() ? 24 : colours.size() <= 16 ? 4 : 8;
    const uint32_t tableSize = bpp == 24 ? 0 : 4u << bpp;
    const int64_t w = image.width(), h = image.height();
    const int64_t stride = (w * bpp + 31) / 32 * 4;
    const uint32_t offBits = uint32_t(kFileHeaderSize + 40 + tableSize);

    std::vector<uint8_t> out;
    out.reserve(size_t(offBits + stride * h));
    out.push_back('B');
    out.push_back('M');
    Put(out, uint32_t(offBits + stride * h));
    Put(out, uint32_t(0));
    Put(out, offBits);
    Put(out, uint32_t(40));
    Put(out, int32_t(w));
    Put(out, int32_t(h));
    Put(out, uint16_t(1));
    Put(out, uint16_t(bpp));
    Put(out, uint32_t(BI_RGB));
    Put(out, uint32_t(stride * h));
    Put(out, uint32_t(0)); // pixels per metre: unknown
    Put(out, uint32_t(0));
    Put(out, uint32_t(0)); // clrUsed: the full table
    Put(out, uint32_t(0));
    std::unordered_map<uint32_t, uint8_t> index;
    for (size_t i = 0; i < (tableSize / 4); ++i) {
        const uint32_t c = i < colours.size() ? colours[i] : 0;
        Put(out, c); // B, G, R, 0
        if (i < colours.size())
            index.emplace(c, uint8_t(i));
    }
    uint32_t lastColour = colours.empty() ? 0 : colours[0];
    uint8_t lastIndex = 0;
    for (int64_t y = h - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const uint32_t *>(image.constScanLine(int(y)));
        const size_t start = out.size();
        out.resize(start + size_t(stride), 0);
        uint8_t *dst = out.data() + start;
        for (int64_t x = 0; x < w; ++x) {
            const uint32_t px = line[x] & 0xffffff;
            if (bpp == 24) {
                dst[3 * x] = uint8_t(px);
                dst[3 * x + 1] = uint8_t(px >> 8);
                dst[3 * x + 2] = uint8_t(px >> 16);
                continue;
            }
            if (px != lastColour) {
                lastColour = px;
                lastIndex = index[px];
            }
            if (bpp == 8)
                dst[x] = lastIndex;
            else
                dst[x / 2] |= uint8_t(lastIndex << (x & 1 ? 0 : 4));
        }
    }
    return out;
}

namespace {

FileVersion VersionOf(const struct stat &info)
{
    return FileVersion{int64_t(info.st_dev), int64_t(info.st_ino), int64_t(info.st_size),
                       int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                       int64_t(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec};
}

// Reads up to `size` bytes at `at`; returns how many there were.
size_t ReadAt(int fd, const std::string &hostPath, uint8_t *into, size_t size, off_t at)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, into + done, size - done, at + off_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            FailIo(hostPath, std::string("read failed: ") + std::strerror(errno));
        if (got == 0)
            break;
        done += size_t(got);
    }
    return done;
}


} // namespace

bool BmpFileVersion(const std::string &hostPath, FileVersion &version)
{
    struct stat info;
    if (::stat(hostPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    version = VersionOf(info);
    return true;
}

std::vector<uint8_t> ReadBmpFile(const std::string &hostPath)
{
    FileVersion version;
    return ReadBmpFile(hostPath, version);
}

namespace {

// A bitmap file opened for reading, closed with the object.
class OpenedFile {
public:
    OpenedFile(const std::string &hostPath, FileVersion &version)
        // Non-blocking so that a pipe named like a bitmap cannot hang the open.
        : fd_(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK))
    {
        if (fd_ < 0 && (errno == ENOENT || errno == ENOTDIR))
            FailIo<EBmpFileNotFound>(hostPath, errno == ENOENT ? "file not found" : std::strerror(errno));
        if (fd_ < 0)
            FailIo(hostPath, std::strerror(errno));
        struct stat info;
        if (::fstat(fd_, &info) != 0)
            FailIo(hostPath, std::strerror(errno));
        if (S_ISDIR(info.st_mode))
            FailIo(hostPath, "is a directory, not a file");
        if (!S_ISREG(info.st_mode))
            FailIo(hostPath, "is not a regular file");
        // No bitmap within the decoder's size limit is anywhere near this large.
        if (info.st_size > (int64_t(1) << 30))
            FailIo<EBmpTooLarge>(hostPath, "file too large for a bitmap");
        version = VersionOf(info);
        size_ = size_t(info.st_size);
    }
    ~OpenedFile()
    {
        if (fd_ >= 0)
            ::close(fd_); // read only: a failed close loses nothing
    }
    OpenedFile(const OpenedFile &) = delete;
    OpenedFile &operator=(const OpenedFile &) = delete;

    int Fd() const { return fd_; }
    size_t Size() const { return size_; }

private:
    int fd_;
    size_t size_ = 0;
};

// The file's first `size` bytes at most: fewer when it is shorter or shrank.
std::vector<uint8_t> FirstBytes(const OpenedFile &file, const std::string &hostPath, size_t size)
{
    std::vector<uint8_t> bytes(std::min(size, file.Size()));
    bytes.resize(ReadAt(file.Fd(), hostPath, bytes.data(), bytes.size(), 0));
    return bytes;
}

// Reads on after `bytes`, the file's first bytes, as far as decoding can use.
void ReadRest(const OpenedFile &file, const std::string &hostPath, std::vector<uint8_t> &bytes)
{
    if (bytes.size() < std::min(file.Size(), kBmpHeadBytes) || bytes.size() == file.Size())
        return;
    const size_t done = bytes.size();
    bytes.resize(size_t(std::max<uint64_t>(done, BmpBytesToRead(bytes.data(), done, file.Size()))));
    bytes.resize(done + ReadAt(file.Fd(), hostPath, bytes.data() + done, bytes.size() - done, off_t(done)));
}

} // namespace

std::vector<uint8_t> ReadBmpFile(const std::string &hostPath, FileVersion &version)
{
    const OpenedFile file(hostPath, version);
    // The headers first: the pixels are read only as far as they can be used.
    std::vector<uint8_t> bytes = FirstBytes(file, hostPath, kBmpHeadBytes);
    ReadRest(file, hostPath, bytes);
    return bytes;
}

QImage ReadBmp(const std::string &hostPath, const std::string &name, FileVersion &version)
{
    const OpenedFile file(hostPath, version);
    std::vector<uint8_t> bytes = FirstBytes(file, hostPath, kMaxHeadersSize + kMaxTableSize);
    // Headers that fail fail alike on these bytes; a short read is a file
    // that shrank, which decoding its bytes reports.
    if (bytes.size() == std::min(file.Size(), kMaxHeadersSize + kMaxTableSize) &&
        BmpBytesToRead(bytes.data(), bytes.size(), file.Size()) > bytes.size()) {
        QImage image = Decoder(bytes.data(), file.Size(), name).RunStreamed(file.Fd(), hostPath);
        if (!image.isNull())
            return image;
        ReadRest(file, hostPath, bytes);
    }
    return DecodeBmp(bytes, name);
}

BmpPart ReadBmpPart(const std::string &hostPath, const std::string &name, int maxWidth, int maxHeight,
                    FileVersion &version)
{
    const OpenedFile file(hostPath, version);
    std::vector<uint8_t> bytes = FirstBytes(file, hostPath, kMaxHeadersSize + kMaxTableSize);
    // As in ReadBmp: headers that fail fail alike on these bytes.
    if (bytes.size() == std::min(file.Size(), kMaxHeadersSize + kMaxTableSize) &&
        BmpBytesToRead(bytes.data(), bytes.size(), file.Size()) > bytes.size()) {
        BmpPart part =
            Decoder(bytes.data(), file.Size(), name).RunPartStreamed(file.Fd(), hostPath, maxWidth, maxHeight);
        if (!part.pixels.isNull())
            return part;
        ReadRest(file, hostPath, bytes);
    }
    return DecodeBmpPart(bytes, name, maxWidth, maxHeight);
}

void WriteBmpFile(const std::string &hostPath, const QImage &image)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        FailIo(hostPath, "an empty bitmap cannot be saved");
    const std::vector<uint8_t> bytes = EncodeBmp(image);
    rtl::ReplaceHostFile(hostPath, std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
}

} // namespace gdi
