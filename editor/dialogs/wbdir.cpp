#include "editor/dialogs/wbdir.h"

#include "editor/dialogs/formparts.h"
#include "platform/rtl/drives.h"
#include "platform/rtl/errors.h"

#include <cctype>

TwbDir::TwbDir(QWidget *owner, const std::string &glyphDir) : vcl::TForm(owner), GlyphDir(glyphDir)
{
    formparts::SetUpForm(this, "wbDir", "Change Directory", 368, 263);

    FileBox = new vcl::TFileListBox(this);
    FileBox->SetName("FileBox");
    FileBox->SetBounds(4, 4, 109, 228);
    FileBox->SetItemHeight(16);
    FileBox->SetMask("*.bmp");

    DirBox = new vcl::TDirectoryListBox(this);
    DirBox->SetName("DirBox");
    DirBox->SetBounds(118, 4, 145, 228);
    DirBox->SetItemHeight(16);

    DriveBox = new vcl::TDriveComboBox(this);
    DriveBox->SetName("DriveBox");
    DriveBox->SetBounds(4, 236, 259, 22);

    BitBtn1 = formparts::Button(this, "BitBtn1", "&OK", 272, 4);
    BitBtn1->SetDefault(true);
    BitBtn1->SetModalResult(vcl::mrOk);
    BitBtn1->OnClick = [this](vcl::TObject *sender) { BitBtn1Click(sender); };

    btnCancel = formparts::Button(this, "btnCancel", "&Cancel", 272, 40);
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(vcl::mrCancel);

    vcl::Guarded([this] { FormCreate(); });
    // The drive box opens on the current drive, which entering the
    // directory has made the directory's own.
    DriveBox->SetDrive(rtl::GetCurrentDir()[0]);
    DriveBox->OnChange = [this](vcl::TObject *sender) { DriveBoxChange(sender); };
}

void TwbDir::FormCreate()
{
    try {
        DirBox->SetDirectory(GlyphDir);
    } catch (const rtl::Exception &) {
        // A list just made has no place to stay at: it shows the drive's
        // current directory (else the current drive's, else a root), so that
        // OK never hands back an empty directory. Then the error is reported.
        const std::string drive = GlyphDir.size() >= 2 && GlyphDir[1] == ':' ? GlyphDir.substr(0, 2) : "";
        for (const std::string &place : {drive, rtl::GetCurrentDir(), rtl::GetCurrentDir().substr(0, 3)}) {
            if (place.empty())
                continue;
            try {
                DirBox->SetDirectory(place.size() == 2 ? rtl::GetDir(std::toupper(place[0]) - 'A' + 1) : place);
                break;
            } catch (const rtl::Exception &) {
                // The next place, then.
            }
        }
        throw;
    }
}

void TwbDir::DriveBoxChange(vcl::TObject *)
{
    DirBox->SetDrive(DriveBox->Drive());
}

void TwbDir::BitBtn1Click(vcl::TObject *)
{
    // Until this runs GlyphDir still holds the starting directory, whatever the user has browsed
    // to.
    GlyphDir = DirBox->Directory();
}

bool ExecuteDirDialog(QWidget *owner, std::string &glyphDir)
{
    return formparts::RunModal(std::make_unique<TwbDir>(owner, glyphDir),
                                 [&](TwbDir &dialog) { glyphDir = dialog.GlyphDir; });
}
