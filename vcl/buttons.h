#pragma once
// Bitmap buttons (QPushButton: default and cancel buttons, modal results) and
// speed buttons (checkable QToolButton in a QButtonGroup per parent and group
// index). Both carry a glyph of 1 to 4 images and show their hint as tooltip;
// focused, both show the focus ring; one without a caption shows its hint
// when the keyboard reaches it and is named by it for screen readers.
#include "vcl/control.h"
#include "vcl/glyph.h"

#include <QPushButton>
#include <QStyleOptionButton>
#include <QToolButton>
#include <string>

namespace vcl {

// What both kinds of button share: caption and glyph.
template <class Button>
class TGlyphButton : public TControl<Button> {
public:
    explicit TGlyphButton(QWidget *parent) : TControl<Button>(parent)
    {
        // The clicked image shows while the button is held down.
        QObject::connect(this, &QAbstractButton::pressed, this, [this] { ShowGlyph(true); });
        QObject::connect(this, &QAbstractButton::released, this, [this] { ShowGlyph(false); });
    }

    std::string Caption() const { return this->text().toStdString(); }
    void SetCaption(const std::string &caption) { this->setText(QString::fromStdString(caption)); }

    // Change the glyph through Glyph() and then call GlyphChanged(), or set
    // it in one step with SetGlyph.
    gdi::TBitmap &Glyph() { return glyph_.Bitmap(); }
    void SetGlyph(const gdi::TBitmap &glyph)
    {
        glyph_.Bitmap().Assign(&glyph);
        GlyphChanged();
    }
    void GlyphChanged() { ShowGlyph(this->isDown()); }
    int NumGlyphs() const { return glyph_.NumGlyphs(); }
    void SetNumGlyphs(int count)
    {
        const int before = glyph_.NumGlyphs();
        glyph_.SetNumGlyphs(count);
        if (glyph_.NumGlyphs() != before)
            GlyphChanged();
    }
    const TButtonGlyph &ButtonGlyph() const { return glyph_; }

private:
    void ShowGlyph(bool pressed)
    {
        this->setIcon(glyph_.Icon(pressed));
        this->setIconSize(glyph_.ImageSize());
    }

    TButtonGlyph glyph_;
};

class TBitBtn : public TGlyphButton<QPushButton> {
    Q_OBJECT
public:
    explicit TBitBtn(QWidget *parent = nullptr);

    // Pixels from the left edge to the glyph, the caption following it; -1
    // centres glyph and caption together.
    int Margin() const { return margin_; }
    void SetMargin(int margin);

    // Kept apart from Qt's one default button per dialog, so every page of a
    // notebook can have its own; the form gives Enter to the visible one.
    bool Default() const { return default_; }
    void SetDefault(bool isDefault) { default_ = isDefault; }
    // The cancel button takes Esc on its form.
    bool Cancel() const { return cancel_; }
    void SetCancel(bool cancel) { cancel_ = cancel; }
    // A click sets the parent form's modal result to this before OnClick runs.
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult result) { modalResult_ = result; }

    TNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void Clicked();
    void PaintGlyphAndCaption();
    bool GlyphHidesCaption() const;
    void PaintCentredLabel(QPainter &painter, const QStyleOptionButton &option, const QIcon &icon,
                           const QString &caption);

    bool default_ = false;
    bool cancel_ = false;
    TModalResult modalResult_ = mrNone;
    int margin_ = -1;
};

class TSpeedButton : public TGlyphButton<QToolButton> {
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget *parent = nullptr);

    // Shows the caption beside the glyph.
    void SetCaption(const std::string &caption);

    // Group 0: a plain button that never stays down. Buttons of one parent
    // with the same nonzero index form a group in which at most one is down;
    // with AllowAllUp (shared by the whole group) the down one comes up when
    // clicked again, otherwise exactly one stays down.
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int index);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool allow);
    bool Down() const { return isChecked(); }
    // Refused as the class library refuses it: in group 0, and raising the
    // down button of a group that does not allow all up.
    void SetDown(bool down);
    bool Flat() const { return autoRaise(); }

    TNotifyEvent OnClick;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void JoinGroup();
    // An exclusive group is one Tab stop: its down button, or its first
    // enabled one while the down one is disabled.
    void UpdateGroupTabStop();
    void RaiseOthers();
    void Clicked();

    int groupIndex_ = 0;
    bool allowAllUp_ = false;
};

} // namespace vcl
