#pragma once
// Group boxes, radio buttons and edit boxes of the dialogs.
#include "vcl/control.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <string>

namespace vcl {

class TGroupBox : public TControl<QGroupBox> {
    Q_OBJECT
public:
    explicit TGroupBox(QWidget *parent = nullptr);
    std::string Caption() const;
    void SetCaption(const std::string &caption);
};

// Radio buttons of one parent are exclusive.
class TRadioButton : public TControl<QRadioButton> {
    Q_OBJECT
public:
    explicit TRadioButton(QWidget *parent = nullptr);
    std::string Caption() const;
    void SetCaption(const std::string &caption);
    bool Checked() const { return isChecked(); }
    // Among several radio buttons of one parent, Qt ignores unchecking the checked one; checking
    // another is what clears it.
    void SetChecked(bool checked) { setChecked(checked); }

    TNotifyEvent OnClick;
};

class TEdit : public TControl<QLineEdit> {
    Q_OBJECT
public:
    explicit TEdit(QWidget *parent = nullptr);
    std::string Text() const { return text().toStdString(); }

    TNotifyEvent OnChange;
};

} // namespace vcl
