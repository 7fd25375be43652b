/*
 * Converts captions between std::string and QString as UTF-8 and passes Qt's signals on as OnClick
 * and OnChange.
 */
#include "vcl/choices.h"

namespace vcl {

TGroupBox::TGroupBox(QWidget *parent) : TControl<QGroupBox>(parent)
{
}

std::string TGroupBox::Caption() const
{
    return title().toStdString();
}

void TGroupBox::SetCaption(const std::string &caption)
{
    setTitle(QString::fromStdString(caption));
}

TRadioButton::TRadioButton(QWidget *parent) : TControl<QRadioButton>(parent)
{
    // Setting the state from code does not emit clicked, so SetChecked raises no OnClick.
    connect(this, &QAbstractButton::clicked, this, [this] {
        RaiseEvent(OnClick, this);
    });
}

std::string TRadioButton::Caption() const
{
    return text().toStdString();
}

void TRadioButton::SetCaption(const std::string &caption)
{
    setText(QString::fromStdString(caption));
}

TEdit::TEdit(QWidget *parent) : TControl<QLineEdit>(parent)
{
    // Unlike textEdited, textChanged also reports changes made by SetText.
    connect(this, &QLineEdit::textChanged, this, [this] {
        RaiseEvent(OnChange, this);
    });
}

} // namespace vcl
