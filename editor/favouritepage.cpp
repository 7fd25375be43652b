// Page 1, the favourite list: the collected glyph files as pictures in Grid2
// over their paths in ListBox1, which Grid2 shows as its external list.
#include "editor/callstate.h"
#include "editor/formparts.h"
#include "editor/wbpictavo.h"
#include "platform/rtl/errors.h"
#include "vcl/messagebox.h"

QWidget *TwbPictavo::CreateFavouriteListPage()
{
    auto *page = new vcl::TDockSite;
    page->SetName("FavouriteListPage");
    const auto command = [this](vcl::TObject *sender) { FavouriteListKommandos(sender); };

    DockBar4 = formparts::PageBar(page, "DockBar4", "DockBar4", formparts::PageBarOptions);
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
    btnFListOk->OnClick = command;
    for (vcl::TSpeedButton *button : {btnUp, btnDown, btnClearEntry, btnFListClear, btnPaint2})
        button->OnClick = command;
    btnOptions2->OnClick = [this](vcl::TObject *sender) { GlyphListKommandos(sender); };

    Split1 = formparts::PageSplitter(page, "Split1", 220);

    Grid2 = CreateGlyphGrid(Split1->Section1(), "Grid2");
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
    return page;
}

void TwbPictavo::FavouriteListKommandos(vcl::TObject *Sender)
{
    rtl::TStringList &items = ListBox1->Items();
    if (Sender == btnPaint2) {
        FavouriteToPainter();
        NBook->SetPageIndex(2);
    }
    if (Sender == btnFListOk) {
        const std::string fileName = Grid2->FileName();
        try {
            Image1->Picture().LoadFromFile(fileName);
        } catch (const std::exception &) {
            // a favourite whose file has gone returns the picture Image1 held
        }
        ResultBitmap->Assign(&Image1->Picture());
        SetModalResult(vcl::mrOk);
        return;
    }
    if (Sender == btnUp) {
        const int line = ListBox1->ItemIndex();
        if (line > 0) {
            items.Exchange(line, line - 1);
            ListBox1->SetItemIndex(line - 1);
        }
    }
    if (Sender == btnDown) {
        const int line = ListBox1->ItemIndex();
        if (line >= 0 && line < items.Count() - 1) {
            items.Exchange(line, line + 1);
            ListBox1->SetItemIndex(line + 1);
        }
    }
    if (Sender == btnClearEntry) {
        // One entry goes: the line the user sees selected (a click in the
        // grid selects its entry's line), else the grid's entry. The guard is
        // refilled after it, so the removed file can be added again.
        const int line = ListBox1->ItemIndex() >= 0 ? ListBox1->ItemIndex() : Grid2->FileIndex();
        if (line >= 0 && line < items.Count())
            items.Delete(line);
        RefillFavouriteSet();
        UpdateFavouriteRows();
    }
    if (Sender == btnFListClear) {
        if (vcl::MessageDlg("Soll die Liste gelöscht werden?", vcl::mtWarning, vcl::mbYes | vcl::mbNo) !=
            vcl::mrYes)
            return;
        items.Clear();
        FavouriteSet->Clear();
    }
    Grid2->Invalidate();
}

void TwbPictavo::FavouriteGridClick()
{
    try {
        lbStatusLine->SetCaption(Grid2->FileName());
        ListBox1->SetItemIndex(Grid2->FileIndex());
        FavouriteToPainter();
    } catch (const std::exception &) {
    }
}

void TwbPictavo::FavouriteToPainter()
{
    // With an empty list there is no picture, and the painter is emptied.
    const gdi::TBitmap none;
    const gdi::TBitmap *favourite = Grid2->Bitmap();
    Painter1->SetGlyph(favourite ? *favourite : none);
}

void TwbPictavo::UpdateFavouriteRows()
{
    Grid2->SetRowCount(ListBox1->Items().Count() / Grid2->ColCount() + 1);
}

void TwbPictavo::RefillFavouriteSet()
{
    // A stored list naming one file twice fills the guard up to the second
    // occurrence only.
    FavouriteSet->Clear();
    try {
        for (const std::string &item : ListBox1->Items())
            FavouriteSet->Add(item);
    } catch (const rtl::EStringListError &) {
    }
}
