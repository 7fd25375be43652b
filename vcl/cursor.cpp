/*
 * Maps TCursor numbers to Qt shapes and keeps the application-wide cursor as at most one entry of
 * its own on Qt's override stack. screenCursor mirrors that entry, so nested guards swap it and
 * put back the number they found.
 */
#include "vcl/cursor.h"

#include <QApplication>

namespace vcl {

namespace {

struct CursorShape {
    TCursor cursor;
    Qt::CursorShape shape;
};

constexpr CursorShape kShapes[] = {
    {crDefault, Qt::ArrowCursor},   {crArrow, Qt::ArrowCursor},       {crCross, Qt::CrossCursor},
    {crIBeam, Qt::IBeamCursor},     {crSizeNS, Qt::SizeVerCursor},    {crSizeWE, Qt::SizeHorCursor},
    {crHourGlass, Qt::WaitCursor},  {crDrag, Qt::DragMoveCursor},     {crHSplit, Qt::SplitHCursor},
    {crVSplit, Qt::SplitVCursor},   {crHandPoint, Qt::PointingHandCursor}, {crSize, Qt::SizeAllCursor},
};

TCursor screenCursor = crDefault;

} // namespace

Qt::CursorShape ToCursorShape(TCursor cursor)
{
    for (const CursorShape &entry : kShapes) {
        if (entry.cursor == cursor)
            return entry.shape;
    }
    return Qt::ArrowCursor;
}

TCursor ScreenCursor()
{
    return screenCursor;
}

void SetScreenCursor(TCursor cursor)
{
    if (cursor == screenCursor)
        return;
    // Qt stacks overrides, so the old entry goes first: crHourGlass to crDrag leaves one entry,
    // crHourGlass to crDefault none.
    if (screenCursor != crDefault)
        QApplication::restoreOverrideCursor();
    if (cursor != crDefault)
        QApplication::setOverrideCursor(QCursor(ToCursorShape(cursor)));
    screenCursor = cursor;
}

void SetControlCursor(QWidget *control, TCursor cursor)
{
    // Unsetting lets the control inherit its parent's cursor; the table would pin an arrow on it.
    if (cursor == crDefault)
        control->unsetCursor();
    else
        control->setCursor(ToCursorShape(cursor));
}

TCursorGuard::TCursorGuard(TCursor cursor) : previous_(ScreenCursor())
{
    SetScreenCursor(cursor);
}

TCursorGuard::~TCursorGuard()
{
    SetScreenCursor(previous_);
}

} // namespace vcl
