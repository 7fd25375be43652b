/*
 * Checks how a panel arranges its aligned children, how thick its bevels are and in which colours
 * they are drawn, and in which order its resize hooks run. Children are placed by the kind of edge
 * they take and not by creation order, inside whatever the bevels leave free. A hidden parent
 * arranges them when its pending resize is delivered.
 */
#include "tests/support/ascii_picture.h"
#include "vcl/panel.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

TEST(Align, ChildrenTakeTheirEdgesInTheClassLibrarysOrder)
{
    TPanel parent;
    // Without a bevel the children share the full 200 x 100.
    parent.SetBevelOuter(bvNone);
    parent.resize(200, 100);
    struct Case {
        TAlign align;
        QSize size;
        QRect expected;
    };
    // Created left, client, bottom, top: arranged top, bottom, left, right, client.
    const Case cases[] = {
        {alLeft, {30, 5}, QRect(0, 10, 30, 69)},
        {alClient, {1, 1}, QRect(30, 10, 125, 69)},
        {alBottom, {5, 21}, QRect(0, 79, 200, 21)},
        {alTop, {5, 10}, QRect(0, 0, 200, 10)},
        {alRight, {45, 5}, QRect(155, 10, 45, 69)},
    };
    std::vector<TPanel *> children;
    for (const Case &c : cases) {
        auto *child = new TPanel(&parent);
        // Sized before it is aligned, because alignment keeps one dimension: the height for top
        // and bottom, the width for left and right.
        child->resize(c.size);
        child->SetAlign(c.align);
        children.push_back(child);
    }
    // Top and bottom take the full width and leave 100 - 10 - 21 = 69 rows. Left and right then
    // leave 200 - 30 - 45 = 125 columns for the client child.
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ(children[i]->geometry(), cases[i].expected) << i;
    parent.resize(300, 100); // hidden: arranged when the resize is delivered
    SendPendingResizes(&parent);
    // The extra 100 columns all go to the client child: 300 - 30 - 45 = 225.
    EXPECT_EQ(children[1]->geometry(), QRect(30, 10, 225, 69));
}

TEST(Align, AlignedChildrenSitInsideThePanelsBevels)
{
    TPanel parent;
    parent.SetBevelInner(bvLowered); // and the raised outer bevel
    parent.resize(50, 40);
    auto *child = new TPanel(&parent);
    child->SetAlign(alClient);
    // Two bevels of one pixel take 2 from each side: 50 - 4 = 46 and 40 - 4 = 36.
    EXPECT_EQ(child->geometry(), QRect(2, 2, 46, 36));
}

class ResizingPanel : public TCustomPanel {
public:
    std::vector<std::string> calls;

protected:
    void Resize() override { calls.push_back("Resize"); }
};

TEST(Panel, ResizeRunsBeforeTheResizeEvent)
{
    ResizingPanel panel;
    panel.OnResize = [&](TObject *sender) {
        EXPECT_EQ(sender, &panel);
        panel.calls.push_back("OnResize");
    };
    panel.resize(30, 30);
    panel.show();
    // The size was set while the panel was hidden, and one pair of calls must result: the class's
    // own Resize first, then the owner's handler.
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"Resize", "OnResize"}));
}

TEST(Panel, DrawsItsBevelsAsOnePixelEdges)
{
    TPanel panel;
    panel.SetBevelOuter(bvRaised);
    panel.SetBevelInner(bvLowered);
    panel.SetColor(gdi::clSilver);
    panel.resize(6, 5);
    // The raised outer edge is white at top and left and dark at bottom and right, and the lowered
    // inner edge is the reverse. The shared corners take the bottom and right colour, and 6 x 5
    // leaves a face of 2 x 1.
    const QImage shown = panel.grab().toImage();
    EXPECT_PICTURE(support::Ascii(shown, QRect(0, 0, 6, 5),
                                  {{'w', gdi::clWhite}, {'d', gdi::ColorToRGB(gdi::clBtnShadow)}, {'.', gdi::clSilver}}),
                   "wwwwwd\n"
                   "wdddwd\n"
                   "wd..wd\n"
                   "wwwwwd\n"
                   "dddddd");
}

} // namespace
