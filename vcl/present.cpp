#include "vcl/present.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/color.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vcl {

namespace {

// Device pixel i shows the logical pixel its centre lies in.
int LogicalOf(int i, qreal scale, int limit)
{
    return std::min(int((i + 0.5) / scale), limit - 1);
}

// The first device pixel that shows logical pixel `logical` or one after it.
int DeviceOf(int logical, qreal scale)
{
    return std::max(0, int(std::ceil(logical * scale - 0.5)));
}

// The device pixels before the one that shows logical pixel `end`; the last
// logical pixel also shows in the rounded-up device pixels after it.
int DeviceEnd(int end, int limit, qreal scale, int deviceLimit)
{
    return end >= limit ? deviceLimit : std::min(deviceLimit, DeviceOf(end, scale));
}

uint32_t *Row(QImage &image, int y) { return reinterpret_cast<uint32_t *>(image.scanLine(y)); }
const uint32_t *Row(const QImage &image, int y) { return reinterpret_cast<const uint32_t *>(image.constScanLine(y)); }

} // namespace

void TSurfaceTexts::TextRect(gdi::TCanvas &canvas, const gdi::TRect &rect, int x, int y, const std::string &text)
{
    if (!keep_) {
        canvas.TextRect(rect, x, y, text);
        return;
    }
    const QImage &pixels = canvas.Target().Image();
    const QRect clip = QRect(rect.Left, rect.Top, rect.Width(), rect.Height()).intersected(pixels.rect());
    // The brush's fill alone first: what the text is drawn over.
    canvas.FillRect(rect);
    const QImage under = clip.isEmpty() ? QImage() : canvas.Target().Image().copy(clip);
    canvas.TextRect(rect, x, y, text);
    if (clip.isEmpty() || text.empty())
        return;
    texts_.push_back({clip, QPoint(x, y), text, canvas.Font, under, canvas.Target().Image().copy(clip)});
}

void TSurfacePresenter::Present(QPainter &painter, const QImage &surface, const QRegion &region,
                                const TSurfaceTexts *texts)
{
    if (surface.isNull())
        return;
    // One rectangle one to one is the system's clip already: no clip of ours
    // to set and take back.
    if (region.rectCount() == 1 && !Enlarges(painter)) {
        device_ = QImage();
        const QRect part = region.boundingRect();
        painter.drawImage(part.topLeft(), surface, part);
        return;
    }
    // The clip is the painter's again afterwards, for what its owner draws over.
    painter.save();
    struct Restore {
        QPainter &painter;
        ~Restore() { painter.restore(); }
    } restore{painter};
    const qreal scale = painter.deviceTransform().m11();
    // Qt copies an image clipped to a rectangle straight, but blends it span
    // by span (waking its thread pool) under any other clip: one rectangle at
    // a time.
    if (!Enlarges(painter)) {
        device_ = QImage();
        for (const QRect &part : region) {
            painter.setClipRect(part);
            painter.drawImage(part.topLeft(), surface, part);
        }
        return;
    }
    const QSize size(int(std::ceil(surface.width() * scale)), int(std::ceil(surface.height() * scale)));
    QRect part = region.boundingRect().intersected(surface.rect());
    if (device_.size() != size || scale_ != scale) {
        device_ = QImage(size, QImage::Format_RGB32);
        device_.setDevicePixelRatio(scale);
        scale_ = scale;
        part = surface.rect();
    }
    if (part.isEmpty())
        return;
    Enlarge(surface, part);
    if (texts)
        for (const TSurfaceTexts::Text &text : texts->texts_)
            if (text.Clip.intersects(part))
                DrawText(surface, text);
    for (const QRect &shown : region) {
        painter.setClipRect(shown);
        painter.drawImage(QPointF(0, 0), device_);
    }
}

// Only a plain enlargement is done here; a painter one to one, or turned,
// draws the surface itself.
bool TSurfacePresenter::Enlarges(const QPainter &painter)
{
    const QTransform transform = painter.deviceTransform();
    const qreal scale = transform.m11();
    return transform.type() <= QTransform::TxScale && scale > 0 && transform.m22() == scale &&
           !qFuzzyCompare(scale, qreal(1));
}

// Rows of device pixels that show one surface row are copied from the first.
void TSurfacePresenter::Enlarge(const QImage &surface, const QRect &part)
{
    const int left = DeviceOf(part.left(), scale_);
    const int right = DeviceEnd(part.right() + 1, surface.width(), scale_, device_.width());
    const int top = DeviceOf(part.top(), scale_);
    const int bottom = DeviceEnd(part.bottom() + 1, surface.height(), scale_, device_.height());
    if (left >= right || top >= bottom)
        return;
    // At a whole scale each pixel is a run of device pixels; otherwise each
    // device column looks its pixel up.
    const int whole = scale_ == std::floor(scale_) ? int(scale_) : 0;
    std::vector<int> columns(size_t(right - left));
    for (int i = left; i < right && whole == 0; ++i)
        columns[size_t(i - left)] = LogicalOf(i, scale_, surface.width());
    int previous = -1;
    for (int j = top; j < bottom; ++j) {
        const int from = LogicalOf(j, scale_, surface.height());
        uint32_t *out = Row(device_, j) + left;
        if (from == previous) {
            std::memcpy(out, Row(device_, j - 1) + left, columns.size() * sizeof(uint32_t));
            continue;
        }
        const uint32_t *in = Row(surface, from);
        if (whole > 0) {
            for (int x = part.left(); x <= part.right(); ++x, out += whole)
                for (int k = 0; k < whole; ++k)
                    out[k] = in[x];
        } else {
            for (size_t c = 0; c < columns.size(); ++c)
                out[c] = in[columns[c]];
        }
        previous = from;
    }
}

// The text's 1x pixels give way to what was under them, and the text is drawn
// there again in device pixels. Drawn over since, it stays as it is.
void TSurfacePresenter::DrawText(const QImage &surface, const TSurfaceTexts::Text &text)
{
    if (!surface.rect().contains(text.Clip) || surface.copy(text.Clip) != text.Drawn)
        return;
    const QRect &clip = text.Clip;
    const int right = DeviceEnd(clip.right() + 1, surface.width(), scale_, device_.width());
    const int bottom = DeviceEnd(clip.bottom() + 1, surface.height(), scale_, device_.height());
    for (int j = DeviceOf(clip.top(), scale_); j < bottom; ++j) {
        const int y = LogicalOf(j, scale_, surface.height()) - clip.top();
        uint32_t *out = Row(device_, j);
        const uint32_t *under = Row(text.Under, y), *drawn = Row(text.Drawn, y);
        for (int i = DeviceOf(clip.left(), scale_); i < right; ++i) {
            const int x = LogicalOf(i, scale_, surface.width()) - clip.left();
            if (drawn[x] != under[x])
                out[i] = under[x];
        }
    }
    QPainter painter(&device_);
    painter.setClipRect(clip);
    const QFont font = gdi::QtFontOf(text.Font); // the canvas's own, at the painter's resolution
    painter.setFont(font);
    painter.setPen(gdi::ToQColor(text.Font.Color));
    painter.drawText(QPoint(text.At.x(), text.At.y() + QFontMetrics(font).ascent()),
                     QString::fromStdString(text.Chars));
}

} // namespace vcl
