#pragma once
// Docking toolbars in the manner of oxDockBar: a QToolBar in a QMainWindow
// that serves as a page widget. The dock position is settable from code in
// the kit's order (0 float, 1 top, 2 bottom, 3 left, 4 right); positions the
// bar's options forbid are refused. Floating bars hide with their page and
// with its window, and come back with them.
#include "vcl/control.h"

#include <QMainWindow>
#include <QRect>
#include <QToolBar>
#include <string>

namespace vcl {

enum TDockPosition { dkFloat = 0, dkTop = 1, dkBottom = 2, dkLeft = 3, dkRight = 4 };

enum TDockOption : unsigned {
    opAllowSideDock = 1u << 0,
    opAutoHide = 1u << 1,
    opAutoSize = 1u << 2,
    opCaption = 1u << 3,
    opSizeable = 1u << 4,
};
using TDockOptions = unsigned;

class TDockBar;

// A page that docks toolbars around its client area (a QMainWindow living
// as a plain child widget).
class TDockSite : public TControl<QMainWindow> {
    Q_OBJECT
public:
    explicit TDockSite(QWidget *parent = nullptr);

    // The area between the docked bars; place the page's controls in it.
    QWidget *Client() const { return client_; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void ShowFloatingBars(bool show);

    QWidget *client_;
};

class TDockBar : public TControl<QToolBar> {
    Q_OBJECT
public:
    // Docked at an edge from the start: at the top unless the options
    // allow the edge given.
    TDockBar(TDockSite *site, TDockOptions options, TDockPosition edge = dkTop);
    ~TDockBar() override;

    std::string Caption() const;
    void SetCaption(const std::string &caption);
    TDockOptions Options() const { return options_; }

    TDockPosition DockPosition() const;
    // Returns false, changing nothing, for a value outside 0..4 and for a
    // side position without opAllowSideDock.
    bool SetDockPosition(int position);
    bool Allows(int position) const;

    // Where the bar goes when it floats (screen coordinates); the bar is
    // never smaller than its contents need.
    void SetFloatingBounds(int left, int top, int width, int height);

    // Adds a control at the end of the bar, or an empty gap of some pixels.
    void AddControl(QWidget *control);
    void AddGap(int pixels);

    // A floating bar hidden because its page was; the site shows it again.
    bool HiddenWithPage() const { return hiddenWithPage_; }

protected:
    // A floating bar is a window of its own; the keys typed while it is
    // active go on to the form, as if it had the keyboard.
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    friend class TDockSite;
    // false when the bar is docked.
    bool PassKeyToForm(QKeyEvent *event);
    void Float();
    void PlaceFloating();
    void Dock(Qt::ToolBarArea area);

    TDockSite *site_;
    TDockOptions options_;
    QRect floatingBounds_;
    bool hiddenWithPage_ = false;
    // Floated before its page was shown, so not yet placed on screen.
    bool cornerPending_ = false;
};

} // namespace vcl
