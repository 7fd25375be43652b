#include "platform/gdi/bmpfile.h"

#include <QDir>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

uint16_t BitsPerPixel(const std::vector<uint8_t> &bytes)
{
    return bytes.size() < 30 ? 0 : uint16_t(bytes[28] | bytes[29] << 8);
}

// The samples the editor opens on: enough of them, every one readable by our
// reader, in the shapes a glyph has, with both colour depths represented.
TEST(SampleGlyphs, AreReadableGlyphsOfEveryKind)
{
    const QDir dir(QStringLiteral(PICTAVO_SOURCE_DIR "/resources/glyphs"));
    const QStringList files = dir.entryList({QStringLiteral("*.bmp")}, QDir::Files);
    ASSERT_GE(files.size(), 30);
    std::set<int> widths;
    std::map<uint16_t, int> depths;
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        const std::vector<uint8_t> bytes = gdi::ReadBmpFile(dir.filePath(file).toStdString());
        const QImage image = gdi::DecodeBmp(bytes, file.toStdString());
        EXPECT_EQ(image.height(), 16);
        EXPECT_EQ(image.width() % 16, 0);
        EXPECT_GE(image.width() / 16, 1);
        EXPECT_LE(image.width() / 16, 4);
        widths.insert(image.width());
        ++depths[BitsPerPixel(bytes)];
        // The transparent colour shows round the picture, so the corners agree.
        EXPECT_EQ(image.pixel(0, 15), image.pixel(0, 0));
    }
    EXPECT_EQ(widths, (std::set<int>{16, 32, 48, 64}));
    EXPECT_GT(depths[4], 0);
    EXPECT_GT(depths[24], 0);
}

} // namespace
