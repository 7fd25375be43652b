// The shared test support itself: pictures and their diff, the state the
// sandbox puts back, the modal driver's answer and its time-out.
#include "platform/rtl/drives.h"
#include "tests/support/ascii_picture.h"
#include "tests/support/modal_driver.h"
#include "tests/support/sandbox.h"

#include <QDialog>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(AsciiPicture, ImageAndPictureRoundTripInTheStandardPalette)
{
    const std::string picture = support::Rows({".#rgb", "ysnGa", "fm..."});
    EXPECT_EQ(support::Ascii(support::ImageOf(picture)), picture);
    QImage odd = support::ImageOf(std::string("..\n.."));
    // The palette has no ink for this colour, so the pixel must show as '?'.
    odd.setPixel(1, 0, qRgb(1, 2, 3));
    EXPECT_EQ(support::Ascii(odd), ".?\n..");
    // The area covers columns 1 and 2 of an image two pixels wide, so its second pixel lies
    // outside.
    EXPECT_EQ(support::Ascii(odd, QRect(1, 1, 2, 1)), ".?"); // outside the image: '?'
}

TEST(AsciiPicture, AlphaCountsOnlyWithATransparentCharacter)
{
    // Three pixels of the same red with alpha 0, 128 and 255. With '_' named they read as '_', '?'
    // and 'R'; without it alpha is ignored and all three are 'R'.
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, 0x00ff0000);
    image.setPixel(1, 0, 0x80ff0000);
    image.setPixel(2, 0, 0xffff0000);
    EXPECT_EQ(support::Ascii(image, support::Palette({{'R', gdi::clRed}}, '_')), "_?R");
    EXPECT_EQ(support::Ascii(image, support::Palette{{'R', gdi::clRed}}), "RRR");
    const QImage parsed = support::ImageOf(std::string("_R"), support::Palette({{'R', gdi::clRed}}, '_'));
    // A transparent pixel is zero in every channel, not just in alpha.
    EXPECT_EQ(parsed.pixel(0, 0), 0u);
    EXPECT_EQ(parsed.pixel(1, 0), 0xffff0000u);
}

TEST(AsciiPicture, UnknownCharactersAndRaggedRowsFail)
{
    // EXPECT_NONFATAL_FAILURE wants exactly one failure with this text, so a short row must not
    // also be reported as an unknown character.
    EXPECT_NONFATAL_FAILURE(support::ImageOf(std::string("x")), "no colour for 'x'");
    EXPECT_NONFATAL_FAILURE(support::ImageOf(std::string("..\n.")), "row 1 of the picture has 1 pixels, not 2");
    gdi::TBitmap bitmap;
    // '?' is what Ascii writes for a colour it cannot name, but it is no ink, so such a picture
    // cannot be painted back.
    EXPECT_NONFATAL_FAILURE(support::Paint(bitmap, "r?"), "no colour for '?'");
}

TEST(AsciiPicture, ADifferenceShowsBothPicturesAndMarksThePixels)
{
    // Row 1 differs in one pixel, 'c' against 'x', and row 2 exists only in the expected picture,
    // which adds its two pixels: 3 in all.
    const ::testing::AssertionResult result = support::SamePicture("got", "want", "ab\ncd", "ab\nxd\nee");
    ASSERT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find("got differs from want (sizes differ)"), std::string::npos) << message;
    EXPECT_NE(message.find("  cd        xd        X.\n"), std::string::npos) << message;
    EXPECT_NE(message.find("3 pixel(s) differ"), std::string::npos) << message;
    EXPECT_TRUE(support::SamePicture("got", "want", "ab", "ab"));
}

// What a test changes goes back when its state goes, also when an
// assertion ends it early.
TEST(ProcessState, PutsBackVariablesDrivesAndCurrentDirectories)
{
    // Saves the process as it was before this test, and being declared first is destroyed last,
    // after both guards.
    const support::ProcessState outer;
    // EXPECT_FATAL_FAILURE runs its statement in a function of its own that cannot see automatic
    // locals, so the folder used inside it has to be static.
    static QTemporaryDir before, during;
    ASSERT_TRUE(QDir(before.path()).mkpath("x/deep") && QDir(before.path()).mkpath("y/deeper"));
    const std::string c = before.path().toStdString() + "/x", d = before.path().toStdString() + "/y";
    // One variable starts set and the other unset, so both kinds of restoring are covered.
    support::EnvironmentGuard kept("PICTAVO_SUPPORT_KEPT", "kept");
    support::EnvironmentGuard unset("PICTAVO_SUPPORT_UNSET", nullptr);
    rtl::Drives::SetMap({{'C', c}, {'D', d}});
    rtl::ChDir("C:\\deep");
    // D is entered last and becomes the current drive, while C keeps \deep as its own directory.
    rtl::ChDir("D:\\deeper");
    // The failed ASSERT returns from the statement, so the state is destroyed early. KEPT is
    // changed twice to show that its first value wins, and the new map drops C and D, so their
    // directories have to be entered again.
    EXPECT_FATAL_FAILURE(
        {
            support::ProcessState state;
            state.SetEnv("PICTAVO_SUPPORT_KEPT", nullptr);
            state.SetEnv("PICTAVO_SUPPORT_UNSET", "set");
            state.SetEnv("PICTAVO_SUPPORT_KEPT", "twice");
            rtl::Drives::SetMap({{'E', during.path().toStdString()}});
            ASSERT_TRUE(false) << "ended early";
        },
        "ended early");
    EXPECT_STREQ(std::getenv("PICTAVO_SUPPORT_KEPT"), "kept");
    EXPECT_EQ(std::getenv("PICTAVO_SUPPORT_UNSET"), nullptr);
    EXPECT_EQ(rtl::Drives::Map(), (std::map<char, std::string>{{'C', c}, {'D', d}}));
    EXPECT_EQ(rtl::GetCurrentDir(), "D:\\deeper");
    // Drive 3 is C, whose directory must come back although D is the current drive.
    EXPECT_EQ(rtl::GetDir(3), "C:\\deep");
}

class SandboxTest : public support::Sandbox {
protected:
    // Differs from the default "CD", so the map checked below can come only from this argument.
    SandboxTest() : Sandbox("CE") {}
};

TEST_F(SandboxTest, GivesTheTestItsOwnWindowsDirectoryDrivesAndTemporaryFolder)
{
    EXPECT_EQ(rtl::WindowsDirectory(), WinDir());
    EXPECT_EQ(rtl::Drives::Map(), (std::map<char, std::string>{{'C', Host("c")}, {'E', Host("e")}}));
    EXPECT_EQ(rtl::GetCurrentDir(), "C:\\");
    for (const std::string &folder : {WinDir(), Drive('E'), TempDir()})
        EXPECT_TRUE(QDir(QString::fromStdString(folder)).exists()) << folder;
}

TEST(ModalDriver, AnswersTheNextModalDialog)
{
    QDialog dialog;
    bool answered = false;
    // Armed before exec(), which does not return until the dialog closes; the poll fires inside
    // it, and reject() is what ends it.
    support::OnNextModal([&](QWidget *modal) {
        answered = modal == &dialog;
        static_cast<QDialog *>(modal)->reject();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_TRUE(answered);
}

TEST(ModalDriver, FailsTheTestWhenNoDialogOpensInTime)
{
    // The failure has to arrive while the statement runs, so qWait keeps the event loop going well
    // past the 30 ms limit. An answer called by mistake would add a failure with the wrong text.
    EXPECT_NONFATAL_FAILURE(
        {
            support::OnNextModal([](QWidget *) { ADD_FAILURE() << "answered"; }, nullptr, 30);
            QTest::qWait(300);
        },
        "no modal dialog opened within 30 ms");
}

} // namespace
