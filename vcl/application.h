#pragma once
// The application object's side of error reporting: running a handler so an
// error escaping it is reported and ends only that handler, and the standard
// error box.
#include <functional>

namespace vcl {

// Runs handler; an rtl::Exception or std::exception escaping it goes to
// rtl::Application::ShowException and the rest of the handler is skipped.
// Returns whether the handler ran to its end.
bool Guarded(const std::function<void()> &handler);

// Installs the standard error box (a critical QMessageBox with one OK button,
// over the active window) as rtl::Application's handler. Tests put a recorder
// in its place through rtl::Application::SetExceptionHandler.
void InstallErrorBox();

} // namespace vcl
