#pragma once
// "Options": column counts and row heights of the two bitmap grids, and the
// load-mode option, shown but not changeable.
#include "editor/dialogs/gridoptions.h"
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

// Runs the dialog owned by owner, filled from the settings' options; on OK
// options takes the dialog's values and the result is true.
bool ExecuteOptionsDialog(QWidget *owner, GridOptions &options);
