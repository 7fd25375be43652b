#include "vcl/dockbar.h"
#include "vcl/notebook.h"
#include "vcl/panel.h"

#include <QTabBar>

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace vcl;

namespace {

struct DockPage : ::testing::Test {
    QWidget window;
    TNotebook *book = new TNotebook(&window);
    TDockSite *page0 = new TDockSite;
    TDockSite *page1 = new TDockSite;
    TDockBar *sideBar = new TDockBar(page0, opAllowSideDock | opCaption);
    TDockBar *colourBar = new TDockBar(page0, opAutoHide | opAutoSize | opCaption);

    DockPage()
    {
        book->AddPage("&Glyph list", page0);
        book->AddPage("&Favourite list", page1);
        book->setGeometry(0, 0, 425, 413);
        window.resize(440, 440);
    }
};

TEST_F(DockPage, PositionsAreSetFromCodeAndForbiddenOnesRefused)
{
    struct Case {
        TDockBar *bar;
        int position;
        bool accepted;
        TDockPosition after;
    };
    const Case cases[] = {
        {sideBar, dkLeft, true, dkLeft},       {sideBar, dkRight, true, dkRight},
        {sideBar, dkBottom, true, dkBottom},   {sideBar, dkFloat, true, dkFloat},
        {sideBar, dkTop, true, dkTop},         {colourBar, dkBottom, true, dkBottom},
        {colourBar, dkLeft, false, dkBottom},  {colourBar, dkRight, false, dkBottom},
        {colourBar, dkFloat, true, dkFloat},   {colourBar, 7, false, dkFloat},
        {colourBar, -1, false, dkFloat},       {colourBar, dkTop, true, dkTop},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.bar->SetDockPosition(c.position), c.accepted) << c.position;
        EXPECT_EQ(c.bar->DockPosition(), c.after) << c.position;
    }
}

TEST_F(DockPage, DockedLeftBarStandsUpright)
{
    window.show();
    sideBar->SetDockPosition(dkLeft);
    QCoreApplication::processEvents();
    EXPECT_EQ(sideBar->orientation(), Qt::Vertical);
    EXPECT_TRUE(sideBar->isVisible());
}

TEST_F(DockPage, TwoBarsOnOneEdgeGetALineEach)
{
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(colourBar->geometry().top(), sideBar->geometry().bottom() + 1); // both start at the top
    colourBar->SetDockPosition(dkBottom);
    sideBar->SetDockPosition(dkBottom);
    QCoreApplication::processEvents();
    EXPECT_NE(sideBar->geometry().top(), colourBar->geometry().top());
}

TEST_F(DockPage, FloatingBarHidesWithItsPageAndWindow)
{
    window.show();
    sideBar->SetFloatingBounds(441, 541, 10, 10);
    ASSERT_TRUE(sideBar->SetDockPosition(dkFloat));
    EXPECT_TRUE(sideBar->isWindow());
    EXPECT_TRUE(sideBar->isVisible());
    EXPECT_EQ(sideBar->geometry().topLeft(), QPoint(441, 541));
    EXPECT_GE(sideBar->width(), sideBar->sizeHint().width());

    book->SetPageIndex(1);
    EXPECT_FALSE(sideBar->isVisible());
    EXPECT_TRUE(sideBar->HiddenWithPage());
    book->SetPageIndex(0);
    EXPECT_TRUE(sideBar->isVisible());

    window.hide();
    EXPECT_FALSE(sideBar->isVisible());
    window.show();
    EXPECT_TRUE(sideBar->isVisible());

    ASSERT_TRUE(sideBar->SetDockPosition(dkTop));
    EXPECT_FALSE(sideBar->isWindow());
    EXPECT_EQ(sideBar->DockPosition(), dkTop);
}

TEST_F(DockPage, BarFloatedWhileItsPageIsHiddenAppearsWithThePage)
{
    window.show();
    book->SetPageIndex(1);
    sideBar->SetDockPosition(dkFloat);
    EXPECT_FALSE(sideBar->isVisible());
    book->SetPageIndex(0);
    EXPECT_TRUE(sideBar->isVisible());
}

TEST(Notebook, HiddenPagesKeepTheShownPagesSize)
{
    QWidget window;
    TNotebook book(&window);
    auto *shown = new QWidget;
    auto *hidden = new TDockSite;
    auto *filler = new TPanel(hidden->Client());
    auto *column = new TPanel(hidden->Client());
    column->resize(145, 10);
    column->SetAlign(alRight);
    filler->SetAlign(alClient);
    book.AddPage("one", shown);
    book.AddPage("two", hidden);
    window.show();
    book.resize(425, 413);
    QCoreApplication::processEvents();
    EXPECT_EQ(hidden->size(), shown->size());
    EXPECT_EQ(filler->width() + column->width(), hidden->Client()->width());
    EXPECT_EQ(filler->height(), hidden->Client()->height());
    EXPECT_GT(filler->width(), 200);
}

TEST(Notebook, PageChangeReportsTheNewIndexAndIgnoresUnknownPages)
{
    TNotebook book;
    book.AddPage("a", new QWidget);
    book.AddPage("b", new QWidget);
    std::vector<int> changes;
    book.OnPageChange = [&](TObject *, int index) { changes.push_back(index); };
    book.SetPageIndex(5);
    book.SetPageIndex(-1);
    EXPECT_EQ(book.PageIndex(), 0);
    book.SetPageIndex(1);
    EXPECT_EQ(changes, std::vector<int>{1});
}

TEST(Notebook, TabsHaveTheirGivenSize)
{
    TNotebook book;
    book.AddPage("&Glyph list", new QWidget);
    book.AddPage("&Paint editor", new QWidget);
    book.SetTabSize(141, 24);
    book.SetActiveTabFont(gdi::clYellow, 16, true);
    book.resize(425, 413);
    book.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(book.tabBar()->tabRect(0).size(), QSize(141, 24));
    EXPECT_EQ(book.tabBar()->tabRect(1).size(), QSize(141, 24));
}

} // namespace
