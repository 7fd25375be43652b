/*
 * Shows Qt's file dialog for opening or saving, with system paths on the caller's side and host
 * paths on Qt's. Execute builds a new dialog from the public fields on each call, maps the start
 * folder on the way in and the chosen file on the way out. FileName changes only when Execute
 * returns true.
 */
#include "vcl/filedialogs.h"
#include "platform/rtl/drives.h"
#include "platform/rtl/errors.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace vcl {

namespace {

// The host folder a dialog opens in.
QString HostFolder(const std::string &systemDir)
{
    if (!systemDir.empty()) {
        try {
            const QString folder = QString::fromStdString(rtl::ToHostPath(systemDir));
            // A mapped folder that does not exist falls through to the current directory too.
            if (QFileInfo(folder).isDir())
                return folder;
        } catch (const rtl::Exception &) {
            // An unmapped drive or an overlong path: open where the system is.
        }
    }
    return QString::fromStdString(rtl::CurrentHostDir());
}

// The part of a system path after its last separator.
QString NamePart(const std::string &path)
{
    // The colon counts as a separator, so "C:ok.bmp" gives "ok.bmp".
    const size_t cut = path.find_last_of("\\/:");
    return QString::fromStdString(cut == std::string::npos ? path : path.substr(cut + 1));
}

} // namespace

QStringList NameFiltersOf(const std::string &filter)
{
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Parts are taken in pairs: "Images|*.bmp;*.png" becomes "Images (*.bmp *.png)". A last title
    // without patterns is dropped, and an empty filter yields no pairs at all.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return filters;
}

bool TOpenDialog::Execute()
{
    QFileDialog dialog(owner_);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setObjectName(Saving() ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
    dialog.setWindowTitle(QString::fromStdString(Title.empty() ? (Saving() ? "Save As" : "Open") : Title));
    dialog.setAcceptMode(Saving() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(!Saving() && (Options & ofFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Qt asks before overwriting unless told not to, hence the negated flag.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(Options & ofOverwritePrompt));
    const QStringList filters = NameFiltersOf(Filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // FilterIndex counts from 1; a value outside the list selects the first filter.
        dialog.selectNameFilter(filters.value(FilterIndex - 1, filters.first()));
    }
    dialog.setDefaultSuffix(QString::fromStdString(DefaultExt));
    dialog.setDirectory(HostFolder(InitialDir));
    if (!FileName.empty())
        dialog.selectFile(NamePart(FileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const std::string chosen = rtl::ToSystemPath(QDir::cleanPath(dialog.selectedFiles().first()).toStdString());
    // A file that no drive covers has no system path and ends like a cancelled dialog.
    if (chosen.empty())
        return false;
    FileName = chosen;
    return true;
}

} // namespace vcl
