/*
 * Builds a modal Qt message box from a type and a mask of buttons, and turns the button pressed
 * into a modal result. MessageDlg walks kButtons twice: once to add the buttons whose bit is set,
 * once to map the value of exec back. kTypes supplies the icon and the caption.
 */
#include "vcl/messagebox.h"

#include <QApplication>
#include <QMessageBox>

namespace vcl {

namespace {

struct ButtonResult {
    TMsgDlgBtn button;
    QMessageBox::StandardButton qtButton;
    TModalResult result;
};

constexpr ButtonResult kButtons[] = {
    {mbYes, QMessageBox::Yes, mrYes},         {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},            {mbCancel, QMessageBox::Cancel, mrCancel},
    {mbAbort, QMessageBox::Abort, mrAbort},   {mbRetry, QMessageBox::Retry, mrRetry},
    {mbIgnore, QMessageBox::Ignore, mrIgnore}, {mbAll, QMessageBox::YesToAll, mrAll},
};

struct TypeLook {
    QMessageBox::Icon icon;
    const char *caption;
};

// Indexed by TMsgDlgType, so the rows must keep that enum's order.
constexpr TypeLook kTypes[] = {
    {QMessageBox::Warning, "Warning"},         {QMessageBox::Critical, "Error"},
    {QMessageBox::Information, "Information"}, {QMessageBox::Question, "Confirm"},
    {QMessageBox::NoIcon, ""},
};

} // namespace

TModalResult MessageDlg(const std::string &text, TMsgDlgType type, TMsgDlgButtons buttons)
{
    const TypeLook &look = kTypes[type];
    QMessageBox box(look.icon, QString::fromLatin1(look.caption), QString::fromStdString(text),
                    QMessageBox::NoButton, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageDlg"));
    for (const ButtonResult &entry : kButtons) {
        if (buttons & entry.button)
            box.addButton(entry.qtButton);
    }
    // An empty mask still gets an OK button, which returns mrOk.
    if (box.buttons().isEmpty())
        box.addButton(QMessageBox::Ok);
    const int pressed = box.exec();
    for (const ButtonResult &entry : kButtons) {
        if (pressed == entry.qtButton)
            return entry.result;
    }
    // A value that matches no row ends here: a mask holding mbCancel gives mrCancel, Yes with No
    // gives mrNo.
    return (buttons & mbCancel) ? mrCancel : mrNo;
}

} // namespace vcl
