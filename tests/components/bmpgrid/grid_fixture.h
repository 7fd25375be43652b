#pragma once
// A Windows directory and drive map of the test's own (C: and D: in a
// temporary folder), and bitmap files drawn from ASCII pictures.
#include "components/bmpgrid/bmpgrid.h"
#include "platform/gdi/bmpfile.h"
#include "platform/rtl/drives.h"
#include "platform/rtl/stringlist.h"
#include "tests/support/ascii_picture.h"
#include "tests/support/modal_driver.h"
#include "tests/support/sandbox.h"

#include <QDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using Picture = std::vector<std::string>;

inline const support::Palette &GlyphColors()
{
    static const support::Palette colors{{'.', gdi::clSilver}, {'R', gdi::clRed},   {'G', gdi::clLime},
                                         {'B', gdi::clBlue},   {'K', gdi::clBlack}, {'W', gdi::clWhite},
                                         {'g', gdi::clGray},   {'H', gdi::ColorToRGB(gdi::clHighlight)}};
    return colors;
}

// Adds "C:\glyphs\<stem><i>.bmp" for i from 0 to count - 1.
inline void AddNumbered(rtl::TStringList &list, int count, const std::string &stem = "")
{
    for (int i = 0; i < count; ++i)
        list.Add("C:\\glyphs\\" + stem + std::to_string(i) + ".bmp");
}

class GridFixture : public support::Sandbox {
protected:
    GridFixture()
    {
        QDir().mkpath(QString::fromStdString(Host("c/glyphs")));
        QDir().mkpath(QString::fromStdString(Host("d/sub")));
    }

    void WriteGlyph(const std::string &relative, const Picture &rows) const
    {
        gdi::WriteBmpFile(Host(relative), support::ImageOf(rows, GlyphColors()));
    }

    // Paints the grid into its surface as a paint event would.
    static const gdi::TBitmap &Painted(TBmpGrid &grid)
    {
        grid.Paint();
        return grid.Surface();
    }

    support::ErrorRecorder errors_; // what reached the standard error box
};
