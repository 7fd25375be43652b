#pragma once
// Bitmap buttons (QPushButton: default and cancel buttons, modal results) and
// speed buttons (checkable QToolButton in a QButtonGroup per parent and group
// index). Both carry a glyph of 1 to 4 images and show their hint as tooltip.
#include "vcl/control.h"
#include "vcl/glyph.h"

#include <QPushButton>
#include <QToolButton>
#include <string>

namespace vcl {

class TBitBtn : public TControl<QPushButton> {
    Q_OBJECT
public:
    explicit TBitBtn(QWidget *parent = nullptr);

    std::string Caption() const;
    void SetCaption(const std::string &caption);

    // Change the glyph through Glyph() and then call GlyphChanged(), or set
    // it in one step with SetGlyph.
    gdi::TBitmap &Glyph() { return glyph_.Bitmap(); }
    void SetGlyph(const gdi::TBitmap &glyph);
    void GlyphChanged();
    int NumGlyphs() const { return glyph_.NumGlyphs(); }
    void SetNumGlyphs(int count);
    const TButtonGlyph &ButtonGlyph() const { return glyph_; }
    int Margin() const { return margin_; }
    void SetMargin(int margin);

    // The default button takes Enter on its form; every other button of the
    // form lets Enter pass.
    bool Default() const { return isDefault(); }
    void SetDefault(bool isDefault) { setDefault(isDefault); }
    // The cancel button takes Esc on its form.
    bool Cancel() const { return cancel_; }
    void SetCancel(bool cancel) { cancel_ = cancel; }
    // A click sets the parent form's modal result to this before OnClick runs.
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult result) { modalResult_ = result; }

    TNotifyEvent OnClick;

private:
    void Clicked();

    TButtonGlyph glyph_;
    bool cancel_ = false;
    TModalResult modalResult_ = mrNone;
    int margin_ = -1;
};

class TSpeedButton : public TControl<QToolButton> {
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget *parent = nullptr);

    std::string Caption() const;
    void SetCaption(const std::string &caption);

    gdi::TBitmap &Glyph() { return glyph_.Bitmap(); }
    void SetGlyph(const gdi::TBitmap &glyph);
    void GlyphChanged();
    int NumGlyphs() const { return glyph_.NumGlyphs(); }
    void SetNumGlyphs(int count);
    const TButtonGlyph &ButtonGlyph() const { return glyph_; }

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
    void SetFlat(bool flat) { setAutoRaise(flat); }

    TNotifyEvent OnClick;

protected:
    bool event(QEvent *event) override;

private:
    void JoinGroup();
    void Clicked();

    TButtonGlyph glyph_;
    int groupIndex_ = 0;
    bool allowAllUp_ = false;
    QWidget *groupParent_ = nullptr;
};

} // namespace vcl
