#pragma once
// Panels and bevels on QFrame, drawn with the class library's 3-D edges: an
// outer and an inner bevel, each raised or lowered, one pixel wide. Aligned
// children sit inside the bevels.
#include "vcl/control.h"

#include <QFrame>
#include <string>

namespace vcl {

enum TPanelBevel { bvNone, bvLowered, bvRaised };

class TCustomPanel : public TControl<QFrame> {
    Q_OBJECT
public:
    explicit TCustomPanel(QWidget *parent = nullptr);

    TPanelBevel BevelInner() const { return bevelInner_; }
    TPanelBevel BevelOuter() const { return bevelOuter_; }
    void SetBevelInner(TPanelBevel bevel);
    void SetBevelOuter(TPanelBevel bevel);

    std::string Caption() const { return caption_; }
    void SetCaption(const std::string &caption);

    gdi::TColor Color() const { return color_; }
    void SetColor(gdi::TColor color);

    // Raised after every size change, once Resize has run.
    TNotifyEvent OnResize;

protected:
    // The panel's resize notification; TPainter lays itself out here.
    virtual void Resize();
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void UpdateMargins();

    TPanelBevel bevelInner_ = bvNone;
    TPanelBevel bevelOuter_ = bvRaised;
    int bevelWidth_ = 1;
    std::string caption_;
    gdi::TColor color_ = gdi::clBtnFace;
};

class TPanel : public TCustomPanel {
    Q_OBJECT
public:
    using TCustomPanel::TCustomPanel;
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine };
enum TBevelStyle { bsLowered, bsRaised };

// A bevel: a lowered or raised box, frame or line.
class TBevel : public TControl<QFrame> {
    Q_OBJECT
public:
    explicit TBevel(QWidget *parent = nullptr);
    void SetShape(TBevelShape shape);
    void SetStyle(TBevelStyle style);
    TBevelShape Shape() const { return shape_; }
    TBevelStyle Style() const { return style_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TBevelShape shape_ = bsBox;
    TBevelStyle style_ = bsLowered;
};

} // namespace vcl
