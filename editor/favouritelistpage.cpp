#include "editor/favouritelistpage.h"

#include "editor/dialogs/formparts.h"
#include "editor/editorcall.h"
#include "editor/editorsettings.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/stringlist.h"
#include "vcl/form.h"
#include "vcl/messagebox.h"

FavouriteListPage::FavouriteListPage(EditorPages &host, QWidget *parent) : vcl::TDockSite(parent), host_(host)
{
    SetName("FavouriteListPage");
    const auto command = [this](vcl::TObject *sender) { FavouriteListKommandos(sender); };

    DockBar4 = formparts::PageBar(this, "DockBar4", "DockBar4", formparts::kPageBarOptions);
    btnFListOk = formparts::BitBtn(DockBar4, "btnFListOk", "Ok", vcl::mrOk);
    btnFListOk->SetDefault(true);
    btnCancel2 = formparts::CancelButton(DockBar4, "btnCancel2");
    btnUp = formparts::SpeedButton(DockBar4, "btnUp", "Up");
    btnDown = formparts::SpeedButton(DockBar4, "btnDown", "Down");
    btnClearEntry = formparts::SpeedButton(DockBar4, "btnClearEntry", "Delete entry");
    btnFListClear = formparts::SpeedButton(DockBar4, "btnFListClear", "Clear list");
    btnPaint2 = formparts::SpeedButton(DockBar4, "btnPaint2", "Paint-Editor");
    btnOptions2 = formparts::SpeedButton(DockBar4, "btnOptions2", "Options");
    formparts::FillBar(DockBar4, {{btnFListOk, 4}, {btnCancel2, 30}, {btnUp, 60}, {btnDown, 86},
                                  {btnClearEntry, 112}, {btnFListClear, 138}, {btnPaint2, 168},
                                  {btnOptions2, 196}});
    host_.ServeByGlyphListCommands(btnOptions2);
    btnFListOk->OnClick = command;
    for (vcl::TSpeedButton *button : {btnUp, btnDown, btnClearEntry, btnFListClear, btnPaint2})
        button->OnClick = command;

    Split1 = formparts::PageSplitter(this, "Split1", 220);

    Grid2 = formparts::GlyphGrid<TBmpGrid>(Split1->Section1(), "Grid2");
    Grid2->OnClick = [this](vcl::TObject *sender) { GridClick(sender); };
    Grid2->OnDblClick = [this](vcl::TObject *sender) { GridDblClick(sender); };
    Grid2->SetColCount(8);
    Grid2->SetDefaultColWidth(49);
    Grid2->SetOptions(vcl::goFixedVertLine | vcl::goFixedHorzLine | vcl::goVertLine | vcl::goHorzLine |
                      vcl::goDrawFocusSelected | vcl::goThumbTracking);
    Grid2->SetFitToWidth(false);
    Grid2->SetInitFileList(false);
    Grid2->SetUseInternalList(false);
    Grid2->SetAlign(vcl::alClient);

    ListBox1 = new vcl::TListBox(Split1->Section2());
    ListBox1->SetName("ListBox1");
    ListBox1->SetBorderNone(true);
    ListBox1->SetItemHeight(16);
    ListBox1->SetAlign(vcl::alClient);

    formparts::SetTabOrder({btnFListOk, btnCancel2, btnUp, btnDown, btnClearEntry, btnFListClear, btnPaint2,
                              btnOptions2, Grid2, ListBox1});
}

void FavouriteListPage::AttachList()
{
    Grid2->SetExtFileList(&ListBox1->Items());
}

void FavouriteListPage::FavouriteListKommandos(vcl::TObject *Sender)
{
    // Each command says whether Grid2 is repainted after it: the OK ends the
    // call, and "Clear list" answered No changes nothing.
    struct Command {
        vcl::TObject *button;
        bool (*run)(FavouriteListPage &page);
    };
    const Command commands[] = {
        {btnPaint2,
         [](FavouriteListPage &page) {
             page.FavouriteToPainter();
             page.host_.ShowPage(EditorPage::PaintEditor);
             return true;
         }},
        {btnFListOk,
         [](FavouriteListPage &page) {
             const std::string fileName = page.Grid2->FileName();
             gdi::TBitmap &preview = page.host_.ListPreview();
             try {
                 preview.LoadFromFile(fileName);
             } catch (const std::exception &) {
                 // a favourite whose file has gone returns the picture Image1 held
             }
             page.host_.Call().ResultBitmap.Assign(&preview);
             page.host_.Form().SetModalResult(vcl::mrOk);
             return false;
         }},
        {btnUp, [](FavouriteListPage &page) { return page.MoveEntry(-1); }},
        {btnDown, [](FavouriteListPage &page) { return page.MoveEntry(+1); }},
        {btnClearEntry,
         [](FavouriteListPage &page) {
             // One entry goes: the line the user sees selected (a click in the
             // grid selects its entry's line), else the grid's entry. The guard is
             // refilled after it, so the removed file can be added again.
             rtl::TStringList &items = page.ListBox1->Items();
             const int line = page.ListBox1->ItemIndex() >= 0 ? page.ListBox1->ItemIndex() : page.Grid2->FileIndex();
             if (line >= 0 && line < items.Count())
                 items.Delete(line);
             page.RefillFavouriteSet();
             page.UpdateFavouriteRows();
             return true;
         }},
        {btnFListClear,
         [](FavouriteListPage &page) {
             if (vcl::MessageDlg("Soll die Liste gelöscht werden?", vcl::mtWarning, vcl::mbYes | vcl::mbNo) !=
                 vcl::mrYes)
                 return false;
             page.ListBox1->Items().Clear();
             page.FavouriteSet->Clear();
             return true;
         }},
    };
    for (const Command &command : commands)
        if (Sender == command.button && !command.run(*this))
            return;
    Grid2->Invalidate();
}

// btnUp and btnDown: the selected line changes places with its neighbour.
bool FavouriteListPage::MoveEntry(int step)
{
    rtl::TStringList &items = ListBox1->Items();
    const int line = ListBox1->ItemIndex();
    if (line >= 0 && line + step >= 0 && line + step < items.Count()) {
        items.Exchange(line, line + step);
        ListBox1->SetItemIndex(line + step);
    }
    return true;
}

void FavouriteListPage::GridClick(vcl::TObject *Sender)
{
    if (Sender != Grid2)
        return;
    try {
        host_.ShowStatus(Grid2->FileName());
        ListBox1->SetItemIndex(Grid2->FileIndex());
        FavouriteToPainter();
    } catch (const std::exception &) {
        // A cell without an entry: the click follows it no further.
    }
}

void FavouriteListPage::GridDblClick(vcl::TObject *Sender)
{
    if (Sender == Grid2)
        FavouriteListKommandos(btnFListOk);
}

void FavouriteListPage::AddFavourite(const std::string &fileName)
{
    // An empty entry would be stored as an empty value, which the next call
    // cannot read back.
    if (fileName.empty())
        return;
    // Refused now, with the reason, rather than lost without a word at the
    // save: a name with a line break cannot be one line of the host's file.
    if (const std::string problem = FavouriteProblem(fileName); !problem.empty()) {
        rtl::Application::ShowException(problem);
        return;
    }
    try {
        FavouriteSet->Add(fileName);
    } catch (const rtl::EStringListError &) {
        return; // already a favourite, in any letter case
    }
    ListBox1->Items().Add(fileName);
    UpdateFavouriteRows();
}

void FavouriteListPage::FavouriteToPainter()
{
    // With an empty list there is no picture, and the painter is emptied.
    const gdi::TBitmap none;
    const gdi::TBitmap *favourite = Grid2->Bitmap();
    host_.EditInPainter(favourite ? *favourite : none);
}

void FavouriteListPage::UpdateFavouriteRows()
{
    Grid2->SetRowCount(ListBox1->Items().Count() / Grid2->ColCount() + 1);
}

void FavouriteListPage::RefillFavouriteSet()
{
    rtl::TStringList &guard = *FavouriteSet;
    guard.Clear();
    try {
        for (const std::string &item : ListBox1->Items())
            guard.Add(item);
    } catch (const rtl::EStringListError &) {
        // A stored list naming one file twice fills the guard up to the
        // second occurrence only.
    }
}

void FavouriteListPage::CreateFavouriteSet()
{
    FavouriteSet = std::make_unique<rtl::TStringList>();
    FavouriteSet->SetSorted(true);
    FavouriteSet->SetDuplicates(rtl::dupError);
}

void FavouriteListPage::DropFavouriteSet()
{
    FavouriteSet.reset();
}

void FavouriteListPage::FitColumns()
{
    Grid2->SetFitToWidth(true);
}

void FavouriteListPage::ApplyGridOptions(const GridOptions &options)
{
    Grid2->SetColCount(options.Grid2ColCount);
    Grid2->SetDefaultRowHeight(options.Grid2RowHeight);
}

void FavouriteListPage::TakeGridOptions(GridOptions &options) const
{
    options.Grid2ColCount = Grid2->ColCount();
    options.Grid2RowHeight = Grid2->DefaultRowHeight();
}

void FavouriteListPage::ApplySettings(const EditorSettings &settings)
{
    ApplyGridOptions(settings.Options);
    Split1->SetPosition(settings.SplitPos1);
    DockBar4->SetDockPosition(settings.DockModes[kFavouriteListDockBar]);
    ListBox1->SetLines(settings.Favourites);
    Grid2->Invalidate();
}

void FavouriteListPage::TakeSettings(EditorSettings &settings) const
{
    TakeGridOptions(settings.Options);
    settings.SplitPos1 = Split1->Position();
    settings.DockModes[kFavouriteListDockBar] = DockBar4->DockPosition();
    const rtl::TStringList &favourites = ListBox1->Items();
    settings.Favourites.assign(favourites.begin(), favourites.end());
}
