/*
 * Supplies Qt's accessibility layer with interfaces for the VCL controls, through a factory that
 * picks one by the object's actual type. Grids share one list interface: it reads an Entries
 * adapter over the control and hands out a small interface for each entry on demand. Entries keep
 * only an index and a pointer back to their list, so every answer is read from the live control.
 * Pictures, speed buttons, toolbars and status labels get thin wrappers over Qt's widget
 * interface. InstallAccessibility has to run before the factory can take part; the Announce
 * functions then send events as the current entry or a colour choice moves.
 */
#include "vcl/accessible.h"
#include "vcl/buttons.h"
#include "vcl/colorgrid.h"
#include "vcl/dockbar.h"
#include "vcl/drawgrid.h"
#include "vcl/image.h"
#include "vcl/label.h"
#include "vcl/paintbox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>
#include <map>
#include <memory>

namespace vcl {

namespace {

// A dynamic property links SetStatusText, which sets it, to Factory, which reads it. A label
// without it gives an invalid variant, which reads as false.
const char *const kStatusTextProperty = "vclStatusText";

// What a list control tells of its entries.
class Entries {
public:
    // Virtual because ListAccessible owns its adapter through a pointer to this base.
    virtual ~Entries() = default;
    virtual int Count() const = 0;
    // Callers check the index against Count() first, so implementations need not handle an entry
    // out of range.
    virtual QString Name(int entry) const = 0;
    virtual QString Description(int) const { return {}; }
    // In the control's own coordinates.
    virtual QRect Rect(int entry) const = 0;
    // The entry the keyboard is on, or -1.
    virtual int Current() const = 0;
    // Enough for a control whose selection is its current entry; one that keeps them apart
    // overrides this.
    virtual bool Selected(int entry) const { return entry == Current(); }
};

class GridEntries : public Entries {
public:
    explicit GridEntries(TDrawGrid *grid) : grid_(grid) {}
    int Count() const override { return grid_ ? grid_->EntryCount() : 0; }
    QString Name(int entry) const override
    {
        return grid_ ? QString::fromStdString(grid_->EntryName(entry)) : QString();
    }
    QRect Rect(int entry) const override
    {
        if (!grid_)
            return {};
        const TGridCoord cell = grid_->CellOfEntry(entry);
        const gdi::TRect r = grid_->CellRect(cell.X, cell.Y);
        // The cell's right and bottom edges are exclusive while QRect's corner points are
        // inclusive, hence the - 1: Left 10 and Right 74 give columns 10 to 73, a width of 64. The
        // cell is in viewport coordinates, so it is then moved by the viewport's offset inside the
        // grid.
        return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1))
            .translated(grid_->viewport()->mapTo(grid_, QPoint(0, 0)));
    }
    int Current() const override { return grid_ ? grid_->EntryAt(grid_->Col(), grid_->Row()) : -1; }

private:
    // Goes null when the grid is destroyed, after which the adapter reports no entries instead of
    // reaching into a dead widget.
    QPointer<TDrawGrid> grid_;
};

class ColorEntries : public Entries {
public:
    explicit ColorEntries(TColorGrid *grid) : grid_(grid) {}
    int Count() const override { return grid_ ? 16 : 0; }
    QString Name(int entry) const override { return QString::fromLatin1(TColorGrid::ColorName(entry)); }
    QString Description(int entry) const override
    {
        if (!grid_)
            return {};
        const bool drawing = entry == grid_->ForegroundIndex();
        const bool background = entry == grid_->BackgroundIndex();
        // Both choices can rest on one colour, so this case is tested before the single ones.
        if (drawing && background)
            return QStringLiteral("drawing and background colour");
        if (drawing)
            return QStringLiteral("drawing colour");
        return background ? QStringLiteral("background colour") : QString();
    }
    QRect Rect(int entry) const override { return grid_ ? grid_->CellRect(entry) : QRect(); }
    int Current() const override { return grid_ ? grid_->FocusIndex() : -1; }
    // Up to two entries are selected at once, the drawing and the background colour, and neither
    // has to be the one with the focus mark.
    bool Selected(int entry) const override
    {
        return grid_ && (entry == grid_->ForegroundIndex() || entry == grid_->BackgroundIndex());
    }

private:
    QPointer<TColorGrid> grid_;
};

class ListAccessible;

// One entry of a list; it has no object of its own.
class EntryAccessible : public QAccessibleInterface {
public:
    EntryAccessible(ListAccessible *list, int index) : list_(list), index_(index) {}

    bool isValid() const override;
    // With no QObject behind it, an entry can't be found by object; it is registered by hand in
    // ListAccessible::child and reached by its id.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;

    int Index() const { return index_; }
    // Called by the list as it goes away; from then on the entry is invalid and answers with empty
    // values.
    void Forget() { list_ = nullptr; }

private:
    ListAccessible *list_;
    int index_;
};

class ListAccessible : public QAccessibleWidget {
public:
    ListAccessible(QWidget *widget, std::unique_ptr<Entries> entries)
        : QAccessibleWidget(widget, QAccessible::List), entries_(std::move(entries))
    {
    }
    // Qt's registry owns the entries, not children_, so they are removed here by id. An id may no
    // longer resolve, hence the null check. Each entry is cut off from the list before it is
    // deleted.
    ~ListAccessible() override
    {
        for (const auto &[index, id] : children_) {
            if (auto *entry = static_cast<EntryAccessible *>(QAccessible::accessibleInterface(id)))
                entry->Forget();
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    const Entries &List() const { return *entries_; }
    QWidget *Control() const { return widget(); }

    int childCount() const override { return entries_->Count(); }
    QAccessibleInterface *child(int index) const override
    {
        // Also catches the -1 that Current() gives when there is no current entry, so callers can
        // pass it straight on.
        if (index < 0 || index >= entries_->Count())
            return nullptr;
        const auto found = children_.find(index);
        if (found != children_.end())
            return QAccessible::accessibleInterface(found->second);
        // Made on first request and then reused, so an entry keeps one identity for a screen
        // reader. The const_cast and the mutable map are needed because Qt's child() is const.
        auto *entry = new EntryAccessible(const_cast<ListAccessible *>(this), index);
        children_[index] = QAccessible::registerAccessibleInterface(entry);
        return entry;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Looks only among entries already handed out by child(); no other interface can belong to
        // this list.
        for (const auto &[index, id] : children_)
            if (QAccessible::accessibleInterface(id) == child)
                return index;
        return -1;
    }
    QAccessibleInterface *focusChild() const override
    {
        return widget()->hasFocus() ? child(entries_->Current()) : nullptr;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // Qt passes screen coordinates, while Rect() works in the control's own.
        const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
        for (int index = 0; index < entries_->Count(); ++index)
            if (entries_->Rect(index).contains(at))
                return child(index);
        return nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        // A description set on the widget itself wins; the current entry's name only fills an
        // empty one.
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Description && text.isEmpty()) {
            // The colours chosen, or the entry the keyboard is on.
            const int current = entries_->Current();
            if (current >= 0 && current < entries_->Count())
                text = entries_->Name(current);
        }
        return text;
    }

private:
    std::unique_ptr<Entries> entries_;
    mutable std::map<int, QAccessible::Id> children_;
};

bool EntryAccessible::isValid() const
{
    // The count is compared on each call because entries outlive changes of the list: when 12
    // entries shrink to 5, the interface for index 9 turns invalid, and it is valid again once the
    // list grows back past it.
    return list_ && list_->isValid() && index_ < list_->List().Count();
}

QWindow *EntryAccessible::window() const
{
    return list_ ? list_->window() : nullptr;
}

QAccessibleInterface *EntryAccessible::parent() const
{
    return list_;
}

QString EntryAccessible::text(QAccessible::Text t) const
{
    if (!isValid())
        return {};
    switch (t) {
    case QAccessible::Name: return list_->List().Name(index_);
    case QAccessible::Description: return list_->List().Description(index_);
    default: return {};
    }
}

QRect EntryAccessible::rect() const
{
    if (!isValid())
        return {};
    const QRect local = list_->List().Rect(index_);
    // Only the corner is mapped to the screen; the size carries over unchanged.
    return QRect(list_->Control()->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::State EntryAccessible::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.selectable = true;
    state.focusable = true;
    state.selected = list_->List().Selected(index_);
    // The entry counts as focused only while the control holds the keyboard focus, though it may
    // stay selected without it.
    state.focused = list_->Control()->hasFocus() && index_ == list_->List().Current();
    return state;
}

// A picture: its size is the picture's, its description says it.
class PictureAccessible : public QAccessibleWidget, public QAccessibleImageInterface {
public:
    explicit PictureAccessible(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: the image base lies at another address than the widget base, and the
        // caller takes the void pointer as it comes.
        if (type == QAccessible::ImageInterface)
            return static_cast<QAccessibleImageInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        // A picture of 32 by 16 with no description of its own reads "32 x 16 pixels".
        // imageDescription() comes through here too, so both give the same words.
        if (t == QAccessible::Description && text.isEmpty())
            text = QStringLiteral("%1 x %2 pixels").arg(imageSize().width()).arg(imageSize().height());
        return text;
    }
    QString imageDescription() const override { return text(QAccessible::Description); }
    QSize imageSize() const override
    {
        // An image reports its picture's size, however large the control is; a paint box has no
        // picture and reports the widget's size.
        if (const auto *image = qobject_cast<const TImage *>(widget()))
            return QSize(image->Picture().Width(), image->Picture().Height());
        return widget()->size();
    }
    QPoint imagePosition() const override { return widget()->mapToGlobal(QPoint(0, 0)); }
};

// A speed button: a radio button in a one-of group, a toggle (check box)
// where it stays down on its own, else a push button; the role follows the
// group, since the interface outlives changes of it. Named by its hint
// where it has no caption.
class SpeedButtonAccessible : public QAccessibleWidget {
public:
    explicit SpeedButtonAccessible(QAbstractButton *button) : QAccessibleWidget(button, QAccessible::Button) {}

    QAccessible::Role role() const override
    {
        // Worked out on each call from what TSpeedButton::JoinGroup and SetAllowAllUp set. Group
        // index 0 leaves the button uncheckable, so a push button; a group that allows all up
        // clears autoExclusive, so a check box; otherwise a radio button.
        if (!Button()->isCheckable())
            return QAccessible::Button;
        return Button()->autoExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
    }
    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty())
            text = Button()->text().isEmpty() ? Button()->toolTip() : Button()->text();
        return text;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = Button()->isCheckable();
        state.checked = Button()->isChecked();
        state.pressed = Button()->isDown();
        return state;
    }
    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        // click() emits clicked as the mouse would, so the group is updated and OnClick raised by
        // the same path.
        if (action == pressAction() && Button()->isEnabled())
            Button()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    // The cast holds because Factory makes this interface only for a TSpeedButton.
    QAbstractButton *Button() const { return static_cast<QAbstractButton *>(widget()); }
};

// A toolbar named by its accessible name, else by its caption, whichever
// the form gave last.
class ToolBarAccessible : public QAccessibleWidget {
public:
    explicit ToolBarAccessible(QWidget *bar) : QAccessibleWidget(bar, QAccessible::ToolBar) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return widget()->accessibleName().isEmpty() ? widget()->windowTitle() : widget()->accessibleName();
        return QAccessibleWidget::text(t);
    }
};

class StatusTextAccessible : public QAccessibleWidget {
public:
    explicit StatusTextAccessible(QLabel *label) : QAccessibleWidget(label, QAccessible::StatusBar) {}
    QString text(QAccessible::Text t) const override
    {
        // The label's current text is given as both name and value, ahead of any accessible name
        // set on it.
        if (t == QAccessible::Name || t == QAccessible::Value)
            return static_cast<QLabel *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

// The class name Qt passes is ignored; qobject_cast decides, so derived classes are matched too.
// Returning null leaves the object to Qt's other factories, as for a plain label.
QAccessibleInterface *Factory(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (auto *grid = qobject_cast<TDrawGrid *>(object))
        return new ListAccessible(grid, std::make_unique<GridEntries>(grid));
    if (auto *colors = qobject_cast<TColorGrid *>(object))
        return new ListAccessible(colors, std::make_unique<ColorEntries>(colors));
    if (qobject_cast<TImage *>(object) || qobject_cast<TPaintBox *>(object))
        return new PictureAccessible(static_cast<QWidget *>(object));
    if (auto *button = qobject_cast<TSpeedButton *>(object))
        return new SpeedButtonAccessible(button);
    if (auto *bar = qobject_cast<TDockBar *>(object))
        return new ToolBarAccessible(bar);
    if (auto *label = qobject_cast<QLabel *>(object)) {
        if (label->property(kStatusTextProperty).toBool())
            return new StatusTextAccessible(label);
    }
    return nullptr;
}

void AnnounceEntry(QWidget *list)
{
    // With no assistive client listening, this returns before any interface is created.
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(list);
    auto *entries = dynamic_cast<ListAccessible *>(iface);
    if (!entries)
        return;
    const int current = entries->List().Current();
    QAccessibleInterface *entry = entries->child(current);
    if (!entry)
        return;
    // Built from the interface, since the entry has no object to name in the event.
    QAccessibleEvent selection(entry, QAccessible::Selection);
    QAccessible::updateAccessibility(&selection);
    if (list->hasFocus()) {
        QAccessibleEvent focus(entry, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

} // namespace

void InstallAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    // Further calls do nothing, so each form can call this without checking.
    installed = true;
    QAccessible::installFactory(Factory);
}

void SetStatusText(QWidget *label)
{
    // Set before the old interface is dropped, since Factory reads it when the next one is made.
    label->setProperty(kStatusTextProperty, true);
    // An interface made for it already is the plain label's: the next one
    // asked for is the status text's.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(label))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void AnnounceCurrentEntry(TDrawGrid *grid)
{
    AnnounceEntry(grid);
}

void AnnounceColorChange(TColorGrid *grid)
{
    AnnounceEntry(grid);
    // The grid's own description follows its current colour, so the grid is announced as well as
    // the entry.
    if (QAccessible::isActive()) {
        QAccessibleEvent description(grid, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&description);
    }
}

} // namespace vcl
