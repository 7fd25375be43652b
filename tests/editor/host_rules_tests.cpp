// What a host reads after a call, as the headers tell it: a nonzero result is
// its own; after a 0 result gdi_bitmap_exists on the passed handle tells a
// refused call (the handle is still the host's, and one line on stderr says
// why) from a cancelled one.
#include "tests/editor/editor_fixture.h"

#include <QAbstractButton>
#include <string>
#include <thread>

namespace {

using HostRulesTest = EditorFixture;

TEST_F(HostRulesTest, ExistsTellsRefusedFromCancelled)
{
    struct Outcome {
        const char *how;
        std::function<uint16_t(uint16_t)> call;
        bool newGlyph;
        bool stillTheHosts;
        std::string says; // the line on stderr
    };
    const Outcome outcomes[] = {
        {"cancelled", [this](uint16_t h) {
             return RunEditor(h, [](TwbPictavo &form) { Click(form, "btnCancel1"); });
         }, false, false, ""},
        // No glyph in the list: OK returns the incoming glyph as a new handle.
        {"OK", [this](uint16_t h) {
             return RunEditor(h, [](TwbPictavo &form) { Click(form, "btnOk"); });
         }, true, false, ""},
        {"from another thread", [](uint16_t h) {
             uint16_t result = 1;
             std::thread([&] { result = D_GETPICTAVO(h); }).join();
             return result;
         }, false, true,
         "pictavo: the editor is not opened: called from another thread than the one of the process's QApplication\n"},
        {"nested", [this](uint16_t h) {
             uint16_t result = 1;
             RunEditor(0, [&](TwbPictavo &form) {
                 result = D_GETPICTAVO(h);
                 Click(form, "btnCancel1");
             });
             return result;
         }, false, true, "pictavo: the editor is not opened: a call is running already\n"},
    };
    for (const Outcome &outcome : outcomes) {
        SCOPED_TRACE(outcome.how);
        const int before = gdi_live_objects();
        const uint16_t passed = HandleOf(GlyphImage(16, 16, 0x204080));
        testing::internal::CaptureStderr();
        const uint16_t result = outcome.call(passed);
        const std::string said = testing::internal::GetCapturedStderr();
        if (outcome.says.empty()) {
            EXPECT_EQ(said.find("the editor is not opened"), std::string::npos) << said;
        } else {
            EXPECT_EQ(said, outcome.says);
        }
        EXPECT_EQ(result != 0, outcome.newGlyph);
        EXPECT_EQ(gdi_bitmap_exists(passed) == 1, outcome.stillTheHosts);
        if (result) {
            EXPECT_EQ(gdi_bitmap_exists(result), 1);
            gdi_delete_object(result);
        }
        if (outcome.stillTheHosts)
            gdi_delete_object(passed);
        EXPECT_EQ(gdi_live_objects(), before);
    }
}

} // namespace
