/*
 * Builds the paint editor page around Painter1 and passes commands on to it. Buttons, shortcuts
 * and the wheel all end in a button click, so PaintEditorKommandos is the one place where a
 * command runs and a disabled button blocks every route to it. The painter holds the picture, the
 * zoom and the drawing state, while this page keeps buttons and read-outs in step with them. Edit
 * brings a picture in, and only the page's Ok copies the painter's glyph to the caller's
 * ResultBitmap.
 */
#include "editor/painteditorpage.h"

#include "editor/dialogs/formparts.h"
#include "editor/dialogs/wbneu.h"
#include "editor/editorcall.h"
#include "editor/editorsettings.h"
#include "editor/pagekeys.h"
#include "vcl/form.h"

#include <QKeySequence>
#include <QShortcut>

namespace {

// One row describes a tool completely: the constructor creates the button from it, puts it in the
// tab order and binds its key, and PaintEditorKommandos selects the tool by it. A new tool
// therefore needs a member and a row, with no further code in this file.
struct ToolButton {
    // A pointer to member, not to a button: the table exists before any page does, and each page
    // resolves it with this->*.
    vcl::TSpeedButton *PaintEditorPage::*button;
    const char *name;
    const char *hint;
    TTools tool;
    const char *key; // the keyboard shortcut that clicks it
};

// In their order on the tools bar, 26 pixels apart.
const ToolButton kToolButtons[] = {
    {&PaintEditorPage::btnToolFreihand, "btnToolFreihand", "Draw freehand", psFreehand, "F"},
    {&PaintEditorPage::btnToolLinie, "btnToolLinie", "Draw line", psLine, "L"},
    {&PaintEditorPage::btnToolRechteck, "btnToolRechteck", "Draw rectangle", psRectangle, "R"},
    {&PaintEditorPage::btnToolRndRect, "btnToolRndRect", "Draw roundet rectangle", psRndRectangle, "O"},
    {&PaintEditorPage::btnToolKreis, "btnToolKreis", "Draw circle", psCircle, "C"},
    {&PaintEditorPage::btnToolEimer, "btnToolEimer", "Fill area", psFill, "B"},
    {&PaintEditorPage::btnToolSpray, "btnToolSpray", "Spray", psSpray, "S"},
    {&PaintEditorPage::btnToolPipette, "btnToolPipette", "Get Color", psPipette, "P"},
    {&PaintEditorPage::btnToolRadiergummi, "btnToolRadiergummi", "Rubber", psRubber, "E"},
    {&PaintEditorPage::btnToolMarkieren, "btnToolMarkieren", "Select area", psCut, "M"},
};
// Speed buttons with the same group index release one another, so one tool is down at a time. The
// grid button has a different index, so that switching the grid leaves the chosen tool down.
constexpr int kToolGroup = 1;
constexpr int kGridGroup = 2;

// The command shortcuts: each clicks its button, so a disabled button ignores
// its key as it ignores the mouse.
struct CommandKey {
    vcl::TSpeedButton *PaintEditorPage::*button;
    const char *key;
};
// A button may appear in several rows, as btnPntZoomP does for plus and equals. The zoom keys with
// Ctrl are not listed here, as AddZoomKeys adds them at the end of the constructor.
const CommandKey kCommandKeys[] = {
    {&PaintEditorPage::btnPntUndo, "Ctrl+Z"},  {&PaintEditorPage::btnPntCopy, "Ctrl+C"},
    {&PaintEditorPage::btnPntCut, "Ctrl+X"},   {&PaintEditorPage::btnPntPaste, "Ctrl+V"},
    {&PaintEditorPage::btnPntZoomP, "+"},      {&PaintEditorPage::btnPntZoomP, "="},
    {&PaintEditorPage::btnPntZoomM, "-"},      {&PaintEditorPage::btnPntGrid, "G"},
};

} // namespace

// The order matters: the buttons have to exist before the loops for tab order and shortcuts read
// the member pointers, and the colour grid and paint box before the painter is connected to them.
PaintEditorPage::PaintEditorPage(EditorPages &host, QWidget *parent) : vcl::TDockSite(parent), host_(host)
{
    SetName("PaintEditorPage");
    const auto command = [this](vcl::TObject *sender) { PaintEditorKommandos(sender); };
    DockBar1 = formparts::PageBar(this, "DockBar1", "DockBar1", formparts::kPageBarOptions);
    btnPainterOk = formparts::BitBtn(DockBar1, "btnPainterOk", "Ok", vcl::mrOk);
    btnCancel3 = formparts::CancelButton(DockBar1, "btnCancel3");
    btnPntClear = formparts::SpeedButton(DockBar1, "btnPntClear", "Clear all");
    btnPntNew = formparts::SpeedButton(DockBar1, "btnPntNew", "New");
    btnPainterLoad = formparts::SpeedButton(DockBar1, "btnPainterLoad", "Load bitmap");
    btnPainterSave = formparts::SpeedButton(DockBar1, "btnPainterSave", "Save bitmap");
    btnPntCopy = formparts::SpeedButton(DockBar1, "btnPntCopy", "Copy to clipboard");
    btnPntPaste = formparts::SpeedButton(DockBar1, "btnPntPaste", "Paste from clipboard");
    btnPntCut = formparts::SpeedButton(DockBar1, "btnPntCut", "Cut to clipboard");
    btnPntUndo = formparts::SpeedButton(DockBar1, "btnPntUndo", "Undo (1x)");
    btnPntGrid = formparts::SpeedButton(DockBar1, "btnPntGrid", "Grid");
    btnPntGrid->SetGroupIndex(kGridGroup);
    // Alone in its group and allowed to come up, the button works as a toggle, and its Down state
    // is what the grid setting is read from.
    btnPntGrid->SetAllowAllUp(true);
    btnPntZoomP = formparts::SpeedButton(DockBar1, "btnPntZoomP", "Zoom in");
    btnPntZoomM = formparts::SpeedButton(DockBar1, "btnPntZoomM", "Zoom out");
    vcl::TPanel *zoomPanel = formparts::LoweredPanel(DockBar1, "", 0, 0, 33, 26);
    zoomPanel->setFixedSize(33, 26);
    lbZoom3 = formparts::FixedLabel(zoomPanel, "lbZoom3", "1x", QRect(6, 5, 21, 16));
    lbZoom3->SetAlignment(vcl::taRightJustify);
    lbZoom3->SetFontColor(gdi::clBlue);
    // Offsets are 26 pixels apart inside a group and 30 where a new group begins, as from
    // btnCancel3 at 30 to btnPntClear at 60.
    formparts::FillBar(DockBar1, {{btnPainterOk, 4}, {btnCancel3, 30}, {btnPntClear, 60}, {btnPntNew, 86},
                                  {btnPainterLoad, 112}, {btnPainterSave, 138}, {btnPntCopy, 168},
                                  {btnPntPaste, 194}, {btnPntCut, 220}, {btnPntUndo, 246}, {btnPntGrid, 276},
                                  {btnPntZoomP, 306}, {btnPntZoomM, 332}, {zoomPanel, 362}});
    btnPainterOk->OnClick = command;
    for (vcl::TSpeedButton *button : {btnPntClear, btnPntNew, btnPainterLoad, btnPainterSave, btnPntCopy,
                                      btnPntPaste, btnPntCut, btnPntUndo, btnPntGrid, btnPntZoomP, btnPntZoomM})
        button->OnClick = command;

    // Made at the edge where the window docks it, so it is never laid out
    // at the top first.
    DockBar2 = formparts::PageBar(this, "DockBar2", "DockBar2", formparts::kPageBarOptions, vcl::dkLeft);
    // Afloat it grows to its tools' size; with no place designed for it, it
    // floats beside the window's first place, above the colour bar.
    DockBar2->SetFloatingBounds(441, 481, 10, 10);
    for (const ToolButton &tool : kToolButtons) {
        vcl::TSpeedButton *button = formparts::SpeedButton(DockBar2, tool.name, tool.hint);
        button->SetGroupIndex(kToolGroup);
        button->OnClick = command;
        DockBar2->AddControl(button);
        // Fills the member named by the row; the later loops and the command handler find the
        // button through the same pointer.
        this->*tool.button = button;
    }
    // Has to match the tool given to Painter1 below: pressing the button down here and choosing
    // psFreehand there are separate steps.
    btnToolFreihand->SetDown(true);

    DockBar3 = formparts::PageBar(this, "DockBar3", "Color", vcl::opAutoHide | vcl::opAutoSize | vcl::opCaption,
                                  vcl::dkBottom);
    DockBar3->SetFloatingBounds(441, 541, 418, 54);
    ColorGrid1 = new vcl::TColorGrid(DockBar3);
    ColorGrid1->SetName("ColorGrid1");
    ColorGrid1->SetGridOrdering(vcl::go16x1);
    ColorGrid1->SetBackgroundIndex(15);
    // 400 pixels across 16 colours in one row leaves 25 for each.
    ColorGrid1->setFixedSize(400, 26);
    formparts::FillBar(DockBar3, {{ColorGrid1, 10}});

    Split2 = formparts::PageSplitter(this, "Split2", 210);

    // The painter takes the first section of the splitter and its preview the second, so Split2's
    // position divides the space between them.
    Painter1 = new TPainter(Split2->Section1());
    Painter1->SetName("Painter1");
    Painter1->SetBevelInner(vcl::bvNone);
    Painter1->SetBevelOuter(vcl::bvNone);
    Painter1->SetColor(gdi::clGray);
    Painter1->SetBackgroundColor(gdi::clBlack);
    Painter1->SetPenColor(gdi::clBlack);
    Painter1->SetAlign(vcl::alClient);
    PaintBox1 = new vcl::TPaintBox(Split2->Section2());
    PaintBox1->SetName("PaintBox1");
    PaintBox1->SetAlign(vcl::alClient);
    Painter1->SetColorGrid(ColorGrid1);
    Painter1->SetPreView(PaintBox1);
    Painter1->SetTools(psFreehand);

    // Ctrl + wheel over the painter: the zoom buttons, so their enable rules hold.
    Painter1->OnZoomStep = [this](vcl::TObject *, int direction) {
        // A positive direction zooms in and any other zooms out. At the end of the range the
        // button is disabled and the wheel step has no effect.
        vcl::TSpeedButton *button = direction > 0 ? btnPntZoomP : btnPntZoomM;
        if (button->isEnabled())
            button->click();
    };

    std::vector<QWidget *> order = {btnPainterOk, btnCancel3, btnPntClear, btnPntNew, btnPainterLoad,
                                    btnPainterSave, btnPntCopy, btnPntPaste, btnPntCut, btnPntUndo,
                                    btnPntGrid, btnPntZoomP, btnPntZoomM};
    // The tools follow in table order, so the tab order matches the bar without a second list to
    // maintain.
    for (const ToolButton &tool : kToolButtons)
        order.push_back(this->*tool.button);
    order.push_back(ColorGrid1);
    // Each call links a control to the one before it, hence the start at 1.
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    for (const ToolButton &tool : kToolButtons)
        AddShortcut(tool.key, this->*tool.button);
    for (const CommandKey &key : kCommandKeys)
        AddShortcut(key.key, this->*key.button);
    // Ctrl+0 clicks zoom out until that button is disabled. From the painter's largest zoom of 10
    // that takes nine steps, within the sixteen that one press allows.
    AddZoomKeys(this, &host_.Form(), btnPntZoomP, btnPntZoomM);
}

void PaintEditorPage::AddShortcut(const char *key, vcl::TSpeedButton *button)
{
    // A shortcut of the window, so the keys work right after the tab is
    // clicked, but only while this page is shown, which in the notebook
    // means while it is the current page.
    auto *shortcut = new QShortcut(QKeySequence(QString::fromLatin1(key)), &host_.Form());
    // Usually false during construction, when the page is not yet shown; showEvent then switches
    // the shortcut on.
    shortcut->setEnabled(isVisible());
    // Naming the button as context ends the connection when the button is destroyed, so the
    // captured pointer is not used after that.
    connect(shortcut, &QShortcut::activated, button, [button] {
        if (button->isEnabled())
            button->click();
    });
    shortcuts_.push_back(shortcut);
}

// Together with hideEvent this keeps single-letter keys such as F or L from acting while another
// page is in front. The shortcuts belong to the window and would otherwise stay active there.
void PaintEditorPage::showEvent(QShowEvent *event)
{
    vcl::TDockSite::showEvent(event);
    for (QShortcut *shortcut : shortcuts_)
        shortcut->setEnabled(true);
}

void PaintEditorPage::hideEvent(QHideEvent *event)
{
    vcl::TDockSite::hideEvent(event);
    for (QShortcut *shortcut : shortcuts_)
        shortcut->setEnabled(false);
}

// Reads the factor back from the painter instead of counting steps, so the caption shows what the
// painter really uses.
void PaintEditorPage::ShowZoom()
{
    lbZoom3->SetCaption(formparts::ZoomCaption(Painter1->Zoomfactor()));
}

// Looks for the sender first among the tools, then among the commands. The two sets share no
// button, so one click has one effect, followed by the check of the select tool.
void PaintEditorPage::PaintEditorKommandos(vcl::TObject *Sender)
{
    for (const ToolButton &tool : kToolButtons)
        if (Sender == this->*tool.button)
            Painter1->SetTools(tool.tool);
    struct Command {
        vcl::TObject *button;
        void (*run)(PaintEditorPage &page);
    };
    const Command commands[] = {
        {btnPntGrid, [](PaintEditorPage &page) { page.Painter1->SetGrid(page.btnPntGrid->Down()); }},
        {btnPntClear, [](PaintEditorPage &page) { page.Painter1->ClearBitmap(); }},
        {btnPntCopy, [](PaintEditorPage &page) { page.Painter1->CopyToClipboard(); }},
        {btnPntPaste, [](PaintEditorPage &page) { page.Painter1->PasteFromClipboard(); }},
        {btnPntCut, [](PaintEditorPage &page) { page.Painter1->CutToClipboard(); }},
        {btnPntUndo, [](PaintEditorPage &page) { page.Painter1->Undo(); }},
        {btnPainterSave, [](PaintEditorPage &page) { page.Painter1->SaveBitmap(); }},
        {btnPainterLoad, [](PaintEditorPage &page) { page.Painter1->LoadBitmap(); }},
        {btnPntNew,
         [](PaintEditorPage &page) {
             // The sizes are filled by the dialog and used only when it reports success; a
             // cancelled dialog leaves the current bitmap alone.
             int width = 0;
             int height = 0;
             if (ExecuteNewDialog(&page.host_.Form(), width, height))
                 page.Painter1->NewBitmap(width, height);
         }},
        {btnPainterOk, [](PaintEditorPage &page) { page.host_.Call().ResultBitmap.Assign(&page.Painter1->Glyph()); }},
        {btnPntZoomP,
         [](PaintEditorPage &page) {
             // The result of the zoom step decides whether the same button stays enabled. The
             // opposite button is always enabled afterwards, since a step one way leaves room for
             // a step back.
             page.btnPntZoomP->SetEnabled(page.Painter1->ZoomIn());
             page.btnPntZoomM->SetEnabled(true);
             page.ShowZoom();
         }},
        {btnPntZoomM,
         [](PaintEditorPage &page) {
             page.btnPntZoomM->SetEnabled(page.Painter1->ZoomOut());
             page.btnPntZoomP->SetEnabled(true);
             page.ShowZoom();
         }},
    };
    for (const Command &command : commands)
        if (Sender == command.button)
            command.run(*this);
    // Runs after every command, because zooming changes whether an area may be selected.
    UpdateSelectTool();
}

// Selecting an area is offered at zoom 1 only: at 2 the button goes off, and back at 1 it comes on
// again. Only the button changes; a select tool already chosen stays set in the painter.
void PaintEditorPage::UpdateSelectTool()
{
    btnToolMarkieren->SetEnabled(Painter1->Zoomfactor() == 1);
}

void PaintEditorPage::Edit(const gdi::TBitmap &picture)
{
    Painter1->SetGlyph(picture);
}

void PaintEditorPage::SetStatusLine(vcl::TLabel *label)
{
    Painter1->SetStatusLine(label);
}

// Overrides whatever position ApplySettings gave the tools bar, so it takes effect only when
// called after it.
void PaintEditorPage::DockToolsBar()
{
    DockBar2->SetDockPosition(vcl::dkLeft);
}

// Passes the button's state to the painter. ApplySettings sets the button alone, so this has to
// follow it for a stored grid to appear.
void PaintEditorPage::ShowGrid()
{
    Painter1->SetGrid(btnPntGrid->Down());
}

// Unlike UpdateSelectTool this can only disable, so at zoom 1 the button keeps the state it had.
void PaintEditorPage::DisableSelectToolWhenZoomed()
{
    if (Painter1->Zoomfactor() > 1)
        btnToolMarkieren->SetEnabled(false);
}

void PaintEditorPage::PaintPreview()
{
    Painter1->PaintPreview();
}

// Restores zoom, grid button, splitter and bars, but not what depends on them: the zoom caption,
// the painter's grid and the select tool are brought up to date by ShowZoom, ShowGrid and
// DisableSelectToolWhenZoomed.
void PaintEditorPage::ApplySettings(const EditorSettings &settings)
{
    // The painter holds its zoom within 1..10.
    Painter1->SetZoomfactor(settings.Zoom3);
    btnPntGrid->SetDown(settings.Grid);
    Split2->SetPosition(settings.SplitPos2);
    // The kit refuses a position a bar's options do not allow.
    vcl::TDockBar *const bars[] = {DockBar1, DockBar2, DockBar3};
    // The position in the array fixes the stored slot: DockBar2 is index 1 and uses
    // kPaintEditorDockBars + 1. The count may not exceed the three bars listed, and TakeSettings
    // needs the same order or positions would change places on the next start.
    for (int bar = 0; bar < kPaintEditorDockBarCount; ++bar)
        bars[bar]->SetDockPosition(settings.DockModes[kPaintEditorDockBars + bar]);
}

void PaintEditorPage::TakeSettings(EditorSettings &settings) const
{
    // Takes the painter's own factor, so a stored value that the painter did not accept is
    // replaced by the one in use.
    settings.Zoom3 = Painter1->Zoomfactor();
    settings.Grid = btnPntGrid->Down();
    settings.SplitPos2 = Split2->Position();
    const vcl::TDockBar *const bars[] = {DockBar1, DockBar2, DockBar3};
    for (int bar = 0; bar < kPaintEditorDockBarCount; ++bar)
        settings.DockModes[kPaintEditorDockBars + bar] = bars[bar]->DockPosition();
}
