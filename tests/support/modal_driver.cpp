/*
 * Lets a test answer a dialog whose exec() blocks the test's own code. A repeating timer keeps
 * ticking inside the dialog's event loop, and ends when the test has changed, a dialog is found,
 * or time runs out. The recorder works apart from the timer and swaps the application's exception
 * handler while it lives.
 */
#include "tests/support/modal_driver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace support {

namespace {

const ::testing::TestInfo *CurrentTest()
{
    return ::testing::UnitTest::GetInstance()->current_test_info();
}

} // namespace

void OnNextModal(std::function<void(QWidget *modal)> answer, QWidget *except, int timeoutMs)
{
    auto *poll = new QTimer(QCoreApplication::instance());
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // A QPointer turns null if the widget is destroyed while the poll waits, so the comparison
    // never uses a dangling pointer.
    QPointer<QWidget> skip(except);
    const ::testing::TestInfo *armedIn = CurrentTest();
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, skip, answer, timeoutMs, armedIn] {
        if (CurrentTest() != armedIn) {
            poll->stop();
            poll->deleteLater();
            return;
        }
        QWidget *modal = QApplication::activeModalWidget();
        const bool found = modal && modal != skip.data() && modal->isVisible();
        if (!found && clock->elapsed() < timeoutMs)
            return;
        // Stopped before the answer runs, because an answer that opens a dialog of its own starts
        // another event loop, where a live timer would tick again.
        poll->stop();
        poll->deleteLater();
        if (found)
            answer(modal);
        else
            ADD_FAILURE() << "no modal dialog opened within " << timeoutMs << " ms";
    });
    poll->start();
}

// QFileDialog::selectFile leaves a focused name field alone, and a file
// picked in the list wins over typed text, so the pick is cleared first.
void ChooseFile(QWidget *modal, const QString &name)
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
    // accept() is protected in QFileDialog but public in QDialog; being virtual, the call still
    // runs the file dialog's version.
    static_cast<QDialog *>(dialog)->accept();
}

ErrorRecorder::ErrorRecorder()
    : previous_(rtl::Application::SetExceptionHandler(
          [this](const std::string &message) { messages.push_back(message); }))
{
}

// Puts back the handler found at construction, so nested recorders must go in reverse order.
ErrorRecorder::~ErrorRecorder()
{
    rtl::Application::SetExceptionHandler(previous_);
}

} // namespace support
