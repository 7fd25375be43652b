// TPainter as the form holds it: its children, the linked controls, real
// mouse events, the clipboard and the file dialogs.
#include "components/painter/painter.h"
#include "tests/components/painter/model/painter_test_support.h"

#include "platform/gdi/bmpfile.h"
#include "tests/support/modal_driver.h"
#include "tests/support/sandbox.h"
#include "vcl/cursor.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QWheelEvent>
#include <functional>
#include <memory>

using namespace painter_test;

namespace {

// Coordinates are relative to target. sendEvent delivers before it returns, so a test can check
// the result on its next line, without running the event loop.
void SendMouse(QWidget *target, QEvent::Type type, Qt::MouseButton button, int x, int y)
{
    const QPointF at(x, y);
    // The held buttons are the state after the event: a release reports none, a press or a move
    // reports the button passed. A move sent with Qt::NoButton is therefore plain hovering.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A turn of the wheel over target at (2, 2): notches of 120, positive away from the user.
void SendWheel(QWidget *target, int turn, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    // The turn goes into the vertical angle delta even for sideways scrolling; the modifier keys
    // alone tell scrolling down, scrolling across and zooming apart.
    const QPointF at(2, 2);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, turn), Qt::NoButton, keys,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// A painter on a visible form, driven through Qt events and checked through its model. The form is
// the painter's parent and is destroyed after a test's local variables, so the painter outlives
// the labels and previews that tests link to it.
class TPainterTest : public support::Sandbox {
protected:
    TPainterTest()
    {
        form.resize(600, 400);
        painter = new TPainter(&form);
        // The geometry checks in the tests derive from this size. At zoom 1 the paint area can
        // show 417 - 18 = 399 by 207 - 18 = 189 pixels.
        painter->setGeometry(0, 0, 417, 207);
        form.show();
        // The form must be shown and its resizes delivered before a test body starts, since the
        // tests compare exact positions and count paint events.
        vcl::SendPendingResizes(&form);
    }

    void SetGlyph(const std::vector<std::string> &rows)
    {
        gdi::TBitmap glyph;
        glyph.SetImage(ImageOf(rows));
        painter->SetGlyph(glyph);
        // The paint area shows its new size, which runs its first redraw.
        QApplication::processEvents();
    }
    // Points are in the paint area's own pixels, so at zoom 4 a press at (10, 10) lands on bitmap
    // pixel (2, 2).
    void Press(Qt::MouseButton button, int x, int y)
    {
        SendMouse(painter->PaintArea(), QEvent::MouseButtonPress, button, x, y);
    }
    void Move(int x, int y) { SendMouse(painter->PaintArea(), QEvent::MouseMove, Qt::NoButton, x, y); }
    void Release(Qt::MouseButton button, int x, int y)
    {
        SendMouse(painter->PaintArea(), QEvent::MouseButtonRelease, button, x, y);
    }
    // Lifts a rectangle off the picture with the cut tool. The end point is exclusive: Lift(1, 1,
    // 3, 2) takes 2 x 1 pixels, columns 1 and 2 of row 1. The tool stays psCut afterwards, so a
    // following press inside the selection drags it.
    void Lift(int x1, int y1, int x2, int y2)
    {
        painter->SetTools(psCut);
        Press(Qt::LeftButton, x1, y1);
        Move(x2, y2);
        Release(Qt::LeftButton, x2, y2);
    }
    std::string Work() const { return Ascii(painter->Model().WorkBitmap()); }
    QString HostFile(const char *name) const { return QString::fromStdString(DriveC() + "/" + name); }
    // Runs a file operation, checks its dialog and chooses name in the folder
    // it shows (the current directory, C:\), or cancels for an empty name.
    void WithDialog(void (TPainter::*operation)(), const std::string &title, const QString &name)
    {
        // Shows that the handler ran. If the operation opened no dialog, the checks inside the
        // handler would be skipped without a failure.
        bool opened = false;
        // The handler has to be set up before the operation starts, because the operation does not
        // return until its modal dialog closes. Capturing locals by reference works since the
        // operation runs within this function.
        support::OnNextModalOf<QFileDialog>([&](QFileDialog *dialog) {
            opened = true;
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle().toStdString(), title);
            EXPECT_EQ(dialog->nameFilters(), QStringList{"Bitmap (*.bmp)"});
            EXPECT_EQ(dialog->defaultSuffix(), "BMP");
            EXPECT_EQ(QDir(dialog->directory()).absolutePath().toStdString(), DriveC());
            // No file may be preselected. With nothing chosen, Qt reports either an empty list or
            // the folder itself, depending on the file mode.
            EXPECT_TRUE(dialog->selectedFiles().value(0).isEmpty() ||
                        QFileInfo(dialog->selectedFiles().value(0)).isDir());
            // Any operation other than SaveBitmap is checked as an open dialog, so a further kind
            // of dialog needs its own case here.
            const bool saving = operation == &TPainter::SaveBitmap;
            EXPECT_EQ(dialog->acceptMode(), saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
            // Overwrite confirmation is on, so accepting the name of an existing file when saving
            // would raise a second question. Choose a new name for saves.
            EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
            EXPECT_EQ(dialog->fileMode(), saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
            if (name.isEmpty()) {
                dialog->reject();
                return;
            }
            // Typed, since selectFile leaves a focused name field alone.
            auto *field = dialog->findChild<QLineEdit *>("fileNameEdit");
            ASSERT_NE(field, nullptr);
            field->setText(name);
            // accept() is protected in QFileDialog but public in QDialog. The cast makes the call
            // legal, and as the method is virtual the file dialog's own version still runs.
            static_cast<QDialog *>(dialog)->accept();
        });
        (painter->*operation)();
        EXPECT_TRUE(opened) << title;
    }

    QWidget form;
    TPainter *painter = nullptr;
    support::ErrorRecorder errors;
};

TEST_F(TPainterTest, ConstructionGivesTheChildrenTheirNamesAndPlaces)
{
    EXPECT_EQ(painter->Caption(), "");
    EXPECT_EQ(painter->BevelInner(), vcl::bvLowered);
    EXPECT_EQ(painter->BevelOuter(), vcl::bvRaised);
    EXPECT_EQ(painter->findChild<vcl::TPaintBox *>("PaintArea"), painter->PaintArea());
    EXPECT_EQ(painter->findChild<vcl::TScrollBar *>("HorzScrollBar"), painter->HorzScrollBar());
    EXPECT_EQ(painter->findChild<vcl::TScrollBar *>("VertScrollBar"), painter->VertScrollBar());
    EXPECT_EQ(painter->VertScrollBar()->Kind(), vcl::sbVertical);
    // Without a picture the paint area is empty, yet it already sits at its fixed offset of (3, 3)
    // inside the bevels.
    EXPECT_EQ(painter->PaintArea()->geometry(), QRect(3, 3, 0, 0));
    EXPECT_FALSE(painter->HorzScrollBar()->isEnabled());
    EXPECT_FALSE(painter->VertScrollBar()->isEnabled());
    EXPECT_EQ(painter->Zoomfactor(), 1);
    EXPECT_EQ(painter->Tools(), psFreehand);
    EXPECT_FALSE(painter->Grid());
}

// The paint area shows whole bitmap pixels only. At zoom 10, 399 / 10 gives 39 columns and 189 /
// 10 gives 18 rows, hence 390 x 180. What does not fit becomes the scroll range: 40 - 39 = 1 and
// 20 - 18 = 2.
TEST_F(TPainterTest, LayoutPlacesTheScrollBarsAndThePaintArea)
{
    gdi::TBitmap glyph;
    glyph.SetImage(Filled(40, 20, gdi::clWhite));
    painter->SetGlyph(glyph);
    painter->SetZoomfactor(10);
    EXPECT_EQ(painter->PaintArea()->geometry(), QRect(3, 3, 390, 180));
    const vcl::TScrollBar *horz = painter->HorzScrollBar();
    const vcl::TScrollBar *vert = painter->VertScrollBar();
    EXPECT_TRUE(horz->isEnabled());
    EXPECT_EQ(horz->Max(), 1);
    EXPECT_EQ(vert->Max(), 2);
    // The zeros stand in for the bars' thickness, which is left unchecked.
    EXPECT_EQ(QRect(horz->Left(), horz->Top(), horz->Width(), 0), QRect(2, 189, 396, 0));
    EXPECT_EQ(QRect(vert->Left(), vert->Top(), 0, vert->Height()), QRect(399, 2, 0, 185));

    painter->VertScrollBar()->SetPosition(2); // the user scrolls
    EXPECT_EQ(painter->Model().VertScrollBar().Position, 2);
    // At zoom 4 the picture takes 160 x 80 and fits, so the bar is disabled and its position must
    // return from 2 to 0; otherwise the top rows would stay out of reach.
    painter->SetZoomfactor(4);
    EXPECT_EQ(painter->PaintArea()->geometry(), QRect(3, 3, 160, 80));
    EXPECT_FALSE(vert->isEnabled());
    EXPECT_EQ(vert->Position(), 0);
}

TEST_F(TPainterTest, ResizingThePainterLaysItOutAgain)
{
    gdi::TBitmap glyph;
    glyph.SetImage(Filled(600, 400, gdi::clWhite));
    painter->SetGlyph(glyph);
    // The painter is visible, so Qt delivers the resize at once. 217 - 18 leaves 199 columns and
    // 107 - 18 leaves 89 rows, and the horizontal range becomes 600 - 199 = 401.
    painter->resize(217, 107);
    EXPECT_EQ(painter->PaintArea()->geometry(), QRect(3, 3, 199, 89));
    EXPECT_EQ(painter->HorzScrollBar()->Max(), 401);
}

TEST_F(TPainterTest, WheelScrollsThroughTheScrollBars)
{
    gdi::TBitmap glyph;
    glyph.SetImage(Filled(600, 400, gdi::clWhite));
    painter->SetGlyph(glyph);
    const int notch = QApplication::wheelScrollLines(); // bitmap pixels, as over the bar itself
    // References into the model, so the checks below read the current positions rather than copies
    // taken here.
    const ScrollState &horz = painter->Model().HorzScrollBar();
    const ScrollState &vert = painter->Model().VertScrollBar();

    SendWheel(painter->PaintArea(), -120); // towards the user: down
    EXPECT_EQ(vert.Position, notch);
    EXPECT_EQ(horz.Position, 0);
    // Two notches up from a position of one notch would end below zero; the position is held at 0.
    SendWheel(painter->PaintArea(), 240); // up, stopped at the top
    EXPECT_EQ(vert.Position, 0);
    SendWheel(painter->PaintArea(), -60); // half notches add up
    EXPECT_EQ(vert.Position, 0);
    SendWheel(painter->PaintArea(), -60);
    EXPECT_EQ(vert.Position, notch);

    SendWheel(painter->PaintArea(), -120, Qt::ShiftModifier);
    EXPECT_EQ(horz.Position, notch);
    EXPECT_EQ(vert.Position, notch);
    EXPECT_EQ(painter->HorzScrollBar()->Position(), notch);
    // A thousand notches overshoot the range, which ends at 600 - 399 = 201.
    SendWheel(painter->PaintArea(), -120 * 1000, Qt::ShiftModifier); // stopped at the end
    EXPECT_EQ(horz.Position, 201);

    glyph.SetImage(Filled(40, 20, gdi::clWhite)); // fits: the bars are disabled
    painter->SetGlyph(glyph);
    SendWheel(painter->PaintArea(), -120);
    SendWheel(painter->PaintArea(), -120, Qt::ShiftModifier);
    EXPECT_EQ(vert.Position, 0);
    EXPECT_EQ(horz.Position, 0);
}

// The painter only reports zoom steps and leaves the zoom factor to the handler. Expected: 120
// gives one step in, -240 two steps out, and two turns of 60 together one step in, also when they
// arrive over the painter itself instead of the paint area.
TEST_F(TPainterTest, CtrlWheelAsksForZoomStepsWithoutZooming)
{
    SetGlyph({"....", "...."});
    std::vector<int> steps;
    painter->OnZoomStep = [&](vcl::TObject *sender, int direction) {
        EXPECT_EQ(sender, painter);
        steps.push_back(direction);
    };
    SendWheel(painter->PaintArea(), 120, Qt::ControlModifier);
    SendWheel(painter->PaintArea(), -240, Qt::ControlModifier);
    SendWheel(painter, 60, Qt::ControlModifier);
    SendWheel(painter, 60, Qt::ControlModifier);
    EXPECT_EQ(steps, (std::vector<int>{1, -1, -1, 1}));
    EXPECT_EQ(painter->Zoomfactor(), 1);

    // Not while a stroke runs: the redraw of a zoom would cut into it.
    Press(Qt::LeftButton, 1, 1);
    SendWheel(painter->PaintArea(), 120, Qt::ControlModifier);
    Release(Qt::LeftButton, 1, 1);
    // Still the four steps from before the press: the wheel turn during the stroke was not
    // reported.
    EXPECT_EQ(steps.size(), 4u);
}

TEST_F(TPainterTest, StatusLineShowsThePixelUnderThePointer)
{
    vcl::TLabel label(&form);
    vcl::TLabel other(&form);
    painter->SetStatusLine(&label);
    // Linking writes a starting text with capital letters; the first mouse move replaces it with
    // the lower-case form.
    EXPECT_EQ(label.Caption(), "X: 0 Y: 0");
    gdi::TBitmap glyph;
    glyph.SetImage(Filled(40, 20, gdi::clWhite));
    painter->SetGlyph(glyph);
    painter->SetZoomfactor(4);
    // At zoom 4 the point (50, 23) lies in bitmap pixel 50 / 4 = 12, 23 / 4 = 5, both rounded
    // down.
    Move(50, 23);
    EXPECT_EQ(label.Caption(), "x: 12 y: 5");
    painter->SetStatusLine(nullptr); // ignored: the old label keeps showing positions
    Move(1, 1);
    EXPECT_EQ(label.Caption(), "x: 0 y: 0");
    EXPECT_EQ(other.Caption(), "");
}

// The controls are deleted while still linked. Setting a glyph and moving the mouse would then
// write to the preview and the label, so the painter has to see that they are gone. The model
// keeps its status text even with no label to show it.
TEST_F(TPainterTest, ADeletedLinkedControlIsNoticedInsteadOfUsed)
{
    auto label = std::make_unique<vcl::TLabel>(&form);
    auto preview = std::make_unique<vcl::TPaintBox>(&form);
    auto grid = std::make_unique<vcl::TColorGrid>(&form);
    painter->SetStatusLine(label.get());
    painter->SetPreView(preview.get());
    painter->SetColorGrid(grid.get());
    label.reset();
    preview.reset();
    grid.reset();
    SetGlyph({"...", "..."});
    Move(1, 1);
    EXPECT_EQ(painter->StatusLine(), nullptr);
    EXPECT_EQ(painter->PreView(), nullptr);
    EXPECT_EQ(painter->ColorGrid(), nullptr);
    EXPECT_EQ(painter->Model().StatusText(), "x: 1 y: 1");
}

TEST_F(TPainterTest, ColorGridChangeSetsBothColours)
{
    vcl::TColorGrid grid(&form);
    painter->SetColorGrid(&grid);
    EXPECT_EQ(painter->PenColor(), gdi::clBlack); // nothing is taken when linking
    // Changing the foreground alone makes the painter read both colours from the grid and leaves
    // it with a solid brush.
    grid.SetForegroundIndex(9);                    // red
    EXPECT_EQ(painter->PenColor(), gdi::clRed);
    EXPECT_EQ(painter->BackgroundColor(), gdi::clWhite);
    EXPECT_EQ(painter->Model().DrawBrush().Style(), gdi::bsSolid);
    painter->SetColorGrid(nullptr); // ignored
    EXPECT_EQ(painter->ColorGrid(), &grid);
}

TEST_F(TPainterTest, PreviewShowsTheWholeBitmapWithTheShownPartFramed)
{
    vcl::TPaintBox preview(&form);
    preview.SetColor(gdi::clSilver); // what the preview shows where the bitmap is not
    preview.setGeometry(450, 0, 12, 8);
    painter->SetPreView(&preview);
    // The 10 x 3 picture is drawn one to one in the top left corner and fits the paint area whole,
    // so the frame runs round all of it. The frame is dashed: in rows 0 and 2, runs of three black
    // pixels alternate with the red picture.
    SetGlyph({"rrrrrrrrrr", "rrrrrrrrrr", "rrrrrrrrrr"});
    EXPECT_EQ(Ascii(preview.Surface(), 0, 0, 12, 4), Rows({
                                                         "r###rrr###ss",
                                                         "rrrrrrrrrrss",
                                                         "r###rrr###ss",
                                                         "ssssssssssss",
                                                     }));
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    // As a QObject the counter removes its filter when destroyed, so it can live on the stack of
    // one test.
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        Count += event->type() == QEvent::Paint;
        // Returning false passes the event on; the widget still paints while being counted.
        return false;
    }
};

// The scroll bars lie over the paint area's edges; presenting a redraw shows
// the paint area where they leave it open and does not paint them again.
TEST_F(TPainterTest, ARedrawIsShownWithoutRepaintingTheScrollBarsOverIt)
{
    gdi::TBitmap glyph;
    glyph.SetImage(Filled(200, 100, gdi::clRed));
    painter->SetGlyph(glyph);
    painter->SetZoomfactor(3); // 189 x 189 fit: the paint area reaches under both bars
    QApplication::processEvents();
    vcl::TPaintBox *area = painter->PaintArea();
    // The bars begin at x 399 and y 189, as in the layout test. The area starts at 3 and is 133 x
    // 63 pixels at zoom 3, so it ends at 402 and 192, three pixels under both bars.
    for (QWidget *bar : {static_cast<QWidget *>(painter->HorzScrollBar()), static_cast<QWidget *>(painter->VertScrollBar())})
        ASSERT_TRUE(bar->geometry().intersects(area->geometry()));
    // Installed after the pending paints have run, so that only the redraw below is counted.
    PaintCounter areaPaints(area), horzPaints(painter->HorzScrollBar()), vertPaints(painter->VertScrollBar());
    painter->UpdateLayout(); // lays out as before and redraws
    QApplication::processEvents();
    EXPECT_GE(areaPaints.Count, 1);
    EXPECT_EQ(horzPaints.Count, 0);
    EXPECT_EQ(vertPaints.Count, 0);
    // grab() renders the painter and its children, which sends paint events of its own. It has to
    // come after the counts are checked.
    const QImage shown = painter->grab().toImage();
    QRegion open(area->geometry());
    open -= painter->HorzScrollBar()->geometry();
    open -= painter->VertScrollBar()->geometry();
    // The grabbed image is in painter coordinates and the surface starts at the area's corner, so
    // the rectangle is shifted back by (3, 3). Both images need the same format to compare equal.
    for (const QRect &part : open)
        EXPECT_TRUE(shown.copy(part) == area->Surface().Image().copy(part.translated(-area->pos())).convertToFormat(shown.format()));
}

// A redraw is shown when it ends, the preview painted once, and nothing is
// left for the event loop to paint again. (The scroll bar's own repaint may
// paint the strip of the paint area under it separately.)
TEST_F(TPainterTest, AScrollIsShownAtOnce)
{
    vcl::TPaintBox preview(&form);
    preview.setGeometry(430, 0, 160, 160);
    preview.show();
    painter->SetPreView(&preview);
    gdi::TBitmap glyph;
    glyph.SetImage(Filled(150, 120, gdi::clRed));
    painter->SetGlyph(glyph);
    painter->SetZoomfactor(4);
    QApplication::processEvents();
    PaintCounter areaPaints(painter->PaintArea()), previewPaints(&preview);
    painter->HorzScrollBar()->SetPosition(7);
    // Taken before the event loop runs: it shows that the scroll painted by itself, and the same
    // count afterwards shows that nothing was left queued.
    const int shown = areaPaints.Count;
    EXPECT_GE(shown, 1);
    EXPECT_EQ(previewPaints.Count, 1);
    QApplication::processEvents();
    EXPECT_EQ(areaPaints.Count, shown);
    EXPECT_EQ(previewPaints.Count, 1);
}

// A scroll step or a stroke repaints the preview only where its pixels
// changed; the screen must still show the whole preview as drawn.
TEST_F(TPainterTest, TheScreenShowsThePreviewAsDrawnAfterEveryStepAndStroke)
{
    vcl::TPaintBox preview(&form);
    preview.setGeometry(430, 0, 160, 160);
    preview.show();
    painter->SetPreView(&preview);
    // Red blocks of 3 x 2 pixels in diagonal steps. On a plain colour, a strip left in the wrong
    // place could look right.
    QImage picture = Filled(150, 120, gdi::clWhite);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 150; ++x)
            if ((x / 3 + y / 2) % 3 == 0)
                picture.setPixel(x, y, gdi::ToQRgb(gdi::clRed));
    gdi::TBitmap glyph;
    glyph.SetImage(picture);
    painter->SetGlyph(glyph);
    painter->SetZoomfactor(4);
    QApplication::processEvents();
    const auto shownAsDrawn = [&](const char *after) {
        QApplication::processEvents();
        // Reads the window's pixels as they stand on the screen. QWidget::grab() would render the
        // preview afresh and hide a part that was not repainted.
        const QImage shown = form.screen()
                                 ->grabWindow(form.winId(), preview.x(), preview.y(), preview.width(), preview.height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(shown == preview.Surface().Image()) << after;
    };
    // Covers a jump, single steps in one direction, a change of both at once and the way back to
    // the origin, which the strokes below start from.
    const std::pair<int, int> positions[] = {{7, 0}, {8, 0}, {8, 1}, {6, 3}, {0, 0}};
    for (auto [horz, vert] : positions) {
        painter->HorzScrollBar()->SetPosition(horz);
        painter->VertScrollBar()->SetPosition(vert);
        shownAsDrawn(("scrolled to " + std::to_string(horz) + ", " + std::to_string(vert)).c_str());
    }
    for (TTools tool : {psSpray, psFreehand}) {
        painter->SetTools(tool);
        Press(Qt::LeftButton, 10, 10);
        // With the view back at the origin and zoom 4, the stroke goes from bitmap pixel (2, 2) to
        // (7, 5) and on to (12, 5).
        for (int x : {30, 50}) {
            SendMouse(painter->PaintArea(), QEvent::MouseMove, Qt::LeftButton, x, 22);
            shownAsDrawn(("a move of tool " + std::to_string(tool)).c_str());
        }
        Release(Qt::LeftButton, 50, 22);
        shownAsDrawn(("a stroke of tool " + std::to_string(tool)).c_str());
    }
}

TEST_F(TPainterTest, PreviewWithoutAPictureShowsOnlyItsColour)
{
    vcl::TPaintBox preview(&form);
    preview.SetColor(gdi::clSilver);
    preview.setGeometry(450, 0, 4, 3);
    // The brush colour left on the canvas must not show: the preview has to be filled with the
    // control's own colour, also when there is no picture to draw.
    preview.Canvas().Brush.SetColor(gdi::clRed); // left from an earlier call
    preview.Canvas().FillRect(gdi::Rect(0, 0, 4, 3));
    painter->SetPreView(&preview);
    painter->PaintPreview();
    EXPECT_EQ(Ascii(preview.Surface()), Rows({"ssss", "ssss", "ssss"}));
}

TEST_F(TPainterTest, MouseStrokeDrawsAndAReleaseOutsideEndsItForEveryButton)
{
    SetGlyph({"....", "....", "...."});
    painter->SetBackgroundColor(gdi::clBlue);
    // The right button draws in the background colour, here blue.
    Press(Qt::RightButton, 0, 1);
    SendMouse(painter->PaintArea(), QEvent::MouseMove, Qt::RightButton, 3, 1);
    // The line from (3, 1) to (3, 300) is cut off at the picture's edge, so of its new pixels only
    // (3, 2) appears.
    Release(Qt::RightButton, 3, 300); // the stroke runs on to the release point
    EXPECT_FALSE(painter->Model().State().ButtonDown);
    EXPECT_EQ(Work(), Rows({"....", "bbbb", "...b"}));
    Move(1, 2); // no button: draws nothing
    EXPECT_EQ(Work(), Rows({"....", "bbbb", "...b"}));
}

TEST_F(TPainterTest, DragShowsTheMoveCursorUntilTheRelease)
{
    SetGlyph({"....", ".rr.", "...."});
    // The lifted selection starts at column 1. The press at (1, 1) falls inside it and the move of
    // one pixel right brings SelectionX to 2.
    Lift(1, 1, 3, 2);
    Press(Qt::LeftButton, 1, 1);
    EXPECT_EQ(vcl::ScreenCursor(), vcl::crSize);
    SendMouse(painter->PaintArea(), QEvent::MouseMove, Qt::LeftButton, 2, 1);
    Release(Qt::LeftButton, 2, 1);
    // The screen cursor belongs to the whole application, so the release has to restore it.
    EXPECT_EQ(vcl::ScreenCursor(), vcl::crDefault);
    EXPECT_EQ(painter->Model().State().SelectionX, 2);
}

TEST_F(TPainterTest, UndoOnAFreshGlyphKeepsIt)
{
    SetGlyph({"#r", "g."});
    EXPECT_FALSE(painter->CanUndo());
    // With nothing to undo, the call must leave the picture alone rather than swap in an empty
    // undo bitmap.
    painter->Undo();
    EXPECT_EQ(Ascii(painter->Glyph()), Rows({"#r", "g."}));
    // A click with the default freehand tool and black pen changes the white corner pixel, which
    // gives Undo a step to take back.
    Press(Qt::LeftButton, 1, 1);
    Release(Qt::LeftButton, 1, 1);
    EXPECT_TRUE(painter->CanUndo());
    painter->Undo();
    EXPECT_EQ(Ascii(painter->Glyph()), Rows({"#r", "g."}));
}

TEST_F(TPainterTest, ClipboardExchangesTheSelectionAsAStandardImage)
{
    SetGlyph({"....", ".rg.", "...."});
    // The clipboard is shared by the whole process, so the test first puts known content there.
    QGuiApplication::clipboard()->setText("text only");
    painter->CopyToClipboard(); // nothing floats: the clipboard keeps its text
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "text only");
    painter->PasteFromClipboard(); // no image: nothing happens
    EXPECT_FALSE(painter->Model().State().SelectionFloating);

    Lift(1, 1, 3, 2);
    painter->CopyToClipboard();
    EXPECT_EQ(Ascii(QGuiApplication::clipboard()->image()), "rg");
    EXPECT_TRUE(painter->Model().State().SelectionFloating);

    QGuiApplication::clipboard()->setImage(ImageOf({"bb", "bb"}));
    painter->PasteFromClipboard(); // merges the lifted one, floats the new one
    EXPECT_EQ(Ascii(painter->Model().SelectionBitmap()), Rows({"bb", "bb"}));
    painter->CutToClipboard();
    EXPECT_EQ(Ascii(QGuiApplication::clipboard()->image()), Rows({"bb", "bb"}));
    // The paste put the lifted pixels back in their place, and the cut removed the floating blue
    // block without merging it, so the picture is as it was at the start.
    EXPECT_EQ(Work(), Rows({"....", ".rg.", "...."}));
}

TEST_F(TPainterTest, SaveWhileASelectionFloatsWritesThePictureWithoutIt)
{
    SetGlyph({"....", ".rg.", "...."});
    QGuiApplication::clipboard()->setImage(ImageOf({"bb"}));
    painter->PasteFromClipboard();
    ASSERT_TRUE(painter->Model().State().SelectionFloating);
    WithDialog(&TPainter::SaveBitmap, "Save bitmap", "saved.bmp");
    EXPECT_TRUE(errors.messages.empty());
    // Reads the file back from disk, so the check covers the written bytes and not just the model.
    const QImage saved = gdi::DecodeBmp(gdi::ReadBmpFile(HostFile("saved.bmp").toStdString()), "saved");
    EXPECT_EQ(Ascii(saved), Rows({"....", ".rg.", "...."}));
    EXPECT_TRUE(painter->Model().State().SelectionFloating);
}

TEST_F(TPainterTest, SaveOfAnEmptyPictureIsRefused)
{
    painter->NewBitmap(0, 0);
    painter->SaveBitmap(); // no dialog opens: a modal one would hang the test
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_NE(errors.messages[0].find("empty"), std::string::npos);
}

TEST_F(TPainterTest, CancelledDialogsChangeNothing)
{
    SetGlyph({"..", ".."});
    WithDialog(&TPainter::LoadBitmap, "Load bitmap", QString());
    WithDialog(&TPainter::SaveBitmap, "Save bitmap", QString());
    EXPECT_EQ(Work(), Rows({"..", ".."}));
    EXPECT_TRUE(errors.messages.empty());
}

TEST_F(TPainterTest, LoadReadsTheFileFirstSoACorruptOneChangesNothing)
{
    SetGlyph({"....", ".rg.", "...."});
    painter->SetTools(psFreehand);
    // Sets up three things a load could disturb: a drawn pixel, the undo picture from before it,
    // and a floating selection.
    Press(Qt::LeftButton, 0, 0);
    Release(Qt::LeftButton, 0, 0);
    QGuiApplication::clipboard()->setImage(ImageOf({"b"}));
    painter->PasteFromClipboard();
    // The text begins with the BM signature of a bitmap file, but what follows is no valid header,
    // so the load fails while decoding.
    support::WriteText(HostFile("broken.bmp").toStdString(), "BM this is no bitmap");

    WithDialog(&TPainter::LoadBitmap, "Load bitmap", "broken.bmp");
    EXPECT_EQ(errors.messages.size(), 1u);
    EXPECT_EQ(Work(), Rows({"#...", ".rg.", "...."}));
    EXPECT_EQ(Ascii(painter->Model().UndoBitmap()), Rows({"....", ".rg.", "...."}));
    EXPECT_TRUE(painter->Model().State().SelectionFloating);

    gdi::WriteBmpFile(HostFile("good.bmp").toStdString(), Filled(50, 30, gdi::clLime));
    WithDialog(&TPainter::LoadBitmap, "Load bitmap", "good.bmp");
    // Still the one message from the broken file; the good one adds none.
    EXPECT_EQ(errors.messages.size(), 1u);
    EXPECT_EQ(Work(), Ascii(Filled(50, 30, gdi::clLime)));
    EXPECT_FALSE(painter->Model().State().SelectionFloating); // dropped, not merged
    EXPECT_EQ(painter->PaintArea()->geometry(), QRect(3, 3, 50, 30));
    // Loading does not touch the undo bitmap, which still holds the picture from before the
    // stroke.
    EXPECT_EQ(Ascii(painter->Model().UndoBitmap()), Rows({"....", ".rg.", "...."}));
}

} // namespace
