// The favourite list page: order, delete, clear, the grid click and OK.
#include "tests/editor/editor_fixture.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QSplitterHandle>

namespace {

// Every test here opens on page 1, the favourites, with C:\glyphs as the glyph directory. The
// settings are stored during set-up because the window reads them when a test calls RunEditor.
class FavouriteTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        Store("Pictavo", "Dir", "C:\\glyphs");
        Store("Pictavo", "Page", "1");
    }

    // Glyph files a.bmp, b.bmp ... stored as favourites in that order.
    void StoreFavourites(const std::string &names)
    {
        // Each letter is one favourite, and its colour follows its position, not its letter: "ab"
        // gives a.bmp the seed 0x100000 under key "0" and b.bmp 0x200000 under key "1". Up to
        // fifteen names keep the seed within 24 bits. Keys beyond the last letter are left as they
        // were.
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string file = std::string(1, names[i]) + ".bmp";
            WriteGlyph("glyphs/" + file, 16, 16, 0x100000u * (i + 1));
            Store("FavouriteList", std::to_string(i), "C:\\glyphs\\" + file);
        }
    }

    static std::string Names(TwbPictavo &form)
    {
        // Shortens the list to one letter per line so that an order can be compared as a string.
        // In "C:\glyphs\c.bmp", 15 characters long, the index 15 - 5 = 10 is the c before ".bmp".
        // An empty line shows as an underscore. Other items must end in a dot and a three-letter
        // extension.
        std::string names;
        for (const std::string &item : form.FavouriteList->ListBox1->Items())
            names += item.empty() ? '_' : item[item.size() - 5];
        return names;
    }

    // Answers the next message box with the button of that role.
    static void AnswerQuestion(QWidget *form, QMessageBox::StandardButton answer, std::string *text)
    {
        // This has to be set up before the click that opens the box, because that click does not
        // return until the box is answered. It serves one box only, and text must live until then.
        support::OnNextModalOf<QMessageBox>([answer, text](QMessageBox *box) {
            // A failed assertion leaves just this callback, so a null box is never used below.
            ASSERT_NE(box, nullptr);
            *text = box->text().toStdString();
            box->button(answer)->click();
        }, form, 30000); // long enough for the box to open under load
    }
};

TEST_F(FavouriteTest, ThePageShowsItsBarGridAndListAsDesigned)
{
    // The numbers are the designed left edges. Buttons are 26 wide and mostly touch, as with 60
    // and 86, while btnPaint2 at 168 leaves a gap of 4 after btnFListClear, which ends at 164.
    const std::pair<const char *, int> places[] = {
        {"btnFListOk", 4},      {"btnCancel2", 30},     {"btnUp", 60},     {"btnDown", 86},
        {"btnClearEntry", 112}, {"btnFListClear", 138}, {"btnPaint2", 168}, {"btnOptions2", 196},
    };
    RunEditor(0, [&](TwbPictavo &form) {
        EXPECT_EQ(form.FavouriteList->DockBar4->DockPosition(), vcl::dkTop);
        EXPECT_EQ(form.FavouriteList->DockBar4->Caption(), "DockBar4");
        EXPECT_EQ(form.FavouriteList->DockBar4->Options(),
                  vcl::opAllowSideDock | vcl::opAutoHide | vcl::opAutoSize | vcl::opCaption | vcl::opSizeable);
        const QPoint first = form.FavouriteList->btnFListOk->pos();
        for (const auto &[name, left] : places) {
            auto *button = Control<QWidget>(form, name);
            // Positions are compared as distances from btnFListOk, whose designed left edge is 4,
            // so the place of the bar itself does not matter. btnUp, for example, must be 56 to
            // the right.
            EXPECT_EQ(button->pos() - first, QPoint(left - 4, 0)) << name;
            EXPECT_EQ(button->size(), QSize(26, 26)) << name;
        }
        EXPECT_TRUE(form.FavouriteList->btnFListOk->Default());
        EXPECT_EQ(form.FavouriteList->btnFListOk->ModalResult(), vcl::mrOk);
        EXPECT_TRUE(form.FavouriteList->btnCancel2->Cancel());
        EXPECT_EQ(form.FavouriteList->btnCancel2->ModalResult(), vcl::mrCancel);

        EXPECT_EQ(form.FavouriteList->Split1->Position(), 200) << "the stored position's default";
        auto *bar = form.FavouriteList->Split1->findChild<QSplitterHandle *>();
        ASSERT_NE(bar, nullptr);
        // The splitter bar is rendered into an image, and its middle pixel tells the colour it is
        // really painted in.
        const QImage drawn = bar->grab().toImage();
        EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2), QColor(Qt::red));
        // Section1 must hold the grid and Section2 the list box, at whatever depth they are
        // nested.
        EXPECT_TRUE(form.FavouriteList->Split1->Section1()->isAncestorOf(form.FavouriteList->Grid2));
        EXPECT_TRUE(form.FavouriteList->Split1->Section2()->isAncestorOf(form.FavouriteList->ListBox1));
        EXPECT_EQ(form.FavouriteList->Grid2->Color(), gdi::clSilver);
        EXPECT_EQ(form.FavouriteList->Grid2->ColCount(), 8);
        EXPECT_EQ(form.FavouriteList->Grid2->FixedCols(), 0);
        EXPECT_EQ(form.FavouriteList->Grid2->FixedRows(), 0);
        EXPECT_TRUE(form.FavouriteList->Grid2->FitToWidth());
        EXPECT_FALSE(form.FavouriteList->Grid2->UseInternalList());
        EXPECT_EQ(form.FavouriteList->ListBox1->ItemHeight(), 16);
        form.FavouriteList->btnCancel2->click();
    });
}

// One deletion scenario: what is stored, what is selected where, how often the button is pressed,
// and the letters and grid rows that must remain.
struct DeleteCase {
    const char *stored;
    int gridCol;      // the cell clicked in Grid2 first
    int selectedLine; // then selected in the list box, -1 for none
    int presses;      // of "Delete entry"
    const char *left;
    int rows;
};

// The line selected in the list box goes; without one, the grid's entry.
TEST_F(FavouriteTest, DeleteEntryRemovesOneEntryPerPressAndAppliesTheRowRule)
{
    // The grid has entries / 8 + 1 rows. Eight entries need 8 / 8 + 1 = 2 rows and the seven left
    // need 7 / 8 + 1 = 1, so the first case crosses that step. In the second, b goes first and
    // then c, which has moved to index 1.
    const DeleteCase cases[] = {
        {"abcdefgh", 0, -1, 1, "bcdefgh", 1},
        {"abcd", 1, -1, 2, "ad", 1},  // the grid's entry, then the one that moved into its place
        {"abc", 2, -1, 2, "ab", 1},   // the grid's index is past the end: nothing more goes
        {"abcd", 0, 3, 1, "abc", 1},  // the selected line wins over the grid
    };
    for (const DeleteCase &c : cases) {
        SCOPED_TRACE(c.stored + std::string(" ") + c.left);
        // The keys of the previous round must go first. After "abcdefgh", storing "abcd" would
        // replace keys 0 to 3 only and leave later entries in the list.
        rtl::TIniFile("DELPHI.INI").EraseSection("FavouriteList");
        StoreFavourites(c.stored);
        RunEditor(0, [&](TwbPictavo &form) {
            form.FavouriteList->Grid2->SetCol(c.gridCol);
            form.FavouriteList->GridClick(form.FavouriteList->Grid2);
            // This must follow the grid click, because that click selects its own line in the list
            // box and would undo the choice made here.
            if (c.selectedLine >= 0)
                form.FavouriteList->ListBox1->SetItemIndex(c.selectedLine);
            for (int i = 0; i < c.presses; ++i)
                form.FavouriteList->btnClearEntry->click();
            EXPECT_EQ(Names(form), c.left);
            // A deletion leaves no line selected. That is why a second press falls back on the
            // grid's index, as in the two cases with two presses.
            EXPECT_EQ(form.FavouriteList->ListBox1->ItemIndex(), -1);
            EXPECT_EQ(form.FavouriteList->Grid2->RowCount(), c.rows);
            form.FavouriteList->btnCancel2->click();
        });
    }
}

TEST_F(FavouriteTest, DeleteAfterClearingRemovesNothingButShrinksTheGrid)
{
    StoreFavourites("abcdefghi");
    RunEditor(0, [this](TwbPictavo &form) {
        // Nine entries give 9 / 8 + 1 = 2 rows.
        EXPECT_EQ(form.FavouriteList->Grid2->RowCount(), 2);
        std::string question;
        AnswerQuestion(&form, QMessageBox::Yes, &question);
        form.FavouriteList->btnFListClear->click();
        // Clearing empties the list but does not recount the rows, so the grid keeps both.
        EXPECT_EQ(form.FavouriteList->Grid2->RowCount(), 2);
        // There is nothing to remove now, but the command still applies the row rule: 0 / 8 + 1 =
        // 1.
        form.FavouriteList->btnClearEntry->click();
        EXPECT_EQ(Names(form), "");
        EXPECT_EQ(form.FavouriteList->Grid2->RowCount(), 1);
        form.FavouriteList->btnCancel2->click();
    });
}

TEST_F(FavouriteTest, UpTwiceMovesTheThirdEntryFirstAndKeepsItSelected)
{
    StoreFavourites("abc");
    RunEditor(0, [](TwbPictavo &form) {
        form.FavouriteList->ListBox1->SetItemIndex(2);
        form.FavouriteList->btnUp->click();
        form.FavouriteList->btnUp->click();
        EXPECT_EQ(Names(form), "cab");
        EXPECT_EQ(form.FavouriteList->ListBox1->ItemIndex(), 0);
        form.FavouriteList->btnUp->click(); // on the first line: nothing
        EXPECT_EQ(Names(form), "cab");
        form.FavouriteList->ListBox1->SetItemIndex(2);
        form.FavouriteList->btnDown->click(); // on the last line: nothing
        EXPECT_EQ(Names(form), "cab");
        form.FavouriteList->btnCancel2->click();
    });
    // The new order is stored although the window was left with Cancel.
    EXPECT_EQ(Stored("FavouriteList", "0"), "C:\\glyphs\\c.bmp");
}

// One press of btnUp or btnDown on the list "abc", with the order and the selected line expected
// afterwards.
struct MoveCase {
    int selected; // -1: no line selected
    bool up;      // else down
    const char *names;
    int selectedAfter;
};

TEST_F(FavouriteTest, UpAndDownMoveTheSelectedLineWithinTheList)
{
    const MoveCase cases[] = {
        {1, false, "acb", 2}, {1, true, "bac", 0}, {0, true, "abc", 0},
        {2, false, "abc", 2}, {-1, true, "abc", -1}, {-1, false, "abc", -1},
    };
    StoreFavourites("abc");
    for (const MoveCase &c : cases) {
        SCOPED_TRACE(std::to_string(c.selected) + (c.up ? " up" : " down"));
        RunEditor(0, [&](TwbPictavo &form) {
            form.FavouriteList->ListBox1->SetItemIndex(c.selected);
            (c.up ? form.FavouriteList->btnUp : form.FavouriteList->btnDown)->click();
            EXPECT_EQ(Names(form), c.names);
            EXPECT_EQ(form.FavouriteList->ListBox1->ItemIndex(), c.selectedAfter);
            form.FavouriteList->btnCancel2->click();
        });
        // The run has stored the moved order, so the start order is written again for the next
        // case. A move keeps the number of entries, so the three keys are simply overwritten and
        // nothing needs erasing.
        StoreFavourites("abc");
    }
}

TEST_F(FavouriteTest, AClickInTheGridSelectsItsLineAndLoadsThePainterOnly)
{
    StoreFavourites("abcd");
    const QImage incoming = GlyphImage(8, 8, 0x0c0c0c);
    const uint16_t result = RunEditor(HandleOf(incoming), [](TwbPictavo &form) {
        ASSERT_EQ(form.FavouriteList->Grid2->ColCount(), 8);
        // When the window opens the result already holds the list's first glyph. It is noted here
        // so that the grid click can be shown to leave it alone.
        const QImage taken = form.Call().ResultBitmap.Image(); // the list's first glyph
        form.FavouriteList->Grid2->SetCol(2);
        form.FavouriteList->Grid2->SetRow(0);
        form.FavouriteList->GridClick(form.FavouriteList->Grid2);
        EXPECT_EQ(form.FavouriteList->ListBox1->ItemIndex(), 2);
        EXPECT_EQ(form.lbStatusLine->text().toStdString(), "C:\\glyphs\\c.bmp");
        EXPECT_EQ(form.PaintEditor->Painter1->Glyph().Image(), GlyphImage(16, 16, 0x300000));
        EXPECT_EQ(form.Call().ResultBitmap.Image(), taken);
        form.FavouriteList->btnCancel2->click();
    });
    EXPECT_EQ(result, 0);
}

TEST_F(FavouriteTest, OkAndADoubleClickReturnTheSelectedFavourite)
{
    StoreFavourites("ab");
    for (bool doubleClick : {false, true}) {
        SCOPED_TRACE(doubleClick);
        const uint16_t result = RunEditor(HandleOf(GlyphImage(8, 8, 1)), [&](TwbPictavo &form) {
            // Column 1 is b.bmp, so the seed 0x200000 must come back. The incoming glyph and the
            // list's first file have other colours and would show at once.
            form.FavouriteList->Grid2->SetCol(1);
            form.FavouriteList->GridClick(form.FavouriteList->Grid2);
            if (doubleClick)
                form.FavouriteList->GridDblClick(form.FavouriteList->Grid2);
            else
                form.FavouriteList->btnFListOk->click();
        });
        EXPECT_EQ(ImageOfHandle(result), GlyphImage(16, 16, 0x200000));
        gdi_delete_object(result);
    }
}

TEST_F(FavouriteTest, OkOnAFavouriteWhoseFileHasGoneReturnsTheListGlyph)
{
    StoreFavourites("ab");
    // The file is removed only after the list was stored, so its entry is still there while the
    // bitmap is not.
    QFile::remove(QString::fromStdString(Host("c/glyphs/b.bmp")));
    const uint16_t result = RunEditor(HandleOf(GlyphImage(8, 8, 1)), [](TwbPictavo &form) {
        form.FavouriteList->Grid2->SetCol(1);
        form.FavouriteList->GridClick(form.FavouriteList->Grid2);
        form.FavouriteList->btnFListOk->click();
    });
    EXPECT_EQ(ImageOfHandle(result), GlyphImage(16, 16, 0x100000)) << "a.bmp, the list's first file";
    // A missing favourite is passed over silently: the result falls back on the list and no error
    // is reported.
    EXPECT_TRUE(Errors().empty());
    gdi_delete_object(result);
}

TEST_F(FavouriteTest, DeletingKeepsTheRowsOfTheRowRuleAndTheFileCanComeBack)
{
    StoreFavourites("abcdefghi");
    RunEditor(0, [](TwbPictavo &form) {
        EXPECT_EQ(form.FavouriteList->Grid2->RowCount(), 2);
        form.FavouriteList->Grid2->SetCol(0);
        form.FavouriteList->GridClick(form.FavouriteList->Grid2);
        // Eight entries are left, and 8 / 8 + 1 is still 2, so the grid does not shrink yet.
        form.FavouriteList->btnClearEntry->click();
        EXPECT_EQ(Names(form), "bcdefghi");
        EXPECT_EQ(form.FavouriteList->Grid2->RowCount(), 2);
        form.NBook->SetPageIndex(0);
        form.GlyphList->Grid1->SetRow(0); // a.bmp
        // Deleting removed the favourite but not its file, so a.bmp is still in the glyph list. It
        // can be added again because it no longer counts as a duplicate, and it goes to the end.
        form.GlyphList->btnCopyToFavouriteList->click();
        EXPECT_EQ(Names(form), "bcdefghia");
        form.GlyphList->btnCancel1->click();
    });
}

TEST_F(FavouriteTest, DeleteRemovesTheSelectedLineOnlyAfterItWasMoved)
{
    StoreFavourites("abc");
    RunEditor(0, [](TwbPictavo &form) {
        form.FavouriteList->GridClick(form.FavouriteList->Grid2); // the grid points at a
        form.FavouriteList->ListBox1->SetItemIndex(2);
        form.FavouriteList->btnUp->click(); // the list box now selects c on line 1
        form.FavouriteList->btnClearEntry->click();
        EXPECT_EQ(Names(form), "ab");
        form.FavouriteList->btnCancel2->click();
    });
    // The shorter list was written back without leaving the old third key behind.
    EXPECT_EQ(Stored("FavouriteList", "2"), "<missing>");
}

TEST_F(FavouriteTest, ClearListAsksFirst)
{
    StoreFavourites("ab");
    RunEditor(0, [this](TwbPictavo &form) {
        std::string question;
        AnswerQuestion(&form, QMessageBox::No, &question);
        form.FavouriteList->btnFListClear->click();
        EXPECT_EQ(question, "Soll die Liste gelöscht werden?");
        EXPECT_EQ(Names(form), "ab");

        // The row count is noted before clearing, since clearing must not change it.
        const int rows = form.FavouriteList->Grid2->RowCount();
        // The first answer was used up by the first box, so the second question needs its own.
        AnswerQuestion(&form, QMessageBox::Yes, &question);
        form.FavouriteList->btnFListClear->click();
        EXPECT_EQ(Names(form), "");
        EXPECT_EQ(form.FavouriteList->Grid2->RowCount(), rows);
        form.NBook->SetPageIndex(0);
        // Clearing must also reset the check for duplicates, otherwise a.bmp would be refused as
        // already listed.
        form.GlyphList->btnCopyToFavouriteList->click(); // a.bmp may be added again
        EXPECT_EQ(Names(form), "a");
        form.GlyphList->btnCancel1->click();
    });
}

TEST_F(FavouriteTest, AStoredDuplicateEndsTheGuardAtItsSecondOccurrence)
{
    StoreFavourites("ab");
    WriteGlyph("glyphs/c.bmp", 16, 16);
    // The stored list now reads a, b, a, c. Only the entries before the second a count when a new
    // one is checked.
    Store("FavouriteList", "2", "C:\\glyphs\\a.bmp");
    Store("FavouriteList", "3", "C:\\glyphs\\c.bmp");
    RunEditor(0, [](TwbPictavo &form) {
        form.NBook->SetPageIndex(0);
        // Rows 1 and 2 of the glyph list are b.bmp and c.bmp. Adding b changes nothing and adding
        // c appends it once more, which turns "abac" into "abacc".
        for (int row : {1, 2}) { // b is guarded, c came after the duplicate
            form.GlyphList->Grid1->SetRow(row);
            form.GlyphList->btnCopyToFavouriteList->click();
        }
        EXPECT_EQ(Names(form), "abacc");
        form.GlyphList->btnCancel1->click();
    });
}

TEST_F(FavouriteTest, PaintEditorTakesTheSelectedFavourite)
{
    StoreFavourites("ab");
    RunEditor(0, [](TwbPictavo &form) {
        form.FavouriteList->Grid2->SetCol(1);
        form.FavouriteList->GridClick(form.FavouriteList->Grid2);
        // The grid click has already put b.bmp into the painter. Emptying the painter here makes
        // sure that btnPaint2 itself loads the glyph.
        form.PaintEditor->Painter1->SetGlyph(gdi::TBitmap());
        form.FavouriteList->btnPaint2->click();
        EXPECT_EQ(form.NBook->PageIndex(), 2);
        EXPECT_EQ(form.PaintEditor->Painter1->Glyph().Image(), GlyphImage(16, 16, 0x200000));
        EXPECT_TRUE(form.lbXY->isVisible());
        // The preview shows it too (inside its dotted frame).
        const QImage preview = form.PaintEditor->PaintBox1->Surface().Image();
        // The mask drops the alpha byte, which the surface and the test image need not share.
        EXPECT_EQ(preview.pixel(5, 7) & 0xffffffu, GlyphImage(16, 16, 0x200000).pixel(5, 7) & 0xffffffu);
        form.PaintEditor->btnCancel3->click();
    });
}

} // namespace
