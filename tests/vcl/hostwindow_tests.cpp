// The host's window: none offscreen, and the centring over one.
#include "vcl/hostwindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(HostWindow, NoneWithoutAnX11WindowManager)
{
    EXPECT_FALSE(vcl::FindHostWindow().has_value());
    QWidget window;
    window.resize(200, 100);
    window.move(17, 23);
    // With no host found, the window keeps its position and gets no transient parent.
    vcl::ShowAsGuestOfHost(&window, true);
    EXPECT_EQ(window.pos(), QPoint(17, 23));
    EXPECT_EQ(window.windowHandle() ? window.windowHandle()->transientParent() : nullptr, nullptr);
}

TEST(HostWindow, CentresOverTheHostWithinTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.resize(200, 100);
    struct Case {
        QRect host;
        QPoint expected;
    };
    // Centring adds half the difference in size: 100 + (400 - 200) / 2 = 200 across and 100 + (300
    // - 100) / 2 = 200 down. In the last case the window's far edges meet the area's;
    // QRect::right() is left + width - 1, hence the + 1.
    const Case cases[] = {
        {QRect(area.left() + 100, area.top() + 100, 400, 300), QPoint(area.left() + 200, area.top() + 200)},
        // Partly off the screen: the window stays on it.
        {QRect(area.left() - 300, area.top() - 300, 400, 300), area.topLeft()},
        {QRect(area.right() - 50, area.bottom() - 40, 400, 300),
         QPoint(area.right() + 1 - 200, area.bottom() + 1 - 100)},
    };
    for (const Case &c : cases) {
        vcl::CentreOver(&window, vcl::HostWindow{1, c.host});
        EXPECT_EQ(window.pos(), c.expected) << c.host.x() << "," << c.host.y();
    }
    // An empty host rectangle gives nothing to centre over, so the window must stay at this
    // position, which differs from the last case's.
    window.move(5, 6);
    vcl::CentreOver(&window, vcl::HostWindow{1, QRect()});
    EXPECT_EQ(window.pos(), QPoint(5, 6));
}

} // namespace
