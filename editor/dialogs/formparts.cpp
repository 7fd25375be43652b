/*
 * Creates and configures the controls of the editor's forms and pages, so that callers supply only
 * what differs. A builder makes the control under the given parent, names it, sets its properties
 * and returns it for further setup. The order inside matters: the name selects a button's picture,
 * and a fixed label stops autosizing before its caption arrives. Apart from the window icon,
 * nothing is kept between calls.
 */
#include "editor/dialogs/formparts.h"

#include "resources/buttons/button_pictures.h"

#include <QFontInfo>
#include <QPixmap>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

namespace formparts {

namespace {

// Serves both LoadPicture overloads, as it needs just Name, SetNumGlyphs and SetGlyph of the
// button type. The lookup goes by the button's current name, so SetName has to come first.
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

// The first call needs a QGuiApplication, as QPixmap does. A null picture leaves an empty icon in
// kept, so later calls do not look it up again.
QIcon WindowIcon()
{
    // Made once per application: every form of every call shows it. Its
    // pixmaps go with the application, before the GUI they live in.
    static QIcon *kept = nullptr;
    if (!kept) {
        kept = new QIcon;
        const QImage picture = WindowIconPicture();
        if (!picture.isNull()) {
            // The title bar's size drawn from the picture's own pixels, unblurred.
            kept->addPixmap(QPixmap::fromImage(picture));
            kept->addPixmap(QPixmap::fromImage(picture.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
        }
        // Clearing the pointer as well lets a later application in the same process build its own
        // icon instead of copying a deleted one.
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
        // On a free area of 1920 x 1040 at 0,0 the centre is 959,519, so a 267 x 239 form goes to
        // 959 - 133 = 826 and 519 - 119 = 400.
        const QRect area = screen->availableGeometry();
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
    // The range goes in before the value, so that the value meets these limits and not the
    // control's initial ones.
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
    // With a width, autosizing goes off first so that the caption set below cannot change the
    // bounds. Without one the label gets only a place, and its size is left to autosizing.
    if (width > 0) {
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

// Starts from the first label's font and goes down one pixel at a time until allFit accepts the
// size. At 8 pixels it stops whether or not the captions fit, and a start at 8 or below is kept as
// it is.
void FitCaptions(std::initializer_list<vcl::TLabel *> labels)
{
    constexpr int kSmallestFont = 8;
    if (labels.size() == 0)
        return;
    const QFont designed = (*labels.begin())->font();
    // QFont::pixelSize() is -1 for a font set in points; QFontInfo then gives the size in pixels.
    int pixelSize = designed.pixelSize() > 0 ? designed.pixelSize() : QFontInfo(designed).pixelSize();
    const auto allFit = [&](int size) {
        QFont font = designed;
        font.setPixelSize(size);
        const QFontMetrics metrics(font);
        // The & marks the accelerator and is not drawn, so it must not count towards the width.
        for (const vcl::TLabel *label : labels)
            if (metrics.horizontalAdvance(label->text().remove(QLatin1Char('&'))) > label->contentsRect().width())
                return false;
        return true;
    };
    while (pixelSize > kSmallestFont && !allFit(pixelSize))
        --pixelSize;
    for (vcl::TLabel *label : labels)
        label->SetFontPixelSize(pixelSize);
}

// Qt links two widgets per call, so the chain is built front to back: for A, B, C first A to B,
// then B to C.
void SetTabOrder(std::initializer_list<QWidget *> controls)
{
    QWidget *previous = nullptr;
    for (QWidget *control : controls) {
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

vcl::TSpeedButton *SpeedButton(QWidget *parent, const char *name, const char *hint, int size)
{
    auto *button = new vcl::TSpeedButton(parent);
    button->SetName(name);
    button->SetHint(hint);
    button->SetBounds(0, 0, size, size);
    button->setFixedSize(size, size);
    LoadPicture(button);
    return button;
}

vcl::TSpeedButton *SpeedButtonAt(QWidget *parent, const char *name, const char *hint, int left, int top)
{
    vcl::TSpeedButton *button = SpeedButton(parent, name, hint, 25);
    button->move(left, top);
    return button;
}

vcl::TDockBar *PageBar(vcl::TDockSite *page, const char *name, const char *caption, vcl::TDockOptions options,
                       vcl::TDockPosition edge)
{
    auto *bar = new vcl::TDockBar(page, options, edge);
    bar->SetName(name);
    bar->SetCaption(caption);
    return bar;
}

vcl::TSplitter *PageSplitter(vcl::TDockSite *page, const char *name, int position)
{
    auto *splitter = new vcl::TSplitter(Qt::Vertical, page->Client());
    splitter->SetName(name);
    splitter->SetBarColor(gdi::clRed);
    splitter->SetPosition(position);
    splitter->SetAlign(vcl::alClient);
    return splitter;
}

vcl::TBitBtn *BitBtn(QWidget *parent, const char *name, const char *hint, vcl::TModalResult result)
{
    auto *button = new vcl::TBitBtn(parent);
    button->SetName(name);
    button->SetHint(hint);
    button->setFixedSize(26, 26);
    button->SetModalResult(result);
    LoadPicture(button);
    return button;
}

vcl::TBitBtn *CancelButton(QWidget *parent, const char *name)
{
    vcl::TBitBtn *button = BitBtn(parent, name, "Cancel", vcl::mrCancel);
    button->SetCancel(true);
    return button;
}

vcl::TLabel *FixedLabel(QWidget *parent, const char *name, const std::string &caption, const QRect &bounds,
                        int pixelSize)
{
    auto *label = new vcl::TLabel(parent);
    label->SetName(name);
    // Fixed before it gets a font and a caption, so it never measures either.
    label->SetAutoSize(false);
    label->SetFontPixelSize(pixelSize);
    label->SetCaption(caption);
    label->SetBounds(bounds.left(), bounds.top(), bounds.width(), bounds.height());
    return label;
}

vcl::TPanel *LoweredPanel(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *panel = new vcl::TPanel(parent);
    panel->SetName(name);
    panel->SetBevelOuter(vcl::bvNone);
    panel->SetBevelInner(vcl::bvLowered);
    panel->SetBounds(left, top, width, height);
    return panel;
}

vcl::TImage *Preview(QWidget *parent, const char *name, int left, int top)
{
    // The panel's 137 x 74 leaves 2 pixels on each side of the 133 x 70 image: 2 + 133 + 2 = 137.
    // Callers get the image; the panel is reached as its parent.
    vcl::TPanel *panel = LoweredPanel(parent, "", left, top, 137, 74);
    auto *image = new vcl::TImage(panel);
    image->SetName(name);
    image->SetBounds(2, 2, 133, 70);
    return image;
}

void SetUpGlyphGrid(vcl::TDrawGrid *grid, const char *name)
{
    grid->SetName(name);
    grid->SetBorderNone(true);
    grid->SetColor(gdi::clSilver);
    grid->SetFixedCols(0);
    grid->SetFixedRows(0);
}

std::string ZoomCaption(int zoom)
{
    return std::to_string(zoom) + "x";
}

std::string FormatCaption(int width, int height)
{
    // The arguments come width first, the text height first: FormatCaption(32, 16) gives "16 x
    // 32".
    return std::to_string(height) + " x " + std::to_string(width);
}

// Items have to come in rising left order, with their controls' widths already set. With 26 wide
// controls at 4 and 36, the first ends at 30 and a gap of 6 follows; at 4 and 30 they touch and no
// gap is added.
void FillBar(vcl::TDockBar *bar, std::initializer_list<BarItem> items)
{
    int right = 4; // where the bar's own margin puts the first control
    for (const BarItem &item : items) {
        if (item.left > right)
            bar->AddGap(item.left - right);
        bar->AddControl(item.control);
        right = item.left + item.control->width();
    }
}

} // namespace formparts
