#pragma once
// "New": the size of a new blank bitmap for the painter.
#include "vcl/buttons.h"
#include "vcl/form.h"
#include "vcl/label.h"
#include "vcl/spinedit.h"

class TwbNeu : public vcl::TForm {
    Q_OBJECT
public:
    // Starts at 40 x 20 every time.
    explicit TwbNeu(QWidget *owner);

    vcl::TLabel *Label1;
    vcl::TSpinEdit *SpinEdit1; // width, 0 to 100
    vcl::TLabel *Label2;
    vcl::TSpinEdit *SpinEdit2; // height, 0 to 100
    vcl::TBitBtn *BitBtn1;
    vcl::TBitBtn *BitBtn2;
};

// Runs the dialog owned by owner; on OK width and height take the entered
// size and the result is true.
bool ExecuteNewDialog(QWidget *owner, int &width, int &height);
