// A Qt host of the editor library on Wayland: its own QApplication and a
// window, then one call. As soon as the editor shows, the host notes what it
// is transient for and closes it. Prints "platform P transient T result R"
// (T 1 when the editor is transient for the host's window).
#include "pictavo/gdi.h"
#include "pictavo/pictavo.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget host;
    host.setWindowTitle(QStringLiteral("Host"));
    host.resize(300, 200);
    host.show();

    bool transient = false;
    QTimer closer;
    closer.setInterval(50);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget *editor = QApplication::activeModalWidget();
        if (!editor || !editor->isVisible() || !editor->windowHandle())
            return;
        transient = editor->windowHandle()->transientParent() == host.windowHandle();
        closer.stop();
        editor->close();
    });

    uint16_t result = 0;
    QTimer::singleShot(0, [&] {
        closer.start();
        result = D_GETPICTAVO(0);
        std::printf("platform %s transient %d result %u\n", qPrintable(QGuiApplication::platformName()),
                    transient ? 1 : 0, unsigned(result));
        std::fflush(stdout);
        if (result)
            gdi_delete_object(result);
        app.quit();
    });
    // Bounded, so a call that never shows its window cannot hang the test.
    QTimer::singleShot(60000, [&] { app.exit(3); });
    return app.exec();
}
