/*
 * Builds bitmap files byte by byte and checks the decoder, the encoder and the file reader and
 * writer against exact pixels, exact refusals and the files left on disk. Small helpers put
 * headers, palettes, masks and pixels together into complete files, and one shared list of valid
 * files feeds the decoding, part, truncation and file reading tests. Where no picture is written
 * down, two paths to the same result are compared: a part with the whole, a read from disk with a
 * decode from memory, or the project's output with what Qt and ImageMagick read. The fixture gives
 * each file test a temporary folder of its own.
 */
#include "platform/gdi/bmpfile.h"
#include "platform/rtl/errors.h"
#include "tests/support/ascii_picture.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<uint8_t>;

// One letter per colour in the ASCII pictures; '?' marks any other colour.
struct Ink {
    char letter;
    QRgb rgb;
};
// The order is part of the hand-made files: Palette takes its entries from here, so moving a
// colour changes what each index in those files means.
const Ink kInks[] = {
    {'K', 0x000000}, {'W', 0xffffff}, {'R', 0xff0000}, {'G', 0x00ff00}, {'B', 0x0000ff},
    {'Y', 0xffff00}, {'C', 0x00ffff}, {'M', 0xff00ff}, {'g', 0x808080}, {'r', 0x800000},
};

// Built once at the first call and shared afterwards, with the colours converted to the type that
// the picture helpers use.
const support::Palette &Inks()
{
    static const support::Palette palette = [] {
        std::vector<std::pair<char, gdi::TColor>> inks;
        for (const Ink &ink : kInks)
            inks.emplace_back(ink.letter, gdi::FromQRgb(ink.rgb));
        return support::Palette(inks);
    }();
    return palette;
}

std::string Picture(const QImage &image)
{
    return support::Ascii(image, Inks());
}

QImage FromPicture(const std::string &picture)
{
    return support::ImageOf(picture, Inks());
}

// Writes the low byte first and drops the bits above 16, so a caller may pass a wider value.
void Put16(Bytes &b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
// Low half first, so 0x11223344 becomes the bytes 44 33 22 11, the order in which bitmap files
// store numbers.
void Put32(Bytes &b, uint32_t v)
{
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}
Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes &p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A header of `size` bytes with the info header's fields (zero past 40).
Bytes InfoHeader(int32_t width, int32_t height, uint16_t bpp, uint32_t compression, uint32_t clrUsed = 0, uint32_t size = 40)
{
    Bytes h;
    Put32(h, size);
    // The cast keeps the two's complement bits of a negative number: height -2, a top-down
    // picture, is written as 0xfffffffe.
    Put32(h, uint32_t(width));
    Put32(h, uint32_t(height));
    Put16(h, 1);
    Put16(h, bpp);
    Put32(h, compression);
    // The five numbers after the compression, of which only the colour count can be set. It lies
    // 32 bytes into the header, which is byte 46 of the file.
    for (uint32_t v : {0u, 0u, 0u, clrUsed, 0u})
        Put32(h, v);
    // Cuts or pads the header to its claimed size. The lower limit of 16 keeps the size, width,
    // height, planes and bit depth, which is all that the 16-byte header has.
    h.resize(std::max<size_t>(size, 16), 0);
    return h;
}

Bytes MasksInside(Bytes header, std::initializer_list<uint32_t> masks)
{
    // The masks follow the first 40 bytes, so the header passed in must have room for them: three
    // masks need at least 52 bytes.
    size_t at = 40;
    for (uint32_t m : masks)
        for (int i = 0; i < 4; ++i)
            header[at++] = uint8_t(m >> (8 * i));
    return header;
}

// The 12-byte header has 16-bit sizes and no compression field. Its own size is written as two
// halves, 12 and 0, and its bit depth lies at byte 24 of the file, not at byte 28 as in the longer
// headers.
Bytes CoreHeader(uint16_t width, uint16_t height, uint16_t bpp)
{
    Bytes h;
    for (uint32_t v : {12u, 0u})
        Put16(h, v);
    for (uint32_t v : {uint32_t(width), uint32_t(height), 1u, uint32_t(bpp)})
        Put16(h, v);
    return h;
}

// The first entries of a table in kInks order: index 0 black, 1 white, 2 red ...
Bytes Palette(size_t count, size_t entrySize = 4)
{
    Bytes t;
    for (size_t i = 0; i < count; ++i) {
        // The ten colours repeat, so index 10 is black again and a table of 256 entries can be
        // filled.
        const QRgb rgb = kInks[i % std::size(kInks)].rgb;
        // Blue comes first in the file. Entries are 3 bytes after the 12-byte header and 4 bytes,
        // the last one zero, after the others.
        t.push_back(uint8_t(qBlue(rgb)));
        t.push_back(uint8_t(qGreen(rgb)));
        t.push_back(uint8_t(qRed(rgb)));
        if (entrySize == 4)
            t.push_back(0);
    }
    return t;
}

// For masks that stand between a 40-byte header and the pixels; MasksInside is for the longer
// headers, which contain them.
Bytes Masks(std::initializer_list<uint32_t> masks)
{
    Bytes b;
    for (uint32_t m : masks)
        Put32(b, m);
    return b;
}

// File header + `header` (with any masks and table) + `gap` zero bytes + pixels.
Bytes BmpFile(const Bytes &header, const Bytes &pixels, size_t gap = 0)
{
    Bytes file{'B', 'M'};
    // The file header is 14 bytes long. With a 40-byte header, no table and no gap the pixels
    // start at 54; the gap moves them further without any other field mentioning it.
    const uint32_t offBits = uint32_t(14 + header.size() + gap);
    Put32(file, uint32_t(offBits + pixels.size()));
    Put32(file, 0);
    Put32(file, offBits);
    file.insert(file.end(), header.begin(), header.end());
    file.insert(file.end(), gap, 0);
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

std::string DecodedPicture(const Bytes &file)
{
    const QImage image = gdi::DecodeBmp(file, "C:\\glyphs\\t.bmp");
    // The decoder must give this one format whatever the depth of the file, as other code compares
    // images and reads pixels on that basis.
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    return Picture(image);
}

// The picture is left empty where a test compares two ways of reading and does not look at it.
struct HandMade {
    const char *name;
    Bytes file;
    const char *picture;
};

// 16-bit pixels for the bit-field cases: red, green, blue, white per mask set.
Bytes Pixels16(std::initializer_list<uint32_t> values)
{
    Bytes b;
    for (uint32_t v : values)
        Put16(b, v);
    return b;
}

// Rows are padded to 4 bytes and stored bottom row first unless the height is negative, while the
// pictures read from the top. In the first file, 2, 3, 4 and a padding byte are the bottom row
// "RGB". No file may have bytes to spare at its end, because another test demands that each
// shorter copy is refused.
std::vector<HandMade> HandMadeFiles()
{
    return {
        {"core 8-bit, 3-byte colour table",
         BmpFile(Cat({CoreHeader(3, 2, 8), Palette(256, 3)}), {2, 3, 4, 0, 1, 1, 0, 0}),
         "WWK\nRGB"},
        {"core 1-bit",
         BmpFile(Cat({CoreHeader(10, 2, 1), Palette(2, 3)}), {0xff, 0xc0, 0, 0, 0x81, 0x40, 0, 0}),
         "WKKKKKKWKW\nWWWWWWWWWW"},
        {"info 8-bit with a short table and a gap before the pixels",
         BmpFile(Cat({InfoHeader(3, 1, 8, 0, 3), Palette(3)}), {2, 1, 0, 0}, 6),
         "RWK"},
        {"info 4-bit, odd width",
         BmpFile(Cat({InfoHeader(5, 2, 4, 0), Palette(16)}), {0x01, 0x23, 0x40, 0, 0x56, 0x78, 0x90, 0}),
         "YCMgr\nKWRGB"},
        {"top-down 24-bit",
         BmpFile(InfoHeader(2, -2, 24, 0), {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0}),
         "RG\nBW"},
        {"top-down 4-bit",
         BmpFile(Cat({InfoHeader(3, -2, 4, 0), Palette(16)}), {0x23, 0x40, 0, 0, 0x10, 0x10, 0, 0}),
         "RGB\nWKW"},
        {"16-bit BI_RGB is X1R5G5B5",
         BmpFile(InfoHeader(4, 1, 16, 0), Pixels16({0x7c00, 0x03e0, 0x001f, 0x7fff})),
         "RGBW"},
        {"16-bit bit fields 565 after a 40-byte header",
         BmpFile(Cat({InfoHeader(4, 1, 16, 3), Masks({0xf800, 0x07e0, 0x001f})}), Pixels16({0xf800, 0x07e0, 0x001f, 0xffff})),
         "RGBW"},
        {"16-bit bit fields 444 inside a 56-byte header",
         BmpFile(MasksInside(InfoHeader(4, 1, 16, 3, 0, 56), {0x0f00, 0x00f0, 0x000f}), Pixels16({0x0f00, 0x00f0, 0x000f, 0x0ff0})),
         "RGBY"},
        {"32-bit BI_RGB ignores the fourth byte",
         BmpFile(InfoHeader(2, 1, 32, 0), {0, 0, 255, 0, 128, 128, 128, 77}),
         "Rg"},
        {"32-bit 10-bit bit fields in a V4 header",
         BmpFile(MasksInside(InfoHeader(3, 1, 32, 3, 0, 108), {0x3ff00000, 0x000ffc00, 0x000003ff}), {0, 0, 0xf0, 0x3f, 0, 0xfc, 0x0f, 0, 0xff, 0x03, 0, 0}),
         "RGB"},
        {"32-bit bit fields in a 52-byte header, blue and red swapped",
         BmpFile(MasksInside(InfoHeader(2, 1, 32, 3, 0, 52), {0xff, 0xff00, 0xff0000}), {255, 0, 0, 0, 0, 0, 255, 0}),
         "RB"},
        {"OS/2 2.x 64-byte header, 4-byte table",
         BmpFile(Cat({InfoHeader(2, 2, 8, 0, 6, 64), Palette(6)}), {5, 4, 0, 0, 3, 2, 0, 0}),
         "GR\nYB"},
        {"OS/2 2.x 16-byte header",
         BmpFile(Cat({InfoHeader(2, 1, 1, 0, 0, 16), Palette(2)}), {0x40, 0, 0, 0}),
         "KW"},
        {"RLE8: runs, end of line, delta, odd literal with padding, end of bitmap",
         BmpFile(Cat({InfoHeader(6, 3, 8, 1), Palette(256)}),
                 {3, 2, 0, 0,                  // row 0 (bottom): RRR, rest skipped
                  0, 2, 1, 1,                  // delta from (0, 1) to (1, 2)
                  0, 3, 3, 4, 5, 0,            // literal GBY
                  2, 1, 0, 1}),                // WW, end
         "KGBYWW\nKKKKKK\nRRRKKK"},
        {"RLE8 ending early leaves index 0",
         BmpFile(Cat({InfoHeader(2, 2, 8, 1, 4), Palette(4)}), {1, 3, 0, 1}),
         "KK\nGK"},
        {"RLE4: alternating run, odd literal, delta, end of line",
         BmpFile(Cat({InfoHeader(7, 2, 4, 2), Palette(16)}),
                 {5, 0x23,                     // R G R G R
                  0, 2, 1, 0,                  // skip one pixel
                  1, 0x40,                     // B
                  0, 0,                        // next row
                  0, 3, 0x15, 0x60,            // literal W Y C (one word)
                  0, 4, 0x12, 0x34,            // literal W R G B
                  0, 1}),
         "WYCWRGB\nRGRGRKB"},
        {"RLE8 and RLE4 runs into the row padding are clipped",
         BmpFile(Cat({InfoHeader(3, 2, 8, 1, 2), Palette(2)}), {4, 1, 0, 0, 1, 1, 0, 3, 0, 0, 0, 0, 0, 1}),
         "WKK\nWWW"},
        {"RLE4 literal into the row padding is clipped",
         BmpFile(Cat({InfoHeader(3, 1, 4, 2), Palette(16)}), {0, 8, 0x23, 0x42, 0x22, 0x22, 0, 1}),
         "RGB"},
        {"RLE8 end of line after the last row",
         BmpFile(Cat({InfoHeader(1, 1, 8, 1, 2), Palette(2)}), {1, 1, 0, 0, 0, 1}),
         "W"},
    };
}

TEST(DecodeBmp, HandMadeVariantsGiveExactPixels)
{
    for (const HandMade &c : HandMadeFiles()) {
        SCOPED_TRACE(c.name);
        // The catch turns a refusal into a failure of this one file, so that the remaining
        // variants are still tried.
        try {
            EXPECT_PICTURE(DecodedPicture(c.file), c.picture);
        } catch (const rtl::Exception &e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// ImageMagick writes many variants; each must read back as the same picture.
const char kSource[] = "RRKWGGB\n"
                       "RBRRRRR\n"
                       "RRRWRRR\n"
                       "YRRRRRK\n"
                       "RWRRRRG";

struct Variant {
    const char *format; // output prefix: BMP2 core header, BMP3 info, BMP V4/V5
    std::vector<const char *> options;
    uint32_t headerSize;
    uint16_t bpp;
    uint32_t compression;
};

// Looks along the search path, so the tests that need the program can skip that part on a machine
// without it.
bool HaveConvert()
{
    return !QStandardPaths::findExecutable("convert").isEmpty();
}

// A file that cannot be opened gives no bytes, which the size check in the calling test then
// catches.
Bytes ReadAll(const QString &path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST(DecodeBmp, ImageMagickVariantsGiveExactPixels)
{
    if (!HaveConvert())
        GTEST_SKIP() << "ImageMagick convert not installed";
    QTemporaryDir dir;
    const QString png = dir.filePath("source.png");
    ASSERT_TRUE(FromPicture(kSource).save(png));
    // Black and white alone, so that a depth of one bit can hold it without loss.
    const QImage mono = FromPicture("KKKWWWK\nWKWKWKW");
    const QString monoPng = dir.filePath("mono.png");
    ASSERT_TRUE(mono.save(monoPng));
    const Variant variants[] = {
        {"BMP2", {"-type", "Palette"}, 12, 4, 0},
        {"BMP2", {"-type", "TrueColor"}, 12, 24, 0},
        {"BMP3", {"-type", "Palette"}, 40, 4, 0},
        {"BMP3", {"-type", "Palette", "-compress", "RLE"}, 40, 8, 1},
        {"BMP3", {"-type", "TrueColor"}, 40, 24, 0},
        {"BMP", {"-type", "TrueColor"}, 124, 24, 0},
        {"BMP", {"-type", "TrueColorAlpha"}, 124, 32, 3},
        {"BMP", {"-type", "TrueColor", "-define", "bmp:subtype=RGB565"}, 124, 16, 3},
        {"BMP", {"-type", "TrueColor", "-define", "bmp:subtype=RGB555"}, 124, 16, 3},
        {"BMP", {"-type", "Bilevel"}, 108, 1, 0},
        {"BMP3", {"-type", "Bilevel"}, 40, 1, 0},
    };
    int n = 0;
    for (const Variant &v : variants) {
        const bool bilevel = v.bpp == 1;
        // Each variant gets its own file name, so a run that wrote nothing cannot be hidden by the
        // file of the variant before.
        const QString out = dir.filePath(QString("v%1.bmp").arg(n++));
        QStringList args{bilevel ? monoPng : png};
        for (const char *o : v.options)
            args << o;
        // A prefix such as "BMP3:" before the path tells convert which kind of bitmap to write;
        // the extension alone would not choose between them.
        args << QString(v.format) + ":" + out;
        SCOPED_TRACE(args.join(' ').toStdString());
        ASSERT_EQ(QProcess::execute("convert", args), 0);
        const Bytes file = ReadAll(out);
        ASSERT_GE(file.size(), 32u);
        uint32_t headerSize, compression = 0;
        uint16_t bpp;
        std::memcpy(&headerSize, &file[14], 4);
        // The bit depth lies at byte 24 with the 12-byte header and at byte 28 with the others.
        std::memcpy(&bpp, &file[headerSize == 12 ? 24 : 28], 2);
        // The 12-byte header has no compression field, so the value stays 0 as the table expects.
        if (headerSize != 12)
            std::memcpy(&compression, &file[30], 4);
        // These three checks prove that convert wrote the variant meant here. Without them a
        // change in its defaults could leave a format untested while the pictures still match.
        EXPECT_EQ(headerSize, v.headerSize);
        EXPECT_EQ(bpp, v.bpp);
        EXPECT_EQ(compression, v.compression);
        EXPECT_PICTURE(DecodedPicture(file), bilevel ? Picture(mono) : std::string(kSource));
    }
}

// A refusal must be an EInvalidGraphic; any other exception escapes and fails the test. The
// message has to start with the path that was passed in and contain the reason.
void ExpectRejected(const Bytes &file, const std::string &what)
{
    try {
        gdi::DecodeBmp(file, "C:\\glyphs\\bad.bmp");
        ADD_FAILURE() << "accepted; expected: " << what;
    } catch (const rtl::EInvalidGraphic &e) {
        const std::string message = e.what();
        EXPECT_EQ(message.rfind("C:\\glyphs\\bad.bmp: ", 0), 0u) << message;
        EXPECT_NE(message.find(what), std::string::npos) << message;
    }
    // A part of the picture is no excuse to accept a file the whole one refuses.
    try {
        // Asks for a single pixel, the smallest part, so most faults in the pixel data lie outside
        // what is shown.
        gdi::DecodeBmpPart(file, "C:\\glyphs\\bad.bmp", 1, 1);
        ADD_FAILURE() << "part accepted; expected: " << what;
    } catch (const rtl::EInvalidGraphic &e) {
        EXPECT_NE(std::string(e.what()).find(what), std::string::npos) << e.what();
    }
}

// Declared here because the next test needs it before its definition further down.
QImage Colourful(int width, int height, int colours);

TEST(DecodeBmpPart, EveryPartIsTheWholePicturesTopLeft)
{
    std::vector<HandMade> files = HandMadeFiles();
    files.push_back({"8-bit, 300 x 200", gdi::EncodeBmp(Colourful(300, 200, 200)), ""});
    files.push_back({"24-bit, 300 x 200", gdi::EncodeBmp(Colourful(300, 200, 5000)), ""});
    for (const HandMade &c : files) {
        SCOPED_TRACE(c.name);
        const QImage whole = gdi::DecodeBmp(c.file, "t.bmp");
        // Small pictures are tried at each size up to one more than their own. For the large ones
        // a step of 37 keeps the number of decodes low: widths 1, 38, 75 and so on up to 297.
        const int step = whole.width() > 50 ? 37 : 1;
        for (int w = 1; w <= whole.width() + 1; w += step) {
            for (int h = 1; h <= whole.height() + 1; h += step) {
                const gdi::BmpPart part = gdi::DecodeBmpPart(c.file, "t.bmp", w, h);
                EXPECT_EQ(part.width, whole.width());
                EXPECT_EQ(part.height, whole.height());
                // This is the corner of the whole picture and not of the part, so it has to be
                // right even when the part ends far above the bottom row.
                EXPECT_EQ(part.bottomLeft, whole.pixel(0, whole.height() - 1));
                EXPECT_EQ(part.pixels.format(), QImage::Format_RGB32);
                // A part larger than the picture is cut to it: asking 4 x 3 of a 3 x 2 picture
                // gives 3 x 2, without any padding.
                ASSERT_EQ(part.pixels, whole.copy(0, 0, std::min(w, whole.width()), std::min(h, whole.height())))
                    << w << " x " << h;
                // Cut from the picture already decoded: the same part.
                const gdi::BmpPart cut = gdi::BmpPartOf(whole, w, h);
                EXPECT_EQ(cut.width, part.width);
                EXPECT_EQ(cut.height, part.height);
                EXPECT_EQ(cut.bottomLeft, part.bottomLeft);
                ASSERT_EQ(cut.pixels, part.pixels) << w << " x " << h;
            }
        }
    }
}

// The part asked for in ExpectRejected is the top left pixel, while the bad index sits in the
// bottom row. In the first file that is the first stored row, in the second, which is top-down,
// the last one, so neither may be skipped without a check.
TEST(DecodeBmpPart, BadIndexOutsideThePartStillFails)
{
    // Row 0 of the file is the picture's bottom row; index 2 has no colour.
    const Bytes file = BmpFile(Cat({InfoHeader(3, 3, 8, 0, 2), Palette(2)}), {0, 1, 2, 0, 0, 1, 0, 0, 1, 1, 1, 0});
    ExpectRejected(file, "palette index past the colour table");
    const Bytes top = BmpFile(Cat({InfoHeader(3, -3, 8, 0, 2), Palette(2)}), {0, 1, 0, 0, 0, 1, 0, 0, 1, 1, 2, 0});
    ExpectRejected(top, "palette index past the colour table");
}

// Each file is cut at each length from 0 to one byte short. Even a missing padding byte or end
// mark must be refused, and with the right exception.
TEST(DecodeBmp, EveryTruncationIsRejected)
{
    for (const HandMade &c : HandMadeFiles()) {
        SCOPED_TRACE(c.name);
        for (size_t size = 0; size < c.file.size(); ++size)
            ExpectRejected(Bytes(c.file.begin(), c.file.begin() + long(size)), "");
    }
}

// Works on its own copy, so one valid file can serve as the base of many broken ones. It
// overwrites and does not insert: the position and all the new bytes must lie inside the file.
Bytes With(Bytes file, size_t at, std::initializer_list<uint8_t> bytes)
{
    std::copy(bytes.begin(), bytes.end(), file.begin() + long(at));
    return file;
}
// The same for a 32-bit field, written low byte first.
Bytes With32(Bytes file, size_t at, uint32_t value)
{
    Bytes le;
    Put32(le, value);
    std::copy(le.begin(), le.end(), file.begin() + long(at));
    return file;
}

TEST(DecodeBmp, MalformedFilesAreRejected)
{
    // The table of this file ends at byte 14 + 40 + 64 = 118, where the pixels start. The offset
    // 60 used below therefore points into the table.
    const Bytes pal4 = BmpFile(Cat({InfoHeader(3, 2, 4, 0), Palette(16)}), {0x12, 0x30, 0, 0, 0x45, 0x60, 0, 0});
    const Bytes rgb24 = BmpFile(InfoHeader(1, 1, 24, 0), {1, 2, 3, 0});
    // A picture of 4 x 2 with four colours, so index 4 is the first bad one and a run of 5 the
    // first that is too long.
    const Bytes rle8Header = Cat({InfoHeader(4, 2, 8, 1, 4), Palette(4)});
    auto rle8 = [&](Bytes stream) { return BmpFile(rle8Header, stream); };
    const Bytes rle4Header = Cat({InfoHeader(4, 2, 4, 2), Palette(16)});
    auto rle4 = [&](Bytes stream) { return BmpFile(rle4Header, stream); };
    // Positions from the start of the file, valid for headers of 40 bytes and more: the width is
    // at 14 + 4 = 18.
    const size_t width = 18, height = 22, planes = 26, bpp = 28, compression = 30, offBits = 10, header = 14;
    struct Case {
        const char *name;
        Bytes file;
        const char *message;
    };
    // Each case breaks one rule and names the message that must result, so a file refused for
    // another reason fails too. A run may reach into the padding but not past it: 3 pixels of 8
    // bits are padded to 4, so a run of 5 is refused; 4 pixels of 4 bits are padded to 8, so 9 is.
    // The lowest possible height has no positive counterpart in 32 bits, so it must be caught
    // without simply negating it.
    const Case cases[] = {
        {"empty", {}, "too short"},
        {"no signature", With(pal4, 0, {'P', 'K'}), "not a bitmap"},
        {"header size 0", With32(pal4, header, 0), "header size 0"},
        {"header size 65", With32(pal4, header, 65), "header size 65"},
        {"header size 8", With32(pal4, header, 8), "header size 8"},
        {"header size 200", With32(pal4, header, 200), "header size 200"},
        {"header past the end", With32(rgb24, header, 124), "header truncated"},
        {"planes 0", With(pal4, planes, {0, 0}), "plane count 0"},
        {"planes 2", With(pal4, planes, {2, 0}), "plane count 2"},
        {"width 0", With32(pal4, width, 0), "zero or negative"},
        {"width negative", With32(pal4, width, uint32_t(-3)), "zero or negative"},
        {"height 0", With32(pal4, height, 0), "zero or negative"},
        {"width 40000", With32(pal4, width, 40000), "too large"},
        {"height 40000", With32(pal4, height, 40000), "too large"},
        {"height -40000", With32(pal4, height, uint32_t(-40000)), "too large"},
        {"height INT_MIN", With32(pal4, height, 0x80000000u), "too large"},
        {"30000 x 30000 over the memory cap", With32(With32(rgb24, width, 30000), height, 30000), "too large"},
        {"huge 24-bit claim on a tiny file", With32(With32(rgb24, width, 8000), height, 8000), "pixel data truncated"},
        {"core header 16 bpp", BmpFile(CoreHeader(1, 1, 16), {0, 0, 0, 0}), "bit depth 16"},
        {"bpp 0", With(pal4, bpp, {0, 0}), "bit depth 0"},
        {"bpp 2", With(pal4, bpp, {2, 0}), "bit depth 2"},
        {"bpp 64", With(pal4, bpp, {64, 0}), "bit depth 64"},
        {"RLE8 with 4 bpp", With(pal4, compression, {1}), "compression 1 is not valid with 4"},
        {"RLE4 with 8 bpp", With(rle8({0, 1}), compression, {2}), "compression 2 is not valid with 8"},
        {"bit fields with 24 bpp", With(rgb24, compression, {3}), "compression 3 is not valid with 24"},
        {"bit fields with 4 bpp", With(pal4, compression, {3}), "compression 3 is not valid with 4"},
        {"OS/2 Huffman", BmpFile(InfoHeader(1, 1, 1, 3, 0, 64), Cat({Palette(2), {0, 0, 0, 0}})), "compression 3"},
        {"OS/2 RLE24", BmpFile(InfoHeader(1, 1, 24, 4, 0, 64), {0, 0, 0, 0}), "compression 4 is not valid with 24"},
        {"JPEG", With(rgb24, compression, {4}), "JPEG"},
        {"PNG", With(rgb24, compression, {5}), "PNG"},
        {"compression 6", With(rgb24, compression, {6}), "compression 6"},
        {"top-down RLE", With32(rle8({0, 1}), height, uint32_t(-2)), "top-down"},
        {"offset 0", With32(pal4, offBits, 0), "offset 0"},
        {"offset inside the colour table", With32(pal4, offBits, 60), "offset 60"},
        {"offset at the end", With32(pal4, offBits, uint32_t(pal4.size())), "outside the file"},
        {"offset far past the end", With32(pal4, offBits, 0xfffffff0u), "outside the file"},
        {"colour table past the end", BmpFile(InfoHeader(1, 1, 8, 0), {0, 0, 0, 0}), "colour table truncated"},
        {"masks missing", BmpFile(InfoHeader(1, 1, 16, 3), Bytes(16, 0)), "inside the headers"},
        {"masks past the end", BmpFile(InfoHeader(1, 1, 16, 3), {0, 0}), "masks truncated"},
        {"zero mask", BmpFile(Cat({InfoHeader(1, 1, 16, 3), Masks({0xf800, 0, 0x1f})}), {0, 0, 0, 0}), "mask is zero"},
        {"mask wider than 16 bits", BmpFile(Cat({InfoHeader(1, 1, 16, 3), Masks({0xf0000, 0x7e0, 0x1f})}), {0, 0, 0, 0}),
         "wider than the pixel"},
        {"mask with a hole", BmpFile(Cat({InfoHeader(1, 1, 32, 3), Masks({0xff0f00, 0xf0, 0xf})}), {0, 0, 0, 0}),
         "not contiguous"},
        {"BI_RGB one byte short", Bytes(pal4.begin(), pal4.end() - 1), "pixel data truncated"},
        {"index past a short table",
         BmpFile(Cat({InfoHeader(3, 1, 8, 0, 2), Palette(2)}), {0, 1, 2, 0}), "palette index past the colour table"},
        {"1-bit index past a one-entry table",
         BmpFile(Cat({InfoHeader(2, 1, 1, 0, 1), Palette(1)}), {0x40, 0, 0, 0}), "palette index past"},
        {"RLE8 run index past the table", rle8({2, 4, 0, 1}), "palette index past"},
        {"RLE8 literal index past the table", rle8({0, 3, 1, 2, 9, 0, 0, 1}), "palette index past"},
        {"RLE4 run past a short table", With32(rle4({2, 0x01, 0, 1}), 46, 1), "palette index past"},
        {"RLE8 run past the row", rle8({5, 1, 0, 1}), "past the end of a row"},
        {"RLE8 run past the padded row", BmpFile(Cat({InfoHeader(3, 1, 8, 1, 2), Palette(2)}), {5, 1, 0, 1}),
         "past the end of a row"},
        {"RLE8 runs adding up past the row", rle8({3, 1, 2, 1, 0, 1}), "past the end of a row"},
        {"RLE8 literal past the row", rle8({1, 1, 0, 4, 1, 1, 1, 1, 0, 1}), "past the end of a row"},
        {"RLE4 run past the padded row", rle4({9, 0x11, 0, 1}), "past the end of a row"},
        {"RLE4 literal past the padded row", rle4({0, 9, 0x11, 0x11, 0x11, 0x11, 0x10, 0, 0, 1}), "past the end of a row"},
        {"RLE delta past the right edge", rle8({0, 2, 5, 0, 0, 1}), "delta moves past"},
        {"RLE delta past the top", rle8({0, 2, 0, 3, 0, 1}), "delta moves past"},
        {"RLE data after the last row", rle8({0, 0, 0, 0, 1, 1, 0, 1}), "past the last row"},
        {"RLE without end of bitmap", rle8({2, 1, 0, 0}), "RLE data truncated"},
        {"RLE stream cut in an escape", rle8({2, 1, 0}), "RLE data truncated"},
        {"RLE delta cut short", rle8({0, 2, 1}), "RLE data truncated"},
        {"RLE literal cut short", rle8({0, 3, 1, 1}), "RLE data truncated"},
        {"RLE literal padding missing", rle8({0, 3, 1, 1, 1}), "RLE data truncated"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRejected(c.file, c.message);
    }
}

// Pictures made of a palette: 2 colours, 16 colours, 256 colours, and more.
QImage Colourful(int width, int height, int colours)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Numbers the pixels row by row and starts again after the given count, so a picture
            // has at most that many colours and no more than it has pixels.
            const uint32_t i = uint32_t(y * width + x) % uint32_t(colours);
            // Spreads the numbers over the whole colour range. The product wraps at 32 bits and
            // the shift leaves 24, so the opaque top byte is not touched.
            image.setPixel(x, y, 0xff000000 | (i * 0x9e3779b1u >> 8));
        }
    return image;
}

struct RoundTrip {
    int width, height, colours;
    uint16_t bpp; // what the writer chooses
};
// The sizes sit on both sides of each limit: 16 colours are written with 4 bits and 17 with 8, 256
// with 8 bits and 257 with 24. A single colour still takes 4 bits. Each picture has at least as
// many pixels as colours, or the count would not be reached.
const RoundTrip kRoundTrips[] = {
    {1, 1, 1, 4}, {3, 2, 2, 4}, {5, 3, 16, 4}, {16, 16, 16, 4}, {7, 5, 17, 8},
    {33, 9, 256, 8}, {9, 31, 257, 24}, {2, 3, 6, 4}, {64, 64, 4096, 24},
};

TEST(EncodeBmp, RoundTripKeepsPixelsAndPicksTheSmallestDepth)
{
    for (const RoundTrip &r : kRoundTrips) {
        SCOPED_TRACE(std::to_string(r.width) + "x" + std::to_string(r.height) + " colours " + std::to_string(r.colours));
        const QImage image = Colourful(r.width, r.height, r.colours);
        const Bytes file = gdi::EncodeBmp(image);
        uint16_t bpp;
        // Copies the depth out of the file because the bytes need not be aligned for a 16-bit
        // read.
        std::memcpy(&bpp, &file[28], 2);
        EXPECT_EQ(bpp, r.bpp);
        EXPECT_EQ(gdi::DecodeBmp(file, "t.bmp"), image);
    }
}

// Neither could be read back, so neither may replace a file.
TEST(EncodeBmp, EmptyOrOversizedImageIsRefused)
{
    EXPECT_THROW(gdi::EncodeBmp(QImage()), rtl::EInvalidGraphic);
    EXPECT_THROW(gdi::EncodeBmp(QImage(0, 4, QImage::Format_RGB32)), rtl::EInvalidGraphic);
    // 32767 is the longest side that is accepted. One more is refused here, and the longest one
    // must survive writing and reading.
    EXPECT_THROW(gdi::EncodeBmp(QImage(32768, 1, QImage::Format_RGB32)), rtl::EInvalidGraphic);
    QImage widest(32767, 1, QImage::Format_RGB32);
    // QImage leaves new pixels uninitialised, so they are set before they are used.
    widest.fill(Qt::white);
    EXPECT_EQ(gdi::DecodeBmp(gdi::EncodeBmp(widest), "w.bmp").width(), 32767);
}

// Other readers must see the pixels we wrote.
TEST(WriteBmpFile, QtAndImageMagickReadTheSamePixels)
{
    QTemporaryDir dir;
    for (const RoundTrip &r : kRoundTrips) {
        SCOPED_TRACE(std::to_string(r.colours) + " colours");
        const QImage image = Colourful(r.width, r.height, r.colours);
        const std::string path = dir.filePath("out.bmp").toStdString();
        gdi::WriteBmpFile(path, image);
        // Qt may return a picture with a colour table for the smaller depths, so it is converted
        // before the comparison.
        EXPECT_EQ(QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32), image);
        if (!HaveConvert())
            continue;
        QProcess convert;
        // Writes the bare pixels to standard output, three bytes each, row by row from the top
        // with no header.
        convert.start("convert", {QString::fromStdString(path), "-depth", "8", "rgb:-"});
        ASSERT_TRUE(convert.waitForFinished());
        const QByteArray rgb = convert.readAllStandardOutput();
        // Stops here if the output is too short, since the loop below indexes it without further
        // checks.
        ASSERT_EQ(rgb.size(), r.width * r.height * 3);
        for (int i = 0; i < r.width * r.height; ++i) {
            const QRgb expected = image.pixel(i % r.width, i / r.width);
            const QRgb got = qRgb(uint8_t(rgb[3 * i]), uint8_t(rgb[3 * i + 1]), uint8_t(rgb[3 * i + 2]));
            ASSERT_EQ(got, expected) << "pixel " << i;
        }
    }
    // Skips at the end and not at the start, so the comparison with Qt has run for each picture by
    // then.
    if (!HaveConvert())
        GTEST_SKIP() << "ImageMagick convert not installed; Qt checked only";
}

class BmpFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string Path(const char *name) const { return dir.filePath(name).toStdString(); }
};

TEST_F(BmpFileTest, WriteThenReadRoundTripLeavesNoTemporaryFile)
{
    const QImage image = FromPicture("RGB\nWKY");
    gdi::WriteBmpFile(Path("a.bmp"), image);
    // The picture between the two equal ones has another size, so the last write must really
    // replace the contents and not just find them right already.
    gdi::WriteBmpFile(Path("a.bmp"), FromPicture("KK\nKK"));
    gdi::WriteBmpFile(Path("a.bmp"), image);
    EXPECT_PICTURE(Picture(gdi::DecodeBmp(gdi::ReadBmpFile(Path("a.bmp")), "a.bmp")), "RGB\nWKY");
    // Hidden files are listed as well, since a temporary file is often given a name that starts
    // with a dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.bmp"});
}

// Three ways to fail: no picture, no such folder, and a folder where the file should go. Each
// raises EInOutError, also for the empty image that EncodeBmp alone refuses with EInvalidGraphic.
TEST_F(BmpFileTest, FailedWriteRaisesAndKeepsTheOldFile)
{
    const std::string path = Path("a.bmp");
    gdi::WriteBmpFile(path, FromPicture("RG"));
    const Bytes before = gdi::ReadBmpFile(path);
    EXPECT_THROW(gdi::WriteBmpFile(path, QImage()), rtl::EInOutError);
    EXPECT_EQ(gdi::ReadBmpFile(path), before);
    EXPECT_THROW(gdi::WriteBmpFile(Path("missing/a.bmp"), FromPicture("R")), rtl::EInOutError);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    EXPECT_THROW(gdi::WriteBmpFile(Path("folder"), FromPicture("R")), rtl::EInOutError);
    // A writer that moves a finished file into place must not remove the folder to make room for
    // it.
    EXPECT_TRUE(QFileInfo(QString::fromStdString(Path("folder"))).isDir());
}

// A saved glyph stays where a link points, keeps its mode, and a read-only
// one is not overwritten.
TEST_F(BmpFileTest, WriteKeepsLinksAndModeAndRefusesReadOnlyFiles)
{
    const std::string target = Path("target.bmp"), link = Path("link.bmp");
    gdi::WriteBmpFile(target, FromPicture("R"));
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    // The link holds a relative name, which is resolved from the folder of the link, so it points
    // at the file beside it.
    ASSERT_EQ(symlink("target.bmp", link.c_str()), 0);
    gdi::WriteBmpFile(link, FromPicture("G"));
    struct stat info {};
    // lstat describes the link itself and stat the file it leads to. Replacing the link by a new
    // file would pass the check of the pixels read through it but not this one.
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    // The mask removes the file type and leaves the permission bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_PICTURE(Picture(gdi::DecodeBmp(gdi::ReadBmpFile(target), "target.bmp")), "G");

    // The folder stays writable, so putting a new file in place of this one would succeed. The
    // refusal has to come from the mode of the file itself.
    ASSERT_EQ(chmod(target.c_str(), 0444), 0);
    EXPECT_THROW(gdi::WriteBmpFile(target, FromPicture("B")), rtl::EInOutError);
    EXPECT_PICTURE(Picture(gdi::DecodeBmp(gdi::ReadBmpFile(target), "target.bmp")), "G");
}

TEST_F(BmpFileTest, ReadErrorsNameThePathAndTheReason)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    // Opening a pipe that nobody writes to would normally block, so reading it must be refused in
    // a way that cannot hang.
    ASSERT_EQ(mkfifo(Path("pipe.bmp").c_str(), 0600), 0);
    const struct {
        std::string path;
        const char *reason;
    } cases[] = {
        {Path("none.bmp"), "file not found"},
        {Path("folder"), "is a directory, not a file"},
        {Path("pipe.bmp"), "is not a regular file"},
    };
    for (const auto &c : cases) {
        try {
            gdi::ReadBmpFile(c.path);
            ADD_FAILURE() << c.path << " was read";
        } catch (const rtl::EInOutError &e) {
            // Compares the whole message: the path, a colon and the reason, with nothing added.
            EXPECT_EQ(std::string(e.what()), c.path + ": " + c.reason) << e.what();
        }
    }
}

TEST_F(BmpFileTest, UnreadableFileIsAnInOutError)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    gdi::WriteBmpFile(Path("a.bmp"), FromPicture("R"));
    ASSERT_EQ(chmod(Path("a.bmp").c_str(), 0), 0);
    EXPECT_THROW(gdi::ReadBmpFile(Path("a.bmp")), rtl::EInOutError);
}

} // namespace

namespace {

// A file on disk is read only as far as decoding can use it, and what is
// read decodes (or fails) exactly as the whole file does. The huge claims
// lie in sparse files, so the test writes almost nothing.
TEST_F(BmpFileTest, ReadsNoMoreThanDecodingUses)
{
    // Two rows of 6 bytes padded to 8 give 16 bytes of pixels and a file of 70 bytes in all.
    const Bytes rgb24 = BmpFile(InfoHeader(2, 2, 24, 0), Bytes(16, 0x5a));
    const Bytes rle8 = BmpFile(Cat({InfoHeader(4, 2, 8, 1, 4), Palette(4)}), {4, 1, 0, 0, 4, 2, 0, 1});
    const size_t width = 18, height = 22, bpp = 28, compression = 30;
    // Claims 16000 x 16000 pixels of 4 bytes, about 1 GB. The file on disk really gets that
    // length, so it is not refused for being cut short.
    const Bytes huge32 = With(With32(With32(rgb24, width, 16000), height, 16000), bpp, {32, 0});
    const uint64_t gib = uint64_t(1) << 30;
    struct Case {
        const char *name;
        Bytes head;
        // 0 stands for the length of the head itself, as the larger of the two is used below.
        uint64_t fileSize; // zero bytes after the head up to here
        uint64_t mostRead;
    };
    const size_t headers = gdi::kBmpHeadBytes;
    // The limits follow from the headers. A claim that is refused must cost no more than the
    // headers; plain pixels end at a known place, such as 3000 + 70 bytes in the last case; RLE
    // data has no length known beforehand, so it may be read to the end of the file.
    const Case cases[] = {
        {"16000 x 16000 x 32 claim, 1 GB of pixels", huge32, 16000ull * 16000 * 4 + 54, headers},
        {"JPEG with a long tail", With(rgb24, compression, {4}), 1 << 20, headers},
        {"unknown header size", With32(rgb24, 14, 77), 1 << 20, headers},
        {"24-bit with 1 MB after its pixels", rgb24, 1 << 20, 4096},
        {"24-bit one byte short", Bytes(rgb24.begin(), rgb24.end() - 1), 0, rgb24.size() - 1},
        {"RLE8, read to its end", rle8, 5000, 5000},
        {"pixels far after the headers", BmpFile(InfoHeader(2, 2, 24, 0), Bytes(16, 1), 3000), 1 << 20, 3000 + 70},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path("c.bmp");
        {
            // The inner scope closes the stream, so the bytes are on disk before the file is
            // lengthened.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char *>(c.head.data()), std::streamsize(c.head.size()));
        }
        const uint64_t fileSize = std::max<uint64_t>(c.fileSize, c.head.size());
        // Lengthens the file with zeros that take no disk space, or leaves it as it is when the
        // sizes are equal.
        ASSERT_EQ(truncate(path.c_str(), off_t(fileSize)), 0);
        Bytes whole = c.head;
        if (fileSize < gib)
            whole.resize(size_t(fileSize), 0);
        const Bytes read = gdi::ReadBmpFile(path);
        EXPECT_LE(read.size(), c.mostRead);
        // What was read must be the start of the file, unchanged and without a hole.
        EXPECT_EQ(Bytes(read.begin(), read.end()), Bytes(whole.begin(), whole.begin() + long(read.size())));
        // Turns either result into text, a picture or a message, so success and failure can be
        // compared in one step. A short read that changed the reason of a refusal would show up
        // here.
        const auto outcome = [](const Bytes &bytes) {
            try {
                return Picture(gdi::DecodeBmp(bytes, "c.bmp"));
            } catch (const rtl::EInvalidGraphic &e) {
                return std::string(e.what());
            }
        };
        EXPECT_EQ(outcome(read), outcome(whole));
    }
}

} // namespace

namespace {

// Reading a file straight into its picture gives exactly what decoding the
// file's bytes gives: every variant, pictures of several read chunks, pixels
// far after the headers, and each kind of failure with its message.
TEST_F(BmpFileTest, ReadBmpDecodesAsTheFilesBytesDo)
{
    std::vector<HandMade> files = HandMadeFiles();
    // 1000 x 3 bytes in 700 rows, enough for the reader to need more than one chunk.
    const Bytes big = gdi::EncodeBmp(Colourful(1000, 700, 5000)); // 2.1 MB: three chunks of rows
    const Bytes palette = gdi::EncodeBmp(Colourful(300, 200, 200));
    const size_t offBits = 10;
    files.push_back({"24-bit, 1000 x 700", big, ""});
    files.push_back({"8-bit, 300 x 200", palette, ""});
    files.push_back({"pixels 3000 bytes after the headers",
                     BmpFile(InfoHeader(2, 2, 24, 0), Bytes(16, 7), 3000), ""});
    files.push_back({"offset inside the colour table", With32(palette, offBits, 60), ""});
    files.push_back({"last row cut short", Bytes(big.begin(), big.end() - 1), ""});
    files.push_back({"header size 200", With32(big, 14, 200), ""});
    files.push_back({"index past a short table",
                     BmpFile(Cat({InfoHeader(3, 1, 8, 0, 2), Palette(2)}), {0, 1, 2, 0}), ""});
    files.push_back({"RLE8", BmpFile(Cat({InfoHeader(4, 2, 8, 1, 4), Palette(4)}), {4, 1, 0, 0, 4, 2, 0, 1}), ""});
    files.push_back({"empty", {}, ""});
    // Gives the size of a picture or the message of the exception; the pixels are compared
    // separately below.
    const auto outcome = [](const std::function<QImage()> &decode) {
        try {
            const QImage image = decode();
            return "picture " + std::to_string(image.width()) + " x " + std::to_string(image.height());
        } catch (const rtl::Exception &e) {
            return std::string(e.what());
        }
    };
    for (const HandMade &c : files) {
        SCOPED_TRACE(c.name);
        const std::string path = Path("r.bmp");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete when it is read.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char *>(c.file.data()), std::streamsize(c.file.size()));
        gdi::FileVersion version;
        const std::string read = outcome([&] { return gdi::ReadBmp(path, "C:\\r.bmp", version); });
        EXPECT_EQ(read, outcome([&] { return gdi::DecodeBmp(c.file, "C:\\r.bmp"); }));
        // Decodes again for the comparison of the pixels, which makes sense only when both ways
        // gave a picture.
        if (read.rfind("picture", 0) == 0) {
            EXPECT_TRUE(gdi::ReadBmp(path, "C:\\r.bmp", version) == gdi::DecodeBmp(c.file, "C:\\r.bmp"));
        }
        // Checked for the refused files too: the version must describe the file even when its
        // contents cannot be decoded.
        EXPECT_EQ(version.size, int64_t(c.file.size()));
    }
}

} // namespace

namespace {

// Pixel bytes that vary from byte to byte, for a picture of any depth.
Bytes Varied(size_t size, unsigned below = 256)
{
    Bytes pixels(size);
    // The second term shifts the pattern every 13 bytes, so rows do not simply repeat and a row
    // read from the wrong place is noticed. For i = 40 the byte is (280 + 3) % 256 = 27. The limit
    // keeps the values below the length of a short colour table.
    for (size_t i = 0; i < size; ++i)
        pixels[i] = uint8_t((i * 7 + i / 13) % below);
    return pixels;
}

// Gives "part" or the message of the exception, and stores the result only when there was one.
std::string PartOutcome(const std::function<gdi::BmpPart()> &read, gdi::BmpPart &part)
{
    try {
        part = read();
        return "part";
    } catch (const rtl::Exception &e) {
        return e.what();
    }
}

// Reading a part from the file gives what decoding the part from the file's
// bytes gives, whichever rows it reads: every depth, bottom-up and top-down,
// palettes that an index may miss, failures anywhere in the pixels.
TEST_F(BmpFileTest, ReadBmpPartDecodesAsTheFilesBytesDo)
{
    // 300 bytes need no padding, so the 8-bit pixels are exactly w * h bytes long.
    const int w = 300, h = 200;
    Bytes badIndex = BmpFile(Cat({InfoHeader(w, h, 8, 0, 200), Palette(200)}), Varied(size_t(w) * h, 200));
    // Counts back from the end of the file to the first pixel byte and then goes 5 further. The
    // table has 200 entries, so 250 has no colour, and a small part at the top does not show this
    // row.
    badIndex[badIndex.size() - size_t(w) * h + 5] = 250; // in the file's first row: the picture's bottom
    const Bytes rgb24 = gdi::EncodeBmp(Colourful(w, h, 5000));
    // Rows are padded to 4 bytes, which gives the lengths used here: 300 pixels take 40 bytes at 1
    // bit, 600 at 16, 900 at 24 and 1200 at 32.
    const std::vector<HandMade> files = {
        {"24-bit", rgb24, ""},
        {"8-bit, full table", gdi::EncodeBmp(Colourful(w, h, 200)), ""},
        {"4-bit, full table", gdi::EncodeBmp(Colourful(w + 1, h, 12)), ""},
        {"1-bit", BmpFile(Cat({InfoHeader(w, h, 1, 0), Palette(2)}), Varied(size_t(40) * h)), ""},
        {"top-down 24-bit", BmpFile(InfoHeader(w, -h, 24, 0), Varied(size_t(900) * h)), ""},
        {"16-bit", BmpFile(InfoHeader(w, h, 16, 0), Varied(size_t(600) * h)), ""},
        {"32-bit", BmpFile(InfoHeader(w, h, 32, 0), Varied(size_t(1200) * h)), ""},
        {"8-bit, short table", BmpFile(Cat({InfoHeader(w, h, 8, 0, 200), Palette(200)}), Varied(size_t(w) * h, 200)), ""},
        {"8-bit, index past a short table", badIndex, ""},
        {"last row cut short", Bytes(rgb24.begin(), rgb24.end() - 1), ""},
        {"RLE8", BmpFile(Cat({InfoHeader(4, 2, 8, 1, 4), Palette(4)}), {4, 1, 0, 0, 4, 2, 0, 1}), ""},
    };
    // From a single pixel to more than the picture, with one column or one row missing in between,
    // so that both partial rows and whole rows are read.
    const std::pair<int, int> parts[] = {{1, 1}, {37, 5}, {w - 1, h}, {w, h - 1}, {w, h}, {w + 9, h + 9}};
    const std::string path = Path("p.bmp");
    for (const HandMade &c : files) {
        SCOPED_TRACE(c.name);
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char *>(c.file.data()), std::streamsize(c.file.size()));
        for (const auto &[pw, ph] : parts) {
            SCOPED_TRACE(std::to_string(pw) + " x " + std::to_string(ph));
            gdi::BmpPart read, decoded;
            gdi::FileVersion version;
            const std::string outcome =
                PartOutcome([&] { return gdi::ReadBmpPart(path, "C:\\p.bmp", pw, ph, version); }, read);
            // The outcomes are compared before the pictures, so a part read from a file that the
            // decoder refuses fails here, even if the fault lies in rows the part does not show.
            EXPECT_EQ(outcome, PartOutcome([&] { return gdi::DecodeBmpPart(c.file, "C:\\p.bmp", pw, ph); }, decoded));
            EXPECT_EQ(version.size, int64_t(c.file.size()));
            if (outcome != "part")
                continue;
            EXPECT_EQ(read.width, decoded.width);
            EXPECT_EQ(read.height, decoded.height);
            EXPECT_EQ(read.bottomLeft, decoded.bottomLeft);
            EXPECT_TRUE(read.pixels == decoded.pixels);
        }
    }
}

// What this process has read from files so far.
uint64_t BytesReadSoFar()
{
    // Linux keeps this count for the process; it covers all read calls, also those answered from
    // the cache. The file has a name and a number on each line, and the colon belongs to the name.
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    // Without the count both readings are 0, and the lower limits in the tests below fail instead
    // of passing unnoticed.
    return 0;
}

// The part read from `file` written at `path`, and the bytes that read took.
gdi::BmpPart ReadPartOfFile(const std::string &path, const Bytes &file, int maxWidth, int maxHeight, uint64_t &read)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(file.data()), std::streamsize(file.size()));
    gdi::FileVersion version;
    // Taken after the file is written, right before the read. Reading the counter is itself
    // counted, so the difference is slightly more than the part took and the tests leave room for
    // that.
    const uint64_t before = BytesReadSoFar();
    gdi::BmpPart part = gdi::ReadBmpPart(path, "C:\\part.bmp", maxWidth, maxHeight, version);
    read = BytesReadSoFar() - before;
    return part;
}

TEST_F(BmpFileTest, ReadBmpPartOfALargePictureReadsWhatThePartShows)
{
    const int w = 2000, h = 2000; // 12 MB of pixels
    const std::string path = Path("large.bmp");
    const Bytes file = BmpFile(InfoHeader(w, h, 24, 0), Varied(size_t(w) * 3 * h));
    uint64_t read = 0;
    const gdi::BmpPart part = ReadPartOfFile(path, file, 40, 30, read);
    EXPECT_EQ(part.pixels.size(), QSize(40, 30));
    // The headers, and 31 rows of 40 pixels: the part's and the bottom one.
    EXPECT_GT(read, 31u * 40 * 3);
    // 31 rows of 120 bytes are 3720, and the limit of 8192 leaves the rest for the headers and the
    // counter. Reading whole rows of 6000 bytes would go far past it.
    EXPECT_LT(read, 8u << 10);
}

// A part as wide as the picture is read in blocks of whole rows, each row
// once, and still decodes as the file's bytes do.
TEST_F(BmpFileTest, ReadBmpPartAsWideAsThePictureReadsEachShownRowOnce)
{
    // A row of 40 pixels is 120 bytes and needs no padding, so the amounts below are simple
    // products.
    const std::pair<int, int> sizes[] = {{40, 20000}, {40, -20000}}; // bottom-up and top-down
    for (const auto &[w, h] : sizes) {
        SCOPED_TRACE(h);
        const std::string path = Path("tall.bmp");
        const Bytes file = BmpFile(InfoHeader(w, h, 24, 0), Varied(size_t(w) * 3 * size_t(std::abs(h))));
        uint64_t read = 0;
        // The width asked for is more than the picture has, so whole rows are needed, while the
        // height stops at 7000 of the 20000 rows.
        const gdi::BmpPart part = ReadPartOfFile(path, file, 60, 7000, read);
        const gdi::BmpPart decoded = gdi::DecodeBmpPart(file, "C:\\part.bmp", 60, 7000);
        EXPECT_TRUE(part.pixels == decoded.pixels);
        EXPECT_EQ(part.bottomLeft, decoded.bottomLeft);
        // The headers, the part's 7000 rows and the bottom one.
        EXPECT_GE(read, 7001u * 120);
        // The room of 4096 bytes is worth about 34 rows, so reading blocks that overlap by more
        // than that in total would fail.
        EXPECT_LT(read, 7001u * 120 + (4u << 10));
    }
}

} // namespace
