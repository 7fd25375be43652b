#pragma once
// "Options": column counts and row heights of the two bitmap grids, and the
// load-mode option, shown but not changeable.
#include "vcl/buttons.h"
#include "vcl/choices.h"
#include "vcl/form.h"
#include "vcl/label.h"
#include "vcl/spinedit.h"

class TdlgOptions : public vcl::TForm {
    Q_OBJECT
public:
    explicit TdlgOptions(QWidget *owner);

    vcl::TGroupBox *GroupBox1;
    vcl::TRadioButton *rbStatic;
    vcl::TRadioButton *rbDynamic;
    vcl::TGroupBox *GroupBox2;
    vcl::TLabel *Label1;
    vcl::TSpinEdit *SpinEdit1;
    vcl::TLabel *Label3;
    vcl::TSpinEdit *SpinEdit3;
    vcl::TGroupBox *GroupBox3;
    vcl::TLabel *Label2;
    vcl::TSpinEdit *SpinEdit2;
    vcl::TLabel *Label4;
    vcl::TSpinEdit *SpinEdit4;
    vcl::TBitBtn *btnOk;
    vcl::TBitBtn *btnCancel;
    vcl::TBitBtn *btnDefault;

private:
    void btnOkClick(vcl::TObject *Sender);
    void btnCancelClick(vcl::TObject *Sender);
    void btnDefaultClick(vcl::TObject *Sender);
};

// What the dialog edits: Grid1 is the glyph list, Grid2 the favourite list.
struct GridOptions {
    int Grid1ColCount = 2;
    int Grid1RowHeight = 24;
    int Grid2ColCount = 8;
    int Grid2RowHeight = 24;
    bool DllLoadMode = false; // true: "Static"
};

// What the dialog offers; a stored setting beyond it is held to it too.
constexpr int MinGridColCount = 2;
constexpr int MaxGridColCount = 20;
constexpr int MinGridRowHeight = 24;
constexpr int MaxGridRowHeight = 50;

// Runs the dialog owned by owner, filled from options; on OK options takes
// the dialog's values and the result is true.
bool ExecuteOptionsDialog(QWidget *owner, GridOptions &options);
