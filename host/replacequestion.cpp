/*
 * Reads a bitmap handle into plain pixels and asks the user, in a modal dialog, whether a new
 * glyph may replace the one in a file. The dialog shows both glyphs side by side, built from the
 * pixel copies rather than from handles. Replace and Keep are only reported to the caller, which
 * does any writing, while Save As has already written its file through the caller's callback when
 * the answer comes back. Without a usable display the question is not put at all.
 */
#include "host/replacequestion.h"

#include "pictavo/gdi.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

namespace host {

// On failure the result has no pixels, which is what callers test for. Width and height are filled
// in last, so they are never set without the bits to match.
Glyph ReadGlyph(uint16_t bitmap)
{
    Glyph glyph;
    int width = 0, height = 0;
    if (!gdi_get_bitmap_size(bitmap, &width, &height))
        return glyph;
    // Widening before the multiplication keeps the product out of int range limits.
    glyph.pixels.resize(size_t(width) * size_t(height));
    if (!gdi_get_bitmap_bits(bitmap, glyph.pixels.data(), glyph.pixels.size()))
        return Glyph();
    glyph.width = width;
    glyph.height = height;
    return glyph;
}

namespace {

constexpr int kShownSide = 96; // a glyph is shown magnified up to this, larger ones shrunk to it

QPixmap Shown(const Glyph &glyph)
{
    QImage image(glyph.width, glyph.height, QImage::Format_RGB32);
    for (int y = 0; y < glyph.height; ++y) {
        auto *row = reinterpret_cast<uint32_t *>(image.scanLine(y));
        const uint32_t *from = glyph.pixels.data() + size_t(y) * size_t(glyph.width);
        for (int x = 0; x < glyph.width; ++x)
            row[x] = 0xff000000u | from[x];
    }
    const int side = std::max(glyph.width, glyph.height);
    // Must come before the division below, which an empty glyph would turn into a division by
    // zero.
    if (side <= 0)
        return QPixmap();
    // Whole factors keep every source pixel the same size: 24 x 24 gets 96 / 24 = 4 and fills 96,
    // 40 x 40 gets 2 and is shown at 80. A 200 x 100 glyph is shrunk to 96 x 48 instead.
    const int zoom = std::max(1, kShownSide / side);
    const QSize size = side > kShownSide ? image.size().scaled(kShownSide, kShownSide, Qt::KeepAspectRatio)
                                         : image.size() * zoom;
    return QPixmap::fromImage(image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

QWidget *Picture(const QString &caption, const Glyph &glyph)
{
    // Made without a parent; the caller has to add it to a layout, which hands it to the dialog
    // for deletion.
    auto *box = new QWidget;
    auto *layout = new QGridLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(caption), 0, 0, Qt::AlignHCenter);
    auto *picture = new QLabel;
    picture->setPixmap(Shown(glyph));
    picture->setMinimumSize(kShownSide, kShownSide);
    picture->setAlignment(Qt::AlignCenter);
    picture->setAccessibleName(caption);
    layout->addWidget(picture, 1, 0, Qt::AlignHCenter);
    return box;
}

QString Size(const Glyph &glyph)
{
    return QStringLiteral("%1 x %2").arg(glyph.height).arg(glyph.width);
}

bool SomeoneCanBeAsked()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false; // the editor made no application: no window was ever shown
    // These platforms put nothing on a screen, so a modal question would wait for an answer nobody
    // can give.
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// Proposes a name beside the original, so icon.bmp becomes icon-new.bmp. An empty result means the
// user cancelled.
std::string SaveAsPath(QWidget *parent, const QFileInfo &file)
{
    QFileDialog dialog(parent, QStringLiteral("Save the new glyph as"),
                       file.dir().filePath(file.completeBaseName() + QStringLiteral("-new.bmp")),
                       QStringLiteral("Bitmaps (*.bmp)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::string();
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

} // namespace

ReplaceDecision AskBeforeReplacing(const std::string &path, const Glyph &now, const Glyph &next,
                                   const std::function<bool(const std::string &)> &saveAs)
{
    if (!SomeoneCanBeAsked())
        return {ReplaceAnswer::NoOneToAsk, std::string()};
    const QFileInfo file(QFile::decodeName(path.c_str()));

    QDialog question;
    question.setObjectName(QStringLiteral("ReplaceQuestion"));
    question.setWindowTitle(QStringLiteral("Pictavo: replace %1?").arg(file.fileName()));
    auto *layout = new QGridLayout(&question);
    auto *text = new QLabel(QStringLiteral("The new glyph differs from the picture in %1.\n"
                                           "Replace the file with it? This cannot be undone.")
                                .arg(file.fileName()));
    layout->addWidget(text, 0, 0, 1, 2);
    layout->addWidget(Picture(QStringLiteral("In the file (%1)").arg(Size(now)), now), 1, 0);
    layout->addWidget(Picture(QStringLiteral("New glyph (%1)").arg(Size(next)), next), 1, 1);

    auto *buttons = new QDialogButtonBox;
    QPushButton *keep = buttons->addButton(QStringLiteral("&Keep the file"), QDialogButtonBox::RejectRole);
    QPushButton *replace = buttons->addButton(QStringLiteral("&Replace"), QDialogButtonBox::AcceptRole);
    QPushButton *saveElsewhere = buttons->addButton(QStringLiteral("Save &As..."), QDialogButtonBox::ActionRole);
    keep->setObjectName(QStringLiteral("btnKeep"));
    replace->setObjectName(QStringLiteral("btnReplace"));
    saveElsewhere->setObjectName(QStringLiteral("btnSaveAs"));
    // Enter at once must keep the user's file.
    replace->setAutoDefault(false);
    // With auto-default off, tabbing to one of these buttons does not make it the dialog's
    // default.
    saveElsewhere->setAutoDefault(false);
    // An explicit default is needed: a button box without one promotes its first accept button
    // when shown, which here is Replace.
    keep->setDefault(true);
    keep->setFocus();
    layout->addWidget(buttons, 2, 0, 1, 2);

    ReplaceDecision decision;
    QObject::connect(replace, &QPushButton::clicked, &question, [&] {
        decision.answer = ReplaceAnswer::Replace;
        question.accept();
    });
    QObject::connect(keep, &QPushButton::clicked, &question, &QDialog::reject);
    // The question stays open when the file dialog is cancelled or the save fails, so the user can
    // try another place or answer differently. Only a successful save closes it.
    QObject::connect(saveElsewhere, &QPushButton::clicked, &question, [&] {
        const std::string target = SaveAsPath(&question, file);
        if (target.empty())
            return;
        if (!saveAs(target)) {
            QMessageBox::warning(&question, QStringLiteral("Pictavo"),
                                 QStringLiteral("Cannot save the new glyph to %1.").arg(QFile::decodeName(target.c_str())));
            return;
        }
        decision = {ReplaceAnswer::SaveAs, target};
        question.accept();
    });
    // Escape and closing the window end up here too, so anything but an explicit choice keeps the
    // file.
    if (question.exec() != QDialog::Accepted)
        return {ReplaceAnswer::Keep, std::string()};
    return decision;
}

} // namespace host
