// With several screens each dialog opens centred on the screen that holds
// the window it belongs to. Runs where the platform has two screens (the
// offscreen platform with tests/dialogs/two_screens.json); skipped elsewhere.
#include "dialog_fixture.h"

#include "editor/dialogs/dlgoptions.h"
#include "editor/dialogs/wbdir.h"
#include "editor/dialogs/wbneu.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// Puts the owner window on one screen after the other and on each opens the New, Change Directory
// and Options dialogs in turn. An answer is queued before each Execute call, because that call
// runs the dialog modally; the answer measures the dialog and then cancels it, which lets the call
// return and the next dialog open.
class DialogScreens : public DialogFixture {};

TEST_F(DialogScreens, EachDialogOpensCentredOnTheOwnersScreen)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        GTEST_SKIP() << "one screen";
    // The second screen comes first, so a dialog that always opened on screens[0] would fail in
    // the first pass.
    for (QScreen *screen : {screens[1], screens[0]}) {
        SCOPED_TRACE(screen->name().toStdString());
        const QRect area = screen->availableGeometry();
        // This leaves the owner off centre: on an 800 x 600 area its centre is near (255, 189) and
        // the area's near (399, 299), so a dialog centred on the window instead of the screen
        // fails.
        owner_.move(area.topLeft() + QPoint(40, 40));
        owner_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner_));
        ASSERT_EQ(owner_.screen(), screen);
        const auto expectCentred = [area](QWidget &dialog) {
            const QPoint centre = dialog.geometry().center();
            EXPECT_LE(std::abs(centre.x() - area.center().x()), 3) << dialog.objectName().toStdString();
            EXPECT_LE(std::abs(centre.y() - area.center().y()), 3) << dialog.objectName().toStdString();
        };
        int width = 0, height = 0;
        Answer<TwbNeu>([&](TwbNeu &dialog) {
            expectCentred(dialog);
            QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
        });
        ExecuteNewDialog(&owner_, width, height);
        std::string dir = "C:\\glyphs";
        Answer<TwbDir>([&](TwbDir &dialog) {
            expectCentred(dialog);
            QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
        });
        ExecuteDirDialog(&owner_, dir);
        GridOptions options;
        Answer<TdlgOptions>([&](TdlgOptions &dialog) {
            expectCentred(dialog);
            QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
        });
        ExecuteOptionsDialog(&owner_, options);
        owner_.hide();
    }
}

} // namespace
