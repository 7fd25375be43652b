/*
 * Exercises dock bars, the sites that hold them and the notebook whose pages such sites can be.
 * Bars are moved with SetDockPosition and then asked for their position, geometry and visibility;
 * notebooks have their tabs or frame drawn into images whose pixels are checked. Much layout and
 * painting waits for Qt's event loop, so tests that depend on it run processEvents or wait for
 * focus before they look. The DockPage fixture supplies a window with two bars on the first of two
 * pages, while the other tests build their own widgets.
 */
#include "vcl/buttons.h"
#include "vcl/dockbar.h"
#include "vcl/focusmark.h"
#include "vcl/form.h"
#include "vcl/notebook.h"
#include "vcl/panel.h"

#include <QLineEdit>
#include <QShortcut>
#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>
#include <QTest>

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace vcl;

namespace {

// Members are built in the order they stand here and the later ones use the earlier: book needs
// window, both bars need page0. The bars are therefore on page0 before the constructor body hands
// that page to the notebook. Only sideBar has opAllowSideDock, a difference the position test
// relies on.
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
    // The rows run in order on the same two bars, so a refused move must leave what the row before
    // it set: colourBar goes to dkBottom, is refused dkLeft and still reports dkBottom. The
    // position is a plain int so that values outside the enumeration, 7 and -1, can be tried too.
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
    // QRect::bottom() is the last row inside the rectangle, top + height - 1, hence the + 1: a bar
    // 20 high at 0 has its bottom at 19, and the next bar starts at 20.
    EXPECT_EQ(colourBar->geometry().top(), sideBar->geometry().bottom() + 1); // both start at the top
    colourBar->SetDockPosition(dkBottom);
    sideBar->SetDockPosition(dkBottom);
    QCoreApplication::processEvents();
    EXPECT_NE(sideBar->geometry().top(), colourBar->geometry().top());
}

TEST_F(DockPage, FloatingBarHidesWithItsPageAndWindow)
{
    window.show();
    // The bounds are given before the bar floats, so it has them when it becomes a window. Their
    // position is kept, but 10 by 10 is too small for the contents, and the width must come out no
    // less than the size hint.
    sideBar->SetFloatingBounds(441, 541, 10, 10);
    ASSERT_TRUE(sideBar->SetDockPosition(dkFloat));
    EXPECT_TRUE(sideBar->isWindow());
    EXPECT_TRUE(sideBar->isVisible());
    EXPECT_EQ(sideBar->geometry().topLeft(), QPoint(441, 541));
    EXPECT_GE(sideBar->width(), sideBar->sizeHint().width());

    // A floating bar is a window of its own, so it does not vanish merely because its page is no
    // longer shown. It has to be hidden with the page and brought back with it, and HiddenWithPage
    // tells that state from a bar that is simply closed.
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

// As when the settings float a bar before the window is first shown: with
// no bounds of its own it appears at its page's corner, at its full size,
// and stays where the user then puts it.
TEST_F(DockPage, BarFloatedWhileItsPageIsHiddenAppearsWithThePage)
{
    // Eight gaps of 20 add 160 pixels to the bar's length, so a bar shown at some small default
    // size would fail the size checks below.
    for (int i = 0; i < 8; ++i)
        sideBar->AddGap(20);
    // Away from the screen's origin, a bar left at (0, 0) can't be mistaken for one placed at the
    // page's corner.
    window.move(200, 150);
    ASSERT_TRUE(sideBar->SetDockPosition(dkFloat));
    EXPECT_FALSE(sideBar->isVisible());
    window.show();
    book->SetPageIndex(1); // hidden again before it could be placed
    book->SetPageIndex(0);
    QCoreApplication::processEvents();
    ASSERT_TRUE(sideBar->isVisible());
    EXPECT_EQ(sideBar->pos(), page0->mapToGlobal(QPoint(0, 0)));
    EXPECT_GE(sideBar->width(), sideBar->sizeHint().width());
    EXPECT_GE(sideBar->height(), sideBar->sizeHint().height());

    // Stands for the user's drag. The next hiding and showing must not place the bar at the page's
    // corner a second time.
    sideBar->move(600, 500);
    book->SetPageIndex(1);
    EXPECT_FALSE(sideBar->isVisible());
    book->SetPageIndex(0);
    EXPECT_TRUE(sideBar->isVisible());
    EXPECT_EQ(sideBar->pos(), QPoint(600, 500));
}

// Enter and Esc go to the form's default and cancel buttons, a key the form
// handles otherwise to the control that has the keyboard, shortcuts work.
TEST(DockBar, KeysTypedInAFloatingBarReachTheForm)
{
    TForm form;
    auto *site = new TDockSite(&form);
    site->setGeometry(0, 0, 300, 200);
    auto *bar = new TDockBar(site, opCaption);
    bar->AddGap(20);
    auto *ok = new TBitBtn(site->Client());
    ok->SetDefault(true);
    auto *cancel = new TBitBtn(site->Client());
    cancel->SetCancel(true);
    cancel->move(0, 40);
    auto *field = new QLineEdit(site->Client());
    field->move(0, 80);
    // The handlers count by reference, so the checks at the end show that each key had its effect
    // exactly once, not just that it arrived.
    int oks = 0, cancels = 0, undos = 0;
    ok->OnClick = [&](TObject *) { ++oks; };
    cancel->OnClick = [&](TObject *) { ++cancels; };
    // A QShortcut belongs by default to the window of its parent, here the form. It must still
    // fire while the floating bar is the active window.
    auto *undo = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Z")), &form);
    QObject::connect(undo, &QShortcut::activated, [&] { ++undos; });
    form.show();
    // The field takes the focus before the bar floats and is activated, so it is the form's focus
    // widget when the letters are typed into the bar.
    field->setFocus();
    ASSERT_TRUE(bar->SetDockPosition(dkFloat));
    bar->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(bar));
    QTest::keyClick(bar, Qt::Key_Return);
    QTest::keyClick(bar, Qt::Key_Escape);
    QTest::keyClick(bar, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClicks(bar, "ab");
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(undos, 1);
    // Exactly "ab" also shows that Return, Escape and Ctrl+Z left no text behind in the field.
    EXPECT_EQ(field->text(), "ab");
}

TEST(Notebook, HiddenPagesKeepTheShownPagesSize)
{
    QWidget window;
    // Declared after its parent window, the notebook is destroyed first and leaves the window's
    // list of children. The other way round, the window would try to delete an object on the
    // stack.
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
    // The size changes while the second page is hidden, so its new size has to be passed on to it
    // without its being shown.
    book.resize(425, 413);
    QCoreApplication::processEvents();
    EXPECT_EQ(hidden->size(), shown->size());
    EXPECT_EQ(filler->width() + column->width(), hidden->Client()->width());
    EXPECT_EQ(filler->height(), hidden->Client()->height());
    // The sum above would also hold for a page left at an old, small size. Of 425 pixels the
    // column takes 145, which leaves up to 280 for the filler.
    EXPECT_GT(filler->width(), 200);
}

TEST(Notebook, PageChangeReportsTheNewIndexAndIgnoresUnknownPages)
{
    TNotebook book;
    book.AddPage("a", new QWidget);
    book.AddPage("b", new QWidget);
    std::vector<int> changes;
    // Attached after both pages are added, so nothing that happens while adding them is recorded.
    // The single entry at the end then shows that the refused indexes 5 and -1 raised no report
    // either.
    book.OnPageChange = [&](TObject *, int index) { changes.push_back(index); };
    book.SetPageIndex(5);
    book.SetPageIndex(-1);
    EXPECT_EQ(book.PageIndex(), 0);
    book.SetPageIndex(1);
    EXPECT_EQ(changes, std::vector<int>{1});
}

// Two pages with the editor's tab size and active look, shown.
void ShowTwoTabs(TNotebook &book)
{
    book.AddPage("&Glyph list", new QWidget);
    book.AddPage("&Paint editor", new QWidget);
    book.SetTabSize(141, 24);
    book.SetActiveTabFont(gdi::clYellow, 16, true);
    book.resize(425, 413);
    book.show();
    QCoreApplication::processEvents();
}

// The active caption in its own colour, the others in the text colour, each
// over its shadow.
TEST(Notebook, TabsHaveTheirGivenSizeAndShadowedCaptions)
{
    TNotebook book;
    ShowTwoTabs(book);
    EXPECT_EQ(book.tabBar()->tabRect(0).size(), QSize(141, 24));
    EXPECT_EQ(book.tabBar()->tabRect(1).size(), QSize(141, 24));
    const QImage tabs = book.tabBar()->grab().toImage();
    // Counts exact matches, so pixels blended at the edges of letters don't count. The margin of 2
    // turns a tab of 141 by 24 into 137 by 20, which matters for the shadow: the tab's frame has
    // the same grey and would be counted with it.
    const auto count = [&](int tab, QColor colour) {
        const QRect place = book.tabBar()->tabRect(tab).adjusted(2, 2, -2, -2); // no border
        int found = 0;
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x)
                found += tabs.pixelColor(x, y) == colour;
        return found;
    };
    const QColor yellow(255, 255, 0), shadow(128, 128, 128),
        text = book.tabBar()->palette().color(QPalette::ButtonText);
    EXPECT_GT(count(0, yellow), 20);
    EXPECT_GT(count(0, shadow), 20);
    EXPECT_EQ(count(1, yellow), 0);
    EXPECT_GT(count(1, text), 20);
    EXPECT_GT(count(1, shadow), 0);
}

// The inactive captions keep the font the notebook has from its form, in
// whichever order the tab size and the active look are given.
TEST(Notebook, InactiveCaptionsKeepTheFormsFont)
{
    for (const bool sizeFirst : {true, false}) {
        QWidget form;
        QFont font = form.font();
        // 13 differs from the 16 of the active caption, so a tab bar that took over the active
        // font would show up in the check below.
        font.setPixelSize(13);
        form.setFont(font);
        auto *book = new TNotebook(&form);
        book->AddPage("&Glyph list", new QWidget);
        book->AddPage("&Paint editor", new QWidget);
        if (sizeFirst)
            book->SetTabSize(141, 24);
        book->SetActiveTabFont(gdi::clYellow, 16, true);
        if (!sizeFirst)
            book->SetTabSize(141, 24);
        form.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(book->tabBar()->font().pixelSize(), 13) << sizeFirst;
        EXPECT_EQ(book->tabBar()->tabRect(1).size(), QSize(141, 24)) << sizeFirst;
    }
}

// The notebook's frame, however often it is drawn, with the pixels of its
// style's own frame: over a gradient, with and without a clip, at one and
// two device pixels per pixel, and again once the palette changes.
TEST(Notebook, FrameHasTheStylesPixels)
{
    TNotebook book;
    book.AddPage("&Glyph list", new QWidget);
    // Off the origin, so a frame drawn without regard to its offset differs from the expected one.
    // It ends at 428 by 413, inside the 440 by 420 image.
    const QRect area(3, 22, 425, 391);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(&book);
    frame.rect = area;
    QPalette other = frame.palette;
    other.setColor(QPalette::Window, QColor(200, 180, 160));
    other.setColor(QPalette::Button, QColor(170, 190, 210));
    // Paints the frame with the given style on a fresh image. The image has ratio times as many
    // pixels but keeps its logical size, so the same coordinates serve 440 by 420 and 880 by 840.
    // A new QImage has undefined pixels, so the gradient must fill it whole, before the clip is
    // set.
    const auto draw = [&](const QStyle *style, qreal ratio, bool clipped) {
        QImage image(QSize(440, 420) * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 440, 420);
        gradient.setColorAt(0, QColor(30, 60, 90));
        gradient.setColorAt(1, QColor(250, 240, 200));
        painter.fillRect(QRect(0, 0, 440, 420), gradient);
        if (clipped)
            painter.setClipRegion(QRegion(0, 0, 440, 420) - QRegion(50, 100, 60, 250));
        style->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, &book);
        painter.end();
        return image;
    };
    // The list copies its palettes before the loop starts, so the third is the original one
    // although the body overwrites frame.palette. Coming back to it, and to ratio 1 in the inner
    // loop, would expose a frame kept from the other palette or ratio.
    for (const QPalette &palette : {frame.palette, other, frame.palette}) {
        frame.palette = palette;
        for (const qreal ratio : {1.0, 2.0, 1.0}) {
            for (const bool clipped : {false, true}) {
                const QImage expected = draw(QApplication::style(), ratio, clipped);
                for (int pass = 0; pass < 2; ++pass)
                    EXPECT_EQ(draw(book.style(), ratio, clipped), expected)
                        << "ratio " << ratio << " clipped " << clipped << " pass " << pass;
            }
        }
    }
}

// The overflow button shows the style's arrow for the way its bar runs,
// through every turn and on every bar.
TEST(DockBar, ExtensionArrowFollowsTheBarsOrientation)
{
    TDockSite site;
    TDockBar first(&site, opAllowSideDock);
    TDockBar second(&site, opAllowSideDock);
    const auto arrow = [](QStyle::StandardPixmap which) {
        return QApplication::style()->standardIcon(which).pixmap(16).toImage();
    };
    const auto shown = [](TDockBar &bar) {
        // This is the object name Qt gives a tool bar's own overflow button. Without such a button
        // the null image differs from the style's arrow, so the check fails and nothing is
        // dereferenced.
        auto *extension = bar.findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
        return extension ? extension->icon().pixmap(16).toImage() : QImage();
    };
    for (int round = 0; round < 2; ++round) {
        for (TDockBar *bar : {&first, &second}) {
            ASSERT_TRUE(bar->SetDockPosition(dkLeft));
            EXPECT_EQ(shown(*bar), arrow(QStyle::SP_ToolBarVerticalExtensionButton)) << round;
            ASSERT_TRUE(bar->SetDockPosition(dkTop));
            EXPECT_EQ(shown(*bar), arrow(QStyle::SP_ToolBarHorizontalExtensionButton)) << round;
        }
    }
}

// A bar made at an edge is docked there from the start; an edge its options
// forbid, or floating, gives the top.
TEST(DockBar, MadeAtAnEdge)
{
    TDockSite site;
    TDockBar left(&site, opAllowSideDock, dkLeft);
    TDockBar bottom(&site, 0, dkBottom);
    TDockBar forbidden(&site, 0, dkRight);
    // SetDockPosition can float a bar with these options, but the constructor doesn't accept
    // dkFloat and falls back to the top.
    TDockBar floating(&site, opAllowSideDock, dkFloat);
    EXPECT_EQ(left.DockPosition(), dkLeft);
    EXPECT_EQ(left.orientation(), Qt::Vertical);
    EXPECT_EQ(bottom.DockPosition(), dkBottom);
    EXPECT_EQ(forbidden.DockPosition(), dkTop);
    EXPECT_EQ(floating.DockPosition(), dkTop);
    EXPECT_EQ(floating.orientation(), Qt::Horizontal);
}

// Each tab of a given size sits in a grey frame of one pixel, the active
// one too.
// Focused, the tab bar rings the current tab in black and white, which
// stand out from the tab's face and from the grey frame.
TEST(Notebook, TheFocusedTabBarRingsTheCurrentTab)
{
    TNotebook book;
    ShowTwoTabs(book);
    // Qt gives keyboard focus to widgets of the active window, so the window comes first, and the
    // wait covers platforms that activate it late.
    QApplication::setActiveWindow(&book);
    book.tabBar()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(book.tabBar()->hasFocus(), 10000);
    const QImage focused = book.tabBar()->grab().toImage();
    book.tabBar()->clearFocus();
    QTRY_VERIFY_WITH_TIMEOUT(!book.tabBar()->hasFocus(), 10000);
    const QImage plain = book.tabBar()->grab().toImage();
    const QRect tab = book.tabBar()->tabRect(book.PageIndex());
    // Going down from here, row 0 is the grey frame, row 1 the black line of the ring and row 2
    // the white one.
    const QPoint middleTop(tab.center().x(), tab.top());
    EXPECT_EQ(focused.pixelColor(middleTop + QPoint(0, 1)), QColor(Qt::black));
    EXPECT_EQ(focused.pixelColor(middleTop + QPoint(0, 2)), QColor(Qt::white));
    EXPECT_GE(ContrastRatio(focused.pixelColor(middleTop + QPoint(0, 1)), plain.pixelColor(middleTop + QPoint(0, 1))),
              3.0);
    // With two pages, 1 minus the current index is the other one.
    const QRect other = book.tabBar()->tabRect(1 - book.PageIndex());
    EXPECT_EQ(focused.pixelColor(other.center().x(), other.top() + 1),
              plain.pixelColor(other.center().x(), other.top() + 1))
        << "only the current tab is ringed";
}

TEST(Notebook, TabsOfAGivenSizeHaveAGreyFrame)
{
    TNotebook book;
    ShowTwoTabs(book);
    const QImage tabs = book.tabBar()->grab().toImage();
    const QColor grey(128, 128, 128);
    for (int tab = 0; tab < 2; ++tab) {
        const QRect frame = book.tabBar()->tabRect(tab);
        // Each corner lies in a row and in a column and is counted twice, as the expected sum
        // does: 2 * 141 + 2 * 24 = 330 for 326 different pixels.
        int framed = 0;
        for (int x = frame.left(); x <= frame.right(); ++x)
            framed += (tabs.pixelColor(x, frame.top()) == grey) + (tabs.pixelColor(x, frame.bottom()) == grey);
        for (int y = frame.top(); y <= frame.bottom(); ++y)
            framed += (tabs.pixelColor(frame.left(), y) == grey) + (tabs.pixelColor(frame.right(), y) == grey);
        EXPECT_EQ(framed, 2 * frame.width() + 2 * frame.height()) << tab;
    }
}

} // namespace
