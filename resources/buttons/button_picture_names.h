#pragma once
// Which picture each button of the editor window and its dialogs shows,
// by the control's objectName. A picture name is a drawing of
// resources/tools/glyph_art.cpp, optionally turned ("@r1": a quarter turn
// clockwise), mirrored ("@m") or laid over another ("a+b").
#include <string>

struct ButtonPictureName {
    const char *control;
    const char *picture;
};

inline constexpr ButtonPictureName kButtonPictureNames[] = {
    // Glyph list
    {"btnOk", "check"},
    {"btnCancel1", "cross"},
    {"btnChangeDir", "folder_open"},
    {"btnCopyToFavouriteList", "star+small_plus"},
    {"btnPaint1", "brush"},
    {"btnOptions", "gear"},
    {"btnZoomP1", "magnifier+lens_plus"},
    {"btnZoomM1", "magnifier+lens_minus"},
    {"btnSaveAs", "disk"},
    {"btnZoomP2", "magnifier+lens_plus"},
    {"btnZoomM2", "magnifier+lens_minus"},
    {"btnEditButtonBmp", "button+pencil"},
    {"btnSaveBtnBmp", "button+disk_small"},
    // Favourite list
    {"btnFListOk", "check"},
    {"btnCancel2", "cross"},
    {"btnUp", "arrow_up"},
    {"btnDown", "arrow_up@r2"},
    {"btnClearEntry", "list_delete"},
    {"btnFListClear", "trash"},
    {"btnPaint2", "brush"},
    {"btnOptions2", "gear"},
    // Paint editor
    {"btnPainterOk", "check"},
    {"btnCancel3", "cross"},
    {"btnPntClear", "page+small_cross"},
    {"btnPntNew", "page"},
    {"btnPainterLoad", "folder_open"},
    {"btnPainterSave", "disk"},
    {"btnPntCopy", "copy"},
    {"btnPntPaste", "paste"},
    {"btnPntCut", "scissors"},
    {"btnPntUndo", "undo"},
    {"btnPntGrid", "grid"},
    {"btnPntZoomP", "magnifier+lens_plus"},
    {"btnPntZoomM", "magnifier+lens_minus"},
    {"btnToolFreihand", "pencil"},
    {"btnToolLinie", "line"},
    {"btnToolRechteck", "rectangle"},
    {"btnToolRndRect", "round_rectangle"},
    {"btnToolKreis", "ellipse"},
    {"btnToolEimer", "bucket"},
    {"btnToolSpray", "spray"},
    {"btnToolPipette", "pipette"},
    {"btnToolRadiergummi", "eraser"},
    {"btnToolMarkieren", "select"},
    // Dialogs: the OK and Cancel buttons of the directory and new-size
    // dialogs (BitBtn1, BitBtn2, btnCancel) and the options dialog's buttons.
    {"BitBtn1", "check"},
    {"BitBtn2", "cross"},
    {"btnCancel", "cross"},
    {"btnDefault", "undo"},
};

// The resource file of a picture: "star+small_plus" -> "star-small_plus.png".
inline std::string ButtonPictureFile(const char *picture)
{
    std::string file = picture;
    for (char &c : file)
        if (c == '+' || c == '@')
            c = '-';
    return file + ".png";
}
