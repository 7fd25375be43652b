#include "vcl/buttons.h"
#include "vcl/focusmark.h"
#include "vcl/form.h"

#include <QButtonGroup>
#include <QEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace vcl {

namespace {

// Pixels between a glyph and its caption.
constexpr int kGlyphSpacing = 4;

// Searches the parent's direct children only, so equal indices under different parents stay
// separate groups. The first request creates the group, owned by the parent; index 2 is found
// again as vclSpeedGroup2.
QButtonGroup *GroupOf(QWidget *parent, int index)
{
    const QString name = QStringLiteral("vclSpeedGroup%1").arg(index);
    if (auto *group = parent->findChild<QButtonGroup *>(name, Qt::FindDirectChildrenOnly))
        return group;
    auto *group = new QButtonGroup(parent);
    group->setObjectName(name);
    return group;
}

void PaintFocusRing(QAbstractButton *button)
{
    if (!button->hasFocus())
        return;
    QPainter painter(button);
    DrawFocusRing(painter, button->rect().adjusted(1, 1, -1, -1));
}

bool PictureOnly(const QAbstractButton *button)
{
    return button->text().isEmpty() && !button->toolTip().isEmpty();
}

// A screen reader reads a picture-only button by its hint.
void NameByHint(QAbstractButton *button, const QEvent *event)
{
    if (event->type() == QEvent::ToolTipChange && button->text().isEmpty())
        button->setAccessibleName(button->toolTip());
}

// A hint waits until the key that brought the focus is let go, since a
// tooltip hides at any key; without such a key it shows after a moment.
class PendingHint : public QObject {
public:
    explicit PendingHint(QAbstractButton *button) : QObject(button), button_(button)
    {
        QCoreApplication::instance()->installEventFilter(this);
        QTimer::singleShot(kHintWithoutKeyMs, this, [this] { Show(); });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
            QTimer::singleShot(0, this, [this] { Show(); });
        return false;
    }

private:
    static constexpr int kHintWithoutKeyMs = 300;

    void Show()
    {
        if (shown_)
            return;
        shown_ = true;
        QCoreApplication::instance()->removeEventFilter(this);
        if (button_ && button_->hasFocus() && button_->isVisible())
            QToolTip::showText(button_->mapToGlobal(QPoint(0, button_->height())), button_->toolTip(), button_);
        deleteLater();
    }

    QPointer<QAbstractButton> button_;
    bool shown_ = false;
};

// Reached from the keyboard, a picture says nothing: its hint shows at the
// button, under it, as it would under the pointer.
void ShowHintOnFocus(QAbstractButton *button, const QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    const bool byKeyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                            reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
    if (byKeyboard && PictureOnly(button) && button->isVisible())
        new PendingHint(button);
}

void HideHint(QAbstractButton *button)
{
    if (QToolTip::isVisible() && QToolTip::text() == button->toolTip())
        QToolTip::hideText();
}

} // namespace

TBitBtn::TBitBtn(QWidget *parent) : TGlyphButton<QPushButton>(parent)
{
    // Inside a dialog Qt would otherwise make the button auto-default and let Enter press it when
    // focused.
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] { Clicked(); });
}

void TBitBtn::Clicked()
{
    if (modalResult_ != mrNone) {
        if (TForm *form = ParentForm(this))
            form->SetModalResult(modalResult_);
    }
    RaiseEvent(OnClick, this);
}

void TBitBtn::SetMargin(int margin)
{
    margin_ = margin;
    update();
}

void TBitBtn::paintEvent(QPaintEvent *event)
{
    if (margin_ < 0 && !GlyphHidesCaption())
        QPushButton::paintEvent(event);
    else
        PaintGlyphAndCaption();
    PaintFocusRing(this);
}

bool TBitBtn::event(QEvent *event)
{
    NameByHint(this, event);
    return TGlyphButton<QPushButton>::event(event);
}

void TBitBtn::focusInEvent(QFocusEvent *event)
{
    TGlyphButton<QPushButton>::focusInEvent(event);
    ShowHintOnFocus(this, event);
}

void TBitBtn::focusOutEvent(QFocusEvent *event)
{
    TGlyphButton<QPushButton>::focusOutEvent(event);
    HideHint(this);
}

void TBitBtn::PaintGlyphAndCaption()
{
    // The style draws face and focus; glyph and caption go where the margin
    // puts them, shifted while the button is down as the style shifts them.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QIcon icon = option.icon;
    const QString caption = option.text;
    option.icon = QIcon();
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    QRect contents = rect();
    if (isDown())
        contents.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                           style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    const QSize glyph = icon.isNull() ? QSize(0, 0) : iconSize();
    if (margin_ < 0) {
        PaintCentredLabel(painter, option, icon, caption);
        return;
    }
    const QRect glyphRect(QPoint(contents.left() + margin_, contents.top() + (contents.height() - glyph.height()) / 2),
                          glyph);
    if (!icon.isNull())
        icon.paint(&painter, glyphRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    const int captionLeft = glyphRect.right() + 1 + (icon.isNull() ? 0 : kGlyphSpacing);
    style()->drawItemText(&painter, contents.adjusted(captionLeft - contents.left(), 0, 0, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(), isEnabled(), caption,
                          QPalette::ButtonText);
}

// A glyph taller than the button and so much wider that the caption beside
// it lies past the button's right edge, wherever the style puts it (it may
// centre the caption in what is left of the contents, however narrow). Only
// the glyph shows then, so such a button is painted here, where only the
// part of the glyph it shows is made.
bool TBitBtn::GlyphHidesCaption() const
{
    if (icon().isNull())
        return false;
    const int caption = fontMetrics().horizontalAdvance(text());
    return iconSize().height() > height() && iconSize().width() > width() + 4 * (caption + kGlyphSpacing);
}

// The glyph centred in the contents with its caption, where the style's push
// button label puts it, shifted as it shifts it while down; the caption
// lies out of sight.
void TBitBtn::PaintCentredLabel(QPainter &painter, const QStyleOptionButton &option, const QIcon &icon,
                                const QString &caption)
{
    const QRect textRect = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    int flags = Qt::AlignVCenter | Qt::TextShowMnemonic;
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
        flags |= Qt::TextHideMnemonic;
    const QSize glyph = iconSize();
    int labelWidth = glyph.width();
    if (!caption.isEmpty())
        labelWidth += option.fontMetrics.boundingRect(option.rect, flags, caption).width() + kGlyphSpacing;
    QRect glyphRect(textRect.x() + (textRect.width() - labelWidth) / 2,
                    textRect.y() + (textRect.height() - glyph.height()) / 2, glyph.width(), glyph.height());
    if (option.state & (QStyle::State_On | QStyle::State_Sunken))
        glyphRect.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                            style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    const bool focused = isEnabled() && (option.state & QStyle::State_HasFocus);
    icon.paint(&painter, glyphRect, Qt::AlignCenter, !isEnabled() ? QIcon::Disabled : focused ? QIcon::Active : QIcon::Normal,
               option.state & QStyle::State_On ? QIcon::On : QIcon::Off);
}

TSpeedButton::TSpeedButton(QWidget *parent) : TGlyphButton<QToolButton>(parent)
{
    // Tab reaches a speed button and Space presses it; a click leaves the
    // focus where it was, so the keys stay with the control being worked in.
    setFocusPolicy(Qt::TabFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(this, &QAbstractButton::clicked, this, [this] { Clicked(); });
    connect(this, &QAbstractButton::toggled, this, [this] { UpdateGroupTabStop(); });
}

void TSpeedButton::UpdateGroupTabStop()
{
    QButtonGroup *buttonGroup = group();
    if (!buttonGroup || !buttonGroup->exclusive())
        return;
    const QList<QAbstractButton *> members = buttonGroup->buttons();
    QAbstractButton *stop = buttonGroup->checkedButton();
    if (!stop || !stop->isEnabled()) {
        stop = nullptr;
        for (QAbstractButton *member : members) {
            if (member->isEnabled()) {
                stop = member;
                break;
            }
        }
    }
    for (QAbstractButton *member : members)
        member->setFocusPolicy(member == stop || !stop ? Qt::TabFocus : Qt::NoFocus);
}

void TSpeedButton::paintEvent(QPaintEvent *event)
{
    TGlyphButton<QToolButton>::paintEvent(event);
    PaintFocusRing(this);
}

void TSpeedButton::focusInEvent(QFocusEvent *event)
{
    TGlyphButton<QToolButton>::focusInEvent(event);
    ShowHintOnFocus(this, event);
}

void TSpeedButton::focusOutEvent(QFocusEvent *event)
{
    TGlyphButton<QToolButton>::focusOutEvent(event);
    HideHint(this);
}

void TSpeedButton::SetCaption(const std::string &caption)
{
    TGlyphButton<QToolButton>::SetCaption(caption);
    setToolButtonStyle(caption.empty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}

void TSpeedButton::SetGroupIndex(int index)
{
    if (index == groupIndex_)
        return;
    groupIndex_ = index;
    JoinGroup();
}

void TSpeedButton::SetAllowAllUp(bool allow)
{
    allowAllUp_ = allow;
    QButtonGroup *buttonGroup = group();
    if (!buttonGroup)
        return;
    buttonGroup->setExclusive(!allow);
    for (QAbstractButton *member : buttonGroup->buttons()) {
        if (auto *speedButton = qobject_cast<TSpeedButton *>(member)) {
            speedButton->allowAllUp_ = allow;
            speedButton->setAutoExclusive(!allow);
            speedButton->setFocusPolicy(Qt::TabFocus);
        }
    }
    UpdateGroupTabStop();
}

void TSpeedButton::JoinGroup()
{
    if (QButtonGroup *old = group())
        old->removeButton(this);
    QWidget *parent = parentWidget();
    if (groupIndex_ == 0 || !parent) {
        setChecked(false);
        setCheckable(false);
        setAutoExclusive(false);
        setFocusPolicy(Qt::TabFocus);
        return;
    }
    setCheckable(true);
    QButtonGroup *buttonGroup = GroupOf(parent, groupIndex_);
    const bool wasDown = isChecked();
    // A button joining a group takes over the group's AllowAllUp, and comes up
    // when another member is already down.
    if (!buttonGroup->buttons().isEmpty()) {
        if (auto *member = qobject_cast<TSpeedButton *>(buttonGroup->buttons().first()))
            allowAllUp_ = member->allowAllUp_;
        if (wasDown && buttonGroup->checkedButton())
            setChecked(false);
    }
    buttonGroup->setExclusive(!allowAllUp_);
    buttonGroup->addButton(this);
    // A screen reader tells the buttons of a one-of group as radio buttons.
    setAutoExclusive(!allowAllUp_);
    UpdateGroupTabStop();
}

// With AllowAllUp the QButtonGroup is not exclusive and Qt lets several members be down; this
// keeps it to one.
void TSpeedButton::RaiseOthers()
{
    if (QButtonGroup *buttonGroup = group()) {
        for (QAbstractButton *member : buttonGroup->buttons()) {
            if (member != this)
                member->setChecked(false);
        }
    }
}

void TSpeedButton::SetDown(bool down)
{
    if (groupIndex_ == 0 || down == isChecked())
        return;
    if (!down && !allowAllUp_)
        return;
    // setChecked emits toggled but not clicked, so OnClick stays silent when code changes the
    // state.
    setChecked(down);
    if (down)
        RaiseOthers();
}

void TSpeedButton::Clicked()
{
    if (isChecked())
        RaiseOthers();
    RaiseEvent(OnClick, this);
}

bool TSpeedButton::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange)
        JoinGroup();
    if (event->type() == QEvent::EnabledChange)
        UpdateGroupTabStop();
    NameByHint(this, event);
    return QToolButton::event(event);
}

} // namespace vcl
