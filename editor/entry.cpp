// D_GETPICTAVO: one modal editing pass over a bitmap handle.
#include "editor/editorcall.h"
#include "editor/wbpictavo.h"
#include "pictavo/pictavo.h"
#include "platform/rtl/errors.h"
#include "vcl/application.h"
#include "vcl/hostwindow.h"

#include <QApplication>
#include <QThread>
#include <memory>

namespace {

// The application the call runs in: the host's, or one made here and kept for
// the life of the process. Null when the call cannot run in this thread.
QApplication *CallApplication()
{
    if (QCoreApplication *existing = QCoreApplication::instance()) {
        auto *app = qobject_cast<QApplication *>(existing);
        if (app && QThread::currentThread() != app->thread())
            return nullptr;
        return app; // a QGuiApplication or QCoreApplication cannot show widgets
    }
    static int argc = 1;
    static char name[] = "pictavo";
    static char *argv[] = {name, nullptr};
    return new QApplication(argc, argv);
}

// Reports errors in the standard error box unless the host installed its own.
void InstallErrorBox()
{
    rtl::Application::ExceptionHandler previous = rtl::Application::SetExceptionHandler(nullptr);
    if (previous)
        rtl::Application::SetExceptionHandler(previous);
    else
        vcl::InstallErrorBox();
}

bool callRunning = false;

} // namespace

extern "C" uint16_t D_GETPICTAVO(uint16_t bitmap)
{
    if (!CallApplication() || callRunning)
        return 0;
    callRunning = true;
    struct Running { ~Running() { callRunning = false; } } running;
    InstallErrorBox();

    // Destroyed in every case before the call returns, in the reverse order
    // of their making: first the window (whose hiding saved the settings),
    // then the call's objects with ResultBitmap.
    std::unique_ptr<EditorCall> call;
    std::unique_ptr<TwbPictavo> form;
    try {
        call = std::make_unique<EditorCall>();
        form = std::make_unique<TwbPictavo>(*call);
    } catch (...) {
        return 0; // nothing was shown and the handle is still the caller's
    }

    uint16_t result = 0;
    try {
        call->ResultBitmap.SetHandle(bitmap);
        vcl::ShowAsGuestOfHostWindow(form.get(), !form->PlaceStored);
        if (form->ShowModal() == vcl::mrOk)
            result = call->DetachResult();
    } catch (const std::exception &error) {
        rtl::Application::ShowException(error); // nothing may escape into the host
    }
    return result;
}
