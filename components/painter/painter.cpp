#include "components/painter/painter.h"

#include "vcl/application.h"
#include "vcl/filedialogs.h"

#include "platform/rtl/errors.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

namespace {

const char *const kBitmapFilter = "Bitmap|*.bmp";
const char *const kBitmapExtension = "BMP";

// One notch of a mouse wheel, in Qt's eighths of a degree.
constexpr int kWheelNotch = 120;

// Takes the whole notches out of rest: positive when turned away from the user.
int WholeNotches(int &rest)
{
    const int notches = rest / kWheelNotch;
    rest -= notches * kWheelNotch;
    return notches;
}

MouseButton ButtonOf(vcl::TMouseButton button)
{
    switch (button) {
    case vcl::mbRight:
        return MouseButton::Right;
    case vcl::mbMiddle:
        return MouseButton::Middle;
    default:
        return MouseButton::Left;
    }
}

void PutOnClipboard(const QImage &image)
{
    if (!image.isNull())
        QGuiApplication::clipboard()->setImage(image);
}

} // namespace

TPainter::TPainter(QWidget *owner) : vcl::TCustomPanel(owner), model_(*this)
{
    SetCaption("");
    SetBevelInner(vcl::bvLowered);
    SetBevelOuter(vcl::bvRaised);

    // Created in this order, so the scroll bars lie over the paint area's edges.
    paintArea_ = new vcl::TPaintBox(this);
    paintArea_->SetName("PaintArea");
    paintArea_->SetBounds(3, 3, 0, 0);
    horzScrollBar_ = new vcl::TScrollBar(this);
    horzScrollBar_->SetName("HorzScrollBar");
    vertScrollBar_ = new vcl::TScrollBar(this);
    vertScrollBar_->SetName("VertScrollBar");
    vertScrollBar_->SetKind(vcl::sbVertical);

    // The paint box and the scroll bars report an error escaping a handler.
    paintArea_->OnPaint = [this](vcl::TObject *) { model_.PaintAreaPaint(); };
    paintArea_->OnMouseDown = [this](vcl::TObject *, vcl::TMouseButton button, vcl::TShiftState, int x,
                                     int y) {
        model_.PaintAreaMouseDown(ButtonOf(button), x, y);
        BlockKeysWhileButtonDown();
    };
    paintArea_->OnMouseMove = [this](vcl::TObject *, vcl::TShiftState, int x, int y) {
        model_.PaintAreaMouseMove(x, y);
    };
    paintArea_->OnMouseUp = [this](vcl::TObject *, vcl::TMouseButton, vcl::TShiftState, int x, int y) {
        model_.PaintAreaMouseUp(x, y);
        BlockKeysWhileButtonDown();
    };
    horzScrollBar_->OnChange = [this](vcl::TObject *) { ScrollBarChange(); };
    vertScrollBar_->OnChange = [this](vcl::TObject *) { ScrollBarChange(); };
    paintArea_->installEventFilter(this);
}

TPainter::~TPainter()
{
    // The children outlive this part of the object; nothing may reach the model now.
    paintArea_->OnPaint = nullptr;
    paintArea_->OnMouseDown = nullptr;
    paintArea_->OnMouseMove = nullptr;
    paintArea_->OnMouseUp = nullptr;
    paintArea_->removeEventFilter(this);
    horzScrollBar_->OnChange = nullptr;
    vertScrollBar_->OnChange = nullptr;
    if (colorGrid_)
        colorGrid_->OnChange = nullptr;
}

void TPainter::SetColorGrid(vcl::TColorGrid *grid)
{
    if (!grid)
        return;
    colorGrid_ = grid;
    grid->OnChange = [self = QPointer<TPainter>(this)](vcl::TObject *) {
        if (self)
            self->ColorGridChange();
    };
}

void TPainter::SetPreView(vcl::TPaintBox *preview)
{
    preView_ = preview;
}

void TPainter::SetStatusLine(vcl::TLabel *label)
{
    if (!label)
        return;
    statusLine_ = label;
    label->SetCaption("X: 0 Y: 0");
}

// Colours come from the grid only when it reports a change: drawing colour first.
void TPainter::ColorGridChange()
{
    if (!colorGrid_)
        return;
    SetPenColor(colorGrid_->ForegroundColor());
    SetBackgroundColor(colorGrid_->BackgroundColor());
}

// Only the user's changes arrive here: the model's own are set with the
// bars' signals blocked.
void TPainter::ScrollBarChange()
{
    model_.SetScrollPositions(horzScrollBar_->Position(), vertScrollBar_->Position());
}

void TPainter::wheelEvent(QWheelEvent *event)
{
    Wheel(event);
}

// The paint area's wheel is taken before it reaches the paint box, since Qt
// passes a wheel event on to the parent only when the system sent it.
bool TPainter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != paintArea_ || event->type() != QEvent::Wheel)
        return vcl::TCustomPanel::eventFilter(watched, event);
    Wheel(static_cast<QWheelEvent *>(event));
    return true;
}

// Ignored while a button is held: a scroll or zoom then would redraw under a
// stroke or a selection drag that is not finished.
void TPainter::Wheel(QWheelEvent *event)
{
    event->accept();
    if (model_.State().ButtonDown)
        return;
    const QPoint delta = event->angleDelta();
    const int turn = delta.y() != 0 ? delta.y() : delta.x();
    if (event->modifiers() & Qt::ControlModifier) {
        zoomRest_ += turn;
        const int notches = WholeNotches(zoomRest_);
        const QPointF pointer = event->globalPosition();
        for (int i = 0; i < std::abs(notches) && OnZoomStep; ++i) {
            const QPoint surface = SurfacePointAt(pointer);
            const int zoom = Zoomfactor();
            const QPoint pixel(horzScrollBar_->Position() + surface.x() / zoom,
                               vertScrollBar_->Position() + surface.y() / zoom);
            vcl::Guarded([&] { OnZoomStep(this, notches > 0 ? 1 : -1); });
            if (Zoomfactor() != zoom)
                KeepUnder(pixel, pointer);
        }
        return;
    }
    if (event->modifiers() & Qt::ShiftModifier) {
        WheelScroll(horzScrollBar_, turn, wheelRest_.rx());
        return;
    }
    WheelScroll(horzScrollBar_, delta.x(), wheelRest_.rx());
    WheelScroll(vertScrollBar_, delta.y(), wheelRest_.ry());
}

// A notch moves as far as a notch over the bar itself would; a disabled bar
// (the picture fits) does not move.
void TPainter::WheelScroll(vcl::TScrollBar *bar, int delta, int &rest)
{
    if (!bar->Enabled()) {
        rest = 0;
        return;
    }
    rest += delta;
    const int notches = WholeNotches(rest);
    if (notches != 0)
        bar->SetPosition(bar->Position() - notches * QApplication::wheelScrollLines() * bar->SmallChange());
}

QPoint TPainter::SurfacePointAt(const QPointF &global) const
{
    const QPoint at = paintArea_->mapFromGlobal(global).toPoint();
    return QPoint(std::clamp(at.x(), 0, std::max(0, paintArea_->width() - 1)),
                  std::clamp(at.y(), 0, std::max(0, paintArea_->height() - 1)));
}

void TPainter::KeepUnder(QPoint pixel, const QPointF &global)
{
    const QPoint surface = SurfacePointAt(global);
    const int zoom = Zoomfactor();
    if (horzScrollBar_->Enabled())
        horzScrollBar_->SetPosition(pixel.x() - surface.x() / zoom);
    if (vertScrollBar_->Enabled())
        vertScrollBar_->SetPosition(pixel.y() - surface.y() / zoom);
}

void TPainter::BlockKeysWhileButtonDown()
{
    if (model_.State().ButtonDown && !keyBlock_)
        keyBlock_.emplace(window());
    else if (!model_.State().ButtonDown)
        keyBlock_.reset();
}

void TPainter::Resize()
{
    vcl::TCustomPanel::Resize();
    vcl::Guarded([this] { model_.UpdateLayout(); });
}

gdi::TBitmap &TPainter::Surface()
{
    return paintArea_->Canvas().Target();
}

gdi::TCanvas *TPainter::PreviewCanvas()
{
    return preView_ ? &preView_->Canvas() : nullptr;
}

gdi::TColor TPainter::PreviewColor() const
{
    return preView_ ? preView_->Color() : gdi::clWhite;
}

// A label that cannot take the text is dropped; later moves only build it.
void TPainter::ShowStatus(const std::string &text)
{
    if (!statusLine_)
        return;
    try {
        statusLine_->SetCaption(text);
    } catch (const std::exception &) {
        statusLine_ = nullptr;
    }
}

void TPainter::ShowCursor(PainterCursor cursor)
{
    cursor_.reset();
    if (cursor != PainterCursor::Default)
        cursor_.emplace(cursor == PainterCursor::Move ? vcl::crSize : vcl::crHourGlass);
}

void TPainter::ApplyLayout()
{
    const int thickness = vcl::TScrollBar::Thickness();
    horzScrollBar_->SetBounds(2, Height() - 18, std::max(0, Width() - 21), thickness);
    vertScrollBar_->SetBounds(Width() - 18, 2, thickness, std::max(0, Height() - 22));
    paintArea_->SetBounds(3, 3, model_.PaintAreaWidth(), model_.PaintAreaHeight());
    DescribePicture();

    const std::pair<vcl::TScrollBar *, const ScrollState *> bars[] = {
        {horzScrollBar_, &model_.HorzScrollBar()}, {vertScrollBar_, &model_.VertScrollBar()}};
    for (auto [bar, state] : bars) {
        const QSignalBlocker blocker(bar);
        bar->SetEnabled(state->Enabled);
        bar->SetMax(state->Max);
        bar->SetPosition(state->Position);
    }
}

// A screen reader hears the picture's size on the surface and the preview.
void TPainter::DescribePicture()
{
    const gdi::TBitmap &picture = model_.WorkBitmap();
    // A scroll step lays out again; the texts are made only when they change.
    const Described described{picture.Width(), picture.Height(), Zoomfactor(), preView_};
    if (described == described_)
        return;
    described_ = described;
    const QString size = QStringLiteral("%1 x %2 pixels").arg(picture.Width()).arg(picture.Height());
    paintArea_->setAccessibleDescription(size + QStringLiteral(", zoom %1").arg(Zoomfactor()));
    if (preView_)
        preView_->setAccessibleDescription(size);
}

// The surface and the preview show a redraw when it ends, both in one pass.
void TPainter::BeginRedraw()
{
    if (redraws_++ > 0)
        return;
    paintArea_->BeginDraw();
    previewInRedraw_ = preView_;
    if (previewInRedraw_)
        previewInRedraw_->BeginDraw();
}

void TPainter::EndRedraw()
{
    if (redraws_ == 0 || --redraws_ > 0)
        return;
    // Every redraw shows the preview, also when its pixels were already right
    // (then all of it; else where they changed). In the surface's window it
    // is shown in the surface's paint pass: each pass costs its own walk of
    // the window and flush.
    if (previewInRedraw_) {
        if (!previewInRedraw_->DrawnInBatch())
            previewInRedraw_->ShowAgain();
        const bool withSurface = paintArea_->DrawnInBatch() && paintArea_->isVisible() &&
                                 previewInRedraw_->window() == paintArea_->window();
        previewInRedraw_->EndDraw(!withSurface);
    }
    previewInRedraw_ = nullptr;
    paintArea_->EndDraw();
}

void TPainter::PreviewDrawnIn(const gdi::TRect &part)
{
    if (previewInRedraw_ && previewInRedraw_ == preView_)
        previewInRedraw_->DrewOnlyIn(QRect(part.Left, part.Top, part.Width(), part.Height()));
}

void TPainter::CopyToClipboard()
{
    PutOnClipboard(model_.CopySelection());
}

void TPainter::PasteFromClipboard()
{
    model_.PasteSelection(QGuiApplication::clipboard()->image());
}

void TPainter::CutToClipboard()
{
    PutOnClipboard(model_.CutSelection());
}

// A floating selection is not part of the file.
void TPainter::SaveBitmap()
{
    vcl::Guarded([this] {
        if (model_.WorkBitmap().Empty())
            throw rtl::EInvalidGraphic("The picture is empty; there is nothing to save");
        vcl::TSaveDialog dialog(this);
        dialog.Title = "Save bitmap";
        dialog.Filter = kBitmapFilter;
        dialog.DefaultExt = kBitmapExtension;
        dialog.Options = vcl::ofOverwritePrompt | vcl::ofHideReadOnly;
        if (dialog.Execute())
            model_.WorkBitmap().SaveToFile(dialog.FileName);
    });
}

// The file is read and decoded before anything changes, so a bad one leaves
// the picture, the undo copy and a floating selection as they were.
void TPainter::LoadBitmap()
{
    vcl::Guarded([this] {
        vcl::TOpenDialog dialog(this);
        dialog.Title = "Load bitmap";
        dialog.Filter = kBitmapFilter;
        dialog.DefaultExt = kBitmapExtension;
        dialog.Options =
            vcl::ofOverwritePrompt | vcl::ofHideReadOnly | vcl::ofPathMustExist | vcl::ofFileMustExist;
        if (!dialog.Execute())
            return;
        gdi::TBitmap loaded;
        loaded.LoadFromFile(dialog.FileName);
        model_.LoadPicture(loaded.Image());
    });
}
