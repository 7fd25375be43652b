// The three dialogs as their forms lay them out: every control by its name,
// place, size and caption.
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

struct ControlCase {
    const char *name;
    int left, top, width, height; // width 0: sized to its caption
    const char *caption;
};

struct FormCase {
    const char *name;
    const char *caption;
    int width, height;
    std::vector<ControlCase> controls;
};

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

const FormCase kForms[] = {
    {"wbDir", "Change Directory", 368, 263,
     {{"FileBox", 4, 4, 109, 228, ""},
      {"DirBox", 118, 4, 145, 228, ""},
      {"DriveBox", 4, 236, 259, 22, ""},
      {"BitBtn1", 272, 4, 89, 26, "&OK"},
      {"btnCancel", 272, 40, 89, 26, "&Cancel"}}},
    {"dlgOptions", "Options", 267, 239,
     {{"GroupBox1", 2, 6, 163, 59, " DLL - &Load - Mode "},
      {"rbStatic", 6, 18, 145, 17, "&Static"},
      {"rbDynamic", 6, 36, 151, 17, "&Dynamic"},
      {"GroupBox2", 2, 70, 163, 81, " &Glyp list "},
      {"Label1", 2, 22, 70, 16, "&Col count:"},
      {"SpinEdit1", 74, 16, 69, 26, ""},
      {"Label3", 2, 52, 70, 16, "Col &height:"},
      {"SpinEdit3", 74, 46, 69, 26, ""},
      {"GroupBox3", 2, 154, 163, 81, " &Favourite list "},
      {"Label2", 2, 22, 70, 16, "&Col count:"},
      {"SpinEdit2", 76, 16, 69, 26, ""},
      {"Label4", 2, 52, 70, 16, "Col &height:"},
      {"SpinEdit4", 76, 46, 69, 26, ""},
      {"btnOk", 172, 12, 89, 26, "&Ok"},
      {"btnCancel", 172, 54, 89, 26, "&Cancel"},
      {"btnDefault", 172, 96, 89, 26, "&Default"}}},
    {"wbNeu", "New", 200, 81,
     {{"Label1", 8, 4, 0, 0, "&Width:"},
      {"SpinEdit1", 8, 20, 65, 26, ""},
      {"Label2", 104, 4, 0, 0, "&Height:"},
      {"SpinEdit2", 104, 20, 65, 26, ""},
      {"BitBtn1", 8, 52, 89, 26, "&OK"},
      {"BitBtn2", 104, 52, 89, 26, "&Cancel"}}},
};

class DialogLayout : public DialogFixture, public ::testing::WithParamInterface<FormCase> {
protected:
    std::unique_ptr<vcl::TForm> Create(const std::string &name)
    {
        if (name == "wbDir")
            return std::make_unique<TwbDir>(&owner_, "C:\\");
        if (name == "dlgOptions")
            return std::make_unique<TdlgOptions>(&owner_);
        return std::make_unique<TwbNeu>(&owner_);
    }
};

TEST_P(DialogLayout, PlacesEveryControl)
{
    const FormCase &form = GetParam();
    const std::unique_ptr<vcl::TForm> dialog = Create(form.name);
    EXPECT_EQ(dialog->Name(), form.name);
    EXPECT_EQ(dialog->Caption(), form.caption);
    EXPECT_EQ(dialog->size(), QSize(form.width, form.height));
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    const QPoint offCentre = dialog->geometry().center() - screenCentre;
    EXPECT_LE(offCentre.manhattanLength(), 2) << "centred on the screen";
    EXPECT_EQ(dialog->font().pixelSize(), 13);
    for (const ControlCase &c : form.controls) {
        SCOPED_TRACE(c.name);
        auto *control = dialog->findChild<QWidget *>(c.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->pos(), QPoint(c.left, c.top));
        if (c.width > 0) {
            EXPECT_EQ(control->size(), QSize(c.width, c.height));
        }
        EXPECT_EQ(CaptionOf(control), c.caption);
    }
}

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
