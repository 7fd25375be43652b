#pragma once
// A two-pane splitter on QSplitter. Position is the size of the first pane,
// kept while the splitter is hidden or not yet laid out. When a move gives
// the second pane more room, it has its new size before the first pane's
// controls lay themselves out, so what they draw into the second pane (the
// painter its preview) fills it.
#include "vcl/control.h"
#include "platform/gdi/color.h"

#include <QColor>
#include <QSplitter>
#include <optional>

namespace vcl {

class TSplitter : public TControl<QSplitter> {
    Q_OBJECT
public:
    // Vertical: the panes lie one above the other.
    explicit TSplitter(Qt::Orientation orientation, QWidget *parent = nullptr);

    // The two panes; their children use Align (alClient) to fill them.
    QWidget *Section1() const { return section1_; }
    QWidget *Section2() const { return section2_; }

    int Position() const { return position_; }
    void SetPosition(int position);
    void SetBarColor(gdi::TColor color);
    const std::optional<QColor> &BarColor() const { return barColor_; }

    TNotifyEvent OnMoved;

protected:
    void resizeEvent(QResizeEvent *event) override;
    QSplitterHandle *createHandle() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class SplitterBar;
    void ApplyPosition();
    // Puts the watch on the first pane ahead of its controls' own.
    void WatchFirstPane();
    void GrowSecondPaneFirst();

    QWidget *section1_;
    QWidget *section2_;
    int position_ = 0;
    std::optional<QColor> barColor_;
};

} // namespace vcl
