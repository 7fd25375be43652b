// Shared main of every test suite: a headless QApplication, quiet about the
// offscreen plugin's warnings, with a font so that text does not render as
// boxes, and a Windows directory of the run's own.
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

void QuietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    if (message.contains("This plugin does not support") || message.contains("propagateSizeHints"))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toUtf8());
    // A test without a sandbox of its own still never reads or writes the
    // user's INI files.
    QTemporaryDir windowsDir;
    qputenv("PICTAVO_WINDIR", windowsDir.path().toUtf8());
    qInstallMessageHandler(QuietMessages);
    QApplication app(argc, argv);
    if (QFontDatabase::families().isEmpty()) {
        std::fprintf(stderr, "no font found: install fonts-dejavu-core\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
