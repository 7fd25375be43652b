#pragma once
// "Change Directory": picks the glyph list's directory on the drive map.
#include "vcl/buttons.h"
#include "vcl/filelists.h"
#include "vcl/form.h"

#include <string>

class TwbDir : public vcl::TForm {
    Q_OBJECT
public:
    // Starts the directory list at glyphDir; one that cannot be entered is
    // reported and the list stays where it was.
    TwbDir(QWidget *owner, const std::string &glyphDir);

    vcl::TFileListBox *FileBox;
    vcl::TDirectoryListBox *DirBox;
    vcl::TDriveComboBox *DriveBox;
    vcl::TBitBtn *BitBtn1;
    vcl::TBitBtn *btnCancel;

    // Set by OK to the directory list's directory.
    std::string GlyphDir;

private:
    void FormCreate();
    void DriveBoxChange(vcl::TObject *Sender);
    void BitBtn1Click(vcl::TObject *Sender);
};

// Runs the dialog owned by owner; on OK glyphDir becomes the chosen
// directory and the result is true. Cancel, Esc and the close box leave it.
bool ExecuteDirDialog(QWidget *owner, std::string &glyphDir);
