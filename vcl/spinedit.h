#pragma once
// The sample spin edit on QSpinBox. A typed value is brought into range on
// Enter and when the field is left; text that is not a number reads as the
// minimum. The value is selected when the field gets the focus from the
// keyboard or by opening its dialog, so typing replaces it.
#include "vcl/control.h"

#include <QSpinBox>

namespace vcl {

class TSpinEdit : public TControl<QSpinBox> {
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget *parent = nullptr);

    void SetMinValue(int value) { setMinimum(value); }
    void SetMaxValue(int value) { setMaximum(value); }
    int Value() const;
    void SetValue(int value) { setValue(value); }

    TNotifyEvent OnChange;

protected:
    // Numbers outside the range may be typed, as far as nine digits.
    QValidator::State validate(QString &input, int &pos) const override;
    // Enter and leaving the field clamp a typed number into range.
    void fixup(QString &input) const override;
    void focusInEvent(QFocusEvent *event) override;

private:
    int ValueOf(const QString &text) const;
};

} // namespace vcl
