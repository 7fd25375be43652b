// What the paint editor repaints in the shown window: a scroll step or a
// redraw repaints the painter's surface, the preview and a scroll bar whose
// value changed, never the window and panels around them; of the preview a
// scroll step repaints only where its frame moved.
#include "tests/editor/editor_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QWidget>
#include <cstdio>
#include <map>

namespace {

// The objectNames of the widgets that got a paint event, with their counts.
class PaintLog : public QObject {
public:
    PaintLog() { qApp->installEventFilter(this); }
    ~PaintLog() override { qApp->removeEventFilter(this); }
    std::map<std::string, int> Painted;
    std::map<std::string, QRegion> Regions; // the last paint's of each

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            const QString name = watched->objectName();
            const std::string key = (name.isEmpty() ? QString(watched->metaObject()->className()) : name).toStdString();
            ++Painted[key];
            Regions[key] = static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
};

std::string Listed(const std::map<std::string, int> &painted)
{
    std::string text;
    for (const auto &[name, count] : painted)
        text += name + " x" + std::to_string(count) + " ";
    return text;
}

class RepaintTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        Store("Pictavo", "Page", "2");
    }
};

enum Action { kStepRight, kStepDown, kToggleGrid };

struct RepaintCase {
    int zoom;
    bool grid;
    Action action;
};

TEST_F(RepaintTest, AScrollStepOrRedrawRepaintsOnlyTheSurfacePreviewAndTheMovedBar)
{
    const RepaintCase cases[] = {{10, true, kStepRight}, {10, false, kStepDown}, {1, true, kStepDown},
                                 {5, false, kStepRight}, {10, true, kToggleGrid}, {1, false, kToggleGrid}};
    for (const RepaintCase &c : cases) {
        Store("Pictavo", "Zoom3", std::to_string(c.zoom));
        RunEditor(HandleOf(GlyphImage(256, 256, 0x405060)), [&](TwbPictavo &form) {
            TPainter *painter = form.PaintEditor->Painter1;
            painter->SetGrid(c.grid);
            QApplication::processEvents();
            std::map<std::string, int> expected = {{"PaintArea", 1}, {"PaintBox1", 1}};
            PaintLog log;
            if (c.action == kToggleGrid) {
                painter->SetGrid(!c.grid);
            } else {
                vcl::TScrollBar *bar = c.action == kStepRight ? painter->HorzScrollBar() : painter->VertScrollBar();
                ASSERT_TRUE(bar->Enabled()) << "zoom " << c.zoom;
                bar->SetPosition(bar->Position() + 1);
                expected[bar->objectName().toStdString()] = 1;
            }
            QApplication::processEvents();
            EXPECT_EQ(log.Painted, expected) << "zoom " << c.zoom << ", action " << c.action
                                             << "; painted: " << Listed(log.Painted);
            if (c.action != kToggleGrid) {
                const QWidget *preview = form.findChild<QWidget *>(QStringLiteral("PaintBox1"));
                ASSERT_NE(preview, nullptr);
                EXPECT_NE(log.Regions["PaintBox1"], QRegion(preview->rect())) << "zoom " << c.zoom;
            }
            form.SetModalResult(vcl::mrCancel);
        });
    }
}

// The grid button repaints itself and the bar it sits on; the page, the
// notebook and the window behind the bar stay as they are.
TEST_F(RepaintTest, TheGridButtonRepaintsNothingBehindItsBar)
{
    RunEditor(HandleOf(GlyphImage(256, 256, 0x405060)), [&](TwbPictavo &form) {
        QWidget *button = form.findChild<QWidget *>(QStringLiteral("btnPntGrid"));
        ASSERT_NE(button, nullptr);
        QApplication::processEvents();
        PaintLog log;
        static_cast<QAbstractButton *>(button)->click();
        QApplication::processEvents();
        for (const char *behind : {"wbPictavo", "NBook", "PaintEditorPage", "qt_tabwidget_stackedwidget"})
            EXPECT_EQ(log.Painted.count(behind), 0u) << behind << "; painted: " << Listed(log.Painted);
        EXPECT_EQ(log.Painted.count("PaintArea"), 1u) << Listed(log.Painted);
        form.SetModalResult(vcl::mrCancel);
    });
}

// Paging in the glyph list repaints the grid's cells, its moved scroll bar
// and what shows the new glyph, not the scroll area's frame or the panel
// around it; a step within the page repaints only the two rows it changes.
// What shows on screen is what a fresh painting of the window gives.
TEST_F(RepaintTest, PagingTheGlyphListRepaintsOnlyWhatChanged)
{
    Store("Pictavo", "Page", "0");
    Store("Pictavo", "Dir", "C:\\glyphs");
    for (int i = 0; i < 60; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "glyphs/g%03d.bmp", i);
        WriteGlyph(name, 16, 16, 0x010101u * uint32_t(i));
    }
    RunEditor(0, [&](TwbPictavo &form) {
        TBmpGrid *grid = form.GlyphList->Grid1;
        grid->setFocus();
        QApplication::processEvents();
        const auto press = [&](Qt::Key key) {
            QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(grid, &event);
            QApplication::processEvents();
        };
        const auto onScreen = [&] {
            return QGuiApplication::primaryScreen()->grabWindow(form.winId()).toImage().convertToFormat(
                QImage::Format_RGB32);
        };
        for (int page = 0; page < 2; ++page) {
            PaintLog log;
            press(Qt::Key_PageDown);
            for (const char *behind : {"Grid1", "PanelGrid1", "qt_scrollarea_vcontainer"})
                EXPECT_EQ(log.Painted.count(behind), 0u) << behind << "; painted: " << Listed(log.Painted);
            for (const char *shown : {"qt_scrollarea_viewport", "Image1", "btnTest1", "lbStatusLine"})
                EXPECT_EQ(log.Painted.count(shown), 1u) << shown << "; painted: " << Listed(log.Painted);
            EXPECT_EQ(onScreen(), form.grab().toImage().convertToFormat(QImage::Format_RGB32)) << "page " << page;
        }
        const int32_t row = grid->Row();
        PaintLog log;
        press(Qt::Key_Up);
        ASSERT_EQ(grid->Row(), row - 1);
        const gdi::TRect from = grid->CellRect(0, row), to = grid->CellRect(0, row - 1);
        const QRect painted = log.Regions["qt_scrollarea_viewport"].boundingRect();
        EXPECT_EQ(log.Painted["qt_scrollarea_viewport"], 1) << Listed(log.Painted);
        EXPECT_EQ(painted.top(), to.Top);
        EXPECT_LE(painted.bottom(), from.Bottom);
        EXPECT_EQ(onScreen(), form.grab().toImage().convertToFormat(QImage::Format_RGB32));
        form.SetModalResult(vcl::mrCancel);
    });
}

} // namespace
