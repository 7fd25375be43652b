#pragma once
// The sample spin edit on QSpinBox. A typed value is brought into range when
// the field is left; text that is not a number reads as the minimum.
#include "vcl/control.h"

#include <QSpinBox>

namespace vcl {

class TSpinEdit : public TControl<QSpinBox> {
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget *parent = nullptr);

    int MinValue() const { return minimum(); }
    int MaxValue() const { return maximum(); }
    void SetMinValue(int value) { setMinimum(value); }
    void SetMaxValue(int value) { setMaximum(value); }
    int Value() const;
    void SetValue(int value) { setValue(value); }

    TNotifyEvent OnChange;

protected:
    // Leaving the field brings what was typed into range.
    void focusOutEvent(QFocusEvent *event) override;
    // Numbers outside the range may be typed, as far as nine digits.
    QValidator::State validate(QString &input, int &pos) const override;
};

} // namespace vcl
