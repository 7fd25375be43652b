/*
 * Runs forms through ShowModal and checks how buttons, keys, the close box and code end a run,
 * when the show, hide, activate and resize handlers are called, and where errors thrown in
 * handlers go. ShowModal blocks, so the action that ends a run is registered beforehand and
 * carried out while the window is up. Results and counters are captured by reference and mostly
 * checked once the run has returned. An ErrorRecorder must exist before the run whose errors it
 * collects.
 */
#include "tests/support/modal_driver.h"
#include "vcl/buttons.h"
#include "vcl/form.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace vcl;

namespace {

// A form that counts its events and may fail in FormShow.
class CountingForm : public TForm {
public:
    using TForm::TForm;
    int shows = 0;
    int hides = 0;
    // Counts the calls of FormShow that got past the possible throw, so comparing it with shows
    // tells whether the handler was cut short.
    int showSteps = 0;
    bool failInShow = false;

protected:
    void FormShow() override
    {
        ++shows;
        if (failInShow)
            throw rtl::EInOutError("cannot read");
        ++showSteps;
    }
    void FormHide() override { ++hides; }
};

struct ModalForm : ::testing::Test {
    // Declared before the buttons because they take it as their parent, which also makes it
    // responsible for deleting them.
    CountingForm form;
    TBitBtn *ok = new TBitBtn(&form);
    TBitBtn *cancel = new TBitBtn(&form);

    ModalForm()
    {
        ok->SetName("btnOk");
        ok->SetModalResult(mrOk);
        ok->SetDefault(true);
        cancel->SetName("btnCancel");
        cancel->SetModalResult(mrCancel);
        cancel->SetCancel(true);
        cancel->move(0, 40);
    }

    // Performs one modal run: answer is queued first, since ShowModal does not return until
    // something in the run has set a result. The form can be run again afterwards, and several
    // tests do so in a loop.
    TModalResult RunWith(std::function<void(QWidget *)> answer)
    {
        support::OnNextModal(std::move(answer));
        return form.ShowModal();
    }
};

TEST_F(ModalForm, ButtonWithModalResultEndsTheRunAfterItsHandler)
{
    // Neither starting value can pass the checks below, so a handler that is not called makes the
    // test fail.
    TModalResult seenInHandler = mrNone;
    int hidesInHandler = -1;
    ok->OnClick = [&](TObject *sender) {
        EXPECT_EQ(sender, ok);
        seenInHandler = form.ModalResult();
        hidesInHandler = form.hides;
    };
    EXPECT_EQ(RunWith([&](QWidget *) { ok->click(); }), mrOk);
    // The button stores its result in the form before calling OnClick, so the handler can already
    // read it, and could still change it, while the window is open.
    EXPECT_EQ(seenInHandler, mrOk);
    EXPECT_EQ(hidesInHandler, 0); // the window hides only after the handler
    EXPECT_EQ(form.shows, 1);
    EXPECT_EQ(form.hides, 1);
}

TEST_F(ModalForm, KeysAndCloseBoxGiveTheirResults)
{
    struct Case {
        const char *name;
        std::function<void(QWidget *)> act;
        TModalResult expected;
    };
    // The keys are sent to the window and not to a button, so they test how the form passes them
    // on: Enter to the default button, Esc to the cancel button. The close box gives mrCancel with
    // no button involved.
    const Case cases[] = {
        {"Enter", [](QWidget *w) { QTest::keyClick(w, Qt::Key_Return); }, mrOk},
        {"keypad Enter", [](QWidget *w) { QTest::keyClick(w, Qt::Key_Enter, Qt::KeypadModifier); }, mrOk},
        {"Esc", [](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); }, mrCancel},
        {"close box", [](QWidget *w) { w->close(); }, mrCancel},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RunWith(c.act), c.expected) << c.name;
}

// Enter presses the focused button; with the focus on any other control, the
// visible default button.
TEST_F(ModalForm, EnterGoesToTheFocusedButtonElseTheVisibleDefault)
{
    ok->SetDefault(false);
    auto *hiddenPage = new QWidget(&form);
    // Created before the visible default button, so a search that ignored visibility would meet
    // this one first and end the run with mrYes.
    auto *hiddenDefault = new TBitBtn(hiddenPage);
    hiddenDefault->SetDefault(true);
    hiddenDefault->SetModalResult(mrYes);
    hiddenPage->hide();
    auto *visibleDefault = new TBitBtn(&form);
    visibleDefault->SetDefault(true);
    visibleDefault->SetModalResult(mrRetry);
    auto *plain = new TBitBtn(&form);
    plain->SetModalResult(mrNo);
    auto *edit = new QLineEdit(&form);
    edit->move(0, 80);
    struct Case {
        QWidget *focus;
        TModalResult expected;
    };
    // A focused button wins over the default one, even when it is neither default nor, like
    // cancel, meant for Enter. The line edit is no button, so Enter falls through to
    // visibleDefault and gives mrRetry.
    for (const Case c : {Case{plain, mrNo}, Case{cancel, mrCancel}, Case{edit, mrRetry}}) {
        EXPECT_EQ(RunWith([&](QWidget *) {
                      // The focus is set inside the run because the form has to be on screen
                      // before a control can really hold it.
                      c.focus->setFocus();
                      QTest::keyClick(c.focus, Qt::Key_Return);
                  }),
                  c.expected)
            << c.focus->metaObject()->className() << " " << c.expected;
    }
}

TEST_F(ModalForm, TabToCancelAndEnterCancels)
{
    EXPECT_EQ(RunWith([&](QWidget *) {
                  ok->setFocus();
                  // Qt's tab order follows the order of creation, so cancel comes right after ok.
                  QTest::keyClick(ok, Qt::Key_Tab);
                  ASSERT_TRUE(cancel->hasFocus());
                  QTest::keyClick(cancel, Qt::Key_Return);
              }),
              mrCancel);
}

TEST_F(ModalForm, EscapeRunsTheCancelButtonsHandler)
{
    int clicks = 0;
    cancel->OnClick = [&](TObject *) { ++clicks; };
    EXPECT_EQ(RunWith([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); }), mrCancel);
    // Esc has to act as a click on the button; storing mrCancel directly would give the same
    // result but skip the handler.
    EXPECT_EQ(clicks, 1);
}

TEST_F(ModalForm, FormThatSwallowsEscapeKeepsRunning)
{
    // Esc can cancel in two ways, through a cancel button or through the form itself, so both are
    // switched off.
    cancel->SetCancel(false);
    form.SetEscapeCancels(false);
    bool stillOpen = false;
    EXPECT_EQ(RunWith([&](QWidget *w) {
                  QTest::keyClick(w, Qt::Key_Escape);
                  // Lets any close that was queued by the key take effect before the visibility is
                  // read.
                  QCoreApplication::processEvents();
                  stillOpen = w->isVisible();
                  w->close(); // the close box still cancels
              }),
              mrCancel);
    EXPECT_TRUE(stillOpen);
}

TEST_F(ModalForm, ErrorInShowIsReportedAndSkipsTheRestOfThatHandler)
{
    support::ErrorRecorder errors;
    form.failInShow = true;
    // The error is reported and the run goes on, so the OK button still works and decides the
    // result.
    EXPECT_EQ(RunWith([&](QWidget *) { ok->click(); }), mrOk);
    EXPECT_EQ(form.shows, 1);
    // The statement after the throw did not run, although the form was shown.
    EXPECT_EQ(form.showSteps, 0);
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_EQ(errors.messages[0], "cannot read");
}

TEST_F(ModalForm, ErrorInAClickHandlerKeepsTheWindowOpen)
{
    support::ErrorRecorder errors;
    auto *failing = new TBitBtn(&form);
    // A plain standard exception is reported just like one of the rtl classes. The button has no
    // modal result, so its click alone would not end the run either.
    failing->OnClick = [](TObject *) { throw std::runtime_error("no room"); };
    bool stillOpen = false;
    EXPECT_EQ(RunWith([&](QWidget *w) {
                  failing->click();
                  QCoreApplication::processEvents();
                  stillOpen = w->isVisible();
                  // The run is still going after the error, and this click is what ends it.
                  cancel->click();
              }),
              mrCancel);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(errors.messages, std::vector<std::string>{"no room"});
}

TEST(Form, HasADialogBorderOfAFixedSize)
{
    TForm form;
    const Qt::WindowFlags flags = form.windowFlags();
    // The window type is a value within a mask and not a single bit, so it is compared after
    // masking.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowContextHelpButtonHint));
    form.SetClientSize(267, 239);
    // Equal minimum and maximum sizes are what makes the border fixed: Qt clamps the later resize
    // to 600 x 500 back to 267 x 239.
    EXPECT_EQ(form.minimumSize(), QSize(267, 239));
    EXPECT_EQ(form.maximumSize(), QSize(267, 239));
    form.resize(600, 500);
    EXPECT_EQ(form.size(), QSize(267, 239));
    form.SetOuterWidth(200);
    // SetOuterWidth has to move both limits together, or the old ones would hold the width at 267.
    // Comparing with the minimum width assumes that the frame adds nothing before the form is
    // shown.
    EXPECT_EQ(form.minimumWidth(), 200) << "a new width stays fixed";
    EXPECT_EQ(form.maximumWidth(), 200);
}

TEST(Form, ShowModalStartsFromNoResultAndOuterWidthHolds)
{
    TForm form;
    form.SetModalResult(mrOk); // outside a run: only stored
    form.resize(535, 434);
    form.SetOuterWidth(432);
    EXPECT_EQ(form.OuterWidth(), 432);
    support::OnNextModal([&](QWidget *) {
        // The mrOk stored earlier is cleared when the run starts, otherwise it could be taken for
        // this run's answer.
        EXPECT_EQ(form.ModalResult(), mrNone);
        form.SetModalResult(mrAbort);
    });
    EXPECT_EQ(form.ShowModal(), mrAbort);
}

} // namespace

namespace {

class ActivatedForm : public TForm {
public:
    int activations = 0;
    int resizes = 0;

protected:
    void FormActivate() override { ++activations; }
    void FormResize() override
    {
        ++resizes;
        // Setting the width here may cause another resize, but that one asks for 432 again, so the
        // nesting comes to an end.
        SetOuterWidth(432);
    }
};

TEST(Form, ActivationAndResizeRunTheirHandlers)
{
    ActivatedForm form;
    form.resize(535, 434);
    int width = 0;
    support::OnNextModal([&](QWidget *) {
        form.resize(600, 434);
        // The form is visible, so Qt delivers the resize at once and FormResize has already
        // brought 600 back to 432.
        width = form.OuterWidth();
        form.SetModalResult(mrCancel);
    });
    form.ShowModal();
    // Lower bounds, because the number of activations and nested resizes depends on the platform.
    EXPECT_GE(form.activations, 1);
    EXPECT_GE(form.resizes, 2);
    EXPECT_EQ(width, 432);
}

TEST(ErrorBox, ShowsTheMessageInACriticalBoxWithOk)
{
    // The handler is shared by the whole application, so the old one is kept here and put back
    // after the box has closed.
    const auto previous = rtl::Application::SetExceptionHandler(nullptr);
    InstallErrorBox();
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    support::OnNextModalOf<QMessageBox>([&](QMessageBox *box) {
        ASSERT_NE(box, nullptr);
        text = box->text();
        icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
    // Blocks until the box is answered, which is why the callback is registered first.
    rtl::Application::ShowException(rtl::EInvalidGraphic("Bitmap image is not valid"));
    rtl::Application::SetExceptionHandler(previous);
    EXPECT_EQ(text, "Bitmap image is not valid");
    EXPECT_EQ(icon, QMessageBox::Critical);
}

} // namespace

namespace {

TEST_F(ModalForm, RunEndsOnlyAfterABoxOpenedByTheHandlerIsClosed)
{
    support::ErrorRecorder errors; // replaced below by a box of its own
    bool formVisibleWhileBoxUp = false;
    ok->OnClick = [&](TObject *) {
        QDialog box(&form);
        support::OnNextModal(
            [&](QWidget *modal) {
                // Runs the event loop for a while, so that a form that closes too early has time
                // to do so before its visibility is read.
                QTest::qWait(50);
                formVisibleWhileBoxUp = form.isVisible();
                static_cast<QDialog *>(modal)->reject();
            },
            &form);
        // mrOk is already stored at this point, but the handler has not returned. The form's run
        // has to wait for this inner loop to finish.
        box.exec();
    };
    EXPECT_EQ(RunWith([&](QWidget *) { ok->click(); }), mrOk);
    EXPECT_TRUE(formVisibleWhileBoxUp);
}

} // namespace
