#pragma once
// The class library's list box on QListWidget. Its items are an
// rtl::TStringList kept in step with the widget both ways: changing the list
// updates the widget at once.
#include "vcl/control.h"
#include "platform/rtl/stringlist.h"

#include <QListWidget>
#include <string>
#include <vector>

namespace vcl {

class TListBox : public TControl<QListWidget> {
    Q_OBJECT
public:
    explicit TListBox(QWidget *parent = nullptr);
    ~TListBox() override;

    rtl::TStringList &Items() { return items_; }
    const rtl::TStringList &Items() const { return items_; }
    // Items().Clear() and Items().Add of each line, the widget following
    // once at the end rather than after every line.
    void SetLines(const std::vector<std::string> &lines);

    // The selected line, -1 for none. A change of the items keeps it on its
    // text; removing or replacing the selected text clears it.
    int ItemIndex() const;
    void SetItemIndex(int index);
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height);
    void SetBorderNone(bool none);

    TNotifyEvent OnClick;

private:
    void ShowItems();
    QListWidgetItem *NewItem(const std::string &text) const;

    rtl::TStringList items_;
    int changeToken_ = 0;
    bool filling_ = false;
    int itemHeight_ = 16;
};

// Gives every line of a list widget the height.
void SetLineHeights(QListWidget *list, int height);

} // namespace vcl
