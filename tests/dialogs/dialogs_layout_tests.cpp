// The three dialogs as their forms lay them out: every control by its name
// and caption (their places are in the window's table of places,
// tests/editor/places_tests.cpp), fixed labels that fit their captions.
#include "dialog_fixture.h"

#include "editor/dialogs/dlgoptions.h"
#include "editor/dialogs/wbdir.h"
#include "editor/dialogs/wbneu.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <memory>

namespace {

// Two tables of expected forms drive these checks: kForms feeds the parameterised tests, one run
// for each form, and ButtonsHaveTheirRoles loops over kButtons itself. Both routes go through
// Create, which turns a form's name into a new dialog under owner_ without running it modally. The
// controls are then looked up by object name with findChild. A name in either table must therefore
// agree with the branches of Create and with the names the forms give their controls.
struct ControlCase {
    const char *name;
    const char *caption;
};

struct FormCase {
    const char *name;
    const char *caption;
    int width, height;
    std::vector<ControlCase> controls;
};

// Tries the kinds of control that carry a caption in turn; edits and lists fall through to "". A
// row of kForms with an empty caption thus checks little more than that the control exists.
// Accelerator marks are kept, so "&OK" and "OK" differ.
std::string CaptionOf(QWidget *control)
{
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return button->text().toStdString();
    if (auto *label = qobject_cast<vcl::TLabel *>(control))
        return label->Caption();
    if (auto *box = qobject_cast<QGroupBox *>(control))
        return box->title().toStdString();
    return "";
}

// Captions are compared whole, so the spaces around the group box titles count. Label1 and Label2
// of the options share the caption "&Col count:" and are told apart by name alone. A control that
// is missing from a list here goes unchecked, not reported.
const FormCase kForms[] = {
    {"wbDir", "Change Directory", 368, 263,
     {{"FileBox", ""},
      {"DirBox", ""},
      {"DriveBox", ""},
      {"BitBtn1", "&OK"},
      {"btnCancel", "&Cancel"}}},
    {"dlgOptions", "Options", 267, 239,
     {{"GroupBox1", " DLL - &Load - Mode "},
      {"rbStatic", "&Static"},
      {"rbDynamic", "&Dynamic"},
      {"GroupBox2", " &Glyp list "},
      {"Label1", "&Col count:"},
      {"SpinEdit1", ""},
      {"Label3", "Col &height:"},
      {"SpinEdit3", ""},
      {"GroupBox3", " &Favourite list "},
      {"Label2", "&Col count:"},
      {"SpinEdit2", ""},
      {"Label4", "Col &height:"},
      {"SpinEdit4", ""},
      {"btnOk", "&Ok"},
      {"btnCancel", "&Cancel"},
      {"btnDefault", "&Default"}}},
    {"wbNeu", "New", 200, 81,
     {{"Label1", "&Width:"},
      {"SpinEdit1", ""},
      {"Label2", "&Height:"},
      {"SpinEdit2", ""},
      {"BitBtn1", "&OK"},
      {"BitBtn2", "&Cancel"}}},
};

class DialogLayout : public DialogFixture, public ::testing::WithParamInterface<FormCase> {
protected:
    // A name other than the first two makes a TwbNeu, so a misspelt row fails at the Name() check
    // of the first test. The caller owns the dialog and must drop it before owner_ goes.
    std::unique_ptr<vcl::TForm> Create(const std::string &name)
    {
        if (name == "wbDir")
            return std::make_unique<TwbDir>(&owner_, "C:\\");
        if (name == "dlgOptions")
            return std::make_unique<TdlgOptions>(&owner_);
        return std::make_unique<TwbNeu>(&owner_);
    }
};

TEST_P(DialogLayout, HasEveryControlWithItsCaption)
{
    const FormCase &form = GetParam();
    const std::unique_ptr<vcl::TForm> dialog = Create(form.name);
    EXPECT_EQ(dialog->Name(), form.name);
    EXPECT_EQ(dialog->Caption(), form.caption);
    EXPECT_EQ(dialog->size(), QSize(form.width, form.height));
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    const QPoint offCentre = dialog->geometry().center() - screenCentre;
    // Centres are whole pixels, so halving a size can lose one on each axis: 1 + 1 = 2 still
    // counts as centred.
    EXPECT_LE(offCentre.manhattanLength(), 2) << "centred on the screen";
    // pixelSize() is -1 for a font set in points, so this also requires a size given in pixels.
    EXPECT_EQ(dialog->font().pixelSize(), 13);
    for (const ControlCase &c : form.controls) {
        SCOPED_TRACE(c.name);
        auto *control = dialog->findChild<QWidget *>(c.name);
        // Without this stop a missing list or edit would pass: CaptionOf(nullptr) yields "", which
        // is just what its row expects.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(CaptionOf(control), c.caption);
    }
}

// A fixed label's caption is drawn whole inside it, not cut at its left edge
// or run into the frame around it; an accelerator focuses its field.
TEST_P(DialogLayout, FixedLabelsFitTheirCaptions)
{
    const std::unique_ptr<vcl::TForm> dialog = Create(GetParam().name);
    for (vcl::TLabel *label : dialog->findChildren<vcl::TLabel *>()) {
        SCOPED_TRACE(label->Name());
        // Only a label of fixed width can be too narrow for its caption in the sense tested here.
        if (label->AutoSize())
            continue;
        QString shown = label->text();
        // QLabel hides the accelerator mark only when it has a buddy: "&Width:" is then measured
        // as "Width:", while without one the mark is drawn and takes up room.
        if (label->buddy())
            shown.remove(QLatin1Char('&'));
        EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width());
        // Keeps the width check from being met by a tiny font.
        EXPECT_GE(label->font().pixelSize(), 8);
        if (label->Caption().find('&') != std::string::npos) {
            EXPECT_NE(label->buddy(), nullptr) << "an accelerator with nothing to focus";
        }
    }
}

// The form's name becomes the end of the test's name, so it has to be unique in kForms and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Forms, DialogLayout, ::testing::ValuesIn(kForms),
                         [](const auto &info) { return std::string(info.param.name); });

struct ButtonRole {
    const char *button;
    bool isDefault, isCancel;
    vcl::TModalResult result;
    int margin;
};

struct FormButtons {
    const char *form;
    std::vector<ButtonRole> buttons;
};

// The options dialog's buttons set their results in their handlers, and its
// Cancel is not the cancel button.
const FormButtons kButtons[] = {
    {"wbDir", {{"BitBtn1", true, false, vcl::mrOk, -1}, {"btnCancel", false, true, vcl::mrCancel, -1}}},
    {"dlgOptions",
     {{"btnOk", true, false, vcl::mrNone, 5},
      {"btnCancel", false, false, vcl::mrNone, 5},
      {"btnDefault", false, false, vcl::mrNone, 5}}},
    {"wbNeu", {{"BitBtn1", true, false, vcl::mrOk, 5}, {"BitBtn2", false, true, vcl::mrCancel, 5}}},
};

// Runs once, not once per form: a TEST_F on this fixture has no parameter, and GetParam() must not
// be called here.
TEST_F(DialogLayout, ButtonsHaveTheirRoles)
{
    for (const FormButtons &form : kButtons) {
        const std::unique_ptr<vcl::TForm> dialog = Create(form.form);
        for (const ButtonRole &b : form.buttons) {
            SCOPED_TRACE(std::string(form.form) + "." + b.button);
            auto *button = dialog->findChild<vcl::TBitBtn *>(b.button);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->Default(), b.isDefault);
            EXPECT_EQ(button->Cancel(), b.isCancel);
            EXPECT_EQ(button->ModalResult(), b.result);
            EXPECT_EQ(button->Margin(), b.margin);
            EXPECT_EQ(button->toolTip(), "");
        }
    }
}

} // namespace
