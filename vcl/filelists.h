#pragma once
// The drive combo box, directory list box and file list box on the drive map
// of platform/rtl. Directories are system paths ("C:\glyphs").
#include "vcl/control.h"

#include <QComboBox>
#include <QListWidget>
#include <string>

namespace vcl {

// Lists the drives of rtl::Drives::Map() as "c: <host folder>".
class TDriveComboBox : public TControl<QComboBox> {
    Q_OBJECT
public:
    explicit TDriveComboBox(QWidget *parent = nullptr);
    // Upper-case letter of the chosen drive; 0 when the map is empty.
    char Drive() const;
    // A letter not in the map is ignored.
    void SetDrive(char drive);
    // Reads the map again.
    void Update();

    TNotifyEvent OnChange;
};

// The directory tree of the current directory: its parents from the root
// down, then its sub-directories. A double click enters a line's directory;
// so do Space and the right arrow on the selected line, and the left arrow
// goes up to the parent, as in a tree view. Enter is left to the form.
class TDirectoryListBox : public TControl<QListWidget> {
    Q_OBJECT
public:
    explicit TDirectoryListBox(QWidget *parent = nullptr);

    // "C:\glyphs" (no trailing backslash except at a root).
    std::string Directory() const { return directory_; }
    // Raises rtl::EInOutError when the directory cannot be entered; the list
    // then stays where it was.
    void SetDirectory(const std::string &directory);
    char Drive() const { return directory_.empty() ? 0 : directory_[0]; }
    // Moves to the drive's current directory.
    void SetDrive(char drive);
    void SetItemHeight(int height);

    TNotifyEvent OnChange;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Fill(const QStringList &parts, const QStringList &subdirs);
    // Enters the directory of a line; an error is reported and the list stays.
    void Enter(const QListWidgetItem *line);

    std::string directory_;
    int itemHeight_ = 16;
};

// The files of a directory that match a mask, sorted by name.
class TFileListBox : public TControl<QListWidget> {
    Q_OBJECT
public:
    explicit TFileListBox(QWidget *parent = nullptr);

    void SetMask(const std::string &mask);
    // Empty: the current directory.
    std::string Directory() const { return directory_; }
    void SetDirectory(const std::string &directory);
    // The selected file as a system path; empty when none is selected.
    std::string FileName() const;
    void SetItemHeight(int height);
    // Lists the directory again; one that cannot be read lists nothing.
    void Update();

private:
    // Directory, or the current directory while that is empty.
    std::string ListedDirectory() const;

    std::string mask_ = "*.*";
    std::string directory_;
};

} // namespace vcl
