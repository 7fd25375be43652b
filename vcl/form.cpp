#include "vcl/form.h"
#include "vcl/buttons.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>

namespace vcl {

TForm::TForm(QWidget *owner) : TControl<QDialog>(owner)
{
    // A dialog border: title, system menu and close box; no minimise,
    // maximise or help button, no resizing grip.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
}

std::string TForm::Caption() const
{
    return windowTitle().toStdString();
}

void TForm::SetCaption(const std::string &caption)
{
    setWindowTitle(QString::fromStdString(caption));
}

TModalResult TForm::ShowModal()
{
    modalResult_ = mrNone;
    inModalRun_ = true;
    const int result = exec();
    inModalRun_ = false;
    modalResult_ = result;
    return result;
}

void TForm::SetModalResult(TModalResult result)
{
    modalResult_ = result;
    if (result != mrNone && inModalRun_)
        QTimer::singleShot(0, this, [this] { EndRunIfResultSet(); });
}

// Like the original's modal loop, the run ends only once control is back in
// this form's own loop, not while a box opened by the handler is still up.
void TForm::EndRunIfResultSet()
{
    if (modalResult_ == mrNone || !inModalRun_ || !isVisible())
        return;
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != this) {
        QTimer::singleShot(10, this, [this] { EndRunIfResultSet(); });
        return;
    }
    done(modalResult_);
}

int TForm::OuterWidth() const
{
    return frameGeometry().width();
}

void TForm::SetClientSize(int width, int height)
{
    // Minimum and maximum alike, so the window manager offers no resizing
    // and no maximising.
    setFixedSize(width, height);
}

bool TForm::FixedWidth() const
{
    return minimumWidth() == maximumWidth();
}

void TForm::SetOuterWidth(int width)
{
    const int frame = frameGeometry().width() - this->width();
    if (FixedWidth())
        setFixedWidth(width - frame);
    else
        resize(width - frame, height());
}

void TForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

void TForm::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        Guarded([this] { FormHide(); });
}

void TForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Guarded([this] { FormResize(); });
}

void TForm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Guarded([this] { FormActivate(); });
}

void TForm::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool escape = event->key() == Qt::Key_Escape;
    const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (!plain || !(enter || escape)) {
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    // A focused button takes Enter itself, as the class library's buttons do.
    QWidget *focused = focusWidget();
    auto *button = qobject_cast<QAbstractButton *>(focused);
    const bool takesEnter = qobject_cast<TBitBtn *>(focused) || qobject_cast<TSpeedButton *>(focused);
    if (enter && takesEnter && button->isVisible()) {
        button->click();
        return;
    }
    for (TBitBtn *button : findChildren<TBitBtn *>()) {
        if ((enter ? button->Default() : button->Cancel()) && button->isVisible()) {
            if (button->isEnabled())
                button->click();
            return;
        }
    }
    if (escape && escapeCancels_)
        SetModalResult(mrCancel);
}

void TForm::closeEvent(QCloseEvent *event)
{
    if (!inModalRun_) {
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();
    if (modalResult_ == mrNone)
        SetModalResult(mrCancel);
}

void TForm::reject()
{
    SetModalResult(mrCancel);
}

} // namespace vcl
