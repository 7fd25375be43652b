#include "vcl/notebook.h"
#include "vcl/application.h"

#include <QResizeEvent>
#include <QShowEvent>
#include <QTabBar>

namespace vcl {

TNotebook::TNotebook(QWidget *parent) : TControl<QTabWidget>(parent)
{
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        SizeAllPages();
        if (OnPageChange)
            Guarded([&] { OnPageChange(this, index); });
    });
}

int TNotebook::AddPage(const std::string &caption, QWidget *page)
{
    const int index = addTab(page, QString::fromStdString(caption));
    SizeAllPages();
    return index;
}

void TNotebook::SetPageIndex(int index)
{
    if (index >= 0 && index < count())
        setCurrentIndex(index);
}

void TNotebook::SetTabSize(int width, int height)
{
    tabWidth_ = width;
    tabHeight_ = height;
    UpdateTabStyle();
}

void TNotebook::SetActiveTabFont(gdi::TColor color, int pixelSize, bool bold)
{
    activeColor_ = gdi::ToQColor(gdi::ColorToRGB(color)).name();
    activePixelSize_ = pixelSize;
    activeBold_ = bold;
    UpdateTabStyle();
}

void TNotebook::UpdateTabStyle()
{
    QString style;
    if (tabWidth_ > 0) {
        // The border is part of the tab's size.
        style += QStringLiteral("QTabBar::tab { min-width: %1px; max-width: %1px; min-height: %2px; "
                                "max-height: %2px; padding: 0px; margin: 0px; border: 1px solid gray; }")
                     .arg(tabWidth_ - 2)
                     .arg(tabHeight_ - 2);
    }
    if (!activeColor_.isEmpty()) {
        style += QStringLiteral("QTabBar::tab:selected { color: %1; font-size: %2px; font-weight: %3; }")
                     .arg(activeColor_)
                     .arg(activePixelSize_)
                     .arg(activeBold_ ? QStringLiteral("bold") : QStringLiteral("normal"));
    }
    tabBar()->setStyleSheet(style);
}

void TNotebook::SizeAllPages()
{
    for (int index = 0; index < count(); ++index) {
        QWidget *page = widget(index);
        if (page->parentWidget() && page->geometry() != page->parentWidget()->rect())
            page->setGeometry(page->parentWidget()->rect());
        SendPendingResizes(page);
    }
}

void TNotebook::resizeEvent(QResizeEvent *event)
{
    QTabWidget::resizeEvent(event);
    SizeAllPages();
}

void TNotebook::showEvent(QShowEvent *event)
{
    QTabWidget::showEvent(event);
    SizeAllPages();
}

} // namespace vcl
