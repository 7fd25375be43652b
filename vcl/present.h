#pragma once
// Showing a retained surface on the screen. Surfaces stay in logical pixels,
// so the canvas is exact in its own pixels. On a screen with more device
// pixels than logical ones every surface pixel becomes a whole block of device
// pixels (nearest neighbour, never smoothed: at 1.5 blocks of 1 or 2), and the
// texts drawn on the surface are drawn again at the device's resolution in
// place of their 1x pixels, so they are as crisp as the labels beside them.
#include "platform/gdi/canvas.h"
#include "platform/gdi/geometry.h"

#include <QImage>
#include <QRegion>
#include <string>
#include <vector>

class QPainter;

namespace vcl {

// The texts drawn on a surface since it was last cleared.
class TSurfaceTexts {
public:
    // canvas.TextRect(rect, x, y, text), remembered with the pixels before and
    // after, so that presenting knows the text's own pixels, while texts are
    // kept.
    void TextRect(gdi::TCanvas &canvas, const gdi::TRect &rect, int x, int y, const std::string &text);
    // Forgets the texts drawn so far. A surface shown one to one never draws
    // its texts again, so it need not keep them: keeping costs two copies of
    // the text's pixels.
    void Clear(bool keep = true)
    {
        texts_.clear();
        keep_ = keep;
    }

private:
    friend class TSurfacePresenter;
    struct Text {
        QRect Clip;
        QPoint At;
        std::string Chars;
        gdi::TFont Font;
        QImage Under, Drawn; // the clip's pixels without and with the text
    };
    std::vector<Text> texts_;
    bool keep_ = true;
};

class TSurfacePresenter {
public:
    // Draws the part of surface in region through painter, the surface's
    // pixel (x, y) at the painter's (x, y), at the painter's device scale. A
    // text whose pixels were drawn over after it stays as the surface shows it.
    void Present(QPainter &painter, const QImage &surface, const QRegion &region,
                 const TSurfaceTexts *texts = nullptr);
    // Whether presenting through painter enlarges the surface, drawing its
    // texts again at the device resolution.
    static bool Enlarges(const QPainter &painter);

private:
    void Enlarge(const QImage &surface, const QRect &part);
    void DrawText(const QImage &surface, const TSurfaceTexts::Text &text);

    qreal scale_ = 1;
    QImage device_; // the surface in device pixels
};

} // namespace vcl
