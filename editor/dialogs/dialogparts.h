#pragma once
// What the three dialogs share: a fixed-size form centred on the screen of
// the window that owns it, its bitmap buttons with their pictures, spin edits
// and labels, and the run of a dialog that is destroyed whatever happens.
#include "vcl/buttons.h"
#include "vcl/form.h"
#include "vcl/label.h"
#include "vcl/spinedit.h"

#include <QIcon>
#include <initializer_list>
#include <memory>
#include <string>

namespace dialogparts {

// Gives a button the picture of its objectName from the button resources; a
// name without one leaves it plain. The editor's pages use these as well.
void LoadPicture(vcl::TBitBtn *button);
void LoadPicture(vcl::TSpeedButton *button);

// The icon of the editor window and its dialogs.
QIcon WindowIcon();

void SetUpForm(vcl::TForm *form, const char *name, const std::string &caption, int clientWidth, int clientHeight);

// The glyph margin of the options and new-size dialogs' buttons.
constexpr int kGlyphMargin = 5;
// An 89 x 26 bitmap button with its picture; a margin of -1 centres glyph
// and caption together, as the platform's button does by default.
vcl::TBitBtn *Button(QWidget *parent, const char *name, const std::string &caption, int left, int top,
                     int margin = -1);
vcl::TSpinEdit *SpinEdit(QWidget *parent, const char *name, int left, int top, int width, int min, int max,
                         int value);
// A label at a place; a width makes it a fixed, right-aligned one.
vcl::TLabel *Label(QWidget *parent, const char *name, const std::string &caption, int left, int top,
                   QWidget *focusControl, int width = 0);

// Gives the fixed-size labels one font size, the form's or the largest below
// it at which every caption fits its label's width.
void FitCaptions(std::initializer_list<vcl::TLabel *> labels);

// Tab walks the controls in this order.
void SetTabOrder(std::initializer_list<QWidget *> controls);

// Shows the dialog modally and, when it closed with OK, reads it back. The
// dialog is released on return, also when showing or reading back raised.
template <class Dialog, class ReadBack>
bool RunModal(std::unique_ptr<Dialog> dialog, ReadBack readBack)
{
    if (dialog->ShowModal() != vcl::mrOk)
        return false;
    readBack(*dialog);
    return true;
}

} // namespace dialogparts
