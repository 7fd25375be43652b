#pragma once
// The open and save dialogs on Qt's own QFileDialog (never a native one, so
// tests can drive it). Paths are system paths (C:\glyphs\ok.bmp); the dialog
// shows the host folders that the drive map gives for them.
#include <QWidget>
#include <string>

namespace vcl {

enum TOpenOption : unsigned {
    ofOverwritePrompt = 1u << 0,
    ofHideReadOnly = 1u << 1,
    ofFileMustExist = 1u << 2,
    ofPathMustExist = 1u << 3,
};
using TOpenOptions = unsigned;

class TOpenDialog {
public:
    explicit TOpenDialog(QWidget *owner = nullptr) : owner_(owner) {}
    virtual ~TOpenDialog() = default;

    std::string Title;
    // Empty, or a path that cannot be mapped: the folder that stands for the
    // current directory.
    std::string InitialDir;
    // Added to a typed name without one ("bmp").
    std::string DefaultExt;
    // "Bitmap|*.bmp|All files|*.*"
    std::string Filter;
    int FilterIndex = 1;
    TOpenOptions Options = ofHideReadOnly;
    // In: proposed name; out: the chosen file as a system path.
    std::string FileName;

    // true when the user chose a file that a drive of the map covers.
    bool Execute();

protected:
    virtual bool Saving() const { return false; }

private:
    QWidget *owner_;
};

class TSaveDialog : public TOpenDialog {
public:
    using TOpenDialog::TOpenDialog;

protected:
    bool Saving() const override { return true; }
};

// "Bitmap|*.bmp|All|*.*" as Qt's name filters.
QStringList NameFiltersOf(const std::string &filter);

} // namespace vcl
