// The three small dialogs as the window's commands use them; each dialog is
// made for one use and destroyed after it, also when an error comes between.
#include "editor/callstate.h"
#include "editor/dialogs/dlgoptions.h"
#include "editor/dialogs/wbdir.h"
#include "editor/dialogs/wbneu.h"
#include "editor/wbpictavo.h"

bool TwbPictavo::RunOptionsDialog()
{
    GridOptions options;
    options.Grid1ColCount = Grid1->ColCount();
    options.Grid2ColCount = Grid2->ColCount();
    options.Grid1RowHeight = Grid1->DefaultRowHeight();
    options.Grid2RowHeight = Grid2->DefaultRowHeight();
    options.DllLoadMode = DllLoadMode;
    if (!ExecuteOptionsDialog(this, options))
        return false;
    DllLoadMode = options.DllLoadMode;
    Grid1->SetColCount(options.Grid1ColCount);
    Grid2->SetColCount(options.Grid2ColCount);
    Grid1->SetDefaultRowHeight(options.Grid1RowHeight);
    Grid2->SetDefaultRowHeight(options.Grid2RowHeight);
    return true;
}

bool TwbPictavo::RunDirectoryDialog()
{
    return ExecuteDirDialog(this, GlyphDir);
}

bool TwbPictavo::RunNewSizeDialog(int &width, int &height)
{
    return ExecuteNewDialog(this, width, height);
}
