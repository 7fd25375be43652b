// D_GETPICTAVO: one modal editing pass over a bitmap handle.
#include "editor/editorcall.h"
#include "editor/wbpictavo.h"
#include "pictavo/pictavo.h"
#include "platform/rtl/errors.h"
#include "vcl/application.h"
#include "vcl/hostdisplay.h"
#include "vcl/hostwindow.h"

#include <QApplication>
#include <QThread>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Every refusal says why in one line, since nothing is shown.
void Refuse(const std::string &why)
{
    std::fprintf(stderr, "pictavo: the editor is not opened: %s\n", why.c_str());
}

// The application the call runs in: the host's, or one made here and kept for
// the life of the process. Null, with the reason in `refusal`, when the call
// cannot run: in another thread than the application's, or with no
// application yet in another thread than the main one (a QApplication made
// there would hold on to that thread), or with no display Qt could open
// (its platform plugin loader would end the host's process).
QApplication *CallApplication(std::string &refusal)
{
    if (QCoreApplication *existing = QCoreApplication::instance()) {
        auto *app = qobject_cast<QApplication *>(existing);
        if (!app)
            refusal = "the host's Qt application is not a QApplication, so it cannot show widgets";
        else if (QThread::currentThread() != app->thread())
            refusal = "called from another thread than the one of the process's QApplication";
        return refusal.empty() ? app : nullptr;
    }
    if (!vcl::OnMainThread()) {
        refusal = "called from another thread than the process's main thread";
        return nullptr;
    }
    const vcl::PlatformChoice choice = vcl::ChoosePlatform(vcl::ReadDisplayFacts());
    if (choice.platform.empty()) {
        refusal = choice.refusal;
        return nullptr;
    }
    // Qt takes the platform from its arguments before QT_QPA_PLATFORM, and
    // the host's environment stays as it is.
    static std::string platform;
    platform = choice.platform;
    static int argc = 3;
    static char name[] = "pictavo";
    static char option[] = "-platform";
    static char *argv[] = {name, option, platform.data(), nullptr};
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
    std::string refusal;
    if (!CallApplication(refusal)) {
        Refuse(refusal);
        return 0;
    }
    if (callRunning) { // only the application's thread gets here
        Refuse("a call is running already");
        return 0;
    }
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
    } catch (const std::exception &error) {
        Refuse(error.what()); // nothing was shown and the handle is still the caller's
        return 0;
    } catch (...) {
        Refuse("the editor window could not be made");
        return 0;
    }

    uint16_t result = 0;
    try {
        call->ResultBitmap.SetHandle(bitmap);
        vcl::ShowAsGuestOfHost(form.get(), !form->PlaceStored);
        if (form->ShowModal() == vcl::mrOk)
            result = call->DetachResult();
    } catch (const std::exception &error) {
        rtl::Application::ShowException(error); // nothing may escape into the host
    }
    return result;
}
