/*
 * Sends scroll bar drawing through DrawInBands and leaves other complex controls to the proxied
 * style.
 */
#include "vcl/scrollbarstyle.h"

#include "vcl/bands.h"
#include "vcl/sharedstyle.h"

#include <QProxyStyle>
#include <QStyleOptionComplex>

namespace vcl {

namespace {

class BandedScrollBarStyle : public QProxyStyle {
public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        // A null option has no rectangle to split, so it goes straight on.
        if (control != CC_ScrollBar || !option) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        // The base is named explicitly, since a virtual call here would re-enter this override
        // without end.
        DrawInBands(painter, option->rect,
                    [&] { QProxyStyle::drawComplexControl(control, option, painter, widget); });
    }
};

} // namespace

QStyle *ScrollBarStyle()
{
    return SharedStyle<BandedScrollBarStyle>();
}

} // namespace vcl
