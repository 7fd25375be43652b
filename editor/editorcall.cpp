#include "editor/editorcall.h"

uint16_t EditorCall::DetachResult()
{
    // A fresh picture record: the handle is private whatever else in the
    // window shows the same pixels.
    gdi::TBitmap returned;
    returned.SetImage(ResultBitmap.Image());
    return returned.ReleaseHandle();
}
