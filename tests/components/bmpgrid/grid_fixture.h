#pragma once
// A Windows directory and drive map of the test's own (C: and D: in a
// temporary folder), bitmap files drawn from ASCII pictures, and ASCII
// read-back of painted pixels.
#include "components/bmpgrid/bmpgrid.h"
#include "platform/gdi/bmpfile.h"
#include "platform/rtl/drives.h"
#include "platform/rtl/errors.h"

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

// The pixels of a rectangle as characters of GlyphColors(); '?' for others.
inline Picture PixelsOf(const gdi::TBitmap &bitmap, const gdi::TRect &rect)
{
    Picture rows;
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        std::string row;
        for (int x = rect.Left; x < rect.Right; ++x) {
            const gdi::TColor color = gdi::FromQRgb(bitmap.Image().pixel(x, y));
            char letter = '?';
            for (const auto &[key, value] : GlyphColors()) {
                if (value == color)
                    letter = key;
            }
            row += letter;
        }
        rows.push_back(row);
    }
    return rows;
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
        previousHandler_ = rtl::Application::SetExceptionHandler(
            [this](const std::string &message) { errors_.push_back(message); });
    }

    void TearDown() override { rtl::Application::SetExceptionHandler(previousHandler_); }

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

    std::vector<std::string> errors_; // what reached the standard error box

private:
    QTemporaryDir root_;
    rtl::Application::ExceptionHandler previousHandler_;
};
