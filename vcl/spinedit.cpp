/*
 * Value and fixup both read the text through ValueOf, so a caller gets the number that Enter would
 * commit, even while validate still lets unfinished text stand.
 */
#include "vcl/spinedit.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>

namespace vcl {

TSpinEdit::TSpinEdit(QWidget *parent) : TControl<QSpinBox>(parent)
{
    setRange(0, 100);
    // Holds back valueChanged, and so OnChange, until typing is committed.
    setKeyboardTracking(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    connect(this, &QSpinBox::valueChanged, this, [this] {
        RaiseEvent(OnChange, this);
    });
}

int TSpinEdit::Value() const
{
    return ValueOf(lineEdit()->text());
}

int TSpinEdit::ValueOf(const QString &text) const
{
    bool isNumber = false;
    const int typed = text.trimmed().toInt(&isNumber);
    // An empty field, a lone minus or a number too large for int ends here.
    if (!isNumber)
        return minimum();
    return std::clamp(typed, minimum(), maximum());
}

// A click puts the caret where it points, and a closing menu leaves it
// where it was; every other way in selects.
void TSpinEdit::focusInEvent(QFocusEvent *event)
{
    TControl<QSpinBox>::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
        selectAll();
}

void TSpinEdit::fixup(QString &input) const
{
    input = QString::number(ValueOf(input));
}

QValidator::State TSpinEdit::validate(QString &input, int &pos) const
{
    const QValidator::State state = QSpinBox::validate(input, pos);
    static const QRegularExpression number(QStringLiteral("^\\s*-?\\d{0,9}\\s*$"));
    // With a maximum of 100, QSpinBox calls 250 Invalid and would refuse the last digit;
    // Intermediate keeps it until fixup makes it 100. Nine digits always fit an int.
    if (state == QValidator::Invalid && number.match(input).hasMatch())
        return QValidator::Intermediate;
    return state;
}

} // namespace vcl
