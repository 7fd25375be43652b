#include "vcl/buttons.h"

#include <QPainter>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace vcl;

namespace {

// A picture of `images` images side by side, every pixel its own colour so
// that a look placed or cut wrongly shows; the bottom-left colour (white)
// is transparent.
QImage Picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, 0xff000000u | uint32_t((x * 7 + y * 131) * 2654435761u >> 8));
    for (int x = 0; x < width; x += 3)
        image.setPixel(x, height / 2, 0xffffffffu);
    image.setPixel(0, height - 1, 0xffffffffu);
    return image;
}

// The icon Qt itself makes of a glyph's images: what every button showed
// before glyphs painted only their shown part.
QIcon QtIconOf(const TButtonGlyph &glyph)
{
    QIcon icon;
    const QImage up = glyph.Image(0), disabled = glyph.Image(1), down = glyph.Image(3);
    icon.addPixmap(QPixmap::fromImage(up), QIcon::Normal, QIcon::Off);
    icon.addPixmap(QPixmap::fromImage(down.isNull() ? up : down), QIcon::Normal, QIcon::On);
    if (!disabled.isNull()) {
        icon.addPixmap(QPixmap::fromImage(disabled), QIcon::Disabled, QIcon::Off);
        icon.addPixmap(QPixmap::fromImage(disabled), QIcon::Disabled, QIcon::On);
    }
    return icon;
}

// A bit button shows the same pixels as Qt's own icon in the style's own
// push button (centred) or in the button's margin layout: for glyphs that
// fit and glyphs far larger than the button, enabled, disabled (the
// style's rendering or the glyph's own disabled image) and held down.
TEST(ButtonGlyph, ShowsWhatQtsOwnIconShowsAtEverySize)
{
    const struct Case {
        const char *name;
        int width, height, images, margin;
        bool enabled;
    } cases[] = {
        {"small, centred", 16, 16, 1, -1, true},
        {"larger than the button, centred", 300, 200, 1, -1, true},
        {"larger, centred, disabled", 300, 200, 1, -1, false},
        {"larger, own disabled image", 600, 200, 2, -1, false},
        {"slightly wider than the button", 70, 20, 1, -1, true},
        {"slightly taller than the button", 20, 70, 1, -1, true},
        {"larger, caption just in sight", 90, 60, 1, -1, true},
        {"larger, caption barely out of sight", 190, 60, 1, -1, true},
        {"larger, margin 4", 300, 200, 1, 4, true},
        {"larger, margin 4, disabled", 300, 200, 1, 4, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(200, 60);
        auto *ours = new TBitBtn(&window);
        ours->SetNumGlyphs(c.images);
        ours->Glyph().SetImage(Picture(c.width, c.height));
        ours->GlyphChanged();
        ours->SetMargin(c.margin);
        QPushButton *qts = c.margin < 0 ? new QPushButton(&window) : new TBitBtn(&window);
        if (c.margin >= 0)
            static_cast<TBitBtn *>(qts)->SetMargin(c.margin);
        qts->setAutoDefault(false);
        qts->setIcon(QtIconOf(ours->ButtonGlyph()));
        qts->setIconSize(ours->iconSize());
        for (QPushButton *button : {static_cast<QPushButton *>(ours), qts}) {
            button->setText("Test");
            button->setGeometry(0, 0, 66, 37);
            button->setEnabled(c.enabled);
        }
        qts->move(100, 0);
        window.show();
        EXPECT_TRUE(ours->grab().toImage() == qts->grab().toImage());
        ours->setDown(true);
        qts->setDown(true);
        EXPECT_TRUE(ours->grab().toImage() == qts->grab().toImage()) << "held down";
    }
}

} // namespace
