// A form's place: the frame's corner read as it was set, and a title bar
// that would be on no screen brought back onto the nearest one.
#include "vcl/form.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>
#include <vector>

using namespace vcl;

namespace {

// One row of a placement table: corner is the requested top left of the title bar, and placed is
// where it must end up.
struct PlaceCase {
    const char *name;
    QPoint corner;
    QPoint placed;
};

// One 1024 x 768 screen; a title bar 432 x 20.
TEST(TitleBarOnScreens, ATitleBarOnNoScreenGoesToTheNearestPlaceThatShowsItWhole)
{
    const std::vector<QRect> screen = {QRect(0, 0, 1024, 768)};
    const QSize titleBar(432, 20);
    // One visible pixel is enough to leave the bar alone: at x = -431 its last column is at 0,
    // while at -432 nothing shows and it moves to 0. A moved bar is shown whole, so the largest
    // corner is 1024 - 432 = 592 across and 768 - 20 = 748 down. An axis that already fits keeps
    // its value, as 50 does in the wholly-off rows.
    const PlaceCase cases[] = {
        {"inside", {100, 200}, {100, 200}},
        {"at the corner", {0, 0}, {0, 0}},
        {"partly off to the left", {-431, 50}, {-431, 50}},
        {"partly off to the right", {1023, 50}, {1023, 50}},
        {"partly off the top", {50, -19}, {50, -19}},
        {"only the bottom row left", {50, 767}, {50, 767}},
        {"negative, still partly shown", {-100, -10}, {-100, -10}},
        {"wholly off to the left", {-432, 50}, {0, 50}},
        {"wholly off to the right", {1024, 50}, {592, 50}},
        {"wholly off the top", {50, -20}, {50, 0}},
        {"wholly off the bottom", {50, 768}, {50, 748}},
        {"far off up and left", {-5000, -3000}, {0, 0}},
        {"far off down and right", {30000, 30000}, {592, 748}},
    };
    for (const PlaceCase &c : cases)
        EXPECT_EQ(TitleBarOnScreens(c.corner, titleBar, screen), c.placed) << c.name;
}

TEST(TitleBarOnScreens, TwoScreensOneBesideTheOther)
{
    // The second screen is shorter and sits to the right of the first.
    const std::vector<QRect> screens = {QRect(0, 0, 1024, 768), QRect(1024, 0, 800, 600)};
    const QSize titleBar(432, 20);
    // The nearest screen is the one needing the smallest move. From (1500, 650) the second needs
    // 108 left and 70 up, to 1024 + 800 - 432 = 1392 and 600 - 20 = 580, whereas the first would
    // need 908 left.
    const PlaceCase cases[] = {
        {"on the second screen", {1300, 100}, {1300, 100}},
        {"across both", {800, 100}, {800, 100}},
        {"below the second, beside the first", {1500, 650}, {1392, 580}},
        {"right of the second", {1900, 100}, {1392, 100}},
        {"left of the first", {-600, 100}, {0, 100}},
        {"below the first", {200, 900}, {200, 748}},
    };
    for (const PlaceCase &c : cases)
        EXPECT_EQ(TitleBarOnScreens(c.corner, titleBar, screens), c.placed) << c.name;
}

TEST(TitleBarOnScreens, AScreenNarrowerThanTheTitleBarTakesItAtItsLeftEdge)
{
    // Aligning the right edges would give 400 - 432 = -32, left of the screen's edge at 100, so
    // the left edge takes precedence and the start of the title bar stays in view.
    const std::vector<QRect> screen = {QRect(100, 50, 300, 200)};
    EXPECT_EQ(TitleBarOnScreens({900, 20}, QSize(432, 20), screen), QPoint(100, 50));
    EXPECT_EQ(TitleBarOnScreens({900, 20}, QSize(432, 20), {}), QPoint(900, 20)) << "no screens: kept";
}

TEST(FormPlace, ThePlaceSetBeforeShowIsReadBackAfterShowAndAfterHide)
{
    TForm form;
    form.SetClientSize(300, 200);
    form.SetPlace(40, 30);
    form.show();
    EXPECT_EQ(form.Left(), 40);
    EXPECT_EQ(form.Top(), 30);
    form.SetOuterWidth(250);
    EXPECT_EQ(QPoint(form.Left(), form.Top()), QPoint(40, 30)) << "a resize keeps the corner";
    form.hide();
    EXPECT_EQ(QPoint(form.Left(), form.Top()), QPoint(40, 30));
}

TEST(FormPlace, AFormWhoseTitleBarIsOnNoScreenOpensOnTheNearestOne)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    TForm form;
    form.SetClientSize(300, 200);
    // QRect::right() is the last column inside the area, so this corner is well past the screen,
    // while the height is already valid and must be kept.
    form.SetPlace(available.right() + 500, available.top() + 10);
    form.show();
    // The 1 turns the inclusive right() into the edge itself. The outer width is used because the
    // frame has to fit as well as the client area.
    EXPECT_EQ(form.Left(), available.right() + 1 - form.OuterWidth());
    EXPECT_EQ(form.Top(), available.top() + 10);
    form.hide();

    // The same form is placed again while hidden, so the correction made at the first showing must
    // not carry over to the next.
    form.SetPlace(-20, available.top() + 10);
    form.show();
    EXPECT_EQ(form.Left(), -20) << "a partly shown title bar stays where it is";
    form.hide();
}

} // namespace
