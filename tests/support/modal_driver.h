#pragma once
// Drives modal dialogs from tests: a short poll timer waits for the next
// active modal widget and hands it to a callback, which answers it (clicks a
// button, accepts a file dialog). Also a recorder for the standard error box.
#include "platform/rtl/errors.h"

#include <QFileDialog>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

namespace support {

// Runs answer(modal) once a visible modal widget other than `except` is
// active. Call it before the code that opens the dialog. When none opens
// within timeoutMs the test fails and the poll stops; a poll left from an
// earlier test stops without answering.
void OnNextModal(std::function<void(QWidget *modal)> answer, QWidget *except = nullptr, int timeoutMs = 5000);

// The modal widget of type T, cast; null when the active one is another kind.
template <class T>
void OnNextModalOf(std::function<void(T *modal)> answer, QWidget *except = nullptr, int timeoutMs = 5000)
{
    OnNextModal([answer](QWidget *modal) { answer(qobject_cast<T *>(modal)); }, except, timeoutMs);
}

// Answers an open or save dialog with a file name (relative to the folder
// it shows, or a host path), as if typed into the name field and confirmed.
void ChooseFile(QWidget *modal, const QString &name);

// Records what the standard error box would show, for the life of the object.
class ErrorRecorder {
public:
    ErrorRecorder();
    ~ErrorRecorder();
    ErrorRecorder(const ErrorRecorder &) = delete;
    ErrorRecorder &operator=(const ErrorRecorder &) = delete;

    std::vector<std::string> messages;

private:
    rtl::Application::ExceptionHandler previous_;
};

} // namespace support
