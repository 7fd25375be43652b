/*
 * Keeps the caption as given in caption_ and derives the text QLabel shows from it. ShowCaption
 * does this and refits an auto-sized label, so the setters that change the caption, the buddy or
 * the auto size all end there. Font changes come in through changeEvent instead.
 */
#include "vcl/label.h"

#include <QEvent>

namespace vcl {

namespace {

// The caption as shown when no control takes its mnemonic: "&&" is one "&",
// a single "&" disappears.
QString WithoutMnemonic(const std::string &caption)
{
    std::string shown;
    // "&&&File" gives "&File": the first two make one "&", the third is dropped. A lone "&" at the
    // very end is dropped too.
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&')
            shown += caption[i];
        else if (i + 1 < caption.size() && caption[i + 1] == '&')
            shown += caption[++i];
    }
    return QString::fromStdString(shown);
}

} // namespace

TLabel::TLabel(QWidget *parent) : TControl<QLabel>(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TLabel::SetCaption(const std::string &caption)
{
    caption_ = caption;
    ShowCaption();
}

void TLabel::ShowCaption()
{
    // With a buddy QLabel interprets the "&" itself, so the caption goes in unchanged.
    setText(buddy() ? QString::fromStdString(caption_) : WithoutMnemonic(caption_));
    if (autoSize_)
        resize(sizeHint());
}

void TLabel::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    ShowCaption();
}

void TLabel::SetAlignment(TAlignment alignment)
{
    const Qt::Alignment horizontal = alignment == taRightJustify ? Qt::AlignRight
                                     : alignment == taCenter     ? Qt::AlignHCenter
                                                                 : Qt::AlignLeft;
    setAlignment(horizontal | Qt::AlignTop);
}

void TLabel::SetFocusControl(QWidget *control)
{
    setBuddy(control);
    // Comes after setBuddy, since ShowCaption chooses the text by buddy().
    ShowCaption();
}

void TLabel::SetFontPixelSize(int pixelSize)
{
    QFont qfont = font();
    // A font sized in points reports -1 here, so it does not pass for an equal size.
    if (qfont.pixelSize() == pixelSize)
        return;
    qfont.setPixelSize(pixelSize);
    setFont(qfont);
}

void TLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange && autoSize_)
        resize(sizeHint());
}

void TLabel::SetFontColor(gdi::TColor color)
{
    detail::SetFontColor(this, color);
    // Inside a toolbar a label would otherwise paint in the button text role.
    setForegroundRole(QPalette::WindowText);
}

} // namespace vcl
