/*
 * Builds the icon, window frame and controls that dialogs are assembled from. The control
 * factories create a child of the given parent, name it, place it at fixed pixel positions and
 * return a plain pointer. A button's name also selects its picture, so naming comes before
 * loading. FitCaptions and SetTabOrder work on finished controls and therefore run after the
 * factories.
 */
#include "editor/dialogs/dialogparts.h"

#include "resources/buttons/button_pictures.h"

#include <QFontInfo>
#include <QPixmap>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

namespace dialogparts {

namespace {

// One body serves both button classes, which need only share the three members called here.
template <class Button>
void LoadButtonPicture(Button *button)
{
    const QImage picture = ButtonPicture(button->Name().c_str());
    if (picture.isNull())
        return;
    gdi::TBitmap glyph;
    glyph.SetImage(picture);
    button->SetNumGlyphs(kButtonPictureImages);
    button->SetGlyph(glyph);
}

} // namespace

void LoadPicture(vcl::TBitBtn *button)
{
    LoadButtonPicture(button);
}

void LoadPicture(vcl::TSpeedButton *button)
{
    LoadButtonPicture(button);
}

QIcon WindowIcon()
{
    // Made once per application: every form of every call shows it. Its
    // pixmaps go with the application, before the GUI they live in.
    static QIcon *kept = nullptr;
    // An empty icon is kept as well, so a picture that cannot be had is not looked for again.
    if (!kept) {
        kept = new QIcon;
        const QImage picture = WindowIconPicture();
        if (!picture.isNull()) {
            // The title bar's size drawn from the picture's own pixels, unblurred.
            kept->addPixmap(QPixmap::fromImage(picture));
            kept->addPixmap(QPixmap::fromImage(picture.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
        }
        // Runs while the application object is being destroyed. Resetting the pointer lets a later
        // application in the same process build a fresh icon.
        qAddPostRoutine([] {
            delete kept;
            kept = nullptr;
        });
    }
    return *kept;
}

void SetUpForm(vcl::TForm *form, const char *name, const std::string &caption, int clientWidth, int clientHeight)
{
    form->SetName(name);
    form->SetCaption(caption);
    form->SetFont(gdi::TFont{});
    form->SetClientSize(clientWidth, clientHeight);
    form->setWindowIcon(WindowIcon());
    // Centred on the screen that holds the window it belongs to, so it
    // opens where the user is working.
    const QWidget *owner = form->parentWidget();
    const QScreen *screen = owner ? owner->window()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // The frame is not counted. With an area of 1920 x 1040 at 0,0 the centre is 959,519, so a
        // 400 x 300 client area puts the form at 759,369.
        form->move(area.center().x() - clientWidth / 2, area.center().y() - clientHeight / 2);
    }
}

vcl::TBitBtn *Button(QWidget *parent, const char *name, const std::string &caption, int left, int top, int margin)
{
    auto *button = new vcl::TBitBtn(parent);
    button->SetName(name);
    button->SetCaption(caption);
    button->SetBounds(left, top, 89, 26);
    button->SetMargin(margin);
    LoadPicture(button);
    return button;
}

vcl::TSpinEdit *SpinEdit(QWidget *parent, const char *name, int left, int top, int width, int min, int max,
                         int value)
{
    auto *edit = new vcl::TSpinEdit(parent);
    edit->SetName(name);
    edit->SetBounds(left, top, width, 26);
    // The range goes in first, so the value meets this field's own limits.
    edit->SetMinValue(min);
    edit->SetMaxValue(max);
    edit->SetValue(value);
    return edit;
}

vcl::TLabel *Label(QWidget *parent, const char *name, const std::string &caption, int left, int top,
                   QWidget *focusControl, int width)
{
    auto *label = new vcl::TLabel(parent);
    label->SetName(name);
    if (width > 0) {
        // Without this the caption set below could resize the box, and FitCaptions measures
        // against that fixed width.
        label->SetAutoSize(false);
        label->SetBounds(left, top, width, 16);
        label->SetAlignment(vcl::taRightJustify);
    } else {
        label->move(left, top);
    }
    label->SetCaption(caption);
    if (focusControl)
        label->SetFocusControl(focusControl);
    return label;
}

void FitCaptions(std::initializer_list<vcl::TLabel *> labels)
{
    constexpr int kSmallestFont = 8;
    if (labels.size() == 0)
        return;
    const QFont designed = (*labels.begin())->font();
    // A font set in points reports a pixel size of -1; QFontInfo then supplies the real one.
    int pixelSize = designed.pixelSize() > 0 ? designed.pixelSize() : QFontInfo(designed).pixelSize();
    const auto allFit = [&](int size) {
        QFont font = designed;
        font.setPixelSize(size);
        const QFontMetrics metrics(font);
        // text() returns a copy, so stripping the accelerator marks leaves the caption intact.
        for (const vcl::TLabel *label : labels)
            if (metrics.horizontalAdvance(label->text().remove(QLatin1Char('&'))) > label->contentsRect().width())
                return false;
        return true;
    };
    // Starting at 13 with captions that fit from 11 down, this tries 13, 12 and 11. At the
    // smallest size it stops unchecked, so a caption may still be too wide.
    while (pixelSize > kSmallestFont && !allFit(pixelSize))
        --pixelSize;
    for (vcl::TLabel *label : labels)
        label->SetFontPixelSize(pixelSize);
}

void SetTabOrder(std::initializer_list<QWidget *> controls)
{
    QWidget *previous = nullptr;
    for (QWidget *control : controls) {
        // Links neighbours: a, b, c gives a-b, then b-c. The controls must share one window.
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

} // namespace dialogparts
