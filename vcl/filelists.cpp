/*
 * Fills a drive combo box, an indented directory tree and a masked file list from the host folders
 * behind system paths. Entering a directory in the tree changes the program's current directory
 * through rtl::ChDir, rebuilds the lines and then raises OnChange. The file list reads the current
 * directory while it has none of its own, but only when it is updated. Nothing here links the
 * three controls, so their user has to pass changes on.
 */
#include "vcl/filelists.h"
#include "vcl/application.h"
#include "vcl/listbox.h"
#include "platform/rtl/drives.h"
#include "platform/rtl/errors.h"

#include <QDir>
#include <QKeyEvent>
#include <QRegularExpression>

namespace vcl {

namespace {

// "C:\a" + "b" -> "C:\a\b"; "C:\" + "b" -> "C:\b".
std::string Joined(const std::string &directory, const std::string &name)
{
    if (!directory.empty() && (directory.back() == '\\' || directory.back() == '/'))
        return directory + name;
    return directory + "\\" + name;
}

// The entries of a system directory's host folder; none when it cannot be read.
QStringList Entries(const std::string &directory, QDir::Filters filters, const QStringList &masks = {})
{
    try {
        // ToHostPath may raise for a path it cannot map; the caller then gets an empty list, just
        // as for a folder that cannot be read.
        QDir folder(QString::fromStdString(rtl::ToHostPath(directory)));
        return folder.entryList(masks, filters | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    } catch (const rtl::Exception &) {
        return {};
    }
}

} // namespace

TDriveComboBox::TDriveComboBox(QWidget *parent) : TControl<QComboBox>(parent)
{
    Update();
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        RaiseEvent(OnChange, this);
    });
}

void TDriveComboBox::Update()
{
    const char current = Drive();
    // clear and addItem move the current index. Blocked, a refill never raises OnChange, even when
    // the chosen drive has gone and the first one takes its place.
    const QSignalBlocker blocker(this);
    clear();
    for (const auto &[letter, folder] : rtl::Drives::Map()) {
        const QString text = QStringLiteral("%1: %2").arg(QChar(letter).toLower(), QString::fromStdString(folder));
        addItem(text, QChar(letter));
    }
    // On the first fill current is 0, which matches no entry, so the first drive is chosen; an
    // empty map gives -1.
    const int index = findData(QChar(current));
    setCurrentIndex(index >= 0 ? index : (count() > 0 ? 0 : -1));
}

char TDriveComboBox::Drive() const
{
    const QVariant data = currentData();
    return data.isValid() ? char(data.toChar().toUpper().toLatin1()) : 0;
}

void TDriveComboBox::SetDrive(char drive)
{
    const int index = findData(QChar(drive).toUpper());
    if (index >= 0)
        setCurrentIndex(index);
}

TDirectoryListBox::TDirectoryListBox(QWidget *parent) : TControl<QListWidget>(parent)
{
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *line) { Enter(line); });
}

void TDirectoryListBox::Enter(const QListWidgetItem *line)
{
    // The target comes from the line's data, since its text is indented. It is copied into a
    // string first: SetDirectory clears the list and deletes the line.
    if (line)
        Guarded([&] { SetDirectory(line->data(Qt::UserRole).toString().toStdString()); });
}

void TDirectoryListBox::keyPressEvent(QKeyEvent *event)
{
    // Arrow keys may carry the keypad modifier, so that one alone does not count as a key
    // combination.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        TControl<QListWidget>::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Right:
        Enter(currentItem());
        break;
    case Qt::Key_Left: {
        // The line above the current directory's own line is its parent.
        int at = -1;
        for (int row = 0; row < count(); ++row) {
            if (item(row)->data(Qt::UserRole).toString().toStdString() == directory_)
                at = row;
        }
        // In "C:\a\b" the own line is row 2, so row 1, "C:\a", is entered. At a root the own line
        // is row 0 and the key does nothing.
        if (at > 0)
            Enter(item(at - 1));
        break;
    }
    default:
        TControl<QListWidget>::keyPressEvent(event);
    }
}

void TDirectoryListBox::SetDirectory(const std::string &directory)
{
    const std::string before = rtl::GetCurrentDir();
    try {
        rtl::ChDir(directory);
    } catch (const rtl::Exception &) {
        // A failed change may have switched the drive: go back, then report.
        try {
            rtl::ChDir(before);
        } catch (const rtl::Exception &) {
            // Going back is best effort; the first failure is the one to report.
        }
        throw;
    }
    // Reached only after a successful change, so a failure leaves the directory and lines as they
    // were. Fill joins the sub-directories to directory_, which must therefore be set first.
    directory_ = rtl::GetCurrentDir();
    // "C:\a\b" -> the root "C:\", then "a", "b".
    QStringList parts = QString::fromStdString(directory_).split(QRegularExpression(QStringLiteral("[\\\\/]")),
                                                                  Qt::SkipEmptyParts);
    Fill(parts, Entries(directory_, QDir::Dirs));
    RaiseEvent(OnChange, this);
}

void TDirectoryListBox::SetDrive(char drive)
{
    // GetDir takes a drive number: 'A' is 1, 'c' or 'C' is 3.
    SetDirectory(rtl::GetDir(QChar(drive).toUpper().toLatin1() - 'A' + 1));
}

void TDirectoryListBox::Fill(const QStringList &parts, const QStringList &subdirs)
{
    clear();
    std::string path;
    const auto addLine = [this](const QString &text, const std::string &target, int indent) {
        // Passing the list as parent appends the line and makes the list its owner.
        auto *line = new QListWidgetItem(QString(indent * 2, QLatin1Char(' ')) + text, this);
        line->setData(Qt::UserRole, QString::fromStdString(target));
        line->setSizeHint(QSize(0, itemHeight_));
        return line;
    };
    for (int i = 0; i < parts.size(); ++i) {
        path = i == 0 ? parts[0].toStdString() + "\\" : Joined(path, parts[i].toStdString());
        // Each pass moves the selection on, so it ends on the current directory's own line.
        // "C:\a\b" gives indents 0, 1 and 2, and its sub-directories get 3, or six spaces.
        setCurrentItem(addLine(i == 0 ? QString::fromStdString(path) : parts[i], path, i));
    }
    for (const QString &subdir : subdirs)
        addLine(subdir, Joined(directory_, subdir.toStdString()), int(parts.size()));
}

void TDirectoryListBox::SetItemHeight(int height)
{
    itemHeight_ = height;
    SetLineHeights(this, height);
}

TFileListBox::TFileListBox(QWidget *parent) : TControl<QListWidget>(parent)
{
}

void TFileListBox::SetMask(const std::string &mask)
{
    mask_ = mask;
    Update();
}

void TFileListBox::SetDirectory(const std::string &directory)
{
    directory_ = directory;
    Update();
}

void TFileListBox::Update()
{
    clear();
    // "*.bmp;*.ico" becomes two masks; a file needs to match only one.
    const QStringList masks = QString::fromStdString(mask_).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &name : Entries(ListedDirectory(), QDir::Files, masks)) {
        auto *line = new QListWidgetItem(name, this);
        line->setSizeHint(QSize(0, 16));
    }
}

std::string TFileListBox::FileName() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    if (selected.isEmpty())
        return {};
    // While directory_ is empty this reads the current directory anew, so call Update after
    // changing that directory, or an old name is joined to the new path.
    return Joined(ListedDirectory(), selected.first()->text().toStdString());
}

std::string TFileListBox::ListedDirectory() const
{
    return directory_.empty() ? rtl::GetCurrentDir() : directory_;
}

void TFileListBox::SetItemHeight(int height)
{
    SetLineHeights(this, height);
}

} // namespace vcl
