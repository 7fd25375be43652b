#include "vcl/panel.h"

#include <QPainter>
#include <QResizeEvent>

namespace vcl {

namespace {

// One-pixel 3-D edge: raised is light at the top left and dark at the bottom
// right, lowered the other way round.
void DrawEdge(QPainter &painter, QRect rect, bool raised)
{
    const QColor light = gdi::ToQColor(gdi::clWhite);
    const QColor dark = gdi::ToQColor(gdi::clBtnShadow);
    const QColor &topLeft = raised ? light : dark;
    const QColor &bottomRight = raised ? dark : light;
    painter.setPen(topLeft);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    // Drawn second, so the top right and bottom left corner pixels take this colour.
    painter.setPen(bottomRight);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

} // namespace

TCustomPanel::TCustomPanel(QWidget *parent) : TControl<QFrame>(parent)
{
    setFrameShape(QFrame::NoFrame);
    // The panel fills itself, so a child's repaint need not repaint the
    // panel and everything behind it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    UpdateMargins();
}

void TCustomPanel::SetBevelInner(TPanelBevel bevel)
{
    bevelInner_ = bevel;
    UpdateMargins();
}

void TCustomPanel::SetBevelOuter(TPanelBevel bevel)
{
    bevelOuter_ = bevel;
    UpdateMargins();
}

void TCustomPanel::SetCaption(const std::string &caption)
{
    caption_ = caption;
    update();
}

void TCustomPanel::SetColor(gdi::TColor color)
{
    color_ = color;
    update();
}

void TCustomPanel::UpdateMargins()
{
    // Each bevel in use takes bevelWidth_ pixels a side: width 2 with both bevels gives 2 * 2 = 4.
    // This must match the inset paintEvent reaches, or aligned children could cover the edges.
    const int margin = bevelWidth_ * ((bevelOuter_ != bvNone) + (bevelInner_ != bvNone));
    setContentsMargins(margin, margin, margin, margin);
    Realign(this);
    update();
}

void TCustomPanel::Resize()
{
}

void TCustomPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    Resize();
    RaiseEvent(OnResize, this);
}

void TCustomPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), gdi::ToQColor(color_));
    QRect edge = rect();
    // The outer bevel comes first because edge shrinks by a pixel a side with every ring, which
    // leaves the inner one inside it.
    for (TPanelBevel bevel : {bevelOuter_, bevelInner_}) {
        if (bevel == bvNone)
            continue;
        for (int i = 0; i < bevelWidth_; ++i) {
            DrawEdge(painter, edge, bevel == bvRaised);
            edge.adjust(1, 1, -1, -1);
        }
    }
    if (!caption_.empty())
        painter.drawText(rect(), Qt::AlignCenter, QString::fromStdString(caption_));
}

TBevel::TBevel(QWidget *parent) : TControl<QFrame>(parent)
{
    setFrameShape(QFrame::NoFrame);
}

void TBevel::SetShape(TBevelShape shape)
{
    shape_ = shape;
    update();
}

void TBevel::SetStyle(TBevelStyle style)
{
    style_ = style;
    update();
}

void TBevel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool raised = style_ == bsRaised;
    const QRect r = rect();
    switch (shape_) {
    case bsBox:
        DrawEdge(painter, r, raised);
        break;
    // Two boxes of opposite light, a pixel apart, make the frame: at width 10 the first spans
    // columns 0 to 8 and the second, drawn over it, 1 to 9.
    case bsFrame:
        DrawEdge(painter, r.adjusted(0, 0, -1, -1), raised);
        DrawEdge(painter, r.adjusted(1, 1, 0, 0), !raised);
        break;
    case bsTopLine:
        DrawEdge(painter, QRect(r.left(), r.top(), r.width(), 2), raised);
        break;
    case bsBottomLine:
        // bottom() is the last row itself, so a height of 20 gives rows 18 and 19.
        DrawEdge(painter, QRect(r.left(), r.bottom() - 1, r.width(), 2), raised);
        break;
    case bsLeftLine:
        DrawEdge(painter, QRect(r.left(), r.top(), 2, r.height()), raised);
        break;
    case bsRightLine:
        DrawEdge(painter, QRect(r.right() - 1, r.top(), 2, r.height()), raised);
        break;
    }
}

} // namespace vcl
