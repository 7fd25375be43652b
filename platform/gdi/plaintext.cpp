#include "platform/gdi/plaintext.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/color.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace gdi {

namespace {

constexpr char kFirstChar = ' ';
constexpr char kLastChar = '~';
constexpr int kCharCount = kLastChar - kFirstChar + 1;
// Qt places glyphs in 64ths of a pixel.
constexpr int kSteps = 64;
// Beyond this the canvas clamps coordinates; such texts stay the canvas's.
constexpr int kCoordinateLimit = 1 << 20;
// Longer texts are no names, and their places could outgrow an int.
constexpr size_t kMaxLength = 4096;
// Fonts kept at once; a form uses one or two.
constexpr size_t kMaxFaces = 8;

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((b - 1 - a) / b); }

enum class Known : uint8_t { No, Yes, Unusable };

// One row of a glyph's pixels, from its pen point on the baseline: x in
// [left, right).
struct Run {
    int dy, left, right;
};

// A glyph as Qt draws it with its pen point at one 64th within a pixel.
struct GlyphPicture {
    Known known = Known::No;
    std::vector<Run> runs;
    int top = 0, bottom = 0, left = 0, right = 0; // around the runs, from the pen point
};

struct Single {
    Known known = Known::No;
    quint32 glyph = 0;
    int baseline = 0; // in 64ths
};

// Qt's layout of a text on one line: its glyphs and their places in 64ths
// of a pixel, and the font they come from; false unless one run of one font.
bool Shape(const QFont &font, const QString &text, std::vector<quint32> &glyphs, std::vector<QPoint> &places,
           QRawFont &raw)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1)
        return false;
    raw = runs.front().rawFont();
    const QList<quint32> indexes = runs.front().glyphIndexes();
    const QList<QPointF> positions = runs.front().positions();
    if (indexes.size() != positions.size())
        return false;
    glyphs.assign(indexes.begin(), indexes.end());
    places.clear();
    for (const QPointF &position : positions) {
        const qreal x = position.x() * kSteps, y = position.y() * kSteps;
        if (x != std::floor(x) || y != std::floor(y) || std::abs(x) > kCoordinateLimit ||
            std::abs(y) > kCoordinateLimit)
            return false;
        places.emplace_back(int(x), int(y));
    }
    return true;
}

// What one font's plain texts are made of, learned from Qt as they are needed.
class Face {
public:
    Face(const TFont &font, const QFont &applicationFont)
        : name_(font.Name), pixelSize_(font.PixelSize), bold_(font.Bold), applicationFont_(applicationFont),
          font_(QtFontOf(font)), layoutFont_(font_.resolve(applicationFont)),
          ascent_(QFontMetrics(font_).ascent()), pairs_(size_t(kCharCount) * kCharCount, kUnknownPair),
          pictures_(kCharCount)
    {
        usable_ = true;
        usable_ = DrawsAsQt();
    }

    bool Is(const TFont &font, const QFont &applicationFont) const
    {
        return font.PixelSize == pixelSize_ && font.Bold == bold_ && font.Name == name_ &&
               applicationFont == applicationFont_;
    }

    // The pen places (64ths) and pictures of text's glyphs; false where
    // Qt's own layout is needed.
    bool Prepare(const std::string &text, std::vector<int> &places, std::vector<const GlyphPicture *> &pictures)
    {
        places.clear();
        pictures.clear();
        if (!usable_ || text.empty() || text.size() > kMaxLength)
            return false;
        int place = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c < kFirstChar || c > kLastChar || SingleOf(c).known != Known::Yes)
                return false;
            if (i > 0) {
                const int advance = PairAdvance(text[i - 1], c);
                if (advance == kUnusablePair)
                    return false;
                place += advance;
            }
            const GlyphPicture &picture = PictureOf(c, place - FloorDiv(place, kSteps) * kSteps);
            if (picture.known != Known::Yes)
                return false;
            places.push_back(place);
            pictures.push_back(&picture);
        }
        return true;
    }

    // The prepared glyphs with the pen at (x, y + ascent), within clip.
    void Compose(QImage &image, const QRect &clip, int x, int y, const std::vector<int> &places,
                 const std::vector<const GlyphPicture *> &pictures, QRgb color) const
    {
        uchar *const bits = image.bits();
        const qsizetype stride = image.bytesPerLine();
        const int baseline = y + ascent_;
        const int clipLeft = clip.left(), clipRight = clip.right() + 1;
        const int clipTop = clip.top(), clipBottom = clip.bottom() + 1;
        for (size_t i = 0; i < places.size(); ++i) {
            const GlyphPicture &picture = *pictures[i];
            const int pen = x + FloorDiv(places[i], kSteps);
            // Most glyphs lie wholly inside: their runs need no cutting.
            const bool inside = pen + picture.left >= clipLeft && pen + picture.right <= clipRight &&
                                baseline + picture.top >= clipTop && baseline + picture.bottom <= clipBottom;
            for (const Run &run : picture.runs) {
                const int row = baseline + run.dy;
                int left = pen + run.left, right = pen + run.right;
                if (!inside) {
                    if (row < clipTop || row >= clipBottom)
                        continue;
                    left = std::max(left, clipLeft);
                    right = std::min(right, clipRight);
                }
                QRgb *line = reinterpret_cast<QRgb *>(bits + stride * row);
                for (int at = left; at < right; ++at)
                    line[at] = color;
            }
        }
    }

private:
    static constexpr int kUnknownPair = INT32_MIN;
    static constexpr int kUnusablePair = INT32_MIN + 1;

    const Single &SingleOf(char c)
    {
        Single &single = singles_[size_t(c - kFirstChar)];
        if (single.known != Known::No)
            return single;
        single.known = Known::Unusable;
        std::vector<quint32> glyphs;
        std::vector<QPoint> places;
        QRawFont raw;
        if (!Shape(layoutFont_, QString(QChar(c)), glyphs, places, raw) || glyphs.size() != 1 || places[0].x() != 0)
            return single;
        // Every glyph must come from one font: a fallback font's glyph
        // would lie in another run.
        if (!raw_.isValid())
            raw_ = raw;
        else if (!(raw == raw_))
            return single;
        single = Single{Known::Yes, glyphs[0], places[0].y()};
        return single;
    }

    // Where the glyph of b stands after that of a (64ths), with their
    // kerning; unusable where Qt joins or moves them otherwise.
    int PairAdvance(char a, char b)
    {
        int &advance = pairs_[size_t(a - kFirstChar) * kCharCount + size_t(b - kFirstChar)];
        if (advance != kUnknownPair)
            return advance;
        advance = kUnusablePair;
        const Single &first = SingleOf(a), &second = SingleOf(b);
        if (first.known != Known::Yes || second.known != Known::Yes)
            return advance;
        std::vector<quint32> glyphs;
        std::vector<QPoint> places;
        QRawFont raw;
        const QString pair = QString(QChar(a)) + QChar(b);
        if (Shape(layoutFont_, pair, glyphs, places, raw) && glyphs.size() == 2 && raw == raw_ &&
            glyphs[0] == first.glyph && glyphs[1] == second.glyph && places[0] == QPoint(0, first.baseline) &&
            places[1].y() == second.baseline)
            advance = places[1].x();
        return advance;
    }

    // The glyph of c as Qt draws it alone, its pen point step 64ths into a
    // pixel: the glyph its layout gave c, drawn as it stands there (so the
    // character is not laid out again for each place). Qt's unsmoothed
    // glyphs are whole pixels of the pen's colour; anything else is left to
    // Qt, and DrawsAsQt holds the pictures to Qt's own drawing of a text.
    const GlyphPicture &PictureOf(char c, int step)
    {
        std::unique_ptr<std::array<GlyphPicture, kSteps>> &steps = pictures_[size_t(c - kFirstChar)];
        if (!steps)
            steps = std::make_unique<std::array<GlyphPicture, kSteps>>();
        GlyphPicture &picture = (*steps)[size_t(step)];
        if (picture.known != Known::No)
            return picture;
        picture.known = Known::Unusable;
        const int em = std::max(1, pixelSize_);
        const int left = em + 8, top = 2 * em + 8;
        // One scratch per face: its raster engine is made once, not per glyph.
        if (scratch_.isNull()) {
            scratch_ = QImage(4 * em + 16, 4 * em + 16, QImage::Format_RGB32);
            emptyRow_.assign(size_t(scratch_.width()), qRgb(0, 0, 0));
        }
        QImage &scratch = scratch_;
        const QRgb background = qRgb(0, 0, 0), ink = qRgb(255, 255, 255);
        scratch.fill(background);
        {
            // Where drawText would put it with the pen at (left + step, top).
            const Single &single = SingleOf(c);
            if (single.known != Known::Yes || !raw_.isValid())
                return picture;
            QGlyphRun run;
            run.setRawFont(raw_);
            run.setGlyphIndexes({single.glyph});
            run.setPositions({QPointF(0, qreal(single.baseline) / kSteps)});
            QPainter painter(&scratch);
            painter.setPen(QColor::fromRgb(ink));
            painter.drawGlyphRun(QPointF(left + qreal(step) / kSteps, top - qreal(single.baseline) / kSteps), run);
        }
        std::vector<Run> runs;
        // Held here: the scan reads every row of the scratch.
        const int width = scratch.width(), height = scratch.height();
        for (int y = 0; y < height; ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(scratch.constScanLine(y));
            // Most rows are all background.
            if (std::memcmp(line, emptyRow_.data(), size_t(width) * sizeof(QRgb)) == 0)
                continue;
            for (int x = 0; x < width;) {
                if (line[x] == background) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < width && line[x] == ink)
                    ++x;
                const bool edge = y == 0 || y == height - 1 || start == 0 || x == width;
                if (x == start || edge)
                    return picture; // smoothed, or larger than it was given room for
                runs.push_back(Run{y - top, start - left, x - left});
            }
        }
        for (const Run &run : runs) {
            picture.top = std::min(picture.top, run.dy);
            picture.bottom = std::max(picture.bottom, run.dy + 1);
            picture.left = std::min(picture.left, run.left);
            picture.right = std::max(picture.right, run.right);
        }
        picture.runs = std::move(runs);
        picture.known = Known::Yes;
        return picture;
    }

    // Whether texts put together here are Qt's own pixels in this font:
    // one text of kerned pairs drawn both ways over a coloured ground.
    bool DrawsAsQt()
    {
        const std::string probe = "AV To, Wy.Ta_1LT7 (Yo)";
        std::vector<int> places;
        std::vector<const GlyphPicture *> pictures;
        if (!Prepare(probe, places, pictures))
            return false;
        const int em = std::max(1, pixelSize_);
        const QRect clip(1, 1, int(probe.size()) * 2 * em, 3 * em);
        QImage qt(clip.width() + 2, clip.height() + 2, QImage::Format_RGB32);
        const QRgb ground = qRgb(0x80, 0x80, 0x80), ink = qRgb(0x12, 0x34, 0x56);
        qt.fill(ground);
        QImage ours = qt.copy();
        {
            QPainter painter(&qt);
            painter.setClipRect(clip);
            painter.setFont(font_);
            painter.setPen(QColor::fromRgb(ink));
            painter.drawText(QPoint(3, 2 + ascent_), QString::fromStdString(probe));
        }
        Compose(ours, clip, 3, 2, places, pictures, ink);
        return ours == qt;
    }

    std::string name_;
    int pixelSize_;
    bool bold_;
    QFont applicationFont_;
    QFont font_;       // as the canvas draws with it
    QFont layoutFont_; // as a painter completes it
    int ascent_;
    bool usable_ = false;
    QRawFont raw_;
    QImage scratch_; // where PictureOf draws
    std::vector<QRgb> emptyRow_;
    std::array<Single, kCharCount> singles_{};
    std::vector<int> pairs_;
    std::vector<std::unique_ptr<std::array<GlyphPicture, kSteps>>> pictures_;
};

Face *FaceOf(const TFont &font)
{
    // Never destroyed: Qt's fonts must not be let go after the application.
    thread_local std::vector<std::unique_ptr<Face>> &faces = *new std::vector<std::unique_ptr<Face>>;
    const QFont applicationFont = QGuiApplication::font();
    for (size_t i = 0; i < faces.size(); ++i) {
        if (faces[i]->Is(font, applicationFont)) {
            std::rotate(faces.begin(), faces.begin() + std::ptrdiff_t(i), faces.begin() + std::ptrdiff_t(i) + 1);
            return faces.front().get();
        }
    }
    if (faces.size() >= kMaxFaces)
        faces.pop_back();
    faces.insert(faces.begin(), std::make_unique<Face>(font, applicationFont));
    return faces.front().get();
}

} // namespace

bool PlainTextRect(TCanvas &canvas, const TRect &rect, int x, int y, const std::string &text)
{
    // A canvas that reports its changes is left to do so itself.
    if (text.empty() || canvas.OnChange || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    const QImage &target = canvas.Target().Image();
    if (target.isNull() || target.format() != QImage::Format_RGB32)
        return false;
    for (const int v : {rect.Left, rect.Top, rect.Right, rect.Bottom, x, y})
        if (v < -kCoordinateLimit || v > kCoordinateLimit)
            return false;
    // The painter's direction could reorder the neutral characters.
    if (QGuiApplication::layoutDirection() != Qt::LeftToRight)
        return false;
    Face *face = FaceOf(canvas.Font);
    thread_local std::vector<int> places;
    thread_local std::vector<const GlyphPicture *> pictures;
    if (!face->Prepare(text, places, pictures))
        return false;
    canvas.FillRect(rect);
    if (rect.Right <= rect.Left || rect.Bottom <= rect.Top)
        return true;
    QImage &image = canvas.Target().MutableImage();
    const QRect clip = QRect(rect.Left, rect.Top, rect.Width(), rect.Height()).intersected(image.rect());
    if (!clip.isEmpty())
        face->Compose(image, clip, x, y, places, pictures, ToQRgb(canvas.Font.Color));
    return true;
}

} // namespace gdi
