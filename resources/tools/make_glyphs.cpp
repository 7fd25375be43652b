// make_glyphs RESOURCES_DIR: draws the sample glyphs (glyphs/*.bmp), the
// button pictures (buttons/*.png, buttons/buttons.qrc) and the window icon
// (icons/pictavo.png) from the pixel pictures of glyph_art.cpp. Its output is
// committed; run it after changing a picture.
#include "platform/gdi/bmpfile.h"
#include "resources/buttons/button_picture_names.h"
#include "resources/tools/glyph_art.h"

#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTransform>
#include <cctype>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Side of every picture in pixels. Strip and the window icon rely on all pictures being this size.
constexpr int kSize = 16;

// The 16 standard colours by letter; the digits are extra shades that only
// the 24-bit glyphs use.
QRgb PaletteColour(char c)
{
    // The values carry no alpha; DrawArt adds it. A letter outside the list stops the run instead
    // of drawing a wrong colour.
    switch (c) {
    case 'k': return 0x000000;
    case 'm': return 0x800000;
    case 'e': return 0x008000;
    case 'o': return 0x808000;
    case 'n': return 0x000080;
    case 'u': return 0x800080;
    case 't': return 0x008080;
    case 'g': return 0x808080;
    case 's': return 0xc0c0c0;
    case 'r': return 0xff0000;
    case 'l': return 0x00ff00;
    case 'y': return 0xffff00;
    case 'b': return 0x0000ff;
    case 'p': return 0xff00ff;
    case 'c': return 0x00ffff;
    case 'w': return 0xffffff;
    default: throw std::runtime_error(std::string("unknown colour letter '") + c + "'");
    }
}

// Backgrounds with the alpha byte set, because they are compared directly with what QImage::pixel
// returns, which is opaque for RGB32.
const QRgb kOlive = 0xff808000, kFuchsia = 0xffff00ff, kSilver = 0xffc0c0c0, kTeal = 0xff008080;

// '.' is an empty pixel and '\0' a place off the canvas. Both count as background, so a figure
// that touches the canvas border is outlined there as well.
bool IsBackground(char c) { return c == '.' || c == '\0'; }

// Reads one pixel of a picture whose rows may be short or missing: whatever is not written down
// reads as '.', so the art needs no padding.
char ArtPixel(const Art &art, int x, int y)
{
    if (x < 0 || y < 0 || x >= kSize || y >= kSize)
        return '\0';
    if (size_t(y) >= art.rows.size())
        return '.';
    const char *row = art.rows[size_t(y)];
    // Walks to column x so that nothing past the row's terminator is read: for the row "kk" and x
    // = 5 it stops at i = 2.
    for (int i = 0; i < x; ++i)
        if (!row[i])
            return '.';
    return row[x] ? row[x] : '.';
}

// Draws one picture over `image`, leaving its background pixels alone.
void DrawArt(QImage &image, const Art &art)
{
    // ArtPixel is asked for 16 rows and columns only, so without these two checks any excess would
    // be dropped silently.
    if (art.rows.size() > size_t(kSize))
        throw std::runtime_error(std::string(art.name) + ": more than 16 rows");
    for (const char *row : art.rows)
        if (std::string(row).size() > size_t(kSize))
            throw std::runtime_error(std::string(art.name) + ": a row longer than 16: " + row);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const char c = ArtPixel(art, x, y);
            if (IsBackground(c))
                continue;
            QRgb colour;
            // A capital letter draws its colour with an automatic black outline: the pixel turns
            // black if one of its four direct neighbours is background. A lone 3 x 3 block of 'R'
            // gives one red pixel with eight black ones around it. Diagonal neighbours do not
            // count.
            if (std::isupper(static_cast<unsigned char>(c))) {
                const bool edge = IsBackground(ArtPixel(art, x - 1, y)) || IsBackground(ArtPixel(art, x + 1, y)) ||
                                  IsBackground(ArtPixel(art, x, y - 1)) || IsBackground(ArtPixel(art, x, y + 1));
                colour = edge ? 0 : PaletteColour(char(std::tolower(static_cast<unsigned char>(c))));
            } else {
                colour = PaletteColour(c);
            }
            image.setPixel(x, y, 0xff000000 | colour);
        }
    }
}

// "a+b@r1": picture a, then b turned a quarter clockwise over it; "@m" mirrors.
QImage Picture(const std::string &recipe, QRgb background)
{
    // Each part is drawn on a layer of its own, so a turn or mirror affects that part alone, and
    // is then laid over the earlier parts.
    QImage picture(kSize, kSize, QImage::Format_RGB32);
    picture.fill(background);
    size_t start = 0;
    // With <=, an empty recipe or one ending in '+' still yields an empty part, which goes to
    // FindArt instead of being passed over.
    while (start <= recipe.size()) {
        const size_t plus = recipe.find('+', start);
        const std::string part = recipe.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        // "arrow_up@r2" splits at 8 into the name "arrow_up" and the change "r2". Without '@' the
        // position is npos and the name is the whole part.
        const size_t at = part.find('@');
        const std::string name = part.substr(0, at);
        const Art *art = FindArt(name);
        if (!art)
            throw std::runtime_error("no picture named " + name);
        QImage layer(kSize, kSize, QImage::Format_RGB32);
        // Differs from black by one step of blue, so black outlines are still told apart from
        // untouched pixels.
        const QRgb clear = 0xff000001; // a colour no picture uses
        layer.fill(clear);
        DrawArt(layer, *art);
        if (at != std::string::npos) {
            const std::string change = part.substr(at + 1);
            // A part takes a single change: "m" swaps left and right, "r1" to "r3" turn by 90, 180
            // or 270 degrees.
            if (change == "m")
                layer = layer.mirrored(true, false);
            else if (change.size() == 2 && change[0] == 'r' && change[1] >= '1' && change[1] <= '3')
                layer = layer.transformed(QTransform().rotate(90.0 * (change[1] - '0')));
            else
                throw std::runtime_error("unknown change @" + change + " in " + recipe);
        }
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const QRgb c = layer.pixel(x, y);
                // A figure pixel in the background colour would later be taken for empty by
                // DisabledLook, Shaded and the icon. So 'p' cannot be drawn on kFuchsia, nor 'o'
                // on kOlive.
                if (c == background)
                    throw std::runtime_error(recipe + ": the picture uses its background colour");
                if (c != clear)
                    picture.setPixel(x, y, c);
            }
        }
        if (plus == std::string::npos)
            break;
        start = plus + 1;
    }
    return picture;
}

// The disabled look of a picture: its dark pixels in gray over a white
// shadow one pixel down and right; light pixels vanish.
QImage DisabledLook(const QImage &picture, QRgb background)
{
    QImage result(picture.size(), QImage::Format_RGB32);
    result.fill(background);
    // The background is tested first because it can be dark itself: olive has gray value 108. Of
    // the figure's colours, red (87) counts as dark, while yellow (215) and silver (192) do not.
    auto dark = [&](int x, int y) {
        const QRgb c = picture.pixel(x, y);
        return c != background && qGray(c) < 160;
    };
    // The shadow goes first so that the gray covers it where they overlap, leaving white only
    // along lower and right edges. The loops stop one short to keep x + 1 and y + 1 inside the
    // image.
    for (int y = 0; y + 1 < picture.height(); ++y)
        for (int x = 0; x + 1 < picture.width(); ++x)
            if (dark(x, y))
                result.setPixel(x + 1, y + 1, 0xffffffff);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (dark(x, y))
                result.setPixel(x, y, 0xff808080);
    return result;
}

// Light on top, darker below: the shading that makes a 24-bit glyph.
QImage Shaded(const QImage &picture, QRgb background)
{
    QImage result = picture;
    for (int y = 0; y < result.height(); ++y) {
        // Runs evenly from 1.18 in the top row to 0.82 in the bottom one. The height must be at
        // least 2, or the division is by zero.
        const double factor = 1.18 - 0.36 * y / (result.height() - 1);
        for (int x = 0; x < result.width(); ++x) {
            const QRgb c = result.pixel(x, y);
            // The background must keep its exact value to be recognised afterwards; black would
            // stay black under any factor.
            if (c == background || (c & 0xffffff) == 0)
                continue;
            // Rounds, then clamps: in the top row 192 becomes 227, and 255 would become 301 but is
            // held at 255.
            auto scale = [&](int v) { return qBound(0, int(v * factor + 0.5), 255); };
            result.setPixel(x, y, qRgb(scale(qRed(c)), scale(qGreen(c)), scale(qBlue(c))));
        }
    }
    return result;
}

// Joins the images from left to right, image i starting at x = 16 * i, so three images make a 48 x
// 16 strip.
QImage Strip(const std::vector<QImage> &images)
{
    QImage strip(kSize * int(images.size()), kSize, QImage::Format_RGB32);
    for (size_t i = 0; i < images.size(); ++i)
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                strip.setPixel(int(i) * kSize + x, y, images[i].pixel(x, y));
    return strip;
}

// WithDisabled adds one more image, the disabled look of the first picture.
enum class Kind { Single, WithDisabled };

// One output file: its name without ".bmp", and recipes for Picture that become the images of the
// strip, left to right, all on the same background. The value of bits selects both the shading and
// the writer.
struct GlyphFile {
    const char *file;
    QRgb background;
    int bits; // 4 or 24
    Kind kind;
    std::vector<const char *> pictures;
};

// When changing a background or picture here, choose a background that none of the entry's
// pictures draws with, or Picture raises.
const GlyphFile kGlyphFiles[] = {
    {"arrow_down", kOlive, 4, Kind::Single, {"arrow_up@r2"}},
    {"arrow_left", kOlive, 4, Kind::Single, {"arrow_up@r3"}},
    {"arrow_right", kOlive, 4, Kind::Single, {"arrow_up@r1"}},
    {"arrow_up", kOlive, 4, Kind::Single, {"arrow_up"}},
    {"brush", kOlive, 4, Kind::Single, {"brush"}},
    {"bucket", kOlive, 4, Kind::Single, {"bucket"}},
    {"check", kOlive, 4, Kind::Single, {"check"}},
    {"clock", kTeal, 4, Kind::Single, {"clock"}},
    {"copy", kOlive, 4, Kind::Single, {"copy"}},
    {"cross", kOlive, 4, Kind::Single, {"cross"}},
    {"disk", kFuchsia, 4, Kind::Single, {"disk"}},
    {"folder", kTeal, 4, Kind::Single, {"folder"}},
    {"folder_open", kOlive, 4, Kind::Single, {"folder_open"}},
    {"gear", kOlive, 4, Kind::Single, {"gear"}},
    {"heart", kSilver, 4, Kind::Single, {"heart"}},
    {"help", kSilver, 4, Kind::Single, {"help"}},
    {"home", kSilver, 4, Kind::Single, {"home"}},
    {"info", kOlive, 4, Kind::Single, {"info"}},
    {"key", kTeal, 4, Kind::Single, {"key"}},
    {"lock", kTeal, 4, Kind::Single, {"lock"}},
    {"magnifier", kOlive, 4, Kind::Single, {"magnifier"}},
    {"mail", kOlive, 4, Kind::Single, {"mail"}},
    {"minus", kOlive, 4, Kind::Single, {"minus"}},
    {"paste", kOlive, 4, Kind::Single, {"paste"}},
    {"pause", kSilver, 4, Kind::Single, {"pause"}},
    {"pencil", kOlive, 4, Kind::Single, {"pencil"}},
    {"play", kSilver, 4, Kind::Single, {"play"}},
    {"plus", kOlive, 4, Kind::Single, {"plus"}},
    {"printer", kFuchsia, 4, Kind::Single, {"printer"}},
    {"redo", kOlive, 4, Kind::Single, {"undo@m"}},
    {"scissors", kOlive, 4, Kind::Single, {"scissors"}},
    {"star", kTeal, 4, Kind::Single, {"star"}},
    {"stop", kSilver, 4, Kind::Single, {"stop"}},
    {"trash", kOlive, 4, Kind::Single, {"trash"}},
    {"undo", kOlive, 4, Kind::Single, {"undo"}},
    {"warning", kSilver, 4, Kind::Single, {"warning"}},
    // Two images: the normal and the disabled look.
    {"button_cancel", kOlive, 4, Kind::WithDisabled, {"cross"}},
    {"button_delete", kOlive, 4, Kind::WithDisabled, {"trash"}},
    {"button_find", kOlive, 4, Kind::WithDisabled, {"magnifier"}},
    {"button_help", kFuchsia, 4, Kind::WithDisabled, {"help"}},
    {"button_ok", kOlive, 4, Kind::WithDisabled, {"check"}},
    {"button_open", kOlive, 4, Kind::WithDisabled, {"folder_open"}},
    {"button_print", kFuchsia, 4, Kind::WithDisabled, {"printer"}},
    {"button_save", kFuchsia, 4, Kind::WithDisabled, {"disk"}},
    // Strips of three and four images.
    {"strip_arrows", kOlive, 4, Kind::Single, {"arrow_up@r3", "arrow_up", "arrow_up@r1", "arrow_up@r2"}},
    {"strip_clipboard", kOlive, 4, Kind::Single, {"scissors", "copy", "paste"}},
    {"strip_media", kSilver, 4, Kind::Single, {"play", "pause", "halt"}},
    {"strip_shapes", kOlive, 4, Kind::Single, {"line", "rectangle", "round_rectangle", "ellipse"}},
    {"strip_zoom", kOlive, 4, Kind::Single, {"magnifier", "magnifier+lens_plus", "magnifier+lens_minus"}},
    // Shaded, so they need 24 bits a pixel.
    {"clock_24", kOlive, 24, Kind::Single, {"clock"}},
    {"folder_24", kTeal, 24, Kind::Single, {"folder"}},
    {"heart_24", kSilver, 24, Kind::Single, {"heart"}},
    {"home_24", kSilver, 24, Kind::Single, {"home"}},
    {"key_24", kTeal, 24, Kind::Single, {"key"}},
    {"star_24", kTeal, 24, Kind::Single, {"star"}},
    {"button_info_24", kOlive, 24, Kind::WithDisabled, {"info"}},
    {"button_warning_24", kSilver, 24, Kind::WithDisabled, {"warning"}},
    {"strip_media_24", kSilver, 24, Kind::Single, {"play", "pause", "halt"}},
};

// Replaces an existing file, and treats a short write as a failure. The folder must already exist,
// as QFile does not create it.
void WriteBytes(const std::string &path, const std::vector<uint8_t> &bytes)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size()))
        throw std::runtime_error("cannot write " + path);
}

void WriteGlyph(const std::string &dir, const GlyphFile &glyph)
{
    std::vector<QImage> images;
    for (const char *recipe : glyph.pictures) {
        QImage picture = Picture(recipe, glyph.background);
        // Shading comes before the disabled look, which therefore judges dark and light by the
        // shaded colours.
        if (glyph.bits == 24)
            picture = Shaded(picture, glyph.background);
        images.push_back(picture);
    }
    if (glyph.kind == Kind::WithDisabled)
        images.push_back(DisabledLook(images.front(), glyph.background));
    const QImage strip = Strip(images);
    const std::string path = dir + "/" + glyph.file + ".bmp";
    // Unshaded strips hold only colours PaletteColour knows, since the backgrounds and the
    // disabled look's gray and white are among its sixteen.
    if (glyph.bits == 4) {
        // Our writer picks 4 bits a pixel for pictures of at most 16 colours.
        WriteBytes(path, gdi::EncodeBmp(strip));
    } else if (!strip.save(QString::fromStdString(path), "BMP")) { // Qt writes 24 bits for RGB32
        throw std::runtime_error("cannot write " + path);
    }
}

void WriteButtonPictures(const std::string &dir)
{
    // Buttons that share a picture share its file: btnOk and btnFListOk both lead to check.png,
    // drawn once. The set also keeps the names sorted, so the order of the button table does not
    // affect buttons.qrc.
    std::set<std::string> files;
    for (const ButtonPictureName &entry : kButtonPictureNames) {
        const std::string file = ButtonPictureFile(entry.picture);
        if (!files.insert(file).second)
            continue;
        const QImage picture = Picture(entry.picture, kFuchsia);
        // Normal look on the left, disabled on the right: 32 x 16 pixels, the layout that
        // ButtonPicture's callers expect.
        const QImage both = Strip({picture, DisabledLook(picture, kFuchsia)});
        if (!both.save(QString::fromStdString(dir + "/" + file), "PNG"))
            throw std::runtime_error("cannot write " + dir + "/" + file);
    }
    // The prefix and file name together form the path that DecodedPicture opens, such as
    // ":/buttons/check.png", so a change to either must be made in both places. Names go in
    // unescaped and must hold no XML special characters.
    std::string qrc = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/buttons\">\n";
    for (const std::string &file : files)
        qrc += "  <file>" + file + "</file>\n";
    qrc += "</qresource>\n</RCC>\n";
    WriteBytes(dir + "/buttons.qrc", std::vector<uint8_t>(qrc.begin(), qrc.end()));
}

// The window icon: the pixel canvas with the pencil over it, on a clear
// background, each pixel drawn as a square of kIconScale.
constexpr int kIconScale = 4;

void WriteWindowIcon(const std::string &dir)
{
    const QImage picture = Picture("pixel_canvas+pencil", kFuchsia);
    QImage icon(kSize * kIconScale, kSize * kIconScale, QImage::Format_ARGB32);
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            // Integer division repeats each source pixel: icon columns 0 to 3 read column 0, and
            // column 63 reads column 15.
            const QRgb c = picture.pixel(x / kIconScale, y / kIconScale);
            // Zero is fully transparent in ARGB32; the other pixels already carry full alpha from
            // DrawArt.
            icon.setPixel(x, y, c == kFuchsia ? 0u : c);
        }
    if (!icon.save(QString::fromStdString(dir + "/pictavo.png"), "PNG"))
        throw std::runtime_error("cannot write " + dir + "/pictavo.png");
}

} // namespace

// Returns 0 when all files are written, 1 at the first failure and 2 for wrong arguments. Files
// written before a failure stay, so the output may then be a mix of old and new. The glyphs,
// buttons and icons folders must exist under the given directory.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_glyphs RESOURCES_DIR\n");
        return 2;
    }
    const std::string resources = argv[1];
    try {
        for (const GlyphFile &glyph : kGlyphFiles)
            WriteGlyph(resources + "/glyphs", glyph);
        WriteButtonPictures(resources + "/buttons");
        WriteWindowIcon(resources + "/icons");
    } catch (const std::exception &e) {
        std::fprintf(stderr, "make_glyphs: %s\n", e.what());
        return 1;
    }
    return 0;
}
