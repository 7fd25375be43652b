#pragma once
// The class library's modal form on QDialog. ModalResult keeps the original's
// values; setting it ends the modal run once the running handler returns, as
// the original's message loop did. Enter clicks the focused button, else the
// visible default button; Esc clicks the visible cancel button, else cancels
// unless the form swallows Esc; the close box cancels. A form calls its own
// FormCreate at the end of its constructor.
#include "vcl/application.h"
#include "vcl/control.h"

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vcl {

class FrameWatch;

class TForm : public TControl<QDialog> {
    Q_OBJECT
public:
    explicit TForm(QWidget *owner = nullptr);
    ~TForm() override;

    std::string Caption() const;
    void SetCaption(const std::string &caption);

    // Runs the form modally; returns the modal result that ended the run.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return modalResult_; }
    // mrNone keeps the run going; any other value ends it after the current
    // event has been handled.
    void SetModalResult(TModalResult result);
    bool InModalRun() const { return inModalRun_; }

    // false: Esc does nothing when no cancel button takes it.
    void SetEscapeCancels(bool cancels) { escapeCancels_ = cancels; }

    // A dialog border: the client size is the window's fixed size.
    void SetClientSize(int width, int height);
    // The width of the window with its frame where a window manager draws
    // one, else the widget's width. A fixed width stays fixed at the new one.
    int OuterWidth() const;
    void SetOuterWidth(int width);

    // A form's Left and Top are its frame's outer top-left where a window
    // manager draws a frame, else the widget's own; read and set alike. A
    // shown form reads where the window system has it.
    int Left() const { return Place().x(); }
    int Top() const { return Place().y(); }
    QPoint Place() const;
    void SetLeft(int left) { SetPlace(left, Top()); }
    void SetTop(int top) { SetPlace(Left(), top); }
    void SetPlace(int left, int top);

protected:
    // The form's events. Each runs Guarded: an error ends only that handler.
    // FormShow and FormHide run on the program's own show and hide, not on
    // minimise and restore.
    virtual void FormShow() {}
    virtual void FormActivate() {}
    virtual void FormResize() {}
    virtual void FormHide() {}

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

public:
    void reject() override;
    void setVisible(bool visible) override;

private:
    void EndRunIfResultSet();
    bool FixedWidth() const;
    void KeepFrameAt(QPoint corner);
    void KeepPlaceOnceFramed();
    // The place asked for while the window is not yet framed there, else
    // where it is.
    QPoint PlaceToKeep() const;
    // Whether the window manager's frame is known.
    bool Framed() const;
    void MoveTitleBarOntoScreens();

    TModalResult modalResult_ = mrNone;
    bool inModalRun_ = false;
    bool escapeCancels_ = true;
    std::optional<QPoint> placeToKeep_;
    std::optional<QPoint> askedPlace_; // the last place set
    std::optional<QPoint> placeWhenHidden_;
    int placeRequests_ = 0;
    std::unique_ptr<FrameWatch> frameWatch_;
};

// Where a frame with its top-left at corner belongs so that its title bar,
// the strip of titleBar's size along its top, can be reached: corner itself
// while any part of that strip lies on one of screens (their available
// areas), else the nearest corner that puts the whole strip (as much as
// fits) on the screen nearest to it. No screens: corner.
QPoint TitleBarOnScreens(QPoint corner, QSize titleBar, const std::vector<QRect> &screens);

} // namespace vcl
