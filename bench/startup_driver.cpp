// One opening in a fresh process, for the start-up bench: "bare" makes a
// QApplication and shows an empty QWidget, "text" the same with one label
// on it, "bar" that with an empty toolbar too, "like" a plain-Qt window of the editor window's kinds and number of
// widgets; "entry LIBRARY" loads the library
// as the host does and calls D_GETPICTAVO(0), which makes the application
// itself. Either way the clock runs from just before that work to the end of
// the window's first paint; the window is then closed as a user would close
// it. Prints "first_paint_ns load_ns" on success.
#include "first_paint.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <initializer_list>
#include <memory>
#include <utility>
#include <unistd.h>

namespace {

// Made before any application exists; armed before the clock starts.
bench::FirstPaint *watcher = nullptr;
bench::Clock::time_point painted;

// Runs inside the QApplication constructor, so the entry's own application
// is watched from its first event on.
void WatchApplication()
{
    qApp->installEventFilter(watcher);
}

long long Nanoseconds(bench::Clock::time_point from, bench::Clock::time_point to)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(to - from).count();
}

// The editor window's widgets rebuilt from plain Qt classes: for each of our
// controls the Qt class it is made of, at the same place and size, with the
// same captions, hints and fonts, and a button picture of the same size
// drawn here (the editor's come from its resources). Matched by listing the
// shown editor window's widget tree (class, Qt base class, size): a dialog
// holding a notebook of three pages, each a main window with its toolbars
// (5 in all, 19 push and tool buttons on them with their gaps), the glyph
// list's preview column (8 tool buttons, 2 push buttons, 11 labels in 7
// panels, 2 images, a bevel) beside its grid (a plain scroll area), the
// favourite list's splitter over a list box and a grid, the paint editor's
// splitter over a preview and the painter (a frame, its paint area and two
// scroll bars), its colour grid and zoom read-out, and the status panel with
// its two labels: 136 widgets, Qt's own parts (tab bar, scroll bars of the
// scroll areas, splitter handles, toolbar extensions) included, as the
// editor's.
class LikeWindow : public QDialog {
public:
    LikeWindow()
    {
        QFont font(QStringLiteral("Sans Serif"));
        font.setPixelSize(13);
        font.setStyleStrategy(QFont::NoAntialias);
        setFont(font);
        setWindowTitle(QStringLiteral("Pictavo 16 Bit Version"));
        QImage picture(32, 16, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        {
            QPainter painter(&picture);
            painter.fillRect(2, 2, 12, 12, Qt::darkGreen);
            painter.fillRect(18, 2, 12, 12, Qt::gray);
        }
        icon_ = QIcon(QPixmap::fromImage(picture.copy(0, 0, 16, 16)));
        icon_.addPixmap(QPixmap::fromImage(picture.copy(16, 0, 16, 16)), QIcon::Disabled);
        QImage windowIcon(64, 64, QImage::Format_ARGB32);
        windowIcon.fill(Qt::darkBlue);
        setWindowIcon(QIcon(QPixmap::fromImage(windowIcon)));
        resize(428, 434);

        auto *book = new QTabWidget(this);
        book->setGeometry(0, 0, 425, 413);
        book->addTab(GlyphList(), QStringLiteral("&Glyph list"));
        book->addTab(FavouriteList(), QStringLiteral("&Favourite list"));
        book->addTab(PaintEditor(), QStringLiteral("&Paint editor"));

        QFrame *status = Panel(this, 0, 413, 428, 21);
        Label(status, "", 4, 4, 349, 11);
        Label(status, "X: 0 Y: 0", 474, 4, 41, 11)->hide();
    }

private:
    QFrame *Panel(QWidget *parent, int left, int top, int width, int height)
    {
        auto *panel = new QFrame(parent);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setGeometry(left, top, width, height);
        return panel;
    }
    QLabel *Label(QWidget *parent, const char *caption, int left, int top, int width = 0, int pixelSize = 0)
    {
        auto *label = new QLabel(QString::fromLatin1(caption), parent);
        if (pixelSize) {
            QFont font = label->font();
            font.setPixelSize(pixelSize);
            label->setFont(font);
        }
        if (width)
            label->setGeometry(left, top, width, 16);
        else
            label->move(left, top);
        return label;
    }
    QToolButton *Tool(QWidget *parent, const char *hint, int size = 26)
    {
        auto *button = new QToolButton(parent);
        button->setAutoRaise(true);
        button->setIcon(icon_);
        button->setToolTip(QString::fromLatin1(hint));
        button->setFixedSize(size, size);
        return button;
    }
    QToolButton *ToolAt(QWidget *parent, const char *hint, int left, int top)
    {
        QToolButton *button = Tool(parent, hint, 25);
        button->move(left, top);
        return button;
    }
    QPushButton *Push(QWidget *parent, const char *hint)
    {
        auto *button = new QPushButton(icon_, QString(), parent);
        button->setToolTip(QString::fromLatin1(hint));
        button->setFixedSize(26, 26);
        return button;
    }
    // A page's toolbar: its buttons with a gap before each that has one.
    QToolBar *Bar(QMainWindow *page, Qt::ToolBarArea area, std::initializer_list<std::pair<QWidget *, int>> items)
    {
        auto *bar = new QToolBar(page);
        page->addToolBar(area, bar);
        for (const auto &[control, gap] : items) {
            if (gap > 0) {
                auto *space = new QWidget;
                space->setFixedSize(gap, 1);
                bar->addWidget(space);
            }
            bar->addWidget(control);
        }
        return bar;
    }
    // A page: a main window around its client area.
    QMainWindow *Page(QWidget *&client, int width, int height)
    {
        auto *page = new QMainWindow;
        client = new QWidget;
        page->setCentralWidget(client);
        client->resize(width, height);
        return page;
    }
    QAbstractScrollArea *Grid(QWidget *parent)
    {
        auto *grid = new QAbstractScrollArea(parent);
        grid->setFrameStyle(QFrame::NoFrame);
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        grid->horizontalScrollBar()->setRange(0, 0);
        grid->verticalScrollBar()->setRange(0, 0);
        return grid;
    }
    QSplitter *Splitter(QWidget *client, QWidget *&top, QWidget *&bottom)
    {
        auto *splitter = new QSplitter(Qt::Vertical, client);
        splitter->setGeometry(client->rect());
        top = new QWidget(splitter);
        bottom = new QWidget(splitter);
        splitter->addWidget(top);
        splitter->addWidget(bottom);
        splitter->setSizes({200, 149});
        return splitter;
    }

    QWidget *GlyphList()
    {
        QWidget *client;
        QMainWindow *page = Page(client, 420, 353);
        Bar(page, Qt::TopToolBarArea,
            {{Push(nullptr, "Ok"), 0}, {Push(nullptr, "Cancel"), 0}, {Tool(nullptr, "Change directory"), 0},
             {Tool(nullptr, "Add to favourite list"), 0}, {Tool(nullptr, "Paint-Editor"), 0}, {Tool(nullptr, "Options"), 32}});
        QFrame *column = Panel(client, 275, 0, 145, 353);
        column->setFrameStyle(QFrame::NoFrame);
        for (int top : {4, 202}) {
            ToolAt(column, "Zoom in", 4, top);
            ToolAt(column, "Zoom out", 30, top);
            Label(Panel(column, 56, top, 33, 25), "1x", 8, 4, 17);
            ToolAt(column, "Save bitmap as...", 116, top);
            if (top > 4)
                ToolAt(column, "Edit Bitmap from Button", 90, top);
            Label(column, top > 4 ? "From Button:" : "From Bitmap-List:", 4, top + 32);
            auto *image = new QWidget(Panel(column, 4, top + 48, 137, 74));
            image->setGeometry(2, 2, 133, 70);
            QFrame *format = Panel(column, 4, top + 120, 137, 25);
            Label(format, "Format:", 4, 4);
            Label(format, "0 x 0", 56, 4, 49);
        }
        for (int left : {4, 74}) {
            auto *test = new QPushButton(QStringLiteral("Test"), column);
            test->setGeometry(left, 152, 66, 37);
        }
        auto *bevel = new QFrame(column);
        bevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        bevel->setGeometry(2, 192, 142, 2);
        QFrame *gridPanel = Panel(client, 0, 0, 275, 353);
        Grid(gridPanel)->setGeometry(2, 2, 271, 349);
        return page;
    }

    QWidget *FavouriteList()
    {
        QWidget *client;
        QMainWindow *page = Page(client, 420, 353);
        Bar(page, Qt::TopToolBarArea,
            {{Push(nullptr, "Ok"), 0}, {Push(nullptr, "Cancel"), 0}, {Tool(nullptr, "Up"), 4}, {Tool(nullptr, "Down"), 0},
             {Tool(nullptr, "Delete entry"), 4}, {Tool(nullptr, "Clear list"), 0}, {Tool(nullptr, "Paint-Editor"), 2},
             {Tool(nullptr, "Options"), 0}});
        QWidget *top, *bottom;
        Splitter(client, top, bottom);
        Grid(top)->resize(420, 200);
        auto *list = new QListWidget(bottom);
        list->resize(420, 149);
        return page;
    }

    QWidget *PaintEditor()
    {
        QWidget *client;
        QMainWindow *page = Page(client, 386, 319);
        QFrame *zoom = Panel(nullptr, 0, 0, 33, 26);
        Label(zoom, "1x", 8, 4, 21);
        Bar(page, Qt::TopToolBarArea,
            {{Push(nullptr, "Ok"), 0}, {Push(nullptr, "Cancel"), 0}, {Tool(nullptr, "Clear"), 4}, {Tool(nullptr, "New"), 0},
             {Tool(nullptr, "Load"), 4}, {Tool(nullptr, "Save"), 0}, {Tool(nullptr, "Copy"), 4}, {Tool(nullptr, "Paste"), 0},
             {Tool(nullptr, "Cut"), 0}, {Tool(nullptr, "Undo"), 4}, {Tool(nullptr, "Grid"), 4}, {Tool(nullptr, "Zoom in"), 0},
             {Tool(nullptr, "Zoom out"), 0}, {zoom, 0}});
        Bar(page, Qt::LeftToolBarArea,
            {{Tool(nullptr, "Freehand"), 0}, {Tool(nullptr, "Line"), 0}, {Tool(nullptr, "Rectangle"), 0},
             {Tool(nullptr, "Rounded rectangle"), 0}, {Tool(nullptr, "Ellipse"), 0}, {Tool(nullptr, "Fill"), 0},
             {Tool(nullptr, "Spray"), 0}, {Tool(nullptr, "Pipette"), 0}, {Tool(nullptr, "Rubber"), 0},
             {Tool(nullptr, "Select area"), 0}});
        auto *colours = new QWidget;
        colours->setFixedSize(400, 26);
        Bar(page, Qt::BottomToolBarArea, {{colours, 6}});
        QWidget *top, *bottom;
        Splitter(client, top, bottom);
        auto *painter = new QFrame(top);
        painter->resize(386, 200);
        new QWidget(painter);
        (new QScrollBar(Qt::Horizontal, painter))->setGeometry(0, 186, 365, 14);
        (new QScrollBar(Qt::Vertical, painter))->setGeometry(372, 0, 14, 178);
        (new QWidget(bottom))->resize(386, 115);
        return page;
    }

    QIcon icon_;
};

// With a caption, the window needs the font database too; a toolbar beside
// it makes Qt ask the application's style for the bar's extension arrow,
// which loads every image plugin before the built-in PNG reader is used.
enum class Window { Bare, Text, TextAndBar, Like };

int Plain(int argc, char **argv, Window kind)
{
    const bench::Clock::time_point start = bench::Clock::now();
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> made = kind == Window::Like ? std::make_unique<LikeWindow>() : std::make_unique<QWidget>();
    QWidget &window = *made;
    if (kind == Window::Text || kind == Window::TextAndBar)
        new QLabel(QStringLiteral("Pictavo 16 Bit Version"), &window);
    if (kind == Window::TextAndBar)
        (new QToolBar(&window))->move(0, 20);
    watcher->Arm([&window](QWidget *widget) { return widget->window() == &window; },
                 [](bench::Clock::time_point at) {
                     painted = at;
                     QCoreApplication::quit();
                 });
    window.show();
    app.exec();
    std::printf("%lld 0\n", Nanoseconds(start, painted));
    return 0;
}

int Entry(const char *library)
{
    const bench::Clock::time_point load = bench::Clock::now();
    void *handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    using EntryFunction = uint16_t (*)(uint16_t);
    const auto entry = reinterpret_cast<EntryFunction>(dlsym(handle, "D_GETPICTAVO"));
    if (!entry) {
        std::fprintf(stderr, "no D_GETPICTAVO in %s\n", library);
        return 2;
    }
    watcher->Arm(bench::InModalWindow, [](bench::Clock::time_point at) {
        painted = at;
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    const bench::Clock::time_point start = bench::Clock::now();
    entry(0);
    if (watcher->Armed()) {
        std::fprintf(stderr, "the editor window was never painted\n");
        return 1;
    }
    std::printf("%lld %lld\n", Nanoseconds(start, painted), Nanoseconds(load, start));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // A window that never paints ends the run instead of hanging the bench.
    alarm(60);
    watcher = new bench::FirstPaint;
    qAddPreRoutine(WatchApplication);
    if (argc == 2 && std::strcmp(argv[1], "bare") == 0)
        return Plain(argc, argv, Window::Bare);
    if (argc == 2 && std::strcmp(argv[1], "text") == 0)
        return Plain(argc, argv, Window::Text);
    if (argc == 2 && std::strcmp(argv[1], "bar") == 0)
        return Plain(argc, argv, Window::TextAndBar);
    if (argc == 2 && std::strcmp(argv[1], "like") == 0)
        return Plain(argc, argv, Window::Like);
    if (argc == 3 && std::strcmp(argv[1], "entry") == 0)
        return Entry(argv[2]);
    std::fprintf(stderr, "usage: %s bare | text | bar | like | entry LIBRARY\n", argv[0]);
    return 2;
}
