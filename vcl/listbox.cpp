/*
 * Mirrors a string list in a QListWidget. Changes of items_ arrive at ShowItems through the
 * handler set in the constructor; it updates the lines and carries the selection along. SetLines
 * holds ShowItems off with filling_ while it fills the list.
 */
#include "vcl/listbox.h"

namespace vcl {

void SetLineHeights(QListWidget *list, int height)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setSizeHint(QSize(0, height));
}

TListBox::TListBox(QWidget *parent) : TControl<QListWidget>(parent)
{
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    changeToken_ = items_.AddChangeHandler([this] { ShowItems(); });
    // Raised by the mouse click only; SetItemIndex from code does not call OnClick.
    connect(this, &QListWidget::itemClicked, this, [this] {
        RaiseEvent(OnClick, this);
    });
}

TListBox::~TListBox()
{
    items_.RemoveChangeHandler(changeToken_);
}

int TListBox::ItemIndex() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

QListWidgetItem *TListBox::NewItem(const std::string &text) const
{
    auto *line = new QListWidgetItem(QString::fromStdString(text));
    line->setSizeHint(QSize(0, itemHeight_));
    return line;
}

void TListBox::SetLines(const std::vector<std::string> &lines)
{
    // A line the list refuses leaves the widget showing what it took.
    struct Fill {
        TListBox &box;
        ~Fill()
        {
            // Must be cleared first, or ShowItems would return at once.
            box.filling_ = false;
            box.ShowItems();
        }
    } fill{*this};
    filling_ = true;
    items_.Clear();
    for (const std::string &line : lines)
        items_.Add(line);
}

// Replaces only the lines between the unchanged start and end of the list,
// as the original's list box deleted and inserted lines one by one.
void TListBox::ShowItems()
{
    if (filling_)
        return;
    const int oldCount = count();
    const int newCount = items_.Count();
    const auto same = [this](int oldIndex, int newIndex) {
        return item(oldIndex)->text() == QString::fromStdString(items_[newIndex]);
    };
    int prefix = 0;
    while (prefix < oldCount && prefix < newCount && same(prefix, prefix))
        ++prefix;
    int suffix = 0;
    // The bounds keep a line from counting in both prefix and suffix: "a, a" becoming "a" gives
    // prefix 1, suffix 0 and one line removed.
    while (suffix < oldCount - prefix && suffix < newCount - prefix &&
           same(oldCount - 1 - suffix, newCount - 1 - suffix))
        ++suffix;
    const int removed = oldCount - prefix - suffix;
    const int added = newCount - prefix - suffix;
    // Read before any line goes, because the widget moves its own selection when the selected line
    // is taken out.
    int selected = ItemIndex();
    // takeItem hands over the ownership, so the line is deleted here.
    for (int i = 0; i < removed; ++i)
        delete takeItem(prefix);
    for (int i = 0; i < added; ++i)
        insertItem(prefix + i, NewItem(items_[prefix + i]));
    // From "a, b, c" to "a, x, y, c" prefix is 1, removed 1 and added 2: a selected "c" moves from
    // 2 to 3, a selected "b" becomes -1.
    if (selected >= prefix + removed)
        selected += added - removed;
    else if (selected >= prefix)
        selected = -1;
    SetItemIndex(selected);
}

void TListBox::SetItemIndex(int index)
{
    if (index >= 0 && index < count()) {
        setCurrentRow(index);
        return;
    }
    clearSelection();
    // The current item is kept apart from the selection, so both are reset.
    setCurrentItem(nullptr);
}

void TListBox::SetItemHeight(int height)
{
    // Kept for lines NewItem makes later; the call below changes those already there.
    itemHeight_ = height;
    SetLineHeights(this, height);
}

void TListBox::SetBorderNone(bool none)
{
    setFrameShape(none ? QFrame::NoFrame : QFrame::StyledPanel);
}

} // namespace vcl
