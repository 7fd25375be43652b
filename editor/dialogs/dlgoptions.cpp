/*
 * Builds the options form from the formparts builders and runs it over a GridOptions.
 * ExecuteOptionsDialog copies the caller's options into the controls, RunModal shows the form, and
 * the values are copied back only after Ok. Until then the controls hold the sole edited copy, so
 * Cancel has nothing to undo and Default can overwrite them freely. Ok and Cancel end the run
 * through handlers that set the modal result.
 */
#include "editor/dialogs/dlgoptions.h"

#include "editor/dialogs/formparts.h"

namespace {

// Left 2 and width 163 end the box at 165, clear of the buttons that start at 172.
vcl::TGroupBox *GroupBox(QWidget *parent, const char *name, const std::string &caption, int top, int height)
{
    auto *box = new vcl::TGroupBox(parent);
    box->SetName(name);
    box->SetCaption(caption);
    box->SetBounds(2, top, 163, height);
    return box;
}

vcl::TRadioButton *RadioButton(QWidget *parent, const char *name, const std::string &caption, int top, int width)
{
    auto *button = new vcl::TRadioButton(parent);
    button->SetName(name);
    button->SetCaption(caption);
    button->SetBounds(6, top, width, 17);
    return button;
}

} // namespace

TdlgOptions::TdlgOptions(QWidget *owner) : vcl::TForm(owner)
{
    using namespace formparts;
    SetUpForm(this, "dlgOptions", "Options", 267, 239);
    // Esc does nothing here: the Cancel button is not the form's cancel button.
    SetEscapeCancels(false);

    GroupBox1 = GroupBox(this, "GroupBox1", " DLL - &Load - Mode ", 6, 59);
    rbStatic = RadioButton(GroupBox1, "rbStatic", "&Static", 18, 145);
    rbDynamic = RadioButton(GroupBox1, "rbDynamic", "&Dynamic", 36, 151);
    rbDynamic->SetChecked(true);
    // Disabling stops the user only: code can still check either button, and Ok still reads
    // rbStatic back into DllLoadMode.
    GroupBox1->SetEnabled(false);
    rbStatic->SetEnabled(false);
    rbDynamic->SetEnabled(false);

    GroupBox2 = GroupBox(this, "GroupBox2", " &Glyp list ", 70, 81);
    const GridOptions designed;
    SpinEdit1 = SpinEdit(GroupBox2, "SpinEdit1", 74, 16, 69, kMinGridColCount, kMaxGridColCount,
                         designed.Grid1ColCount);
    Label1 = Label(GroupBox2, "Label1", "&Col count:", 2, 22, SpinEdit1, 70);
    SpinEdit3 = SpinEdit(GroupBox2, "SpinEdit3", 74, 46, 69, kMinGridRowHeight, kMaxGridRowHeight,
                         designed.Grid1RowHeight);
    // Its accelerator focuses its field, as the favourite list's does.
    Label3 = Label(GroupBox2, "Label3", "Col &height:", 2, 52, SpinEdit3, 70);

    GroupBox3 = GroupBox(this, "GroupBox3", " &Favourite list ", 154, 81);
    SpinEdit2 = SpinEdit(GroupBox3, "SpinEdit2", 76, 16, 69, kMinGridColCount, kMaxGridColCount,
                         designed.Grid2ColCount);
    Label2 = Label(GroupBox3, "Label2", "&Col count:", 2, 22, SpinEdit2, 70);
    SpinEdit4 = SpinEdit(GroupBox3, "SpinEdit4", 76, 46, 69, kMinGridRowHeight, kMaxGridRowHeight,
                         designed.Grid2RowHeight);
    Label4 = Label(GroupBox3, "Label4", "Col &height:", 2, 52, SpinEdit4, 70);
    // Runs once all four labels have their bounds and captions, so that one size is chosen for
    // both groups.
    FitCaptions({Label1, Label3, Label2, Label4});

    btnOk = Button(this, "btnOk", "&Ok", 172, 12, kGlyphMargin);
    btnOk->SetDefault(true);
    btnOk->OnClick = [this](vcl::TObject *sender) { btnOkClick(sender); };
    btnCancel = Button(this, "btnCancel", "&Cancel", 172, 54, kGlyphMargin);
    btnCancel->OnClick = [this](vcl::TObject *sender) { btnCancelClick(sender); };
    btnDefault = Button(this, "btnDefault", "&Default", 172, 96, kGlyphMargin);
    btnDefault->OnClick = [this](vcl::TObject *sender) { btnDefaultClick(sender); };
}

void TdlgOptions::btnOkClick(vcl::TObject *)
{
    SetModalResult(vcl::mrOk);
}

void TdlgOptions::btnCancelClick(vcl::TObject *)
{
    SetModalResult(vcl::mrCancel);
}

// Shows the initial values of GridOptions, not the ones the dialog opened with, and sets no modal
// result, so the form stays open. With 6 glyph list columns on opening, Default shows 2; Cancel
// then keeps 6 and Ok returns 2.
void TdlgOptions::btnDefaultClick(vcl::TObject *)
{
    const GridOptions designed;
    rbDynamic->SetChecked(true);
    SpinEdit1->SetValue(designed.Grid1ColCount);
    SpinEdit2->SetValue(designed.Grid2ColCount);
    SpinEdit3->SetValue(designed.Grid1RowHeight);
    SpinEdit4->SetValue(designed.Grid2RowHeight);
}

bool ExecuteOptionsDialog(QWidget *owner, GridOptions &options)
{
    auto dialog = std::make_unique<TdlgOptions>(owner);
    // SpinEdit1 and SpinEdit3 belong to the glyph list, SpinEdit2 and SpinEdit4 to the favourites;
    // the read-back below has to keep the same pairing.
    dialog->SpinEdit1->SetValue(options.Grid1ColCount);
    dialog->SpinEdit2->SetValue(options.Grid2ColCount);
    dialog->SpinEdit3->SetValue(options.Grid1RowHeight);
    dialog->SpinEdit4->SetValue(options.Grid2RowHeight);
    dialog->rbStatic->SetChecked(options.DllLoadMode);
    // The pointer is moved away here, so the read-back must use shown and not dialog, which is
    // empty by then.
    return formparts::RunModal(std::move(dialog), [&](TdlgOptions &shown) {
        options.DllLoadMode = shown.rbStatic->Checked();
        options.Grid1ColCount = shown.SpinEdit1->Value();
        options.Grid2ColCount = shown.SpinEdit2->Value();
        options.Grid1RowHeight = shown.SpinEdit3->Value();
        options.Grid2RowHeight = shown.SpinEdit4->Value();
    });
}
