#pragma once
// The tabbed notebook on QTabWidget. Every page is kept at the size of the
// shown one, so the controls of hidden pages have their real geometry. Tab
// captions are drawn with a shadow; the focused tab bar marks the current tab
// with the focus ring. Ctrl+PgDn and Ctrl+PgUp turn to the next and previous
// page from anywhere in the notebook's window.
#include "vcl/control.h"
#include "platform/gdi/color.h"

#include <QTabWidget>
#include <functional>
#include <string>

namespace vcl {

class CaptionTabBar;

class TNotebook : public TControl<QTabWidget> {
    Q_OBJECT
public:
    explicit TNotebook(QWidget *parent = nullptr);

    // Adds a page (the notebook owns it); returns its index.
    int AddPage(const std::string &caption, QWidget *page);
    // The parent every page gets: a page made with it already inherits the
    // notebook's font and palette, and is not restyled once it is added.
    QWidget *PageParent() const { return stack_; }
    QWidget *Page(int index) const { return widget(index); }
    int PageCount() const { return count(); }

    int PageIndex() const { return currentIndex(); }
    // An index that names no page is ignored.
    void SetPageIndex(int index);

    // Tab size in pixels, and the look of the active tab's caption.
    void SetTabSize(int width, int height);
    void SetActiveTabFont(gdi::TColor color, int pixelSize, bool bold);

    // Gets the index of the page about to be shown.
    std::function<void(TObject *Sender, int index)> OnPageChange;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void UpdateTabStyle();
    void SizeAllPages();
    void SizePage(QWidget *page);

    CaptionTabBar *tabs_;
    QWidget *stack_;
    int tabWidth_ = 0;
    int tabHeight_ = 0;
    // The page area at the last sizing of a page.
    QRect pageArea_;
};

} // namespace vcl
