#pragma once
// A Windows directory and drive map of the test's own (C: and D: in a
// temporary folder), and bitmap files drawn from ASCII pictures.
#include "components/bmpgrid/bmpgrid.h"
#include "platform/gdi/bmpfile.h"
#include "platform/rtl/drives.h"
#include "platform/rtl/stringlist.h"
#include "tests/vcl/modal_driver.h"
#include "tests/vcl/picture.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using Picture = std::vector<std::string>;
using Palette = std::map<char, gdi::TColor>;

inline const Palette &GlyphColors()
{
    static const Palette colors{{'.', gdi::clSilver}, {'R', gdi::clRed}, {'G', gdi::clLime}, {'B', gdi::clBlue},
                                {'K', gdi::clBlack}, {'W', gdi::clWhite}, {'g', gdi::clGray},
                                {'H', gdi::ColorToRGB(gdi::clHighlight)}};
    return colors;
}

inline QImage ImageOf(const Picture &rows)
{
    QImage image(static_cast<int>(rows.at(0).size()), static_cast<int>(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, gdi::ToQRgb(GlyphColors().at(rows[y][x])));
    return image;
}

// The colours of GlyphColors() by their letters, for vcl_test::Picture.
inline const vcl_test::Legend &GlyphLegend()
{
    static const vcl_test::Legend legend = [] {
        vcl_test::Legend letters;
        for (const auto &[letter, color] : GlyphColors())
            letters[color] = letter;
        return letters;
    }();
    return legend;
}

// Adds "C:\glyphs\<stem><i>.bmp" for i from 0 to count - 1.
inline void AddNumbered(rtl::TStringList &list, int count, const std::string &stem = "")
{
    for (int i = 0; i < count; ++i)
        list.Add("C:\\glyphs\\" + stem + std::to_string(i) + ".bmp");
}

class GridFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        QDir(root_.path()).mkpath("windows");
        QDir(root_.path()).mkpath("c/glyphs");
        QDir(root_.path()).mkpath("d/sub");
        qputenv("PICTAVO_WINDIR", (root_.path() + "/windows").toUtf8());
        rtl::Drives::SetMap({{'C', Host("c")}, {'D', Host("d")}});
    }

    // A host path below the test's folder.
    std::string Host(const std::string &relative) const
    {
        return (root_.path() + "/" + QString::fromStdString(relative)).toStdString();
    }

    void WriteGlyph(const std::string &relative, const Picture &rows) const
    {
        gdi::WriteBmpFile(Host(relative), ImageOf(rows));
    }

    // Paints the grid into its surface as a paint event would.
    static const gdi::TBitmap &Painted(TBmpGrid &grid)
    {
        grid.Paint();
        return grid.Surface();
    }

    vcl_test::ErrorRecorder errors_; // what reached the standard error box

private:
    QTemporaryDir root_;
};
