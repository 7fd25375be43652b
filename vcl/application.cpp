/*
 * Turns an exception escaping a handler into a report and a false result, and supplies the modal
 * box that shows such reports.
 */
#include "vcl/application.h"
#include "platform/rtl/errors.h"

#include <QApplication>
#include <QMessageBox>

namespace vcl {

bool Guarded(const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception &error) {
        // Types not derived from std::exception are not caught here and pass on to the caller.
        rtl::Application::ShowException(error);
    }
    return false;
}

void InstallErrorBox()
{
    rtl::Application::SetExceptionHandler([](const std::string &message) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), QString::fromStdString(message),
                        QMessageBox::Ok, QApplication::activeWindow());
        box.setObjectName(QStringLiteral("ErrorBox"));
        box.exec();
    });
}

} // namespace vcl
