#include "vcl/buttons.h"
#include "vcl/form.h"

#include <QButtonGroup>
#include <QEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace vcl {

namespace {

// Pixels between a glyph and its caption.
constexpr int kGlyphSpacing = 4;

QButtonGroup *GroupOf(QWidget *parent, int index)
{
    const QString name = QStringLiteral("vclSpeedGroup%1").arg(index);
    if (auto *group = parent->findChild<QButtonGroup *>(name, Qt::FindDirectChildrenOnly))
        return group;
    auto *group = new QButtonGroup(parent);
    group->setObjectName(name);
    return group;
}

} // namespace

TBitBtn::TBitBtn(QWidget *parent) : TGlyphButton<QPushButton>(parent)
{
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
    if (margin_ < 0 && !GlyphHidesCaption()) {
        QPushButton::paintEvent(event);
        return;
    }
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
        if (auto *speedButton = qobject_cast<TSpeedButton *>(member))
            speedButton->allowAllUp_ = allow;
    }
}

void TSpeedButton::JoinGroup()
{
    if (QButtonGroup *old = group())
        old->removeButton(this);
    QWidget *parent = parentWidget();
    if (groupIndex_ == 0 || !parent) {
        setChecked(false);
        setCheckable(false);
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
}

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
    return QToolButton::event(event);
}

} // namespace vcl
