#pragma once
// The window that owns the dialogs, a drive map of the test's own (C: and D:
// in a temporary folder) and a recorder for the standard error box.
#include "platform/rtl/drives.h"
#include "tests/support/modal_driver.h"
#include "tests/support/sandbox.h"

#include <QDir>
#include <QKeyEvent>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <string>

// The ways of leaving a dialog without OK.
enum class Leave { CancelButton, Escape, CloseBox };

class DialogFixture : public support::Sandbox {
protected:
    void SetUp() override
    {
        for (const char *folder : {"c/glyphs", "d/sub/deeper"})
            QDir().mkpath(QString::fromStdString(Host(folder)));
        owner_.resize(432, 300);
    }

    // Answers the next modal dialog of type Dialog once it is the active
    // window, so focus and accelerators reach it even on a busy machine; the
    // test fails if none opens.
    template <class Dialog>
    void Answer(std::function<void(Dialog &)> answer)
    {
        support::OnNextModal([answer](QWidget *modal) {
            auto *dialog = qobject_cast<Dialog *>(modal);
            if (!dialog) {
                ADD_FAILURE() << "another dialog opened: " << modal->objectName().toStdString();
                modal->close();
                return;
            }
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog, 20000));
            answer(*dialog);
        }, nullptr, 20000);
    }

    static void LeaveBy(Leave leave, QWidget &dialog, QWidget *cancelButton)
    {
        switch (leave) {
        case Leave::CancelButton:
            QTest::mouseClick(cancelButton, Qt::LeftButton);
            break;
        case Leave::Escape:
            PressEscape(dialog);
            break;
        case Leave::CloseBox:
            dialog.close();
            break;
        }
    }

    // Esc as the user types it: to the control that has the focus.
    static void PressEscape(QWidget &dialog)
    {
        QWidget *focused = dialog.focusWidget();
        QTest::keyClick(focused ? focused : &dialog, Qt::Key_Escape);
    }

    QWidget owner_;
    support::ErrorRecorder errors_;
};
