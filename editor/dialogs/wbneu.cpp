/*
 * Asks for a bitmap's width and height and hands both back on OK; the buttons carry their modal
 * results themselves, so no click handlers are needed.
 */
#include "editor/dialogs/wbneu.h"

#include "editor/dialogs/formparts.h"

TwbNeu::TwbNeu(QWidget *owner) : vcl::TForm(owner)
{
    using namespace formparts;
    SetUpForm(this, "wbNeu", "New", 200, 81);

    // Zero is within both ranges, so a caller of ExecuteNewDialog has to expect a width or height
    // of 0.
    SpinEdit1 = SpinEdit(this, "SpinEdit1", 8, 20, 65, 0, 100, 40);
    Label1 = Label(this, "Label1", "&Width:", 8, 4, SpinEdit1);
    SpinEdit2 = SpinEdit(this, "SpinEdit2", 104, 20, 65, 0, 100, 20);
    Label2 = Label(this, "Label2", "&Height:", 104, 4, SpinEdit2);

    BitBtn1 = Button(this, "BitBtn1", "&OK", 8, 52, kGlyphMargin);
    BitBtn1->SetDefault(true);
    BitBtn1->SetModalResult(vcl::mrOk);
    BitBtn2 = Button(this, "BitBtn2", "&Cancel", 104, 52, kGlyphMargin);
    BitBtn2->SetCancel(true);
    BitBtn2->SetModalResult(vcl::mrCancel);
}

bool ExecuteNewDialog(QWidget *owner, int &width, int &height)
{
    return formparts::RunModal(std::make_unique<TwbNeu>(owner), [&](TwbNeu &dialog) {
        width = dialog.SpinEdit1->Value();
        height = dialog.SpinEdit2->Value();
    });
}
