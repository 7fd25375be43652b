#pragma once
// Drives modal dialogs from tests: a short poll timer waits for the next
// active modal widget and hands it to a callback, which answers it (clicks a
// button, accepts a file dialog). Also a recorder for the standard error box.
// Header only, so every test suite can include it.
#include "platform/rtl/errors.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

namespace vcl_test {

// Runs answer(modal) once a modal widget other than `except` is active, or
// gives up after timeoutMs. Call it before the code that opens the dialog.
inline void OnNextModal(std::function<void(QWidget *modal)> answer, QWidget *except = nullptr, int timeoutMs = 5000)
{
    auto *poll = new QTimer(QCoreApplication::instance());
    auto *clock = new QElapsedTimer;
    clock->start();
    QPointer<QWidget> skip(except);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, skip, answer, timeoutMs] {
        QWidget *modal = QApplication::activeModalWidget();
        const bool found = modal && modal != skip.data() && modal->isVisible();
        if (!found && clock->elapsed() < timeoutMs)
            return;
        poll->stop();
        poll->deleteLater();
        delete clock;
        if (found)
            answer(modal);
    });
    poll->start();
}

// The modal widget of type T, cast; null when the active one is another kind.
template <class T>
void OnNextModalOf(std::function<void(T *modal)> answer, QWidget *except = nullptr, int timeoutMs = 5000)
{
    OnNextModal([answer](QWidget *modal) { answer(qobject_cast<T *>(modal)); }, except, timeoutMs);
}

// Answers an open or save dialog with a file name (relative to the folder
// it shows, or a host path), as if typed into the name field and confirmed.
// QFileDialog::selectFile leaves a focused name field alone, and a file
// picked in the list wins over typed text, so the pick is cleared first.
inline void ChooseFile(QWidget *modal, const QString &name)
{
    auto *dialog = qobject_cast<QFileDialog *>(modal);
    if (!dialog)
        return;
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    auto *list = dialog->findChild<QAbstractItemView *>(QStringLiteral("listView"));
    if (!edit || !list) {
        dialog->selectFile(name);
    } else {
        list->clearSelection();
        edit->setText(name);
    }
    static_cast<QDialog *>(dialog)->accept();
}

// Records what the standard error box would show, for the life of the object.
class ErrorRecorder {
public:
    ErrorRecorder()
        : previous_(rtl::Application::SetExceptionHandler(
              [this](const std::string &message) { messages.push_back(message); }))
    {
    }
    ~ErrorRecorder() { rtl::Application::SetExceptionHandler(previous_); }
    ErrorRecorder(const ErrorRecorder &) = delete;
    ErrorRecorder &operator=(const ErrorRecorder &) = delete;

    std::vector<std::string> messages;

private:
    rtl::Application::ExceptionHandler previous_;
};

} // namespace vcl_test
