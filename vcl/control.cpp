/*
 * Puts alignment, fonts and colours on plain Qt widgets without giving them fields: the alignment
 * lives in a dynamic property, the rest in the widget's QFont and palette. Setting an alignment
 * puts one shared event filter on the control and its parent and lays the parent out at once.
 * Later resize, show and hide events lead back to Realign, whose moves raise resize events of
 * their own, so parents being laid out are kept in a set.
 */
#include "vcl/control.h"
#include "vcl/application.h"
#include "vcl/form.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontInfo>
#include <QLayout>
#include <QResizeEvent>
#include <QSet>
#include <QVarLengthArray>
#include <QVariant>

namespace vcl {

namespace {

// A widget without this property reads as an invalid QVariant, whose toInt() is 0, the value of
// alNone.
const char *const kAlignProperty = "vclAlign";

bool IsAligned(const QWidget *widget)
{
    return widget->property(kAlignProperty).toInt() != alNone;
}

// Arranges aligned children when their parent or they themselves change.
class AlignWatcher : public QObject {
public:
    static AlignWatcher &Instance()
    {
        static AlignWatcher *watcher = new AlignWatcher(QCoreApplication::instance());
        return *watcher;
    }

    void Watch(QWidget *widget) { widget->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        switch (event->type()) {
        case QEvent::Resize:
            // The widget may be a parent whose children must follow its new size and also an
            // aligned child whose neighbours must move, hence the fall through.
            Realign(widget);
            [[fallthrough]];
        case QEvent::Show:
        case QEvent::Hide:
            // Hidden only with its window (closing it), a control keeps its
            // place and leaves its neighbours theirs.
            if (event->type() == QEvent::Hide && !widget->isHidden())
                break;
            if (IsAligned(widget) && widget->parentWidget())
                Realign(widget->parentWidget());
            break;
        default:
            break;
        }
        return false;
    }

private:
    using QObject::QObject;
};

QSet<QWidget *> &Realigning()
{
    // A set rather than a flag: placing a child can resize it and start a layout of its own
    // children while its parent's is still running.
    static QSet<QWidget *> parents;
    return parents;
}

} // namespace

namespace detail {

void SetAlign(QWidget *control, TAlign align)
{
    // Stored before Realign, which reads it back. With alNone the control keeps its place while
    // the others close up.
    control->setProperty(kAlignProperty, int(align));
    AlignWatcher::Instance().Watch(control);
    if (QWidget *parent = control->parentWidget()) {
        AlignWatcher::Instance().Watch(parent);
        Realign(parent);
    }
}

TAlign Align(const QWidget *control)
{
    return TAlign(control->property(kAlignProperty).toInt());
}

void SetFont(QWidget *control, const gdi::TFont &font)
{
    QFont qfont = control->font();
    qfont.setFamily(QString::fromStdString(font.Name));
    qfont.setPixelSize(font.PixelSize);
    qfont.setBold(font.Bold);
    control->setFont(qfont);
    SetFontColor(control, font.Color);
}

// The disabled colours stay the style's, so a disabled control greys out.
void SetFontColor(QWidget *control, gdi::TColor color)
{
    QPalette palette = control->palette();
    const QColor qcolor = gdi::ToQColor(color);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            palette.setColor(group, role, qcolor);
    }
    control->setPalette(palette);
}

gdi::TFont Font(const QWidget *control)
{
    gdi::TFont font;
    const QFont &qfont = control->font();
    font.Name = qfont.family().toStdString();
    // A font given in points has no pixel size of its own.
    font.PixelSize = QFontInfo(qfont).pixelSize();
    font.Bold = qfont.bold();
    font.Color = gdi::FromQRgb(control->palette().color(QPalette::Active, QPalette::WindowText).rgb());
    return font;
}

void SetColor(QWidget *control, gdi::TColor color)
{
    QPalette palette = control->palette();
    const QColor qcolor = gdi::ToQColor(color);
    // Window backs plain controls and Base text fields; set without a group, both hold for
    // disabled controls too.
    palette.setColor(QPalette::Window, qcolor);
    palette.setColor(QPalette::Base, qcolor);
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

gdi::TColor Color(const QWidget *control)
{
    return gdi::FromQRgb(control->palette().color(QPalette::Window).rgb());
}

} // namespace detail

void RaiseEvent(const TNotifyEvent &event, TObject *sender)
{
    if (event)
        Guarded([&] { event(sender); });
}

void Realign(QWidget *parent)
{
    // setGeometry below can resize a child, whose filter asks for this same parent again; that
    // inner call ends here.
    if (Realigning().contains(parent))
        return;
    // Each child's alignment read once: a property read by name is slow.
    struct Aligned {
        QWidget *child;
        TAlign align;
    };
    QVarLengthArray<Aligned, 16> aligned;
    for (QObject *object : parent->children()) {
        if (!object->isWidgetType())
            continue;
        auto *child = static_cast<QWidget *>(object);
        if (child->isWindow() || child->isHidden())
            continue;
        const TAlign align = detail::Align(child);
        if (align != alNone)
            aligned.append({child, align});
    }
    Realigning().insert(parent);
    QRect rest = parent->contentsRect();
    // Top and bottom take the full width before the sides share the height between them. In a 200
    // by 100 rectangle a top child 20 high and a left child 50 wide leave alClient 150 by 80 at
    // (50, 20).
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (const Aligned &entry : aligned) {
            QWidget *child = entry.child;
            // Checked again, as a resize handler run by an earlier placement may have hidden it.
            if (entry.align != align || child->isHidden())
                continue;
            QRect place = rest;
            switch (align) {
            case alTop:
                place.setHeight(child->height());
                rest.setTop(place.bottom() + 1);
                break;
            case alBottom:
                // QRect's bottom() is the last row inside: with it at 99, a child 30 high starts
                // at 70 and rest then ends at 69.
                place.setTop(rest.bottom() + 1 - child->height());
                rest.setBottom(place.top() - 1);
                break;
            case alLeft:
                place.setWidth(child->width());
                rest.setLeft(place.right() + 1);
                break;
            case alRight:
                place.setLeft(rest.right() + 1 - child->width());
                rest.setRight(place.left() - 1);
                break;
            // alClient leaves rest as it is, so several such children lie on the same rectangle.
            default:
                break;
            }
            child->setGeometry(place);
        }
    }
    Realigning().remove(parent);
}

void SendPendingResizes(QWidget *widget)
{
    if (widget->testAttribute(Qt::WA_PendingResizeEvent)) {
        widget->setAttribute(Qt::WA_PendingResizeEvent, false);
        QResizeEvent event(widget->size(), QSize(-1, -1));
        QCoreApplication::sendEvent(widget, &event);
    }
    // Done after the widget's own resize and before the descent, so children have their laid-out
    // sizes when their pending events are sent.
    if (QLayout *layout = widget->layout())
        layout->activate();
    for (QObject *object : widget->children()) {
        if (object->isWidgetType() && !static_cast<QWidget *>(object)->isWindow())
            SendPendingResizes(static_cast<QWidget *>(object));
    }
}

TForm *ParentForm(QWidget *control)
{
    // Starts at control itself, so a form is its own parent form.
    for (QWidget *widget = control; widget; widget = widget->parentWidget()) {
        if (auto *form = qobject_cast<TForm *>(widget))
            return form;
    }
    return nullptr;
}

} // namespace vcl
