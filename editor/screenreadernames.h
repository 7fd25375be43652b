#pragma once
// The names a screen reader reads for the editor window's controls that show
// no caption of their own: the toolbars by what they hold (the colour bar by
// its caption), the grids, previews and painter by what they show, and the
// two test buttons by the state each shows. The position read-out is the
// window's status text.
class TwbPictavo;

void NameForScreenReaders(TwbPictavo &form);
