#include "resources/buttons/button_picture_names.h"
#include "resources/buttons/button_pictures.h"

#include <gtest/gtest.h>

namespace {

// Opaque magenta. An RGB32 image reports alpha 0xff from pixel(), so the comparison needs that
// byte set.
constexpr QRgb kTransparent = 0xffff00ff;

TEST(ButtonPicture, EveryButtonHasTwoImagesOnATransparentBackground)
{
    for (const ButtonPictureName &entry : kButtonPictureNames) {
        SCOPED_TRACE(entry.control);
        const QImage picture = ButtonPicture(entry.control);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.format(), QImage::Format_RGB32);
        EXPECT_EQ(picture.width(), 16 * kButtonPictureImages);
        EXPECT_EQ(picture.height(), 16);
        EXPECT_EQ(picture.pixel(0, 15), kTransparent);
        // Each image draws something, and the disabled look differs from the normal one.
        for (int image = 0; image < kButtonPictureImages; ++image) {
            int drawn = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    drawn += picture.pixel(image * 16 + x, y) != kTransparent;
            EXPECT_GT(drawn, 10) << "image " << image;
        }
        EXPECT_NE(picture.copy(0, 0, 16, 16), picture.copy(16, 0, 16, 16));
    }
}

TEST(ButtonPicture, IsDecodedOnceAndStaysTheSameWhateverACallerDoesToItsCopy)
{
    QImage first = ButtonPicture("btnOk");
    const QImage pristine = first.copy();
    // Buttons that show the same picture share one decoded image.
    EXPECT_EQ(ButtonPicture("btnFListOk").cacheKey(), first.cacheKey());
    // Filling detaches this copy from the shared pixel data, so the next lookup must still return
    // the untouched picture under a different cache key.
    first.fill(Qt::black);
    const QImage again = ButtonPicture("btnOk");
    EXPECT_EQ(again, pristine);
    EXPECT_NE(again.cacheKey(), first.cacheKey());
}

// The pixels compiled in are the committed picture files' pixels.
TEST(ButtonPicture, ShowsItsFileAsDecoded)
{
    for (const ButtonPictureName &entry : kButtonPictureNames) {
        SCOPED_TRACE(entry.control);
        const QImage file = QImage(QStringLiteral(PICTAVO_SOURCE_DIR "/resources/buttons/") +
                                   QString::fromStdString(ButtonPictureFile(entry.picture)))
                                .convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(file.isNull());
        EXPECT_EQ(ButtonPicture(entry.control), file);
    }
    const QImage icon =
        QImage(QStringLiteral(PICTAVO_SOURCE_DIR "/resources/icons/pictavo.png")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(WindowIconPicture(), icon);
    EXPECT_EQ(WindowIconPicture().format(), QImage::Format_ARGB32);
}

TEST(ButtonPicture, UnknownOrMissingNameGivesNoPicture)
{
    EXPECT_TRUE(ButtonPicture("btnTest1").isNull());
    EXPECT_TRUE(ButtonPicture("").isNull());
    EXPECT_TRUE(ButtonPicture(nullptr).isNull());
}

TEST(WindowIcon, IsThePixelPictureScaledUpOnAClearBackground)
{
    const QImage icon = WindowIconPicture();
    ASSERT_EQ(icon.size(), QSize(64, 64));
    EXPECT_TRUE(icon.hasAlphaChannel());
    EXPECT_EQ(qAlpha(icon.pixel(63, 63)), 0) << "the corner is clear";
    int opaque = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // x - x % 4 is the left edge of the square: x = 7 compares with column 4, and y works
            // the same way.
            const QRgb c = icon.pixel(x, y);
            opaque += qAlpha(c) == 255;
            // every pixel of the picture is a 4 x 4 square of one colour
            EXPECT_EQ(c, icon.pixel(x - x % 4, y - y % 4)) << x << "," << y;
        }
    // More than a quarter of the 4096 pixels, 1024, must be opaque, so a nearly empty icon fails.
    EXPECT_GT(opaque, 64 * 64 / 4);
}

} // namespace
