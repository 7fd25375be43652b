#pragma once
// The class library's message box on QMessageBox.
#include "vcl/control.h"

#include <string>

namespace vcl {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
};
using TMsgDlgButtons = unsigned;

// Shows the text modally over the active window; returns the modal result of
// the button pressed (mrYes, mrNo, mrOk ...), mrCancel or mrNo when the box
// is closed without one.
TModalResult MessageDlg(const std::string &text, TMsgDlgType type, TMsgDlgButtons buttons);

} // namespace vcl
