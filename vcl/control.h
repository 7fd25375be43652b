#pragma once
// The vocabulary every control shares (names, bounds, hints, alignment,
// font, colour), put over a Qt widget class so the forms speak as the class
// library did while each control stays the Qt widget it is.
#include "platform/gdi/canvas.h"
#include "platform/gdi/color.h"

#include <QObject>
#include <QWidget>
#include <functional>
#include <string>

namespace vcl {

using TObject = QObject;
// Event handlers get the control that raised the event, so one handler can
// serve several controls and tell them apart by identity.
using TNotifyEvent = std::function<void(TObject *Sender)>;

// Runs event for sender when one is set, through Guarded: an error escaping
// it is reported and ends only the handler.
void RaiseEvent(const TNotifyEvent &event, TObject *sender);

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftFlag : unsigned {
    ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64
};
using TShiftState = unsigned;

// Modal results, with the class library's values.
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;

namespace detail {
void SetAlign(QWidget *control, TAlign align);
TAlign Align(const QWidget *control);
void SetFont(QWidget *control, const gdi::TFont &font);
void SetFontColor(QWidget *control, gdi::TColor color);
gdi::TFont Font(const QWidget *control);
void SetColor(QWidget *control, gdi::TColor color);
gdi::TColor Color(const QWidget *control);
} // namespace detail

// Arranges the aligned children of parent now: alTop and alBottom ones keep
// their height, alLeft and alRight their width, alClient takes what is left
// of the parent's contents rectangle, in child order as the class library did.
void Realign(QWidget *parent);

// Delivers the resize events Qt holds back for hidden widgets, through the
// whole tree below widget, so hidden pages lay out at their real size.
void SendPendingResizes(QWidget *widget);

// The parent form of a control (its nearest QDialog), or null.
class TForm;
TForm *ParentForm(QWidget *control);

template <class Widget>
class TControl : public Widget {
public:
    using Widget::Widget;

    std::string Name() const { return this->objectName().toStdString(); }
    void SetName(const std::string &name) { this->setObjectName(QString::fromStdString(name)); }

    int Left() const { return this->x(); }
    int Top() const { return this->y(); }
    int Width() const { return this->width(); }
    int Height() const { return this->height(); }
    void SetLeft(int left) { this->move(left, this->y()); }
    void SetTop(int top) { this->move(this->x(), top); }
    void SetWidth(int width) { this->resize(width, this->height()); }
    void SetHeight(int height) { this->resize(this->width(), height); }
    void SetBounds(int left, int top, int width, int height) { this->setGeometry(left, top, width, height); }
    // A control's client area is the whole control, bevels included.
    int ClientWidth() const { return this->width(); }
    int ClientHeight() const { return this->height(); }

    bool Enabled() const { return this->isEnabled(); }
    void SetEnabled(bool enabled) { this->setEnabled(enabled); }
    // The control's own flag, not whether it is on screen now.
    void SetVisible(bool visible) { this->setVisible(visible); }
    std::string Hint() const { return this->toolTip().toStdString(); }
    void SetHint(const std::string &hint) { this->setToolTip(QString::fromStdString(hint)); }

    TAlign Align() const { return detail::Align(this); }
    void SetAlign(TAlign align) { detail::SetAlign(this, align); }

    gdi::TFont Font() const { return detail::Font(this); }
    void SetFont(const gdi::TFont &font) { detail::SetFont(this, font); }
    gdi::TColor Color() const { return detail::Color(this); }
    void SetColor(gdi::TColor color) { detail::SetColor(this, color); }

    void Invalidate() { this->update(); }
    void Repaint() { this->repaint(); }
};

} // namespace vcl
